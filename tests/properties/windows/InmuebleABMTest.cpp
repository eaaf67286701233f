/*
 * Drives the property editor against a test database without a person at the screen. The fixture
 * hooks the dialogs the editor opens, so a test sets a field such as personaElegida and then runs
 * the editor's action, and the hook answers from that field. Message boxes are recorded and
 * questions get the reply given to Responder. Tests open an editor in a mode ("A" new, "M" modify,
 * "C" from a contract, "D" detail), act on its controls or its dataset, accept, and then compare
 * the dialog result, the messages and the stored row.
 */
#include "properties/ApoyoInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "properties/windows/AtributoDinamicoDeInmuebleABM.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/windows/GastoFijoDeInmuebleABM.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QCoreApplication>

namespace {

// Holds the canned answers for the hooked dialogs next to the helpers that open editors and read
// stored columns. The hooks capture this fixture and read its fields when a dialog runs, so an
// answer must be set before the action that opens it.
class InmuebleABMBD : public BaseInmueblesBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        // The base SetUp can fail or skip and still return here, and the lines below need what it
        // prepares.
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosEmpresa.verAtributosDinamicos = true;
        // Stands in for the person search. The title is recorded before the choice is made, so a
        // cancelled search still shows which role was being looked up. With personaElegida at 0,
        // or an id the search cannot find, the dialog counts as cancelled.
        Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [this](QDialog &d) {
            auto &b = dynamic_cast<TFBuscarPersona &>(d);
            titulosBusqueda << b.Panel3->text();
            if (personaElegida <= 0 || !b.BuscarPorId(personaElegida, QStringLiteral("ALL")))
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
        // An empty description means the user cancels. Otherwise the fields are filled and the
        // dialog's real accept action runs, and returning its own result lets a refusal by that
        // action reach the editor.
        Modal::Enganchar(QStringLiteral("TFGastoFijoDeInmuebleABM"), [this](QDialog &d) {
            auto &g = dynamic_cast<TFGastoFijoDeInmuebleABM &>(d);
            if (gastoDescripcion.isEmpty())
                return int(QDialog::Rejected);
            g.DBLTipoGasto->SetKeyValue(3);
            g.EDescripcion->setText(gastoDescripcion);
            g.EMonto->SetImporte(Importe::DesdeTexto(gastoMonto));
            g.AAceptarExecute();
            return g.result();
        });
        // Follows the expense hook: empty text cancels, other text goes through the dialog's own
        // accept action.
        Modal::Enganchar(QStringLiteral("TFAtributoDinamicoDeInmuebleABM"), [this](QDialog &d) {
            auto &a = dynamic_cast<TFAtributoDinamicoDeInmuebleABM &>(d);
            if (valorAtributo.isEmpty())
                return int(QDialog::Rejected);
            a.ETexto->setText(valorAtributo);
            a.AAceptarExecute();
            return a.result();
        });
        idAtributo = Atributo(1, QStringLiteral("Vista"), 1);
        dueno = Persona(QStringLiteral("Marta Ríos"));
    }

