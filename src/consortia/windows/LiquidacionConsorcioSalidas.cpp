// What a posted settlement hands out from its window: the prints, the
// spreadsheet export and import, the mails and the WhatsApp reminder.

#include "consortia/windows/LiquidacionConsorcioABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/XLSfile.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/windows/ListaComun.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/prints/ImpresionesLiquidacionCO.h"
#include "consortia/windows/EnviosLiquidacionCO.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/LectorPlanilla.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

// The one hint shown beneath an error when the PDF to be mailed cannot be generated; the single
// mail and the mail to all owners both pass it on.
QStringList consejosLiquidacion()
{
    return {QStringLiteral("Por favor intente cerrando el sistema y volviendo a ingresar.")};
}

} // namespace

// ----------------------------------------------------------------- prints

void TFLiquidacionConsorcioABM::ImprimirResumen()
{
    // Outside mode "D" the call ends without a message; the other prints below start with the same
    // guard.
    if (m_modo != QLatin1String("D"))
        return;
    TFImpresionLiqConsorcioStandard resumen;
    resumen.Inicializar(m_liq, m_liq.primera);
    resumen.Previsualizar(QStringLiteral("Liquidacion_") + m_liq.consorcio.nombre, this);
}

// Unlike the summary, which is built from `m_liq` alone, this print also takes the connection.
// Fetching it, building the print and previewing it all sit inside the try, so an exception from
// them ends in an error message instead of leaving this method.
void TFLiquidacionConsorcioABM::ImprimirDetalles()
{
    if (m_modo != QLatin1String("D"))
        return;
    try {
        TFImpresionLiqConsDetallesStandard detalle;
        detalle.Inicializar(ConexionDatos(), m_liq);
        detalle.Previsualizar(QStringLiteral("Detalles_Liquidacion_") + m_liq.consorcio.nombre, this);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir los detalles de la liquidación"), e);
    }
}

void TFLiquidacionConsorcioABM::ImprimirRecibos(bool unaUnidad)
{
    if (m_modo != QLatin1String("D"))
        return;
    // `lineaActual` may return an index past the last line, so it is compared with the size before
    // use. That matters only for a single unit: the receipts of all units are printed even with no
    // current line.
    const size_t i = lineaActual();
    if (unaUnidad && i >= m_liq.lineas.size())
        return;
    // -1 stands for every unit. The conditional also keeps `lineas[i]` from being read when all
    // units are asked for, where `i` has not been checked.
    const int unidad = unaUnidad ? m_liq.lineas[i].idUnidadFuncional : -1;
    // The consortium's flag chooses between two separate receipt classes. Each branch repeats the
    // same steps, so a change to the unit filter, the hidden debts or the file name has to be made
    // in both.
    if (m_liq.consorcio.generarCodBarra) {
        TFImpresionRecibosPropConsorcioCodBarra recibos;
        recibos.Inicializar(m_liq, unidad);
        // On a first settlement the receipts leave out the debts; the spreadsheet export likewise
        // replaces the debt and interest titles with a dash.
        if (m_liq.primera)
            recibos.OcultarDeudas();
        recibos.Previsualizar(QStringLiteral("Recibos_") + m_liq.consorcio.nombre, this);
        return;
    }
    TFImpresionRecibosPropConsorcioStd recibos;
    recibos.Inicializar(m_liq, unidad);
    if (m_liq.primera)
        recibos.OcultarDeudas();
    recibos.Previsualizar(QStringLiteral("Recibos_") + m_liq.consorcio.nombre, this);
}

void TFLiquidacionConsorcioABM::ImprimirCobrado()
{
    if (m_modo != QLatin1String("D"))
        return;
    try {
        TFImpresionCobrosConsorcio cobros;
        cobros.Inicializar(ConexionDatos(), m_liq, m_liq.consorcio.margenSupImpCobros);
        cobros.Previsualizar(QStringLiteral("Cobrado_") + m_liq.consorcio.nombre, this);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir lo cobrado por expensas"), e);
    }
}

