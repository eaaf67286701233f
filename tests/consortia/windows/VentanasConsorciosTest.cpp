#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/DatosConsorcio.h"

#include "apoyo/EsperarHasta.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/ConsorciosABM.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/EgresosConsorcio.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/windows/UnidadFuncionalABM.h"
#include "consortia/windows/VentanasConsorcios.h"
#include "plataforma/Errores.h"
#include "plataforma/Carpetas.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "consortia/interface/RegistroConsorcios.h"
#include "FrameWork/Componentes/DBSortGrid.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QFile>
#include <QUrl>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {

QString planillaDePrueba(const char *nombre)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(VARDELIA_DATOS_PRUEBA)
        + QLatin1Char('/') + QLatin1String(nombre);
}

class VentanasConsorciosBD : public BaseVentanasConsorcioBD
{
protected:
    // A new settlement of March 2025 of the consortium (expenses of March,
    // dated 1 April, due on the 10th), not generated yet.
    std::unique_ptr<TFLiquidacionConsorcioABM> NuevaDeMarzo(int idConsorcio)
    {
        auto v = std::make_unique<TFLiquidacionConsorcioABM>();
        v->SetConexion(&con());
        v->InicializarNueva(idConsorcio, 3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                            QDate(2025, 4, 10), QDate());
        return v;
    }
    std::unique_ptr<TFConsorcioABM> Editor(const QString &modo, int id)
    {
        auto e = std::make_unique<TFConsorcioABM>();
        e->SetConexion(&con());
        e->Inicializar(modo, id);
        return e;
    }
};

} // namespace

// A new consortium takes the defaults; generated units must get their owners
// before it can be saved.
TEST_F(VentanasConsorciosBD, NuevoConsorcioConUnidadesGeneradas)
{
    auto e = Editor("A", -1);
    EXPECT_EQ(LeerImporte(e->qConsorcio, "interesVto"), Imp("3"));
    EXPECT_EQ(LeerEntero(e->qConsorcio, "primerVto", 0), 10);
    EXPECT_EQ(LeerImporte(e->qConsorcio, "interesVto2"), Imp("5"));
    EXPECT_EQ(LeerEntero(e->qConsorcio, "segundoVto", 0), 15);
    EXPECT_EQ(LeerTexto(e->qConsorcio, "IdCondIva"), "RI");
    EXPECT_EQ(LeerEntero(e->qConsorcio, "idLocalidad", 0), 73);
    e->qConsorcio.SetValor("nombre", "Torre Sur");
    e->qConsorcio.SetValor("direccion", "Mitre 55");

    e->GenerarUnidades(3);
    ASSERT_EQ(e->qUnidades.CantidadFilas(), 3);
    EXPECT_EQ(e->qUnidades.Valor(2, "ubicacion").toString(), "Dpto 3");
    EXPECT_EQ(LeerImporte(e->qUnidades.Valor(0, "coeficiente")), Imp("33.3333"));
    const QStringList problemas = e->ValidarDatos();
    EXPECT_EQ(problemas.size(), 3);
    EXPECT_TRUE(problemas.contains("- Por favor indique el propietario de la unidad: Dpto 2"));
    e->AAceptarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Consorcios"), 0);

    // With owners the consortium and its units are saved together.
    const int duenio = Persona("Marta Ruiz");
    for (int i = 0; i < 3; ++i) {
        e->qUnidades.IrA(i);
        e->qUnidades.SetValor("idPropietario", duenio);
        e->qUnidades.Publicar();
    }
    e->AAceptarExecute();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_GT(e->IdConsorcio(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_UnidadFuncional WHERE idConsorcio = :c", {{"c", e->IdConsorcio()}}), 3);

    // Generating again on an existing consortium replaces its units.
    e = Editor("M", e->IdConsorcio());
    EXPECT_EQ(e->qUnidades.CantidadFilas(), 3);
    e->GenerarUnidades(2);
    e->qUnidades.IrA(0);
    e->qUnidades.SetValor("idPropietario", duenio);
    e->qUnidades.IrA(1);
    e->qUnidades.SetValor("idPropietario", duenio);
    e->qUnidades.Publicar();
    e->AAceptarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_UnidadFuncional"), 2);
}

// A generated unit keeps its coefficient of four decimals (100 / 3 =
// 33,3333) when its editor shows two and only its owner is chosen there:
// the three units still add up to 99,9999 ("100,00"), not 99,99. A
// coefficient typed in the editor is taken as typed.
TEST_F(VentanasConsorciosBD, ElegirElPropietarioDeUnaUnidadNoRecortaSuCoeficiente)
{
    const int duenio = Persona("Marta Ruiz");
    auto e = Editor("A", -1);
    e->qConsorcio.SetValor("nombre", "Edificio Sol");
    e->qConsorcio.SetValor("direccion", "Calle 7 100");
    e->GenerarUnidades(3);
    ASSERT_EQ(e->qUnidades.CantidadFilas(), 3);
    const char *tecleado = nullptr;
    Modal::Enganchar("TFUnidadFuncionalABM", [&](QDialog &d) {
        auto &u = static_cast<TFUnidadFuncionalABM &>(d);
        EXPECT_EQ(u.FECoeficiente->text(), "33,33");
        if (tecleado)
            u.FECoeficiente->SetImporte(Imp(tecleado));
        u.SetPropietario(duenio);
        u.AAceptarExecute();
        return u.result();
    });
    for (int i = 0; i < 3; ++i) {
        e->qUnidades.IrA(i);
        e->AModificarUnidadExecute();
        EXPECT_EQ(LeerImporte(e->qUnidades.Valor(i, "coeficiente")), Imp("33.3333")) << "unit " << i + 1;
    }
    EXPECT_EQ(e->TotalCoeficientes(), Imp("99.9999"));
    EXPECT_EQ(e->LTotalCoef->text(), "100,00");

    tecleado = "33.34";
    e->qUnidades.IrA(2);
    e->AModificarUnidadExecute();
    EXPECT_EQ(LeerImporte(e->qUnidades.Valor(2, "coeficiente")), Imp("33.34"));

    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_UnidadFuncional WHERE coeficiente = 333333"), 2);
}

// The split of an expense over units of 33,3333 %, shown with two decimals:
// opening a unit's adjustment and accepting it unchanged keeps its
// coefficient and its amounts (1 000 of common expenses: 333,33 each);
// a coefficient typed there is taken as typed (50 % gives 500,00).
TEST_F(VentanasConsorciosBD, AjusteSinCambiosConservaElCoeficienteDeLaUnidad)
{
    const int duenio = Persona("Marta Ruiz");
    const int consorcio = Consorcio();
    for (int n = 1; n <= 3; ++n)
        Unidad(consorcio, n, QStringLiteral("Dpto %1").arg(n), duenio, "33.3333");
    TFEgresos_UnidadFuncional reparto;
    reparto.SetConexion(&con());
    DatosEgresoConsorcio gasto;
    gasto.fecha = QDate(2025, 3, 5);
    gasto.concepto = QStringLiteral("Limpieza");
    gasto.comunes = Imp("1000");
    reparto.SetGasto(gasto);
    reparto.Inicializar(QStringLiteral("A"), 0, 2, consorcio);
    ASSERT_EQ(reparto.Filas().size(), 3u);
    const Importe antes = reparto.Filas()[1].comunes;

    reparto.qReparto.IrA(1);
    reparto.AAjustarExecute();
    EXPECT_EQ(reparto.FECoeficiente->text(), "33,33");
    reparto.findChild<QPushButton *>("BAceptarAjuste")->click();
    EXPECT_EQ(reparto.Filas()[1].coeficiente, Imp("33.3333"));
    EXPECT_EQ(reparto.Filas()[1].comunes, antes);

    reparto.AAjustarExecute();
    reparto.FECoeficiente->SetImporte(Imp("50"));
    reparto.findChild<QPushButton *>("BAceptarAjuste")->click();
    EXPECT_EQ(reparto.Filas()[1].coeficiente, Imp("50"));
    EXPECT_EQ(reparto.Filas()[1].comunes, Imp("500"));
}

// The same sheet imported twice creates its owners once: they are looked up
// by the agency and their external code inside the consortium's save. A row
// that names its owner by code alone takes the agency's person of that code.
TEST_F(VentanasConsorciosBD, ImportarLaMismaPlanillaDosVeces)
{
    ParametrosEmpresa.permiteImportarConsorcios = true;
    const int rosa = Persona("Rosa Díaz");
    con().Modificar("UPDATE Personas SET codExterno = '5005' WHERE idPersona = :p", {{"p", rosa}});
    const int antes = Contar("SELECT COUNT(*) FROM Personas");
    auto e = Editor("A", -1);
    e->qConsorcio.SetValor("nombre", "Las Heras");
    e->qConsorcio.SetValor("direccion", "Las Heras 10");
    e->ImportarUnidades(planillaDePrueba("unidades.xlsx"));
    ASSERT_EQ(e->qUnidades.CantidadFilas(), 4);
    EXPECT_EQ(e->qUnidades.Valor(0, "ubicacion").toString(), "PB - A 1");
    EXPECT_EQ(e->qUnidades.Valor(3, "Propietario").toString(), QString::fromUtf8("Rosa Díaz"));
    // Nothing is written before the consortium is saved.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Personas"), antes);
    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted);
    const int id = e->IdConsorcio();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Personas"), antes + 2); // P001 twice is one person; 5005 is Rosa
    EXPECT_EQ(Contar("SELECT idPropietario FROM CO_UnidadFuncional WHERE numero = 4 AND idConsorcio = :c", {{"c", id}}),
              rosa);
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT idPropietario) FROM CO_UnidadFuncional WHERE idConsorcio = :c", {{"c", id}}),
              3);
    EXPECT_EQ(con().Escalar("SELECT codExterno FROM CO_UnidadFuncional WHERE numero = 4 AND idConsorcio = :c",
                            {{"c", id}})
                  .toString(),
              "104");

    e = Editor("M", id);
    e->ImportarUnidades(planillaDePrueba("unidades.xls"));
    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Personas"), antes + 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_UnidadFuncional WHERE idConsorcio = :c", {{"c", id}}), 4);

    // A file that cannot be read changes nothing.
    e = Editor("M", id);
    e->ImportarUnidades(planillaDePrueba("no_existe.xlsx"));
    EXPECT_EQ(e->qUnidades.CantidadFilas(), 4);
    EXPECT_FALSE(reportes.empty());
}