    // Swaps in a recorder that writes to mensajes and reportes and gives this reply to questions.
    // It can be called again halfway through a test when the next question needs another reply.
    void Responder(int respuestaPreguntas)
    {
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuestaPreguntas));
    }

    // Opens an editor ready for use. The connection is set before Inicializar, which loads the
    // data for the mode; id is 0 for a new property.
    std::unique_ptr<TFInmuebleABM> Editor(const QString &modo, int id)
    {
        auto e = std::make_unique<TFInmuebleABM>();
        e->SetConexion(&con());
        e->Inicializar(modo, id);
        return e;
    }

    // A new property with the least a save needs: type, address and owner.
    std::unique_ptr<TFInmuebleABM> NuevoCompleto(const QString &tipo = QStringLiteral("Casa"))
    {
        auto e = Editor("A", 0);
        // Choosing the type also makes the editor propose a code, so GetCodigo has a value from
        // here on.
        Elegir(e->DBMLCBTipo, tipo);
        e->DBEDireccion->setText(QStringLiteral("Belgrano 120"));
        // The search hook reads this field when the next line runs. It stays set afterwards, so
        // later searches in the same test pick the owner again unless it is changed.
        personaElegida = dueno;
        e->ABuscarPropietarioExecute();
        return e;
    }

    // Reads the stored row and not the editor's dataset, which is what proves a save. A column
    // name cannot be a bound parameter, so it is pasted into the text and must be a literal of the
    // test; the id is bound.
    QVariant Columna(int id, const QString &columna)
    {
        return con().Escalar(QStringLiteral("SELECT %1 FROM Inmuebles WHERE idInmueble = :i").arg(columna),
                             {{"i", id}});
    }

    // Looks a control up by its object name, for those the editor creates without a member of
    // their own. The failure message carries the name that was not found.
    template <class W> static W *Control(QWidget &ventana, const QString &nombre)
    {
        W *w = ventana.findChild<W *>(nombre);
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        return w;
    }

    int idAtributo = 0;
    int dueno = 0;
    // Zero or less makes the person search end as cancelled.
    int personaElegida = 0;
    // Empty makes the fixed expense dialog end as cancelled; gastoMonto is then not read.
    QString gastoDescripcion;
    QString gastoMonto = QStringLiteral("0");
    // Empty makes the dynamic attribute dialog end as cancelled.
    QString valorAtributo;
    QStringList titulosBusqueda;
};