// Prints all units (-1) with the standard receipt class, whatever the consortium's bar code flag
// says. What appears on the receipts is taken from the dialog's boxes through `Opciones`.
void TFLiquidacionConsorcioABM::ImprimirPersonalizados()
{
    if (m_modo != QLatin1String("D"))
        return;
    TFImpresionRecibosConsorcioCustom opciones(this);
    // Any result other than OK leaves before a receipt is built.
    if (Modal::Ejecutar(opciones) != ResultadoModal::OK)
        return;
    TFImpresionRecibosPropConsorcioStd recibos;
    recibos.Inicializar(m_liq, -1);
    recibos.SetOpciones(opciones.Opciones());
    recibos.Previsualizar(QStringLiteral("Recibos_") + m_liq.consorcio.nombre, this);
}

void TFLiquidacionConsorcioABM::ImprimirCompleta()
{
    if (m_modo != QLatin1String("D"))
        return;
    try {
        // The complete settlement comes from `LiquidacionCompleta`, the same function that feeds
        // the mailed PDF, with the same margin taken from the consortium. A change there therefore
        // shows in the preview and in the mails alike.
        VistaPrevia vista(LiquidacionCompleta(ConexionDatos(), m_liq, m_liq.consorcio.margenSupImpCobros),
                          QStringLiteral("Liquidación de Expensas ") + m_liq.consorcio.nombre, this);
        // The PDF name is set apart from the window title and carries the period: for month 3 of
        // 2024 and a consortium "Sol" it is "Liquidacion_", the month's name, then " de 2024_Sol".
        vista.SetNombrePdf(QStringLiteral("Liquidacion_") + NombreMes(m_liq.mes) + QStringLiteral(" de ")
                           + QString::number(m_liq.anio) + QStringLiteral("_") + m_liq.consorcio.nombre);
        Modal::Ejecutar(vista);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir la liquidación completa"), e);
    }
}

// ------------------------------------------------------ spreadsheet export

