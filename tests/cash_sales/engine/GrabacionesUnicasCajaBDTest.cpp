// Every save of the cash books and of the sales that writes money or a
// catalogue row, sent twice under one key as a desk sends it again when the
// server's confirmation was lost: stored once, and the second answers what
// the first wrote, before any check that would take it for another desk's
// work.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/GrabacionRepetida.h"
#include "cash_sales/ApoyoVentas.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "cash_sales/engine/EntidadesRecaudadoras.h"
#include "cash_sales/engine/Presupuestos.h"
#include "cash_sales/engine/SeguimientoPagosVenta.h"
#include "cash_sales/engine/UnidadesDeNegocio.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <functional>
#include <memory>

namespace {

class GrabacionesCajaBD : public VentasBD
{
protected:
    void SetUp() override
    {
        VentasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 9, 9), QTime(10, 45)));
        UsuarioActual.idEmpresa = idEmpresa;
        SeriesDeRecibos();
    }
    void TearDown() override
    {
        Reloj::Fijar(QDateTime());
        VentasBD::TearDown();
    }

    // Sale receipts numbered from the agency's series.
    ContextoDeTrabajo Numerando() const
    {
        ContextoDeTrabajo c = Contexto();
        c.parametros.generarNroReciboVentas = true;
        return c;
    }

    int VentaConDosCuotas()
    {
        auto v = Venta(InmuebleEnVenta());
        auto cuotas = DosCuotas();
        return Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
    }

    // The follow-up of a new sale of two instalments, on its first one; with
    // `pagada` that one has its initial payment of 600 of its 1 000.
    std::shared_ptr<TFDMSeguimientoDePagosVenta> Seguimiento(bool pagada)
    {
        auto m = std::make_shared<TFDMSeguimientoDePagosVenta>(Numerando(), &con());
        m->Inicializar(VentaConDosCuotas());
        m->qFormasDePago->IrA(0);
        if (pagada) {
            m->GrabarPagoCuota(PagoInicial(*m), UnaClave());
            m->AbrirFormasDePago();
            m->qFormasDePago->IrA(0);
        }
        return m;
    }

    static CuotasVenta::Cuota PagoInicial(const TFDMSeguimientoDePagosVenta &m)
    {
        CuotasVenta::Cuota c = m.CuotaActual();
        c.fechaPago = QDate(2024, 8, 10);
        c.pagado = P("600");
        return c;
    }

    int Contar(const QString &sql) { return con().Escalar(sql, {{"e", idEmpresa}}).toInt(); }
};

} // namespace

