// The general cash window, its data module and prints, and the closings
// made and deleted from it.
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoVentanasCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/PresupuestoABM.h"
#include "cash_sales/windows/CierreCaja.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "plataforma/Dataset.h"
#include "cash_sales/interface/RegistroCaja.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

class CajaGeneralBD : public CajaVentanasBD
{
protected:
    void SetUp() override
    {
        CajaVentanasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosEmpresa.habilitarCierreCaja = true;
    }
    void TearDown() override
    {
        delete caja;
        ParametrosEmpresa = TParametros();
        CajaVentanasBD::TearDown();
    }
    TFCajaGeneral &Abrir()
    {
        caja = new TFCajaGeneral;
        caja->SetConexion(&con());
        caja->show();
        return *caja;
    }
    bool PestaniaVisible(QTabWidget *t, QWidget *pagina) { return t->isTabVisible(t->indexOf(pagina)); }
    TFCajaGeneral *caja = nullptr;
};

TEST_F(CajaGeneralBD, VisibilidadSegunLosParametros)
{
    struct Caso {
        bool cierres, diaria, excluidos, todos;
    };
    for (const Caso c : {Caso{false, false, false, true}, Caso{true, true, true, true}, Caso{true, false, false, false}}) {
        ParametrosEmpresa.habilitarCierreCaja = c.cierres;
        ParametrosEmpresa.analizarComoCajaDiara = c.diaria;
        ParametrosEmpresa.verMovimientosExcluidos = c.excluidos;
        ParametrosEmpresa.verCGAllMov = c.todos;
        auto &v = Abrir();
        EXPECT_EQ(PestaniaVisible(v.PageControl, v.TSCierres), c.cierres);
        EXPECT_EQ(v.ACerrarCaja->isVisible(), c.cierres);
        EXPECT_EQ(PestaniaVisible(v.PageControl, v.TSMovimientos), c.todos);
        EXPECT_EQ(v.dtpFechaDesde->date(), c.diaria ? QDate(2024, 5, 8) : QDate(2024, 5, 1));
        EXPECT_EQ(v.dtpFechaHasta->date(), QDate(2024, 5, 8));
        EXPECT_EQ(PestaniaVisible(v.PCMovimientos, v.TSVistaUnificada), !c.excluidos);
        delete caja;
        caja = nullptr;
    }
}

TEST_F(CajaGeneralBD, MovimientosTotalesYGrillasVacias)
{
    auto &v = Abrir();
    EXPECT_TRUE(v.DBGMovimientos->isHidden());
    EXPECT_FALSE(v.LSinMovimientos->isHidden());
    EXPECT_FALSE(v.AImprimir->isEnabled());
    EXPECT_FALSE(v.AExportar->isEnabled());
    EXPECT_TRUE(v.DBGCierres->isHidden());

    PagoCaja("1000", 1, 0, QDate(2024, 5, 3));
    EntradaSalidaCaja("S", "80");
    EntradaSalidaCaja("E", "0");
    v.ProcesarMovimientos();
    EXPECT_FALSE(v.DBGMovimientos->isHidden());
    EXPECT_EQ(v.DM()->CDS_AllMovs_Entradas->CantidadFilas(), 2); // an amount of 0 is an income
    EXPECT_EQ(v.DM()->CDS_AllMovs_Salidas->CantidadFilas(), 1);
    EXPECT_EQ(v.LTotalIngresos->text(), "1.000,00");
    EXPECT_EQ(v.LTotalEgresos->text(), "-80,00");
    EXPECT_EQ(v.LSaldo->text(), "920,00");
    EXPECT_TRUE(v.AImprimir->isEnabled());

    // Side by side: two incomes and one expense give two lines.
    v.DM()->ArmarImpresionMovimientos();
    const Dataset &imp = *v.DM()->CDS_AllMovs_Impresion;
    ASSERT_EQ(imp.CantidadFilas(), 2);
    EXPECT_FALSE(imp.Valor(0, "DetalleS").isNull());
    EXPECT_TRUE(imp.Valor(1, "DetalleS").isNull());
    TFImpresionAllMovsCajaVistaIngresosEgresos impresion(imp);
    impresion.SetTotales(v.LTotalIngresos->text(), v.LTotalEgresos->text(), v.LSaldo->text());
    const QStringList textos = impresion.Maquetar().at(0).Textos();
    EXPECT_TRUE(textos.contains("-80,00"));
    EXPECT_TRUE(textos.contains("920,00"));
}

