// Every total written under rows is the sum of the rows as shown above it,
// on both engines, over amounts stored with four decimals (tenant payments
// of 33 333,3333, settlements of 10 000,6666, short stays at 7,3333 %,
// entries and exits of 10,005, charge lines of 333,3333, short-stay settlements of
// 5 000,3333): one table of the readers that write such a total, each read
// as the user sees it (the grid's texts, the labels, the printed page, the
// cells of the exported spreadsheet).
#include "cash_sales/ApoyoVentanasCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/VentanasBalance.h"
#include "plataforma/Dataset.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/LectorPlanilla.h"
#include "plataforma/ui/VistaPrevia.h"
#include "rentals/windows/InformesGastosExtras.h"
#include "rentals/windows/LiquidacionesAlqTmp.h"

#include <QDir>
#include <QLabel>
#include <functional>
#include <memory>

namespace {

// One total as the user sees it: the rows above it and what it says.
struct Pie {
    // Identifies the total in the failure trace.
    QString nombre;
    // Texts as displayed, already rounded and formatted, not the stored amounts. Adding these is
    // the point of the test.
    QStringList filas;
    QString total;
};

// The texts a grid shows in the column of `campo`.
QStringList FilasDe(const TDBSortGrid &grilla, const QString &campo)
{
    // Reads through the model's Texto, so the result is what the cell shows and not the value
    // beneath it. The column is looked up by field name, which keeps the test independent of
    // column order.
    const DatasetModelo &m = *grilla.Modelo();
    QStringList r;
    for (int f = 0; f < m.rowCount(); ++f)
        r << m.Texto(f, m.ColumnaDeCampo(campo));
    return r;
}

// The texts printed by the elements named `nombre` on the pages, in order,
// those of rows from `desde` to `hasta` (exclusive) only.
QStringList Impresos(const PaginasInforme &paginas, const QString &nombre, int desde = 0, int hasta = 1 << 30)
{
    // The defaults take the rows from 0 up; elements with a negative row are left out. With a
    // range, one printed list can be split into sections that share an element name.
    QStringList r;
    for (const PaginaMaquetada &p : paginas)
        for (const ElementoMaquetado &e : p.elementos)
            if (e.nombre == nombre && e.fila >= desde && e.fila < hasta)
                r << e.texto;
    return r;
}

// Fixture whose amounts make the two ways of adding differ. Three amounts of 33333.3333 shown with
// two decimals read 33333.33 and add up to 99999.99, while the stored values add up to 99999.9999,
// which rounds to 100000.00.
class VentanasYSusTotalesBD : public CajaVentanasBD
{
protected:
    void SetUp() override
    {
        CajaVentanasBD::SetUp();
        // A failure or skip in the base class does not end this function, so it returns before
        // touching a database that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Copied before the flags below are changed, so that TearDown can put the global back.
        m_parametros = ParametrosEmpresa;
        ParametrosEmpresa.verCGBalance = true;
        ParametrosEmpresa.usaDivisionHonorarios = true;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        const QDate dia(2024, 5, 3);
        // Tenant payments, each with a charge line of 333,3333.
        for (int i = 0; i < 3; ++i) {
            const int pago = PagoCaja("33333.3333", 1, 0, dia);
            // The payment is created first and then assigned to the current agency by its id.
            con().Modificar("UPDATE PagosAlquilerEnc SET idEmpresa = :e WHERE idPago = :p",
                            {{"e", idEmpresa}, {"p", pago}});
            con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, incluirEnComision) "
                            "VALUES (:p, 'Expensas', :m, 0)",
                            {{"p", pago}, {"m", Dinero("333.3333")}});
        }
        // Here rounding goes the other way: 10000.6666 is shown as 10000.67, so two rows add up to
        // 20001.34, while the stored sum of 20001.3332 would give 20001.33.
        for (int i = 0; i < 2; ++i)
            LiquidacionCaja("10000.6666", QDate(2024, 5, 6));
        // Short stays of 1 000 at 7,3333 %: 73,3330 of the agency's each.
        const int estadia =
            con()
                .Escalar("INSERT INTO AlquilerTemporalEnc (idInmueble, idInquilino, idPropietario, fechaInicio, fechaFin, "
                         "idEmpresa) SELECT A.idInmueble, A.idInquilino, :p, :f, :h, :e FROM Alquileres A "
                         "WHERE A.idAlquiler = :a RETURNING idAlquiler",
                         {{"p", idPropietario}, {"f", dia}, {"h", dia.addDays(7)}, {"e", idEmpresa}, {"a", idAlquiler}})
                .toInt();
        // The agency's part of each line is 73.3330. Shown as 73.33, three of them make 219.99,
        // whereas their exact sum of 219.9990 would round to 220.00.
        for (int i = 0; i < 3; ++i)
            con().Modificar("INSERT INTO AlquilerTemporalDet (idAlquilerTmp, fecha, descripcion, monto, comision, "
                            "idEmpresa) VALUES (:t, :f, 'Estadía', :m, :c, :e)",
                            {{"t", estadia}, {"f", dia}, {"m", Dinero("1000")}, {"c", Dinero("7.3333")},
                             {"e", idEmpresa}});
        // Their owner's settlements.
        for (int i = 0; i < 3; ++i)
            con().Modificar("INSERT INTO LiquidacionAlqTmpEnc (fecha, hora, idPropietario, total, idUsuario, idEmpresa) "
                            "VALUES (:f, '11:00', :p, :t, :u, :e)",
                            {{"f", QDate(2024, 5, 4)}, {"p", idPropietario}, {"t", Dinero("5000.3333")},
                             {"u", idUsuario}, {"e", idEmpresa}});
        // Two expense entities' exits, and two partners who divide the profit.
        for (const char *nombre : {"Gastos generales", "Oficina"}) {
            const int gastos = EntidadCaja(QString::fromUtf8(nombre));
            con().Modificar("UPDATE EntidadesRecaudadoras SET restaComoSalida = 1 WHERE idRecaudadora = :r",
                            {{"r", gastos}});
            // Three exits for each of the two entities, six in all, with a third decimal of 5 that
            // falls exactly on the rounding limit.
            for (int i = 0; i < 3; ++i)
                EntradaSalidaCaja("S", "10.005", gastos, QDate(2024, 5, 6), "Luz");
        }
        // An entity whose entries are the agency's income.
        const int tasaciones = EntidadCaja(QStringLiteral("Tasaciones"));
        con().Modificar("UPDATE EntidadesRecaudadoras SET sumaComoEntrada = 1 WHERE idRecaudadora = :r",
                        {{"r", tasaciones}});
        for (int i = 0; i < 3; ++i)
            EntradaSalidaCaja("E", "10.005", tasaciones, QDate(2024, 5, 7), "Tasación");
        for (const auto &[nombre, porcentaje] : {std::pair{"Socio A", "60"}, std::pair{"Socio B", "40"}}) {
            // The shares of 60 and 40 add up to 100, and two partners give the division the two
            // rows that the final check requires.
            const int socio = EntidadCaja(QString::fromUtf8(nombre));
            con().Modificar("UPDATE EntidadesRecaudadoras SET divideGanancias = 1, porcentajeGanancias = :p "
                            "WHERE idRecaudadora = :r",
                            {{"p", Dinero(porcentaje)}, {"r", socio}});
        }
    }
    void TearDown() override
    {
        // ParametrosEmpresa is global, so the flags set here would otherwise reach the tests that
        // run afterwards.
        ParametrosEmpresa = m_parametros;
        CajaVentanasBD::TearDown();
    }

    // The pages a print shows in its preview.
    static PaginasInforme Vista(const std::function<void()> &imprimir)
    {
        // Filled by the hook while imprimir runs. The pages are copied out because the preview
        // dialog may be gone when the caller looks at them. If no preview opens, the list stays
        // empty.
        PaginasInforme paginas;
        Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
            paginas = static_cast<VistaPrevia &>(d).Paginas();
            return int(QDialog::Rejected);
        });
        imprimir();
        // The hook holds a reference to the local paginas, so it must be removed before this
        // function returns.
        Modal::Desenganchar("VistaPrevia");
        return paginas;
    }

    TParametros m_parametros;
};

