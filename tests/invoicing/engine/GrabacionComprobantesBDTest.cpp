#include "apoyo/GrabacionRepetida.h"
#include "invoicing/ApoyoFacturacionMotor.h"

#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QMap>
#include <QSqlQuery>
#include <QThread>
#include <barrier>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace Facturacion;

namespace {
class GrabacionComprobantesBD : public FacturacionDePrueba<BaseProyectoBD>
{
protected:
    // The voucher `enc` with `lineas` stored under `g`, prepared for
    // `contenido` as the editor prepares it, with the answer to its COMMIT
    // lost once the server wrote it: the key is left uncertain.
    void GrabarSinRespuesta(GrabacionUnica &g, const QString &contenido, TDatosEncFac enc,
                            const QList<TItemFactura> &lineas)
    {
        g.Preparar(contenido);
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar()) << "the server stores it";
            return false;
        });
        try {
            GrabarComprobante(con(), ContextoDeTrabajo::Actual(), enc, lineas, g);
            ADD_FAILURE() << "the answer was not lost";
        } catch (const std::exception &e) {
            g.NotarFallo(e);
        }
        EXPECT_TRUE(g.Incierta());
    }
};
}

// A new point of sale starts at 1; issuing stores header and lines with the
// number of its own point of sale and moves the counter of that kind and
// letter only.
TEST_F(GrabacionComprobantesBD, GrabaYNumeraEnLaMismaTransaccion)
{
    const int s = Sucursal(2);
    EXPECT_EQ(CargarProximoNumero(con(), s, "FA", "A"), "0002-00000001");
    TDatosEncFac e = Encabezado(s, "FA", "A");
    e.porcDesc = Importe::DesdeEntero(10);
    e = Grabar(e, Lineas("121", "21", 2));
    EXPECT_GT(e.idFactura, 0);
    EXPECT_EQ(e.nro, "A-0002-00000001");
    EXPECT_EQ(Contador(s, "ProxNroFacA"), 2);
    EXPECT_EQ(Contador(s, "ProxNroFacB"), 1);

    const ComprobanteGuardado g = LeerComprobante(con(), e.idFactura);
    EXPECT_EQ(g.enc.tipo, "FA");
    EXPECT_EQ(g.enc.neto, Importe::DesdeEntero(180));
    EXPECT_EQ(g.enc.iva, Importe::DesdeTexto("37.8"));
    EXPECT_EQ(g.enc.total, Importe::DesdeTexto("217.8"));
    EXPECT_EQ(g.enc.pagos, g.enc.total);
    EXPECT_EQ(g.enc.fecha, QDate(2024, 6, 5));
    EXPECT_EQ(g.enc.idCliente, 0);
    EXPECT_TRUE(g.estadoAFIP.isEmpty());
    ASSERT_EQ(g.items.size(), 1);
    EXPECT_EQ(g.items[0].Importe, Importe::DesdeEntero(200));
    QSqlQuery q = con().Ejecutar("SELECT formaDePago, anul, estado, idUsuario, idEmpresa, fechaAlta, nroCompAsoc"
                                 " FROM FacturasEnc WHERE idFactura = :f",
                                 {{"f", e.idFactura}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "CE");
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toString(), "A");
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), idEmpresa);
    EXPECT_EQ(q.value(5).toDate(), QDate(2024, 6, 5));
    EXPECT_TRUE(q.value(6).isNull());
}

// The counter moves to max(counter, number + 1): A-0002-00000041 leaves 42,
// and a counter the user moved forward meanwhile stays where it is.
TEST_F(GrabacionComprobantesBD, ElContadorNuncaRetrocede)
{
    const int s = Sucursal(2, false, false, 41);
    EXPECT_EQ(Grabar(Encabezado(s, "FA", "A"), Lineas()).nro, "A-0002-00000041");
    EXPECT_EQ(Contador(s, "ProxNroFacA"), 42);

    Transaccion t(con());
    con().Modificar("UPDATE Sucursales SET ProxNroFacA = 90 WHERE idSucursal = :s", {{"s", s}});
    GrabarProximoNumero(con(), ContextoDeTrabajo::Actual(), s, "FA", "A", 60);
    t.Confirmar();
    EXPECT_EQ(Contador(s, "ProxNroFacA"), 90);
}

