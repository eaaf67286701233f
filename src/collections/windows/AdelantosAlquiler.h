#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "collections/engine/ListasDelContrato.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"

#include <QDate>

class Conexion;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QStackedWidget;
class TAlquiler;
class TDBSortGrid;
class TTarvoEdit;
class TTarvoFloatEdit;

// "Adelanto a Cuenta": records one advance.
class TFPagoAdelantoAlquiler : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPagoAdelantoAlquiler(QWidget *parent = nullptr);

    // Design
    TTarvoEdit *EConcepto = nullptr;
    TTarvoFloatEdit *EMonto = nullptr;
    QComboBox *CBMes = nullptr;
    QSpinBox *SEAnio = nullptr;
    QDateEdit *DTPFecha = nullptr;
    QCheckBox *CBDepositado = nullptr; // "El pago fue depositado en Banco"

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Today's date, month and year.
    void Inicializar(TAlquiler *alquiler);
    // indiceMes counts from 0 (January).
    void InicializarConDatos(TAlquiler *alquiler, const QString &descripcion, const Importe &monto, int indiceMes,
                             int anio);
    AdelantoAlquiler Adelanto() const;
    int IdAdelanto() const { return m_idAdelanto; }

public slots:
    // Validates, asks when the month is already paid, writes, offers the
    // voucher and closes with OK.
    void AAceptarExecute() override;

private:
    TAlquiler *m_alquiler = nullptr;
    Conexion *m_conexion = nullptr;
    int m_idAdelanto = 0;
    // Kept while a save's outcome is unknown: it is not stored twice.
    GrabacionUnica m_grabacion;
};

// "Adelantos del Alquiler": the contract's advances; deleting an unapplied
// one is written by "Aplicar cambios".
class TFAdelantosDeAlquiler : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAdelantosDeAlquiler(QWidget *parent = nullptr);

    // Design
    QLabel *LInmueble = nullptr;
    QLabel *LInquilino = nullptr;
    QCheckBox *CBSoloNoAplicados = nullptr;
    QStackedWidget *PContenedor = nullptr;
    TDBSortGrid *DBGAdelantos = nullptr;
    QAction *AAgregar = nullptr;
    QAction *AEliminar = nullptr;
    QAction *AImprimir = nullptr;
    QAction *AAplicarCambios = nullptr;
    QAction *AActualizar = nullptr; // F5: the list read again
    Dataset qAdelantos;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(TAlquiler *alquiler);
    bool HuboCambios() const { return m_huboCambios; }

public slots:
    void AAgregarExecute();
    void AEliminarExecute();
    void AImprimirExecute();
    void AAplicarCambiosExecute();
    void reject() override;

private:
    Conexion &conexion() const;
    void cargar();
    // The list read again (F5, the filter box), after asking when deletions
    // wait to be applied; false when the user keeps them.
    bool releer();
    void actualizarControles();

    TAlquiler *m_alquiler = nullptr;
    Conexion *m_conexion = nullptr;
    bool m_pendientes = false; // deletions not written yet
    // Kept while a save's outcome is unknown: it is not stored twice.
    GrabacionUnica m_grabacion;
    bool m_huboCambios = false;
};
