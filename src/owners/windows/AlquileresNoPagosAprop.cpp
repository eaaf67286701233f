/*
 * Builds two pickers used when paying a property owner: one collects tenant payments, the other a
 * single contract. In both, the constructor wires a grid to the member dataset, Inicializar fills
 * that dataset with a query, and AAceptarExecute closes the window with OK once its checks pass.
 * SetConexion has to come before Inicializar if the query is to run on a particular connection.
 * The first window copies the accepted keys and currency into members for the caller, while the
 * second keeps no copy and answers from the dataset's current row.
 */
#include "owners/windows/AlquileresNoPagosAprop.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "collections/rules/ReglasDeCobro.h"
#include "owners/engine/RentaPropietario.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The texts that name the months of the row's payment, a range the later
// month first: "6 ... 4", "Junio ... Abril".
TextosPagoPropietario textosDeLaFila(const Dataset &q, int fila)
{
    const auto entero = [&](const char *campo) { return LeerEntero(q.Valor(fila, QString::fromLatin1(campo)), 0); };
    // A row counts as a range only when the second payment number is at least 1 and the second
    // month is not NULL. Otherwise all three "hasta" values are passed as 0 together, so half a
    // range never reaches the text builder. With nroPago 4, nroPagoHasta 6 and a second month set,
    // 4 and 6 are passed; with nroPagoHasta 0, 4 and 0.
    const bool rango = entero("nroPagoHasta") >= 1 && !q.Valor(fila, "nroMesPagadoHasta").isNull();
    return TextosParaElPropietario(entero("nroPago"), rango ? entero("nroPagoHasta") : 0, entero("nroMesPagado"),
                                   entero("AnioPagado"), rango ? entero("nroMesPagadoHasta") : 0,
                                   rango ? entero("AnioPagadoHasta") : 0);
}

QString textoPropietario(const TPersona &p)
{
    // The name is substituted last, so a "%1" inside it would stay as typed. Key 12 gives "( 12 )
    // " followed by the name.
    return QString("( %1 ) %2").arg(p.idPersona).arg(p.Nombre);
}
}

// ======================================================== pending payments

TFAlquileresNoPagosAprop::TFAlquileresNoPagosAprop(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAlquileresNoPagosAprop"));
    Panel3->setText(QStringLiteral("Alquileres no pagados al Propietario"));
    resize(980, 560);

    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(10, 8, 10, 8);
    LPropietario = new QLabel(AreaCliente());
    LPropietario->setObjectName(QStringLiteral("LPropietario"));
    QFont negrita = LPropietario->font();
    negrita.setBold(true);
    LPropietario->setFont(negrita);
    LDireccion = new QLabel(AreaCliente());
    LDireccion->setObjectName(QStringLiteral("LDireccion"));
    LInfo = new QLabel(AreaCliente());
    LInfo->setObjectName(QStringLiteral("LInfo"));
    LInfo->setFont(negrita);
    v->addWidget(LPropietario);
    v->addWidget(LDireccion);
    v->addWidget(LInfo);

    // These three fields have no column in the query: each is worked out from the dataset's
    // current row, and the name given here must match the one used in DefinirColumnas below.
    qAlquileres.AgregarCampoCalculado("nrosPago", [](const Dataset &q) {
        return QVariant(textosDeLaFila(q, q.FilaActual()).numeros);
    });
    qAlquileres.AgregarCampoCalculado("mesesPago", [](const Dataset &q) {
        return QVariant(textosDeLaFila(q, q.FilaActual()).nombresMeses);
    });
    qAlquileres.AgregarCampoCalculado("aniosPago", [](const Dataset &q) {
        return QVariant(textosDeLaFila(q, q.FilaActual()).anios);
    });
    // What the tenant still owes on it, shown only when it is at least a cent.
    qAlquileres.AgregarCampoCalculado("saldoPendiente", [](const Dataset &q) -> QVariant {
        const Importe saldo = LeerImporte(q.Valor("saldo"));
        // The empty QVariant leaves the cell without an amount. The raw "saldo" field stays in the
        // dataset, and AAceptarExecute reads that one when it looks for balances.
        return HaySaldo(saldo) ? QVariant::fromValue(saldo) : QVariant();
    });

    DBGAlquileres = new TDBSortGrid(AreaCliente());
    DBGAlquileres->setObjectName(QStringLiteral("DBGAlquileres"));
    DBGAlquileres->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole-row selection matters beyond looks: selectedRows(), used by CantidadElegidos and
    // filasAElegir, reports only rows whose every column is selected.
    DBGAlquileres->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGAlquileres->SetDataset(&qAlquileres);
    DBGAlquileres->Modelo()->DefinirColumnas({
        Columna("FechaPago", "Fecha", FormatoColumna::Fecha, 80),
        Columna("Inmueble", "Inmueble", FormatoColumna::Texto, 300),
        Columna("Inquilino", "Inquilino", FormatoColumna::Texto, 180),
        Columna("nrosPago", "Nros. Pago", FormatoColumna::Texto, 70),
        Columna("mesesPago", "Mes/es de pago", FormatoColumna::Texto, 130),
        Columna("aniosPago", "Año/s", FormatoColumna::Texto, 70),
        Columna("TotalUnificado", "Total ", FormatoColumna::Importe, 90),
        Columna("moneda", "Moneda", FormatoColumna::Texto, 70),
        Columna("saldoPendiente", "Saldo del inquilino", FormatoColumna::Importe, 90),
    });
    v->addWidget(DBGAlquileres, 1);

    CBSeleccionarTodos = new QCheckBox(QStringLiteral("Seleccionar todos"), AreaCliente());
    CBSeleccionarTodos->setObjectName(QStringLiteral("CBSeleccionarTodos"));
    v->addWidget(CBSeleccionarTodos);
    // Only ticking acts on the grid; clearing the box leaves the marked rows as they are.
    connect(CBSeleccionarTodos, &QCheckBox::toggled, this, [this](bool todos) {
        if (todos)
            DBGAlquileres->selectAll();
    });

    auto *nota = new QLabel(QStringLiteral("<b>IMPORTANTE:</b> Para el caso de que indique abonar al propietario más "
                                           "de un alquiler, los mismos deben estar pactados en la misma moneda."),
                            AreaCliente());
    nota->setObjectName(QStringLiteral("LImportante"));
    nota->setWordWrap(true);
    v->addWidget(nota);
    // A double click goes through the same checks and confirmation as any other acceptance.
    connect(DBGAlquileres, &QAbstractItemView::doubleClicked, this, [this] { AAceptarExecute(); });
}