// A letter other than A, B and C reads and advances ProxNroPresup; a receipt
// its own series.
TEST_F(GrabacionComprobantesBD, LetraEnBlancoUsaElContadorDePresupuestos)
{
    const int s = Sucursal(1, false, false, 7);
    EXPECT_EQ(Grabar(Encabezado(s, "FA", " "), Lineas()).nro, " -0001-00000007");
    EXPECT_EQ(Contador(s, "ProxNroPresup"), 8);
    EXPECT_EQ(Grabar(Encabezado(s, "RC", "C"), Lineas("121", "0")).nro, "C-0001-00000007");
    EXPECT_EQ(Contador(s, "ProxNroRecC"), 8);
    EXPECT_EQ(Contador(s, "ProxNroFacC"), 7);
}

// A number already used on the point of sale (a counter moved back by hand)
// is refused with a message and nothing is stored; the unique key also
// holds it at the database.
TEST_F(GrabacionComprobantesBD, NumeroRepetidoRechazado)
{
    const int s = Sucursal(1);
    Grabar(Encabezado(s), Lineas());
    con().Modificar("UPDATE Sucursales SET ProxNroFacB = 1 WHERE idSucursal = :s", {{"s", s}});
    try {
        Grabar(Encabezado(s), Lineas());
        FAIL() << "se esperaba el rechazo";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().contains("B-0001-00000001 ya fue usado")) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(ContarFacturas(), 1);
    EXPECT_EQ(Contador(s, "ProxNroFacB"), 1);
    EXPECT_THROW(con().Modificar("INSERT INTO FacturasEnc (tipo, nro, fecha, idSucursal, EnProduccion, idEmpresa)"
                                 " VALUES ('FA', 'B-0001-00000001', '2024-06-05', :s, 0, :e)",
                                 {{"s", s}, {"e", idEmpresa}}),
                 ErrorBaseDatos);
    // The same number under the production services is another voucher.
    con().Modificar("INSERT INTO FacturasEnc (tipo, nro, fecha, idSucursal, EnProduccion, idEmpresa)"
                    " VALUES ('FA', 'B-0001-00000001', '2024-06-05', :s, 1, :e)",
                    {{"s", s}, {"e", idEmpresa}});
}

// A voucher of an electronic point of sale is stored pending; its counter is
// left for the authorisation.
TEST_F(GrabacionComprobantesBD, SucursalElectronicaQuedaPendiente)
{
    const int s = Sucursal(3, true);
    const TDatosEncFac e = Grabar(Encabezado(s), Lineas());
    EXPECT_EQ(LeerComprobante(con(), e.idFactura).estadoAFIP, "P");
    EXPECT_EQ(Contador(s, "ProxNroFacB"), 1);
}