// The expense's mirror cash row follows it (positive amount, kind by sign)
// and freezes it once a closing stamps it.
TEST_F(VentanasConsorciosBD, EspejoDeCajaDelGasto)
{
    const int consorcio = Consorcio();
    ParametrosEmpresa.verMovimientosExcluidos = true;
    DatosEgresoConsorcio d;
    d.fecha = QDate(2025, 3, 1);
    d.concepto = QString(300, QLatin1Char('x'));
    EXPECT_THROW(AgregarEgreso(con(), ContextoDeTrabajo::Actual(), consorcio, d, UnaClave()),
                 ErrorVardelia); // a concept longer than 255
    d.concepto = "Pintura";
    d.comunes = Imp("1000");
    d.fondo = Imp("50");
    const int id = AgregarEgreso(con(), ContextoDeTrabajo::Actual(), consorcio, d, UnaClave());
    auto espejo = [&] {
        return std::make_pair(
            con().Escalar("SELECT Movimiento FROM ENTRADA_SALIDA WHERE idEgresoCO = :e", {{"e", id}}).toString(),
            LeerImporte(con().Escalar("SELECT Monto FROM ENTRADA_SALIDA WHERE idEgresoCO = :e", {{"e", id}})));
    };
    EXPECT_EQ(espejo(), std::make_pair(QString("E"), Imp("1050")));
    EXPECT_EQ(Contar("SELECT excluirDeCaja FROM CO_Egresos WHERE idEgreso = :e", {{"e", id}}), 1);

    d.comunes = Imp("-1200");
    ModificarEgreso(con(), ContextoDeTrabajo::Actual(), id, d, UnaClave());
    EXPECT_EQ(espejo(), std::make_pair(QString("S"), Imp("1150")));
    EXPECT_EQ(con().Escalar("SELECT Concepto FROM ENTRADA_SALIDA WHERE idEgresoCO = :e", {{"e", id}}).toString(),
              "Mov inverso por Gasto CO manual - Pintura");

    const int cierre = con()
                           .Escalar("INSERT INTO CierresDeCajaConsorcios (nro, idEmpresa) VALUES (1, :e)"
                                    " RETURNING idCierre",
                                    {{"e", idEmpresa}})
                           .toInt();
    con().Modificar("UPDATE ENTRADA_SALIDA SET idCierreCO = :c WHERE idEgresoCO = :e", {{"c", cierre}, {"e", id}});
    EXPECT_THROW(ModificarEgreso(con(), ContextoDeTrabajo::Actual(), id, d, UnaClave()), ErrorVardelia);
    EXPECT_THROW(EliminarEgreso(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idEgreso = :e", {{"e", id}}), 1);

    // Without the right to add nothing is written.
    UsuarioActual.permiteAlta = false;
    EXPECT_THROW(AgregarEgreso(con(), ContextoDeTrabajo::Actual(), consorcio, d, UnaClave()), ErrorVardelia);
}

// The whole month from the windows: expenses, the settlement generated,
// adjusted and posted, then shown; the unit's account carries the debit.
TEST_F(VentanasConsorciosBD, LiquidacionDesdeLasVentanas)
{
    const int consorcio = Consorcio();
    const int a = Unidad(consorcio, 1, "PB", Persona("Ana"), "60");
    Unidad(consorcio, 2, "1A", Persona("Luis"), "40");
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});

    TFEgresosConsorciosABM gastos;
    gastos.SetConexion(&con());
    gastos.Inicializar("D", consorcio, true);
    EXPECT_EQ(gastos.qEgresos.CantidadFilas(), 1);
    EXPECT_EQ(gastos.TotalComunes(), Imp("1000"));
    gastos.SetPeriodo(QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(gastos.qEgresos.CantidadFilas(), 0);

    TFLiquidacionConsorcioABM ventana;
    ventana.SetConexion(&con());
    ventana.InicializarNueva(consorcio, 3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                             QDate(2025, 4, 10), QDate());
    ASSERT_TRUE(ventana.Generar());
    ASSERT_EQ(ventana.qLineas.CantidadFilas(), 2);
    EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(0, "total")), Imp("600"));
    ventana.qLineas.IrA(1);
    ventana.AjustarLineaActual(Imp("450"), Importe(), Importe(), Importe());
    EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(1, "total")), Imp("450"));
    ventana.AAsentarLiquidacionExecute();
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    const int id = ventana.GetIdLiquidacion();
    ASSERT_GT(id, 0);

    TFLiquidacionConsorcioABM detalle;
    detalle.SetConexion(&con());
    ASSERT_TRUE(detalle.InicializarGuardada(id, true));
    EXPECT_EQ(LeerImporte(detalle.qLineas.Valor(1, "total")), Imp("450"));
    EXPECT_EQ(detalle.qEgresos.CantidadFilas(), 1);

    Reloj::Fijar(QDateTime(QDate(2025, 4, 20), QTime(9, 0)));
    TFMovimientosUFABM cuenta;
    cuenta.SetConexion(&con());
    ASSERT_TRUE(cuenta.Inicializar(a, false));
    EXPECT_EQ(cuenta.GetSaldoTotal(), Imp("-618")); // 600 and one month at 3 %
    EXPECT_TRUE(cuenta.APagoTotal->isEnabled());

    // A settlement or a unit that cannot be opened closes only its window.
    TFLiquidacionConsorcioABM mala;
    mala.SetConexion(&con());
    EXPECT_FALSE(mala.InicializarGuardada(id + 100, true));
    TFMovimientosUFABM otra;
    otra.SetConexion(&con());
    EXPECT_FALSE(otra.Inicializar(99999, false));
    EXPECT_TRUE(HayReporteCon("Detalle técnico"));
}

