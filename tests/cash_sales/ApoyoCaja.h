/*
 * Inserts one row per call straight into the cash tables and returns the id the database generated
 * through RETURNING. SetUp must have run first, because the rows carry the idUsuario and idEmpresa
 * it leaves ready. Rows that belong to a contract get it from ContratoCaja(), which creates it on
 * first use and keeps it for the rest of the test. The default dates fall on different days from 3
 * to 10 May 2024, so movements of different kinds can be told apart by date. Contexto() then
 * passes the same user and agency to the engine under test.
 */
#pragma once
// Rows of every kind of cash movement for the cash-book tests.
#include "shell/DatosDePruebaProyecto.h"

#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>

class BaseCajaBD : public BaseProyectoBD
{
protected:
    // A fatal failure or a skip in the base SetUp only returns from that function, so it is
    // checked here before the connection is used; derived fixtures repeat the check for the same
    // reason.
    void SetUp() override
    {
        BaseProyectoBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        idUsuario = con()
                        .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                 "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                 {{"e", idEmpresa}})
                        .toInt();
        // The session's user takes the id of the row just inserted, so what an engine records
        // through Contexto() and what the helpers insert belong to the same user.
        UsuarioActual.idUsuario = idUsuario;
        UsuarioActual.idGrupo = 1;
        UsuarioActual.Nombre = "Cajera";
    }

    // A contract (once per test) with its tenant and owner.
    int ContratoCaja()
    {
        // Zero means not created yet. The owner is not a column read from the contract: it is
        // reached through the contract's property.
        if (!idAlquiler) {
            idAlquiler = ContratoCompleto();
            idPropietario = con()
                                .Escalar("SELECT I.idPropietario FROM Alquileres A JOIN Inmuebles I "
                                         "ON I.idInmueble = A.idInmueble WHERE A.idAlquiler = :a",
                                         {{"a", idAlquiler}})
                                .toInt();
        }
        return idAlquiler;
    }

