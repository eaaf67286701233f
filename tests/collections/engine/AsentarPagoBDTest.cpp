// Posting a tenant payment on both engines: one transaction for header,
// lines, counter, credit movement, marks and the contract's end; a failure
// at any step leaves nothing and the same figures post whole on a retry; the
// same month is never posted twice, not even by two desks at once; a killed
// process leaves either the whole payment or none of it.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <csignal>
#include <functional>
#include <vector>
#include <mutex>

using Paso = TFDMPagoAlquiler::PasoAsiento;

class AsentarPagoBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
    }

    // A contract of `meses` months from `inicio` of 1000 a month whose months
    // before the last one are paid in one range; the last month carries a
    // contract expense, a programmed concept and an advance.
    int ContratoEnSuUltimoMes(const QDate &inicio, int meses = 24)
    {
        DatosContrato d;
        d.fecha = inicio;
        d.duracion = meses;
        d.fechaPrimerVto = QDate(inicio.year(), inicio.month(), 10);
        d.monto = "1000";
        DatosInmueble di;
        di.codigo = QString("U%1").arg(++m_inmuebles);
        di.idEstado = 3; // rented
        const int a = ContratoCompleto(d, di);
        const QDate ultimo = inicio.addMonths(meses - 1);
        const int hastaNro = inicio.addMonths(meses).day() == 1 ? meses - 1 : meses;
        const QDate hasta = QDate(ultimo.year(), ultimo.month(), 1).addMonths(hastaNro == meses ? 0 : -1);
        DatosPago p;
        p.nroPago = 1;
        p.nroPagoHasta = hastaNro;
        p.mes = inicio.month();
        p.anio = inicio.year();
        p.mesHasta = hasta.month();
        p.anioHasta = hasta.year();
        p.fecha = hasta;
        p.fechaProxVto = QDate(hasta.year(), hasta.month(), 10).addMonths(1);
        PagoCompleto(a, p);
        const QDate mesFinal = hasta.addMonths(1);
        GastoDeContrato(a, "Informe", "20", hastaNro + 1);
        Concepto(a, "Reparación", "80", mesFinal.month(), mesFinal.year());
        Adelanto(a, "100", mesFinal.month(), mesFinal.year());
        return a;
    }

    static TFDMPagoAlquiler::DatosAsiento Datos(const TFDMPagoAlquiler::PropuestaDePago &p,
                                                const Importe &credito = Importe())
    {
        return DatosDeAsiento(p, credito);
    }

    // 1000 a month from January 1, 2024, due on the 10th.
    int ContratoDeEnero()
    {
        DatosContrato dc;
        dc.fecha = QDate(2024, 1, 1);
        dc.fechaPrimerVto = QDate(2024, 1, 10);
        dc.monto = "1000";
        return ContratoCompleto(dc);
    }

    int Contador() { return con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(); }

    int Inquilino(int idAlquiler)
    {
        return con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    }

    void SaldoAFavor(int idPersona, const char *monto)
    {
        MovimientoCtaCte m;
        m.tipo = 'E';
        m.idPersona = idPersona;
        m.fecha = QDate(2020, 1, 1);
        m.concepto = "Saldo inicial";
        m.monto = I(monto);
        m.generarNroRecibo = false;
        ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()).isEmpty());
    }

    int m_inmuebles = 0;

    // Everything a posting writes, as one comparable text.
    QString Estado(int idAlquiler, Conexion *c = nullptr)
    {
        Conexion &b = c ? *c : con();
        const Parametros p{{"a", idAlquiler}};
        QStringList s;
        for (const char *sql :
             {"SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a",
              "SELECT COUNT(*) FROM PagosAlquilerDet D JOIN PagosAlquilerEnc E ON E.idPago = D.idPagoAlquiler "
              "WHERE E.idAlquiler = :a",
              "SELECT COUNT(*) FROM MovimientosCtaCte WHERE idPersona = (SELECT idInquilino FROM Alquileres "
              "WHERE idAlquiler = :a)",
              "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE idAlquiler = :a AND idPagoCobrado IS NOT NULL",
              "SELECT COUNT(*) FROM ConceptosProgramadosInquilinos WHERE idAlquiler = :a AND idPagoAplicado IS NOT NULL",
              "SELECT COUNT(*) FROM AdelantosAlquiler WHERE idAlquiler = :a AND idPagoAplicado IS NOT NULL",
              "SELECT activo FROM Alquileres WHERE idAlquiler = :a",
              "SELECT I.idEstado FROM Inmuebles I JOIN Alquileres A ON A.idInmueble = I.idInmueble "
              "WHERE A.idAlquiler = :a"})
            s << b.Escalar(sql, p).toString();
        s << b.Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toString();
        return s.join(' ');
    }
};

