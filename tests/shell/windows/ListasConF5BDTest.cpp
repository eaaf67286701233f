// F5 is the refresh key of every list window: it reads the list again, and
// the current row stays on the record it showed.
#include "apoyo/ServiciosGrabados.h"
#include "invoicing/ApoyoFacturacionMotor.h"
#include "owners/DatosPropietarios.h"
#include "shell/SesionEnMenu.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/windows/CtaCteInquilino.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "invoicing/windows/Facturacion.h"
#include "owners/windows/LiquidacionesPropietarios.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "properties/windows/ProfesionesABM.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/VentanasRegistradas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using BaseListasConF5 = FacturacionDePrueba<ConServiciosGrabados<BasePropietariosBD>>;

class ListasConF5BD : public BaseListasConF5
{
protected:
    void TearDown() override
    {
        Modal::DesengancharTodo();
        BaseListasConF5::TearDown();
    }

    // A list window of the test's connection.
    template <class Ventana>
    std::unique_ptr<QWidget> Abrir()
    {
        auto v = std::make_unique<Ventana>();
        v->SetConexion(&con());
        return v;
    }

    // The window's action on F5, among the ones it holds.
    static QAction *AccionF5(QWidget *ventana)
    {
        for (QAction *a : ventana->actions())
            if (a->shortcuts().contains(QKeySequence(Qt::Key_F5)))
                return a;
        return nullptr;
    }

    // F5 pressed as the user presses it, the keyboard where the list window
    // `lista` puts it when it becomes active (in a document window, where its
    // sub-window puts it), its main window shown and active.
    static void PulsarF5(QWidget *lista)
    {
        QWidget *ventana = lista->window();
        QApplication::setActiveWindow(ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
        if (auto *sub = qobject_cast<QMdiSubWindow *>(lista->parentWidget())) {
            sub->mdiArea()->setActiveSubWindow(nullptr);
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            lista->setFocus(Qt::ActiveWindowFocusReason);
            if (QWidget *campo = lista->nextInFocusChain(); campo && lista->isAncestorOf(campo))
                campo->setFocus(Qt::TabFocusReason);
        }
        QWidget *foco = QApplication::focusWidget();
        ASSERT_TRUE(foco == lista || lista->isAncestorOf(foco))
            << (foco ? foco->metaObject()->className() : "sin foco");
        QTest::keyClick(foco, Qt::Key_F5);
    }
};

} // namespace

