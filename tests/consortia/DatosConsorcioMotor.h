/*
 * Layers consortium data over any database fixture: SetUp fixes the clock and fills the session
 * globals, and the builders insert rows with SQL and return their keys. Unlike a fixture with a
 * ready-made consortium, it creates no rows of its own, so a test chains the calls and passes each
 * key on, from consortium to unit to debit. The free functions turn a line of a unit's account
 * into the payment data the engine takes, and simulate a save whose answer is lost. Debts are
 * negative and payments positive throughout, which explains the sign changes.
 */
#pragma once
// Rows the consortium tests build on: a consortium of the template agency,
// its units with owners, expenses and current-account movements. The engine
// tests use BaseConsorcioMotorBD; the window tests BaseConsorcioBD, which
// also records what the windows show.
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "plataforma/GrabacionUnica.h"

#include <QDate>
#include <functional>
#include <memory>

// `grabar` under `g`, prepared for `contenido`, as a desk sends it when the
// server commits it and the answer is lost: the key is noted uncertain, and
// the editor's next save is tied to that attempt.
inline void GrabarSinRespuesta(Conexion &c, GrabacionUnica &g, const QString &contenido,
                               const std::function<void(GrabacionUnica &)> &grabar)
{
    // The key must be tied to the content before the save starts, because the uncertain attempt is
    // later recognised by it.
    g.Preparar(contenido);
    // The hook stands in for the next commit on this connection, so grabar has to save through c.
    // Calling enviar really commits; returning false afterwards makes the connection treat the
    // commit as unanswered, leaving the rows stored while the caller sees a failure.
    c.EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar()) << "the server commits it";
        return false;
    });
    try {
        grabar(g);
        // Reached only if grabar returned normally, which means that the lost answer did not
        // surface as an exception.
        ADD_FAILURE() << "the answer was not lost";
    } catch (const std::exception &e) {
        // The exception itself is what tells g that the outcome is unknown rather than refused, so
        // it has to be passed on as caught.
        g.NotarFallo(e);
    }
    EXPECT_TRUE(g.Incierta());
}

inline Importe Imp(const char *t)
{
    return Importe::DesdeTexto(QString::fromLatin1(t));
}

// What the payment windows record for a line of a unit's account: the whole
// debt at the line's interest (the total-payment dialog), or an amount of it
// (the partial-payment panel), on `fecha`.
inline DatosPagoUnidad PagoTotalDeLinea(const LineaCuentaUnidad &l, const QDate &fecha)
{
    DatosPagoUnidad d;
    d.idMovimiento = l.idMovimiento;
    d.fecha = fecha;
    // The line holds interest as a negative debt and the payment holds it as a positive amount.
    // With a base of -1000 and interest of -30, intereses becomes 30, total 1000 + 30 = 1030 and
    // deuda -1030. Each step uses the one before, so the order matters.
    d.intereses = -l.intereses;
    d.total = -l.baseCalIntereses + d.intereses;
    d.deuda = -d.total;
    return d;
}
inline DatosPagoUnidad PagoParcialDeLinea(const LineaCuentaUnidad &l, const QDate &fecha, const Importe &monto)
{
    DatosPagoUnidad d;
    d.idMovimiento = l.idMovimiento;
    d.fecha = fecha;
    // The debt is the whole line, whatever part is paid: a base of -1000 with interest of -30
    // gives -1030 even when monto is 400. The interest is also the line's full interest, not a
    // share in proportion to monto.
    d.deuda = l.baseCalIntereses + l.intereses;
    d.intereses = -l.intereses;
    d.total = monto;
    // Carries the last payment the line was read with, which ties this payment to the state of the
    // account the user saw.
    d.idUltimoPago = l.idUltimoPago;
    return d;
}

