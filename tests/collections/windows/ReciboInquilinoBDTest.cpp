// Tenant receipts: the messages chosen for a receipt, the layout chosen by
// the agency's setting, the generic layout filled from a stored payment
// (with and without billable cap, a payment on account) and its output as
// print jobs, PDF and mail.
#include "collections/DatosDeCobro.h"
#include "apoyo/EntradasDelPerfil.h"
#include "apoyo/ServiciosGrabados.h"
#include "apoyo/ChoquesInforme.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/MensajesDeRecibos.h"
#include "collections/engine/MensajesEnRecibos.h"
#include "collections/prints/ReciboInquilino.h"
#include "collections/prints/ImpresionPagoInqFormatos.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Carpetas.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sends every print to a PDF file and counts the printer choices.
class ImpresoraPdf : public ServicioImpresoras
{
public:
    explicit ImpresoraPdf(QString ruta) : m_ruta(std::move(ruta)) {}
    bool Elegir(QPrinter &impresora, QWidget *) override
    {
        ++elecciones;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(m_ruta);
        return true;
    }
    static inline int elecciones = 0;

private:
    QString m_ruta;
};

class GuardarComo : public ServicioArchivos
{
public:
    explicit GuardarComo(QString ruta) : m_ruta(std::move(ruta)) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &propuesto, const QString &,
                              const QString &) override
    {
        propuesta = propuesto;
        return m_ruta;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }
    static inline QString propuesta;

private:
    QString m_ruta;
};

} // namespace

class ReciboInquilinoBD : public ConServiciosGrabados<BaseCobranzasBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseCobranzasBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        m_parametros = ParametrosEmpresa;
        ParametrosEmpresa = TParametros();
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->CUIT = QStringLiteral("30-71234567-1");
        empresa->direccion = QStringLiteral("San Martín 100");
        empresa->telefonos = QStringLiteral("4411-2233");
        empresa->condicionIva = QStringLiteral("Responsable Inscripto");
        empresa->email = QStringLiteral("agencia@ejemplo.com");
        m_empresa = EmpresaActual;
        EmpresaActual = empresa;

        DatosContrato d;
        d.fecha = QDate(2024, 1, 10);
        d.fechaPrimerVto = QDate(2024, 2, 10);
        d.monto = "1000";
        idAlquiler = ContratoCompleto(d);
        con().Modificar("UPDATE Personas SET Direccion = 'Belgrano 55', email = 'ana@ejemplo.com', celular = "
                        "'3515551234', Nombre = 'Ana Inquilina' WHERE idPersona = (SELECT idInquilino FROM Alquileres "
                        "WHERE idAlquiler = :a)",
                        {{"a", idAlquiler}});
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        ServicioImpresoras::Reemplazar(nullptr);
        ServicioArchivos::Reemplazar(nullptr);
        ParametrosEmpresa = m_parametros;
        EmpresaActual = m_empresa;
        Reloj::Fijar(QDateTime());
        ConServiciosGrabados<BaseCobranzasBD>::TearDown();
    }

    // Payment 3 (March 2024) of 1000 + lines, stored as posted.
    int PagoDeMarzo(const char *total, const char *aCuenta, const char *mora = "0")
    {
        DatosPago p;
        p.nroPago = 3;
        p.mes = 3;
        p.fecha = QDate(2024, 3, 12);
        p.fechaProxVto = QDate(2024, 4, 10);
        p.total = total;
        p.aCuenta = aCuenta;
        p.montoMora = mora;
        const int id = PagoCompleto(idAlquiler, p);
        con().Modificar("UPDATE PagosAlquilerEnc SET numRecibo = '0001-00000042', montoAlquiler = :m, "
                        "obs = 'Pagó en efectivo' WHERE idPago = :p",
                        {{"m", Dinero("1000")}, {"p", id}});
        return id;
    }

    void Linea(int idPago, const char *descripcion, const char *monto, QVariant idGenerico = QVariant(),
               int imprimible = 0)
    {
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                        "imprimible) VALUES (:p, :d, :m, :g, :i)",
                        {{"p", idPago}, {"d", QString::fromUtf8(descripcion)}, {"m", Dinero(monto)}, {"g", idGenerico},
                         {"i", imprimible}});
    }

    int Mensaje(const char *texto, QVariant idInquilino, QVariant idTipo = -1, int activo = 1,
                QVariant idPropietario = -1)
    {
        return con()
            .Escalar("INSERT INTO MensajesEnRecibos (mensaje, idInquilino, idPropietario, idTipoInmueble, activo, "
                     "idEmpresa) VALUES (:m, :i, :p, :t, :a, :e) RETURNING idMensajeRecibo",
                     {{"m", QString::fromUtf8(texto)}, {"i", idInquilino}, {"p", idPropietario}, {"t", idTipo},
                      {"a", activo}, {"e", idEmpresa}})
            .toInt();
    }

    int Inquilino() { return con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt(); }
    int TipoDelInmueble()
    {
        return con()
            .Escalar("SELECT i.idTipoInmueble FROM Inmuebles i JOIN Alquileres a ON a.idInmueble = i.idInmueble "
                     "WHERE a.idAlquiler = :a",
                     {{"a", idAlquiler}})
            .toInt();
    }

    std::unique_ptr<TFImpresionPagoInqBase> Recibo(int idPago, int idPagoACuenta = 0)
    {
        OpcionesReciboInquilino o;
        o.idPago = idPago;
        o.idPagoACuenta = idPagoACuenta;
        return ArmarReciboInquilino(con(), o);
    }

    // The texts of the laid-out pages.
    static QStringList Textos(const TFImpresionPagoInqBase &r)
    {
        QStringList t;
        for (const PaginaMaquetada &p : r.Maquetar())
            t << p.Textos();
        return t;
    }

    // The texts a layout may cut (names, addresses, descriptions, messages):
    // every other one must fit its place.
    static const QRegularExpression &TextosLibres()
    {
        static const QRegularExpression libres(
            "^(QRLSenior|QRLDomicilio|QRLLocalidad|QRLNombreEmpresa|QRLEmpresa|QRLDatosEmpresa[AB]|QRLTelefonos?|"
            "QRLInmueble|QRLDireccion.*|QRLMontoEnLetras|QROtrosConceptosDesc|QRLMensaje.*|QRLObs.*|QRLConcepto.*|"
            "QRLPropietario|QRLDescripcion.*)\\d*(\\[\\d+\\])?$");
        return libres;
    }

    int idAlquiler = 0;
    TParametros m_parametros;
    std::shared_ptr<TEmpresa> m_empresa;
};

// ------------------------------------------------------------ messages

// Active messages for everyone or for this tenant, for every type or for
// this property's type, in the order they were written; a message kept off
// tenant receipts (Null) or inactive never prints.
TEST_F(ReciboInquilinoBD, MensajesDelRecibo)
{
    const int inq = Inquilino();
    const int tipo = TipoDelInmueble();
    Mensaje("Para todos", -1);
    Mensaje("Sólo para Ana en su tipo", inq, tipo);
    Mensaje("Otro tipo", inq, tipo + 1000);
    Mensaje("Otro inquilino", inq + 1000);
    Mensaje("Inactivo", -1, -1, 0);
    Mensaje("Sólo propietarios", QVariant(), -1, 1, -1);
    EXPECT_EQ(MensajesReciboInquilino(con(), ContextoDeTrabajo::Actual(), inq, tipo), QStringList({"Para todos", "Sólo para Ana en su tipo"}));
    EXPECT_EQ(MensajesReciboPropietario(con(), ContextoDeTrabajo::Actual(), 999999, tipo),
              QStringList({"Para todos", "Sólo para Ana en su tipo", "Otro inquilino", "Sólo propietarios"}));
    EXPECT_EQ(MensajesReciboPropietario(con(), ContextoDeTrabajo::Actual(), 999999, tipo, false).size(), 5);
}

// ------------------------------------------------------------ layout choice

TEST(FormatoReciboInquilino, EleccionPorParametro)
{
    struct Caso {
        int formato;
        FormatoReciboInq impresion;
        FormatoReciboInq mail;
    };
    const Caso casos[] = {
        {0, FormatoReciboInq::Generico, FormatoReciboInq::Generico},
        {1, FormatoReciboInq::Generico, FormatoReciboInq::Generico},
        {5, FormatoReciboInq::Generico, FormatoReciboInq::Generico},
        {6, FormatoReciboInq::Generico, FormatoReciboInq::Generico},
        {7, FormatoReciboInq::FF, FormatoReciboInq::FF},
        {8, FormatoReciboInq::FG, FormatoReciboInq::FG},
        {9, FormatoReciboInq::GenericoA5, FormatoReciboInq::GenericoA5},
        {10, FormatoReciboInq::GenericoDoble, FormatoReciboInq::Generico2},
        {11, FormatoReciboInq::DobleFA, FormatoReciboInq::DobleFA},
        {12, FormatoReciboInq::Generico2, FormatoReciboInq::Generico2},
        {13, FormatoReciboInq::OficioDoble, FormatoReciboInq::OficioDoble},
        {14, FormatoReciboInq::Generico, FormatoReciboInq::Generico},
        {-1, FormatoReciboInq::Generico, FormatoReciboInq::Generico},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(FormatoReciboInquilino(c.formato, false), c.impresion) << c.formato;
        EXPECT_EQ(FormatoReciboInquilino(c.formato, true), c.mail) << c.formato;
    }
}

// ------------------------------------------------------------ generic layout

