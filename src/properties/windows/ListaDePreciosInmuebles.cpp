/*
 * Lists properties with their original and current prices, and lets the user adjust many prices by
 * a percentage in a second window. The list queries the database through qInforme and works out
 * address and current price per row, the latter from the sale balances in m_saldos, which are read
 * again before each opening. The adjustment dialog copies the filtered rows into the in-memory
 * qAjustes, where applying and resetting change nothing but that copy. Confirming collects its
 * rows and writes them in one keyed save. When the dialog closes, the list reads its rows again
 * under the filter chosen for the adjustment.
 */
#include "properties/windows/ListaDePreciosInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/FiltrosInmuebles.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/engine/OperacionesInmueble.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString TextoDisponibles = QStringLiteral("IMPORTANTE: Solo es posible actualizar los precios de inmuebles "
                                                "disponibles.");

// Shared by the list's calculated column and the adjustment rows, so both windows show the same
// current price for the same balances.
QVariant precioActualDe(const Dataset &q, const QHash<int, Importe> &saldos)
{
    // Without an original price the result is an invalid QVariant, not an amount. The adjustment
    // dialog relies on such rows carrying a null price and passes over them.
    if (q.Valor(QStringLiteral("PrecioOriginal")).isNull())
        return {};
    return PreciosInmuebles::PrecioActual(q.Valor(QStringLiteral("idOperacion")).toInt(),
                                          Importe::DesdeVariant(q.Valor(QStringLiteral("PrecioOriginal"))),
                                          q.Valor(QStringLiteral("montoPaso")),
                                          q.Valor(QStringLiteral("idInmueble")).toInt(), saldos)
        .AVariant();
}

// Takes the whole row because it is registered as a calculated field as well as called directly
// while the adjustment rows are built.
QVariant direccionDe(const Dataset &q)
{
    return PreciosInmuebles::Direccion(q.Valor(QStringLiteral("calle")), q.Valor(QStringLiteral("numero")),
                                       q.Valor(QStringLiteral("piso")), q.Valor(QStringLiteral("dpto")));
}

}

// ------------------------------------------------------------ price list

