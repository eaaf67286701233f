// The property editor's pages of the persons around the property (owner,
// co-owners, referrer, colleague), its operations, fixed expenses, dynamic
// attributes and agenda events. Every change only touches the editor's data
// module; "Aceptar" saves it all.
#include "properties/windows/InmuebleABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/AtributoDinamicoDeInmuebleABM.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/windows/GastoFijoDeInmuebleABM.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/OperacionInmuebleABM.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "properties/windows/PersonaABM.h"
#include "shell/domain/AccesoProyecto.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The persons around the property besides its owner: their column, the
// title of their search, the role word of the person editor and the question
// asked before removing them.
struct DatosRelacionado {
    // Names the field of the property record that holds the person's id. It goes through
    // QLatin1String into valor and setValor, so it must stay plain ASCII, while the other three
    // texts carry accents and marks such as "¿" and are read with QString::fromUtf8.
    const char *columna;
    const char *tituloBusqueda;
    const char *rotulo;
    const char *pregunta;
};
// The position in this table is the key: the cual argument of the Relacionado handlers and the
// index into Relacionados both follow it, so cual 2 means idDerivador in all of them. Reordering
// the rows changes which person a button acts on, and a new row also needs the loop limit of 4 in
// mostrarRelacionados and the "cual > 3" tests raised.
const DatosRelacionado DatosRelacionados[] = {
    {"idCoPropietario1", "Buscar Co Propietario", "Co Propietario", "¿ Realmente desea Quitar el Co Propietario ?"},
    {"idCoPropietario2", "Buscar Co Propietario", "Co Propietario", "¿ Realmente desea Quitar el Co Propietario ?"},
    {"idDerivador", "Buscar Persona", "Derivador", "¿ Realmente desea Quitar el Derivador ?"},
    {"idColega", "Buscar Colega", "Colega", "¿ Realmente desea Quitar el Colega ?"},
};

// Blanks count as no text: "  Ana " comes out as "Ana", while "   " or an empty string gives the
// dotted placeholder, so a label on the form never looks missing.
QString textoOPuntos(const QString &t)
{
    return t.trimmed().isEmpty() ? LineaDePuntos(10) : t.trimmed();
}

// Escapes both texts before they enter the rich text, so a "<" or "&" in them shows as written.
// The line breaks must be turned into <br> after the escaping; done before it, the tags themselves
// would be escaped and appear as text. The label belongs to padre, which deletes it.
QLabel *encabezado(QWidget *padre, const QString &titulo, const QString &explicacion)
{
    auto *l = new QLabel(QStringLiteral("<b>%1</b><br>%2")
                             .arg(titulo.toHtmlEscaped(),
                                  explicacion.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))),
                         padre);
    l->setWordWrap(true);
    return l;
}

} // namespace

// ----------------------------------------------------------------- building

