/*
 * Tests the windows and prints of property search requests against a test database: matching from
 * both sides, the request editor with its attribute and follow-up dialogs, the alarms, the list
 * and the printed pages. ConVentanas adds an open main data module and message helpers to a
 * database fixture, and its two aliases serve the matching cases and the plain requests. The tests
 * mostly call a window's actions directly. Where an action opens another dialog, a hook set
 * beforehand under that dialog's class name plays the user and returns the result. The checks then
 * read the window, the recorded messages and the tables.
 */
#include "agenda/CasosCoincidencia.h"
#include "apoyo/ValoresLargos.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "agenda/engine/SolicitudesCoincidencias.h"
#include "agenda/prints/SolicitudesImpresiones.h"
#include "agenda/windows/SolicitudABM.h"
#include "agenda/windows/SolicitudAtributoDinamicoABM.h"
#include "agenda/windows/SolicitudSeguimientoABM.h"
#include "agenda/windows/SolicitudesABM.h"
#include "agenda/windows/SolicitudesAlarmas.h"
#include "agenda/windows/SolicitudesBuscar.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/BuscarInmueble.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/windows/OperacionInmuebleABM.h"
#include "shell/kit/EditorValorAtributo.h"
#include "shell/kit/ModuloDatos.h"

#include <QCheckBox>
#include <QApplication>
#include <QToolButton>
#include <QTest>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrlQuery>

namespace {

// The window tests: the main data module open on the test's database (the
// windows opened through the registry work on it), the messages and the
// addresses recorded.
template <class Base>
class ConVentanas : public ConServiciosGrabados<Base>
{
protected:
    void SetUp() override
    {
        // The base goes first because the module below is opened with the profile it provides.
        ConServiciosGrabados<Base>::SetUp();
        // A fatal failure or a skip in the base returns from its SetUp but not from this one, so
        // it has to be asked for before a database is opened.
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(this->Perfil(), BaseDePrueba::UsuarioPg());
        // DM is a plain pointer to the module that dm owns. It is set last, so it never points to
        // a module that failed to open.
        DM = dm.get();
    }
    void TearDown() override
    {
        // The global is cleared before the module is destroyed, so nothing can reach the module
        // through it while it goes away. The base, which was set up first, is taken down last.
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<Base>::TearDown();
    }
    // Gathers the single messages first and then the lines of the reports, so the order of the
    // result is not the order in which they were shown. Tests therefore look for a text, or count
    // them after clearing both lists.
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : this->mensajes)
            r << m.texto;
        // A report adds its lines as separate entries, which lets a test ask for one line such as
        // "- Debe indicar el solicitante."
        for (const ReporteMensajes &rep : this->reportes)
            r << rep.lineas;
        return r;
    }
    // Replaces the message service with one that gives this answer and still records into the same
    // two lists. It has to be called before the action that asks, and it stays in place until the
    // service is replaced again.
    void Responder(int respuesta)
    {
        ServicioMensajes::Reemplazar(
            std::make_unique<MensajesGrabados>(&this->mensajes, &this->reportes, respuesta));
    }
    static void Elegir(TDBTarvoLookupComboBox *combo, const QString &texto)
    {
        const int i = combo->findText(texto);
        // This ends Elegir but not the test that called it, which goes on with the combo unchanged
        // and is still marked as failed.
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        // Setting the index from code does not emit activated, so the signal is sent by hand to
        // run what the window does when a user picks an item.
        emit combo->activated(i);
    }
    // Joins the texts of the pages into one list, so a test need not know on which page a text
    // falls. An entry is a whole printed text: to look for a part of one, join the list first.
    static QStringList TextosDe(const PaginasInforme &paginas)
    {
        QStringList r;
        for (const PaginaMaquetada &p : paginas)
            r << p.Textos();
        return r;
    }

    // Owns the module that DM points to between SetUp and TearDown.
    std::unique_ptr<TDM> dm;
};

using CoincidenciasVentanasBD = ConVentanas<CoincidenciasBD>;
using SolicitudesVentanasBD = ConVentanas<BaseSolicitudesBD>;

// ------------------------------------------------------------ matching

TEST_F(CoincidenciasVentanasBD, LaMismaReglaDesdeAmbosLados)
{
    QList<QPair<int, const CasoCoincidencia *>> solicitudes;
    // The pairs above keep pointers into this list, so it must stay alive and unchanged until the
    // last loop ends.
    const auto casos = Casos();
    for (const CasoCoincidencia &c : casos)
        solicitudes.append({CrearSolicitud(c), &c});

    // From the property, as its editor hands it over.
    TFBuscarSolicitudes buscar;
    buscar.SetConexion(&con());
    // Read from the saved property, so the filter below carries its stored type, place, bedrooms
    // and attributes.
    const InmuebleParaSolicitudes datos = LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble);
    TFiltroInmuebles filtro;
    InicializarFiltroInmuebles(filtro);
    filtro.idTipo = datos.idTipo;
    filtro.idPais = datos.idPais;
    filtro.idProvincia = datos.idProvincia;
    filtro.idLocalidad = datos.idLocalidad;
    filtro.cantDormitorios = datos.cantDormitorios;
    *filtro.Atributos = datos.atributos;
    buscar.SetCodigoInmueble(QStringLiteral("DE12"));
    // The offers are handed over beside the filter. Both have to be in place before AbrirTabla
    // runs the query.
    buscar.SetOfertasInmueble(datos.ofertas);
    buscar.AplicarFiltro(filtro);
    buscar.AbrirTabla(CondicionSql::Neutra());
    QList<int> listadas;
    for (int i = 0; i < buscar.qDatos->CantidadFilas(); ++i)
        listadas << buscar.qDatos->Valor(i, QStringLiteral("idSolicitud")).toInt();

    for (const auto &s : solicitudes) {
        // Comparing with the flag catches a missing request as well as one listed by mistake.
        // EXPECT lets the remaining cases run, and the case's name tells which one failed.
        EXPECT_EQ(listadas.contains(s.first), s.second->coincide) << "inmueble -> " << s.second->nombre;
        // These cases hold from the property's side alone, so the search from the request is not
        // tried for them.
        if (s.second->soloDesdeInmueble)
            continue;
        // From the request: the property search its editor opens.
        TFSolicitudABM editor;
        editor.SetConexion(&con());
        editor.Inicializar(QStringLiteral("M"), s.first);
        ASSERT_TRUE(editor.SolicitudEncontrada()) << s.second->nombre;
        TFBuscarInmueble propiedades;
        propiedades.SetConexion(&con());
        // The filter comes from the editor's own fields, loaded from the saved request, and not
        // from the case's data. This covers the way from the table through the editor to the
        // search.
        propiedades.AplicarFiltro(editor.ArmarFiltroInmuebles());
        propiedades.AbrirTabla(CondicionSql::Neutra());
        // Localizar tells whether the property is among the rows found. It is held to the same
        // flag as the list above, which is what makes both directions follow one rule.
        EXPECT_EQ(propiedades.qDatos->Localizar(QStringLiteral("idInmueble"), inmueble), s.second->coincide)
            << "solicitud -> " << s.second->nombre;
    }
}

