// The payments console's menus: what each row, contract state, right and
// read-only mode allows, and the settlements to the owner it posts without
// a window (with the contract's collecting entity).
#include "apoyo/EsperarHasta.h"
#include "apoyo/ServiciosGrabados.h"
#include "owners/DatosPropietarios.h"
#include "shell/MenuDePrueba.h"

#include "collections/windows/GeneradorDePagos.h"
#include "FrameWork/functions/Derechos.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosAlquiler.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "rentals/engine/EjecucionMasiva.h"
#include "owners/engine/LiquidacionDesdeConsola.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/PersonaABM.h"
#include "collections/interface/RegistroCobranzas.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "rentals/windows/GarantesDeAlquiler.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/AccesoAlSistema.h"

#include <QAction>
#include <QCheckBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QMenuBar>
#include <QToolBar>
#include <QLabel>
#include <QToolButton>

namespace {
// A point of sale of the agency, as "Puntos de venta AFIP" adds it.
void PuntoDeVenta(Conexion &c, int idEmpresa)
{
    c.Modificar("INSERT INTO Sucursales (NroPuntoVenta, Descripcion, ProxNroFacA, ProxNroFacB, ProxNroFacC, "
                "ProxNroNCA, ProxNroNCB, ProxNroNCC, ProxNroNDA, ProxNroNDB, ProxNroNDC, ProxNroRecA, ProxNroRecB, "
                "ProxNroRecC, ProxNroPresup, FacturaE, CUITSuc, EnProduccion, idEmpresa, estado) "
                "VALUES (1, 'Central', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, '30-71234567-1', 0, :e, 'A')",
                {{"e", idEmpresa}});
}
}

class ConsolaPagosBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.idGrupo = 1;
        Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        SerieAgencia(1, 10);
        idAlquiler = ContratoDe("A1", "1000", true);
        enero = Cobrado(idAlquiler, 1);
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        SoloLectura = false;
        FijarConexionPrincipal({});
        ConServiciosGrabados<BasePropietariosBD>::TearDown();
    }

    bool Habilitada(TFPagosAlquiler &c, const char *nombre)
    {
        QAction *a = c.Accion(QString::fromLatin1(nombre));
        EXPECT_NE(a, nullptr) << nombre;
        return a && a->isEnabled();
    }
    int Liquidaciones() { return con().Escalar("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(); }

    int idAlquiler = 0;
    int enero = 0;
};

// "Generar liquidación automática" settles the selected month with the
// contract's collecting entity; the row's entries follow (owner entries on,
// settling entries off). The bulk settlement skips what was settled, settles
// the rest and says nothing when all went well.
TEST_F(ConsolaPagosBD, LiquidacionesSinVentanaConLaEntidadDelContrato)
{
    const int entidad = Entidad(7, 100);
    con().Modificar("UPDATE Alquileres SET idRecaudadora = :r WHERE idAlquiler = :a", {{"r", entidad}, {"a", idAlquiler}});
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    consola.AplicarAcciones();
    EXPECT_TRUE(Habilitada(consola, "ALiquidacionAutomatica"));
    EXPECT_TRUE(Habilitada(consola, "APagarAlPropietario"));
    EXPECT_FALSE(Habilitada(consola, "AVerPagoPropietario"));
    EXPECT_FALSE(Habilitada(consola, "AAsentarPagoInquilino"));

    consola.ALiquidacionAutomaticaExecute();
    ASSERT_EQ(Liquidaciones(), 1);
    EXPECT_EQ(con().Escalar("SELECT idRecaudadora FROM LiquidacionesPropietarios").toInt(), entidad);
    EXPECT_FALSE(consola.qPagos.EsNulo("idPagoApropietario"));
    EXPECT_TRUE(consola.HuboCambios());
    consola.AplicarAcciones();
    for (const char *n : {"AVerPagoPropietario", "AVerLiquidacion", "AEliminarLiquidacion", "AFacturarHonorarios"})
        EXPECT_TRUE(Habilitada(consola, n)) << n;
    for (const char *n : {"ALiquidacionAutomatica", "AGenerarLiquidacion", "APagarAlPropietario",
                          "AVerFacturaHonorarios"})
        EXPECT_FALSE(Habilitada(consola, n)) << n;

    Cobrado(idAlquiler, 2);
    Cobrado(idAlquiler, 3);
    consola.Inicializar(idAlquiler);
    QSignalSpy fin(&consola, &TFPagosAlquiler::LiquidacionesTerminadas);
    consola.GenerarLiquidacionesDeTodos();
    // One row per turn of the event loop, with its progress and "Cancelar";
    // the menus wait meanwhile.
    EXPECT_TRUE(consola.LiquidacionesEnCurso());
    EXPECT_FALSE(consola.PLiquidaciones->isHidden());
    EXPECT_FALSE(consola.MenuBar->isEnabled());
    EXPECT_EQ(Liquidaciones(), 1);
    ASSERT_TRUE(EsperarSenales(fin, 1, 10000));
    EXPECT_FALSE(consola.LiquidacionesEnCurso());
    EXPECT_TRUE(consola.PLiquidaciones->isHidden());
    EXPECT_TRUE(consola.MenuBar->isEnabled());
    EXPECT_EQ(Liquidaciones(), 3);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario IS NULL").toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM LiquidacionesPropietarios WHERE idRecaudadora = :r",
                            {{"r", entidad}})
                  .toInt(),
              3);
    EXPECT_TRUE(reportes.empty());
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, "Se generaron 2 liquidaciones al propietario.");
}

// The bulk settlement stops at "Cancelar" before its next row and says how
// many it settled and how many are left.
TEST_F(ConsolaPagosBD, LiquidacionMasivaSeCancela)
{
    for (int mes = 2; mes <= 5; ++mes)
        Cobrado(idAlquiler, mes);
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    QSignalSpy fin(&consola, &TFPagosAlquiler::LiquidacionesTerminadas);
    consola.GenerarLiquidacionesDeTodos();
    ASSERT_NE(consola.EjecucionLiquidaciones(), nullptr);
    QObject::connect(consola.EjecucionLiquidaciones(), &EjecucionMasiva::Avance, &consola, [&](int hechos) {
        if (hechos == 2)
            consola.ACancelarLiquidaciones->trigger();
    });
    ASSERT_TRUE(EsperarSenales(fin, 1, 10000));
    EXPECT_EQ(Liquidaciones(), 2);
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, "Se generaron 2 liquidaciones al propietario.\nSe canceló la generación: "
                                     "quedaron 3 pagos sin liquidar.");
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario IS NULL").toInt(), 3);
}