void TFInmuebleABM::construirOperaciones(QWidget *pagina)
{
    // Building the layout on pagina installs it there, and the widgets below take pagina as their
    // parent, so Qt deletes them with the page and no member here needs a delete.
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(encabezado(
        pagina, QStringLiteral("OPERACIONES POSIBLES DEL INMUEBLE"),
        QStringLiteral("En el caso de alquileres, indique el precio inicial. ( Luego, al cargar el contrato de "
                       "alquiler se podrá definir ajustes de precios )\nDesde aquí usted podrá indicar para qué "
                       "operaciones estará disponible el inmueble y sus respectivas comisiones.")));
    auto *botones = new QHBoxLayout;
    BAgregarOperacion = BotonDeTexto(pagina, QStringLiteral("BAgregarOperacion"), QStringLiteral("Agregar"), 90);
    BModificarOperacion = BotonDeTexto(pagina, QStringLiteral("BModificarOperacion"), QStringLiteral("Modificar"), 90);
    BEliminarOperacion = BotonDeTexto(pagina, QStringLiteral("BEliminarOperacion"), QStringLiteral("Eliminar"), 90);
    BVerDetalleOperacion =
        BotonDeTexto(pagina, QStringLiteral("BVerDetalleOperacion"), QStringLiteral("ver detalle operación"), 90);
    // Starts hidden because it stands in for the editing buttons: habilitarOperaciones shows it
    // when editing is turned off.
    BVerDetalleOperacion->setVisible(false);
    // The hidden button joins the row as well; a hidden widget takes no room in a Qt layout, so
    // the gap appears only once it is shown.
    for (QToolButton *b : {BAgregarOperacion, BModificarOperacion, BEliminarOperacion, BVerDetalleOperacion})
        botones->addWidget(b);
    botones->addStretch(1);
    l->addLayout(botones);
    DBGOperaciones = new TDBSortGrid(pagina);
    DBGOperaciones->setObjectName(QStringLiteral("DBGOperaciones"));
    // The grid works straight on the data module's dataset, with no copy of the rows, so m_dm must
    // exist before the pages are built and must outlive the use of the grid.
    DBGOperaciones->SetDataset(&m_dm->qOperaciones);
    // The first argument is the field name in qOperaciones, and aplicarComisionFacturable later
    // finds "operacion", "porcComisionFacturable" and "MontoAFacturar" by these same names.
    // Renaming one here means renaming it there.
    DBGOperaciones->Modelo()->DefinirColumnas({
        Columna("operacion", "Operación", FormatoColumna::Automatico, 200),
        Columna("precio", "Precio", FormatoColumna::Importe, 110),
        Columna("Moneda", "Moneda", FormatoColumna::Automatico, 90),
        Columna("porcComisionInmo", "% Comisión", FormatoColumna::Importe, 90),
        Columna("porcComisionFacturable", "% Facturable", FormatoColumna::Importe, 90),
        Columna("MontoComision", "Total Comisión", FormatoColumna::Importe, 110),
        Columna("MontoAFacturar", "Total a Facturar", FormatoColumna::Importe, 110),
    });
    // The stretch of 1 gives the spare height to the grid, so the help texts under it keep their
    // natural size when the window grows.
    l->addWidget(DBGOperaciones, 1);
    auto *ayuda = new QLabel(QStringLiteral("<b>AYUDA</b><br><b>Total Comisión:</b> Es el importe final que le "
                                            "cobra al propietario por la administración del inmueble ( SE CONSIDERA "
                                            "EN LA CAJA )."),
                             pagina);
    ayuda->setWordWrap(true);
    l->addWidget(ayuda);
    // Kept in a member, unlike the help label above it, because aplicarComisionFacturable hides it
    // together with the columns it explains.
    LAyudaFacturar = new QLabel(QStringLiteral("<b>Total a Facturar:</b> Es el importe de administración que saldrá "
                                               "impreso en el recibo al propietario."),
                                pagina);
    LAyudaFacturar->setWordWrap(true);
    l->addWidget(LAyudaFacturar);
    connect(BAgregarOperacion, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarOperacionExecute);
    connect(BModificarOperacion, &QToolButton::clicked, this, &TFInmuebleABM::AModificarOperacionExecute);
    connect(BEliminarOperacion, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarOperacionExecute);
    connect(BVerDetalleOperacion, &QToolButton::clicked, this, &TFInmuebleABM::AVerDetalleOperacionInmuebleExecute);
    // The flag is read at each double click, not when connecting, so a later change of mode takes
    // effect without reconnecting. The handler called then repeats its own checks on saving and
    // availability.
    connect(DBGOperaciones, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_dobleClicOperaciones)
            AModificarOperacionExecute();
    });
}

// Builds the page in the same shape as the operations, but here the double click has no flag of
// its own: it follows the visibility of the Modificar button, which habilitarGastosFijos controls.
void TFInmuebleABM::construirGastosFijos(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(encabezado(pagina, QStringLiteral("GASTOS FIJOS DEL INMUEBLE ( IMPUESTOS Y SERVICIOS )"),
                            QStringLiteral("Desde aquí usted podrá indicar cuáles son los impuestos y servicios que "
                                           "tendrá el inmueble en cuestión.")));
    auto *botones = new QHBoxLayout;
    BAgregarGasto = BotonDeTexto(pagina, QStringLiteral("BAgregarGasto"), QStringLiteral("Agregar"), 90);
    BModificarGasto = BotonDeTexto(pagina, QStringLiteral("BModificarGasto"), QStringLiteral("Modificar"), 90);
    BEliminarGasto = BotonDeTexto(pagina, QStringLiteral("BEliminarGasto"), QStringLiteral("Eliminar"), 90);
    BVerDetalleGasto =
        BotonDeTexto(pagina, QStringLiteral("BVerDetalleGasto"), QStringLiteral("ver detalle gasto"), 90);
    // Hidden until habilitarGastosFijos(false) swaps it in for the three editing buttons.
    BVerDetalleGasto->setVisible(false);
    for (QToolButton *b : {BAgregarGasto, BModificarGasto, BEliminarGasto, BVerDetalleGasto})
        botones->addWidget(b);
    botones->addStretch(1);
    l->addLayout(botones);
    DBGGastos = new TDBSortGrid(pagina);
    DBGGastos->setObjectName(QStringLiteral("DBGGastos"));
    DBGGastos->SetDataset(&m_dm->qGastos);
    DBGGastos->Modelo()->DefinirColumnas({
        Columna("descripcion", "Descripción", FormatoColumna::Automatico, 320),
        Columna("monto", "Monto", FormatoColumna::Importe, 120),
        Columna("Trasladar", "Trasladar", FormatoColumna::Automatico, 90),
        Columna("Pagado", "Pagado", FormatoColumna::Automatico, 90),
    });
    l->addWidget(DBGGastos, 1);
    connect(BAgregarGasto, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarGastoFijoExecute);
    connect(BModificarGasto, &QToolButton::clicked, this, &TFInmuebleABM::AModificarGastoFijoExecute);
    connect(BEliminarGasto, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarGastoFijoExecute);
    connect(BVerDetalleGasto, &QToolButton::clicked, this, &TFInmuebleABM::AVerDetallesGastoExecute);
    // With Modificar hidden, the double click does nothing; the detail is reached only through its
    // button. A disabled but visible button still lets the call through, and
    // AModificarGastoFijoExecute then stops it with its own checks.
    connect(DBGGastos, &QAbstractItemView::doubleClicked, this, [this] {
        if (BModificarGasto->isVisible())
            AModificarGastoFijoExecute();
    });
}