// The last month of a contract: a start on the 15th stores it as payment 25
// (one more than the months of the contract), a start on the 1st as 24; the
// payment ends the contract and frees the property in the same transaction,
// marks every source once, takes the agency's next number and shows the
// number that was stored.
TEST_F(AsentarPagoBD, ElUltimoMesTerminaElContrato)
{
    struct Caso {
        QDate inicio;
        int nroGuardado;
        int mes;
        int anio;
    };
    for (const Caso &c : {Caso{QDate(2024, 1, 15), 25, 1, 2026}, Caso{QDate(2024, 1, 1), 24, 12, 2025}}) {
        SCOPED_TRACE(c.inicio.toString(Qt::ISODate).toStdString());
        const int idAlquiler = ContratoEnSuUltimoMes(c.inicio);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(c.anio, c.mes, 5));
        EXPECT_EQ(p.mes, c.mes);
        EXPECT_EQ(p.anio, c.anio);
        const int antes = Contador();

        TFDMPagoAlquiler::ResultadoAsiento r;
        try {
            r = dm.AsentarPago(Datos(p), UnaClave());
        } catch (const ErrorVardelia &e) {
            FAIL() << e.TextoCompleto().toStdString();
        }

        EXPECT_TRUE(r.contratoFinalizado);
        EXPECT_FALSE(r.rescisionEfectivizada);
        EXPECT_EQ(r.numRecibo, QString("0003-%1").arg(antes + 1, 8, 10, QChar('0')));
        EXPECT_EQ(Contador(), antes + 1);
        EXPECT_EQ(con().Escalar("SELECT nroPago FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}).toInt(),
                  c.nroGuardado);
        EXPECT_EQ(Estado(idAlquiler).section(' ', 3, 7), QString("1 1 1 0 1")); // marks, inactive, available
        EXPECT_FALSE(a.activo);
    }
}

// A range never runs past the contract's last payment, whatever the caller
// hands in: a contract of 24 months from January 1, 2024 ends with payment
// 24 (December 2025). January 2024 to payment 25 is refused whole; to 24 it
// is posted, 24 months of 1000, and ends the contract.
TEST_F(AsentarPagoBD, UnRangoTerminaEnElUltimoPagoDelContrato)
{
    const int idAlquiler = ContratoDeEnero();
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    const QString antes = Estado(idAlquiler);
    for (const int hasta : {25, 24}) {
        SCOPED_TRACE(hasta);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
        ASSERT_EQ(p.nroPago, 1);
        dm.ArmarLineasDelPeriodo(p.nroPago, p.mes, p.anio, hasta);
        TFDMPagoAlquiler::DatosAsiento d = Datos(p);
        const QDate ultimo = QDate(2024, 1, 1).addMonths(hasta - 1);
        d.multiple = true;
        d.nroPagoHasta = hasta;
        d.mesHasta = ultimo.month();
        d.anioHasta = ultimo.year();
        d.total = dm.CalcularTotales(p.nroPago, hasta, Importe());
        EXPECT_EQ(d.total, I(std::to_string(1000 * hasta).c_str()));
        if (hasta == 25) {
            try {
                dm.AsentarPago(d, UnaClave());
                ADD_FAILURE() << "stored";
            } catch (const ErrorVardelia &e) {
                EXPECT_TRUE(e.Mensaje().contains("- No puede indicar un mes de pago mayor a la duración del contrato."))
                    << e.what();
            }
            EXPECT_EQ(Estado(idAlquiler), antes);
            continue;
        }
        const TFDMPagoAlquiler::ResultadoAsiento r = dm.AsentarPago(d, UnaClave());
        EXPECT_TRUE(r.contratoFinalizado);
        EXPECT_EQ(con().Escalar("SELECT nroPagoHasta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}).toInt(),
                  24);
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}), I("24000"));
    }
}

