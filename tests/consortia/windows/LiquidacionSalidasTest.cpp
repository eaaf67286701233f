#include "apoyo/EsperarHasta.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/EntradasDelPerfil.h"
#include "apoyo/EsperarHasta.h"
#include "consortia/DatosConsorcio.h"

#include "apoyo/ValoresLargos.h"
#include "consortia/prints/ImpresionDeudasUF.h"
#include "consortia/prints/ImpresionOrdenDePago.h"

#include "FrameWork/LectorXLS.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "consortia/engine/RecibosConsorcio.h"
#include "consortia/prints/ImpresionesLiquidacionCO.h"
#include "consortia/windows/EnviosLiquidacionCO.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/VentanasConsorcios.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/LectorPlanilla.h"
#include "plataforma/Secretos.h"
#include "plataforma/ServidorSmtpPrueba.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"

#include <QCoreApplication>
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <zip.h>

#include "consortia/windows/LecturaCodigoITF.h"

namespace {

QString planillaDePruebaCO(const char *nombre)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(VARDELIA_DATOS_PRUEBA)
           + QLatin1Char('/') + QLatin1String(nombre);
}

// A minimal workbook: the first worksheet with the rows given (texts inline,
// numbers as numbers, "=..." a formula saved without its value; an empty
// text leaves the cell out).
void escribirXlsx(const QString &ruta, const QList<QStringList> &filas)
{
    QByteArray hoja = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int f = 0; f < filas.size(); ++f) {
        hoja += "<row r=\"" + QByteArray::number(f + 1) + "\">";
        for (int c = 0; c < filas[f].size(); ++c) {
            const QString v = filas[f][c];
            if (v.isEmpty())
                continue;
            const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(f + 1);
            bool numero = false;
            v.toDouble(&numero);
            if (v.startsWith('='))
                hoja += "<c r=\"" + ref + "\"><f>" + v.mid(1).toHtmlEscaped().toUtf8() + "</f></c>";
            else if (numero && c == 7)
                hoja += "<c r=\"" + ref + "\"><v>" + v.toUtf8() + "</v></c>";
            else
                hoja += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + v.toHtmlEscaped().toUtf8() + "</t></is></c>";
        }
        hoja += "</row>";
    }
    hoja += "</sheetData></worksheet>";
    zipFile z = zipOpen(QFile::encodeName(ruta).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(z);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(z, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(z, hoja.constData(), unsigned(hoja.size())), ZIP_OK);
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
}

class LiquidacionSalidasBD : public BaseVentanasConsorcioBD
{
protected:
    void SetUp() override
    {
        BaseVentanasConsorcioBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        ParametrosEmpresa.codEnteRecaudadorCO = "12345";
        ParametrosEmpresa.nroConvenioRecaudacionCO = "0123456789";
    }

    void Responder(int r)
    {
        respuesta = r;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }

    int Propietario(const QString &nombre, const QString &email, const QString &celular, const QString &cod)
    {
        const int id = Persona(nombre);
        con().Modificar("UPDATE Personas SET email = :m, celular = :c, codExterno = :k WHERE idPersona = :p",
                        {{"m", email.isEmpty() ? QVariant() : QVariant(email)},
                         {"c", celular.isEmpty() ? QVariant() : QVariant(celular)},
                         {"k", cod},
                         {"p", id}});
        return id;
    }

    // A consortium of three units (numbers 1 to 3, codes U1 to U3), with or
    // without payment codes, its second due date on the 20th at 5 %.
    void Edificio(bool conCodigo, bool porDia = false)
    {
        DatosDeConsorcio d;
        d.aplicaVto2 = true;
        d.segundoVto = 20;
        d.porDia = porDia;
        d.interesVto = porDia ? "0.1" : "3";
        d.interesVto2 = porDia ? "0.2" : "5";
        d.generarCodBarra = conCodigo ? 1 : 0;
        d.nombre = ronda == 0 ? QStringLiteral("Edificio Rivadavia") : QStringLiteral("Edificio %1").arg(ronda);
        consorcio = Consorcio(d);
        // Owners' codes are unique in the agency: the first building's are P1 to P3.
        const QString sufijo = ronda == 0 ? QString() : QStringLiteral("-%1").arg(ronda);
        ++ronda;
        ana = Propietario("Ana García", "ana@ejemplo.com", "11 5555-1234", "P1" + sufijo);
        beto = Propietario("Beto Paz", "", "", "P2" + sufijo);
        carla = Propietario("Carla Ruiz", "carla@ejemplo.com", "", "P3" + sufijo);
        u1 = Unidad(consorcio, 1, "PB A", ana, "50");
        u2 = Unidad(consorcio, 2, "1 B", beto, "30");
        u3 = Unidad(consorcio, 3, "2 C", carla, "20");
        int n = 1;
        for (int u : {u1, u2, u3})
            con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = :k WHERE idUnidadFuncional = :u",
                            {{"k", QStringLiteral("U%1").arg(n++)}, {"u", u}});
        Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000", .fondo = "200"});
    }

    LiquidacionConsorcio Nueva(int mes = 2)
    {
        LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
        const QDate desde(2025, mes, 1);
        const QDate vto = DiaDelMes(2025, mes + 1, 10);
        l.Preparar(con(), consorcio, mes, 2025, desde.addMonths(1), desde, desde.addMonths(1).addDays(-1), vto,
                   DiaDelMes(2025, mes + 1, 20), true);
        l.GenerarLineas(con(), Reloj::Hoy());
        return l;
    }

    LiquidacionConsorcio Asentada(int mes = 2)
    {
        LiquidacionConsorcio l = Nueva(mes);
        const int id = l.Asentar(con(), Reloj::Hoy(), UnaClave());
        LiquidacionConsorcio leida(ContextoDeTrabajo::Actual());
        leida.Leer(con(), id, true);
        return leida;
    }

    // The sheet's lines taken as the window takes them once the user agrees;
    // the problems found (nothing taken while any).
    QStringList Importar(LiquidacionConsorcio &liq, const QString &ruta)
    {
        LiquidacionConsorcio::LineasDePlanilla leidas = liq.LeerLineasDePlanilla(con(), LeerPlanilla(ruta));
        const QStringList problemas = leidas.problemas;
        if (problemas.isEmpty())
            liq.TomarLineasDePlanilla(std::move(leidas));
        return problemas;
    }

    std::unique_ptr<TFLiquidacionConsorcioABM> Ventana(int idLiquidacion)
    {
        auto v = std::make_unique<TFLiquidacionConsorcioABM>();
        v->SetConexion(&con());
        EXPECT_TRUE(v->InicializarGuardada(idLiquidacion, true));
        return v;
    }

    int consorcio = 0, ana = 0, beto = 0, carla = 0, u1 = 0, u2 = 0, u3 = 0;
    int ronda = 0;
};

} // namespace

