// The owner receipt layouts other than the generic one: each prints rows
// that add up to its printed total, the copies and halves carry their
// marks, and the agency's and the entity's choices show or hide the fee
// lines, the letter and the cut line.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"
#include "owners/RecibosImpresos.h"
#include "apoyo/ChoquesInforme.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "owners/prints/ImpresionPagoPropDoble.h"
#include "owners/prints/ImpresionPagoPropGenerico.h"
#include "owners/prints/ImpresionPagoPropMembrete.h"
#include "plataforma/ImportesDePrueba.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "owners/interface/RegistroPropietarios.h"

#include <QRegularExpression>

namespace {

TEST(ReciboPropietarioFG, GrillaDeCincoConOtros)
{
    QList<FilaGrillaFG> filas;
    for (int i = 1; i <= 7; ++i)
        filas.append({QString("Casa %1").arg(i), I("100"), QString(), QString()});
    const QList<FilaGrillaFG> g = TFImpresionPagoPropFG::Grilla(filas);
    ASSERT_EQ(g.size(), 5);
    EXPECT_EQ(g.at(4).concepto, "Otros (3)");
    EXPECT_EQ(g.at(4).importe, I("300"));
    EXPECT_EQ(TFImpresionPagoPropFG::Grilla(filas.mid(0, 5)).size(), 5);
    EXPECT_EQ(TFImpresionPagoPropFG::Grilla(filas.mid(0, 5)).at(4).concepto, "Casa 5");
}

class RecibosPropietarioFormatosBD : public BasePropietariosBD
{
protected:
    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->localidad = QStringLiteral("La Plata");
        EmpresaActual = empresa;
    }
    void TearDown() override
    {
        ParametrosEmpresa = TParametros();
        BasePropietariosBD::TearDown();
    }

    // A rent over its cap (of a property type that does not apply the cap
    // to the commission: the rent above it is printed as its complement)
    // with a transferred expense, a discount, a voucher handed over, a line
    // left out of the print, and an item: posted.
    DatosImpresionReciboPropietario Pago()
    {
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 0 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
        const int a = ContratoDe("A1", "1000", false, "800");
        const int p = Cobrado(a, 3);
        const int absa = IdGastoFijoGenerico("A", &con());
        const int otro = con().Escalar("SELECT MIN(idGastoFijoGenerico) FROM GastosFijosGenericos WHERE codigo NOT IN "
                                       "('F', 'H', 'B', 'A')").toInt();
        for (const auto &[desc, monto, idGen, entrega, traslada, imprimible] :
             std::vector<std::tuple<QString, const char *, int, int, int, int>>{
                 {"Luz", "150", otro, 0, 1, 0},
                 {"Bonificación", "-50", otro, 0, 1, 0},
                 {"ABSA", "30", absa, 1, 0, 0},
                 {"Sellado", "20", otro, 0, 1, 1}})
            con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                            "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision, imprimible) "
                            "VALUES (:p, :d, :m, :g, :e, :t, 0, :i)",
                            {{"p", p}, {"d", desc}, {"m", Dinero(monto)}, {"g", idGen}, {"e", entrega},
                             {"t", traslada}, {"i", imprimible}});
        con().Modificar("UPDATE PagosAlquilerEnc SET total = 1150 * 10000 WHERE idPago = :p", {{"p", p}});
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos({p});
        dm.AgregarDeduccion("Arreglo de canilla", I("-40"));
        const TDMPagoAPropietario::Totales t = dm.CalcularTotales();
        DatosImpresionReciboPropietario d;
        d.idPago = dm.Asentar(Asiento(3), UnaClave());
        d.total = t.Total();
        d.honorarios = t.honorarios;
        d.pagado = t.pagar;
        d.propietario.nombre = "Dueño Pérez";
        d.idPropietario = propietario;
        d.fecha = QDate(2024, 7, 5);
        d.numRecibo = "0001-00000007";
        d.idCondIva = "RI";
        d.mes = 3;
        d.anio = 2024;
        return d;
    }

    static QString texto(const PaginasInforme &p, const QString &nombre) { return TextoImpreso(p, nombre); }
    static Importe SumaFilas(const PaginasInforme &p) { return SumaFilasImpresas(p); }
};