TEST_F(VentanasYSusTotalesBD, CadaTotalEsLaSumaDeSusFilasComoSeMuestran)
{
    // A reader opens one window, works it as a user would and returns the totals found there, with
    // the rows above each one.
    struct Lector {
        const char *nombre;
        std::function<QList<Pie>()> leer;
    };
    const Lector lectores[] = {
        {"Informe de movimientos de caja en moneda local",
         [&] {
             TFCajaGeneral v;
             v.SetConexion(&con());
             v.show();
             // The balance is checked as a sum too: its "rows" are the two totals above it. The
             // total of exits is added, not subtracted, so its text must carry its own sign.
             return QList<Pie>{{"TOTAL INGRESOS", FilasDe(*v.DBGIngresos, "Total"), v.LTotalIngresos->text()},
                               {"TOTAL EGRESOS", FilasDe(*v.DBGEgresos, "Total"), v.LTotalEgresos->text()},
                               {"SALDO", {v.LTotalIngresos->text(), v.LTotalEgresos->text()}, v.LSaldo->text()}};
         }},
        {"Balance de caja (análisis de ganancias), su impresión y la división de honorarios",
         [&] {
             TFCajaGeneral v;
             v.SetConexion(&con());
             v.show();
             TFPanelBalanceCaja &b = *v.TSBalance;
             QList<Pie> r{{"Total Ingresos", FilasDe(*b.DBGEntradas, "total"), b.LTotalIngresos->text()},
                          {"Total Egresos (*)", FilasDe(*b.DBGSalidas, "total"), b.LTotalEgresos->text()},
                          {"Saldo", {b.LTotalIngresos->text(), b.LTotalEgresos->text()}, b.LSaldo->text()}};
             // The printed page uses the same element name for both sections, with entries first.
             // This count is the border between them: with 2 entries, rows 0 and 1 are entries and
             // the exits start at row 2.
             const int entradas = v.DM()->qEntradasBalance->CantidadFilas();
             const PaginasInforme p = Vista([&] { b.AImprimirBalanceExecute(); });
             // The printed totals are looked up on the first page, while the rows are gathered
             // from all pages.
             r << Pie{"impresión: Total Entradas", Impresos(p, "QRDBTotal", 0, entradas),
                      p.front().Buscar("QRLTotalEntradas")->texto}
               << Pie{"impresión: Total Salidas(*)", Impresos(p, "QRDBTotal", entradas),
                      p.front().Buscar("QRLTotalSalidas")->texto}
               << Pie{"impresión: Total",
                      {p.front().Buscar("QRLTotalEntradas")->texto, p.front().Buscar("QRLTotalSalidas")->texto},
                      p.front().Buscar("QRLTotal")->texto};
             // Must be installed before the action runs, because the dialog exists only during
             // that call. Its rows and total are read inside the hook and added to r.
             Modal::Enganchar("TFDivisionHonorarios", [&](QDialog &d) {
                 auto &division = dynamic_cast<TFDivisionHonorarios &>(d);
                 r << Pie{"División de Honorarios", FilasDe(*division.DBGDivision, "Honorarios"),
                          division.LTotal->text()};
                 return int(QDialog::Rejected);
             });
             b.ADivisionHonorariosExecute();
             Modal::Desenganchar("TFDivisionHonorarios");
             return r;
         }},
        {"Detalle de \"Total Administración Alq. Temporales\" y su impresión",
         [&] {
             TFCajaGeneral v;
             v.SetConexion(&con());
             v.show();
             QList<Pie> r;
             // All of this reader's totals are collected inside the hook. If the dialog never
             // opened, r would come back empty and the check for empty lists in the final loop
             // would report it.
             Modal::Enganchar("TFDetalleBalance", [&](QDialog &d) {
                 auto &det = dynamic_cast<TFDetalleBalance &>(d);
                 det.DBLEntrada->SetKeyValue(9996);
                 // Setting the key and emitting the signal together reproduce the user's choice in
                 // the list; both carry the same key.
                 emit det.DBLEntrada->ClaveElegida(9996);
                 r << Pie{"TOTAL:", FilasDe(*det.DBGEntradas, "total"), det.LTotalEntradas->text()};
                 // The preview is hooked while the detail's own hook is still running. Hooks go by
                 // dialog name, so the two do not get in each other's way.
                 const PaginasInforme p = Vista([&] { det.Imprimir(true); });
                 r << Pie{"impresión: Total:", Impresos(p, "QRDBTotal"), p.front().Buscar("QRLTotal")->texto};
                 return int(QDialog::Rejected);
             });
             v.TSBalance->AVerDetallesExecute(true);
             Modal::Desenganchar("TFDetalleBalance");
             return r;
         }},
        {"Listado de gastos extras cobrados y su planilla",
         [&] {
             TFInformeGastosExtrasCobrados v;
             v.SetConexion(&con());
             v.show();
             QList<Pie> r{{"Total ->", FilasDe(*v.DBSGInforme, "monto"), v.lbTotal->text()}};
             // "Exportar datos a Excel": the spreadsheet's cells of the
             // column, read back as numbers, written as the grid shows them.
             auto archivos = std::make_unique<ArchivosGuion>();
             // The path is given without an extension, and the file is read back below as
             // "gastos.xls". It is set before the object is moved into the service, since archivos
             // is null afterwards.
             archivos->elegido = QDir(Raiz()).filePath("gastos");
             ServicioArchivos::Reemplazar(std::move(archivos));
             v.AExportar->trigger();
             const HojaPlanilla h = LeerPlanilla(QDir(Raiz()).filePath("gastos.xls"));
             // The column is found by its heading in row 2, and the data start in row 3. If the
             // heading is absent this stays -1, no rows are read, and the minimum of two rows
             // fails the test.
             int columna = -1;
             for (int c = 0; c < h.Columnas(); ++c)
                 if (h.Celda(2, c).ComoTexto() == "Monto")
                     columna = c;
             Pie planilla{"planilla", {}, v.lbTotal->text()};
             // Cells hold plain numbers, so they are written with four decimals to get the same
             // kind of text that Leido reads from a grid. Three charges of 333.3333 then add up to
             // 999.9999 before the result is given two decimals.
             for (int f = 3; f < h.Filas() && columna >= 0; ++f)
                 planilla.filas << FormatearImporte(Importe::DesdeTexto(h.Celda(f, columna).ComoTexto()), 4);
             r << planilla;
             return r;
         }},
        {"Liquidaciones de alquileres temporarios",
         [&] {
             TFLiquidacionesAlqTmp v;
             v.SetConexion(&con());
             v.show();
             return QList<Pie>{{"Total ->", FilasDe(*v.DBSGInforme, "total"), v.lbTotal->text()}};
         }},
    };
    for (const Lector &l : lectores) {
        // Adds the reader's name, and below it the total's, to any failure message; otherwise all
        // the cases would fail at the same spot with nothing to tell them apart.
        SCOPED_TRACE(l.nombre);
        const QList<Pie> pies = l.leer();
        EXPECT_FALSE(pies.isEmpty());
        for (const Pie &p : pies) {
            SCOPED_TRACE(p.nombre.toStdString());
            // A single row would equal its total whatever the rounding, so at least two are
            // required for the comparison to mean something.
            EXPECT_GE(p.filas.size(), 2) << p.filas.join(" | ").toStdString();
            Importe suma;
            for (const QString &f : p.filas)
                suma += Leido(f);
            // Rows are added exactly as they were read and the result is formatted just once, at
            // the end. The comparison is between texts, so separators and decimals must agree as
            // well as the amount.
            EXPECT_EQ(FormatearImporte(suma, 2), p.total) << p.filas.join(" | ").toStdString();
        }
    }
}

}