TEST_F(CajaGeneralBD, CerrarConFiltroEsRechazado)
{
    EntradaSalidaCaja("E", "10");
    auto &v = Abrir();
    bool abierto = false;
    Modal::Enganchar("TFCierreCaja", [&](QDialog &) {
        abierto = true;
        return int(QDialog::Rejected);
    });
    v.cbPresupuestos->setChecked(false);
    v.AAplicarFiltrosExecute();
    respuesta = ServicioMensajes::No;
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    v.ACerrarCajaExecute();
    EXPECT_FALSE(v.cbPresupuestos->isChecked());
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    v.ACerrarCajaExecute();
    EXPECT_TRUE(v.cbPresupuestos->isChecked());
    EXPECT_FALSE(v.HayFiltroAplicado());
    EXPECT_FALSE(abierto);
    EXPECT_EQ(Textos(), (QStringList{"No se puede cerrar la caja con los movimientos filtrados",
                                     "¿ Desea resetear el filtro aplicado y mostrar todos los movimientos pendientes de "
                                     "cierre ?",
                                     "No se puede cerrar la caja con los movimientos filtrados",
                                     "¿ Desea resetear el filtro aplicado y mostrar todos los movimientos pendientes de "
                                     "cierre ?",
                                     "Por favor intente cerrar la caja nuevamente"}));
    v.ACerrarCajaExecute();
    EXPECT_TRUE(abierto);
}

// With open entries dated outside the window's period the cash shows less
// than a closing would stamp: "Cerrar caja" refuses and offers to show every
// open movement; then the closing stores and stamps exactly what it shows.
TEST_F(CajaGeneralBD, CerrarConElPeriodoOcultandoMovimientosAbiertos)
{
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 4, 1), "10:00", UnaClave());
    EntradaSalidaCaja("E", "5000", {}, QDate(2024, 4, 20)); // before the period
    EntradaSalidaCaja("E", "18000", {}, QDate(2024, 5, 3));
    EntradaSalidaCaja("E", "2000", {}, QDate(2024, 5, 20)); // after it
    auto &v = Abrir();
    EXPECT_EQ(v.LTotalIngresos->text(), "18.000,00");
    EXPECT_FALSE(v.HayFiltroAplicado());
    bool abierto = false;
    Modal::Enganchar("TFCierreCaja", [&](QDialog &d) {
        abierto = true;
        auto &c = static_cast<TFCierreCaja &>(d);
        EXPECT_EQ(c.LTotalIngresos->text(), "25.000,00");
        c.AAceptarExecute();
        return c.result();
    });
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::No));
    v.ACerrarCajaExecute();
    EXPECT_FALSE(abierto);
    EXPECT_EQ(v.LTotalIngresos->text(), "18.000,00");
    EXPECT_EQ(Textos(), (QStringList{"No se puede cerrar la caja con los movimientos filtrados",
                                     "¿ Desea resetear el filtro aplicado y mostrar todos los movimientos pendientes de "
                                     "cierre ?"}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCaja"), 1);

    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    v.ACerrarCajaExecute();
    EXPECT_FALSE(abierto);
    EXPECT_EQ(v.dtpFechaDesde->date(), QDate(2024, 4, 20));
    EXPECT_EQ(v.dtpFechaHasta->date(), QDate(2024, 5, 20));
    EXPECT_EQ(v.LTotalIngresos->text(), "25.000,00");
    EXPECT_TRUE(Textos().contains("Por favor intente cerrar la caja nuevamente"));

    v.ACerrarCajaExecute();
    EXPECT_TRUE(abierto);
    const auto cierre = CierresCaja::UltimoCierre(con(), idEmpresa);
    ASSERT_TRUE(cierre);
    EXPECT_EQ(cierre->nro, 1);
    EXPECT_EQ(cierre->totalIngresos, Pesos("25000"));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idCierre = :c", {{"c", cierre->idCierre}}).toInt(),
              3);
}