// A paid month: heading, tenant, concept, period and rent, the lines (a line
// kept off the receipt is left out, as is its amount from the total), the
// late fee, the observation, a message, the total and the amount in words
// of the payment's currency; no balance line.
TEST_F(ReciboInquilinoBD, GenericoDeUnMesPagado)
{
    ParametrosEmpresa.MargenTopImpInq = 25;
    ParametrosEmpresa.MargenleftImpInq = 0;
    const int id = PagoDeMarzo("1450", "1450", "50");
    Linea(id, "Expensas", "300");
    Linea(id, "Descuento pintura", "-100");
    Linea(id, "Gasto no impreso", "200", QVariant(), 1);
    Mensaje("Recuerde pagar antes del día 10", -1);

    auto r = Recibo(id);
    EXPECT_EQ(r->QuickRep1.margenes.top(), 25);
    EXPECT_EQ(r->QuickRep1.margenes.left(), 0);
    EXPECT_EQ(r->Texto("QRLNroRecibo"), "0001-00000042");
    EXPECT_EQ(r->Texto("QRLFecha"), "12/03/2024");
    EXPECT_EQ(r->Texto("QRLDia"), "12");
    EXPECT_EQ(r->Texto("QRLMes"), "3");
    EXPECT_EQ(r->Texto("QRLAnio"), "2024");
    EXPECT_EQ(r->Texto("QRLSenior"), "Ana Inquilina");
    EXPECT_EQ(r->Texto("QRLDomicilio"), "Belgrano 55");
    EXPECT_EQ(r->Texto("QRConcepto"), "ALQUILER");
    EXPECT_EQ(r->Texto("QRperiodo"), "Marzo de 2024");
    EXPECT_EQ(r->Texto("QRAlq"), "1.000,00");
    EXPECT_EQ(r->Texto("QRLtotalRecibo"), "1.250,00");
    EXPECT_TRUE(r->Texto("QRLMontoEnLetras").startsWith("Pesos ")) << r->Texto("QRLMontoEnLetras").toStdString();
    EXPECT_TRUE(r->Texto("QRLMontoEnLetras").endsWith(" . _____"));
    EXPECT_FALSE(r->Visible("QRLSaldo"));
    EXPECT_TRUE(r->Visible("QRLDescOtros"));
    EXPECT_FALSE(r->Visible("QRLPropietario"));
    EXPECT_EQ(r->Texto("QRLetraRecibo"), "X");
    EXPECT_TRUE(r->Visible("QRLeyendaRecibo"));

    auto *g = dynamic_cast<TFImpresionPagoInqGenerico *>(r.get());
    ASSERT_NE(g, nullptr);
    std::vector<std::pair<QString, QString>> filas;
    for (const auto &c : g->Conceptos())
        filas.emplace_back(c.descripcion, c.monto);
    const std::vector<std::pair<QString, QString>> esperadas = {
        {"Expensas", "300,00"},
        {"Descuento pintura", "-100,00"},
        {"Recuerde pagar antes del día 10", ""},
        {"Mora", "50,00"},
        {"Pagó en efectivo", ""},
    };
    EXPECT_EQ(filas, esperadas);
    // Rent + lines + late fee = the total printed.
    EXPECT_EQ(I("1000") + g->TotalOtrosConceptos() + g->TotalDescuentos() + I("50"), I("1250"));

    // Laid out: one page, the texts and the amounts where they print; the
    // page content starts at the margins.
    const PaginasInforme paginas = r->Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList t = paginas.front().Textos();
    for (const char *texto : {"RECIBO", "Inmobiliaria Núñez", "C.U.I.T : 30-71234567-1", "Expensas", "300,00",
                              "Mora", "Recuerde pagar antes del día 10", "1.250,00", "Total Recibo:",
                              "Firma y aclaración",
                              "COBRO POR CUENTA Y ORDEN DE TERCEROS, IMPORTE PARA SER ENTREGADO AL PROPIETARIO O A "
                              "QUIEN CORRESPONDA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_FALSE(t.contains("Gasto no impreso"));
    const ElementoMaquetado *letra = paginas.front().Buscar("QRLetraRecibo");
    ASSERT_NE(letra, nullptr);
    EXPECT_GE(letra->rect.top(), 25);
}

// A payment with a balance left prints the balance at today and reads
// "PAGO A CUENTA"; the owner prints when the agency asks for it; the
// chosen letter prints when the agency lets it change, without the legend.
TEST_F(ReciboInquilinoBD, GenericoConSaldoPropietarioYLetra)
{
    ParametrosEmpresa.verPropImpInquilino = true;
    ParametrosEmpresa.cambiarLetraRecibo = true;
    const int id = PagoDeMarzo("1000", "600");
    Reloj::Fijar(QDateTime(QDate(2024, 3, 5), QTime(10, 0))); // before the due day: no late fee yet
    OpcionesReciboInquilino o;
    o.idPago = id;
    o.letra = "B";
    auto r = ArmarReciboInquilino(con(), o);
    EXPECT_EQ(r->Texto("QRConcepto"), "PAGO A CUENTA");
    EXPECT_EQ(r->Texto("QRLtotalRecibo"), "600,00");
    EXPECT_TRUE(r->Visible("QRLSaldo"));
    EXPECT_EQ(r->Texto("QRLTextSaldo"), "saldo al 05/03/2024");
    EXPECT_EQ(r->Texto("QRLSaldo"), "400,00");
    EXPECT_TRUE(r->Visible("QRLPropietario"));
    EXPECT_EQ(r->Texto("QRLPropietario"), "Dueño");
    EXPECT_EQ(r->Texto("QRLetraRecibo"), "B");
    EXPECT_FALSE(r->Visible("QRLeyendaRecibo"));
}

// One payment on account: its own number and date, its amount, the rent
// balance and the balance at today printed as debts (negative), the
// amount in words in the payment's currency.
TEST_F(ReciboInquilinoBD, GenericoDeUnPagoACuenta)
{
    const int id = PagoDeMarzo("1000", "400");
    const int det = PagoACuenta(id, QDate(2024, 3, 15), "600", "0", "250");
    con().Modificar("UPDATE PagosACuentaDePagoAlquiler SET nroRecibo = '0001-00000050' WHERE idDetalle = :d",
                    {{"d", det}});
    con().Modificar("UPDATE PagosAlquilerEnc SET aCuenta = :a WHERE idPago = :p", {{"a", Dinero("650")}, {"p", id}});
    con().Modificar("UPDATE PagosAlquilerEnc SET idMoneda = 2 WHERE idPago = :p", {{"p", id}});
    auto r = Recibo(id, det);
    EXPECT_EQ(r->Texto("QRLNroRecibo"), "0001-00000050");
    EXPECT_EQ(r->Texto("QRLFecha"), "15/03/2024");
    EXPECT_EQ(r->Texto("QRConcepto"), "PAGO A CUENTA");
    EXPECT_EQ(r->Texto("QRLtotalRecibo"), "250,00");
    EXPECT_EQ(r->Texto("QRLSaldoAlquiler"), "-600,00");
    EXPECT_TRUE(r->Visible("QRLSaldoAlquiler"));
    EXPECT_TRUE(r->Texto("QRLSaldo").startsWith("-"));
    EXPECT_TRUE(r->Texto("QRLMontoEnLetras").startsWith("Dólares ")) << r->Texto("QRLMontoEnLetras").toStdString();
}

// A property type that applies the billable cap: the rent row shows the
// month's cap, a proportional discount (code F) is listed on the cap and
// the total is the cap's, the rows adding up to it.
TEST_F(ReciboInquilinoBD, GenericoConTopeFacturable)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idTipo = :t",
                    {{"t", TipoDelInmueble()}});
    con().Modificar("UPDATE Alquileres SET topeFacturable = :t WHERE idAlquiler = :a",
                    {{"t", Dinero("800")}, {"a", idAlquiler}});
    // Payment 1 of a contract that starts on January 10th: 9 days of 31 off.
    DatosPago p;
    p.nroPago = 1;
    p.mes = 1;
    p.fecha = QDate(2024, 1, 10);
    p.total = "1000";
    p.aCuenta = "1000";
    const int id = PagoCompleto(idAlquiler, p);
    const int f = con().Escalar("SELECT idGastoFijoGenerico FROM GastosFijosGenericos WHERE codigo LIKE 'F%'").toInt();
    ASSERT_GT(f, 0);
    Linea(id, "Descuento por proporcional en 9 días", "-290.3226", f);
    Linea(id, "Expensas", "300");

    auto r = Recibo(id);
    auto *g = dynamic_cast<TFImpresionPagoInqGenerico *>(r.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(r->Texto("QRAlq"), "800,00");
    // 800 / 31 x 9 = 232.2581
    ASSERT_EQ(g->Conceptos().size(), 2u);
    EXPECT_EQ(g->Conceptos()[0].monto, "-232,26");
    const Importe total = I("800") - I("232.2581") + I("300");
    EXPECT_EQ(r->Texto("QRLtotalRecibo"), FormatearImporte(total, 2));
    EXPECT_EQ(r->Texto("QRConcepto"), "ALQUILER");
    EXPECT_FALSE(r->Visible("QRLSaldo"));
}

// A long concept list runs onto a second page; the rows and the totals are
// all printed, none cut.
TEST_F(ReciboInquilinoBD, ListaLargaContinuaEnOtraPagina)
{
    const int id = PagoDeMarzo("1000", "1000");
    for (int i = 0; i < 45; ++i)
        Linea(id, QString("Concepto %1").arg(i).toUtf8().constData(), "1");
    auto r = Recibo(id);
    const PaginasInforme paginas = r->Maquetar();
    EXPECT_GE(paginas.size(), 2u);
    QStringList t;
    for (const auto &p : paginas)
        t << p.Textos();
    EXPECT_TRUE(t.contains("Concepto 0"));
    EXPECT_TRUE(t.contains("Concepto 44"));
    EXPECT_TRUE(t.contains("Total Recibo:"));
}

// ------------------------------------------------------------ other layouts

namespace {

// The amounts of a list's rows as printed ("<columna>[i]"), until the first
// row without an amount element after the last row.
Importe SumaDeFilas(TFImpresionPagoInqBase &r, const QString &columna, int *filas = nullptr)
{
    Importe s;
    int n = 0;
    for (int i = 0; i < 100; ++i) {
        const QString nombre = columna + QStringLiteral("[%1]").arg(i);
        if (!r.QuickRep1.Elemento(nombre))
            continue;
        s += Leido(r.Texto(nombre));
        ++n;
    }
    if (filas)
        *filas = n;
    return s;
}

} // namespace

// Rows that do not fit are summed into one last row: the kept rows and that
// row add up to the same total; text rows count as many lines as they take.
TEST(FilasQueCaben, SumaElRestoEnUnaFila)
{
    std::vector<FilaRecibo> filas;
    for (int i = 1; i <= 9; ++i)
        filas.push_back(FilaConMonto(QStringLiteral("C%1").arg(i), Importe::DesdeEntero(i * 10)));
    struct Caso {
        int lineas;
        size_t filas;
        const char *ultima;
    };
    for (const Caso &c : {Caso{9, 9, "C9"}, Caso{20, 9, "C9"}, Caso{6, 6, "Otros conceptos"}, Caso{1, 1, "Otros conceptos"}}) {
        const auto r = FilasQueCaben(filas, c.lineas);
        ASSERT_EQ(r.size(), c.filas) << c.lineas;
        EXPECT_EQ(r.back().descripcion, c.ultima) << c.lineas;
        EXPECT_EQ(SumaFilas(r), Importe::DesdeEntero(450)) << c.lineas;
    }
    EXPECT_TRUE(FilasQueCaben(filas, 0).empty());
    // A message takes two lines; a rest of text rows only prints "...".
    std::vector<FilaRecibo> conTexto = {FilaConMonto("A", Importe::DesdeEntero(5)), FilaDeTexto("mensaje", 2),
                                        FilaDeTexto("otro")};
    const auto r = FilasQueCaben(conTexto, 3);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].descripcion, "...");
    EXPECT_FALSE(r[1].conMonto);
}