// The console opens within a 1366x768 screen and resizes; at that size
// every column shows its values whole without a horizontal scroll bar; the
// header stays put when the debt banner hides; an empty grid offers the link
// to register several payments at once.
TEST_F(ConsolaPagosBD, TamanioCabeceraYEnlaceDeVariosPagos)
{
    const QSize tam = TFPagosAlquiler::TamanioInicial(QRect(0, 0, 1366, 738));
    EXPECT_LE(tam.width(), 1366);
    EXPECT_LE(tam.height(), 738);
    Modal::Enganchar("TFLiquidacionPropABM", [](QDialog &) { return int(QDialog::Rejected); });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    consola.ALiquidacionAutomaticaExecute();
    ASSERT_FALSE(consola.qPagos.EsNulo("idPagoApropietario"));
    consola.show();
    consola.resize(tam);
    EXPECT_LT(consola.minimumWidth(), tam.width());
    EXPECT_GT(consola.maximumWidth(), tam.width());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    TDBSortGrid *g = consola.DBSGPagos;
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << "no horizontal scroll bar";
    QFont negrita = g->font();
    negrita.setBold(true); // the current row is painted bold
    const QFontMetrics medida(negrita);
    for (int c = 0; c < g->Modelo()->columnCount(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        const QString texto = g->Modelo()->Texto(0, c);
        EXPECT_GE(g->columnWidth(c), medida.horizontalAdvance(texto)) << texto.toStdString();
    }
    EXPECT_TRUE(g->Modelo()->Texto(0, 9).startsWith("Pagado el: ")) << g->Modelo()->Texto(0, 9).toStdString();
    // On a narrower window the grid scrolls rather than cut the owner's payment date.
    consola.resize(1000, tam.height());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(g->columnWidth(9), medida.horizontalAdvance(g->Modelo()->Texto(0, 9)));
    const QPoint antes = consola.LInicio->pos();
    consola.LConDeuda->setVisible(!consola.LConDeuda->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(consola.LInicio->pos(), antes);

    // A contract without payments: the notice and the link to the generator.
    const int otro = ContratoDe("B1");
    consola.Inicializar(otro);
    EXPECT_EQ(consola.PGrilla->currentIndex(), 0);
    EXPECT_FALSE(consola.LVariosPagos->isHidden());
    EXPECT_EQ(consola.LVariosPagos->text(), "<a href=\"#\">¿ Desea registrar varios pagos juntos ?</a>");
    bool abierto = false;
    Modal::Enganchar("TFGeneradorDePagos", [&abierto](QDialog &) {
        abierto = true;
        return int(QDialog::Rejected);
    });
    emit consola.LVariosPagos->linkActivated("#");
    EXPECT_TRUE(abierto);
    consola.Inicializar(idAlquiler);
    EXPECT_TRUE(consola.LVariosPagos->isHidden());
}

// A payment of several months that ends in another year names both years
// in the console's month column, uncut.
TEST_F(ConsolaPagosBD, VariosMesesDeDosAnios)
{
    DatosPago d;
    d.nroPago = 2;
    d.nroPagoHasta = 13;
    d.mes = 2;
    d.anio = 2024;
    d.mesHasta = 1;
    d.anioHasta = 2025;
    d.fecha = QDate(2024, 2, 10);
    d.fechaProxVto = QDate(2025, 2, 10);
    d.total = d.aCuenta = "12000";
    PagoCompleto(idAlquiler, d);
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    consola.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(consola.qPagos.CantidadFilas(), 2);
    EXPECT_EQ(LeerTexto(consola.qPagos.Valor(0, "MesPagado")), QString("Febrero 2024 a Enero 2025"));
    EXPECT_EQ(LeerTexto(consola.qPagos.Valor(1, "MesPagado")), QString("Enero"));
    TDBSortGrid *g = consola.DBSGPagos;
    int columna = -1;
    for (int c = 0; c < g->Modelo()->columnCount(); ++c)
        if (g->Modelo()->CampoDeColumna(c).compare("MesPagado", Qt::CaseInsensitive) == 0)
            columna = c;
    ASSERT_GE(columna, 0);
    EXPECT_EQ(g->Modelo()->Texto(0, columna), QString("Febrero 2024 a Enero 2025"));
    QFont negrita = g->font(); // the current row is painted bold
    negrita.setBold(true);
    EXPECT_GE(g->columnWidth(columna), QFontMetrics(negrita).horizontalAdvance(g->Modelo()->Texto(0, columna)));
}

// A guaranteed month the owner was paid before the tenant: the tenant's
// payment of it is offered, handing it to the owner again is not.
TEST_F(ConsolaPagosBD, MesGarantizadoImpago)
{
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    ASSERT_TRUE(dm.ComponerPagoGarantizado(2, 2, 2024, Reloj::Hoy()).hecho);
    {
        Transaccion t(con());
        GrabarAlquilerGarantizado(con(), ContextoDeTrabajo::Actual(),
                                  PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet), 0);
        t.Confirmar();
    }
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    ASSERT_EQ(consola.qPagos.CantidadFilas(), 2);
    consola.qPagos.IrA(0); // the latest first
    consola.AplicarAcciones();
    EXPECT_TRUE(Habilitada(consola, "AAsentarPagoInquilino"));
    EXPECT_FALSE(Habilitada(consola, "APagarAlPropietario"));
}

// Rights, read-only mode and an ended contract, as a table of what the
// console offers.
TEST_F(ConsolaPagosBD, DerechosSoloLecturaYContratoTerminado)
{
    struct Caso {
        const char *nombre;
        bool alta, modificacion, baja, lectura, activo;
        std::vector<const char *> habilitadas, deshabilitadas;
    };
    const Caso casos[] = {
        {"todo", true, true, true, false, true,
         {"ANuevoPago", "AModificarPago", "AEliminarPago", "AGastosContrato", "AEliminarContrato", "ANuevaLiquidacion"},
         {}},
        {"sin modificar", true, false, true, false, true, {"ANuevoPago", "AEliminarPago"},
         {"AModificarPago", "AGastosContrato", "AAdelantos", "AModificarContrato"}},
        {"sin baja", true, true, false, false, true, {"AModificarPago"},
         {"AEliminarPago", "AEliminarContrato", "AEliminarTodosLosPagos"}},
        {"solo lectura", true, true, true, true, true, {"AVerDetalle"},
         {"ANuevoPago", "AModificarPago", "AEliminarPago", "ALiquidacionAutomatica"}},
        {"terminado", true, true, true, false, false, {"AVerDetalle"},
         {"AImprimirCupon", "AAvisoProxVto"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        UsuarioActual.permiteAlta = c.alta;
        UsuarioActual.permiteModificacion = c.modificacion;
        UsuarioActual.permiteBaja = c.baja;
        SoloLectura = c.lectura;
        con().Modificar("UPDATE Alquileres SET activo = :v WHERE idAlquiler = :a", {{"v", c.activo ? 1 : 0},
                                                                                     {"a", idAlquiler}});
        TFPagosAlquiler consola;
        consola.SetConexion(&con());
        consola.Inicializar(idAlquiler);
        for (const char *n : c.habilitadas)
            EXPECT_TRUE(Habilitada(consola, n)) << n;
        for (const char *n : c.deshabilitadas)
            EXPECT_FALSE(Habilitada(consola, n)) << n;
        EXPECT_EQ(consola.MenuBar->isHidden(), c.lectura);
        EXPECT_EQ(consola.TBPagos->isHidden(), !c.activo);
        EXPECT_EQ(consola.Accion("ARenovarContrato")->isVisible(), !c.activo);
        EXPECT_EQ(consola.Accion("AHabilitarContrato")->isVisible(), !c.activo);
    }
}

// An electronic voucher needs a point of sale. Without one, the console's
// voucher actions and the payment window's "Factura Electrónica" and
// "Recibo Electrónico" say where to add it and open nothing: neither the
// voucher editor nor the window the console would issue it from. With one,
// each opens its window and, from it, the editor. Nothing is stored (the
// editor is cancelled).
TEST_F(ConsolaPagosBD, ComprobantesSinPuntoDeVenta)
{
    // The voucher editor works on the program's connection.
    FijarConexionPrincipal([this] { return &con(); });
    const int febrero = Cobrado(idAlquiler, 2);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(idAlquiler);
    TPeriodoMeses p;
    p.mes = 2;
    p.anio = 2024;
    ASSERT_GT(
        LiquidarPagoAlPropietario(con(), ContextoDeTrabajo::Actual(), alquiler, febrero, p, Reloj::Hoy(), Clave()), 0);

    QStringList abiertas;
    Modal::Enganchar("TFFacturaABM", [&](QDialog &) {
        abiertas << "TFFacturaABM";
        return int(QDialog::Rejected);
    });
    // The windows the console issues from: their voucher action runs.
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        abiertas << "TFPagoAlquilerABM";
        auto &pago = static_cast<TFPagoAlquilerABM &>(d);
        for (QAction *a : {pago.AFacturaElectronica, pago.AReciboElectronico})
            if (a->isVisible())
                a->trigger();
        return int(QDialog::Rejected);
    });
    Modal::Enganchar("TFPagoAPropietarioABM", [&](QDialog &d) {
        abiertas << "TFPagoAPropietarioABM";
        auto &pago = static_cast<TFPagoAPropietarioABM &>(d);
        if (pago.AFacturar->isVisible())
            pago.AFacturar->trigger();
        return int(QDialog::Rejected);
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    const auto enLaFila = [&](int nroPago, void (TFPagosAlquiler::*accion)()) {
        return [&consola, nroPago, accion] {
            ASSERT_TRUE(consola.qPagos.Localizar("nroPago", nroPago));
            consola.AplicarAcciones();
            (consola.*accion)();
        };
    };
    const auto delPago = [&](bool recibo) {
        return [&alquiler, this, recibo] {
            TFPagoAlquilerABM v;
            v.SetConexion(&con());
            v.Inicializar('D', enero, &alquiler);
            if (recibo)
                v.ModoSoloReciboElectronico();
            QAction *boton = recibo ? v.AReciboElectronico : v.AFacturaElectronica;
            ASSERT_TRUE(boton->isVisible());
            boton->trigger();
        };
    };
    struct Caso {
        const char *nombre;
        std::function<void()> disparar;
        QStringList abre; // with a point of sale
    };
    const Caso casos[] = {
        {"Facturar alquiler", enLaFila(1, &TFPagosAlquiler::AFacturarAlquilerExecute),
         {"TFPagoAlquilerABM", "TFFacturaABM"}},
        {"Recibo electrónico", enLaFila(1, &TFPagosAlquiler::AReciboElectronicoExecute),
         {"TFPagoAlquilerABM", "TFFacturaABM"}},
        {"Facturar honorarios", enLaFila(2, &TFPagosAlquiler::AFacturarHonorariosExecute),
         {"TFPagoAPropietarioABM", "TFFacturaABM"}},
        {"Factura Electrónica", delPago(false), {"TFFacturaABM"}},
        {"Recibo Electrónico", delPago(true), {"TFFacturaABM"}},
    };
    for (const bool conPuntoDeVenta : {false, true}) {
        if (conPuntoDeVenta)
            PuntoDeVenta(con(), idEmpresa);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (conPuntoDeVenta ? " con punto de venta" : " sin punto de venta"));
            abiertas.clear();
            mensajes.clear();
            c.disparar();
            if (conPuntoDeVenta) {
                EXPECT_EQ(abiertas, c.abre);
                continue;
            }
            EXPECT_EQ(abiertas, QStringList{});
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_TRUE(mensajes[0].texto.contains("Menú Cuentas -> Puntos de venta AFIP"))
                << mensajes[0].texto.toStdString();
        }
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idFacturacion IS NOT NULL OR "
                            "idReciboElectronico IS NOT NULL").toInt(),
              0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE idFacturacion IS NOT NULL").toInt(), 0);
}

TEST(MensajesConsola, WhatsApp)
{
    EXPECT_EQ(MensajeDeudaWhatsApp("Ana", "1.500,00", "Calle 1", "Inmobiliaria"),
              QString("Estimado/a Ana, \nle recordamos que registra una deuda total de $1.500,00 correspondiente al "
                      "alquiler de : Calle 1. \n\nSaludos y gracias. \nInmobiliaria"));
    EXPECT_EQ(MensajeLiquidacionDisponibleWhatsApp("Juan", "Calle 1", "Inmobiliaria"),
              QString("Estimado/a Juan, \ncuando guste puede pasar a cobrar su liquidación correspondiente al "
                      "alquiler de : Calle 1. \n\nSaludos y gracias. \nInmobiliaria"));
}

// After a rescission the console owes the months up to the rescission's
// payment, each what "Nuevo Pago" charges for it that day. A guaranteed
// contract from May 16, 2026 (rent 100 000, 120 000 from August, fixed
// expenses 15 000, cap 90 000 then 110 000 on a type that applies it, due on
// the 20th, late fee 0,5 % a day from the 21st), May to August paid,
// September unpaid (the owner was paid it as a guaranteed month), rescinded
// on October 10 (payment 6). On December 15:
//   September: 120 000 + 15 000 = 135 000; late fee on 120 000 from
//     September 21 to December 15, 86 days: 600 x 86 = 51 600; 186 600.
//   October: 135 000 - 135 000 x 21 / 31 = 43 548,3871; late fee on the
//     whole 120 000 from October 21, 56 days: 600 x 56 = 33 600;
//     77 148,3871.
//   November on: past the rescission, not owed.
// Total 263 748,39: each month in cents, as paying it charges.
TEST_F(ConsolaPagosBD, DeudaTrasLaRescision)
{
    Reloj::Fijar(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const int a = ContratoDesdeMayo2026("RESC", 24, 4, "90000");
    con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = 1 WHERE idAlquiler = :a", {{"a", a}});
    Rescision(a, 6, QDate(2026, 10, 10));
    auto deudaEnConsola = [&] {
        TFPagosAlquiler consola;
        consola.SetConexion(&con());
        consola.Inicializar(a);
        return consola.LDeuda->text();
    };
    EXPECT_EQ(deudaEnConsola(), "263.748,39");
    // The debt of every contract at once (the debt lists) says the same.
    const QList<DeudaDeAlquiler> todas = DeudaDeAlquileres(con(), ContextoDeTrabajo::Actual(), Reloj::Hoy(), {a});
    ASSERT_EQ(todas.size(), 1);
    ASSERT_EQ(todas[0].meses.size(), 2);
    EXPECT_EQ(todas[0].meses[0].total, I("186600"));
    EXPECT_EQ(todas[0].meses[1].total, I("77148.3871"));
    // The total adds the months as the debt lists show them.
    EXPECT_EQ(todas[0].Total(), I("263748.39"));

    TAlquiler alq(&con(), idEmpresa);
    alq.Cargar(a);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&alq);
    // "Nuevo Pago" that day charges September what its row owes.
    {
        TAlquiler copia(&con(), idEmpresa);
        copia.Cargar(a);
        TFDMPagoAlquiler nuevo(ContextoDeTrabajo::Actual(), &con());
        nuevo.SetAlquiler(&copia);
        const TFDMPagoAlquiler::PropuestaDePago p = nuevo.ProponerPagoNuevo(Reloj::Hoy());
        EXPECT_EQ(p.nroPago, 5);
        EXPECT_EQ(nuevo.GetMontoMora(), I("51600"));
        EXPECT_EQ(p.total, I("186600"));
    }
    ASSERT_TRUE(dm.ComponerPagoGarantizado(5, 9, 2026, QDate(2026, 9, 20)).hecho);
    {
        Transaccion t(con());
        GrabarAlquilerGarantizado(con(), ContextoDeTrabajo::Actual(),
                                  PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet), 0);
        t.Confirmar();
    }
    EXPECT_EQ(deudaEnConsola(), "263.748,39");
}