// The debt and interest columns are titled " - " only in a consortium's
// first settlement, which carries nothing from before (with the hint about
// loading an old debt in "otros"); from the second one on they are "Deudas"
// and "Intereses" and carry the unpaid month.
TEST_F(VentanasConsorciosBD, TitulosDeDeudasEInteresesSegunLaLiquidacion)
{
    respuesta = ServicioMensajes::Si;
    const int consorcio = Consorcio();
    Unidad(consorcio, 1, "PB", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
    auto titulos = [](TFLiquidacionConsorcioABM &v) {
        const DatasetModelo *m = v.DBGLineas->Modelo();
        return QStringList{m->headerData(m->ColumnaDeCampo("montoDeuda"), Qt::Horizontal).toString(),
                           m->headerData(m->ColumnaDeCampo("montoMora"), Qt::Horizontal).toString()};
    };
    auto marzo = NuevaDeMarzo(consorcio);
    ASSERT_TRUE(marzo->Generar());
    EXPECT_EQ(titulos(*marzo), (QStringList{" - ", " - "}));
    EXPECT_FALSE(marzo->LAyudaPrimera->isHidden());
    marzo->AAsentarLiquidacionExecute();
    ASSERT_GT(marzo->GetIdLiquidacion(), 0);

    Reloj::Fijar(QDateTime(QDate(2025, 5, 1), QTime(9, 0)));
    TFLiquidacionConsorcioABM abril;
    abril.SetConexion(&con());
    abril.InicializarNueva(consorcio, 4, 2025, QDate(2025, 4, 1), QDate(2025, 4, 30), QDate(2025, 5, 1),
                           QDate(2025, 5, 10), QDate());
    ASSERT_TRUE(abril.Generar());
    EXPECT_EQ(titulos(abril), (QStringList{"Deudas", "Intereses"}));
    EXPECT_TRUE(abril.LAyudaPrimera->isHidden());
    ASSERT_EQ(abril.qLineas.CantidadFilas(), 1);
    EXPECT_EQ(LeerImporte(abril.qLineas.Valor(0, "montoDeuda")), Imp("1000"));
}

// Posting from the window runs under its progress strip, five steps in
// order, gone at the end. A posting refused halfway shows its message with
// the strip already gone; the window stays open and nothing is stored.
TEST_F(VentanasConsorciosBD, ProgresoAlAsentarLaLiquidacion)
{
    const int consorcio = Consorcio();
    Unidad(consorcio, 1, "PB", Persona("Ana"), "60");
    Unidad(consorcio, 2, "1A", Persona("Luis"), "40");
    const int gasto = Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
    QList<int> pasos;
    QList<bool> visibles;
    const auto abrir = [&] {
        auto v = std::make_unique<TFLiquidacionConsorcioABM>();
        v->SetConexion(&con());
        v->InicializarNueva(consorcio, 3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                            QDate(2025, 4, 10), QDate());
        EXPECT_TRUE(v->Generar());
        v->show();
        QObject::connect(v->PBProgreso, &QProgressBar::valueChanged, v.get(), [&pasos, &visibles, w = v.get()](int p) {
            pasos << p;
            visibles << w->PProcesando->isVisible();
        });
        return v;
    };

    auto refusada = abrir();
    EXPECT_TRUE(refusada->PProcesando->isHidden());
    QList<bool> alMostrarMensajes;
    VigilarAlMostrarMensajes(refusada->PProcesando, &alMostrarMensajes);
    con().Modificar("UPDATE CO_Egresos SET montoComunes = :m WHERE idEgreso = :g", {{"m", Dinero("1200")}, {"g", gasto}});
    refusada->AAsentarLiquidacionExecute();
    EXPECT_EQ(pasos, (QList<int>{20, 40, 60, 0}));
    EXPECT_EQ(visibles, (QList<bool>{true, true, true, false}));
    EXPECT_EQ(alMostrarMensajes, (QList<bool>{false, false})); // the question and the refusal
    ASSERT_FALSE(mensajes.empty());
    EXPECT_TRUE(mensajes.back().texto.startsWith("No se pudo realizar la operación."));
    EXPECT_TRUE(refusada->isVisible());
    EXPECT_NE(refusada->result(), QDialog::Accepted);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 0);

    pasos.clear();
    visibles.clear();
    auto asentada = abrir();
    asentada->AAsentarLiquidacionExecute();
    EXPECT_EQ(pasos, (QList<int>{20, 40, 60, 80, 100, 0}));
    EXPECT_EQ(visibles, (QList<bool>{true, true, true, true, true, false}));
    EXPECT_TRUE(asentada->PProcesando->isHidden());
    EXPECT_EQ(asentada->result(), QDialog::Accepted);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos"), 2);
}

// The list refuses to delete a consortium with expenses and deletes one
// that only has units, with them.
TEST_F(VentanasConsorciosBD, EliminarConsorcio)
{
    respuesta = ServicioMensajes::Si;
    const int conGastos = Consorcio({.nombre = "A con gastos"});
    Egreso(conGastos, {});
    const int soloUnidades = Consorcio({.nombre = "B solo unidades"});
    Unidad(soloUnidades, 1, "PB", Persona("Pedro"), "100");
    TFConsorciosABM lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 2);
    lista.QTabla->IrA(0);
    lista.AEliminarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Consorcios"), 2);
    lista.QTabla->Localizar("idConsorcio", soloUnidades);
    EXPECT_EQ(lista.QTabla->Valor("CantUFs").toInt(), 1);
    lista.AEliminarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Consorcios"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_UnidadFuncional"), 0);
}

// From the consortia list: "Nueva Liquidación" opens the dialog, which
// generates and posts through the settlement window and then shows it; the
// settlements list lists it. The menu's consortium entries are registered.
TEST_F(VentanasConsorciosBD, NuevaLiquidacionDesdeElListado)
{
    for (const char *clase : {"TFConsorciosABM", "TFLiquidacionesConsorcios", "TFBuscarUnidadesFuncionales"})
        EXPECT_TRUE(RegistroVentanas::Existe(QLatin1String(clase))) << clase;
    respuesta = ServicioMensajes::Si;
    Reloj::Fijar(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
    const int consorcio = Consorcio({.aplicaVto2 = true, .segundoVto = 31});
    Unidad(consorcio, 1, "PB", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2025, 5, 3), .comunes = "800"});
    QStringList modos;
    Modal::Enganchar(QStringLiteral("TFLiquidacionConsorcioABM"), [&](QDialog &d) {
        auto &v = dynamic_cast<TFLiquidacionConsorcioABM &>(d);
        modos << v.Modo();
        if (v.Modo() == "A") {
            EXPECT_TRUE(v.Generar());
            // June is settled: its due dates fall in June (31 is the 30th).
            EXPECT_EQ(v.Liquidacion().primerVto, QDate(2025, 6, 10));
            EXPECT_EQ(v.Liquidacion().segundoVto, QDate(2025, 6, 30));
            v.AAsentarLiquidacionExecute();
        }
        return v.result();
    });
    TFConsorciosABM lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_TRUE(lista.ANuevaLiquidacion->isEnabled());
    // The dialog's own hook only presses "Generar Liquidación".
    Modal::Enganchar(QStringLiteral("TFNuevaLiquidacionConsorcio"), [](QDialog &d) {
        auto &n = dynamic_cast<TFNuevaLiquidacionConsorcio &>(d);
        n.AAceptarExecute();
        return n.result();
    });
    lista.ANuevaLiquidacionExecute();
    EXPECT_EQ(modos, QStringList({"A", "D"}));
    EXPECT_EQ(lista.QTabla->Valor("CantLiq").toInt(), 1);
    EXPECT_EQ(Contar("SELECT mes FROM CO_Liquidaciones WHERE idConsorcio = :c", {{"c", consorcio}}), 6);

    TFLiquidacionesConsorcios liquidaciones;
    liquidaciones.SetConexion(&con());
    liquidaciones.show();
    EXPECT_EQ(liquidaciones.qInforme->CantidadFilas(), 1);
    EXPECT_EQ(liquidaciones.qInforme->Valor("NombreMes").toString(), "Junio");
}

// A consortium due on the 31st: settling April (which has 30 days), the
// dialog proposes the 10th; March keeps the 31st.
TEST_F(VentanasConsorciosBD, VencimientoEnUnDiaQueElMesNoTiene)
{
    Reloj::Fijar(QDateTime(QDate(2027, 3, 2), QTime(9, 0)));
    DatosDeConsorcio d;
    d.primerVto = 31;
    const int consorcio = Consorcio(d);
    TFNuevaLiquidacionConsorcio dialogo;
    dialogo.SetConexion(&con());
    dialogo.Inicializar(consorcio);
    ASSERT_EQ(dialogo.CBMes->currentData().toInt(), 4);
    EXPECT_EQ(dialogo.DTPVto->date(), QDate(2027, 4, 10));
    dialogo.CBMes->setCurrentIndex(2);
    EXPECT_EQ(dialogo.DTPVto->date(), QDate(2027, 3, 31));
}