// Puts "&" and "?" into the subject and the applicant's name and checks that the mail address
// built from them still has just a subject and a body.
TEST_F(CoincidenciasVentanasBD, AvisoPorMailConValoresCodificados)
{
    EscribirInstalacion(QStringLiteral("EmailSubject"), QString()); // keeps the installation file
    ArchivoIni(Carpetas::ArchivoIniInstalacion())
        .Escribir(QStringLiteral("Configuración"), QStringLiteral("EmailSubject"), QStringLiteral("Novedades & más"));
    ArchivoIni(Carpetas::ArchivoIniInstalacion())
        .Escribir(QStringLiteral("Configuración"), QStringLiteral("LinkFichaInmueble"),
                  QStringLiteral("https://ficha.ejemplo.com/?c="));
    // Placed raw in a mail address, this name would cut the body at its "&" and start a second
    // body field with the value "y".
    con().Modificar("UPDATE Personas SET email = :m, Nombre = :n WHERE idPersona = :p",
                    {{"m", QStringLiteral("julia.sosa@correo.com")},
                     {"n", QStringLiteral("Julia ?cc=x&body=y")},
                     {"p", solicitante}});
    Solicitud();
    // The user's profile shows "Enviar Mail", which the notice follows.
    struct Restaurar {
        // Copies the user when it is declared and puts it back when the test ends, also when an
        // ASSERT returns early. Otherwise the added menu entry would reach the tests that follow.
        TUsuario antes = UsuarioActual;
        ~Restaurar() { UsuarioActual = antes; }
    } restaurar;
    UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarmail1"));
    TFBuscarSolicitudes buscar;
    buscar.SetConexion(&con());
    buscar.SetCodigoInmueble(QStringLiteral("DE12"));
    buscar.SetInmueble(LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble));
    buscar.AbrirTabla(CondicionSql::Neutra());
    ASSERT_EQ(buscar.qDatos->CantidadFilas(), 1);
    buscar.AEnviarAvisoExecute();
    // An ASSERT, because first() below needs an element to read.
    ASSERT_EQ(abiertas.size(), 1);
    const QUrl url = abiertas.first();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("julia.sosa@correo.com"));
    // QUrlQuery splits the query at each "&" that is not encoded, so the number of items shows
    // whether the values were encoded.
    const QUrlQuery q(url);
    // The name's "?" and "&" stay inside the body: no field is added.
    EXPECT_EQ(q.queryItems().size(), 2);
    // The configured subject follows the agency's name and a bar. FullyDecoded is needed because
    // the default decoding may leave some characters as percent codes.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Inmobiliaria Núñez | Novedades & más"));
    const QString cuerpo = q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(cuerpo.startsWith(QStringLiteral("Estimado Julia ?cc=x&body=y,"))) << cuerpo.toStdString();
    // The link is the configured address with the property's code, DE12, added at its end.
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("https://ficha.ejemplo.com/?c=DE12")));
    // Mail addresses write the line breaks of a body as carriage return plus line feed.
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("\r\n")));

    // Without e-mail: a message, no mail program.
    con().Modificar("UPDATE Personas SET email = NULL WHERE idPersona = :p", {{"p", solicitante}});
    // The list is opened again so that its row is read after the e-mail was removed.
    buscar.AbrirTabla(CondicionSql::Neutra());
    buscar.AEnviarAvisoExecute();
    // Still the one address from the first notice: the second attempt opened nothing.
    EXPECT_EQ(abiertas.size(), 1);
    EXPECT_TRUE(Textos().contains(QStringLiteral("Julia ?cc=x&body=y no tiene un Email válido.")));
}

