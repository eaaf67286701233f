/*
 * Checks how an agency's settings, its company record, the installation's flags and a user's
 * rights are loaded. The database tests write rows, call the loaders and then compare the globals
 * ParametrosEmpresa, ParametrosInterfaz, DatosFacturacion and EmpresaActual.
 * UsuarioActual.idEmpresa selects the agency, so it has to be set before a load. The loaders take
 * a connection or, called without one, depend on the data module in DM. Two lists of cases pair a
 * column with its reader, default and stored value, so the same loops can check defaults and
 * stored values. The tests at the end need no database.
 */
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/kit/ModuloDatos.h"

#include <QFile>
#include <functional>

namespace {

// Expected and loaded amounts both pass through here, so they are compared as raw integers of one
// type.
QVariant Crudo(qint64 c) { return QVariant::fromValue<qlonglong>(c); }

// One setting as the tests see it: its column, how to read the loaded field,
// the default and a stored value with what it reads as.
struct CasoParametro {
    // Also printed when a check fails, to tell which case of the loop it was.
    const char *columna;
    // Returns a QVariant so that texts, numbers, switches and dates fit in one list.
    std::function<QVariant(const TParametros &)> leer;
    // What the field must hold when the column is Null or the agency has no row.
    QVariant defecto;
    // Chosen to differ from the default in every case; otherwise a column that is never read would
    // pass unnoticed.
    QVariant guardado;
    // Kept apart from the stored value because a switch is stored as 0 or 1 and read as false or
    // true.
    QVariant leido;
};

// Representative settings of every type whose columns accept Null.
const QList<CasoParametro> &casosNulables()
{
    // Built on the first call and then shared, so callers can hold its address. MargenTopFactProp
    // stores 0 against a default of 10: a stored zero must not be taken for a missing value.
    // "Honorarios " must keep its trailing space.
    static const QList<CasoParametro> casos = {
        {"CalculoComisionAlq", [](const TParametros &p) { return QVariant(p.CalculoComisionAlq); }, "A", "M", "M"},
        {"rutaBackup", [](const TParametros &p) { return QVariant(p.rutaBackup); }, "C:\\", "/respaldos", "/respaldos"},
        {"versionInstalada", [](const TParametros &p) { return QVariant(p.versionInstalada); }, "No detectada",
         "3.2.1", "3.2.1"},
        // Passwords stay in their stored form: nothing deciphers them here.
        {"smtpPassword", [](const TParametros &p) { return QVariant(p.smtpPassword); }, "", "v1:Zm9vYmFy",
         "v1:Zm9vYmFy"},
        {"textoItemHonorarios", [](const TParametros &p) { return QVariant(p.textoItemHonorarios); },
         "Honorarios por administración ", "Honorarios ", "Honorarios "},
        {"MargenleftImpInq", [](const TParametros &p) { return QVariant(p.MargenleftImpInq); }, 10, 15, 15},
        {"MargenTopFactProp", [](const TParametros &p) { return QVariant(p.MargenTopFactProp); }, 10, 0, 0},
        {"NumReciboInq", [](const TParametros &p) { return QVariant(p.NumReciboInq); }, -1, 41, 41},
        {"compresionJPG", [](const TParametros &p) { return QVariant(p.compresionJPG); }, 25, 80, 80},
        {"idRecaudadoraDepositosBancarios",
         [](const TParametros &p) { return QVariant(p.idRecaudadoraDepositosBancarios); }, -1, 3, 3},
        {"recaudadoraUnidadIV", [](const TParametros &p) { return QVariant(p.recaudadoraUnidadIV); }, -1, 4, 4},
        {"porcMoraDiario", [](const TParametros &p) { return Crudo(p.porcMoraDiario.Crudo()); }, Crudo(0),
         Crudo(15000), Crudo(15000)},
        {"porcComisionAlq", [](const TParametros &p) { return Crudo(p.porcComisionAlq.Crudo()); }, Crudo(0),
         Crudo(75000), Crudo(75000)},
        {"fechaUltBackup", [](const TParametros &p) { return QVariant(p.fechaUltBackup); }, QVariant(QDate()),
         QDate(2024, 3, 15), QDate(2024, 3, 15)},
    };
    return casos;
}

// Switches (their columns refuse Null): both defaults, on and off.
const QList<CasoParametro> &casosBooleanos()
{
    // Each switch is stored as the opposite of its default: those that start on are saved as 0,
    // those that start off as 1.
    static const QList<CasoParametro> casos = {
        {"verCajaAlquileres", [](const TParametros &p) { return QVariant(p.verCajaAlquileres); }, true, 0, false},
        {"permiteAltaImagenesPrivadas", [](const TParametros &p) { return QVariant(p.permiteAltaImagenesPrivadas); },
         true, 0, false},
        {"verMovimientosExcluidos", [](const TParametros &p) { return QVariant(p.verMovimientosExcluidos); }, false,
         1, true},
        {"reciboInqLetraB", [](const TParametros &p) { return QVariant(p.reciboInqLetraB); }, false, 1, true},
        {"webPropia", [](const TParametros &p) { return QVariant(p.webPropia); }, false, 1, true},
    };
    return casos;
}
}