// January settled on 15 December: the dialog proposes January's due dates,
// so the unit owes no interest on the day the settlement is issued; the
// settlements list opens without errors on the year just settled and its
// footer adds the settlements' totals.
TEST_F(VentanasConsorciosBD, LiquidacionDelMesSiguienteSinInteresesAlEmitirla)
{
    respuesta = ServicioMensajes::Si;
    Reloj::Fijar(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    const int consorcio = Consorcio();
    const int unidad = Unidad(consorcio, 1, "PB", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2026, 12, 3), .comunes = "145679"});

    TFNuevaLiquidacionConsorcio dialogo;
    dialogo.SetConexion(&con());
    dialogo.Inicializar(consorcio);
    EXPECT_EQ(dialogo.CBMes->currentData().toInt(), 1);
    EXPECT_EQ(dialogo.SEAnio->value(), 2027);
    EXPECT_EQ(dialogo.DTPVto->date(), QDate(2027, 1, 10));
    // Settling December itself on the 15th: not before the settlement's date.
    dialogo.CBMes->setCurrentIndex(11);
    dialogo.SEAnio->setValue(2026);
    EXPECT_EQ(dialogo.DTPVto->date(), QDate(2026, 12, 15));
    // A due date typed before the settlement's date is refused.
    dialogo.DTPVto->setDate(QDate(2026, 12, 10));
    dialogo.AAceptarExecute();
    EXPECT_TRUE(HayReporteCon("no puede ser anterior a la fecha de la liquidación"));
    dialogo.CBMes->setCurrentIndex(0);
    dialogo.SEAnio->setValue(2027);

    Modal::Enganchar(QStringLiteral("TFLiquidacionConsorcioABM"), [](QDialog &d) {
        auto &v = dynamic_cast<TFLiquidacionConsorcioABM &>(d);
        if (v.Modo() == "A" && v.Generar())
            v.AAsentarLiquidacionExecute();
        return v.result();
    });
    dialogo.AAceptarExecute();
    ASSERT_GT(dialogo.IdLiquidacion(), 0);
    EXPECT_EQ(con().Escalar("SELECT primerVto FROM CO_Liquidaciones WHERE idLiquidacion = :id",
                            {{"id", dialogo.IdLiquidacion()}})
                  .toDate(),
              QDate(2027, 1, 10));
    const CuentaUnidad cuenta = CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), unidad, Reloj::Hoy());
    EXPECT_EQ(cuenta.totalIntereses, Importe());
    EXPECT_EQ(cuenta.saldo, -Imp("145679"));

    mensajes.clear();
    reportes.clear();
    TFLiquidacionesConsorcios lista;
    lista.SetConexion(&con());
    lista.show();
    EXPECT_TRUE(mensajes.empty());
    EXPECT_TRUE(reportes.empty());
    EXPECT_EQ(lista.SEAnio->value(), 2027);
    ASSERT_EQ(lista.qInforme->CantidadFilas(), 1);
    EXPECT_EQ(lista.qInforme->Valor("NombreMes").toString(), "Enero");
    EXPECT_EQ(lista.lbTotal->text(), "145.679,00");

    // A double click on a settlement opens its details.
    int abiertas = 0;
    Modal::Enganchar(QStringLiteral("TFLiquidacionConsorcioABM"), [&abiertas](QDialog &d) {
        ++abiertas;
        return d.result();
    });
    emit lista.DBSGInforme->doubleClicked(lista.DBSGInforme->currentIndex());
    EXPECT_EQ(abiertas, 1);
}

// Every amount of a new settlement is kept in cents, so the totals on screen
// are the sums of the amounts shown beside them; the units' shares add up to
// the expenses (the odd cent to one of them).
TEST_F(VentanasConsorciosBD, TotalesDeLaLiquidacionSumanLoMostrado)
{
    const int consorcio = Consorcio();
    Unidad(consorcio, 1, "PB", Persona("Ana"), "50");
    Unidad(consorcio, 2, "1A", Persona("Luis"), "50");
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "0.03", .fondo = "0.03"});
    TFLiquidacionConsorcioABM ventana;
    ventana.SetConexion(&con());
    ventana.InicializarNueva(consorcio, 3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                             QDate(2025, 4, 10), QDate());
    ASSERT_TRUE(ventana.Generar());
    const char *partes[] = {"0.01", "0.02"};
    for (int fila = 0; fila < 2; ++fila) {
        EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(fila, "montoComunes")), Imp(partes[fila]));
        EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(fila, "montoFondo")), Imp(partes[fila]));
        EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(fila, "total")), Imp(partes[fila]) + Imp(partes[fila]));
    }
    EXPECT_TRUE(ventana.LTotalesLineas->text().contains("Comunes 0,03"));
    EXPECT_TRUE(ventana.LTotalesLineas->text().contains("Total 0,06"));
}

namespace {
// Answers the file dialog with a fixed file.
class ArchivoDePlanilla : public ServicioArchivos
{
public:
    explicit ArchivoDePlanilla(QString archivo) : m_archivo(std::move(archivo)) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return m_archivo; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {m_archivo};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QString m_archivo;
};

// The action of a window's menu (the lines grid's) with that text.
QAction *AccionDelMenu(QWidget *menu, const QString &texto)
{
    for (QAction *a : menu->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}
}

// "Importar liquidación" is offered on a new settlement's bar and in its
// lines' menu while the agency imports spreadsheets; chosen there, it asks,
// takes the file and loads its lines.
TEST_F(VentanasConsorciosBD, ImportarLiquidacionDesdeElMenuDeLaVentana)
{
    respuesta = ServicioMensajes::Si;
    const int consorcio = Consorcio();
    const int luis = Persona("Luis");
    con().Modificar("UPDATE Personas SET codExterno = 'P7' WHERE idPersona = :p", {{"p", luis}});
    const int u = Unidad(consorcio, 7, "3A", luis, "100");
    con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = 'U7' WHERE idUnidadFuncional = :u", {{"u", u}});
    ASSERT_TRUE(Carpetas::Asegurar(Carpetas::Datos()));
    const QString csv = Carpetas::Datos() + "/expensas.csv";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Liquidación;;;;;;;\n;;;;;;;\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre;;Total\n"
            "U7;P7;3;A;7;Luis;;2.500,00\n");
    f.close();
    ServicioArchivos::Reemplazar(std::make_unique<ArchivoDePlanilla>(csv));

    auto ofrecida = [](TFLiquidacionConsorcioABM &v) {
        QAction *a = AccionDelMenu(v.DBGLineas, QStringLiteral("Importar liquidación"));
        auto *barra = v.findChild<QToolBar *>(QStringLiteral("TBLiquidacion"));
        QWidget *boton = barra && a ? barra->widgetForAction(a) : nullptr;
        return std::make_pair(a && a->isVisible(), boton && boton->isVisibleTo(&v));
    };
    for (const bool importa : {false, true}) {
        SCOPED_TRACE(importa);
        ParametrosEmpresa.permiteImportarConsorcios = importa;
        TFLiquidacionConsorcioABM ventana;
        ventana.SetConexion(&con());
        ventana.InicializarNueva(consorcio, 3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                                 QDate(2025, 4, 10), QDate());
        ASSERT_TRUE(ventana.Generar());
        ventana.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(ofrecida(ventana), std::make_pair(importa, importa));
        if (!importa)
            continue;
        AccionDelMenu(ventana.DBGLineas, QStringLiteral("Importar liquidación"))->trigger();
        ASSERT_EQ(ventana.qLineas.CantidadFilas(), 1);
        EXPECT_EQ(ventana.Liquidacion().lineas.at(0).idUnidadFuncional, u);
        EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(0, "total")), Imp("2500"));
        // A posted settlement imports nothing.
        ventana.AAsentarLiquidacionExecute();
        ASSERT_EQ(ventana.result(), QDialog::Accepted);
        TFLiquidacionConsorcioABM detalle;
        detalle.SetConexion(&con());
        ASSERT_TRUE(detalle.InicializarGuardada(ventana.GetIdLiquidacion(), true));
        detalle.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(ofrecida(detalle), std::make_pair(false, false));
    }
}