// Every layout family: the rows printed add up to the total it prints (the
// line left out of the print is left out of the totals too).
TEST_F(RecibosPropietarioFormatosBD, LasFilasSumanElTotalDeCadaFormato)
{
    DatosImpresionReciboPropietario d = Pago();
    const Importe sinExcluido = d.total - I("20");
    struct Caso {
        const char *layout;
        bool honorariosPorAlquiler;
        const char *total; // the element with the total the rows add up to
    } casos[] = {
        {"TFImpresionPagoPropGenericoDoble", false, "QRLTotalLiquidacion"},
        {"TFImpresionPagoPropGenericoDoble", true, "QRLPagado"},
        {"TFImpresionPagoPropDobleFA", false, "QRLTotalLiquidacion"},
        {"TFImpresionPagoPropGenericoDobleUnificado", false, "QRLTotalLiquidacion"},
        {"TFImpresionPagoPropDobleFAUnificado", false, "QRLTotalLiquidacion"},
        {"TFImpresionPagoPropGenerico2", false, "QRLTotalLiquidacion"},
        {"TFImpresionPagoPropFF", false, "QRLTotal"},
    };
    for (const Caso &c : casos) {
        d.mostrarHonorarios = c.honorariosPorAlquiler;
        std::unique_ptr<TFImpresionPagoPropBase> r = CrearReciboPropietario(c.layout, d, &con());
        ASSERT_TRUE(r) << c.layout;
        EXPECT_EQ(r->NombreLayout().toStdString(), c.layout);
        const PaginasInforme p = r->Imprimir();
        const QString total = texto(p, c.total);
        EXPECT_FALSE(total.isEmpty()) << c.layout;
        EXPECT_EQ(FormatearImporte(SumaFilas(p), 2), total) << c.layout << " " << c.honorariosPorAlquiler;
        if (QString(c.total) == "QRLTotalLiquidacion")
            EXPECT_EQ(total, FormatearImporte(sinExcluido, 2)) << c.layout;
        else
            EXPECT_EQ(total, FormatearImporte(d.pagado - (QString(c.layout).contains("FF") ? I("0") : I("20")), 2))
                << c.layout;
        // The letterhead receipt prints every transferred line.
        EXPECT_EQ(p.front().Textos().filter("Sellado").size(), QString(c.layout).contains("FF") ? 1 : 0) << c.layout;
    }

    // The grid receipt: the discount and the item are debits, the expense a
    // credit, and "TOTAL A COBRAR" is what the owner was paid.
    TFImpresionPagoPropFG fg;
    fg.Llenar(d, &con());
    const PaginasInforme p = fg.Imprimir();
    EXPECT_EQ(texto(p, "QRLTotalACobrar"), FormatearImporte(d.pagado, 2));
    EXPECT_EQ(texto(p, "QRLTotalACobrar_2"), FormatearImporte(d.pagado, 2));
    EXPECT_EQ(texto(p, "QRLTotalDebitos"), FormatearImporte(-(I("90") + d.honorarios), 2));
    EXPECT_EQ(texto(p, "QRLFechaEnLetras"), "La Plata, 5 de Julio de 2024");
    EXPECT_EQ(texto(p, "QRLMesLiquidado_2"), "Marzo");
}