// This page has no detail button, so with editing turned off the grid is all that remains of it.
void TFInmuebleABM::construirAtributos(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(encabezado(pagina, QStringLiteral("ATRIBUTOS DINAMICOS DEL INMUEBLE"),
                            QStringLiteral("Desde aquí usted podrá definir cualquier atributo que no esté "
                                           "predefinido.")));
    auto *botones = new QHBoxLayout;
    BAgregarAtributo = BotonDeTexto(pagina, QStringLiteral("BAgregarAtributo"), QStringLiteral("Agregar"), 90);
    BModificarAtributo = BotonDeTexto(pagina, QStringLiteral("BModificarAtributo"), QStringLiteral("Modificar"), 90);
    BEliminarAtributo = BotonDeTexto(pagina, QStringLiteral("BEliminarAtributo"), QStringLiteral("Eliminar"), 90);
    for (QToolButton *b : {BAgregarAtributo, BModificarAtributo, BEliminarAtributo})
        botones->addWidget(b);
    botones->addStretch(1);
    l->addLayout(botones);
    DBGAtributos = new TDBSortGrid(pagina);
    DBGAtributos->setObjectName(QStringLiteral("DBGAtributos"));
    DBGAtributos->SetDataset(&m_dm->qAtributosDinamicos);
    DBGAtributos->Modelo()->DefinirColumnas({
        Columna("descAtributo", "Atributo", FormatoColumna::Automatico, 260),
        Columna("Valor", "Valor", FormatoColumna::Automatico, 220),
        Columna("descValor", "Descripción", FormatoColumna::Automatico, 260),
    });
    l->addWidget(DBGAtributos, 1);
    connect(BAgregarAtributo, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarAtributoDinamicoExecute);
    connect(BModificarAtributo, &QToolButton::clicked, this, &TFInmuebleABM::AModificarAtributoDinamicoExecute);
    connect(BEliminarAtributo, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarAtributoDinamicoExecute);
    // Hiding the button in habilitarAtributosDinamicos also turns off this shortcut, so both ways
    // into the editor open and close together.
    connect(DBGAtributos, &QAbstractItemView::doubleClicked, this, [this] {
        if (BModificarAtributo->isVisible())
            AModificarAtributoDinamicoExecute();
    });
}

// Puts a message and a grid in one stack, of which one is seen at a time. The order of the two
// addWidget calls matters: the message becomes index 0 and the grid index 1, the numbers
// mostrarEventos selects.
void TFInmuebleABM::construirEventos(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    PEventos = new QStackedWidget(pagina);
    PEventos->setObjectName(QStringLiteral("PEventos"));
    auto *sin = new QLabel(QStringLiteral("Sin eventos registrados"), PEventos);
    sin->setAlignment(Qt::AlignCenter);
    PEventos->addWidget(sin);
    DBGEventos = new TDBSortGrid(PEventos);
    DBGEventos->setObjectName(QStringLiteral("DBGEventos"));
    DBGEventos->SetDataset(&m_dm->qEventos);
    DBGEventos->Modelo()->DefinirColumnas({
        Columna("DescEstado", "Estado", FormatoColumna::Automatico, 90),
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
        Columna("hora", "Hora", FormatoColumna::Automatico, 60),
        Columna("descripcion", "Descripción", FormatoColumna::Automatico, 320),
        Columna("Nombre", "Usuario", FormatoColumna::Automatico, 140),
        Columna("Persona", "Persona", FormatoColumna::Automatico, 180),
    });
    PEventos->addWidget(DBGEventos);
    l->addWidget(PEventos, 1);
}

// A dataset that is not open yet counts as having no events. Abierto is tested first, so Vacio is
// asked only of an open dataset.
void TFInmuebleABM::mostrarEventos()
{
    const bool hay = m_dm->qEventos.Abierto() && !m_dm->qEventos.Vacio();
    PEventos->setCurrentIndex(hay ? 1 : 0);
}

// ------------------------------------------------------------ button states

void TFInmuebleABM::actualizarBotonesSubRegistros()
{
    // Sets only whether the buttons are enabled; the habilitar methods decide whether they are
    // visible. Adding needs just permission to save, changing or deleting also needs at least one
    // row, and the detail needs only a row, so it still works in read-only mode. With permission
    // and no operations, for example, Agregar is enabled and Modificar and Eliminar are not. Call
    // it after anything that alters the number of rows or the permission.
    const bool editar = puedeGuardar();
    const bool operaciones = m_dm->qOperaciones.Abierto() && !m_dm->qOperaciones.Vacio();
    BAgregarOperacion->setEnabled(editar);
    BModificarOperacion->setEnabled(editar && operaciones);
    BEliminarOperacion->setEnabled(editar && operaciones);
    BVerDetalleOperacion->setEnabled(operaciones);
    // Tests this page's own dataset, so an empty list of expenses does not block the buttons of
    // the operations or the attributes.
    const bool gastos = m_dm->qGastos.Abierto() && !m_dm->qGastos.Vacio();
    BAgregarGasto->setEnabled(editar);
    BModificarGasto->setEnabled(editar && gastos);
    BEliminarGasto->setEnabled(editar && gastos);
    BVerDetalleGasto->setEnabled(gastos);
    const bool atributos = m_dm->qAtributosDinamicos.Abierto() && !m_dm->qAtributosDinamicos.Vacio();
    BAgregarAtributo->setEnabled(editar);
    BModificarAtributo->setEnabled(editar && atributos);
    BEliminarAtributo->setEnabled(editar && atributos);
    // The images and the events are refreshed here too, so callers need a single call to bring the
    // dependent pages up to date.
    actualizarBotonesImagenes();
    mostrarEventos();
}

