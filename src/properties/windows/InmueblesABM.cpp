/*
 * Lists an agency's properties, one row per operation offered, and opens the editor to add,
 * modify, view or clone them. The filter in m_filtro drives everything: asignarFiltro turns it
 * into query parameters, AProcesarExecute reads the rows again, and QTablaAfterOpen sorts what was
 * freshly read by owner. Changes announced by other windows go through programarRefresco, which
 * groups them into one read that tries to keep the selected property. The parameters must be
 * assigned before the query opens, and the saved column layout is applied only to an open one.
 */
#include "properties/windows/InmueblesABM.h"
#include "FrameWork/windows/BarraBotones.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/AccionesListaInmuebles.h"
#include "properties/windows/FiltrosInmuebles.h"
#include "properties/prints/ImpresionesInmuebles.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/engine/OperacionesInmueble.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/kit/AvisosDeCambios.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSqlQuery>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

// Prepares the query, the calculated fields, the columns and the actions, but does not open the
// list. The global presets are copied into members here, so changing them later does not affect a
// list that is already open.
TFInmueblesABM::TFInmueblesABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FInmueblesABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Inmuebles"));
    Panel3->setText(QStringLiteral("Inmuebles"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron inmuebles"));

    // The menu's presets are read once, when the list opens.
    m_filtro.idEstado = FiltroEstadoInmuebles;
    m_filtro.idOperacion = FiltroInmueblesExtra;
    m_filtro.soloAPublicarEnWeb = VerInmueblesPublicados;
    m_estadoAlAbrir = FiltroEstadoInmuebles;
    m_hoy = Reloj::Hoy();
    m_abrirFiltro = AbrirFiltroInmuebles;

    // In the parameters -1 means "no condition", and -2 in idOperacion means the operations
    // accepted by CondicionDeVenta. The join picks which operations are shown and EXISTS picks
    // which properties are; both must keep the same conditions. Take a property on sale at 100000
    // and for rent at 500: with a price range of 400 to 600 it gives one row, the rent. Without
    // EXISTS, the outer join would also list properties with no matching operation, showing no
    // price. The aliases I, TI, T and P are used by the search columns too, so they cannot be
    // renamed here alone.
    QTabla->SetSQL(QStringLiteral(
        "SELECT I.idInmueble, I.codigo, TI.Nombre AS TipoInmueble, I.numero, I.piso, I.dpto,\n"
        " PR.Nombre AS Provincia, L.Nombre AS Localidad, P.Nombre AS Propietario, E.descripcion AS Estado,\n"
        " I.direccion AS dir, I.fechaIngreso, I.cantDormitorios, I.titulo, I.idEstado, OPI.idOperacion, OPI.precio,\n"
        " M.Nombre AS moneda, OP.Operacion AS operacion,\n"
        " OPI.aptoBanco AS AptoBanco, T.Nombre AS Vendedor, C.Nombre AS Contacto,\n"
        " CASE WHEN I.publicarEnWeb = 1 THEN 'Sí' ELSE 'No' END AS PublicadoEnWeb,\n"
        " CASE WHEN I.cartel = 1 THEN 'Sí' ELSE 'No' END AS Cartel,\n"
        " CASE WHEN I.publicarEnDiario = 1 THEN 'Sí' ELSE 'No' END AS PublicadoEnDiario,\n"
        " CASE WHEN I.tipoNegocio = 2 THEN 'Sí' ELSE 'No' END AS Exclusividad,\n"
        " CASE WHEN I.tipoNegocio = 2 THEN (CASE WHEN :hoy > I.fechaVtoNegocio THEN 'Vencida' ELSE 'Activa' END)\n"
        "  ELSE 'Sin Exclusividad' END AS SituacionExc\n"
        "FROM Inmuebles I\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        "LEFT OUTER JOIN Personas P ON (P.idPersona = I.idPropietario)\n"
        "LEFT OUTER JOIN Localidades L ON (L.idLocalidad = I.idLocalidad)\n"
        "LEFT OUTER JOIN Provincias PR ON (PR.idProvincia = I.idProvincia)\n"
        // One row per operation offered (once, without price, for a property
        // without operations); with an operation, currency, price or bank
        // condition only the operations that meet it.
        "LEFT OUTER JOIN OperacionesDeInmueble OPI ON (OPI.idInmueble = I.idInmueble\n"
        "  AND ((:idOperacion = -1) OR (OPI.idOperacion = :idOperacion) OR ((:idOperacion = -2) AND %2))\n"
        "  AND ((:idMoneda = -1) OR (OPI.idMoneda = :idMoneda))\n"
        "  AND ((:rangoDePrecios = 0) OR (OPI.precio BETWEEN :precioDesde AND :precioHasta))\n"
        "  AND ((:aptoBanco = 0) OR (COALESCE(OPI.aptoBanco, 0) = 1)))\n"
        "LEFT OUTER JOIN Operaciones OP ON (OP.idOperacion = OPI.idOperacion)\n"
        "LEFT OUTER JOIN Monedas M ON (M.idMoneda = OPI.idMoneda)\n"
        "LEFT OUTER JOIN Usuarios T ON (T.idUsuario = I.idTomador)\n"
        "LEFT OUTER JOIN Personas C ON (C.idPersona = I.idDerivador)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND (I.idEmpresa = :idEmpresa)\n"
        " AND ((:archivado = 1) OR (COALESCE(I.archivado, 0) = 0))\n"
        " AND ((:idEstado = -1) OR (I.idEstado = :idEstado)) AND ((:idTipo = -1) OR (I.idTipoInmueble = :idTipo))\n"
        " AND ((:idPais = -1) OR (I.idPais = :idPais)) AND ((:idProvincia = -1) OR (I.idProvincia = :idProvincia))\n"
        " AND ((:idLocalidad = -1) OR (I.idLocalidad = :idLocalidad)) AND ((:idBarrio = -1) OR (I.idBarrio = :idBarrio))\n"
        " AND ((:idPropietario = -1) OR (I.idPropietario = :idPropietario))\n"
        " AND ((:cantDormitorios = -1) OR (I.cantDormitorios = :cantDormitorios))\n"
        // Published on the web: a property shows there while available, or
        // always when its publication is forced.
        " AND ((:soloPublicados = 0) OR ((I.publicarEnWeb = 1)\n"
        "  AND ((I.forzarPublicacion = 1) OR (I.idEstado = :disponible))))\n"
        " AND ((:destacado = 0) OR (I.destacado = 1))\n"
        // The operation conditions hold on one operation of the property.
        " AND (((:idOperacion = -1) AND (:idMoneda = -1) AND (:rangoDePrecios = 0) AND (:aptoBanco = 0))\n"
        "  OR EXISTS (SELECT 1 FROM OperacionesDeInmueble X WHERE X.idInmueble = I.idInmueble\n"
        "   AND ((:idOperacion = -1) OR (X.idOperacion = :idOperacion) OR ((:idOperacion = -2) AND %1))\n"
        "   AND ((:idMoneda = -1) OR (X.idMoneda = :idMoneda))\n"
        "   AND ((:rangoDePrecios = 0) OR (X.precio BETWEEN :precioDesde AND :precioHasta))\n"
        "   AND ((:aptoBanco = 0) OR (COALESCE(X.aptoBanco, 0) = 1))))\n"
        "ORDER BY P.Nombre, I.codigo, OPI.idOperacion")
                       .arg(OperacionesInmueble::CondicionDeVenta(QStringLiteral("X.idOperacion")),
                            OperacionesInmueble::CondicionDeVenta(QStringLiteral("OPI.idOperacion"))));

    // The address as one text, and the days since the property came in.
    QTabla->AgregarCampoCalculado(QStringLiteral("flag"), [](const Dataset &) { return QVariant(); });
    // The query returns the stored address as "dir", which leaves the name Direccion free for this
    // composed text.
    QTabla->AgregarCampoCalculado(QStringLiteral("Direccion"), [](const Dataset &d) {
        return QVariant(DireccionCompuesta(LeerTexto(d.Valor(QStringLiteral("dir"))),
                                           LeerTexto(d.Valor(QStringLiteral("numero"))),
                                           LeerTexto(d.Valor(QStringLiteral("piso"))),
                                           LeerTexto(d.Valor(QStringLiteral("dpto")))));
    });
    // m_hoy is read through this on every calculation, so the days follow the date that
    // asignarFiltro last set and not the day the window was created.
    QTabla->AgregarCampoCalculado(QStringLiteral("DiasDeAlta"), [this](const Dataset &d) {
        return QVariant(DiasDeAlta(d.Valor(QStringLiteral("idOperacion")), d.Valor(QStringLiteral("fechaIngreso")),
                                   m_hoy));
    });

    DBSG->Modelo()->DefinirColumnas(ColumnasDeDisenio());
    DBSG->SetdefaultOrder(QStringLiteral("FechaIngreso"));
    // The "flag" column has no value of its own. Its icon is chosen from the idEstado of the same
    // row, which is why the query must keep returning idEstado although no column shows it.
    DBSG->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        const QString campo = DBSG->Modelo()->CampoDeColumna(indice.column());
        if (campo.compare(QStringLiteral("codigo"), Qt::CaseInsensitive) == 0)
            estilo.negrita = true;
        else if (campo == QStringLiteral("flag"))
            estilo.icono = IconoEstado(LeerEntero(QTabla->Valor(indice.row(), QStringLiteral("idEstado")), 0));
    });

    AVerDetalles = new QAction(QStringLiteral("Ver Detalles"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    AClonar = new QAction(QStringLiteral("Clonar inmueble ( sólo datos básicos )"), this);
    AClonar->setObjectName(QStringLiteral("AClonar"));
    AFiltrar = new QAction(QStringLiteral("Filtrar"), this);
    AFiltrar->setObjectName(QStringLiteral("AFiltrar"));
    AImprimirConDescripcion = new QAction(QStringLiteral("Imprimir ( incluye descripciones )"), this);
    AImprimirConDescripcion->setObjectName(QStringLiteral("AImprimirConDescripcion"));
    AReIngresar = new QAction(QStringLiteral("Re ingresar inmueble"), this);
    AReIngresar->setObjectName(QStringLiteral("AReIngresar"));
    addAction(AImprimirConDescripcion);
    addAction(AReIngresar);
    addAction(AVerDetalles);
    addAction(AClonar);
    addAction(AFiltrar);
    TB_VerDetalles = new QToolButton(PBotoneraBaseABM);
    TB_VerDetalles->setDefaultAction(AVerDetalles);
    TB_Clonar = new QToolButton(PBotoneraBaseABM);
    TB_Clonar->setDefaultAction(AClonar);
    TB_Filtrar = new QToolButton(PBotoneraBaseABM);
    TB_Filtrar->setDefaultAction(AFiltrar);
    // The buttons are inserted at positions 0 to 3, ahead of those the base form already placed.
    // The layout may be missing, in which case the actions remain reachable from the window and,
    // for viewing and cloning, from the menu.
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        barra->insertWidget(0, TB_Filtrar);
        barra->insertWidget(1, TB_VerDetalles);
        barra->insertWidget(2, TB_Clonar);
        auto *reingresar = new QToolButton(PBotoneraBaseABM);
        reingresar->setObjectName(QStringLiteral("TB_ReIngresar"));
        reingresar->setDefaultAction(AReIngresar);
        barra->insertWidget(3, reingresar);
    }
    PopupMenu->insertAction(AAgregar, AVerDetalles);
    PopupMenu->addAction(AClonar);
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(AClonar, &QAction::triggered, this, [this] { Ejecutar([this] { AClonarExecute(); }); });
    connect(AFiltrar, &QAction::triggered, this, [this] { Ejecutar([this] { AFiltrarExecute(); }); });
    connect(AImprimirConDescripcion, &QAction::triggered, this,
            [this] { Ejecutar([this] { AImprimirConDescripcionExecute(); }); });
    connect(AReIngresar, &QAction::triggered, this, [this] { Ejecutar([this] { AReIngresarExecute(); }); });

    // Renting, reserving, the current contract, state changes, re-entry,
    // delete, the PDF, the print with descriptions and ads.
    Acciones = new TAccionesListaInmuebles(this);
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        auto *miWeb = new QToolButton(PBotoneraBaseABM);
        miWeb->setObjectName(QStringLiteral("LMiWeb"));
        miWeb->setDefaultAction(Acciones->AQuieroMiWeb);
        miWeb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra->addWidget(miWeb);
        TBRedVardelia = new TBarraBotones(PBotoneraBaseABM);
        TBRedVardelia->setObjectName(QStringLiteral("TBRedVardelia"));
        ARedVardelia = TBRedVardelia->addAction(QStringLiteral("Red Vardelia"));
        ARedVardelia->setObjectName(QStringLiteral("ARedVardeliaBarra"));
        // The bar's action only forwards to the one in Acciones, so the behaviour stays in a
        // single place.
        connect(ARedVardelia, &QAction::triggered, Acciones->ARedVardelia, &QAction::trigger);
        TBRedVardelia->setVisible(VerInmueblesPublicados);
        barra->addWidget(TBRedVardelia);
    }

    // Closing the dataset marks the next rows as freshly read. QTablaAfterOpen uses the mark to
    // tell a new read from a sort made by the user, which does not close anything.
    connect(QTabla, &Dataset::EstadoCambiado, this, [this] {
        if (!QTabla->Abierto())
            m_releida = true;
    });

    // A double click shows the property (Enter still modifies).
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    // This must come after the disconnect above, which removes every slot of this window from the
    // signal and would take this one with it.
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

