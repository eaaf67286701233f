/*
 * Lets the user edit a property filter on three tabs and hands it back in Filtro. SetFiltro copies
 * a filter into the controls, and AAceptarExecute reads them back before accepting; in the lists
 * the key -1 means any. Country, province, locality and neighbourhood form a chain: each abrir
 * method reloads one list from the key above it, resets its choice and calls the next. The lists
 * are opened once, by whichever of FormCreate or SetFiltro comes first, with m_abiertas recording
 * it. Code that sets keys down the chain must go from the top, reloading each list before setting
 * its key.
 */
#include "properties/windows/FiltrosInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/OperacionesInmueble.h"
#include "shell/domain/AccesoProyecto.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A list headed by its row meaning any (key -1), which always comes first.
QString conTodos(const QString &clave, const QString &texto, const QString &filas)
{
    // The inner rows must supply three columns: key, name and an order above 0, as in "Select
    // idMoneda, Nombre, 1 From Monedas". The fixed row has order 0, so it stays first whatever the
    // names are, and the rest sort by normalised name. The text is placed between SQL quotes as it
    // stands, so it must be a constant without apostrophes.
    return QStringLiteral("Select %1, Nombre From (Select -1 as %1, '%2' as Nombre, 0 as orden union all %3) t"
                          " Order by orden, normalizar(Nombre)")
        .arg(clave, texto, filas);
}

} // namespace