// Each save twice under one key: the first writes (the count moves by one and
// the key is recorded with what it wrote), the second writes nothing, is not
// refused, and answers YaHecha with what the first recorded.
TEST_F(GrabacionesCajaBD, CadaGrabacionDosVecesConUnaClaveQuedaUnaVez)
{
    using Grabar = std::function<QVariant(GrabacionUnica &)>;
    struct Caso {
        const char *nombre;
        std::function<Grabar()> preparar; // the rows the save needs, then the save
        QString cuenta;                   // a count the save moves by one (:e the agency)
    };
    const QList<Caso> casos = {
        {"entidad recaudadora nueva",
         [this] {
             return Grabar([this](GrabacionUnica &g) {
                 EntidadesRecaudadoras::Entidad e;
                 e.nombre = QStringLiteral("Caja chica");
                 return EntidadesRecaudadoras::Guardar(con(), Contexto(), 0, {}, e, g);
             });
         },
         "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE idEmpresa = :e"},
        {"entidad recaudadora cambiada",
         [this] {
             EntidadesRecaudadoras::Entidad antes;
             antes.nombre = QStringLiteral("Banco");
             const int id = EntidadesRecaudadoras::Guardar(con(), Contexto(), 0, {}, antes, UnaClave());
             // The second would find the row changed: "another desk" without the key.
             return Grabar([this, id, antes](GrabacionUnica &g) {
                 EntidadesRecaudadoras::Entidad despues = antes;
                 despues.sumaComoEntrada = true;
                 return EntidadesRecaudadoras::Guardar(con(), Contexto(), id, antes, despues, g);
             });
         },
         "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE idEmpresa = :e AND sumaComoEntrada = 1"},
        {"presupuesto en caja",
         [this] {
             Presupuestos::Presupuesto p;
             p.fecha = QDate(2024, 9, 9);
             p.idPersona = Persona("Cliente");
             p.detalle = QStringLiteral("Tasación");
             p.total = P("1500");
             p.incluirEnCaja = true;
             return Grabar(
                 [this, p](GrabacionUnica &g) { return Presupuestos::Guardar(con(), Contexto(), p, nullptr, g); });
         },
         "SELECT COUNT(*) FROM Presupuestos WHERE idEmpresa = :e"},
        {"reserva de venta con su seña",
         [this] {
             auto r = std::make_shared<Ventas::DatosReserva>(Reserva(InmuebleEnVenta()));
             r->senia = P("5000");
             r->idMonedaSenia = 2;
             auto cuotas = std::make_shared<std::vector<CuotasVenta::Cuota>>(DosCuotas());
             return Grabar([this, r, cuotas](GrabacionUnica &g) {
                 return Ventas::GrabarReserva(con(), Contexto(), *r, *cuotas, {}, g);
             });
         },
         "SELECT COUNT(*) FROM ReservasDeVenta WHERE idEmpresa = :e"},
        {"venta nueva con sus cuotas",
         [this] {
             auto v = std::make_shared<Ventas::DatosVenta>(Venta(InmuebleEnVenta()));
             auto cuotas = std::make_shared<std::vector<CuotasVenta::Cuota>>(DosCuotas());
             // The second would find the property sold: refused without the key.
             return Grabar([this, v, cuotas](GrabacionUnica &g) {
                 return Ventas::GrabarVenta(con(), Contexto(), *v, *cuotas, {}, g);
             });
         },
         "SELECT COUNT(*) FROM Ventas WHERE idEmpresa = :e"},
        {"pago inicial de una cuota, con su recibo",
         [this] {
             auto m = Seguimiento(false);
             // The second would find the instalment paid: "another user" without the key.
             auto recibo = std::make_shared<QString>();
             return Grabar([m, recibo](GrabacionUnica &g) {
                 const CuotasVenta::Cuota cuota = PagoInicial(*m);
                 const QString nro = m->GrabarPagoCuota(cuota, g);
                 // The repeat answers the receipt number the first took.
                 if (recibo->isEmpty())
                     *recibo = nro;
                 EXPECT_EQ(nro, *recibo);
                 return QVariant(cuota.idFormaDePago);
             });
         },
         "SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e"},
        {"pago a cuenta de una cuota",
         [this] {
             auto m = Seguimiento(true);
             const int id = LeerEntero(m->qFormasDePago->Valor("idFormaDePago"), 0);
             const TFDMSeguimientoDePagosVenta::PagoACuenta pago{Reloj::Hoy(), P("400"), P("10"), P("100"), false};
             // The second would find another balance: "another user" without the key.
             return Grabar([m, id, pago](GrabacionUnica &g) { return m->AgregarPagoACuenta(id, pago, g); });
         },
         "SELECT COUNT(*) FROM PagosACuentaDePagoVenta WHERE idEmpresa = :e"},
        {"cuota liquidada al propietario",
         [this] {
             auto m = Seguimiento(true);
             auto recibo = std::make_shared<QString>();
             return Grabar([m, recibo](GrabacionUnica &g) {
                 const QString nro = m->LiquidarCuota(true, g);
                 if (recibo->isEmpty())
                     *recibo = nro;
                 EXPECT_EQ(nro, *recibo);
                 return QVariant(m->CuotaActual().idFormaDePago);
             });
         },
         "SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e"},
        {"cuota pendiente modificada",
         [this] {
             auto m = Seguimiento(false);
             m->qFormasDePago->IrA(1);
             CuotasVenta::Cuota c = m->CuotaActual();
             c.monto = P("1100");
             return Grabar([m, c](GrabacionUnica &g) {
                 m->ModificarFormaDePago(c, g);
                 return QVariant(c.idFormaDePago);
             });
         },
         // 1 100,00 = 11 000 000 / 10 000
         "SELECT COUNT(*) FROM FormasDePagoVentas WHERE idEmpresa = :e AND monto = 11000000"},
        {"ajuste de precio de las cuotas pendientes",
         [this] {
             auto m = Seguimiento(true);
             return Grabar([m](GrabacionUnica &g) {
                 return m->ConfirmarAjustePrecio({Reloj::Hoy(), P("1400"), 2, P("0"), P("1500"), QString()}, g);
             });
         },
         "SELECT COUNT(*) FROM AjustesPrecioVenta WHERE idEmpresa = :e"},
        {"escriturización",
         [this] {
             const int idVenta = VentaConDosCuotas();
             return Grabar([this, idVenta](GrabacionUnica &g) {
                 return Ventas::GrabarEscritura(con(), Contexto(), idVenta, {}, {0, QDate(2024, 9, 1)}, g);
             });
         },
         "SELECT COUNT(*) FROM EscriturizacionesVentas WHERE idVenta IN (SELECT idVenta FROM Ventas WHERE idEmpresa = "
         ":e)"},
        {"venta cancelada",
         [this] {
             const int idVenta = VentaConDosCuotas();
             return Grabar([this, idVenta](GrabacionUnica &g) {
                 Ventas::CancelarVenta(con(), Contexto(), idVenta, QDate(2024, 9, 9), QStringLiteral("Desistió"), g);
                 return QVariant(idVenta);
             });
         },
         "SELECT COUNT(*) FROM Ventas WHERE idEmpresa = :e AND cancelado = 1"},
        {"ajuste de las unidades de negocio",
         [this] {
             const UnidadesDeNegocio::Ajuste a{
                 0, QDate(2024, 9, 1), QDate(2024, 9, 30), {P("50"), P("50"), P("0"), P("0")}};
             return Grabar(
                 [this, a](GrabacionUnica &g) { return UnidadesDeNegocio::AgregarAjuste(con(), Contexto(), a, g); });
         },
         "SELECT COUNT(*) FROM AjustesUnidadDeNegocios WHERE idEmpresa = :e"},
    };
    for (const Caso &c : casos)
        GrabarDosVecesConUnaClave(c.nombre, c.preparar, [&] { return Contar(c.cuenta); });
}