// Gives each test an agency to work on and, for those that ask for it, a main data module with its
// own connection.
class ParametrosBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or a skip in the base class only returns from its own SetUp, so without
        // this check the query below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The lowest id is the agency already in the database, read before a test can add another.
        idEmpresa = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
        // The loaders receive no agency id; they find it in this global.
        UsuarioActual.idEmpresa = idEmpresa;
    }
    void TearDown() override
    {
        // Lets go of the module, and with it its connection, before the base class tears down the
        // rest.
        dm.reset();
        BaseDePrueba::TearDown();
    }

    // Column names come from the test's own tables.
    void guardar(const QString &tabla, const QString &columna, const QVariant &valor)
    {
        // Identifiers cannot be bound as parameters, so table and column are joined into the text
        // while the value is bound. An empty QVariant stores Null. The table must have an
        // idEmpresa column, as Parametros and Empresa do.
        con().Modificar("UPDATE " + tabla + " SET " + columna + " = :v WHERE idEmpresa = :idEmpresa",
                        {{"v", valor}, {"idEmpresa", idEmpresa}});
    }
    // The main data module on this test's database, as the program has it.
    void crearModuloDatos()
    {
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        // DM only borrows the object: it stays valid while dm holds it.
        DM = dm.get();
    }

    // Agency whose rows the tests change; 0 until SetUp has read it.
    int idEmpresa = 0;
    // Empty unless the test calls crearModuloDatos.
    std::unique_ptr<TDM> dm;
};

