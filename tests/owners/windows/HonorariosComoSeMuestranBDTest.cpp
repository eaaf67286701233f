// The fees of months from November 15 at 5 % (2 666,6667: shown 2 666,67 as
// the owner receipt shows them, 2 666,66 for a payment a previous version
// stored at four decimals) and every total under rows of amounts stored with
// a fraction of a cent, as the windows show them: the
// fee invoice new, in detail and printed (its total in figures and in words
// the sum of its rows), the list of fee invoices and its print, the
// settlement list and an owner's settlement history with its print, the
// settlement editor's rents, and "Honorarios Facturados" of the contract's
// payments after a fee invoice of this version or of a previous one.
#include "owners/HonorariosDelMes.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/prints/ImpresionPagosAlq.h"
#include "collections/windows/PagosAlquiler.h"
#include "owners/prints/ImpresionFactPropFE.h"
#include "owners/windows/FacturacionPropietarioABM.h"
#include "owners/windows/FacturacionPropietarios.h"
#include "owners/windows/HistorialLiquidaciones.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/LiquidacionesPropietarios.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>

namespace {

class HonorariosComoSeMuestranBD : public ConServiciosGrabados<BaseHonorariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseHonorariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SerieAgencia(1, 0);
        // The payments console's entries follow the rights of the group.
        UsuarioActual.idGrupo = 1;
    }

    // The texts a grid shows in its column titled `titulo`, row by row.
    static QStringList Columna(const TDBSortGrid *grilla, const QString &titulo)
    {
        const QAbstractItemModel *m = grilla->model();
        int columna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == titulo)
                columna = c;
        EXPECT_GE(columna, 0) << titulo.toStdString();
        QStringList r;
        for (int f = 0; columna >= 0 && f < m->rowCount(); ++f)
            r << m->data(m->index(f, columna)).toString();
        return r;
    }

    static std::string Unidos(const QStringList &t) { return t.join(" | ").toStdString(); }
};

// Contract CP: November (16 days) settled and December (whole, fees 5 000)
// paid from "Pagarle al Propietario", invoiced now: rows 2 666,67 and
// 5 000,00, total 7 666,67. Contract CA: November paid from "Pagarle al
// Propietario" and invoiced by a previous version, which stored 2 666,6667:
// shown 2 666,66. The list of both: 10 333,33, not the 10 333,3367 stored
// rounded once, 10 333,34.
TEST_F(HonorariosComoSeMuestranBD, LaFacturaDeHonorariosYSuListaSumanSusFilas)
{
    const int cp = Contrato("CP");
    const int noviembre = Cobrar(cp, QDate(2027, 11, 1));
    const int diciembre = Cobrar(cp, QDate(2027, 12, 1));
    const int ca = Contrato("CA");
    const int mesAnterior = Cobrar(ca, QDate(2027, 11, 1));
    ASSERT_GT(Liquidar(noviembre), 0);
    ASSERT_GT(PagarAlPropietario(diciembre), 0);
    const int pagoAnterior = PagarAlPropietario(mesAnterior);
    const int anterior = FacturaDeLaVersionAnterior(ca, pagoAnterior);

    // "Nueva Facturación".
    TFFacturacionPropietarioABM e;
    e.SetConexion(&con());
    e.Inicializar("A", 0);
    e.SetPropietario(propietario);
    ASSERT_TRUE(e.qInmuebles.Localizar("idInmueble", InmuebleDe(cp)));
    EXPECT_EQ(Unidos(Columna(e.DBGRecibos, "Honorarios")), "2.666,67 | 5.000,00");
    EXPECT_EQ(e.LTotal->text().toStdString(), "7.666,67");
    e.AAceptarExecute();
    ASSERT_EQ(e.result(), int(QDialog::Accepted));
    const int factura = e.IdFactura();

    // "Detalles de la Facturación" and its print: the same rows, the total
    // their sum in figures and in words.
    TFFacturacionPropietarioABM d;
    d.SetConexion(&con());
    d.Inicializar("D", factura);
    EXPECT_EQ(Unidos(Columna(d.DBGRecibos, "Honorarios")), "2.666,67 | 5.000,00");
    EXPECT_EQ(d.LTotal->text().toStdString(), "7.666,67");
    const std::unique_ptr<TFImpresionFactPropFE> impresion = d.ArmarImpresion();
    QStringList lineas;
    for (const TFImpresionFactPropFE::Linea &l : impresion->Lineas())
        lineas << FormatearImporte(l.importe, 2);
    EXPECT_EQ(Unidos(lineas), "2.666,67 | 5.000,00");
    const QStringList impreso = impresion->Imprimir().front().Textos();
    EXPECT_TRUE(impreso.contains("7.666,67")) << Unidos(impreso);
    EXPECT_TRUE(impreso.contains(ImporteEnLetras(I("7666.67")))) << Unidos(impreso);

    // The previous version's invoice in detail.
    TFFacturacionPropietarioABM previa;
    previa.SetConexion(&con());
    previa.Inicializar("D", anterior);
    EXPECT_EQ(Unidos(Columna(previa.DBGRecibos, "Honorarios")), "2.666,66");
    EXPECT_EQ(previa.LTotal->text().toStdString(), "2.666,66");
    EXPECT_TRUE(previa.ArmarImpresion()->Imprimir().front().Textos().contains(ImporteEnLetras(I("2666.66"))));

    // "Liquidación de honorarios": newest number first (this version's 901
    // after the previous version's 900), each invoice's total as its detail
    // shows it, and under them their sum; the print lists the same rows.
    TFFacturacionPropietarios lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.qInforme->CantidadFilas(), 2);
    EXPECT_EQ(Unidos(Columna(lista.DBSGInforme, "Total")), "7.666,67 | 2.666,66");
    EXPECT_EQ(lista.lbTotal->text().toStdString(), "10.333,33");
    EXPECT_EQ(lista.lbPromedio->text().toStdString(), "5.166,67");
    TFFacturacionPropietariosImp listado(*lista.qInforme);
    const QStringList listados = listado.Maquetar().front().Textos();
    EXPECT_TRUE(listados.contains("2.666,66")) << Unidos(listados);
    EXPECT_FALSE(listados.contains("2.666,67")) << Unidos(listados);
}