// Copies and halves: the double receipt marks its original and duplicates
// (a plain print or a preview has no mark); the two-half sheet prints both
// halves alike; the compact one keeps its cut line while it fits.
TEST_F(RecibosPropietarioFormatosBD, MarcasLetraYOpcionesDeLaAgencia)
{
    DatosImpresionReciboPropietario d = Pago();
    TFImpresionPagoPropDoble doble(VarianteReciboDoble::GenericoDoble);
    doble.Llenar(d, &con());
    const PaginasInforme copias = doble.PaginasDeImpresion(true, 1);
    ASSERT_EQ(copias.size(), 2u);
    EXPECT_EQ(copias.at(0).Buscar("QRLOriginalOCopia")->texto, "** ORIGINAL **");
    EXPECT_EQ(copias.at(1).Buscar("QRLOriginalOCopia")->texto, "** DUPLICADO **");
    EXPECT_EQ(doble.Imprimir().front().Buscar("QRLOriginalOCopia"), nullptr);
    EXPECT_EQ(texto(copias, "QRLNombreEmpresa"), "Inmobiliaria Núñez");
    EXPECT_EQ(texto(copias, "QRLNroRecibo"), "0001-00000007");
    doble.SetLetra("B");
    EXPECT_FALSE(doble.Visible("QRLeyendaRecibo"));
    EXPECT_EQ(doble.Texto("QRLetraRecibo"), "B");

    // An entity without a name of its own leaves the agency's letterhead.
    d.idRecaudadora = Entidad(1, 0);
    TFImpresionPagoPropDoble entidad(VarianteReciboDoble::GenericoDoble);
    entidad.Llenar(d, &con());
    EXPECT_EQ(entidad.Texto("QRLNombreEmpresa"), "Inmobiliaria Núñez");
    d.idRecaudadora = 0;

    // Owners whose fee lines do not print: one total and its words.
    con().Modificar("INSERT INTO ConfiguracionIVA (idEmpresa, idCondIva, imprimeHonorarios) VALUES (:e, 'RI', 0)",
                    {{"e", idEmpresa}});
    TFImpresionPagoPropDoble uni(VarianteReciboDoble::GenericoDobleUnificado);
    uni.Llenar(d, &con());
    const PaginasInforme hoja = uni.ImprimirOriginal();
    ASSERT_EQ(hoja.size(), 1u);
    EXPECT_EQ(hoja.front().Buscar("QRLPagado"), nullptr);
    EXPECT_EQ(texto(hoja, "QRLTotal"), texto(hoja, "QRLTotal_2"));
    EXPECT_EQ(texto(hoja, "QRLTotal"), FormatearImporte(d.total - I("20"), 2));
    EXPECT_EQ(texto(hoja, "QRLMontoEnLetras"), "Pesos " + ImporteEnLetras(d.total - I("20")));
    EXPECT_EQ(texto(hoja, "QRLMarca"), "-- ORIGINAL --");
    EXPECT_EQ(texto(hoja, "QRLMarca_2"), "-- DUPLICADO --");
    EXPECT_EQ(texto(hoja, "QRLFila0Inmueble"), texto(hoja, "QRLFila0Inmueble_2"));

    // The compact receipt: a cut line under five rows, none under ten.
    d.detalleLibre = true;
    d.total = I("5000");
    for (const auto &[largo, corte] : {std::pair{350, true}, std::pair{700, false}}) {
        d.textoLibre = QString(largo, 'x');
        TFImpresionPagoPropDoble g2(VarianteReciboDoble::Generico2);
        g2.Llenar(d, &con());
        EXPECT_EQ(g2.TotalFilas(), I("5000"));
        EXPECT_EQ(g2.Imprimir().front().Buscar("QRLineaCorte") != nullptr, corte) << largo;
    }

    // Letter switched off by the agency: no box, letter or legend.
    ParametrosEmpresa.reciboSinLetra = true;
    TFImpresionPagoPropDoble sinLetra(VarianteReciboDoble::DobleFA);
    sinLetra.Llenar(d, &con());
    EXPECT_FALSE(sinLetra.Visible("QRLetraRecibo"));
    EXPECT_FALSE(sinLetra.Visible("QRSLetra"));

    // Framed bands: the totals follow the rows instead of the page bottom;
    // pre-printed paper: no letterhead, "Recibí(mos)".
    ParametrosEmpresa.reciboPropConRecuadros = true;
    ParametrosEmpresa.reciboPreimpreso = true;
    TFImpresionPagoPropDoble recuadros(VarianteReciboDoble::GenericoDoble);
    recuadros.Llenar(d, &con());
    const PaginasInforme pr = recuadros.Imprimir();
    ASSERT_FALSE(pr.front().DeBanda(TipoBanda::Resumen).empty());
    EXPECT_TRUE(pr.front().DeBanda(TipoBanda::PiePagina).empty());
    EXPECT_EQ(texto(pr, "QRLTotal"), "5.000,00");
    TFImpresionPagoPropDoble preimpreso(VarianteReciboDoble::Generico2);
    preimpreso.Llenar(d, &con());
    EXPECT_EQ(preimpreso.Texto("QRLTituloSuma"), "Recibí(mos)");
    EXPECT_FALSE(preimpreso.Visible("QRLNombreEmpresa"));
}

