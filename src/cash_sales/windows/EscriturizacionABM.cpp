/*
 * Runs the dialog that records, changes or shows the deed of a sale. Inicializar reads the stored
 * deed, fills the fields according to the mode and keeps what it read in m_original. On accepting,
 * Escritura turns the fields back into data, and these go with the original to
 * Ventas::GrabarEscritura through GrabarConClave; the detail mode closes without writing.
 */
#include "cash_sales/windows/EscriturizacionABM.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QLabel>

TFEscriturizacionABM::TFEscriturizacionABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FEscriturizacionABM"));
    auto *f = new QFormLayout(AreaCliente());
    DTPFecha = SelectorFecha(AreaCliente(), QStringLiteral("DTPFecha"), Reloj::Hoy());
    f->addRow(QStringLiteral("Fecha:"), DTPFecha);
    // The fines accept negative amounts, unlike the amount of a cash entry.
    MFEMultaComprador = EdicionImporteVenta(AreaCliente(), "MFEMultaComprador", -99999999);
    f->addRow(QStringLiteral("Multa Comprador:"), MFEMultaComprador);
    MFEMultaVendedor = EdicionImporteVenta(AreaCliente(), "MFEMultaVendedor", -99999999);
    f->addRow(QStringLiteral("Multa Vendedor:"), MFEMultaVendedor);
    MObs = new QPlainTextEdit(AreaCliente());
    MObs->setObjectName(QStringLiteral("MObs"));
    f->addRow(QStringLiteral("Observación:"), MObs);
    resize(460, 320);
}

// Must run before the dialog is accepted, since it sets the sale and the original that the saving
// works with. Any mode other than "A" or "D" is handled as a modification.
void TFEscriturizacionABM::Inicializar(const QString &modo, int idVenta)
{
    m_modo = modo;
    m_idVenta = idVenta;
    m_original = Ventas::LeerEscritura(ConexionDeTrabajo(nullptr), ContextoDeTrabajo::Actual().idEmpresa, idVenta);
    QString titulo = QStringLiteral("Asentar Escriturización");
    if (modo == QLatin1String("A")) {
        // A new deed starts from an empty original, so Escritura carries no stored id and the
        // fines and the observation stay blank.
        m_original = {};
        DTPFecha->setDate(Reloj::Hoy());
    } else {
        titulo = modo == QLatin1String("D") ? QStringLiteral("Detalle de Escriturización")
                                           : QStringLiteral("Modificación de Escriturización");
        // A deed stored without a valid date is offered with today's.
        DTPFecha->setDate(m_original.fecha.isValid() ? m_original.fecha : Reloj::Hoy());
        MFEMultaComprador->SetImporte(m_original.multaComprador);
        MFEMultaVendedor->SetImporte(m_original.multaVendedor);
        MObs->setPlainText(m_original.obs);
    }
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    if (modo == QLatin1String("D")) {
        DTPFecha->setEnabled(false);
        MFEMultaComprador->setReadOnly(true);
        MFEMultaVendedor->setReadOnly(true);
        MObs->setReadOnly(true);
        MostrarSoloLectura(true);
    }
}

Ventas::DatosEscritura TFEscriturizacionABM::Escritura() const
{
    Ventas::DatosEscritura d;
    // The id is not on screen, so it is carried over from the deed that was read.
    d.idEscriturizacion = m_original.idEscriturizacion;
    d.fecha = DTPFecha->date();
    d.multaComprador = MFEMultaComprador->GetImporte();
    d.multaVendedor = MFEMultaVendedor->GetImporte();
    // The field itself sets no limit; the text is cut here, so 230 typed characters are saved as
    // the first 200.
    d.obs = MObs->toPlainText().left(200);
    return d;
}

void TFEscriturizacionABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Leaves before anything is gathered or written, so viewing a deed cannot change it.
    if (m_modo == QLatin1String("D")) {
        accept();
        return;
    }
    const Ventas::DatosEscritura d = Escritura();
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("la escriturización no se guardó"),
                         .yaRegistrado = QStringLiteral("La escriturización ya había quedado registrada"),
                         .hecho = m_modo == QLatin1String("A")
                                      ? QStringLiteral("Se asentó correctamente la Escriturización.")
                                      : QStringLiteral("Se modificó correctamente la Escriturización."),
                         .registroGuardado = m_modo != QLatin1String("A")},
                        [&](int idVenta, const Ventas::DatosEscritura &original,
                            const Ventas::DatosEscritura &escritura, GrabacionUnica &g) {
                            Ventas::GrabarEscritura(ConexionDeTrabajo(nullptr), ContextoDeTrabajo::Actual(), idVenta,
                                                    original, escritura, g);
                        },
                        m_idVenta, m_original, d))
        return;
    accept();
}