// Tells the base form what to search by, which key and module the list has, and its names, then
// loads the filter's parameters so that they are in place for the first read. CamposBusqueda and
// DescripcionesBusqueda are matched by position and must be changed together.
void TFInmueblesABM::AConfigurarABMExecute()
{
    QString campo = QStringLiteral("I.direccion");
    if (ParametrosInterfaz.configurarBuscadorEntidad) {
        CamposBusqueda = {QStringLiteral("I.Titulo"), QStringLiteral("TI.Nombre"), QStringLiteral("I.codigo"),
                          QStringLiteral("I.direccion"), QStringLiteral("T.nombre")};
        DescripcionesBusqueda = {QStringLiteral("Título"), QStringLiteral("Tipo de Inmueble"), QStringLiteral("Código"),
                                 QStringLiteral("Dirección"), QStringLiteral("Vendedor")};
        // The user's own row wins over another user's of the agency; a
        // stored column that is not one of the list's search columns is
        // ignored.
        try {
            // The CASE puts the user's own row first and the rest after it by idConfiguracion;
            // since only the first row is read, another user's choice counts only when this user
            // has none.
            QSqlQuery q = ConexionDatos().Ejecutar(
                QStringLiteral("SELECT campoDeBusqueda FROM ConfiguracionBuscadorEntidad"
                               " WHERE idEmpresa = :idEmpresa AND idEntidad = 2"
                               " ORDER BY CASE WHEN idUsuario = :idUsuario THEN 0 ELSE 1 END, idConfiguracion"),
                {{QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa},
                 {QStringLiteral("idUsuario"), UsuarioActual.idUsuario}});
            if (q.next()) {
                // The stored text is only compared, never used itself: campo takes the spelling
                // from the list. A stored "i.titulo" selects "I.Titulo", and an unknown column
                // leaves "I.direccion".
                const QString guardado = LeerTexto(q.value(0)).trimmed();
                for (const QString &c : std::as_const(CamposBusqueda))
                    if (c.compare(guardado, Qt::CaseInsensitive) == 0)
                        campo = c;
            }
        } catch (const std::exception &) {
            // The default search column stays.
        }
    } else {
        CamposBusqueda = {QStringLiteral("TI.Nombre"), QStringLiteral("I.codigo"), QStringLiteral("I.direccion"),
                          QStringLiteral("P.nombre")};
        DescripcionesBusqueda = {QStringLiteral("Tipo de Inmueble"), QStringLiteral("Código"),
                                 QStringLiteral("Dirección"), QStringLiteral("Propietario")};
    }
    SetCampoBusqueda(campo);
    SetNombreListado(QStringLiteral("Listado de inmuebles"));
    SetTipoModulo(ModulosSistema.Inmuebles);
    SetCampoClave(QStringLiteral("idInmueble"));
    SetCodigoAyuda(QStringLiteral("INM01"));
    asignarFiltro();
    // A contract saved in any window changes the state its property shows.
    connect(&AvisosDeCambios::Instancia(), &AvisosDeCambios::Inmuebles, this,
            [this] { programarRefresco(); });
}