// Two settlements of a month from November 15, each of 50 666,6633 (53 333,33
// as the tenant paid it less 2 666,6667, shown 50 666,66): the lists total
// 101 333,32 under them, not the 101 333,3266 stored rounded once
// (101 333,33).
TEST_F(HonorariosComoSeMuestranBD, LasListasDeLiquidacionesSumanSusFilas)
{
    const int cp = Contrato("CP");
    const int ct = Contrato("CT");
    ASSERT_GT(Liquidar(Cobrar(cp, QDate(2027, 11, 1))), 0);
    ASSERT_GT(Liquidar(Cobrar(ct, QDate(2027, 11, 1))), 0);

    TFLiquidacionesPropietarios todas;
    todas.SetConexion(&con());
    todas.show();
    todas.dtpFechaDesde->setDate(Dia());
    todas.dtpFechaHasta->setDate(Dia());
    todas.AProcesarExecute();
    EXPECT_EQ(Unidos(Columna(todas.DBSGInforme, "Total")), "50.666,66 | 50.666,66");
    EXPECT_EQ(todas.lbTotal->text().toStdString(), "101.333,32");

    TFHistorialLiquidaciones historial;
    historial.SetConexion(&con());
    historial.Inicializar(propietario, "Dueño Pérez", Dia(), Dia());
    EXPECT_EQ(Unidos(Columna(historial.DBGLiquidaciones, "Total")), "50.666,66 | 50.666,66");
    EXPECT_EQ(historial.LTotal->text().toStdString(), "101.333,32");
    const QStringList impreso = historial.ArmarImpresion()->Maquetar().front().Textos();
    EXPECT_TRUE(impreso.contains("101.333,32")) << Unidos(impreso);
}

