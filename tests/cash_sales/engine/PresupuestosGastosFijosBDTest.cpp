// Quotes and the agency's fixed expenses: the overdue rule, the quotes'
// saves and refusals, and both as movements of the general cash book that a
// closing stamps and freezes.
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoCaja.h"

#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/EntradasSalidas.h"
#include "cash_sales/engine/GastosFijosEmpresa.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "cash_sales/engine/Presupuestos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <QDateTime>

namespace {

// ------------------------------------------------------------ overdue rule

TEST(GastosFijosEmpresaVencido, Tabla)
{
    // Paid means paid in the calendar month of today, not within some number of days: paid on 1
    // January it is in order on the 31st, while paid on 31 December it is overdue the next day.
    // The year counts too.
    struct Caso {
        const char *nombre;
        QDate ultimoPago; // invalid: never paid
        // A variant because an expense may have no due day; one never paid and without a due day
        // is not overdue even on the last day of the month.
        QVariant diaVto;
        QDate hoy;
        bool vencido;
    };
    const Caso casos[] = {
        {"pagado este mes antes del vencimiento", QDate(2024, 5, 2), 10, QDate(2024, 5, 8), false},
        {"pagado este mes después del vencimiento", QDate(2024, 5, 20), 10, QDate(2024, 5, 25), false},
        {"pagado el mes anterior, antes del día", QDate(2024, 4, 10), 10, QDate(2024, 5, 3), true},
        {"pagado el mismo mes de otro año", QDate(2023, 5, 10), 10, QDate(2024, 5, 3), true},
        {"nunca pagado, el día del vencimiento", QDate(), 10, QDate(2024, 5, 10), false},
        {"nunca pagado, el día siguiente", QDate(), 10, QDate(2024, 5, 11), true},
        {"nunca pagado, antes del vencimiento", QDate(), 30, QDate(2024, 5, 29), false},
        {"nunca pagado, sin día de vencimiento", QDate(), QVariant(), QDate(2024, 5, 31), false},
        {"pagado el 31 de diciembre, hoy 1 de enero", QDate(2023, 12, 31), 10, QDate(2024, 1, 1), true},
        {"pagado el 1 de enero, hoy 31 de enero", QDate(2024, 1, 1), 10, QDate(2024, 1, 31), false},
        {"pagado el 31 de diciembre, hoy 31 de diciembre", QDate(2023, 12, 31), 10, QDate(2023, 12, 31), false},
    };
    // For an expense never paid the due day itself is still in time: with day 10, the 10th gives
    // false and the 11th gives true. The case name goes into the message, as the loop shares one
    // line for them all.
    for (const Caso &c : casos)
        EXPECT_EQ(GastosFijosEmpresa::EstaVencido(c.ultimoPago, c.diaVto, c.hoy), c.vencido) << c.nombre;
}

// The value of the setting picks the print layout. 4 has its own, several values have none and
// must say so, and 0, 6, 8 and 10 use the generic one.
TEST(Presupuestos, FormatoDeImpresion)
{
    using Presupuestos::Formato;
    const std::pair<int, Formato> casos[] = {{0, Formato::Generico},     {1, Formato::NoDisponible},
                                             {2, Formato::NoDisponible}, {3, Formato::NoDisponible},
                                             {4, Formato::FD},           {5, Formato::NoDisponible},
                                             {6, Formato::Generico},     {7, Formato::NoDisponible},
                                             {8, Formato::Generico},     {10, Formato::Generico}};
    for (const auto &[valor, formato] : casos)
        EXPECT_EQ(Presupuestos::FormatoDeImpresion(valor), formato) << valor;
    // Only the opening and the name of the setting are fixed, so that the user learns which option
    // to change; the rest of the wording is free.
    EXPECT_TRUE(Presupuestos::MensajeImpresionNoDisponible().startsWith("Impresión no disponible"));
    EXPECT_TRUE(Presupuestos::MensajeImpresionNoDisponible().contains("Formato de impresión del pago del inquilino"));
}

// ------------------------------------------------------------ database

class PresupuestosGastosFijosBD : public BaseCajaBD
{
protected:
    // The clock is shared by the whole program, so a time fixed by one test would reach the next
    // ones. An invalid date-time undoes it, and this runs even when the test stopped at a failed
    // ASSERT.
    void TearDown() override
    {
        Reloj::Fijar(QDateTime());
        BaseCajaBD::TearDown();
    }