// The template agency's row holds the table's own defaults; with Nulls where
// the table has none. It must read exactly as an agency without any row, and
// both as the record's initial values.
TEST_F(ParametrosBD, FilaNuevaYFilaAusenteDanLosMismosDefectos)
{
    CargarParametros(con());
    EXPECT_TRUE(ParametrosEmpresa == TParametros{}) << "fila con los valores por defecto de la tabla";
    EXPECT_TRUE(ParametrosInterfaz == TParametrosInterfaz{});

    ParametrosEmpresa.NumReciboInq = 1234; // stale value from an earlier load
    // With the row gone the load must put the defaults back, so the 1234 just set has to disappear
    // instead of surviving.
    con().Modificar("DELETE FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}});
    CargarParametros(con());
    EXPECT_TRUE(ParametrosEmpresa == TParametros{}) << "empresa sin fila de parámetros";
    EXPECT_TRUE(ParametrosInterfaz == TParametrosInterfaz{});
    EXPECT_FALSE(DatosFacturacion.PreguntarFacturarHonorarios);
    // The two VAT rates have values even without a row: 21 and 10.5.
    EXPECT_EQ(DatosFacturacion.AlicuotaIVAGeneral, Importe::DesdeEntero(21));
    EXPECT_EQ(DatosFacturacion.AlicuotaIVAReducida, Importe::DesdeTexto("10.5"));

    // The comparisons with TParametros{} would still pass if an initial value were changed in the
    // record itself. This loop checks the fields against literals.
    for (const auto *lista : {&casosNulables(), &casosBooleanos()})
        for (const CasoParametro &c : *lista)
            EXPECT_EQ(c.leer(ParametrosEmpresa), c.defecto) << c.columna;
}

TEST_F(ParametrosBD, ColumnasNulasDanElDefecto)
{
    // Real values are stored and loaded first, so that the later return to the defaults is a
    // visible change: compresionJPG goes from 25 to 80 and back to 25.
    for (const CasoParametro &c : casosNulables())
        guardar("Parametros", c.columna, c.guardado);
    CargarParametros(con());
    // Fatal on purpose: if the stored values never arrived, finding defaults afterwards would
    // prove nothing.
    for (const CasoParametro &c : casosNulables())
        ASSERT_EQ(c.leer(ParametrosEmpresa), c.leido) << c.columna;

    // Only the nullable list is used, because the columns of the switches refuse Null.
    for (const CasoParametro &c : casosNulables())
        guardar("Parametros", c.columna, QVariant());
    CargarParametros(con());
    for (const CasoParametro &c : casosNulables())
        EXPECT_EQ(c.leer(ParametrosEmpresa), c.defecto) << c.columna;
}

TEST_F(ParametrosBD, ValoresGuardadosSeLeen)
{
    for (const auto *lista : {&casosNulables(), &casosBooleanos()})
        for (const CasoParametro &c : *lista)
            guardar("Parametros", c.columna, c.guardado);
    // These three settings land outside the lists of cases, in ParametrosInterfaz and
    // DatosFacturacion, and are checked separately below.
    guardar("Parametros", "ocultarDuedaPagosAlquiler", 1);
    guardar("Parametros", "buscarConClic", 1);
    guardar("Parametros", "preguntarFacturarHonorarios", 1);
    CargarParametros(con());

    for (const auto *lista : {&casosNulables(), &casosBooleanos()})
        for (const CasoParametro &c : *lista)
            EXPECT_EQ(c.leer(ParametrosEmpresa), c.leido) << c.columna;
    // Other modules' names for the same settings.
    EXPECT_TRUE(ParametrosEmpresa.manejaMovimientosExcluidos());
    // 15 is what the MargenleftImpInq case stored; the method and the field differ in one capital
    // letter.
    EXPECT_EQ(ParametrosEmpresa.MargenLeftImpInq(), 15);
    // The interface switches and the invoicing option come from the same row.
    EXPECT_TRUE(ParametrosInterfaz.ocultarDuedaPagosAlquiler);
    EXPECT_TRUE(ParametrosInterfaz.buscarConClic);
    // Never written by this test, so it must stay off while its two neighbours are on.
    EXPECT_FALSE(ParametrosInterfaz.ocultarDashborad);
    EXPECT_TRUE(DatosFacturacion.PreguntarFacturarHonorarios);
    EXPECT_EQ(DatosFacturacion.AlicuotaIVAGeneral, Importe::DesdeEntero(21));
}

TEST_F(ParametrosBD, CadaEmpresaLeeSuPropiaFila)
{
    const int otra = con().Escalar("INSERT INTO Empresa (Nombre) VALUES ('Otra') RETURNING idEmpresa").toInt();
    // Only two settings are given; the table fills in the remaining columns.
    con().Modificar("INSERT INTO Parametros (idEmpresa, NumReciboInq, CalculoComisionAlq) VALUES (:e, 99, 'Z')",
                    {{"e", otra}});

    CargarParametros(con());
    // Agency 'Otra' already has 99 stored, yet the current agency still reads its own -1.
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, -1);
    EXPECT_EQ(ParametrosEmpresa.idEmpresa, idEmpresa);

    // Changing the global alone loads nothing; the new agency's values arrive with the next call.
    UsuarioActual.idEmpresa = otra;
    CargarParametros(con());
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 99);
    EXPECT_EQ(ParametrosEmpresa.CalculoComisionAlq, "Z");
    EXPECT_EQ(ParametrosEmpresa.idEmpresa, otra);
}

