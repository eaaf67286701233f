/*
 * Works out the debt of the tenant and the debt to the owner for the contracts that pass a filter,
 * and lists them with their totals. The run loads its data in Preparar and then computes the rows
 * in short batches posted to the event loop, so the window can repaint and react to the stop
 * button in between. After each batch it signals its progress and the window copies rows and
 * totals from it; the grid is refilled when the run ends. From those rows the window prints the
 * list, opens the detail windows and gathers the recipients of mass notices. TareaEnCurso keeps a
 * run and a sending of notices from overlapping and the window from closing during either.
 */
#include "rentals/windows/DeudaPorAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/rules/ReglasDeCobro.h"
#include "owners/engine/DeudaPropietario.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AvisosAlquileres.h"
#include "rentals/windows/FiltrosAlquileres.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "owners/interface/RegistroPropietarios.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// ------------------------------------------------------------ the run

AnalisisDeudaPorAlquiler::AnalisisDeudaPorAlquiler(Conexion *conexion, QObject *parent)
    : QObject(parent), m_conexion(conexion)
{
}

// Empties the previous run and loads everything the rows need, so that calcularSiguiente works
// from memory. It blocks until the data is read, and its exceptions reach the caller.
void AnalisisDeudaPorAlquiler::Preparar(const TFiltroAlquileres &filtro, bool inquilinos, bool propietarios)
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    // One date for the whole run: rows computed after midnight still use the day on which it
    // started.
    m_hoy = Reloj::Hoy();
    m_inquilinos = inquilinos;
    m_propietarios = propietarios;
    m_ids.clear();
    m_base.clear();
    m_filas.clear();
    m_contratos.clear();
    m_deudasPropietarios.clear();
    m_totalInquilinos = m_totalPropietarios = Importe();
    m_detener = false;
    m_error.clear();

    // The contracts of the filter, as the contract list selects them; their
    // balances only when the filter asks for contracts in debt (the debts
    // are computed below).
    Dataset q;
    // The list's query has a slot for a search condition. There is no search text here, so a
    // condition that is true for each row fills it.
    q.SetSQL(ListadoAlquileres::Sql(filtro.vencidos)
                 .replace(QStringLiteral("__FILTRO_DE_BUSQUEDA__"), QStringLiteral("1 = 1")));
    ListadoAlquileres::AsignarFiltro(q, ContextoDeTrabajo::Actual(), filtro, m_hoy);
    ListadoAlquileres::AgregarCamposCalculados(q);
    q.Abrir(c);
    // Builds one row per contract with its ids and texts. The debts and amounts stay at their
    // defaults until calcularSiguiente gets to that row.
    for (int f = 0; f < q.CantidadFilas(); ++f) {
        q.IrA(f);
        FilaDeudaPorAlquiler r;
        r.idAlquiler = LeerEntero(q.Valor(QStringLiteral("idAlquiler")), 0);
        r.idPropietario = LeerEntero(q.Valor(QStringLiteral("idPropietario")), 0);
        r.idInquilino = LeerEntero(q.Valor(QStringLiteral("idInquilino")), 0);
        r.inicio = FormatearFecha(LeerFecha(q.Valor(QStringLiteral("fecha"))));
        r.fin = LeerTexto(q.Valor(QStringLiteral("DisplayFechaFinContrato")));
        r.duracion = LeerTexto(q.Valor(QStringLiteral("DisplayDuracionContrato")));
        r.propietario = LeerTexto(q.Valor(QStringLiteral("Propietario")));
        r.inquilino = LeerTexto(q.Valor(QStringLiteral("Inquilino")));
        r.descripcionInterna = LeerTexto(q.Valor(QStringLiteral("DescripcionInterna")));
        r.mailInquilino = LeerTexto(q.Valor(QStringLiteral("MailInquilino")));
        // Ids and base rows grow together. The base order is also the order in which the rows are
        // computed and listed.
        m_ids << r.idAlquiler;
        m_base << r;
    }
    // Everything the debts need, for every contract of the agency at once.
    if (!m_ids.isEmpty()) {
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        // The loads below bring in the contracts of the whole agency, so each one is looked up
        // here; a set keeps that quick however many there are.
        const QSet<int> buscados(m_ids.cbegin(), m_ids.cend());
        // The tenants' figures; without them the owners' read gives the
        // next payment and its cap.
        if (m_inquilinos || !m_propietarios)
            for (ContratoParaDeuda &cd :
                 CargarContratosParaDeuda(c, ctx, 0, ctx.parametros.activarCalculosAjusteDePrecios))
                if (buscados.contains(cd.alquiler.idAlquiler))
                    m_contratos.insert(cd.alquiler.idAlquiler, std::move(cd));
        // Owner debts are computed for the whole agency in one call, and the contracts outside the
        // filter are then dropped.
        if (m_propietarios) {
            QHash<int, DeudaPropietarioDeContrato> deudas = CalcularDeudasAPropietarios(c, ctx);
            for (auto it = deudas.begin(); it != deudas.end(); ++it)
                if (buscados.contains(it.key())) {
                    // A row uses the total, the next payment and its cap; the detail by month is
                    // thrown away so that it does not take up memory for the length of the run.
                    it->meses.clear();
                    m_deudasPropietarios.insert(it.key(), std::move(it.value()));
                }
        }
    }
}