    // Returns a valid quote without saving it, but the client is written to the database on each
    // call. The detail of amounts is plain text and stays the same whatever total is asked for;
    // the total is not worked out from it.
    Presupuestos::Presupuesto Nuevo(const char *total, bool enCaja, QVariant idRecaudadora = QVariant())
    {
        Presupuestos::Presupuesto p;
        p.fecha = QDate(2024, 5, 10);
        p.idPersona = Persona("Cliente del presupuesto");
        p.detalle = "Tasación del inmueble de calle 7";
        p.detalleImportes = "Honorarios 1.500,00";
        p.total = Pesos(total);
        p.incluirEnCaja = enCaja;
        p.idRecaudadora = idRecaudadora;
        return p;
    }

    // The cash book as pairs of kind and signed amount, with the dates left out so that only the
    // stamp decides. By default it shows what is still open, so a closed movement disappears from
    // it.
    std::vector<std::pair<int, Importe>> Caja(bool soloAbiertos = true)
    {
        MovimientosCaja::Filtro f;
        f.consideraFechas = false;
        f.soloMovsAbiertos = soloAbiertos;
        Dataset d;
        MovimientosCaja::AbrirMovimientos(d, con(), f, idEmpresa);
        std::vector<std::pair<int, Importe>> filas;
        for (d.Primero(); !d.Eof(); d.Siguiente())
            filas.emplace_back(d.Valor("TipoMovimeinto").toInt(), Importe::DesdeVariant(d.Valor("Total")));
        return filas;
    }

    // Gives the text of the refusal, or an empty one if nothing was thrown. An error of another
    // family is not caught and makes the test fail.
    QString Mensaje(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const ErrorVardelia &e) {
            return e.Mensaje();
        }
        return {};
    }
};

TEST_F(PresupuestosGastosFijosBD, ValidacionYGuardado)
{
    const ContextoDeTrabajo ctx = Contexto();
    // Has neither client nor total, and both faults must come in one answer, in the order of the
    // form.
    Presupuestos::Presupuesto vacio;
    vacio.total = Importe();
    EXPECT_EQ(Presupuestos::Validar(vacio),
              (QStringList{"- Debe indicar el Cliente.", "- Falta indicar el Total."}));
    // Guardar validates for itself, so a caller that did not ask Validar first is refused too, and
    // the count that follows shows no row was left behind.
    EXPECT_FALSE(Mensaje([&] { Presupuestos::Guardar(con(), ctx, vacio, nullptr, UnaClave()); }).isEmpty());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Presupuestos").toInt(), 0);

    Presupuestos::Presupuesto p = Nuevo("1500", false);
    // A null original means a new quote; a change passes the quote as it was read, to be compared
    // with the row.
    const int id = Presupuestos::Guardar(con(), ctx, p, nullptr, UnaClave());
    ASSERT_GT(id, 0);
    Presupuestos::Presupuesto leido = Presupuestos::Cargar(con(), ctx, id);
    EXPECT_EQ(leido.total, Pesos("1500"));
    EXPECT_EQ(leido.detalleImportes, "Honorarios 1.500,00");
    EXPECT_FALSE(leido.incluirEnCaja);
    // The caller never sets this state; the save stamps it on a new row.
    EXPECT_EQ(con().Escalar("SELECT estado FROM Presupuestos WHERE idPresupuesto = :i", {{"i", id}}).toString(), "A");

    // A change by another desk meanwhile is not overwritten.
    Presupuestos::Presupuesto cambiado = leido;
    cambiado.total = Pesos("1600");
    // Plays the other desk by touching the detail, while the change above touches the total. It is
    // still a conflict: the comparison covers fields this user did not edit.
    con().Modificar("UPDATE Presupuestos SET detalle = 'otro' WHERE idPresupuesto = :i", {{"i", id}});
    EXPECT_THROW(Presupuestos::Guardar(con(), ctx, cambiado, &leido, UnaClave()), ErrorConcurrencia);
    // The way out of a conflict is to read again and repeat the change on the fresh copy, which
    // then serves as the new original.
    leido = Presupuestos::Cargar(con(), ctx, id);
    cambiado = leido;
    cambiado.total = Pesos("1600");
    Presupuestos::Guardar(con(), ctx, cambiado, &leido, UnaClave());
    EXPECT_EQ(Presupuestos::Cargar(con(), ctx, id).total, Pesos("1600"));

    // Another agency neither reads nor deletes it.
    ContextoDeTrabajo otra = ctx;
    // Same user with another agency. Reading says the quote is not available, while deleting finds
    // no such row of that agency and reports it as a conflict instead of passing in silence.
    otra.idEmpresa = OtraEmpresa();
    EXPECT_THROW(Presupuestos::Cargar(con(), otra, id), ErrorVardelia);
    EXPECT_THROW(Presupuestos::Eliminar(con(), otra, id), ErrorConcurrencia);

    // Read only: nothing is written.
    ContextoDeTrabajo lectura = ctx;
    lectura.soloLectura = true;
    EXPECT_THROW(Presupuestos::Eliminar(con(), lectura, id), ErrorVardelia);
    // Also proves the read-only attempt left the quote in place, since deleting a missing one
    // throws.
    Presupuestos::Eliminar(con(), ctx, id);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Presupuestos").toInt(), 0);
}