    // Paid and not deposited by default. The payment number and receipt number are fixed, so two
    // calls in a test give rows that differ only in id and in the arguments.
    int PagoCaja(const char *aCuenta, int pagado = 1, int depositado = 0, QDate fecha = QDate(2024, 5, 3))
    {
        return con()
            .Escalar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, hora, nroPago, pagado, aCuenta, "
                     "depositadoEnBanco, numRecibo, idUsuario, idEmpresa) VALUES (:a, :f, '09:15', 4, :p, :m, :d, "
                     "'0001-00000042', :u, :e) RETURNING idPago",
                     {{"a", ContratoCaja()},
                      {"f", fecha},
                      {"p", pagado},
                      {"m", Dinero(aCuenta)},
                      {"d", depositado},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    // Needs the id of an existing payment, normally from PagoCaja(); it adds a row in its own
    // table and leaves the aCuenta of the payment itself as it was.
    int PagoACuentaCaja(int idPago, const char *monto, QDate fecha = QDate(2024, 5, 6))
    {
        return con()
            .Escalar("INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, hora, aCuenta, idUsuario, "
                     "idEmpresa) VALUES (:p, :f, '11:00', :m, :u, :e) RETURNING idDetalle",
                     {{"p", idPago}, {"f", fecha}, {"m", Dinero(monto)}, {"u", idUsuario}, {"e", idEmpresa}})
            .toInt();
    }

    // The advance is for June 2024 whatever `fecha` says: with the default it is handed over on 7
    // May for the following month.
    int AdelantoCaja(const char *monto, QDate fecha = QDate(2024, 5, 7))
    {
        return con()
            .Escalar("INSERT INTO AdelantosAlquiler (fecha, idAlquiler, descripcion, monto, mes, anio, idUsuario, "
                     "idEmpresa) VALUES (:f, :a, 'junio', :m, 6, 2024, :u, :e) RETURNING idAdelanto",
                     {{"f", fecha}, {"a", ContratoCaja()}, {"m", Dinero(monto)}, {"u", idUsuario}, {"e", idEmpresa}})
            .toInt();
    }

    // A contract expense; a null date leaves it unpaid.
    int GastoCaja(const char *monto, QDate fechaPago, QVariant idPagoCobrado = QVariant(), int tipo = 2)
    {
        // The paid amount follows the date: "1200" with 12 May stores montoPagado 1200, while
        // "700" with QDate() stores it as null. A null idPagoCobrado links the expense to no
        // payment.
        return con()
            .Escalar("INSERT INTO GastosNuevoAlquiler (idAlquiler, idTipoGastoContrato, descripcion, monto, "
                     "fechaPago, montoPagado, idPagoCobrado, idUsuario, idEmpresa) VALUES (:a, :t, 'Sellado', :m, "
                     ":f, :mp, :pc, :u, :e) RETURNING idGasto",
                     {{"a", ContratoCaja()},
                      {"t", tipo},
                      {"m", Dinero(monto)},
                      {"f", fechaPago},
                      {"mp", fechaPago.isValid() ? Dinero(monto) : QVariant()},
                      {"pc", idPagoCobrado},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    // Sets only the name and the consortium flag; a test that needs the entity to count as income
    // or expense, or to share profits, updates those columns afterwards.
    int EntidadCaja(const QString &nombre, int exclusivoConsorcios = 0)
    {
        return con()
            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, exclusivoConsorcios, idEmpresa) "
                     "VALUES (:n, :x, :e) RETURNING idRecaudadora",
                     {{"n", nombre}, {"x", exclusivoConsorcios}, {"e", idEmpresa}})
            .toInt();
    }

    // `movimiento` is "E" for an entry or "S" for an exit. The amount is given positive in both
    // cases, and the balance applies the sign: exits of 600 and 50 total -650. Without
    // idRecaudadora the movement belongs to no entity.
    int EntradaSalidaCaja(const QString &movimiento, const char *monto, QVariant idRecaudadora = QVariant(),
                          QDate fecha = QDate(2024, 5, 8), const QString &concepto = "Movimiento")
    {
        return con()
            .Escalar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idRecaudadora, "
                     "idUsuario, idEmpresa, estado) VALUES (:f, '12:30', :m, :c, :mo, :r, :u, :e, 'A') "
                     "RETURNING idEntradaSalida",
                     {{"f", fecha},
                      {"m", movimiento},
                      {"c", concepto},
                      {"mo", Dinero(monto)},
                      {"r", idRecaudadora},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    int LiquidacionCaja(const char *total, QDate fecha = QDate(2024, 5, 9))
    {
        // Called for its side effect: idPropietario is 0 until the contract exists, and the insert
        // below needs the real owner.
        ContratoCaja();
        return con()
            .Escalar("INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, hora, total, idUsuario, "
                     "idEmpresa) VALUES (:p, :f, '16:00', :t, :u, :e) RETURNING idLiquidacion",
                     {{"p", idPropietario}, {"f", fecha}, {"t", Dinero(total)}, {"u", idUsuario}, {"e", idEmpresa}})
            .toInt();
    }

    // With incluirEnCaja 1 the quote counts in the cash balance, with 0 it is left out. The person
    // quoted is the contract's owner, hence the call to ContratoCaja() first.
    int PresupuestoCaja(const char *total, int incluirEnCaja, QDate fecha = QDate(2024, 5, 10))
    {
        ContratoCaja();
        return con()
            .Escalar("INSERT INTO Presupuestos (fecha, idPersona, detalle, total, incluirEnCaja, idUsuario, "
                     "idEmpresa) VALUES (:f, :p, 'Tasación', :t, :i, :u, :e) RETURNING idPresupuesto",
                     {{"f", fecha},
                      {"p", idPropietario},
                      {"t", Dinero(total)},
                      {"i", incluirEnCaja},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    // The session's user (who may add, modify and delete) and agency as the
    // engines receive them.
    ContextoDeTrabajo Contexto() const
    {
        // The rights and the agency are set on the copy, so UsuarioActual keeps its own values.
        ContextoDeTrabajo c;
        c.idEmpresa = idEmpresa;
        c.usuario = UsuarioActual;
        c.usuario.idEmpresa = idEmpresa;
        c.usuario.permiteAlta = c.usuario.permiteModificacion = c.usuario.permiteBaja = true;
        return c;
    }

    // The user's id is set by SetUp, the other two by the first ContratoCaja(); a test that reads
    // them directly must call it before.
    int idUsuario = 0;
    int idAlquiler = 0;
    int idPropietario = 0;
};

// Takes a decimal point and no thousands separator, and keeps four decimals: "92.4999" stays below
// "92.5", which the rounding tests rely on.
inline Importe Pesos(const char *texto)
{
    return Importe::DesdeTexto(QString::fromLatin1(texto));
}