// The mails to an applicant follow "Enviar Mail": the request editor's
// "Enviarle Mail" and the matching list's "Enviar Aviso al solicitante por
// mail" are offered, and open the sender or the mail program, only with it;
// run without it they say so and open nothing.
TEST_F(CoincidenciasVentanasBD, LosMailsAlSolicitanteSiguenLaEntradaEnviarMail)
{
    con().Modificar("UPDATE Personas SET email = 'julia.sosa@correo.com' WHERE idPersona = :p", {{"p", solicitante}});
    const int id = Solicitud();
    struct Restaurar {
        TUsuario antes = UsuarioActual;
        ~Restaurar() { UsuarioActual = antes; }
    } restaurar;
    // Any group other than the administrators' would do. It leaves the menu entries set in the
    // loop to decide.
    UsuarioActual.idGrupo = Derechos::GrupoAdministrador + 10;
    QStringList emisores;
    // Records that the sender was opened and closes it as cancelled, so no mail is written.
    Modal::Enganchar(QStringLiteral("TFSendMail"), [&emisores](QDialog &d) {
        emisores << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    for (const bool puede : {false, true}) {
        SCOPED_TRACE(puede ? "con Enviar Mail" : "sin Enviar Mail");
        // The assignment replaces the whole set, so the second pass keeps nothing from the first.
        // The WhatsApp entry is there in both passes, which shows that it does not open the way to
        // mail.
        UsuarioActual.entradasDelMenu = {QStringLiteral("enviarwhatsapp1")};
        if (puede)
            UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarmail1"));
        // Without clearing, the two refusals of the first pass would still be there in the second,
        // which expects none.
        mensajes.clear();
        emisores.clear();
        abiertas.clear();
        TFSolicitudABM editor;
        editor.SetConexion(&con());
        editor.Inicializar(QStringLiteral("D"), id);
        ASSERT_TRUE(editor.SolicitudEncontrada());
        EXPECT_EQ(editor.AEnviarMail->isEnabled(), puede);
        // Called directly, because a disabled action could not be triggered. This reaches the
        // check inside the method as well as the state of the button.
        editor.AEnviarMailExecute();
        EXPECT_EQ(emisores, puede ? QStringList{QStringLiteral("TFSendMail")} : QStringList{});

        TFBuscarSolicitudes buscar;
        buscar.SetConexion(&con());
        buscar.SetCodigoInmueble(QStringLiteral("DE12"));
        buscar.SetInmueble(LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble));
        buscar.AbrirTabla(CondicionSql::Neutra());
        ASSERT_EQ(buscar.qDatos->CantidadFilas(), 1);
        EXPECT_EQ(buscar.AEnviarAviso->isEnabled(), puede);
        buscar.AEnviarAvisoExecute();
        EXPECT_EQ(abiertas.size(), puede ? 1 : 0);
        const QString rehuso = Derechos::TextoSinPermisoMail();
        // Two refusals are expected without the entry: one from the editor and one from the
        // matching list.
        const QStringList esperados = puede ? QStringList{} : QStringList{rehuso, rehuso};
        EXPECT_EQ(Textos(), esperados);
    }
    // The hook refers to emisores, a local of this test, so it must not stay registered once the
    // test is over.
    Modal::Desenganchar(QStringLiteral("TFSendMail"));
}

// Opens the matching list from the property editor and checks both what the editor hands over and
// which requests are listed.
TEST_F(CoincidenciasVentanasBD, ChequearSolicitudesDesdeElEditorDelInmueble)
{
    ParametrosEmpresa.verAtributosDinamicos = true;
    ParametrosEmpresa.BuscarSolicitudesAltaInmueble = true;
    const auto casos = Casos();
    QList<int> esperadas;
    for (const CasoCoincidencia &c : casos) {
        const int id = CrearSolicitud(c);
        if (c.coincide)
            esperadas << id;
    }
    // These live outside the hook because the dialog can be read only while the hook runs.
    InmuebleParaSolicitudes recibido;
    QString codigo;
    QList<int> listadas;
    Modal::Enganchar(QStringLiteral("TFBuscarSolicitudes"), [&](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarSolicitudes &>(d);
        recibido = b.Inmueble();
        codigo = b.GetCodigoInmueble();
        for (int i = 0; i < b.qDatos->CantidadFilas(); ++i)
            listadas << b.qDatos->Valor(i, QStringLiteral("idSolicitud")).toInt();
        return int(QDialog::Rejected);
    });
    TFInmuebleABM editor;
    editor.SetConexion(&con());
    editor.Inicializar(QStringLiteral("M"), inmueble);
    editor.ABuscarSolicitudesExecute();
    EXPECT_EQ(codigo, QStringLiteral("DE12"));
    // The property's two offers, four attributes and two bedrooms must arrive complete. A lost one
    // could go unnoticed in the list if no case depended on it.
    EXPECT_EQ(recibido.ofertas.size(), 2);
    EXPECT_EQ(recibido.atributos.size(), 4);
    EXPECT_EQ(recibido.cantDormitorios, 2);
    // The list's own order is not under test. The expected ids were gathered as the requests were
    // created, so they are already in rising order.
    std::sort(listadas.begin(), listadas.end());
    EXPECT_EQ(listadas, esperadas);
}

// "Chequear solicitudes" reads the property as the editor holds it: a new
// property lists the requests its type and town meet before its bedrooms and
// operations are given, and with them the same requests as once saved and
// opened again.
TEST_F(SolicitudesVentanasBD, ChequearSolicitudesDeUnInmuebleNuevoComoDelGuardado)
{
    ParametrosEmpresa.BuscarSolicitudesAltaInmueble = true;
    const int depto = TipoInmueble("DE");
    // A flat in town 73 for rent between 300 000 and 400 000 pesos, with two
    // bedrooms and no feature asked for.
    DatosSolicitud pedido;
    // The two requests that must not match are copies of this one with a single field changed, so
    // each has one reason to be left out.
    pedido.idTipo = depto;
    pedido.idPais = 1;
    pedido.idProvincia = 1;
    pedido.idLocalidad = 73;
    pedido.idOperacion = 1;
    pedido.idMoneda = 1;
    pedido.rango = true;
    pedido.desde = "300000";
    pedido.hasta = "400000";
    pedido.dormitorios = 2;
    const int coincide = Solicitud(pedido);
    DatosSolicitud otraLocalidad = pedido;
    // Same request, but in town 74 instead of 73.
    otraLocalidad.idLocalidad = 74;
    Solicitud(otraLocalidad);
    DatosSolicitud conCochera = pedido;
    // Same request, but asking for a garage, which the new flat is not given.
    conCochera.garaje = true;
    Solicitud(conCochera);

    const int dueno = Persona(QStringLiteral("Dueño"));
    Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [dueno](QDialog &d) {
        // The dialog is accepted only if the owner was found. Otherwise it ends as cancelled and
        // the property is left without one.
        return int(dynamic_cast<TFBuscarPersona &>(d).BuscarPorId(dueno, QStringLiteral("ALL")) ? QDialog::Accepted
                                                                                                  : QDialog::Rejected);
    });
    Modal::Enganchar(QStringLiteral("TFOperacionInmuebleABM"), [](QDialog &dlg) {
        auto &d = dynamic_cast<TFOperacionInmuebleABM &>(dlg);
        d.DBLOperacion->SetKeyValue(1);
        d.DBLMoneda->SetKeyValue(1);
        // 350000 lies inside the 300000 to 400000 of the request, with the same operation and
        // currency.
        d.EPrecio->SetImporte(Importe::DesdeTexto("350000"));
        d.AAceptarExecute();
        return d.result();
    });
    QList<int> listadas;
    Modal::Enganchar(QStringLiteral("TFBuscarSolicitudes"), [&listadas](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarSolicitudes &>(d);
        // The list keeps the last opening only, so results from different steps do not add up.
        listadas.clear();
        for (int i = 0; i < b.qDatos->CantidadFilas(); ++i)
            listadas << b.qDatos->Valor(i, QStringLiteral("idSolicitud")).toInt();
        return int(QDialog::Rejected);
    });

    TFInmuebleABM nuevo;
    nuevo.SetConexion(&con());
    nuevo.Inicializar(QStringLiteral("A"), 0);
    nuevo.show();
    QApplication::setActiveWindow(&nuevo);
    // Mouse and key events are sent to real widgets below, so the window must be shown and active
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&nuevo));
    Elegir(nuevo.DBMLCBTipo, QStringLiteral("Departamento"));
    nuevo.DBEDireccion->setText(QStringLiteral("Calle 50 800"));
    nuevo.ABuscarPropietarioExecute();
    QToolButton *chequear = nullptr;
    // The button is found through the action it runs, which does not depend on its name or place
    // in the window.
    for (QToolButton *b : nuevo.findChildren<QToolButton *>())
        if (b->defaultAction() == nuevo.ABuscarSolicitudes)
            chequear = b;
    ASSERT_NE(chequear, nullptr);
    ASSERT_TRUE(chequear->isVisible());
    QTest::mouseClick(chequear, Qt::LeftButton, Qt::NoModifier, chequear->rect().center());
    // The request also asks for two bedrooms and a price, but the flat has neither yet and they do
    // not rule it out. The other town and the garage already do.
    EXPECT_EQ(listadas, QList<int>{coincide});

    nuevo.AAgregarOperacionExecute();
    ASSERT_EQ(nuevo.DMInmuebles().qOperaciones.CantidadFilas(), 1);
    // The bedrooms typed last, and "Chequear solicitudes" clicked at once.
    nuevo.SetSolapa(TFInmuebleABM::SolapaDatosPublicos);
    // The bedrooms field of the flat's feature group (the one shown).
    TTarvoFloatEdit *dormitorios = nullptr;
    // More than one feature group may have a field with this ending, so the visible one is taken.
    // That is why the page is switched first: fields on a hidden page are not visible.
    for (TTarvoFloatEdit *f : nuevo.findChildren<TTarvoFloatEdit *>())
        if (f->objectName().endsWith(QStringLiteral("_cantDormitorios")) && f->isVisible())
            dormitorios = f;
    ASSERT_NE(dormitorios, nullptr);
    dormitorios->setFocus(Qt::MouseFocusReason);
    // Typed as keys and not set by code, so the value is still in a field being edited when the
    // button is clicked.
    QTest::keyClicks(dormitorios, QStringLiteral("2"));
    // Emptied before the click, so that a list that fails to open shows up as a difference and not
    // as the earlier result.
    listadas.clear();
    // By default a tool button takes focus with Tab and not with a click, so the click alone need
    // not make the field hand over its value. The "2" has to count all the same.
    QTest::mouseClick(chequear, Qt::LeftButton, Qt::NoModifier, chequear->rect().center());
    EXPECT_EQ(listadas, QList<int>{coincide});

    nuevo.AAceptarExecute();
    // On failure the messages shown by the editor are printed, as they tell why it did not save.
    ASSERT_EQ(nuevo.result(), QDialog::Accepted) << Textos().join('|').toStdString();
    TFInmuebleABM guardado;
    guardado.SetConexion(&con());
    // A second editor reads the property from the database, so what follows does not depend on
    // what the first one still holds.
    guardado.Inicializar(QStringLiteral("M"), nuevo.GetIdInmueble());
    EXPECT_EQ(LeerEntero(guardado.DMInmuebles().qInmueble, QStringLiteral("cantDormitorios"), 0), 2);
    listadas.clear();
    guardado.ABuscarSolicitudesExecute();
    EXPECT_EQ(listadas, QList<int>{coincide});
}