TEST_F(ParametrosBD, BanderasDelSistemaYSuConservacion)
{
    // There is no agency in the condition: these flags belong to the whole installation.
    con().Modificar("UPDATE ParametrosSistema SET conectToDefault = 0, modoOffline = 1, modoSoloLectura = 1");
    // Set to the opposite of the stored 0, so the check shows that the load really turns it off.
    ParametrosEmpresa.conectToDefault = true;
    CargarParametrosSistema(con());
    EXPECT_FALSE(ParametrosEmpresa.conectToDefault);
    EXPECT_TRUE(ParametrosEmpresa.modoOffline);
    EXPECT_TRUE(ParametrosEmpresa.modoSoloLectura);

    // Reloading the agency's row keeps the installation's flags.
    CargarParametros(con());
    EXPECT_TRUE(ParametrosEmpresa.modoOffline);
    EXPECT_TRUE(ParametrosEmpresa.modoSoloLectura);

    // Without a row the load must switch the flags off; offline and read-only mode were on until
    // now.
    con().Modificar("DELETE FROM ParametrosSistema");
    CargarParametrosSistema(con());
    EXPECT_FALSE(ParametrosEmpresa.conectToDefault);
    EXPECT_FALSE(ParametrosEmpresa.modoOffline);
    EXPECT_FALSE(ParametrosEmpresa.modoSoloLectura);
}

TEST_F(ParametrosBD, ErrorDeBaseNoCambiaLosParametros)
{
    CargarParametros(con());
    // 8 is neither the default nor the previous value, which makes it possible to tell a kept
    // record from a reset one.
    guardar("Parametros", "NumReciboInq", 8);
    CargarParametros(con());
    // Makes the next query fail. If the loader reset the record before reading, the counter would
    // end at -1 instead of 8.
    con().Modificar("DROP TABLE Parametros");
    EXPECT_THROW(CargarParametros(con()), ErrorBaseDatos);
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 8);
}

TEST_F(ParametrosBD, EmpresaCompleta)
{
    // Written with spaces around it and no final slash; the logo address expected below has
    // neither the spaces nor a missing separator.
    EscribirIniInstalacion("Instalacion", "UrlImagenesEmpresas", " imagenes.ejemplo.test/empresas ");
    con().Modificar(
        "UPDATE Empresa SET Nombre = 'Inmobiliaria Sur', CUIT = '30-12345678-9', Direccion = 'Calle 7 nro 100',"
        " idPais = 1, idProvincia = 1, idLocalidad = 73, CodPostal = '1900', Telefonos = '221-4000000',"
        " FAX = '221-4000001', EMail = 'sur@ejemplo.test', IdCondIva = 'RI', RutaLogo = :logo,"
        " dias = 'Lunes a viernes', horarios = '9 a 17', web = 'www.sur.test', inicioActividad = '01/02/2003',"
        " facturaIva = 1, porcIva = 210000, IngBrutos = '123-456', legajoMunicipal = 'L-9',"
        " mostrarBienvenida = 1, verOrientacionConsumidor = 1 WHERE idEmpresa = :e",
        {{"logo", "C:\\Logos\\marca sur.png"}, {"e", idEmpresa}});
    CargarEmpresa(con());
    // The reference does not keep the object alive, so it must not be used after another load
    // replaces EmpresaActual.
    const TEmpresa &e = *EmpresaActual;
    EXPECT_EQ(e.idEmpresa, idEmpresa);
    EXPECT_EQ(e.Nombre, "Inmobiliaria Sur");
    EXPECT_EQ(e.CUIT, "30-12345678-9");
    EXPECT_EQ(e.codPostal, "1900");
    EXPECT_EQ(e.telefonos, "221-4000000");
    EXPECT_EQ(e.fax, "221-4000001");
    EXPECT_EQ(e.email, "sur@ejemplo.test");
    EXPECT_EQ(e.idCondIva, "RI");
    EXPECT_EQ(e.rutaLogo, "C:\\Logos\\marca sur.png");
    // Only the file name of the stored path is used: the folder C:\Logos is dropped, the agency's
    // id and "Logo" take its place, and the space in the name stays.
    EXPECT_EQ(e.rutaLogoWeb, QString("imagenes.ejemplo.test/empresas/%1/Logo/marca sur.png").arg(idEmpresa));
    EXPECT_EQ(e.direccion, "Calle 7 nro 100");
    EXPECT_EQ(e.horarios, "9 a 17");
    EXPECT_EQ(e.dias, "Lunes a viernes");
    EXPECT_EQ(e.web, "www.sur.test");
    EXPECT_EQ(e.ingBrutos, "123-456");
    EXPECT_EQ(e.inicioActividad, "01/02/2003");
    EXPECT_EQ(e.legajoMunicipal, "L-9");
    // The country's name is empty although idPais is 1, while province and town come with their
    // names.
    EXPECT_EQ(e.pais, "");
    EXPECT_EQ(e.provincia, "Buenos Aires");
    EXPECT_EQ(e.localidad, "La Plata");
    EXPECT_EQ(e.condicionIva, "IVA Responsable Inscripto");
    EXPECT_EQ(e.idProvincia, 1);
    EXPECT_EQ(e.idPais, 1);
    EXPECT_EQ(e.idLocalidad, 73);
    EXPECT_TRUE(e.mostrarBienvenida);
    EXPECT_TRUE(e.facturaIva);
    EXPECT_TRUE(e.verOrientacionConsumidor);
    // The column stores ten-thousandths: 210000 / 10000 = 21.
    EXPECT_EQ(e.porcIva, Importe::DesdeEntero(21));
}