// The receipt's due-date lines and the payment code carry the same amounts:
// before the first due date the line's total, between the due dates the
// first rate's amount, after the second due date the second rate's; per
// month and per day. The bar code printed decodes back to the stored code.
TEST_F(LiquidacionSalidasBD, RecibosYCodigoDePagoCoinciden)
{
    for (const bool porDia : {false, true}) {
        SCOPED_TRACE(porDia ? "por día" : "por mes");
        Edificio(true, porDia);
        const LiquidacionConsorcio liq = Asentada();
        ASSERT_EQ(liq.lineas.size(), 3u);
        for (const LineaLiquidacion &l : liq.lineas) {
            ASSERT_EQ(l.codBarra.size(), 56) << l.ubicacion.toStdString();
            const std::vector<LineaVencimientoRecibo> vtos = VencimientosDelRecibo(liq, l, true);
            ASSERT_EQ(vtos.size(), 2u);
            struct Caso {
                QDate fecha;
                Importe recibo;
                int posicion;
            };
            const Caso casos[] = {
                {QDate(2025, 3, 9), l.total, 19},       // before the first due date
                {QDate(2025, 3, 15), vtos[0].importe, 28}, // between the due dates
                {QDate(2025, 3, 25), vtos[1].importe, 37}, // after the second
            };
            for (const Caso &c : casos)
                EXPECT_EQ(l.codBarra.mid(c.posicion, 7), ImporteEnCentavos(c.recibo)) << c.fecha.toString().toStdString();
            EXPECT_EQ(vtos[0].texto, "2do. vto 20/03/2025");
            EXPECT_EQ(vtos[1].texto, "Luego del 20/03/2025");
        }
        // The printed receipts: the amounts and the bars.
        TFImpresionRecibosPropConsorcioCodBarra recibos;
        recibos.Inicializar(liq, liq.lineas[0].idUnidadFuncional);
        const PaginasInforme paginas = recibos.Maquetar();
        ASSERT_FALSE(paginas.empty());
        const QStringList textos = paginas.front().Textos();
        for (const LineaVencimientoRecibo &v : VencimientosDelRecibo(liq, liq.lineas[0], true))
            EXPECT_TRUE(textos.contains(FormatearImporte(v.importe, 2))) << v.texto.toStdString();
        EXPECT_EQ(LeerCodigoITF(RenderizarPagina(paginas.front(), 300)), liq.lineas[0].codBarra);
    }
}

// Without a second due date (the consortium applies none, so the
// settlement's segundoVto is Null) the bar-code receipt prints no "2do. vto"
// amount and the payment code carries none (only the amount up to the first
// due date), as the settlement window and the unit account say "No
// Definido"; the code drawn decodes to the stored one. A settlement row that
// keeps a date with the flag off is read the same way.
TEST_F(LiquidacionSalidasBD, SinSegundoVencimientoNiElReciboNiElCodigoLoTraen)
{
    Edificio(true);
    con().Modificar("UPDATE CO_Consorcios SET aplicaVto2 = 0 WHERE idConsorcio = :c", {{"c", consorcio}});
    const LiquidacionConsorcio liq = Asentada();
    const Parametros clave{{"l", liq.idLiquidacion}};
    EXPECT_TRUE(con().Escalar("SELECT segundoVto FROM CO_Liquidaciones WHERE idLiquidacion = :l", clave).isNull());
    for (const LineaLiquidacion &l : liq.lineas) {
        SCOPED_TRACE(l.ubicacion.toStdString());
        ASSERT_EQ(l.codBarra.size(), 56);
        EXPECT_EQ(l.codBarra.mid(19, 7), ImporteEnCentavos(l.total));
        EXPECT_EQ(l.codBarra.mid(26, 18), QString(18, QLatin1Char('0')));
        EXPECT_TRUE(VencimientosDelRecibo(liq, l, true).empty());
        // The standard receipt keeps the amount after the first due date.
        const std::vector<LineaVencimientoRecibo> estandar = VencimientosDelRecibo(liq, l, false);
        ASSERT_EQ(estandar.size(), 1u);
        EXPECT_EQ(estandar[0].texto, "Luego del 10/03/2025");
    }
    TFImpresionRecibosPropConsorcioCodBarra recibos;
    recibos.Inicializar(liq, liq.lineas[0].idUnidadFuncional);
    const PaginasInforme paginas = recibos.Maquetar();
    ASSERT_FALSE(paginas.empty());
    for (const QString &t : paginas.front().Textos())
        EXPECT_FALSE(t.startsWith("2do. vto")) << t.toStdString();
    EXPECT_EQ(LeerCodigoITF(RenderizarPagina(paginas.front(), 300)), liq.lineas[0].codBarra);
    EXPECT_EQ(Ventana(liq.idLiquidacion)->LSegundoVto->text(), "No Definido");
    const CuentaUnidad cuenta = CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), u1, Reloj::Hoy());
    ASSERT_FALSE(cuenta.lineas.empty());
    EXPECT_EQ(cuenta.lineas[0].DescSegundoVto(), "No Definido");

    con().Modificar("UPDATE CO_Liquidaciones SET segundoVto = :f WHERE idLiquidacion = :l",
                    {{"f", QDate(2025, 3, 20)}, {"l", liq.idLiquidacion}});
    LiquidacionConsorcio leida(ContextoDeTrabajo::Actual());
    leida.Leer(con(), liq.idLiquidacion, true);
    EXPECT_TRUE(VencimientosDelRecibo(leida, leida.lineas[0], true).empty());
    EXPECT_EQ(ArmarCodigoDeBarrasConImportes(leida.DatosCodigo(leida.lineas[0])).codigo, liq.lineas[0].codBarra);
    EXPECT_EQ(Ventana(liq.idLiquidacion)->LSegundoVto->text(), "No Definido");
}

// Four units at 33,333 / 33,333 / 20 / 13,334 % over expenses of 94 259,14:
// each kind is spread in cents so that the units are charged exactly the
// expenses; the summary's "TOTAL:" and its totals row agree, and each unit's
// payment code carries its stored total.
TEST_F(LiquidacionSalidasBD, LasUnidadesPaganExactamenteLosGastos)
{
    DatosDeConsorcio d;
    d.generarCodBarra = 1;
    consorcio = Consorcio(d);
    const char *coeficientes[] = {"33.333", "33.333", "20", "13.334"};
    for (int i = 0; i < 4; ++i)
        Unidad(consorcio, i + 1, QStringLiteral("%1 A").arg(i + 1), Persona(QStringLiteral("Dueño %1").arg(i + 1)),
               coeficientes[i]);
    Egreso(consorcio, {.concepto = "Sueldos y cargas", .comunes = "93559.14"});
    Egreso(consorcio, {.concepto = "Pintura", .extra = "700"});
    const LiquidacionConsorcio liq = Asentada();
    ASSERT_EQ(liq.lineas.size(), 4u);
    Importe comunes, extra, total;
    for (const LineaLiquidacion &l : liq.lineas) {
        comunes += l.comunes;
        extra += l.extra;
        total += l.total;
        ASSERT_EQ(l.codBarra.size(), 56) << l.ubicacion.toStdString();
        EXPECT_EQ(l.codBarra.mid(19, 7), ImporteEnCentavos(l.total)) << l.ubicacion.toStdString();
    }
    EXPECT_EQ(comunes, Imp("93559.14"));
    EXPECT_EQ(extra, Imp("700"));
    EXPECT_EQ(total, Imp("94259.14"));
    EXPECT_EQ(liq.lineas[3].total, Imp("12568.51"));

    TFImpresionLiqConsorcioStandard resumen;
    resumen.Inicializar(liq, true);
    const QStringList t = resumen.Maquetar().front().Textos();
    EXPECT_EQ(t.count("94.259,14"), 2) << "TOTAL: and the totals row";
    EXPECT_FALSE(t.contains("94.259,15"));
}

