// The rentals' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "rentals/windows/AlarmasAlquilerABM.h"
#include "rentals/windows/AlarmasDeAlquiler.h"
#include "rentals/windows/AlquilerABM.h"
#include "rentals/windows/AlquilerTemporalABM.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/AlquileresTemporales.h"
#include "rentals/windows/GastoContratoABM.h"
#include "rentals/windows/HistorialRenegociaciones.h"
#include "rentals/windows/InformesGastosExtras.h"
#include "rentals/windows/LiquidacionAlqTmpABM.h"
#include "rentals/windows/PagoAlquilerTmpABM.h"
#include "rentals/windows/RenegociacionABM.h"
#include "rentals/windows/ReservaDeAlquilerABM.h"
#include "rentals/windows/ReservasDeAlquiler.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ClassPersona.h"

#include <QCheckBox>

QList<EditorConClave> EditoresDeAlquileres()
{
    // A property of the fixture's owner offered for rent.
    const auto inmuebleEnAlquiler = [](EditoresDelPuesto &f, const QString &codigo) {
        DatosInmueble d;
        d.codigo = codigo;
        d.direccion = QStringLiteral("Calle ") + codigo;
        const int id = f.Inmueble(f.propietario, d);
        f.OperacionAlquiler(id, "90000");
        return id;
    };
    // A property of `idPropietario` offered by the day, 50 000 a night with a
    // 10 % commission.
    const auto inmuebleTemporario = [](EditoresDelPuesto &f, int idPropietario, const QString &codigo) {
        DatosInmueble d;
        d.codigo = codigo;
        d.direccion = QStringLiteral("Costanera ") + codigo;
        const int id = f.Inmueble(idPropietario, d);
        f.con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                          "porcComisionInmo, idEmpresa) VALUES (:i, 8, :p, 1, :c, :e)",
                          {{"i", id}, {"p", Dinero("50000")}, {"c", Dinero("10")}, {"e", f.idEmpresa}});
        return id;
    };
    // A stay of `idInmueble` from the 10th to the 13th of June 2024
    // (`estado` 1 reserved, 3 finished).
    const auto nuevaEstadia = [](EditoresDelPuesto &f, int idInmueble, int idPropietario, int idCliente, int estado) {
        return f.con()
            .Escalar("INSERT INTO AlquilerTemporalEnc (idInmueble, idInquilino, idPropietario, idEstado, "
                     "fechaUltimoEstado, fechaReserva, fechaInicio, fechaFin, horaInicio, horaFin, precioDia, "
                     "idMoneda, porcComisionInmo, idEmpresa) VALUES (:i, :c, :p, :es, :fr, :fr, :fi, :ff, '10:00', "
                     "'10:00', :precio, 1, :com, :e) RETURNING idAlquiler",
                     {{"i", idInmueble},
                      {"c", idCliente},
                      {"p", idPropietario},
                      {"es", estado},
                      {"fr", QDate(2024, 5, 1)},
                      {"fi", QDate(2024, 6, 10)},
                      {"ff", QDate(2024, 6, 13)},
                      {"precio", Dinero("50000")},
                      {"com", Dinero("10")},
                      {"e", f.idEmpresa}})
            .toInt();
    };
    const auto persona = [](EditoresDelPuesto &f, int id) {
        TPersona p(&f.con(), f.idEmpresa);
        p.Cargar(id);
        return p;
    };

    return {
        // "Nuevo contrato" of the contracts list: a property offered for
        // rent and a tenant; a second opening rents the fixture's other
        // property (one is rented once).
        {"contrato nuevo",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("contrato N%1").arg(n), [&] {
                                             inmuebleEnAlquiler(f, QStringLiteral("N%1A").arg(n));
                                             inmuebleEnAlquiler(f, QStringLiteral("N%1B").arg(n));
                                             return QVariantList{f.Persona(QStringLiteral("Inquilino N%1").arg(n))};
                                         }).toList();
             const QString codigo =
                 QStringLiteral("N%1%2").arg(n).arg(f.Apertura(QStringLiteral("contrato N%1").arg(n)) == 1 ? "A" : "B");
             // The payments console the list opens on the new contract.
             RespuestasDeLaFila respuestas;
             respuestas.Rechazar("TFPagosAlquiler");
             f.DesdeLaVentana<TFAlquileres, TFAlquilerABM>(
                 "TFAlquilerABM", conVentana,
                 [](TFAlquileres &lista) {
                     lista.ensurePolished();
                     lista.AProcesarExecute();
                 },
                 &TFAlquileres::ANuevoContratoExecute,
                 {.llenar =
                      [&](TFAlquilerABM &e) {
                          e.SetCodigoInmueble(codigo);
                          e.SetInquilino(datos.at(0).toInt());
                          e.Datos().qAlquiler.SetValor("duracionContrato", 24);
                      },
                  // Not saved: the editor keeps what was typed.
                  .sinGuardar = [&](TFAlquilerABM &e) { EXPECT_EQ(e.ECodigoInm->text(), codigo); }});
         },
         "SELECT COUNT(*) FROM Alquileres", "El contrato ya había quedado registrado"},

        // "Modificar contrato" of the contracts list: an expense added to a
        // running contract, "Aplicar Cambios".
        {"cambios del contrato",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato M%1").arg(n), [&] {
                                         DatosInmueble inmueble;
                                         inmueble.codigo = QStringLiteral("M%1").arg(n);
                                         return f.ContratoCompleto({}, inmueble);
                                     }).toInt();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                 g.MEDescripcion->setText(QStringLiteral("Certificación de firmas"));
                 g.FEMonto->SetImporte(Importe::DesdeEntero(4000));
             });
             f.DesdeLaVentana<TFAlquileres, TFAlquilerABM>(
                 "TFAlquilerABM", conVentana,
                 [&](TFAlquileres &lista) {
                     lista.ensurePolished();
                     lista.AProcesarExecute();
                     ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", idAlquiler));
                 },
                 &TFAlquileres::AModificarContratoExecute,
                 {.llenar = [](TFAlquilerABM &e) { e.AAgregarGastoExecute(); }});
         },
         "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE descripcion = 'Certificación de firmas'",
         "Los cambios del contrato ya habían quedado registrados"},

        // "Asentar pago" of an expense of a stored contract (its expenses
        // page), with its receipt: the first of two expenses, the second at
        // a second opening. Counted by the receipt numbers taken.
        {"pago de un gasto del contrato",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("contrato G%1").arg(n), [&] {
                      // The tenant series switched on from 0 (its counter then
                      // counts the numbers taken): the payment takes a number.
                      f.con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 0 "
                                        "WHERE idEmpresa = :e AND COALESCE(NumReciboInq, -1) < 0",
                                        {{"e", f.idEmpresa}});
                      DatosInmueble inmueble;
                      inmueble.codigo = QStringLiteral("G%1").arg(n);
                      const int id = f.ContratoCompleto({}, inmueble);
                      return QVariantList{id, f.GastoDeContrato(id, "Sellado", "3000", 1),
                                          f.GastoDeContrato(id, "Honorarios", "5000", 1)};
                  }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("pago G%1").arg(n)), 2);
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFGastoContratoABM>("TFGastoContratoABM", [](TFGastoContratoABM &g) {
                 g.MFEMotoPagado->SetImporte(Importe::DesdeEntero(3000));
                 g.CBGenerarRecibo->setChecked(true);
             });
             respuestas.Rechazar("TFImpresionGenerica");
             f.EnLaVentana<TFAlquilerABM>(
                 conVentana,
                 [&](TFAlquilerABM &e) {
                     e.Inicializar("X", datos.at(0).toInt());
                     ASSERT_TRUE(e.Datos().qGastos.Localizar("idGasto", datos.at(k)));
                 },
                 {.grabar = [](TFAlquilerABM &e) { e.AAsentarGastoPagoExecute(); },
                  // Done: the expense shows its payment.
                  .grabada = [](TFAlquilerABM &e) {
                      return !LeerImporte(e.Datos().qGastos.Valor("montoPagado")).EsCero();
                  }});
         },
         "SELECT COALESCE(SUM(NumReciboInq), 0) FROM Parametros WHERE NumReciboInq > 0",
         "El pago del gasto ya había quedado registrado", {}, "Se registró el pago del gasto"},

        // "Nueva negociación" of a contract's renegotiation history: the new
        // rent typed in its dialog.
        {"renegociación",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato R%1").arg(n), [&] {
                                         DatosInmueble inmueble;
                                         inmueble.codigo = QStringLiteral("R%1").arg(n);
                                         return f.ContratoCompleto({}, inmueble);
                                     }).toInt();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFRenegociacionABM>("TFRenegociacionABM", [](TFRenegociacionABM &r) {
                 r.MFEPrecio->CargarImporte(Importe::DesdeEntero(120000));
                 r.FEComision->SetImporte(Importe::DesdeEntero(5));
             });
             f.EnLaVentana<TFHistorialRenegociaciones>(
                 conVentana, [&](TFHistorialRenegociaciones &v) { v.Inicializar(idAlquiler); },
                 {.grabar = [](TFHistorialRenegociaciones &v) { v.ANuevaNegociacionExecute(); },
                  .grabada = [](TFHistorialRenegociaciones &v) { return v.HuboCambios(); }});
         },
         "SELECT COUNT(*) FROM HistorialRenegociaciones", "La renegociación ya había quedado registrada"},

        // An alarm added to a contract's alarms, saved with "Aceptar".
        {"alarmas del contrato",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("contrato A%1").arg(n), [&] {
                      DatosInmueble inmueble;
                      inmueble.codigo = QStringLiteral("A%1").arg(n);
                      const int id = f.ContratoCompleto({}, inmueble);
                      const int tipo = f.con().Escalar("SELECT COALESCE(MAX(idAlarma), 0) + 1 FROM Alarmas").toInt();
                      f.con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (:i, :d, :e)",
                                        {{"i", tipo}, {"d", QStringLiteral("Garantía %1").arg(n)}, {"e", f.idEmpresa}});
                      return QVariantList{id, tipo};
                  }).toList();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFAlarmaAlquilerABM>("TFAlarmaAlquilerABM", [&](TFAlarmaAlquilerABM &a) {
                 a.DBLTipoAlarma->SetKeyValue(datos.at(1));
                 a.MDetalle->setPlainText(QStringLiteral("Renovar el seguro de caución"));
             });
             TAlquiler alquiler(&f.con(), f.idEmpresa);
             alquiler.Cargar(datos.at(0).toInt());
             f.EnLaVentana<TFAlarmasDeAlquiler>(
                 conVentana,
                 [&](TFAlarmasDeAlquiler &v) {
                     v.Inicializar(alquiler, false);
                     v.AAgregarExecute();
                     ASSERT_EQ(v.qAlarmas.CantidadFilas(), f.Apertura(QStringLiteral("alarmas A%1").arg(n)));
                 },
                 // Not saved: the new alarm stays in the list.
                 {.sinGuardar = [](TFAlarmasDeAlquiler &v) { EXPECT_TRUE(v.qAlarmas.HayCambios()); }});
         },
         "SELECT COUNT(*) FROM AlarmasDeAlquiler", "Las alarmas ya habían quedado registradas"},

        // "Ajuste masivo de precios" of the charges to collect: +100 % to a
        // kind of fixed expense whose four expenses are 1, 2, 4 and 8. Each
        // adjustment applied doubles them, and one more of them goes over 8.
        {"ajuste masivo de gastos fijos",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int tipo = f.UnaVez(QStringLiteral("gasto fijo AJ%1").arg(n), [&] {
                                   const int id = f.con()
                                                      .Escalar("SELECT COALESCE(MAX(idGastoFijoGenerico), 0) + 1 "
                                                               "FROM GastosFijosGenericos")
                                                      .toInt();
                                   f.con().Modificar("INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, "
                                                     "descripcion, codigo, visible) VALUES (:i, :d, :c, 1)",
                                                     {{"i", id},
                                                      {"d", QStringLiteral("Cochera %1").arg(n)},
                                                      {"c", QStringLiteral("AJ%1").arg(n)}});
                                   const int inmueble = inmuebleEnAlquiler(f, QStringLiteral("J%1").arg(n));
                                   for (const int monto : {1, 2, 4, 8})
                                       f.con().Modificar("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, "
                                                         "monto, idGastoFijoGenerico, entregaPagoAlProp, "
                                                         "trasladaMontoAFactura, idEmpresa) VALUES (:i, 'Cuota "
                                                         "ajustable', :m, :t, 1, 0, :e)",
                                                         {{"i", inmueble},
                                                          {"m", Importe::DesdeEntero(monto).AVariant()},
                                                          {"t", id},
                                                          {"e", f.idEmpresa}});
                                   return id;
                               }).toInt();
             f.DesdeLaVentana<TFInformeGastosExtrasACobrar, TFAjusteMasivoGF>(
                 "TFAjusteMasivoGF", conVentana, [](TFInformeGastosExtrasACobrar &lista) { lista.show(); },
                 &TFInformeGastosExtrasACobrar::AAjusteMasivoExecute, {.llenar = [tipo](TFAjusteMasivoGF &a) {
                     a.DBLGasto->SetKeyValue(tipo);
                     a.FEAjuste->SetImporte(Importe::DesdeEntero(100));
                 }});
         },
         // 8,00 = 80 000 / 10 000
         "SELECT COUNT(*) FROM GastosFijosDeInmueble WHERE descripcion = 'Cuota ajustable' AND monto > 80000",
         "El ajuste ya había quedado registrado"},

        // "Agregar" of the reservations list: a property reserved with its
        // deposit in the cash book; a second opening reserves the fixture's
        // other property (one is reserved once).
        {"reserva de alquiler",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const int persona = f.UnaVez(QStringLiteral("reserva S%1").arg(n), [&] {
                                      inmuebleEnAlquiler(f, QStringLiteral("S%1A").arg(n));
                                      inmuebleEnAlquiler(f, QStringLiteral("S%1B").arg(n));
                                      return f.Persona(QStringLiteral("Futuro inquilino %1").arg(n));
                                  }).toInt();
             const QString codigo =
                 QStringLiteral("S%1%2").arg(n).arg(f.Apertura(QStringLiteral("reserva S%1").arg(n)) == 1 ? "A" : "B");
             f.DesdeLaVentana<TFReservasDeAlquiler, TFReservaDeAlquilerABM>(
                 "TFReservaDeAlquilerABM", conVentana, [](TFReservasDeAlquiler &lista) { lista.ensurePolished(); },
                 &TFReservasDeAlquiler::AAgregarExecute,
                 {.llenar =
                      [&](TFReservaDeAlquilerABM &e) {
                          e.SetCodigoInmueble(codigo);
                          e.SetInquilino(persona);
                          e.MFEMonto->SetImporte(Importe::DesdeEntero(20000));
                          e.CBIncluirEnCaja->setChecked(true);
                      },
                  .sinGuardar =
                      [](TFReservaDeAlquilerABM &e) {
                          EXPECT_EQ(e.MFEMonto->GetImporte(), Importe::DesdeEntero(20000));
                      }});
         },
         // a reservation and its deposit's cash row, once
         "SELECT COUNT(*) FROM ReservasDeAlquiler R JOIN ENTRADA_SALIDA E ON E.idEntradaSalida = R.idEntradaSalida",
         "La reserva ya había quedado registrada"},

        // "Nuevo Alquiler Temporal" of the short stays list: three nights
        // with a deposit; a second opening takes the three nights after.
        {"alquiler temporal",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const int cliente = f.UnaVez(QStringLiteral("temporario T%1").arg(n), [&] {
                                      inmuebleTemporario(f, f.propietario, QStringLiteral("T%1").arg(n));
                                      return f.Persona(QStringLiteral("Huésped %1").arg(n));
                                  }).toInt();
             const QDate ingreso = QDate(2024, 7, 1).addDays(3 * f.Apertura(QStringLiteral("temporario T%1").arg(n)));
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM", [](TFPagoAlquilerTmpABM &p) {
                 p.MEDescripcion->setText(QStringLiteral("Seña"));
                 p.FEMonto->SetImporte(Importe::DesdeEntero(60000));
             });
             f.DesdeLaVentana<TFAlquileresTemporales, TFAlquilerTemporalABM>(
                 "TFAlquilerTemporalABM", conVentana, [](TFAlquileresTemporales &lista) { lista.ensurePolished(); },
                 &TFAlquileresTemporales::ANuevoExecute,
                 {.llenar =
                      [&](TFAlquilerTemporalABM &e) {
                          e.SetCodigoInmueble(QStringLiteral("T%1").arg(n));
                          e.DTPFechaIngreso->setDate(ingreso);
                          e.DTPFechaEgreso->setDate(ingreso.addDays(3));
                          e.Datos().SetCliente(persona(f, cliente));
                          e.AAgregarPagoExecute();
                      },
                  .sinGuardar = [&](TFAlquilerTemporalABM &e) { EXPECT_EQ(e.DTPFechaIngreso->date(), ingreso); }});
         },
         "SELECT COUNT(*) FROM AlquilerTemporalEnc", "El alquiler temporal ya había quedado registrado"},

        // A payment added to a reserved stay ("Asentar pago" in its editor),
        // saved with "Aceptar".
        {"pago de un alquiler temporal",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
             const int estadia = f.UnaVez(QStringLiteral("estadía P%1").arg(n), [&] {
                                      const int inmueble =
                                          inmuebleTemporario(f, f.propietario, QStringLiteral("P%1").arg(n));
                                      return nuevaEstadia(f, inmueble, f.propietario,
                                                          f.Persona(QStringLiteral("Huésped P%1").arg(n)), 1);
                                  }).toInt();
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFPagoAlquilerTmpABM>("TFPagoAlquilerTmpABM", [](TFPagoAlquilerTmpABM &p) {
                 p.MEDescripcion->setText(QStringLiteral("Pago a cuenta"));
                 p.FEMonto->SetImporte(Importe::DesdeEntero(40000));
             });
             f.EnLaVentana<TFAlquilerTemporalABM>(conVentana, [estadia](TFAlquilerTemporalABM &e) {
                 e.Inicializar("M", estadia);
                 e.MostrarPagos();
                 e.AAgregarPagoExecute();
             });
         },
         "SELECT COUNT(*) FROM AlquilerTemporalDet", "El alquiler temporal ya había quedado registrado"},

        // An owner's settlement of short stays: the collections of a
        // finished stay not yet settled, "Asentar Liquidación". Each opening
        // finds a new collection of the stay to settle.
        {"liquidación de alquileres temporales",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
             const QVariantList datos =
                 f.UnaVez(QStringLiteral("estadía L%1").arg(n), [&] {
                      const int dueno = f.Persona(QStringLiteral("Dueño L%1").arg(n));
                      const int inmueble = inmuebleTemporario(f, dueno, QStringLiteral("L%1").arg(n));
                      return QVariantList{
                          dueno, nuevaEstadia(f, inmueble, dueno, f.Persona(QStringLiteral("Huésped L%1").arg(n)), 3)};
                  }).toList();
             f.con().Modificar("INSERT INTO AlquilerTemporalDet (idAlquilerTmp, fecha, hora, descripcion, monto, "
                               "liquidar, comision, fechaAlta, idEmpresa, estado) VALUES (:a, :f, '09:00', 'Pago', "
                               ":m, 1, :c, :f, :e, 'A')",
                               {{"a", datos.at(1)},
                                {"f", QDate(2024, 6, 10)},
                                {"m", Dinero("150000")},
                                {"c", Dinero("10")},
                                {"e", f.idEmpresa}});
             f.EnLaVentana<TFLiquidacionAlqTmpABM>(
                 conVentana,
                 [&](TFLiquidacionAlqTmpABM &l) {
                     l.Inicializar("A", 0);
                     l.Datos().SetPropietario(persona(f, datos.at(0).toInt()));
                     l.ACargarPagosALiquidarExecute();
                     ASSERT_EQ(l.Datos().qLineas.CantidadFilas(), 1);
                 },
                 {.grabar = [](TFLiquidacionAlqTmpABM &l) { l.AAsentarLiquidacionExecute(); }});
         },
         "SELECT COUNT(*) FROM LiquidacionAlqTmpEnc", "La liquidación ya había quedado registrada"},
    };
}