// Follows one property through its life: created with a co-owner, an expense and an attribute,
// saved, reopened, changed and saved again.
TEST_F(InmuebleABMBD, NuevoInmuebleConSusSubRegistrosSeGuardaYSeModifica)
{
    // The property gets no operations, so accepting asks whether to define them now; No lets the
    // save go on.
    Responder(ServicioMensajes::No);
    // The last number used for houses is 41, so the code proposed below is CA42.
    IndiceTipo("CA", 41);
    const int coPropietario = Persona(QStringLiteral("Luis Ríos"));
    auto e = Editor("A", 0);
    EXPECT_EQ(e->Panel3->text(), QStringLiteral("Carga de un nuevo Inmueble"));
    EXPECT_FALSE(e->PCSolapas->isTabVisible(TFInmuebleABM::SolapaEventos));
    EXPECT_EQ(e->DBLPais->KeyValue().toInt(), 1);
    EXPECT_EQ(e->DBLLocalidad->KeyValue().toInt(), 73);
    EXPECT_EQ(e->DTPFecha->date(), QDate(2024, 6, 5));
    EXPECT_EQ(e->DMInmuebles().qInmueble.Valor("publicarEnWeb").toInt(), 1);
    EXPECT_EQ(e->DMInmuebles().qInmueble.Valor("pileta").toInt(), 0);
    EXPECT_EQ(e->DMInmuebles().qInmueble.Valor("tipoNegocio").toInt(), 1);
    EXPECT_TRUE(e->LVigenciaNegocio->isHidden());
    EXPECT_EQ(e->GetCodigo(), QString());

    Elegir(e->DBMLCBTipo, QStringLiteral("Casa"));
    EXPECT_EQ(e->GetCodigo(), QStringLiteral("CA42"));
    EXPECT_EQ(e->DBTCodigo->text(), QStringLiteral("CA42"));
    EXPECT_EQ(e->PCDetalles->currentIndex(), 1);
    EXPECT_EQ(IndiceDe("CA").toInt(), 41); // proposing allocates nothing

    e->DBEDireccion->setText(QStringLiteral("Belgrano 120"));
    Control<QCheckBox>(*e, "DB1_pileta")->setChecked(true);
    Control<TTarvoFloatEdit>(*e, "DB1_cantDormitorios")->setText(QStringLiteral("3"));
    // Setting the text from code does not move the focus, so the step that runs on leaving the
    // field is called by hand to take the 3 in.
    Control<TTarvoFloatEdit>(*e, "DB1_cantDormitorios")->ValidarSalida();
    Elegir(Control<TDBTarvoLookupComboBox>(*e, "DB1_tipoCocina"), QStringLiteral("Individual"));
    personaElegida = dueno;
    e->ABuscarPropietarioExecute();
    EXPECT_EQ(titulosBusqueda.last(), QStringLiteral("Buscar Propietario"));
    EXPECT_EQ(e->LNombrePropietario->text(), QStringLiteral("Marta Ríos"));
    // The same hook now answers with another person, and the action's argument decides which role
    // receives it.
    personaElegida = coPropietario;
    e->ABuscarRelacionadoExecute(TFInmuebleABM::CoPropietario1);
    EXPECT_EQ(e->Relacionados[0].nombre->text(), QStringLiteral("Luis Ríos"));
    EXPECT_FALSE(e->Relacionados[0].quitar->isHidden());
    // Expense and attribute are added while the property has no stored row yet. The queries after
    // the save check that both were written under its new id.
    gastoDescripcion = QStringLiteral("Agua");
    gastoMonto = QStringLiteral("4000");
    e->AAgregarGastoFijoExecute();
    valorAtributo = QStringLiteral("Al río");
    e->AAgregarAtributoDinamicoExecute();
    EXPECT_EQ(e->DMInmuebles().qAtributosDinamicos.Valor("Valor").toString(), QStringLiteral("Al río"));

    QVariantList rotulos, valores;
    // The lists are read by position, so a change of order breaks these checks: 0 holds the 3
    // bedrooms, 12 the Sí and 23 the kitchen type.
    e->ArmarCaracteristicas(rotulos, valores);
    EXPECT_EQ(valores[0].toInt(), 3);
    EXPECT_EQ(valores[12].toString(), QStringLiteral("Sí"));
    EXPECT_EQ(valores[23].toString(), QStringLiteral("Individual"));

    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted) << LineasReportes().join('|').toStdString();
    // Having answered No, the user is still warned that the property cannot be rented or sold
    // until operations exist.
    EXPECT_TRUE(Textos().contains(QStringLiteral(
        "¡Atención! Usted no definió operaciones para el inmueble.\nNo podrá Alquilar ni Vender el inmueble hasta que "
        "no defina operaciones.\nPodrá definirlas ingresando en modo modificación.")));
    // Read after accepting, since the checks that follow look up the new row by this id.
    const int id = e->GetIdInmueble();
    EXPECT_EQ(e->GetCodigo(), QStringLiteral("CA42"));
    EXPECT_EQ(e->GetDireccion(), QStringLiteral("Belgrano 120"));
    EXPECT_EQ(Columna(id, "codigo").toString(), QStringLiteral("CA42"));
    // No title was typed, so the save builds one from the type and the address.
    EXPECT_EQ(Columna(id, "titulo").toString(), QStringLiteral("Casa en Belgrano 120"));
    EXPECT_EQ(Columna(id, "idEstado").toInt(), 1);
    // The row is marked A when it is created; the modification further down turns the mark into M.
    EXPECT_EQ(Columna(id, "estado").toString(), QStringLiteral("A"));
    EXPECT_EQ(Columna(id, "idPropietario").toInt(), dueno);
    EXPECT_EQ(Columna(id, "idCoPropietario1").toInt(), coPropietario);
    EXPECT_EQ(Columna(id, "pileta").toInt(), 1);
    EXPECT_EQ(Columna(id, "cantDormitorios").toInt(), 3);
    EXPECT_EQ(Columna(id, "tipoCocina").toInt(), 2);
    EXPECT_EQ(LeerFecha(Columna(id, "fechaIngreso")), QDate(2024, 6, 5));
    // The counter moves from 41 to 42 with the save, not with the proposal checked earlier.
    EXPECT_EQ(IndiceDe("CA").toInt(), 42);
    EXPECT_EQ(con().Escalar("SELECT descripcion FROM GastosFijosDeInmueble WHERE idInmueble = :i", {{"i", id}})
                  .toString(),
              QStringLiteral("Agua"));
    EXPECT_EQ(con().Escalar("SELECT valorTexto FROM AtributosDinamicosDeInmueble WHERE idInmueble = :i", {{"i", id}})
                  .toString(),
              QStringLiteral("Al río"));

    // Reopened to modify: what was saved shows, and changes are saved.
    auto m = Editor("M", id);
    EXPECT_EQ(m->Panel3->text(), QStringLiteral("Modificación del Inmueble"));
    // The code carries the type's prefix, and here the type of a stored property is locked.
    EXPECT_FALSE(m->DBMLCBTipo->isEnabled());
    EXPECT_EQ(m->DBTCodigo->text(), QStringLiteral("CA42"));
    EXPECT_EQ(m->PInternoEstado->text(), QStringLiteral("DISPONIBLE"));
    EXPECT_EQ(m->DBEDireccion->text(), QStringLiteral("Belgrano 120"));
    EXPECT_EQ(m->LNombrePropietario->text(), QStringLiteral("Marta Ríos"));
    EXPECT_EQ(m->Relacionados[0].nombre->text(), QStringLiteral("Luis Ríos"));
    EXPECT_TRUE(m->Relacionados[2].quitar->isHidden());
    EXPECT_TRUE(Control<QCheckBox>(*m, "DB1_pileta")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*m, "DB0_cochera") != nullptr);
    EXPECT_EQ(m->PCDetalles->currentIndex(), 1);
    EXPECT_EQ(m->DBECodigoInterno->text(), QString::number(id));
    // Confirms that the saved expense was loaded, so the delete below has a row to act on.
    ASSERT_EQ(m->DMInmuebles().qGastos.CantidadFilas(), 1);
    m->DBEDireccion->setText(QStringLiteral("Belgrano 122"));
    // The reply in force is still No and the expense goes all the same. With Expensas added next,
    // the table must end with one row, of -500.
    m->AEliminarGastoFijoExecute();
    gastoDescripcion = QStringLiteral("Expensas");
    gastoMonto = QStringLiteral("-500");
    m->AAgregarGastoFijoExecute();
    // Removing a co-owner asks first, so the reply changes to Si for that step. It returns to No
    // before accepting, because Si to the operations question would hold the save back.
    Responder(ServicioMensajes::Si);
    m->AQuitarRelacionadoExecute(TFInmuebleABM::CoPropietario1);
    EXPECT_EQ(Textos().last(), QStringLiteral("¿ Realmente desea Quitar el Co Propietario ?"));
    EXPECT_TRUE(m->Relacionados[0].quitar->isHidden());
    Responder(ServicioMensajes::No);
    m->AAceptarExecute();
    ASSERT_EQ(m->result(), QDialog::Accepted) << LineasReportes().join('|').toStdString();
    EXPECT_EQ(Columna(id, "direccion").toString(), QStringLiteral("Belgrano 122"));
    // Taking the co-owner off leaves the stored column null, not 0.
    EXPECT_TRUE(Columna(id, "idCoPropietario1").isNull());
    EXPECT_EQ(Columna(id, "estado").toString(), QStringLiteral("M"));
    EXPECT_EQ(Columna(id, "titulo").toString(), QStringLiteral("Casa en Belgrano 120")); // a title is kept
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT monto FROM GastosFijosDeInmueble WHERE idInmueble = :i", {{"i", id}})),
              Importe::DesdeEntero(-500));
    EXPECT_EQ(Contar("GastosFijosDeInmueble"), 1);
    EXPECT_EQ(Contar("Inmuebles"), 1);
}