// Asks for a new read without doing it at once. The first notice sets the flag and queues the
// read, and further ones return immediately, so five notices in a row cost a single query.
void TFInmueblesABM::programarRefresco()
{
    if (m_refrescoPendiente)
        return;
    m_refrescoPendiente = true;
    // Once the window that announced it is done; several notices, one read.
    QTimer::singleShot(0, this, [this] {
        // AProcesarExecute clears the flag, so if the list was read for another reason in the
        // meantime, the queued read has nothing left to do and is skipped.
        if (!m_refrescoPendiente)
            return;
        m_refrescoPendiente = false;
        if (QTabla->Abierto())
            Ejecutar([this] { refrescarConservandoFila(); });
    });
}

void TFInmueblesABM::refrescarConservandoFila()
{
    // The position and the key have to be taken before AProcesarExecute, which replaces the rows
    // they refer to.
    const int fila = QTabla->FilaActual();
    const QVariant clave = fila >= 0 ? QTabla->Valor(QStringLiteral("idInmueble")) : QVariant();
    AProcesarExecute();
    if (!QTabla->Abierto() || QTabla->Vacio())
        return;
    if (!clave.isNull() && QTabla->Localizar(QStringLiteral("idInmueble"), clave))
        return;
    // The property is no longer listed, so the selection stays near its old place. If row 7 was
    // the last of 8 and the list now has 7 rows, min(7, 6) selects row 6, the new last one. Rows 0
    // and -1 need no move.
    if (fila > 0)
        QTabla->IrA(std::min(fila, QTabla->CantidadFilas() - 1));
}

