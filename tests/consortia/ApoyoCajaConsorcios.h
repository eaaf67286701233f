/*
 * Prepares a consortium with one owned unit and a user with full rights, then offers row builders
 * that insert directly with SQL and return the new key. Several builders write against the members
 * consorcio, unidad, propietario and debito instead of taking them as arguments, so rows from
 * separate calls belong together. SetUp has to run before any builder, because the agency and user
 * keys come from the base fixture. The inserts do not go through the engine's saving functions, so
 * a test can start from a state the engine would take several steps to reach.
 */
#pragma once
// Rows of every source of the consortium cash book, for the consortium cash,
// its closings, the payment orders and the consortium's balance.
#include "cash_sales/ApoyoCaja.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>

class BaseCajaConsorciosBD : public BaseCajaBD
{
protected:
    void SetUp() override
    {
        BaseCajaBD::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function; without this
        // check the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The engine takes the agency and user from ctx while the builders use the members, so
        // both must hold the same keys or the engine would not find the rows.
        ctx.idEmpresa = idEmpresa;
        ctx.usuario.idUsuario = idUsuario;
        ctx.usuario.idEmpresa = idEmpresa;
        ctx.usuario.idGrupo = 2;
        ctx.usuario.Nombre = QStringLiteral("Cajera");
        ctx.usuario.permiteAlta = true;
        ctx.usuario.permiteModificacion = true;
        ctx.usuario.permiteBaja = true;
        ctx.soloLectura = false;
        consorcio = Consorcio(QStringLiteral("Edificio Rivadavia"));
        // The owner has to exist before the unit: Unidad reads the member propietario, which is
        // still 0 until this line has run.
        propietario = Persona(QStringLiteral("Ana Propietaria"));
        unidad = Unidad(consorcio, 1, QStringLiteral("1° A"));
    }