// The list shows the agency's own quotes, whatever agency the client is of.
TEST_F(PresupuestosGastosFijosBD, ListaPorLaAgenciaDelPresupuesto)
{
    const ContextoDeTrabajo ctx = Contexto();
    // One quote per agency, with both clients created in the same agency: filtering by the
    // client's agency would list two rows, filtering by the quote's lists one.
    const int propio = Presupuestos::Guardar(con(), ctx, Nuevo("100", false), nullptr, UnaClave());
    ContextoDeTrabajo otra = ctx;
    otra.idEmpresa = OtraEmpresa();
    Presupuestos::Presupuesto ajeno = Nuevo("200", false); // a client of this agency, quoted by the other
    Presupuestos::Guardar(con(), otra, ajeno, nullptr, UnaClave());
    Dataset lista;
    // The query carries a marker where the search screen puts its condition, and it is not valid
    // SQL until replaced. (0=0) is always true, so nothing is filtered.
    lista.SetSQL(QString(Presupuestos::ConsultaLista()).replace("__FILTRO_DE_BUSQUEDA__", "(0=0)"));
    lista.SetParametro("idEmpresa", idEmpresa);
    lista.Abrir(con());
    ASSERT_EQ(lista.CantidadFilas(), 1);
    EXPECT_EQ(lista.Valor("idPresupuesto").toInt(), propio);
    EXPECT_EQ(lista.Valor("Cliente").toString(), "Cliente del presupuesto");
}

// A quote counted in cash is an income of the cash book; a closing stamps
// it and from then on it is neither modified nor deleted.
TEST_F(PresupuestosGastosFijosBD, PresupuestoEnCajaSeCierraYQuedaCongelado)
{
    const ContextoDeTrabajo ctx = Contexto();
    // The first closing stores zero totals, so the quote has to fall in closing 1 for its amount
    // to be seen in the income.
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 4, 30), "18:00",
                        UnaClave()); // the cash initialised
    const int entidad = EntidadCaja("Honorarios");
    con().Modificar("UPDATE EntidadesRecaudadoras SET sumaComoEntrada = 1 WHERE idRecaudadora = :r", {{"r", entidad}});
    const int enCaja = Presupuestos::Guardar(con(), ctx, Nuevo("1500", true, entidad), nullptr, UnaClave());
    Presupuestos::Guardar(con(), ctx, Nuevo("900", false), nullptr, UnaClave());

    // The quote of 900 is saved but not marked for the cash, so the book shows one row.
    auto caja = Caja();
    ASSERT_EQ(caja.size(), 1u);
    EXPECT_EQ(caja[0].first, MovimientosCaja::Presupuesto);
    EXPECT_EQ(caja[0].second, Pesos("1500"));

    const CierresCaja::DatosCierre cierre =
        CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 1, QDate(2024, 5, 31), "18:00", UnaClave());
    EXPECT_EQ(cierre.totalIngresos, Pesos("1500"));
    // The stamp is read from the quote's own row, and the open book no longer shows it: the same
    // closing id is what counts it and what freezes it.
    EXPECT_EQ(con().Escalar("SELECT idCierre FROM Presupuestos WHERE idPresupuesto = :i", {{"i", enCaja}}).toInt(),
              cierre.idCierre);
    EXPECT_TRUE(Caja().empty());

    const Presupuestos::Presupuesto leido = Presupuestos::Cargar(con(), ctx, enCaja);
    Presupuestos::Presupuesto cambiado = leido;
    // A change that would pass validation, so the refusal can only come from the closing.
    cambiado.total = Pesos("1");
    EXPECT_EQ(Mensaje([&] { Presupuestos::Guardar(con(), ctx, cambiado, &leido, UnaClave()); }),
              "No puede modificar el presupuesto, el mismo pertenece a una caja cerrada.");
    EXPECT_EQ(Mensaje([&] { Presupuestos::Eliminar(con(), ctx, enCaja); }),
              "No puede eliminar el presupuesto, el mismo pertenece a una caja cerrada.");
    EXPECT_EQ(Presupuestos::Cargar(con(), ctx, enCaja).total, Pesos("1500"));

    // Deleting the closing opens it again.
    CierresCaja::EliminarUltimo(con(), idEmpresa, cierre.idCierre);
    // The original was read while the quote was stamped, and the save is still accepted once the
    // stamp is gone. The stamp is therefore not among the values compared for a conflict.
    Presupuestos::Guardar(con(), ctx, cambiado, &leido, UnaClave());
    EXPECT_EQ(Presupuestos::Cargar(con(), ctx, enCaja).total, Pesos("1"));
}