// Each list window, its current row on the third of four records: another
// desk takes the first record out of the list (deleted, or moved out of the
// period shown) and adds one at its end; F5 reads the list again, shows both
// changes, and stays on the same record, now the second row.
TEST_F(ListasConF5BD, F5LeeDeNuevoYQuedaEnElMismoRegistro)
{
    const QDate hoy = Reloj::Hoy();
    const QDate fuera(2000, 1, 1);
    const int sucursal = Sucursal(3);
    int profesion = 0;
    int hora = 8;
    int dia = 0;
    // A cash entry or exit of today, an hour after the last one.
    const auto movimiento = [&](const char *tipo) {
        ++hora;
        con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idUsuario,"
                        " idEmpresa, estado) VALUES (:f, :h, :t, 'Movimiento', :m, :u, :e, 'A')",
                        {{"f", hoy},
                         {"h", QStringLiteral("%1:00").arg(hora, 2, 10, QChar('0'))},
                         {"t", QString::fromLatin1(tipo)},
                         {"m", Importe::DesdeEntero(hora).AVariant()},
                         {"u", UsuarioActual.idUsuario},
                         {"e", idEmpresa}});
    };
    // A row moved out of the period every list shows.
    const auto alPasado = [&](const char *sql, const QVariant &id) { con().Modificar(sql, {{"f", fuera}, {"id", id}}); };
    struct Caso {
        const char *lista;
        std::function<void()> agregar; // a record at the end of the list
        std::function<std::unique_ptr<QWidget>()> abrir;
        std::function<Dataset *(QWidget *)> datos;
        std::function<void(const Dataset &)> quitarPrimera;
    };
    const QList<Caso> casos = {
        {"Caja General", [&] { movimiento("E"); }, [&] { return Abrir<TFCajaGeneral>(); },
         [](QWidget *v) { return static_cast<TFCajaGeneral *>(v)->DBGMovimientos->Datos(); },
         [&](const Dataset &d) {
             alPasado("UPDATE ENTRADA_SALIDA SET Fecha = :f WHERE idEntradaSalida = :id", d.Valor(0, "IdMovimiento"));
         }},
        {"Profesiones",
         [&] {
             ++profesion;
             con().Modificar("INSERT INTO Profesiones (idProfesion, descripcion, idEmpresa)"
                             " VALUES ((SELECT COALESCE(MAX(idProfesion), 0) + 1 FROM Profesiones), :d, :e)",
                             {{"d", QStringLiteral("Profesión %1").arg(profesion, 2, 10, QChar('0'))}, {"e", idEmpresa}});
         },
         [&] { return Abrir<TFProfesionesABM>(); },
         [](QWidget *v) { return static_cast<TFProfesionesABM *>(v)->QTabla; },
         [&](const Dataset &d) {
             con().Modificar("DELETE FROM Profesiones WHERE idProfesion = :id", {{"id", d.Valor(0, "idProfesion")}});
         }},
        {"Comprobantes", [&] { Grabar(Encabezado(sucursal), Lineas("121", "21")); },
         [&] { return Abrir<TFFacturacion>(); },
         [](QWidget *v) { return static_cast<TFFacturacion *>(v)->qInforme; },
         [&](const Dataset &d) {
             alPasado("UPDATE FacturasEnc SET fecha = :f WHERE idFactura = :id", d.Valor(0, "idFactura"));
         }},
        {"Liquidaciones a Propietarios",
         [&] {
             // Newest first: each one a day older than the one before.
             con().Modificar("INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, total, mesLiquidado,"
                             " anioLiquidado, idEmpresa) VALUES (:p, :f, :t, 5, 2024, :e)",
                             {{"p", propietario},
                              {"f", hoy.addDays(-dia)},
                              {"t", Importe::DesdeEntero(100 + dia).AVariant()},
                              {"e", idEmpresa}});
             ++dia;
         },
         [&] { return Abrir<TFLiquidacionesPropietarios>(); },
         [](QWidget *v) { return static_cast<TFLiquidacionesPropietarios *>(v)->qInforme; },
         [&](const Dataset &d) {
             alPasado("UPDATE LiquidacionesPropietarios SET fecha = :f WHERE idLiquidacion = :id",
                      d.Valor(0, "idLiquidacion"));
         }},
        {"Entradas y Salidas de Caja", [&] { movimiento("S"); }, [&] { return Abrir<TFEntradaSalida>(); },
         [](QWidget *v) { return static_cast<TFEntradaSalida *>(v)->qSalidas; },
         [&](const Dataset &d) {
             alPasado("UPDATE ENTRADA_SALIDA SET Fecha = :f WHERE idEntradaSalida = :id", d.Valor(0, "idEntradaSalida"));
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista);
        for (int i = 0; i < 4; ++i)
            c.agregar();
        std::unique_ptr<QWidget> ventana = c.abrir();
        ventana->resize(1200, 700);
        ventana->show();
        QCoreApplication::processEvents(); // its first reading
        Dataset *d = c.datos(ventana.get());
        ASSERT_EQ(d->CantidadFilas(), 4);
        const int filas = d->CantidadFilas();
        QAction *f5 = AccionF5(ventana.get());
        ASSERT_NE(f5, nullptr) << "F5 refreshes the list";
        EXPECT_EQ(f5->shortcutContext(), Qt::WidgetWithChildrenShortcut)
            << "only while the keyboard is in this window: another list beside it has its own F5";
        ASSERT_TRUE(d->IrA(2));
        const QVariantList registro = d->ValoresEn(2);
        c.quitarPrimera(*d);
        c.agregar();
        mensajes.clear();
        reportes.clear();
        PulsarF5(ventana.get());
        EXPECT_EQ(d->CantidadFilas(), filas) << "one record gone, one added";
        EXPECT_EQ(d->FilaActual(), 1);
        EXPECT_EQ(d->ValoresEn(d->FilaActual()), registro);
        EXPECT_TRUE(mensajes.empty() && reportes.empty());
    }
}