// The credit of the tenant's own account pays part of the month: one exit
// movement linked to the payment with the payment's own number (the counter
// moves once) and the balance used up. A contract invoiced electronically
// gets no number and moves no counter. More credit than the person has is
// refused whole.
TEST_F(AsentarPagoBD, CreditoDelInquilinoYFacturaElectronica)
{
    const int idAlquiler = ContratoDeEnero();
    const int inquilino = Inquilino(idAlquiler);
    SaldoAFavor(inquilino, "200");
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);

    {
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
        p.total = dm.CalcularTotales(1, 0, I("300"));
        const QString antes = Estado(idAlquiler);
        EXPECT_THROW(dm.AsentarPago(Datos(p, I("300")), UnaClave()), ErrorVardelia);
        EXPECT_EQ(Estado(idAlquiler), antes);

        p.total = dm.CalcularTotales(1, 0, I("200"));
        EXPECT_EQ(p.total, I("800"));
        const TFDMPagoAlquiler::ResultadoAsiento r = dm.AsentarPago(Datos(p, I("200")), UnaClave());
        EXPECT_EQ(r.numRecibo, QString("0003-00000042"));
        EXPECT_EQ(Contador(), 42);
        QSqlQuery q = con().Ejecutar("SELECT tipo, monto, nroRecibo FROM MovimientosCtaCte WHERE idPagoAlquiler = :p",
                                     {{"p", r.idPago}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString("S"));
        EXPECT_EQ(LeerImporte(q.value(1)), I("200"));
        EXPECT_EQ(q.value(2).toString(), r.numRecibo);
        EXPECT_FALSE(q.next());
        EXPECT_TRUE(SaldoCtaCtePersona(con(), ContextoDeTrabajo::Actual(), inquilino).EsCero());
        EXPECT_EQ(ImporteSQL("SELECT saldoUsadoCtaCte FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}),
                  I("200"));
    }

    con().Modificar("UPDATE Alquileres SET FacturacionElectronicaInq = 1 WHERE idAlquiler = :a", {{"a", idAlquiler}});
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::ResultadoAsiento r = dm.AsentarPago(Datos(dm.ProponerPagoNuevo(QDate(2024, 2, 5))), UnaClave());
    EXPECT_TRUE(r.numRecibo.isEmpty());
    EXPECT_TRUE(con().Escalar("SELECT numRecibo FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}).isNull());
    EXPECT_EQ(Contador(), 42);
}

// A failure after any step of the posting leaves the database as it was
// (header, lines, movement, counter, marks, contract end); the window's
// figures stay pending and the next attempt stores the whole payment once.
TEST_F(AsentarPagoBD, UnaFallaEnCualquierPasoNoDejaNada)
{
    const int idAlquiler = ContratoEnSuUltimoMes(QDate(2024, 1, 15));
    SaldoAFavor(Inquilino(idAlquiler), "50");
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2026, 1, 5));
    p.total = dm.CalcularTotales(p.nroPago, 0, I("50"));
    const int lineas = dm.qPagoDet.CantidadFilas();
    const QString antes = Estado(idAlquiler);

    for (Paso fallo : {Paso::ContratoBloqueado, Paso::NumeroTomado, Paso::EncabezadoGrabado, Paso::LineasGrabadas,
                       Paso::ComprobantesGrabados, Paso::CreditoUsado, Paso::ContadorAvanzado, Paso::GastosMarcados,
                       Paso::ConceptosMarcados, Paso::AdelantosMarcados, Paso::ContratoFinalizado}) {
        SCOPED_TRACE(int(fallo));
        dm.GanchoAsiento = [fallo](Paso paso) {
            if (paso == fallo)
                throw ErrorBaseDatos("Falla de prueba");
        };
        EXPECT_THROW(dm.AsentarPago(Datos(p, I("50")), UnaClave()), ErrorBaseDatos);
        EXPECT_EQ(Estado(idAlquiler), antes);
        EXPECT_TRUE(a.activo);
        EXPECT_TRUE(dm.EncabezadoNuevo());
        EXPECT_EQ(dm.qPagoDet.CantidadFilas(), lineas);
    }

    dm.GanchoAsiento = nullptr;
    const TFDMPagoAlquiler::ResultadoAsiento r = dm.AsentarPago(Datos(p, I("50")), UnaClave());
    EXPECT_EQ(r.numRecibo, QString("0003-00000042"));
    EXPECT_TRUE(r.contratoFinalizado);
    EXPECT_EQ(Estado(idAlquiler), QString("2 %1 2 1 1 1 0 1 42").arg(lineas));
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}), p.total);
}