TFFiltrosInmuebles::TFFiltrosInmuebles(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FFiltrosInmuebles"));
    Panel3->setText(QStringLiteral("Filtrar Inmuebles"));
    resize(560, 400);

    qTipos.SetSQL(conTodos(QStringLiteral("idTipo"), QStringLiteral(" -- TODOS LOS INMUEBLES --"),
                           QStringLiteral("Select idTipo, Nombre, 1 From TiposDeInmuebles where idEmpresa = :idEmpresa")));
    // Written out instead of using conTodos because it has two fixed rows: -1 for any operation
    // and -2 for all kinds of sale. Orders 0, 1 and 2 keep them in that sequence above the real
    // operations.
    qOperaciones.SetSQL(QStringLiteral(
        "Select idOperacion, Nombre From ("
        " Select -1 as idOperacion, ' -- TODAS LAS OPERACIONES -- ' as Nombre, 0 as orden"
        " union all Select -2, ' -- Todos los tipos de ventas -- ', 1"
        " union all Select idOperacion, Operacion, 2 From Operaciones) t Order by orden, normalizar(Nombre)"));
    // These rows live in memory, so abrirListas does not open this dataset. Zero is a real choice
    // here, the studio flat, which is why any needs the separate key -1.
    qDormitorios.DefinirCampos({QStringLiteral("cantDormitorios"), QStringLiteral("Nombre")});
    qDormitorios.CargarFilas({{-1, QStringLiteral(" -- VER TODOS --")},
                              {0, QStringLiteral(" 0 Dormitorio - Monoambiente ")},
                              {1, QStringLiteral(" 1 Dormitorio ")},
                              {2, QStringLiteral(" 2 Dormitorios ")},
                              {3, QStringLiteral(" 3 Dormitorios ")},
                              {4, QStringLiteral(" 4 Dormitorios ")},
                              {5, QStringLiteral(" 5 Dormitorios ")}});
    qPaises.SetSQL(conTodos(QStringLiteral("idPais"), QStringLiteral(" -- TODOS LOS PAISES -- "),
                            QStringLiteral("Select idPais, Nombre, 1 From Paises")));
    // The country is bound by abrirProvincias just before opening. With no country chosen it is
    // bound as -1, and the fixed row is still there to be selected because it does not depend on
    // the parameter.
    qProvincias.SetSQL(conTodos(QStringLiteral("idProvincia"), QStringLiteral(" -- TODOS LAS PROVINCIAS -- "),
                                QStringLiteral("Select idProvincia, Nombre, 1 From Provincias where idPais = :idPais")));
    qLocalidades.SetSQL(conTodos(
        QStringLiteral("idLocalidad"), QStringLiteral(" -- TODOS LAS LOCALIDADES -- "),
        QStringLiteral("Select idLocalidad, Nombre, 1 From Localidades where idProvincia = :idProvincia")));
    qBarrios.SetSQL(conTodos(QStringLiteral("idBarrio"), QStringLiteral(" -- TODOS LOS BARRIOS -- "),
                             QStringLiteral("Select idBarrio, Nombre, 1 From Barrios where idEmpresa = :idEmpresa"
                                            " and idLocalidad = :idLocalidad")));
    qEstados.SetSQL(conTodos(QStringLiteral("idEstado"), QStringLiteral(" -- TODOS LOS ESTADOS -- "),
                             QStringLiteral("Select idEstado, descripcion, 1 From Estados")));
    // Offers people who own at least one of the agency's properties, not the whole person table.
    // Distinct is needed because an owner of three properties would otherwise appear three times.
    qPropietarios.SetSQL(conTodos(
        QStringLiteral("idPropietario"), QStringLiteral(" -- TODOS LOS PROPIETARIOS --"),
        QStringLiteral("Select distinct P.idPersona, P.Nombre, 1 From Inmuebles I"
                       " inner join Personas P on (I.idPropietario = P.idPersona) where I.idEmpresa = :idEmpresa")));
    qMonedas.SetSQL(conTodos(QStringLiteral("idMoneda"), QStringLiteral(" -- TODAS LAS MONEDAS -- "),
                             QStringLiteral("Select idMoneda, Nombre, 1 From Monedas")));

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(10, 8, 10, 8);
    PCFiltros = new QTabWidget(AreaCliente());
    PCFiltros->setObjectName(QStringLiteral("PCFiltros"));
    raiz->addWidget(PCFiltros);

    auto lista = [](QWidget *padre, const QString &nombre, Dataset *datos, const QString &campoClave) {
        auto *c = new TDBTarvoLookupComboBox(padre);
        c->setObjectName(nombre);
        c->SetLista(datos, campoClave, QStringLiteral("Nombre"));
        // Each list starts at any, so a dialog accepted without SetFiltro does not narrow by a
        // list the user never touched.
        c->SetKeyValue(-1);
        return c;
    };
    auto *basicos = new QWidget(PCFiltros);
    auto *gb = new QGridLayout(basicos);
    DBLTipo = lista(basicos, QStringLiteral("DBLTipo"), &qTipos, QStringLiteral("idTipo"));
    DBLOperacion = lista(basicos, QStringLiteral("DBLOperacion"), &qOperaciones, QStringLiteral("idOperacion"));
    DBLDormitorios = lista(basicos, QStringLiteral("DBLDormitorios"), &qDormitorios, QStringLiteral("cantDormitorios"));
    DBLPais = lista(basicos, QStringLiteral("DBLPais"), &qPaises, QStringLiteral("idPais"));
    DBLProvincia = lista(basicos, QStringLiteral("DBLProvincia"), &qProvincias, QStringLiteral("idProvincia"));
    DBLLocalidad = lista(basicos, QStringLiteral("DBLLocalidad"), &qLocalidades, QStringLiteral("idLocalidad"));
    DBLBarrio = lista(basicos, QStringLiteral("DBLBarrio"), &qBarrios, QStringLiteral("idBarrio"));
    DBLEstado = lista(basicos, QStringLiteral("DBLEstado"), &qEstados, QStringLiteral("idEstado"));
    DBLPropietario = lista(basicos, QStringLiteral("DBLPropietario"), &qPropietarios, QStringLiteral("idPropietario"));
    LMiZona = new TTarvoLabelButton(QStringLiteral("mi zona"), basicos);
    LMiZona->setObjectName(QStringLiteral("LMiZona"));
    LMiZona->setToolTip(QStringLiteral("Buscar inmuebles en mi zona"));
    LMiZona->setMinimumWidth(70);
    LMiZona->setAlignment(Qt::AlignCenter);
    int fila = 0;
    for (auto [rotulo, control] : {std::pair<const char *, QWidget *>{"Inmueble:", DBLTipo},
                                   {"Operación:", DBLOperacion},
                                   {"Dormitorios:", DBLDormitorios},
                                   {"País:", DBLPais},
                                   {"Provincia:", DBLProvincia},
                                   {"Localidad:", DBLLocalidad},
                                   {"Barrio:", DBLBarrio},
                                   {"Estado:", DBLEstado},
                                   {"Propietario:", DBLPropietario}}) {
        gb->addWidget(new QLabel(QString::fromUtf8(rotulo), basicos), fila, 0);
        gb->addWidget(control, fila, 1);
        // The shortcut sits beside the country because it fills the chain from that row down to
        // the locality.
        if (control == DBLPais)
            gb->addWidget(LMiZona, fila, 2);
        ++fila;
    }
    gb->setColumnStretch(1, 1);
    PCFiltros->addTab(basicos, QStringLiteral("Filtros básicos"));

    auto *precio = new QWidget(PCFiltros);
    auto *gp = new QGridLayout(precio);
    DBLMoneda = lista(precio, QStringLiteral("DBLMoneda"), &qMonedas, QStringLiteral("idMoneda"));
    CBRangoPrecios = new QCheckBox(QStringLiteral("Indicar rango de precios"), precio);
    CBRangoPrecios->setObjectName(QStringLiteral("CBRangoPrecios"));
    auto precioEdit = [precio](const QString &nombre) {
        auto *e = new TTarvoFloatEdit(precio);
        e->setObjectName(nombre);
        e->SetMin(-99999999);
        e->SetMax(999999999);
        return e;
    };
    EPrecioDesde = precioEdit(QStringLiteral("EPrecioDesde"));
    EPrecioHasta = precioEdit(QStringLiteral("EPrecioHasta"));
    LDesde = new QLabel(QStringLiteral("Desde :"), precio);
    LHasta = new QLabel(QStringLiteral("Hasta :"), precio);
    gp->addWidget(new QLabel(QStringLiteral("Moneda:"), precio), 0, 0);
    gp->addWidget(DBLMoneda, 0, 1, 1, 3);
    gp->addWidget(CBRangoPrecios, 1, 0, 1, 4);
    gp->addWidget(LDesde, 2, 0);
    gp->addWidget(EPrecioDesde, 2, 1);
    gp->addWidget(LHasta, 2, 2);
    gp->addWidget(EPrecioHasta, 2, 3);
    gp->setRowStretch(3, 1);
    PCFiltros->addTab(precio, QStringLiteral("Precio"));

    auto *mas = new QWidget(PCFiltros);
    auto *gm = new QVBoxLayout(mas);
    CBPublicados = new QCheckBox(QStringLiteral("Ver solo inmuebles publicados en Internet"), mas);
    CBDestacados = new QCheckBox(QStringLiteral("Ver solo inmuebles publicados como destacados"), mas);
    CBArchivados = new QCheckBox(QStringLiteral("Incluir inmuebles archivados ( aparecerán en azul )"), mas);
    CBAptoBanco = new QCheckBox(QStringLiteral("Ver solo inmuebles Apto Banco ( Créditos hipotecarios )"), mas);
    for (auto [c, n] : {std::pair{CBPublicados, "CBPublicados"}, std::pair{CBDestacados, "CBDestacados"},
                        std::pair{CBArchivados, "CBArchivados"}, std::pair{CBAptoBanco, "CBAptoBanco"}}) {
        c->setObjectName(QLatin1String(n));
        gm->addWidget(c);
    }
    gm->addStretch(1);
    PCFiltros->addTab(mas, QStringLiteral("Más opciones"));

    AAceptar->setText(QStringLiteral("Aplicar Filtros (F2)"));
    AAceptar->setShortcut(QKeySequence(Qt::Key_F2));
    // Adding the action to the dialog itself lets F2 work while the focus is in one of its
    // controls.
    addAction(AAceptar);

    auto mostrarRango = [this] {
        for (QWidget *w : std::initializer_list<QWidget *>{LDesde, LHasta, EPrecioDesde, EPrecioHasta})
            w->setVisible(CBRangoPrecios->isChecked());
    };
    connect(CBRangoPrecios, &QCheckBox::toggled, this, mostrarRango);
    // Run once by hand because toggled is emitted on a change, not for the box's initial state;
    // without it the price fields would show beside an unticked box.
    mostrarRango();
    // These connections reload the lower lists when a key is chosen. SetFiltro and AMiZonaExecute,
    // which set keys from code, call the same methods themselves.
    connect(DBLPais, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { abrirProvincias(); });
    connect(DBLProvincia, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { abrirLocalidades(); });
    connect(DBLLocalidad, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { abrirBarrios(); });
    connect(LMiZona, &TTarvoLabelButton::Click, this, &TFFiltrosInmuebles::AMiZonaExecute);
}