// Every window of lists the program opens in its work area answers F5: it
// reads again (or, for an analysis that takes minutes, asks before it runs).
TEST_F(ListasConF5BD, CadaVentanaDeListasDelAreaDeTrabajoAtiendeF5)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    Conexion &principal = ConexionDeTrabajo(nullptr);
    QStringList sinF5, vistas;
    for (const QString &nombre : RegistroVentanas::Nombres()) {
        {
            std::unique_ptr<QWidget> w(RegistroVentanas::Crear(nombre, &menu));
            if (!qobject_cast<TFFormBaseMDI *>(w.get()))
                continue;
        }
        QWidget *ventana = menu.AbrirVentanaMDI(nombre);
        QCoreApplication::processEvents();
        if (!ventana)
            continue;
        vistas << nombre;
        QAction *f5 = AccionF5(ventana);
        const qint64 antes = principal.SentenciasEnviadas();
        mensajes.clear();
        reportes.clear();
        if (!f5)
            sinF5 << nombre + ": sin F5";
        else {
            PulsarF5(ventana);
            QCoreApplication::processEvents();
            const bool pregunto = std::any_of(mensajes.begin(), mensajes.end(), [](const MensajeGrabado &m) {
                return m.tipo == ServicioMensajes::Tipo::Pregunta;
            });
            if (principal.SentenciasEnviadas() == antes && !pregunto)
                sinF5 << nombre + ": F5 no leyó";
        }
        if (auto *sub = qobject_cast<QMdiSubWindow *>(ventana->parentWidget()))
            sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(vistas.contains("TFEntradaSalida"));
    EXPECT_TRUE(vistas.contains("TFCajaGeneral"));
    EXPECT_TRUE(sinF5.isEmpty()) << sinF5.join('\n').toStdString();
}

namespace {

// The list dialogs of a contract, of a person's account and of a
// consortium, each with its rows and the record another desk adds.
class DialogosConF5BD : public ListasConF5BD
{
protected:
    void SetUp() override
    {
        ListasConF5BD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        alquiler = ContratoDe("F5", "1000");
        inquilino = con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}).toInt();
        consorcio = con()
                        .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, "
                                 "idEmpresa) VALUES ('Edificio Sol', 'Calle 1', 1, 1, 73, :e) RETURNING idConsorcio",
                                 {{"e", idEmpresa}})
                        .toInt();
        contrato = std::make_unique<TAlquiler>(&con(), idEmpresa);
        contrato->Cargar(alquiler);
    }
    void TearDown() override
    {
        contrato.reset();
        ListasConF5BD::TearDown();
    }

    struct Dialogo {
        const char *titulo;
        std::function<void()> agregar; // a record of today, as another desk adds it
        std::function<std::unique_ptr<QWidget>()> abrir;
        std::function<Dataset *(QWidget *)> datos;
    };
    QList<Dialogo> Dialogos()
    {
        const auto agregar = [this](const char *sql, const Parametros &p) {
            return [this, sql, p] {
                Parametros todos = p;
                todos.Unir({{"hoy", Reloj::Hoy()}, {"e", idEmpresa}, {"m", Importe::DesdeEntero(150).AVariant()},
                            {"mes", Reloj::Hoy().month()}, {"anio", Reloj::Hoy().year()}});
                con().Modificar(QString::fromUtf8(sql), todos);
            };
        };
        return {
            {"Detalle de movimientos extra de dinero",
             agregar("INSERT INTO MovimientosCtaCte (tipo, idPersona, fecha, hora, concepto, monto, idEmpresa) "
                     "VALUES ('E', :p, :hoy, '10:00', 'Reintegro', :m, :e)",
                     {{"p", inquilino}}),
             [this] {
                 auto v = std::make_unique<TFCtaCteInquilino>();
                 v->SetConexion(&con());
                 v->InicializarPersona(inquilino);
                 return std::unique_ptr<QWidget>(std::move(v));
             },
             [](QWidget *v) { return &static_cast<TFCtaCteInquilino *>(v)->qMovimientos; }},
            {"Adelantos del Alquiler",
             agregar("INSERT INTO AdelantosAlquiler (fecha, idAlquiler, descripcion, monto, mes, anio, idEmpresa) "
                     "VALUES (:hoy, :a, 'Adelanto', :m, :mes, :anio, :e)",
                     {{"a", alquiler}}),
             [this] {
                 auto v = std::make_unique<TFAdelantosDeAlquiler>();
                 v->SetConexion(&con());
                 v->Inicializar(contrato.get());
                 return std::unique_ptr<QWidget>(std::move(v));
             },
             [](QWidget *v) { return &static_cast<TFAdelantosDeAlquiler *>(v)->qAdelantos; }},
            {"Conceptos programados para el inquilino",
             agregar("INSERT INTO ConceptosProgramadosInquilinos (idAlquiler, descripcion, monto, mes, anio) "
                     "VALUES (:a, 'Expensas', :m, :mes, :anio)",
                     {{"a", alquiler}}),
             [this] {
                 auto v = std::make_unique<TFConceptosProgramadosParaInquilino>();
                 v->SetConexion(&con());
                 v->Inicializar(contrato.get());
                 return std::unique_ptr<QWidget>(std::move(v));
             },
             [](QWidget *v) { return &static_cast<TFConceptosProgramados *>(v)->qConceptos; }},
            {"Movimientos extras del consorcio",
             agregar("INSERT INTO CO_GastosExtrasConsorcio (idConsorcio, fecha, hora, descripcion, monto, "
                     "idEmpresa) VALUES (:c, :hoy, '12:00', 'Venta de chatarra', :m, :e)",
                     {{"c", consorcio}}),
             [this] {
                 auto v = std::make_unique<TFGastosExtrasConsorciosABM>();
                 v->SetConexion(&con());
                 v->Inicializar("M", consorcio, true);
                 return std::unique_ptr<QWidget>(std::move(v));
             },
             [](QWidget *v) { return &static_cast<TFGastosExtrasConsorciosABM *>(v)->qGastos; }},
        };
    }

    int alquiler = 0;
    int inquilino = 0;
    int consorcio = 0;
    std::unique_ptr<TAlquiler> contrato;
};

} // namespace