// ------------------------------------------------------------ attribute dialog

TEST_F(SolicitudesVentanasBD, AtributosSoloDeLaAgenciaEmpezandoPorElPrimero)
{
    // Definition 1 belongs to this other agency, so a dialog that simply started at number 1 would
    // offer a definition it must not show.
    const int otra = OtraEmpresa();
    Atributo(1, QStringLiteral("Ajeno de otra agencia"), 1, otra);
    Atributo(2, QStringLiteral("Vista"), 1);
    Atributo(3, QStringLiteral("Apto crédito"), 4);

    TFAtributoDinamicoDeSolicitudABM d;
    d.SetConexion(&con());
    d.Inicializar(QStringLiteral("A"));
    QStringList listados;
    for (int i = 0; i < d.DBLAtributo->count(); ++i)
        listados << d.DBLAtributo->itemText(i);
    EXPECT_EQ(listados, (QStringList{QStringLiteral("Apto crédito"), QStringLiteral("Vista")}));
    // The first of the agency's (by name), not definition 1.
    EXPECT_EQ(d.DBLAtributo->KeyValue().toInt(), 3);
    // The definition made with 4 shows the page at index 3, whose yes/no buttons start on yes.
    EXPECT_EQ(d.PCValores->currentIndex(), 3);
    EXPECT_TRUE(d.PCValores->RBSi->isChecked());
    // Choosing no, against the preset yes, shows that the value returned comes from the button.
    d.PCValores->RBNo->setChecked(true);
    d.AAceptarExecute();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.GetAtributo().GetValorBoolean());

    // A text must be given.
    TFAtributoDinamicoDeSolicitudABM t;
    t.SetConexion(&con());
    t.Inicializar(QStringLiteral("A"));
    // Choosing "Vista" moves from the yes/no attribute to one with a text, which is left empty so
    // that accepting is refused.
    Elegir(t.DBLAtributo, QStringLiteral("Vista"));
    t.AAceptarExecute();
    EXPECT_NE(t.result(), QDialog::Accepted);
    EXPECT_TRUE(Textos().contains(QStringLiteral("Por favor complete los campos obligatorios")));

    // An agency without definitions: nothing chosen, nothing accepted.
    con().Modificar("DELETE FROM AtributosDinamicos WHERE idEmpresa = :e", {{"e", idEmpresa}});
    TFAtributoDinamicoDeSolicitudABM v;
    v.SetConexion(&con());
    v.Inicializar(QStringLiteral("A"));
    EXPECT_EQ(v.DBLAtributo->count(), 0);
    // With no definition to choose from, the dialog stays on the page at index 6, and accepting is
    // refused.
    EXPECT_EQ(v.PCValores->currentIndex(), 6);
    v.AAceptarExecute();
    EXPECT_NE(v.result(), QDialog::Accepted);
}

