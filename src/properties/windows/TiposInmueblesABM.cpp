/*
 * Edits the agency's property types: a searchable list over TiposDeInmuebles, a three-page editor
 * panel and a printed list. The constructor builds the widgets and binds them to fields of QTabla,
 * so the handlers read and write the current row, not the editors. Adding or changing opens the
 * panel through the base class and then sets defaults or locks the sigla. Accepting normalises and
 * checks the row before handing it to the base save, where ComprobarAlGuardar looks for a repeated
 * sigla. Deleting first asks whether a property uses the type. The search, key and module settings
 * are given in AConfigurarABMExecute.
 */
#include "properties/windows/TiposInmueblesABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/CatalogosInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace {

const QString TextoEnUso =
    QStringLiteral("No se puede eliminar el tipo de inmueble ya que tiene relaciones con otras entidades del sistema.");

// A code is the sigla followed by the counter in six characters, so the
// counter of a two-letter sigla stops at 9999.
constexpr int IndiceMaximo = 9999;

// The parent owns the spin box, so callers keep only a plain pointer. The range is inclusive at
// both ends: with 1 and 31 neither 0 nor 32 can be entered.
TTarvoSpinEdit *edicionDias(QWidget *padre, const char *nombre, int minimo, int maximo)
{
    auto *s = new TTarvoSpinEdit(padre);
    s->setObjectName(QLatin1String(nombre));
    s->setRange(minimo, maximo);
    s->setMaximumWidth(90);
    return s;
}
}

