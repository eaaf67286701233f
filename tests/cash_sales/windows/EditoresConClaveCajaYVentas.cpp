// The cash books' and sales' keyed editors and row actions, for the table of
// the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "cash_sales/engine/CuotasVenta.h"
#include "cash_sales/engine/Ventas.h"
#include "cash_sales/windows/AjustesPrecioVenta.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/CierreCaja.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/EscriturizacionABM.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "cash_sales/windows/ListaVentas.h"
#include "cash_sales/windows/PresupuestoABM.h"
#include "cash_sales/windows/SeguimientoDePagosVenta.h"
#include "cash_sales/windows/VentaABM.h"
#include "cash_sales/windows/VentanasBalance.h"
#include "collections/windows/DialogosContrato.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace {

// What the sales rows build their fixtures with.
struct VentaDePrueba {
    int idVenta = 0;
    QVariantList cuotas; // its instalments' ids, by due date
};

// The row's sale in the sales list, every sale shown (cancelled ones too).
void MostrarVenta(TFVentas &lista, int idVenta)
{
    if (!lista.CBVerCanceladas->isChecked())
        lista.CBVerCanceladas->click();
    lista.AProcesarExecute();
    ASSERT_TRUE(lista.QTabla->Localizar(QStringLiteral("idVenta"), idVenta));
}

// The instalment `idCuota` chosen in the follow-up.
void ElegirCuota(TFSeguimientoDePagosVenta &s, const QVariant &idCuota)
{
    ASSERT_TRUE(s.Modulo().qFormasDePago->Localizar(QStringLiteral("idFormaDePago"), idCuota));
    s.ActualizarAcciones();
}

// The sales list's action `accion` on the sale `idVenta`, chosen again as
// the list shows it now.
void EnLaVenta(TFVentas &lista, int idVenta, void (TFVentas::*accion)())
{
    MostrarVenta(lista, idVenta);
    (lista.*accion)();
}

// The follow-up's action `accion` on the instalment `idCuota`, chosen again
// as the follow-up shows it now.
void EnLaCuota(TFSeguimientoDePagosVenta &s, const QVariant &idCuota, void (TFSeguimientoDePagosVenta::*accion)())
{
    ElegirCuota(s, idCuota);
    (s.*accion)();
}

// Whether the follow-up shows the instalment `idCuota` handed to the owner.
bool CuotaLiquidada(TFSeguimientoDePagosVenta &s, const QVariant &idCuota)
{
    ElegirCuota(s, idCuota);
    return LeerBooleano(s.Modulo().qFormasDePago->Valor(QStringLiteral("liquidado")), false);
}

} // namespace