// Editing and viewing exclude each other: the three editing buttons and the detail button are
// never switched on together by this method. Hiding Modificar also stops the double click on the
// grid.
void TFInmuebleABM::habilitarGastosFijos(bool habilitar)
{
    BAgregarGasto->setVisible(habilitar);
    BModificarGasto->setVisible(habilitar);
    BEliminarGasto->setVisible(habilitar);
    BVerDetalleGasto->setVisible(!habilitar);
}

// Works on visibility alone; whether the buttons respond still depends on
// actualizarBotonesSubRegistros.
void TFInmuebleABM::habilitarAtributosDinamicos(bool habilitar)
{
    BAgregarAtributo->setVisible(habilitar);
    BModificarAtributo->setVisible(habilitar);
    BEliminarAtributo->setVisible(habilitar);
}

// ------------------------------------------------------------------ persons

QString TFInmuebleABM::nombrePersona(const QVariant &id) const
{
    // A person who is not set gives an empty name without asking the database, and the callers
    // turn that into the dotted placeholder.
    if (EsNuloOVacio(id))
        return {};
    // The id is matched together with the working company, so the name of a person registered
    // under another company is not shown.
    return ConexionDatos()
        .Escalar(QStringLiteral("SELECT Nombre FROM Personas WHERE idPersona = :idPersona AND idEmpresa = :idEmpresa"),
                 {{QStringLiteral("idPersona"), id}, {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}})
        .toString()
        .trimmed();
}

// Fills the owner's labels only; it does not change idPropietario. The four texts start empty, so
// without an id, or when no row matches, the labels go back to dots instead of keeping the data of
// the previous owner.
void TFInmuebleABM::mostrarPropietario(const QVariant &id)
{
    QString nombre, direccion, telefonos, celular;
    if (!EsNuloOVacio(id)) {
        QSqlQuery q = ConexionDatos().Ejecutar(
            QStringLiteral("SELECT Nombre, Direccion, Telefonos, celular FROM Personas"
                           " WHERE idPersona = :idPersona AND idEmpresa = :idEmpresa"),
            {{QStringLiteral("idPersona"), id}, {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}});
        if (q.next()) {
            // The values are read by position, so this order must follow the column list of the
            // SELECT.
            nombre = q.value(0).toString();
            direccion = q.value(1).toString();
            telefonos = q.value(2).toString();
            celular = q.value(3).toString();
        }
    }
    LNombrePropietario->setText(textoOPuntos(nombre));
    LDireccionPropietario->setText(textoOPuntos(direccion));
    LTelefonosPropietario->setText(textoOPuntos(telefonos));
    LCelularPropietario->setText(textoOPuntos(celular));
}

void TFInmuebleABM::mostrarRelacionados()
{
    // The index ties each group of widgets in Relacionados to its row in DatosRelacionados. The
    // names are looked up again on each call, with one query for each person that is set, so an
    // edited name shows at once.
    for (int i = 0; i < 4; ++i) {
        const QVariant id = valor(QLatin1String(DatosRelacionados[i].columna));
        Relacionados[i].nombre->setText(textoOPuntos(nombrePersona(id)));
        // "Quitar" shows while the person is set (never in read-only mode).
        Relacionados[i].quitar->setVisible(!EsNuloOVacio(id) && m_modo != QLatin1String("D"));
    }
}

// Runs the search dialog and succeeds only when it is accepted with a positive id. On false,
// idPersona and nombre are left as the caller had them.
bool TFInmuebleABM::buscarPersona(const QString &titulo, int &idPersona, QString &nombre)
{
    TFBuscarPersona busqueda(this);
    busqueda.SetConexion(&ConexionDatos());
    busqueda.SetTitulo(titulo);
    if (Modal::Ejecutar(busqueda) != QDialog::Accepted || busqueda.Persona.idPersona <= 0)
        return false;
    idPersona = busqueda.Persona.idPersona;
    nombre = busqueda.Persona.Nombre;
    return true;
}

// Opens the person editor for adding ("A"), changing ("M") or viewing ("D"). False means the user
// did not accept, and idGuardado is then untouched.
bool TFInmuebleABM::editarPersona(const QString &modo, int idPersona, const QString &rotulo, int &idGuardado)
{
    TFPersonaABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(modo, idPersona, rotulo);
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return false;
    // A new person has no id until the editor has saved it, so for "A" it is asked from the editor
    // afterwards. In the other modes the person is the one that came in.
    idGuardado = modo == QLatin1String("A") ? editor.GetIdPersona() : idPersona;
    return true;
}