// Computes one row and appends it. The number of finished rows doubles as the position of the
// next: with 4 done, it takes base row 4. Callers must therefore check that m_filas is shorter
// than m_base.
void AnalisisDeudaPorAlquiler::calcularSiguiente()
{
    FilaDeudaPorAlquiler r = m_base.at(m_filas.size());
    const auto it = m_contratos.constFind(r.idAlquiler);
    // Not found when the tenants were left out and the owners included, or when the load did not
    // return this contract; the tenant figures then keep their defaults.
    if (it != m_contratos.cend()) {
        const ContratoParaDeuda &cd = it.value();
        const TAlquiler &a = cd.alquiler;
        // The next payment number counts every payment, paid or not, and
        // every month each one covers.
        const int sig = cd.ProximoNroPago();
        r.sigNroPago = sig;
        const Importe tope = a.TopeFacturableDelMes(sig);
        // The cap is stored when it is above zero and otherwise stays unset, which the grid shows
        // as an empty cell and not as 0.
        if (tope > Importe())
            r.topeFacturable = tope;
        if (m_inquilinos) {
            // The same calculation and date rule as in the single contract's detail window, so the
            // row and that window are worked out alike.
            const Importe deuda = CalcularDeuda(cd, FechaDeCalculoDeDeuda(a, m_hoy)).Total();
            r.deudaInquilino = deuda;
            // The totals add each debt as its row shows it.
            m_totalInquilinos += ImporteComoSeMuestra(deuda);
            // The payment number is first turned into a month number, and the rent and the
            // commission are both taken for that month.
            const int nroMes = a.NroMesDelProximoPago(sig);
            r.proxMontoAlquiler = a.MontoAlquilerDelMes(nroMes);
            r.porcComision = a.GetPorcComisionInmo();
            r.montoComision = ComisionDelMes(a, nroMes, false);
            // Fixed expenses go by calendar month, that of the run's date, and not by the contract
            // month used for the rent above.
            r.gastosFijos = a.Inmueble.TotalGastosFijosDelMes(m_hoy.month());
        }
    }
    if (m_propietarios) {
        const auto deuda = m_deudasPropietarios.constFind(r.idAlquiler);
        const bool hay = deuda != m_deudasPropietarios.cend();
        // A contract with no entry gets a debt of zero, not an unset one: the owner was analysed
        // and nothing is owed. An unset value means that owners were left out.
        r.deudaPropietario = hay ? deuda->total : Importe();
        m_totalPropietarios += ImporteComoSeMuestra(*r.deudaPropietario);
        // Used when the tenant part gave no figures for this contract. When it did, its next
        // payment number and cap stand.
        if (hay && it == m_contratos.cend()) {
            r.sigNroPago = deuda->sigNroPago;
            if (deuda->topeSiguiente > Importe())
                r.topeFacturable = deuda->topeSiguiente;
        }
    }
    m_filas << r;
}

// Runs to the end in one call, without signals or returns to the event loop. Exceptions go to the
// caller, unlike in tanda.
void AnalisisDeudaPorAlquiler::CalcularTodo()
{
    while (m_filas.size() < m_base.size() && !m_detener)
        calcularSiguiente();
}

// Marks the run as active at once but leaves the first batch to the event loop, so the caller gets
// control back before any signal arrives.
void AnalisisDeudaPorAlquiler::Iniciar()
{
    m_enCurso = true;
    QTimer::singleShot(0, this, &AnalisisDeudaPorAlquiler::tanda);
}

// Computes up to m_tanda rows and then either finishes or posts itself again. With batches of 10
// and 25 contracts, progress is signalled at 10, 20 and 25.
void AnalisisDeudaPorAlquiler::tanda()
{
    try {
        for (int i = 0; i < m_tanda && m_filas.size() < m_base.size() && !m_detener; ++i)
            calcularSiguiente();
    } catch (const std::exception &e) {
        // A contract that cannot be computed stops the run (slots must not throw).
        m_error = TextoDeError(e);
        // Cleared before the signal so that whoever handles Terminado already sees the run as over
        // and may start another.
        m_enCurso = false;
        m_detener = true;
        // No progress signal is sent for a batch that failed; receivers of Terminado read the
        // finished rows and the error text from the run.
        emit Terminado(true);
        return;
    }
    // Sent before the test for the end, so the last batch is reported too.
    emit Avance(int(m_filas.size()), int(m_base.size()));
    // An empty selection ends here in the first batch, with a progress of 0 of 0 and a normal
    // finish. A stop request is reported through the signal's argument.
    if (m_detener || m_filas.size() >= m_base.size()) {
        m_enCurso = false;
        emit Terminado(m_detener);
        return;
    }
    // Going back through the event loop is what lets a click on "Detener" be handled; a plain loop
    // would hold the window until the last contract.
    QTimer::singleShot(0, this, &AnalisisDeudaPorAlquiler::tanda);
}

// ------------------------------------------------------------ the print