    // An agency of 0 means the fixture's own. Creating another consortium does not change the
    // member consorcio, so the other builders keep using the first one unless the test swaps the
    // member for a while.
    int Consorcio(const QString &nombre, int empresa = 0)
    {
        return con()
            .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, idEmpresa) "
                     "VALUES (:n, 'Rivadavia 1200', 1, 1, 73, :e) RETURNING idConsorcio",
                     {{"n", nombre}, {"e", empresa ? empresa : idEmpresa}})
            .toInt();
    }

    // The owner is the fixture's propietario whatever consortium is given.
    int Unidad(int idConsorcio, int numero, const QString &ubicacion)
    {
        return con()
            .Escalar("INSERT INTO CO_UnidadFuncional (idConsorcio, numero, ubicacion, idPropietario, coeficiente, "
                     "idEmpresa) VALUES (:c, :n, :u, :p, 1000000, :e) RETURNING idUnidadFuncional",
                     {{"c", idConsorcio}, {"n", numero}, {"u", ubicacion}, {"p", propietario}, {"e", idEmpresa}})
            .toInt();
    }

    // A settlement of the consortium for a month with its expense period.
    int Liquidacion(int mes, int anio, QDate desde, QDate hasta, const char *saldoAnterior = "0")
    {
        // The settlement is dated on the last day of its expense period and falls due ten days
        // later: with hasta on 28/02/2025 the first due date is 10/03/2025, the same one
        // PagoUnidad writes on its debit.
        return con()
            .Escalar("INSERT INTO CO_Liquidaciones (fecha, mes, anio, fecInicioGastos, fecFinGastos, primerVto, "
                     "saldoAnterior, idConsorcio, idEmpresa) VALUES (:f, :m, :a, :d, :h, :v, :s, :c, :e) "
                     "RETURNING idLiquidacion",
                     {{"f", hasta},
                      {"m", mes},
                      {"a", anio},
                      {"d", desde},
                      {"h", hasta},
                      {"v", hasta.addDays(10)},
                      {"s", Dinero(saldoAnterior)},
                      {"c", consorcio},
                      {"e", idEmpresa}})
            .toInt();
    }

    // A unit debit of a settlement (made on demand) and a payment of it.
    int PagoUnidad(const char *total, QDate fecha = QDate(2025, 3, 3), int depositado = 0, int excluido = 0)
    {
        // The first call creates the February settlement and its debit and keeps the key in
        // debito; later calls add payments to that same debit. The settlement goes first because
        // the debit refers to it.
        if (!debito) {
            const int liq = Liquidacion(2, 2025, QDate(2025, 2, 1), QDate(2025, 2, 28));
            debito = con()
                         .Escalar("INSERT INTO CO_Movimientos (idUnidadFuncional, idLiquidacion, fecha, concepto, "
                                  "monto, montoSinMora, primerVto, idEmpresa) VALUES (:u, :l, '2025-02-28', "
                                  "'Expensas febrero', -500000000, -500000000, '2025-03-10', :e) "
                                  "RETURNING idMovimiento",
                                  {{"u", unidad}, {"l", liq}, {"e", idEmpresa}})
                         .toInt();
        }
        // Only total follows the argument; monto, the interest and the remaining balance are
        // fixed. Payments of 5000 and 700 therefore differ for the cash but not in the capital
        // they record.
        return con()
            .Escalar("INSERT INTO CO_PagosMovimiento (idMovimiento, fecha, hora, monto, intereses, total, saldo, "
                     "nroRecibo, depositadoEnBanco, excluirDeCaja, idUsuario, idEmpresa) VALUES (:m, :f, '10:30', "
                     "-500000000, 0, :t, 0, '0001-00000007', :d, :x, :u, :e) RETURNING idPagoMovimiento",
                     {{"m", debito},
                      {"f", fecha},
                      {"t", Dinero(total)},
                      {"d", depositado},
                      {"x", excluido},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    // tipo gives the direction and the amount stays positive for both E and S. Without a
    // consortium the unit is left null too, and the consortium cash ignores the row. With one, the
    // unit is always the fixture's, so the consortium should be the one that unit belongs to.
    int CtaCte(const char *tipo, const char *monto, QVariant idConsorcio = QVariant(), QDate fecha = QDate(2025, 3, 4))
    {
        return con()
            .Escalar("INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, idConsorcio, idUnidadFuncional, "
                     "fecha, hora, concepto, monto, idMoneda, idUsuario, idEmpresa) VALUES (:t, :p, -1, :c, :uf, :f, "
                     "'11:00', 'saldo a favor por pago consorcio', :m, 1, :u, :e) RETURNING idMovimiento",
                     {{"t", QString::fromLatin1(tipo)},
                      {"p", propietario},
                      {"c", idConsorcio},
                      {"uf", idConsorcio.isNull() ? QVariant() : QVariant(unidad)},
                      {"f", fecha},
                      {"m", Dinero(monto)},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    // The fund part is separate because it does not leave the cash: 800 common with 200 of fund is
    // listed as -800. With idOrden the cash lists the order and not this expense, so the money is
    // counted once.
    int EgresoCO(const char *comunes, const char *fondo = "0", QVariant idOrden = QVariant(),
                 QDate fecha = QDate(2025, 3, 2))
    {
        return con()
            .Escalar("INSERT INTO CO_Egresos (idConsorcio, fecha, hora, concepto, montoComunes, montoExtra, "
                     "montoFondo, montoOtros, idOrdenDePago, idUsuario, idEmpresa) VALUES (:c, :f, '09:00', "
                     "'Limpieza', :mc, 0, :mf, 0, :o, :u, :e) RETURNING idEgreso",
                     {{"c", consorcio},
                      {"f", fecha},
                      {"mc", Dinero(comunes)},
                      {"mf", Dinero(fondo)},
                      {"o", idOrden},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    // The sign is the direction: 150 enters the cash and -40 leaves it.
    int GastoExtra(const char *monto, QDate fecha = QDate(2025, 3, 4))
    {
        return con()
            .Escalar("INSERT INTO CO_GastosExtrasConsorcio (idConsorcio, fecha, hora, descripcion, monto, idUsuario, "
                     "idEmpresa) VALUES (:c, :f, '12:00', 'Venta de chatarra', :m, :u, :e) RETURNING idGastoExtra",
                     {{"c", consorcio}, {"f", fecha}, {"m", Dinero(monto)}, {"u", idUsuario}, {"e", idEmpresa}})
            .toInt();
    }

    int Proveedor(const QString &nombre)
    {
        return con()
            .Escalar("INSERT INTO Proveedores (nombre, idEmpresa) VALUES (:n, :e) RETURNING idProveedor",
                     {{"n", nombre}, {"e", idEmpresa}})
            .toInt();
    }

    // A payment order written straight into the table (state 1 unless told).
    int Orden(int nro, const char *total, int idTipoGasto = 0, QVariant idProveedor = QVariant(), int idEstado = 1,
              QDate fecha = QDate(2025, 3, 3))
    {
        // No expense is written, even for an approved state. On approval by the engine idTipoGasto
        // picks the expense's amount column: 0 common, 1 extra, 2 fund, 3 others.
        return con()
            .Escalar("INSERT INTO CO_OrdenesDePago (nroOrden, fecha, hora, idConsorcio, idProveedor, nrofactura, "
                     "idTipoGasto, concepto, total, idEstado, idUsuario, idEmpresa) VALUES (:n, :f, '08:00', :c, :p, "
                     "'A-0001', :t, 'Reparación del ascensor', :m, :s, :u, :e) RETURNING idOrden",
                     {{"n", nro},
                      {"f", fecha},
                      {"c", consorcio},
                      {"p", idProveedor},
                      {"t", idTipoGasto},
                      {"m", Dinero(total)},
                      {"s", idEstado},
                      {"u", idUsuario},
                      {"e", idEmpresa}})
            .toInt();
    }

    // A null value also reads as 0, so a null stamp has to be checked with IS NULL in the query.
    int Contar(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toInt(); }

    // Tests that need fewer rights or read-only mode change a copy and leave this one intact.
    ContextoDeTrabajo ctx;
    int consorcio = 0;
    int propietario = 0;
    int unidad = 0;
    // 0 until PagoUnidad makes the debit. GoogleTest builds a new fixture object for each test, so
    // the key does not carry over.
    int debito = 0;
};