// The three receipt forms: standard (one unit's title, both copies, the
// receipt sentence, the due-date lines), the payment coupon and the custom
// receipts; the bar-code form prints the period heading.
TEST_F(LiquidacionSalidasBD, TextosDeLasTresFormasDeRecibo)
{
    Edificio(false);
    LiquidacionConsorcio liq = Asentada();
    TFImpresionRecibosPropConsorcioStd estandar;
    estandar.Inicializar(liq, liq.lineas[0].idUnidadFuncional);
    QStringList t = estandar.Maquetar().front().Textos();
    EXPECT_TRUE(t.contains("Recibo de pago del consorcio: Edificio Rivadavia"));
    EXPECT_TRUE(t.contains("ORIGINAL"));
    EXPECT_TRUE(t.contains("DUPLICADO"));
    EXPECT_TRUE(t.contains("Exp. Comunes:"));
    EXPECT_TRUE(t.contains("500,00")); // half of 1 000
    EXPECT_TRUE(t.contains("Luego del 10/03/2025"));
    EXPECT_TRUE(t.contains("Luego del 20/03/2025"));
    EXPECT_TRUE(t.contains("Firma o Sello"));
    EXPECT_TRUE(t.join(' ').contains("Recibimos por cuenta y orden del consorcio de referencia"));
    EXPECT_TRUE(t.contains("Deudas:"));
    estandar.OcultarDeudas(); // a first settlement
    EXPECT_FALSE(estandar.Maquetar().front().Textos().contains("Deudas:"));

    TFImpresionRecibosPropConsorcioStd cupon;
    cupon.Inicializar(liq, liq.lineas[0].idUnidadFuncional);
    cupon.ModoCupon();
    t = cupon.Maquetar().front().Textos();
    EXPECT_TRUE(t.contains("Cupón de pago del consorcio: Edificio Rivadavia"));
    EXPECT_FALSE(t.join(' ').contains("Recibimos por cuenta"));

    TFImpresionRecibosPropConsorcioStd custom;
    custom.Inicializar(liq, -1);
    OpcionesReciboConsorcio o;
    o.comunes = false;
    o.vencimientos = false;
    o.nombreEmpresa = true;
    o.largoCm = 12;
    custom.SetOpciones(o);
    t = custom.Maquetar().front().Textos();
    EXPECT_TRUE(t.contains("Recibos para propietarios"));
    EXPECT_FALSE(t.contains("Exp. Comunes:"));
    EXPECT_FALSE(t.contains("Luego del 10/03/2025"));
    EXPECT_TRUE(t.contains("Inmobiliaria Núñez"));
    EXPECT_TRUE(t.contains("Fondo de reserva:"));

    con().Modificar("UPDATE CO_Consorcios SET generarCodBarra = 1 WHERE idConsorcio = :c", {{"c", consorcio}});
    liq.Leer(con(), liq.idLiquidacion, true);
    TFImpresionRecibosPropConsorcioCodBarra codigo;
    codigo.Inicializar(liq, -1);
    t = codigo.Maquetar().front().Textos();
    EXPECT_TRUE(t.contains("Correspondiente al mes de Febrero de 2025"));
    EXPECT_TRUE(t.contains("2do. vto 20/03/2025"));
}

// The summary adds what it prints, "Cobrado" lists the units by number with
// what each paid, and the detail's statement is the settlement's balance.
TEST_F(LiquidacionSalidasBD, ResumenCobradoYDetalle)
{
    Edificio(false);
    // Units listed out of order in the database.
    con().Modificar("UPDATE CO_UnidadFuncional SET numero = numero + 10 WHERE idConsorcio = :c", {{"c", consorcio}});
    con().Modificar("UPDATE CO_UnidadFuncional SET numero = 1 WHERE idUnidadFuncional = :u", {{"u", u3}});
    const LiquidacionConsorcio liq = Asentada();
    Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    PagosUnidadFuncional(con(), ContextoDeTrabajo::Actual())
        .RegistrarParcial(
            PagoParcialDeLinea(CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), u1, Reloj::Hoy()).lineas[0],
                               QDate(2025, 2, 27), Imp("100")),
            UnaClave());

    TFImpresionCobrosConsorcio cobros;
    cobros.Inicializar(con(), liq, 2);
    ASSERT_EQ(cobros.Cobros().size(), 3u);
    EXPECT_EQ(cobros.Cobros()[0].idUnidadFuncional, u3);
    EXPECT_EQ(cobros.Cobros()[1].idUnidadFuncional, u1);
    EXPECT_EQ(cobros.Cobros()[1].total, Imp("100"));
    EXPECT_FALSE(cobros.Cobros()[0].fecha.isValid());
    EXPECT_EQ(cobros.QuickRep1.margenes.top(), 20);

    TFImpresionLiqConsorcioStandard resumen;
    resumen.Inicializar(liq, true);
    const QStringList t = resumen.Maquetar().front().Textos();
    EXPECT_TRUE(t.contains("1.200,00"));     // the total of the lines
    EXPECT_TRUE(t.contains("Notas del consorcio"));
    EXPECT_FALSE(t.contains("Deudas"));      // a first settlement

    TFImpresionLiqConsDetallesStandard detalle;
    detalle.Inicializar(con(), liq);
    EXPECT_EQ(detalle.Saldo().ingresos, Imp("100"));
    EXPECT_EQ(detalle.Saldo().saldo, CalcularSaldoLiquidacion(con(), ContextoDeTrabajo::Actual(), liq.idLiquidacion).saldo);
    EXPECT_TRUE(detalle.Maquetar().back().Textos().contains(FormatearImporte(detalle.Saldo().saldo, 2)));

    const PaginasInforme completa = LiquidacionCompleta(con(), liq, 1);
    EXPECT_GE(completa.size(), 3u);
}

