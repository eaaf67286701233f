/*
 * Checks the actions on stored properties against a fresh database: state changes, deletion, the
 * classified ads and the re-entry of an archived property. Each test creates its rows through the
 * fixture and calls the engine with the connection and the current work context. State changes,
 * deletions and re-entries are judged by reading the tables back with plain SQL, and a refusal by
 * its exception together with the rows it must leave untouched. The context is taken anew at each
 * call, so a right withdrawn in the middle of a test counts from the next call on.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "properties/ApoyoInmueblesMotor.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "properties/engine/AccionesInmuebles.h"

namespace {

class AccionesInmueblesBD : public BaseInmueblesMotorBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesMotorBD::SetUp();
        // A fatal failure or a skip only returns from the function it happens in, so the derived
        // SetUp has to look for it and stop by itself.
        if (HasFatalFailure() || IsSkipped())
            return;
        // A session global shared by the tests of one program, so it is set here and not taken as
        // another test left it.
        SoloLectura = false;
        propietario = Persona("Dueño Lista");
    }
    int Estado(int id) { return con().Escalar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", id}}).toInt(); }
    int Archivado(int id)
    {
        return con().Escalar("SELECT archivado FROM Inmuebles WHERE idInmueble = :i", {{"i", id}}).toInt();
    }
    int propietario = 0;
};

// Each state change from each starting state: the resulting state and
// archive flag, or a refusal that changes nothing.
TEST_F(AccionesInmueblesBD, CambiosDeEstado)
{
    using Cambio = void (*)(Conexion &, const ContextoDeTrabajo &, int);
    // One signature for the three actions lets a single loop run them through a pointer. Since an
    // estadoFinal of 0 marks a refusal, 0 must not be the number of a real state.
    struct Caso {
        const char *nombre;
        Cambio cambio;
        int estadoInicial;
        int archivadoInicial;
        int estadoFinal; // 0: refused
        int archivadoFinal;
    };
    const TEstadosInmueble &E = EstadosInmueble;
    // Selling clears the archive flag (available with flag 1 ends as sold with flag 0), while
    // archiving sets state and flag together. A rented or reserved property cannot be archived.
    const std::vector<Caso> casos = {
        {"vendido", &AccionesInmuebles::MarcarVendido, E.Disponible, 0, E.Vendido, 0},
        {"vendido desde archivo", &AccionesInmuebles::MarcarVendido, E.Disponible, 1, E.Vendido, 0},
        {"sin contrato", &AccionesInmuebles::MarcarAlquiladoSinContrato, E.Disponible, 0, E.AlquiladoSinContrato, 0},
        {"archivar disponible", &AccionesInmuebles::Archivar, E.Disponible, 0, E.Archivado, 1},
        {"archivar vendido", &AccionesInmuebles::Archivar, E.Vendido, 0, E.Archivado, 1},
        {"archivar alquilado", &AccionesInmuebles::Archivar, E.Alquilado, 0, 0, 0},
        {"archivar reservado", &AccionesInmuebles::Archivar, E.ReservadoAlquiler, 0, 0, 0},
    };
    int n = 0;
    for (const Caso &c : casos) {
        DatosInmueble di;
        // The counter gives each case its own code, EC1 to EC7, because the seven rows stay side
        // by side in the same agency.
        di.codigo = QStringLiteral("EC%1").arg(++n);
        di.idEstado = c.estadoInicial;
        di.archivado = c.archivadoInicial;
        const int id = Inmueble(propietario, di);
        if (c.estadoFinal == 0) {
            EXPECT_THROW(c.cambio(con(), Ctx(), id), ErrorVardelia) << c.nombre;
            EXPECT_EQ(Estado(id), c.estadoInicial) << c.nombre;
            EXPECT_EQ(Archivado(id), c.archivadoInicial) << c.nombre;
        } else {
            c.cambio(con(), Ctx(), id);
            EXPECT_EQ(Estado(id), c.estadoFinal) << c.nombre;
            EXPECT_EQ(Archivado(id), c.archivadoFinal) << c.nombre;
        }
    }
    // Without the modify right nothing changes.
    UsuarioActual.permiteModificacion = false;
    DatosInmueble di;
    di.codigo = "ECX";
    const int id = Inmueble(propietario, di);
    // Ctx() is built here, after the right was withdrawn, so the same sale that the first case
    // allows is now refused.
    EXPECT_THROW(AccionesInmuebles::MarcarVendido(con(), Ctx(), id), ErrorVardelia);
    EXPECT_EQ(Estado(id), EstadosInmueble.Disponible);
}

// A property goes with its own rows; one named by another record stays.
TEST_F(AccionesInmueblesBD, EliminarConYSinRelaciones)
{
    DatosInmueble di;
    di.codigo = "EL01";
    const int libre = Inmueble(propietario, di);
    // This row points at the property, so the deletion has to take it along; the second count
    // below expects none left.
    OperacionAlquiler(libre, "50000");
    AccionesInmuebles::Eliminar(con(), Ctx(), libre);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Inmuebles WHERE idInmueble = :i", {{"i", libre}}).toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM OperacionesDeInmueble WHERE idInmueble = :i", {{"i", libre}}).toInt(),
              0);

    di.codigo = "EL02";
    const int reservado = Inmueble(propietario, di);
    const int inquilino = Persona("Interesado");
    con().Modificar("INSERT INTO ReservasDeAlquiler (fecha, idPersona, idInmueble, montoReserva, activa, idEmpresa) "
                    "VALUES (:f, :p, :i, 0, 1, :e)",
                    {{"f", QDate(2024, 5, 1)}, {"p", inquilino}, {"i", reservado}, {"e", idEmpresa}});
    // The message matters as well as the type, hence a try block and not EXPECT_THROW. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        AccionesInmuebles::Eliminar(con(), Ctx(), reservado);
        ADD_FAILURE() << "a property with a reservation was deleted";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), AccionesInmuebles::kConRelaciones);
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Inmuebles WHERE idInmueble = :i", {{"i", reservado}}).toInt(), 1);
}

// The ads document is RTF with the heading and one cell per ad, cut to 100
// characters, with RTF's special characters escaped.
TEST_F(AccionesInmueblesBD, ClasificadosEnRtf)
{
    DatosInmueble di;
    di.codigo = "CL01";
    const int a = Inmueble(propietario, di);
    di.codigo = "CL02";
    const int b = Inmueble(propietario, di);
    di.codigo = "CL03";
    const int c = Inmueble(propietario, di);
    const auto aviso = [&](int id, const QString &titulo, const QString &texto, int publicar) {
        con().Modificar("UPDATE Inmuebles SET titulo = :t, aviso = :a, publicarEnDiario = :p WHERE idInmueble = :i",
                        {{"t", titulo}, {"a", texto}, {"p", publicar}, {"i", id}});
    };
    // The titles do not follow the order of creation, so sorting by title puts the second property
    // first. The third is left out because its publicarEnDiario is 0.
    aviso(a, "B", "Casa {3 amb} con jardín", 1);
    aviso(b, "A", QString(100, QLatin1Char('x')), 1);
    aviso(c, "C", "No va", 0);
    const QStringList avisos = AccionesInmuebles::AvisosClasificados(con(), Ctx());
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos.at(0).size(), 100);
    // A text of 120 characters is added by hand to see the cut: a cell must end in 100 of them and
    // a run of 101 must appear nowhere. With the two stored ads that makes three rows.
    const QString doc = AccionesInmuebles::DocumentoClasificados(avisos + QStringList{QString(120, QLatin1Char('y'))});
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    EXPECT_TRUE(doc.contains("Courier New"));
    EXPECT_TRUE(doc.contains("Avisos Clasificados "));
    EXPECT_TRUE(doc.contains("Casa \\{3 amb\\} con jard\\u237?n\\cell"));
    EXPECT_TRUE(doc.contains(QString(100, QLatin1Char('y')) + "\\cell"));
    EXPECT_FALSE(doc.contains(QString(101, QLatin1Char('y'))));
    EXPECT_EQ(doc.count("\\row"), 3);
    EXPECT_LT(doc.indexOf(QString(100, QLatin1Char('x'))), doc.indexOf("Casa")) << "ordered by title";
}

// ---- re-entry

class ReIngresoInmuebleBD : public BaseReIngresoInmuebleBD<BaseInmueblesMotorBD>
{
};

// The house starts archived with one operation. The first re-entry passes false and keeps the
// operation, the second passes true and removes it, so the history row with eliminoOperaciones 0
// is the first one and holds its remark.
TEST_F(ReIngresoInmuebleBD, ReingresaConYSinBorrarOperacionesYDejaHistoria)
{
    const QDateTime fecha(QDate(2024, 6, 1), QTime(0, 0));
    ReingresarInmueble(con(), Ctx(), inmueble, fecha, QStringLiteral("vuelve"), false, UnaClave());
    EXPECT_EQ(Columna("idEstado").toInt(), 1);
    EXPECT_EQ(Columna("archivado").toInt(), 0);
    EXPECT_EQ(Operaciones(), 1);
    // An available property re-entered again still leaves a row.
    ReingresarInmueble(con(), Ctx(), inmueble, fecha, QString(), true, UnaClave());
    EXPECT_EQ(Operaciones(), 0);
    EXPECT_EQ(Contar("ReingresosDeInmuebles"), 2);
    EXPECT_EQ(con().Escalar("SELECT obs FROM ReingresosDeInmuebles WHERE eliminoOperaciones = 0").toString(), "vuelve");
}

// A re-entry sent twice under one key, the first committed with its answer
// lost, leaves one row of history.
TEST_F(ReIngresoInmuebleBD, RepetidoConSuClaveQuedaUnaVez)
{
    const QDateTime fecha(QDate(2024, 6, 1), QTime(0, 0));
    // The save is handed over as a function of its GrabacionUnica, so that a repeated call can be
    // given the same key. The last lambda supplies the state to look at, the number of history
    // rows.
    ComprobarQueSeGrabaUnaVez(con(), ContextoDeTrabajo::Actual().idEmpresa,
                              {"re ingreso",
                               [&] {
                                   return [&](GrabacionUnica &g) -> qint64 {
                                       ReingresarInmueble(con(), Ctx(), inmueble, fecha, QString(), true, g);
                                       return inmueble;
                                   };
                               },
                               [&] { return QStringList{QString::number(Contar("ReingresosDeInmuebles"))}; }});
}

TEST_F(ReIngresoInmuebleBD, SeRechazaBajoContratoDeOtraEmpresaOSinDerechoYSinFechaNadaQueda)
{
    const QDateTime fecha(QDate(2024, 6, 1), QTime(0, 0));
    // A failure half way (no date for the history row) undoes the state change.
    EXPECT_ANY_THROW(ReingresarInmueble(con(), Ctx(), inmueble, QDateTime(), QString(), true, UnaClave()));
    // The call also asked for the operations to be deleted (true), so the operation is read back
    // along with the state and the flag.
    EXPECT_EQ(Columna("idEstado").toInt(), 3);
    EXPECT_EQ(Columna("archivado").toInt(), 1);
    EXPECT_EQ(Operaciones(), 1);

    const int ajeno = InmuebleDeOtraEmpresa();
    EXPECT_THROW(ReingresarInmueble(con(), Ctx(), ajeno, fecha, QString(), true, UnaClave()), ErrorReingreso);

    // The date is valid in the next call and the property is the agency's own, so it is this
    // contract that refuses the re-entry.
    Contrato(inmueble, Persona(QStringLiteral("Inquilino")));
    EXPECT_THROW(ReingresarInmueble(con(), Ctx(), inmueble, fecha, QString(), true, UnaClave()), ErrorReingreso);

    Derechos(true, false, true);
    EXPECT_ANY_THROW(ReingresarInmueble(con(), Ctx(), inmueble, fecha, QString(), true, UnaClave()));
    EXPECT_EQ(Columna("idEstado").toInt(), 3);
    EXPECT_EQ(Operaciones(), 1);
    // Contar does not filter by agency, so this zero covers the attempt on the other agency's
    // property too.
    EXPECT_EQ(Contar("ReingresosDeInmuebles"), 0);
}

} // namespace