// A voucher sent twice under one key, on a point of sale that numbers it
// and on an electronic one (stored pending): stored once, the counter moved
// once, the second filled from the voucher the first stored.
TEST_F(GrabacionComprobantesBD, GrabadoDosVecesConUnaClaveQuedaUnaVez)
{
    for (const bool electronico : {false, true}) {
        SCOPED_TRACE(electronico ? "electrónico" : "numerado aquí");
        const int s = Sucursal(electronico ? 6 : 5, electronico);
        const QList<TItemFactura> lineas = ComoLetra(Lineas(), "B");
        const TDatosEncFac enc = ConTotales(Encabezado(s, "FA", "B"), lineas);
        TDatosEncFac grabado;
        GrabarDosVecesConUnaClave(
            [&](GrabacionUnica *g, int) {
                TDatosEncFac e = enc;
                GrabarComprobante(con(), ContextoDeTrabajo::Actual(), e, lineas, *g);
                grabado = e;
                return e.idFactura;
            },
            [&] { return con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE idSucursal = :s", {{"s", s}}).toInt(); });
        EXPECT_EQ(grabado.nro, electronico ? "B-0006-00000001" : "B-0005-00000001");
        EXPECT_EQ(Contador(s, "ProxNroFacB"), electronico ? 1 : 2);
    }
}

// A voucher whose answer was lost once the server stored it, changed and
// saved again: the same voucher with the change (its lines replaced, its
// number and counter as the first left them), on a point of sale that
// numbers it and on an electronic one (pending, its counter left for the
// authorisation). Moved to another kind, one numbered here is refused in
// words, writing nothing; a pending one takes that kind's number. One the
// authority authorised since, from another desk, is not changed: said so.
TEST_F(GrabacionComprobantesBD, CambiadoTrasUnaRespuestaPerdidaEsElMismoComprobante)
{
    const QList<TItemFactura> una = ComoLetra(Lineas(), "B");
    const QList<TItemFactura> dos = ComoLetra(Lineas() + Lineas("242"), "B");
    for (const bool electronico : {false, true}) {
        SCOPED_TRACE(electronico ? "electrónico" : "numerado aquí");
        const int s = Sucursal(electronico ? 8 : 7, electronico);
        const Parametros deLaSucursal{{"s", s}};
        GrabacionUnica g;
        GrabarSinRespuesta(g, "una línea", ConTotales(Encabezado(s), una), una);
        const int id =
            con().Escalar("SELECT MAX(idFactura) FROM FacturasEnc WHERE idSucursal = :s", deLaSucursal).toInt();
        ASSERT_GT(id, 0);

        // A debit note in its place: a pending voucher takes that kind's
        // number; one numbered here keeps its own and its kind.
        TDatosEncFac e = ConTotales(Encabezado(s, electronico ? "ND" : "FA"), dos);
        e.obs = QStringLiteral("Entregado en mano");
        if (!electronico) {
            TDatosEncFac nota = ConTotales(Encabezado(s, "ND"), dos);
            g.Preparar("nota de débito");
            try {
                GrabarComprobante(con(), ContextoDeTrabajo::Actual(), nota, dos, g);
                ADD_FAILURE() << "a voucher numbered here moved to another kind";
            } catch (const ErrorVardelia &ex) {
                g.NotarFallo(ex);
                EXPECT_TRUE(ex.Mensaje().contains("Factura B 0007-00000001")
                            && ex.Mensaje().contains("conserva su número"))
                    << ex.Mensaje().toStdString();
            }
            EXPECT_EQ(LeerComprobante(con(), id).items.size(), 1) << "nothing written";
            EXPECT_EQ(Contador(s, "ProxNroNDB"), 1);
        }
        g.Preparar("dos líneas");
        GrabarComprobante(con(), ContextoDeTrabajo::Actual(), e, dos, g);
        EXPECT_TRUE(g.CambioAplicado());
        EXPECT_EQ(e.idFactura, id);
        EXPECT_EQ(e.nro, electronico ? "B-0008-00000001" : "B-0007-00000001");
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE idSucursal = :s", deLaSucursal).toInt(), 1)
            << "one voucher";
        const ComprobanteGuardado guardado = LeerComprobante(con(), id);
        EXPECT_EQ(guardado.enc.tipo, electronico ? "ND" : "FA");
        ASSERT_EQ(guardado.items.size(), 2);
        EXPECT_EQ(guardado.enc.total, Importe::DesdeEntero(363));
        EXPECT_EQ(guardado.enc.pagos, Importe::DesdeEntero(363));
        EXPECT_EQ(guardado.enc.obs, "Entregado en mano");
        EXPECT_EQ(guardado.estadoAFIP, electronico ? "P" : "");
        EXPECT_EQ(Contador(s, "ProxNroFacB"), electronico ? 1 : 2) << "the counter moved once";
        EXPECT_EQ(Contador(s, "ProxNroNDB"), 1);
    }

    // Authorised from another desk after the lost answer.
    const int s = Sucursal(9, true);
    GrabacionUnica g;
    GrabarSinRespuesta(g, "una línea", ConTotales(Encabezado(s), una), una);
    const int id = con().Escalar("SELECT MAX(idFactura) FROM FacturasEnc WHERE idSucursal = :s", {{"s", s}}).toInt();
    con().Modificar("UPDATE FacturasEnc SET estadoAFIP = 'A', CAE = '74123456789012', fechaEnvioAFIP = :ahora "
                    "WHERE idFactura = :f",
                    {{"f", id}, {"ahora", QDateTime(QDate(2024, 6, 5), QTime(10, 5))}});
    TDatosEncFac e = ConTotales(Encabezado(s), dos);
    g.Preparar("dos líneas");
    try {
        GrabarComprobante(con(), ContextoDeTrabajo::Actual(), e, dos, g);
        ADD_FAILURE() << "an authorised voucher changed";
    } catch (const ErrorConcurrencia &ex) {
        EXPECT_TRUE(ex.Mensaje().contains("Factura B 0009-00000001") && ex.Mensaje().contains("AFIP lo autorizó")
                    && ex.Mensaje().contains("no se puede cambiar"))
            << ex.Mensaje().toStdString();
    }
    EXPECT_EQ(LeerComprobante(con(), id).items.size(), 1);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE idSucursal = :s", {{"s", s}}).toInt(), 1);
}

// A voucher whose answer was lost once the server stored it, then sent to
// the authority or authorised from another desk, is not changed by the
// editor's next save: each said in its own words (sent: it may have been
// authorised, see "Verificar autorización AFIP"; a CAE: authorised), the
// voucher left as it was.
TEST_F(GrabacionComprobantesBD, EnviadoOAutorizadoDesdeOtroPuestoNoSeCambia)
{
    struct Caso {
        const char *que;
        int sucursal;
        const char *desdeOtroPuesto;
        QStringList dice;
    };
    const Caso casos[] = {
        {"enviado", 11, "UPDATE FacturasEnc SET fechaEnvioAFIP = :ahora WHERE idFactura = :f",
         {"Factura B 0011-00000001", "se envió a AFIP desde otro puesto", "Verificar autorización AFIP"}},
        {"autorizado", 12,
         "UPDATE FacturasEnc SET estadoAFIP = 'A', CAE = '74123456789012', fechaEnvioAFIP = :ahora "
         "WHERE idFactura = :f",
         {"Factura B 0012-00000001", "AFIP lo autorizó desde otro puesto (CAE 74123456789012)",
          "no se puede cambiar"}},
        {"con CAE y aún pendiente", 13,
         "UPDATE FacturasEnc SET CAE = '74123456789013', fechaEnvioAFIP = :ahora WHERE idFactura = :f",
         {"Factura B 0013-00000001", "AFIP lo autorizó desde otro puesto (CAE 74123456789013)"}},
    };
    const QList<TItemFactura> una = ComoLetra(Lineas(), "B");
    const QList<TItemFactura> dos = ComoLetra(Lineas() + Lineas("242"), "B");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.que);
        const int s = Sucursal(caso.sucursal, true);
        GrabacionUnica g;
        GrabarSinRespuesta(g, "una línea", ConTotales(Encabezado(s), una), una);
        const int id =
            con().Escalar("SELECT MAX(idFactura) FROM FacturasEnc WHERE idSucursal = :s", {{"s", s}}).toInt();
        ASSERT_GT(id, 0);
        con().Modificar(caso.desdeOtroPuesto, {{"f", id}, {"ahora", QDateTime(QDate(2024, 6, 5), QTime(10, 5))}});
        TDatosEncFac e = ConTotales(Encabezado(s), dos);
        e.obs = QStringLiteral("Entregado en mano");
        g.Preparar("dos líneas");
        try {
            GrabarComprobante(con(), ContextoDeTrabajo::Actual(), e, dos, g);
            ADD_FAILURE() << "a voucher that went to the authority changed";
        } catch (const ErrorConcurrencia &ex) {
            for (const QString &parte : caso.dice)
                EXPECT_TRUE(ex.Mensaje().contains(parte)) << ex.Mensaje().toStdString() << "\nlacks: "
                                                          << parte.toStdString();
        }
        const ComprobanteGuardado guardado = LeerComprobante(con(), id);
        EXPECT_EQ(guardado.items.size(), 1) << "its lines as they were";
        EXPECT_EQ(guardado.enc.total, ConTotales(Encabezado(s), una).total);
        EXPECT_TRUE(guardado.enc.obs.isEmpty());
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE idSucursal = :s", {{"s", s}}).toInt(), 1);
    }
}

