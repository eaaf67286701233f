#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "owners/interface/RegistroPropietarios.h"

#include <QList>

class Conexion;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolBar;
class TDBSortGrid;
class TFAlarmaLiquidacionABM;

// "Alarmas": an owner's settlement alarms, active or not. Additions,
// changes and removals stay in the window until "Aceptar" saves them all in
// one transaction; "Cancelar" discards them. Turned into the notice of the
// alarms that fire for a settlement by MostrarAlarmasActivas.
class TFAlarmasDeLiquidacion : public TFDialogoBaseMDI, public ITFAlarmasDeLiquidacion
{
    Q_OBJECT
public:
    explicit TFAlarmasDeLiquidacion(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) override { m_conexion = conexion; }

    // Shows "Propietario:" with the name and opens all the owner's alarms.
    void Inicializar(int idPropietario, const QString &nombre) override;
    // Whether any alarm of the owner applies to a settlement of mes/anio
    // (the first month of a range) over those contracts.
    bool HayAlarmasActivas(int mes, int anio, const QList<int> &alquileres);
    // The notice: only the applying alarms, read-only, with "Cerrar".
    void MostrarAlarmasActivas(int mes, int anio, const QList<int> &alquileres);

    Dataset qAlarmas;

    // Design
    QLabel *LPropietario = nullptr;
    QLabel *LAlarmasActivadas = nullptr; // red "ALARMAS ACTIVADAS"
    QLabel *LSinRegistros = nullptr;     // "No se encontraron registros"
    TDBSortGrid *DBGAlarmas = nullptr;
    QToolBar *TBEdicion = nullptr;
    QAction *AAgregar = nullptr;
    QAction *AModificar = nullptr;
    QAction *AEliminar = nullptr;

public slots:
    void AAgregarExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void AAceptarExecute() override;

private:
    Conexion &con() const;
    void abrir(const QString &filtroIds = {});
    void actualizarBotones();
    // The editor's values into the row being added or changed, posted.
    void copiarDelEditor(const TFAlarmaLiquidacionABM &editor);

    Conexion *m_conexion = nullptr;
    int m_idPropietario = 0;
    // The list's save, under one key while its outcome is unknown.
    GrabacionUnica m_grabacion;
};

// The editor of one settlement alarm ("Nueva Alarma" / "Modificacion de la
// Alarma"). It stores nothing: after OK the alarm list reads the controls.
class TFAlarmaLiquidacionABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAlarmaLiquidacionABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // "A": no alarm chosen, every contract, empty detail, active, the
    // current month and year; "M": the values of the list's current row.
    void Inicializar(QChar modo, int idPropietario, const Dataset &lista);

    int IdAlarma() const;
    QString NombreAlarma() const;
    QString Detalle() const;
    bool Activa() const;
    int IdAlquiler() const; // -1: every contract
    QString DescAlquiler() const;
    int MesInicial() const; // 1 to 12
    int AnioInicial() const;
    bool Repetir() const;

    // Design
    QComboBox *CBAlarma = nullptr;   // "Alarma:"
    QLineEdit *EDetalle = nullptr;   // "Detalle:"
    QCheckBox *CBActiva = nullptr;   // "Activa"
    QComboBox *CBAlquiler = nullptr; // "Alquiler:"
    QComboBox *CBMes = nullptr;      // "Mes Inicial:"
    QSpinBox *SEAnio = nullptr;      // "Año Inicial:"
    QCheckBox *CBRepetir = nullptr;  // "Repetir todos los meses a partir de acá"

public slots:
    void AAceptarExecute() override;

private:
    Conexion &con() const;

    Conexion *m_conexion = nullptr;
};

// The text the alarm list shows for the contract of an alarm.
QString TextoAlquilerDeAlarma(int idAlquiler, const QString &codigo, const QString &direccion);