// The settlement editor's rents show the month's billable commission as its
// owner receipt shows the fees, 2 666,67 (53 333,33 less 50 666,66); its
// detail the same fee row.
TEST_F(HonorariosComoSeMuestranBD, LaComisionDeLaRentaEsLaDelRecibo)
{
    const int cp = Contrato("CP");
    const int noviembre = Cobrar(cp, QDate(2027, 11, 1));
    Reloj::Fijar(QDateTime(Dia(), QTime(10, 0)));

    TFLiquidacionPropABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    v.SetPeriodo({11, 2027, 0, 0});
    v.SeleccionarAlquileres(noviembre);
    ASSERT_EQ(v.qAlquileres.CantidadFilas(), 1);
    EXPECT_EQ(Unidos(Columna(v.DBGAlquileres, "Importe a facturar")), "53.333,33");
    EXPECT_EQ(Unidos(Columna(v.DBGAlquileres, "Comisión facturable")), "2.666,67");
    ASSERT_TRUE(v.GenerarLiquidacion());
    EXPECT_EQ(Unidos(Columna(v.DBGEgresos, "Total")), "2.666,67");
    EXPECT_EQ(v.LEgresos->text().toStdString(), "2.666,67");
}

// "Honorarios Facturados" of the contract's payments says "Sí" after a fee
// invoice, as after one of a previous version; the electronic voucher of
// fees already invoiced is not offered, and there is no voucher to show.
TEST_F(HonorariosComoSeMuestranBD, HonorariosFacturadosTrasLaFacturaDeHonorarios)
{
    const int cp = Contrato("CP");
    const int noviembre = Cobrar(cp, QDate(2027, 11, 1));
    const int ca = Contrato("CA");
    const int mesAnterior = Cobrar(ca, QDate(2027, 11, 1));
    ASSERT_GT(Liquidar(noviembre), 0);
    const int pagoAnterior = PagarAlPropietario(mesAnterior);

    // What the console shows of the contract's one payment: "Honorarios
    // Facturados", and whether the fees' voucher may be issued and shown.
    struct Consola {
        std::string facturado, impreso;
        bool facturar = false, verFactura = false;
    };
    const auto consola = [this](int alquiler) {
        Consola r;
        TFPagosAlquiler v;
        v.SetConexion(&con());
        v.Inicializar(alquiler);
        EXPECT_EQ(v.qPagos.CantidadFilas(), 1);
        v.qPagos.Primero();
        v.AplicarAcciones();
        r.facturado = v.qPagos.Valor(0, "Facturado").toString().toStdString();
        r.facturar = v.Accion("AFacturarHonorarios")->isEnabled();
        r.verFactura = v.Accion("AVerFacturaHonorarios")->isEnabled();
        TFImpresionPagosAlq impresion(&con());
        impresion.Inicializar(alquiler);
        EXPECT_EQ(impresion.qPagos.CantidadFilas(), 1);
        r.impreso = impresion.qPagos.Valor(0, "Facturado").toString().toStdString();
        return r;
    };
    for (const int alquiler : {cp, ca}) {
        const Consola antes = consola(alquiler);
        EXPECT_EQ(antes.facturado, "No");
        EXPECT_EQ(antes.impreso, "NO");
        EXPECT_TRUE(antes.facturar);
        EXPECT_FALSE(antes.verFactura);
    }

    ASSERT_GT(Facturar(cp), 0);
    FacturaDeLaVersionAnterior(ca, pagoAnterior);
    for (const int alquiler : {cp, ca}) {
        SCOPED_TRACE(alquiler == cp ? "this version" : "a previous version");
        const Consola despues = consola(alquiler);
        EXPECT_EQ(despues.facturado, "Sí");
        EXPECT_EQ(despues.impreso, "SI");
        EXPECT_FALSE(despues.facturar);
        EXPECT_FALSE(despues.verFactura);
    }

    // Deleting the settlement of a payment whose fees a previous version's
    // fee invoice marked asks nothing of an AFIP voucher: there is none.
    mensajes.clear();
    respuesta = ServicioMensajes::No;
    {
        TFPagosAlquiler v;
        v.SetConexion(&con());
        v.Inicializar(ca);
        v.qPagos.Primero();
        v.AplicarAcciones();
        v.AEliminarLiquidacionExecute();
    }
    for (const MensajeGrabado &m : mensajes)
        EXPECT_FALSE(m.texto.contains("AFIP")) << m.texto.toStdString();
}

}
