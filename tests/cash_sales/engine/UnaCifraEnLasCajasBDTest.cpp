// One figure has one value in the cash books, on both engines: tenant
// payments stored with a fraction of a cent (a range from September 15 with
// a rent step in its fourth month, 364 301,0652 stored and 364 301,07
// charged; a capped range from May 16; a month from November 15) and their
// owner settlements are read by the general cash in the cents each payment
// and settlement shows, its totals are the sums of those rows, "Caja
// Alquileres" counts the same money alike, and a closing stores the totals
// the window showed.
#include "owners/RangosYSusMeses.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "collections/rules/ReglasDeCobro.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"

#include <QSqlQuery>

namespace {

class UnaCifraEnLasCajasBD : public BaseRangosBD
{
protected:
    void SetUp() override
    {
        BaseRangosBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        m_parametros = ParametrosEmpresa;
        idUsuario = con()
                        .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                 "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                 {{"e", idEmpresa}})
                        .toInt();
    }
    void TearDown() override
    {
        ParametrosEmpresa = m_parametros;
        Reloj::Fijar(QDateTime());
        BaseRangosBD::TearDown();
    }

    int Contrato(const QString &codigo, const QDate &inicio, const char *tope, int escalon)
    {
        const CasoDeRango c{"", inicio, 12, 0, false, tope, escalon, 0, {}, 0, 1, 1, "", "", "", 0, "0.2"};
        return ContratoDelCaso(codigo, c);
    }

    Importe Guardado(const QString &sql, int id) { return LeerImporte(Valor(sql, {{"id", id}})); }

    TParametros m_parametros;
    int idUsuario = 0;
};

TEST_F(UnaCifraEnLasCajasBD, LaCajaGeneralLeeCadaPagoEnSusCentavos)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    ParametrosEmpresa.activarCalculosAjusteDePrecios = true;
    const QDate inicioCaja(2026, 5, 1);
    Reloj::Fijar(QDateTime(inicioCaja, QTime(9, 0)));
    // Closing 0 starts the cash.
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, inicioCaja, "09:00", UnaClave());

    // Each paid on the 5th of its first month. A capped "Local" from May 16,
    // 2026, months 1 to 3: 251 612,90; three ranges of months 1 to 4 from
    // September 15, rent 120 000 from month 4: 364 301,07 each; a month from
    // November 15 alone: 53 333,33.
    QList<int> pagos;
    Reloj::Fijar(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
    pagos << CobrarVariosMeses(Contrato("CT", QDate(2026, 5, 16), "90000", 0), 3, Reloj::Hoy());
    Reloj::Fijar(QDateTime(QDate(2026, 9, 5), QTime(10, 0)));
    for (int i = 0; i < 3; ++i)
        pagos << CobrarVariosMeses(Contrato(QString("R%1").arg(i), QDate(2026, 9, 15), "0", 4), 4, Reloj::Hoy());
    Reloj::Fijar(QDateTime(QDate(2026, 11, 5), QTime(10, 0)));
    pagos << CobrarUnMes(Contrato("CP", QDate(2026, 11, 15), "0", 0), Reloj::Hoy());
    const QDate dia(2026, 12, 10);
    Reloj::Fijar(QDateTime(dia, QTime(10, 0)));
    QList<int> liquidaciones;
    for (int p : pagos)
        liquidaciones << Liquidar(p, dia);
    EXPECT_EQ(Guardado("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :id", pagos.at(1)).ATexto(4),
              "364301.0652");

    TFDMCaja caja(nullptr, &con());
    caja.ProcesarMovimientos(ContextoDeTrabajo::Actual(), MovimientosCaja::FiltroMovimientosAbiertos());
    caja.SepararMovimientos();
    const Dataset &filas = *caja.qAllMovimientos;
    ASSERT_EQ(filas.CantidadFilas(), pagos.size() + liquidaciones.size());
    // Each tenant payment is the total its receipts print (the collection
    // rules' cents), each settlement the total its window shows.
    const auto fila = [&filas](int tipo, int id) {
        for (int i = 0; i < filas.CantidadFilas(); ++i)
            if (filas.Valor(i, "TipoMovimeinto").toInt() == tipo && filas.Valor(i, "IdMovimiento").toInt() == id)
                return LeerImporte(filas.Valor(i, "Total"));
        ADD_FAILURE() << "movimiento " << tipo << " " << id << " no listado";
        return Importe();
    };
    for (int p : pagos) {
        CifrasDeUnPago cifras;
        cifras.total = Guardado("SELECT total FROM PagosAlquilerEnc WHERE idPago = :id", p);
        const int contrato = Valor("SELECT idAlquiler FROM PagosAlquilerEnc WHERE idPago = :id", {{"id", p}}).toInt();
        EXPECT_EQ(fila(MovimientosCaja::PagoAlquiler, contrato), CifrasDeUnPagoEnCentavos(cifras).total) << p;
    }
    for (int l : liquidaciones) {
        TLiquidacionPropietario liquidacion(ContextoDeTrabajo::Actual(), &con());
        ASSERT_TRUE(liquidacion.AbrirLiquidacion(l));
        EXPECT_EQ(fila(MovimientosCaja::LiquidacionPropietario, l),
                  -LiquidacionEnCentavosDe(liquidacion.Ingresos(), liquidacion.Egresos()).total)
            << l;
    }
    // 251 612,90 + 3 x 364 301,07 + 53 333,33, and the settlements.
    const Importe ingresos = TotalColumna(*caja.CDS_AllMovs_Entradas, "Total");
    const Importe egresos = TotalColumna(*caja.CDS_AllMovs_Salidas, "Total");
    EXPECT_EQ(ingresos, Importe::DesdeTexto("1397849.44"));

    // "Caja Alquileres" counts the same collections and settlements alike.
    caja.ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), {-1, inicioCaja, dia});
    ASSERT_EQ(caja.qTotalesInq->CantidadFilas(), 1);
    EXPECT_EQ(LeerImporte(caja.qTotalesInq->Valor(0, "Total")), ingresos);
    ASSERT_EQ(caja.qTotalesLiquidacion->CantidadFilas(), 1);
    EXPECT_EQ(LeerImporte(caja.qTotalesLiquidacion->Valor(0, "Total")), ingresos + egresos);

    // The closing stores what the window showed, and its detail adds up to it.
    const CierresCaja::DatosCierre cierre =
        CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 1, dia, "18:00", UnaClave());
    EXPECT_EQ(cierre.totalIngresos, ingresos);
    EXPECT_EQ(cierre.totalEgresos, egresos);
    EXPECT_EQ(cierre.saldo, ingresos + egresos);
    caja.AbrirMovimientosCierre(ContextoDeTrabajo::Actual(), cierre.idCierre);
    EXPECT_EQ(TotalColumna(*caja.CDS_AllMovs_Entradas_Cierre, "Total"), ingresos);
    EXPECT_EQ(TotalColumna(*caja.CDS_AllMovs_Salidas_Cierre, "Total"), egresos);
}

}