// The owner payment window prints, previews and mails the layout of the
// agency's format, filled with the payment it shows.
TEST_F(RecibosPropietarioFormatosBD, LaVentanaDelPagoUsaElFormatoDeLaAgencia)
{
    const DatosImpresionReciboPropietario d = Pago();
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("D", d.idPago);
    struct Caso {
        int formato;
        const char *impresion;
        bool copias;
        const char *mail;
    } casos[] = {
        {6, "TFImpresionPagoPropGenericoDoble", true, "TFImpresionPagoPropGenericoDoble"},
        {7, "TFImpresionPagoPropFF", true, "TFImpresionPagoPropFF"},
        {8, "TFImpresionPagoPropFG", true, "TFImpresionPagoPropFG"},
        {10, "TFImpresionPagoPropGenericoDobleUnificado", false, "TFImpresionPagoPropGenerico2"},
        {11, "TFImpresionPagoPropDobleFAUnificado", false, "TFImpresionPagoPropDobleFAUnificado"},
        {1, "TFImpresionPagoPropGenerico", true, "TFImpresionPagoPropGenerico"},
    };
    for (const Caso &c : casos) {
        ParametrosEmpresa.idFormatoImpPagoProp = c.formato;
        bool copias = true;
        std::unique_ptr<TFImpresionPagoPropBase> r = v.CrearImpresion(copias);
        EXPECT_EQ(r->NombreLayout().toStdString(), c.impresion);
        EXPECT_EQ(copias, c.copias) << c.formato;
        const PaginasInforme p = r->Imprimir();
        EXPECT_EQ(texto(p, "QRLSenior"), "Dueño Pérez") << c.formato;
        EXPECT_EQ(v.CrearImpresionParaMail()->NombreLayout().toStdString(), c.mail);
    }
}

// Texts that are free and may be cut at their box (names, addresses, rows'
// descriptions, the amount in words); every other text must fit.
// A property text on the two-half sheet is not free: it goes on in the
// rows below, cut between words.
const QRegularExpression kTextosLibres(
    "^(QRLSenior|QRLDomicilio|QRLLocalidad|QRLNombreEmpresa|QRLEmpresa|QRLDatosEmpresa[AB]|QRLFila\\d+"
    "Periodo|QRDB(Inmueble|Periodo)|QRLMontoEnLetras|QRLDireccion|QRLTel|QRLFila\\d+Concepto)(_2)?$");

// Where a text's ink lies, by its element's name (an empty rectangle when
// the page does not print it).
QRectF TintaDe(const PaginaMaquetada &p, const QString &nombre)
{
    const ElementoMaquetado *e = p.Buscar(nombre);
    return e ? ChoquesInforme::Tinta(*e) : QRectF();
}

// The left and right lines of the frame a page prints (the page's frame, or
// the bands' frames); an empty range when it prints none.
std::pair<double, double> BordesDelMarco(const PaginaMaquetada &p)
{
    double izquierda = 0, derecha = 0;
    for (const ElementoMaquetado &e : p.elementos) {
        const QRectF r = e.rect.normalized();
        if (e.tipo == TipoElemento::Recuadro && r.width() > p.tamano.width() / 2) {
            izquierda = r.left();
            derecha = std::max(derecha, r.right());
        } else if (e.tipo == TipoElemento::Linea && qFuzzyCompare(r.left(), r.right())) {
            if (r.left() > p.tamano.width() / 2)
                derecha = std::max(derecha, r.left());
            else
                izquierda = r.left();
        }
    }
    return {izquierda, derecha};
}

// The texts of a framed page whose box reaches within `holgura` mm of the
// frame's left or right line.
QStringList TextosPegadosAlMarco(const PaginasInforme &paginas, double holgura)
{
    QStringList r;
    for (const PaginaMaquetada &p : paginas) {
        const auto [izquierda, derecha] = BordesDelMarco(p);
        if (derecha <= 0)
            continue;
        for (const ElementoMaquetado &e : p.elementos)
            if (ChoquesInforme::EsTexto(e) &&
                (e.rect.right() > derecha - holgura || e.rect.left() < izquierda + holgura))
                r << QStringLiteral("%1 \"%2\" from %3 to %4, the frame from %5 to %6")
                         .arg(e.nombre, e.texto)
                         .arg(e.rect.left(), 0, 'f', 1)
                         .arg(e.rect.right(), 0, 'f', 1)
                         .arg(izquierda, 0, 'f', 1)
                         .arg(derecha, 0, 'f', 1);
    }
    return r;
}