// Issuing needs the cash module's right to add; another agency's point of
// sale is not found; a failure leaves nothing.
TEST_F(GrabacionComprobantesBD, DerechosYAgencia)
{
    const int s = Sucursal(1);
    UsuarioActual.idGrupo = 5;
    EXPECT_THROW(Grabar(Encabezado(s), Lineas()), ErrorVardelia);
    UsuarioActual.idGrupo = 8;
    Grabar(Encabezado(s), Lineas());
    SoloLectura = true;
    EXPECT_THROW(Grabar(Encabezado(s), Lineas()), ErrorVardelia);
    SoloLectura = false;

    const int otra = OtraEmpresa();
    const int ajena = con()
                          .Escalar("INSERT INTO Sucursales (NroPuntoVenta, Descripcion, idEmpresa) VALUES (9, 'Ajena', :e)"
                                   " RETURNING idSucursal",
                                   {{"e", otra}})
                          .toInt();
    EXPECT_THROW(Grabar(Encabezado(ajena), Lineas()), ErrorVardelia);
    EXPECT_THROW(LeerSucursal(con(), ajena), ErrorVardelia);
    EXPECT_EQ(ContarFacturas(), 1);
}

// Two desks storing vouchers of one point of sale at once get consecutive
// numbers: the second waits for the first's commit and reads the advanced
// counter.
TEST_F(GrabacionComprobantesBD, DosEscritoriosNoRepitenNumeros)
{
    const int s = Sucursal(4);
    constexpr int kPorEscritorio = 10;
    std::mutex guarda;
    std::vector<QString> numeros;
    QStringList errores;
    std::barrier juntos(2);
    const QList<TItemFactura> lineas = ComoLetra(Lineas(), "B");
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const auto escritorio = [&](int n) {
        try {
            Conexion c(QString("escritorio%1").arg(n));
            c.Abrir(Perfil(), UsuarioPg());
            for (int i = 0; i < kPorEscritorio; ++i) {
                juntos.arrive_and_wait();
                TDatosEncFac e = ConTotales(Encabezado(s), lineas);
                GrabarComprobante(c, ctx, e, lineas, UnaClave());
                std::lock_guard<std::mutex> l(guarda);
                numeros.push_back(e.nro);
            }
        } catch (const ErrorVardelia &e) {
            std::lock_guard<std::mutex> l(guarda);
            errores << e.TextoCompleto();
        }
        juntos.arrive_and_drop();
    };
    std::thread a(escritorio, 1);
    std::thread b(escritorio, 2);
    a.join();
    b.join();
    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    const std::set<QString> distintos(numeros.begin(), numeros.end());
    ASSERT_EQ(distintos.size(), size_t(2 * kPorEscritorio));
    EXPECT_EQ(*distintos.begin(), "B-0004-00000001");
    EXPECT_EQ(*distintos.rbegin(), NumeroComprobante("B", 4, 2 * kPorEscritorio));
    EXPECT_EQ(Contador(s, "ProxNroFacB"), 2 * kPorEscritorio + 1);
}

