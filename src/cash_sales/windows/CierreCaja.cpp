/*
 * Makes the next closing of the cash and shows the movements of closings already made. The closing
 * dialog fixes its proposal and the last closing seen when it is initialised, and on OK records
 * exactly those with the number typed. The detail dialog has to be loaded from one of two data
 * modules first; either way the movements end up in the same pair of datasets, which feed the
 * grids and later the printout. Its header is set by a separate call, and printing reads it back
 * from the labels. The data modules are held as plain pointers, so they must outlive the dialogs'
 * use of them.
 */
#include "cash_sales/windows/CierreCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/DialogoCierreCaja.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/VistasCaja.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "cash_sales/engine/DMCaja.h"
#include "consortia/engine/DMCajaConsorcios.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The label belongs to `padre`, which deletes it. The minimum width keeps the header boxes from
// shrinking around short or empty values.
QLabel *etiquetaValor(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}

QString fechaYHora(const QDate &fecha, const QString &hora)
{
    return FormatearFecha(fecha) + QStringLiteral(" - ") + hora;
}

// The start of a closing: none for the first one of the series.
QString inicio(const CierresCaja::DatosCierre &c)
{
    // The first closing has no earlier one to start from, so its start date is only a marker and
    // is shown as empty text.
    return CierresCaja::EsInicioDeLaSerie(c.fechaIni) ? QString() : fechaYHora(c.fechaIni, c.horaIni);
}
}

// ------------------------------------------------------------ the closing dialog

TFCierreCaja::TFCierreCaja(QWidget *parent) : TFDialogoCierreCajaBase(parent, QStringLiteral("Nro. de cierre:"))
{
    setObjectName(QStringLiteral("FCierreCaja"));
}

// Has to run before OK can do anything: AAceptarExecute returns at once while m_dm is null. An
// empty m_ultimo means the agency has no closing yet, and that is what tells MostrarPropuesta to
// present the initialisation.
void TFCierreCaja::Inicializar(TFDMCaja &dm, const Importe &totalIngresos, const Importe &totalEgresos,
                               std::optional<int> idUltimoVisto)
{
    m_dm = &dm;
    m_ultimo = CierresCaja::UltimoCierre(dm.Con(), UsuarioActual.idEmpresa);
    // The caller's value wins over the closing just read. If the window listed its movements after
    // closing 41 and somebody made 42 before this dialog opened, 41 is kept, so the mismatch can
    // still be noticed when saving. Without a caller's value it is the last closing's id, or 0
    // when there is none.
    m_idUltimoVisto = idUltimoVisto.value_or(m_ultimo ? m_ultimo->idCierre : 0);
    m_propuesta = CierresCaja::Proponer(dm.Con(), UsuarioActual.idEmpresa, totalIngresos, totalEgresos);
    MostrarPropuesta(m_propuesta, !m_ultimo.has_value());
}

QStringList TFCierreCaja::Validar() const
{
    return CierresCaja::Validar(ME_NroCierre->text(), m_ultimo);
}

// The dialog closes as accepted only when a closing was really made. If the confirmation is
// declined or no closing comes back, it stays open with its proposal and m_cierre untouched.
void TFCierreCaja::AAceptarExecute()
{
    TFDialogoCierreCajaBase::AAceptarExecute();
    if (!m_dm || !ConfirmarCierre(Validar()))
        return;
    // Read after validation because toInt gives 0 for text that is not a number, and 0 is itself
    // the number of the first closing.
    const int nro = ME_NroCierre->text().toInt();
    // The period end comes from the proposal and not from the clock at OK, so what is recorded is
    // what the user saw. m_grabacion is a member, so a second OK after an unknown outcome goes
    // with the same save identity.
    const auto cierre = CerrarConClave(
        m_grabacion, m_propuesta,
        [&](int nro, const auto &fechaFin, const auto &horaFin, const auto &idUltimoVisto, GrabacionUnica &g) {
            // The right is demanded inside the save operation, just before the closing is written.
            // Here `nro` is the lambda's own parameter, which hides the outer variable.
            Derechos::ExigirAlta(ModulosSistema.Caja);
            return CierresCaja::Cerrar(m_dm->Con(), UsuarioActual.idEmpresa, UsuarioActual.idUsuario, nro, fechaFin,
                                       horaFin, g, idUltimoVisto);
        },
        nro, m_propuesta.fechaFin, m_propuesta.horaFin, m_idUltimoVisto);
    if (!cierre)
        return;
    m_cierre = *cierre;
    accept();
}