// From the window: closing 0, a later closing with a raised number, its
// detail, and the deletion of the last one.
TEST_F(CajaGeneralBD, CierresDesdeLaVentana)
{
    EntradaSalidaCaja("E", "100", {}, QDate(2024, 4, 2)); // last month: still open
    auto &v = Abrir();
    Modal::Enganchar("TFCierreCaja", [](QDialog &d) {
        auto &c = static_cast<TFCierreCaja &>(d);
        EXPECT_TRUE(c.EsInicializacion());
        EXPECT_TRUE(c.ME_NroCierre->isReadOnly());
        EXPECT_EQ(c.ME_NroCierre->text(), "0");
        // The first closing starts the series: it has no start to show. Its
        // title is read whole in the title bar.
        EXPECT_EQ(c.LFechaIni->text(), "");
        EXPECT_EQ(c.LHoraIni->text(), "");
        EXPECT_EQ(c.windowTitle(), "Inicialización de cierres de caja");
        EXPECT_GE(std::max(c.sizeHint().width(), c.minimumWidth()), AnchoParaElTitulo(c.windowTitle()));
        // Closing 0 initialises the cash: zero totals whatever it shows.
        EXPECT_EQ(c.LTotalIngresos->text(), "0,00");
        EXPECT_EQ(c.LSaldo->text(), "0,00");
        c.AAceptarExecute();
        return c.result();
    });
    v.ACerrarCajaExecute();
    EXPECT_TRUE(Textos().contains("La caja nro 0 fue cerrada correctamente"));
    EXPECT_FALSE(v.DBGCierres->isHidden());
    // Nor does the list show a start for it.
    EXPECT_EQ(v.DBGCierres->model()->index(0, 1).data().toString(), "");
    EXPECT_EQ(v.DBGCierres->model()->index(0, 2).data().toString(), "");
    EXPECT_FALSE(v.DBGCierres->model()->index(0, 3).data().toString().isEmpty());
    EXPECT_TRUE(v.DM()->qAllMovimientos->Vacio());

    EntradaSalidaCaja("S", "30");
    v.ProcesarMovimientos();
    Modal::Enganchar("TFCierreCaja", [](QDialog &d) {
        auto &c = static_cast<TFCierreCaja &>(d);
        EXPECT_EQ(c.ME_NroCierre->text(), "1");
        EXPECT_EQ(c.LSaldoAnterior->text(), "0,00");
        c.ME_NroCierre->setText("0");
        c.AAceptarExecute();
        EXPECT_NE(c.result(), int(QDialog::Accepted));
        c.ME_NroCierre->setText("1200");
        c.AAceptarExecute();
        return c.result();
    });
    v.ACerrarCajaExecute();
    ASSERT_EQ(v.DM()->qCierresDeCaja->CantidadFilas(), 2);
    EXPECT_FALSE(reportes.empty());
    EXPECT_EQ(reportes.front().lineas, QStringList{"- El número de cierre debe ser mayor a: 0"});

    // The detail of the newest closing: only expenses, number with thousands.
    v.DM()->qCierresDeCaja->Primero();
    Modal::Enganchar("TFDetallesCierre", [](QDialog &d) {
        auto &c = static_cast<TFDetallesCierre &>(d);
        EXPECT_EQ(c.LNumero->text(), "1.200");
        EXPECT_EQ(c.LSaldo->text(), "-30,00");
        EXPECT_TRUE(c.DBGIngresos->isHidden());
        EXPECT_FALSE(c.LSinIngresos->isHidden());
        EXPECT_FALSE(c.DBGEgresos->isHidden());
        return int(QDialog::Rejected);
    });
    v.AVerDetalleCierreExecute();

    // Only the last closing can be deleted.
    v.DM()->qCierresDeCaja->Ultimo();
    v.AEliminarCierreExecute();
    EXPECT_EQ(reportes.back().lineas, (QStringList{"- Solo puede eliminar el último cierre generado.",
                                                   "- El último nro de cierre generado es: 1200"}));
    v.DM()->qCierresDeCaja->Primero();
    v.AEliminarCierreExecute();
    EXPECT_EQ(v.DM()->qCierresDeCaja->CantidadFilas(), 1);
    EXPECT_EQ(v.DM()->qAllMovimientos->CantidadFilas(), 1);
}

