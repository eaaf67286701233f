/*
 * Moves a contract filter into controls and back, and offers a second, smaller dialog with the
 * print option. Inicializar opens the three look-up lists, then selects the filter's keys and
 * ticks. AAceptarExecute reads the controls into Filtro before closing, so a cancelled dialog
 * leaves in Filtro what Inicializar put there. In the three keys and in the months, -1 means that
 * the filter sets no limit.
 */
#include "rentals/windows/FiltrosAlquileres.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "shell/domain/AccesoProyecto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

// The combos are created empty: their lists need the connection, which is set after construction,
// so Inicializar fills them.
TFFiltrosAlquileres::TFFiltrosAlquileres(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FFiltrosAlquileres"));
    setWindowTitle(QStringLiteral("Filtros Alquileres"));
    Panel3->setText(QStringLiteral("Filtros Alquileres"));
    resize(520, 400);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *grilla = new QGridLayout;
    auto combo = [this](const char *nombre) {
        auto *c = new TDBTarvoLookupComboBox(AreaCliente());
        c->setObjectName(QLatin1String(nombre));
        c->setMinimumWidth(300);
        return c;
    };
    DBLPropietario = combo("DBLPropietario");
    DBLInquilino = combo("DBLInquilino");
    DBLRecaudadora = combo("DBLRecaudadora");
    grilla->addWidget(new QLabel(QStringLiteral("Propietario:"), AreaCliente()), 0, 0);
    grilla->addWidget(DBLPropietario, 0, 1);
    grilla->addWidget(new QLabel(QStringLiteral("Inquilino:"), AreaCliente()), 1, 0);
    grilla->addWidget(DBLInquilino, 1, 1);
    grilla->addWidget(new QLabel(QStringLiteral("Recaudadora:"), AreaCliente()), 2, 0);
    grilla->addWidget(DBLRecaudadora, 2, 1);
    grilla->setColumnStretch(1, 1);
    raiz->addLayout(grilla);

    auto caja = [this](const QString &texto, const char *nombre) {
        auto *c = new QCheckBox(texto, AreaCliente());
        c->setObjectName(QLatin1String(nombre));
        return c;
    };
    CBActivos = caja(QStringLiteral("  Ver contratos Vigentes"), "CBActivos");
    raiz->addWidget(CBActivos);
    auto *meses = new QHBoxLayout;
    CBMeses = caja(QStringLiteral("  Ver solo los contratos que vencen en"), "CBMeses");
    SEMeses = new TTarvoSpinEdit(AreaCliente());
    SEMeses->setObjectName(QStringLiteral("SEMeses"));
    // Inicializar clamps the proposed months to these same bounds; change both together.
    SEMeses->setRange(1, 24);
    meses->addWidget(CBMeses);
    meses->addWidget(SEMeses);
    meses->addWidget(new QLabel(QStringLiteral("meses"), AreaCliente()));
    meses->addStretch(1);
    raiz->addLayout(meses);
    CBFacturaciones = caja(QStringLiteral("  Ver contratos con liquidaciones a prop. pendientes"), "CBFacturaciones");
    CBGarantizados = caja(QStringLiteral("  Ver contratos con pagos garantizados pendientes"), "CBGarantizados");
    CBVencidos = caja(QStringLiteral("  Ver solo contratos con deuda de inquilinos"), "CBVencidos");
    CBArchivados = caja(QStringLiteral("  Ver contratos Archivados"), "CBArchivados");
    for (QCheckBox *c : {CBFacturaciones, CBGarantizados, CBVencidos, CBArchivados})
        raiz->addWidget(c);
    raiz->addStretch(1);

    // "Aplicar Filtros ( F2 )" takes the place of "Aceptar".
    AAplicarFiltros = AAceptar;
    // Both names point to the same action, so the new text and shortcut apply to the inherited
    // AAceptar as well.
    AAplicarFiltros->setText(QStringLiteral("Aplicar Filtros ( F2 )"));
    AAplicarFiltros->setShortcut(QKeySequence(Qt::Key_F2));
    // Qt runs an action's shortcut only when the action belongs to a widget; adding it to the
    // window makes F2 work from its fields.
    addAction(AAplicarFiltros);
}