// ------------------------------------------------ a profile of the agency

class ConsolaPagosPerfilBD : public ConMenu<BasePropietariosBD>
{
protected:
    // A profile that may add, modify and delete and sees the given entries
    // and the menus that hold them, as the main menu nests them.
    int PerfilCon(const QStringList &entradas)
    {
        const QString exe = NombreModuloPrograma();
        if (con().Escalar("SELECT COUNT(*) FROM Menu_Items").toInt() == 0)
            AccesoAlSistema::EscribirCatalogo(con(), exe, CatalogoMenuPrincipal());
        const int modulo = AccesoAlSistema::IdModuloExe(con(), exe);
        const int grupo = con().Escalar("SELECT MAX(idGrupo) + 1 FROM Grupos").toInt();
        con().Modificar("INSERT INTO Grupos (idGrupo, Grupo, permiteAlta, permiteModificacion, permiteBaja) "
                        "VALUES (:g, :n, 1, 1, 1)",
                        {{"g", grupo}, {"n", QString("Cobranzas %1").arg(grupo)}});
        QStringList conMenus;
        for (const QString &e : entradas) {
            QStringList camino;
            EXPECT_TRUE(Camino(CatalogoMenuPrincipal(), e, camino)) << e.toStdString();
            for (const QString &n : camino)
                if (!conMenus.contains(n))
                    conMenus << n;
        }
        for (const QString &e : conMenus)
            con().Modificar("INSERT INTO Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName) VALUES (:g, :m, :n)",
                            {{"g", grupo}, {"m", modulo}, {"n", e}});
        return grupo;
    }