// A consortium that keeps three decimals in its coefficients prints them so
// on the owner receipts ("Porcentual: 33,333%"), in every receipt form, and
// in the summary's column and total.
TEST_F(LiquidacionSalidasBD, CoeficienteConLosDecimalesDelConsorcio)
{
    Edificio(true);
    con().Modificar("UPDATE CO_Consorcios SET decimalesCoef = 3 WHERE idConsorcio = :c", {{"c", consorcio}});
    for (const auto &[unidad, k] : {std::pair{u1, "33.333"}, std::pair{u2, "33.333"}, std::pair{u3, "33.334"}})
        con().Modificar("UPDATE CO_UnidadFuncional SET coeficiente = :k WHERE idUnidadFuncional = :u",
                        {{"k", Dinero(k)}, {"u", unidad}});
    const LiquidacionConsorcio liq = Asentada();
    ASSERT_EQ(liq.consorcio.decimalesCoef, 3);
    auto textos = [](const PaginasInforme &paginas) {
        QStringList t;
        for (const PaginaMaquetada &p : paginas)
            t << p.Textos();
        return t;
    };
    TFImpresionRecibosPropConsorcioStd estandar;
    estandar.Inicializar(liq, u1);
    EXPECT_TRUE(textos(estandar.Maquetar()).contains("33,333%"));
    TFImpresionRecibosPropConsorcioCodBarra codigo;
    codigo.Inicializar(liq, -1);
    const QStringList t = textos(codigo.Maquetar());
    EXPECT_EQ(t.count("33,333%"), 4) << "two copies of two units";
    EXPECT_EQ(t.count("33,334%"), 2);
    TFImpresionLiqConsorcioStandard resumen;
    resumen.Inicializar(liq, false);
    const QStringList r = textos(resumen.Maquetar());
    EXPECT_EQ(r.count("33,333%"), 2);
    EXPECT_TRUE(r.contains("100,000 %"));
}

// Every print of a settlement, of the unit's account and of a payment
// order, with the longest values its rows hold (long names and addresses,
// eight-digit amounts, nine decimals of coefficient, several lines of
// notes), prints no text into another, across a line or out of its box.
TEST_F(LiquidacionSalidasBD, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    using namespace ValoresLargos;
    Edificio(true);
    con().Modificar("UPDATE CO_Consorcios SET decimalesCoef = 9, nombre = :n WHERE idConsorcio = :c",
                    {{"n", QStringLiteral("Consorcio de Propietarios Edificio Avenida Presidente Perón 12345")},
                     {"c", consorcio}});
    for (int p : {ana, beto, carla})
        con().Modificar("UPDATE Personas SET Nombre = :n WHERE idPersona = :p", {{"n", kNombre}, {"p", p}});
    for (int u : {u1, u2, u3})
        con().Modificar("UPDATE CO_UnidadFuncional SET ubicacion = :l WHERE idUnidadFuncional = :u",
                        {{"l", QStringLiteral("Piso 12 Departamento B y Cochera 45")}, {"u", u}});
    Egreso(consorcio, {.fecha = QDate(2025, 2, 4), .concepto = kDescripcion, .comunes = "49382715.60",
                       .extra = "12345678.90", .fondo = "12345678.90", .otros = "12345678.90"});
    LiquidacionConsorcio liq = Asentada();
    Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    PagosUnidadFuncional(con(), ContextoDeTrabajo::Actual())
        .RegistrarParcial(
            PagoParcialDeLinea(CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), u1, Reloj::Hoy()).lineas[0],
                               QDate(2025, 2, 27), Imp("12345678.90")),
            UnaClave());
    // The amounts of the receipts and the summary at their longest.
    const Importe largo = Imp("-12345678.90");
    for (LineaLiquidacion &l : liq.lineas) {
        l.comunes = l.extra = l.fondo = l.otros = l.deuda = l.mora = l.total = largo;
        l.coeficiente = Imp("33.3333");
    }
    for (EgresoDeLiquidacion &e : liq.egresos)
        e.comunes = e.extra = e.fondo = e.otros = largo;
    liq.notas = kVariasLineas;

    OpcionesReciboConsorcio todo;
    todo.nombreEmpresa = true;
    QList<CasoImpresion> casos{
        {"Recibos", [&] {
             TFImpresionRecibosPropConsorcioStd r;
             r.Inicializar(liq, -1);
             return r.Maquetar();
         }},
        {"Recibos con código de barras", [&] {
             TFImpresionRecibosPropConsorcioCodBarra r;
             r.Inicializar(liq, -1);
             return r.Maquetar();
         }},
        {"Cupón de pago", [&] {
             TFImpresionRecibosPropConsorcioStd r;
             r.Inicializar(liq, u1);
             r.ModoCupon();
             return r.Maquetar();
         }},
        {"Recibos a medida", [&] {
             TFImpresionRecibosPropConsorcioStd r;
             r.Inicializar(liq, -1);
             r.SetOpciones(todo);
             return r.Maquetar();
         }},
        {"Detalles de liquidación", [&] {
             TFImpresionLiqConsDetallesStandard r;
             r.Inicializar(con(), liq);
             return r.Maquetar();
         }},
        {"Cobrado por expensas", [&] {
             TFImpresionCobrosConsorcio r;
             r.Inicializar(con(), liq, 1);
             return r.Maquetar();
         }},
        {"Detalle de movimientos de la Unidad Funcional", [&] {
             CuentaUnidad cuenta = CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), u1, Reloj::Hoy());
             cuenta.saldo = cuenta.totalIntereses = cuenta.capitalAdeudado = largo;
             for (LineaCuentaUnidad &l : cuenta.lineas) {
                 l.concepto = kDescripcion;
                 l.totalExpensas = l.deudas = l.intereses = l.pagos = l.saldo = largo;
                 l.interesPrimerVto = l.interesSegundoVto = Imp("999.99");
                 l.mesesAdeudados = l.diasAdeudados = 9999;
             }
             TFImpresionDeudasUF r;
             r.SetDatos(true, liq.consorcio.nombre, kDireccion, QStringLiteral("Piso 12 Departamento B y Cochera 45"),
                        kNombre, cuenta);
             r.SetCodigoDeBarras(consorcio, 99);
             return r.Maquetar();
         }},
        {"Orden de pago", [&] {
             TFImpresionOrdenDePago r;
             r.SetDatos(liq.consorcio.nombre, QStringLiteral("Servicios Integrales de Mantenimiento del Sur S.R.L."),
                        QStringLiteral("0001-00012345"), QStringLiteral("99999"), kFechaTexto, kDescripcion,
                        QStringLiteral("12.345.678,90"));
             return r.Maquetar();
         }},
    };
    for (const bool grande : {false, true})
        for (const bool ocultarDeudas : {false, true})
            casos << CasoImpresion{grande ? "Liquidación de Expensas, letra grande" : "Liquidación de Expensas",
                                   [&, grande, ocultarDeudas] {
                                       ParametrosEmpresa.fuenteGrandeLiqCO = grande;
                                       TFImpresionLiqConsorcioStandard r;
                                       r.Inicializar(liq, ocultarDeudas);
                                       return r.Maquetar();
                                   }};
    Revisar(casos);
    ParametrosEmpresa.fuenteGrandeLiqCO = false;
}