// A fixed expense: its list with the last payment and the overdue flag,
// the totals, a payment that is an exit of the cash book stamped by the
// closing, and the history.
TEST_F(PresupuestosGastosFijosBD, GastoFijoSuPagoEnLaCajaYElHistorial)
{
    // The 15th lies between the due days 10 and 20, so the rent is overdue and the internet is
    // not. It is fixed before the list is opened, because the overdue flag depends on today.
    Reloj::Fijar(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    const ContextoDeTrabajo ctx = Contexto();
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 4, 30), "18:00",
                        UnaClave()); // the cash initialised
    // Writes the expense directly and answers its id. The amount goes in its stored form, hence
    // Dinero, and the expense is active unless a last argument says otherwise.
    auto gasto = [&](const char *descripcion, const char *monto, int dia, int cancelado = 0) {
        return con()
            .Escalar("INSERT INTO GastosFijosEmpresa (descripcion, monto, periodicidad, diaVto, cancelado, idEmpresa) "
                     "VALUES (:d, :m, 1, :v, :c, :e) RETURNING idGastoFijo",
                     {{"d", descripcion}, {"m", Dinero(monto)}, {"v", dia}, {"c", cancelado}, {"e", idEmpresa}})
            .toInt();
    };
    const int alquiler = gasto("Alquiler de la oficina", "80000", 10);
    gasto("Internet", "9000", 20);
    gasto("Limpieza", "5000", 5, 1);

    Dataset lista;
    // Preparing the list gives it its query, still with the search marker, so the text is taken
    // from the dataset, completed and put back before opening.
    GastosFijosEmpresa::PrepararLista(lista);
    lista.SetSQL(QString(lista.SQL()).replace("__FILTRO_DE_BUSQUEDA__", "(0=0)"));
    lista.SetParametro("idEmpresa", idEmpresa);
    lista.Abrir(con());
    ASSERT_EQ(lista.CantidadFilas(), 2); // the cancelled one is not listed
    // The totals come from the rows of the open list, so what the list hides is not added: 80 000
    // + 9 000 = 89 000, without the 5 000 of the cancelled expense.
    GastosFijosEmpresa::Totales t = GastosFijosEmpresa::CalcularTotales(lista);
    EXPECT_EQ(t.total, Pesos("89000"));
    EXPECT_EQ(t.deuda, Pesos("80000")); // due on the 10th, never paid; internet is due on the 20th

    // The payment: an exit linked to the expense.
    EntradasSalidas::Movimiento pago;
    pago.fecha = QDate(2024, 5, 12);
    pago.hora = "11:00";
    pago.movimiento = 'S';
    pago.concepto = "Alquiler de la oficina";
    pago.monto = Pesos("80000");
    // This link is what makes the exit a payment of the expense; the matching concept is only
    // text.
    pago.idGastoFijoEmpresa = alquiler;
    EntradasSalidas::Insertar(con(), pago, idEmpresa, idUsuario);

    // The list holds the rows it read, so the payment shows after closing and opening it again.
    // The row is then found by id, without relying on the order.
    lista.Cerrar();
    lista.Abrir(con());
    ASSERT_TRUE(lista.Localizar("idGastoFijo", alquiler));
    // The first ten characters are the date, 2024-05-12, whether or not the value brings a time
    // after it.
    EXPECT_EQ(QDate::fromString(lista.Valor("UltimoPago").toString().left(10), Qt::ISODate), QDate(2024, 5, 12));
    EXPECT_FALSE(lista.Valor("Vencido").toBool());
    // The payment of 12 May falls in the month of the fixed clock, so the rent stops being overdue
    // and the debt goes from 80 000 to zero.
    EXPECT_EQ(GastosFijosEmpresa::CalcularTotales(lista).deuda, Importe());

    // A new parameter value takes effect at the next opening. The cancelled expense then joins the
    // total: 80 000 + 9 000 + 5 000 = 94 000.
    lista.SetParametro("verCancelados", 1);
    lista.Cerrar();
    lista.Abrir(con());
    EXPECT_EQ(lista.CantidadFilas(), 3);
    EXPECT_EQ(GastosFijosEmpresa::CalcularTotales(lista).total, Pesos("94000"));

    // The expenses themselves are not movements; the one row is the payment, listed as an ordinary
    // exit with a negative amount.
    auto caja = Caja();
    ASSERT_EQ(caja.size(), 1u);
    EXPECT_EQ(caja[0].first, MovimientosCaja::EntradaSalida);
    EXPECT_EQ(caja[0].second, -Pesos("80000"));
    const CierresCaja::DatosCierre cierre =
        CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 1, QDate(2024, 5, 31), "18:00", UnaClave());
    EXPECT_EQ(cierre.totalEgresos, -Pesos("80000"));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idGastoFijoEmpresa = :g AND idCierre = :c",
                            {{"g", alquiler}, {"c", cierre.idCierre}})
                  .toInt(),
              1);

    Dataset historial;
    // Opened after the closing: a stamped payment remains in the history of its expense.
    GastosFijosEmpresa::AbrirHistorial(historial, con(), ctx, alquiler);
    ASSERT_EQ(historial.CantidadFilas(), 1);
    EXPECT_EQ(historial.Valor("Concepto").toString(), "Alquiler de la oficina");

    // An expense with payments is not deleted; one without is.
    EXPECT_THROW(GastosFijosEmpresa::Eliminar(con(), ctx, alquiler), ErrorClaveForanea);
    // Never paid, so nothing refers to it and the deletion goes through. The rent is held by its
    // payment, even though that payment is already closed.
    const int sinPagos = gasto("Seguro", "1000", 1);
    GastosFijosEmpresa::Eliminar(con(), ctx, sinPagos);
    // The cash module's delete right: a cash operator may not.
    ContextoDeTrabajo operador = ctx;
    operador.usuario.idGrupo = 8;
    EXPECT_THROW(GastosFijosEmpresa::Eliminar(con(), operador, alquiler), ErrorVardelia);
}