bool TFLiquidacionConsorcioABM::ExportarAExcel(const QString &archivo)
{
    // An empty name or a settlement that is not posted gives false before anything is built, so
    // the caller can tell that no file was written.
    const QString nombre = NombreArchivoXLS(archivo);
    if (nombre.isEmpty() || m_modo != QLatin1String("D"))
        return false;
    CursorEspera espera;
    // The grid's current row is noted here and selected again at the end, whether or not the file
    // could be written.
    const int actual = qLineas.FilaActual();
    TXLSfile xls(this);
    // Cells are addressed as column, then row, both counted from 1. Rows 1 to 3 hold the heading,
    // row 4 stays empty, row 5 has the titles and the units start at row 6.
    xls.AddStrCell(1, 1, Panel3->text());
    xls.AddStrCell(1, 2, QStringLiteral("Consorcio: ") + m_liq.consorcio.nombre);
    xls.AddStrCell(1, 3, QStringLiteral("Periodo: ") + m_liq.PeriodoLiquidacion());
    // Every column of the grid, hidden ones included, then the due date.
    const QString guion = QStringLiteral(" - ");
    // A title's position fixes its column: index 0 goes to column 1 and index 14 to column 15. The
    // cells written for each line below follow this order by hand, so a column added or moved here
    // must be changed there too. On a first settlement columns 10 and 11 keep their place and only
    // lose their titles.
    const QStringList titulos{QStringLiteral("#"),        QStringLiteral("Ubicación"),
                              QStringLiteral("Propietario"), QStringLiteral("COEF."),
                              QStringLiteral("Comunes"),  QStringLiteral("Extra"),
                              QStringLiteral("Fondo"),    QStringLiteral("Otros"),
                              QStringLiteral("Capital"),  m_liq.primera ? guion : QStringLiteral("Deudas"),
                              m_liq.primera ? guion : QStringLiteral("Intereses"), QStringLiteral("Saldo a favor"),
                              QStringLiteral("Total"),    QStringLiteral("Código de Barra"),
                              QStringLiteral("Fecha Vto")};
    for (int c = 0; c < titulos.size(); ++c)
        xls.AddStrCell(c + 1, 5, titulos[c], AtributosBordesCentrado());
    int fila = 6;
    for (const LineaLiquidacion &l : m_liq.lineas) {
        EscribirValorXLS(xls, 1, fila, ClasificarValorXLS(l.numero, FormatoColumna::Entero));
        xls.AddStrCell(2, fila, l.ubicacion);
        xls.AddStrCell(3, fila, l.propietario);
        // Each amount as the grid shows it, the coefficient with its decimals.
        int c = 4;
        // The coefficient takes the decimals its grid column uses. After that first value the
        // count drops to 2 for the remaining nine amounts, so the coefficient must stay first in
        // the list. With `c` starting at 4, the ten values fill columns 4 to 13, the total landing
        // in 13.
        int decimales = DBGLineas->Modelo()->DecimalesDe(QStringLiteral("coeficiente"));
        for (const Importe &v : {l.coeficiente, l.comunes, l.extra, l.fondo, l.otros, l.CapitalMes(), l.deuda, l.mora,
                                 l.saldoUsado, l.total}) {
            xls.AddDoubleCell(c++, fila, ImporteComoSeMuestra(v, decimales).ADouble());
            decimales = 2;
        }
        // A line without a bar code leaves column 14 unwritten. This column and the next are fixed
        // numbers, so the due date stays in column 15 either way.
        if (!l.codBarra.isEmpty())
            xls.AddStrCell(14, fila, l.codBarra);
        // The due date belongs to the settlement, not to the line: every row repeats the first
        // one.
        xls.AddStrCell(15, fila, FormatearFecha(m_liq.primerVto));
        ++fila;
    }
    bool escrito = true;
    xls.SetFileName(nombre);
    // A failed write becomes a warning and a false result rather than an exception, so the row
    // below is still restored.
    try {
        xls.Write();
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(MensajeErrorGrabarXLS(e.TextoCompleto()));
        escrito = false;
    }
    // The check covers a grid with no current row and an index that no longer exists.
    if (actual >= 0 && actual < qLineas.CantidadFilas())
        qLineas.IrA(actual);
    return escrito;
}

void TFLiquidacionConsorcioABM::AExportarAExcelExecute()
{
    if (m_modo != QLatin1String("D"))
        return;
    // The suggested name joins the consortium and the period; an empty answer means no file was
    // chosen and nothing is exported.
    const QString archivo = ElegirArchivoParaGuardar(QStringLiteral("Exportar detalle de UFs a excel"),
                                                     m_liq.consorcio.nombre + QStringLiteral("_")
                                                         + m_liq.PeriodoLiquidacion(),
                                                     QStringLiteral("Planillas Excel (*.xls)"), QStringLiteral("xls"),
                                                     this);
    if (!archivo.isEmpty())
        ExportarAExcel(archivo);
}

// ------------------------------------------------------ spreadsheet import

void TFLiquidacionConsorcioABM::ACargarDesdeExcelExecute()
{
    // The company's permission to import is checked only here; `ImportarDesdeExcel` itself checks
    // just the mode. A new caller of that method has to decide about the permission on its own.
    if (m_modo != QLatin1String("A") || !ParametrosEmpresa.permiteImportarConsorcios)
        return;
    if (MensajeConfirmacion(QStringLiteral("Al cargar la liquidación desde un Excel se borrarán todos los datos "
                                           "generados ¿ desea continuar ?"))
        != ServicioMensajes::Si)
        return;
    // The generated lines (and the credit they used) are replaced only by a
    // sheet read whole.
    const QString archivo = ElegirArchivoParaAbrir(QStringLiteral("Importar liquidación"), FiltroArchivosPlanilla(),
                                                   {}, this);
    if (!archivo.isEmpty())
        ImportarDesdeExcel(archivo);
}