    // On 20 March 2024, with a point of sale: a contract whose January to
    // March the tenant paid, February and March handed to the owner and
    // March's fees invoiced. Its id, 0 when it could not be made.
    int ContratoLiquidado()
    {
        Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        SerieAgencia(1, 10);
        PuntoDeVenta(con(), idEmpresa);
        const int id = ContratoDe("A1", "1000", true);
        Cobrado(id, 1);
        const int febrero = Cobrado(id, 2);
        const int marzo = Cobrado(id, 3);
        UsuarioActual.idGrupo = 1;
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(id);
        for (const auto &[pago, mes] : {std::pair{febrero, 2}, std::pair{marzo, 3}}) {
            TPeriodoMeses p;
            p.mes = mes;
            p.anio = 2024;
            if (LiquidarPagoAlPropietario(con(), ContextoDeTrabajo::Actual(), a, pago, p, Reloj::Hoy(), Clave()) <= 0)
                return 0;
        }
        con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = 999 WHERE idPago = "
                        "(SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p)",
                        {{"p", marzo}});
        return id;
    }

    // The menus from the top down to the entry `nombre`, the entry last.
    static bool Camino(const QList<NodoMenu> &nodos, const QString &nombre, QStringList &camino)
    {
        for (const NodoMenu &n : nodos) {
            if (n.separador)
                continue;
            camino << n.nombre;
            if (n.nombre == nombre || Camino(n.hijos, nombre, camino))
                return true;
            camino.removeLast();
        }
        return false;
    }

    // The main window with a new user of a profile that sees `entradas`.
    void IniciarCon(const QStringList &entradas)
    {
        const QString alias = QString("cobros%1@nunez.com.ar").arg(++usuarios);
        Usuario(alias, "Cobros", PerfilCon(entradas));
        Iniciar(alias);
    }

    // Records the windows of `clases` shown modally (and cancels them).
    void Registrar(const QStringList &clases)
    {
        for (const QString &clase : clases)
            Modal::Enganchar(clase, [this, clase](QDialog &) {
                abiertas << clase;
                return int(QDialog::Rejected);
            });
    }

    int usuarios = 0;
    QStringList abiertas;
};

