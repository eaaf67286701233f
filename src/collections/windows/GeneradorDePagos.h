#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/GrabacionUnica.h"

#include <memory>

class Conexion;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QStackedWidget;
class TAlquiler;
class TDBSortGrid;
class TGeneradorPagosPrevios;

// "Generador de pagos previos de Inquilino": the run of months a tenant paid
// before the agency managed the contract, shown as generated payments and
// stored in one go on "Confirmar Pagos".
class TFGeneradorDePagos : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFGeneradorDePagos(QWidget *parent = nullptr);
    ~TFGeneradorDePagos() override;

    // Design
    QLabel *LInmueble = nullptr;
    QLabel *LInquilino = nullptr;
    QLabel *LPropietario = nullptr;
    QSpinBox *SEDesde = nullptr;           // "Mes de pago:" 1 to 100
    QComboBox *CBMesDesde = nullptr;       // "Correspondiente al mes de:"
    QSpinBox *SEAnioDesde = nullptr;       // "de"
    QSpinBox *SEHasta = nullptr;           // 1 to 100
    QLabel *LMesHasta = nullptr;           // the month and year that follow "Hasta"
    QAction *AGenerar = nullptr;           // "Generar pagos previos"
    QStackedWidget *PGrilla = nullptr;
    TDBSortGrid *DBGPagos = nullptr;       // "Pagos de inquilinos generados"
    QCheckBox *CBGenerarLiquidaciones = nullptr;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // The contract (the caller keeps it): its texts, and both ends of the
    // range on payment 1 in the month the contract starts.
    void Inicializar(TAlquiler *alquiler);
    // "Generar la correspondiente liquidación al propietario para cada pago
    // del inquilino." was ticked when the payments were confirmed.
    bool GenerarLiquidaciones() const;
    // The payments stored by "Confirmar Pagos", in order.
    const QList<int> &PagosGrabados() const { return m_grabados; }
    TGeneradorPagosPrevios &Generador() { return *m_generador; }

public slots:
    void AGenerarExecute();
    // "Confirmar Pagos".
    void AAceptarExecute() override;

private:
    void actualizarHasta();
    void mostrarGrilla();

    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    std::unique_ptr<TGeneradorPagosPrevios> m_generador;
    QList<int> m_grabados;
    // Kept while a save's outcome is unknown: the payments are not stored twice.
    GrabacionUnica m_grabacion;
};
