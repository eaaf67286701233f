/*
 * Prepares the people and properties a sale needs and fills the structures the sales engine takes.
 * SetUp creates the owner, buyer and auctioneer; InmuebleEnVenta() then adds a property of that
 * owner, whose id goes into Reserva() or Venta(). Those two write nothing to the database: the
 * test changes what it needs and passes them on, then reads the result back with EstadoDe() and
 * DuenioDe().
 */
#pragma once
// Sales for the sales tests: a property offered for sale, a buyer and an
// auctioneer, a sale and its instalments.
#include "cash_sales/ApoyoCaja.h"
#include "cash_sales/engine/CuotasVenta.h"
#include "cash_sales/engine/Ventas.h"

#include <QSqlQuery>

inline Importe P(const char *t)
{
    return Importe::DesdeTexto(QString::fromLatin1(t));
}

class VentasBD : public BaseCajaBD
{
protected:
    void SetUp() override
    {
        BaseCajaBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The rights go on UsuarioActual itself because Contexto() here copies it unchanged; a
        // test can take one away there and the next context reflects it.
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        idDuenio = Persona("Dueño Vendedor");
        idComprador = Persona("Comprador");
        idMartillero = Persona("Martillero");
    }

    // The session's user and agency as the engines receive them.
    ContextoDeTrabajo Contexto() const
    {
        // Hides the base version, which is not virtual and would grant the three rights on every
        // call.
        ContextoDeTrabajo c;
        c.idEmpresa = idEmpresa;
        c.usuario = UsuarioActual;
        return c;
    }

    // The agency's tenant series 0003-…42 next, owner series 0002-…8 next.
    void SeriesDeRecibos()
    {
        // The columns hold the last number used, so 41 makes 42 the next receipt and 7 makes 8.
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41, NumSucursalProp = 2, "
                        "NumReciboProp = 7 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
    }

    int InmuebleEnVenta(int estado = Ventas::Disponible)
    {
        DatosInmueble d;
        d.idEstado = estado;
        // The counter gives each property of a test its own code: V1, V2 and so on.
        d.codigo = QStringLiteral("V%1").arg(++inmuebles);
        const int idInmueble = Inmueble(idDuenio, d);
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                        "porcComisionInmo, obs, idEmpresa) VALUES (:i, 2, :p, 1, :c, 'en venta', :e)",
                        {{"i", idInmueble}, {"p", Dinero("90000")}, {"c", Dinero("3")}, {"e", idEmpresa}});
        return idInmueble;
    }

    int EstadoDe(int idInmueble)
    {
        return con().Escalar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", idInmueble}}).toInt();
    }
    // Compared with idDuenio or idComprador, tells whether the property has changed hands.
    int DuenioDe(int idInmueble)
    {
        return con()
            .Escalar("SELECT idPropietario FROM Inmuebles WHERE idInmueble = :i", {{"i", idInmueble}})
            .toInt();
    }

    // The percentages give different amounts on 100 000: 3 000 for the agency and 4 000 for the
    // buyer's side, so a swap would show. The two notes are exactly 80 and 240 characters long, so
    // a cut text would show as well.
    Ventas::DatosReserva Reserva(int idInmueble)
    {
        Ventas::DatosReserva r;
        r.fecha = QDate(2024, 6, 1);
        r.idInmueble = idInmueble;
        r.descripcionInternaInmueble = "Calle 1 123";
        r.idComprador = idComprador;
        r.idMartillero = idMartillero;
        r.montoTotalVenta = P("100000");
        r.idMoneda = 2;
        r.porcComisionInmo = P("3");
        r.porcComComprador = P("4");
        r.obsOperacion = QString(80, QChar('o'));
        r.obsReserva = QString(240, QChar('r'));
        r.fechaFirmaBoleto = QDate(2024, 6, 15);
        r.horaFirmaBoleto = "10:30";
        r.lugarFirmaBoleto = "Escribanía";
        return r;
    }

    // Its date and total differ from those of Reserva(), so values carried over from a reservation
    // are not mistaken for the sale's own: 3 % is 3 600 here, not 3 000.
    Ventas::DatosVenta Venta(int idInmueble)
    {
        Ventas::DatosVenta v;
        v.fecha = QDate(2024, 7, 1);
        v.idInmueble = idInmueble;
        v.descripcionInternaInmueble = "Calle 1 123";
        v.idComprador = idComprador;
        v.idMartillero = idMartillero;
        v.montoTotalVenta = P("120000");
        v.idMoneda = 2;
        v.porcComisionInmo = P("3");
        return v;
    }

    // Uses the engine's own generator instead of building the instalments by hand, so they keep
    // its rules; nothing is saved.
    std::vector<CuotasVenta::Cuota> DosCuotas()
    {
        CuotasVenta::Generador g;
        g.monto = P("1000");
        g.idMoneda = 2;
        g.cantidad = 2;
        g.hasta = 2;
        g.conVencimiento = true;
        g.primerVencimiento = QDate(2024, 8, 10);
        return CuotasVenta::Generar(g);
    }

    // The ids stay at 0 until SetUp has added the people.
    int idDuenio = 0, idComprador = 0, idMartillero = 0, inmuebles = 0;
};

