// Payment orders: numbering per consortium, the expense an approval writes,
// going back to pending, annulment, reopening and deletion with their
// expenses, and the locks.
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/ApoyoCajaConsorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "consortia/engine/OrdenesDePago.h"
#include "plataforma/Errores.h"

namespace {

// The fixture adds what these tests repeat: an order filled in but not yet stored, the number of
// expenses tied to an order, and one value read by id. Many checks read the tables directly, so
// what was written is not judged by the engine's own readers alone.
class OrdenesDePagoBD : public BaseCajaConsorciosBD
{
protected:
    // Leaves idOrden and nroOrden unset: the tests pass the result to Guardar with nullptr as the
    // previous data, which stores a new order and gives it its number. Type 0 ends up in
    // montoComunes on approval, and supplier 0 leaves the supplier's part of the expense's concept
    // empty.
    OrdenesDePago::DatosOrden Nueva(int idConsorcio, const char *total, int tipo = 0, int idProveedor = 0)
    {
        OrdenesDePago::DatosOrden d;
        d.idConsorcio = idConsorcio;
        d.idProveedor = idProveedor;
        d.fecha = QDate(2025, 3, 3);
        d.nroFactura = QStringLiteral("B-0001-00000123");
        d.idTipoGasto = tipo;
        d.concepto = QStringLiteral("Pintura del hall");
        d.total = Pesos(total);
        return d;
    }
    // Counts by the order's id in the expenses alone, without a join, so it still finds expenses
    // left behind once the order itself is gone.
    int Gastos(int idOrden)
    {
        return Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", idOrden}});
    }
    // The statement must name its parameter :i; the id may be a consortium's or an order's, as the
    // statement needs.
    QVariant Columna(const char *sql, int id) { return con().Escalar(QString::fromUtf8(sql), {{"i", id}}); }
};

TEST_F(OrdenesDePagoBD, NumeradasPorConsorcio)
{
    // With a second consortium, a counter shared by the whole agency would show: its first order
    // would get 3 instead of 1.
    const int otro = Consorcio(QStringLiteral("Torre Belgrano"));
    // Asking for the number does not take it: the first order stored below still gets 1.
    EXPECT_EQ(OrdenesDePago::NumeroPropuesto(con(), idEmpresa, consorcio), 1);
    const auto a1 = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "100"), nullptr, UnaClave());
    const auto a2 = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "200"), nullptr, UnaClave());
    const auto b1 = OrdenesDePago::Guardar(con(), ctx, Nueva(otro, "300"), nullptr, UnaClave());
    EXPECT_EQ(a1.nroOrden, 1);
    EXPECT_EQ(a2.nroOrden, 2);
    EXPECT_EQ(b1.nroOrden, 1);
    // The proposal is the last number given plus one: after orders 1 and 2 it is 3, while the
    // consortium's row keeps 2.
    EXPECT_EQ(OrdenesDePago::NumeroPropuesto(con(), idEmpresa, consorcio), 3);
    EXPECT_EQ(Columna("SELECT NroOrden FROM CO_Consorcios WHERE idConsorcio = :i", consorcio).toInt(), 2);
    // Compares the raw column value and not the enumerator, so a renumbered state that no longer
    // matched stored rows would fail here.
    EXPECT_EQ(Columna("SELECT idEstado FROM CO_OrdenesDePago WHERE idOrden = :i", a1.idOrden).toInt(), 1);
    // A consortium of another agency gives no number and takes no order.
    const int ajeno = Consorcio(QStringLiteral("Ajeno"), OtraEmpresa());
    EXPECT_EQ(OrdenesDePago::NumeroPropuesto(con(), idEmpresa, ajeno), 0);
    EXPECT_THROW(OrdenesDePago::Guardar(con(), ctx, Nueva(ajeno, "1"), nullptr, UnaClave()), ErrorVardelia);
}

TEST_F(OrdenesDePagoBD, ConceptoDelGasto)
{
    struct Caso {
        int nro;
        const char *proveedor, *concepto, *esperado;
    };
    // An empty supplier keeps both separators, hence the two spaces in "5 -  - Vidrio". Number 0
    // drops the supplier along with the number and leaves the bare concept.
    for (const Caso &c : {Caso{5, "Vidriería Sur", "Vidrio", "5 - Vidriería Sur - Vidrio"},
                          Caso{5, "", "Vidrio", "5 -  - Vidrio"}, Caso{0, "Vidriería Sur", "Vidrio", "Vidrio"}})
        EXPECT_EQ(OrdenesDePago::ConceptoDelGasto(c.nro, QString::fromUtf8(c.proveedor), QString::fromUtf8(c.concepto)),
                  QString::fromUtf8(c.esperado));
    // Never cut on the way into the expense below its 255 characters.
    EXPECT_EQ(OrdenesDePago::ConceptoDelGasto(12, "P", QString(300, 'x')).size(), 255);
}