TEST_F(ParametrosBD, EmpresaConNulosYNombresDeLaBase)
{
    // The names expected below are inserted by the test, which shows that the loader takes them
    // from these tables.
    con().Modificar("INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (30, 'Provincia de prueba', 1)");
    con().Modificar("INSERT INTO Localidades (idLocalidad, Nombre, idProvincia) VALUES (9001, 'Pueblo de prueba', 30)");
    con().Modificar("INSERT INTO CondicionesIva (idCondIva, Descripcion, FacturacionElectronica, letraFactura)"
                    " VALUES ('XX', 'Condición de prueba', 0, 'B')");
    con().Modificar("UPDATE Empresa SET idProvincia = 30, idLocalidad = 9001, IdCondIva = 'XX' WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    CargarEmpresa(con());
    EXPECT_EQ(EmpresaActual->provincia, "Provincia de prueba");
    EXPECT_EQ(EmpresaActual->localidad, "Pueblo de prueba");
    EXPECT_EQ(EmpresaActual->condicionIva, "Condición de prueba");

    // Null columns: ids -1, names and addresses empty (no web image store is set).
    con().Modificar("UPDATE Empresa SET idPais = NULL, idProvincia = NULL, idLocalidad = NULL, IdCondIva = NULL,"
                    " RutaLogo = NULL, porcIva = NULL, CUIT = NULL WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    // This copy keeps the earlier object alive through the load. It lets the test compare two live
    // objects and then read the old one's contents.
    const std::shared_ptr<TEmpresa> anterior = EmpresaActual;
    CargarEmpresa(con());
    ASSERT_NE(EmpresaActual, anterior) << "cada carga crea un objeto nuevo";
    EXPECT_EQ(anterior->provincia, "Provincia de prueba") << "quien guardó el anterior lo conserva";
    const TEmpresa &e = *EmpresaActual;
    EXPECT_EQ(e.idPais, -1);
    EXPECT_EQ(e.idProvincia, -1);
    EXPECT_EQ(e.idLocalidad, -1);
    EXPECT_EQ(e.provincia, "");
    EXPECT_EQ(e.localidad, "");
    EXPECT_EQ(e.condicionIva, "");
    EXPECT_EQ(e.CUIT, "");
    EXPECT_EQ(e.rutaLogoWeb, "");
    // A Null amount reads as zero, unlike the Null ids, which read as -1.
    EXPECT_TRUE(e.porcIva.EsCero());
    // The update did not touch this column, so the rest of the row is still read normally.
    EXPECT_EQ(e.Nombre, "Inmobiliaria modelo");
}

TEST_F(ParametrosBD, DireccionDeLaFichaDelInmueble)
{
    struct Caso {
        // Decides the source: the agency's own site when true, the portal when false.
        bool webPropia;
        const char *web;
        const char *portal;
        // Address up to the point where the property's id is appended.
        QString esperada;
    };
    const Caso casos[] = {
        {true, "", "", "http:///ficha.aspx?idInmueble="},
        {true, " www.sur.test ", "portal.test/inmueble/", "http://www.sur.test/ficha.aspx?idInmueble="},
        {true, "https://www.sur.test", "", "https://www.sur.test/ficha.aspx?idInmueble="},
        {false, "www.sur.test", "https://portal.test/inmueble", "https://portal.test/inmueble/"},
        {false, "www.sur.test", "", ""},
    };
    for (const Caso &c : casos) {
        guardar("Parametros", "webPropia", c.webPropia ? 1 : 0);
        guardar("Empresa", "web", QString::fromUtf8(c.web));
        EscribirIniInstalacion("Instalacion", "UrlFichaInmueblePortal", c.portal);
        // The address depends on a Parametros column, an Empresa column and an installation
        // setting, so the complete load runs after all three are written.
        InicializarVariablesGlobales(con());
        EXPECT_EQ(ParametrosEmpresa.urlFichaInmueble, c.esperada) << c.web << " / " << c.portal;
    }
}

TEST_F(ParametrosBD, VersionDelActualizador)
{
    // A file left in place would hide the first case, where no file at all gives an empty version.
    QFile::remove(Carpetas::ArchivoLauncher());
    CargarParametros(con());
    EXPECT_EQ(ParametrosEmpresa.versionLauncher, "") << "sin Launcher.ini";

    EscribirIniLauncher("Launcher", "Otra", "x");
    CargarParametros(con());
    EXPECT_EQ(ParametrosEmpresa.versionLauncher, "0.0.0.0") << "archivo sin la clave";

    EscribirIniLauncher("Launcher", "Version", "2.1.0.3");
    CargarParametros(con());
    EXPECT_EQ(ParametrosEmpresa.versionLauncher, "2.1.0.3");
}

TEST_F(ParametrosBD, InicializarVariablesGlobalesYPresets)
{
    EscribirIniInstalacion("Instalacion", "LinkSoporteWhatsApp", "https://wa.example.test/soporte");
    EscribirIniInstalacion("Instalacion", "UrlImagenesEmpresas", "imagenes.test");
    // What the menu may have left set before a reload.
    IndiceInicialTipos = 12;
    // These differ from what the load must leave, 0 for the initial index and -1 for the numeric
    // filters, so a preset that is not reset shows up.
    FiltroEstadoInmuebles = 3;
    FiltroInmueblesExtra = 4;
    FiltroMesesVtoContratos = 2;
    FiltroAlquileresConDeuda = true;
    AbrirFiltroInmuebles = true;
    // From here to SoloLectura the values must survive the load, so they too are set to something
    // recognisable.
    ModoAgenda = 3;
    VerInmueblesPublicados = true;
    VerPagosVencidosVentas = true;
    EntradasSalidasConsorcios = true;
    SoloLectura = true;
    // The template agency's value is 1, as the reload test below shows, so a 4 can only come from
    // this write.
    guardar("Parametros", "opcionSMTP", 4);

    InicializarVariablesGlobales(con());

    EXPECT_EQ(IndiceInicialTipos, 0);
    EXPECT_EQ(FiltroEstadoInmuebles, -1);
    EXPECT_EQ(FiltroInmueblesExtra, -1);
    EXPECT_EQ(FiltroMesesVtoContratos, -1);
    EXPECT_FALSE(FiltroAlquileresConDeuda);
    EXPECT_FALSE(AbrirFiltroInmuebles);
    // These keep what the menu last set; read-only mode is the login's.
    EXPECT_EQ(ModoAgenda, 3);
    EXPECT_TRUE(VerInmueblesPublicados);
    EXPECT_TRUE(VerPagosVencidosVentas);
    EXPECT_TRUE(EntradasSalidasConsorcios);
    EXPECT_TRUE(SoloLectura);

    EXPECT_EQ(TituloSistema, "Miradorium");
    EXPECT_EQ(NombreSkin, "gris");
    // The code sets are constants: no load can change them.
    static_assert(EstadosInmueble.Vendido == 2 && ModulosSistema.Caja == 7 && TiposEnvioMail.Factura == 5);
    EXPECT_EQ(EstadosInmueble.Vendido, 2);
    EXPECT_EQ(EstadosInmueble.ReservadoVenta, 4);
    EXPECT_EQ(TiposPersona.Todos, "ALL");
    EXPECT_EQ(ModulosSistema.Caja, 7);
    EXPECT_EQ(TiposEnvioMail.Factura, 5);
    EXPECT_EQ(LinkSoporteWhatsApp, "https://wa.example.test/soporte");
    EXPECT_EQ(EmpresaActual->Nombre, "Inmobiliaria modelo");
    EXPECT_EQ(ParametrosEmpresa.opcionSMTP, 4);
    // The setting was written as "imagenes.test"; the slash is added while loading.
    EXPECT_EQ(ParametrosEmpresa.urlImagenesEmpresas, "imagenes.test/");
    EXPECT_TRUE(ParametrosEmpresa.conectToDefault) << "fila del sistema de la instalación";
}

TEST_F(ParametrosBD, RecargaDelModuloDeDatos)
{
    // Has to come first: the call without a connection uses the module in DM and throws when there
    // is none.
    crearModuloDatos();
    InicializarVariablesGlobales();
    EXPECT_EQ(ParametrosEmpresa.opcionSMTP, 1);
    // The parameters window saved another mail channel: the next mail uses it.
    guardar("Parametros", "opcionSMTP", 4);
    // The write goes through con(), but the reload reads through the module's own connection.
    guardar("Empresa", "Nombre", QString("Nuevo nombre"));
    // One call refreshes both the settings and the company record.
    DM->RecargarVariablesGlobales();
    EXPECT_EQ(ParametrosEmpresa.opcionSMTP, 4);
    EXPECT_EQ(EmpresaActual->Nombre, "Nuevo nombre");
}

TEST_F(ParametrosBD, RecargaTrasRevertirEnCadaConexion)
{
    // Two rounds, each with its own connection, check that the reload after a rollback is set up
    // for every new connection and not just for the first.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        // A new main data module (and connection) each time.
        dm.reset();
        crearModuloDatos();
        CargarParametros();
        CargarParametros(); // registering again must change nothing
        EXPECT_EQ(ParametrosEmpresa.NumReciboInq, -1);
        {
            // Rolls back when it goes out of scope without Confirmar, as happens at the end of
            // this block.
            Transaccion t(DM->DBTarvo);
            // Written on the same connection that CargarParametros reads; through con() the
            // uncommitted 7 would not be visible to it.
            DM->DBTarvo.Modificar("UPDATE Parametros SET NumReciboInq = 7 WHERE idEmpresa = :e", {{"e", idEmpresa}});
            CargarParametros(); // the counter as seen inside the transaction
            EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 7);
        } // rolled back
        // The test makes no load after the rollback: the counter has to go from 7 back to -1 by
        // itself.
        EXPECT_EQ(ParametrosEmpresa.NumReciboInq, -1) << "vuelta " << vuelta;
    }

    // A commit keeps what was loaded inside the transaction.
    {
        Transaccion t(DM->DBTarvo);
        DM->DBTarvo.Modificar("UPDATE Parametros SET NumReciboInq = 8 WHERE idEmpresa = :e", {{"e", idEmpresa}});
        CargarParametros();
        // After this the end of the block undoes nothing, so the 8 loaded before the commit stays
        // valid.
        t.Confirmar();
    }
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 8);
}