// Only sets up SQL, columns, widgets and bindings. The web types are not read yet: that waits for
// FormCreate. Widgets must exist before the Enlazar calls at the end, and both lookup lists are
// declared before the combo boxes that show them.
TFTiposInmueblesABM::TFTiposInmueblesABM(QWidget *parent) : TFFormBaseABMSimple(parent)
{
    setObjectName(QStringLiteral("FTiposInmueblesABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Tipos de Inmuebles"));
    Panel3->setText(QStringLiteral("Altas, Bajas y Modificaciones de Tipos de Inmuebles"));
    LTitulo->setText(QStringLiteral("Tipo de Inmueble"));

    QTabla->SetSQL(QStringLiteral("SELECT * FROM TiposDeInmuebles\n"
                                  "WHERE __FILTRO_DE_BUSQUEDA__ AND (idEmpresa = :idEmpresa)\n"
                                  "ORDER BY Nombre"));
    CatalogosInmuebles::DefinirEscrituraTiposDeInmuebles(*QTabla);

    // These groups are fixed in code and not read from a table. The stored value is idGrupo, so
    // changing a number here would change the meaning of rows already saved; -1 is the value a new
    // type starts with.
    qGrupos.DefinirCampos({QStringLiteral("idGrupo"), QStringLiteral("Nombre")});
    qGrupos.CargarFilas({{-1, QStringLiteral("- Sin Definir -")},
                         {1, QStringLiteral("Atributos para casas o similares ")},
                         {2, QStringLiteral("Atributos para departamentos o similares ")},
                         {3, QStringLiteral("Atributos para terrenos o similares ")},
                         {4, QStringLiteral("Atributos para campos o similares ")},
                         {5, QStringLiteral("Atributos para cocheras o similares ")}});
    // The extra column "orden" keeps the undefined choice on top: it is 0 for the -1 row and 1 for
    // the stored web types, which are then sorted by description among themselves. Sorting by
    // description alone would leave its place to the collation.
    QTiposWeb.SetSQL(QStringLiteral("SELECT idTipoWeb, descripcion FROM (SELECT -1 AS idTipoWeb,"
                                    " '- Sin Definir -' AS descripcion, 0 AS orden"
                                    " UNION ALL SELECT idTipoWeb, descripcion, 1 FROM tiposdeinmueblesweb) t"
                                    " ORDER BY orden, descripcion"));

    // Field names are plain ASCII, but titles such as "Código" carry accents, so the title is
    // decoded as UTF-8; read as Latin-1 it would show wrong letters. Vertical centring is added to
    // whatever horizontal alignment the caller gives.
    auto columna = [](const char *campo, const char *titulo, Qt::Alignment alineacion = Qt::AlignLeft) {
        ColumnaModelo c;
        c.campo = QLatin1String(campo);
        c.titulo = QString::fromUtf8(titulo);
        c.alineacion = alineacion | Qt::AlignVCenter;
        return c;
    };
    // The grid shows this yes/no text instead of the stored flag. The column defined below refers
    // to the calculated name "AplicaTope", so both names must change together; the check box stays
    // bound to the real field.
    QTabla->AgregarCampoCalculado(QStringLiteral("AplicaTope"), [](const Dataset &d) {
        return SiNo(d.Valor(QStringLiteral("aplicaTopeFacturableAlq")));
    });
    DBSG->Modelo()->DefinirColumnas({columna("idTipo", "Código", Qt::AlignRight),
                                     columna("Nombre", "Nombre"),
                                     columna("Sigla", "Sigla", Qt::AlignCenter),
                                     columna("indice", "Indice", Qt::AlignRight),
                                     columna("diaVto", "Día Vto Inq.", Qt::AlignRight),
                                     columna("diaVtoProp", "Día Vto Prop.", Qt::AlignRight),
                                     columna("diaInicialCalculoMora", "Día inicio cálculo Mora", Qt::AlignRight),
                                     columna("AplicaTope", "Aplica Tope", Qt::AlignCenter),
                                     columna("idGrupoInmuebles", "Grupo", Qt::AlignRight)});
    // The key is defined as a column and then hidden: SetCampoClave names the same field, while
    // users tell types apart by name and sigla.
    OcultarColumna(QStringLiteral("idTipo"));

    // --- the editor panel, three pages
    PageControl = new QTabWidget(AreaEdicion);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *basicos = new QWidget(PageControl);
    auto *fb = new QFormLayout(basicos);
    dbeNombre = new TDBTarvoEdit(basicos);
    dbeNombre->setObjectName(QStringLiteral("dbeNombre"));
    dbeNombre->SetPermiteNulo(false);
    dbeNombre->setMaxLength(50);
    dbeNombre->setMinimumWidth(300);
    fb->addRow(QStringLiteral("Nombre:"), dbeNombre);
    dbeSigla = new TDBTarvoEdit(basicos);
    dbeSigla->setObjectName(QStringLiteral("dbeSigla"));
    dbeSigla->SetPermiteNulo(false);
    dbeSigla->setMaxLength(2);
    dbeSigla->setMaximumWidth(60);
    dbeSigla->setToolTip(QStringLiteral("Iniciales código: ej CA -> casa"));
    // textEdited fires for typing and not for setText, so the correction below does not call this
    // handler again. With textChanged it would re-enter.
    connect(dbeSigla, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString mayusculas = texto.toUpper();
        if (mayusculas != texto) {
            // setText moves the cursor to the end, so its position is taken first and put back.
            // Typing "c" before an existing "A" gives "CA" with the cursor still after the C.
            const int cursor = dbeSigla->cursorPosition();
            dbeSigla->setText(mayusculas);
            dbeSigla->setCursorPosition(cursor);
        }
    });
    fb->addRow(QStringLiteral("Sigla:"), dbeSigla);
    dbeIndice = new TDBTarvoEdit(basicos);
    dbeIndice->setObjectName(QStringLiteral("dbeIndice"));
    dbeIndice->SetPermiteNulo(false);
    dbeIndice->setMaximumWidth(90);
    // Up to four digits can be typed, so the highest entry is 9999, the same limit as
    // IndiceMaximo. The pattern also accepts an empty text, which is why accepting tests the field
    // for null.
    dbeIndice->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), dbeIndice));
    dbeIndice->setToolTip(QStringLiteral("Índice código: ej. índice 0, generará CA1"));
    fb->addRow(QStringLiteral("Indice:"), dbeIndice);
    dblcGrupo = new TDBTarvoLookupComboBox(basicos);
    dblcGrupo->setObjectName(QStringLiteral("dblcGrupo"));
    dblcGrupo->SetLista(&qGrupos, QStringLiteral("idGrupo"), QStringLiteral("Nombre"));
    fb->addRow(QStringLiteral("Grupo:"), dblcGrupo);
    PageControl->addTab(basicos, QStringLiteral("Datos básicos"));

    auto *alquileres = new QWidget(PageControl);
    auto *fa = new QFormLayout(alquileres);
    dbeDiaVto = edicionDias(alquileres, "dbeDiaVto", 1, 31);
    dbeDiaVtoProp = edicionDias(alquileres, "dbeDiaVtoProp", 1, 31);
    dbeDiaMora = edicionDias(alquileres, "dbeDiaMora", 1, 31);
    fa->addRow(QStringLiteral("Día vencimiento general para inquilinos:"), dbeDiaVto);
    fa->addRow(QStringLiteral("Día vencimiento general para propietarios:"), dbeDiaVtoProp);
    fa->addRow(QStringLiteral("Día general de inicio de mora:"), dbeDiaMora);
    cbAplicaTope = new QCheckBox(QStringLiteral("Aplica tope Facturable"), alquileres);
    cbAplicaTope->setObjectName(QStringLiteral("cbAplicaTope"));
    fa->addRow(cbAplicaTope);
    PageControl->addTab(alquileres, QStringLiteral("Opciones para alquileres"));

    auto *internet = new QWidget(PageControl);
    auto *fi = new QFormLayout(internet);
    dblcTipoWeb = new TDBTarvoLookupComboBox(internet);
    dblcTipoWeb->setObjectName(QStringLiteral("dblcTipoWeb"));
    dblcTipoWeb->SetLista(&QTiposWeb, QStringLiteral("idTipoWeb"), QStringLiteral("descripcion"));
    dblcTipoWeb->setMinimumWidth(260);
    fi->addRow(QStringLiteral("Tipo de inmueble en la Web:"), dblcTipoWeb);
    PageControl->addTab(internet, QStringLiteral("Opciones para Internet"));
    LayoutEdicion()->addRow(PageControl);

    // Each editor is tied to one field of the row. The index is bound as an integer and the check
    // box as a flag, to match the 0 that a new row gets; the lookup boxes store the key of the
    // chosen row, not its text.
    Enlace->Enlazar(dbeNombre, QStringLiteral("Nombre"));
    Enlace->Enlazar(dbeSigla, QStringLiteral("Sigla"));
    Enlace->Enlazar(dbeIndice, QStringLiteral("indice"), EnlaceCampos::Tipo::Entero);
    Enlace->Enlazar(dblcGrupo, QStringLiteral("idGrupoInmuebles"));
    Enlace->Enlazar(dbeDiaVto, QStringLiteral("diaVto"));
    Enlace->Enlazar(dbeDiaVtoProp, QStringLiteral("diaVtoProp"));
    Enlace->Enlazar(dbeDiaMora, QStringLiteral("diaInicialCalculoMora"));
    Enlace->Enlazar(cbAplicaTope, QStringLiteral("aplicaTopeFacturableAlq"), EnlaceCampos::Tipo::Bandera);
    Enlace->Enlazar(dblcTipoWeb, QStringLiteral("idTipoWeb"));
}