// A desk whose closing dialog is open while another desk makes a closing,
// or deletes the last one: whatever number it asks for, nothing is closed
// (a closing of the movements the other desk took would be empty), it is
// told so and its cash window is read again.
TEST_F(CajaGeneralBD, CierreDesdeUnaVentanaDesactualizada)
{
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 1), "10:00", UnaClave());
    Conexion otra(QStringLiteral("OtroPuesto"));
    otra.Abrir(Perfil(), UsuarioPg());
    const auto cierraElOtro = [&](int nro) {
        return [&otra, this, nro] {
            CierresCaja::Cerrar(otra, idEmpresa, idUsuario, nro, QDate(2024, 5, 8), "16:00", UnaClave());
        };
    };
    struct Caso {
        const char *que;
        std::function<void()> otroPuesto; // while this desk's dialog is open
        QString numero;                   // what this desk asks for
        QString aviso;
        int cierres; // after it: only the other desk's work
    };
    const QList<Caso> casos = {
        {"el otro hizo el 1; este pide el 1", cierraElOtro(1), "1",
         "Otro puesto hizo el cierre de caja nro 1 mientras se preparaba este cierre", 2},
        {"el otro hizo el 2; este pide el 3", cierraElOtro(2), "3",
         "Otro puesto hizo el cierre de caja nro 2 mientras se preparaba este cierre", 3},
        {"el otro eliminó el último",
         [&] {
             CierresCaja::EliminarUltimo(otra, idEmpresa, CierresCaja::UltimoCierre(otra, idEmpresa)->idCierre);
         },
         "3", "Otro puesto eliminó el último cierre de caja mientras se preparaba este cierre", 2},
    };
    auto &v = Abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        EntradaSalidaCaja("E", "100");
        reportes.clear();
        mensajes.clear();
        bool rechazado = false;
        Modal::Enganchar("TFCierreCaja", [&](QDialog &d) {
            auto &dialogo = static_cast<TFCierreCaja &>(d);
            c.otroPuesto();
            dialogo.ME_NroCierre->setText(c.numero);
            dialogo.AAceptarExecute();
            rechazado = dialogo.result() == QDialog::Rejected && dialogo.CajaDesactualizada();
            return dialogo.result();
        });
        v.ACerrarCajaExecute();
        EXPECT_TRUE(rechazado);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCaja"), c.cierres);
        const QString avisos = Textos().join('\n');
        EXPECT_TRUE(avisos.contains(c.aviso)) << avisos.toStdString();
        EXPECT_TRUE(avisos.contains("No se cerró nada: la caja se vuelve a cargar")) << avisos.toStdString();
        EXPECT_FALSE(avisos.contains("fue cerrada correctamente")) << avisos.toStdString();
        // The window shows the closings and the open movements as they are now.
        EXPECT_EQ(v.DM()->qCierresDeCaja->CantidadFilas(), c.cierres);
        EXPECT_EQ(v.DM()->qAllMovimientos->CantidadFilas(),
                  Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idCierre IS NULL"));
    }
}