// Over any database fixture `Base` (BaseProyectoBD, or one of another
// subsystem's fixtures that builds on it).
template <class Base>
class ConDatosDeConsorcio : public Base
{
protected:
    // The members of Base are reached through this-> because Base is a template parameter and its
    // names are not looked up otherwise.
    void SetUp() override
    {
        Base::SetUp();
        // Base may have failed or skipped without throwing; idEmpresa could not be relied on
        // below.
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        // Payments and interest depend on the day. On 05/03/2025 a debit due on 10/02 is overdue
        // and one due on 10/03 is not.
        Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        UsuarioActual.permiteAlta = true;
        UsuarioActual.permiteModificacion = true;
        UsuarioActual.permiteBaja = true;
        UsuarioActual.idGrupo = 1;
        SoloLectura = false;
        // Starts from default parameters, so a test that needs a setting changes it after SetUp.
        ParametrosEmpresa = TParametros();
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = this->idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        // The same country, province and locality that Consorcio writes on its rows.
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
    }
    // The clock and the parameters are globals that outlive the fixture object, so they are reset
    // here before the base closes.
    void TearDown() override
    {
        Reloj::Fijar(QDateTime());
        ParametrosEmpresa = TParametros();
        Base::TearDown();
    }

    // Describes a consortium by its differences from a usual one: a test changes the fields it
    // cares about and leaves the rest. The percentages are text so that Dinero converts them
    // exactly, without passing through floating point.
    struct DatosDeConsorcio {
        QString nombre = QStringLiteral("Edificio Rivadavia");
        const char *interesVto = "3";
        int primerVto = 10;
        // Turns the second due date on or off; interesVto2 and segundoVto are stored in either
        // case.
        bool aplicaVto2 = false;
        const char *interesVto2 = "5";
        int segundoVto = 15;
        bool porDia = false;
        // Left unset it is stored as null, which is distinct from an explicit 0 or 1.
        QVariant generarCodBarra;
    };