// A settlement's lines from a spreadsheet: the amount is owed, the unit
// number is the unit's own, a blank row is no line, a sheet with a unit not
// found is refused whole (the generated lines stay), the credit uses of the
// generated lines go with them, and every row is read (250 of them).
TEST_F(LiquidacionSalidasBD, ImportarLiquidacionDePlanilla)
{
    ParametrosEmpresa.permiteImportarConsorcios = true;
    ParametrosEmpresa.verSaldoCtaCteConsorcios = true;
    Edificio(false);
    MovimientoCtaCte(ana, consorcio, u1, "E", "50");
    ASSERT_TRUE(Carpetas::Asegurar(Carpetas::Datos()));

    // .xlsx: two units, a blank row, a unit that does not exist.
    const QString xlsx = Carpetas::Datos() + "/liquidacion.xlsx";
    const QList<QStringList> titulos{
        {"Liquidación"}, {}, {"Cod UF", "Cod Prop", "Piso", "Depto", "Nro", "Nombre", "", "Total"}};
    const QList<QStringList> filas{{"U2", "P2", "1", "B", "2", "Beto Paz", "", "1500.5"},
                                   {},
                                   {"U1", "P1", "PB", "A", "1", "Ana García", "", "800"}};
    escribirXlsx(xlsx, titulos + filas + QList<QStringList>{{"U9", "P1", "9", "Z", "9", "Nadie", "", "10"}});
    LiquidacionConsorcio liq = Nueva();
    ASSERT_EQ(liq.lineas.size(), 3u);
    EXPECT_EQ(liq.lineas[0].saldoUsado, Imp("50"));
    const std::vector<LineaLiquidacion> generadas = liq.lineas;
    QStringList problemas = Importar(liq, xlsx);
    EXPECT_EQ(problemas, QStringList{QString::fromUtf8("- Fila 7, columna A (código de la unidad): no hay ninguna "
                                                       "unidad con el código \"U9\" en el consorcio.")});
    ASSERT_EQ(liq.lineas.size(), 3u);
    EXPECT_EQ(liq.lineas[0].saldoUsado, Imp("50"));
    EXPECT_EQ(liq.lineas[2].total, generadas[2].total);

    // Formulas saved without their values are told as such, not as cells
    // left blank; a row of them is no blank row.
    escribirXlsx(xlsx, titulos + QList<QStringList>{{"U2", "P2", "1", "B", "2", "Beto Paz", "", "=D4*2"},
                                                    {"=Z1", "=Z2", "", "", "", "", "", "=Z3"}});
    const QString formula = QStringLiteral("tiene una fórmula sin valor calculado (guarde la planilla desde un programa "
                                           "que calcule sus fórmulas, o escriba el valor).");
    EXPECT_EQ(Importar(liq, xlsx), (QStringList{"- Fila 4, columna H (importe): " + formula,
                                                "- Fila 5, columna A (código de la unidad): " + formula,
                                                "- Fila 5, columna B (código del propietario): " + formula,
                                                "- Fila 5, columna H (importe): " + formula}));
    ASSERT_EQ(liq.lineas.size(), 3u);

    // Read whole, the sheet names the unit it leaves out before anything
    // changes.
    escribirXlsx(xlsx, titulos + filas);
    EXPECT_EQ(liq.LeerLineasDePlanilla(con(), LeerPlanilla(xlsx)).unidadesFuera,
              QStringList{QString::fromUtf8("- 3 (2 C): Carla Ruiz")});
    ASSERT_EQ(liq.lineas.size(), 3u);
    problemas = Importar(liq, xlsx);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
    ASSERT_EQ(liq.lineas.size(), 2u);
    EXPECT_EQ(liq.lineas[0].numero, 2);
    EXPECT_EQ(liq.lineas[0].idUnidadFuncional, u2);
    EXPECT_EQ(liq.lineas[0].otros, Imp("1500.50"));
    EXPECT_EQ(liq.lineas[0].total, Imp("1500.50"));
    EXPECT_EQ(liq.lineas[1].numero, 1);
    for (const LineaLiquidacion &l : liq.lineas)
        EXPECT_EQ(l.saldoUsado, Importe());
    // A line without its unit is never posted.
    LiquidacionConsorcio rota = liq;
    rota.lineas[1].idUnidadFuncional = -1;
    EXPECT_THROW(rota.Asentar(con(), Reloj::Hoy(), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 0);

    // Posted and owed, interest included.
    const int id = liq.Asentar(con(), Reloj::Hoy(), UnaClave());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE tipo = 'S'"), 0); // no credit used
    Reloj::Fijar(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
    EXPECT_EQ(SaldoUnidadFuncional(con(), ContextoDeTrabajo::Actual(), Reloj::Hoy(), u2), -(Imp("1500.50") + Imp("45.02")));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos WHERE idLiquidacion = :id", {{"id", id}}), 2);

    // .xls: the rows from row 4 of the sample sheet (units UF3 and 104) are
    // found, but it is a sheet of units, without the amount column (H): it is
    // refused, naming the column, and the generated lines stay.
    con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = 'UF3' WHERE idUnidadFuncional = :u", {{"u", u1}});
    con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = '104' WHERE idUnidadFuncional = :u", {{"u", u2}});
    Propietario("García Ana", "", "", "P001");
    Propietario("Sin nombre", "", "", "5005");
    LiquidacionConsorcio deXls = Nueva(3);
    EXPECT_EQ(Importar(deXls, planillaDePruebaCO("unidades.xls")),
              QStringList{"- La planilla no tiene la columna H (importe)."});
    EXPECT_EQ(deXls.lineas.size(), 3u);

    // .csv with 250 units: every row is read.
    const QString csv = Carpetas::Datos() + "/liquidacion.csv";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Liquidación;;;;;;;\n;;;;;;;\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre;;Total\n");
    for (int i = 1; i <= 250; ++i) {
        const int u = Unidad(consorcio, 100 + i, QStringLiteral("Cochera %1").arg(i), carla, "0");
        con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = :k WHERE idUnidadFuncional = :u",
                        {{"k", QStringLiteral("C%1").arg(i)}, {"u", u}});
        f.write(QStringLiteral("C%1;P3;S;C;%1;Carla Ruiz;;1.234,50\n").arg(i).toUtf8());
        if (i == 100)
            f.write(";;;;;;;\n");
    }
    f.close();
    LiquidacionConsorcio larga = Nueva(4);
    EXPECT_TRUE(Importar(larga, csv).isEmpty());
    ASSERT_EQ(larga.lineas.size(), 250u);
    EXPECT_EQ(larga.lineas.back().numero, 350);
    EXPECT_EQ(larga.lineas.back().total, Imp("1234.50"));
    EXPECT_TRUE(larga.LineasInvalidas().isEmpty());
}

// Every row the settlement import cannot take as written is listed by its
// row, its column and the reason, once, and the lines stay as they were: an
// amount that is not a number ("12a", "1e5"), negative, absurd or missing; a
// unit or an owner whose code is not there; a unit twice; a location longer
// than the line holds; a sheet without its amount column or without lines.
TEST_F(LiquidacionSalidasBD, ImportarLiquidacionRechazaLoQueNoPuedeTomar)
{
    Edificio(false);
    LiquidacionConsorcio liq = Nueva();
    ASSERT_EQ(liq.lineas.size(), 3u);
    const Importe total = liq.lineas[0].total;
    const QByteArray titulos = "Liquidación;;;;;;;\n;;;;;;;\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre;;Total\n";
    struct Caso {
        const char *nombre;
        QByteArray hoja;
        QStringList lineas;
    };
    const QString fila4H = QStringLiteral("- Fila 4, columna H (importe): ");
    const QList<Caso> casos{
        {"no es un número", titulos + "U1;P1;PB;A;1;Ana;;12a\n", {fila4H + "el valor \"12a\" no es un número."}},
        {"con exponente", titulos + "U1;P1;PB;A;1;Ana;;1e5\n", {fila4H + "el valor \"1e5\" no es un número."}},
        {"negativo", titulos + "U1;P1;PB;A;1;Ana;;-500\n", {fila4H + "el valor -500,00 es negativo."}},
        {"absurdo", titulos + "U1;P1;PB;A;1;Ana;;999999999999,99\n",
         {fila4H + "el valor 999.999.999.999,99 supera el máximo de 999.999.999,00."}},
        {"sin importe", titulos + "U1;P1;PB;A;1;Ana;;\nU2;P2;1;B;2;Beto;;10\n", {fila4H + "falta el importe."}},
        {"unidad que no está", titulos + "U9;P1;9;Z;9;Nadie;;10\n",
         {"- Fila 4, columna A (código de la unidad): no hay ninguna unidad con el código \"U9\" en el consorcio."}},
        {"propietario que no está", titulos + "U1;P9;PB;A;1;Ana;;10\n",
         {"- Fila 4, columna B (código del propietario): no hay ninguna persona con el código \"P9\"."}},
        {"unidad repetida", titulos + "U1;P1;PB;A;1;Ana;;10\nU2;P2;1;B;2;Beto;;10\nU1;P1;PB;A;1;Ana;;20\n",
         {"- Filas 4 y 6, columna A (código de la unidad): la unidad \"U1\" figura más de una vez."}},
        {"ubicación larga", titulos + "U1;P1;" + QByteArray(60, 'x') + ";A;1;Ana;;10\n",
         {"- Fila 4, columna C (ubicación): tiene 66 caracteres y el máximo es 50."}},
        {"sin la columna del importe", "Liquidación\n\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre\nU1;P1;PB;A;1;Ana\n",
         {"- La planilla no tiene la columna H (importe)."}},
        {"solo los títulos", titulos, {"- La planilla no tiene ninguna línea: las unidades se leen desde la fila 4."}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString csv = EscribirArchivoDePrueba(Carpetas::Datos() + "/caso.csv", caso.hoja);
        EXPECT_EQ(Importar(liq, csv), caso.lineas);
        ASSERT_EQ(liq.lineas.size(), 3u);
        EXPECT_EQ(liq.lineas[0].total, total);
    }
}

// The last settlement is deleted whole once its payments are gone: refused
// while a payment exists (listed) or when it is not the last one.
TEST_F(LiquidacionSalidasBD, EliminarLaUltimaLiquidacion)
{
    Edificio(false);
    const LiquidacionConsorcio febrero = Asentada(2);
    Egreso(consorcio, {.fecha = QDate(2025, 3, 3), .comunes = "300"});
    Reloj::Fijar(QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
    const LiquidacionConsorcio marzo = Asentada(3);
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    EXPECT_FALSE(EsUltimaLiquidacion(con(), ctx, febrero.idLiquidacion));
    EXPECT_THROW(EliminarLiquidacionConsorcio(con(), ctx, febrero.idLiquidacion), ErrorVardelia);

    // A payment of March's debit refuses the deletion, naming it.
    PagosUnidadFuncional pagos(con(), ctx);
    const int pago =
        pagos
            .RegistrarParcial(
                PagoParcialDeLinea(CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), u3, Reloj::Hoy()).lineas[0],
                                   Reloj::Hoy(), Imp("10")),
                UnaClave())
            .idPagoMovimiento;
    try {
        EliminarLiquidacionConsorcio(con(), ctx, marzo.idLiquidacion);
        ADD_FAILURE() << "deleted with a payment";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().contains("Elimínelos primero"));
        EXPECT_TRUE(e.Detalle().contains("2 C")) << e.Detalle().toStdString();
        EXPECT_TRUE(e.Detalle().contains("10,00"));
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 2);

    // From the list, the same refusal is listed.
    Responder(ServicioMensajes::Si);
    TFLiquidacionesConsorcios lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.qInforme->CantidadFilas(), 2);
    lista.qInforme->Localizar("idLiquidacion", marzo.idLiquidacion);
    lista.AEliminarLiquidacionExecute();
    EXPECT_TRUE(HayAvisoCon("Elimínelos primero"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 2);

    pagos.Eliminar(pago);
    lista.AEliminarLiquidacionExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos WHERE idLiquidacion = :l", {{"l", marzo.idLiquidacion}}),
              0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idLiquidacion IS NULL"), 1); // March's expense released
    EXPECT_TRUE(HayAvisoCon("Se eliminó correctamente la liquidación."));
}

