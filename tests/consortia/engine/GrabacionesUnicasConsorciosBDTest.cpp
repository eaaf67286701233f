// Every save of the consortia that writes money or a catalogue row, sent
// twice under one key as a desk sends it again when the server's
// confirmation was lost: stored once, and the second answers what the first
// wrote, before any check that would take it for another desk's work.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/GrabacionRepetida.h"
#include "consortia/DatosConsorcioMotor.h"

#include "consortia/engine/Consorcios.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/EgresosConsorcio.h"
#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/engine/OrdenesDePago.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <functional>
#include <memory>

namespace {

// Runs consortium saves against a test database to show that a repeated save key does not write
// twice. The fixture gives its tests a fixed clock, one consortium and one unit, plus builders for
// orders, expenses and account lines. One test walks a table of cases: a case first creates the
// rows it depends on, then hands back a save that is sent twice under one key while a count is
// watched. The other test sends a changed order under the key of a save whose answer was lost.
// Rows made on the way to a case are saved under keys of their own, so the key being tested
// belongs to one save.
class GrabacionesConsorciosBD : public BaseConsorcioMotorBD
{
protected:
    void SetUp() override
    {
        // A fatal failure or skip in the base SetUp returns from that function but not from this
        // one, so it is checked next; without the check the rows below would be created with no
        // usable database.
        BaseConsorcioMotorBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Today is held at 11 April 2025, after the dates written into the orders, expenses and
        // extra movements here (2 to 4 April), so results do not depend on the day the tests run.
        Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
        UsuarioActual.idEmpresa = idEmpresa;
        consorcio = Consorcio();
        // The unit needs the consortium's id, so it comes second. It is the consortium's one unit
        // and takes the full coefficient of 100.
        unidad = Unidad(consorcio, 1, QStringLiteral("PB A"), Persona("Ana García"), "100");
    }

    ContextoDeTrabajo Ctx() const { return ContextoDeTrabajo::Actual(); }

    // The account's line of a debit today.
    LineaCuentaUnidad Linea(int idMovimiento)
    {
        // The account is read again at every call, so the line shows the debit as it stands then;
        // callers take it before paying.
        for (const LineaCuentaUnidad &l : CuentaDeUnidad(con(), Ctx(), unidad, Reloj::Hoy()).lineas)
            if (l.idMovimiento == idMovimiento)
                return l;
        // ADD_FAILURE marks the test failed without leaving the function, which ASSERT macros
        // cannot do where a value is returned. The caller goes on with an empty line.
        ADD_FAILURE() << "no line for " << idMovimiento;
        return {};
    }

    OrdenesDePago::DatosOrden Orden(const char *total = "1500")
    {
        // The order's id is left unset, so Guardar takes it as new. A later attempt built here
        // carries no link to the stored order other than its key.
        OrdenesDePago::DatosOrden d;
        d.idConsorcio = consorcio;
        d.fecha = QDate(2025, 4, 3);
        d.idTipoGasto = 0;
        d.concepto = QStringLiteral("Pintura del hall");
        d.total = Imp(total);
        return d;
    }

    int OrdenAprobada()
    {
        // Saving and approving are two separate saves, so each takes its own key.
        const int id = OrdenesDePago::Guardar(con(), Ctx(), Orden(), nullptr, UnaClave()).idOrden;
        OrdenesDePago::Aprobar(con(), Ctx(), id, UnaClave());
        return id;
    }

    DatosEgresoConsorcio Gasto(const char *comunes)
    {
        DatosEgresoConsorcio d;
        d.fecha = QDate(2025, 4, 2);
        d.concepto = QStringLiteral("Limpieza");
        d.comunes = Imp(comunes);
        return d;
    }

    int consorcio = 0, unidad = 0;
};

} // namespace