// The settlements list links the consortium module's help page by its
// topic, as the consortia list does.
TEST_F(VentanasConsorciosBD, AyudaDelModuloDeConsorcios)
{
    EscribirIniInstalacion("Ayuda", "CON01", "https://ayuda.ejemplo.com.ar/consorcios");
    TFLiquidacionesConsorcios liquidaciones;
    liquidaciones.SetConexion(&con());
    TFConsorciosABM consorcios;
    for (QWidget *lista : {static_cast<QWidget *>(&liquidaciones), static_cast<QWidget *>(&consorcios)}) {
        auto *enlace = lista->findChild<QToolButton *>(QStringLiteral("BAyudaModulo"));
        ASSERT_NE(enlace, nullptr);
        EXPECT_EQ(enlace->text(), "¿Cómo funciona el módulo de administración de consorcios?");
        abiertas.clear();
        enlace->click();
        EXPECT_EQ(abiertas, QList<QUrl>({QUrl("https://ayuda.ejemplo.com.ar/consorcios")}));
    }
}

// The consortium's own switches are set in its editor: payment bar codes on
// its settlements, and its expenses listed by concept.
TEST_F(VentanasConsorciosBD, CodigosDeBarraYOrdenDeGastosEnElEditor)
{
    const int consorcio = Consorcio();
    Unidad(consorcio, 1, "PB", Persona("Luis"), "100");
    auto e = Editor("M", consorcio);
    ASSERT_NE(e->CBGenerarCodBarra, nullptr);
    EXPECT_FALSE(e->CBGenerarCodBarra->isChecked());
    e->CBGenerarCodBarra->click();
    e->CBOrdenGastos->click();
    e->AAceptarExecute();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(Contar("SELECT generarCodBarra FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", consorcio}}), 1);
    EXPECT_EQ(Contar("SELECT ordenGastos FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", consorcio}}), 1);
    EXPECT_TRUE(LeerConsorcioLiquidable(con(), ContextoDeTrabajo::Actual(), consorcio).generarCodBarra);
    EXPECT_EQ(LeerConsorcioLiquidable(con(), ContextoDeTrabajo::Actual(), consorcio).ordenGastos, 1);
    auto otra = Editor("M", consorcio);
    EXPECT_TRUE(otra->CBGenerarCodBarra->isChecked());
    EXPECT_TRUE(otra->CBOrdenGastos->isChecked());
}

namespace {
// Answers every question with `respuesta` from now on, keeping the record.
void ResponderCon(std::vector<MensajeGrabado> &mensajes, std::vector<ReporteMensajes> &reportes, int respuesta)
{
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
}

// Answers the questions in turn with the answers given (then Yes).
class RespuestasEnOrden : public MensajesGrabados
{
public:
    RespuestasEnOrden(std::vector<MensajeGrabado> *mensajes, std::vector<ReporteMensajes> *reportes, QList<int> respuestas)
        : MensajesGrabados(mensajes, reportes, ServicioMensajes::Si), m_respuestas(std::move(respuestas)) {}
    int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
    {
        const int r = MensajesGrabados::Mostrar(tipo, texto, titulo);
        return tipo == Tipo::Pregunta && !m_respuestas.isEmpty() ? m_respuestas.takeFirst() : r;
    }

private:
    QList<int> m_respuestas;
};

// The file dialog answered with a fixed file, noting how many messages had
// been shown when it opened.
class ArchivoTrasMensajes : public ServicioArchivos
{
public:
    ArchivoTrasMensajes(QString archivo, const std::vector<MensajeGrabado> *mensajes)
        : m_archivo(std::move(archivo)), m_mensajes(mensajes) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        mensajesAlAbrir << int(m_mensajes->size());
        return m_archivo;
    }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {m_archivo};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }
    QList<int> mensajesAlAbrir;

private:
    QString m_archivo;
    const std::vector<MensajeGrabado> *m_mensajes;
};

// A file written under the data folder; its path.
QString EscribirArchivo(const QString &nombre, const QByteArray &contenido)
{
    return EscribirArchivoDePrueba(Carpetas::Datos() + QLatin1Char('/') + nombre, contenido);
}
} // namespace

// A consortium whose settlements carry payment codes, with the agency's
// collecting-network numbers not set: "Asentar Liquidación" (its button)
// says why it cannot post before asking anything, and nothing is written;
// the window stays open. With the numbers set it posts, with the codes. A
// unit whose code does not fit its fields is posted without one only when
// the user says so.
TEST_F(VentanasConsorciosBD, AsentarSinLosDatosDelEnteRecaudadorNoGrabaNada)
{
    DatosDeConsorcio d;
    d.generarCodBarra = 1;
    const int consorcio = Consorcio(d);
    Unidad(consorcio, 1, "PB", Persona("Ana"), "60");
    Unidad(consorcio, 2, "1A", Persona("Luis"), "40");
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
    const auto abrir = [&](int idConsorcio) {
        auto v = NuevaDeMarzo(idConsorcio);
        v->show();
        QCoreApplication::processEvents(); // the lines are generated once shown
        EXPECT_EQ(v->qLineas.CantidadFilas(), 2);
        return v;
    };
    const auto asentar = [](TFLiquidacionConsorcioABM &v) {
        auto *barra = v.findChild<QToolBar *>(QStringLiteral("TBLiquidacion"));
        auto *boton = qobject_cast<QToolButton *>(barra->widgetForAction(v.AAsentarLiquidacion));
        ASSERT_NE(boton, nullptr);
        ASSERT_TRUE(boton->isEnabled());
        boton->click();
    };
    const auto preguntas = [&] {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            if (m.tipo == ServicioMensajes::Tipo::Pregunta)
                r << m.texto;
        return r;
    };

    ParametrosEmpresa.codEnteRecaudadorCO.clear();
    ParametrosEmpresa.nroConvenioRecaudacionCO.clear();
    auto sinDatos = abrir(consorcio);
    reportes.clear();
    asentar(*sinDatos);
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_TRUE(reportes.back().lineas.first().contains("faltan los datos del ente recaudador"))
        << reportes.back().lineas.first().toStdString();
    EXPECT_TRUE(reportes.back().lineas.contains("- El código de ente recaudador de consorcios debe tener 5 dígitos."));
    EXPECT_TRUE(preguntas().isEmpty());
    EXPECT_TRUE(sinDatos->isVisible());
    EXPECT_NE(sinDatos->result(), QDialog::Accepted);
    for (const char *tabla : {"CO_Liquidaciones", "CO_DetalleLiquidacion", "CO_EgresosLiquidacion", "CO_Movimientos"})
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))), 0) << tabla;
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idLiquidacion IS NOT NULL"), 0);

    ParametrosEmpresa.codEnteRecaudadorCO = "12345";
    ParametrosEmpresa.nroConvenioRecaudacionCO = "0123456789";
    auto conDatos = abrir(consorcio);
    asentar(*conDatos);
    EXPECT_EQ(conDatos->result(), QDialog::Accepted);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_DetalleLiquidacion WHERE LENGTH(codBarra) = 56"), 2);

    // 120 000 (60 % of 200 000) does not fit the code's seven digits.
    d.nombre = "Torre Norte";
    const int grande = Consorcio(d);
    Unidad(grande, 1, "PB", Persona("Marta"), "60");
    Unidad(grande, 2, "1A", Persona("Pedro"), "40");
    Egreso(grande, {.fecha = QDate(2025, 3, 2), .comunes = "200000"});
    for (const int respuestaDada : {int(ServicioMensajes::No), int(ServicioMensajes::Si)}) {
        ServicioMensajes::Reemplazar(
            std::make_unique<RespuestasEnOrden>(&mensajes, &reportes, QList<int>{ServicioMensajes::Si, respuestaDada}));
        mensajes.clear();
        auto v = abrir(grande);
        asentar(*v);
        const QStringList hechas = preguntas();
        ASSERT_EQ(hechas.size(), 2); // to post, and to post without that code
        EXPECT_TRUE(hechas[1].contains("quedan sin código de barras")) << hechas[1].toStdString();
        EXPECT_TRUE(hechas[1].contains("¿ Desea asentar la liquidación de todos modos ?"));
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones WHERE idConsorcio = :c", {{"c", grande}}),
                  respuestaDada == ServicioMensajes::Si ? 1 : 0);
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_DetalleLiquidacion D INNER JOIN CO_Liquidaciones L"
                     " ON L.idLiquidacion = D.idLiquidacion WHERE L.idConsorcio = :c AND D.codBarra IS NULL",
                     {{"c", grande}}),
              1);
}