// Answering Si to the operations question means the user wants to define them first: the dialog is
// not accepted, the operations tab comes to the front and the table stays empty.
TEST_F(InmuebleABMBD, SinOperacionesPreguntaYSiNoGuardaNada)
{
    Responder(ServicioMensajes::Si);
    auto e = NuevoCompleto();
    e->AAceptarExecute();
    EXPECT_NE(e->result(), QDialog::Accepted);
    EXPECT_EQ(e->PCSolapas->currentIndex(), int(TFInmuebleABM::SolapaOperaciones));
    EXPECT_EQ(Contar("Inmuebles"), 0);
    // Guards the call to back() below, which needs at least one message.
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, QStringLiteral("Para gestionar el alquiler o venta del inmueble debe indicar sus "
                                                    "operaciones posibles. \n¿ Quiere indicar las operaciones ahora ?"));
}

// One accept must report the missing data together, in a fixed order, and not stop at the first
// gap.
TEST_F(InmuebleABMBD, ValidacionReuneLasFaltas)
{
    Responder(ServicioMensajes::No);
    auto e = Editor("A", 0);
    // A new property starts with a default place, as the first test shows with locality 73. Both
    // columns are emptied in the dataset so that their lines appear in the report.
    e->DMInmuebles().qInmueble.SetValor("idProvincia", QVariant());
    e->DMInmuebles().qInmueble.SetValor("idLocalidad", QVariant());
    e->AAceptarExecute();
    EXPECT_NE(e->result(), QDialog::Accepted);
    EXPECT_EQ(LineasReportes(), (QStringList{
                                    "- Falta seleccionar el tipo de Inmueble.",
                                    "- Falta seleccionar la provincia del Inmueble.",
                                    "- Falta seleccionar la localidad del Inmueble.",
                                    "- Falta indicar la dirección del Inmueble. ( Datos Públicos )",
                                    "- Falta seleccionar el propietario del Inmueble. ( Datos Privados )",
                                }));
    EXPECT_EQ(Contar("Inmuebles"), 0);
}