TFImpresionDeudasXAlquiler::TFImpresionDeudasXAlquiler(const QList<FilaDeudaPorAlquiler> &filas) : m_filas(filas)
{
    // Must come before the usable width is read, since that width depends on the orientation of
    // the page.
    ApaisarPagina();
    SetTitulo(QStringLiteral("Listado de deudas a la fecha para cada alquiler"));
    const double ancho = QuickRep1.AnchoUtil();
    const QStringList titulos{QStringLiteral("F. Inicio"),          QStringLiteral("F. Fin"),
                              QStringLiteral("Descripción Inmueble"), QStringLiteral("Prox. monto alquiler"),
                              QStringLiteral("Propietario"),        QStringLiteral("Inquilino"),
                              QStringLiteral("Deuda inquilino"),    QStringLiteral("Monto comisión")};
    // The amount columns hold an eight-digit amount with its sign.
    const double anchos[8] = {20, 20, 66, 28, 45, 45, 26, 0};
    // The last column takes what the others leave. The first seven add up to 250, so on a usable
    // width of 277 it would get 27. Widening one of them takes that much from it.
    double resto = ancho;
    for (int i = 0; i < 7; ++i)
        resto -= anchos[i];
    const auto derecha = [](int i) { return i == 3 || i >= 6; };
    Banda &cols = QuickRep1.EncabezadoColumnas();
    cols.alto = 7;
    Banda &det = QuickRep1.Detalle();
    det.alto = 5.5;
    double x = 0;
    for (int i = 0; i < 8; ++i) {
        const double w = i == 7 ? resto : anchos[i];
        // An amount that ends where the next column's text begins would read
        // as one phrase with it: a wider gutter there.
        const double hueco = derecha(i) && i < 7 && !derecha(i + 1) ? 4 : 1;
        // Column 3 is followed by text, so its box is 28 - 4 = 24 wide, while column 6 is followed
        // by another amount and gets 26 - 1 = 25. Title and value share x and width to stay in
        // line.
        ElementoInforme &t = cols.Etiqueta({x, 0.5, w - hueco, 6}, titulos[i]).Negrita().Puntos(8);
        ElementoInforme &d = det.Campo({x, 0, w - hueco, 5.5}, QStringLiteral("c%1").arg(i)).Puntos(8);
        if (derecha(i)) {
            t.Derecha();
            d.Derecha();
        }
        // Titles, the property and the persons wrap in their columns.
        t.Envolver();
        if (i == 2 || i == 4 || i == 5)
            d.Envolver();
        x += w;
    }
    cols.Linea({0, 6.8}, {ancho, 6.8});
    Banda &res = QuickRep1.Resumen();
    res.alto = 9;
    res.Linea({0, 1}, {ancho, 1});
    res.Etiqueta({ancho - 110, 2, 70, 6}, QStringLiteral("Deuda total de inquilinos:")).Negrita();
    res.Etiqueta({ancho - 40, 2, 40, 6}, QString()).Negrita().Derecha().Nombre(QStringLiteral("QRLDeudaTotal"));
    // The footer label may be absent. Without a current company its text is emptied.
    if (QRLEmpresaFooter)
        QRLEmpresaFooter->texto =
            EmpresaActual ? UnirPartes({EmpresaActual->Nombre, EmpresaActual->telefonos, EmpresaActual->email})
                          : QString();
    // The function below keeps this pointer, so the list has to stay alive, with the number of
    // rows given here, while the report is in use.
    const QList<FilaDeudaPorAlquiler> *f = &m_filas;
    QuickRep1.SetFuente(int(m_filas.size()), [f](int fila, const QString &campo) -> QVariant {
        const FilaDeudaPorAlquiler &r = f->at(fila);
        // The fields are named c0 to c7; the digit after the letter picks the column, in the order
        // of `titulos`.
        switch (campo.mid(1).toInt()) {
        case 0: return r.inicio;
        case 1: return r.fin;
        case 2: return r.descripcionInterna;
        case 3: return FormatearImporte(r.proxMontoAlquiler, 2);
        case 4: return r.propietario;
        case 5: return r.inquilino;
        // Left blank when tenants were not analysed, so that it does not read as a debt of zero.
        case 6: return r.deudaInquilino ? FormatearImporte(*r.deudaInquilino, 2) : QString();
        case 7: return FormatearImporte(r.montoComision, 2);
        }
        return {};
    });
}

// Sets the figure in the summary band. The report does not add up its rows, so a caller that skips
// this prints the caption without an amount.
void TFImpresionDeudasXAlquiler::SetDeudaTotal(const QString &total)
{
    if (ElementoInforme *e = QuickRep1.Elemento(QStringLiteral("QRLDeudaTotal")))
        e->texto = total;
}

// ------------------------------------------------------------ the window