void TFLiquidacionConsorcioABM::ImportarDesdeExcel(const QString &archivo)
{
    if (m_modo != QLatin1String("A"))
        return;
    // The sheet is read into this separate object, and the settlement takes its lines only at
    // `TomarLineasDePlanilla`. Each return before that point, whether for a read error, a faulty
    // sheet or a "no" from the user, keeps the lines that were there.
    LiquidacionConsorcio::LineasDePlanilla leidas;
    try {
        // Being local to the try block, the wait cursor is destroyed before the error message or
        // the question further down appears.
        CursorEspera espera;
        leidas = m_liq.LeerLineasDePlanilla(ConexionDatos(), LeerPlanilla(archivo));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("importar la liquidación"), e);
        return;
    }
    // One problem is enough to reject the whole sheet; there is no partial import. All the
    // problems are listed together so they can be corrected in one pass.
    if (!leidas.problemas.isEmpty()) {
        MostrarReporte(QStringList{QStringLiteral("No se importó la liquidación: la planilla tiene los siguientes "
                                                  "errores. Corríjala y vuelva a importarla (las líneas de la "
                                                  "liquidación no cambiaron).")}
                       + leidas.problemas);
        return;
    }
    // Units the sheet leaves out would be charged nothing this month: the
    // user sees which (the first twenty named) and decides.
    constexpr int Nombradas = 20;
    // The full count is kept apart from the shortened list. With 23 units left out, 20 are named
    // and a last entry says "- ... y 3 más"; with exactly 20, all are named and no entry is added.
    const qsizetype fuera = leidas.unidadesFuera.size();
    QStringList nombradas = leidas.unidadesFuera.mid(0, Nombradas);
    if (fuera > Nombradas)
        nombradas << QStringLiteral("- ... y %1 más").arg(fuera - Nombradas);
    // The question appears only when units are missing. The total it quotes is that of the lines
    // still in place, since the sheet has not been taken yet. Both numbers are filled in before
    // the names are appended, so a "%1" inside a unit's text is not mistaken for a placeholder.
    if (fuera > 0
        && MensajeConfirmacion(QStringLiteral("La planilla no trae %1 de las %2 unidades de la liquidación: al "
                                              "importarla quedarán sin línea y no se les cobrará nada este mes.\n")
                                       .arg(fuera)
                                       .arg(m_liq.lineas.size())
                                   + nombradas.join(QLatin1Char('\n'))
                                   + QStringLiteral("\n¿ Desea importar la liquidación de todos modos ?"))
               != ServicioMensajes::Si)
        return;
    // `leidas` is moved from here and must not be read afterwards.
    m_liq.TomarLineasDePlanilla(std::move(leidas));
    MarcarEdicion();
    // The codes are rebuilt for the imported lines before the grid is refreshed. The texts this
    // returns are kept and reported last, when the window already shows the new lines and the
    // actions that fit them.
    const QStringList codigos = m_liq.ConstruirCodigos(true);
    mostrarLineas();
    aplicarModo();
    if (!codigos.isEmpty())
        MostrarReporte(codigos);
}

// ---------------------------------------------------------- mail, WhatsApp

void TFLiquidacionConsorcioABM::EnviarCuponPorMail()
{
    // For a consortium that generates bar codes no coupon is mailed, and the call ends without a
    // message.
    if (!m_liq.consorcio.generarCodBarra)
        enviarMailAlPropietario(true);
}

void TFLiquidacionConsorcioABM::EnviarLiquidacionPorMail()
{
    enviarMailAlPropietario(false);
}