// Two editors are open at once and both propose CA1, because a proposal reserves nothing. The
// first to save keeps it; the second gets the next code, CA2, and a notice naming both.
TEST_F(InmuebleABMBD, CodigoTomadoPorOtroEscritorioSeAvisa)
{
    Responder(ServicioMensajes::No);
    auto e = NuevoCompleto();
    EXPECT_EQ(e->GetCodigo(), QStringLiteral("CA1"));
    // Another desk saves a house first.
    {
        auto otro = NuevoCompleto();
        otro->DBEDireccion->setText(QStringLiteral("Mitre 5"));
        otro->AAceptarExecute();
        ASSERT_EQ(otro->result(), QDialog::Accepted);
        EXPECT_EQ(otro->GetCodigo(), QStringLiteral("CA1"));
    }
    // Drops what the other editor's save recorded, so the notice looked for below can only come
    // from this one.
    mensajes.clear();
    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted) << LineasReportes().join('|').toStdString();
    EXPECT_EQ(e->GetCodigo(), QStringLiteral("CA2"));
    EXPECT_TRUE(Textos().contains(QStringLiteral("Mientras cargaba el inmueble se guardó otro del mismo tipo con el "
                                                 "código CA1.\nEste inmueble se guardó con el código CA2.")))
        << Textos().join('|').toStdString();
    EXPECT_EQ(Columna(e->GetIdInmueble(), "codigo").toString(), QStringLiteral("CA2"));
}

// The type's counter has fallen behind the stored codes. The next number after 41 gives CA42,
// which a property already has, so the save must be refused with instructions for the user.
TEST_F(InmuebleABMBD, CodigoRepetidoPorIndiceBajadoNoSeGuarda)
{
    Responder(ServicioMensajes::No);
    // The support contact is read from the installation settings, and the report must show it to
    // the user.
    EscribirInstalacion(QStringLiteral("ContactoSoporteWhatsApp"), QStringLiteral("5493415550000"));
    IndiceTipo("CA", 41);
    Inmueble(dueno, {.codigo = "CA42"});
    auto e = NuevoCompleto();
    e->AAceptarExecute();
    EXPECT_NE(e->result(), QDialog::Accepted);
    const QStringList lineas = LineasReportes();
    // The first two lines are read by index next, so a shorter report has to end the test here.
    ASSERT_GE(lineas.size(), 3);
    EXPECT_EQ(lineas[0], QStringLiteral("- El código CA42 ya fue generado y no se puede repetir. Por favor cancele el "
                                        "alta del inmueble y vuelva a ingresar."));
    EXPECT_EQ(lineas[1], QStringLiteral("- Si el error persiste, ingrese al menú Inmuebles -> Tipos de inmuebles e "
                                        "incremente el campo índice en 1 para el tipo de inmueble: Casa"));
    EXPECT_TRUE(lineas.join('\n').contains(QStringLiteral("WhatsApp Vardelia: 5493415550000")));
    EXPECT_EQ(Contar("Inmuebles"), 1);
    // A refused save leaves the counter where it was, so entering the property again proposes CA42
    // once more until the index is raised.
    EXPECT_EQ(IndiceDe("CA").toInt(), 41);
}