void TFInmueblesABM::FormCreate()
{
    TFFormBaseABM::FormCreate();
    // Runs after the base FormCreate because the saved layout is applied only when the dataset is
    // open; on a closed one the call returns and the design columns remain.
    AplicarConfiguracionColumnas();
    Panel3->setText(Titulo());
}

void TFInmueblesABM::QTablaAfterOpen()
{
    // Rows by owner in Spanish order ("Álvarez" before "Zapata"), which no
    // engine's plain text order gives; code and operation stay as the query
    // gave them within each owner.
    // Only rows freshly read are put in this order: a sort the user asks for
    // by clicking a title also announces the rows and must stay; sorting
    // announces them too, which runs this rule once more.
    if ((m_releida || LeyendoQTabla()) && !m_ordenando && QTabla->Abierto() && !QTabla->Vacio()) {
        // Both flags change before sorting because the sort calls this method again. m_releida
        // alone would not stop that second run, as LeyendoQTabla may still be true; m_ordenando
        // does.
        m_releida = false;
        m_ordenando = true;
        try {
            DBSG->Modelo()->Ordenar({{QStringLiteral("Propietario")}});
            // Sorting can leave the cursor on a row further down, so a fresh list is put back on
            // its first row.
            QTabla->Primero();
        } catch (const std::exception &) {
            // The query's order stays.
        }
        m_ordenando = false;
    }
    // Runs in every case, whether the rows were sorted here, sorted by the user or came back
    // empty.
    TFFormBaseABM::QTablaAfterOpen();
}