namespace {
// Order in which mostrarFilas lists the values of each row. The three ids at the end have no grid
// column; idAlquilerActual reads the first of them to know which contract is selected.
const QStringList kCampos{QStringLiteral("Inicio"),           QStringLiteral("Fin"),
                          QStringLiteral("DescripcionInterna"), QStringLiteral("Inquilino"),
                          QStringLiteral("Propietario"),      QStringLiteral("DeudaInquilino"),
                          QStringLiteral("DeudaPropietario"), QStringLiteral("proxMontoAlquiler"),
                          QStringLiteral("GastosFijos"),      QStringLiteral("porcComision"),
                          QStringLiteral("montoComision"),    QStringLiteral("sigNroPago"),
                          QStringLiteral("duracion"),         QStringLiteral("topeFacturable"),
                          QStringLiteral("mailInquilino"),    QStringLiteral("idAlquiler"),
                          QStringLiteral("idPropietario"),    QStringLiteral("idInquilino")};

// An unset amount becomes a null value and so an empty cell, which keeps "not analysed" apart from
// a debt of zero.
QVariant opcional(const std::optional<Importe> &i)
{
    return i ? i->AVariant() : QVariant();
}
}

// Builds on the base report window: it hides the date filter, adds the options and the progress
// line, and replaces the grid's menu. No debt is computed here.
TFDeudaPorAlquiler::TFDeudaPorAlquiler(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FDeudaPorAlquiler"));
    setWindowTitle(QStringLiteral("Detalle de deuda por alquiler"));
    // The export's title and the proposed names of the export and the print.
    SetNombreListado(QStringLiteral("Listado de deudas por alquiler"));
    GBFiltroFechas->hide();
    MostrarBotonProcesar(true);

    // Starting values for the filter dialog, which opens with Filtro; what the user accepts there
    // is stored back and offered the next time.
    Filtro.idPropietario = Filtro.idInquilino = Filtro.cantMesesAvisoVtoContrato = -1;
    Filtro.activo = true;
    Filtro.archivado = Filtro.facturacionesPendiente = Filtro.garantizadosPendiente = Filtro.vencidos = false;

    qInforme->DefinirCampos(kCampos);
    DBSGInforme->Modelo()->DefinirColumnas({
        {"Inicio", "Fecha Inicio", true, 80, FormatoColumna::Texto},
        {"Fin", "Fecha Fin", true, 80, FormatoColumna::Texto},
        {"DescripcionInterna", "Descripción Inmueble", true, 260, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 170, FormatoColumna::Texto},
        {"Propietario", "Propietario", true, 170, FormatoColumna::Texto},
        {"DeudaInquilino", "Deuda del inquilino", true, 110, FormatoColumna::Importe},
        {"DeudaPropietario", "Deuda al propietario", true, 110, FormatoColumna::Importe},
        {"proxMontoAlquiler", "Prox. Monto Alquiler ", true, 110, FormatoColumna::Importe},
        {"GastosFijos", "Total Gastos Fijos", true, 100, FormatoColumna::Importe},
        {"porcComision", "% Comisión", true, 80, FormatoColumna::Importe},
        {"montoComision", "Monto Comisión", true, 100, FormatoColumna::Importe},
        {"sigNroPago", "Sig Nro de pago", true, 80, FormatoColumna::Entero},
        {"duracion", "Duración contrato", true, 90, FormatoColumna::Texto},
        {"topeFacturable", "Tope facturable", true, 100, FormatoColumna::Importe},
        {"mailInquilino", "E-mail Inquilino", true, 180, FormatoColumna::Texto},
    });
    PContenedorGrilla->setText(QStringLiteral("Ejecute Procesar para analizar la deuda de sus alquileres"));

    // Options and progress above the totals.
    auto *opciones = new QFrame(AreaCliente());
    opciones->setObjectName(QStringLiteral("POpciones"));
    auto *lo = new QHBoxLayout(opciones);
    // The boxes get their initial state here, before their signals are connected, so setting it
    // triggers no refresh of a half-built window.
    auto casilla = [opciones, lo](const QString &texto, const char *nombre, bool marcada) {
        auto *c = new QCheckBox(texto, opciones);
        c->setObjectName(QLatin1String(nombre));
        c->setChecked(marcada);
        lo->addWidget(c);
        return c;
    };
    CBIncluirInquilinos = casilla(QStringLiteral("Incluir deudas de inquilinos"), "CBIncluirInquilinos", true);
    CBIncluirPropietarios = casilla(QStringLiteral("Incluir deudas a propietarios"), "CBIncluirPropietarios", false);
    CBSoloInquilinosConDeuda =
        casilla(QStringLiteral("Solo mostrar inquilinos con deudas"), "CBSoloInquilinosConDeuda", false);
    CBSoloPropietariosConDeuda =
        casilla(QStringLiteral("Solo mostrar propietarios con deudas"), "CBSoloPropietariosConDeuda", false);
    lo->addStretch(1);

    auto *progreso = new QFrame(AreaCliente());
    progreso->setObjectName(QStringLiteral("PProgreso"));
    auto *lp = new QHBoxLayout(progreso);
    lp->addWidget(new QLabel(QStringLiteral("Progreso del análisis:"), progreso));
    GProgreso = new QProgressBar(progreso);
    GProgreso->setObjectName(QStringLiteral("GProgreso"));
    // A progress bar whose range is 0 to 0 shows a busy animation, so an idle one gets a range of
    // 1 with the value at 0.
    GProgreso->setRange(0, 1);
    GProgreso->setValue(0);
    lp->addWidget(GProgreso, 1);
    ADetenerProceso = new QAction(QStringLiteral("Detener"), this);
    ADetenerProceso->setObjectName(QStringLiteral("ADetenerProceso"));
    BDetener = new QToolButton(progreso);
    BDetener->setDefaultAction(ADetenerProceso);
    BDetener->hide();
    lp->addWidget(BDetener);
    LEstado = new QLabel(progreso);
    LEstado->setObjectName(QStringLiteral("LEstado"));
    lp->addWidget(LEstado);
    // Each figure right beside its own caption, a wide gap before the next.
    const auto total = [&](const QString &rotulo, QLabel *valor) {
        // The wide gap goes before each caption, and just when something already stands on the
        // line.
        if (lp->count() > 0)
            lp->addSpacing(28);
        auto *r = new QLabel(rotulo, progreso);
        r->setBuddy(valor);
        lp->addWidget(r);
        lp->addSpacing(4);
        QFont negrita = valor->font();
        negrita.setBold(true);
        valor->setFont(negrita);
        lp->addWidget(valor);
    };
    LProcesados = new QLabel(QStringLiteral("0"), progreso);
    LProcesados->setObjectName(QStringLiteral("LProcesados"));
    total(QStringLiteral("Alquileres procesados:"), LProcesados);
    lbTotal->setText(QStringLiteral("0,00"));
    // Here the total follows its caption instead of filling a right-aligned box.
    lbTotal->setMinimumWidth(0);
    lbTotal->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // lbTotal comes from the base window. Adding it to this layout gives it a new parent, so it
    // stays visible when PTotales is hidden further down.
    total(QStringLiteral("Deuda de inquilinos:"), lbTotal);
    LDeudaProp = new QLabel(QStringLiteral("0,00"), progreso);
    LDeudaProp->setObjectName(QStringLiteral("LDeudaProp"));
    total(QStringLiteral("Deuda a propietarios:"), LDeudaProp);
    if (auto *v = qobject_cast<QVBoxLayout *>(AreaCliente()->layout())) {
        // Both lines take the place of PTotales. If that is at 5, the options go to 5 and the
        // progress to 6. When it is not found they go in before the last item, in the same order,
        // because the count is read again for the second.
        const int i = v->indexOf(PTotales);
        v->insertWidget(i >= 0 ? i : v->count() - 1, opciones);
        v->insertWidget(i >= 0 ? i + 1 : v->count() - 1, progreso);
        PTotales->hide();
    }

    ADetalleDeudaInquilino = new QAction(QStringLiteral("Ver detalle de deuda del inquilino"), this);
    AVerDetalleDeudaAlPropietario = new QAction(QStringLiteral("Ver detalle de deuda al propietario"), this);
    AVerAlquiler = new QAction(QStringLiteral("Ver detalles del alquiler"), this);
    AAvisoDeudaMail = new QAction(QStringLiteral("Enviar aviso a TODOS los inquilinos con deuda por Mail"), this);
    AAvisoDeudaWhatsApp =
        new QAction(QStringLiteral("Enviar aviso a TODOS los inquilinos con deuda por WhatsApp"), this);
    // Removes the entries of the base window's menu so that just those of this listing remain.
    PMGrilla->clear();
    PMGrilla->addAction(ADetalleDeudaInquilino);
    PMGrilla->addAction(AVerDetalleDeudaAlPropietario);
    PMGrilla->addAction(AVerAlquiler);
    PMGrilla->addSeparator();
    QMenu *masivos = PMGrilla->addMenu(QStringLiteral("Mensajes masivos"));
    masivos->addAction(AAvisoDeudaMail);
    masivos->addAction(AAvisoDeudaWhatsApp);

    connect(ADetenerProceso, &QAction::triggered, this, &TFDeudaPorAlquiler::ADetenerProcesoExecute);
    connect(ADetalleDeudaInquilino, &QAction::triggered, this, &TFDeudaPorAlquiler::ADetalleDeudaInquilinoExecute);
    connect(AVerDetalleDeudaAlPropietario, &QAction::triggered, this,
            &TFDeudaPorAlquiler::AVerDetalleDeudaAlPropietarioExecute);
    connect(AVerAlquiler, &QAction::triggered, this, &TFDeudaPorAlquiler::AVerAlquilerExecute);
    // The mass notices follow "Enviar Mail" and "Enviar WhatsApp", as the
    // contract list's do.
    const bool avisar = Derechos::PuedeModificar(ModulosSistema.Alquileres);
    // A notice needs both permissions: to change contracts and to send through that channel.
    AAvisoDeudaMail->setEnabled(avisar && PuedeEnviarAvisos(TipoAviso::DeudaPorMail));
    AAvisoDeudaWhatsApp->setEnabled(avisar && PuedeEnviarAvisos(TipoAviso::DeudaPorWhatsApp));
    connect(AAvisoDeudaMail, &QAction::triggered, this, &TFDeudaPorAlquiler::AEnviarAvisoDeDeudaMasivoMailExecute);
    connect(AAvisoDeudaWhatsApp, &QAction::triggered, this,
            &TFDeudaPorAlquiler::AEnviarAvisoDeDeudaMasivoWhatsAppExecute);
    connect(CBIncluirInquilinos, &QCheckBox::toggled, this, [this] { mostrarColumnas(); });
    connect(CBIncluirPropietarios, &QCheckBox::toggled, this, [this] { mostrarColumnas(); });
    // The two "only with debt" boxes replace each other.
    connect(CBSoloInquilinosConDeuda, &QCheckBox::toggled, this, [this](bool marcada) {
        // Unticking the other box fires its own signal, but with `marcada` false, so the two do
        // not keep answering each other; the rows are simply filtered twice.
        if (marcada)
            CBSoloPropietariosConDeuda->setChecked(false);
        mostrarFilas();
    });
    connect(CBSoloPropietariosConDeuda, &QCheckBox::toggled, this, [this](bool marcada) {
        if (marcada)
            CBSoloInquilinosConDeuda->setChecked(false);
        mostrarFilas();
    });
    // The boxes were set before the signals were connected, so the columns and the empty grid have
    // to be brought into line once by hand.
    mostrarColumnas();
    mostrarFilas();
}