Conexion &TFAlquileresNoPagosAprop::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Reloads the list for one owner and forgets the earlier choice. The query takes only payments
// whose idPagoApropietario is NULL, within the working company. Property type, tenant and currency
// are LEFT JOINs, so a payment lacking one of them is still listed, and COALESCE keeps a NULL
// piece from turning the whole property text into NULL. TotalUnificado adds the account balance
// used: 1000 plus 200 shows 1200. ApagarAProp subtracts montoMora, so 1000 with 50 gives 950; no
// grid column displays it. Payments of the same date are ordered by descending key.
void TFAlquileresNoPagosAprop::Inicializar(const TPersona &propietario, int idMoneda)
{
    LPropietario->setText(textoPropietario(propietario));
    LDireccion->setText(propietario.Direccion);
    AbrirConsulta(
        qAlquileres, con(),
        "SELECT PAE.idPago, PAE.fecha AS FechaPago, "
        "'( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') || ' En ' || COALESCE(I.direccion, '') "
        "AS Inmueble, P.Nombre AS Inquilino, M.Nombre AS moneda, PAE.idMoneda, "
        "COALESCE(PAE.total, 0) + COALESCE(PAE.saldoUsadoCtaCte, 0) AS TotalUnificado, "
        "COALESCE(PAE.total, 0) - COALESCE(PAE.montoMora, 0) AS ApagarAProp, "
        "PAE.nroPago, PAE.nroPagoHasta, "
        "PAE.nroMesPagado, PAE.nroMesPagadoHasta, PAE.AnioPagado, PAE.AnioPagadoHasta, "
        "f_saldoDeUnPagoDeAlquiler(PAE.idPago) AS saldo "
        "FROM PagosAlquilerEnc PAE INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler) "
        "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
        "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
        "LEFT JOIN Personas P ON (P.idPersona = A.idInquilino) "
        "LEFT JOIN Monedas M ON (M.idMoneda = PAE.idMoneda) "
        "WHERE I.idPropietario = :idPropietario AND A.idEmpresa = :idEmpresa AND PAE.idPagoApropietario IS NULL "
        "AND ((-1 = :idMoneda) OR (PAE.idMoneda = :idMoneda)) ORDER BY PAE.fecha DESC, PAE.idPago DESC",
        {{"idPropietario", propietario.idPersona}, {"idEmpresa", EmpresaDeTrabajo()}, {"idMoneda", idMoneda}});
    LInfo->setText(qAlquileres.Vacio() ? QStringLiteral("NO SE REGISTRARON PAGOS PENDIENTES")
                                       : QStringLiteral("SELECCIONES LOS ALQUILERES QUE DESEE ABONAR (TECLA CTRL)"));
    // Without this, a window used again could hand back keys of the previous owner. Until a choice
    // is made the currency is just the filter received, so it may be -1.
    m_elegidos.clear();
    m_idMoneda = idMoneda;
}