// The complete settlement mailed to every owner: one mail per owner with an
// address, each greeted by its own name with the settlement attached; the
// owner without an address is listed at the end.
TEST_F(LiquidacionSalidasBD, LiquidacionPorMailATodosLosPropietarios)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    ServidorSmtpPrueba servidor;
    con().Modificar("UPDATE Parametros SET smtpServer = '127.0.0.1', smtpUser = 'agencia@ejemplo.com',"
                    " smtpPassword = :c, smtpPort = :p, smtpSinTLS = 1 WHERE idEmpresa = :e",
                    {{"c", SellarSecreto("secreta")}, {"p", servidor.Puerto()}, {"e", idEmpresa}});
    ParametrosEmpresa.opcionSMTP = 4;
    Edificio(false);
    const LiquidacionConsorcio liq = Asentada();
    auto v = Ventana(liq.idLiquidacion);
    Responder(ServicioMensajes::Si);
    v->EnviarLiquidacionATodos();
    ASSERT_NE(v->EnvioEnCurso(), nullptr);
    // The run's own state: it may have ended before a spy on it could exist.
    ASSERT_TRUE(EsperarHasta([&] { return !v->EnvioEnCurso()->EnCurso(); }, 20000));
    const QList<CorreoRecibido> correos = servidor.Correos();
    ASSERT_EQ(correos.size(), 2);
    EXPECT_EQ(correos[0].destinatarios, QList<QByteArray>({"ana@ejemplo.com"}));
    EXPECT_EQ(correos[1].destinatarios, QList<QByteArray>({"carla@ejemplo.com"}));
    EXPECT_TRUE(correos[0].datos.contains("Ana Garc"));
    EXPECT_FALSE(correos[0].datos.contains("Carla"));
    EXPECT_TRUE(correos[1].datos.contains("Carla Ruiz"));
    EXPECT_TRUE(correos[0].datos.contains("application/pdf") || correos[0].datos.contains(".pdf"));
    EXPECT_EQ(v->EnvioEnCurso()->Enviados(), 2);
    EXPECT_TRUE(HayAvisoCon("Falta indicar el mail de : Beto Paz"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EnviosDeMails"), 2);
    // The settlement's file, under the data folder.
    EXPECT_TRUE(QFileInfo(ArchivoLiquidacionConsorcio(2, 2025, "Edificio Rivadavia")).isFile());
}

// The end of the mailing to every owner: when every owner was sent it, it
// is told as information; an owner left out keeps the error window, which
// names him.
TEST_F(LiquidacionSalidasBD, LiquidacionPorMailEnviadaATodosSeInforma)
{
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    ServidorSmtpPrueba servidor;
    con().Modificar("UPDATE Parametros SET smtpServer = '127.0.0.1', smtpUser = 'agencia@ejemplo.com',"
                    " smtpPassword = :c, smtpPort = :p, smtpSinTLS = 1 WHERE idEmpresa = :e",
                    {{"c", SellarSecreto("secreta")}, {"p", servidor.Puerto()}, {"e", idEmpresa}});
    ParametrosEmpresa.opcionSMTP = 4;
    Edificio(false);
    const LiquidacionConsorcio liq = Asentada();
    const auto fin = [&] {
        const auto informado = std::any_of(mensajes.begin(), mensajes.end(), [](const MensajeGrabado &m) {
            return m.texto.startsWith("Se enviaron");
        });
        return informado || !reportes.empty();
    };
    struct Caso {
        const char *nombre;
        const char *mailDeBeto; // "": none
        bool informacion;
        QStringList lineas;
    } casos[] = {
        {"todos", "beto@ejemplo.com", true, {"Se enviaron 3 de 3 mails de la liquidación."}},
        {"uno sin mail", "", false,
         {"Se enviaron 2 de 3 mails de la liquidación.", "- Falta indicar el mail de : Beto Paz"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        con().Modificar("UPDATE Personas SET email = :m WHERE idPersona = :p",
                        {{"m", *c.mailDeBeto ? QVariant(c.mailDeBeto) : QVariant()}, {"p", beto}});
        Responder(ServicioMensajes::Si);
        mensajes.clear();
        reportes.clear();
        auto v = Ventana(liq.idLiquidacion);
        v->EnviarLiquidacionATodos();
        ASSERT_TRUE(EsperarHasta(fin)) << "the mailing never ended";
        if (c.informacion) {
            EXPECT_TRUE(reportes.empty());
            ASSERT_FALSE(mensajes.empty());
            EXPECT_EQ(mensajes.back().tipo, ServicioMensajes::Tipo::Informacion);
            EXPECT_EQ(mensajes.back().texto, c.lineas.join('\n'));
        } else {
            ASSERT_EQ(reportes.size(), 1u);
            EXPECT_EQ(reportes.front().lineas, c.lineas);
            EXPECT_TRUE(reportes.front().titulo.isEmpty()); // "Se han detectado los siguientes errores..."
            EXPECT_FALSE(std::any_of(mensajes.begin(), mensajes.end(), [](const MensajeGrabado &m) {
                return m.texto.startsWith("Se enviaron");
            }));
        }
        // The window is done with the mailing before it closes.
        ASSERT_TRUE(EsperarHasta([&] { return !v->EnvioEnCurso() || !v->EnvioEnCurso()->EnCurso(); }));
    }
}

// A new settlement (shown with "Cerrar" in place of "Aceptar") closes at once
// while nothing was changed; once amounts were adjusted ("Ajustar importes",
// its "Aceptar") or lines imported ("Importar liquidación"), Esc and
// "Cerrar" ask first: No keeps the window with the work, Yes discards it
// and nothing is posted.
TEST_F(LiquidacionSalidasBD, NuevaLiquidacionAjustadaOImportadaPreguntaAntesDeDescartar)
{
    Edificio(false);
    ParametrosEmpresa.permiteImportarConsorcios = true;
    const QString hoja = EscribirArchivoDePrueba(Carpetas::Datos() + "/importada.csv",
                                                 "Liquidación;;;;;;;\n;;;;;;;\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre;;Total\n"
                                                 "U1;P1;PB;A;1;Ana;;100\nU2;P2;1;B;2;Beto;;200\nU3;P3;2;C;3;Carla;;300\n");
    enum class Hecho { Nada, Ajuste, Importacion };
    for (const Hecho hecho : {Hecho::Nada, Hecho::Ajuste, Hecho::Importacion}) {
        for (const bool conEsc : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(int(hecho)).arg(conEsc ? "Esc" : "Cerrar").toStdString());
            TFLiquidacionConsorcioABM v;
            v.SetConexion(&con());
            v.InicializarNueva(consorcio, 2, 2025, QDate(2025, 2, 1), QDate(2025, 2, 28), QDate(2025, 3, 1),
                               QDate(2025, 3, 10), QDate(2025, 3, 20));
            v.show();
            ASSERT_TRUE(EsperarHasta([&] { return v.qLineas.CantidadFilas() > 0; }));
            ASSERT_EQ(v.qLineas.CantidadFilas(), 3);
            QApplication::setActiveWindow(&v);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
            Importe esperado = LeerImporte(v.qLineas.Valor(1, "total"));
            if (hecho == Hecho::Ajuste) {
                // 1 B's common expenses typed as 450 and accepted: 450 + 60 of
                // the fund (30 % of 200) = 510.
                v.qLineas.IrA(1);
                v.AAjustarImportes->trigger();
                ASSERT_TRUE(v.PAjuste->isVisible());
                v.FEComunes->setFocus(Qt::TabFocusReason);
                v.FEComunes->selectAll();
                QTest::keyClicks(v.FEComunes, "450");
                auto *aceptar = v.PAjuste->findChild<QPushButton *>("BAceptarAjuste");
                ASSERT_NE(aceptar, nullptr);
                QTest::mouseClick(aceptar, Qt::LeftButton);
                esperado = Imp("510");
            } else if (hecho == Hecho::Importacion) {
                v.ImportarDesdeExcel(hoja);
                esperado = Imp("200");
            }
            ASSERT_EQ(LeerImporte(v.qLineas.Valor(1, "total")), esperado);
            auto salir = [&] {
                if (conEsc)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Escape);
                else
                    QTest::mouseClick(v.TB_Cerrar(), Qt::LeftButton, Qt::NoModifier, v.TB_Cerrar()->rect().center());
            };
            mensajes.clear();
            Responder(ServicioMensajes::No);
            salir();
            if (hecho == Hecho::Nada) {
                EXPECT_FALSE(HayAvisoCon(TFFormBase::TextoDescartarCambios));
                EXPECT_FALSE(v.isVisible());
                continue;
            }
            EXPECT_EQ(mensajes.size(), 1u);
            EXPECT_TRUE(HayAvisoCon(TFFormBase::TextoDescartarCambios));
            ASSERT_TRUE(v.isVisible());
            EXPECT_EQ(LeerImporte(v.qLineas.Valor(1, "total")), esperado);
            Responder(ServicioMensajes::Si);
            salir();
            EXPECT_FALSE(v.isVisible());
        }
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 0);
}

// An owner without a mobile or a mail, given one in the owner's editor that
// the settlement window opens ("El propietario no tiene celular
// registrado..."), gets the WhatsApp notice or the mail at the next try in
// the same window.
TEST_F(LiquidacionSalidasBD, CelularYMailDadosAlPropietarioSeUsanEnLaMismaVentana)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    Edificio(false);
    const LiquidacionConsorcio liq = Asentada();
    Reloj::Fijar(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
    auto v = Ventana(liq.idLiquidacion);
    v->qLineas.IrA(1);
    ASSERT_EQ(v->qLineas.Valor("ubicacion").toString(), "1 B");
    int editado = 0;
    Modal::Enganchar(QStringLiteral("TFPersonaABM"), [&](QDialog &) {
        // The user writes Beto's mobile and mail and saves.
        ++editado;
        con().Modificar("UPDATE Personas SET celular = '11 4444-2222', email = 'beto@ejemplo.com' WHERE idPersona = :p",
                        {{"p", beto}});
        return int(QDialog::Accepted);
    });
    QString numero;
    Modal::Enganchar(QStringLiteral("TFSendWhatsApp"), [&](QDialog &d) {
        numero = dynamic_cast<TFSendWhatsApp &>(d).Numero();
        return int(QDialog::Rejected);
    });
    QString destino;
    Modal::Enganchar(QStringLiteral("TFSendMail"), [&](QDialog &d) {
        destino = dynamic_cast<TFSendMail &>(d).Destinatario();
        return int(QDialog::Rejected);
    });
    v->EnviarAvisoPorWhatsApp();
    EXPECT_TRUE(HayAvisoCon("El propietario no tiene celular registrado"));
    EXPECT_EQ(editado, 1);
    EXPECT_TRUE(numero.isEmpty());
    mensajes.clear();
    v->EnviarAvisoPorWhatsApp();
    EXPECT_FALSE(HayAvisoCon("no tiene celular")) << "the mobile given was not taken";
    EXPECT_TRUE(numero.contains("4444")) << numero.toStdString();
    EXPECT_EQ(editado, 1);

    // The mail given in the same edit goes to the mail sender.
    v->EnviarLiquidacionPorMail();
    EXPECT_EQ(destino, "beto@ejemplo.com");

    // A mail given after the "no tiene mail" message is used at once too.
    con().Modificar("UPDATE Personas SET email = NULL WHERE idPersona = :p", {{"p", carla}});
    auto otra = Ventana(liq.idLiquidacion);
    otra->qLineas.IrA(2);
    Modal::Enganchar(QStringLiteral("TFPersonaABM"), [&](QDialog &) {
        con().Modificar("UPDATE Personas SET email = 'carla.nueva@ejemplo.com' WHERE idPersona = :p", {{"p", carla}});
        return int(QDialog::Accepted);
    });
    destino.clear();
    mensajes.clear();
    otra->EnviarLiquidacionPorMail();
    EXPECT_TRUE(HayAvisoCon("El propietario no tiene mail registrado"));
    EXPECT_TRUE(destino.isEmpty());
    otra->EnviarLiquidacionPorMail();
    EXPECT_EQ(destino, "carla.nueva@ejemplo.com");
}

// The WhatsApp reminder quotes today's balance and skips an owner not in
// debt; the export writes every column and the due date; PDF names are
// cleaned.
TEST_F(LiquidacionSalidasBD, AvisoPorWhatsAppExportacionYNombres)
{
    Edificio(false);
    const LiquidacionConsorcio liq = Asentada();
    Reloj::Fijar(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
    auto v = Ventana(liq.idLiquidacion);
    QString enviado;
    Modal::Enganchar(QStringLiteral("TFSendWhatsApp"), [&](QDialog &d) {
        enviado = dynamic_cast<TFSendWhatsApp &>(d).Mensaje();
        return int(QDialog::Rejected);
    });
    v->qLineas.IrA(0);
    v->EnviarAvisoPorWhatsApp();
    // 600 and a month at 3 %.
    EXPECT_TRUE(enviado.contains("registra una deuda total de $618,00")) << enviado.toStdString();
    EXPECT_TRUE(enviado.startsWith("Estimado/a Ana García, "));

    // Paid in full: no reminder.
    PagosUnidadFuncional(con(), ContextoDeTrabajo::Actual())
        .RegistrarTotal(PagoTotalDeLinea(CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), u1, Reloj::Hoy()).lineas[0],
                                         Reloj::Hoy()),
                        UnaClave());
    enviado.clear();
    v->EnviarAvisoPorWhatsApp();
    EXPECT_TRUE(enviado.isEmpty());
    EXPECT_TRUE(HayAvisoCon("no registra deuda"));

    ASSERT_TRUE(Carpetas::Asegurar(Carpetas::Datos()));
    const QString archivo = Carpetas::Datos() + "/detalle";
    ASSERT_TRUE(v->ExportarAExcel(archivo));
    LectorXLS x;
    ASSERT_TRUE(x.Leer(archivo + ".xls"));
    EXPECT_EQ(x.Celda(1, 2).texto, "Consorcio: Edificio Rivadavia");
    EXPECT_EQ(x.Celda(1, 3).texto, "Periodo: Correspondiente al mes de Febrero de 2025");
    EXPECT_EQ(x.Celda(15, 5).texto, "Fecha Vto");
    EXPECT_EQ(x.Celda(2, 6).texto, "PB A");
    EXPECT_EQ(x.Celda(13, 6).numero, 600);
    EXPECT_EQ(x.Celda(15, 6).texto, "10/03/2025");

    const QString cupon = ArchivoCuponConsorcio("Ana/García", 2, 2025, "Edif: Sur?");
    EXPECT_TRUE(cupon.startsWith(Carpetas::Datos() + "/Recibos/"));
    const QString nombre = QFileInfo(cupon).fileName();
    for (const QChar c : {QChar('/'), QChar(':'), QChar('?')})
        EXPECT_FALSE(nombre.contains(c)) << nombre.toStdString();
}