TEST_F(ParametrosBD, UsuarioConDerechosDelGrupo)
{
    // Group 8 must already exist in the database. Columns not named here, such as the state and
    // the font sizes, take the table's defaults.
    con().Modificar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa)"
                    " VALUES ('Ana Pérez', 'ana@ejemplo.test', 'hash', 8, :e)",
                    {{"e", idEmpresa}});
    // Runs the query afresh on each call and returns a filled TUsuario, so the second call sees
    // the updates made in between.
    auto cargar = [&] {
        Dataset q;
        // Both tables contribute an idGrupo column; the join makes them equal, so it does not
        // matter which one is read.
        q.SetSQL("select U.*, G.* from Usuarios U inner join Grupos G on (U.idGrupo = G.idGrupo)"
                 " where (Alias = :Alias) and (U.estado <> 'B')");
        q.SetParametro("Alias", "ana@ejemplo.test");
        q.Abrir(con());
        TUsuario u;
        u.CargarDesdeQuery(q);
        return u;
    };
    TUsuario u = cargar();
    EXPECT_EQ(u.Nombre, "Ana Pérez");
    EXPECT_EQ(u.Alias, "ana@ejemplo.test");
    EXPECT_EQ(u.Password, "hash");
    EXPECT_EQ(u.idGrupo, 8);
    EXPECT_EQ(u.idEmpresa, idEmpresa);
    EXPECT_EQ(u.Grupo, "Operador de caja");
    // The rights come from the group's row, the grid font settings from the user's.
    EXPECT_TRUE(u.permiteAlta);
    EXPECT_FALSE(u.permiteBaja);
    EXPECT_EQ(u.sizeFontGrids, 8);
    EXPECT_EQ(u.sizeTitleGrids, 8);
    EXPECT_FALSE(u.fontBoldGrids);
    EXPECT_FALSE(u.supervisorConsorcios);
    EXPECT_FALSE(u.verBalanceCaja);
    EXPECT_FALSE(u.verBalanceUnidadesDeNegocio);

    // Only the group is changed, and the user must gain the three rights on the next load.
    con().Modificar("UPDATE Grupos SET supervisorConsorcios = 1, verBalanceCaja = 1, verBalanceUnidadesDeNegocio = 1"
                    " WHERE idGrupo = 8");
    con().Modificar("UPDATE Usuarios SET sizeFontGrids = 11, fontBoldGrids = 1");
    u = cargar();
    EXPECT_TRUE(u.supervisorConsorcios);
    EXPECT_TRUE(u.verBalanceCaja);
    EXPECT_TRUE(u.verBalanceUnidadesDeNegocio);
    EXPECT_EQ(u.sizeFontGrids, 11);
    EXPECT_TRUE(u.fontBoldGrids);
}

