/*
 * Maintains the list of collecting entities: adding, editing and deleting them, and choosing how
 * their movements count in the cash balance. The base window supplies the list and the edit panel,
 * and most controls are linked to fields of the list's dataset. The balance choice is the
 * exception: two stored flags appear as three radio buttons, copied to the screen when the panel
 * opens and back to the dataset on accepting. Saving compares nothing here but passes the row's
 * original and edited values to the engine, then reloads the list and returns to the saved row.
 * Deleting first looks for relations, with the database's own references as a second barrier.
 */
#include "cash_sales/windows/EntidadesRecaudadorasABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "cash_sales/engine/EntidadesRecaudadoras.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reads a flag column as a boolean, with false as the fallback value.
bool banderaDe(const Dataset &d, const char *campo)
{
    return LeerBooleano(d.Valor(QLatin1String(campo)), false);
}
}

TFEntidadesRecaudadorasABM::TFEntidadesRecaudadorasABM(QWidget *parent) : TFFormBaseABMSimple(parent)
{
    setObjectName(QStringLiteral("FEntidadesRecaudadorasABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Entidades Recaudadoras"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Entidades Recaudadoras"));
    LTitulo->setText(QStringLiteral("Entidad Recaudadora"));

    // All columns are selected although the grid shows three, because the edit panel and the save
    // also read the key, the percentage and the remaining flags from this dataset.
    QTabla->SetSQL(QStringLiteral("SELECT * FROM EntidadesRecaudadoras\n"
                                  "WHERE __FILTRO_DE_BUSQUEDA__ AND (idEmpresa = :idEmpresa)\n"
                                  "ORDER BY Nombre"));
    // The grid shows a yes/no text instead of the stored flag. The calculated field needs a name
    // different from its source column, hence the shortened one.
    QTabla->AgregarCampoCalculado(QStringLiteral("SumaComoE"),
                                  [](const Dataset &d) { return SiNo(d.Valor(QStringLiteral("sumaComoEntrada"))); });
    QTabla->AgregarCampoCalculado(QStringLiteral("RestaComoS"),
                                  [](const Dataset &d) { return SiNo(d.Valor(QStringLiteral("restaComoSalida"))); });

    ColumnaModelo nombre;
    nombre.campo = QStringLiteral("Nombre");
    nombre.titulo = QStringLiteral("Recaudadora");
    nombre.ancho = 320;
    ColumnaModelo suma;
    suma.campo = QStringLiteral("SumaComoE");
    suma.titulo = QStringLiteral("Suma en caja como Entrada");
    suma.alineacion = Qt::AlignCenter;
    suma.ancho = 190;
    ColumnaModelo resta;
    resta.campo = QStringLiteral("RestaComoS");
    resta.titulo = QStringLiteral("Resta en caja como Salida");
    resta.alineacion = Qt::AlignCenter;
    resta.ancho = 190;
    DBSG->Modelo()->DefinirColumnas({nombre, suma, resta});

    // The window offers no print (the separator before it goes with it).
    AImprimir->setVisible(false);

    // --- the editor panel
    dbeNombre = new TDBTarvoEdit(AreaEdicion);
    dbeNombre->setObjectName(QStringLiteral("dbeNombre"));
    dbeNombre->SetPermiteNulo(false);
    dbeNombre->setMaxLength(100);
    dbeNombre->setMinimumWidth(360);
    LayoutEdicion()->addRow(QStringLiteral("Recaudadora:"), dbeNombre);
    Enlace->Enlazar(dbeNombre, QStringLiteral("Nombre"));

    PageControl = new QTabWidget(AreaEdicion);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *impacto = new QWidget(PageControl);
    auto *li = new QVBoxLayout(impacto);
    li->addWidget(new QLabel(QStringLiteral("¿Cómo impactan los movimientos asociados a esta recaudadora?"), impacto));
    // The three buttons share a parent, so Qt lets only one be checked at a time. They are not
    // linked to the dataset because no single field matches them: mostrarOpcion loads them and
    // AAceptarPanelABMExecute stores them.
    rbNoConsiderar = new QRadioButton(QStringLiteral("  No se deben considerar en el balance de ganancias"), impacto);
    rbNoConsiderar->setObjectName(QStringLiteral("rbNoConsiderar"));
    rbSumaComoEntrada = new QRadioButton(QStringLiteral("  Suman en caja como Entrada ( Ganancia ) "), impacto);
    rbSumaComoEntrada->setObjectName(QStringLiteral("rbSumaComoEntrada"));
    rbRestaComoSalida = new QRadioButton(QStringLiteral("  Restan en caja como Salida ( Pérdida )"), impacto);
    rbRestaComoSalida->setObjectName(QStringLiteral("rbRestaComoSalida"));
    for (QRadioButton *r : {rbNoConsiderar, rbSumaComoEntrada, rbRestaComoSalida})
        li->addWidget(r);
    li->addStretch(1);
    PageControl->addTab(impacto, QStringLiteral("Impacto en balance de caja"));

    auto *avanzadas = new QWidget(PageControl);
    auto *la = new QVBoxLayout(avanzadas);
    la->addWidget(new QLabel(QStringLiteral("¿Las ganancias de esta recaudadora se dividen entre socios?"), avanzadas));
    auto *filaDivide = new QHBoxLayout;
    cbDivideGanancias = new QCheckBox(QStringLiteral("Divide Ganancias"), avanzadas);
    cbDivideGanancias->setObjectName(QStringLiteral("cbDivideGanancias"));
    filaDivide->addWidget(cbDivideGanancias);
    filaDivide->addSpacing(16);
    filaDivide->addWidget(new QLabel(QStringLiteral("Porcentaje:"), avanzadas));
    dbePorcentaje = new TTarvoFloatEdit(avanzadas);
    dbePorcentaje->setObjectName(QStringLiteral("dbePorcentaje"));
    // The share of the profits is a percentage, so the editor is limited to 0 through 100.
    dbePorcentaje->SetMin(0);
    dbePorcentaje->SetMax(100);
    dbePorcentaje->setMaximumWidth(90);
    filaDivide->addWidget(dbePorcentaje);
    filaDivide->addWidget(new QLabel(QStringLiteral("%"), avanzadas));
    filaDivide->addStretch(1);
    la->addLayout(filaDivide);
    cbEnteFiscal = new QCheckBox(QStringLiteral("Esta entidad será agrupadora de alquileres ( en desarrollo )"), avanzadas);
    cbEnteFiscal->setObjectName(QStringLiteral("cbEnteFiscal"));
    la->addWidget(cbEnteFiscal);
    cbExclusivoConsorcios = new QCheckBox(QStringLiteral("Uso exclusivo para caja consorcios"), avanzadas);
    cbExclusivoConsorcios->setObjectName(QStringLiteral("cbExclusivoConsorcios"));
    la->addWidget(cbExclusivoConsorcios);
    la->addStretch(1);
    PageControl->addTab(avanzadas, QStringLiteral("Opciones avanzadas"));
    LayoutEdicion()->addRow(PageControl);

    // The link type tells how a control and its field are converted: check boxes as flags, the
    // percentage as an amount. A field added here must also be added to entidadDe, or its edits
    // would not reach the save.
    Enlace->Enlazar(cbDivideGanancias, QStringLiteral("divideGanancias"), EnlaceCampos::Tipo::Bandera);
    Enlace->Enlazar(dbePorcentaje, QStringLiteral("porcentajeGanancias"), EnlaceCampos::Tipo::Importe);
    Enlace->Enlazar(cbEnteFiscal, QStringLiteral("enteFiscal"), EnlaceCampos::Tipo::Bandera);
    Enlace->Enlazar(cbExclusivoConsorcios, QStringLiteral("exclusivoConsorcios"), EnlaceCampos::Tipo::Bandera);
}

// Sets what the base window needs to know about this table. The searchable fields and their
// descriptions are parallel lists, so they must keep the same order and length.
void TFEntidadesRecaudadorasABM::AConfigurarABMExecute()
{
    // The percentage is required even when profits are not divided, which is why a new entity
    // starts with a zero in it.
    CamposObligatorios = QStringList{QStringLiteral("Nombre"), QStringLiteral("porcentajeGanancias")};
    CamposBusqueda = QStringList{QStringLiteral("Nombre")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Nombre")};
    SetCampoBusqueda(QStringLiteral("Nombre"));
    SetNombreListado(QStringLiteral("Listado de entidades recaudadoras"));
    // The delete handler demands its right on this same module, through GetTipoModulo.
    SetTipoModulo(ModulosSistema.Caja);
    SetCampoClave(QStringLiteral("idRecaudadora"));
}

void TFEntidadesRecaudadorasABM::AProcesarExecute()
{
    ActualizarGrilla();
}

// Brings the radio buttons in line with the current row. The income flag is tested first, so a row
// with both flags set shows as income, and accepting it then stores 1 and 0. A row with neither is
// shown as not considered. It also returns to the first tab, whatever tab the previous edit left
// open.
void TFEntidadesRecaudadorasABM::mostrarOpcion()
{
    if (banderaDe(*QTabla, "sumaComoEntrada"))
        rbSumaComoEntrada->setChecked(true);
    else if (banderaDe(*QTabla, "restaComoSalida"))
        rbRestaComoSalida->setChecked(true);
    else
        rbNoConsiderar->setChecked(true);
    PageControl->setCurrentIndex(0);
}

void TFEntidadesRecaudadorasABM::AAgregarExecute()
{
    TFFormBaseABMSimple::AAgregarExecute();
    // The base class may not have opened the panel; without this check the defaults would be
    // written to a row that is not being added.
    if (!PanelVisible())
        return;
    // Flags start at 0 so that the new row holds definite values. This must come before
    // mostrarOpcion, which reads two of them and therefore selects "not considered".
    for (const char *campo : {"divideGanancias", "restaComoSalida", "sumaComoEntrada", "exclusivoConsorcios",
                              "enteFiscal"})
        QTabla->SetValor(QLatin1String(campo), 0);
    QTabla->SetValor(QStringLiteral("porcentajeGanancias"), Importe().AVariant());
    mostrarOpcion();
}

// Unlike adding, it writes no defaults: the row's stored flags decide which button is checked.
void TFEntidadesRecaudadorasABM::AModificarExecute()
{
    TFFormBaseABMSimple::AModificarExecute();
    if (PanelVisible())
        mostrarOpcion();
}

namespace {

// Turns the current row into the engine's entity. With `original` it takes the values the row had
// before the edit, otherwise the edited ones; reading both through one function keeps the two
// sides field for field comparable.
EntidadesRecaudadoras::Entidad entidadDe(const Dataset &d, bool original)
{
    auto valor = [&](const char *campo) {
        return original ? d.ValorOriginal(QLatin1String(campo)) : d.Valor(QLatin1String(campo));
    };
    EntidadesRecaudadoras::Entidad e;
    e.nombre = LeerTexto(valor("Nombre"));
    e.sumaComoEntrada = LeerBooleano(valor("sumaComoEntrada"), false);
    e.restaComoSalida = LeerBooleano(valor("restaComoSalida"), false);
    e.divideGanancias = LeerBooleano(valor("divideGanancias"), false);
    e.porcentajeGanancias = LeerImporte(valor("porcentajeGanancias"));
    e.enteFiscal = LeerBooleano(valor("enteFiscal"), false);
    e.exclusivoConsorcios = LeerBooleano(valor("exclusivoConsorcios"), false);
    return e;
}
}

void TFEntidadesRecaudadorasABM::AAceptarPanelABMExecute()
{
    if (!PanelVisible())
        return;
    // The choice has to be in the dataset before the save, since entidadDe reads the dataset and
    // not the buttons. At most one button is checked, so the two flags are never both stored as 1:
    // choosing expense gives 0 and 1, choosing neither gives 0 and 0.
    QTabla->SetValor(QStringLiteral("sumaComoEntrada"), rbSumaComoEntrada->isChecked() ? 1 : 0);
    QTabla->SetValor(QStringLiteral("restaComoSalida"), rbRestaComoSalida->isChecked() ? 1 : 0);
    // Filled in by the lambda through its reference capture, and needed after the reload to find
    // the row again, above all for a new entity, whose id is not known beforehand.
    int guardada = 0;
    const bool ok = GuardarPanelConClave([this, &guardada](bool esAlta, GrabacionUnica &grabacion) {
        try {
            // An id of 0 tells the engine to add; otherwise the row's key says which entity to
            // change. The original values go first and the edited ones second, and both have the
            // same type, so swapping them would still compile.
            guardada =
                EntidadesRecaudadoras::Guardar(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                               esAlta ? 0 : LeerEntero(*QTabla, QStringLiteral("idRecaudadora"), 0),
                                               entidadDe(*QTabla, true), entidadDe(*QTabla, false), grabacion);
        } catch (const ErrorVardelia &e) {
            // The refused change of cash book is told as it is, the panel
            // staying open (as a row changed meanwhile is).
            if (e.Mensaje() != EntidadesRecaudadoras::MensajeExclusivoConMovimientos())
                throw;
            // The refusal is recognised by its text, so the comparison must use the engine's own
            // message function. Other errors are rethrown unchanged.
            throw ErrorConcurrencia(e.Mensaje());
        }
    });
    if (!ok)
        return;
    // The list shows the entity as it was stored (once committed: a save
    // whose answer is lost keeps the panel as it was typed).
    QTabla->CancelarActualizaciones();
    // Runs after the pending edits are dropped, so the list holds stored data and not a local copy
    // of what was typed.
    ActualizarGrilla();
    // Found by key and not by position, because the list is ordered by name and a renamed entity
    // may have moved.
    QTabla->Localizar(QStringLiteral("idRecaudadora"), guardada);
    // Adding the first entity makes an empty list non-empty, so the grid's visibility is worked
    // out again.
    DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
}

// A true result stops the deletion. A false one is not final, since a reference unknown to this
// check can still make the database refuse.
bool TFEntidadesRecaudadorasABM::TieneRelaciones(int idRecaudadora)
{
    return EntidadesRecaudadoras::TieneRelaciones(ConexionDatos(), ContextoDeTrabajo::Actual(), idRecaudadora);
}

// Each failure ends in a warning and leaves the method before the success message, so that message
// appears only after Eliminar has returned normally.
void TFEntidadesRecaudadorasABM::AEliminarExecute()
{
    if (!HayFilas())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la Entidad Recaudadora ?")) !=
        ServicioMensajes::Si)
        return;
    try {
        // Inside the try so that an ErrorVardelia raised for a missing right is shown like the
        // other refusals. It comes before any query on the entity.
        Derechos::ExigirBaja(GetTipoModulo());
        const int id = QTabla->Valor(QStringLiteral("idRecaudadora")).toInt();
        if (TieneRelaciones(id)) {
            MensajeAdvertencia(QStringLiteral("No se puede eliminar la Entidad Recaudadora ya que tiene relaciones "
                                              "con otras entidades del sistema."));
            return;
        }
        EntidadesRecaudadoras::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const ErrorConcurrencia &e) {
        // This is the one failure that reloads the list, because the row on screen may no longer
        // match what is stored.
        MensajeAdvertencia(e.Mensaje());
        ActualizarGrilla();
        return;
    } catch (const ErrorBaseDatos &) {
        // A reference the check does not know of (owner payments, sales...).
        MensajeAdvertencia(QStringLiteral("No se puede eliminar la Entidad Recaudadora ya que tiene relaciones con "
                                          "otras entidades del sistema."));
        return;
    } catch (const ErrorVardelia &e) {
        // The general handler stays last: placed before the more specific ones it would take the
        // errors derived from it, and their own treatment would be lost.
        MensajeAdvertencia(e.Mensaje());
        return;
    }
    // Reloaded before the message, so the deleted entity is already gone from the list while the
    // user reads it.
    ActualizarGrilla();
    MensajeInformacion(QStringLiteral("Se eliminó correctamente la Entidad Recaudadora."));
}