// One structural test per layout of the generic family and the A5 one: the
// page, the elements each prints, the order of its rows, and the printed
// rows adding up to the printed total (rent + rows = total).
TEST_F(ReciboInquilinoBD, FormatosDeLaFamiliaGenerica)
{
    struct Caso {
        int formato;
        QSizeF pagina;
        bool dosCopias;
        QString primeraFila;   // "Mora" first on the doubles 10 and 13
        bool conMensaje;
        QString pago;          // "Pago:" (10 only)
        QString carpeta;       // "Carpeta:" / "Nro Cta:"
        const char *tituloInmueble;
    };
    const Caso casos[] = {
        {10, {210, 297}, true, "Mora", true, "3 / 24", "77", "Dirección inmueble:"},
        {11, {210, 297}, true, "Expensas", false, "", "77", "Propiedades calle:"},
        {12, {210, 297}, false, "Expensas", true, "", "", "Propiedades calle:"},
        {13, {210, 340}, true, "Mora", true, "", "", "Dirección inmueble:"},
        {9, {148, 210}, false, "Expensas", false, "", "", "Del inmueble ubicado en :"},
    };
    const int id = PagoDeMarzo("1250", "1250", "50");
    Linea(id, "Expensas", "300");
    Linea(id, "Descuento pintura", "-100");
    Mensaje("Recuerde pagar antes del día 10", -1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formato);
        ParametrosEmpresa.idFormatoImpPagoInq = c.formato;
        auto r = Recibo(id);
        auto *f = dynamic_cast<TFImpresionPagoInqFormato *>(r.get());
        ASSERT_NE(f, nullptr);
        const PaginasInforme paginas = r->Maquetar();
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_NEAR(paginas.front().tamano.width(), c.pagina.width(), 0.5);
        EXPECT_NEAR(paginas.front().tamano.height(), c.pagina.height(), 0.5);
        const QStringList t = paginas.front().Textos();
        for (const QString &s : {QStringLiteral("Ana Inquilina"), QStringLiteral("Marzo de 2024"),
                                 QStringLiteral("1.250,00"), QStringLiteral("Expensas"), QStringLiteral("-100,00"),
                                 QStringLiteral("Mora"), QString::fromUtf8(c.tituloInmueble)})
            EXPECT_TRUE(t.contains(s)) << s.toStdString();
        EXPECT_EQ(t.contains("Recuerde pagar antes del día 10"), c.conMensaje);
        EXPECT_EQ(t.contains("** DUPLICADO **"), c.dosCopias);
        EXPECT_EQ(r->Texto("QROtrosConceptosDesc[0]"), c.primeraFila);
        EXPECT_EQ(r->Visible("QRLPago") ? r->Texto("QRLPago") : QString(), c.pago);
        EXPECT_EQ(r->Visible("QRLCarpeta") ? r->Texto("QRLCarpeta") : QString(), c.carpeta);
        // The receipt number prints on every layout but the A5 one.
        EXPECT_EQ(t.contains("0001-00000042"), c.formato != 9);
        int filas = 0;
        EXPECT_EQ(Leido(r->Texto("QRAlq")) + SumaDeFilas(*r, "QROtrosConceptosMonto", &filas),
                  Leido(r->Texto("QRLtotalRecibo")));
        EXPECT_EQ(filas, 3);
        if (c.dosCopias) {
            // The duplicate is the same receipt.
            for (const char *n : {"QRLNroRecibo", "QRLSenior", "QRLtotalRecibo", "QRLMontoEnLetras", "QRAlq",
                                  "QROtrosConceptosMonto[2]"})
            {
                const QString nombre = QString::fromLatin1(n);
                const QString copia = nombre.contains('[') ? QString(nombre).replace("[", "2[") : nombre + "2";
                EXPECT_EQ(r->Texto(copia), r->Texto(nombre)) << n;
            }
        }
    }
}

// The compact receipt's footer: a short list leaves it at its design place
// with the cut line under it; a long one pushes it under the last row and
// drops the cut line; rows beyond the page are summed into the last.
TEST_F(ReciboInquilinoBD, CompactoEmpujaElPie)
{
    ParametrosEmpresa.idFormatoImpPagoInq = 12;
    struct Caso {
        int lineas;
        bool corte;
    };
    for (const Caso &c : {Caso{3, true}, Caso{30, false}, Caso{60, false}}) {
        SCOPED_TRACE(c.lineas);
        con().Modificar("DELETE FROM PagosAlquilerDet");
        const int id = PagoDeMarzo(QByteArray::number(1000 + c.lineas).constData(),
                                   QByteArray::number(1000 + c.lineas).constData());
        for (int i = 0; i < c.lineas; ++i)
            Linea(id, QString("Concepto %1").arg(i).toUtf8().constData(), "1");
        auto r = Recibo(id);
        const PaginasInforme paginas = r->Maquetar();
        ASSERT_EQ(paginas.size(), 1u);
        const ElementoMaquetado *total = paginas.front().Buscar("QRLtotalRecibo");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(paginas.front().Buscar("QRLCorte") != nullptr, c.corte);
        // Under the last row printed.
        int filas = 0;
        const Importe suma = SumaDeFilas(*r, "QROtrosConceptosMonto", &filas);
        const ElementoMaquetado *ultima =
            paginas.front().Buscar(QStringLiteral("QROtrosConceptosMonto[%1]").arg(filas - 1));
        ASSERT_NE(ultima, nullptr);
        EXPECT_GT(total->rect.top(), ultima->rect.bottom());
        EXPECT_EQ(Leido(r->Texto("QRAlq")) + suma, Leido(r->Texto("QRLtotalRecibo")));
        EXPECT_LE(total->rect.bottom(), paginas.front().tamano.height());
        if (c.lineas == 60)
            EXPECT_LT(filas, 60);
    }
}

// Layout differences the agencies rely on: the double A4 leaves the balance
// line out when the payment was paid in full and only the late fee since
// then is owed, the compact one prints it; on a payment on account the
// reduced double prints a debt as it is, the double A4 negative; the
// double on 210 x 340 mm on pre-printed paper prints no frame and no
// letterhead but still the dates.
TEST_F(ReciboInquilinoBD, DiferenciasEntreFormatos)
{
    const int id = PagoDeMarzo("1000", "1000");
    con().Modificar("UPDATE PagosAlquilerEnc SET fechaProxVto = :f WHERE idPago = :p",
                    {{"f", QDate(2024, 3, 10)}, {"p", id}});
    // Owed on the payment: no balance on 10, the late fee at today on 12
    // when the function gives any.
    const Importe pendiente = SaldoConMoraDeUnPagoDeAlquiler(con(), ContextoDeTrabajo::Actual(), id, Reloj::Hoy());
    ParametrosEmpresa.idFormatoImpPagoInq = 10;
    EXPECT_FALSE(Recibo(id)->Visible("QRLSaldo"));
    ParametrosEmpresa.idFormatoImpPagoInq = 12;
    EXPECT_EQ(Recibo(id)->Visible("QRLSaldo"), pendiente > Importe());

    const int parcial = PagoDeMarzo("1000", "400");
    const int det = PagoACuenta(parcial, QDate(2024, 3, 15), "600", "0", "250");
    ParametrosEmpresa.idFormatoImpPagoInq = 11;
    auto fa = Recibo(parcial, det);
    EXPECT_EQ(fa->Texto("QRLSaldoAlquiler"), "600,00");
    EXPECT_EQ(fa->Texto("QRLSaldoAlquiler2"), "600,00");
    EXPECT_EQ(fa->Texto("QRLtotalRecibo"), "250,00");
    ParametrosEmpresa.idFormatoImpPagoInq = 10;
    auto doble = Recibo(parcial, det);
    EXPECT_EQ(doble->Texto("QRLSaldoAlquiler"), "-600,00");

    ParametrosEmpresa.idFormatoImpPagoInq = 13;
    ParametrosEmpresa.reciboInqPreimpreso = true;
    auto oficio = Recibo(id);
    EXPECT_FALSE(oficio->QuickRep1.marcoPagina);
    for (const char *n : {"QRLNombreEmpresa", "QRLTituloRecibo", "QRLNroRecibo", "QRLLeyendaCobro", "QRLCorte",
                          "QRLNroRecibo2"})
        EXPECT_FALSE(oficio->Visible(n)) << n;
    EXPECT_TRUE(oficio->Visible("QRLFecha"));
    EXPECT_TRUE(oficio->Visible("QRLFecha2"));
    EXPECT_EQ(oficio->Texto("QRLFecha"), "12/03/2024");

    // The compact one on pre-printed paper: the owner where the start of
    // activities goes, no signature line, no cut line.
    ParametrosEmpresa.idFormatoImpPagoInq = 12;
    auto compacto = Recibo(id);
    EXPECT_EQ(compacto->Texto("QRLInicioActividades"), "Dueño");
    EXPECT_TRUE(compacto->Visible("QRLInicioActividades"));
    EXPECT_FALSE(compacto->Visible("QRLFirma"));
    EXPECT_FALSE(compacto->Visible("QRLCorte"));
    EXPECT_FALSE(compacto->Visible("QRLTituloRecibo"));
}