// The current line's owner gets the payment coupon (`cupon`) or the
// complete settlement as a PDF in the mail window.
void TFLiquidacionConsorcioABM::enviarMailAlPropietario(bool cupon)
{
    const size_t i = lineaActual();
    // The mail requirement is tested last, so it is evaluated only when there is a posted
    // settlement and a valid current line.
    if (m_modo != QLatin1String("D") || i >= m_liq.lineas.size() || !ExigirEnvioPorMail())
        return;
    // A copy, not a reference: the owner's window and the mail window run while `l` is in use, and
    // a change to `m_liq.lineas` meanwhile would leave a reference dangling.
    const LineaLiquidacion l = m_liq.lineas[i];
    // An address made only of blanks counts as missing. The owner is opened so that it can be
    // filled in, but the mail is not resumed afterwards: the user has to ask for it again.
    if (l.email.trimmed().isEmpty()) {
        MensajeInformacion(QStringLiteral("El propietario no tiene mail registrado, por favor indique uno y vuelva a "
                                          "intentar"));
        AVerPropietarioExecute();
        return;
    }
    QString archivo;
    // The attachment is written to disk before the mail window is created, so a failure here means
    // that window never opens. The coupon is the standard receipt limited to this line's unit; the
    // other case saves the complete settlement of the whole consortium.
    try {
        if (cupon) {
            TFImpresionRecibosPropConsorcioStd recibo;
            recibo.Inicializar(m_liq, l.idUnidadFuncional);
            recibo.ModoCupon();
            if (m_liq.primera)
                recibo.OcultarDeudas();
            archivo = ArchivoCuponConsorcio(l.propietario, m_liq.mes, m_liq.anio, m_liq.consorcio.nombre);
            recibo.GuardarPdf(archivo);
        } else {
            archivo = ArchivoLiquidacionConsorcio(m_liq.mes, m_liq.anio, m_liq.consorcio.nombre);
            GuardarPdf(archivo, LiquidacionCompleta(ConexionDatos(), m_liq, m_liq.consorcio.margenSupImpCobros),
                       QStringLiteral("Liquidación de Expensas ") + m_liq.consorcio.nombre);
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(cupon ? QStringLiteral("generar el cupón") : QStringLiteral("generar la liquidación"), e,
                               consejosLiquidacion());
        return;
    }
    TFSendMail mail(this);
    mail.SetConexion(m_conexion);
    mail.SetDatos(l.email.trimmed(), AsuntoMailLiquidacion(cupon, m_liq.mes, m_liq.anio, m_liq.consorcio.nombre),
                  CuerpoMailLiquidacion(cupon, l.propietario, m_liq.consorcio.nombre, m_liq.mes, m_liq.anio));
    mail.SetTitulo(cupon ? QStringLiteral("Enviar cupón por mail") : QStringLiteral("Enviar Liquidación por mail"));
    // The coupon and the settlement are sent under this same type.
    mail.SetTipoEnvio(TiposEnvioMail.ReciboPropietario);
    mail.AdjuntarArchivo(archivo);
    mail.SetMensajeExito(cupon ? QStringLiteral("Se envió correctamente el cupón de pago por mail.")
                               : QStringLiteral("Se envió correctamente la liquidación por mail."));
    Modal::Ejecutar(mail);
}

void TFLiquidacionConsorcioABM::EnviarLiquidacionATodos()
{
    // A run still in progress blocks a second one. `m_envio` may also point to a finished run,
    // which does not block and is replaced further down.
    if (m_modo != QLatin1String("D") || (m_envio && m_envio->EnCurso()) || !ExigirEnvioPorMail())
        return;
    QList<EnvioLiquidacionMasivo::Destino> destinos;
    bool algunMail = false;
    // Owners without an address are added too, with an empty one, so the run receives every line.
    // Only when none has an address does it stop here: with three lines and one address, three
    // destinations are handed over.
    for (const LineaLiquidacion &l : m_liq.lineas) {
        destinos.append({l.propietario, l.email.trimmed()});
        algunMail |= !l.email.trimmed().isEmpty();
    }
    if (!algunMail) {
        MensajeInformacion(QStringLiteral("No se cargaron los mails de los propietarios."));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma enviar la liquidación completa por mail a todos los "
                                           "propietarios ?"))
        != ServicioMensajes::Si)
        return;
    // The PDF is generated once and the same file serves all the destinations.
    QString archivo;
    try {
        archivo = ArchivoLiquidacionConsorcio(m_liq.mes, m_liq.anio, m_liq.consorcio.nombre);
        GuardarPdf(archivo, LiquidacionCompleta(ConexionDatos(), m_liq, m_liq.consorcio.margenSupImpCobros),
                   QStringLiteral("Liquidación de Expensas ") + m_liq.consorcio.nombre);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("generar la liquidación"), e, consejosLiquidacion());
        return;
    }
    // The previous run is deleted only now, when a new one replaces it. It cannot be dropped as
    // soon as it ends, because the handler of `Terminado` still reads its result through
    // `m_envio`.
    delete m_envio;
    m_envio = new EnvioLiquidacionMasivo(destinos, archivo, m_liq.mes, m_liq.anio, m_liq.consorcio.nombre,
                                         m_conexion, this);
    // The maximum is set before the value because QProgressBar ignores a value outside its range.
    // A total of 0 is raised to 1, since a range of 0 to 0 would turn the bar into a busy
    // indicator.
    connect(m_envio, &EnvioLiquidacionMasivo::Avance, this, [this](int hechos, int total) {
        PBProgreso->setMaximum(std::max(1, total));
        PBProgreso->setValue(hechos);
    });
    // The strip is hidden before the result is shown. A run in which everything was sent gets a
    // plain message; otherwise the same final lines go to a report.
    connect(m_envio, &EnvioLiquidacionMasivo::Terminado, this, [this](bool cancelada) {
        PProcesando->hide();
        if (m_envio->TodoEnviado(cancelada))
            MensajeInformacion(m_envio->LineasFinales(cancelada).join('\n'));
        else
            MostrarReporte(m_envio->LineasFinales(cancelada));
    });
    // Both signals are connected before the start, so none can be missed. If the run cannot start,
    // the strip has not been shown yet and needs no undoing.
    if (!m_envio->Iniciar()) {
        MensajeAdvertencia(m_envio->Error());
        return;
    }
    // The bar is shared with the generation and the posting, so it is put back to zero before the
    // strip appears.
    PBProgreso->setValue(0);
    PProcesando->show();
}