// The default layout, also used as a reference for saved ones. "flag" has to stay first, because
// AplicarConfiguracionColumnas takes the front column as the fixed state icon, and the formats
// given here are the ones saved columns inherit.
QList<ColumnaModelo> TFInmueblesABM::ColumnasDeDisenio()
{
    return {
        {QStringLiteral("flag"), QStringLiteral(" "), true, 22},
        {QStringLiteral("Estado"), QStringLiteral("Estado"), true, 110},
        {QStringLiteral("codigo"), QStringLiteral("Código"), true, 70},
        {QStringLiteral("TipoInmueble"), QStringLiteral("Tipo de Inmueble"), true, 120},
        {QStringLiteral("operacion"), QStringLiteral("Operación"), true, 90},
        {QStringLiteral("Direccion"), QStringLiteral("Dirección"), true, 280},
        {QStringLiteral("cantDormitorios"), QStringLiteral("Dorms"), true, 45, FormatoColumna::Entero},
        {QStringLiteral("precio"), QStringLiteral("Precio Original"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("moneda"), QStringLiteral("Moneda"), true, 80},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia"), true, 110},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad"), true, 140},
        {QStringLiteral("Propietario"), QStringLiteral("Propietario"), true, 200},
        {QStringLiteral("AptoBanco"), QStringLiteral("Apto Banco"), true, 70, FormatoColumna::Bandera},
    };
}