// The letter of each client condition: A for registered VAT payers and for
// Monotributo taxpayers (the authority admits condition 6 only in class A),
// B for the others. A database made before keeps letter B for "RM" until
// its schema is brought up to date.
TEST_F(GrabacionComprobantesBD, LetraDeCadaCondicionIva)
{
    auto letras = [](Conexion &c) {
        QMap<QString, QString> r;
        QSqlQuery q = c.Ejecutar("SELECT idCondIva, letraFactura FROM CondicionesIva");
        while (q.next())
            r[q.value(0).toString().trimmed()] = q.value(1).toString().trimmed();
        return r;
    };
    const QMap<QString, QString> esperadas{{"CF", "B"}, {"EX", "B"}, {"NC", "B"}, {"RI", "A"}, {"RM", "A"}};
    EXPECT_EQ(letras(con()), esperadas);

    // An existing database: every script but the correction, with the
    // letter its catalogue had.
    Conexion c("anterior");
    c.Abrir(NuevaBaseVacia(), UsuarioPg());
    const std::vector<Migraciones::Migracion> todas = Migraciones::Disponibles();
    std::vector<Migraciones::Migracion> anteriores;
    for (const Migraciones::Migracion &m : todas)
        if (m.nombre != QLatin1String("letra_monotributo"))
            anteriores.push_back(m);
    ASSERT_EQ(anteriores.size() + 1, todas.size());
    Migraciones::AplicarLista(c, anteriores, false);
    c.Modificar("UPDATE CondicionesIva SET letraFactura = 'B' WHERE idCondIva = 'RM'");
    Migraciones::AplicarLista(c, todas, false);
    EXPECT_EQ(letras(c), esperadas);
}