// Checks the owner stored in the property and brings the data module and the labels into line with
// it. An empty id leaves both as they are.
void TFInmuebleABM::buscarPropietarioPorId()
{
    const QVariant id = valor(QStringLiteral("idPropietario"));
    if (EsNuloOVacio(id))
        return;
    TFBuscarPersona busqueda(this);
    busqueda.SetConexion(&ConexionDatos());
    // The first attempt uses the stored id and needs no choice from the user; the same dialog
    // object is shown only when that fails.
    bool hallado = busqueda.BuscarPorId(LeerEntero(id, 0), QStringLiteral("ALL"));
    if (!hallado) {
        // Not one of the agency's persons: the user picks the owner, or it is cleared.
        busqueda.SetTitulo(QStringLiteral("Buscar Propietario"));
        hallado = Modal::Ejecutar(busqueda) == QDialog::Accepted && busqueda.Persona.idPersona > 0;
    }
    // With no owner found or chosen, the module gets 0 and the labels go to dots.
    if (!hallado) {
        m_dm->SetIdPropietario(0);
        // Outside editing the field may not be written, so the property keeps its stored id even
        // though the labels show no owner.
        if (editable())
            setValor(QStringLiteral("idPropietario"), QVariant());
        mostrarPropietario(QVariant());
        return;
    }
    // From here on the id comes from the search result, which can differ from the stored one if
    // the user picked somebody else.
    m_dm->SetIdPropietario(busqueda.Persona.idPersona);
    mostrarPropietario(busqueda.Persona.idPersona);
}

void TFInmuebleABM::ABuscarPropietarioExecute()
{
    // The button's state is tested as well because AAgregarPropietarioExecute also calls this
    // method, and a disabled search must stay closed by that way too.
    if (!editable() || !BBuscarPropietario->isEnabled())
        return;
    // Mode "C" skips the availability test; the operation handlers make the same exception.
    if (m_modo != QLatin1String("C") && !EstaDisponible())
        return;
    int id = 0;
    QString nombre;
    if (!buscarPersona(QStringLiteral("Buscar Propietario"), id, nombre))
        return;
    setValor(QStringLiteral("idPropietario"), id);
    mostrarPropietario(id);
}

void TFInmuebleABM::AAgregarPropietarioExecute()
{
    if (!editable() || !BAgregarPropietario->isVisibleTo(this))
        return;
    // Any answer other than yes goes to the search instead of the editor, so that a person who may
    // already be registered is looked for before being added a second time.
    if (MensajeConfirmacion(QStringLiteral("¿Se aseguró que la persona no esté ya cargada en su agenda?"))
        != ServicioMensajes::Si) {
        ABuscarPropietarioExecute();
        return;
    }
    int id = 0;
    // The -1 says there is no person yet. An id of 0 or less after accepting is treated as nothing
    // saved, and the property keeps its owner.
    if (!editarPersona(QStringLiteral("A"), -1, QStringLiteral("Propietario"), id) || id <= 0)
        return;
    // The field must be set first, because buscarPropietarioPorId takes the id from it and then
    // passes it on to the module and the labels.
    setValor(QStringLiteral("idPropietario"), id);
    buscarPropietarioPorId();
}

void TFInmuebleABM::AModificarPropietarioExecute()
{
    // Tests that a property is loaded but not editable(), since the owner can also be opened for
    // viewing.
    if (!m_encontrado)
        return;
    const QVariant id = valor(QStringLiteral("idPropietario"));
    if (EsNuloOVacio(id)) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún propietario."));
        return;
    }
    // In read-only mode the person opens read only too.
    int guardado = 0;
    if (!editarPersona(m_modo == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("M"), LeerEntero(id, 0),
                       QStringLiteral("Propietario"), guardado))
        return;
    // The owner stays the same, so the field needs no change; only the labels are read again, as
    // the name, address or phones may have been edited. For "M" and "D" guardado merely repeats
    // the id that was passed in.
    mostrarPropietario(id);
}

void TFInmuebleABM::ABuscarRelacionadoExecute(int cual)
{
    // Only modes "A" and "M" get through. The test on cual comes first because the value is used
    // below as an index into a table of four rows.
    if (cual < 0 || cual > 3 || (m_modo != QLatin1String("A") && m_modo != QLatin1String("M")) || !editable())
        return;
    const DatosRelacionado &d = DatosRelacionados[cual];
    int id = 0;
    QString nombre;
    if (!buscarPersona(QString::fromUtf8(d.tituloBusqueda), id, nombre))
        return;
    // Writes the id alone; mostrarRelacionados then reads it back, looks up the name and shows the
    // remove button.
    setValor(QLatin1String(d.columna), id);
    mostrarRelacionados();
}