// Tables the rights needed in each mode. A needs the right to add; M and C need the right to
// modify, and adding alone does not help. D never accepts, and its Modificar button depends on the
// right to modify. The read-only switch disables accepting even with both rights.
TEST_F(InmuebleABMBD, DerechosPorModo)
{
    const int id = Inmueble(dueno);
    struct Caso {
        const char *modo;
        bool alta, modificacion, soloLectura;
        bool aceptar, modificar; // "Modificar" exists in read-only mode only
    };
    const Caso casos[] = {
        {"A", true, false, false, true, false},  {"A", false, true, false, false, false},
        {"M", false, true, false, true, false},  {"M", true, false, false, false, false},
        {"C", false, true, false, true, false},  {"C", true, false, false, false, false},
        {"D", true, true, false, false, true},   {"D", true, false, false, false, false},
        {"M", true, true, true, false, false},   {"A", true, true, true, false, false},
    };
    for (const Caso &c : casos) {
        // Names the case in a failure message, since the checks in the loop are shared by the
        // whole table.
        SCOPED_TRACE(std::string(c.modo) + (c.alta ? " alta" : "") + (c.modificacion ? " modificación" : "")
                     + (c.soloLectura ? " sólo lectura" : ""));
        // Rights and the read-only switch are set before the editor is built, because its buttons
        // are settled while it initialises.
        Derechos(c.alta, c.modificacion, false);
        SoloLectura = c.soloLectura;
        auto e = Editor(c.modo, id);
        EXPECT_EQ(e->AAceptar->isEnabled(), c.aceptar);
        EXPECT_EQ(e->AModificarInmueble->isEnabled(), c.modificar);
        EXPECT_EQ(e->BAgregarGasto->isEnabled(), c.aceptar);
        const bool detalle = QLatin1String(c.modo) == QLatin1String("D");
        EXPECT_EQ(e->SoloLecturaVisible(), detalle);
        EXPECT_EQ(e->AModificarInmueble->isVisible(), detalle);
        // Pressing it anyway saves nothing.
        if (!c.aceptar && e->DMInmuebles().qInmueble.FilaActual() >= 0) {
            // Writes straight into the dataset, past the disabled controls, so it is the accept
            // action itself that has to refuse.
            e->DMInmuebles().qInmueble.SetValor("direccion", QStringLiteral("Cambiada"));
            e->AAceptarExecute();
            EXPECT_NE(e->result(), QDialog::Accepted);
        }
    }
    // SoloLectura outlives the editors and the last cases leave it on, so it is put back.
    SoloLectura = false;
    EXPECT_NE(Columna(id, "direccion").toString(), QStringLiteral("Cambiada"));
}

// Detail mode shows the data locked, hides the button that adds an expense and keeps the one that
// views it. Pressing Modificar closes the dialog with Reintentar, which tells the caller apart
// from a save or a cancel.
TEST_F(InmuebleABMBD, DetalleYModificarDevuelveReintentar)
{
    const int id = Inmueble(dueno);
    auto e = Editor("D", id);
    EXPECT_EQ(e->Panel3->text(), QStringLiteral("Detalle del Inmueble ( sólo lectura )"));
    EXPECT_TRUE(e->DBEDireccion->isReadOnly());
    EXPECT_FALSE(e->PEncabezado->isEnabled());
    EXPECT_TRUE(e->BAgregarGasto->isHidden());
    EXPECT_FALSE(e->BVerDetalleGasto->isHidden());
    EXPECT_TRUE(e->ASeguimientos->isVisible());
    e->AModificarInmuebleExecute();
    EXPECT_EQ(e->result(), ResultadoModal::Reintentar);
}