// Each kind goes to its column, the others stay at 0; one expense per order.
TEST_F(OrdenesDePagoBD, AprobarEscribeElGastoEnLaColumnaDeSuTipo)
{
    const int proveedor = Proveedor(QStringLiteral("Pinturerías Rex"));
    // The position in this array is the order's idTipoGasto, so the order of the names is the
    // mapping under test.
    const char *columnas[] = {"montoComunes", "montoExtra", "montoFondo", "montoOtros"};
    for (int tipo = 0; tipo < 4; ++tipo) {
        const auto o =
            OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "1234.5", tipo, proveedor), nullptr, UnaClave());
        OrdenesDePago::Aprobar(con(), ctx, o.idOrden, UnaClave());
        // An order already approved is refused as a concurrency error, as when another desk
        // approved it first; the count below shows that the refused call wrote no second expense.
        EXPECT_THROW(OrdenesDePago::Aprobar(con(), ctx, o.idOrden, UnaClave()), ErrorConcurrencia);
        // Stops the test unless there is exactly one row, because the single values read below
        // would not tell which expense they came from.
        ASSERT_EQ(Gastos(o.idOrden), 1);
        // For type 2, montoFondo must hold 1234.50 and the other three columns 0; checking all
        // four catches an amount written twice.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(Importe::DesdeVariant(con().Escalar(
                          QString("SELECT %1 FROM CO_Egresos WHERE idOrdenDePago = :o").arg(columnas[c]),
                          {{"o", o.idOrden}})),
                      c == tipo ? Pesos("1234.5") : Importe())
                << "tipo " << tipo << " columna " << columnas[c];
        EXPECT_EQ(con().Escalar("SELECT concepto FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", o.idOrden}})
                      .toString(),
                  QString("%1 - Pinturerías Rex - Pintura del hall").arg(o.nroOrden));
        // The expense carries the order's own date, not the day of the approval.
        EXPECT_EQ(LeerFecha(con().Escalar("SELECT fecha FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", o.idOrden}})),
                  QDate(2025, 3, 3));
    }
}

// Pending again, annulled, reopened: the expense follows, never doubled.
TEST_F(OrdenesDePagoBD, PendienteAnuladaYReabierta)
{
    const auto o = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "500"), nullptr, UnaClave());
    OrdenesDePago::Aprobar(con(), ctx, o.idOrden, UnaClave());
    EXPECT_TRUE(OrdenesDePago::SePuedeMarcarPendiente(OrdenesDePago::LeerEstadoOrden(con(), idEmpresa, o.idOrden)));
    OrdenesDePago::MarcarPendiente(con(), ctx, o.idOrden, UnaClave());
    EXPECT_EQ(Gastos(o.idOrden), 0);
    EXPECT_EQ(OrdenesDePago::LeerOrden(con(), idEmpresa, o.idOrden).idEstado, OrdenesDePago::Pendiente);

    // Approved again so that the annulment has an expense to act on. Unlike going back to pending,
    // which deletes the expense, annulling keeps the row with its amount at 0 and its concept
    // marked.
    OrdenesDePago::Aprobar(con(), ctx, o.idOrden, UnaClave());
    OrdenesDePago::Anular(con(), ctx, o.idOrden, UnaClave());
    const auto anulada = OrdenesDePago::LeerOrden(con(), idEmpresa, o.idOrden);
    EXPECT_EQ(anulada.idEstado, OrdenesDePago::Anulada);
    EXPECT_EQ(anulada.total, Importe());
    EXPECT_EQ(anulada.concepto, "Pintura del hall - Anulada");
    EXPECT_EQ(Gastos(o.idOrden), 1);
    // The leading 1 is the order's number, the first of its consortium, and the gap between the
    // dashes is the missing supplier.
    EXPECT_EQ(con().Escalar("SELECT concepto FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", o.idOrden}}).toString(),
              "1 -  - Pintura del hall - Anulada");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o AND montoComunes = 0", {{"o", o.idOrden}}),
              1);

    // Reopened with a new amount: pending, its zeroed expense gone, and a
    // new approval writes one expense again.
    auto cambio = anulada;
    // The copy still carries the annulled state, so the pending state read after saving comes from
    // Guardar and not from the caller. `anulada` stays untouched because it is passed as the data
    // the desk had read.
    cambio.concepto = QStringLiteral("Pintura del hall y escalera");
    cambio.total = Pesos("650");
    OrdenesDePago::Guardar(con(), ctx, cambio, &anulada, UnaClave());
    EXPECT_EQ(OrdenesDePago::LeerOrden(con(), idEmpresa, o.idOrden).idEstado, OrdenesDePago::Pendiente);
    EXPECT_EQ(Gastos(o.idOrden), 0);
    OrdenesDePago::Aprobar(con(), ctx, o.idOrden, UnaClave());
    EXPECT_EQ(Gastos(o.idOrden), 1);
    EXPECT_EQ(Importe::DesdeVariant(
                  con().Escalar("SELECT montoComunes FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", o.idOrden}})),
              Pesos("650"));

    // Once a settlement used the expense, neither pending nor annulled.
    const int liq = Liquidacion(3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31));
    // The settlement is stamped straight onto the expense, which is enough to freeze the order
    // without running a settlement.
    con().Modificar("UPDATE CO_Egresos SET idLiquidacion = :l WHERE idOrdenDePago = :o", {{"l", liq}, {"o", o.idOrden}});
    const auto e = OrdenesDePago::LeerEstadoOrden(con(), idEmpresa, o.idOrden);
    EXPECT_FALSE(OrdenesDePago::SePuedeMarcarPendiente(e));
    EXPECT_FALSE(OrdenesDePago::SePuedeAnular(e));
    // These calls receive only the id, so they must refuse by themselves, whatever the caller
    // asked the predicates beforehand.
    EXPECT_THROW(OrdenesDePago::MarcarPendiente(con(), ctx, o.idOrden, UnaClave()), ErrorVardelia);
    EXPECT_THROW(OrdenesDePago::Anular(con(), ctx, o.idOrden, UnaClave()), ErrorVardelia);
    EXPECT_EQ(Gastos(o.idOrden), 1);
}