// The amounts stored (and so sent and printed) are the engine's: a header
// or a line that differs from what the lines give is refused with a message
// naming it, before anything is written. The voucher: 3 x 121 at 21 % and
// 1 x 110,50 at 10,5 %, letter A: nets 3 x 100 = 300,00 and 100,00, VAT
// 63,00 and 10,50, total 473,50.
TEST_F(GrabacionComprobantesBD, ImportesQueNoSonLosDeSusItemsSeRechazan)
{
    const int s = Sucursal(2);
    const QList<TItemFactura> lineas = {
        CalcularItem("001", "Honorarios", 3, Importe::DesdeEntero(121), Importe::DesdeEntero(21), "A"),
        CalcularItem("002", "Sellado", 1, Importe::DesdeTexto("110.50"), Importe::DesdeTexto("10.5"), "A")};
    const Importe centavo = Importe::DesdeTexto("0.01");
    const struct {
        const char *caso;
        std::function<void(TDatosEncFac &, QList<TItemFactura> &)> cambio;
        const char *condicionAgencia;
        QString mensaje;
    } casos[] = {
        {"neto", [&](TDatosEncFac &e, auto &) { e.neto -= centavo; }, "RI",
         "- Neto del comprobante: 299,99; según sus ítems: 300,00."},
        {"iva", [&](TDatosEncFac &e, auto &) { e.iva += centavo; }, "RI",
         "- IVA 21% del comprobante: 63,01; según sus ítems: 63,00."},
        {"neto2", [&](TDatosEncFac &e, auto &) { e.neto2 += centavo; }, "RI",
         "- Neto al 10,5% del comprobante: 100,01; según sus ítems: 100,00."},
        {"iva2", [&](TDatosEncFac &e, auto &) { e.iva2 -= centavo; }, "RI",
         "- IVA 10,5% del comprobante: 10,49; según sus ítems: 10,50."},
        {"exento", [&](TDatosEncFac &e, auto &) { e.exento += centavo; }, "RI",
         "- Exento del comprobante: 0,01; según sus ítems: 0,00."},
        // Each part right and a total of the caller's own: 473,50 + 0,0049.
        {"total", [&](TDatosEncFac &e, auto &) { e.total += Importe::DesdeTexto("0.0049"); }, "RI",
         "- Total del comprobante: 473,5049; según sus ítems: 473,50."},
        // 121 / 1,105 = 109,50, not the 100,00 the line carries.
        {"alícuota", [](TDatosEncFac &, auto &l) { l[0].PorcIVA = Importe::DesdeTexto("10.5"); }, "RI",
         "- Ítem 1 (Honorarios): La alícuota de IVA del ítem (10,50%) no es la de sus precios: precio con IVA 121,00, "
         "neto unitario 100,00."},
        {"importe", [&](TDatosEncFac &, auto &l) { l[1].Importe += centavo; }, "RI",
         "- Ítem 2 (Sellado): El importe del ítem (100,01) no es su cantidad por su neto unitario (1 x 100,00)."},
        // A Monotributo agency's lines carry no VAT.
        {"monotributo", [](TDatosEncFac &, auto &) {}, "RM",
         "- Ítem 1 (Honorarios): El ítem lleva IVA (21,00%), pero los comprobantes de una agencia monotributista no "
         "lo discriminan."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Agencia(QString::fromLatin1(c.condicionAgencia));
        QList<TItemFactura> l = lineas;
        TDatosEncFac e = ConTotales(Encabezado(s, "FA", "A"), l);
        c.cambio(e, l);
        try {
            GrabarComprobante(con(), ContextoDeTrabajo::Actual(), e, l, UnaClave());
            ADD_FAILURE() << "se esperaba el rechazo";
        } catch (const ErrorVardelia &error) {
            EXPECT_TRUE(error.Mensaje().split('\n').contains(c.mensaje)) << error.Mensaje().toStdString();
        }
        EXPECT_EQ(ContarFacturas(), 0);
        EXPECT_EQ(Contador(s, "ProxNroFacA"), 1);
    }

    // The same voucher as the lines give it is stored; so is a caller's line
    // without VAT whose amounts have four decimals (a prorated rent):
    // 59 354,8387 is 59 354,84 in cents, exempt.
    Agencia("RI");
    const TDatosEncFac guardado = Grabar(Encabezado(s, "FA", "A"), lineas);
    EXPECT_EQ(guardado.total, Importe::DesdeTexto("473.50"));
    TItemFactura alquiler;
    alquiler.descripcion = "Alquiler mayo";
    alquiler.cantidad = 1;
    alquiler.PcioUnit = alquiler.netoUnit = alquiler.PcioConIVA = alquiler.Importe =
        Importe::DesdeTexto("59354.8387");
    EXPECT_EQ(Grabar(Encabezado(s, "RC", "A"), {alquiler}).exento, Importe::DesdeTexto("59354.84"));
    EXPECT_EQ(ContarFacturas(), 2);
}