TEST_F(InmuebleABMBD, InmuebleInexistenteODeOtraEmpresaNoSeAbre)
{
    const int ajeno = InmuebleDeOtraEmpresa();
    // One id belongs to another company and the other, 500 higher, has no row. Both must give the
    // same message, so the user cannot tell that the first exists.
    for (int id : {ajeno, ajeno + 500}) {
        // The whole list of messages is compared below, so those of the previous round must go.
        mensajes.clear();
        auto e = Editor("M", id);
        EXPECT_FALSE(e->InmuebleEncontrado());
        EXPECT_FALSE(e->AAceptar->isEnabled());
        EXPECT_EQ(Textos(), QStringList{QStringLiteral("No se encontró el inmueble indicado.")});
        EXPECT_NE(e->DBEDireccion->text(), QStringLiteral("Ajena"));
        // Accepting without a loaded property must do nothing; the last check confirms that the
        // other company's row kept its address.
        e->AAceptarExecute();
        EXPECT_NE(e->result(), QDialog::Accepted);
    }
    EXPECT_EQ(Columna(ajeno, "direccion").toString(), QStringLiteral("Ajena"));
}

// The type picks the page of features: Departamento shows page 2 and Local page 0. The rest covers
// the layout in a low window and the dates that belong to an exclusive deal.
TEST_F(InmuebleABMBD, GrupoDeCaracteristicasYVigenciaDelNegocio)
{
    auto e = Editor("A", 0);
    struct Caso {
        const char *tipo;
        int pagina;
    };
    for (const Caso &c : {Caso{"Departamento", 2}, Caso{"Terreno", 3}, Caso{"Campo", 4}, Caso{"Cochera", 5},
                          Caso{"Local", 0}, Caso{"Casa", 1}}) {
        Elegir(e->DBMLCBTipo, QString::fromUtf8(c.tipo));
        EXPECT_EQ(e->PCDetalles->currentIndex(), c.pagina) << c.tipo;
    }
    // However short the window, each page of the features box shows whole
    // (its own area never scrolls and the flats' tabs are not cut): the whole
    // public page scrolls instead.
    e->resize(1100, 600);
    e->show();
    for (const Caso &c : {Caso{"Departamento", 2}, Caso{"Casa", 1}, Caso{"Campo", 4}}) {
        Elegir(e->DBMLCBTipo, QString::fromUtf8(c.tipo));
        // Layout changes travel as posted events and handling them can post more, so two rounds
        // run before sizes are measured.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto *area = qobject_cast<QScrollArea *>(e->PCDetalles->currentWidget());
        ASSERT_NE(area, nullptr) << c.tipo;
        // A scroll bar maximum of 0 means the content fits. The outer page is held to the opposite
        // further down, with a maximum above 0.
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << c.tipo;
        EXPECT_GE(area->viewport()->height(), area->widget()->sizeHint().height()) << c.tipo;
    }
    auto *pagina = e->findChild<QScrollArea *>("SADatosPublicos");
    ASSERT_NE(pagina, nullptr);
    EXPECT_GT(pagina->verticalScrollBar()->maximum(), 0) << "the page scrolls as a whole";
    e->hide();
    // A column edited on two pages shows the same value on both.
    Control<QCheckBox>(*e, "DB1_gas")->setChecked(true);
    // Both check boxes edit the same gas column, so ticking the one on the first page must show on
    // the other.
    EXPECT_TRUE(Control<QCheckBox>(*e, "DB3_gas")->isChecked());

    EXPECT_TRUE(e->DTPIniNegocio->isHidden());
    // The start and end dates of the deal appear with Exclusivo and go away again with Sin
    // definir.
    Elegir(e->DBMLTipoNegocio, QStringLiteral("Exclusivo"));
    EXPECT_FALSE(e->DTPIniNegocio->isHidden());
    Elegir(e->DBMLTipoNegocio, QStringLiteral("Sin definir"));
    EXPECT_TRUE(e->DTPFinNegocio->isHidden());
}