// Opens the lists once per window. Later calls return at once, so a connection set after the first
// Inicializar no longer changes them, nor do rows added to the tables meanwhile.
void TFFiltrosAlquileres::abrirListas()
{
    if (m_listasAbiertas)
        return;
    Conexion &c = ConexionDeTrabajo(m_conexion);
    const Parametros p{{QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}};
    // The "all" rows first, then the names in order.
    AbrirConsulta(qPropietarios, c,
                  QStringLiteral("Select 0 as orden, -1 as IdPropietario, '  -- TODOS --' as Nombre Union all"
                                 " Select 1, idPropietario, Nombre From V_Propietarios where idEmpresa = :idEmpresa"
                                 " Order By 1, 3"),
                  p);
    AbrirConsulta(qInquilinos, c,
                  QStringLiteral("Select 0 as orden, -1 as IdInquilino, '  -- TODOS --' as Nombre Union all"
                                 " Select 1, idInquilino, Nombre From V_Inquilinos where idEmpresa = :idEmpresa"
                                 " Order By 1, 3"),
                  p);
    // Three ranks keep the fixed rows on top: -1 for all, then -2 for the agency itself, then the
    // entities by name. "Order By 1, 3" sorts the whole union by rank and name, and only entities
    // with enteFiscal = 1 are listed.
    AbrirConsulta(qRecaudadoras, c,
                  QStringLiteral("Select 0 as orden, -1 as idRecaudadora, '  -- TODAS --' as Nombre Union all"
                                 " Select 1, -2, '  -- INMOBILIARIA --' Union all"
                                 " Select 2, idRecaudadora, Nombre From EntidadesRecaudadoras"
                                 " where (idEmpresa = :idEmpresa) and (enteFiscal = 1) Order By 1, 3"),
                  p);
    // The key names are those of the first Select in each query, since a union takes its column
    // names from there.
    DBLPropietario->SetLista(&qPropietarios, QStringLiteral("IdPropietario"), QStringLiteral("Nombre"));
    DBLInquilino->SetLista(&qInquilinos, QStringLiteral("IdInquilino"), QStringLiteral("Nombre"));
    DBLRecaudadora->SetLista(&qRecaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
    // Set last, so an exception in one of the queries leaves it false and the next Inicializar
    // tries again.
    m_listasAbiertas = true;
}

void TFFiltrosAlquileres::Inicializar(const TFiltroAlquileres &filtro)
{
    Filtro = filtro;
    // The lists come before the keys, because each key picks a row of its list.
    abrirListas();
    DBLPropietario->SetKeyValue(filtro.idPropietario);
    DBLInquilino->SetKeyValue(filtro.idInquilino);
    DBLRecaudadora->SetKeyValue(filtro.idRecaudadora);
    CBActivos->setChecked(filtro.activo);
    CBArchivados->setChecked(filtro.archivado);
    // The number proposed comes from the agency's parameters, held between 1 and 24: 0 becomes 1,
    // 3 stays 3 and 36 becomes 24. The filter's own months decide only whether the box below is
    // ticked.
    SEMeses->setValue(qBound(1, ParametrosEmpresa.cantMesesAvisoVtoContrato, 24));
    CBMeses->setChecked(filtro.cantMesesAvisoVtoContrato != -1);
    CBFacturaciones->setChecked(filtro.facturacionesPendiente);
    CBGarantizados->setChecked(filtro.garantizadosPendiente);
    CBVencidos->setChecked(filtro.vencidos);
}

void TFFiltrosAlquileres::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The fallback of -1 is also the key of the "all" rows, so a combo with no usable key does not
    // restrict the list.
    auto clave = [](const TDBTarvoLookupComboBox *c) { return LeerEntero(c->KeyValue(), -1); };
    Filtro.idPropietario = clave(DBLPropietario);
    Filtro.idInquilino = clave(DBLInquilino);
    Filtro.idRecaudadora = clave(DBLRecaudadora);
    Filtro.activo = CBActivos->isChecked();
    Filtro.facturacionesPendiente = CBFacturaciones->isChecked();
    Filtro.garantizadosPendiente = CBGarantizados->isChecked();
    Filtro.vencidos = CBVencidos->isChecked();
    Filtro.archivado = CBArchivados->isChecked();
    // This has to follow the reading of CBActivos, because it may override it. With CBActivos
    // unticked and CBMeses ticked at 3, the filter ends with activo true and 3 months.
    if (CBMeses->isChecked()) {
        // Contracts about to end are running ones; the months are proposed
        // again the next time (kept in memory only).
        Filtro.cantMesesAvisoVtoContrato = SEMeses->value();
        Filtro.activo = true;
        ParametrosEmpresa.cantMesesAvisoVtoContrato = SEMeses->value();
    } else {
        // The agency's parameter is left alone here, so the last months accepted are still
        // proposed next time.
        Filtro.cantMesesAvisoVtoContrato = -1;
    }
    // Closing comes last: the caller takes Filtro once the dialog is accepted, and by then it must
    // be complete.
    accept();
}

// ------------------------------------------------------------ print options

TFFiltrosImpresionAlquileres::TFFiltrosImpresionAlquileres(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FFiltrosImpresionAlquileres"));
    setWindowTitle(QStringLiteral("Opciones de Impresión"));
    Panel3->setText(QStringLiteral("Opciones de Impresión"));
    resize(420, 180);
    auto *raiz = new QVBoxLayout(AreaCliente());
    CBDetallePagos = new QCheckBox(QStringLiteral(" Incluir el detalle de pagos para cada contrato"), AreaCliente());
    CBDetallePagos->setObjectName(QStringLiteral("CBDetallePagos"));
    // Payments are included unless the user unticks the box.
    CBDetallePagos->setChecked(true);
    raiz->addWidget(CBDetallePagos);
    raiz->addStretch(1);
    AAceptar->setText(QStringLiteral("Imprimir"));
}

// Reads the box itself, not a stored copy, so the caller must ask while the dialog still exists.
bool TFFiltrosImpresionAlquileres::IncluirPagos() const
{
    return CBDetallePagos->isChecked();
}

// There is nothing to check or store, so this only closes the dialog as accepted; the base method
// is not called.
void TFFiltrosImpresionAlquileres::AAceptarExecute()
{
    accept();
}