TFDeudaPorAlquiler::~TFDeudaPorAlquiler() = default;

// The search offers the owner's name alone. Field names and descriptions are matched by position,
// so both lists grow together.
void TFDeudaPorAlquiler::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("Propietario")};
    DescripcionesBusqueda = {QStringLiteral("Propietario")};
    SetCampoBusqueda(QStringLiteral("Propietario"));
}

void TFDeudaPorAlquiler::FormShow()
{
    // The run is slow by nature: nothing is computed until "Procesar".
}

// The one test for both kinds of background work. Processing, mass notices and closing all ask it,
// so a new kind of task belongs in it as well.
bool TFDeudaPorAlquiler::TareaEnCurso() const
{
    return (m_analisis && m_analisis->EnCurso()) || (m_avisos && m_avisos->EnCurso());
}

// While a task runs its signals still write to this window, so closing is refused and the user is
// told to wait or to stop it.
void TFDeudaPorAlquiler::closeEvent(QCloseEvent *e)
{
    if (TareaEnCurso()) {
        MostrarInformacion(QStringLiteral("Espere a que termine el proceso en curso o deténgalo antes de cerrar."));
        e->ignore();
        return;
    }
    TFFormBaseInforme::closeEvent(e);
}

// Adapts the columns and the "only with debt" boxes to what is included. It computes nothing:
// ticking a box after a run shows a column whose values stay empty until the next one.
void TFDeudaPorAlquiler::mostrarColumnas()
{
    const bool inq = CBIncluirInquilinos->isChecked();
    const bool prop = CBIncluirPropietarios->isChecked();
    for (const char *c : {"DeudaInquilino", "proxMontoAlquiler", "GastosFijos", "porcComision"})
        OcultarColumna(QLatin1String(c), !inq);
    OcultarColumna(QStringLiteral("DeudaPropietario"), !prop);
    CBSoloInquilinosConDeuda->setVisible(inq);
    CBSoloPropietariosConDeuda->setVisible(prop);
}