void TFInmuebleABM::AQuitarRelacionadoExecute(int cual)
{
    if (cual < 0 || cual > 3 || (m_modo != QLatin1String("A") && m_modo != QLatin1String("M")) || !editable())
        return;
    const DatosRelacionado &d = DatosRelacionados[cual];
    // With nobody set there is nothing to remove, so the question is not asked.
    if (EsNuloOVacio(valor(QLatin1String(d.columna))))
        return;
    if (MensajeConfirmacion(QString::fromUtf8(d.pregunta)) != ServicioMensajes::Si)
        return;
    // The null value is what mostrarRelacionados takes as "not set": the label returns to dots and
    // the remove button disappears.
    setValor(QLatin1String(d.columna), QVariant());
    mostrarRelacionados();
}

void TFInmuebleABM::AAbrirRelacionadoExecute(int cual)
{
    // Opening a person does not require an editable property, only a loaded one; the mode then
    // decides between viewing and editing.
    if (cual < 0 || cual > 3 || !m_encontrado)
        return;
    const DatosRelacionado &d = DatosRelacionados[cual];
    const QVariant id = valor(QLatin1String(d.columna));
    if (EsNuloOVacio(id))
        return;
    int guardado = 0;
    // The names are refreshed only after accepting. The role word goes to the editor as its label,
    // so cual 3 opens it as "Colega".
    if (editarPersona(m_modo == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("M"), LeerEntero(id, 0),
                      QString::fromUtf8(d.rotulo), guardado))
        mostrarRelacionados();
}

// ---------------------------------------------------------------- operations

bool TFInmuebleABM::tieneOperacion(int idOperacion) const
{
    // Reads the rows by index instead of through the current row, which abrirOperacion is working
    // with while the dialog asks this question. A row without a readable id counts as -1.
    const Dataset &q = m_dm->qOperaciones;
    for (int i = 0; i < q.CantidadFilas(); ++i)
        if (LeerEntero(q.Valor(i, QStringLiteral("idOperacion")), -1) == idOperacion)
            return true;
    return false;
}

bool TFInmuebleABM::LocalizarOperacion(int idOperacion)
{
    return m_dm->qOperaciones.Localizar(QStringLiteral("idOperacion"), idOperacion);
}

bool TFInmuebleABM::aplicaTope()
{
    // If the check fails with an exception, the answer is false, so the operation dialog still
    // opens, just without the cap. A property with no type is asked about as type 0.
    try {
        return AplicaTopeFacturable(LeerEntero(valor(QStringLiteral("idTipoInmueble")), 0), &ConexionDatos());
    } catch (const std::exception &) {
        return false;
    }
}

// Shows the operation dialog on the current row ("M", "D") or empty ("A");
// on OK writes what it returns into the row (a new one for "A").
bool TFInmuebleABM::abrirOperacion(const QString &modo, bool &aceptada)
{
    // The two results differ: the return value is false only when "M" or "D" finds no current row,
    // while aceptada becomes true only once the row has been published. A cancelled dialog or a
    // failed write therefore returns true with aceptada false.
    aceptada = false;
    Dataset &q = m_dm->qOperaciones;
    TOperacionDeInmueble o;
    if (modo != QLatin1String("A")) {
        if (q.FilaActual() < 0)
            return false;
        // A missing operation or currency becomes -1, so it cannot be taken for a real id of 0 or
        // more.
        o.idOperacion = LeerEntero(q.Valor(QStringLiteral("idOperacion")), -1);
        o.idMoneda = LeerEntero(q.Valor(QStringLiteral("idMoneda")), -1);
        // Pairs each amount column with the member that receives it. The list that writes the
        // amounts back further down must name the same seven columns; one present only here would
        // be shown in the dialog but lose its changes.
        for (auto [campo, destino] :
             {std::pair{"precio", &o.precio}, std::pair{"precioCierre", &o.precioCierre},
              std::pair{"porcComisionInmo", &o.porcComisionInmo}, std::pair{"porcComComprador", &o.porcComComprador},
              std::pair{"ajuste", &o.ajuste}, std::pair{"porcComisionFacturable", &o.porcComisionFacturable},
              std::pair{"topeFacturable", &o.topeFacturable}})
            *destino = LeerImporte(q.Valor(QLatin1String(campo)));
        o.obs = LeerTexto(q.Valor(QStringLiteral("obs")));
        o.obs2 = LeerTexto(q.Valor(QStringLiteral("obs2")));
        o.precioAConsultarEnWeb = LeerBooleano(q.Valor(QStringLiteral("precioAConsultarEnWeb")), false);
        o.aptoBanco = LeerBooleano(q.Valor(QStringLiteral("aptoBanco")), false);
    }
    TFOperacionInmuebleABM dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    // Gives the dialog a way to ask whether the property already has an operation, including rows
    // added in this session and not yet saved. Capturing this is fine because the dialog ends
    // before the method returns.
    dialogo.SetExisteOperacion([this](int id) { return tieneOperacion(id); });
    dialogo.Inicializar(modo, m_idInmueble, o, aplicaTope());
    // Viewing never writes, even when closed with OK.
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted || modo == QLatin1String("D"))
        return true;
    // A reference into the dialog, valid because dialogo lives until the end of the method.
    const TOperacionDeInmueble &r = dialogo.Resultado();
    try {
        // From here the row is in edition, and either Publicar or CancelarEdicion has to end it.
        // For "M" it is the current row, the one the dialog was filled from.
        if (modo == QLatin1String("A"))
            q.Agregar();
        else
            q.Editar();
        // Ids and texts are written together: the grid shows operacion and Moneda, while the ids
        // are what the other methods compare. Writing only the ids would leave the old texts on
        // screen.
        q.SetValor(QStringLiteral("idOperacion"), r.idOperacion);
        q.SetValor(QStringLiteral("operacion"), r.Operacion);
        q.SetValor(QStringLiteral("idMoneda"), r.idMoneda);
        q.SetValor(QStringLiteral("Moneda"), r.Moneda);
        for (auto [campo, importe] :
             {std::pair{"precio", r.precio}, std::pair{"precioCierre", r.precioCierre},
              std::pair{"porcComisionInmo", r.porcComisionInmo}, std::pair{"porcComComprador", r.porcComComprador},
              std::pair{"porcComisionFacturable", r.porcComisionFacturable},
              std::pair{"topeFacturable", r.topeFacturable}, std::pair{"ajuste", r.ajuste}})
            q.SetValor(QLatin1String(campo), importe.AVariant());
        q.SetValor(QStringLiteral("obs"), r.obs);
        q.SetValor(QStringLiteral("obs2"), r.obs2);
        // The flags are stored as 1 or 0, and LeerBooleano turns them back when the row is opened
        // again.
        q.SetValor(QStringLiteral("precioAConsultarEnWeb"), r.precioAConsultarEnWeb ? 1 : 0);
        q.SetValor(QStringLiteral("aptoBanco"), r.aptoBanco ? 1 : 0);
        // Passes the mode letter, "A" or "M", since "D" has already returned. It must come before
        // Publicar so that what it fills in belongs to the same edition of the row.
        CompletarAuditoria(q, modo.at(0));
        q.Publicar();
        aceptada = true;
    } catch (const std::exception &e) {
        // Drops the half-written edition, so a failed "A" leaves no incomplete row and a failed
        // "M" does not leave the row open.
        q.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("guardar la operación"), e);
    }
    // Needed after the first operation is added: until then Modificar, Eliminar and the detail are
    // disabled for lack of rows.
    actualizarBotonesSubRegistros();
    return true;
}