// Replaces the design columns with the layout saved for the agency. If the option is off, the
// dataset is closed, the read fails or nothing usable is saved, the grid keeps the columns it has.
void TFInmueblesABM::AplicarConfiguracionColumnas()
{
    if (!ParametrosInterfaz.configurarColumnasEntidad || !QTabla->Abierto())
        return;
    struct Fila {
        int idUsuario;
        QString campo, titulo;
        int ancho;
        bool visible;
    };
    std::vector<Fila> filas;
    try {
        // Rows of all the agency's users come back together, ordered by position. That order
        // becomes the column order, and the first row decides whose layout is used when this user
        // has none.
        QSqlQuery q = ConexionDatos().Ejecutar(
            QStringLiteral("SELECT idUsuario, nombreColumna, nombreVisible, ancho, visible"
                           " FROM ConfiguracionColumnasEntidad WHERE idEmpresa = :idEmpresa AND idEntidad = 2"
                           " ORDER BY posicion, idConfiguracion"),
            {{QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
        while (q.next())
            filas.push_back({LeerEntero(q.value(0), 0), LeerTexto(q.value(1)).trimmed(), LeerTexto(q.value(2)),
                             LeerEntero(q.value(3), 0), LeerEntero(q.value(4), 0) != 0});
    } catch (const std::exception &) {
        return; // the design columns stay
    }
    if (filas.empty())
        return;
    // One layout: the user's own when there is one, else the first user's of
    // the agency (several users' rows together would repeat the columns).
    int usuario = filas.front().idUsuario;
    // One row of the current user is enough to choose that user's layout, even if the row is
    // hidden. With rows of users 4, 9 and 4, user 9 gets only the second one, while user 5 gets
    // the two of user 4.
    for (const Fila &f : filas)
        if (f.idUsuario == UsuarioActual.idUsuario)
            usuario = f.idUsuario;
    const QList<ColumnaModelo> disenio = ColumnasDeDisenio();
    // The state icon always leads, whatever was saved, and a saved "flag" row is skipped below so
    // that it does not appear twice.
    QList<ColumnaModelo> columnas{disenio.front()};
    for (const Fila &f : filas) {
        // A saved name that the query does not return is skipped, so layouts saved with a column
        // that no longer exists still load.
        if (f.idUsuario != usuario || !f.visible || f.campo.isEmpty() || f.campo == QStringLiteral("flag")
            || !QTabla->TieneCampo(f.campo))
            continue;
        // A column saved without a title shows its field name. The display format is not saved: it
        // is copied from the design column of the same name, ignoring case, and a field outside
        // the design keeps the default format.
        ColumnaModelo c{f.campo, f.titulo.isEmpty() ? f.campo : f.titulo};
        for (const ColumnaModelo &d : disenio)
            if (d.campo.compare(f.campo, Qt::CaseInsensitive) == 0)
                c.formato = d.formato;
        // Only a positive width counts as the user's choice; with zero or less the column keeps
        // the model's default width.
        if (f.ancho > 0) {
            c.ancho = f.ancho;
            c.anchoDelUsuario = true;
        }
        columnas << c;
    }
    // A size of 1 means that only the icon is left, for example when every saved column is hidden,
    // and then the current columns stay instead of an empty grid.
    if (columnas.size() > 1)
        DBSG->Modelo()->DefinirColumnas(columnas);
}

// Number, floor and flat are added only when there is a floor; otherwise the address is returned
// untouched. "Belgrano", "1450", "12" and "B" give "Belgrano - Nro:1450 Piso:12 Dto:B". The number
// is cut to 4 characters, the floor to 2, the flat to 3 and the whole text to 79.
QString TFInmueblesABM::DireccionCompuesta(const QString &direccion, const QString &numero, const QString &piso,
                                           const QString &dpto)
{
    if (piso.trimmed().isEmpty())
        return direccion;
    return (direccion + QStringLiteral(" - Nro:") + numero.left(4) + QStringLiteral(" Piso:") + piso.left(2)
            + QStringLiteral(" Dto:") + dpto.left(3))
        .left(79);
}

// Counts whole days from the entry date to hoy: entered on 1 March and seen on 15 March gives 14.
// Operations 6 and 7 give 0, as does a missing or invalid date. A row without operation reads as 0
// and is counted normally.
QVariant TFInmueblesABM::DiasDeAlta(const QVariant &idOperacion, const QVariant &fechaIngreso, const QDate &hoy)
{
    const int operacion = LeerEntero(idOperacion, 0);
    if (operacion == 6 || operacion == 7)
        return 0;
    const QDate ingreso = LeerFecha(fechaIngreso);
    if (!ingreso.isValid() || !hoy.isValid())
        return 0;
    return static_cast<int>(ingreso.daysTo(hoy));
}

QIcon TFInmueblesABM::IconoEstado(int idEstado)
{
    // A coloured disc: green available, grey archived, orange any other state.
    static const auto disco = [](const QColor &color) {
        // The 24-pixel disc starts at 4 and ends at 28. Half of the 2-pixel outline falls outside
        // it, reaching 3 and 29, so nothing is clipped by the 32-pixel square.
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color.darker(150), 2));
        p.setBrush(color);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        return QIcon(pm);
    };
    // The icons are built on the first call and then reused for every cell. Being local statics,
    // they are not created before the application object, which QPixmap requires.
    static const QIcon disponible = disco(QColor(0x2e, 0x9d, 0x3a));
    static const QIcon archivado = disco(QColor(0x9e, 0x9e, 0x9e));
    static const QIcon otro = disco(QColor(0xe6, 0x7e, 0x22));
    if (idEstado == EstadosInmueble.Disponible)
        return disponible;
    if (idEstado == EstadosInmueble.Archivado)
        return archivado;
    return otro;
}

// The state the list was opened with is checked first, so a list opened on available properties
// carries that title even when the web condition is also set.
QString TFInmueblesABM::Titulo() const
{
    if (m_estadoAlAbrir == EstadosInmueble.Disponible)
        return QStringLiteral("Listado de inmuebles disponibles");
    if (m_filtro.soloAPublicarEnWeb)
        return QStringLiteral("Listado de inmuebles publicados en Internet");
    return QStringLiteral("Listado de inmuebles");
}

// Copies the filter into the query's parameters; it does not open anything. Each condition the SQL
// names needs its value here, so a new filter field means a change in both places. Booleans go as
// 1 or 0, since the SQL compares them with numbers.
void TFInmueblesABM::asignarFiltro()
{
    const TFiltroInmuebles &f = m_filtro;
    const std::pair<const char *, int> valores[] = {
        {"idEstado", f.idEstado},           {"idTipo", f.idTipo},
        {"idPais", f.idPais},               {"idProvincia", f.idProvincia},
        {"idLocalidad", f.idLocalidad},     {"idBarrio", f.idBarrio},
        {"idPropietario", f.idPropietario}, {"cantDormitorios", f.cantDormitorios},
        {"idOperacion", f.idOperacion},     {"idMoneda", f.idMoneda},
        {"archivado", f.archivado ? 1 : 0}, {"soloPublicados", f.soloAPublicarEnWeb ? 1 : 0},
        {"destacado", f.destacado ? 1 : 0}, {"aptoBanco", f.aptoBanco ? 1 : 0},
        {"rangoDePrecios", f.rangoDePrecios ? 1 : 0},
    };
    for (const auto &v : valores)
        QTabla->SetParametro(QLatin1String(v.first), v.second);
    // The date is renewed on each read so that a list left open past midnight stays right. The
    // exclusivity's expiry in the SQL and the days since entry use this same day.
    m_hoy = Reloj::Hoy();
    QTabla->SetParametro(QStringLiteral("hoy"), m_hoy);
    QTabla->SetParametro(QStringLiteral("disponible"), EstadosInmueble.Disponible);
    QTabla->SetParametro(QStringLiteral("precioDesde"), f.precioDesde.AVariant());
    QTabla->SetParametro(QStringLiteral("precioHasta"), f.precioHasta.AVariant());
}

// Before the list is configured SQLOriginal is empty, so the filter is only stored and takes
// effect on the first read; afterwards the list is read again at once.
void TFInmueblesABM::SetFiltro(const TFiltroInmuebles &filtro)
{
    m_filtro = filtro;
    if (!SQLOriginal.isEmpty())
        AProcesarExecute();
}

void TFInmueblesABM::AProcesarExecute()
{
    // This read already brings whatever a waiting refresh was meant to show, so clearing the flag
    // cancels it.
    m_refrescoPendiente = false;
    asignarFiltro();
    // The agency's id and the filter's parameters must both be set before AbrirQTabla, because the
    // query is limited by them.
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
    Panel3->setText(Titulo());
}

void TFInmueblesABM::AFiltrarExecute()
{
    TFFiltrosInmuebles filtros(this);
    filtros.SetConexion(&ConexionDatos());
    // The dialog starts from the filter in force, so the user adjusts it instead of starting over,
    // and cancelling keeps the list as it is.
    filtros.SetFiltro(m_filtro);
    if (Modal::Ejecutar(filtros) != QDialog::Accepted)
        return;
    SetFiltro(filtros.Filtro);
}

void TFInmueblesABM::showEvent(QShowEvent *e)
{
    TFFormBaseABM::showEvent(e);
    if (m_abrirFiltro) {
        // Qt sends a show event each time the window is shown again, so the flag is cleared to
        // offer the filter only once. The timer lets this event finish first, so the dialog opens
        // over a visible list.
        m_abrirFiltro = false;
        QTimer::singleShot(0, this, [this] { Ejecutar([this] { AFiltrarExecute(); }); });
    }
}

void TFInmueblesABM::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    // Cloning creates a new property and so depends on the right to add, while re-entry depends on
    // the right to modify. The tool buttons follow, because they use these actions as their
    // default ones.
    AClonar->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
    AReIngresar->setEnabled(Derechos::PuedeModificar(ModulosSistema.Inmuebles));
}