// Applies the "only with debt" boxes to the computed rows, keeping their order. An unset debt
// counts as none, and so does one of zero or less. The grid and the print share it; the mass
// notices go through all the rows instead.
QList<FilaDeudaPorAlquiler> TFDeudaPorAlquiler::FilasVisibles() const
{
    QList<FilaDeudaPorAlquiler> r;
    for (const FilaDeudaPorAlquiler &f : m_filas) {
        if (CBSoloInquilinosConDeuda->isChecked() && !(f.deudaInquilino && *f.deudaInquilino > Importe()))
            continue;
        if (CBSoloPropietariosConDeuda->isChecked() && !(f.deudaPropietario && *f.deudaPropietario > Importe()))
            continue;
        r << f;
    }
    return r;
}

// Refills the grid from the filtered rows, with values in the order of kCampos. Rents, expenses
// and commission appear when the tenant's debt was computed; on an owners-only run those cells are
// empty and not 0,00.
void TFDeudaPorAlquiler::mostrarFilas()
{
    QList<QVariantList> filas;
    for (const FilaDeudaPorAlquiler &f : FilasVisibles())
        filas << QVariantList{f.inicio,
                              f.fin,
                              f.descripcionInterna,
                              f.inquilino,
                              f.propietario,
                              opcional(f.deudaInquilino),
                              opcional(f.deudaPropietario),
                              f.deudaInquilino ? f.proxMontoAlquiler.AVariant() : QVariant(),
                              f.deudaInquilino ? f.gastosFijos.AVariant() : QVariant(),
                              f.deudaInquilino ? f.porcComision.AVariant() : QVariant(),
                              f.deudaInquilino ? f.montoComision.AVariant() : QVariant(),
                              f.sigNroPago,
                              f.duracion,
                              opcional(f.topeFacturable),
                              f.mailInquilino,
                              f.idAlquiler,
                              f.idPropietario,
                              f.idInquilino};
    qInforme->CargarFilas(filas);
    // With no rows the grid is hidden, which uncovers the message in its container.
    DBSGInforme->setVisible(!filas.isEmpty());
    // Count and totals cover the whole analysis, so ticking an "only with debt" box shortens the
    // list without changing them.
    LProcesados->setText(FormatearEntero(m_filas.size()));
    lbTotal->setText(FormatearImporte(m_totalInquilinos, 2));
    LDeudaProp->setText(FormatearImporte(m_totalPropietarios, 2));
}

