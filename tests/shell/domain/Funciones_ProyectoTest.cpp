// Rules of the business routines and of the contract object that need no
// database.
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "properties/engine/FiltroInmuebles.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QDir>

// ------------------------------------------------------------------- months

TEST(MesesYDias, DiasDelMesConBisiestosYMesesFueraDeRango)
{
    struct Caso { int mes, anio, dias; };
    // Months 0 and 13 give 1 day rather than 0 or an error. The years 2000 and 2100 pin the
    // century rule: a year divisible by 100 is a leap year only when 400 divides it too.
    const Caso casos[] = {
        {1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29}, {2, 2000, 29}, {2, 2100, 28},
        {4, 2024, 30}, {11, 2024, 30}, {12, 2024, 31}, {13, 2024, 1}, {0, 2024, 1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DiasDelMes(c.mes, c.anio), c.dias) << c.mes << "/" << c.anio;
}

TEST(MesesYDias, EsUltimoDiaDelMes)
{
    EXPECT_TRUE(EsUltimoDiaDelMes(QDate(2024, 2, 29)));
    EXPECT_FALSE(EsUltimoDiaDelMes(QDate(2024, 2, 28)));
    EXPECT_TRUE(EsUltimoDiaDelMes(QDate(2023, 2, 28)));
    EXPECT_TRUE(EsUltimoDiaDelMes(QDate(2024, 12, 31)));
    // An invalid date has no month to be the last day of, so the answer is a plain false.
    EXPECT_FALSE(EsUltimoDiaDelMes(QDate()));
}

TEST(MesesYDias, MesesEntreCuentaElMesEmpezadoSoloCuandoElDiaEsMenor)
{
    struct Caso { QDate desde, hasta; int meses; };
    // The count is the difference in calendar months, plus one when the end day is greater than
    // the start day: January 15 to March 20 is 2 + 1 = 3, January 20 to March 15 stays at 2. Month
    // ends get no special care, and dates in reverse order give 0.
    const Caso casos[] = {
        {{2024, 1, 15}, {2024, 3, 20}, 3},
        {{2024, 1, 20}, {2024, 3, 15}, 2},
        {{2024, 1, 20}, {2024, 3, 20}, 2},
        {{2024, 3, 1}, {2024, 1, 1}, 0},
        {{2023, 11, 30}, {2024, 2, 29}, 3},
        {{2024, 5, 5}, {2024, 5, 5}, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MesesEntre(c.desde, c.hasta), c.meses) << c.desde.toString().toStdString();
}

TEST(MesesYDias, CantidadDeMesesTomaPrimeroLaFechaPosterior)
{
    // The later date comes first here, the opposite of MesesEntre; swapped arguments give 0
    // without any error.
    struct Caso { QDate final_, inicial; int meses; };
    // The counts match stepping back from the later date a month at a time while it is still after
    // the earlier one. From March 16 to March 15 one step is enough, so a single day over counts
    // as a month.
    const Caso casos[] = {
        {{2024, 3, 31}, {2024, 1, 31}, 2},  // March 31, February 29, January 29
        {{2023, 3, 31}, {2023, 1, 31}, 2},  // the day cut to 28 stays cut
        {{2024, 3, 15}, {2024, 3, 15}, 0},
        {{2024, 3, 16}, {2024, 3, 15}, 1},  // a started month counts whole
        {{2024, 1, 15}, {2024, 3, 15}, 0},  // earlier date first gives nothing
        {{2025, 1, 10}, {2024, 1, 10}, 12},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CantidadDeMeses(c.final_, c.inicial), c.meses) << c.final_.toString().toStdString();
}

// --------------------------------------------------------- receipt numbers

TEST(NumerosDeRecibo, FormatoConCerosQueNuncaCorta)
{
    // The second argument is the last number used, not the one to print: 41 gives receipt 42.
    EXPECT_EQ(NumeroDeRecibo(1, 41), "0001-00000042");
    EXPECT_EQ(NumeroDeRecibo(3, 99), "0003-00000100");
    EXPECT_EQ(NumeroDeRecibo(1, 0), "0001-00000001");
    // The widths of 4 and 8 digits are minimums. A five-digit first part and 99999999 + 1 both
    // come out whole, so the text can be longer than the usual 13 characters.
    EXPECT_EQ(NumeroDeRecibo(12345, 99999999), "12345-100000000");
    EXPECT_EQ(NumeroDeRecibo(1, 41).size(), 13);
}

// ------------------------------------------------------- built-in look-ups

TEST(NombresIncorporados, NoLeenLaBaseDeDatos)
{
    // There is no connection at all: a read would throw.
    EXPECT_EQ(NombreProvincia(2), "Buenos Aires-GBA");
    EXPECT_EQ(NombreProvincia(7), "Córdoba");
    EXPECT_EQ(NombreProvincia(25), "Tucumán");
    EXPECT_EQ(NombreMoneda(1), "Pesos");
    EXPECT_EQ(NombreMoneda(2), "Dólares");
    EXPECT_EQ(DescripcionCondicionIva("RI"), "IVA Responsable Inscripto");
    EXPECT_EQ(DescripcionCondicionIva("RM"), "Responsable Monotributo");
    EXPECT_EQ(MonedaDeAlquiler(-1), "......");
    // The number after the last one checked above is not answered from memory, and with no
    // connection the attempt ends in ErrorBaseDatos.
    EXPECT_THROW(NombreProvincia(26), ErrorBaseDatos);
}

TEST(FiltroDeInmuebles, ElFiltroVacioPoneCadaCampoEnCualquiera)
{
    // Fields get values other than the reset ones first, so that a field the reset skips shows up
    // below.
    TFiltroInmuebles f;
    f.idTipo = 4;
    f.idTipo2 = 7;
    f.idEstado = 1;
    f.TieneCloaca = true;
    f.rangoDePrecios = true;
    f.precioHasta = I("5000");
    f.Atributos->append(TAtributoDinamicoDeSolicitud());
    // This copies the pointer, not the list, so the old list stays alive and can be inspected
    // after the reset.
    const auto anterior = f.Atributos;
    InicializarFiltroInmuebles(f);
    EXPECT_EQ(f.idTipo, -1);
    // The second and third type use -2 for no choice, while the other ids use -1; code that tests
    // for an unset type must keep the two apart.
    EXPECT_EQ(f.idTipo2, -2);
    EXPECT_EQ(f.idTipo3, -2);
    for (int id : {f.idPais, f.idProvincia, f.idLocalidad, f.idBarrio, f.idPropietario, f.idOperacion, f.idEstado,
                   f.idMoneda, f.cantDormitorios})
        EXPECT_EQ(id, -1);
    EXPECT_FALSE(f.TieneCloaca);
    EXPECT_FALSE(f.rangoDePrecios);
    EXPECT_TRUE(f.precioHasta.EsCero());
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_TRUE(f.Atributos);
    EXPECT_TRUE(f.Atributos->isEmpty());
    EXPECT_NE(f.Atributos, anterior); // a new list: a copy sharing the old one keeps it
    EXPECT_EQ(anterior->size(), 1);
}

class CarpetaInstalacionTest : public CarpetaDePrueba
{
};

TEST_F(CarpetaInstalacionTest, UsaLaRutaSoloCuandoExiste)
{
    const QString existente = QDir(Raiz()).filePath("instalacion-propia");
    ASSERT_TRUE(QDir().mkpath(existente));
    // The result ends in exactly one slash whether or not the argument had one, so a file name can
    // be appended directly.
    EXPECT_EQ(CarpetaInstalacion(existente), QDir::cleanPath(existente) + "/");
    EXPECT_EQ(CarpetaInstalacion(existente + "/"), QDir::cleanPath(existente) + "/");
    const QString datos = QDir::cleanPath(Carpetas::Datos()) + "/";
    EXPECT_EQ(CarpetaInstalacion(""), datos);
    EXPECT_EQ(CarpetaInstalacion(QDir(Raiz()).filePath("no-existe")), datos);
}

// ---------------------------------------------- contract rules in memory

namespace {
// Builds a contract with a base rent of 100000, a cap of 90000 and two adjoining steps, months 1
// to 12 and 13 to 24, both ends included. The first step sets no monto and so relies on a new
// TAjuste starting at zero.
TAlquiler contratoEnMemoria()
{
    TAlquiler a;
    a.Operacion.precio = I("100000");
    a.Operacion.topeFacturable = I("90000");
    a.fecha = QDate(2024, 1, 31);
    a.duracionContrato = 24;
    a.fechaPrimerVto = QDate(2024, 3, 10);
    a.diaVto = 10;
    TAjuste primero;
    primero.NroMesDesde = 1;
    primero.NroMesHasta = 12;
    primero.topeFacturable = I("0");
    TAjuste segundo;
    segundo.NroMesDesde = 13;
    segundo.NroMesHasta = 24;
    segundo.monto = I("1500");
    segundo.topeFacturable = I("95000");
    a.Ajustes = {primero, segundo};
    return a;
}
}

TEST(ReglasDelContrato, AlquilerYTopeDelMesEnLosBordesDeLosTramos)
{
    const TAlquiler a = contratoEnMemoria();
    struct Caso { int mes; const char *alquiler; const char *tope; bool tieneAjuste; bool comienza; };
    // A step's monto is added to the base rent (100000 + 1500 = 101500 from month 13), but its cap
    // replaces the contract's. Months 12, 13, 24 and 25 check both sides of each border.
    const Caso casos[] = {
        {0, "100000", "90000", false, false},   // no step: base rent and the contract's cap
        {1, "100000", "0", true, true},         // a step's cap of 0 is the step's cap
        {12, "100000", "0", true, false},
        {13, "101500", "95000", true, true},
        {24, "101500", "95000", true, false},
        {25, "100000", "90000", false, false},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(a.MontoAlquilerDelMes(c.mes), I(c.alquiler)) << c.mes;
        EXPECT_EQ(a.TopeFacturableDelMes(c.mes), I(c.tope)) << c.mes;
        EXPECT_EQ(a.TieneAjusteEnMes(c.mes), c.tieneAjuste) << c.mes;
        EXPECT_EQ(a.AjusteComienzaEnMes(c.mes), c.comienza) << c.mes;
    }
    // This reader looks only at the steps, with no fallback to the contract's cap. Its 0 can mean
    // no step, as here, or a step whose cap is 0, as in month 1; TieneAjusteEnMes tells them
    // apart.
    EXPECT_EQ(a.TopeFacturableAjusteDelMes(25), I("0"));
    EXPECT_EQ(a.TopeFacturableAjusteDelMes(13), I("95000"));
}

TEST(ReglasDelContrato, TramosSuperpuestosLosResuelveElPrimero)
{
    TAlquiler a = contratoEnMemoria();
    TAjuste superpuesto;
    superpuesto.NroMesDesde = 10;
    superpuesto.NroMesHasta = 20;
    superpuesto.monto = I("999");
    // List order decides, not the month numbers: month 12 lies in both 10 to 20 and 1 to 12, and
    // the step placed in front wins. Appending this step instead would give 0 for that month.
    a.Ajustes.prepend(superpuesto);
    EXPECT_EQ(a.MontoAjusteDelMes(12), I("999"));
    EXPECT_EQ(a.MontoAjusteDelMes(21), I("1500"));
    a.Ajustes.clear();
    EXPECT_EQ(a.MontoAjusteDelMes(5), I("0"));
}

TEST(ReglasDelContrato, MoraDeAmbosTiposConRedondeoALaMitadPar)
{
    TAlquiler a;
    // Kind 0 charges a daily percentage of the amount: 0.2 % of 50000 is 100, and 10 days make
    // 1000.
    a.tipoMora = 0;
    a.porcMoraDiario = I("0.2");
    EXPECT_EQ(a.CalcularMora(10, I("50000")), I("1000"));
    EXPECT_EQ(a.CalcularMora(0, I("50000")), I("0"));
    // 0.0005 x 0.2 % x 1 day = 0.000001: far below half a unit.
    EXPECT_EQ(a.CalcularMora(1, I("0.0005")), I("0"));
    // 0.0250 x 0.2 % x 1 = 0.00005 (half, to even 0.0000); x 3 = 0.00015 (to 0.0002).
    EXPECT_EQ(a.CalcularMora(1, I("0.025")), I("0"));
    // Rounding to four decimals happens once, on the final product. Rounding each day first would
    // give 3 x 0.0000 = 0.
    EXPECT_EQ(a.CalcularMora(3, I("0.025")), I("0.0002"));
    a.tipoMora = 1;
    a.importeMoraDiario = I("150");
    // The amount owed plays no part in this kind: 10 days x 150 = 1500.
    EXPECT_EQ(a.CalcularMora(10, I("50000")), I("1500"));
    a.tipoMora = 2; // any kind but 0 is a fixed daily amount
    EXPECT_EQ(a.CalcularMora(2, I("50000")), I("300"));
}

TEST(ReglasDelContrato, DiasDeAtrasoDesdeElInicioDeLaMora)
{
    TAlquiler a;
    // This is a day of the month, not a number of days of grace. It is placed in the month of the
    // due date.
    a.diaInicialCalculoMora = 11;
    a.fechaProxVto = QDate(2024, 3, 10);
    EXPECT_EQ(a.FechaInicioMora(a.fechaProxVto), QDate(2024, 3, 11));
    // Both ends count: March 11 to March 15 is 5 days, which is why the start day itself already
    // gives 1.
    EXPECT_EQ(a.DiasDeAtrasoAl(QDate(2024, 3, 15)), 5);
    EXPECT_EQ(a.DiasDeAtrasoAl(QDate(2024, 3, 9)), 0); // no days before the start day
    EXPECT_EQ(a.DiasDeAtrasoAl(QDate(2024, 3, 11)), 1);
    a.diaInicialCalculoMora = 1; // from the due day's month start
    EXPECT_EQ(a.FechaInicioMora(QDate(2024, 2, 29)), QDate(2024, 2, 1));
    EXPECT_EQ(a.DiasDeAtrasoAl(QDate(2024, 3, 31)), 31);
    a.diaInicialCalculoMora = 31; // a start day past the month's end runs into the next month
    // February 2024 has 29 days, so day 31 is two days past its end: March 2.
    EXPECT_EQ(a.FechaInicioMora(QDate(2024, 2, 10)), QDate(2024, 3, 2));
}

TEST(ReglasDelContrato, DiasDeAtrasoDeCuotaYVencimientoCuentanDesdeHoy)
{
    // The calls below take no date and read today from Reloj, so the clock must be set before
    // them.
    Reloj::Fijar(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    TAlquiler a;
    a.diaInicialCalculoMora = 11;
    a.fechaProxVto = QDate(2024, 3, 10);
    EXPECT_EQ(a.DiasDeAtrasoDeCuota(0), 71); // March 11 to May 20 is 70 days, plus one
    // The argument is how many months after fechaProxVto the instalment falls due: 2 moves March
    // 10 to May 10.
    EXPECT_EQ(a.DiasDeAtrasoDeCuota(2), 10); // May 11 to May 20
    EXPECT_TRUE(a.ProxVtoVencido());
    // A payment due today is not overdue yet; it becomes so the day after.
    a.fechaProxVto = QDate(2024, 5, 20);
    EXPECT_FALSE(a.ProxVtoVencido());
    // EXPECT carries on after a failure, so this line still runs then and May 20 does not remain
    // set for later tests.
    Reloj::Fijar({});
}

TEST(ReglasDelContrato, FinDelContratoEnFinesDeMesYBisiestos)
{
    struct Caso { QDate inicio; int meses; QDate fin; QDate finMenosUno; };
    // The months are added first, cutting the day to the month's length, and only then is the day
    // taken off: January 31 plus one month is February 29, less one is February 28. The other
    // order would give January 30, then February 29.
    const Caso casos[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}, {2024, 2, 28}},
        {{2023, 1, 31}, 1, {2023, 2, 28}, {2023, 2, 27}},
        {{2024, 1, 1}, 12, {2025, 1, 1}, {2024, 12, 31}},
        {{2024, 2, 29}, 12, {2025, 2, 28}, {2025, 2, 27}},
        {{2024, 3, 31}, 6, {2024, 9, 30}, {2024, 9, 29}},
        {{2024, 3, 15}, 0, {2024, 3, 15}, {2024, 3, 14}},
    };
    for (const Caso &c : casos) {
        TAlquiler a;
        a.fecha = c.inicio;
        a.duracionContrato = c.meses;
        EXPECT_EQ(a.FechaFinContrato(false), c.fin) << c.inicio.toString().toStdString();
        EXPECT_EQ(a.FechaFinContrato(true), c.finMenosUno) << c.inicio.toString().toStdString();
    }
}

TEST(ReglasDelContrato, CuotasVencidasAl)
{
    TAlquiler a;
    a.fechaPrimerVto = QDate(2024, 3, 10);
    a.diaVto = 10;
    struct Caso { QDate fecha; int duracion; int cuotas; };
    // The result is the month distance from the first due date, less one when the day is not past
    // diaVto: May 15 gives 2, May 10 gives 1, March 5 gives 0 - 1 = -1. The cap comes before that
    // deduction: June 5, 2025 is 15 months, cut to 12, less one, 11. A length of 0 means no cap.
    const Caso casos[] = {
        {{2024, 5, 15}, 0, 2},
        {{2024, 5, 10}, 0, 1},
        {{2024, 3, 5}, 0, -1},
        {{2024, 1, 20}, 0, 0},   // a month before the first due date counts as 0
        {{2025, 6, 15}, 12, 12}, // capped at the contract's length
        {{2025, 6, 5}, 12, 11},
    };
    for (const Caso &c : casos) {
        a.duracionContrato = c.duracion;
        EXPECT_EQ(a.CuotasVencidasAl(c.fecha), c.cuotas) << c.fecha.toString().toStdString();
    }
}

TEST(ReglasDelContrato, VenceEnMesSoloConDuracion)
{
    TAlquiler a;
    a.fecha = QDate(2024, 1, 31);
    a.duracionContrato = 1;
    EXPECT_TRUE(VenceEnMes(2, 2024, a));   // ends February 28, 2024
    EXPECT_FALSE(VenceEnMes(3, 2024, a));
    // FechaFinContrato still returns a January date for 0 months, so the length has to be checked
    // before the month is compared.
    a.duracionContrato = 0;
    EXPECT_FALSE(VenceEnMes(1, 2024, a));  // no fixed length: no end
}

TEST(ReglasDelContrato, TextosDelContratoYDescripcionParaRecibo)
{
    TAlquiler a;
    a.numCarpeta = 77;
    a.Inmueble.Codigo = "DEP12";
    a.Inmueble.TipoInmueble = "Departamento";
    a.Inmueble.direccion = "Calle 7 1234";
    a.Inmueble.numero = "1234";
    a.Inmueble.piso = "3";
    a.Inmueble.dpto = "B";
    a.Inmueble.Propietario.Nombre = "Ana";
    a.Inquilino.Nombre = "Juan";
    // The stored texts differ from the live ones on purpose, so each check shows which source was
    // read.
    a.descInternaInmueble = "Texto congelado";
    a.nombrePropietario = "Dueño anterior";
    const QString completa = "(DEP12) Departamento En Calle 7 1234 - Nro:1234 Piso:3 Dto:B";
    EXPECT_EQ(a.Inmueble.GetDireccionCompleta(), completa);
    EXPECT_EQ(a.GetTitulo(), "Alquiler ( DEP12 - 77 ) ");
    EXPECT_EQ(a.GetCarpetaYDireccion(), "77 - Calle 7 1234");
    EXPECT_EQ(a.GetDescripcionInmueble(), completa);
    EXPECT_EQ(a.GetNombrePropietario(), "Ana");
    // Once inactive, the contract answers from its stored texts, and later changes to the property
    // or its owner no longer show.
    a.activo = false;
    EXPECT_EQ(a.GetDescripcionInmueble(), "Texto congelado");
    EXPECT_EQ(a.GetNombrePropietario(), "Dueño anterior");

    struct Caso { int formato; const char *texto; };
    // The contract is inactive here, yet the text starts with the live address:
    // DescripcionParaRecibo does not use the stored description. Formats 0 and 9 add nothing to
    // it.
    const Caso casos[] = {
        {0, ""},
        {1, " Alquilado por: Juan"},
        {3, " Carpeta: 77"},
        {4, " Carpeta: 77 Alquilado por: Juan"},
        {5, " Carpeta: 77 Alquilado por: Juan - Nro recibo: 0001-00000042"},
        {9, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DescripcionParaRecibo(a, c.formato, "0001-00000042"), completa + QString::fromUtf8(c.texto))
            << c.formato;
    // Format 2 is the short form, without the code or the number, floor and flat.
    EXPECT_EQ(DescripcionParaRecibo(a, 2, ""), "Departamento En Calle 7 1234");

    // A floor of blanks counts as empty and drops the whole tail, number and flat included, though
    // both are still set.
    a.Inmueble.piso = "   ";
    EXPECT_EQ(a.Inmueble.GetDireccionCompleta(), "(DEP12) Departamento En Calle 7 1234");
}

TEST(ReglasDelInmueble, GastosFijosDelMes)
{
    TInmueble inmueble;
    EXPECT_EQ(inmueble.idDerivador, 0);
    EXPECT_TRUE(inmueble.TieneDerivador()); // a new object, before loading
    EXPECT_EQ(inmueble.Estado.GetIdEstado(), 1);
    EXPECT_TRUE(inmueble.GetEstado().GetDescripcion().isEmpty());

    TGastoFijo tasa;
    tasa.monto = I("1200");
    tasa.aplicaMarzo = true;
    tasa.aplicaDiciembre = true;
    // A copy, so it applies in the same months as tasa and differs only in what is set next.
    TGastoFijo conComprobante = tasa;
    conComprobante.monto = I("500");
    conComprobante.solicitarComprobante = true;
    TGastoFijo expensas;
    expensas.monto = I("800.5");
    expensas.aplicaMarzo = true;
    inmueble.GastosFijos = {tasa, conComprobante, expensas};

    // March adds 1200 + 800.5; the 500 is left out because solicitarComprobante is set. In
    // December expensas does not apply, so 1200 remains.
    EXPECT_EQ(inmueble.TotalGastosFijosDelMes(3), I("2000.5"));
    EXPECT_EQ(inmueble.TotalGastosFijosDelMes(12), I("1200"));
    EXPECT_EQ(inmueble.TotalGastosFijosDelMes(1), I("0"));
    // A month outside 1 to 12 matches no expense and gives 0, not an error.
    EXPECT_EQ(inmueble.TotalGastosFijosDelMes(13), I("0"));
    EXPECT_FALSE(TInmueble::GastoFijoAplicaEnMes(tasa, 0));
    EXPECT_TRUE(TInmueble::GastoFijoAplicaEnMes(tasa, 12));
    EXPECT_FALSE(TInmueble::GastoFijoAplicaEnMes(tasa, 13));
}