// ------------------------------------------------------------ without a base

class VariablesGlobalesTest : public CarpetaDePrueba
{
};

TEST_F(VariablesGlobalesTest, SinConexionLasCargasFallanSinCambiarNada)
{
    // Precondition of the test: with a module in DM the calls below could find a connection.
    ASSERT_EQ(DM, nullptr);
    ASSERT_NE(EmpresaActual, nullptr) << "siempre hay un objeto de empresa";
    // Holds the current object so the last check can tell whether a failed load replaced it.
    const auto empresa = EmpresaActual;
    // Not the default of -1, so a reset made before the failure would be noticed.
    ParametrosEmpresa.NumReciboInq = 5;
    EXPECT_THROW(CargarParametros(), ErrorBaseDatos);
    EXPECT_THROW(CargarParametrosSistema(), ErrorBaseDatos);
    EXPECT_THROW(CargarEmpresa(), ErrorBaseDatos);
    EXPECT_THROW(InicializarVariablesGlobales(), ErrorBaseDatos);
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 5);
    EXPECT_EQ(EmpresaActual, empresa);
}

TEST_F(VariablesGlobalesTest, DireccionWebDelLogo)
{
    struct Caso {
        const char *base;
        const char *ruta;
        const char *esperada;
    };
    // With agency 7, whatever follows the last slash or backslash is the file name, trimmed. A
    // path that ends in a separator has no file name and gives an empty address, as does an empty
    // path or an empty base.
    const Caso casos[] = {
        {"img.test/", "C:\\Logos\\logo.png", "img.test/7/Logo/logo.png"},
        {"img.test/", "/home/ana/logo.jpg", "img.test/7/Logo/logo.jpg"},
        {"img.test/", " logo.jpg ", "img.test/7/Logo/logo.jpg"},
        {"img.test/", "", ""},
        {"img.test/", "C:\\Logos\\", ""},
        {"", "logo.jpg", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DireccionWebLogo(c.base, 7, c.ruta), c.esperada) << c.ruta;
}

TEST_F(VariablesGlobalesTest, DireccionesDeLaInstalacion)
{
    // With nothing configured the result stays empty; no lone slash is added.
    EXPECT_EQ(UrlImagenesEmpresas(), "");
    EXPECT_EQ(UrlFichaInmueblePortal(), "");
    EscribirIniInstalacion("Instalacion", "UrlImagenesEmpresas", " https://img.test/empresas ");
    EscribirIniInstalacion("Instalacion", "UrlFichaInmueblePortal", "https://portal.test/inmueble/");
    // Spaces are removed and the missing final slash is added, while the portal's address, which
    // already ends in one, does not get a second.
    EXPECT_EQ(UrlImagenesEmpresas(), "https://img.test/empresas/");
    EXPECT_EQ(UrlFichaInmueblePortal(), "https://portal.test/inmueble/");
}