// Every action of the console that opens what an entry of the main menu
// opens follows that entry, as the profile's stored entries say: with a
// profile that shows only that entry (and the menus holding it) the action
// is offered and opens its window; with a profile that shows none of its
// entries (other entries, the menu that holds them, or none at all) it is
// not offered and, triggered, opens nothing (those that settle without a
// window store nothing). One that leads to a sender as well ("Enviar deuda
// al inquilino por mail") needs the sender's entry beside its own. The console's other actions are offered whatever
// entries the profile shows; the past-payments generator offers the
// settlements that follow its payments only with their entries.
TEST_F(ConsolaPagosPerfilBD, CadaAccionSigueLaEntradaQueAbreLoMismo)
{
    const int id = ContratoLiquidado();
    ASSERT_GT(id, 0);
    // March's rent and receipt invoiced too.
    con().Modificar("UPDATE PagosAlquilerEnc SET idFacturacion = 998, idReciboElectronico = 997 "
                    "WHERE idAlquiler = :a AND nroPago = 3",
                    {{"a", id}});
    const QStringList personas{"Altasbajasymodificaciones1"};
    const QStringList inmuebles{"Altasbajasymodificaciones2", "ListadodeinmueblespublicadosenlaWeb1"};
    const QStringList contratos{"ListadodeAlquileres1", "Listadodealquilerescondeuda1", "NuevoContrato1"};
    const QStringList deuda{"Detallededeudaporalquiler1", "Listadodealquilerescondeuda1"};
    const QStringList liquidaciones{"LIquidacionesaPropietarios1", "AAgendaLiquidaciones1"};
    using C = TFPagosAlquiler;
    struct AccionConsola {
        const char *nombre;
        int nroPago;           // the row it acts on
        void (C::*ejecutar)();
        const char *ventana;   // what it opens (nullptr: it stores without a window)
        QStringList entradas;  // the entries that open the same
        bool terminado = false; // offered only once the contract ended
        QStringList ademas = {}; // the entries it needs beside one of those (a sender's)
    };
    const AccionConsola acciones[] = {
        {"AParametros", 1, &C::AParametrosExecute, "TFParametrosProyecto", {"Parametros1"}},
        {"AVerInquilino", 1, &C::AVerInquilinoExecute, "TFPersonaABM", personas},
        {"AVerPropietario", 1, &C::AVerPropietarioExecute, "TFPersonaABM", personas},
        {"AGastosFijosInmueble", 1, &C::AGastosFijosInmuebleExecute, "TFInmuebleABM", inmuebles},
        {"ADetallesInmueble", 1, &C::ADetallesInmuebleExecute, "TFInmuebleABM", inmuebles},
        {"AModificarInmueble", 1, &C::AModificarInmuebleExecute, "TFInmuebleABM", inmuebles},
        {"AGastosContrato", 1, &C::AGastosContratoExecute, "TFAlquilerABM", contratos},
        {"AAjustesEscalonados", 1, &C::AAjustesEscalonadosExecute, "TFAlquilerABM", contratos},
        {"ADetallesContrato", 1, &C::ADetallesContratoExecute, "TFAlquilerABM", contratos},
        {"AImprimirContrato", 1, &C::ADetallesContratoExecute, "TFAlquilerABM", contratos},
        {"AModificarContrato", 1, &C::AModificarContratoExecute, "TFAlquilerABM", contratos},
        {"ARenovarContrato", 1, &C::ARenovarContratoExecute, "TFAlquilerABM", contratos, true},
        {"ADeudaInquilino", 1, &C::ADeudaInquilinoExecute, "TFDetalleDeudaAlquiler", deuda},
        {"ADeudaMail", 1, &C::ADeudaMailExecute, "TFDetalleDeudaAlquiler", deuda, false, {"EnviarMail1"}},
        {"AAlarmasAlquiler", 1, &C::MostrarAlarmasExecute, "TFAlarmasDeAlquiler", {"ListadodeAlarmasdeAlquilerActivas1"}},
        {"APagarAlPropietario", 1, &C::APagarAlPropietarioExecute, "TFPagoAPropietarioABM", {"GenerarNuevoPago1"}},
        {"AVerPagoPropietario", 2, &C::AVerPagoPropietarioExecute, "TFPagoAPropietarioABM", {"GenerarNuevoPago1"}},
        {"AFacturarHonorarios", 2, &C::AFacturarHonorariosExecute, "TFPagoAPropietarioABM", {"GenerarNuevoPago1"}},
        {"AVerFacturaHonorarios", 3, &C::AVerFacturaHonorariosExecute, "TFFacturaABM", {"GenerarNuevoPago1"}},
        {"AGenerarLiquidacion", 1, &C::AGenerarLiquidacionExecute, "TFLiquidacionPropABM", liquidaciones},
        {"ANuevaLiquidacion", 1, &C::ANuevaLiquidacionExecute, "TFLiquidacionPropABM", liquidaciones},
        {"AVerLiquidacion", 2, &C::AVerLiquidacionExecute, "TFLiquidacionPropABM", liquidaciones},
        {"ALiquidacionAutomatica", 1, &C::ALiquidacionAutomaticaExecute, nullptr, liquidaciones},
        {"ALiquidacionesSeleccionadas", 1, &C::ALiquidacionesSeleccionadasExecute, nullptr, liquidaciones},
        {"AEliminarLiquidacion", 2, &C::AEliminarLiquidacionExecute, nullptr, liquidaciones},
        {"ADeudaPropietario", 1, &C::ADeudaPropietarioExecute, "TFDetalleDuedaPropietario", {"AAgendaLiquidaciones1"}},
        {"AFacturarAlquiler", 1, &C::AFacturarAlquilerExecute, "TFPagoAlquilerABM", {"FacturarF81"}},
        {"AReciboElectronico", 1, &C::AReciboElectronicoExecute, "TFPagoAlquilerABM", {"FacturarF81"}},
        {"AVerFacturaAlquiler", 3, &C::AVerFacturaAlquilerExecute, "TFFacturaABM", {"FacturarF81"}},
        {"AVerReciboElectronico", 3, &C::AVerReciboElectronicoExecute, "TFFacturaABM", {"FacturarF81"}},
        {"AGeneradorPagares", 1, &C::AGeneradorPagaresExecute, "TFGeneradorDePagares", {"Generadordepagars1"}},
        {"AComprobanteGenerico", 1, &C::AComprobanteGenericoExecute, "TFImpresionGenerica",
         {"Generadordecomprobantes1"}},
        {"AAvisoProxVto", 1, &C::AAvisoProxVtoExecute, "TFSendWhatsApp", {"EnviarWhatsApp1"}},
        {"ADeudaWhatsApp", 1, &C::ADeudaWhatsAppExecute, "TFSendWhatsApp", {"EnviarWhatsApp1"}},
        {"ALiquidacionDisponible", 1, &C::ALiquidacionDisponibleExecute, "TFSendWhatsApp", {"EnviarWhatsApp1"}},
        {"AEnviarCuponMail", 1, &C::AEnviarCuponMailExecute, "TFSendMail", {"EnviarMail1"}},
        {"AAvisoGarantes", 1, &C::AAvisoGarantesExecute, "TFGarantesDeAlquiler", {"EnviarWhatsApp1", "EnviarMail1"}},
    };
    QStringList ventanas, entradas;
    for (const AccionConsola &a : acciones) {
        if (a.ventana && !ventanas.contains(a.ventana))
            ventanas << a.ventana;
        for (const QString &e : a.entradas)
            if (!entradas.contains(e))
                entradas << e;
    }
    // No entry at all, then each entry alone, and each with the entries an
    // action needs beside it.
    QList<QStringList> perfiles{{}};
    for (const QString &e : entradas)
        perfiles << QStringList{e};
    for (const AccionConsola &a : acciones)
        if (!a.ademas.isEmpty())
            for (const QString &e : a.entradas)
                perfiles << QStringList{e} + a.ademas;
    // The settlements menu alone, and its entry of the fee settlements: none
    // of the owner's actions follows them.
    perfiles << QStringList{"Liquidaciones1"} << QStringList{"LiquidaciondeHonorarios1"};
    const auto guardado = [&] {
        return QStringList{con().Escalar("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toString(),
                           con().Escalar("SELECT COUNT(*) FROM LiquidacionesPropietarios").toString(),
                           con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario IS NOT NULL")
                               .toString()};
    };
    const QStringList antes = guardado();
    QHash<QString, bool> propias; // the console's own actions, without any entry
    for (const QStringList &perfil : perfiles) {
        SCOPED_TRACE(perfil.isEmpty() ? std::string("sin entradas") : perfil.join(" + ").toStdString());
        IniciarCon(perfil);
        Registrar(ventanas);
        TFPagosAlquiler c;
        c.SetConexion(&con());
        c.Inicializar(id);
        ASSERT_TRUE(c.qPagos.Localizar("nroPago", 1));
        c.AplicarAcciones();
        for (QAction *x : c.findChildren<QAction *>()) {
            const QString n = x->objectName();
            if (c.Accion(n) != x ||
                std::any_of(std::begin(acciones), std::end(acciones), [&](const AccionConsola &a) { return n == a.nombre; }))
                continue;
            if (perfil.isEmpty())
                propias.insert(n, x->isEnabled());
            else
                EXPECT_EQ(x->isEnabled(), propias.value(n)) << n.toStdString();
        }
        ASSERT_FALSE(propias.isEmpty());
        for (const AccionConsola &a : acciones) {
            SCOPED_TRACE(a.nombre);
            const bool puede =
                std::any_of(perfil.begin(), perfil.end(), [&](const QString &e) { return a.entradas.contains(e); })
                && std::all_of(a.ademas.begin(), a.ademas.end(), [&](const QString &e) { return perfil.contains(e); });
            ASSERT_TRUE(c.qPagos.Localizar("nroPago", a.nroPago));
            c.Alquiler().activo = !a.terminado;
            c.AplicarAcciones();
            ASSERT_NE(c.Accion(a.nombre), nullptr);
            EXPECT_EQ(c.Accion(a.nombre)->isEnabled(), puede);
            // Triggered where it is offered and where it is not (those that
            // store without a window only where they must do nothing).
            if (puede && !a.ventana)
                continue;
            abiertas.clear();
            (c.*a.ejecutar)();
            EXPECT_EQ(abiertas, puede ? QStringList{a.ventana} : QStringList{});
            c.Alquiler().activo = true;
        }
        bool generador = false;
        Modal::Enganchar("TFGeneradorDePagos", [&](QDialog &g) {
            generador = true;
            EXPECT_EQ(static_cast<TFGeneradorDePagos &>(g).CBGenerarLiquidaciones->isVisibleTo(&g),
                      !perfil.isEmpty() && liquidaciones.contains(perfil.first()));
            return int(QDialog::Rejected);
        });
        c.AGenerarPagosPreviosExecute();
        Modal::Desenganchar("TFGeneradorDePagos");
        EXPECT_TRUE(generador);
        menu.reset();
    }
    EXPECT_EQ(guardado(), antes);
}

// The parameters icon of a new payment, of a new owner payment and of a new
// settlement follows "Parámetros" as the console's "Configuración de
// parámetros" does, and so do the receipt number of a new payment and the
// settlement's receipt-number icon, which open the agency's counters
// ("Números de Recibos"); the payment's "Factura Electrónica" follows the
// entry of the electronic vouchers as the console's invoicing does. Each is
// offered and opens its window only with its entry.
TEST_F(ConsolaPagosPerfilBD, LasVentanasDelPagoSiguenLasEntradas)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    SerieAgencia(1, 10);
    PuntoDeVenta(con(), idEmpresa);
    const int id = ContratoDe("A1", "1000", true);
    const int enero = Cobrado(id, 1);
    for (const QStringList &perfil : {QStringList{}, QStringList{"Parametros1"}, QStringList{"FacturarF81"}}) {
        SCOPED_TRACE(perfil.isEmpty() ? std::string("sin entradas") : perfil.first().toStdString());
        const bool parametros = perfil.contains("Parametros1");
        const bool comprobantes = perfil.contains("FacturarF81");
        IniciarCon(perfil);
        Registrar({"TFParametrosProyecto", "TFFacturaABM", "TFModificarNumerosRecibos"});
        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(id);

        TFPagoAlquilerABM nuevo;
        nuevo.SetConexion(&con());
        nuevo.Inicializar('A', 0, &alquiler);
        TFPagoAPropietarioABM pago;
        pago.SetConexion(&con());
        pago.Inicializar("A", 0);
        TFLiquidacionPropABM liquidacion;
        liquidacion.SetConexion(&con());
        liquidacion.Inicializar("A", 0);
        const std::pair<QToolButton *, std::function<void()>> iconos[] = {
            {nuevo.BParametros, [&] { nuevo.AParametrosExecute(); }},
            {pago.BParametros, [&] { pago.AParametrosExecute(); }},
            {liquidacion.BParametros, [&] { liquidacion.AParametrosExecute(); }},
        };
        for (const auto &[icono, abrir] : iconos) {
            SCOPED_TRACE(icono->window()->metaObject()->className());
            EXPECT_EQ(icono->isEnabled(), parametros);
            abiertas.clear();
            abrir();
            EXPECT_EQ(abiertas, parametros ? QStringList{"TFParametrosProyecto"} : QStringList{});
        }
        EXPECT_EQ(nuevo.LNumRecibo->text().contains("<a "), parametros) << nuevo.LNumRecibo->text().toStdString();
        EXPECT_EQ(liquidacion.BNumeroRecibo->isEnabled(), parametros);
        abiertas.clear();
        emit nuevo.LNumRecibo->linkActivated(QStringLiteral("#"));
        liquidacion.ANumeroReciboExecute();
        const QStringList numeros{"TFModificarNumerosRecibos", "TFModificarNumerosRecibos"};
        EXPECT_EQ(abiertas, parametros ? numeros : QStringList{});

        TFPagoAlquilerABM detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar('D', enero, &alquiler);
        EXPECT_EQ(detalle.AFacturaElectronica->isVisible(), comprobantes);
        abiertas.clear();
        detalle.AFacturaElectronicaExecute();
        EXPECT_EQ(abiertas, comprobantes ? QStringList{"TFFacturaABM"} : QStringList{});
        menu.reset();
    }
}

