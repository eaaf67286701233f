// The consortia's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/PagosMovimiento.h"

#include <QLineEdit>

QList<EditorConClave> EditoresDeConsorcios()
{
    return {
        // A consortium's settlement of March 2025 (April at a second
        // opening), generated, posted with "Asentar Liquidación".
        {"liquidación de consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("edificio %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Edificio %1").arg(n);
                                        const int id = f.Consorcio(d);
                                        f.Unidad(id, 1, "PB", f.Persona("Ana"), "60");
                                        f.Unidad(id, 2, "1A", f.Persona("Luis"), "40");
                                        f.Egreso(id, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
                                        f.Egreso(id, {.fecha = QDate(2025, 4, 2), .comunes = "1200"});
                                        return id;
                                    }).toInt();
             const int mes = 2 + f.Apertura(QStringLiteral("liquidación del edificio %1").arg(n));
             const QDate desde(2025, mes, 1);
             TFLiquidacionConsorcioABM v;
             v.SetConexion(&f.con());
             v.InicializarNueva(consorcio, mes, 2025, desde, desde.addMonths(1).addDays(-1), desde.addMonths(1),
                                desde.addMonths(1).addDays(9), QDate());
             ASSERT_TRUE(v.Generar());
             conVentana([&] { f.ComoElUsuario([&] { v.AAsentarLiquidacionExecute(); }); });
             f.resultado = v.result();
         },
         "SELECT COUNT(*) FROM CO_Liquidaciones", "La liquidación del consorcio ya había quedado asentada"},

        // A consortium's expense, "Agregar" in its expenses, typed and saved
        // with the editor's "Aceptar".
        {"gasto de consorcio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
             const int consorcio = f.UnaVez(QStringLiteral("torre %1").arg(n), [&] {
                                        EditoresDelPuesto::DatosDeConsorcio d;
                                        d.nombre = QStringLiteral("Torre %1").arg(n);
                                        return f.Consorcio(d);
                                    }).toInt();
             TFEgresosConsorciosABM gastos;
             gastos.SetConexion(&f.con());
             gastos.Inicializar(QStringLiteral("A"), consorcio, true);
             const QString concepto = QStringLiteral("Limpieza %1").arg(n);
             Modal::Enganchar("TFEgresoConsorcioABM", [&](QDialog &dlg) {
                 auto &e = static_cast<TFEgresoConsorcioABM &>(dlg);
                 e.EConcepto->setText(concepto);
                 e.FEComunes->SetImporte(Importe::DesdeEntero(800));
                 conVentana([&] {
                     f.ComoElUsuario([&] { e.AAceptarExecute(); });
                     // Not saved: the editor stays open with what was typed.
                     if (e.result() != QDialog::Accepted) {
                         EXPECT_EQ(e.EConcepto->text(), concepto);
                         EXPECT_EQ(e.FEComunes->GetImporte(), Importe::DesdeEntero(800));
                     }
                 });
                 f.resultado = e.result();
                 return e.result();
             });
             f.ComoElUsuario([&] { gastos.AAgregarExecute(); });
         },
         "SELECT COUNT(*) FROM CO_Egresos", "El gasto ya había quedado registrado"},

        // The total payment of a unit's debit, from its dialog: March 2025,
        // then April at a second opening.
        {"pago total de una unidad",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
             const QVariantList datos = f.UnaVez(QStringLiteral("galería %1").arg(n), [&] {
                                             EditoresDelPuesto::DatosDeConsorcio d;
                                             d.nombre = QStringLiteral("Galería %1").arg(n);
                                             const int consorcio = f.Consorcio(d);
                                             const int unidad = f.Unidad(consorcio, 1, "PB", f.Persona("Ana"), "100");
                                             return QVariantList{unidad, f.DebitoDeUnidad(consorcio, unidad, 3),
                                                                 f.DebitoDeUnidad(consorcio, unidad, 4)};
                                         }).toList();
             const int k = std::min(f.Apertura(QStringLiteral("pago de la galería %1").arg(n)), 2);
             const int debito = datos.at(k).toInt();
             LineaCuentaUnidad linea;
             for (const LineaCuentaUnidad &l :
                  CuentaDeUnidad(f.con(), ContextoDeTrabajo::Actual(), datos.at(0).toInt(), Reloj::Hoy()).lineas)
                 if (l.idMovimiento == debito)
                     linea = l;
             ASSERT_EQ(linea.idMovimiento, debito);
             TFPagoUnidadFuncional v;
             v.SetConexion(&f.con());
             v.Inicializar(false, linea);
             conVentana([&] { f.ComoElUsuario([&] { v.AAceptarExecute(); }); });
             f.resultado = v.result();
         },
         "SELECT COUNT(*) FROM CO_PagosMovimiento", "El pago ya había quedado registrado"},
    };
}