// ------------------------------------------------------------ the closing detail

TFDetallesCierre::TFDetallesCierre(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDetallesCierre"));
    setWindowTitle(QStringLiteral("Detalles del cierre de caja"));
    Panel3->setText(QStringLiteral("Detalles del cierre de caja"));
    resize(1000, 600);
    auto *principal = new QVBoxLayout(AreaCliente());
    auto *encabezado = new QGridLayout;
    const QStringList rotulos{QStringLiteral("NRO:"),          QStringLiteral("INICIO:"),        QStringLiteral("FIN:"),
                              QStringLiteral("SALDO ANTERIOR:"), QStringLiteral("TOTAL INGRESOS:"),
                              QStringLiteral("TOTAL EGRESOS:"), QStringLiteral("SALDO:")};
    // Runs parallel to `rotulos` and `nombres`: the same index means the same value in all three,
    // so a new heading needs an entry in each and a higher loop limit. Pointers to the members are
    // used so that the loop can assign them.
    QLabel **valores[] = {&LNumero, &LInicio, &LFin, &LSaldoAnterior, &LTotalIngresos, &LTotalEgresos, &LSaldo};
    const char *nombres[] = {"LNumero", "LInicio", "LFin", "LSaldoAnterior", "LTotalIngresos", "LTotalEgresos", "LSaldo"};
    for (int i = 0; i < 7; ++i) {
        auto *r = new QLabel(rotulos[i], AreaCliente());
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
        // Four headings per row, each with its value right below. Index 5 (TOTAL EGRESOS) gives 5
        // / 4 * 2 = 2 and 5 % 4 = 1: caption in row 2, value in row 3, column 1.
        encabezado->addWidget(r, i / 4 * 2, i % 4);
        *valores[i] = etiquetaValor(AreaCliente(), nombres[i]);
        encabezado->addWidget(*valores[i], i / 4 * 2 + 1, i % 4);
    }
    principal->addLayout(encabezado);

    PVerMovs = new QWidget(AreaCliente());
    PVerMovs->setObjectName(QStringLiteral("PVerMovs"));
    auto *tipos = new QHBoxLayout(PVerMovs);
    tipos->setContentsMargins(0, 0, 0, 0);
    RBFormales = new QRadioButton(QStringLiteral("   Ver solo movs formales"), PVerMovs);
    RBFormales->setObjectName(QStringLiteral("RBFormales"));
    RBExcluidos = new QRadioButton(QStringLiteral("   Ver solo movs excluidos"), PVerMovs);
    RBExcluidos->setObjectName(QStringLiteral("RBExcluidos"));
    RBTodos = new QRadioButton(QStringLiteral("   Ver todos los movimientos"), PVerMovs);
    RBTodos->setObjectName(QStringLiteral("RBTodos"));
    for (QRadioButton *r : {RBFormales, RBExcluidos, RBTodos})
        tipos->addWidget(r);
    tipos->addStretch(1);
    // Checked before the signals are connected, so building the dialog starts no reload.
    RBFormales->setChecked(true);
    PVerMovs->hide();
    principal->addWidget(PVerMovs);
    // Each button with the movement kind it asks the data module for; Inicializar maps the same
    // numbers back to the buttons, so both places must agree.
    const QList<QPair<QRadioButton *, int>> opciones{{RBFormales, 0}, {RBExcluidos, 1}, {RBTodos, -1}};
    for (const auto &[radio, tipo] : opciones)
        connect(radio, &QRadioButton::toggled, this, [this, tipo](bool marcado) {
            // Choosing a button toggles two of them, the one left and the one entered; testing
            // `marcado` reloads once. The id is 0 for a general closing, which has no kinds to
            // choose from.
            if (marcado && m_idCierreConsorcios > 0)
                recargarConsorcio(tipo);
        });

    auto *grillas = new QHBoxLayout;
    // Builds one side of the detail. The grid and its "nothing recorded" label share a column with
    // equal stretch because mostrarGrillas shows just one of the two. The references let the
    // lambda fill in the class members.
    auto grilla = [&](TDBSortGrid *&g, QLabel *&vacio, const QString &titulo, const QString &textoVacio,
                      const char *nombre) {
        auto *columna = new QVBoxLayout;
        g = new TDBSortGrid(AreaCliente());
        g->setObjectName(QLatin1String(nombre));
        vacio = new QLabel(textoVacio, AreaCliente());
        vacio->setAlignment(Qt::AlignCenter);
        columna->addWidget(g, 1);
        columna->addWidget(vacio, 1);
        grillas->addLayout(columna, 1);
        g->Modelo()->DefinirColumnas(ColumnasLadoCaja(titulo, 260));
    };
    grilla(DBGIngresos, LSinIngresos, QStringLiteral("Ingreso"), QStringLiteral("No se registran ingresos"),
           "DBGIngresos");
    grilla(DBGEgresos, LSinEgresos, QStringLiteral("Egreso"), QStringLiteral("No se registran egresos"), "DBGEgresos");
    principal->addLayout(grillas, 1);

    AImprimir = new QAction(QStringLiteral("Imprimir"), this);
    AImprimir->setObjectName(QStringLiteral("AImprimir"));
    AExportar = new QAction(QStringLiteral("Exportar"), this);
    AExportar->setObjectName(QStringLiteral("AExportar"));
    connect(AImprimir, &QAction::triggered, this, &TFDetallesCierre::AImprimirExecute);
    connect(AExportar, &QAction::triggered, this, &TFDetallesCierre::AExportarExecute);
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBImpresion"));
    barra->addAction(AImprimir);
    barra->addAction(AExportar);
    LayoutBotonera()->insertWidget(0, barra);
    MostrarSoloLectura(true);
}