// Each list dialog answers F5 as the list windows do: the record another
// desk added meanwhile shows, and nothing is said.
TEST_F(DialogosConF5BD, F5LeeDeNuevoCadaDialogoDeListas)
{
    for (const Dialogo &c : Dialogos()) {
        SCOPED_TRACE(c.titulo);
        c.agregar();
        std::unique_ptr<QWidget> ventana = c.abrir();
        ventana->show();
        QCoreApplication::processEvents();
        Dataset *d = c.datos(ventana.get());
        ASSERT_EQ(d->CantidadFilas(), 1);
        QAction *f5 = AccionF5(ventana.get());
        ASSERT_NE(f5, nullptr) << "F5 reads the list again";
        EXPECT_EQ(f5->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        c.agregar();
        mensajes.clear();
        reportes.clear();
        PulsarF5(ventana.get());
        EXPECT_EQ(d->CantidadFilas(), 2);
        EXPECT_TRUE(mensajes.empty() && reportes.empty());
    }
}

// A list that keeps its changes until "Aplicar cambios" asks before F5 or
// its filter box reads it again: "No" keeps the deletion waiting (and the
// box as it was), "Sí" reads the list as it is stored (the deleted row back,
// another desk's new one shown).
TEST_F(DialogosConF5BD, F5ConCambiosSinAplicarPreguntaAntes)
{
    const QString pregunta = QStringLiteral("¡ATENCIÓN! ¿ Desea volver a leer la lista sin aplicar los cambios realizados ?");
    const QList<Dialogo> todos = Dialogos();
    for (const Dialogo &c : {todos[1], todos[2]}) {
        SCOPED_TRACE(c.titulo);
        c.agregar();
        std::unique_ptr<QWidget> ventana = c.abrir();
        ventana->show();
        QCoreApplication::processEvents();
        Dataset *d = c.datos(ventana.get());
        ASSERT_EQ(d->CantidadFilas(), 1);
        QAction *eliminar = ventana->findChild<QAction *>("AEliminar");
        ASSERT_NE(eliminar, nullptr);
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
        eliminar->trigger();
        ASSERT_EQ(d->CantidadFilas(), 0);
        c.agregar();
        // The filter box asks the same; "No" leaves it as it was.
        auto *soloNoAplicados = ventana->findChild<QCheckBox *>("CBSoloNoAplicados");
        ASSERT_NE(soloNoAplicados, nullptr);
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::No));
        mensajes.clear();
        soloNoAplicados->setChecked(false);
        EXPECT_TRUE(soloNoAplicados->isChecked());
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].texto, pregunta);
        EXPECT_EQ(d->CantidadFilas(), 0);
        for (const int respuesta : {ServicioMensajes::No, ServicioMensajes::Si}) {
            ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
            mensajes.clear();
            PulsarF5(ventana.get());
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0].texto, pregunta);
            EXPECT_EQ(d->CantidadFilas(), respuesta == ServicioMensajes::Si ? 2 : 0);
        }
        // Nothing waits any more: F5 asks nothing.
        mensajes.clear();
        PulsarF5(ventana.get());
        EXPECT_TRUE(mensajes.empty());
        EXPECT_EQ(d->CantidadFilas(), 2);
    }
}
