// The collections' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "collections/windows/MovimientoABM.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosACuenta.h"
#include "collections/windows/PagosAlquiler.h"
#include "shell/domain/ClassAlquiler.h"

#include <QCheckBox>
#include <QGroupBox>

QList<EditorConClave> EditoresDeCobranzas()
{
    return {
        // "Nuevo Pago" of a contract's console: the month it proposes, with a
        // line of a fixed expense; a second opening proposes the next month.
        {"Nuevo Pago",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
             const int idAlquiler = f.UnaVez(QStringLiteral("contrato PA%1").arg(n), [&] {
                                         DatosContrato d;
                                         d.fecha = QDate(2024, 1, 1);
                                         d.fechaPrimerVto = QDate(2024, 1, 10);
                                         d.monto = "1000";
                                         DatosInmueble inmueble;
                                         inmueble.codigo = QStringLiteral("PA%1").arg(n);
                                         const int id = f.ContratoCompleto(d, inmueble);
                                         f.GastoFijo(id, {}); // a line of the payment
                                         return id;
                                     }).toInt();
             Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &dlg) {
                 auto &v = dynamic_cast<TFPagoAlquilerABM &>(dlg);
                 conVentana([&] { f.ComoElUsuario([&] { v.AAceptarExecute(); }); });
                 f.resultado = dlg.result();
                 return dlg.result();
             });
             TFPagosAlquiler consola;
             consola.SetConexion(&f.con());
             consola.Inicializar(idAlquiler);
             f.ComoElUsuario([&] { consola.ANuevoPagoExecute(); });
         },
         "SELECT COUNT(*) FROM PagosAlquilerEnc", "El pago ya había quedado registrado"},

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
             TFMovimientoABM v;
             v.SetConexion(&f.con());
             v.InicializarPersona('A', 0);
             v.SetInquilino(persona);
             v.EConcepto->setText(QStringLiteral("Saldo a favor %1").arg(n));
             v.EMonto->SetImporte(Importe::DesdeEntero(250));
             v.CBGenerarCaja->setChecked(true);
             conVentana([&] { f.ComoElUsuario([&] { v.AAceptarExecute(); }); });
             f.resultado = v.result();
         },
         // a receipt number, a movement and its cash row, once
         "SELECT COUNT(*) FROM MovimientosCtaCte M JOIN ENTRADA_SALIDA E ON E.idMovCtaCte = M.idMovimiento "
         "WHERE M.nroRecibo IS NOT NULL",
         "El movimiento ya había quedado registrado"},

        // A payment on account of 200,00 of a month paid in part (500 of
        // 1000), from its "Pagos a Cuenta": "Nuevo Pago", the amount typed,
        // "Aceptar".
        {"pago a cuenta",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
             const QVariantList contrato =
                 f.UnaVez(QStringLiteral("contrato PC%1").arg(n), [&] {
                      int enero = 0;
                      const int id = f.ContratoConVencimiento31(enero, qPrintable(QStringLiteral("PC%1").arg(n)));
                      return QVariantList{id, enero};
                  }).toList();
             const int enero = contrato.at(1).toInt();
             TAlquiler a(&f.con(), f.idEmpresa);
             a.Cargar(contrato.at(0).toInt());
             TFPagosACuenta v;
             v.SetConexion(&f.con());
             v.Inicializar(&a, enero);
             v.SetDatosPago(QStringLiteral("Enero"), QStringLiteral("$"), QDate(2025, 2, 28), QDate(2025, 1, 10),
                            Importe(), Importe::DesdeEntero(500), Importe::DesdeEntero(1000));
             v.ANuevoExecute();
             ASSERT_FALSE(v.PNuevo->isHidden());
             v.EACuenta->SetImporte(Importe::DesdeEntero(200));
             conVentana([&] { f.ComoElUsuario([&] { v.AAceptarNuevoExecute(); }); });
             // Done: the panel of the new payment closes.
             f.resultado = v.PNuevo->isHidden() ? 1 : 0;
         },
         "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler", "El pago a cuenta ya había quedado registrado"},
    };
}