// The double A4's agency settings change both halves; a contract without
// end prints the payment number alone and " -- " as its end.
TEST_F(ReciboInquilinoBD, DobleA4VariantesDeLaEmpresa)
{
    ParametrosEmpresa.idFormatoImpPagoInq = 10;
    ParametrosEmpresa.verPropImpInquilino = true;
    const int id = PagoDeMarzo("1000", "1000");
    using Control = std::function<void(TFImpresionPagoInqBase &, const QString &)>;
    struct Caso {
        bool TParametros::*opcion;
        Control control;
    };
    const Caso casos[] = {
        {&TParametros::reciboInqCuitPropietario,
         [](TFImpresionPagoInqBase &r, const QString &s) {
             EXPECT_TRUE(r.Texto("QRLPropietario" + s).startsWith("Dueño ( ")) << r.Texto("QRLPropietario" + s).toStdString();
             EXPECT_TRUE(r.Texto("QRLPropietario" + s).endsWith(" )"));
         }},
        {&TParametros::reciboInqOcultarLeyendaTerceros,
         [](TFImpresionPagoInqBase &r, const QString &s) { EXPECT_FALSE(r.Visible("QRLLeyendaCobro" + s)); }},
        {&TParametros::reciboInqLetraB,
         [](TFImpresionPagoInqBase &r, const QString &s) {
             EXPECT_EQ(r.Texto("QRLetraRecibo" + s), "B");
             EXPECT_FALSE(r.Visible("QRLeyendaRecibo" + s));
         }},
        {&TParametros::reciboInqInquilinoDestacado,
         [](TFImpresionPagoInqBase &r, const QString &s) {
             EXPECT_EQ(r.QuickRep1.Elemento("QRLSenior" + s)->estilo.fuente.puntos, 12);
         }},
        {&TParametros::reciboInqOcultarPropietario,
         [](TFImpresionPagoInqBase &r, const QString &s) {
             EXPECT_FALSE(r.Visible("QRLPropietario" + s));
             EXPECT_FALSE(r.Visible("QRLTituloPropietario" + s));
         }},
        {&TParametros::reciboInqLeyendaPropietario,
         [](TFImpresionPagoInqBase &r, const QString &s) {
             EXPECT_EQ(r.Texto("QRLLeyendaCobro" + s), LeyendaCobroPropietario);
             EXPECT_TRUE(r.Visible("QRLLeyendaCobro" + s));
         }},
    };
    for (const Caso &c : casos) {
        ParametrosEmpresa.*c.opcion = true;
        auto r = Recibo(id);
        for (const QString &s : {QString(), QStringLiteral("2")})
            c.control(*r, s);
        ParametrosEmpresa.*c.opcion = false;
    }
    auto comun = Recibo(id);
    EXPECT_EQ(comun->Texto("QRLPropietario"), "Dueño");
    EXPECT_EQ(comun->Texto("QRLetraRecibo2"), "X");

    con().Modificar("UPDATE Alquileres SET sinLimite = 1 WHERE idAlquiler = :a", {{"a", idAlquiler}});
    auto sinFin = Recibo(id);
    EXPECT_EQ(sinFin->Texto("QRLPago"), "3");
    EXPECT_EQ(sinFin->Texto("QRLFinContrato2"), " -- ");
}

// A long list on a double: each half prints the rows that fit above its
// footer, the last one summing the rest, and still adds up to the total.
TEST_F(ReciboInquilinoBD, DobleConListaLarga)
{
    const int id = PagoDeMarzo("1200", "1200");
    for (int i = 0; i < 20; ++i)
        Linea(id, QString("Gasto %1").arg(i).toUtf8().constData(), "10");
    for (int formato : {10, 13}) {
        SCOPED_TRACE(formato);
        ParametrosEmpresa.idFormatoImpPagoInq = formato;
        auto r = Recibo(id);
        const PaginasInforme paginas = r->Maquetar();
        ASSERT_EQ(paginas.size(), 1u);
        for (const QString &s : {QString(), QStringLiteral("2")}) {
            int filas = 0;
            const Importe suma = SumaDeFilas(*r, "QROtrosConceptosMonto" + s, &filas);
            EXPECT_LT(filas, 20);
            EXPECT_EQ(r->Texto(QStringLiteral("QROtrosConceptosDesc%1[%2]").arg(s).arg(filas - 1)), "Otros conceptos");
            EXPECT_EQ(Leido(r->Texto("QRAlq" + s)) + suma, Leido(r->Texto("QRLtotalRecibo" + s)));
            const ElementoMaquetado *ultima =
                paginas.front().Buscar(QStringLiteral("QROtrosConceptosMonto%1[%2]").arg(s).arg(filas - 1));
            const ElementoMaquetado *pie = paginas.front().Buscar("QRLtotalRecibo" + s);
            ASSERT_NE(ultima, nullptr);
            ASSERT_NE(pie, nullptr);
            EXPECT_LT(ultima->rect.bottom(), pie->rect.top());
        }
    }
}