// A clone takes type, address, owner, description and room counts from the source, but neither its
// pool mark nor its operations. It gets a code of its own: with the counter at 7, DE8 next to the
// source's DE7.
TEST_F(InmuebleABMBD, ClonarCopiaSoloLosDatosBasicos)
{
    Responder(ServicioMensajes::No);
    IndiceTipo("DE", 7);
    const int origen = Inmueble(dueno, {.codigo = "DE7", .direccion = "Córdoba 900", .piso = "4", .dpto = "C"});
    // Gives the source values on both sides of the line: the street, bathrooms and description
    // must reach the clone, while the pool must come out as 0.
    con().Modificar("UPDATE Inmuebles SET pileta = 1, cantBanios = 2, descripcion = 'Luminoso', calle = 'Y Sarmiento'"
                    " WHERE idInmueble = :i",
                    {{"i", origen}});
    OperacionAlquiler(origen, "150000");
    auto e = Editor("A", 0);
    // Loads the source into an editor opened as new, so accepting inserts another row instead of
    // changing the source.
    e->ClonarInmueble(origen);
    EXPECT_EQ(e->GetCodigo(), QStringLiteral("DE8"));
    EXPECT_EQ(e->DBMLCBTipo->Texto(), QStringLiteral("Departamento"));
    EXPECT_EQ(e->DBEDireccion->text(), QStringLiteral("Córdoba 900"));
    EXPECT_EQ(e->DBEPiso->text(), QStringLiteral("4"));
    EXPECT_EQ(e->LNombrePropietario->text(), QStringLiteral("Marta Ríos"));
    EXPECT_EQ(e->PCDetalles->currentIndex(), 2);
    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted) << LineasReportes().join('|').toStdString();
    const int id = e->GetIdInmueble();
    EXPECT_NE(id, origen);
    EXPECT_EQ(Columna(id, "codigo").toString(), QStringLiteral("DE8"));
    EXPECT_EQ(Columna(id, "calle").toString(), QStringLiteral("Y Sarmiento"));
    EXPECT_EQ(Columna(id, "descripcion").toString(), QStringLiteral("Luminoso"));
    EXPECT_EQ(Columna(id, "cantBanios").toInt(), 2);
    EXPECT_EQ(Columna(id, "cantDormitorios").toInt(), 2);
    EXPECT_EQ(Columna(id, "idPropietario").toInt(), dueno);
    EXPECT_EQ(Columna(id, "pileta").toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM OperacionesDeInmueble WHERE idInmueble = :i", {{"i", id}}).toInt(),
              0);
}

// State 3 is shown as ALQUILADO. While a property is rented, the normal modification keeps its
// owner fixed; opening it from a contract lifts that for the owner but not for the co-owners.
TEST_F(InmuebleABMBD, InmuebleAlquiladoLimitaAlPropietario)
{
    const int id = Inmueble(dueno, {.idEstado = 3});
    auto e = Editor("M", id);
    EXPECT_EQ(e->Panel3->text(),
              QStringLiteral("Modificación del Inmueble ( ESTA OPERACION SE ENCUENTRA LIMITADA )"));
    EXPECT_FALSE(e->BBuscarPropietario->isEnabled());
    EXPECT_TRUE(e->BAgregarPropietario->isHidden());
    EXPECT_EQ(e->PInternoEstado->text(), QStringLiteral("ALQUILADO"));
    personaElegida = Persona(QStringLiteral("Otro dueño"));
    // Runs the action behind the disabled button. The search would return another person, so an
    // unchanged owner shows that the action itself refuses.
    e->ABuscarPropietarioExecute();
    EXPECT_EQ(e->DMInmuebles().qInmueble.Valor("idPropietario").toInt(), dueno);

    // From a contract the owner can still change.
    auto c = Editor("C", id);
    EXPECT_EQ(c->Panel3->text(), QStringLiteral("Modificación del Inmueble ( INCLUIDO EN EL CONTRATO )"));
    // personaElegida still holds the other person, so the same search now replaces the owner in
    // the editor's dataset.
    c->ABuscarPropietarioExecute();
    EXPECT_EQ(c->DMInmuebles().qInmueble.Valor("idPropietario").toInt(), personaElegida);
    // but not its co-owners.
    c->ABuscarRelacionadoExecute(TFInmuebleABM::CoPropietario1);
    EXPECT_TRUE(c->DMInmuebles().qInmueble.Valor("idCoPropietario1").isNull());
}

} // namespace
