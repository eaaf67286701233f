/*
 * Drives the request module against a test database, from an empty new request through saving,
 * reopening and deleting to the list query. A test gets a module in add mode from Nueva(), fills
 * its datasets in memory, calls GrabarSolicitud and then reads the tables back, so it checks what
 * was written and not just what the module holds. A module is prepared in the order SetConexion,
 * SetModo, AbrirSolicitud, with NuevaSolicitud last when it is for a new request. Refusals arrive
 * as exceptions, and several tests then look in the tables for leftovers.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "agenda/ApoyoSolicitudes.h"

#include "FrameWork/functions/FiltroBusqueda.h"
#include "agenda/engine/SolicitudDatos.h"
#include "agenda/engine/SolicitudesLista.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"

#include <gtest/gtest.h>

namespace {

class SolicitudDatosBD : public BaseSolicitudesBD
{
protected:
    void SetUp() override
    {
        BaseSolicitudesBD::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked for here; the inserts below need the connection it prepares.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The tests refer to these definitions by number: 1 is of type 1 and takes text, 2 is of
        // type 4 and takes yes or no.
        Atributo(1, QStringLiteral("Vista"), 1);
        Atributo(2, QStringLiteral("Apto crédito"), 4);
    }

    std::unique_ptr<TFDMSolicitudABM> Nueva()
    {
        auto dm = std::make_unique<TFDMSolicitudABM>(Ctx());
        dm->SetConexion(&con());
        dm->SetModo(QStringLiteral("A"), 0);
        // The id -1 matches no stored request; the defaults come from NuevaSolicitud, and Validar
        // still reports the solicitante and the type as missing until a test sets them.
        dm->AbrirSolicitud(-1);
        dm->NuevaSolicitud(Reloj::Hoy());
        return dm;
    }

    static TAtributoDinamicoDeSolicitud Valor(Conexion &c, int idAtributo, const QVariant &v)
    {
        // The definition is looked up by id through the connection, so this must run while it is
        // still stored. The retry test depends on that: it builds its value first and deletes the
        // definition afterwards.
        TAtributoDinamicoDeSolicitud a;
        a.SetAtributoDinamico(TAtributoDinamico(idAtributo, &c));
        // Type 1 goes in as text and any other type as a boolean, so a fixture attribute of a
        // third kind needs its own branch here.
        if (a.GetAtributoDinamico().GetTipoDeAtributo().GetIdTipoAtributo() == 1)
            a.SetValorTexto(v.toString());
        else
            a.SetValorBoolean(v.toBool());
        return a;
    }

    SeguimientoSolicitud UnSeguimiento(int dias = 0) const
    {
        // The property is not set, and the saving test relies on that when it looks for NULL in
        // idInmueble.
        SeguimientoSolicitud s;
        s.fecha = Reloj::Hoy();
        s.detalle = QStringLiteral("Visitó la oficina");
        s.idUsuario = idUsuario;
        s.idEstado = 1;
        s.diasRecordatorio = dias;
        return s;
    }
};

TEST_F(SolicitudDatosBD, NuevaConValoresDeLaAgenciaYValidacion)
{
    auto dm = Nueva();
    const Dataset &s = dm->qSolicitud;
    EXPECT_EQ(s.Valor("idPais").toInt(), 1);
    EXPECT_EQ(s.Valor("idProvincia").toInt(), 1);
    EXPECT_EQ(s.Valor("idLocalidad").toInt(), 73);
    // The first type starts at -1, which Validar reports as missing further down; the second
    // starts at -2, which it accepts.
    EXPECT_EQ(s.Valor("idTipoInmueble").toInt(), -1);
    EXPECT_EQ(s.Valor("idTipoInmueble2").toInt(), -2);
    EXPECT_EQ(s.Valor("idOperacion").toInt(), -1);
    EXPECT_EQ(s.Valor("activa").toInt(), 1);
    EXPECT_EQ(dm->qTipos.Valor(0, "Nombre").toString(), QStringLiteral(" -- SIN DEFINIR --"));
    EXPECT_EQ(dm->qOperaciones.Valor(1, "idOperacion").toInt(), -2);

    // Both messages come back from one call instead of the first one stopping the check, and the
    // comparison also fixes their order.
    EXPECT_EQ(dm->Validar(false, {}, {}), (QStringList{QStringLiteral("- Debe indicar el solicitante."),
                                                       QStringLiteral("- Debe indicar el tipo de inmueble solicitado.")}));
    dm->AsignarSolicitante(solicitante);
    dm->qSolicitud.SetValor("idTipoInmueble", TipoInmueble("DE"));
    EXPECT_TRUE(dm->Validar(false, {}, {}).isEmpty());
    // The first amount is the upper limit and the second the lower one: the saving test finds the
    // first in precioHasta. Here 10 as the upper limit lies below 20, which gives one message.
    EXPECT_EQ(dm->Validar(true, Importe::DesdeEntero(10), Importe::DesdeEntero(20)).size(), 1);
    // Saving validates by itself, so a caller that skips Validar gets an exception and no row is
    // written.
    EXPECT_THROW(dm->GrabarSolicitud(true, Importe::DesdeEntero(10), Importe::DesdeEntero(20), Reloj::Hoy(), UnaClave()),
                 ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_Solicitudes"), 0);
}

TEST_F(SolicitudDatosBD, GrabaTodoBajoLaClaveNuevaYUnSeguimientoSinInmuebleNoGuardaInmueble)
{
    auto dm = Nueva();
    dm->AsignarSolicitante(solicitante);
    dm->qSolicitud.SetValor("idTipoInmueble", TipoInmueble("DE"));
    dm->AgregarAtributoDinamico(Valor(con(), 1, QStringLiteral("Al río")));
    dm->AgregarAtributoDinamico(Valor(con(), 2, true));
    dm->AgregarSeguimiento(UnSeguimiento(7));
    // Rows keep the order in which they were added, so attribute 1 is row 0 and attribute 2 is row
    // 1. The boolean true is shown as "Si".
    EXPECT_EQ(dm->qAtributos.Valor(0, "Valor").toString(), QStringLiteral("Al río"));
    EXPECT_EQ(dm->qAtributos.Valor(1, "Valor").toString(), QStringLiteral("Si"));

    const int id = dm->GrabarSolicitud(true, Importe::DesdeEntero(200000), Importe::DesdeEntero(100000),
                                       QDate(2024, 6, 3), UnaClave());
    EXPECT_GT(id, 0);
    EXPECT_EQ(dm->GetModo(), QStringLiteral("M"));
    const Parametros p{{"i", id}};
    // The rows were added before the request had a key; finding them under the new id shows that
    // the save hands the generated key on to them.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_AtributosDinamicosDeSolicitud WHERE idSolicitud = :i", p), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud WHERE idSolicitud = :i AND idInmueble IS NULL"
                     " AND diasRecordatorio = 7",
                     p),
              1);
    EXPECT_EQ(con().Escalar("SELECT fecha FROM SL_Solicitudes WHERE idSolicitud = :i", p).toDate(), QDate(2024, 6, 3));
    // The price is stored in ten-thousandths: 200000 * 10000 = 2000000000. That still fits a
    // 32-bit int, whose maximum is 2147483647; from 214749 upwards this product would overflow.
    EXPECT_EQ(Contar("SELECT precioHasta FROM SL_Solicitudes WHERE idSolicitud = :i", p), 200000 * 10000);
    EXPECT_EQ(Contar("SELECT idUsuario FROM SL_Solicitudes WHERE idSolicitud = :i", p), idUsuario);
    EXPECT_EQ(con().Escalar("SELECT estado FROM SL_Solicitudes WHERE idSolicitud = :i", p).toString(), "A");
    EXPECT_FALSE(dm->qSolicitud.HayCambios());

    // Opened again and changed: a follow-up goes, the request stays one row.
    TFDMSolicitudABM m(Ctx());
    m.SetConexion(&con());
    m.SetModo(QStringLiteral("M"), id);
    m.AbrirSolicitud(id);
    // LeerSeguimiento and EliminarSeguimiento work on the current row, so the test stops here if
    // the reopened list does not hold it.
    ASSERT_EQ(m.qSeguimientos.CantidadFilas(), 1);
    // UnSeguimiento gave only the ids of user and state, so both names come from reading the
    // request back.
    EXPECT_EQ(m.LeerSeguimiento().nombreUsuario, QStringLiteral("Ana Operadora"));
    EXPECT_EQ(m.LeerSeguimiento().descEstado, QStringLiteral("Pendiente"));
    m.EliminarSeguimiento();
    m.qSolicitud.SetValor("activa", 0);
    // The follow-up removed above was gone only from the module's dataset; its delete reaches the
    // table with this save. In mode M the id that comes back is the existing one.
    EXPECT_EQ(m.GrabarSolicitud(false, {}, {}, QDate(2024, 6, 3), UnaClave()), id);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_Solicitudes"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud"), 0);
    EXPECT_EQ(Contar("SELECT activa FROM SL_Solicitudes WHERE idSolicitud = :i", p), 0);
}

TEST_F(SolicitudDatosBD, GrabacionFallidaSePuedeReintentar)
{
    auto dm = Nueva();
    dm->AsignarSolicitante(solicitante);
    dm->qSolicitud.SetValor("idTipoInmueble", TipoInmueble("DE"));
    dm->AgregarAtributoDinamico(Valor(con(), 1, QStringLiteral("Al río")));
    const int tercero = Atributo(3, QStringLiteral("Pileta"), 4);
    dm->AgregarAtributoDinamico(Valor(con(), tercero, true));
    dm->AgregarSeguimiento(UnSeguimiento());
    // Another desk removes a definition the request wants before it is saved:
    // the request itself is written first, then the attribute fails.
    con().Modificar("DELETE FROM AtributosDinamicos WHERE idAtributoDinamico = 3");

    EXPECT_THROW(dm->GrabarSolicitud(false, {}, {}, Reloj::Hoy(), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_Solicitudes"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_AtributosDinamicosDeSolicitud"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud"), 0);
    // The mode must fall back to adding and the changes must stay pending. In mode M the retry
    // would try to update a row that was rolled back, and without pending changes it would have
    // nothing to write.
    EXPECT_EQ(dm->GetModo(), QStringLiteral("A"));
    EXPECT_TRUE(dm->qSolicitud.HayCambios());

    // The user takes the attribute out and saves again: everything once.
    ASSERT_TRUE(dm->qAtributos.Localizar("idAtributoDinamico", 3));
    // Removes the current row, which Localizar has just placed on attribute 3.
    dm->EliminarAtributoDinamico();
    // Two attributes less the one taken out leaves one. Anything kept from the failed attempt
    // would show up here as a second request or a repeated follow-up.
    const int id = dm->GrabarSolicitud(false, {}, {}, Reloj::Hoy(), UnaClave());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_Solicitudes"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_AtributosDinamicosDeSolicitud WHERE idSolicitud = :i", {{"i", id}}), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud WHERE idSolicitud = :i", {{"i", id}}), 1);
}

TEST_F(SolicitudDatosBD, DerechosDeAltaYModificacion)
{
    // Built before the right is taken away, so its context still allows adding. sinAlta takes its
    // context afterwards and is refused, although both hold the same data.
    auto dm = Nueva();
    dm->AsignarSolicitante(solicitante);
    dm->qSolicitud.SetValor("idTipoInmueble", TipoInmueble("DE"));
    UsuarioActual.permiteAlta = false;
    TFDMSolicitudABM sinAlta(Ctx());
    sinAlta.SetConexion(&con());
    sinAlta.SetModo(QStringLiteral("A"), 0);
    sinAlta.AbrirSolicitud(-1);
    sinAlta.NuevaSolicitud(Reloj::Hoy());
    sinAlta.AsignarSolicitante(solicitante);
    sinAlta.qSolicitud.SetValor("idTipoInmueble", TipoInmueble("DE"));
    EXPECT_THROW(sinAlta.GrabarSolicitud(false, {}, {}, Reloj::Hoy(), UnaClave()), ErrorVardelia);
    // The context the module was given decides, not the session's later state.
    const int id = dm->GrabarSolicitud(false, {}, {}, Reloj::Hoy(), UnaClave());
    EXPECT_GT(id, 0);

    ContextoDeTrabajo soloLectura = Ctx();
    // The flag is set on a copy of the context and not on the session, so only the module built
    // from it becomes read-only.
    soloLectura.soloLectura = true;
    TFDMSolicitudABM m(soloLectura);
    m.SetConexion(&con());
    m.SetModo(QStringLiteral("M"), id);
    m.AbrirSolicitud(id);
    m.qSolicitud.SetValor("activa", 0);
    EXPECT_THROW(m.GrabarSolicitud(false, {}, {}, Reloj::Hoy(), UnaClave()), ErrorVardelia);
    // A single request exists at this point, so the query needs no id.
    EXPECT_EQ(Contar("SELECT activa FROM SL_Solicitudes"), 1);

    // Another agency's request does not open.
    TFDMSolicitudABM ajena(Ctx());
    ajena.SetConexion(&con());
    DatosSolicitud d;
    d.empresa = OtraEmpresa();
    const int suya = Solicitud(d);
    ajena.SetModo(QStringLiteral("M"), suya);
    ajena.AbrirSolicitud(suya);
    // The refusal is an empty dataset and not an exception, so a caller has to check Vacio()
    // before reading values.
    EXPECT_TRUE(ajena.qSolicitud.Vacio());
}

TEST_F(SolicitudDatosBD, DosEscritoriosSobreLaMismaSolicitud)
{
    const int id = Solicitud();
    const int seguimiento = Seguimiento(id, Reloj::Hoy(), idUsuario, 7);
    Conexion otra(QStringLiteral("otroEscritorio"));
    otra.Abrir(Perfil(), UsuarioPg());
    auto abrir = [this, id](Conexion &c) {
        auto dm = std::make_unique<TFDMSolicitudABM>(Ctx());
        dm->SetConexion(&c);
        dm->SetModo(QStringLiteral("M"), id);
        dm->AbrirSolicitud(id);
        return dm;
    };
    // Both desks must read the request before either saves. Opened after a's save, b would start
    // from the new state and there would be no conflict to detect.
    auto a = abrir(con());
    auto b = abrir(otra);
    a->qSolicitud.SetValor("obs", QStringLiteral("Prefiere planta baja"));
    // Type and solicitante are what Validar asks for, so both sides fill them in and b can be
    // refused only for the conflict.
    a->qSolicitud.SetValor("idTipoInmueble", TipoInmueble("DE"));
    b->qSolicitud.SetValor("obs", QStringLiteral("Quiere balcón"));
    b->qSolicitud.SetValor("idTipoInmueble", TipoInmueble("DE"));
    b->EliminarSeguimiento();
    a->AsignarSolicitante(solicitante);
    b->AsignarSolicitante(solicitante);
    a->GrabarSolicitud(false, {}, {}, Reloj::Hoy(), UnaClave());
    // The second desk is told instead of overwriting, and loses nothing of
    // its own: its follow-up delete is not applied either.
    EXPECT_THROW(b->GrabarSolicitud(false, {}, {}, Reloj::Hoy(), UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(con().Escalar("SELECT obs FROM SL_Solicitudes WHERE idSolicitud = :i", {{"i", id}}).toString(),
              QStringLiteral("Prefiere planta baja"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud WHERE idSeguimiento = :s", {{"s", seguimiento}}),
              1);
    EXPECT_TRUE(b->qSolicitud.HayCambios());
}

TEST_F(SolicitudDatosBD, EliminarLlevaAtributosYSeguimientosDeLaAgencia)
{
    const int id = Solicitud();
    AtributoSolicitud(id, 2, 4, 1);
    Seguimiento(id, Reloj::Hoy(), idUsuario, 7);
    // A second request with its own follow-up shows that the delete goes by id and does not empty
    // the tables.
    const int otra = Solicitud();
    Seguimiento(otra, Reloj::Hoy(), idUsuario, 7);

    // The third right is the one for deleting: the call is refused with the other two granted and
    // passes once this one is on. Ctx() is called again each time, so it picks up the change.
    Derechos(true, true, false);
    EXPECT_THROW(EliminarSolicitud(con(), Ctx(), id), ErrorVardelia);
    Derechos(true, true, true);
    EliminarSolicitud(con(), Ctx(), id);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_Solicitudes"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_AtributosDinamicosDeSolicitud"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud WHERE idSolicitud = :i", {{"i", otra}}), 1);
    // Gone already (another desk), or of another agency: told, nothing deleted.
    EXPECT_THROW(EliminarSolicitud(con(), Ctx(), id), ErrorConcurrencia);
    DatosSolicitud d;
    d.empresa = OtraEmpresa();
    const int suya = Solicitud(d);
    Seguimiento(suya, Reloj::Hoy(), idUsuario, 7);
    EXPECT_THROW(EliminarSolicitud(con(), Ctx(), suya), ErrorConcurrencia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SL_SeguimientosDeSolicitud WHERE idSolicitud = :i", {{"i", suya}}), 1);
}

TEST_F(SolicitudDatosBD, FiltrosDeLaLista)
{
    const int beto = Usuario(QStringLiteral("Beto"));
    const int casa = Inmueble(Persona(QStringLiteral("Dueño")));
    DatosSolicitud vieja;
    vieja.fecha = QDate(2023, 1, 10);
    const int a = Solicitud(vieja);                  // attended by Ana, old
    const int b = Solicitud();                       // attended by Ana
    DatosSolicitud inactiva;
    inactiva.activa = false;
    const int c = Solicitud(inactiva);
    // Hands b over to Beto. From here a is Ana's request with a follow-up by Beto, and b is Beto's
    // with a follow-up by Ana; the user filters below are told apart by this crossing.
    con().Modificar("UPDATE SL_Solicitudes SET idUsuario = :u WHERE idSolicitud = :i", {{"u", beto}, {"i", b}});
    Seguimiento(a, Reloj::Hoy(), beto, 0, casa);     // Beto's follow-up about the property
    Seguimiento(b, Reloj::Hoy(), idUsuario, 0, casa); // Ana's follow-up about it
    Seguimiento(c, Reloj::Hoy(), beto, 0);

    auto ids = [this](const OpcionesListaSolicitudes &o) {
        Dataset q;
        // The marker is replaced by a condition that is true for all rows, so the result depends
        // on the bound options alone. The ids keep the query's order, which the comparisons check
        // too.
        q.SetSQL(ReemplazarMarcador(ConsultaListaSolicitudes(), QStringLiteral("(0=0)")));
        AsignarParametrosLista(q, o, Ctx());
        q.Abrir(con());
        QList<int> r;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            r << q.Valor(i, QStringLiteral("idSolicitud")).toInt();
        return r;
    };
    OpcionesListaSolicitudes o;
    EXPECT_EQ(ids(o), (QList<int>{b, a})); // newest first, active only
    o.soloActivas = false;
    EXPECT_EQ(ids(o), (QList<int>{c, b, a}));
    o.porFechas = true;
    o.desde = QDate(2024, 1, 1);
    o.hasta = Reloj::Hoy();
    EXPECT_EQ(ids(o), (QList<int>{c, b}));
    // Fresh options also bring soloActivas back to true and drop the date range, so nothing
    // carries over from the checks above.
    o = OpcionesListaSolicitudes{};
    o.filtro.idInmueble = casa;
    EXPECT_EQ(ids(o), (QList<int>{b, a}));
    // The list's user narrows the requests and the follow-ups about the property.
    o.idUsuario = idUsuario;
    // For Ana both conditions must hold at once: a is hers but its follow-up about the property is
    // Beto's, and b has her follow-up but is Beto's request. Neither passes.
    EXPECT_EQ(ids(o), QList<int>{});
    o.idUsuario = beto;
    EXPECT_EQ(ids(o), QList<int>{});
    // With -1 the property filter is off, and b remains as the active request that belongs to
    // Beto.
    o.filtro.idInmueble = -1;
    EXPECT_EQ(ids(o), QList<int>{b});
    // The dialog's user: whoever made a follow-up.
    o = OpcionesListaSolicitudes{};
    o.soloActivas = false;
    // This filter looks at who wrote the follow-ups and not at whose request it is: a and c have
    // one by Beto, while b, his own request, has just Ana's.
    o.filtro.idUsuario = beto;
    EXPECT_EQ(ids(o), (QList<int>{c, a}));
}

} // namespace