// Clearing the consortium module and id keeps the radio buttons from reloading a consortium
// closing over this one when the dialog is reused.
void TFDetallesCierre::InicializarCierreGeneral(TFDMCaja &dm, int idCierre)
{
    m_dm = &dm;
    m_dmConsorcios = nullptr;
    m_idCierreConsorcios = 0;
    dm.AbrirMovimientosCierre(ContextoDeTrabajo::Actual(), idCierre);
    mostrarGrillas();
}

// m_dm points to the same module through its base type, so the grids and the printing work alike
// for both cash books. m_dmConsorcios is kept for reloading with another movement kind.
void TFDetallesCierre::Inicializar(TFDMCajaConsorcios &dm, int idCierre, int verMovsTipo)
{
    m_dm = &dm;
    m_dmConsorcios = &dm;
    dm.AbrirMovimientosCierreConsorcios(ContextoDeTrabajo::Actual(), idCierre, verMovsTipo);
    mostrarGrillas();
    // The choice of movement kinds only for agencies that keep excluded movements.
    PVerMovs->setVisible(ParametrosEmpresa.manejaMovimientosExcluidos());
    // 1 is the excluded movements and -1 all of them; any other value falls back to the formal
    // ones.
    QRadioButton *marcar = verMovsTipo == 1 ? RBExcluidos : verMovsTipo == -1 ? RBTodos : RBFormales;
    // All three are blocked because checking one also unchecks another. The movements are already
    // loaded, and a toggle would load them again.
    const QSignalBlocker b1(RBFormales), b2(RBExcluidos), b3(RBTodos);
    marcar->setChecked(true);
    m_idCierreConsorcios = idCierre;
}