int TFInmueblesABM::idActual() const
{
    return QTabla->Valor(QStringLiteral("idInmueble")).toInt();
}

// The editor takes a while to build and load: the list's progress strip
// shows its four steps (the window, its data, the copied data of a clone,
// ready) and hides as the editor appears.
std::unique_ptr<TFInmuebleABM> TFInmueblesABM::abrirEditor(const QString &modo, int idInmueble, int idClonado)
{
    // The total of 4 matches the AvanzarProgreso calls below; a new step needs both changed. The
    // connection has to be set before Inicializar reads data, and the copy of a clone comes after
    // it so that it fills a record already started. The caller owns the editor returned and must
    // keep it alive until its dialog closes.
    MostrarProgreso(4);
    auto editor = std::make_unique<TFInmuebleABM>(this);
    AvanzarProgreso();
    editor->SetConexion(&ConexionDatos());
    editor->Inicializar(modo, idInmueble);
    AvanzarProgreso();
    if (idClonado > 0)
        editor->ClonarInmueble(idClonado);
    AvanzarProgreso();
    editor->ensurePolished();
    AvanzarProgreso();
    OcultarProgreso();
    return editor;
}

void TFInmueblesABM::AAgregarExecute()
{
    // Checks the grid and not HayFilas, because the first property has to be added to an empty
    // list.
    if (!DBSG->isEnabled())
        return;
    const auto editor = abrirEditor(QStringLiteral("A"), 0);
    AgregarConEditor(*editor);
}

