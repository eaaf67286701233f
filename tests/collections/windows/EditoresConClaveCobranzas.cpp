// The collections' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "collections/windows/GeneradorDePagos.h"
#include "collections/windows/ModificarNumerosRecibos.h"
#include "collections/windows/MovimientoABM.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosACuenta.h"
#include "collections/windows/PagosAlquiler.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The console's settlement editor and the owner payment it shows next are
// answered by the row that opens them, and only by it.
struct GanchosDeLaConsola {
    GanchosDeLaConsola()
    {
        Modal::Enganchar("TFPagoAPropietarioABM", [](QDialog &) { return int(QDialog::Rejected); });
    }
    ~GanchosDeLaConsola()
    {
        Modal::Desenganchar("TFLiquidacionPropABM");
        Modal::Desenganchar("TFPagoAPropietarioABM");
    }
};

// The code of fixture `n`'s property: `prefijo` and the fixture's number in
// base 36, within the six characters a property code takes.
QString CodigoDeInmueble(const char *prefijo, int n)
{
    return QString::fromLatin1(prefijo) + QString::number(n, 36).toUpper();
}

} // namespace

QList<EditorConClave> EditoresDeCobranzas()
{
    // A contract from January 1, 2024 of 1000 a month on the property
    // `codigo`, nothing paid.
    static const auto ContratoSinPagos = [](EditoresDelPuesto &f, const QString &codigo) {
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        DatosInmueble inmueble;
        inmueble.codigo = codigo;
        return f.ContratoCompleto(d, inmueble);
    };
    // The receipt number of the newest numbered tenant payment and the
    // tenant receipt counters: what a change after a cut leaves as the cut
    // save wrote them.
    const QString NumeroYContadores = QStringLiteral(
        "SELECT (SELECT numRecibo FROM PagosAlquilerEnc WHERE idPago = (SELECT MAX(idPago) FROM PagosAlquilerEnc "
        "WHERE numRecibo IS NOT NULL)) "
        "|| '|' || (SELECT CAST(COALESCE(SUM(NumReciboInq), 0) AS TEXT) FROM Parametros) || '|' || "
        "(SELECT CAST(COALESCE(SUM(NumReciboInq), 0) AS TEXT) FROM EntidadesRecaudadoras)");
    // The tenant's receipt series switched on (when it is not yet).
    static const auto SerieDelInquilino = [](EditoresDelPuesto &f) {
        f.con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 41 "
                          "WHERE idEmpresa = :e AND COALESCE(NumReciboInq, -1) < 0",
                          {{"e", f.idEmpresa}});
    };
    // "Asentar Liquidación" of a settlement's editor.
    static const auto asentar = [](TFLiquidacionPropABM &v) { v.AAsentarLiquidacionExecute(); };
    // A settlement's fields changed in its editor: its date, `fecha` (its
    // owner payment's with it), and its deposit in the bank.
    const auto cambiosDeLiquidacion = [](const QDate &fecha) -> CamposCambiados {
        return {CambioEn<TFLiquidacionPropABM>(
                    [fecha](TFLiquidacionPropABM &v) { v.DTPFecha->setDate(fecha); },
                    QStringLiteral("SELECT COUNT(*) FROM LiquidacionesPropietarios L WHERE L.fecha = '%1' AND "
                                   "(SELECT COUNT(*) FROM PagosAlquilerPropEnc P WHERE P.idLiquidacion = "
                                   "L.idLiquidacion AND P.fecha = '%1') = 1")
                        .arg(fecha.toString(Qt::ISODate))),
                CambioEn<TFLiquidacionPropABM>([](TFLiquidacionPropABM &v) { v.CBDepositado->setChecked(true); },
                                               "SELECT COUNT(*) FROM LiquidacionesPropietarios WHERE "
                                               "depositadoEnBanco = 1")};
    };
    // `monto` in favour of the tenant of contract `idAlquiler`.
    static const auto CreditoDelInquilino = [](EditoresDelPuesto &f, int idAlquiler, int monto) {
        MovimientoCtaCte credito;
        credito.tipo = 'E';
        credito.idPersona =
            f.con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
        credito.fecha = QDate(2023, 12, 1);
        credito.concepto = QStringLiteral("Saldo inicial");
        credito.monto = Importe::DesdeEntero(monto);
        credito.generarNroRecibo = false;
        EXPECT_TRUE(GrabarMovimiento(f.con(), ContextoDeTrabajo::Actual(), credito, UnaClave()).isEmpty());
    };
    // "Asentar pago del inquilino" of a guaranteed month the owner was paid
    // and the tenant was not (April, then May at a second opening), on a
    // contract of property `prefijo` and `n`; with `conCredito` the tenant
    // has 200,00 in favour, which the window offers and the payment uses.
    static const auto PagoDelInquilino = [](EditoresDelPuesto &f, int n, const ConVentana &conVentana,
                                            const char *prefijo, bool conCredito) {
        Reloj::Fijar(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        const QVariantList garantizados =
            f.UnaVez(QStringLiteral("contrato %1%2").arg(QLatin1String(prefijo)).arg(n), [&] {
                 DatosContrato d;
                 d.fecha = QDate(2024, 4, 16);
                 d.fechaPrimerVto = QDate(2024, 5, 10);
                 d.monto = "1000";
                 DatosInmueble inmueble;
                 inmueble.codigo = CodigoDeInmueble(prefijo, n);
                 const int id = f.ContratoCompleto(d, inmueble);
                 f.con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = 1 "
                                   "WHERE idAlquiler = :a",
                                   {{"a", id}});
                 TAlquiler a(&f.con(), f.idEmpresa);
                 a.Cargar(id);
                 QVariantList pagos;
                 for (int k = 1; k <= 2; ++k) {
                     TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &f.con());
                     dm.SetAlquiler(&a);
                     EXPECT_TRUE(dm.ComponerPagoGarantizado(k, 3 + k, 2024, Reloj::Hoy()).hecho);
                     Transaccion t(f.con());
                     pagos << GrabarAlquilerGarantizado(
                         f.con(), ContextoDeTrabajo::Actual(),
                         PagoDesdeCopiaGarantizada(f.con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet), 0);
                     t.Confirmar();
                 }
                 if (conCredito)
                     CreditoDelInquilino(f, id, 200);
                 return QVariantList{id, pagos};
             }).toList();
        const QVariantList pagos = garantizados.at(1).toList();
        const int k = std::min<int>(
            f.Apertura(QStringLiteral("pago del inquilino %1%2").arg(QLatin1String(prefijo)).arg(n)), pagos.size());
        f.DesdeLaVentana<TFPagosAlquiler, TFPagoAlquilerABM>(
            "TFPagoAlquilerABM", conVentana,
            [&](TFPagosAlquiler &consola) {
                consola.Inicializar(garantizados.at(0).toInt());
                ASSERT_TRUE(consola.qPagos.Localizar("idPago", pagos.at(k - 1)));
            },
            &TFPagosAlquiler::AAsentarPagoInquilinoExecute);
    };
    // A concept typed after the cut in place of the one waiting in the list
    // (deleted, and added again through the editor): `descripcion`, `monto`
    // for the month at index `mes` of the editor's list (2: March) of 2024,
    // with its cash exit or without.
    const auto otroConcepto = [](const QString &descripcion, int monto, int mes, bool caja) {
        return [=](TFConceptosProgramadosParaInquilino &lista) {
            lista.AEliminarExecute(); // asked, and confirmed
            Modal::Enganchar("TFConceptoProgramadoABM", [=](QDialog &d) {
                auto &e = dynamic_cast<TFConceptoProgramadoABM &>(d);
                e.EConcepto->setText(descripcion);
                e.EMonto->SetImporte(Importe::DesdeEntero(monto));
                e.CBMes->setCurrentIndex(mes);
                e.SEAnio->setValue(2024);
                e.CBGenerarCaja->setChecked(caja);
                e.AAceptarExecute();
                return e.result();
            });
            lista.AAgregarExecute();
        };
    };
    // The contract holds one programmed concept.
    const QString unSoloConcepto = QStringLiteral(
        "(SELECT COUNT(*) FROM ConceptosProgramadosInquilinos C WHERE C.idAlquiler = A.idAlquiler) = 1");
    // The entities whose numbers were saved.
    const QString numeracionesCambiadas = QStringLiteral(
        "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre LIKE 'Numeración %' AND (NumReciboInq <> 0 "
        "OR NumSucursalInq <> 5 OR NumReciboProp IS NOT NULL)");
    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // "Nuevo Pago" of a contract's console: the month it proposes, with a
        // line of a fixed expense; a second opening proposes the next month.
        // The receipt's printing registered, as in the program: a payment
        // posted now offers it.
        {"Nuevo Pago",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
             struct ConRecibo {
                 ConRecibo()
                 {
                     SalidasReciboInquilino s;
                     s.imprimir = [](QWidget *, TFDMPagoAlquiler &, const PedidoReciboInquilino &, bool) {};
                     RegistrarSalidasReciboInquilino(s);
                 }
                 ~ConRecibo() { RegistrarSalidasReciboInquilino({}); }
             } conRecibo;
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato PA%1").arg(n), [&] {
                                         DatosContrato d;
                                         d.fecha = QDate(2024, 1, 1);
                                         d.fechaPrimerVto = QDate(2024, 1, 10);
                                         d.monto = "1000";
                                         DatosInmueble inmueble;
                                         inmueble.codigo = CodigoDeInmueble("PA", n);
                                         const int id = f.ContratoCompleto(d, inmueble);
                                         f.GastoFijo(id, {}); // a line of the payment
                                         return id;
                                     }).toInt();
             f.DesdeLaVentana<TFPagosAlquiler, TFPagoAlquilerABM>(
                 "TFPagoAlquilerABM", conVentana, [=](TFPagosAlquiler &consola) { consola.Inicializar(idAlquiler); },
                 &TFPagosAlquiler::ANuevoPagoExecute);
         },
         "SELECT COUNT(*) FROM PagosAlquilerEnc", "El pago ya había quedado registrado",
         // Each figure of the payment changed after the cut (1 000 of rent
         // and 300 of expenses, nothing of late fee on January 5): one
         // payment, with the change.
         {CambioEn<TFPagoAlquilerABM>(
              [](TFPagoAlquilerABM &v) {
                  v.EPagado->SetImporte(Importe::DesdeEntero(1100));
                  emit v.EPagado->editingFinished();
              },
              "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE aCuenta = 11000000 AND total = 13000000"),
          CambioEn<TFPagoAlquilerABM>([](TFPagoAlquilerABM &v) { v.DTPFechaPago->setDate(QDate(2024, 1, 4)); },
                                      "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE fecha = '2024-01-04'"),
          CambioEn<TFPagoAlquilerABM>(
              [](TFPagoAlquilerABM &v) {
                  v.EMora->SetImporte(Importe::DesdeEntero(50));
                  emit v.EMora->editingFinished();
              },
              "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE montoMora = 500000 AND total = 13500000 "
              "AND aCuenta = 13500000"),
          CambioEn<TFPagoAlquilerABM>(
              [](TFPagoAlquilerABM &v) { v.MObs->setPlainText(QStringLiteral("Pagó con transferencia")); },
              "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE obs = 'Pagó con transferencia'"),
          CambioEn<TFPagoAlquilerABM>([](TFPagoAlquilerABM &v) { v.CBDepositado->setChecked(true); },
                                      "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE depositadoEnBanco = 1"),
          // A line of 50,00 added through "Agregar": the payment keeps its
          // lines once (one line of expenses a payment).
          CambioEn<TFPagoAlquilerABM>(
              [](TFPagoAlquilerABM &v) {
                  Modal::Enganchar("TFGastoDeAlquilerABM", [](QDialog &d) {
                      auto &gasto = dynamic_cast<TFGastoDeAlquilerABM &>(d);
                      gasto.EDescripcion->setText(QStringLiteral("Fotocopias"));
                      gasto.EMonto->SetImporte(Importe::DesdeEntero(50));
                      gasto.AAceptarExecute();
                      return gasto.result();
                  });
                  v.AAgregarGastoExecute();
                  Modal::Desenganchar("TFGastoDeAlquilerABM");
              },
              "SELECT COUNT(*) FROM PagosAlquilerDet D JOIN PagosAlquilerEnc P ON P.idPago = D.idPagoAlquiler "
              "WHERE D.descripcion = 'Fotocopias' AND P.total = 13500000",
              "SELECT COUNT(*) FROM PagosAlquilerDet WHERE descripcion = 'Expensas'"),
          // January and February paid at once: the range's month rows are
          // stored once, and the month is not taken for one already paid.
          CambioEn<TFPagoAlquilerABM>([](TFPagoAlquilerABM &v) { v.CBVariosMeses->setChecked(true); },
                                      "SELECT COUNT(*) FROM PagosAlquilerEnc P WHERE P.nroPagoHasta = 2 "
                                      "AND P.total = 26000000 AND (SELECT COUNT(*) FROM PagosAlquilerDetMes M "
                                      "WHERE M.idPagoAlquiler = P.idPago) = 2")},
         "¿Desea imprimir el recibo de ese pago?",
         {"UPDATE PagosAlquilerEnc SET obs = 'Corregido en otro puesto' "
          "WHERE idPago = (SELECT MAX(idPago) FROM PagosAlquilerEnc)",
          "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE obs = 'Corregido en otro puesto'"},
         "¿Desea imprimir el recibo del pago con el cambio?"},

        // "Nuevo Pago" of a contract with the tenant's receipt series on and
        // a contract expense of February: a change after the cut is the
        // payment the cut stored, with the receipt number it took and the
        // counter advanced once, and the expense of a month the change adds
        // marked by it. Handed to the owner since on another desk, the change
        // is refused and writes nothing.
        {"Nuevo Pago numerado",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato PN%1").arg(n), [&] {
                                         SerieDelInquilino(f);
                                         const int id = ContratoSinPagos(f, CodigoDeInmueble("PN", n));
                                         f.GastoFijo(id, {});
                                         f.GastoDeContrato(id, "Sellado", "80", 2);
                                         // The owner payment another desk hands the payment to.
                                         f.con().Modificar("INSERT INTO PagosAlquilerPropEnc (idPropietario, "
                                                           "idEmpresa) VALUES (:p, :e)",
                                                           {{"p", f.propietario}, {"e", f.idEmpresa}});
                                         return id;
                                     }).toInt();
             f.DesdeLaVentana<TFPagosAlquiler, TFPagoAlquilerABM>(
                 "TFPagoAlquilerABM", conVentana, [=](TFPagosAlquiler &consola) { consola.Inicializar(idAlquiler); },
                 &TFPagosAlquiler::ANuevoPagoExecute);
         },
         "SELECT COUNT(*) FROM PagosAlquilerEnc", "El pago ya había quedado registrado",
         // Observations typed after the cut: the same payment, with the
         // number the cut took and the counters as it left them.
         {CampoCambiado{
              [](QWidget &w) {
                  dynamic_cast<TFPagoAlquilerABM &>(w).MObs->setPlainText(QStringLiteral("Recibo numerado"));
              },
              "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE obs = 'Recibo numerado' AND numRecibo IS NOT NULL",
              {}, NumeroYContadores},
          // January and February at once: February's contract expense is
          // marked by the payment.
          CambioEn<TFPagoAlquilerABM>([](TFPagoAlquilerABM &v) { v.CBVariosMeses->setChecked(true); },
                                      "SELECT COUNT(*) FROM GastosNuevoAlquiler G JOIN PagosAlquilerEnc P ON "
                                      "P.idPago = G.idPagoCobrado WHERE G.descripcion = 'Sellado' AND "
                                      "P.nroPagoHasta = 2")},
         {},
         {"UPDATE PagosAlquilerEnc SET idPagoApropietario = (SELECT MAX(idPago) FROM PagosAlquilerPropEnc) "
          "WHERE idPago = (SELECT MAX(idPago) FROM PagosAlquilerEnc)",
          "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario IS NOT NULL",
          "No se grabó el cambio. El pago que había quedado registrado ya fue pagado al propietario."}},

        // A movement of 250,00 in favour of a tenant, with its receipt number
        // and a cash row, typed in the current account's "Nuevo Movimiento".
        {"movimiento de cuenta corriente",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int persona = f.UnaVez(QStringLiteral("inquilino %1").arg(n), [&] {
                                      // The tenant series switched on: the movement takes a number.
                                      f.con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 41 "
                                                        "WHERE idEmpresa = :e AND COALESCE(NumReciboInq, -1) < 0",
                                                        {{"e", f.idEmpresa}});
                                      return f.Persona(QStringLiteral("Inquilino %1").arg(n));
                                  }).toInt();
             f.EnLaVentana<TFMovimientoABM>(conVentana,
                                            [=](TFMovimientoABM &v) {
                                                v.InicializarPersona('A', 0);
                                                v.SetInquilino(persona);
                                            },
                                            {.llenar = [n](TFMovimientoABM &v) {
                                                v.EConcepto->setText(QStringLiteral("Saldo a favor %1").arg(n));
                                                v.EMonto->SetImporte(Importe::DesdeEntero(250));
                                                v.CBGenerarCaja->setChecked(true);
                                            }});
         },
         // a receipt number, a movement and its cash row, once
         "SELECT COUNT(*) FROM MovimientosCtaCte M JOIN ENTRADA_SALIDA E ON E.idMovCtaCte = M.idMovimiento "
         "WHERE M.nroRecibo IS NOT NULL",
         "El movimiento ya había quedado registrado",
         // The concept, the amount, the kind, the date and the cash row
         // changed after the cut: one movement with its receipt number, and
         // its cash row (when asked) saying what the movement says.
         {CambioEn<TFMovimientoABM>(
              [](TFMovimientoABM &v) { v.EConcepto->setText(QStringLiteral("Saldo cambiado")); },
              "SELECT COUNT(*) FROM MovimientosCtaCte M JOIN ENTRADA_SALIDA E ON E.idMovCtaCte = M.idMovimiento "
              "WHERE M.concepto = 'Saldo cambiado' AND E.Concepto LIKE '%CC: Saldo cambiado'"),
          CambioEn<TFMovimientoABM>(
              [](TFMovimientoABM &v) { v.EMonto->SetImporte(Importe::DesdeEntero(300)); },
              "SELECT COUNT(*) FROM MovimientosCtaCte M JOIN ENTRADA_SALIDA E ON E.idMovCtaCte = M.idMovimiento "
              "WHERE M.monto = 3000000 AND E.Monto = 3000000"),
          CambioEn<TFMovimientoABM>(
              [](TFMovimientoABM &v) { v.RBEnContra->setChecked(true); },
              "SELECT COUNT(*) FROM MovimientosCtaCte M JOIN ENTRADA_SALIDA E ON E.idMovCtaCte = M.idMovimiento "
              "WHERE M.tipo = 'S' AND E.Movimiento = 'S' AND M.concepto LIKE 'Saldo a favor %'"),
          CambioEn<TFMovimientoABM>([](TFMovimientoABM &v) { v.DTPFecha->setDate(QDate(2024, 5, 7)); },
                                    "SELECT COUNT(*) FROM MovimientosCtaCte M JOIN ENTRADA_SALIDA E "
                                    "ON E.idMovCtaCte = M.idMovimiento WHERE M.fecha = '2024-05-07' "
                                    "AND E.Fecha = '2024-05-07'"),
          CambioEn<TFMovimientoABM>(
              [](TFMovimientoABM &v) { v.CBGenerarCaja->setChecked(false); },
              "SELECT COUNT(*) FROM MovimientosCtaCte M WHERE M.concepto LIKE 'Saldo a favor %' "
              "AND M.nroRecibo IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ENTRADA_SALIDA E "
              "WHERE E.idMovCtaCte = M.idMovimiento)",
              "SELECT COUNT(*) FROM MovimientosCtaCte WHERE nroRecibo IS NOT NULL")},
         "¿Desea imprimir el comprobante de ese movimiento?",
         {"UPDATE MovimientosCtaCte SET concepto = 'Corregido en otro puesto' "
          "WHERE idMovimiento = (SELECT MAX(idMovimiento) FROM MovimientosCtaCte)",
          "SELECT COUNT(*) FROM MovimientosCtaCte WHERE concepto = 'Corregido en otro puesto'"},
         "¿Desea imprimir el comprobante del movimiento con el cambio?"},

        // A payment on account of 200,00 of a month paid in part (500 of
        // 1000), from its "Pagos a Cuenta": "Nuevo Pago", the amount typed,
        // "Aceptar".
        {"pago a cuenta",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
             const QVariantList contrato =
                 f.UnaVez(QStringLiteral("contrato PC%1").arg(n), [&] {
                      int enero = 0;
                      const int id = f.ContratoConVencimiento31(enero, qPrintable(CodigoDeInmueble("PC", n)));
                      return QVariantList{id, enero};
                  }).toList();
             const int enero = contrato.at(1).toInt();
             TAlquiler a(&f.con(), f.idEmpresa);
             a.Cargar(contrato.at(0).toInt());
             f.EnLaVentana<TFPagosACuenta>(
                 conVentana,
                 [&](TFPagosACuenta &v) {
                     v.Inicializar(&a, enero);
                     v.SetDatosPago(QStringLiteral("Enero"), QStringLiteral("$"), QDate(2025, 2, 28),
                                    QDate(2025, 1, 10), Importe(), Importe::DesdeEntero(500),
                                    Importe::DesdeEntero(1000));
                     v.ANuevoExecute();
                     ASSERT_FALSE(v.PNuevo->isHidden());
                 },
                 {.llenar = [](TFPagosACuenta &v) { v.EACuenta->SetImporte(Importe::DesdeEntero(200)); },
                  .grabar = [](TFPagosACuenta &v) { v.AAceptarNuevoExecute(); },
                  // Done: the panel of the new payment closes.
                  .grabada = [](TFPagosACuenta &v) { return v.PNuevo->isHidden(); }});
         },
         "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler", "El pago a cuenta ya había quedado registrado",
         // The amount, the date, the late fee and the deposit changed after
         // the cut: one payment on account, on the balance shown before it.
         {CambioEn<TFPagosACuenta>(
              [](TFPagosACuenta &v) {
                  v.EACuenta->SetImporte(Importe::DesdeEntero(150));
                  emit v.EACuenta->editingFinished();
              },
              "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE aCuenta = 1500000 AND saldoAlaFecha = 5000000"),
          CambioEn<TFPagosACuenta>([](TFPagosACuenta &v) { v.DTPFecha->setDate(QDate(2025, 2, 12)); },
                                   "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE fecha = '2025-02-12' "
                                   "AND aCuenta = 2000000"),
          CambioEn<TFPagosACuenta>(
              [](TFPagosACuenta &v) {
                  v.EMora->SetImporte(Importe::DesdeEntero(7));
                  emit v.EMora->editingFinished();
              },
              "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE moraAlaFecha = 70000 "
              "AND saldoUnificado = 3070000"),
          CambioEn<TFPagosACuenta>([](TFPagosACuenta &v) { v.CBDepositado->setChecked(true); },
                                   "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE depositadoEnBanco = 1")},
         {},
         {"UPDATE PagosACuentaDePagoAlquiler SET fechaMod = '2030-01-01' "
          "WHERE idDetalle = (SELECT MAX(idDetalle) FROM PagosACuentaDePagoAlquiler)",
          "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE fechaMod = '2030-01-01'"}},

        // "Adelanto a Cuenta" of 150,00 for March, typed for a contract
        // with nothing paid.
        {"adelanto",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato AD%1").arg(n), [&] {
                                         return ContratoSinPagos(f, CodigoDeInmueble("AD", n));
                                     }).toInt();
             TAlquiler a(&f.con(), f.idEmpresa);
             a.Cargar(idAlquiler);
             f.EnLaVentana<TFPagoAdelantoAlquiler>(conVentana, [&](TFPagoAdelantoAlquiler &v) {
                 if (f.sinCambios)
                     v.Inicializar(&a); // "Agregar" of the advances: nothing typed
                 else
                     v.InicializarConDatos(&a, QStringLiteral("Adelanto %1").arg(n), Importe::DesdeEntero(150), 2,
                                           2024);
             });
         },
         "SELECT COUNT(*) FROM AdelantosAlquiler", "El adelanto ya había quedado registrado",
         {CambioEn<TFPagoAdelantoAlquiler>(
              [](TFPagoAdelantoAlquiler &v) { v.EConcepto->setText(QStringLiteral("Adelanto cambiado")); },
              "SELECT COUNT(*) FROM AdelantosAlquiler WHERE descripcion = 'Adelanto cambiado'"),
          CambioEn<TFPagoAdelantoAlquiler>(
              [](TFPagoAdelantoAlquiler &v) { v.EMonto->SetImporte(Importe::DesdeEntero(175)); },
              "SELECT COUNT(*) FROM AdelantosAlquiler WHERE monto = 1750000"),
          CambioEn<TFPagoAdelantoAlquiler>([](TFPagoAdelantoAlquiler &v) { v.CBMes->setCurrentIndex(3); },
                                           "SELECT COUNT(*) FROM AdelantosAlquiler WHERE mes = 4 AND anio = 2024 "
                                           "AND descripcion LIKE 'Adelanto %'"),
          CambioEn<TFPagoAdelantoAlquiler>([](TFPagoAdelantoAlquiler &v) { v.SEAnio->setValue(2025); },
                                           "SELECT COUNT(*) FROM AdelantosAlquiler WHERE anio = 2025"),
          CambioEn<TFPagoAdelantoAlquiler>([](TFPagoAdelantoAlquiler &v) { v.DTPFecha->setDate(QDate(2024, 2, 9)); },
                                           "SELECT COUNT(*) FROM AdelantosAlquiler WHERE fecha = '2024-02-09'"),
          CambioEn<TFPagoAdelantoAlquiler>([](TFPagoAdelantoAlquiler &v) { v.CBDepositado->setChecked(true); },
                                           "SELECT COUNT(*) FROM AdelantosAlquiler WHERE depositadoEnBanco = 1")},
         "¿Desea imprimir el comprobante de ese adelanto?",
         {"UPDATE AdelantosAlquiler SET descripcion = 'Corregido en otro puesto' "
          "WHERE idAdelanto = (SELECT MAX(idAdelanto) FROM AdelantosAlquiler)",
          "SELECT COUNT(*) FROM AdelantosAlquiler WHERE descripcion = 'Corregido en otro puesto'"},
         "¿Desea imprimir el comprobante del adelanto con el cambio?"},

        // "Adelantos del Alquiler": the first advance of the list deleted,
        // written by "Aplicar cambios"; a second opening deletes the other.
        // Counted as the advances gone of the two each contract had.
        {"eliminación de adelantos",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato BX%1").arg(n), [&] {
                                         const int id = ContratoSinPagos(f, CodigoDeInmueble("BX", n));
                                         f.Adelanto(id, "100", 3, 2024);
                                         f.Adelanto(id, "120", 4, 2024);
                                         return id;
                                     }).toInt();
             TAlquiler a(&f.con(), f.idEmpresa);
             a.Cargar(idAlquiler);
             f.EnLaVentana<TFAdelantosDeAlquiler>(
                 conVentana,
                 [&](TFAdelantosDeAlquiler &lista) {
                     lista.Inicializar(&a);
                     ASSERT_FALSE(lista.qAdelantos.Vacio());
                 },
                 {.llenar = [](TFAdelantosDeAlquiler &lista) { lista.AEliminarExecute(); }, // asked, and confirmed
                  .grabar = [](TFAdelantosDeAlquiler &lista) { lista.AAplicarCambiosExecute(); }});
         },
         "SELECT COALESCE(SUM(2 - (SELECT COUNT(*) FROM AdelantosAlquiler D WHERE D.idAlquiler = A.idAlquiler)), 0) "
         "FROM Alquileres A JOIN Inmuebles I ON I.idInmueble = A.idInmueble WHERE I.codigo LIKE 'BX%'",
         "Los cambios ya habían quedado registrados",
         // The other advance deleted too after the cut: both gone, each once.
         CambioEn<TFAdelantosDeAlquiler>(
             [](TFAdelantosDeAlquiler &lista) { lista.AEliminarExecute(); },
             "SELECT COUNT(*) FROM Alquileres A JOIN Inmuebles I ON I.idInmueble = A.idInmueble "
             "WHERE I.codigo LIKE 'BX%' AND NOT EXISTS (SELECT 1 FROM AdelantosAlquiler D "
             "WHERE D.idAlquiler = A.idAlquiler)",
             "SELECT COUNT(*) FROM Alquileres A JOIN Inmuebles I ON I.idInmueble = A.idInmueble "
             "WHERE I.codigo LIKE 'BX%' AND (SELECT COUNT(*) FROM AdelantosAlquiler D "
             "WHERE D.idAlquiler = A.idAlquiler) < 2"),
         {},
         // The advance still listed, changed on another desk.
         {"UPDATE AdelantosAlquiler SET descripcion = 'Corregido en otro puesto' WHERE idAdelanto = "
          "(SELECT MIN(D.idAdelanto) FROM AdelantosAlquiler D WHERE D.idAlquiler = (SELECT MAX(idAlquiler) "
          "FROM Alquileres))",
          "SELECT COUNT(*) FROM AdelantosAlquiler WHERE descripcion = 'Corregido en otro puesto'"}},

        // "Generador de pagos previos de Inquilino": payment 1 (January)
        // generated and confirmed; a second opening generates payment 2.
        {"pagos previos",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato GP%1").arg(n), [&] {
                                         return ContratoSinPagos(f, CodigoDeInmueble("GP", n));
                                     }).toInt();
             const int k = f.Apertura(QStringLiteral("pagos previos GP%1").arg(n));
             TAlquiler a(&f.con(), f.idEmpresa);
             a.Cargar(idAlquiler);
             f.EnLaVentana<TFGeneradorDePagos>(conVentana, [&](TFGeneradorDePagos &v) {
                 v.Inicializar(&a);
                 v.SEDesde->setValue(k);
                 v.SEHasta->setValue(k);
                 v.CBMesDesde->setCurrentIndex(k - 1);
                 if (f.sinCambios)
                     return; // nothing generated
                 v.AGenerarExecute();
                 ASSERT_TRUE(v.AAceptar->isEnabled());
             });
         },
         "SELECT COUNT(*) FROM PagosAlquilerEnc", "Los pagos previos ya habían quedado registrados",
         // Generated again after the cut: payments 1 and 2, or payment 1 as
         // February. Each month once.
         {CambioEn<TFGeneradorDePagos>(
              [](TFGeneradorDePagos &v) {
                  v.SEHasta->setValue(v.SEHasta->value() + 1);
                  v.AGenerarExecute();
              },
              "SELECT COUNT(*) FROM Alquileres A WHERE (SELECT COUNT(*) FROM PagosAlquilerEnc P "
              "WHERE P.idAlquiler = A.idAlquiler AND P.generado = 1) = 2 AND (SELECT COUNT(DISTINCT P.nroPago) "
              "FROM PagosAlquilerEnc P WHERE P.idAlquiler = A.idAlquiler AND P.generado = 1) = 2",
              "SELECT COUNT(DISTINCT idAlquiler) FROM PagosAlquilerEnc WHERE generado = 1"),
          CambioEn<TFGeneradorDePagos>(
              [](TFGeneradorDePagos &v) {
                  v.CBMesDesde->setCurrentIndex(1);
                  v.AGenerarExecute();
              },
              "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE generado = 1 AND nroPago = 1 AND nroMesPagado = 2")},
         {},
         {"UPDATE PagosAlquilerEnc SET obs = 'Corregido en otro puesto' "
          "WHERE idPago = (SELECT MAX(idPago) FROM PagosAlquilerEnc)",
          "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE obs = 'Corregido en otro puesto'"}},

        // A tenant's programmed concept of 40,00 for March with its cash
        // exit, added in "Conceptos programados" and written by "Aplicar
        // cambios"; a second opening adds one for April. Counted with its
        // cash row.
        {"conceptos programados",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato CP%1").arg(n), [&] {
                                         return ContratoSinPagos(f, CodigoDeInmueble("CP", n));
                                     }).toInt();
             const int k = f.Apertura(QStringLiteral("conceptos CP%1").arg(n));
             TAlquiler a(&f.con(), f.idEmpresa);
             a.Cargar(idAlquiler);
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFConceptoProgramadoABM>("TFConceptoProgramadoABM", [k](TFConceptoProgramadoABM &e) {
                 e.EConcepto->setText(QStringLiteral("Pintura"));
                 e.EMonto->SetImporte(Importe::DesdeEntero(40));
                 e.CBMes->setCurrentIndex(1 + k);
                 e.SEAnio->setValue(2024);
                 e.CBGenerarCaja->setChecked(true);
             });
             f.EnLaVentana<TFConceptosProgramadosParaInquilino>(
                 conVentana,
                 [&](TFConceptosProgramadosParaInquilino &lista) {
                     lista.Inicializar(&a);
                     if (f.sinCambios)
                         return; // no concept added
                     lista.AAgregarExecute();
                     ASSERT_TRUE(lista.HayCambiosPendientes());
                 },
                 {.grabar = [](TFConceptosProgramadosParaInquilino &lista) { lista.AAplicarCambiosExecute(); }});
         },
         "SELECT COUNT(*) FROM ConceptosProgramadosInquilinos C JOIN ENTRADA_SALIDA E "
         "ON E.idEntradaSalida = C.idEntradaSalida",
         "Los cambios ya habían quedado registrados",
         // The concept deleted after the cut and typed again with another
         // amount, text or month, or without its cash exit: one concept, its
         // cash exit (one, or none) saying what it says.
         {CambioEn<TFConceptosProgramadosParaInquilino>(
              otroConcepto(QStringLiteral("Pintura"), 45, 2, true),
              "SELECT COUNT(*) FROM Alquileres A WHERE " + unSoloConcepto + " AND EXISTS (SELECT 1 FROM "
              "ConceptosProgramadosInquilinos C JOIN ENTRADA_SALIDA E ON E.idEntradaSalida = C.idEntradaSalida "
              "WHERE C.idAlquiler = A.idAlquiler AND C.monto = 450000 AND E.Monto = 450000)",
              "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto LIKE '%Pintura%'"),
          CambioEn<TFConceptosProgramadosParaInquilino>(
              otroConcepto(QStringLiteral("Pintura de rejas"), 40, 2, true),
              "SELECT COUNT(*) FROM Alquileres A WHERE " + unSoloConcepto + " AND EXISTS (SELECT 1 FROM "
              "ConceptosProgramadosInquilinos C JOIN ENTRADA_SALIDA E ON E.idEntradaSalida = C.idEntradaSalida "
              "WHERE C.idAlquiler = A.idAlquiler AND C.descripcion = 'Pintura de rejas' "
              "AND E.Concepto LIKE '%Pintura de rejas')",
              "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto LIKE '%Pintura%'"),
          CambioEn<TFConceptosProgramadosParaInquilino>(
              otroConcepto(QStringLiteral("Pintura"), 40, 5, true),
              "SELECT COUNT(*) FROM Alquileres A WHERE " + unSoloConcepto + " AND EXISTS (SELECT 1 FROM "
              "ConceptosProgramadosInquilinos C JOIN ENTRADA_SALIDA E ON E.idEntradaSalida = C.idEntradaSalida "
              "WHERE C.idAlquiler = A.idAlquiler AND C.mes = 6)",
              "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto LIKE '%Pintura%'"),
          CambioEn<TFConceptosProgramadosParaInquilino>(
              otroConcepto(QStringLiteral("Pintura sin caja"), 40, 2, false),
              "SELECT COUNT(*) FROM Alquileres A WHERE " + unSoloConcepto + " AND EXISTS (SELECT 1 FROM "
              "ConceptosProgramadosInquilinos C WHERE C.idAlquiler = A.idAlquiler AND C.descripcion = "
              "'Pintura sin caja' AND C.idEntradaSalida IS NULL) AND NOT EXISTS (SELECT 1 FROM ENTRADA_SALIDA E "
              "WHERE E.Concepto LIKE '%Pintura' AND NOT EXISTS (SELECT 1 FROM ConceptosProgramadosInquilinos C "
              "WHERE C.idEntradaSalida = E.idEntradaSalida))",
              "SELECT COUNT(*) FROM ConceptosProgramadosInquilinos WHERE descripcion LIKE 'Pintura%'")}},

        // The last tenant receipt number of a collecting entity (none issued
        // yet) raised by one by hand: the sum of those numbers counts the
        // saves.
        {"números de recibo",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int idRecaudadora =
                 f.UnaVez(QStringLiteral("entidad NR%1").arg(n), [&] {
                      return f.con()
                          .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, NumSucursalInq, NumReciboInq, "
                                   "idEmpresa) VALUES (:n, 5, 0, :e) RETURNING idRecaudadora",
                                   {{"n", QStringLiteral("Numeración %1").arg(n)}, {"e", f.idEmpresa}})
                          .toInt();
                  }).toInt();
             f.EnLaVentana<TFModificarNumerosRecibos>(
                 conVentana,
                 [=](TFModificarNumerosRecibos &v) {
                     v.EditarNumerosRecaudadora(idRecaudadora);
                     ASSERT_EQ(v.ESucursalInq->text(), QStringLiteral("5"));
                 },
                 {.llenar = [](TFModificarNumerosRecibos &v) {
                     v.EReciboInq->setText(QString::number(v.EReciboInq->text().toInt() + 1));
                 }});
         },
         "SELECT COALESCE(SUM(NumReciboInq), 0) FROM EntidadesRecaudadoras WHERE Nombre LIKE 'Numeración %'",
         "Los números de recibo ya habían quedado registrados",
         // Each counter typed again after the cut: the entity holds it.
         {CambioEn<TFModificarNumerosRecibos>([](TFModificarNumerosRecibos &v) { v.EReciboInq->setText("7"); },
                                              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre LIKE "
                                              "'Numeración %' AND NumReciboInq = 7",
                                              numeracionesCambiadas),
          CambioEn<TFModificarNumerosRecibos>([](TFModificarNumerosRecibos &v) { v.ESucursalInq->setText("9"); },
                                              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre LIKE "
                                              "'Numeración %' AND NumSucursalInq = 9 AND NumReciboInq = 1",
                                              numeracionesCambiadas),
          CambioEn<TFModificarNumerosRecibos>(
              [](TFModificarNumerosRecibos &v) {
                  v.ESucursalProp->setText("2");
                  v.EReciboProp->setText("12");
              },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre LIKE 'Numeración %' AND NumSucursalProp = 2 "
              "AND NumReciboProp = 12",
              numeracionesCambiadas)},
         {},
         {"UPDATE EntidadesRecaudadoras SET Nombre = Nombre || ' (otro puesto)' "
          "WHERE idRecaudadora = (SELECT MAX(idRecaudadora) FROM EntidadesRecaudadoras)",
          "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre LIKE '% (otro puesto)'"}},

        // "Asentar pago del inquilino" of a guaranteed month the owner was
        // paid and the tenant was not (April, then May at a second opening).
        {"Asentar pago del inquilino",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             PagoDelInquilino(f, n, conVentana, "GA", false);
         },
         "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE pagado = 1", "El pago ya había quedado registrado",
         {CambioEn<TFPagoAlquilerABM>([](TFPagoAlquilerABM &v) { v.DTPFechaPago->setDate(QDate(2024, 5, 15)); },
                                      "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE pagado = 1 AND "
                                      "fecha = '2024-05-15' AND numRecibo IS NOT NULL"),
          CambioEn<TFPagoAlquilerABM>(
              [](TFPagoAlquilerABM &v) {
                  v.EPagado->SetImporte(v.EPagado->GetImporte() - Importe::DesdeEntero(100));
                  emit v.EPagado->editingFinished();
              },
              "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE pagado = 1 AND aCuenta = total - 1000000"),
          CambioEn<TFPagoAlquilerABM>(
              [](TFPagoAlquilerABM &v) { v.MObs->setPlainText(QStringLiteral("Pagó el inquilino")); },
              "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE pagado = 1 AND obs = 'Pagó el inquilino'"),
          CambioEn<TFPagoAlquilerABM>([](TFPagoAlquilerABM &v) { v.CBDepositado->setChecked(true); },
                                      "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE pagado = 1 "
                                      "AND depositadoEnBanco = 1")},
         {},
         {"UPDATE PagosAlquilerEnc SET obs = 'Corregido en otro puesto' "
          "WHERE idPago = (SELECT MAX(idPago) FROM PagosAlquilerEnc WHERE pagado = 1)",
          "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE obs = 'Corregido en otro puesto'"}},

        // The tenant's payment of a guaranteed month, the tenant's 200,00 in
        // favour used, with the tenant's receipt series on: observations
        // typed after the cut leave the payment the cut stored with its
        // number and the counters as it left them, and the credit movement
        // it wrote taken back and made again once, with that number.
        {"Asentar pago del inquilino con saldo a favor",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             SerieDelInquilino(f);
             PagoDelInquilino(f, n, conVentana, "GS", true);
         },
         "SELECT COUNT(*) FROM PagosAlquilerEnc WHERE pagado = 1", "El pago ya había quedado registrado",
         CampoCambiado{
             [](QWidget &w) {
                 dynamic_cast<TFPagoAlquilerABM &>(w).MObs->setPlainText(QStringLiteral("Usó su saldo a favor"));
             },
             "SELECT COUNT(*) FROM PagosAlquilerEnc P WHERE P.pagado = 1 AND P.obs = 'Usó su saldo a favor' "
             "AND P.numRecibo IS NOT NULL AND P.saldoUsadoCtaCte = 2000000 AND (SELECT COUNT(*) FROM "
             "MovimientosCtaCte M WHERE M.idPagoAlquiler = P.idPago) = 1 AND (SELECT COUNT(*) FROM "
             "MovimientosCtaCte M WHERE M.idPagoAlquiler = P.idPago AND M.tipo = 'S' AND M.monto = 2000000 "
             "AND M.nroRecibo = P.numRecibo) = 1",
             {}, NumeroYContadores}},

        // "Generar liquidación automática" of a collected month of the
        // console (January, then February at a second opening): ends as
        // after a save when the row shows the owner's settlement.
        {"liquidación automática",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             const QVariantList contrato = f.UnaVez(QStringLiteral("contrato LA%1").arg(n), [&] {
                                                const int id = f.ContratoDe(CodigoDeInmueble("LA", n));
                                                return QVariantList{id, f.Cobrado(id, 1), f.Cobrado(id, 2)};
                                            }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("liquidación LA%1").arg(n)), 2);
             const QVariant idPago = contrato.at(k);
             f.EnLaVentana<TFPagosAlquiler>(
                 conVentana,
                 [&](TFPagosAlquiler &consola) {
                     consola.Inicializar(contrato.at(0).toInt());
                     ASSERT_TRUE(consola.qPagos.Localizar("idPago", idPago));
                 },
                 {.grabar =
                      [&](TFPagosAlquiler &consola) {
                          // The row chosen again, as the grid shows it now.
                          ASSERT_TRUE(consola.qPagos.Localizar("idPago", idPago));
                          consola.ALiquidacionAutomaticaExecute();
                      },
                  .grabada = [&](TFPagosAlquiler &consola) {
                      return consola.qPagos.Localizar("idPago", idPago) && !consola.qPagos.EsNulo("idPagoApropietario");
                  }});
         },
         "SELECT COUNT(*) FROM LiquidacionesPropietarios", "La liquidación ya había quedado registrada"},

        // "Generar liquidación al propietario" of a collected month of the
        // console (January, then February at a second opening), posted in
        // the settlement's editor; the console then shows the owner payment,
        // and says that the settlement was generated only of one generated
        // now.
        {"liquidación de un mes desde la consola",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             const QVariantList contrato = f.UnaVez(QStringLiteral("contrato GL%1").arg(n), [&] {
                                                const int id = f.ContratoDe(CodigoDeInmueble("GL", n));
                                                return QVariantList{id, f.Cobrado(id, 1), f.Cobrado(id, 2)};
                                            }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("liquidación GL%1").arg(n)), 2);
             const GanchosDeLaConsola ganchos;
             Modal::Enganchar("TFLiquidacionPropABM", [&](QDialog &d) {
                 auto &v = dynamic_cast<TFLiquidacionPropABM &>(d);
                 f.GrabarEnLaVentana<TFLiquidacionPropABM>(v, conVentana, {.grabar = asentar});
                 return v.result();
             });
             TFPagosAlquiler consola;
             consola.SetConexion(&f.con());
             consola.Inicializar(contrato.at(0).toInt());
             ASSERT_TRUE(consola.qPagos.Localizar("idPago", contrato.at(k)));
             f.ComoElUsuario([&] { consola.AGenerarLiquidacionExecute(); });
         },
         "SELECT COUNT(*) FROM LiquidacionesPropietarios", "La liquidación ya había quedado registrada",
         cambiosDeLiquidacion(QDate(2024, 3, 18))},

        // "Nueva liquidación" of the console: the owner's collected month
        // (January, then February at a second opening) chosen and generated
        // in the settlement's editor, and posted; said generated as above.
        {"nueva liquidación desde la consola",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             const QVariantList contrato = f.UnaVez(QStringLiteral("contrato NL%1").arg(n), [&] {
                                                const int id = f.ContratoDe(CodigoDeInmueble("NL", n));
                                                return QVariantList{id, f.Cobrado(id, 1), f.Cobrado(id, 2)};
                                            }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("liquidación NL%1").arg(n)), 2);
             const GanchosDeLaConsola ganchos;
             Modal::Enganchar("TFLiquidacionPropABM", [&](QDialog &d) {
                 auto &v = dynamic_cast<TFLiquidacionPropABM &>(d);
                 v.SetPeriodo({k, 2024, 0, 0});
                 v.SetPreguntarImprimir(false);
                 if (!f.sinCambios) { // nothing chosen nor generated
                     v.SeleccionarAlquileres(contrato.at(k).toInt());
                     EXPECT_TRUE(v.GenerarLiquidacion());
                 }
                 f.GrabarEnLaVentana<TFLiquidacionPropABM>(v, conVentana, {.grabar = asentar});
                 return v.result();
             });
             TFPagosAlquiler consola;
             consola.SetConexion(&f.con());
             consola.Inicializar(contrato.at(0).toInt());
             f.ComoElUsuario([&] { consola.ANuevaLiquidacionExecute(); });
         },
         "SELECT COUNT(*) FROM LiquidacionesPropietarios", "La liquidación ya había quedado registrada",
         cambiosDeLiquidacion(QDate(2024, 3, 17))},
    }, {
        {"Nuevo Pago", {1, {"Se generó correctamente el pago ¿ desea imprimir su recibo ?"}, "the month the window proposes is posted"}},
        {"Nuevo Pago numerado", {1, {}, "the month the window proposes is posted"}},
        {"movimiento de cuenta corriente", {0, {"- Debe indicar el concepto de movimiento.", "- Debe indicar el monto del movimiento."}}},
        {"pago a cuenta", {1, {}, "the amount the panel proposes (the month's balance and late fee) is paid"}},
        {"adelanto", {0, {"- Falta indicar el concepto.", "- El monto del adelanto debe ser mayor a cero."}}},
        {"pagos previos", {0, {"Debe generar los pagos previos antes de confirmarlos."}}},
        {"Asentar pago del inquilino", {1, {}, "the guaranteed month's payment the window proposes is posted"}},
        {"Asentar pago del inquilino con saldo a favor", {1, {}, "the guaranteed month's payment the window proposes is posted"}},
        {"liquidación automática", {1, {}, "the row chosen is settled"}},
        {"liquidación de un mes desde la consola", {1, {"Se generó la liquidación al propietario correctamente."}, "the settlement generated for the row chosen is posted"}},
        {"nueva liquidación desde la consola", {0, {"No se pudo realizar la operación.", "Debe generar la liquidación antes de asentarla."}}}
    });
}