void TFDetallesCierre::recargarConsorcio(int verMovsTipo)
{
    if (!m_dmConsorcios)
        return;
    // This runs from a button's signal, and exceptions must not pass through Qt's signal delivery,
    // so errors are reported here.
    try {
        m_dmConsorcios->AbrirMovimientosCierreConsorcios(ContextoDeTrabajo::Actual(), m_idCierreConsorcios, verMovsTipo);
        mostrarGrillas();
        const auto cierre = CierresCajaConsorcios::LeerCierre(m_dm->Con(), UsuarioActual.idEmpresa,
                                                              m_idCierreConsorcios);
        // When the closing's row is not found the header keeps its former texts, though the grids
        // already show the new selection.
        if (!cierre)
            return;
        SetEncabezado(*cierre);
        if (verMovsTipo == 1) {
            // The excluded movements carry no balance of their own.
            for (QLabel *l : {LSaldoAnterior, LTotalIngresos, LTotalEgresos})
                l->setText(QStringLiteral("-"));
            LSaldo->setText(FormatearDinero(Importe()));
        }
    } catch (const ErrorVardelia &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el detalle del cierre de caja"), e);
    }
}

// Expects both closing datasets to have been opened. Called after each load, since the new
// selection may empty or fill either side.
void TFDetallesCierre::mostrarGrillas()
{
    DBGIngresos->SetDataset(m_dm->CDS_AllMovs_Entradas_Cierre);
    DBGEgresos->SetDataset(m_dm->CDS_AllMovs_Salidas_Cierre);
    const bool hayIngresos = !m_dm->CDS_AllMovs_Entradas_Cierre->Vacio();
    const bool hayEgresos = !m_dm->CDS_AllMovs_Salidas_Cierre->Vacio();
    DBGIngresos->setVisible(hayIngresos);
    LSinIngresos->setVisible(!hayIngresos);
    DBGEgresos->setVisible(hayEgresos);
    LSinEgresos->setVisible(!hayEgresos);
}

void TFDetallesCierre::SetEncabezado(const QString &inicio, const QString &fin, const QString &saldoAnterior,
                                     const QString &totalIngresos, const QString &totalEgresos, const QString &saldo,
                                     const QString &numero)
{
    LInicio->setText(inicio);
    LFin->setText(fin);
    LSaldoAnterior->setText(saldoAnterior);
    LTotalIngresos->setText(totalIngresos);
    LTotalEgresos->setText(totalEgresos);
    LSaldo->setText(saldo);
    LNumero->setText(numero);
}

void TFDetallesCierre::SetEncabezado(const CierresCaja::DatosCierre &c)
{
    SetEncabezado(inicio(c), fechaYHora(c.fechaFin, c.horaFin), FormatearDinero(c.saldoAnt),
                  FormatearDinero(c.totalIngresos), FormatearDinero(c.totalEgresos), FormatearDinero(c.saldo),
                  FormatearEntero(c.nro));
}

void TFDetallesCierre::AImprimirExecute()
{
    if (!m_dm)
        return;
    // Builds the print dataset from the loaded movements, so it must come before the report that
    // is handed that dataset.
    m_dm->ArmarImpresionMovimientosCierre();
    TFImpresionAllMovsCierreCaja impresion(*m_dm->CDS_AllMovs_Impresion_Cierre);
    // The header goes out as shown, dashes included. The order differs from SetEncabezado, with
    // expenses before income, and as all are strings the compiler would not notice a swap.
    impresion.SetDatos(LInicio->text(), LFin->text(), LSaldo->text(), LTotalEgresos->text(), LTotalIngresos->text(),
                       LSaldoAnterior->text(), LNumero->text());
    impresion.Previsualizar(QString(), this);
}

void TFDetallesCierre::AExportarExecute()
{
    MensajeInformacion(QStringLiteral("Para exportar los movimientos guarde el documento en el formato deseado "
                                      "( Excel, PDF, Word, etc )"));
    // Exporting has no path of its own: the user saves the document from the same preview that
    // printing opens.
    AImprimirExecute();
}