TEST_F(OrdenesDePagoBD, EliminarConSusGastos)
{
    const auto pendiente = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "100"), nullptr, UnaClave());
    OrdenesDePago::Eliminar(con(), ctx, pendiente.idOrden);
    // A missing order is reported through `existe`, not by an exception.
    EXPECT_FALSE(OrdenesDePago::LeerEstadoOrden(con(), idEmpresa, pendiente.idOrden).existe);

    // An annulled order goes with its zeroed expense.
    const auto anulada = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "200"), nullptr, UnaClave());
    OrdenesDePago::Aprobar(con(), ctx, anulada.idOrden, UnaClave());
    EXPECT_EQ(OrdenesDePago::MotivoNoEliminar(OrdenesDePago::LeerEstadoOrden(con(), idEmpresa, anulada.idOrden)),
              "No se permite eliminar una orden que pertenece a un cierre de caja o fue aprobada");
    // Approved, it cannot be deleted; once annulled, the same call succeeds and takes the expense
    // along.
    EXPECT_THROW(OrdenesDePago::Eliminar(con(), ctx, anulada.idOrden), ErrorConcurrencia);
    OrdenesDePago::Anular(con(), ctx, anulada.idOrden, UnaClave());
    OrdenesDePago::Eliminar(con(), ctx, anulada.idOrden);
    EXPECT_EQ(Gastos(anulada.idOrden), 0);

    // Refused while a settlement holds its expense; nothing is deleted.
    const auto liquidada = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "300"), nullptr, UnaClave());
    // Annulled first, because that state alone would allow the deletion: the settlement is then
    // the only reason left to refuse it.
    OrdenesDePago::Aprobar(con(), ctx, liquidada.idOrden, UnaClave());
    OrdenesDePago::Anular(con(), ctx, liquidada.idOrden, UnaClave());
    const int liq = Liquidacion(3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31));
    con().Modificar("UPDATE CO_Egresos SET idLiquidacion = :l WHERE idOrdenDePago = :o",
                    {{"l", liq}, {"o", liquidada.idOrden}});
    EXPECT_THROW(OrdenesDePago::Eliminar(con(), ctx, liquidada.idOrden), ErrorVardelia);
    EXPECT_TRUE(OrdenesDePago::LeerEstadoOrden(con(), idEmpresa, liquidada.idOrden).existe);
    EXPECT_EQ(Gastos(liquidada.idOrden), 1);
}