// Every owner receipt layout, filled with the longest values its boxes hold
// (a CUIT, the longest VAT condition, eight-digit amounts, a full receipt
// number, long names, a property text longer than its column), prints no
// text into another, across a line or out of its box; the legend under the
// letter reads apart from the agency's CUIT beside it; the two-half sheet
// prints the whole property text, word by word over its rows; an agency
// without address or phone prints no stray separator.
TEST_F(RecibosPropietarioFormatosBD, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    auto empresa = std::make_shared<TEmpresa>(*EmpresaActual);
    empresa->Nombre = QStringLiteral("Inmobiliaria Fernández Ballesteros");
    empresa->direccion = QStringLiteral("Avenida 7 nro 1234 piso 3 oficina B");
    empresa->telefonos = QStringLiteral("(0221) 455-1234 / 15-4455-6677");
    empresa->codPostal = QStringLiteral("B1900");
    empresa->localidad = QStringLiteral("La Plata");
    empresa->provincia = QStringLiteral("Buenos Aires");
    empresa->CUIT = QStringLiteral("30-71234567-9");
    empresa->ingBrutos = QStringLiteral("30-71234567-9");
    empresa->inicioActividad = QStringLiteral("01/03/2010");
    empresa->condicionIva = QStringLiteral("IVA Responsable Inscripto");
    EmpresaActual = empresa;

    const int a = ContratoDe("A1", "12345678", false, "0");
    con().Modificar("UPDATE Inmuebles SET direccion = 'Avenida Presidente Perón', numero = '12345', piso = '10', "
                    "dpto = 'B' WHERE codigo = 'A1' AND idEmpresa = :e",
                    {{"e", idEmpresa}});
    const QString descripcion =
        QStringLiteral("(A1) Departamento En Avenida Presidente Perón - Nro:12345 Piso:10 Dto:B");
    const int p = Cobrado(a, 9, "12345678");
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({p});
    dm.AgregarDeduccion("Reparación de la instalación eléctrica", I("-45678.90"));
    const TDMPagoAPropietario::Totales t = dm.CalcularTotales();
    DatosImpresionReciboPropietario d;
    d.idPago = dm.Asentar(Asiento(9), UnaClave());
    d.total = t.Total();
    d.honorarios = t.honorarios;
    d.pagado = t.pagar;
    d.propietario.nombre = QStringLiteral("Fernández Ballesteros, María Guadalupe");
    d.propietario.direccion = QStringLiteral("Avenida Presidente Perón 12345 Piso 10 Dto B");
    d.propietario.localidad = QStringLiteral("San Fernando del Valle de Catamarca");
    d.propietario.cuit = QStringLiteral("20-12345679-8");
    d.idPropietario = propietario;
    d.fecha = QDate(2024, 9, 30);
    d.numRecibo = QStringLiteral("9999-99999999");
    d.idCondIva = QStringLiteral("RI");
    d.mes = 9;
    d.anio = 2024;

    for (const char *layout : {"TFImpresionPagoPropGenericoDoble", "TFImpresionPagoPropDobleFA",
                               "TFImpresionPagoPropGenericoDobleUnificado", "TFImpresionPagoPropDobleFAUnificado",
                               "TFImpresionPagoPropGenerico2", "TFImpresionPagoPropFF", "TFImpresionPagoPropFG"}) {
        for (const bool honorarios : {false, true}) {
            d.mostrarHonorarios = honorarios;
            std::unique_ptr<TFImpresionPagoPropBase> r = CrearReciboPropietario(layout, d, &con());
            ASSERT_TRUE(r) << layout;
            const PaginasInforme paginas = r->PaginasDeImpresion(true, 1);
            const QStringList choques = ChoquesInforme::EnPaginas(paginas, kTextosLibres);
            EXPECT_TRUE(choques.isEmpty())
                << ChoquesInforme::Texto(choques) << "\n" << layout << (honorarios ? " con honorarios" : "");
            // The amounts, the date and every other text keep clear of the
            // frame's lines.
            if (QString(layout) == "TFImpresionPagoPropGenericoDoble" || QString(layout) == "TFImpresionPagoPropDobleFA")
                EXPECT_GT(BordesDelMarco(paginas.front()).second, 0) << layout;
            const QStringList pegados = TextosPegadosAlMarco(paginas, 1.5);
            EXPECT_TRUE(pegados.isEmpty()) << pegados.join('\n').toStdString() << "\n" << layout;
            // More than a word's space between the legend and the CUIT.
            const QRectF leyenda = TintaDe(paginas.front(), "QRLeyendaRecibo");
            const QRectF cuit = TintaDe(paginas.front(), "QRLCuitEmpresa");
            if (!leyenda.isEmpty() && !cuit.isEmpty() && leyenda.bottom() > cuit.top() && cuit.bottom() > leyenda.top())
                EXPECT_GE(std::max(cuit.left(), leyenda.left()) - std::min(cuit.right(), leyenda.right()), 3.0)
                    << layout;
            if (QString(layout).contains("Unificado")) {
                QStringList partes;
                for (int i = 0; i < TFImpresionPagoPropDoble::kFilasPorMitad; ++i)
                    if (const ElementoMaquetado *e = paginas.front().Buscar(QString("QRLFila%1Inmueble").arg(i));
                        e && !e->texto.trimmed().isEmpty())
                        partes << e->texto.trimmed();
                EXPECT_TRUE(partes.join(' ').startsWith(descripcion)) << partes.join('|').toStdString() << layout;
                EXPECT_GE(partes.size(), 2) << layout;
            }
        }
    }
    // The receipt framed band by band instead of by the page's frame: its
    // texts keep clear of the bands' lines too.
    {
        ParametrosEmpresa.reciboPropConRecuadros = true;
        std::unique_ptr<TFImpresionPagoPropBase> r = CrearReciboPropietario("TFImpresionPagoPropGenericoDoble", d, &con());
        const PaginasInforme paginas = r->PaginasDeImpresion(true, 1);
        EXPECT_GT(BordesDelMarco(paginas.front()).second, 0);
        const QStringList pegados = TextosPegadosAlMarco(paginas, 1.5);
        EXPECT_TRUE(pegados.isEmpty()) << pegados.join('\n').toStdString();
        ParametrosEmpresa.reciboPropConRecuadros = false;
    }
    // A collecting entity's letterhead with the consumer-protection line.
    empresa->verOrientacionConsumidor = true;
    ParametrosEmpresa.telefonoOrientacionConsumidor = QStringLiteral("0800-222-9042");
    d.idRecaudadora = Entidad(1, 0);
    con().Modificar("UPDATE EntidadesRecaudadoras SET razonSocial = 'Cobranzas del Sur Sociedad Anónima', "
                    "imprimeHonorarios = 1 WHERE idRecaudadora = :r",
                    {{"r", d.idRecaudadora}});
    {
        std::unique_ptr<TFImpresionPagoPropBase> r =
            CrearReciboPropietario("TFImpresionPagoPropGenericoDobleUnificado", d, &con());
        const PaginasInforme paginas = r->PaginasDeImpresion(true, 1);
        EXPECT_NE(paginas.front().Buscar("QRLOrientacionConsumidor"), nullptr);
        const QStringList choques = ChoquesInforme::EnPaginas(paginas, kTextosLibres);
        EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
    }
    d.idRecaudadora = 0;

    TFImpresionPagoPropGenerico generico;
    generico.CargarPago(d.idPago, false, &con());
    generico.SetEncabezado(d.propietario.nombre, d.propietario.direccion, d.fecha, d.propietario.localidad,
                           d.propietario.cuit, d.idCondIva, d.numRecibo);
    generico.SetTotales({t.Total(), t.honorarios, t.pagar});
    generico.SetMontoEnLetras(ImporteEnLetras(t.pagar));
    const QStringList choques = ChoquesInforme::EnPaginas(generico.PaginasDeImpresion(true, 1), kTextosLibres);
    EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);

    // Without address, phone or postal code the letterhead leaves them out.
    empresa->direccion.clear();
    empresa->telefonos.clear();
    empresa->codPostal.clear();
    TFImpresionPagoPropDoble doble(VarianteReciboDoble::GenericoDoble);
    doble.Llenar(d, &con());
    EXPECT_EQ(doble.Texto("QRLDatosEmpresaA"), "");
    EXPECT_EQ(doble.Texto("QRLDatosEmpresaB"), "La Plata | Buenos Aires");
}
}
