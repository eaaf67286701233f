#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "collections/engine/DeudaAlquiler.h"
#include "plataforma/Dataset.h"
#include "shell/kit/VentanasRegistradas.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QDate>
#include <QString>

class Conexion;
class QDateEdit;
class QLabel;
class QTabWidget;
class TAlquiler;
class TDBSortGrid;

// The debt of one contract as the payment engine computes it: at the
// cancellation date for a cancelled contract, else at today. Throws
// ErrorVardelia when the contract is not one of the current agency's.
DeudaDeAlquiler DeudaDeUnAlquiler(Conexion &c, const TAlquiler &alquiler);

// Where the tenant's debt summary is saved before it is mailed:
// <Datos>/Recibos/ResumenDeudaInquilino_<tenant>.pdf, the name made safe.
QString ArchivoResumenDeuda(const QString &inquilino);

// The print of the debt detail.
class TFImpresionDeudaAlquiler : public TQBaseImp
{
public:
    // Reads the months of `deuda`, which must outlive the print.
    explicit TFImpresionDeudaAlquiler(const DeudaDeAlquiler &deuda);
    void SetEncabezado(const QString &fecha, const QString &inquilino, const QString &propietario,
                       const QString &inmueble, const QString &precio);
    void SetTotales(const QString &gastosContrato, const QString &moraMesesImpagos, const QString &totalMesesImpagos,
                    const QString &totalMesesConSaldo, const QString &deudaTotal);
    void MostrarMesesConSaldo(bool mostrar);

private:
    void armar();
    const DeudaDeAlquiler &m_deuda;
    bool m_mesesConSaldo = false;
};

// "Detalle de deuda del inquilino": the unpaid months with their late fees,
// the paid months with a balance and the unpaid contract expenses of one
// contract, their totals; print, PDF by mail and a WhatsApp reminder (each
// sender offered, and opened, only while the user's profile shows its main
// menu entry, "Enviar Mail" or "Enviar WhatsApp"). Also used without being
// shown, to read the total.
class TFDetalleDeudaAlquiler : public TFDialogoBaseMDI, public ITFDetalleDeudaAlquiler
{
    Q_OBJECT
public:
    explicit TFDetalleDeudaAlquiler(QWidget *parent = nullptr);

    // --- ITFDetalleDeudaAlquiler
    void SetConexion(Conexion *conexion) override { m_conexion = conexion; }
    void Inicializar(TAlquiler &alquiler, bool mostrarEncabezado) override;
    Importe GetDeudaTotal() const override { return m_deuda.Total(); }

    const DeudaDeAlquiler &Deuda() const { return m_deuda; }
    // The lines of the WhatsApp reminder.
    QString MensajeWhatsApp() const;

    QDateEdit *DTPFecha = nullptr;
    QLabel *LDescInmueble = nullptr;
    QLabel *LInquilino = nullptr;
    QLabel *LPropietario = nullptr;
    QLabel *LTituloPrecio = nullptr; // "Monto próximo pago Alquiler"
    QLabel *LPrecioAlq = nullptr;
    QLabel *LMoneda = nullptr;
    QLabel *LDiaVto = nullptr;
    QLabel *LDiaInicioMora = nullptr;
    QLabel *LTotalMora = nullptr;
    QLabel *LDeudaMesesAnt = nullptr;
    QLabel *LTotalMesesConSaldo = nullptr;
    QLabel *LDeudaGastosDeContrato = nullptr;
    QLabel *LDuedaTotal = nullptr;
    QLabel *PSinMesesImpagos = nullptr; // "No se registran meses impagos completos"
    TDBSortGrid *DBSGDeuda = nullptr;
    TDBSortGrid *DBSortGrid1 = nullptr;
    QTabWidget *PCMeses = nullptr;
    QWidget *TSMesesConSaldo = nullptr;
    Dataset CDSDeuda;
    Dataset CDSMesesConSaldo;
    QAction *AImprimir = nullptr;
    QAction *AEnviarXMail = nullptr;
    QAction *AEnviarWhatsApp = nullptr;
    QAction *AVerDetallesGastoContrato = nullptr;

public slots:
    void AImprimirExecute();
    void AEnviarXMailExecute();
    void AEnviarWhatsAppExecute();
    void AVerDetallesGastoContratoExecute();

private:
    void calcular();
    void prepararImpresion(TFImpresionDeudaAlquiler &impresion) const;
    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    bool m_encabezado = false;
    DeudaDeAlquiler m_deuda;
};