// Searches the rows already loaded, so Inicializar must have run for the right owner. It bypasses
// AAceptarExecute, hence a tenant balance raises no question here. When the key is not found the
// previous choice and currency stay untouched.
bool TFAlquileresNoPagosAprop::ElegirPago(int idPago)
{
    for (int i = 0; i < qAlquileres.CantidadFilas(); ++i)
        if (LeerEntero(qAlquileres.Valor(i, "idPago"), 0) == idPago) {
            m_elegidos = {idPago};
            // The currency comes from the row and not from the filter, with the same fallback of 1
            // that AAceptarExecute uses.
            m_idMoneda = LeerEntero(qAlquileres.Valor(i, "idMoneda"), 1);
            return true;
        }
    return false;
}

void TFAlquileresNoPagosAprop::MarcarFilas(const QList<int> &filas)
{
    QItemSelectionModel *sel = DBGAlquileres->selectionModel();
    // Select only adds to what is marked, so the old selection has to be cleared first. The Rows
    // flag then widens each column 0 index to its full row.
    sel->clearSelection();
    for (int f : filas)
        sel->select(DBGAlquileres->model()->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int TFAlquileresNoPagosAprop::CantidadElegidos() const
{
    return int(DBGAlquileres->selectionModel()->selectedRows().size());
}

int TFAlquileresNoPagosAprop::GetMesPagado() const
{
    // Reads the current row, which need not be one of the marked ones. For a range it gives
    // nroMesPagado, not nroMesPagadoHasta.
    return qAlquileres.Vacio() ? 0 : LeerEntero(qAlquileres.Valor("nroMesPagado"), 0);
}

int TFAlquileresNoPagosAprop::GetAnioPagado() const
{
    return qAlquileres.Vacio() ? 0 : LeerEntero(qAlquileres.Valor("AnioPagado"), 0);
}

QList<int> TFAlquileresNoPagosAprop::filasAElegir() const
{
    QList<int> filas;
    // While the box is ticked the rows come from the dataset, whatever the grid has marked at that
    // moment.
    if (CBSeleccionarTodos->isChecked()) {
        for (int i = 0; i < qAlquileres.CantidadFilas(); ++i)
            filas << i;
        return filas;
    }
    for (const QModelIndex &i : DBGAlquileres->selectionModel()->selectedRows())
        filas << i.row();
    // The selection model promises no order. Sorting makes the keys follow the list: rows marked
    // as 5, 2, 3 come out as 2, 3, 5.
    std::sort(filas.begin(), filas.end());
    return filas;
}

// Works in three stages: validation, confirmation of balances, and storing the choice. Leaving at
// either of the first two keeps the window open and the members as they were, so the caller never
// sees a partly built choice.
void TFAlquileresNoPagosAprop::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    const QList<int> filas = filasAElegir();
    QStringList problemas;
    if (filas.isEmpty())
        problemas << "- No ha seleccionado ningún alquiler.";
    // -1 means that no row has been looked at yet; the first row sets the currency the others must
    // match. With currencies 1, 1, 2 the third row adds the message, and the break keeps it from
    // being repeated for later rows.
    int moneda = -1;
    for (int f : filas) {
        const int m = LeerEntero(qAlquileres.Valor(f, "idMoneda"), 1);
        if (moneda == -1)
            moneda = m;
        else if (m != moneda) {
            problemas << "- No puede seleccionar alquileres con distinta moneda.";
            break;
        }
    }
    if (MostrarValidacion(problemas))
        return;

    // Payments the tenant has not finished paying are handed over only when
    // the user confirms it.
    QStringList conSaldo;
    for (int f : filas) {
        const Importe saldo = LeerImporte(qAlquileres.Valor(f, "saldo"));
        if (HaySaldo(saldo))
            conSaldo << QString("%1 - %2: saldo %3")
                            .arg(LeerTexto(qAlquileres.Valor(f, "Inmueble")), textosDeLaFila(qAlquileres, f).periodo,
                                 FormatearImporte(saldo, 2));
    }
    // Any answer other than 6 cancels the acceptance. All balances are gathered first so that the
    // user gets one question for the whole selection.
    if (!conSaldo.isEmpty() &&
        MensajeConfirmacion("Los siguientes alquileres tienen saldo pendiente del inquilino:\n" +
                            conSaldo.join('\n') + "\n\n¿Desea pagarlos igualmente al propietario?") != 6)
        return;

    m_elegidos.clear();
    for (int f : filas)
        m_elegidos << LeerEntero(qAlquileres.Valor(f, "idPago"), 0);
    // By now every chosen row shares this currency, so it replaces a filter of -1 with a real
    // value.
    m_idMoneda = moneda;
    done(ResultadoModal::OK);
}

// ========================================================== owner's contracts

TFAlquileresDePropietario::TFAlquileresDePropietario(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAlquileresDePropietario"));
    Panel3->setText(QStringLiteral("Alquileres del Propietario"));
    resize(760, 440);
    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(10, 8, 10, 8);
    LPropietario = new QLabel(AreaCliente());
    LPropietario->setObjectName(QStringLiteral("LPropietario"));
    QFont negrita = LPropietario->font();
    negrita.setBold(true);
    LPropietario->setFont(negrita);
    v->addWidget(LPropietario);

    DBGAlquileres = new TDBSortGrid(AreaCliente());
    DBGAlquileres->setObjectName(QStringLiteral("DBGAlquileres"));
    // The grid keeps its default selection mode because this window works with the current row
    // alone, the one IdAlquiler reads.
    DBGAlquileres->SetDataset(&qAlquileres);
    DBGAlquileres->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha Inicio", FormatoColumna::Fecha, 90),
        Columna("Inmueble", "Inmueble", FormatoColumna::Texto, 380),
        Columna("Inquilino", "Inquilino", FormatoColumna::Texto, 200),
    });
    v->addWidget(DBGAlquileres, 1);
    auto *ayuda = new QLabel(QStringLiteral("Doble Click o tecla F2 para generar el pago"), AreaCliente());
    ayuda->setObjectName(QStringLiteral("LAyuda"));
    v->addWidget(ayuda);
    connect(DBGAlquileres, &QAbstractItemView::doubleClicked, this, [this] { AAceptarExecute(); });
    auto *f2 = new QAction(this);
    f2->setShortcut(Qt::Key_F2);
    // A QAction's shortcut fires only once the action is attached to a widget; having the window
    // as parent is not enough, so F2 would do nothing without this call.
    addAction(f2);
    connect(f2, &QAction::triggered, this, [this] { AAceptarExecute(); });
}