// The list's save: validation, the due day's range, the audit stamp.
TEST_F(PresupuestosGastosFijosBD, GuardadoDeLaLista)
{
    const ContextoDeTrabajo ctx = Contexto();
    Dataset lista;
    GastosFijosEmpresa::PrepararLista(lista);
    lista.SetSQL(QString(lista.SQL()).replace("__FILTRO_DE_BUSQUEDA__", "(0=0)"));
    lista.SetParametro("idEmpresa", idEmpresa);
    lista.Abrir(con());
    lista.Agregar();
    // The description and the amount are left empty and the day is one past the limit, so Validar
    // must gather three faults and not stop at the first.
    lista.SetValor("periodicidad", 2);
    lista.SetValor("diaVto", 31);
    EXPECT_EQ(GastosFijosEmpresa::Validar(lista),
              (QStringList{"- Por favor indique la descripción del gasto", "- Por favor indique el monto del gasto",
                           "- El día de vencimiento debe estar entre 1 y 30"}));
    lista.SetValor("descripcion", "Luz");
    lista.SetValor("monto", Pesos("12000").AVariant());
    // 30 is the highest day accepted, so this checks the edge of the range from the valid side.
    lista.SetValor("diaVto", 30);
    {
        // Preparing completes the row and applying writes it, in that order, inside one
        // transaction. Without Confirmar the new row would be undone on leaving the block.
        Transaccion t(con());
        GastosFijosEmpresa::PrepararGuardado(con(), ctx, lista, true);
        lista.AplicarActualizaciones(con());
        t.Confirmar();
    }
    // The test never set the state or the agency on the row, so finding them here shows that
    // saving the list supplied them.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM GastosFijosEmpresa WHERE descripcion = 'Luz' AND diaVto = 30 "
                            "AND periodicidad = 2 AND estado = 'A' AND idEmpresa = :e",
                            {{"e", idEmpresa}})
                  .toInt(),
              1);
}

}
