// The cash books' and sales' keyed editors, for the table of the desk's
// keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/CierreCaja.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"

QList<EditorConClave> EditoresDeCajaYVentas()
{
    return {
        // A cash entry of 5 000,00 typed in Cuentas › "Entradas y salidas de
        // caja" › "Agregar", saved with the editor's "Aceptar".
        {"entrada de caja",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             TFEntradaSalida lista;
             lista.SetConexion(&f.con());
             lista.show();
             Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &d) {
                 auto &e = static_cast<TFEntradaSalidaABM &>(d);
                 e.MConcepto->setPlainText(QStringLiteral("Aporte de socio %1").arg(n));
                 e.FEMonto->SetImporte(Importe::DesdeEntero(5000));
                 conVentana([&] { f.ComoElUsuario([&] { e.AAceptarExecute(); }); });
                 f.resultado = e.result();
                 return e.result();
             });
             f.ComoElUsuario([&] { lista.AAgregarExecute(); });
         },
         // 5 000,00 = 50 000 000 / 10 000
         "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'E' AND Monto = 50000000",
         "La entrada ya había quedado registrada"},

        // The general cash's closing dialog ("Cerrar caja" of its window),
        // over the movements left open and an entry of its own.
        {"cierre de caja",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             f.con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idUsuario, "
                               "idEmpresa, estado) VALUES (:f, '09:00', 'E', :c, :m, :u, :e, 'A')",
                               {{"f", QDate(2024, 5, 8)},
                                {"c", QStringLiteral("Cobro %1").arg(n)},
                                {"m", Importe::DesdeEntero(100).AVariant()},
                                {"u", UsuarioActual.idUsuario},
                                {"e", f.idEmpresa}});
             TFCajaGeneral caja;
             caja.SetConexion(&f.con());
             caja.show();
             QCoreApplication::processEvents(); // its first reading
             caja.QuitarFiltros();              // a period that shows every open movement
             Modal::Enganchar("TFCierreCaja", [&](QDialog &d) {
                 auto &c = static_cast<TFCierreCaja &>(d);
                 conVentana([&] { f.ComoElUsuario([&] { c.AAceptarExecute(); }); });
                 f.resultado = c.result();
                 return c.result();
             });
             f.ComoElUsuario([&] { caja.ACerrarCajaExecute(); });
         },
         "SELECT COUNT(*) FROM CierresDeCaja", "El cierre de caja nro"},
    };
}