// ------------------------------------------------------------ editor

TEST_F(SolicitudesVentanasBD, NuevaSolicitudDesdeElEditorConSusDialogos)
{
    Atributo(1, QStringLiteral("Vista"), 1);
    Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [this](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarPersona &>(d);
        return b.BuscarPorId(solicitante, QStringLiteral("ALL")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    Modal::Enganchar(QStringLiteral("TFAtributoDinamicoDeSolicitudABM"), [](QDialog &d) {
        auto &a = dynamic_cast<TFAtributoDinamicoDeSolicitudABM &>(d);
        // "Vista" is the agency's only definition, so the dialog already has it chosen and shows
        // its text field.
        a.PCValores->ETexto->setText(QStringLiteral("Al río"));
        a.AAceptarExecute();
        return a.result();
    });
    Modal::Enganchar(QStringLiteral("TFSeguimientoDeSolicitudABM"), [](QDialog &d) {
        auto &s = dynamic_cast<TFSeguimientoDeSolicitudABM &>(d);
        // Refused for lack of a detail, with a message. The dialog stays usable, and the second
        // accept below goes through, so one opening covers both.
        s.AAceptarExecute(); // no detail
        s.MDetalle->setPlainText(QStringLiteral("Pidió fotos"));
        s.CBAlarma->setChecked(true);
        s.AAceptarExecute();
        return s.result();
    });

    TFSolicitudABM e;
    e.SetConexion(&con());
    e.Inicializar(QStringLiteral("A"), 0);
    EXPECT_EQ(e.Panel3->text(), QStringLiteral("Nueva Solicitud"));
    // A new request starts with town 73, while its type is still undefined and no applicant is
    // shown.
    EXPECT_EQ(e.DBLLocalidad->KeyValue().toInt(), 73);
    EXPECT_EQ(e.DBLTipo->Texto(), QStringLiteral(" -- SIN DEFINIR --"));
    EXPECT_TRUE(e.CBActiva->isChecked());
    EXPECT_EQ(e.LNombre->text(), QStringLiteral("......................................................."));
    EXPECT_FALSE(e.PCSolapas->isTabVisible(e.PCSolapas->indexOf(e.TSComodidades)));

    // Both missing items are reported by the same attempt, so the user sees them together.
    e.AAceptarExecute();
    EXPECT_NE(e.result(), QDialog::Accepted);
    EXPECT_TRUE(Textos().contains(QStringLiteral("- Debe indicar el solicitante.")));
    EXPECT_TRUE(Textos().contains(QStringLiteral("- Debe indicar el tipo de inmueble solicitado.")));

    e.ABuscarSolicitanteExecute();
    EXPECT_EQ(e.LNombre->text(), QStringLiteral("Julia Sosa"));
    EXPECT_EQ(e.ESolicitante->text(), QString::number(solicitante));
    Elegir(e.DBLTipo, QStringLiteral("Departamento"));
    Elegir(e.DBLOperacion, QStringLiteral("Alquiler"));
    e.CBRangoPrecios->setChecked(true);
    // The range is entered upside down on purpose, 300000 to 200000, and is put right after the
    // save has been refused.
    e.EPrecioDesde->SetImporte(Importe::DesdeEntero(300000));
    e.EPrecioHasta->SetImporte(Importe::DesdeEntero(200000));
    e.AAgregarAtributoExecute();
    e.AAgregarSeguimientoExecute();
    EXPECT_TRUE(Textos().contains(QStringLiteral("- Falta indicar el detalle del seguimiento.")));
    // The refused first accept left no row: there is one follow-up, not two.
    ASSERT_EQ(e.Dm().qSeguimientos.CantidadFilas(), 1);

    // Both lists are cleared because Textos joins them. The single text counted below is then the
    // one about the range.
    mensajes.clear();
    reportes.clear();
    e.AAceptarExecute();
    EXPECT_NE(e.result(), QDialog::Accepted); // the range is reversed
    EXPECT_EQ(Textos().size(), 1);
    e.EPrecioHasta->SetImporte(Importe::DesdeEntero(400000));
    e.AAceptarExecute();
    ASSERT_EQ(e.result(), QDialog::Accepted);
    const int id = e.Dm().IdSolicitud();
    // Contar returns the number its query selects, so it serves to read a column as well as to
    // count rows.
    EXPECT_EQ(Contar("SELECT idOperacion FROM SL_Solicitudes WHERE idSolicitud = :i", {{"i", id}}), 1);
    EXPECT_EQ(Contar("SELECT rangoDePrecios FROM SL_Solicitudes WHERE idSolicitud = :i", {{"i", id}}), 1);
    // The alarm was ticked and the days left alone, so the dialog's starting value of 7 is stored.
    EXPECT_EQ(Contar("SELECT diasRecordatorio FROM SL_SeguimientosDeSolicitud WHERE idSolicitud = :i", {{"i", id}}), 7);
    // The attribute was added before the request had a number, so finding it by that number shows
    // it was tied to the new request when saved.
    EXPECT_EQ(con().Escalar("SELECT valorTexto FROM SL_AtributosDinamicosDeSolicitud WHERE idSolicitud = :i",
                            {{"i", id}})
                  .toString(),
              QStringLiteral("Al río"));

    // Clearing the applicant's number clears the five texts.
    TFSolicitudABM m;
    m.SetConexion(&con());
    m.Inicializar(QStringLiteral("M"), id);
    EXPECT_EQ(m.LNombre->text(), QStringLiteral("Julia Sosa"));
    EXPECT_TRUE(m.CBRangoPrecios->isChecked());
    m.ESolicitante->clear();
    // The field was emptied from code, so the search is called by hand. An empty number means no
    // applicant, and the module then holds 0.
    m.BuscarSolicitantePorId();
    for (QLabel *l : {m.LNombre, m.LDireccion, m.LTelefonos, m.LEmail, m.LCelular})
        EXPECT_EQ(l->text(), QStringLiteral("......................................................."));
    EXPECT_EQ(m.Dm().IdSolicitante(), 0);
}

// A save that fails in the database leaves no request behind, and the same editor can save once
// the cause is removed.
TEST_F(SolicitudesVentanasBD, GrabacionFallidaDejaElEditorAbiertoYReintentable)
{
    Atributo(1, QStringLiteral("Pileta"), 4);
    Modal::Enganchar(QStringLiteral("TFAtributoDinamicoDeSolicitudABM"), [](QDialog &d) {
        auto &a = dynamic_cast<TFAtributoDinamicoDeSolicitudABM &>(d);
        a.AAceptarExecute();
        return a.result();
    });
    TFSolicitudABM e;
    e.SetConexion(&con());
    e.Inicializar(QStringLiteral("A"), 0);
    e.Dm().AsignarSolicitante(solicitante);
    Elegir(e.DBLTipo, QStringLiteral("Casa"));
    e.AAgregarAtributoExecute();
    ASSERT_EQ(e.Dm().qAtributos.CantidadFilas(), 1);
    // The editor already holds an attribute of this definition. With the definition gone, the save
    // fails part way, after the checks on the fields have passed.
    con().Modificar("DELETE FROM AtributosDinamicos");

    e.AAceptarExecute();
    EXPECT_NE(e.result(), QDialog::Accepted);
    EXPECT_TRUE(Textos().join('\n').contains(QStringLiteral("No se pudo realizar la operación.")));
    // The request is not left without its attribute: nothing of the failed save remains.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_Solicitudes"), 0);
    EXPECT_EQ(e.DBLTipo->Texto(), QStringLiteral("Casa")); // what was typed stays

    // The delete action works on the selected row, so the row is selected first.
    e.DBGAtributos->selectRow(0);
    e.AEliminarAtributoExecute();
    e.AAceptarExecute();
    ASSERT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_Solicitudes"), 1);
}

// The list's new follow-up action opens the request editor, which then opens the follow-up dialog
// by itself. The two hooks play both windows, and the counter shows that the dialog appears just
// once.
TEST_F(SolicitudesVentanasBD, NuevoSeguimientoDesdeLaListaAbreElDialogoUnaVez)
{
    DatosSolicitud d;
    d.idTipo = TipoInmueble("DE");
    const int id = Solicitud(d);
    int vecesDialogo = 0;
    Modal::Enganchar(QStringLiteral("TFSeguimientoDeSolicitudABM"), [&vecesDialogo](QDialog &d) {
        ++vecesDialogo;
        auto &s = dynamic_cast<TFSeguimientoDeSolicitudABM &>(d);
        EXPECT_EQ(s.Panel3->text(), QStringLiteral("Nuevo Seguimiento"));
        s.MDetalle->setPlainText(QStringLiteral("Llamar el lunes"));
        s.AAceptarExecute();
        return s.result();
    });
    QString paginaAlVolver;
    Modal::Enganchar(QStringLiteral("TFSolicitudABM"), [&paginaAlVolver](QDialog &d) {
        auto &e = dynamic_cast<TFSolicitudABM &>(d);
        // The hook stands in for the dialog's own event loop, so queued calls run only when events
        // are processed here. The second pass gives anything queued during the first a chance to
        // run, such as a repeated opening.
        QCoreApplication::processEvents(); // the window is up: its queued "Agregar" runs
        QCoreApplication::processEvents();
        // Read inside the hook, while the editor is open, after the follow-up dialog has closed.
        paginaAlVolver = e.PCSolapas->tabText(e.PCSolapas->currentIndex());
        e.AAceptarExecute();
        EXPECT_EQ(e.result(), QDialog::Accepted);
        return e.result();
    });
    TFSolicitudesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished(); // the list is built and opened
    ASSERT_TRUE(lista.HayFilas());
    lista.ANuevoSeguimientoExecute();
    EXPECT_EQ(vecesDialogo, 1);
    EXPECT_EQ(paginaAlVolver, QStringLiteral("Seguimientos"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud WHERE idSolicitud = :i", {{"i", id}}), 1);
}

TEST_F(SolicitudesVentanasBD, SeguimientoConYSinAlarmaEInmueble)
{
    // The default data gives this property the code DE12, which is used below.
    const int casa = Inmueble(Persona(QStringLiteral("Dueño")), DatosInmueble{});
    // The search is answered as cancelled, so the unknown code below does not leave a dialog
    // waiting.
    Modal::Enganchar(QStringLiteral("TFBuscarInmueble"), [](QDialog &) { return int(QDialog::Rejected); });
    TFSeguimientoDeSolicitudABM s;
    s.SetConexion(&con());
    s.Inicializar(QStringLiteral("A"));
    EXPECT_EQ(s.DBLUsuario->KeyValue().toInt(), idUsuario);
    EXPECT_EQ(s.DBLEstado->KeyValue().toInt(), 1);
    EXPECT_EQ(s.SEDias->value(), 7);
    EXPECT_TRUE(s.GBRecordatorio->isHidden());
    // The days show 7 but count as 0 until the alarm is ticked: 0 is how a follow-up says it has
    // no reminder.
    EXPECT_EQ(s.GetDiasRecordatorio(), 0);
    s.CBAlarma->setChecked(true);
    EXPECT_EQ(s.GetDiasRecordatorio(), 7);
    s.SEDias->setValue(15);
    EXPECT_EQ(s.GetDiasRecordatorio(), 15);

    // The spaces around the code are ignored when the property is looked up.
    s.SetCodigoInmueble(QStringLiteral(" DE12 "));
    EXPECT_TRUE(s.TieneInmueble());
    EXPECT_EQ(s.GetIdInmueble(), casa);
    EXPECT_TRUE(s.LInmueble->text().contains(QStringLiteral("DE12")));
    // A code that is not there opens the search; cancelling it leaves no property.
    s.ECodigoInmueble->setText(QStringLiteral("XX9"));
    // The property found before must be dropped too, or the follow-up would keep DE12 under a code
    // that was not found.
    s.BuscarInmueblePorCodigo();
    EXPECT_FALSE(s.TieneInmueble());
    EXPECT_TRUE(s.LInmueble->text().isEmpty());
    EXPECT_EQ(s.GetSeguimiento().codigoInmueble, QString());
}

// ------------------------------------------------------------ alarms

TEST_F(SolicitudesVentanasBD, AlarmasDelDiaYDesactivar)
{
    const int id = Solicitud();
    // Dated seven days ago with a reminder after seven, so it falls due today. The next one is
    // dated a week ahead and falls due in fourteen days.
    const int seguimiento = Seguimiento(id, Reloj::Hoy().addDays(-7), idUsuario, 7);
    Seguimiento(id, Reloj::Hoy().addDays(7), idUsuario, 7); // future: not due

    TFAlarmasActivasSeguimientos a;
    a.SetConexion(&con());
    a.Inicializar();
    ASSERT_TRUE(a.HayAlarmas());
    EXPECT_EQ(a.qAlarmas.CantidadFilas(), 1);
    EXPECT_FALSE(a.LAviso->isHidden());
    EXPECT_TRUE(a.AImprimir->isEnabled());
    // The print takes its rows from the window's own dataset, so it shows the same alarms as the
    // grid.
    TFImpresionAlarmasActivasSeguimientos impresion(a.qAlarmas);
    const QStringList impreso = TextosDe(impresion.Maquetar());
    EXPECT_TRUE(impreso.contains(QStringLiteral("Alarmas Activas de Seguimientos")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("Julia Sosa")));

    // Without the right to modify requests the action is off and refused.
    Derechos(true, false, true);
    // The window is set up again so that the action takes its state from the changed rights.
    a.Inicializar();
    EXPECT_FALSE(a.ADesactivarAlarma->isEnabled());
    // The answer is yes beforehand, so a question asked despite the missing right would switch the
    // alarm off and show in the next check.
    Responder(ServicioMensajes::Si);
    a.ADesactivarAlarmaExecute();
    EXPECT_TRUE(a.HayAlarmas());
    Derechos(true, true, true);

    // Answering no must leave the alarm as it was. The same action is then repeated with yes.
    Responder(ServicioMensajes::No);
    a.ADesactivarAlarmaExecute();
    EXPECT_TRUE(a.HayAlarmas());
    Responder(ServicioMensajes::Si);
    a.ADesactivarAlarmaExecute();
    EXPECT_TRUE(Textos().contains(QStringLiteral("¿Confirma DESACTIVAR la alarma seleccionada?")));
    // The other follow-up is not due, so with this one switched off no alarm is left and the grid
    // is hidden.
    EXPECT_FALSE(a.HayAlarmas());
    EXPECT_TRUE(a.DBSG->isHidden());
    // Switching an alarm off sets its reminder days from 7 to 0.
    EXPECT_EQ(Contar("SELECT diasRecordatorio FROM SL_SeguimientosDeSolicitud WHERE idSeguimiento = :s",
                     {{"s", seguimiento}}),
              0);
}

// ------------------------------------------------------------ list and prints

TEST_F(SolicitudesVentanasBD, ListaEliminaConTodoYMuestraInactivas)
{
    // This request gets an attribute and a follow-up, so that deleting it has rows of both kinds
    // to take along.
    const int id = Solicitud();
    AtributoSolicitud(id, Atributo(1, QStringLiteral("Apto"), 4), 4, 1);
    Seguimiento(id, Reloj::Hoy(), idUsuario, 3);
    DatosSolicitud d;
    d.activa = false;
    Solicitud(d);

    TFSolicitudesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    // The list opens with active requests only. Clearing the box brings in the inactive one.
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);
    lista.CBSoloActivas->setChecked(false);
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 2);

    // The delete acts on the current row, and the list has just been read again, so the row is
    // looked up by its number.
    ASSERT_TRUE(lista.QTabla->Localizar(QStringLiteral("idSolicitud"), id));
    Responder(ServicioMensajes::Si);
    lista.AEliminarExecute();
    EXPECT_TRUE(Textos().contains(QStringLiteral("Se eliminó correctamente el Item.")));
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);
    // The whole tables are counted: the deleted request had the only rows in them.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_AtributosDinamicosDeSolicitud"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud"), 0);
}

TEST_F(SolicitudesVentanasBD, ImpresionesDeUnaSolicitudYDelPeriodo)
{
    const int casa = Inmueble(Persona(QStringLiteral("Dueño")), DatosInmueble{});
    const int id = Solicitud();
    AtributoSolicitud(id, Atributo(1, QStringLiteral("Apto crédito"), 4), 4, 1);
    // The follow-up names the property, whose code must then appear on the print, and has 0
    // reminder days, so no alarm.
    Seguimiento(id, QDate(2024, 6, 2), idUsuario, 0, casa, QStringLiteral("Vio el departamento"));
    DatosSolicitud sinNada;
    sinNada.fecha = QDate(2024, 5, 20);
    Solicitud(sinNada);

    TFImpresionSolicitud una;
    // The second argument decides whether follow-ups are printed. The same request is loaded with
    // false further down.
    una.CargarSolicitud(id, true, &con());
    una.SetSolicitante(QStringLiteral("Julia Sosa"), QStringLiteral("Mitre 10"), QString(), QString());
    QStringList t = TextosDe(una.Maquetar());
    EXPECT_TRUE(t.contains(QStringLiteral("Solicitud de Inmueble")));
    EXPECT_TRUE(t.contains(QStringLiteral("Características especiales del inmueble")));
    EXPECT_TRUE(t.contains(QStringLiteral("Apto crédito")));
    // The yes/no attribute was stored as 1 and is printed as a word.
    EXPECT_TRUE(t.contains(QStringLiteral("Si")));
    EXPECT_TRUE(t.contains(QStringLiteral("Seguimientos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Vio el departamento")));
    // The code is part of a longer text, so the texts are joined before looking for it.
    EXPECT_TRUE(t.join('|').contains(QStringLiteral("( DE12 )")));

    TFImpresionSolicitud sinSeguimientos;
    sinSeguimientos.CargarSolicitud(id, false, &con());
    t = TextosDe(sinSeguimientos.Maquetar());
    EXPECT_FALSE(t.contains(QStringLiteral("Seguimientos")));
    EXPECT_FALSE(t.contains(QStringLiteral("Vio el departamento")));

    TFImpresionSolicitudes periodo;
    // The period takes in both requests, of 20 May and 1 June.
    periodo.Inicializar(true, QDate(2024, 5, 1), QDate(2024, 6, 30), &con());
    t = TextosDe(periodo.Maquetar());
    EXPECT_TRUE(t.contains(QStringLiteral("01/06/2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("20/05/2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("Vio el departamento")));
    // Both requests belong to the same applicant, so the name appears once for each.
    EXPECT_EQ(t.count(QStringLiteral("Julia Sosa")), 2);
    TFImpresionSolicitudes junio;
    junio.Inicializar(true, QDate(2024, 6, 1), QDate(2024, 6, 30), &con());
    // Starting the period on 1 June leaves out the request of 20 May.
    EXPECT_FALSE(TextosDe(junio.Maquetar()).contains(QStringLiteral("20/05/2024")));
}

// The request prints and the follow-up alarms, with the longest values
// their rows hold, print no text into another, across a line or out of
// their boxes.
TEST_F(SolicitudesVentanasBD, ImpresionesSinTextosQueChoquenConLosValoresMasLargos)
{
    using namespace ValoresLargos;
    // The long values are written to the tables because the prints that load from the database
    // take them from there.
    con().Modificar("UPDATE Personas SET Nombre = :n, celular = :c, Telefonos = :t WHERE idPersona = :p",
                    {{"n", kNombre}, {"c", kTelefonos}, {"t", kTelefonos}, {"p", solicitante}});
    con().Modificar("UPDATE Usuarios SET Nombre = :n WHERE idUsuario = :u", {{"n", kNombre}, {"u", idUsuario}});
    DatosInmueble casa;
    casa.direccion = kDireccion;
    const int inmueble = Inmueble(Persona(QStringLiteral("Dueño")), casa);
    DatosSolicitud d;
    d.idOperacion = 8;
    const int id = Solicitud(d);
    AtributoSolicitud(id, Atributo(1, QStringLiteral("Distancia máxima a la estación de trenes"), 1),
                      1, QStringLiteral("Cerca de las escuelas y del centro comercial"));
    const int seguimiento = Seguimiento(id, kFecha, idUsuario, 0, inmueble, kDescripcion);
    // The answer is filled in as well, so the follow-up prints two long texts and not just its
    // detail.
    con().Modificar("UPDATE SL_SeguimientosDeSolicitud SET respuesta = :r, idEstado = 4 WHERE idSeguimiento = :s",
                    {{"r", kDescripcion}, {"s", seguimiento}});

    Revisar({
        {"Solicitud de Inmueble",
         [&] {
             TFImpresionSolicitud r;
             r.CargarSolicitud(id, true, &con());
             r.SetFecha(kFecha);
             r.SetSolicitante(kNombre, kDireccion, kEmail, kTelefonos);
             // The characteristics are given straight to the print, so their length does not
             // depend on the names in the tables.
             r.SetCaracteristicas(QStringLiteral("Departamento de pasillo"), QStringLiteral("Argentina"),
                                  QStringLiteral("Alquiler temporario"), kLocalidad,
                                  QStringLiteral("Tierra del Fuego, Antártida e Islas del Atlántico Sur"));
             r.SetDetalles(kVariasLineas);
             return r.Maquetar();
         }},
        {"Solicitudes",
         [&] {
             TFImpresionSolicitudes r;
             // The request saved above is found in the table, within a period of one year that
             // ends on kFecha.
             r.Inicializar(false, kFecha.addYears(-1), kFecha, &con());
             return r.Maquetar();
         }},
        {"Alarmas Activas de Seguimientos",
         [&] {
             // The print refers to this dataset, so it is declared first and destroyed after the
             // print.
             Dataset ds;
             TFImpresionAlarmasActivasSeguimientos r(ds);
             // The row is made up here under the field names the print reads, so no due alarm has
             // to exist in the database.
             return ConFilas(r, ds,
                             {{"fecha", kFecha}, {"Solicitante", kNombre}, {"detalle", kVariasLineas},
                              {"Inmueble", "( DE12345 )" + kDireccion}, {"Nombre", kNombre}});
         }},
    });
}

} // namespace