int TFFiltrosInmuebles::clave(const TDBTarvoLookupComboBox *lista)
{
    // The fallback -1 makes a list without a usable key count as any, both in the filter and as a
    // parameter for the list below it.
    return LeerEntero(lista->KeyValue(), -1);
}

void TFFiltrosInmuebles::abrirListas()
{
    // A second run would go through abrirProvincias and reset province, locality and neighbourhood
    // to -1. This return is what lets FormCreate run after SetFiltro without losing the loaded
    // place.
    if (m_abiertas)
        return;
    Conexion &c = ConexionDeTrabajo(m_conexion);
    // The agency has to be bound before the lists are opened. The neighbourhoods also take it,
    // though they are opened later, at the end of the chain.
    for (Dataset *q : {&qTipos, &qBarrios, &qPropietarios})
        AsignarIdEmpresa(*q);
    for (Dataset *q : {&qTipos, &qOperaciones, &qPaises, &qEstados, &qPropietarios, &qMonedas})
        q->Abrir(c);
    // Set after the independent lists have opened: if one of them throws, the flag stays false and
    // the next call tries again.
    m_abiertas = true;
    abrirProvincias();
}

void TFFiltrosInmuebles::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    PCFiltros->setCurrentIndex(0);
    try {
        abrirListas();
    } catch (const std::exception &e) {
        // The error is reported here, so a failed query does not escape from the creation of the
        // form.
        MostrarErrorInesperado(QStringLiteral("abrir las listas del filtro"), e);
    }
}

