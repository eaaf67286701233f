#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"

#include <QDate>
#include <memory>

class Conexion;
class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class TDBSortGrid;

// The print of an owner's settlement history: the list heading with the
// period, the owner, one line per settlement (date, period settled, total)
// and the total.
class TFImpresionHistorialLiquidaciones : public TQBaseImpInformes
{
public:
    TFImpresionHistorialLiquidaciones();
    void SetDatos(const QString &propietario, const QString &total);
    // The rows: date, period text and total of each settlement.
    void SetFilas(const QList<QVariantList> &filas);

private:
    QList<QVariantList> m_filas;
};

// "Historial de liquidaciones": one owner's settlements between two dates,
// newest first, with their total; opens them read-only, makes a new one,
// deletes one with everything it generated, prints the list.
class TFHistorialLiquidaciones : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFHistorialLiquidaciones(QWidget *parent = nullptr);
    ~TFHistorialLiquidaciones() override;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(int idPropietario, const QString &nombre, const QDate &desde, const QDate &hasta);

    // The print of what the window lists.
    std::unique_ptr<TFImpresionHistorialLiquidaciones> ArmarImpresion() const;

    Dataset qLiquidaciones;

    // Design
    QLabel *LPropietario = nullptr;
    QDateEdit *DTPDesde = nullptr;
    QDateEdit *DTPHasta = nullptr;
    TDBSortGrid *DBGLiquidaciones = nullptr;
    QLabel *LSinRegistros = nullptr;
    QLabel *LTotal = nullptr;
    QPushButton *BImprimir = nullptr;
    QMenu *PMLiquidaciones = nullptr;
    QAction *AVerDetalles = nullptr;
    QAction *ANuevaLiquidacion = nullptr;
    QAction *AModificarLiquidacion = nullptr;
    QAction *AEliminarLiquidacion = nullptr;

public slots:
    void AVerDetallesExecute();
    void ANuevaLiquidacionExecute();
    void AModificarLiquidacionExecute();
    void AEliminarLiquidacionExecute();
    void AImprimirExecute();

private:
    void cargar();
    Conexion &con() const;

    Conexion *m_conexion = nullptr;
    int m_idPropietario = 0;
    QString m_nombre;
    bool m_cargando = false;
};