// The lines table: rent, the payment's lines, the late fee, then the rows
// of a partial payment; the month of the contract; "Son pesos:" with the
// total; a capped type sorts by code, moving the payment's lines last.
TEST_F(ReciboInquilinoBD, TablaDeLineas)
{
    ParametrosEmpresa.idFormatoImpPagoInq = 7;
    const int id = PagoDeMarzo("1250", "1250", "50");
    Linea(id, "Expensas", "300");
    Linea(id, "Descuento pintura", "-100");
    auto r = Recibo(id);
    auto *f = dynamic_cast<TFImpresionPagoInqFormato *>(r.get());
    ASSERT_NE(f, nullptr);
    QStringList orden;
    for (const FilaRecibo &fila : f->FilasImpresas())
        orden << fila.descripcion.section(' ', 0, 0);
    EXPECT_EQ(orden, QStringList({"Alquiler", "Expensas", "Descuento", "Mora"}));
    EXPECT_EQ(SumaFilas(f->FilasImpresas()), I("1250"));
    EXPECT_EQ(r->Texto("QRLTotal"), "1.250,00");
    EXPECT_EQ(r->Texto("QRLMesDe"), "Mes 3 de 24");
    const QStringList t = Textos(*r);
    for (const char *s : {"Señor/es", "Provincia:", "Son pesos:", "TOTAL :", "Detalle", "IMPORTE", "300,00", "-100,00",
                          "Condiciones de Venta:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;

    // A partial payment of a capped type: the cap as rent, the rest of the
    // rent as "Otros Conceptos", then the partial rows, the lines last.
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idTipo = :t",
                    {{"t", TipoDelInmueble()}});
    con().Modificar("UPDATE Alquileres SET topeFacturable = :t WHERE idAlquiler = :a",
                    {{"t", Dinero("800")}, {"a", idAlquiler}});
    const int p2 = PagoDeMarzo("1000", "600");
    Linea(p2, "Expensas", "0");
    Reloj::Fijar(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    auto tope = Recibo(p2);
    auto *ft = dynamic_cast<TFImpresionPagoInqFormato *>(tope.get());
    QStringList codigos;
    for (const FilaRecibo &fila : ft->FilasImpresas())
        codigos << fila.descripcion.section(' ', 0, 1);
    EXPECT_EQ(codigos, QStringList({"Alquiler mes", "Otros Conceptos", "PAGO A", "saldo al", "Expensas"}));
    EXPECT_EQ(ft->FilasImpresas()[0].monto, I("800"));
    EXPECT_EQ(ft->FilasImpresas()[1].monto, I("200"));
    EXPECT_EQ(tope->Texto("QRLTotal"), "600,00");
}

// The stubs: office and tenant stub side by side with six rows each; nine
// concepts print as five and a sixth that sums the other four, the footer
// total still the sum of all nine; a partial payment hides the TOTAL boxes
// and shows the balance without late fee inside the text.
TEST_F(ReciboInquilinoBD, TalonesDeSeisFilas)
{
    ParametrosEmpresa.idFormatoImpPagoInq = 8;
    const int id = PagoDeMarzo("1800", "1800");
    for (int i = 1; i <= 8; ++i)
        Linea(id, QString("Gasto %1").arg(i).toUtf8().constData(), "100");
    auto r = Recibo(id);
    const QStringList t = Textos(*r);
    for (const char *s : {"Talón Oficina", "Talón Inquilino", "Conceptos ", "IMPORTE", "Nro Carpeta:", "Cuota Nro.",
                          "Vencimiento", "12 Marzo 2024", "Dueño"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    int filas = 0;
    EXPECT_EQ(SumaDeFilas(*r, "QRImporte", &filas), I("1800"));
    EXPECT_EQ(filas, 6);
    EXPECT_EQ(r->Texto("QRConcepto[5]"), "Otros conceptos");
    EXPECT_EQ(r->Texto("QRImporte[5]"), "400,00");
    EXPECT_EQ(r->Texto("QRImporte2[5]"), "400,00");
    EXPECT_EQ(r->Texto("QRLtotalRecibo"), "1.800,00");
    EXPECT_TRUE(r->Visible("QRLtotalRecibo"));
    EXPECT_FALSE(r->Visible("QRLPagare"));

    Reloj::Fijar(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    const int parcial = PagoDeMarzo("1000", "600");
    auto p = Recibo(parcial);
    EXPECT_FALSE(p->Visible("QRLtotalRecibo"));
    EXPECT_FALSE(p->Visible("QRLtotalRecibo2"));
    EXPECT_EQ(p->Texto("QRConcepto[1]"), "PAGO A CUENTA");
    EXPECT_EQ(p->Texto("QRImporte[1]"), "-600,00");
    EXPECT_EQ(p->Texto("QRConcepto[2]"), "Saldo (400,00) | Saldo + mora al 05/03/2024");
    EXPECT_EQ(p->Texto("QRImporte[2]"), "400,00");
}

// ------------------------------------------------------------ output

// After posting: one print and CantCopiasReciboInq copies, the printer
// chosen once; a reprint is one job; negative copies count as none.
TEST_F(ReciboInquilinoBD, ImprimeConCopias)
{
    QTemporaryDir dir;
    ServicioImpresoras::Reemplazar(std::make_unique<ImpresoraPdf>(dir.filePath("recibo.pdf")));
    ImpresoraPdf::elecciones = 0;
    const int id = PagoDeMarzo("1000", "1000");
    OpcionesReciboInquilino o;
    o.idPago = id;
    ParametrosEmpresa.CantCopiasReciboInq = 2;
    EXPECT_EQ(ImprimirReciboInquilino(o, true, false, nullptr, &con()), 3);
    EXPECT_EQ(ImpresoraPdf::elecciones, 1);
    EXPECT_EQ(ImprimirReciboInquilino(o, false, false, nullptr, &con()), 1);
    ParametrosEmpresa.CantCopiasReciboInq = -1;
    EXPECT_EQ(ImprimirReciboInquilino(o, true, false, nullptr, &con()), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath("recibo.pdf")).size() > 0);

    // A payment of another agency is refused with a message, nothing printed.
    o.idPago = id + 1000;
    EXPECT_EQ(ImprimirReciboInquilino(o, false, false, nullptr, &con()), 0);
    EXPECT_FALSE(reportes.empty());
}

// "Guardar" proposes the month's name and writes where the user says; the
// PDF read back has one page with the receipt's texts.
TEST_F(ReciboInquilinoBD, GuardarPdf)
{
    const int id = PagoDeMarzo("1000", "1000");
    Linea(id, "Expensas", "300");
    ASSERT_TRUE(Carpetas::Asegurar(Carpetas::Datos()));
    const QString elegido = QDir(Carpetas::Datos()).filePath("mi recibo");
    ServicioArchivos::Reemplazar(std::make_unique<GuardarComo>(elegido));
    OpcionesReciboInquilino o;
    o.idPago = id;
    EXPECT_EQ(GuardarReciboInquilinoPdf(o, nullptr, &con()), elegido + ".pdf");
    EXPECT_EQ(QFileInfo(GuardarComo::propuesta).fileName(), "ReciboInquilino_Marzo_2024.pdf");

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(elegido + ".pdf"), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    const QString texto = pdf.getAllText(0).text();
    for (const char *t : {"RECIBO", "0001-00000042", "Ana Inquilina", "Expensas", "Marzo de 2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

// "Enviar por Mail": the PDF under <Datos>/Recibos with the receipt number
// in its name, the mail window filled for the tenant (kind 2).
TEST_F(ReciboInquilinoBD, EnviarPorMail)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    const int id = PagoDeMarzo("1000", "1000");
    QString asunto, cuerpo, destinatario, adjunto;
    int tipo = 0;
    Modal::Enganchar("TFSendMail", [&](QDialog &dlg) {
        auto &m = dynamic_cast<TFSendMail &>(dlg);
        asunto = m.Asunto();
        cuerpo = m.Cuerpo();
        destinatario = m.Destinatario();
        adjunto = m.Adjunto();
        tipo = m.TipoEnvio();
        EXPECT_EQ(m.MensajeExito(), "Se envió correctamente el recibo de pago por mail.");
        EXPECT_EQ(m.Panel3->text(), "Enviar recibo por mail");
        return 0;
    });
    OpcionesReciboInquilino o;
    o.idPago = id;
    const QString ruta = EnviarReciboInquilinoPorMail(o, nullptr, &con());
    EXPECT_EQ(ruta, QDir(CarpetaRecibos()).filePath("ReciboInquilino_Marzo_2024_0001-00000042.pdf"));
    EXPECT_TRUE(QFileInfo(ruta).isFile());
    EXPECT_EQ(adjunto, ruta);
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(destinatario, "ana@ejemplo.com");
    EXPECT_EQ(asunto, QStringLiteral("Inmobiliaria Núñez | Recibo de pago alquiler Marzo 2024"));
    for (const char *t : {"Estimado/a,", "Señor/a : Ana Inquilina", "Mes : Marzo", "Año : 2024",
                          "Por favor, si desea escribirnos enviar mails a : agencia@ejemplo.com"})
        EXPECT_TRUE(cuerpo.contains(QString::fromUtf8(t))) << t << "\n" << cuerpo.toStdString();

    // Without a receipt number the payment's key keeps the names apart.
    con().Modificar("UPDATE PagosAlquilerEnc SET numRecibo = NULL WHERE idPago = :p", {{"p", id}});
    EXPECT_EQ(QFileInfo(EnviarReciboInquilinoPorMail(o, nullptr, &con())).fileName(),
              QString("ReciboInquilino_Marzo_2024_Pago%1.pdf").arg(id));
}

// The WhatsApp reminder: next due date, total, the debt line only when
// there is a debt, the agency's name; to the tenant's mobile.
TEST_F(ReciboInquilinoBD, AvisoProxVtoPorWhatsApp)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    PagoDeMarzo("1000", "1000");
    QString numero, mensaje;
    Modal::Enganchar("TFSendWhatsApp", [&](QDialog &dlg) {
        auto &w = dynamic_cast<TFSendWhatsApp &>(dlg);
        numero = w.Numero();
        mensaje = w.Mensaje();
        return 0;
    });
    const QString sinDeuda = EnviarAvisoProxVtoWhatsApp(idAlquiler, I("1000"), Importe(), nullptr, &con());
    EXPECT_EQ(numero, "3515551234");
    EXPECT_EQ(mensaje, sinDeuda);
    const QStringList lineas = sinDeuda.split('\n');
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_EQ(lineas[0], "Estimado/a Ana Inquilina, ");
    EXPECT_TRUE(lineas[1].startsWith("le recordamos que su alquiler se encuentra próximo a vencer. Fecha vto: 10/04/2024 "
                                     "Total $1.000,00 correspondiente al alquiler de : "))
        << lineas[1].toStdString();
    EXPECT_EQ(lineas[4], "Inmobiliaria Núñez");
    const QString conDeuda = EnviarAvisoProxVtoWhatsApp(idAlquiler, I("1000"), I("250.5"), nullptr, &con());
    EXPECT_TRUE(conDeuda.split('\n').contains("Deudas anteriores registradas: $250,50 ."));
}

// ------------------------------------------------------------ messages window

// A blank message is refused; a new one starts active, for every tenant,
// owner and type; clearing "Mostrar en recibos de propietarios" keeps it off
// owner receipts (Null); modifying shows the checks as stored.
TEST_F(ReciboInquilinoBD, VentanaDeMensajes)
{
    UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
    auto w = std::make_unique<TFMensajesDeRecibos>();
    w->SetConexion(&con());
    w->resize(900, 600);
    w->show();
    EXPECT_EQ(w->windowTitle(), "Altas, bajas y modificaciones de mensajes en recibos");
    EXPECT_FALSE(w->AImprimir->isVisible());

    w->AAgregarExecute();
    ASSERT_TRUE(w->PanelVisible());
    EXPECT_TRUE(w->chkActivo->isChecked());
    EXPECT_TRUE(w->chkInquilinos->isChecked());
    EXPECT_TRUE(w->chkPropietarios->isChecked());
    EXPECT_EQ(w->cbTipoInmueble->KeyValue().toInt(), -1);
    EXPECT_EQ(w->cbInquilino->Texto(), "  -- TODOS --");
    w->mMensaje->setPlainText("   ");
    w->AAceptarPanelABMExecute();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, "Por favor indique el mensaje a mostrar en los recibos");
    EXPECT_TRUE(w->PanelVisible());

    w->mMensaje->setPlainText("Nuevo horario de atención");
    w->chkPropietarios->click();
    EXPECT_FALSE(w->cbPropietario->isVisible());
    w->AAceptarPanelABMExecute();
    EXPECT_FALSE(w->PanelVisible());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM MensajesEnRecibos WHERE mensaje = 'Nuevo horario de atención' AND "
                            "idInquilino = -1 AND idPropietario IS NULL AND idTipoInmueble = -1 AND activo = 1 AND "
                            "idEmpresa = :e",
                            {{"e", idEmpresa}})
                  .toInt(),
              1);
    EXPECT_EQ(MensajesReciboInquilino(con(), ContextoDeTrabajo::Actual(), Inquilino(), TipoDelInmueble()), QStringList{"Nuevo horario de atención"});
    EXPECT_TRUE(MensajesReciboPropietario(con(), ContextoDeTrabajo::Actual(), 1, TipoDelInmueble()).isEmpty());

    w->AModificarExecute();
    EXPECT_EQ(w->mMensaje->toPlainText(), "Nuevo horario de atención");
    EXPECT_TRUE(w->chkInquilinos->isChecked());
    EXPECT_FALSE(w->chkPropietarios->isChecked());
    w->ACancelarPanelABMExecute();
}

// Every tenant receipt layout, filled with the longest values its boxes hold
// (eight-digit amounts, a full receipt number, a long name and address, a
// long line and message), prints no text into another, across a line or
// out of its box; free texts (names, addresses, descriptions, the amount in
// words) may be cut at their box.
TEST_F(ReciboInquilinoBD, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    EmpresaActual->Nombre = QStringLiteral("Inmobiliaria Fernández Ballesteros");
    EmpresaActual->direccion = QStringLiteral("Avenida 7 nro 1234 piso 3 oficina B");
    EmpresaActual->telefonos = QStringLiteral("(0221) 455-1234 / 15-4455-6677");
    EmpresaActual->codPostal = QStringLiteral("B1900");
    EmpresaActual->localidad = QStringLiteral("La Plata");
    EmpresaActual->provincia = QStringLiteral("Buenos Aires");
    EmpresaActual->ingBrutos = QStringLiteral("30-71234567-1");
    EmpresaActual->inicioActividad = QStringLiteral("01/03/2010");
    EmpresaActual->condicionIva = QStringLiteral("IVA Responsable Inscripto");
    con().Modificar("UPDATE Personas SET Direccion = 'Avenida Presidente Perón 12345 Piso 10 Dto B', Nombre = "
                    "'Fernández Ballesteros, María Guadalupe' WHERE idPersona = (SELECT idInquilino FROM Alquileres "
                    "WHERE idAlquiler = :a)",
                    {{"a", idAlquiler}});
    const int id = PagoDeMarzo("12345678.90", "12345678.90", "45678.90");
    con().Modificar("UPDATE PagosAlquilerEnc SET numRecibo = '9999-99999999', montoAlquiler = :m WHERE idPago = :p",
                    {{"m", Dinero("12000000")}, {"p", id}});
    Linea(id, "Expensas ordinarias y extraordinarias de septiembre", "300000");
    Linea(id, "Descuento por pintura del frente", "-1000");
    Mensaje("Recuerde pagar antes del día 10 de cada mes para evitar los intereses por mora", -1);

    for (const int formato : {1, 7, 8, 9, 10, 11, 12, 13}) {
        ParametrosEmpresa.idFormatoImpPagoInq = formato;
        auto r = Recibo(id);
        ASSERT_TRUE(r) << formato;
        const QStringList choques = ChoquesInforme::EnPaginas(r->Maquetar(), TextosLibres());
        EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques) << "\nformato " << formato;
    }
}


// ------------------------------------------------------------ paid at cents

// May 2026 of a contract from the 16th on a type with a billable cap of
// 90 000: rent 100 000 + expenses 15 000 less 115 000 x 15 / 31, a total of
// 59 354,8387. Paid in full, whether what was received is stored at four
// decimals or, as older payments were, at cents (59 354,84), the receipt of
// every generic layout reads "ALQUILER", never "PAGO A CUENTA".
TEST_F(ReciboInquilinoBD, UnMesProrrateadoPagadoEnteroNoEsPagoACuenta)
{
    const int a = ContratoDesdeMayo2026("PRO1", 24, 0, "90000");
    const int f = con().Escalar("SELECT idGastoFijoGenerico FROM GastosFijosGenericos WHERE codigo LIKE 'F%'").toInt();
    Reloj::Fijar(QDateTime(QDate(2026, 5, 16), QTime(10, 0)));
    for (const char *recibido : {"59354.8387", "59354.84"}) {
        const int id = PagoDeMayo2026(a, recibido);
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquiler = :m, topeFacturable = :t WHERE idPago = :p",
                        {{"m", Dinero("100000")}, {"t", Dinero("90000")}, {"p", id}});
        Linea(id, "Expensas", "15000");
        Linea(id, "Descuento por proporcional en 15 días", "-55645.1613", f);
        for (const int formato : {1, 10, 12}) {
            SCOPED_TRACE(std::string(recibido) + " formato " + std::to_string(formato));
            ParametrosEmpresa.idFormatoImpPagoInq = formato;
            auto r = Recibo(id);
            EXPECT_EQ(r->Texto("QRConcepto"), "ALQUILER");
            EXPECT_FALSE(Textos(*r).contains("PAGO A CUENTA"));
        }
        con().Modificar("DELETE FROM PagosAlquilerDet WHERE idPagoAlquiler = :p", {{"p", id}});
        con().Modificar("DELETE FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", id}});
    }
}

