/*
 * Exercises the helpers between datasets, the global session and the database: reading nullable
 * values with a default, stamping audit columns, totalling a money column, granting rights and
 * finding the highest key. Most of it runs on in-memory datasets filled by hand, and just the last
 * test needs a database fixture. The audit, rights and key tests work through shared globals
 * (UsuarioActual, SoloLectura, the fixed clock), so each sets the values it depends on before
 * calling. Money cells are whole numbers of ten-thousandths, so 15000 stands for 1.5 throughout.
 */
#include "apoyo/BaseDePrueba.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

TEST(ValoresNulos, ValorODefectoEsNuloOVacioYSiNo)
{
    // The default replaces a null alone: zero and an empty text are real values and come back as
    // they are.
    EXPECT_EQ(ValorODefecto(QVariant(), -1).toInt(), -1);
    EXPECT_EQ(ValorODefecto(0, -1).toInt(), 0);
    EXPECT_EQ(ValorODefecto(QString(""), "x").toString(), "");
    EXPECT_FALSE(ValorODefecto(QString(""), "x").isNull());

    struct Caso {
        QVariant valor;
        bool nuloOVacio;
        const char *siNo;
    };
    // Text of nothing but spaces counts as empty, while 0 and false are values. The text "0" reads
    // as "No", just as the number does.
    const Caso casos[] = {
        {QVariant(), true, "No"},
        {QString("   "), true, "No"},
        {QString("0"), false, "No"},
        {1, false, "Sí"},
        {true, false, "Sí"},
        {0, false, "No"},
        {false, false, "No"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(EsNuloOVacio(c.valor), c.nuloOVacio) << c.valor.toString().toStdString();
        EXPECT_EQ(SiNo(c.valor), QString::fromUtf8(c.siNo)) << c.valor.toString().toStdString();
    }
}

// A number an int cannot hold is refused, never wrapped (3 000 000 000 read
// as a negative key or amount would silently point elsewhere).
TEST(ValoresNulos, LeerEnteroRechazaLoQueNoCabe)
{
    EXPECT_EQ(LeerEntero(QVariant(qlonglong(2147483647)), 0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would be a
    // literal of a wider type.
    EXPECT_EQ(LeerEntero(QVariant(qlonglong(-2147483648LL)), 0), -2147483647 - 1);
    for (const QVariant &v : {QVariant(qlonglong(3000000000LL)), QVariant(QString("3000000000")),
                              QVariant(-2147483649.0), QVariant(qlonglong(-2147483649LL))})
        EXPECT_THROW(LeerEntero(v, 0), ErrorVardelia) << v.toString().toStdString();
    // Text that is no number at all falls back to the default instead of throwing, unlike a number
    // out of range.
    EXPECT_EQ(LeerEntero(QString("abc"), 5), 5);
}

TEST(ValoresNulos, LectoresTipadosDanElDefectoSoloParaNulo)
{
    EXPECT_EQ(LeerEntero(QVariant(), 8), 8);
    EXPECT_EQ(LeerEntero(QVariant(qlonglong(12)), 8), 12);
    EXPECT_EQ(LeerEntero(QString("7"), 8), 7);
    EXPECT_FALSE(LeerBooleano(QVariant(), false));
    EXPECT_TRUE(LeerBooleano(QVariant(), true));
    EXPECT_TRUE(LeerBooleano(QVariant(qlonglong(1)), false));
    EXPECT_FALSE(LeerBooleano(QString("0"), true));
    // 123450000 ten-thousandths are 12345 units.
    EXPECT_EQ(LeerImporte(QVariant(qlonglong(123450000))), Importe::DesdeTexto("12345"));
    EXPECT_EQ(LeerImporte(QVariant(), Importe::DesdeEntero(3)), Importe::DesdeEntero(3));
    EXPECT_EQ(LeerTexto(QVariant(), "d"), "d");
    EXPECT_EQ(LeerFecha(QString("2024-02-29")), QDate(2024, 2, 29));
    // The time part is dropped, so a date-time text gives the same day as a plain date.
    EXPECT_EQ(LeerFecha(QString("2024-02-29 10:11:12")), QDate(2024, 2, 29));
    EXPECT_FALSE(LeerFecha(QVariant()).isValid());
}

TEST(Auditoria, EstampaSegunElModo)
{
    // Fixing the clock makes the stamped dates predictable: today is 15 March 2026 until it is
    // released.
    Reloj::Fijar(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    UsuarioActual.idUsuario = 4;
    UsuarioActual.idEmpresa = 2;
    Dataset ds;
    ds.DefinirCampos({"fechaAlta", "fechaMod", "idUsuario", "idEmpresa", "estado", "nombre"});
    ds.CargarFilas({{QDate(2020, 1, 1), QVariant(), 1, 1, "A", "x"}});

    EXPECT_THROW(CompletarAuditoria(ds, 'M'), ErrorVardelia); // not in edit state
    ds.Editar();
    CompletarAuditoria(ds, 'M');
    // Mode 'M' keeps the creation date that was loaded and replaces the other four audit columns,
    // including the user and company 1 by the session's 4 and 2.
    EXPECT_EQ(ds.Valor("fechaAlta").toDate(), QDate(2020, 1, 1));
    EXPECT_EQ(ds.Valor("fechaMod").toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(ds.Valor("idUsuario").toInt(), 4);
    EXPECT_EQ(ds.Valor("idEmpresa").toInt(), 2);
    EXPECT_EQ(ds.Valor("estado").toString(), "M");
    ds.Publicar();

    ds.Agregar();
    CompletarAuditoria(ds, 'A');
    EXPECT_EQ(ds.Valor("fechaAlta").toDate(), QDate(2026, 3, 15));
    // Mode 'A' stamps the creation date and leaves the modification date null, the reverse of the
    // edit above.
    EXPECT_TRUE(ds.Valor("fechaMod").isNull());
    EXPECT_EQ(ds.Valor("estado").toString(), "A");

    // This dataset lacks fechaMod, idEmpresa and estado: being in insert state is not enough, the
    // audit columns must be there too.
    Dataset incompleto;
    incompleto.DefinirCampos({"fechaAlta", "idUsuario"});
    incompleto.Agregar();
    EXPECT_THROW(CompletarAuditoria(incompleto, 'A'), ErrorVardelia);
    // An empty date-time releases the clock, so the fixed day does not leak into tests run later
    // in the same process.
    Reloj::Fijar({});
}

TEST(PosicionYTotales, TotalColumnaSumaNoNulosYVuelveALaFila)
{
    Dataset ds;
    ds.DefinirCampos({"id", "monto"});
    // Starts at 99 to prove the result is overwritten with zero rather than left alone when there
    // are no rows.
    Importe total = Importe::DesdeEntero(99);
    SumarColumna(ds, "monto", total); // empty: zero, nothing moves
    EXPECT_TRUE(total.EsCero());

    ds.CargarFilas({{1, qlonglong(15000)}, {2, QVariant()}, {3, qlonglong(-5000)}, {4, qlonglong(100000)}});
    ds.IrA(2);
    // 15000 - 5000 + 100000 = 110000 ten-thousandths, that is 11; the null in the second row adds
    // nothing.
    EXPECT_EQ(TotalColumna(ds, "monto"), Importe::DesdeTexto("11"));
    // Rows count from 0, so this is the row with id 3, and the total must bring the cursor back to
    // it after its walk.
    EXPECT_EQ(ds.FilaActual(), 2);

    {
        // The inner braces matter: the row and the controls are restored when pos is destroyed at
        // the end of the block, after the loop has run to Eof.
        PosicionGuardada pos(ds);
        while (!ds.Eof())
            ds.Siguiente();
    }
    EXPECT_EQ(ds.FilaActual(), 2);
    EXPECT_FALSE(ds.ControlesDeshabilitados());

    // The saved row deleted meanwhile: the dataset stays where the loop left it.
    GuardarPosicion(ds);
    ds.Borrar();
    ds.Primero();
    RestaurarPosicion(ds);
    EXPECT_EQ(ds.FilaActual(), 0);
    // Controls must be enabled again even when there is no row to go back to, or the screen would
    // stay frozen.
    EXPECT_FALSE(ds.ControlesDeshabilitados());
}

// Amounts of four decimals: the total is the sum of the rows as shown
// (0,33 three times, and a half cent rounded away from zero on each row),
// not the stored amounts added and rounded once.
TEST(PosicionYTotales, ElTotalEsLaSumaDeLasFilasComoSeMuestran)
{
    Dataset ds;
    ds.DefinirCampos({"id", "monto"});
    ds.CargarFilas({{1, qlonglong(3333)}, {2, qlonglong(3333)}, {3, qlonglong(3333)}});
    // Each 0.3333 shows as 0.33, so the total is 0.99; adding first would give 0.9999, which
    // rounds to 1.00.
    EXPECT_EQ(TotalColumna(ds, "monto"), Importe::DesdeTexto("0.99"));
    // Shown with four decimals, the rows are the stored amounts.
    EXPECT_EQ(TotalColumna(ds, "monto", 4), Importe::DesdeTexto("0.9999"));

    ds.CargarFilas({{1, qlonglong(1050)}, {2, qlonglong(-1050)}, {3, qlonglong(1050)}});
    // 0.1050 shows as 0.11 and -0.1050 as -0.11, so 0.11 - 0.11 + 0.11 = 0.11. Rounding halves
    // upward would turn the negative row into -0.10 and the total into 0.12.
    EXPECT_EQ(TotalColumna(ds, "monto"), Importe::DesdeTexto("0.11"));

    SumaComoSeMuestra suma;
    suma += Importe::DesdeTexto("50666.6667");
    suma += Importe::DesdeTexto("239032.2581");
    suma -= Importe::DesdeTexto("0.005");
    // Subtracted amounts are rounded before they count as well: 50666.67 + 239032.26 - 0.01 =
    // 289698.92.
    EXPECT_EQ(suma.Total(), Importe::DesdeTexto("289698.92"));
}

TEST(Derechos, CajaSigueAlGrupoYLoDemasAlUsuario)
{
    struct Caso {
        int grupo;
        bool alta, modif, baja;
        int modulo;
        bool esperaAlta, esperaModif, esperaBaja;
    };
    const int caja = ModulosSistema.Caja;
    // For Caja the group decides and the user's flags are ignored: group 8 may just add, group 1
    // may do everything, group 3 nothing even with all flags set. In the other modules the flags
    // decide, and group 1 gains nothing.
    const Caso casos[] = {
        {8, false, false, true, caja, true, false, false},
        {1, false, false, false, caja, true, true, true},
        {3, true, true, true, caja, false, false, false},
        {3, true, false, true, ModulosSistema.Personas, true, false, true},
        {1, false, false, false, ModulosSistema.Inmuebles, false, false, false},
    };
    for (const Caso &c : casos) {
        UsuarioActual.idGrupo = c.grupo;
        UsuarioActual.permiteAlta = c.alta;
        UsuarioActual.permiteModificacion = c.modif;
        UsuarioActual.permiteBaja = c.baja;
        // Cleared on each pass because the previous one ends with it set.
        SoloLectura = false;
        EXPECT_EQ(PermiteAlta(c.modulo), c.esperaAlta) << c.grupo << " " << c.modulo;
        EXPECT_EQ(PermiteModificacion(c.modulo), c.esperaModif) << c.grupo << " " << c.modulo;
        EXPECT_EQ(PermiteBaja(c.modulo), c.esperaBaja) << c.grupo << " " << c.modulo;
        // Read-only mode overrides group and flags alike, so the same user who was allowed above
        // is now refused, and ExigirAlta throws instead of returning false.
        SoloLectura = true;
        EXPECT_FALSE(Derechos::PuedeAgregar(c.modulo));
        EXPECT_FALSE(Derechos::PuedeModificar(c.modulo));
        EXPECT_FALSE(Derechos::PuedeEliminar(c.modulo));
        EXPECT_THROW(Derechos::ExigirAlta(c.modulo), ErrorVardelia);
    }
    // Both globals go back to their defaults so that later tests do not inherit the last case.
    SoloLectura = false;
    UsuarioActual = TUsuario{};
}

// Adds nothing to its base; it gives these tests a suite name of their own, which TEST_F takes
// from the fixture class.
class AccesoDatosBD : public BaseDePrueba
{
};

TEST_F(AccesoDatosBD, MaxIdYMaxIdUsuario)
{
    UsuarioActual.idUsuario = 42;
    // The company and the locality are taken from rows already in the database, so the inserted
    // rows refer to keys that exist.
    UsuarioActual.idEmpresa = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
    const int idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
    // With no rows yet both searches give 0, not a null.
    EXPECT_EQ(MaxIdUsuario(con(), "idBarrio", "Barrios"), 0);
    EXPECT_EQ(MaxId(con(), "idBarrio", "Barrios"), 0);
    for (int usuario : {42, 7, 42, 7})
        con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa, idUsuario) VALUES ('b', :l, :e, :u)",
                        {{"l", idLocalidad}, {"e", UsuarioActual.idEmpresa}, {"u", usuario}});
    // The four inserts receive keys 1 to 4 for users 42, 7, 42 and 7, so the highest key is 4
    // overall and 3 for the current user, 42.
    EXPECT_EQ(MaxId(con(), "idBarrio", "Barrios"), 4);
    EXPECT_EQ(MaxIdUsuario(con(), "idBarrio", "Barrios"), 3);
    // Names that are not plain identifiers never reach the database.
    EXPECT_THROW(MaxId(con(), "idBarrio", "Barrios; DROP TABLE Barrios"), ErrorVardelia);
    EXPECT_THROW(MaxIdUsuario(con(), "idBarrio) --", "Barrios"), ErrorVardelia);
    // A quote inside the text is doubled, so it cannot end the SQL literal early.
    EXPECT_EQ(EntreComillas("O'Brien"), "'O''Brien'");
}