// Returns whether the modification went through, and false when no row is selected. It is separate
// from the action so that the detail view can go on to modify the same property.
bool TFInmueblesABM::modificar()
{
    if (!HayFilas())
        return false;
    const auto editor = abrirEditor(QStringLiteral("M"), idActual());
    return ModificarConEditor(*editor);
}

void TFInmueblesABM::AModificarExecute()
{
    modificar();
}

void TFInmueblesABM::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    // The inner block destroys the detail editor before the modifying one is built, so two editors
    // are never open on the same property. Reintentar is the result by which the detail view asks
    // to continue into modification.
    int resultado = 0;
    {
        const auto editor = abrirEditor(QStringLiteral("D"), idActual());
        resultado = Modal::Ejecutar(*editor);
    }
    if (resultado == ResultadoModal::Reintentar)
        modificar();
}

void TFInmueblesABM::AClonarExecute()
{
    if (!HayFilas() || !AClonar->isEnabled())
        return;
    // A clone is an addition: the mode is "A" with id 0, and the selected property is passed only
    // as the source of the copied data.
    const auto editor = abrirEditor(QStringLiteral("A"), 0, idActual());
    AgregarConEditor(*editor);
}

void TFInmueblesABM::AImprimirExecute()
{
    if (!HayFilas())
        return;
    // The agency's setting chooses the form, and both print the rows now in the grid's dataset.
    // The braces are needed because each case declares its own object, and any other value only
    // shows the notice.
    switch (ParametrosEmpresa.idFormatoFichaInmueble) {
    case 1: {
        TFInmueblesABMImp impresion(*QTabla);
        impresion.Previsualizar(QString(), this);
        break;
    }
    case 2: {
        TFInmueblesABMImpF2 impresion(*QTabla);
        impresion.Previsualizar(QString(), this);
        break;
    }
    default:
        MensajeInformacion(QStringLiteral("No tiene configurado un formato de impresión de ficha"));
    }
}

void TFInmueblesABM::AImprimirConDescripcionExecute()
{
    // Unlike the plain print, this one gets the filter and the connection instead of the grid's
    // rows, so it needs no selected row.
    TFListaInmueblesInmToPDF impresion;
    impresion.Preparar(m_filtro, &ConexionDatos());
    impresion.Previsualizar(QString(), this);
}

void TFInmueblesABM::AEliminarExecute()
{
    // The property goes with its own rows; one named elsewhere is refused.
    Acciones->Actualizar();
    Acciones->AEliminarExecute();
}

void TFInmueblesABM::AReIngresarExecute()
{
    // The toolbar action is a second entrance to the operation in Acciones, where the work is
    // done.
    Acciones->AIndicarReingresoExecute();
}