// "Nuevo Pago" hands the posting's datasets whole, less what the posting
// fills in itself (FilasAGrabar with CamposQueLlenaElAsiento): a posting
// that failed at any step leaves that content as it was (the same payment
// sent again is the same content), while each figure typed into the
// header, the amount received, the late fee, the observations and whether
// it was deposited, changes it.
TEST_F(AsentarPagoBD, LoQueEntregaNuevoPagoEsLoQueSeAsienta)
{
    const int idAlquiler = ContratoEnSuUltimoMes(QDate(2024, 1, 15));
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2026, 1, 5));
    const auto contenido = [&] {
        return ContenidoDe(FilasAGrabar{dm.qPagoEnc, TFDMPagoAlquiler::CamposQueLlenaElAsiento()},
                           FilasAGrabar{dm.qPagoDet, {QStringLiteral("idPagoAlquiler")}},
                           FilasAGrabar{dm.qComprobantes, {QStringLiteral("idPagoAlquiler")}});
    };
    const QString antes = contenido();
    for (Paso fallo : {Paso::NumeroTomado, Paso::EncabezadoGrabado, Paso::LineasGrabadas, Paso::ContratoFinalizado}) {
        SCOPED_TRACE(int(fallo));
        dm.GanchoAsiento = [fallo](Paso paso) {
            if (paso == fallo)
                throw ErrorBaseDatos("Falla de prueba");
        };
        EXPECT_THROW(dm.AsentarPago(Datos(p), UnaClave()), ErrorBaseDatos);
        EXPECT_EQ(contenido(), antes);
    }
    dm.GanchoAsiento = nullptr;

    const std::vector<std::pair<const char *, std::function<void()>>> cambios = {
        {"importe recibido", [&] { dm.qPagoEnc.SetValor("aCuenta", Dinero(p.total - I("1"))); }},
        {"mora", [&] { dm.SetMontoMora(I("15")); }},
        {"observaciones", [&] { dm.SetObs(QStringLiteral("Pagó en efectivo")); }},
        {"depositado", [&] { dm.qPagoEnc.SetValor("depositadoEnBanco", true); }},
    };
    for (const auto &[que, cambiar] : cambios) {
        const QVariantList valores = dm.qPagoEnc.ValoresEn(dm.qPagoEnc.FilaActual());
        cambiar();
        EXPECT_NE(contenido(), antes) << que;
        for (int i = 0; i < valores.size(); ++i)
            dm.qPagoEnc.SetValor(dm.qPagoEnc.NombreCampo(i), valores.at(i));
        ASSERT_EQ(contenido(), antes) << que;
    }
}