// While a new settlement's lines are generated the window shows only its
// progress strip: the title, the heading, the pages and the buttons come
// back afterwards, and so does the window's size.
TEST_F(VentanasConsorciosBD, SoloLaBarraDeProgresoMientrasSeGeneranLasLineas)
{
    const int consorcio = Consorcio();
    for (int i = 1; i <= 4; ++i)
        Unidad(consorcio, i, QStringLiteral("%1 A").arg(i), Persona(QStringLiteral("Dueño %1").arg(i)), "25");
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
    const auto nueva = NuevaDeMarzo(consorcio);
    TFLiquidacionConsorcioABM &ventana = *nueva;
    const QList<QWidget *> partes{ventana.Panel2, ventana.LConsorcio, ventana.LTotalGastos, ventana.PCPaginas,
                                  ventana.PBotoneraBase};
    QStringList vistasDuranteElProgreso;
    QList<int> pasos;
    QList<QSize> tamanos;
    QObject::connect(ventana.PBProgreso, &QProgressBar::valueChanged, &ventana, [&](int valor) {
        pasos << valor;
        if (valor == 0)
            return; // the strip going away
        tamanos << ventana.size();
        EXPECT_TRUE(ventana.PProcesando->isVisible());
        for (QWidget *w : partes)
            if (w->isVisible())
                vistasDuranteElProgreso << w->objectName();
    });
    ventana.show();
    const QSize tamano = ventana.size();
    ASSERT_TRUE(EsperarHasta([&] { return ventana.qLineas.CantidadFilas() > 0; })) << "no line was generated";
    ASSERT_EQ(ventana.qLineas.CantidadFilas(), 4);
    EXPECT_EQ(pasos, (QList<int>{25, 50, 75, 100, 0}));
    vistasDuranteElProgreso.removeDuplicates();
    EXPECT_TRUE(vistasDuranteElProgreso.isEmpty()) << vistasDuranteElProgreso.join(", ").toStdString();
    ASSERT_EQ(tamanos.size(), 4);
    for (const QSize &t : tamanos)
        EXPECT_LT(t.height(), tamano.height() / 2);
    EXPECT_TRUE(ventana.PProcesando->isHidden());
    for (QWidget *w : partes)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(ventana.size(), tamano);
}

// "Importar unidades funcionales" asks its question before the file is
// chosen (No chooses nothing); a sheet with rows it cannot take is listed by
// row and column and changes no unit; a sheet whose coefficients do not make
// 100 % is shown for the user to confirm. "Total Coef:" shows the
// consortium's decimals.
TEST_F(VentanasConsorciosBD, ImportarUnidadesFuncionalesDesdeElEditor)
{
    ParametrosEmpresa.permiteImportarConsorcios = true;
    const int consorcio = Consorcio();
    con().Modificar("UPDATE CO_Consorcios SET decimalesCoef = 3 WHERE idConsorcio = :c", {{"c", consorcio}});
    const int ana = Persona("Ana");
    for (const auto &[n, coef] : {std::pair{1, "33.333"}, std::pair{2, "33.333"}, std::pair{3, "33.334"}})
        Unidad(consorcio, n, QStringLiteral("%1 A").arg(n), ana, coef);
    auto e = Editor("M", consorcio);
    e->PermitirEditarUnidades(true);
    EXPECT_EQ(e->LTotalCoef->text(), "100,000");
    e->SEDecimales->setValue(4);
    EXPECT_EQ(e->LTotalCoef->text(), "100,0000");

    const QString mala = EscribirArchivo(
        "unidades_malas.csv", QStringLiteral("Cod UF;Cod Prop;Piso;Depto;Nro;Coeficiente;Propietario\n"
                                             "UF1;P1;PB;A;1;12a;Marta Paz\n"
                                             "UF2;P2;1;B;2;-5;Juan Gil\n"
                                             "UF3;P3;;;;30;Rosa Díaz\n"
                                             "UF1;P4;2;C;3;20;%1\n")
                                  .arg(QString(5000, QLatin1Char('x')))
                                  .toUtf8());
    auto archivos = std::make_unique<ArchivoTrasMensajes>(mala, &mensajes);
    ArchivoTrasMensajes *dialogo = archivos.get();
    ServicioArchivos::Reemplazar(std::move(archivos));
    ResponderCon(mensajes, reportes, ServicioMensajes::No);
    e->AImportarUnidades->trigger();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].texto.startsWith("Al cargar las unidades desde un Excel se borrarán"));
    EXPECT_TRUE(dialogo->mensajesAlAbrir.isEmpty()) << "the file dialog opened after No";

    ResponderCon(mensajes, reportes, ServicioMensajes::Si);
    mensajes.clear();
    e->AImportarUnidades->trigger();
    EXPECT_EQ(dialogo->mensajesAlAbrir, QList<int>{1}) << "the question comes before the file dialog";
    ASSERT_EQ(reportes.size(), 1u);
    const QStringList &lineas = reportes.back().lineas;
    for (const char *esperada :
         {"- Fila 2, columna F (coeficiente): el valor \"12a\" no es un número.",
          "- Fila 3, columna F (coeficiente): el valor -5,00 es negativo.",
          "- Fila 4, columna C (ubicación): falta la ubicación de la unidad (columnas C, D y E vacías).",
          "- Fila 5, columna G (nombre del propietario): tiene 5000 caracteres y el máximo es 50.",
          "- Filas 2 y 5, columna A (código de la unidad): la unidad \"UF1\" figura más de una vez."})
        EXPECT_TRUE(lineas.contains(QString::fromUtf8(esperada))) << esperada << "\n" << lineas.join('\n').toStdString();
    ASSERT_EQ(e->qUnidades.CantidadFilas(), 3);
    EXPECT_EQ(e->qUnidades.Valor(0, "ubicacion").toString(), "1 A");

    // Readable, at 150 %: the total is shown for the user to decide.
    const QString mucho = EscribirArchivo("unidades_150.csv",
                                          "Cod UF;Cod Prop;Piso;Depto;Nro;Coeficiente;Propietario\n"
                                          "UF1;P1;PB;A;1;75;Marta Paz\n"
                                          "UF2;P2;1;B;2;75;Juan Gil\n");
    for (const int respuestaDada : {int(ServicioMensajes::No), int(ServicioMensajes::Si)}) {
        ResponderCon(mensajes, reportes, respuestaDada);
        mensajes.clear();
        e->ImportarUnidades(mucho);
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_TRUE(mensajes[0].texto.contains("suman 150,0000 % y no 100 %")) << mensajes[0].texto.toStdString();
        EXPECT_EQ(e->qUnidades.CantidadFilas(), respuestaDada == ServicioMensajes::Si ? 2 : 3);
    }
    EXPECT_EQ(e->qUnidades.Valor(1, "Propietario").toString(), "Juan Gil");
    EXPECT_EQ(e->LTotalCoef->text(), "150,0000");
}

// The settlements list's help link with an address but no browser on the
// desk says where to look instead.
TEST_F(VentanasConsorciosBD, AyudaDelModuloSinNavegador)
{
    class SinNavegador : public ServicioDirecciones
    {
    public:
        bool Abrir(const QUrl &) override { return false; }
    };
    EscribirIniInstalacion("Ayuda", "CON01", "https://ayuda.ejemplo.com.ar/consorcios");
    EscribirInstalacion(QString::fromLatin1(ClavesSoporte::WebVardelia), QStringLiteral("www.vardelia.com.ar"));
    ServicioDirecciones::Reemplazar(std::make_unique<SinNavegador>());
    TFLiquidacionesConsorcios liquidaciones;
    liquidaciones.SetConexion(&con());
    TFConsorciosABM consorcios;
    for (QWidget *lista : {static_cast<QWidget *>(&liquidaciones), static_cast<QWidget *>(&consorcios)}) {
        mensajes.clear();
        lista->findChild<QToolButton *>(QStringLiteral("BAyudaModulo"))->click();
        ASSERT_EQ(mensajes.size(), 1u) << lista->objectName().toStdString();
        EXPECT_EQ(mensajes[0].texto, "No fue posible acceder al link relacionado, por favor ingrese a "
                                     "www.vardelia.com.ar para más información");
    }
}