// Each save twice under one key: the first writes (the count moves by one and
// the key is recorded with what it wrote), the second writes nothing, is not
// refused, and answers YaHecha with what the first recorded.
TEST_F(GrabacionesConsorciosBD, CadaGrabacionDosVecesConUnaClaveQuedaUnaVez)
{
    using Grabar = std::function<QVariant(GrabacionUnica &)>;
    // The work is in two stages because the rows a save needs may land in the very table being
    // counted. The outer function has to run before the first count; otherwise a case such as the
    // copied expenses would move it by two.
    struct Caso {
        const char *nombre;
        std::function<Grabar()> preparar; // the rows the save needs, then the save
        QString cuenta;                   // a count the save moves by one
    };
    // Counts are judged by how far they move, not by their value, so rows left by earlier cases do
    // no harm. Cases that change a row filter on the new value: the row enters the count when the
    // change is stored.
    const QList<Caso> casos = {
        {"proveedor nuevo",
         [this] {
             return Grabar([this](GrabacionUnica &g) {
                 // The id 0 and the empty earlier name stand for a supplier that does not exist
                 // yet.
                 return OrdenesDePago::GuardarProveedor(con(), Ctx(), 0, {}, QStringLiteral("Vidriería Sur"), g);
             });
         },
         "SELECT COUNT(*) FROM Proveedores"},
        {"proveedor cambiado",
         [this] {
             const int id = OrdenesDePago::GuardarProveedor(con(), Ctx(), 0, {}, QStringLiteral("Vidrieria"), UnaClave());
             // The second would find the name changed: "another desk" without the key.
             return Grabar([this, id](GrabacionUnica &g) {
                 return OrdenesDePago::GuardarProveedor(con(), Ctx(), id, QStringLiteral("Vidrieria"),
                                                        QStringLiteral("Vidriería del Sur"), g);
             });
         },
         "SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Vidriería del Sur'"},
        {"orden de pago nueva",
         [this] {
             return Grabar([this](GrabacionUnica &g) {
                 return OrdenesDePago::Guardar(con(), Ctx(), Orden(), nullptr, g).idOrden;
             });
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago"},
        {"orden de pago aprobada",
         [this] {
             const int id = OrdenesDePago::Guardar(con(), Ctx(), Orden(), nullptr, UnaClave()).idOrden;
             return Grabar([this, id](GrabacionUnica &g) {
                 // Aprobar's result is not used, so the order's id is given as the answer. The
                 // query counts the expense that approval creates from the order, which a second
                 // approval would duplicate.
                 OrdenesDePago::Aprobar(con(), Ctx(), id, g);
                 return QVariant(id);
             });
         },
         "SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago IS NOT NULL"},
        {"orden de pago anulada",
         [this] {
             const int id = OrdenAprobada();
             return Grabar([this, id](GrabacionUnica &g) {
                 OrdenesDePago::Anular(con(), Ctx(), id, g);
                 return QVariant(id);
             });
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEstado = 3"},
        {"orden de pago devuelta a pendiente",
         [this] {
             // The order has to be approved first: one already in state 1 would be in the count
             // beforehand, and the save could not move it.
             const int id = OrdenAprobada();
             return Grabar([this, id](GrabacionUnica &g) {
                 OrdenesDePago::MarcarPendiente(con(), Ctx(), id, g);
                 return QVariant(id);
             });
         },
         "SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEstado = 1"},
        {"gasto nuevo",
         [this] {
             return Grabar(
                 [this](GrabacionUnica &g) { return AgregarEgreso(con(), Ctx(), consorcio, Gasto("800"), g); });
         },
         "SELECT COUNT(*) FROM CO_Egresos"},
        {"gasto cambiado",
         [this] {
             // Stored with 800 (8000000 in the table's scale), the expense is outside the count
             // until the change to 850 is written.
             const int id = AgregarEgreso(con(), Ctx(), consorcio, Gasto("800"), UnaClave());
             return Grabar([this, id](GrabacionUnica &g) {
                 ModificarEgreso(con(), Ctx(), id, Gasto("850"), g);
                 return QVariant(id);
             });
         },
         // 850,00 = 8 500 000 / 10 000
         "SELECT COUNT(*) FROM CO_Egresos WHERE montoComunes = 8500000"},
        {"gastos de la última liquidación cargados otra vez",
         [this] {
             const int gasto = Egreso(consorcio, {});
             // Despite its name, liq holds the debit's movement id; the settlement's id is looked
             // up through it. The last argument is 2 here and 3, 4 and 5 in later cases, so this
             // case runs before those debits exist and its settlement is still the latest.
             const int liq = DebitoDeUnidad(consorcio, unidad, 2); // its settlement
             const int idLiquidacion =
                 con()
                     .Escalar("SELECT idLiquidacion FROM CO_Movimientos WHERE idMovimiento = :m", {{"m", liq}})
                     .toInt();
             // The expense is tied to the settlement by hand. Without this link the copy would
             // find nothing and the expected count of 1 would fail.
             con().Modificar(
                 "INSERT INTO CO_EgresosLiquidacion (idLiquidacion, idEgreso, idEmpresa) VALUES (:l, :g, :e)",
                 {{"l", idLiquidacion}, {"g", gasto}, {"e", idEmpresa}});
             // Its answer is what was copied, none (0) for a copy the key found done.
             return Grabar([this](GrabacionUnica &g) {
                 const int copiados = CopiarConceptosUltimaLiquidacion(con(), Ctx(), consorcio, Reloj::Hoy(), g);
                 EXPECT_EQ(copiados, g.YaHecha() ? 0 : 1);
                 // The number copied differs between the two sends (1, then 0), so it cannot serve
                 // as the answer to compare; the consortium's id can.
                 return QVariant(consorcio);
             });
         },
         "SELECT COUNT(*) FROM CO_Egresos"},
        {"movimiento extra nuevo",
         [this] {
             return Grabar([this](GrabacionUnica &g) {
                 return GastosExtrasConsorcio::Agregar(
                     con(), Ctx(), consorcio, {QDate(2025, 4, 4), QStringLiteral("Venta de chatarra"), Imp("70")}, g);
             });
         },
         "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio"},
        {"movimiento extra cambiado",
         [this] {
             // These are the values the desk read before editing. They are captured by value, so
             // both sends claim the same starting point even though the first has already turned
             // 70 into 75.
             const GastosExtrasConsorcio::DatosGastoExtra antes{QDate(2025, 4, 4), QStringLiteral("Chatarra"),
                                                                Imp("70")};
             const int id = GastosExtrasConsorcio::Agregar(con(), Ctx(), consorcio, antes, UnaClave());
             // The second would find the movement changed: "another desk" without the key.
             return Grabar([this, id, antes](GrabacionUnica &g) {
                 GastosExtrasConsorcio::Modificar(con(), Ctx(), id, antes,
                                                  {QDate(2025, 4, 4), QStringLiteral("Chatarra"), Imp("75")}, g);
                 return QVariant(id);
             });
         },
         // 75,00 = 750 000 / 10 000
         "SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE monto = 750000"},
        {"pago parcial de una unidad",
         [this] {
             const int debito = DebitoDeUnidad(consorcio, unidad, 3);
             // The payment is composed once, before either send, and captured by value. Composed
             // again for the second send, it would start from a line already reduced by 300 and
             // would no longer be the same request.
             const DatosPagoUnidad d = PagoParcialDeLinea(Linea(debito), Reloj::Hoy(), Imp("300"));
             return Grabar([this, d](GrabacionUnica &g) {
                 PagosUnidadFuncional pagos(con(), Ctx());
                 return pagos.RegistrarParcial(d, g).idPagoMovimiento;
             });
         },
         "SELECT COUNT(*) FROM CO_PagosMovimiento"},
        {"pago total de una unidad",
         [this] {
             const int debito = DebitoDeUnidad(consorcio, unidad, 4);
             // As with the partial payment, the line is read while the debit is still unpaid;
             // after the first send it would have nothing left to pay in full.
             const DatosPagoUnidad d = PagoTotalDeLinea(Linea(debito), Reloj::Hoy());
             return Grabar([this, d](GrabacionUnica &g) {
                 PagosUnidadFuncional pagos(con(), Ctx());
                 return pagos.RegistrarTotal(d, g).idPagoMovimiento;
             });
         },
         "SELECT COUNT(*) FROM CO_PagosMovimiento"},
        {"mes sin intereses",
         [this] {
             const int debito = DebitoDeUnidad(consorcio, unidad, 5);
             return Grabar([this, debito](GrabacionUnica &g) {
                 // The debit must start with interest on for the count of rows with
                 // calculaIntereses = 0 to move.
                 CambiarCalculoIntereses(con(), Ctx(), debito, true, false, Importe(), g);
                 return QVariant(debito);
             });
         },
         "SELECT COUNT(*) FROM CO_Movimientos WHERE calculaIntereses = 0"},
        {"consorcio nuevo con su unidad",
         [this] {
             // The editor's rows, kept between its attempts.
             auto datos = std::make_shared<Dataset>(), unidades = std::make_shared<Dataset>();
             PrepararDatosConsorcio(*datos, *unidades);
             for (Dataset *d : {datos.get(), unidades.get()}) {
                 // No consortium has the id -1, so both datasets open empty and the rows added
                 // below are new ones.
                 d->SetParametro(QStringLiteral("idConsorcio"), -1);
                 d->SetParametro(QStringLiteral("idEmpresa"), idEmpresa);
                 d->Abrir(con());
             }
             datos->Agregar();
             datos->SetValor("nombre", "Torre Belgrano");
             datos->SetValor("direccion", "Belgrano 500");
             datos->SetValor("idPais", 1);
             datos->SetValor("idProvincia", 1);
             datos->SetValor("idLocalidad", 73);
             datos->SetValor("interesVto", Dinero("3"));
             datos->SetValor("primerVto", 10);
             datos->SetValor("aplicaVto2", 0);
             datos->SetValor("calcularInteresPorDia", 0);
             datos->Publicar();
             unidades->Agregar();
             unidades->SetValor("numero", 1);
             unidades->SetValor("ubicacion", "PB");
             unidades->SetValor("coeficiente", Dinero("100"));
             // The owner is created here, while the case is being prepared, so the two sends refer
             // to the same person.
             unidades->SetValor("idPropietario", Persona("Luis Paz"));
             unidades->Publicar();
             // The shared pointers are captured by copy, which keeps the datasets alive after the
             // preparing function returns and gives both sends the same rows. The id passed is
             // still -1 on the second send, so it is the key that prevents a second consortium.
             return Grabar([this, datos, unidades](GrabacionUnica &g) {
                 return GuardarConsorcio(con(), Ctx(), *datos, *unidades, -1, 2, g);
             });
         },
         "SELECT COUNT(*) FROM CO_UnidadFuncional"},
    };
    for (const Caso &c : casos)
        GrabarDosVecesConUnaClave(c.nombre, c.preparar, [&] { return Contar(c.cuenta); });
}

// A new payment order whose answer was lost and that had been stored, sent
// again changed: the same order with the change and the number it took, the
// consortium's counter advanced once. Moved to another consortium, it takes
// that one's next number and the first counter steps back. Approved since by
// another desk, the change is refused in words and the order stays as that
// desk left it.
TEST_F(GrabacionesConsorciosBD, UnaOrdenCambiadaTrasUnaGrabacionSinRespuestaEsLaMisma)
{
    // NroOrden holds the last order number the consortium gave out: a new consortium reads 1 after
    // its first order.
    const auto contador = [this](int id) {
        return Contar("SELECT NroOrden FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", id}});
    };
    GrabacionUnica g;
    GrabarSinRespuesta(con(), g, QStringLiteral("800"), [this](GrabacionUnica &k) {
        OrdenesDePago::Guardar(con(), Ctx(), Orden("800"), nullptr, k);
    });
    // The answer was lost, so the test cannot learn the id from the save and reads the newest
    // order instead.
    const int id = Contar("SELECT MAX(idOrden) FROM CO_OrdenesDePago");
    ASSERT_GT(id, 0);
    // The key stays the same while the content goes from 800 to 900. That difference is what makes
    // the next save a change to the stored order rather than a plain repeat.
    g.Preparar(QStringLiteral("900"));
    const OrdenesDePago::DatosOrden hecha = OrdenesDePago::Guardar(con(), Ctx(), Orden("900"), nullptr, g);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(hecha.idOrden, id);
    EXPECT_EQ(hecha.nroOrden, 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_OrdenesDePago"), 1);
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT total FROM CO_OrdenesDePago WHERE idOrden = :id", {{"id", id}})),
              Imp("900"));
    EXPECT_EQ(contador(consorcio), 1);

    // Moved: number 1 of the other consortium; the first one's counter back.
    const int otro = Consorcio();
    // A fresh key makes this a second order, number 2 of the first consortium. Moving it takes
    // that counter from 2 back to 1 and the other's from 0 to 1.
    GrabacionUnica g2;
    GrabarSinRespuesta(con(), g2, QStringLiteral("500"), [this](GrabacionUnica &k) {
        OrdenesDePago::Guardar(con(), Ctx(), Orden("500"), nullptr, k);
    });
    EXPECT_EQ(contador(consorcio), 2);
    OrdenesDePago::DatosOrden movida = Orden("500");
    movida.idConsorcio = otro;
    g2.Preparar(QStringLiteral("500 en el otro"));
    const OrdenesDePago::DatosOrden enElOtro = OrdenesDePago::Guardar(con(), Ctx(), movida, nullptr, g2);
    EXPECT_TRUE(g2.CambioAplicado());
    EXPECT_EQ(enElOtro.nroOrden, 1);
    EXPECT_EQ(Contar("SELECT idConsorcio FROM CO_OrdenesDePago WHERE idOrden = :id", {{"id", enElOtro.idOrden}}),
              otro);
    EXPECT_EQ(contador(otro), 1);
    EXPECT_EQ(contador(consorcio), 1);
    // Two orders remain: the one changed to 900 in the first consortium and the one of 500 that
    // was moved.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_OrdenesDePago"), 2);

    // Approved by another desk since: refused, the approval stays.
    GrabacionUnica g3;
    GrabarSinRespuesta(con(), g3, QStringLiteral("700"), [this](GrabacionUnica &k) {
        OrdenesDePago::Guardar(con(), Ctx(), Orden("700"), nullptr, k);
    });
    const int aprobada = Contar("SELECT MAX(idOrden) FROM CO_OrdenesDePago");
    // The approval goes under a key of its own, so to g3 it is a change made by someone else after
    // its save.
    OrdenesDePago::Aprobar(con(), Ctx(), aprobada, UnaClave());
    g3.Preparar(QStringLiteral("750"));
    // A try block is used instead of EXPECT_THROW because the message is checked as well as the
    // type; an exception of another type would escape and fail the test.
    try {
        OrdenesDePago::Guardar(con(), Ctx(), Orden("750"), nullptr, g3);
        ADD_FAILURE() << "another desk's approval was written over";
    } catch (const ErrorConcurrencia &e) {
        EXPECT_EQ(e.Mensaje(), GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
    }
    // The order is read back from the database to show that the refused save changed neither its
    // state nor its total: still approved, still 700 and not 750.
    EXPECT_EQ(OrdenesDePago::LeerOrden(con(), idEmpresa, aprobada).idEstado, OrdenesDePago::Aprobada);
    EXPECT_EQ(OrdenesDePago::LeerOrden(con(), idEmpresa, aprobada).total, Imp("700"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_OrdenesDePago"), 3);
}