void TFLiquidacionConsorcioABM::EnviarAvisoPorWhatsApp()
{
    const size_t i = lineaActual();
    if (m_modo != QLatin1String("D") || i >= m_liq.lineas.size() || !ExigirEnvioPorWhatsApp())
        return;
    const LineaLiquidacion l = m_liq.lineas[i];
    // One digit is enough to count as a number: "-" or "no tiene" is treated as missing, while the
    // length and format are not checked here.
    if (!l.celular.contains(QRegularExpression(QStringLiteral("\\d")))) {
        MensajeInformacion(QStringLiteral("El propietario no tiene celular registrado, por favor indique uno y "
                                          "vuelva a intentar"));
        AVerPropietarioExecute();
        return;
    }
    // The reminder quotes what the unit owes today.
    Importe saldo;
    // The balance is calculated for today rather than taken from the settlement's line, so the
    // amount in the reminder can differ from the line's total.
    try {
        saldo = SaldoUnidadFuncional(ConexionDatos(), ContextoDeTrabajo::Actual(), Reloj::Hoy(), l.idUnidadFuncional);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("calcular la deuda de la unidad"), e);
        return;
    }
    // A debt is a negative balance: -1500 goes on and is quoted as 1500 by changing its sign
    // below. Zero or a balance in the owner's favour ends here without a reminder.
    if (saldo >= Importe()) {
        MensajeInformacion(QStringLiteral("El propietario no registra deuda a la fecha: no se envía el aviso."));
        return;
    }
    // The entries are joined with line breaks, so the empty one becomes a blank line before the
    // greeting. Without a current company the signature is left empty.
    const QStringList mensaje{
        QStringLiteral("Estimado/a ") + l.propietario + QStringLiteral(", "),
        QStringLiteral("le recordamos que registra una deuda total de $") + FormatearImporte(-saldo, 2)
            + QStringLiteral(" correspondiente al consorcio : ") + m_liq.consorcio.nombre + QStringLiteral(". "),
        QString(),
        QStringLiteral("Saludos y gracias. "),
        EmpresaActual ? EmpresaActual->Nombre : QString()};
    TFSendWhatsApp whatsApp(this);
    whatsApp.SetConexion(m_conexion);
    whatsApp.SetNombre(l.propietario);
    whatsApp.SetNumero(l.celular);
    whatsApp.SetMensaje(mensaje.join(QLatin1Char('\n')));
    Modal::Ejecutar(whatsApp);
}