// The debt detail's "Enviar por Mail" and "Enviar por WhatsApp", and the
// guarantors' notices (by WhatsApp, by mail, by mail to all of them), each
// follow the main menu's entry of its sender, "Enviar Mail" or "Enviar
// WhatsApp": offered, and opening the sender, only with it; triggered
// without it they open nothing.
TEST_F(ConsolaPagosPerfilBD, LosAvisosDeDeudaSiguenLasEntradasDeLosEnvios)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    const int id = ContratoDe("A1", "1000", true);
    const int garante = Persona("Garante Gómez");
    con().Modificar("UPDATE Personas SET email = 'garante@correo.com.ar', celular = '1155550000' "
                    "WHERE idPersona = :g",
                    {{"g", garante}});
    con().Modificar("INSERT INTO GarantiasDeAlquiler (idAlquiler, idGarante) VALUES (:a, :g)",
                    {{"a", id}, {"g", garante}});
    for (const QStringList &perfil : {QStringList{}, QStringList{"EnviarMail1"}, QStringList{"EnviarWhatsApp1"}}) {
        SCOPED_TRACE(perfil.isEmpty() ? std::string("sin entradas") : perfil.first().toStdString());
        const bool mail = perfil.contains("EnviarMail1");
        const bool whatsApp = perfil.contains("EnviarWhatsApp1");
        IniciarCon(perfil);
        AgenciaActual();
        Registrar({"TFSendMail", "TFSendWhatsApp"});
        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(id);
        TFDetalleDeudaAlquiler detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar(alquiler, true);
        TFGarantesDeAlquiler garantes;
        garantes.SetConexion(&con());
        garantes.Inicializar(alquiler, "1.000,00");
        ASSERT_EQ(garantes.qGarantias.CantidadFilas(), 1);
        struct Envio {
            QObject *ventana;
            QAction *accion;
            const char *slot; // run directly: a disabled action does not trigger
            bool puede;
            const char *emisor;
        };
        const Envio envios[] = {
            {&detalle, detalle.AEnviarXMail, "AEnviarXMailExecute", mail, "TFSendMail"},
            {&detalle, detalle.AEnviarWhatsApp, "AEnviarWhatsAppExecute", whatsApp, "TFSendWhatsApp"},
            {&garantes, garantes.AEnviarDeudaMail, "AEnviarDeudaMailExecute", mail, "TFSendMail"},
            {&garantes, garantes.AEnviarMailMasivo, "AEnviarMailMasivoExecute", mail, "TFSendMail"},
            {&garantes, garantes.AEnviarDeudaWhatsApp, "AEnviarDeudaWhatsAppExecute", whatsApp, "TFSendWhatsApp"},
        };
        for (const Envio &e : envios) {
            SCOPED_TRACE(e.slot);
            EXPECT_EQ(e.accion->isEnabled(), e.puede);
            abiertas.clear();
            ASSERT_TRUE(QMetaObject::invokeMethod(e.ventana, e.slot));
            EXPECT_EQ(abiertas, e.puede ? QStringList{e.emisor} : QStringList{});
        }
        menu.reset();
    }
}