void TFInmuebleABM::AAgregarOperacionExecute()
{
    if (!puedeGuardar())
        return;
    // The type has to be chosen first because aplicaTope works from idTipoInmueble when the dialog
    // is prepared.
    if (DBMLCBTipo->Texto().isEmpty()) {
        MensajeInformacion(QStringLiteral("Por favor seleccione un tipo de inmueble"));
        return;
    }
    bool aceptada = false;
    abrirOperacion(QStringLiteral("A"), aceptada);
}

void TFInmuebleABM::AModificarOperacionExecute()
{
    // An operation of a property that is not available is changed only from
    // its contract (mode "C").
    if (!puedeGuardar() || !m_editarOperaciones)
        return;
    if (m_modo != QLatin1String("C") && !EstaDisponible())
        return;
    bool aceptada = false;
    abrirOperacion(QStringLiteral("M"), aceptada);
}

void TFInmuebleABM::AEliminarOperacionExecute()
{
    // The row is checked before the question, so the user is never asked to confirm deleting
    // nothing.
    if (!puedeGuardar() || !m_editarOperaciones || m_dm->qOperaciones.FilaActual() < 0)
        return;
    if (m_modo != QLatin1String("C") && !EstaDisponible())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la operación seleccionada ?"))
        != ServicioMensajes::Si)
        return;
    m_dm->qOperaciones.Borrar();
    // Deleting the last operation has to disable the buttons that need a row.
    actualizarBotonesSubRegistros();
}

void TFInmuebleABM::AVerDetalleOperacionInmuebleExecute()
{
    // Needs no checks of its own: abrirOperacion returns at once without a current row, and mode
    // "D" writes nothing.
    bool aceptada = false;
    abrirOperacion(QStringLiteral("D"), aceptada);
}

void TFInmuebleABM::PermitirEditarOperaciones(bool permitir)
{
    // AModificarOperacionExecute and AEliminarOperacionExecute test this flag too, so hiding the
    // buttons is not the only barrier. The double click is switched off whatever the argument.
    // Agregar depends on the mode instead of permitir: with false in mode "M" it stays visible
    // while Modificar and Eliminar go. m_modo must therefore be set before this call.
    m_editarOperaciones = permitir;
    m_dobleClicOperaciones = false;
    BAgregarOperacion->setVisible(m_modo != QLatin1String("D"));
    BModificarOperacion->setVisible(permitir);
    BEliminarOperacion->setVisible(permitir);
}

void TFInmuebleABM::habilitarOperaciones(bool habilitar)
{
    // The two values are not mirror images. False shows the detail button and withdraws editing;
    // true only hides the detail button, and bringing Modificar and Eliminar back takes
    // PermitirEditarOperaciones(true).
    BVerDetalleOperacion->setVisible(!habilitar);
    if (!habilitar)
        PermitirEditarOperaciones(false);
}