// Checks, asks and lets the user choose the filter before starting. Leaving at any of these steps
// keeps the rows of the last run on screen.
void TFDeudaPorAlquiler::AProcesarExecute()
{
    if (TareaEnCurso())
        return;
    if (!CBIncluirInquilinos->isChecked() && !CBIncluirPropietarios->isChecked()) {
        MostrarAdvertencia(QStringLiteral("Debe incluir al menos el análisis de deuda de inquilinos o propietarios."));
        return;
    }
    if (!Preguntar(QStringLiteral("¡ATENCIÓN! Analizar la deuda de cada alquiler puede demorar varios minutos.\n"
                                  "¿ Desea ejecutar el proceso ?")))
        return;
    TFFiltrosAlquileres filtros(this);
    filtros.SetConexion(&ConexionDatos());
    filtros.Inicializar(Filtro);
    if (Modal::Ejecutar(filtros) != QDialog::Accepted)
        return;
    // Stored after the dialog is accepted, so a cancelled dialog does not change what is offered
    // next time.
    Filtro = filtros.Filtro;
    Analizar(Filtro);
}

// True means that the run has started, not that it has finished; AnalisisTerminado marks the end.
// False means that another task is active or that the data could not be loaded.
bool TFDeudaPorAlquiler::Analizar(const TFiltroAlquileres &filtro)
{
    if (TareaEnCurso())
        return false;
    // Held in a local variable until Preparar succeeds. If it throws, the new run is deleted and
    // the window still shows the previous rows and totals.
    auto *analisis = new AnalisisDeudaPorAlquiler(&ConexionDatos(), this);
    try {
        analisis->Preparar(filtro, CBIncluirInquilinos->isChecked(),
                           CBIncluirPropietarios->isChecked());
    } catch (const std::exception &e) {
        delete analisis;
        MostrarError(TextoDeError(e));
        return false;
    }
    m_analisis = analisis;
    // The old results are cleared once the new data is loaded, and the grid stays empty until the
    // run ends.
    m_filas.clear();
    m_totalInquilinos = m_totalPropietarios = Importe();
    mostrarFilas();
    LEstado->clear();
    BDetener->show();
    ADetenerProceso->setEnabled(true);
    AProcesar->setEnabled(false);
    // At least 1, because a filter that finds nothing would give the range 0 to 0 and a bar that
    // stays busy. In that case the end of the run fills it from 0 to 1.
    GProgreso->setRange(0, qMax(1, analisis->Cantidad()));
    GProgreso->setValue(0);
    // Copies the partial results and updates the count, the totals and the bar. The grid is left
    // alone, since filling it means loading every row again.
    connect(analisis, &AnalisisDeudaPorAlquiler::Avance, this, [this, analisis](int hechos, int) {
        m_filas = analisis->Filas();
        m_totalInquilinos = analisis->TotalInquilinos();
        m_totalPropietarios = analisis->TotalPropietarios();
        GProgreso->setValue(hechos);
        LProcesados->setText(FormatearEntero(hechos));
        lbTotal->setText(FormatearImporte(m_totalInquilinos, 2));
        LDeudaProp->setText(FormatearImporte(m_totalPropietarios, 2));
    });
    // Handles a full run, a stopped one and a failed one alike: the rows computed so far are kept
    // and shown. The bar is filled up just when the run was not stopped.
    connect(analisis, &AnalisisDeudaPorAlquiler::Terminado, this, [this, analisis](bool detenido) {
        m_filas = analisis->Filas();
        m_totalInquilinos = analisis->TotalInquilinos();
        m_totalPropietarios = analisis->TotalPropietarios();
        mostrarFilas();
        BDetener->hide();
        AProcesar->setEnabled(true);
        if (!analisis->Error().isEmpty())
            MostrarError(analisis->Error());
        if (detenido)
            LEstado->setText(QStringLiteral("Proceso detenido"));
        else
            GProgreso->setValue(GProgreso->maximum());
        // Deleted later and not at once, because this code is called from a signal of that same
        // object, which still has to return into it.
        analisis->deleteLater();
        emit AnalisisTerminado();
    });
    // Started last, when the signals are connected and the widgets are ready.
    analisis->Iniciar();
    return true;
}

// Only asks the tasks to stop; the end is reported through their Terminado signal. The action is
// disabled meanwhile, and the next run or sending enables it again.
void TFDeudaPorAlquiler::ADetenerProcesoExecute()
{
    if (m_analisis)
        m_analisis->Detener();
    if (m_avisos)
        m_avisos->Cancelar();
    ADetenerProceso->setEnabled(false);
}

// Gives 0 when the dataset is closed or empty, and callers treat that as no selection.
int TFDeudaPorAlquiler::idAlquilerActual() const
{
    if (!qInforme->Abierto() || qInforme->Vacio())
        return 0;
    return LeerEntero(qInforme->Valor(QStringLiteral("idAlquiler")), 0);
}

// Finds the full row by contract id, since the grid holds just the filtered ones and its position
// is no index into m_filas. The pointer is good until m_filas is next replaced, which happens
// after each batch of a run.
const FilaDeudaPorAlquiler *TFDeudaPorAlquiler::filaActual() const
{
    const int id = idAlquilerActual();
    for (const FilaDeudaPorAlquiler &f : m_filas)
        if (f.idAlquiler == id)
            return &f;
    return nullptr;
}