// Loads the active contracts of the owner within the working company. The currency is looked up in
// the property's operations with idOperacion 1, not in the contract. EXISTS is used because a join
// would repeat a contract whose property has several matching operations. A NULL
// AlquilerGarantizado counts as 0, so it appears with filters 0 and -1 but not with 1.
void TFAlquileresDePropietario::Inicializar(int idPropietario, int idMoneda, const QString &nombre, int garantizado)
{
    LPropietario->setText(nombre);
    AbrirConsulta(qAlquileres, ConexionDeTrabajo(m_conexion),
                  "SELECT A.idAlquiler, A.fecha, "
                  "'( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') || ' En ' || "
                  "COALESCE(I.direccion, '') AS Inmueble, P.Nombre AS Inquilino "
                  "FROM Alquileres A INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                  "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                  "LEFT JOIN Personas P ON (P.idPersona = A.idInquilino) "
                  "WHERE I.idPropietario = :idPropietario AND A.idEmpresa = :idEmpresa AND A.activo = 1 "
                  "AND ((-1 = :garantizado) OR (COALESCE(A.AlquilerGarantizado, 0) = :garantizado)) "
                  "AND EXISTS (SELECT 1 FROM OperacionesDeInmueble O WHERE O.idInmueble = I.idInmueble "
                  "AND O.idOperacion = 1 AND ((-1 = :idMoneda) OR (O.idMoneda = :idMoneda))) "
                  "ORDER BY I.codigo, A.fecha",
                  {{"idPropietario", idPropietario},
                   {"idEmpresa", EmpresaDeTrabajo()},
                   {"garantizado", garantizado},
                   {"idMoneda", idMoneda}});
}

int TFAlquileresDePropietario::IdAlquiler() const
{
    return qAlquileres.Vacio() ? 0 : LeerEntero(qAlquileres.Valor("idAlquiler"), 0);
}

void TFAlquileresDePropietario::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // An empty list is the only thing that prevents acceptance; the window then stays open after
    // the message.
    if (qAlquileres.Vacio()) {
        MensajeInformacion("No se seleccionó ningún alquiler.");
        return;
    }
    done(ResultadoModal::OK);
}