void TFFiltrosInmuebles::abrirProvincias()
{
    qProvincias.SetParametro(QStringLiteral("idPais"), clave(DBLPais));
    qProvincias.Abrir(ConexionDeTrabajo(m_conexion));
    // The old province may not belong to the new country, so it goes back to any. This must
    // precede the next call, which reads the key to load the localities: choosing country 1 loads
    // its provinces, then localities for province -1, then neighbourhoods for locality -1.
    DBLProvincia->SetKeyValue(-1);
    abrirLocalidades();
}

void TFFiltrosInmuebles::abrirLocalidades()
{
    qLocalidades.SetParametro(QStringLiteral("idProvincia"), clave(DBLProvincia));
    qLocalidades.Abrir(ConexionDeTrabajo(m_conexion));
    DBLLocalidad->SetKeyValue(-1);
    abrirBarrios();
}

void TFFiltrosInmuebles::abrirBarrios()
{
    qBarrios.SetParametro(QStringLiteral("idLocalidad"), clave(DBLLocalidad));
    // Neighbourhoods belong to an agency as well as to a locality, so both values are needed;
    // provinces and localities are shared by all agencies.
    AsignarIdEmpresa(qBarrios);
    qBarrios.Abrir(ConexionDeTrabajo(m_conexion));
    // End of the chain: nothing depends on the neighbourhood, so only its own choice is reset.
    DBLBarrio->SetKeyValue(-1);
}