// The receipt of a payment on account of a type with a billable cap prints
// no concept rows, and no "Otros conceptos:" heading over nothing, not even
// with observations to print; in the generic layout and in the compact one.
TEST_F(ReciboInquilinoBD, PagoACuentaConTopeSinTituloVacio)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idTipo = :t",
                    {{"t", TipoDelInmueble()}});
    con().Modificar("UPDATE Alquileres SET topeFacturable = :t WHERE idAlquiler = :a",
                    {{"t", Dinero("800")}, {"a", idAlquiler}});
    const int id = PagoDeMarzo("1300", "700"); // with the observation "Pagó en efectivo"
    Linea(id, "Expensas", "300");
    const int det = PagoACuenta(id, QDate(2024, 3, 15), "600", "0", "250");
    for (const int formato : {1, 12}) {
        SCOPED_TRACE(formato);
        ParametrosEmpresa.idFormatoImpPagoInq = formato;
        auto r = Recibo(id, det);
        EXPECT_EQ(r->Texto("QRConcepto"), "PAGO A CUENTA");
        EXPECT_FALSE(r->Visible("QRLDescOtros"));
        const QStringList t = Textos(*r);
        EXPECT_FALSE(t.contains("Otros conceptos:"));
        EXPECT_FALSE(t.contains("Expensas"));
    }
}

// ------------------------------------------------------------ billable cap and prorated months

// The receipts of a type that applies the billable cap print the cap as
// the rent and, in place of the proportional discount (which prorates the
// rent and the fixed expenses), the cap's proration plus the expenses' share
// of that discount; every layout prints the same discount and the same
// total, the rows add up to it, and a month paid in full never prints more
// than was received. The contract from May 16, 2026 (rent 100 000, 120 000
// from payment 4, cap 90 000 then 110 000, fixed expenses 15 000, 24 months,
// late fee 0,5 % a day from the 21st); a second one rescinded on October 10.
// The hand figures are those of the rules' test
// (ReciboConTopeDescuentaTambienLosGastosProrrateados).
TEST_F(ReciboInquilinoBD, TopeFacturableEnMesesProrrateados)
{
    const int contrato = ContratoDesdeMayo2026("TOP1", 24, 0, "90000");
    const int rescindido = ContratoDesdeMayo2026("TOP2", 24, 0, "90000");
    Rescision(rescindido, 6, QDate(2026, 10, 10));
    const int f = con().Escalar("SELECT idGastoFijoGenerico FROM GastosFijosGenericos WHERE codigo LIKE 'F%'").toInt();
    ASSERT_GT(f, 0);

    struct Caso {
        const char *caso;
        int idAlquiler;
        int nroPago, mes, anio;
        QDate fecha, fechaProxVto;
        const char *proporcional; // the stored line; none when empty
        const char *descripcion;
        const char *mora;
        const char *recibido;     // the payment's total, received in full
        const char *alquiler, *tope;
        const char *impreso;      // the discount printed on the cap
        const char *total;        // "Total Recibo"
    };
    const Caso casos[] = {
        // Paid on December 15, 2026: 115 000 - 55 645,1613 + 53 935,4838.
        // Printed: 90 000 - 50 806,4516 + 15 000 + 53 935,4838 (115 387,10
        // when only the cap's proration was discounted).
        {"primer mes", contrato, 1, 5, 2026, QDate(2026, 12, 15), QDate(2026, 6, 20), "-55645.1613",
         "Descuento por proporcional en 15 días", "53935.4838", "113290.3225", "100000", "90000", "-50.806,45",
         "108.129,03"},
        {"mes sin prorrateo", contrato, 2, 6, 2026, QDate(2026, 6, 20), QDate(2026, 7, 20), "", "", "0", "115000",
         "100000", "90000", "", "105.000,00"},
        // 135 000 - 91 451,6129 + 33 600; printed 110 000 - 84 677,4193 +
        // 15 000 + 33 600.
        {"rescisión", rescindido, 6, 10, 2026, QDate(2026, 12, 15), QDate(2026, 11, 20), "-91451.6129",
         "Descuento por proporcional rescisión", "33600", "77148.3871", "120000", "110000", "-84.677,42", "73.922,58"},
        // May 2028 (stored as payment 25): 135 000 - 69 677,4194; printed
        // 110 000 - 64 516,1290 + 15 000.
        {"fin de contrato", contrato, 25, 5, 2028, QDate(2028, 5, 20), QDate(2028, 6, 20), "-69677.4194",
         "Descuento por proporcional fin de contrato", "0", "65322.5806", "120000", "110000", "-64.516,13",
         "60.483,87"},
    };
    for (const Caso &c : casos) {
        Reloj::Fijar(QDateTime(c.fecha, QTime(10, 0)));
        DatosPago p;
        p.nroPago = c.nroPago;
        p.mes = c.mes;
        p.anio = c.anio;
        p.fecha = c.fecha;
        p.fechaProxVto = c.fechaProxVto;
        p.total = p.aCuenta = c.recibido;
        p.montoMora = c.mora;
        const int id = PagoCompleto(c.idAlquiler, p);
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquiler = :m, topeFacturable = :t WHERE idPago = :p",
                        {{"m", Dinero(c.alquiler)}, {"t", Dinero(c.tope)}, {"p", id}});
        Linea(id, "Expensas", "15000");
        if (*c.proporcional)
            Linea(id, c.descripcion, c.proporcional, f);

        for (const int formato : {1, 9, 10, 11, 12, 13}) {
            SCOPED_TRACE(std::string(c.caso) + " formato " + std::to_string(formato));
            ParametrosEmpresa.idFormatoImpPagoInq = formato;
            auto r = Recibo(id);
            EXPECT_EQ(r->Texto("QRAlq"), FormatearImporte(I(c.tope), 2));
            EXPECT_EQ(r->Texto("QRLtotalRecibo"), c.total);
            EXPECT_EQ(r->Texto("QRConcepto"), "ALQUILER");
            EXPECT_LE(Leido(r->Texto("QRLtotalRecibo")), I(c.recibido));
            // The rows as printed: the discount on the cap once, and the rent
            // plus the rows add up to the total.
            std::vector<std::pair<QString, QString>> filas;
            if (auto *g = dynamic_cast<TFImpresionPagoInqGenerico *>(r.get())) {
                for (const auto &k : g->Conceptos())
                    filas.emplace_back(k.descripcion, k.monto);
            } else {
                for (int i = 0; r->QuickRep1.Elemento(QStringLiteral("QROtrosConceptosDesc[%1]").arg(i)); ++i)
                    filas.emplace_back(r->Texto(QStringLiteral("QROtrosConceptosDesc[%1]").arg(i)),
                                       r->Texto(QStringLiteral("QROtrosConceptosMonto[%1]").arg(i)));
            }
            Importe suma;
            QStringList descuentos;
            for (const auto &[descripcion, monto] : filas) {
                if (!monto.isEmpty())
                    suma += Leido(monto);
                if (descripcion.startsWith("Descuento por proporcional"))
                    descuentos << monto;
            }
            EXPECT_EQ(descuentos, *c.impreso ? QStringList{c.impreso} : QStringList());
            EXPECT_EQ(Leido(r->Texto("QRAlq")) + suma, Leido(r->Texto("QRLtotalRecibo")));
        }
        // The lines table prints the rent above the cap as its own row and
        // every line with its amount: its rows and total are what was received
        // (in cents, as printed).
        ParametrosEmpresa.idFormatoImpPagoInq = 7;
        auto ff = Recibo(id);
        auto *tabla = dynamic_cast<TFImpresionPagoInqFormato *>(ff.get());
        ASSERT_NE(tabla, nullptr);
        EXPECT_EQ(SumaFilas(tabla->FilasImpresas()), ACentavos(I(c.recibido))) << c.caso;
        EXPECT_EQ(ff->Texto("QRLTotal"), FormatearImporte(I(c.recibido), 2)) << c.caso;
    }

    // May paid in part: below the receipt's total it reads "PAGO A CUENTA"
    // with what was received, on the generic layout and on the others; a
    // payment on account of it prints its own amount the same way.
    Reloj::Fijar(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const int otro = ContratoDesdeMayo2026("TOP3", 24, 0, "90000");
    const int parcial = PagoDeMayo2026(otro, "100000");
    con().Modificar("UPDATE PagosAlquilerEnc SET fecha = :f, total = :t, montoMora = :mo, montoAlquiler = :m, "
                    "topeFacturable = :tope WHERE idPago = :p",
                    {{"f", QDate(2026, 12, 15)}, {"t", Dinero("113290.3225")}, {"mo", Dinero("53935.4838")},
                     {"m", Dinero("100000")}, {"tope", Dinero("90000")}, {"p", parcial}});
    Linea(parcial, "Expensas", "15000");
    Linea(parcial, "Descuento por proporcional en 15 días", "-55645.1613", f);
    const int det = PagoACuenta(parcial, QDate(2026, 12, 15), "113290.3225", "0", "40000");
    for (const int formato : {1, 10, 11, 12}) {
        SCOPED_TRACE(formato);
        ParametrosEmpresa.idFormatoImpPagoInq = formato;
        auto r = Recibo(parcial);
        EXPECT_EQ(r->Texto("QRConcepto"), "PAGO A CUENTA");
        EXPECT_EQ(r->Texto("QRLtotalRecibo"), "100.000,00");
        auto enCuenta = Recibo(parcial, det);
        EXPECT_EQ(enCuenta->Texto("QRConcepto"), "PAGO A CUENTA");
        EXPECT_EQ(enCuenta->Texto("QRLtotalRecibo"), "40.000,00");
    }
}

// ------------------------------------------------------------ billable cap of several months