// Two windows that composed the same month: the second posting is refused
// with the entry's own message, stores nothing and takes no number.
TEST_F(AsentarPagoBD, ElMismoMesDosVecesSeRechaza)
{
    DatosContrato dc;
    dc.fecha = QDate(2024, 1, 1);
    dc.fechaPrimerVto = QDate(2024, 1, 10);
    const int idAlquiler = ContratoCompleto(dc);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler uno(ContextoDeTrabajo::Actual(), &con()), otro(ContextoDeTrabajo::Actual(), &con());
    uno.SetAlquiler(&a);
    otro.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p1 = uno.ProponerPagoNuevo(QDate(2024, 1, 5));
    const TFDMPagoAlquiler::PropuestaDePago p2 = otro.ProponerPagoNuevo(QDate(2024, 1, 6));
    uno.AsentarPago(Datos(p1), UnaClave());
    const QString antes = Estado(idAlquiler);
    try {
        otro.AsentarPago(Datos(p2), UnaClave());
        ADD_FAILURE() << "se asentó el mismo mes dos veces";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.TextoCompleto().contains("previamente generado")) << e.TextoCompleto().toStdString();
    }
    EXPECT_EQ(Estado(idAlquiler), antes);
}

// A new payment's month lies inside the contract, whatever the caller hands
// in: on a contract of 24 months from January 8, 2027 (its last month
// January 2029) the first payment with its year changed to 2031, or to 2026,
// is refused whole; the short payment 25 of January 2029, the contract's
// last month, is posted.
TEST_F(AsentarPagoBD, ElMesDelPagoEstaDentroDelContrato)
{
    DatosContrato dc;
    dc.fecha = QDate(2027, 1, 8);
    dc.fechaPrimerVto = QDate(2027, 1, 10);
    dc.monto = "1000";
    const int idAlquiler = ContratoCompleto(dc);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    const QString antes = Estado(idAlquiler);
    for (const int anio : {2031, 2026}) {
        SCOPED_TRACE(anio);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2027, 1, 9));
        ASSERT_EQ(p.nroPago, 1);
        TFDMPagoAlquiler::DatosAsiento d = Datos(p);
        d.anio = anio;
        try {
            dm.AsentarPago(d, UnaClave());
            ADD_FAILURE() << "stored";
        } catch (const ErrorVardelia &e) {
            EXPECT_TRUE(e.Mensaje().contains(anio == 2031 ? "posterior al último mes del contrato (Enero de 2029)"
                                                          : "anterior al comienzo del contrato (Enero de 2027)"))
                << e.TextoCompleto().toStdString();
        }
        EXPECT_EQ(Estado(idAlquiler), antes);
    }

    const int otro = ContratoEnSuUltimoMes(QDate(2027, 1, 8));
    TAlquiler b(&con(), idEmpresa);
    b.Cargar(otro);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&b);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2029, 1, 5));
    EXPECT_EQ(p.mes, 1);
    EXPECT_EQ(p.anio, 2029);
    try {
        const TFDMPagoAlquiler::ResultadoAsiento r = dm.AsentarPago(Datos(p), UnaClave());
        EXPECT_EQ(con().Escalar("SELECT nroPago FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}).toInt(), 25);
    } catch (const ErrorVardelia &e) {
        FAIL() << e.TextoCompleto().toStdString();
    }
}

// A change of a stored payment keeps its number and what was received, takes
// no number, and releases the sources of the lines it no longer charges; a
// payment inside a cash closing is not changed.
TEST_F(AsentarPagoBD, ModificarConservaNumeroYLoRecibido)
{
    const int idAlquiler = ContratoDeEnero();
    const int idConcepto = Concepto(idAlquiler, "Reparación", "80", 1, 2024);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
    dm.qPagoEnc.SetValor("aCuenta", QVariant::fromValue(I("1000")));
    const int idPago = dm.AsentarPago(Datos(p), UnaClave()).idPago;
    ASSERT_EQ(con().Escalar("SELECT idPagoAplicado FROM ConceptosProgramadosInquilinos WHERE idConcepto = :c",
                            {{"c", idConcepto}})
                  .toInt(),
              idPago);

    TFDMPagoAlquiler m(ContextoDeTrabajo::Actual(), &con());
    m.SetAlquiler(&a);
    m.SetModo('M');
    m.AbrirEncabezado(idPago);
    m.AbrirDetalle(idPago);
    m.PrepararRegistro('M', m.qPagoEnc);
    ASSERT_TRUE(m.qPagoDet.Localizar("descripcion", "Reparación"));
    m.BorrarLinea('M');
    TFDMPagoAlquiler::DatosAsiento d = Datos(p);
    d.modo = 'M';
    d.total = m.CalcularTotales(1, 0, Importe());
    EXPECT_EQ(d.total, I("1000"));
    const TFDMPagoAlquiler::ResultadoAsiento r = m.AsentarPago(d, UnaClave());
    EXPECT_EQ(r.idPago, idPago);
    EXPECT_EQ(r.numRecibo, QString("0003-00000042"));
    EXPECT_EQ(Contador(), 42);
    EXPECT_EQ(ImporteSQL("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), I("1000"));
    EXPECT_TRUE(con()
                    .Escalar("SELECT idPagoAplicado FROM ConceptosProgramadosInquilinos WHERE idConcepto = :c",
                             {{"c", idConcepto}})
                    .isNull());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc").toInt(), 1);

    con().Modificar("UPDATE PagosAlquilerEnc SET idCierre = 7 WHERE idPago = :p", {{"p", idPago}});
    EXPECT_TRUE(MotivoParaNoModificarPago(con(), ContextoDeTrabajo::Actual(), idPago).contains("caja cerrada"));
    TFDMPagoAlquiler cerrado(ContextoDeTrabajo::Actual(), &con());
    cerrado.SetAlquiler(&a);
    cerrado.SetModo('M');
    cerrado.AbrirEncabezado(idPago);
    cerrado.AbrirDetalle(idPago);
    cerrado.PrepararRegistro('M', cerrado.qPagoEnc);
    EXPECT_THROW(cerrado.AsentarPago(d, UnaClave()), ErrorVardelia);
}

// Two desks post the same month of one contract at the same moment: one
// payment and one number; the other is refused (on PostgreSQL the contract
// row lock makes the second wait and see the first's payment).
TEST_F(AsentarPagoBD, DosEscritoriosElMismoMes)
{
    DatosContrato dc;
    dc.fecha = QDate(2024, 1, 1);
    dc.fechaPrimerVto = QDate(2024, 1, 10);
    const int idAlquiler = ContratoCompleto(dc);
    std::mutex guarda;
    QList<TFDMPagoAlquiler::ResultadoAsiento> hechos;
    // A desk that has marked its advances holds the contract until the other
    // one waits for it (or has got there too, or ended), so that without the
    // lock both would post.
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    const auto cruce = carrera.ALaVez(QStringLiteral("escritorio"), [&](int, Conexion &c, const auto &largar) {
        TAlquiler a(&c, idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
        dm.GanchoAsiento = [&](Paso paso) {
            if (paso == Paso::AdelantosMarcados)
                carrera.Cruzar();
        };
        largar();
        const auto r = dm.AsentarPago(Datos(p), UnaClave());
        std::lock_guard<std::mutex> l(guarda);
        hechos << r;
    });
    const QStringList &rechazos = cruce.errores;
    EXPECT_GE(cruce.cruces, 1) << "one desk posted before the other got to the contract: no race";

    ASSERT_EQ(hechos.size(), 1) << rechazos.join('\n').toStdString();
    ASSERT_EQ(rechazos.size(), 1);
    if (EsPostgres())
        EXPECT_TRUE(rechazos[0].contains("previamente generado")) << rechazos[0].toStdString();
    EXPECT_EQ(hechos[0].numRecibo, QString("0003-00000042"));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc").toInt(), 1);
    EXPECT_EQ(Contador(), 42);
}

// A process killed in the middle of a posting (header and lines written,
// nothing marked yet): the database reopened holds none of it, the counter
// where it was, and the same payment posts whole afterwards.
TEST_F(AsentarPagoBD, UnProcesoMuertoAMitadDelAsientoNoDejaNada)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const int idAlquiler = ContratoEnSuUltimoMes(QDate(2024, 1, 15));
    const QString antes = Estado(idAlquiler);
    const auto asentarEnOtroProceso = [&] {
        Conexion c(QStringLiteral("procesoQueMuere"));
        c.Abrir(Perfil(), UsuarioPg());
        TAlquiler a(&c, idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
        dm.SetAlquiler(&a);
        dm.GanchoAsiento = [](Paso paso) {
            if (paso == Paso::ContadorAvanzado)
                std::raise(SIGKILL);
        };
        dm.AsentarPago(Datos(dm.ProponerPagoNuevo(QDate(2026, 1, 5))), UnaClave());
        std::_Exit(0);
    };
    EXPECT_EXIT(asentarEnOtroProceso(), ::testing::KilledBySignal(SIGKILL), "");

    Conexion reabierta(QStringLiteral("reabierta"));
    reabierta.Abrir(Perfil(), UsuarioPg());
    EXPECT_EQ(Estado(idAlquiler, &reabierta), antes);
    TAlquiler a(&reabierta, idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &reabierta);
    dm.SetAlquiler(&a);
    const auto r = dm.AsentarPago(Datos(dm.ProponerPagoNuevo(QDate(2026, 1, 5))), UnaClave());
    EXPECT_EQ(r.numRecibo, QString("0003-00000042"));
    EXPECT_EQ(Estado(idAlquiler, &reabierta).section(' ', 0, 0), QString("2"));
}

// What the payment entry hands over is checked again on the payment's own
// figures when it is stored: a total other than the sum of the month's rent
// and lines, by a cent or by less, a credit above what the month asks
// without it (January asks 1 000 + 300 of expenses; the tenant has 5 000 of
// credit) or below zero, an amount received above the total or of zero, are
// refused with nothing written; an amount received typed with two decimals
// that is the total at cents is stored as the total itself.
TEST_F(AsentarPagoBD, ElAsientoRevisaCreditoEImporteRecibido)
{
    const int idAlquiler = ContratoDeEnero();
    GastoFijo(idAlquiler, {});
    SaldoAFavor(Inquilino(idAlquiler), "5000");
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    struct Caso {
        const char *credito;
        const char *recibido; // nullptr: the total the engine proposes
        const char *motivo;
        const char *otroTotal = nullptr; // the total handed in, when not the engine's
    };
    const Caso casos[] = {
        {"0", nullptr, "- El total del pago (1.300,0100) no es la suma de sus conceptos: 1.300,0000", "1300.01"},
        {"0", nullptr, "- El total del pago (1.299,9999) no es la suma de sus conceptos: 1.300,0000", "1299.9999"},
        {"1500", nullptr, "- El saldo a favor usado no puede superar el total del pago: 1.300,00"},
        {"-10", nullptr, "- El saldo a favor usado no puede ser negativo."},
        {"0", "1300.01", "- El pago a cuenta debe ser menor o igual a: 1.300,00"},
        {"0", "0", "- El pago a cuenta debe ser mayor a cero"},
    };
    const QString antes = Estado(idAlquiler);
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.credito) + " " + (c.recibido ? c.recibido : "total") + " " +
                     (c.otroTotal ? c.otroTotal : ""));
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
        p.total = dm.CalcularTotales(p.nroPago, 0, I(c.credito));
        if (c.recibido)
            dm.qPagoEnc.SetValor("aCuenta", Dinero(c.recibido));
        if (c.otroTotal)
            p.total = I(c.otroTotal);
        try {
            dm.AsentarPago(Datos(p, I(c.credito)), UnaClave());
            ADD_FAILURE() << "stored";
        } catch (const ErrorVardelia &e) {
            EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(c.motivo))) << e.what();
        }
        EXPECT_EQ(Estado(idAlquiler), antes);
    }

    // A line of -0,0013 leaves a total of 1 299,9987, shown as 1 300,00: the
    // 1 300,00 typed is stored as the total, neither above it nor short of it.
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
    dm.AgregarLineaNoTrasladable("Redondeo", I("-0.0013"), false);
    p.total = dm.CalcularTotales(p.nroPago, 0, Importe());
    ASSERT_EQ(p.total, I("1299.9987"));
    dm.qPagoEnc.SetValor("aCuenta", Dinero("1300"));
    const TFDMPagoAlquiler::ResultadoAsiento r = dm.AsentarPago(Datos(p), UnaClave());
    EXPECT_EQ(ImporteSQL("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", r.idPago}}),
              I("1299.9987"));
}