TFListaDePreciosInmuebles::TFListaDePreciosInmuebles(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FListaDePreciosInmuebles"));
    setWindowTitle(QStringLiteral("Listado de precios vigentes por inmueble"));
    Panel3->setText(QStringLiteral("Listado de precios vigentes por inmueble"));
    GBFiltroFechas->hide();
    PTotales->hide();
    // The list has no print of its own: it exports.
    AImprimir->setVisible(false);

    qInforme->SetSQL(PreciosInmuebles::Consulta(true));
    SetCampoClave(QStringLiteral("idInmueble"));
    // Filtro is bound here and again before each opening, because the filter dialogs can replace
    // it while the window lives.
    PreciosInmuebles::AsignarFiltro(*qInforme, Filtro, UsuarioActual.idEmpresa);
    qInforme->AgregarCampoCalculado(QStringLiteral("Direccion"), direccionDe);
    // The lambda reads m_saldos when the field is evaluated, not when it is registered, so
    // replacing the hash is enough for later rows to use the new balances.
    qInforme->AgregarCampoCalculado(QStringLiteral("PrecioActual"),
                                    [this](const Dataset &q) { return precioActualDe(q, m_saldos); });
    // The first name of each entry must be a field of the query or one of the two calculated
    // fields registered above.
    DBSGInforme->Modelo()->DefinirColumnas({
        {"Estado", "Estado", true, 110, FormatoColumna::Texto},
        {"TipoInmueble", "Tipo ", true, 110, FormatoColumna::Texto},
        {"codigo", "Código", true, 70, FormatoColumna::Texto},
        {"Direccion", "Dirección", true, 280, FormatoColumna::Texto},
        {"operacion", "Operación", true, 110, FormatoColumna::Texto},
        {"PrecioOriginal", "Precio Original", true, 110, FormatoColumna::Importe},
        {"PrecioActual", "Precio Actual", true, 110, FormatoColumna::Importe},
        {"moneda", "Moneda", true, 80, FormatoColumna::Texto},
    });

    AFiltrar = new QAction(QStringLiteral("Filtrar"), this);
    AFiltrar->setObjectName(QStringLiteral("AFiltrar"));
    AVerDetalles = new QAction(QStringLiteral("Detalle del inmueble"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    AAjustesDePrecios = new QAction(QStringLiteral("Ajuste masivo de precios"), this);
    AAjustesDePrecios->setObjectName(QStringLiteral("AAjustesDePrecios"));
    auto *barra = CrearBarraBotones(PBotoneraBaseInformes, QStringLiteral("TBPrecios"));
    // Each action is added to the form as well as to the bar, so that a shortcut given to it would
    // work anywhere in the window.
    for (QAction *a : {AFiltrar, AVerDetalles, AAjustesDePrecios}) {
        addAction(a);
        barra->addAction(a);
    }
    // The bar goes to the left of the inherited buttons when the panel has a horizontal layout.
    // With another layout or none the cast gives null, and the bar is shown as a plain child of
    // the panel.
    if (auto *fila = qobject_cast<QHBoxLayout *>(PBotoneraBaseInformes->layout()))
        fila->insertWidget(0, barra);
    else
        barra->show();
    connect(AFiltrar, &QAction::triggered, this, [this] { Ejecutar([this] { AFiltrarExecute(); }); });
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(AAjustesDePrecios, &QAction::triggered, this,
            [this] { Ejecutar([this] { AAjustesDePreciosExecute(); }); });
    // A double click does not pass through AVerDetalles, so disabling that action does not stop
    // it; AVerDetallesExecute checks for rows itself.
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this,
            [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

void TFListaDePreciosInmuebles::AConfigurarInformeExecute()
{
    // The two lists go together by position: the first field is described by the first caption.
    // The fields carry the query's table alias.
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("I.direccion")};
    DescripcionesBusqueda = {QStringLiteral("Código"), QStringLiteral("Dirección")};
    SetCampoBusqueda(QStringLiteral("I.direccion"));
    SetNombreListado(QStringLiteral("Listado de precios vigentes por inmueble"));
    PreciosInmuebles::AsignarFiltro(*qInforme, Filtro, UsuarioActual.idEmpresa);
    m_saldos = PreciosInmuebles::SaldosDeVentas(ConexionDatos(), UsuarioActual.idEmpresa);
    // Adjusting prices writes to properties, so it asks for the same right as modifying them.
    AAjustesDePrecios->setEnabled(Derechos::PuedeModificar(ModulosSistema.Inmuebles));
}

void TFListaDePreciosInmuebles::AProcesarExecute()
{
    // Filter and balances must be in place before AbrirQInforme: opened first, the rows would
    // follow the previous filter and show current prices worked out from old balances.
    PreciosInmuebles::AsignarFiltro(*qInforme, Filtro, UsuarioActual.idEmpresa);
    m_saldos = PreciosInmuebles::SaldosDeVentas(ConexionDatos(), UsuarioActual.idEmpresa);
    AbrirQInforme();
}

void TFListaDePreciosInmuebles::qInformeAfterOpen()
{
    // The base handler runs first, so the state set here for AVerDetalles is the one that remains.
    TFFormBaseInforme::qInformeAfterOpen();
    // The list's own buttons follow its rows.
    const bool hayFilas = HayFilas();
    AVerDetalles->setEnabled(hayFilas);
}

void TFListaDePreciosInmuebles::AFiltrarExecute()
{
    TFFiltrosInmuebles filtros(this);
    filtros.SetConexion(&ConexionDatos());
    // The dialog starts from the filter in force; Filtro is replaced only once it is accepted, so
    // cancelling leaves the list as it was, without a new query.
    filtros.SetFiltro(Filtro);
    if (Modal::Ejecutar(filtros) != QDialog::Accepted)
        return;
    Filtro = filtros.Filtro;
    AProcesarExecute();
}

void TFListaDePreciosInmuebles::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    int resultado = 0;
    {
        // Declared before the editor and therefore destroyed after it, once any new reading of the
        // rows by AProcesarExecute has finished. Moving the refresh out of this block would put it
        // after that destruction.
        PosicionGuardada posicion(*qInforme);
        TFInmuebleABM editor(this);
        editor.SetConexion(&ConexionDatos());
        // The key is taken from the current row before the editor runs; the rows may be read again
        // afterwards.
        editor.Inicializar(QStringLiteral("M"), qInforme->Valor(QStringLiteral("idInmueble")).toInt());
        resultado = Modal::Ejecutar(editor);
        if (resultado == QDialog::Accepted)
            AProcesarExecute();
    }
}

void TFListaDePreciosInmuebles::AAjustesDePreciosExecute()
{
    // Works on a copy with the available state preselected, so cancelling the filter leaves the
    // list's own Filtro untouched.
    TFiltroInmuebles filtro = Filtro;
    filtro.idEstado = EstadosInmueble.Disponible;
    {
        TFFiltrosInmuebles filtros(this);
        filtros.SetConexion(&ConexionDatos());
        filtros.SetFiltro(filtro);
        if (Modal::Ejecutar(filtros) != QDialog::Accepted)
            return;
        filtro = filtros.Filtro;
    }
    // The accepted filter becomes the list's as well, so the list comes back showing the selection
    // just worked on, including its state.
    Filtro = filtro;
    TFAjustesPreciosInmuebles ajustes(this);
    ajustes.SetConexion(&ConexionDatos());
    // SetFiltro queries at once, so the connection has to be given before it.
    ajustes.SetFiltro(filtro);
    Modal::Ejecutar(ajustes);
    // Runs whatever the dialog's result, because Filtro has already changed and the rows on screen
    // still belong to the previous one.
    AProcesarExecute();
}

// ------------------------------------------------------------ mass adjustment

TFAjustesPreciosInmuebles::TFAjustesPreciosInmuebles(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAjustesPreciosInmuebles"));
    Panel3->setText(QStringLiteral("Ajuste masivo de precios"));
    resize(980, 560);

    // The order is a contract with SetFiltro, which fills rows by position. "precio" is the value
    // to be saved, "PrecioOriginal" the price as read, and "PrecioFinal" what the grid shows; a
    // field added here needs its value at the same place there.
    qAjustes.DefinirCampos({"idInmueble", "idoperacion", "precio", "codigo", "TipoInmueble", "Estado", "moneda",
                            "operacion", "idEstado", "Direccion", "PrecioOriginal", "PrecioActual", "Ajuste",
                            "PrecioFinal"});

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(10, 8, 10, 8);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Aplicar el"), AreaCliente()));
    FEAjuste = new TTarvoFloatEdit(AreaCliente());
    FEAjuste->setObjectName(QStringLiteral("FEAjuste"));
    // The minimum is negative so that prices can also be lowered.
    FEAjuste->SetMin(-99999999);
    FEAjuste->SetMax(999999999);
    FEAjuste->SetImporte(Importe());
    FEAjuste->setMaximumWidth(100);
    fila->addWidget(FEAjuste);
    fila->addWidget(new QLabel(QStringLiteral("% de ajuste sobre el"), AreaCliente()));
    CAplicar = new QComboBox(AreaCliente());
    CAplicar->setObjectName(QStringLiteral("CAplicar"));
    // The order matters: AAplicarAjusteExecute takes index 1 as "Precio Final" and any other as
    // "Precio Actual".
    CAplicar->addItems({QStringLiteral("Precio Actual"), QStringLiteral("Precio Final")});
    fila->addWidget(CAplicar);
    AAplicarAjuste = new QAction(QStringLiteral("Aplicar Ajuste"), this);
    AAplicarAjuste->setObjectName(QStringLiteral("AAplicarAjuste"));
    AReset = new QAction(QStringLiteral("Reset"), this);
    AReset->setObjectName(QStringLiteral("AReset"));
    auto *acciones = CrearBarraBotones(AreaCliente(), QStringLiteral("TBAjustes"));
    acciones->addAction(AAplicarAjuste);
    acciones->addAction(AReset);
    fila->addWidget(acciones);
    fila->addStretch(1);
    raiz->addLayout(fila);
    auto *aviso = new QLabel(TextoDisponibles, AreaCliente());
    aviso->setObjectName(QStringLiteral("LImportante"));
    aviso->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    raiz->addWidget(aviso);

    DBSGAjustes = new TDBSortGrid(AreaCliente());
    DBSGAjustes->setObjectName(QStringLiteral("DBSGAjustes"));
    DBSGAjustes->SetDataset(&qAjustes);
    // The keys, "precio" and "PrecioOriginal" are left out of the grid but stay in the rows, since
    // saving needs them.
    DBSGAjustes->Modelo()->DefinirColumnas({
        {"Estado", "Estado", true, 100, FormatoColumna::Texto},
        {"TipoInmueble", "Tipo ", true, 100, FormatoColumna::Texto},
        {"codigo", "Código", true, 70, FormatoColumna::Texto},
        {"Direccion", "Dirección", true, 240, FormatoColumna::Texto},
        {"operacion", "Operación", true, 100, FormatoColumna::Texto},
        {"PrecioActual", "Precio Actual", true, 100, FormatoColumna::Importe},
        {"Ajuste", "Ajuste", true, 90, FormatoColumna::Importe},
        {"PrecioFinal", "Precio Final", true, 100, FormatoColumna::Importe},
        {"moneda", "Moneda", true, 70, FormatoColumna::Texto},
    });
    raiz->addWidget(DBSGAjustes, 1);
    PSinRegistros = new QLabel(QStringLiteral("No se encontraron registros"), AreaCliente());
    PSinRegistros->setAlignment(Qt::AlignCenter);
    // Grid and label have the same stretch and mostrar shows one of them at a time, so the visible
    // one fills the area.
    raiz->addWidget(PSinRegistros, 1);

    AAceptar->setText(QStringLiteral("Confirmar Ajustes de precios"));
    ACancelar->setText(QStringLiteral("Cerrar"));
    connect(AAplicarAjuste, &QAction::triggered, this, &TFAjustesPreciosInmuebles::AAplicarAjusteExecute);
    connect(AReset, &QAction::triggered, this, &TFAjustesPreciosInmuebles::AResetExecute);
    // No rows are loaded yet, so the dialog starts with the notice visible and its actions
    // disabled until SetFiltro brings some.
    mostrar();
}

Conexion &TFAjustesPreciosInmuebles::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Loads the dialog: reads the matching properties into qAjustes and closes the query, so later
// work is done in memory. Calling it again discards any adjustment not yet saved.
void TFAjustesPreciosInmuebles::SetFiltro(const TFiltroInmuebles &filtro)
{
    m_filtro = filtro;
    // Only available properties reach the adjustment, whatever the filter said.
    m_filtro.idEstado = EstadosInmueble.Disponible;
    Conexion &c = conexion();
    // Read once for the whole loop; each row's current price is worked out from this same hash.
    const QHash<int, Importe> saldos = PreciosInmuebles::SaldosDeVentas(c, UsuarioActual.idEmpresa);
    Dataset q;
    q.SetSQL(PreciosInmuebles::Consulta(false));
    PreciosInmuebles::AsignarFiltro(q, m_filtro, UsuarioActual.idEmpresa);
    q.Abrir(c);
    QList<QVariantList> filas;
    for (bool hay = q.Primero(); hay; hay = q.Siguiente()) {
        if (q.Valor(QStringLiteral("idOperacion")).isNull())
            continue; // a property without operations has no price to adjust
        const QVariant precio = q.Valor(QStringLiteral("PrecioOriginal"));
        const QVariant actual = precioActualDe(q, saldos);
        // Fourteen values in the order of DefinirCampos. With an original price of 1000 and a
        // current one of 1200, the row starts with precio 1000, PrecioOriginal 1000, PrecioActual
        // 1200, Ajuste 0 and PrecioFinal 1200. With no original price, all of these but Ajuste are
        // null.
        filas.append({q.Valor(QStringLiteral("idInmueble")), q.Valor(QStringLiteral("idOperacion")), precio,
                      q.Valor(QStringLiteral("codigo")), q.Valor(QStringLiteral("TipoInmueble")),
                      q.Valor(QStringLiteral("Estado")), q.Valor(QStringLiteral("moneda")),
                      q.Valor(QStringLiteral("operacion")), q.Valor(QStringLiteral("idEstado")), direccionDe(q), precio,
                      actual, Importe().AVariant(), actual});
    }
    q.Cerrar();
    qAjustes.CargarFilas(filas);
    m_modificados = 0;
    mostrar();
}

// Has to be called after each change in whether there are rows; the grid, the notice and the three
// actions are switched together here.
void TFAjustesPreciosInmuebles::mostrar()
{
    const bool hayFilas = qAjustes.Abierto() && !qAjustes.Vacio();
    DBSGAjustes->setVisible(hayFilas);
    PSinRegistros->setVisible(!hayFilas);
    AAplicarAjuste->setEnabled(hayFilas);
    AReset->setEnabled(hayFilas);
    AAceptar->setEnabled(hayFilas);
}

void TFAjustesPreciosInmuebles::AAplicarAjusteExecute()
{
    if (!qAjustes.Abierto() || qAjustes.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿Confirma AJUSTAR los precios?")) != ServicioMensajes::Si)
        return;
    // Percentage and base are read once, so every row gets the same adjustment.
    const Importe porcentaje = FEAjuste->GetImporte();
    const bool sobreFinal = CAplicar->currentIndex() == 1;
    // Held until the loop has walked every row. HabilitarControles must follow on each path, so an
    // early return added in between would leave the controls disabled.
    qAjustes.DeshabilitarControles();
    for (bool hay = qAjustes.Primero(); hay; hay = qAjustes.Siguiente()) {
        // A property without a price stays as loaded, rather than being given an amount.
        if (qAjustes.Valor(QStringLiteral("precio")).isNull())
            continue;
        // Carries the row's three amounts, including what earlier applications left in Ajuste and
        // PrecioFinal. AplicarPorcentaje changes it in place, and the results are read back from
        // it.
        PreciosInmuebles::Ajuste a{Importe::DesdeVariant(qAjustes.Valor(QStringLiteral("PrecioActual"))),
                                   Importe::DesdeVariant(qAjustes.Valor(QStringLiteral("Ajuste"))),
                                   Importe::DesdeVariant(qAjustes.Valor(QStringLiteral("PrecioFinal")))};
        PreciosInmuebles::AplicarPorcentaje(a, porcentaje, sobreFinal);
        qAjustes.SetValor(QStringLiteral("Ajuste"), a.ajuste.AVariant());
        qAjustes.SetValor(QStringLiteral("PrecioFinal"), a.final.AVariant());
        // "precio" is the field AAceptarExecute collects, so it must follow PrecioFinal; otherwise
        // the grid would show one price and another would be saved.
        qAjustes.SetValor(QStringLiteral("precio"), a.final.AVariant());
        qAjustes.Publicar();
    }
    qAjustes.Primero();
    qAjustes.HabilitarControles();
}

// Works on qAjustes alone: it clears the adjustment and sets both the final price and the price to
// save to the current one. Prices already written to the database are not touched.
void TFAjustesPreciosInmuebles::AResetExecute()
{
    if (!qAjustes.Abierto() || qAjustes.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿Confirma deshacer los ajustes realizados?")) != ServicioMensajes::Si)
        return;
    qAjustes.DeshabilitarControles();
    for (bool hay = qAjustes.Primero(); hay; hay = qAjustes.Siguiente()) {
        // The same rows that applying skips are skipped here, so their null price stays null.
        if (qAjustes.Valor(QStringLiteral("precio")).isNull())
            continue;
        qAjustes.SetValor(QStringLiteral("Ajuste"), Importe().AVariant());
        qAjustes.SetValor(QStringLiteral("PrecioFinal"), qAjustes.Valor(QStringLiteral("PrecioActual")));
        qAjustes.SetValor(QStringLiteral("precio"), qAjustes.Valor(QStringLiteral("PrecioActual")));
        qAjustes.Publicar();
    }
    qAjustes.Primero();
    qAjustes.HabilitarControles();
}

// Saves and closes. Refusing the confirmation or a failed save returns before accept(), with the
// rows in qAjustes still holding their adjustments for another attempt.
void TFAjustesPreciosInmuebles::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!qAjustes.Abierto() || qAjustes.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿Confirma aplicar los ajustes de precios realizados?\nEsta operación no "
                                           "se puede deshacer."))
        != ServicioMensajes::Si)
        return;
    // What is saved: each price as adjusted, with the price it was read as.
    QList<PreciosInmuebles::PrecioNuevo> precios;
    // Reads by row index, so the grid's current row does not move. Every row goes in, adjusted or
    // not, and GuardarPrecios receives both prices of each.
    for (int i = 0; i < qAjustes.CantidadFilas(); ++i)
        precios.append({qAjustes.Valor(i, QStringLiteral("idInmueble")),
                        qAjustes.Valor(i, QStringLiteral("idoperacion")), qAjustes.Valor(i, QStringLiteral("precio")),
                        qAjustes.Valor(i, QStringLiteral("PrecioOriginal"))});
    int modificados = 0;
    // m_grabacion belongs to the dialog, not to this call, so a second attempt after a failure
    // presents the same object. The count is captured by reference and stays 0 if the lambda does
    // not run.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("los precios no se modificaron"),
                         .yaRegistrado = QStringLiteral("El ajuste de precios ya había quedado registrado")},
                        [&](const QList<PreciosInmuebles::PrecioNuevo> &nuevos, GrabacionUnica &grabacion) {
                            modificados = PreciosInmuebles::GuardarPrecios(conexion(), ContextoDeTrabajo::Actual(),
                                                                           nuevos, grabacion);
                        },
                        precios))
        return;
    // Set only after a successful save; until then it keeps the 0 left by SetFiltro.
    m_modificados = modificados;
    // How many prices changed is known only once they are written; with
    // none adjusted there is nothing to tell.
    if (!m_grabacion.YaHecha() && modificados > 0)
        MensajeInformacion(modificados == 1 ? QStringLiteral("Se modificó 1 precio.")
                                            : QStringLiteral("Se modificaron %1 precios.").arg(modificados));
    // Reached also when no price changed: the dialog then closes without a message.
    accept();
}