void TFFiltrosInmuebles::SetFiltro(const TFiltroInmuebles &filtro)
{
    // The whole filter is kept, not just what is shown, so any value without a control here
    // returns unchanged on accepting.
    Filtro = filtro;
    try {
        abrirListas();
        DBLTipo->SetKeyValue(filtro.idTipo);
        DBLPais->SetKeyValue(filtro.idPais);
        // Reloading resets the list's choice to -1, so each key is set after its own list is
        // reloaded and before the next one is. For country 1 and province 5, setting 5 before this
        // call would leave the province at any.
        abrirProvincias();
        DBLProvincia->SetKeyValue(filtro.idProvincia);
        abrirLocalidades();
        DBLLocalidad->SetKeyValue(filtro.idLocalidad);
        abrirBarrios();
        DBLBarrio->SetKeyValue(filtro.idBarrio);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir las listas del filtro"), e);
    }
    // Outside the try, so the remaining criteria are still loaded when a place list fails to open.
    DBLPropietario->SetKeyValue(filtro.idPropietario);
    DBLOperacion->SetKeyValue(filtro.idOperacion);
    DBLEstado->SetKeyValue(filtro.idEstado);
    DBLMoneda->SetKeyValue(filtro.idMoneda);
    DBLDormitorios->SetKeyValue(filtro.cantDormitorios);
    CBPublicados->setChecked(filtro.soloAPublicarEnWeb);
    CBDestacados->setChecked(filtro.destacado);
    CBArchivados->setChecked(filtro.archivado);
    CBAptoBanco->setChecked(filtro.aptoBanco);
    CBRangoPrecios->setChecked(filtro.rangoDePrecios);
    // Without the range the fields get a default amount instead of the stored prices. Those stay
    // in Filtro and are not overwritten unless the range is ticked on accepting.
    EPrecioDesde->CargarImporte(filtro.rangoDePrecios ? filtro.precioDesde : Importe());
    EPrecioHasta->CargarImporte(filtro.rangoDePrecios ? filtro.precioHasta : Importe());
}

void TFFiltrosInmuebles::AMiZonaExecute()
{
    // Held in a local so that the check and the reads below use the same value. With no current
    // agency the choices stay as they are.
    const auto empresa = EmpresaActual;
    if (!empresa)
        return;
    try {
        DBLPais->SetKeyValue(empresa->idPais);
        abrirProvincias();
        DBLProvincia->SetKeyValue(empresa->idProvincia);
        abrirLocalidades();
        DBLLocalidad->SetKeyValue(empresa->idLocalidad);
        // The agency's neighbourhood is not applied: this leaves it at any, so the zone is the
        // whole locality. Type, operation, price and the other criteria are not touched.
        abrirBarrios();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir las listas del filtro"), e);
    }
}

void TFFiltrosInmuebles::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Prices are validated just when the range is ticked, since otherwise they are hidden and not
    // read. The "from" field goes first, and if it fails the "to" field is not checked. Returning
    // here leaves Filtro as it was, because nothing has been copied yet.
    if (CBRangoPrecios->isChecked() && (!EPrecioDesde->ValidarSalida() || !EPrecioHasta->ValidarSalida()))
        return;
    Filtro.idTipo = clave(DBLTipo);
    Filtro.idPais = clave(DBLPais);
    Filtro.idProvincia = clave(DBLProvincia);
    Filtro.idLocalidad = clave(DBLLocalidad);
    Filtro.idBarrio = clave(DBLBarrio);
    Filtro.idPropietario = clave(DBLPropietario);
    // Besides -1 and a real operation this can be -2, all kinds of sale, so whoever uses the
    // filter must handle that key too.
    Filtro.idOperacion = clave(DBLOperacion);
    Filtro.idEstado = clave(DBLEstado);
    Filtro.idMoneda = clave(DBLMoneda);
    Filtro.cantDormitorios = clave(DBLDormitorios);
    Filtro.soloAPublicarEnWeb = CBPublicados->isChecked();
    Filtro.destacado = CBDestacados->isChecked();
    Filtro.archivado = CBArchivados->isChecked();
    Filtro.aptoBanco = CBAptoBanco->isChecked();
    Filtro.rangoDePrecios = CBRangoPrecios->isChecked();
    // Prices only count with the range; without it they stay as they came.
    if (Filtro.rangoDePrecios) {
        Filtro.precioDesde = EPrecioDesde->GetImporte();
        Filtro.precioHasta = EPrecioHasta->GetImporte();
    }
    // Comes last, so that a caller who sees the dialog accepted finds Filtro complete.
    accept();
}