// "Importar liquidación" from the window's menu with a sheet it cannot take
// lists the rows and keeps the generated lines; a sheet without lines too.
TEST_F(VentanasConsorciosBD, ImportarLiquidacionConErroresNoCambiaLasLineas)
{
    ParametrosEmpresa.permiteImportarConsorcios = true;
    const int consorcio = Consorcio();
    const int luis = Persona("Luis");
    con().Modificar("UPDATE Personas SET codExterno = 'P7' WHERE idPersona = :p", {{"p", luis}});
    const int u = Unidad(consorcio, 7, "3A", luis, "100");
    con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = 'U7' WHERE idUnidadFuncional = :u", {{"u", u}});
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
    const auto nueva = NuevaDeMarzo(consorcio);
    TFLiquidacionConsorcioABM &ventana = *nueva;
    ASSERT_TRUE(ventana.Generar());
    ASSERT_EQ(ventana.qLineas.CantidadFilas(), 1);
    const QByteArray titulos = "Liquidación;;;;;;;\n;;;;;;;\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre;;Total\n";
    struct Caso {
        const char *nombre;
        QByteArray filas;
        const char *linea;
    };
    const Caso casos[] = {
        {"importe ilegible", "U7;P7;3;A;7;Luis;;12a\n",
         "- Fila 4, columna H (importe): el valor \"12a\" no es un número."},
        {"solo los títulos", "", "- La planilla no tiene ninguna línea: las unidades se leen desde la fila 4."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ServicioArchivos::Reemplazar(
            std::make_unique<ArchivoDePlanilla>(EscribirArchivo("liquidacion_mala.csv", titulos + caso.filas)));
        reportes.clear();
        ventana.ACargarDesdeExcel->trigger();
        ASSERT_EQ(reportes.size(), 1u);
        EXPECT_TRUE(reportes[0].lineas.contains(QString::fromUtf8(caso.linea))) << reportes[0].lineas.join('\n').toStdString();
        ASSERT_EQ(ventana.qLineas.CantidadFilas(), 1);
        EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(0, "total")), Imp("1000"));
    }
}

// A settlement of a large building with long owners' names and payment
// codes, at the smallest screen the program is made for (1024 × 768): the
// window lies inside the screen's available area and its grid scrolls
// sideways to every column, "Código de Barra" the last, whole. At the size it
// takes on a screen 1366 wide every column is in view whole without
// scrolling.
TEST_F(VentanasConsorciosBD, LiquidacionEntraEnLaPantalla)
{
    ParametrosEmpresa.codEnteRecaudadorCO = "12345";
    ParametrosEmpresa.nroConvenioRecaudacionCO = "0123456789";
    DatosDeConsorcio d;
    d.generarCodBarra = 1;
    const int consorcio = Consorcio(d);
    const char *duenios[] = {"María Fernanda Gutiérrez Olmos", "Juan Bautista Rodríguez Peña",
                             "Inmobiliaria del Litoral Sociedad Anónima", "Ana Lucía Fernández de Echeverría"};
    std::vector<int> propietarios;
    for (const char *duenio : duenios)
        propietarios.push_back(Persona(duenio));
    // More units than rows in view: the grid shows its vertical scroll bar.
    constexpr int Unidades = 40;
    for (int numero = 1; numero <= Unidades; ++numero)
        Unidad(consorcio, numero, QStringLiteral("Piso %1 Departamento B").arg(numero),
               propietarios[size_t(numero) % propietarios.size()], "2.5");
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "298765.43", .extra = "34567.89",
                       .fondo = "23456.79", .otros = "12345.67"});
    auto v = NuevaDeMarzo(consorcio);
    v->show();
    ASSERT_TRUE(EsperarHasta([&] { return v->qLineas.CantidadFilas() >= Unidades; }))
        << "the lines were not generated";
    // Once generated the window shows its grid again in place of the
    // progress strip, laid out in the screen's room.
    ASSERT_TRUE(EsperarHasta([&] { return v->DBGLineas->isVisible(); })) << "the grid did not come back";
    ASSERT_EQ(v->qLineas.CantidadFilas(), Unidades);
    for (const ReporteMensajes &r : reportes)
        ADD_FAILURE() << r.lineas.join("\n").toStdString();
    ASSERT_FALSE(v->qLineas.Valor(0, "codBarra").toString().isEmpty());

    const QRect pantalla = v->screen()->availableGeometry();
    ASSERT_EQ(pantalla.size(), QSize(1024, 768));
    EsperarHasta([&] { return pantalla.contains(v->frameGeometry()); });
    EXPECT_TRUE(pantalla.contains(v->frameGeometry())) << v->frameGeometry().x() << "," << v->frameGeometry().y()
                                                       << " " << v->frameGeometry().width() << "x"
                                                       << v->frameGeometry().height();
    TDBSortGrid *grilla = v->DBGLineas;
    int codigo = -1;
    for (int c = 0; c < grilla->model()->columnCount(); ++c)
        if (grilla->Modelo()->CampoDeColumna(c).compare(QLatin1String("codBarra"), Qt::CaseInsensitive) == 0)
            codigo = c;
    ASSERT_GE(codigo, 0);
    EXPECT_EQ(grilla->model()->headerData(codigo, Qt::Horizontal).toString(), "Código de Barra");
    EXPECT_FALSE(grilla->isColumnHidden(codigo));
    QFont negrita = grilla->font();
    negrita.setBold(true);
    const int anchoCodigo = QFontMetrics(negrita).horizontalAdvance(v->qLineas.Valor(0, "codBarra").toString());
    // The whole column in view once the grid scrolled to it.
    const auto estaEnVista = [&] {
        const int desde = grilla->columnViewportPosition(codigo);
        return desde >= 0 && desde + grilla->columnWidth(codigo) <= grilla->viewport()->width()
               && grilla->columnWidth(codigo) >= anchoCodigo;
    };
    const auto enVista = [&] {
        const int desde = grilla->columnViewportPosition(codigo);
        EXPECT_GE(desde, 0);
        EXPECT_LE(desde + grilla->columnWidth(codigo), grilla->viewport()->width())
            << "the column ends at " << desde + grilla->columnWidth(codigo) << " of " << grilla->viewport()->width();
        EXPECT_GE(grilla->columnWidth(codigo), anchoCodigo);
    };
    // Scrolled to it once the window has laid itself out.
    EsperarHasta([&] {
        grilla->scrollTo(grilla->model()->index(0, codigo));
        return estaEnVista();
    });
    enVista();

    v->resize(TFLiquidacionConsorcioABM::TamanioInicial(QRect(0, 0, 1366, 738)));
    EsperarHasta([&] { return grilla->horizontalScrollBar()->maximum() == 0 && estaEnVista(); });
    EXPECT_EQ(grilla->horizontalScrollBar()->maximum(), 0);
    enVista();
}