// ============================================================ custom receipts

TFImpresionRecibosConsorcioCustom::TFImpresionRecibosConsorcioCustom(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FImpresionRecibosConsorcioCustom"));
    Panel3->setText(QStringLiteral("Imprimir recibos personalizados"));
    resize(420, 330);
    auto *g = new QGridLayout(AreaCliente());
    // The pointer is taken by reference so that the new box is stored in the dialog's own member,
    // which `Opciones` reads later. Each box is a child of the dialog, which deletes it.
    auto marca = [&](QCheckBox *&c, const QString &texto, int fila, int columna, bool marcado) {
        c = new QCheckBox(texto, this);
        c->setChecked(marcado);
        g->addWidget(c, fila, columna);
    };
    // All the boxes start checked, so accepting the dialog untouched asks for every amount and
    // detail.
    marca(CBComunes, QStringLiteral("Comunes:"), 0, 0, true);
    marca(CBExtras, QStringLiteral("Extras:"), 1, 0, true);
    marca(CBFondo, QStringLiteral("Fondo:"), 2, 0, true);
    marca(CBOtros, QStringLiteral("Otros:"), 3, 0, true);
    marca(CBDeudas, QStringLiteral("Deudas:"), 4, 0, true);
    marca(CBMora, QStringLiteral("Mora:"), 0, 1, true);
    marca(CBTotal, QStringLiteral("Total:"), 1, 1, true);
    marca(CBVencimientos, QStringLiteral("Vencimientos:"), 2, 1, true);
    marca(CBNombreEmpresa, QStringLiteral("Nombre empresa:"), 3, 1, true);
    g->addWidget(new QLabel(QStringLiteral("Largo del cupón"), this), 5, 0);
    SELargo = new QSpinBox(this);
    SELargo->setObjectName(QStringLiteral("SELargo"));
    // The coupon's length is kept between 8 and 20 whole centimetres and starts at the shortest.
    SELargo->setRange(8, 20);
    SELargo->setValue(8);
    SELargo->setSuffix(QStringLiteral(" cm"));
    g->addWidget(SELargo, 5, 1);
    // The empty row 6 takes the spare height, which keeps the rows above together at the top.
    g->setRowStretch(6, 1);
}

// Reads the boxes as they stand at the time of the call. `ImprimirPersonalizados` calls it after
// the dialog has closed, which works because the dialog object, and so its boxes, still exists
// there.
OpcionesReciboConsorcio TFImpresionRecibosConsorcioCustom::Opciones() const
{
    OpcionesReciboConsorcio o;
    o.comunes = CBComunes->isChecked();
    o.extras = CBExtras->isChecked();
    o.fondo = CBFondo->isChecked();
    o.otros = CBOtros->isChecked();
    o.deudas = CBDeudas->isChecked();
    o.mora = CBMora->isChecked();
    o.total = CBTotal->isChecked();
    o.vencimientos = CBVencimientos->isChecked();
    o.nombreEmpresa = CBNombreEmpresa->isChecked();
    o.largoCm = SELargo->value();
    return o;
}

// This override adds no check of its own, so even a choice with every box unchecked is accepted.
void TFImpresionRecibosConsorcioCustom::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    accept();
}