    int Consorcio() { return Consorcio(DatosDeConsorcio()); }
    int Consorcio(const DatosDeConsorcio &d)
    {
        return this->con()
            .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, interesVto,"
                     " primerVto, aplicaVto2, interesVto2, segundoVto, calcularInteresPorDia, decimalesCoef,"
                     " generarCodBarra, plantillaNotas, idEmpresa) VALUES (:n, 'Rivadavia 1200', 1, 1, 73, :i, :p,"
                     " :a, :i2, :s, :d, 2, :g, 'Notas del consorcio', :e) RETURNING idConsorcio",
                     {{"n", d.nombre},
                      {"i", Dinero(d.interesVto)},
                      {"p", d.primerVto},
                      {"a", d.aplicaVto2 ? 1 : 0},
                      {"i2", Dinero(d.interesVto2)},
                      {"s", d.segundoVto},
                      {"d", d.porDia ? 1 : 0},
                      {"g", d.generarCodBarra},
                      {"e", this->idEmpresa}})
            .toInt();
    }

    // Unlike the consortium, the owner is not created here: idPropietario must be the key of an
    // existing person.
    int Unidad(int idConsorcio, int numero, const QString &ubicacion, int idPropietario, const char *coeficiente)
    {
        return this->con()
            .Escalar("INSERT INTO CO_UnidadFuncional (idConsorcio, numero, ubicacion, idPropietario, coeficiente,"
                     " idEmpresa) VALUES (:c, :n, :u, :p, :k, :e) RETURNING idUnidadFuncional",
                     {{"c", idConsorcio},
                      {"n", numero},
                      {"u", ubicacion},
                      {"p", idPropietario},
                      {"k", Dinero(coeficiente)},
                      {"e", this->idEmpresa}})
            .toInt();
    }

    // The four amounts start at zero, so an expense has only the parts a test names. The default
    // date lies in February 2025, the month before the fixed clock.
    struct DatosEgreso {
        QDate fecha = QDate(2025, 2, 15);
        QString concepto = QStringLiteral("Limpieza");
        const char *comunes = "0";
        const char *extra = "0";
        const char *fondo = "0";
        const char *otros = "0";
        bool excluido = false;
        bool especificaUFs = false;
    };

    int Egreso(int idConsorcio, const DatosEgreso &d)
    {
        return this->con()
            .Escalar("INSERT INTO CO_Egresos (idConsorcio, fecha, concepto, montoComunes, montoExtra, montoFondo,"
                     " montoOtros, excluido, especificaUFs, idEmpresa) VALUES (:c, :f, :k, :mc, :me, :mf, :mo, :x,"
                     " :u, :e) RETURNING idEgreso",
                     {{"c", idConsorcio},
                      {"f", d.fecha},
                      {"k", d.concepto},
                      {"mc", Dinero(d.comunes)},
                      {"me", Dinero(d.extra)},
                      {"mf", Dinero(d.fondo)},
                      {"mo", Dinero(d.otros)},
                      {"x", d.excluido ? 1 : 0},
                      {"u", d.especificaUFs ? 1 : 0},
                      {"e", this->idEmpresa}})
            .toInt();
    }

    // Assigns a unit its share as an explicit common amount, with a coefficient of 0 and the other
    // parts at zero. The expense's own especificaUFs flag is not changed here; it comes from
    // DatosEgreso.
    void RepartoDeEgreso(int idEgreso, int idUnidad, const char *comunes)
    {
        this->con().Modificar("INSERT INTO CO_Egresos_UnidadFuncional (idEgreso, idUnidadFuncional, coeficiente,"
                        " montoComunes, montoExtra, montoFondo, montoOtros, idEmpresa) VALUES (:g, :u, 0, :c, 0, 0,"
                        " 0, :e)",
                        {{"g", idEgreso}, {"u", idUnidad}, {"c", Dinero(comunes)}, {"e", this->idEmpresa}});
    }

    // A debit of unit `idUnidad` left by a settlement of `mes` 2025 (posted
    // straight into the tables): capital `capital`, due on the 10th of the
    // next month, 3 % a month.
    int DebitoDeUnidad(int idConsorcio, int idUnidad, int mes, const char *capital = "-1000")
    {
        // For mes 2 the due date is 10/03/2025. mes has to be from 1 to 11, since 12 would ask for
        // month 13 and give an invalid date.
        const QDate vto(2025, mes + 1, 10);
        // Each call makes its own settlement, even for the same month, dated nine days before the
        // due date: 01/03/2025 for mes 2. That day also serves as both ends of the expense period,
        // so the period covers a single day.
        const int liq = this->con()
                            .Escalar("INSERT INTO CO_Liquidaciones (fecha, mes, anio, fecInicioGastos, fecFinGastos,"
                                     " primerVto, interesVto, idConsorcio, idEmpresa) VALUES (:f, :m, 2025, :f, :f, :v,"
                                     " :i, :c, :e) RETURNING idLiquidacion",
                                     {{"f", vto.addDays(-9)},
                                      {"m", mes},
                                      {"v", vto},
                                      {"i", Dinero("3")},
                                      {"c", idConsorcio},
                                      {"e", this->idEmpresa}})
                            .toInt();
        // The three amounts take the same capital, so the debit includes no earlier mora and
        // interest is worked out on all of it. The capital is negative because it is owed: "-1000"
        // is a debt of 1000.
        return this->con()
            .Escalar("INSERT INTO CO_Movimientos (idUnidadFuncional, idLiquidacion, fecha, concepto, monto,"
                     " montoSinMora, montoCalculoInteres, primerVto, interes, idEmpresa) VALUES (:u, :l, :f,"
                     " :k, :m, :m, :m, :v, :i, :e) RETURNING idMovimiento",
                     {{"u", idUnidad},
                      {"l", liq},
                      {"f", vto.addDays(-9)},
                      {"k", QStringLiteral("Liquidación %1 de 2025").arg(mes)},
                      {"m", Dinero(capital)},
                      {"v", vto},
                      {"i", Dinero("3")},
                      {"e", this->idEmpresa}})
            .toInt();
    }

    // Dated 20/02/2025, before the fixed clock, and tied to both a consortium and a unit. The key
    // of the rental is -1, as the movement belongs to none.
    int MovimientoCtaCte(int idPersona, int idConsorcio, int idUnidad, const char *tipo, const char *monto)
    {
        return this->con()
            .Escalar("INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, idConsorcio, idUnidadFuncional,"
                     " fecha, concepto, monto, idMoneda, idEmpresa) VALUES (:t, :p, -1, :c, :u, :f,"
                     " 'saldo a favor por pago consorcio', :m, 1, :e) RETURNING idMovimiento",
                     {{"t", QString::fromLatin1(tipo)},
                      {"p", idPersona},
                      {"c", idConsorcio},
                      {"u", idUnidad},
                      {"f", QDate(2025, 2, 20)},
                      {"m", Dinero(monto)},
                      {"e", this->idEmpresa}})
            .toInt();
    }

    // Also used to read a single integer column; a null there comes back as 0.
    int Contar(const QString &sql, const Parametros &p = {}) { return this->con().Escalar(sql, p).toInt(); }
};

using BaseConsorcioMotorBD = ConDatosDeConsorcio<BaseProyectoBD>;