void TFDeudaPorAlquiler::ADetalleDeudaInquilinoExecute()
{
    const int id = idAlquilerActual();
    if (id <= 0)
        return;
    try {
        // Declared before the window on purpose: the detail window keeps a pointer to this
        // contract, and locals are destroyed in reverse order, so the window goes first.
        TAlquiler alquiler(&ConexionDatos(), EmpresaDeTrabajo());
        alquiler.Cargar(id);
        std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFDetalleDeudaAlquiler, this));
        auto *detalle = dynamic_cast<ITFDetalleDeudaAlquiler *>(ventana.get());
        if (!detalle)
            return;
        // Computes the debt and may throw, for instance when the contract is not found; the catch
        // below turns that into a message.
        detalle->Inicializar(alquiler, true);
        Modal::Ejecutar(*ventana);
    } catch (const std::exception &e) {
        MostrarError(TextoDeError(e));
    }
}

void TFDeudaPorAlquiler::AVerDetalleDeudaAlPropietarioExecute()
{
    const FilaDeudaPorAlquiler *f = filaActual();
    if (!f)
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFDetalleDuedaPropietario, this));
    auto *detalle = dynamic_cast<ITFDetalleDuedaPropietario *>(ventana.get());
    if (!detalle)
        return;
    // `f` is read just before the dialog opens. While it is open, a running analysis may replace
    // m_filas and leave the pointer invalid, so it must not be used afterwards.
    detalle->Inicializar(f->idPropietario, f->propietario);
    detalle->SetIdAlquiler(f->idAlquiler);
    Modal::Ejecutar(*ventana);
}

void TFDeudaPorAlquiler::AVerAlquilerExecute()
{
    const int id = idAlquilerActual();
    if (id <= 0)
        return;
    // Works from the id alone, so it needs no loaded contract. The dialog is destroyed on leaving,
    // also when the cast does not give the expected interface.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPagosAlquiler, this));
    auto *pagos = dynamic_cast<ITFPagosAlquiler *>(ventana.get());
    if (!pagos)
        return;
    pagos->Inicializar(id);
    Modal::Ejecutar(*ventana);
}

void TFDeudaPorAlquiler::AImprimirExecute()
{
    TFImpresionDeudasXAlquiler impresion(FilasVisibles());
    // The total printed is that of every contract analysed.
    impresion.SetDeudaTotal(lbTotal->text());
    impresion.Previsualizar(GetNombreListado(), this);
}

void TFDeudaPorAlquiler::AEnviarAvisoDeDeudaMasivoMailExecute()
{
    avisos(true);
}

void TFDeudaPorAlquiler::AEnviarAvisoDeDeudaMasivoWhatsAppExecute()
{
    avisos(false);
}

// Sends a debt notice to each tenant who owes something. It needs the rows of an analysis and does
// nothing while another task is running.
void TFDeudaPorAlquiler::avisos(bool porMail)
{
    if (TareaEnCurso() || m_filas.isEmpty())
        return;
    const TipoAviso tipo = porMail ? TipoAviso::DeudaPorMail : TipoAviso::DeudaPorWhatsApp;
    if (!ConfirmarAvisosMasivos(tipo))
        return;
    QList<DestinoAviso> destinos;
    // Goes through all the analysed rows, whatever the "only with debt" boxes show, because the
    // notice is for all the tenants in debt.
    for (const FilaDeudaPorAlquiler &f : std::as_const(m_filas)) {
        // Skips tenants who were not analysed and debts of zero or less. The first test also
        // protects the use of the value further down.
        if (!f.deudaInquilino || !(*f.deudaInquilino > Importe()))
            continue;
        DestinoAviso d;
        d.idAlquiler = f.idAlquiler;
        d.idInquilino = f.idInquilino;
        d.inquilino = f.inquilino;
        d.mail = f.mailInquilino;
        d.descripcion = f.descripcionInterna;
        d.fechaFin = f.fin;
        d.deuda = FormatearImporte(*f.deudaInquilino, 2);
        destinos << d;
    }
    AvisosMasivos *avisos = IniciarAvisosMasivos(tipo, destinos, &ConexionDatos(), this);
    // Null means that no sending was started; the progress bar and the buttons are then left as
    // they were.
    if (!avisos)
        return;
    m_avisos = avisos;
    // From here on the bar counts notices, not contracts.
    GProgreso->setRange(0, avisos->Cantidad());
    GProgreso->setValue(0);
    LEstado->clear();
    BDetener->show();
    ADetenerProceso->setEnabled(true);
    connect(avisos, &AvisosMasivos::Avance, GProgreso, &QProgressBar::setValue);
    // The closing message reads from the sender object, so it comes before the deletion, which is
    // deferred because the object is still emitting this signal.
    connect(avisos, &AvisosMasivos::Terminado, this, [this, avisos](bool cancelada) {
        BDetener->hide();
        MostrarFinDeAvisos(*avisos, cancelada);
        avisos->deleteLater();
        emit AvisosTerminados();
    });
}