// The base step runs first, then the web types are opened on the form's connection. The group list
// needs no opening, since its rows were loaded in the constructor.
void TFTiposInmueblesABM::FormCreate()
{
    TFFormBaseABMSimple::FormCreate();
    QTiposWeb.Abrir(ConexionDatos());
    PageControl->setCurrentIndex(0);
}

// The required fields here are the same three that AAceptarPanelABMExecute tests for itself, so a
// change to one list needs the other. The two search lists are parallel: the description at a
// position labels the field at that position.
void TFTiposInmueblesABM::AConfigurarABMExecute()
{
    CamposObligatorios = QStringList{QStringLiteral("Nombre"), QStringLiteral("Sigla"), QStringLiteral("indice")};
    CamposBusqueda = QStringList{QStringLiteral("Nombre"), QStringLiteral("Sigla")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Nombre"), QStringLiteral("Sigla")};
    SetCampoBusqueda(QStringLiteral("Nombre"));
    SetNombreListado(QStringLiteral("Listado de tipos de inmuebles"));
    SetTipoModulo(ModulosSistema.Inmuebles);
    SetCampoClave(QStringLiteral("idTipo"));
}

void TFTiposInmueblesABM::AAgregarExecute()
{
    TFFormBaseABMSimple::AAgregarExecute();
    // The base class may leave the panel closed, for example when adding is refused. Without this
    // test the defaults would be written to whatever row happens to be current.
    if (!PanelVisible())
        return;
    // Starting values for a new type. The two -1 values match the undefined rows of the lookup
    // lists, so both boxes open with a valid choice. diaVtoImpresion gets its 5 here because the
    // panel has no editor for it.
    QTabla->SetValor(QStringLiteral("indice"), 0);
    QTabla->SetValor(QStringLiteral("idGrupoInmuebles"), -1);
    QTabla->SetValor(QStringLiteral("idTipoWeb"), -1);
    QTabla->SetValor(QStringLiteral("diaVto"), 10);
    QTabla->SetValor(QStringLiteral("diaVtoProp"), 10);
    QTabla->SetValor(QStringLiteral("diaVtoImpresion"), 5);
    QTabla->SetValor(QStringLiteral("diaInicialCalculoMora"), 1);
    QTabla->SetValor(QStringLiteral("aplicaTopeFacturableAlq"), 0);
    // The same editor serves both modes, and an earlier change may have left it read-only, so
    // adding has to unlock it.
    dbeSigla->setReadOnly(false);
    PageControl->setCurrentIndex(0);
}

void TFTiposInmueblesABM::AModificarExecute()
{
    TFFormBaseABMSimple::AModificarExecute();
    if (!PanelVisible())
        return;
    // The sigla names the codes already given: it stays as stored.
    dbeSigla->setReadOnly(true);
    PageControl->setCurrentIndex(0);
}

// Runs the checks from cheapest to last: confirmed editors, filled fields, index limit, then the
// base save. Each failure returns with the panel open, so the user can correct the entry and
// accept again.
void TFTiposInmueblesABM::AAceptarPanelABMExecute()
{
    if (!PanelVisible())
        return;
    // Must come first: the checks below read QTabla, so text still sitting in an editor would be
    // missed.
    if (!Enlace->ConfirmarTodo())
        return;
    // Trimming before the test means a name made only of spaces counts as empty. The sigla is also
    // put in upper case: " ca" becomes "CA".
    const QString nombre = LeerTexto(QTabla->Valor(QStringLiteral("Nombre"))).trimmed();
    const QString sigla = LeerTexto(QTabla->Valor(QStringLiteral("Sigla"))).trimmed().toUpper();
    if (nombre.isEmpty() || sigla.isEmpty() || QTabla->Valor(QStringLiteral("indice")).isNull()) {
        MensajeInformacion(QStringLiteral("¡Debe completar obligatoriamente los campos pintados de color ROJO!"));
        return;
    }
    // An index of 9999 passes and 10000 is refused. The limit is tested on the row's value as well
    // as in the editor, so a value that did not come from typing is covered too.
    if (LeerEntero(QTabla->Valor(QStringLiteral("indice")), 0) > IndiceMaximo) {
        MensajeInformacion(QStringLiteral("El índice no puede ser mayor que %1.").arg(IndiceMaximo));
        return;
    }
    // A row counts as new while it is being inserted, and also when it has left that state but is
    // still marked Insertada. The second test keeps a repeated accept from being taken for a
    // change to a stored type.
    const bool esAlta = QTabla->Estado() == EstadoDataset::Insertando
                        || (QTabla->FilaActual() >= 0
                            && QTabla->EstadoDeFila(QTabla->FilaActual()) == EstadoFila::Insertada);
    // Only a new row takes the normalised sigla, because a stored one must stay as it is. It is
    // written before the base save so that ComprobarAlGuardar compares the trimmed, upper-case
    // form: " ca" is looked up as "CA".
    if (esAlta)
        QTabla->SetValor(QStringLiteral("Sigla"), sigla);
    TFFormBaseABMSimple::AAceptarPanelABMExecute();
}

// Returning false refuses the save. Changes pass at once, as their sigla is locked and a lookup
// would find the type's own row.
bool TFTiposInmueblesABM::ComprobarAlGuardar(bool esAlta)
{
    // A new type's sigla is free: looked up in the save's step, which skips
    // it after a lost confirmation (the row it would find may be this one's).
    if (!esAlta)
        return true;
    const QString sigla = LeerTexto(QTabla->Valor(QStringLiteral("Sigla")));
    // The count is limited to the user's agency, so two agencies may both have "CA".
    const int usadas = ConexionDatos()
                           .Escalar(QStringLiteral("SELECT COUNT(*) FROM TiposDeInmuebles"
                                                   " WHERE Sigla = :sigla AND idEmpresa = :idEmpresa"),
                                    {{"sigla", sigla}, {"idEmpresa", UsuarioActual.idEmpresa}})
                           .toInt();
    if (usadas > 0) {
        MensajeInformacion(QStringLiteral("La sigla ya está registrada, por favor elija otra."));
        return false;
    }
    return true;
}

// One property row with this type is enough. A database error is thrown to the caller, so a failed
// count is never read as "not in use".
bool TFTiposInmueblesABM::TipoEnUso(int idTipo)
{
    return ConexionDatos()
               .Escalar(QStringLiteral("SELECT COUNT(*) FROM Inmuebles WHERE idTipoInmueble = :id"),
                        {{"id", idTipo}})
               .toInt()
           > 0;
}

void TFTiposInmueblesABM::AEliminarExecute()
{
    if (!HayFilas())
        return;
    // The lookup runs before the base class starts deleting. If it fails, the message is shown and
    // the method ends, so nothing is deleted while the use of the type is unknown.
    try {
        if (TipoEnUso(QTabla->Valor(QStringLiteral("idTipo")).toInt())) {
            MensajeAdvertencia(TextoEnUso);
            return;
        }
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el item.\n\n") + e.TextoCompleto());
        return;
    }
    TFFormBaseABMSimple::AEliminarExecute();
}

void TFTiposInmueblesABM::AImprimirExecute()
{
    if (!HayFilas())
        return;
    // Prints from the list's own dataset, with no query of its own here, so the report follows the
    // rows the current search has loaded.
    TFImpresionTiposInmuebleABM impresion(*QTabla);
    impresion.Previsualizar(QString(), this);
}

TFImpresionTiposInmuebleABM::TFImpresionTiposInmuebleABM(const Dataset &tipos)
{
    SetTitulo(QStringLiteral("Tipos de Inmuebles"));
    QuickRep1.SetDataset(tipos);
    // This list has no period, so the heading's date labels and the separator between them are
    // hidden.
    QRLabelPeriodo->Visible(false);
    qrlFechaDesde->Visible(false);
    QRLabelSeparador->Visible(false);
    qrlFechaHasta->Visible(false);
    // The name column takes the width the others leave. With a usable width of 190, Código covers
    // 0 to 20, Nombre 20 to 140, Sigla 140 to 160 and Índice 160 to 190. A change to one fixed
    // width must be carried into the offsets of its neighbours.
    const int ancho = QuickRep1.AnchoUtil();
    AgregarColumna(0, 20, QStringLiteral("Código"), QStringLiteral("idTipo"), {}, true);
    AgregarColumna(20, ancho - 70, QStringLiteral("Nombre"), QStringLiteral("Nombre"));
    AgregarColumna(ancho - 50, 20, QStringLiteral("Sigla"), QStringLiteral("Sigla"));
    AgregarColumna(ancho - 30, 30, QStringLiteral("Índice"), QStringLiteral("indice"), {}, true);
}