// Desk A's cash window shows its open entries when desk B makes the closing
// that takes them, or deletes the last closing, which opens its entries
// again: "Cerrar caja" on desk A says so, makes no closing (none of nothing,
// with zero totals, as a silent reload let it) and shows the cash as it is
// now; the next "Cerrar caja" closes what it shows.
TEST_F(CajaGeneralBD, CerrarCajaConLaVentanaDesactualizadaPorOtroPuesto)
{
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 1), "10:00", UnaClave());
    Conexion otra(QStringLiteral("OtroPuesto"));
    otra.Abrir(Perfil(), UsuarioPg());
    struct Caso {
        const char *que;
        std::function<void()> otroPuesto; // while desk A's window is open
        QString aviso;
        int cierres;      // after it: only the other desk's work
        QString ingresos; // what the window shows then
    };
    const QList<Caso> casos = {
        {"el otro cerró",
         [&] { CierresCaja::Cerrar(otra, idEmpresa, idUsuario, 1, QDate(2024, 5, 8), "16:00", UnaClave()); },
         "Otro puesto hizo el cierre de caja nro 1 desde que se cargó esta caja", 2, "0,00"},
        // Its entry of 100,00 open again beside this case's: 100 + 100 = 200.
        {"el otro eliminó el último",
         [&] { CierresCaja::EliminarUltimo(otra, idEmpresa, CierresCaja::UltimoCierre(otra, idEmpresa)->idCierre); },
         "Otro puesto eliminó el último cierre de caja desde que se cargó esta caja", 1, "200,00"},
    };
    int dialogos = 0;
    Modal::Enganchar("TFCierreCaja", [&](QDialog &d) {
        ++dialogos;
        auto &c = static_cast<TFCierreCaja &>(d);
        c.AAceptarExecute();
        return c.result();
    });
    auto &v = Abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        EntradaSalidaCaja("E", "100");
        v.ProcesarTodo();
        ASSERT_EQ(v.LTotalIngresos->text(), "100,00");
        c.otroPuesto();
        reportes.clear();
        mensajes.clear();
        dialogos = 0;
        v.ACerrarCajaExecute();
        EXPECT_EQ(dialogos, 0);
        const QString avisos = Textos().join('\n');
        EXPECT_TRUE(avisos.contains(c.aviso)) << avisos.toStdString();
        EXPECT_TRUE(avisos.contains("No se cerró nada: la caja se vuelve a cargar")) << avisos.toStdString();
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCaja"), c.cierres);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCaja WHERE nro > 0 AND totalIngresos = 0 AND totalEgresos = 0"),
                  0);
        // Read again: the movements and the closings as they are now.
        EXPECT_EQ(v.LTotalIngresos->text(), c.ingresos);
        EXPECT_EQ(v.DM()->qCierresDeCaja->CantidadFilas(), c.cierres);
    }

    // Up to date, "Cerrar caja" closes what the window shows.
    mensajes.clear();
    v.ACerrarCajaExecute();
    EXPECT_EQ(dialogos, 1);
    const auto cierre = CierresCaja::UltimoCierre(con(), idEmpresa);
    ASSERT_TRUE(cierre);
    EXPECT_EQ(cierre->nro, 1);
    EXPECT_EQ(cierre->totalIngresos, Pesos("200"));
}