void TFInmuebleABM::aplicarComisionFacturable()
{
    // Looks the columns up by name in the grid's model, so it must run after construirOperaciones
    // has defined them.
    const bool facturable = ParametrosEmpresa.comisionFacturable;
    DatasetModelo *m = DBGOperaciones->Modelo();
    m->SetVisible(QStringLiteral("porcComisionFacturable"), facturable);
    m->SetVisible(QStringLiteral("MontoAFacturar"), facturable);
    // Hiding the two columns frees 90 + 110 = 200 of width, and the operation's name takes 105 of
    // it, growing from 200 to 305. The 200 must match the width given in construirOperaciones.
    m->SetAncho(QStringLiteral("operacion"), facturable ? 200 : 305);
    LAyudaFacturar->setVisible(facturable);
}

// ------------------------------------------------------------ fixed expenses

void TFInmuebleABM::AAgregarGastoFijoExecute()
{
    if (!puedeGuardar())
        return;
    TFGastoFijoDeInmuebleABM dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    dialogo.ModoAlta();
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    TGastoFijoDeInmueble gasto;
    dialogo.GetGastoFijo(gasto);
    try {
        // The module adds the row; if it throws, the edition is cancelled so that no half-filled
        // expense stays in the list.
        m_dm->AgregarGastoFijo(gasto);
    } catch (const std::exception &e) {
        m_dm->qGastos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("agregar el gasto"), e);
    }
    actualizarBotonesSubRegistros();
}

void TFInmuebleABM::AModificarGastoFijoExecute()
{
    if (!puedeGuardar() || m_dm->qGastos.FilaActual() < 0)
        return;
    TGastoFijoDeInmueble gasto;
    // The row is copied into gasto before the dialog opens, so cancelling leaves the dataset
    // untouched.
    m_dm->LeerGastoFijo(gasto);
    TFGastoFijoDeInmuebleABM dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    dialogo.ModoModificacion(gasto);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // Reuses the struct read from the row, so whatever the dialog does not set keeps the value it
    // had there.
    dialogo.GetGastoFijo(gasto);
    try {
        // No refresh of the buttons follows, because changing an expense does not alter the number
        // of rows they depend on.
        m_dm->ModificarGastoFijo(gasto);
    } catch (const std::exception &e) {
        m_dm->qGastos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("modificar el gasto"), e);
    }
}

void TFInmuebleABM::AEliminarGastoFijoExecute()
{
    if (!puedeGuardar() || m_dm->qGastos.FilaActual() < 0)
        return;
    // The expense goes at once, without the question asked for an operation.
    m_dm->qGastos.Borrar();
    actualizarBotonesSubRegistros();
}

void TFInmuebleABM::AVerDetallesGastoExecute()
{
    // Only a current row is required, not permission to save, which is what makes this usable in
    // read-only mode.
    if (m_dm->qGastos.FilaActual() < 0)
        return;
    TGastoFijoDeInmueble gasto;
    m_dm->LeerGastoFijo(gasto);
    TFGastoFijoDeInmuebleABM dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    dialogo.ModoDetalle(gasto);
    // The result is ignored on purpose of the mode: nothing from a detail view is written back.
    Modal::Ejecutar(dialogo);
}

// -------------------------------------------------------- dynamic attributes

void TFInmuebleABM::AAgregarAtributoDinamicoExecute()
{
    if (!puedeGuardar())
        return;
    TFAtributoDinamicoDeInmuebleABM dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    // Adding passes no dataset, since there is no row to start from.
    dialogo.Inicializar(QStringLiteral("A"));
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    try {
        // Takes the attribute from the dialog only after it was accepted, while the dialog still
        // exists.
        m_dm->AgregarAtributoDinamico(dialogo.GetAtributo());
    } catch (const std::exception &e) {
        m_dm->qAtributosDinamicos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("agregar el atributo"), e);
    }
    actualizarBotonesSubRegistros();
}

void TFInmuebleABM::AModificarAtributoDinamicoExecute()
{
    if (!puedeGuardar() || m_dm->qAtributosDinamicos.FilaActual() < 0)
        return;
    TFAtributoDinamicoDeInmuebleABM dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    // Here the dialog gets the dataset itself and not a copied struct as with the expenses, so its
    // current row must already be the one to change; the FilaActual test above ensures there is
    // one.
    dialogo.Inicializar(QStringLiteral("M"), &m_dm->qAtributosDinamicos);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    try {
        // The dialog is modal, so the user cannot move to another row of the grid between opening
        // it and this write.
        m_dm->ModificarAtributoDinamico(dialogo.GetAtributo());
    } catch (const std::exception &e) {
        m_dm->qAtributosDinamicos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("modificar el atributo"), e);
    }
}

void TFInmuebleABM::AEliminarAtributoDinamicoExecute()
{
    if (!puedeGuardar() || m_dm->qAtributosDinamicos.FilaActual() < 0)
        return;
    // Deletes the current attribute without asking; the refresh after it disables Modificar and
    // Eliminar if it was the last one.
    m_dm->qAtributosDinamicos.Borrar();
    actualizarBotonesSubRegistros();
}