// The consortium and the number of a stored order never change; a change by
// another desk meanwhile is refused.
TEST_F(OrdenesDePagoBD, ModificarConservaConsorcioYNumero)
{
    const int otro = Consorcio(QStringLiteral("Torre Belgrano"));
    const auto o = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "100"), nullptr, UnaClave());
    auto leida = OrdenesDePago::LeerOrden(con(), idEmpresa, o.idOrden);
    auto cambio = leida;
    cambio.idConsorcio = otro;
    cambio.nroOrden = 99;
    // The type is a change that is allowed; finding it stored shows that the save went through and
    // that only the consortium and the number were held back.
    cambio.idTipoGasto = 2;
    const auto guardada = OrdenesDePago::Guardar(con(), ctx, cambio, &leida, UnaClave());
    EXPECT_EQ(guardada.idConsorcio, consorcio);
    EXPECT_EQ(guardada.nroOrden, 1);
    // Read again from the database, since the data returned by Guardar could be right while the
    // row was not.
    const auto releida = OrdenesDePago::LeerOrden(con(), idEmpresa, o.idOrden);
    EXPECT_EQ(releida.idConsorcio, consorcio);
    EXPECT_EQ(releida.nroOrden, 1);
    EXPECT_EQ(releida.idTipoGasto, 2);
    // `leida` is stale now.
    cambio.total = Pesos("1");
    // `leida` still says type 0 while the row now holds 2; that difference is what gets the save
    // refused.
    EXPECT_THROW(OrdenesDePago::Guardar(con(), ctx, cambio, &leida, UnaClave()), ErrorConcurrencia);
}

TEST_F(OrdenesDePagoBD, ValidacionYDerechos)
{
    OrdenesDePago::DatosOrden vacia;
    // With an id it counts as a stored order, which must have a number; the new orders from Nueva
    // are accepted without one.
    vacia.idOrden = 7;
    vacia.fecha = QDate(2025, 3, 3);
    EXPECT_EQ(OrdenesDePago::Validar(vacia),
              (QStringList{"- Debe indicar el consorcio.", "- Debe indicar el nro de orden.",
                           "- Debe indicar el concepto."}));
    auto d = Nueva(consorcio, "100");
    // A concept made only of spaces counts as missing.
    d.concepto = "   ";
    EXPECT_THROW(OrdenesDePago::Guardar(con(), ctx, d, nullptr, UnaClave()), ErrorVardelia);
    d = Nueva(consorcio, "-1");
    EXPECT_FALSE(OrdenesDePago::Validar(d).isEmpty());

    ContextoDeTrabajo lectura = ctx;
    lectura.soloLectura = true;
    EXPECT_THROW(OrdenesDePago::Guardar(con(), lectura, Nueva(consorcio, "100"), nullptr, UnaClave()), ErrorVardelia);
    // Stored with full rights, so the refusals that follow come from the context and not from a
    // missing order.
    const auto o = OrdenesDePago::Guardar(con(), ctx, Nueva(consorcio, "100"), nullptr, UnaClave());
    // Each lambda has its own type, so both are wrapped in the same std::function to fit in one
    // list.
    for (const auto &accion : {std::function<void(const ContextoDeTrabajo &)>([&](const ContextoDeTrabajo &c) {
                                   OrdenesDePago::Aprobar(con(), c, o.idOrden, UnaClave());
                               }),
                               std::function<void(const ContextoDeTrabajo &)>(
                                   [&](const ContextoDeTrabajo &c) { OrdenesDePago::Eliminar(con(), c, o.idOrden); })})
        EXPECT_THROW(accion(lectura), ErrorVardelia);
    ContextoDeTrabajo sinModificar = ctx;
    sinModificar.usuario.permiteModificacion = false;
    EXPECT_THROW(OrdenesDePago::Aprobar(con(), sinModificar, o.idOrden, UnaClave()), ErrorVardelia);

    // Keeping excluded movements, only a consortium supervisor approves.
    ContextoDeTrabajo excluidos = ctx;
    // Only the supervisor flag changes between the refused approval and the accepted one, so that
    // flag is what decides.
    excluidos.parametros.verMovimientosExcluidos = true;
    EXPECT_THROW(OrdenesDePago::Aprobar(con(), excluidos, o.idOrden, UnaClave()), ErrorVardelia);
    excluidos.usuario.supervisorConsorcios = true;
    OrdenesDePago::Aprobar(con(), excluidos, o.idOrden, UnaClave());
    // One expense also shows that the approvals refused above wrote nothing and left the order
    // pending.
    EXPECT_EQ(Gastos(o.idOrden), 1);
}

} // namespace