// A payment of several months on a type that applies the billable cap: the
// receipts print the sum of the months' caps as the rent, each month at the
// cap of its rent step, and take the receipt's total from it (the sum less
// the discounts, plus the other lines and the late fee, less the credit
// used); the lines table and the stubs split the rent against that sum. Rent
// 200 000 with a cap of 150 000 from July 1, 2024, due on the 10th; the
// second contract steps up in January 2025 (payment 7) to 220 000 with a
// cap of 160 000. One month prints as it always did; a type without the cap
// prints the rent whole. What names the months names them all: the payment
// numbers of the double A4, the stubs and the lines table, the stubs' rent
// row; and the payment-form box takes the commission of every month.
TEST_F(ReciboInquilinoBD, TopeFacturableDeVariosMeses)
{
    auto contrato = [&](const char *codigo, bool conAjuste) {
        DatosContrato d;
        d.fecha = QDate(2024, 7, 1);
        d.fechaPrimerVto = QDate(2024, 7, 10);
        d.monto = "200000";
        d.tope = "150000";
        DatosInmueble i;
        i.codigo = codigo;
        const int a = ContratoCompleto(d, i);
        if (conAjuste)
            Ajuste(a, 7, 24, "20000", "160000");
        return a;
    };
    const int sinAjuste = contrato("VM1", false);
    const int conAjuste = contrato("VM2", true);
    Reloj::Fijar(QDateTime(QDate(2025, 1, 20), QTime(10, 0)));

    struct Caso {
        const char *caso;
        int idAlquiler;
        bool aplicaTope;
        int nroPago, nroPagoHasta; // 0: one month
        int mes, anio;
        const char *alquiler, *tope; // the first month's, as stored
        const char *total, *recibido, *mora, *credito;
        const char *aCuentaDespues; // a payment on account printed; none when empty
        // Every layout but the lines table and the stubs:
        const char *impresoAlquiler, *totalRecibo, *concepto;
        // The lines table: the rent row and "Otros Conceptos" (none when
        // empty); the stubs: the rent row and whether the partial rows print.
        const char *filaAlquiler, *otrosConceptos;
        bool parcialEnTalones;
        // What names the months: the contract months ("Pago:" of the double
        // A4, "Cuota Nro." of the stubs, "Mes … de 24" of the lines table),
        // the months of the stubs' rent row, the period of the other
        // layouts; and the commission the payment-form box takes in cash
        // (5 % of each month's cap or rent).
        const char *numeros, *mesesTalon, *periodo, *comision;
    };
    const Caso casos[] = {
        {"un mes", sinAjuste, true, 6, 0, 12, 2024, "200000", "150000", "216000", "216000", "16000", "0", "",
         "150.000,00", "166.000,00", "ALQUILER", "150000", "50000", false, "6", "Diciembre 2024", "Diciembre de 2024",
         "7.500,00"},
        // 2 x 150 000 + 16 000 (166 000 when one month's cap was printed).
        {"dos meses del mismo tope", sinAjuste, true, 6, 7, 12, 2024, "200000", "150000", "416000", "416000",
         "16000", "0", "", "300.000,00", "316.000,00", "ALQUILER", "300000", "100000", false, "6 ... 7",
         "Diciembre ... Enero 2024 ... 2025", "Diciembre ... Enero de 2024 ... 2025", "15.000,00"},
        // 150 000 + 160 000 + 16 000.
        {"dos meses, el ajuste en el segundo", conAjuste, true, 6, 7, 12, 2024, "200000", "150000", "436000",
         "436000", "16000", "0", "", "310.000,00", "326.000,00", "ALQUILER", "310000", "110000", false, "6 ... 7",
         "Diciembre ... Enero 2024 ... 2025", "Diciembre ... Enero de 2024 ... 2025", "15.500,00"},
        {"tres meses con el ajuste adentro", conAjuste, true, 5, 7, 11, 2024, "200000", "150000", "620000", "620000",
         "0", "0", "", "460.000,00", "460.000,00", "ALQUILER", "460000", "160000", false, "5 ... 7",
         "Noviembre ... Enero 2024 ... 2025", "Noviembre ... Enero de 2024 ... 2025", "23.000,00"},
        {"el ajuste en el primero", conAjuste, true, 7, 8, 1, 2025, "220000", "160000", "440000", "440000", "0",
         "0", "", "320.000,00", "320.000,00", "ALQUILER", "320000", "120000", false, "7 ... 8",
         "Enero ... Febrero 2025", "Enero ... Febrero de 2025", "16.000,00"},
        // 250 000 received of 416 000: below the receipt's 316 000 (above
        // the 166 000 of one month's cap, which read "ALQUILER").
        {"pagado en parte", sinAjuste, true, 6, 7, 12, 2024, "200000", "150000", "416000", "250000", "16000", "0",
         "", "300.000,00", "250.000,00", "PAGO A CUENTA", "300000", "100000", true, "6 ... 7",
         "Diciembre ... Enero 2024 ... 2025", "Diciembre ... Enero de 2024 ... 2025", "15.000,00"},
        // 100 000 of the tenant's credit used: 316 000 - 100 000.
        {"con saldo a favor", sinAjuste, true, 6, 7, 12, 2024, "200000", "150000", "316000", "316000", "16000",
         "100000", "", "300.000,00", "216.000,00", "ALQUILER", "300000", "100000", false, "6 ... 7",
         "Diciembre ... Enero 2024 ... 2025", "Diciembre ... Enero de 2024 ... 2025", "15.000,00"},
        // A payment on account of 200 000, below the receipt's total.
        {"pago a cuenta", sinAjuste, true, 6, 7, 12, 2024, "200000", "150000", "416000", "216000", "16000", "0",
         "200000", "300.000,00", "200.000,00", "PAGO A CUENTA", "300000", "100000", false, "6 ... 7",
         "Diciembre ... Enero 2024 ... 2025", "Diciembre ... Enero de 2024 ... 2025", "15.000,00"},
        {"tipo sin tope", sinAjuste, false, 6, 7, 12, 2024, "200000", "150000", "416000", "416000", "16000", "0", "",
         "400.000,00", "416.000,00", "ALQUILER", "400000", "", false, "6 ... 7", "Diciembre ... Enero 2024 ... 2025",
         "Diciembre ... Enero de 2024 ... 2025", "20.000,00"},
    };
    ParametrosEmpresa.reciboInqFormaDePago = true;
    for (const Caso &c : casos) {
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :c WHERE idTipo = (SELECT "
                        "I.idTipoInmueble FROM Inmuebles I JOIN Alquileres A ON A.idInmueble = I.idInmueble "
                        "WHERE A.idAlquiler = :a)",
                        {{"c", int(c.aplicaTope)}, {"a", c.idAlquiler}});
        DatosPago p;
        p.nroPago = c.nroPago;
        p.mes = c.mes;
        p.anio = c.anio;
        const int meses = c.nroPagoHasta > 0 ? c.nroPagoHasta - c.nroPago + 1 : 1;
        if (c.nroPagoHasta > 0) {
            const QDate hasta = QDate(c.anio, c.mes, 1).addMonths(meses - 1);
            p.nroPagoHasta = c.nroPagoHasta;
            p.mesHasta = hasta.month();
            p.anioHasta = hasta.year();
        }
        p.fecha = QDate(2025, 1, 20);
        p.fechaProxVto = QDate(c.anio, c.mes, 10).addMonths(meses);
        p.total = c.total;
        p.aCuenta = c.recibido;
        p.montoMora = c.mora;
        p.saldoUsado = c.credito;
        const int id = PagoCompleto(c.idAlquiler, p);
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquiler = :m, topeFacturable = :t WHERE idPago = :p",
                        {{"m", Dinero(c.alquiler)}, {"t", Dinero(c.tope)}, {"p", id}});
        const int det = *c.aCuentaDespues ? PagoACuenta(id, QDate(2025, 1, 25), "200000", "0", c.aCuentaDespues) : 0;
        const Importe recibido = det > 0 ? I(c.aCuentaDespues) : I(c.recibido);
        const Importe total = Leido(QString::fromLatin1(c.totalRecibo));

        for (const int formato : {1, 6, 9, 10, 11, 12, 13}) {
            SCOPED_TRACE(std::string(c.caso) + " formato " + std::to_string(formato));
            ParametrosEmpresa.idFormatoImpPagoInq = formato;
            auto r = Recibo(id, det);
            EXPECT_EQ(r->Texto("QRAlq").toStdString(), c.impresoAlquiler);
            EXPECT_EQ(r->Texto("QRLtotalRecibo").toStdString(), c.totalRecibo);
            EXPECT_EQ(r->Texto("QRConcepto").toStdString(), c.concepto);
            auto *f = dynamic_cast<TFImpresionPagoInqFormato *>(r.get());
            const QString letras = f ? f->Modelo().montoEnLetras : r->Texto("QRLMontoEnLetras");
            EXPECT_TRUE(letras.contains(ImporteEnLetras(total).trimmed())) << letras.toStdString();
            EXPECT_LE(total, recibido);
            const QStringList t = Textos(*r);
            if (det == 0 && I(c.mora) > Importe()) {
                EXPECT_TRUE(t.contains("Mora"));
                EXPECT_TRUE(t.contains(FormatearImporte(I(c.mora), 2)));
            }
            // The payment-form box takes in cash the commission of every month paid.
            if (formato != 9)
                EXPECT_EQ(r->Texto("QRLTotalEfectivoFP").toStdString(), c.comision);
            // Every layout names the months paid as the one-month receipt names its month.
            const QString periodo = f ? f->Modelo().periodo : r->Texto("QRperiodo");
            EXPECT_EQ(periodo.toStdString(), c.periodo);
            // The double A4 numbers the months paid, of the contract's 24.
            if (formato == 10)
                EXPECT_EQ(r->Texto("QRLPago").toStdString(), std::string(c.numeros) + " / 24");
        }

        // The lines table: the rent row carries the sum of the caps and
        // "Otros Conceptos" the rest of the rent; its total is what was received.
        ParametrosEmpresa.idFormatoImpPagoInq = 7;
        auto ff = Recibo(id, det);
        auto *tabla = dynamic_cast<TFImpresionPagoInqFormato *>(ff.get());
        ASSERT_NE(tabla, nullptr);
        const std::vector<FilaRecibo> &filas = tabla->FilasImpresas();
        ASSERT_FALSE(filas.empty());
        EXPECT_TRUE(filas.front().descripcion.startsWith("Alquiler mes de ")) << c.caso;
        EXPECT_TRUE(filas.front().descripcion.startsWith(QStringLiteral("Alquiler mes de %1 ").arg(c.periodo)))
            << filas.front().descripcion.toStdString();
        EXPECT_EQ(ff->Texto("QRLMesDe").toStdString(), "Mes " + std::string(c.numeros) + " de 24") << c.caso;
        EXPECT_EQ(filas.front().monto, I(c.filaAlquiler)) << c.caso;
        const auto otros = std::find_if(filas.begin(), filas.end(),
                                        [](const FilaRecibo &x) { return x.descripcion == "Otros Conceptos"; });
        EXPECT_EQ(otros != filas.end(), *c.otrosConceptos != '\0') << c.caso;
        if (otros != filas.end())
            EXPECT_EQ(otros->monto, I(c.otrosConceptos)) << c.caso;
        EXPECT_EQ(ff->Texto("QRLTotal").toStdString(), FormatearImporte(recibido, 2).toStdString()) << c.caso;
        if (det == 0 && PagaElTotal(I(c.recibido), I(c.total)) && I(c.credito).EsCero())
            EXPECT_EQ(SumaFilas(filas), recibido) << c.caso;

        // The stubs: the rent row with the sum of the caps, the rest of the
        // rent in the promissory-note text; a payment below the stubs' total
        // prints the partial rows.
        if (det == 0) {
            ParametrosEmpresa.idFormatoImpPagoInq = 8;
            auto fg = Recibo(id);
            EXPECT_EQ(fg->Texto("QRImporte[0]").toStdString(), FormatearImporte(I(c.filaAlquiler), 2).toStdString()) << c.caso;
            // The rent row names the months it carries; "Cuota Nro." their numbers.
            const QString direccion =
                con()
                    .Escalar("SELECT I.direccion FROM Inmuebles I JOIN Alquileres A ON A.idInmueble = I.idInmueble "
                             "WHERE A.idAlquiler = :a",
                             {{"a", c.idAlquiler}})
                    .toString();
            EXPECT_EQ(fg->Texto("QRConcepto[0]"),
                      QStringLiteral("Alq. [%1] en: %2").arg(QString::fromUtf8(c.mesesTalon), direccion))
                << c.caso;
            EXPECT_EQ(fg->Texto("QRLCuota").toStdString(), c.numeros) << c.caso;
            EXPECT_EQ(Textos(*fg).contains("PAGO A CUENTA"), c.parcialEnTalones) << c.caso;
            if (*c.otrosConceptos) {
                const Importe resto = I(c.otrosConceptos);
                EXPECT_EQ(fg->Texto("QRLPagare").toStdString(),
                          ("Se adjunta pagaré por: " + FormatearImporte(resto, 2) + "  Alq " +
                           FormatearImporte(I(c.filaAlquiler), 2) + " + Pagaré " + FormatearImporte(resto, 2) +
                           " = " + FormatearImporte(I(c.filaAlquiler) + resto, 2))
                              .toStdString())
                    << c.caso;
            }
            if (!c.parcialEnTalones)
                EXPECT_EQ(fg->Texto("QRLtotalRecibo").toStdString(),
                          FormatearImporte(I(c.filaAlquiler) + I(c.mora), 2).toStdString())
                    << c.caso;
        }
    }
}