// Every other way from a contract to a sender follows the sender's entry:
// the person editor's "Enviarle Mail" and "Enviarle WhatsApp", as the
// contract list's "Modificar Mail - WhatsApp del inquilino" and the console's
// "Ver datos del inquilino" open it, the tenant payment detail's "Enviar por
// Mail", the owner payment detail's "Enviar por Mail" and "Enviar WhatsApp",
// and the console's "Enviar deuda al inquilino por mail" (which opens the
// debt detail to send it). Each is offered, and opens its window, only with
// its entry; run without it, it says so and opens nothing.
TEST_F(ConsolaPagosPerfilBD, CadaCaminoAUnEnvioSigueSuEntrada)
{
    const int id = ContratoLiquidado();
    ASSERT_GT(id, 0);
    con().Modificar("UPDATE Personas SET email = 'persona@correo.com.ar', celular = '1155550000'");
    const Parametros contrato{{"a", id}};
    const int pagoInquilino =
        con().Escalar("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 2", contrato).toInt();
    const int pagoPropietario =
        con().Escalar("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 2", contrato)
            .toInt();
    ASSERT_GT(pagoPropietario, 0);
    const QString sinMail = Derechos::TextoSinPermisoMail();
    const QString sinWhatsApp = Derechos::TextoSinPermisoWhatsApp();
    // "Ver datos del inquilino" follows the persons' entry and the debt
    // detail its own, which every profile here shows.
    const QStringList personas{"Altasbajasymodificaciones1", "Detallededeudaporalquiler1"};
    for (const QStringList &envio : {QStringList{}, QStringList{"EnviarMail1"}, QStringList{"EnviarWhatsApp1"}}) {
        SCOPED_TRACE(envio.isEmpty() ? std::string("sin entradas de envío") : envio.first().toStdString());
        const bool mail = envio.contains("EnviarMail1");
        const bool whatsApp = envio.contains("EnviarWhatsApp1");
        IniciarCon(personas + envio);
        AgenciaActual();
        Registrar({"TFSendMail", "TFSendWhatsApp", "TFDetalleDeudaAlquiler"});
        // What each way offered and opened, and what it said.
        struct Visto {
            bool mail = false, whatsApp = false;
            QStringList abiertas, textos;
        };
        const auto ejecutar = [&](Visto &v, const std::function<void()> &enviarMail,
                                  const std::function<void()> &enviarWhatsApp) {
            abiertas.clear();
            mensajes.clear();
            if (enviarMail)
                enviarMail();
            if (enviarWhatsApp)
                enviarWhatsApp();
            v.abiertas = abiertas;
            v.textos = Textos();
        };
        // The person editor, wherever it is opened from.
        Visto editor;
        int editores = 0;
        Modal::Enganchar("TFPersonaABM", [&](QDialog &d) {
            auto &p = dynamic_cast<TFPersonaABM &>(d);
            ++editores;
            editor.mail = p.AEnviarMail->isEnabled() && p.AEnviarMail->isVisible();
            editor.whatsApp = p.AEnviarWhatsApp->isEnabled() && p.AEnviarWhatsApp->isVisible();
            ejecutar(editor, [&] { p.AEnviarMailExecute(); }, [&] { p.AEnviarWhatsAppExecute(); });
            return int(QDialog::Rejected);
        });
        QStringList esperadas;
        if (mail)
            esperadas << "TFSendMail";
        if (whatsApp)
            esperadas << "TFSendWhatsApp";
        QStringList rehusos;
        if (!mail)
            rehusos << sinMail;
        if (!whatsApp)
            rehusos << sinWhatsApp;

        TFAlquileres lista;
        lista.SetConexion(&con());
        lista.ensurePolished(); // the creation step, as when the window opens
        lista.AProcesarExecute();
        ASSERT_EQ(lista.IdAlquilerActual(), id);
        ASSERT_TRUE(lista.AModificarContacto->isEnabled());
        TFPagosAlquiler consola;
        consola.SetConexion(&con());
        consola.Inicializar(id);
        const std::pair<const char *, std::function<void()>> caminosAlEditor[] = {
            {"Modificar Mail - WhatsApp del inquilino", [&] { lista.AModificarContactoExecute(); }},
            {"Ver datos del inquilino", [&] { consola.AVerInquilinoExecute(); }},
        };
        for (const auto &[nombre, abrir] : caminosAlEditor) {
            SCOPED_TRACE(nombre);
            editores = 0;
            editor = Visto{};
            abrir();
            ASSERT_EQ(editores, 1);
            EXPECT_EQ(editor.mail, mail);
            EXPECT_EQ(editor.whatsApp, whatsApp);
            EXPECT_EQ(editor.abiertas, esperadas);
            EXPECT_EQ(editor.textos, rehusos);
        }

        consola.AplicarAcciones();
        ASSERT_NE(consola.Accion("ADeudaMail"), nullptr);
        EXPECT_EQ(consola.Accion("ADeudaMail")->isEnabled(), mail);
        Visto deudaPorMail;
        ejecutar(deudaPorMail, [&] { consola.ADeudaMailExecute(); }, {});
        EXPECT_EQ(deudaPorMail.abiertas, mail ? QStringList{"TFDetalleDeudaAlquiler"} : QStringList{});
        EXPECT_EQ(deudaPorMail.textos, mail ? QStringList{} : QStringList{sinMail});

        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(id);
        TFPagoAlquilerABM detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar('D', pagoInquilino, &alquiler);
        ASSERT_TRUE(detalle.AEnviarMail->isVisible());
        EXPECT_EQ(detalle.AEnviarMail->isEnabled(), mail);
        Visto inquilino;
        ejecutar(inquilino, [&] { detalle.AEnviarMailExecute(); }, {});
        EXPECT_EQ(inquilino.abiertas, mail ? QStringList{"TFSendMail"} : QStringList{});
        EXPECT_EQ(inquilino.textos, mail ? QStringList{} : QStringList{sinMail});

        TFPagoAPropietarioABM pago;
        pago.SetConexion(&con());
        pago.Inicializar("D", pagoPropietario);
        ASSERT_TRUE(pago.AMail->isVisible());
        EXPECT_EQ(pago.AMail->isEnabled(), mail);
        EXPECT_EQ(pago.AWhatsApp->isEnabled(), whatsApp);
        Visto propietario;
        ejecutar(propietario, [&] { pago.AMailExecute(); }, [&] { pago.AWhatsAppExecute(); });
        // The owner's WhatsApp notice is sent without showing its window:
        // only the mail opens one; the refusals tell both apart.
        EXPECT_EQ(propietario.abiertas, mail ? QStringList{"TFSendMail"} : QStringList{});
        EXPECT_EQ(propietario.textos, rehusos);
        Modal::Desenganchar("TFPersonaABM");
        menu.reset();
    }
}
