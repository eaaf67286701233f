/*
 * Builds the form for closing a cash box, fills it with a proposed closing, asks for confirmation
 * and runs the closing under its save key. A descendant shows its proposal with MostrarPropuesta,
 * passes the problems it found to ConfirmarCierre and then hands its engine call to
 * CerrarConClave, whose private counterpart here does the work. The total labels first hold the
 * proposal and are overwritten with the stored figures once the closing is done. A refusal caused
 * by changed closings sets m_cajaDesactualizada and ends the dialog.
 */
#include "FrameWork/windows/DialogoCierreCaja.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace {
// The label belongs to `padre`, which deletes it; the caller only places it in the grid and keeps
// the pointer. `nombre` must be Latin-1 text, as it becomes the object name unconverted.
QLabel *valorDeCierre(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}
}

TFDialogoCierreCajaBase::TFDialogoCierreCajaBase(QWidget *parent, const QString &rotuloNumero)
    : TFDialogoBaseMDI(parent)
{
    setWindowTitle(QStringLiteral("Cerrar caja"));
    Panel3->setText(QStringLiteral("Cerrar caja"));
    auto *g = new QGridLayout(AreaCliente());
    g->addWidget(new QLabel(rotuloNumero, AreaCliente()), 0, 0);
    ME_NroCierre = new QLineEdit(AreaCliente());
    ME_NroCierre->setObjectName(QStringLiteral("ME_NroCierre"));
    // At most nine digits, so the largest number, 999999999, still fits a 32-bit int. The pattern
    // also accepts an empty field, so a missing number has to be caught among the `problemas`. The
    // validator is a child of the field and goes with it.
    ME_NroCierre->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), ME_NroCierre));
    g->addWidget(ME_NroCierre, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Inicio:"), AreaCliente()), 1, 0);
    LFechaIni = valorDeCierre(AreaCliente(), "LFechaIni");
    g->addWidget(LFechaIni, 1, 1);
    LHoraIni = valorDeCierre(AreaCliente(), "LHoraIni");
    g->addWidget(LHoraIni, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Fin:"), AreaCliente()), 2, 0);
    LFechaFin = valorDeCierre(AreaCliente(), "LFechaFin");
    g->addWidget(LFechaFin, 2, 1);
    LHoraFin = valorDeCierre(AreaCliente(), "LHoraFin");
    g->addWidget(LHoraFin, 2, 2);
    const QStringList rotulos{QStringLiteral("Saldo cierre ant.:"), QStringLiteral("Total ingresos:"),
                              QStringLiteral("Total egresos:"), QStringLiteral("Saldo:")};
    // Addresses of the members, so that the loop can create each label and store it in its field.
    // The three arrays run in parallel: a new total needs an entry at the same position in each,
    // and the loop's limit raised. Index 0 lands on grid row 3, below the number and the two date
    // rows.
    QLabel **valores[] = {&LSaldoAnterior, &LTotalIngresos, &LTotalEgresos, &LSaldo};
    const char *nombres[] = {"LSaldoAnterior", "LTotalIngresos", "LTotalEgresos", "LSaldo"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(rotulos[i], AreaCliente()), 3 + i, 0);
        *valores[i] = valorDeCierre(AreaCliente(), nombres[i]);
        (*valores[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(*valores[i], 3 + i, 1);
    }
    // Column 3 holds no widget: it takes the spare width, so the captions and values stay together
    // at the left.
    g->setColumnStretch(3, 1);
}

void TFDialogoCierreCajaBase::MostrarPropuesta(const CierresCaja::DatosCierre &p, bool inicializacion)
{
    // Made first (it titles the dialog with the agency's name): the title
    // of the first closing stays.
    ensurePolished();
    if (inicializacion) {
        MensajeInformacion(QStringLiteral("Inicialización de cierres de caja: \nSe cerrarán todos los movimientos hasta "
                                          "la fecha generando la caja 0. Luego podrá ir cerrando sus cajas día a día "
                                          "correctamente."));
        // The window title and the panel's caption are separate texts and have to change together.
        // This also has to come before the minimum width is worked out, which reads the title.
        setWindowTitle(QStringLiteral("Inicialización de cierres de caja"));
        Panel3->setText(QStringLiteral("Inicialización de cierres de caja"));
    }
    // As wide as its title bar needs: the longer title is read whole.
    setMinimumWidth(std::max(minimumWidth(), AnchoParaElTitulo(windowTitle())));
    ME_NroCierre->setText(QString::number(p.nro));
    // Closing 0 is fixed for the start of a series; any later number is only a suggestion the user
    // may overwrite.
    ME_NroCierre->setReadOnly(inicializacion);
    // At the start of the series the initial date is only a marker, so both start fields are left
    // blank instead of showing it as a real date.
    const bool conInicio = !CierresCaja::EsInicioDeLaSerie(p.fechaIni);
    LFechaIni->setText(conInicio ? FormatearFecha(p.fechaIni) : QString());
    LHoraIni->setText(conInicio ? p.horaIni : QString());
    LFechaFin->setText(FormatearFecha(p.fechaFin));
    LHoraFin->setText(p.horaFin);
    LSaldoAnterior->setText(FormatearDinero(p.saldoAnt));
    MostrarTotales(p);
}

bool TFDialogoCierreCajaBase::ConfirmarCierre(const QStringList &problemas)
{
    // A true result means there were problems and they have been shown, so the question is not
    // asked. Any answer other than Si also counts as a refusal.
    if (MostrarValidacion(problemas))
        return false;
    return MensajeConfirmacion(QStringLiteral("¿ Realmente desea REALIZAR EL CIERRE DE CAJA ?")) == ServicioMensajes::Si;
}

// Used for the proposal and again for the stored closing. The previous balance is left out, so
// after saving it still shows the proposal's figure.
void TFDialogoCierreCajaBase::MostrarTotales(const CierresCaja::DatosCierre &c)
{
    LTotalIngresos->setText(FormatearDinero(c.totalIngresos));
    LTotalEgresos->setText(FormatearDinero(c.totalEgresos));
    LSaldo->setText(FormatearDinero(c.saldo));
}

QString TFDialogoCierreCajaBase::TextoCierreRealizado(const CierresCaja::DatosCierre &propuesta,
                                                      const CierresCaja::DatosCierre &cierre)
{
    QString texto = QStringLiteral("La caja nro %1 fue cerrada correctamente").arg(cierre.nro);
    // Only income and expenses are compared with the proposal. With a proposed income of 500 and a
    // stored one of 620, the paragraph is added and gives the stored figures; with both equal, the
    // text ends after its first sentence.
    if (cierre.totalIngresos != propuesta.totalIngresos || cierre.totalEgresos != propuesta.totalEgresos)
        texto += QStringLiteral("\n\nMientras se cerraba la caja se registraron otros movimientos, que quedaron "
                                "incluidos en el cierre. Totales del cierre:\nTotal ingresos: %1\nTotal egresos: "
                                "%2\nSaldo: %3")
                     .arg(FormatearDinero(cierre.totalIngresos), FormatearDinero(cierre.totalEgresos),
                          FormatearDinero(cierre.saldo));
    return texto;
}

std::optional<CierresCaja::DatosCierre>
TFDialogoCierreCajaBase::cerrarConClave(GrabacionUnica &grabacion, const QString &contenido,
                                        const CierresCaja::DatosCierre &propuesta,
                                        const std::function<CierresCaja::DatosCierre(GrabacionUnica &)> &cerrar)
{
    CierresCaja::DatosCierre cierre;
    // The words name the closing the engine answers with: they are filled
    // once it has answered, before the step says them (until then, of a
    // connection lost, the closing without its number).
    PalabrasDeGrabacion palabras{.queNoSeHizo = CierreNoRealizado(),
                                 .yaRegistrado = QStringLiteral("El cierre de caja ya había quedado registrado"),
                                 .otroFallo = [this](const std::exception &e) { AvisarCierreNoRealizado(e); }};
    // Both lambdas work on this method's locals by reference, so they are valid only during this
    // call. If `cerrar` throws, the lines after it do not run: `cierre` stays unfilled and the
    // words keep their first version, without a number.
    const bool hecho = GrabarConClave(
        grabacion, contenido,
        [&](GrabacionUnica &g) {
            cierre = cerrar(g);
            palabras.yaRegistrado =
                QStringLiteral("El cierre de caja nro %1 ya había quedado registrado").arg(cierre.nro);
            palabras.hecho = TextoCierreRealizado(propuesta, cierre);
        },
        palabras);
    // `cierre` must not be used here, as it may never have been filled. The labels go on showing
    // the proposal.
    if (!hecho)
        return std::nullopt;
    MostrarTotales(cierre);
    return cierre;
}

void TFDialogoCierreCajaBase::AvisarCierreNoRealizado(const std::exception &e)
{
    // The pointer form of the cast gives null for any other exception, which then falls through to
    // AvisarFallo below.
    if (const auto *cambiados = dynamic_cast<const CierresCaja::ErrorCierresCambiados *>(&e)) {
        MensajeAdvertencia(cambiados->Mensaje());
        // Set before reject(), so that whoever reacts to the dialog's end already finds
        // CajaDesactualizada() true.
        m_cajaDesactualizada = true;
        reject();
        return;
    }
    // This path does not call reject(), so the form keeps what was typed.
    AvisarFallo(e, CierreNoRealizado());
}