// The closings tab shows the closing's number, never its internal key, and
// offers the detail and the deletion of the last closing as buttons; the
// deletion follows the cash module's delete right and read-only mode.
TEST_F(CajaGeneralBD, PestaniaDeCierresConNumeroYBotones)
{
    EntradaSalidaCaja("E", "100");
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 1), "10:00", UnaClave());
    EntradaSalidaCaja("S", "30");
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 7, QDate(2024, 5, 2), "10:00", UnaClave());
    auto &v = Abrir();
    QStringList titulos;
    for (int c = 0; c < v.DBGCierres->Modelo()->columnCount(); ++c)
        if (!v.DBGCierres->isColumnHidden(c))
            titulos << v.DBGCierres->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos.value(0), "Nro");
    EXPECT_FALSE(titulos.contains("idCierre"));
    EXPECT_EQ(v.DBGCierres->model()->data(v.DBGCierres->model()->index(0, 0)).toString(), "7");
    ASSERT_NE(v.TBVerDetalleCierre, nullptr);
    ASSERT_NE(v.TBEliminarUltimoCierre, nullptr);
    EXPECT_EQ(v.TBVerDetalleCierre->text(), "Ver detalles");
    EXPECT_EQ(v.TBEliminarUltimoCierre->text(), "Eliminar último cierre");
    EXPECT_TRUE(v.TBVerDetalleCierre->isEnabled());
    EXPECT_TRUE(v.TBEliminarUltimoCierre->isEnabled());

    // The detail button opens the selected closing.
    int detalles = 0;
    Modal::Enganchar("TFDetallesCierre", [&](QDialog &d) {
        ++detalles;
        EXPECT_EQ(static_cast<TFDetallesCierre &>(d).LNumero->text(), "7");
        return int(QDialog::Rejected);
    });
    v.TBVerDetalleCierre->click();
    EXPECT_EQ(detalles, 1);

    // Only group 1 deletes closings, and nobody in read-only mode.
    UsuarioActual.idGrupo = 2;
    v.ActualizarAccionesCierre();
    EXPECT_FALSE(v.TBEliminarUltimoCierre->isEnabled());
    v.AEliminarCierreExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCaja"), 2);
    UsuarioActual.idGrupo = 1;
    SoloLectura = true;
    v.ActualizarAccionesCierre();
    EXPECT_FALSE(v.TBEliminarUltimoCierre->isEnabled());
    SoloLectura = false;
    v.ActualizarAccionesCierre();
    v.TBEliminarUltimoCierre->click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCaja"), 1);
    EXPECT_EQ(v.DM()->qCierresDeCaja->CantidadFilas(), 1);
}

TEST_F(CajaGeneralBD, DetalleDeMovimientoSegunSuTipo)
{
    EntradaSalidaCaja("E", "10");
    const int presupuesto = PresupuestoCaja("25", 1);
    auto &v = Abrir();
    v.AVerDetalleMovimientoExecute();
    // A quote opens read only.
    bool abierto = false;
    Modal::Enganchar("TFPresupuestoABM", [&](QDialog &d) {
        auto &editor = dynamic_cast<TFPresupuestoABM &>(d);
        EXPECT_EQ(editor.Modo(), "D");
        EXPECT_EQ(editor.IdPresupuesto(), presupuesto);
        abierto = true;
        return int(QDialog::Rejected);
    });
    v.VerDetalleMovimiento(MovimientosCaja::Presupuesto, presupuesto);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(Textos(), (QStringList{"Ingrese a Entradas y Salidas para ver más detalles del movimiento."}));
}

TEST_F(CajaGeneralBD, ImpresionDelCierreConSuNumero)
{
    TFDMCaja dm(nullptr, &con());
    EntradaSalidaCaja("E", "5");
    const auto cierre = CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 1234, QDate(2024, 5, 8), "16:00", UnaClave());
    dm.AbrirMovimientosCierre(Contexto(), cierre.idCierre);
    dm.ArmarImpresionMovimientosCierre();
    TFImpresionAllMovsCierreCaja impresion(*dm.CDS_AllMovs_Impresion_Cierre);
    impresion.SetDatos("30/12/1899 - 00:00", "08/05/2024 - 16:00", "5,00", "0,00", "5,00", "0,00", "1.234");
    const QStringList textos = impresion.Maquetar().at(0).Textos();
    EXPECT_TRUE(textos.contains("Movimientos del cierre nro: 1.234"));
    EXPECT_TRUE(textos.contains("08/05/2024 - 16:00"));
}

} // namespace