QList<EditorConClave> EditoresDeCajaYVentas()
{
    // A sale of two instalments of 1 000,00 due on 10 April and 10 May 2024,
    // of a property of its own coded `codigo`, described `descripcion`
    // (what the counts of its rows look for).
    const auto venta = [](EditoresDelPuesto &f, const QString &codigo, const QString &descripcion) {
        DatosInmueble di;
        di.codigo = codigo;
        Ventas::DatosVenta v;
        v.fecha = QDate(2024, 3, 1);
        v.idInmueble = f.Inmueble(f.Persona(QStringLiteral("Dueña ") + codigo), di);
        v.descripcionInternaInmueble = descripcion;
        v.idComprador = f.Persona(QStringLiteral("Comprador ") + codigo);
        v.idMartillero = f.Persona(QStringLiteral("Martillero ") + codigo);
        v.montoTotalVenta = Importe::DesdeEntero(2000);
        v.idMoneda = 1;
        CuotasVenta::Generador g;
        g.monto = Importe::DesdeEntero(1000);
        g.idMoneda = 1;
        g.cantidad = g.hasta = 2;
        g.conVencimiento = true;
        g.primerVencimiento = QDate(2024, 4, 10);
        std::vector<CuotasVenta::Cuota> cuotas = CuotasVenta::Generar(g);
        VentaDePrueba r;
        r.idVenta = Ventas::GrabarVenta(f.con(), ContextoDeTrabajo::Actual(), v, cuotas, {}, UnaClave());
        QSqlQuery q = f.con().Ejecutar("SELECT idFormaDePago FROM FormasDePagoVentas WHERE idVenta = :v "
                                       "ORDER BY fechaVto",
                                       {{"v", r.idVenta}});
        while (q.next())
            r.cuotas << q.value(0);
        return r;
    };
    // The instalments of sale `v` paid: 1 000,00 on 10 April, or `pagado`.
    const auto pagar = [](EditoresDelPuesto &f, const VentaDePrueba &v,
                          const Importe &pagado = Importe::DesdeEntero(1000)) {
        f.con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = :p WHERE idVenta = :v",
                          {{"f", QDate(2024, 4, 10)}, {"p", pagado.AVariant()}, {"v", v.idVenta}});
    };
    // Two sales for fixture `clave` (two openings of it act on one each,
    // the k-th on the k-th), made by `crear`; the one of this opening.
    const auto ventaDeLaApertura = [](EditoresDelPuesto &f, const QString &clave,
                                      const std::function<QVariant(int k)> &crear) {
        const QVariantList ventas = f.UnaVez(clave, [&] { return QVariantList{crear(1), crear(2)}; }).toList();
        const int k = std::min<int>(f.Apertura(clave), ventas.size());
        return ventas.at(k - 1);
    };
    const auto comoVariante = [](const VentaDePrueba &v) { return QVariantList{v.idVenta, v.cuotas}; };
    const auto deVariante = [](const QVariant &x) {
        const QVariantList l = x.toList();
        return VentaDePrueba{l.at(0).toInt(), l.at(1).toList()};
    };
    // The sales' receipts numbered: the buyer's series 0003, the owner's 0002.
    const auto recibosNumerados = [](EditoresDelPuesto &f) {
        f.con().Modificar("UPDATE Parametros SET generarNroReciboVentas = 1 WHERE idEmpresa = :e",
                          {{"e", f.idEmpresa}});
        f.con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 "
                          "WHERE idEmpresa = :e AND COALESCE(NumReciboInq, -1) < 0",
                          {{"e", f.idEmpresa}});
        f.con().Modificar("UPDATE Parametros SET NumSucursalProp = 2, NumReciboProp = 7 "
                          "WHERE idEmpresa = :e AND COALESCE(NumReciboProp, -1) < 0",
                          {{"e", f.idEmpresa}});
        CargarParametros(f.con());
    };
    // A property offered for sale at 85 000,00, coded `codigo`.
    const auto inmuebleEnVenta = [](EditoresDelPuesto &f, const QString &codigo) {
        DatosInmueble di;
        di.codigo = codigo;
        const int id = f.Inmueble(f.Persona(QStringLiteral("Dueño ") + codigo), di);
        f.con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                          "porcComisionInmo, idEmpresa) VALUES (:i, 2, :p, 1, :c, :e)",
                          {{"i", id},
                           {"p", Importe::DesdeEntero(85000).AVariant()},
                           {"c", Importe::DesdeEntero(3).AVariant()},
                           {"e", f.idEmpresa}});
        return id;
    };
    // The property, buyer and auctioneer of a sale or reservation typed in
    // its editor: a property of its own at each opening.
    const auto operacion = [inmuebleEnVenta](EditoresDelPuesto &f, const QString &clave, TFOperacionVentaABM &v) {
        const QVariantList personas = f.UnaVez(clave, [&] {
                                           return QVariantList{f.Persona(QStringLiteral("Compradora ") + clave),
                                                               f.Persona(QStringLiteral("Martillero ") + clave)};
                                       }).toList();
        const QString codigo = QStringLiteral("%1%2").arg(clave).arg(f.Apertura(clave));
        inmuebleEnVenta(f, codigo);
        v.ECodigoInm->setText(codigo);
        v.ECodigoInmExit();
        v.PonerParte(v.ParteDe(QStringLiteral("Comprador")), personas.at(0).toInt());
        v.PonerParte(v.ParteDe(QStringLiteral("Martillero")), personas.at(1).toInt());
    };

    // The general cash's closing dialog ("Cerrar caja" of its window), over
    // the movements left open and an entry of its own.
    const auto cierre = [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
        Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
        f.con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idUsuario, "
                          "idEmpresa, estado) VALUES (:f, '09:00', 'E', :c, :m, :u, :e, 'A')",
                          {{"f", QDate(2024, 5, 8)},
                           {"c", QStringLiteral("Cobro %1").arg(n)},
                           {"m", Importe::DesdeEntero(100).AVariant()},
                           {"u", UsuarioActual.idUsuario},
                           {"e", f.idEmpresa}});
        f.DesdeLaVentana<TFCajaGeneral, TFCierreCaja>(
            "TFCierreCaja", conVentana,
            [](TFCajaGeneral &caja) {
                caja.show();
                QCoreApplication::processEvents(); // its first reading
                caja.QuitarFiltros();              // a period that shows every open movement
            },
            &TFCajaGeneral::ACerrarCajaExecute);
    };

    // A movement of the cash book's list, its concept (with the fixture's
    // number) and amount typed in the editor its `agregar` opens.
    const auto movimientoDeCaja = [](const QString &concepto, int monto, void (TFEntradaSalida::*agregar)()) {
        return [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
            Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
            f.DesdeLaVentana<TFEntradaSalida, TFEntradaSalidaABM>(
                "TFEntradaSalidaABM", conVentana, [](TFEntradaSalida &lista) { lista.show(); }, agregar,
                {.llenar = [&](TFEntradaSalidaABM &e) {
                    e.MConcepto->setPlainText(concepto.arg(n));
                    e.FEMonto->SetImporte(Importe::DesdeEntero(monto));
                }});
        };
    };

    return {
        // A cash entry of 5 000,00 typed in Cuentas › "Entradas y salidas de
        // caja" › "Agregar", saved with the editor's "Aceptar".
        {"entrada de caja",
         movimientoDeCaja(QStringLiteral("Aporte de socio %1"), 5000, &TFEntradaSalida::AAgregarExecute),
         // 5 000,00 = 50 000 000 / 10 000
         "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'E' AND Monto = 50000000",
         "La entrada ya había quedado registrada",
         CambioEn<TFEntradaSalidaABM>(
             [](TFEntradaSalidaABM &e) { e.MConcepto->setPlainText(QStringLiteral("Aporte cambiado")); },
             "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Aporte cambiado'")},

        // A cash exit of 3 000,00 of the same list's "Agregar" of exits.
        {"salida de caja", movimientoDeCaja(QStringLiteral("Pago de luz %1"), 3000, &TFEntradaSalida::AAgregarSExecute),
         "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Monto = 30000000",
         "La salida ya había quedado registrada",
         CambioEn<TFEntradaSalidaABM>(
             [](TFEntradaSalidaABM &e) { e.MConcepto->setPlainText(QStringLiteral("Pago de gas")); },
             "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Pago de gas'")},

        // A quote of 2 500,00 for a client, from "Presupuestos" › "Agregar".
        {"presupuesto",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int cliente = f.UnaVez(QStringLiteral("cliente PR%1").arg(n), [&] {
                                      return f.Persona(QStringLiteral("Cliente %1").arg(n));
                                  }).toInt();
             // The print offered after the save, declined.
             ServicioMensajes::Reemplazar(
                 std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, ServicioMensajes::No));
             f.DesdeLaVentana<TFPresupuestosABM, TFPresupuestoABM>(
                 "TFPresupuestoABM", conVentana, [](TFPresupuestosABM &lista) { lista.show(); },
                 &TFPresupuestosABM::AAgregarExecute, {.llenar = [&](TFPresupuestoABM &p) {
                     p.SetCliente(cliente);
                     p.MDetalle->setPlainText(QStringLiteral("Tasación %1").arg(n));
                     p.FETotal->SetImporte(Importe::DesdeEntero(2500));
                 }});
             ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, f.respuesta));
         },
         "SELECT COUNT(*) FROM Presupuestos", "El presupuesto ya había quedado guardado",
         CambioEn<TFPresupuestoABM>(
             [](TFPresupuestoABM &p) { p.MDetalle->setPlainText(QStringLiteral("Tasación cambiada")); },
             "SELECT COUNT(*) FROM Presupuestos WHERE detalle = 'Tasación cambiada'")},

        // An adjustment of the business units' shares (40/20/20/10 from 1 May)
        // in the cash window's "Balance de caja ( análisis de ganancias )" ›
        // "Agregar ajuste", saved with the panel's "Aceptar".
        {"ajuste de unidades de negocio",
         [](EditoresDelPuesto &f, int, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             f.EnLaVentana<TFCajaGeneral>(
                 conVentana,
                 [](TFCajaGeneral &caja) {
                     caja.show();
                     QCoreApplication::processEvents(); // its first reading
                     caja.TSUnidadesNegocio->AAgregarAjusteExecute();
                 },
                 {.llenar =
                      [](TFCajaGeneral &caja) {
                          TFPanelUnidadesNegocio &u = *caja.TSUnidadesNegocio;
                          u.dtpAjusteDesde->setDate(QDate(2024, 5, 1));
                          for (int i = 0; i < 4; ++i)
                              u.FEPorcentajes[i]->SetImporte(Importe::DesdeEntero(i == 0 ? 40 : i == 3 ? 10 : 20));
                      },
                  .grabar = [](TFCajaGeneral &caja) { caja.TSUnidadesNegocio->AAceptarAjusteExecute(); },
                  // Saved: the panel closes.
                  .grabada =
                      [](TFCajaGeneral &caja) {
                          TFPanelUnidadesNegocio &u = *caja.TSUnidadesNegocio;
                          return !u.PAjuste->isVisibleTo(&u);
                      }});
         },
         "SELECT COUNT(*) FROM AjustesUnidadDeNegocios", "El ajuste ya había quedado registrado"},

        // A reservation of a property offered for sale, from "Reservas de
        // venta" › "Agregar": the property's code, the buyer, the auctioneer.
        {"reserva de venta",
         [operacion](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             f.DesdeLaVentana<TFReservasDeVenta, TFReservaDeVentaABM>(
                 "TFReservaDeVentaABM", conVentana, [](TFReservasDeVenta &lista) { lista.show(); },
                 &TFReservasDeVenta::AAgregarExecute,
                 {.llenar = [&](TFReservaDeVentaABM &r) { operacion(f, QStringLiteral("R%1").arg(n), r); }});
         },
         "SELECT COUNT(*) FROM ReservasDeVenta", "La reserva ya había quedado registrada"},

        // A sale, from "Listado de ventas" › "Agregar", typed likewise.
        {"venta",
         [operacion](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             f.DesdeLaVentana<TFVentas, TFVentaABM>(
                 "TFVentaABM", conVentana, [](TFVentas &lista) { lista.show(); }, &TFVentas::AAgregarExecute,
                 {.llenar = [&](TFVentaABM &v) { operacion(f, QStringLiteral("V%1").arg(n), v); }});
         },
         "SELECT COUNT(*) FROM Ventas", "La venta ya había quedado registrada"},

        // The deed of a sale, from the sales list's "Escriturización" ›
        // "Asentar": a sale of its own at each opening.
        {"escriturización",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta = ventaDeLaApertura(f, QStringLiteral("ventas ES%1").arg(n), [&](int k) {
                                     const QString codigo = QStringLiteral("E%1%2").arg(n).arg(k);
                                     return venta(f, codigo, codigo).idVenta;
                                 }).toInt();
             f.DesdeLaVentana<TFVentas, TFEscriturizacionABM>(
                 "TFEscriturizacionABM", conVentana,
                 [=](TFVentas &lista) {
                     lista.show();
                     MostrarVenta(lista, idVenta);
                 },
                 &TFVentas::AAsentarEscriturizacionExecute,
                 {.llenar = [](TFEscriturizacionABM &e) {
                     e.MFEMultaComprador->SetImporte(Importe::DesdeEntero(250));
                 }});
         },
         "SELECT COUNT(*) FROM EscriturizacionesVentas", "La escriturización ya había quedado registrada"},

        // The sales list's "Cancelar Venta" of a sale, with its reason; the
        // list shows the cancelled sales, so that the sale is there to be
        // chosen again after an answer lost.
        {"cancelación de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta = ventaDeLaApertura(f, QStringLiteral("ventas CV%1").arg(n), [&](int k) {
                                     const QString codigo = QStringLiteral("C%1%2").arg(n).arg(k);
                                     return venta(f, codigo, QStringLiteral("Cancelada ") + codigo).idVenta;
                                 }).toInt();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFCancelarContrato>("TFCancelarContrato", [n](TFCancelarContrato &c) {
                 c.EMotivo->setPlainText(QStringLiteral("Desistió %1").arg(n));
             });
             f.EnLaVentana<TFVentas>(
                 conVentana, [](TFVentas &lista) { lista.show(); },
                 {.grabar = [=](TFVentas &lista) { EnLaVenta(lista, idVenta, &TFVentas::ACancelarVentaExecute); },
                  .grabada = [=](TFVentas &lista) {
                      MostrarVenta(lista, idVenta);
                      return lista.VentaActualCancelada();
                  }});
         },
         "SELECT COUNT(*) FROM Ventas WHERE cancelado = 1 AND descripcionInternaInmueble LIKE 'Cancelada %'",
         "La cancelación de la venta ya había quedado registrada"},

        // "Re habilitar Venta" of a cancelled sale.
        {"rehabilitación de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta = ventaDeLaApertura(f, QStringLiteral("ventas RH%1").arg(n), [&](int k) {
                                     const QString codigo = QStringLiteral("H%1%2").arg(n).arg(k);
                                     const int id = venta(f, codigo, QStringLiteral("Rehabilitada ") + codigo).idVenta;
                                     Ventas::CancelarVenta(f.con(), ContextoDeTrabajo::Actual(), id, Reloj::Hoy(),
                                                           QStringLiteral("Sin crédito"), UnaClave());
                                     return id;
                                 }).toInt();
             f.EnLaVentana<TFVentas>(
                 conVentana, [](TFVentas &lista) { lista.show(); },
                 {.grabar = [=](TFVentas &lista) { EnLaVenta(lista, idVenta, &TFVentas::AReHabilitarVentaExecute); },
                  .grabada = [=](TFVentas &lista) {
                      MostrarVenta(lista, idVenta);
                      return !lista.VentaActualCancelada();
                  }});
         },
         "SELECT COUNT(*) FROM Ventas WHERE COALESCE(cancelado, 0) = 0 "
         "AND descripcionInternaInmueble LIKE 'Rehabilitada %'",
         "La venta ya había quedado re habilitada"},

        // "Escriturización" › "Cancelar" of a sale with its deed.
        {"cancelación de escriturización",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta =
                 ventaDeLaApertura(f, QStringLiteral("ventas CE%1").arg(n), [&](int k) {
                     const QString codigo = QStringLiteral("D%1%2").arg(n).arg(k);
                     const int id = venta(f, codigo, QStringLiteral("Escritura cancelada ") + codigo).idVenta;
                     Ventas::DatosEscritura d;
                     d.fecha = Reloj::Hoy();
                     Ventas::GrabarEscritura(f.con(), ContextoDeTrabajo::Actual(), id, {}, d, UnaClave());
                     return id;
                 }).toInt();
             f.EnLaVentana<TFVentas>(
                 conVentana, [](TFVentas &lista) { lista.show(); },
                 {.grabar =
                      [=](TFVentas &lista) { EnLaVenta(lista, idVenta, &TFVentas::ACancelarEscriturizacionExecute); },
                  .grabada = [=](TFVentas &lista) {
                      MostrarVenta(lista, idVenta);
                      return !lista.VentaActualEscriturada();
                  }});
         },
         "SELECT COUNT(*) FROM Ventas WHERE idEscriturizacion IS NULL "
         "AND descripcionInternaInmueble LIKE 'Escritura cancelada %'",
         "La cancelación de la escriturización ya había quedado registrada"},

        // "Asentar Pago" of an instalment in the sale's "Seguimiento de
        // Pagos": the amount it proposes; the receipt offered, not printed.
        // A second opening pays the next instalment.
        {"pago de cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta PV%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 return comoVariante(venta(f, QStringLiteral("P%1").arg(n), QStringLiteral("Cuota pagada %1").arg(n)));
             }));
             RespuestasDeLaFila respuestas;
             respuestas.Rechazar("TFImpresionGenerica");
             f.DesdeLaVentana<TFSeguimientoDePagosVenta, TFFormaDePagoVentaABM>(
                 "TFFormaDePagoVentaABM", conVentana,
                 [&](TFSeguimientoDePagosVenta &s) {
                     s.Inicializar(v.idVenta);
                     ElegirCuota(s, v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1));
                 },
                 &TFSeguimientoDePagosVenta::AAsentarPagoExecute);
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE F.fechaPago IS NOT NULL AND V.descripcionInternaInmueble LIKE 'Cuota pagada %'",
         "El pago ya había quedado registrado"},

        // "Modificar" of an unpaid instalment in the follow-up: its
        // description changed.
        {"cambio de cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta MC%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 return comoVariante(venta(f, QStringLiteral("M%1").arg(n), QStringLiteral("M%1").arg(n)));
             }));
             f.DesdeLaVentana<TFSeguimientoDePagosVenta, TFFormaDePagoVentaABM>(
                 "TFFormaDePagoVentaABM", conVentana,
                 [&](TFSeguimientoDePagosVenta &s) {
                     s.Inicializar(v.idVenta);
                     ElegirCuota(s, v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1));
                 },
                 &TFSeguimientoDePagosVenta::AModificarPagoExecute,
                 {.llenar = [](TFFormaDePagoVentaABM &p) {
                     p.MEDescripcion->setText(QStringLiteral("Cuota cambiada"));
                 }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas WHERE descripcion = 'Cuota cambiada'",
         "El cambio de la cuota ya había quedado registrado"},

        // A payment on account of 100,00 of an instalment paid in part (400
        // of 1 000), from the follow-up's "Pagos a cuenta": "Nuevo pago", the
        // amount, "Aceptar".
        {"pago a cuenta de una cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const VentaDePrueba v = deVariante(f.UnaVez(QStringLiteral("venta PC%1").arg(n), [&] {
                 const VentaDePrueba nueva = venta(f, QStringLiteral("A%1").arg(n), QStringLiteral("A%1").arg(n));
                 pagar(f, nueva, Importe::DesdeEntero(400));
                 return comoVariante(nueva);
             }));
             f.DesdeLaVentana<TFSeguimientoDePagosVenta, TFPagosACuentaVenta>(
                 "TFPagosACuentaVenta", conVentana,
                 [&](TFSeguimientoDePagosVenta &s) {
                     s.Inicializar(v.idVenta);
                     ElegirCuota(s, v.cuotas.at(0));
                 },
                 &TFSeguimientoDePagosVenta::APagosACuentaExecute,
                 {.llenar =
                      [](TFPagosACuentaVenta &p) {
                          p.ANuevoPagoExecute();
                          p.MFEACuenta->SetImporte(Importe::DesdeEntero(100));
                      },
                  .grabar = [](TFPagosACuentaVenta &p) { p.AAceptarNuevoPagoExecute(); },
                  // Saved: the panel of the new payment closes.
                  .grabada = [](TFPagosACuentaVenta &p) { return !p.PNuevo->isVisibleTo(&p); }});
         },
         "SELECT COUNT(*) FROM PagosACuentaDePagoVenta", "El pago a cuenta ya había quedado registrado"},

        // "Eliminar pagos" of a paid instalment in the follow-up.
        {"pagos de una cuota de venta eliminados",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta EP%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 const VentaDePrueba nueva =
                     venta(f, QStringLiteral("X%1").arg(n), QStringLiteral("Pagos eliminados %1").arg(n));
                 pagar(f, nueva);
                 return comoVariante(nueva);
             }));
             const QVariant cuota = v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1);
             f.EnLaVentana<TFSeguimientoDePagosVenta>(
                 conVentana, [&](TFSeguimientoDePagosVenta &s) { s.Inicializar(v.idVenta); },
                 {.grabar = [=](TFSeguimientoDePagosVenta &s) {
                      EnLaCuota(s, cuota, &TFSeguimientoDePagosVenta::AEliminarPagosCuotaExecute);
                  },
                  .grabada = [=](TFSeguimientoDePagosVenta &s) {
                      ElegirCuota(s, cuota);
                      return s.Modulo().qFormasDePago->Valor(QStringLiteral("fechaPago")).isNull();
                  }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE F.fechaPago IS NULL AND V.descripcionInternaInmueble LIKE 'Pagos eliminados %'",
         "Los pagos de la cuota ya habían quedado eliminados"},

        // "Liquidar al propietario" of a paid instalment, its owner receipt
        // numbered; the receipt offered, not printed.
        {"liquidación de una cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta LC%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 recibosNumerados(f);
                 const VentaDePrueba nueva =
                     venta(f, QStringLiteral("L%1").arg(n), QStringLiteral("Cuota liquidada %1").arg(n));
                 pagar(f, nueva);
                 return comoVariante(nueva);
             }));
             const QVariant cuota = v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1);
             RespuestasDeLaFila respuestas;
             respuestas.Rechazar("TFImpresionGenerica");
             f.EnLaVentana<TFSeguimientoDePagosVenta>(
                 conVentana, [&](TFSeguimientoDePagosVenta &s) { s.Inicializar(v.idVenta); },
                 {.grabar = [=](TFSeguimientoDePagosVenta &s) {
                      EnLaCuota(s, cuota, &TFSeguimientoDePagosVenta::ALiquidarAlPropExecute);
                  },
                  .grabada = [=](TFSeguimientoDePagosVenta &s) { return CuotaLiquidada(s, cuota); }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE F.liquidado = 1 AND F.nroReciboProp <> '' AND V.descripcionInternaInmueble LIKE 'Cuota liquidada %'",
         "La liquidación al propietario ya había quedado registrada", {}, "¿Desea imprimir el comprobante de esa liquidación?"},

        // "Borrar liquidación" of an instalment handed to the owner.
        {"liquidación de una cuota de venta borrada",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta BL%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 const VentaDePrueba nueva =
                     venta(f, QStringLiteral("B%1").arg(n), QStringLiteral("Liquidación borrada %1").arg(n));
                 pagar(f, nueva);
                 f.con().Modificar("UPDATE FormasDePagoVentas SET liquidado = 1, nroReciboProp = '0002-00000001' "
                                   "WHERE idVenta = :v",
                                   {{"v", nueva.idVenta}});
                 return comoVariante(nueva);
             }));
             const QVariant cuota = v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1);
             f.EnLaVentana<TFSeguimientoDePagosVenta>(
                 conVentana, [&](TFSeguimientoDePagosVenta &s) { s.Inicializar(v.idVenta); },
                 {.grabar = [=](TFSeguimientoDePagosVenta &s) {
                      EnLaCuota(s, cuota, &TFSeguimientoDePagosVenta::ABorrarLiquidacionExecute);
                  },
                  .grabada = [=](TFSeguimientoDePagosVenta &s) { return !CuotaLiquidada(s, cuota); }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE COALESCE(F.liquidado, 0) = 0 AND V.descripcionInternaInmueble LIKE 'Liquidación borrada %'",
         "La liquidación al propietario ya había quedado eliminada"},

        // A price adjustment of 10 % of a sale's pending instalments: the
        // follow-up's adjustment editor, a step, "Generar Ajuste",
        // "Confirmar ajuste de precios".
        {"ajuste de precio de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta =
                 f.UnaVez(QStringLiteral("venta AP%1").arg(n), [&] {
                      return venta(f, QStringLiteral("J%1").arg(n), QStringLiteral("J%1").arg(n)).idVenta;
                  }).toInt();
             TFSeguimientoDePagosVenta s;
             s.Inicializar(idVenta);
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFAjustePrecioVentaDetABM>("TFAjustePrecioVentaDetABM",
                                                           [](TFAjustePrecioVentaDetABM &paso) {
                                                               paso.MEConcepto->setText(QStringLiteral("Inflación"));
                                                               paso.MFEPorcentaje->SetImporte(Importe::DesdeEntero(10));
                                                               paso.Recalcular();
                                                           });
             f.EnLaVentana<TFAjustePrecioVentaABM>(
                 conVentana,
                 [&](TFAjustePrecioVentaABM &a) {
                     a.SetModulo(&s.Modulo());
                     a.Inicializar(QStringLiteral("A"), -1, idVenta);
                     a.AAgregarPaso->trigger();
                     a.AGenerarAjuste->trigger();
                     ASSERT_TRUE(a.VistaPreviaVisible());
                 },
                 {.grabar = [](TFAjustePrecioVentaABM &a) { a.AConfirmarAjusteExecute(); }});
         },
         "SELECT COUNT(*) FROM AjustesPrecioVenta", "El ajuste de precios ya había quedado registrado"},

        // Last: the closings take the cash movements the rows before left.
        // The first one, on a database of its own, makes the agency's first
        // closing (number 0, "Inicialización de cierres de caja"); the
        // second, the next one.
        {"primer cierre de caja", cierre, "SELECT COUNT(*) FROM CierresDeCaja", "El cierre de caja nro"},
        {"cierre de caja", cierre, "SELECT COUNT(*) FROM CierresDeCaja", "El cierre de caja nro"},
    };
}