// "Importar liquidación" with a sheet that leaves units out names them and
// asks before replacing the generated lines: on No every line stays as
// generated, on Yes the sheet's lines replace them. A sheet with every unit
// asks nothing more than the first question.
TEST_F(VentanasConsorciosBD, ImportarUnaPlanillaQueDejaUnidadesAfueraPregunta)
{
    ParametrosEmpresa.permiteImportarConsorcios = true;
    const int consorcio = Consorcio();
    const char *duenios[] = {"Ana", "Beto", "Carla"};
    for (int n = 1; n <= 3; ++n) {
        const int p = Persona(duenios[n - 1]);
        con().Modificar("UPDATE Personas SET codExterno = :k WHERE idPersona = :p",
                        {{"k", QStringLiteral("P%1").arg(n)}, {"p", p}});
        const int u = Unidad(consorcio, n, QStringLiteral("%1A").arg(n), p, n == 1 ? "50" : "25");
        con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = :k WHERE idUnidadFuncional = :u",
                        {{"k", QStringLiteral("U%1").arg(n)}, {"u", u}});
    }
    // 1 000 of common expenses: 500, 250 and 250 by the coefficients.
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
    const auto nueva = NuevaDeMarzo(consorcio);
    TFLiquidacionConsorcioABM &ventana = *nueva;
    ASSERT_TRUE(ventana.Generar());
    ASSERT_EQ(ventana.qLineas.CantidadFilas(), 3);
    const QByteArray titulos = "Liquidación;;;;;;;\n;;;;;;;\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre;;Total\n";
    const QString soloLaDos = EscribirArchivo("solo_la_dos.csv", titulos + "U2;P2;2;A;2;Beto;;700\n");
    const QString todas = EscribirArchivo("todas.csv", titulos + "U1;P1;1;A;1;Ana;;900\nU2;P2;2;A;2;Beto;;700\n"
                                                                 "U3;P3;3;A;3;Carla;;600\n");
    const QString pregunta = QString::fromUtf8(
        "La planilla no trae 2 de las 3 unidades de la liquidación: al importarla quedarán sin línea y no se les "
        "cobrará nada este mes.\n- 1 (1A): Ana\n- 3 (3A): Carla\n¿ Desea importar la liquidación de todos modos ?");
    struct Caso {
        const char *nombre;
        QString planilla;
        QList<int> respuestas;
        int preguntas;
        QList<const char *> totales;
    };
    const QList<Caso> casos{
        {"No deja las líneas generadas", soloLaDos, {ServicioMensajes::Si, ServicioMensajes::No}, 2,
         {"500", "250", "250"}},
        {"Si toma la planilla", soloLaDos, {ServicioMensajes::Si, ServicioMensajes::Si}, 2, {"700"}},
        {"todas las unidades", todas, {ServicioMensajes::Si}, 1, {"900", "700", "600"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mensajes.clear();
        ServicioMensajes::Reemplazar(std::make_unique<RespuestasEnOrden>(&mensajes, &reportes, caso.respuestas));
        ServicioArchivos::Reemplazar(std::make_unique<ArchivoDePlanilla>(caso.planilla));
        QAction *importar = AccionDelMenu(ventana.DBGLineas, QStringLiteral("Importar liquidación"));
        ASSERT_NE(importar, nullptr);
        importar->trigger();
        ASSERT_EQ(int(mensajes.size()), caso.preguntas);
        if (caso.preguntas == 2) {
            EXPECT_EQ(mensajes[1].tipo, ServicioMensajes::Tipo::Pregunta);
            EXPECT_EQ(mensajes[1].texto, pregunta);
        }
        ASSERT_EQ(ventana.qLineas.CantidadFilas(), caso.totales.size());
        for (int i = 0; i < caso.totales.size(); ++i)
            EXPECT_EQ(LeerImporte(ventana.qLineas.Valor(i, "total")), Imp(caso.totales[i]));
    }
}

// The question names at most twenty units left out, in their order, and
// counts the rest: twenty are all named; twenty-two end with "... y 2 más".
TEST_F(VentanasConsorciosBD, LaPreguntaDeLaImportacionNombraVeinteUnidadesYCuentaLasDemas)
{
    ParametrosEmpresa.permiteImportarConsorcios = true;
    const int consorcio = Consorcio();
    constexpr int Unidades = 23;
    for (int n = 1; n <= Unidades; ++n) {
        const int p = Persona(QStringLiteral("Dueño %1").arg(n));
        con().Modificar("UPDATE Personas SET codExterno = :k WHERE idPersona = :p",
                        {{"k", QStringLiteral("P%1").arg(n)}, {"p", p}});
        const int u = Unidad(consorcio, n, QStringLiteral("%1A").arg(n), p, "4");
        con().Modificar("UPDATE CO_UnidadFuncional SET codExterno = :k WHERE idUnidadFuncional = :u",
                        {{"k", QStringLiteral("U%1").arg(n)}, {"u", u}});
    }
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "2300"});
    const auto nueva = NuevaDeMarzo(consorcio);
    TFLiquidacionConsorcioABM &ventana = *nueva;
    ASSERT_TRUE(ventana.Generar());
    ASSERT_EQ(ventana.qLineas.CantidadFilas(), Unidades);
    const QByteArray titulos = "Liquidación;;;;;;;\n;;;;;;;\nCod UF;Cod Prop;Piso;Depto;Nro;Nombre;;Total\n";
    const auto planilla = [&](int hasta) {
        QByteArray filas = titulos;
        for (int n = 1; n <= hasta; ++n)
            filas += QStringLiteral("U%1;P%1;%1;A;%1;Dueño %1;;100\n").arg(n).toUtf8();
        return EscribirArchivo(QStringLiteral("primeras_%1.csv").arg(hasta), filas);
    };
    const auto nombradas = [](int desde, int hasta) {
        QStringList r;
        for (int n = desde; n <= hasta; ++n)
            r << QStringLiteral("- %1 (%1A): Dueño %1").arg(n);
        return r;
    };
    struct Caso {
        int enLaPlanilla;
        QStringList lista;
    };
    // 23 − 3 = 20 left out, all named; 23 − 1 = 22: units 2 to 21 named, 2 more.
    for (const Caso &caso : {Caso{3, nombradas(4, 23)}, Caso{1, nombradas(2, 21) << "- ... y 2 más"}}) {
        SCOPED_TRACE(caso.enLaPlanilla);
        mensajes.clear();
        ServicioMensajes::Reemplazar(
            std::make_unique<RespuestasEnOrden>(&mensajes, &reportes, QList<int>{ServicioMensajes::Si, ServicioMensajes::No}));
        ServicioArchivos::Reemplazar(std::make_unique<ArchivoDePlanilla>(planilla(caso.enLaPlanilla)));
        QAction *importar = AccionDelMenu(ventana.DBGLineas, QStringLiteral("Importar liquidación"));
        ASSERT_NE(importar, nullptr);
        importar->trigger();
        ASSERT_EQ(int(mensajes.size()), 2);
        EXPECT_EQ(mensajes[1].tipo, ServicioMensajes::Tipo::Pregunta);
        const int fuera = Unidades - caso.enLaPlanilla;
        const QString pregunta =
            QStringLiteral("La planilla no trae %1 de las %2 unidades de la liquidación: al importarla quedarán sin "
                           "línea y no se les cobrará nada este mes.\n")
                .arg(fuera)
                .arg(Unidades)
            + caso.lista.join('\n') + QStringLiteral("\n¿ Desea importar la liquidación de todos modos ?");
        EXPECT_EQ(mensajes[1].texto.toStdString(), pregunta.toStdString());
        // Answered No: the generated lines stay.
        EXPECT_EQ(ventana.qLineas.CantidadFilas(), Unidades);
    }
}

// While its lines are generated the settlement window is only its progress
// strip; then it is back at its size, at once and for good, however the
// event loop ran meanwhile, and its grid shows every line. A window manager
// answers late, as one did on a desk: during a generation that lets the
// event loop run at every unit, the window is reported back at its first
// size (the answer to its showing), and the reduced size is reported only
// after the generation (here both answers stand in for the window system's,
// through the window's own handle).
TEST_F(VentanasConsorciosBD, LaLiquidacionVuelveASuTamanioTrasGenerar)
{
    const int consorcio = Consorcio();
    constexpr int Unidades = 7;
    for (int n = 1; n <= Unidades; ++n)
        Unidad(consorcio, n, QStringLiteral("%1A").arg(n), Persona(QStringLiteral("Dueño %1").arg(n)), "10");
    Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "7000"});
    for (const int vueltas : {0, 1, 25}) {
        SCOPED_TRACE(vueltas);
        auto v = NuevaDeMarzo(consorcio);
        v->show();
        const QSize antes = v->size();
        QList<QSize> durante;
        TFLiquidacionConsorcioABM::GanchoPasoGenerar = [&] {
            durante << v->size();
            if (durante.size() == 1)
                v->windowHandle()->resize(antes);
            if (durante.size() == Unidades)
                v->windowHandle()->resize(durante.first());
            else
                for (int i = 0; i < vueltas; ++i)
                    QCoreApplication::processEvents();
        };
        const bool generadas = EsperarHasta([&] { return v->qLineas.CantidadFilas() >= Unidades; });
        TFLiquidacionConsorcioABM::GanchoPasoGenerar = nullptr;
        ASSERT_TRUE(generadas) << "the lines were not generated";
        ASSERT_EQ(v->qLineas.CantidadFilas(), Unidades);
        ASSERT_EQ(durante.size(), Unidades);
        EXPECT_LT(durante.first().height(), antes.height() / 2);
        EXPECT_EQ(v->size(), antes);
        // The grid back in place of the progress strip, at the size the
        // window had before.
        EsperarHasta([&] { return v->DBGLineas->isVisible() && v->windowHandle()->size() == antes; });
        EXPECT_TRUE(v->DBGLineas->isVisible());
        EXPECT_EQ(v->size(), antes);
        EXPECT_EQ(v->windowHandle()->size(), antes);
        TDBSortGrid *grilla = v->DBGLineas;
        EXPECT_GE(grilla->viewport()->height(), Unidades * grilla->rowHeight(0));
        // Once the user clicks in it, its size is the user's: made as small
        // as it can be, it stays so.
        QTest::mouseClick(grilla->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        v->windowHandle()->resize(antes.width(), v->minimumHeight());
        EsperarHasta([&] { return v->height() == v->minimumHeight(); });
        EXPECT_EQ(v->height(), v->minimumHeight());
    }
}