// ------------------------------------------------------------ observations

// The observations print whole in every layout that prints them: the note of
// a month charged at two rents ("Se cobran n días a … . Se cobran m días
// a …") and what the user typed after it, on each copy, in the laid-out
// pages and in the PDF. A half of a double receipt full of rows sums the
// rows that do not fit but keeps the note whole; a note too long for the
// rows left prints smaller, still clear of the footer.
TEST_F(ReciboInquilinoBD, LasObservacionesSeImprimenEnteras)
{
    const QString nota = "Se cobran 17 días a 100.000,00. Se cobran 14 días a 110.000,00";
    const QString tecleado = "Pagó con transferencia del Banco Provincia, comprobante 4471 del día 12";
    const QString renglones = "Recibido por Marta\nTransferencia 1\nTransferencia 2\nTransferencia 3\n"
                              "Transferencia 4\nTransferencia 5\nTransferencia 6\nTransferencia 7\n"
                              "Queda saldado el mes";
    struct Caso {
        const char *caso;
        int formato;
        int copias;   // the copies on the sheet
        int lineas;   // payment lines besides the rent
        bool larga;   // many typed lines under the note
        bool menor;   // printed in smaller type to fit its half
    };
    const Caso casos[] = {
        {"genérico", 1, 1, 0, false, false},
        {"genérico 6", 6, 1, 0, false, false},
        {"doble A4", 10, 2, 0, false, false},
        {"compacto", 12, 1, 0, false, false},
        {"doble oficio", 13, 2, 0, false, false},
        {"doble A4 lleno", 10, 2, 12, false, false},
        {"doble oficio lleno", 13, 2, 20, false, false},
        {"doble A4, nota larga", 10, 2, 2, true, true},
        {"doble oficio, nota larga", 13, 2, 2, true, false},
    };
    ASSERT_TRUE(Carpetas::Asegurar(Carpetas::Datos()));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        const int id = PagoDeMarzo("1000", "1000");
        Importe lineas;
        for (int i = 0; i < c.lineas; ++i) {
            Linea(id, QString("Concepto %1").arg(i).toUtf8().constData(), "10");
            lineas += I("10");
        }
        con().Modificar("UPDATE PagosAlquilerEnc SET total = :t, aCuenta = :t WHERE idPago = :p",
                        {{"t", (I("1000") + lineas).AVariant()}, {"p", id}});
        const QString obs = nota + "\n" + (c.larga ? renglones : tecleado);
        con().Modificar("UPDATE PagosAlquilerEnc SET obs = :o WHERE idPago = :p", {{"o", obs}, {"p", id}});
        const QString entera = obs.simplified();
        ParametrosEmpresa.idFormatoImpPagoInq = c.formato;

        auto r = Recibo(id);
        const PaginasInforme paginas = r->Maquetar();
        ASSERT_EQ(paginas.size(), 1u);
        const QString impreso = paginas.front().Textos().join(' ').simplified();
        EXPECT_EQ(impreso.count(entera), c.copias) << impreso.toStdString();
        int copias = 0;
        for (const ElementoMaquetado &e : paginas.front().elementos)
            if (e.texto.startsWith(nota.left(20))) {
                ++copias;
                EXPECT_EQ(e.estilo.fuente.puntos < 8, c.menor) << e.estilo.fuente.puntos;
            }
        EXPECT_EQ(copias, c.copias);
        const QStringList choques = ChoquesInforme::EnPaginas(paginas, TextosLibres());
        EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
        if (auto *f = dynamic_cast<TFImpresionPagoInqFormato *>(r.get()))
            // The rows printed still add up to the receipt's total.
            EXPECT_EQ(I("1000") + SumaFilas(f->FilasImpresas()), I("1000") + lineas);

        const QString pdf = QDir(Carpetas::Datos()).filePath(QString("nota %1").arg(id));
        ServicioArchivos::Reemplazar(std::make_unique<GuardarComo>(pdf));
        OpcionesReciboInquilino o;
        o.idPago = id;
        o.imprimirObservaciones = true;
        ASSERT_EQ(GuardarReciboInquilinoPdf(o, nullptr, &con()), pdf + ".pdf");
        QPdfDocument documento;
        ASSERT_EQ(documento.load(pdf + ".pdf"), QPdfDocument::Error::None);
        const QString texto = documento.getAllText(0).text().simplified();
        EXPECT_EQ(texto.count(entera), c.copias) << texto.toStdString();
    }
}

// ------------------------------------------------------------ months of a payment

// Every layout names the months of a payment as the generic receipt does:
// one month alone; several by their first and last month joined by " ... "
// ("Marzo ... Mayo de 2024", both years when they differ), the stubs' rent
// row the same without "de", and the contract months that name them
// ("Pago:", "Cuota Nro.", "Mes n de") as "3 ... 5", every month named with
// the same capital letter. The longest range (September 2024 to December
// 2025) fits every layout.
TEST_F(ReciboInquilinoBD, MesesDeUnPagoEnCadaFormato)
{
    struct Caso {
        const char *caso;
        int nroPago, nroPagoHasta; // 0: one month
        int mes, anio;
        const char *periodo, *meses, *numeros;
    };
    const Caso casos[] = {
        {"un mes", 3, 0, 3, 2024, "Marzo de 2024", "Marzo 2024", "3"},
        {"el mismo año", 3, 5, 3, 2024, "Marzo ... Mayo de 2024", "Marzo ... Mayo 2024", "3 ... 5"},
        {"dos años", 12, 13, 12, 2024, "Diciembre ... Enero de 2024 ... 2025", "Diciembre ... Enero 2024 ... 2025",
         "12 ... 13"},
        {"el más largo", 9, 24, 9, 2024, "Septiembre ... Diciembre de 2024 ... 2025",
         "Septiembre ... Diciembre 2024 ... 2025", "9 ... 24"},
        // Every month is named alike, June too: never "junio ... Agosto".
        {"junio", 18, 0, 6, 2025, "Junio de 2025", "Junio 2025", "18"},
        {"de junio a agosto", 18, 20, 6, 2025, "Junio ... Agosto de 2025", "Junio ... Agosto 2025", "18 ... 20"},
    };
    const QString direccion =
        con()
            .Escalar("SELECT I.direccion FROM Inmuebles I JOIN Alquileres A ON A.idInmueble = I.idInmueble "
                     "WHERE A.idAlquiler = :a",
                     {{"a", idAlquiler}})
            .toString();
    for (const Caso &c : casos) {
        DatosPago p;
        p.nroPago = c.nroPago;
        p.mes = c.mes;
        p.anio = c.anio;
        const int meses = c.nroPagoHasta > 0 ? c.nroPagoHasta - c.nroPago + 1 : 1;
        if (c.nroPagoHasta > 0) {
            const QDate hasta = QDate(c.anio, c.mes, 1).addMonths(meses - 1);
            p.nroPagoHasta = c.nroPagoHasta;
            p.mesHasta = hasta.month();
            p.anioHasta = hasta.year();
        }
        p.fecha = QDate(2024, 3, 12);
        p.fechaProxVto = QDate(c.anio, c.mes, 10).addMonths(meses);
        const std::string total = std::to_string(1000 * meses);
        p.total = p.aCuenta = total.c_str();
        const int id = PagoCompleto(idAlquiler, p);
        const QString periodo = QString::fromUtf8(c.periodo);
        const QString numeros = QString::fromUtf8(c.numeros);

        for (const int formato : {1, 6, 7, 8, 9, 10, 11, 12, 13}) {
            SCOPED_TRACE(std::string(c.caso) + " formato " + std::to_string(formato));
            ParametrosEmpresa.idFormatoImpPagoInq = formato;
            auto r = Recibo(id);
            switch (formato) {
            case 7: {
                EXPECT_EQ(r->Texto("QRLMesDe"), QStringLiteral("Mes %1 de 24").arg(numeros));
                auto *tabla = dynamic_cast<TFImpresionPagoInqFormato *>(r.get());
                ASSERT_NE(tabla, nullptr);
                ASSERT_FALSE(tabla->FilasImpresas().empty());
                const QString fila = tabla->FilasImpresas().front().descripcion;
                EXPECT_TRUE(fila.startsWith(QStringLiteral("Alquiler mes de %1 ").arg(periodo))) << fila.toStdString();
                break;
            }
            case 8:
                EXPECT_EQ(r->Texto("QRConcepto[0]"),
                          QStringLiteral("Alq. [%1] en: %2").arg(QString::fromUtf8(c.meses), direccion));
                EXPECT_EQ(r->Texto("QRLCuota"), numeros);
                break;
            default:
                EXPECT_EQ(r->Texto("QRperiodo"), periodo);
                if (formato == 10)
                    EXPECT_EQ(r->Texto("QRLPago"), numeros + QStringLiteral(" / 24"));
            }
            const QStringList choques = ChoquesInforme::EnPaginas(r->Maquetar(), TextosLibres());
            EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
        }
    }
}
