// The lists of the collection, property, rental, agenda and consortium
// windows read through the kit's read step: a read that fails keeps the rows
// shown (and the current row) and is said once; a write that was done is not
// called a failure when only the list's reading after it failed.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/DatosDeCobro.h"
#include "consortia/DatosConsorcioMotor.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "agenda/windows/SolicitudesAlarmas.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/windows/CtaCteInquilino.h"
#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/SeguimientosDeInmueble.h"
#include "rentals/windows/Alquileres.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

#include <functional>
#include <memory>

namespace {

using BaseListasSinLectura = ConDatosDeConsorcio<ConServiciosGrabados<BaseCobranzasBD>>;

class ListasQueNoSePuedenLeerBD : public BaseListasSinLectura
{
protected:
    void SetUp() override
    {
        BaseListasSinLectura::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        respuesta = ServicioMensajes::Si;
        UsuarioActual.idUsuario =
            con()
                .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa)"
                         " VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                         {{"e", idEmpresa}})
                .toInt();
        otroPuesto.Abrir(Perfil(), UsuarioPg());
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        otroPuesto.Cerrar();
        BaseListasSinLectura::TearDown();
    }

    // What the windows said (their questions aside), one text a message.
    QStringList Dicho() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            if (m.tipo != ServicioMensajes::Tipo::Pregunta)
                t << m.texto;
        for (const ReporteMensajes &r : reportes)
            t << r.lineas.join('\n');
        return t;
    }

    // Another desk takes a table away for a moment (or gives it back).
    void Apartar(const QString &tabla)
    {
        otroPuesto.Modificar("ALTER TABLE " + tabla + " RENAME TO " + tabla + "Aparte");
    }
    void Devolver(const QString &tabla) { otroPuesto.Modificar("ALTER TABLE " + tabla + "Aparte RENAME TO " + tabla); }

    // A window of the test's connection, made ready by `iniciar`.
    template <class Ventana>
    std::function<std::unique_ptr<QWidget>()> Abrir(std::function<void(Ventana &)> iniciar)
    {
        return [this, iniciar] {
            auto w = std::make_unique<Ventana>();
            w->SetConexion(&con());
            iniciar(*w);
            return std::unique_ptr<QWidget>(std::move(w));
        };
    }

    Conexion otroPuesto{QStringLiteral("otroPuesto")};
};

} // namespace

// Each list, with two rows and the second one current: another desk adds a
// third and takes the list's table away for a moment; the window's own
// action that reads the list again (F5, a filter, a period) keeps the two
// rows and the current one, and says once that it could not read; with the
// table back, the same action reads the three rows and says nothing.
TEST_F(ListasQueNoSePuedenLeerBD, UnaLecturaQueFallaConservaLasFilasYSeDiceUnaVez)
{
    const QDate hoy = Reloj::Hoy();
    DatosContrato dc;
    dc.fecha = hoy.addMonths(-2);
    dc.fechaPrimerVto = dc.fecha.addDays(9);
    const int idAlquiler = ContratoCompleto(dc);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(idAlquiler);
    const int inquilino =
        con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    const int inmueble =
        con().Escalar("SELECT idInmueble FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    const int consorcio = Consorcio();
    const int solicitud =
        con()
            .Escalar("INSERT INTO SL_Solicitudes (fecha, idSolicitante, idUsuario, idEmpresa, activa)"
                     " VALUES (:f, :p, :u, :e, 1) RETURNING idSolicitud",
                     {{"f", hoy.addDays(-30)}, {"p", inquilino}, {"u", UsuarioActual.idUsuario}, {"e", idEmpresa}})
            .toInt();
    int n = 0; // the rows added so far by the case running

    struct Caso {
        const char *lista;
        QString tabla; // the table its read needs
        std::function<void()> agregar; // one row more in the list
        std::function<std::unique_ptr<QWidget>()> abrir;
        std::function<Dataset *(QWidget *)> datos;
        std::function<void(QWidget *)> leer; // the window's action that reads the list again
    };
    const QList<Caso> casos = {
        {"Cuenta corriente del inquilino", "MovimientosCtaCte",
         [&] {
             ::MovimientoCtaCte m;
             m.tipo = 'E';
             m.idPersona = inquilino;
             m.fecha = hoy.addDays(-3 + n);
             m.concepto = QStringLiteral("Movimiento %1").arg(n);
             m.monto = Importe::DesdeEntero(10 + n);
             m.generarNroRecibo = false;
             ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()).isEmpty());
         },
         Abrir<TFCtaCteInquilino>([&](TFCtaCteInquilino &w) { w.Inicializar(inquilino); }),
         [](QWidget *w) { return &static_cast<TFCtaCteInquilino *>(w)->qMovimientos; },
         [](QWidget *w) { static_cast<TFCtaCteInquilino *>(w)->AProcesarExecute(); }},
        {"Adelantos del alquiler", "AdelantosAlquiler", [&] { Adelanto(idAlquiler, "100", 4 + n, hoy.year()); },
         Abrir<TFAdelantosDeAlquiler>([&](TFAdelantosDeAlquiler &w) { w.Inicializar(&alquiler); }),
         [](QWidget *w) { return &static_cast<TFAdelantosDeAlquiler *>(w)->qAdelantos; },
         [](QWidget *w) {
             QCheckBox *solo = static_cast<TFAdelantosDeAlquiler *>(w)->CBSoloNoAplicados;
             solo->setChecked(!solo->isChecked());
         }},
        {"Conceptos programados", "ConceptosProgramadosInquilinos",
         [&] { Concepto(idAlquiler, "Pintura", "40", 4 + n, hoy.year()); },
         Abrir<TFConceptosProgramadosParaInquilino>(
             [&](TFConceptosProgramadosParaInquilino &w) { w.Inicializar(&alquiler); }),
         [](QWidget *w) { return &static_cast<TFConceptosProgramados *>(w)->qConceptos; },
         [](QWidget *w) {
             QCheckBox *solo = static_cast<TFConceptosProgramados *>(w)->CBSoloNoAplicados;
             solo->setChecked(!solo->isChecked());
         }},
        {"Seguimientos del inmueble", "SeguimientosDeInmueble",
         [&] {
             con().Modificar("INSERT INTO SeguimientosDeInmueble (idInmueble, fecha, detalle, idEstado, fechaAlta,"
                             " fechaMod, idUsuario, idEmpresa, estado) VALUES (:i, :f, :d, 1, :f, :f, :u, :e, 'A')",
                             {{"i", inmueble},
                              {"f", hoy.addDays(-10 + n)},
                              {"d", QStringLiteral("Visita %1").arg(n)},
                              {"u", UsuarioActual.idUsuario},
                              {"e", idEmpresa}});
         },
         Abrir<TFSeguimientosDeInmueble>(
             [&](TFSeguimientosDeInmueble &w) { w.Inicializar(inmueble, QStringLiteral("DE12")); }),
         [](QWidget *w) { return &static_cast<TFSeguimientosDeInmueble *>(w)->qSeguimientos; },
         [](QWidget *w) {
             QCheckBox *solo = static_cast<TFSeguimientosDeInmueble *>(w)->CBSoloActivos;
             solo->setChecked(!solo->isChecked());
         }},
        {"Pagos del alquiler en el listado de alquileres", "PagosAlquilerEnc",
         [&] {
             DatosPago p;
             p.nroPago = n + 1;
             p.mes = dc.fecha.month() + n;
             p.anio = dc.fecha.year();
             p.fecha = dc.fecha.addMonths(n).addDays(9);
             p.fechaProxVto = dc.fecha.addMonths(n + 1).addDays(9);
             PagoCompleto(idAlquiler, p);
         },
         Abrir<TFAlquileres>([&](TFAlquileres &w) {
             w.show();
             w.AProcesarExecute();
             EXPECT_TRUE(w.qInforme->Localizar("idAlquiler", idAlquiler));
         }),
         [](QWidget *w) { return &static_cast<TFAlquileres *>(w)->qPagos; },
         [](QWidget *w) { static_cast<TFAlquileres *>(w)->AActualizar->trigger(); }},
        {"Alarmas activas de seguimientos", "SL_SeguimientosDeSolicitud",
         [&] {
             // A reminder every week, due today.
             con().Modificar("INSERT INTO SL_SeguimientosDeSolicitud (idSolicitud, fecha, detalle, idUsuario, idEstado,"
                             " diasRecordatorio) VALUES (:s, :f, :d, :u, 1, 7)",
                             {{"s", solicitud},
                              {"f", hoy.addDays(-7 * (n + 1))},
                              {"d", QStringLiteral("Llamó %1").arg(n)},
                              {"u", UsuarioActual.idUsuario}});
         },
         Abrir<TFAlarmasActivasSeguimientos>([&](TFAlarmasActivasSeguimientos &w) { w.Inicializar(); }),
         [](QWidget *w) { return &static_cast<TFAlarmasActivasSeguimientos *>(w)->qAlarmas; },
         [](QWidget *w) { static_cast<TFAlarmasActivasSeguimientos *>(w)->Inicializar(); }},
        {"Movimientos extras del consorcio", "CO_GastosExtrasConsorcio",
         [&] {
             GastosExtrasConsorcio::Agregar(con(), ContextoDeTrabajo::Actual(), consorcio,
                                            {hoy.addDays(-3 + n), QStringLiteral("Gasto %1").arg(n),
                                             Importe::DesdeEntero(100 + n)});
         },
         Abrir<TFGastosExtrasConsorciosABM>(
             [&](TFGastosExtrasConsorciosABM &w) { w.Inicializar("D", consorcio, true); }),
         [](QWidget *w) { return &static_cast<TFGastosExtrasConsorciosABM *>(w)->qGastos; },
         [&](QWidget *w) {
             // Another period, which takes in the same rows.
             auto *g = static_cast<TFGastosExtrasConsorciosABM *>(w);
             g->SetPeriodo(hoy.addMonths(-1).addDays(-n), hoy);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista);
        n = 0;
        for (int i = 0; i < 2; ++i, ++n)
            c.agregar();
        std::unique_ptr<QWidget> ventana = c.abrir();
        ventana->show();
        QCoreApplication::processEvents();
        Dataset *d = c.datos(ventana.get());
        ASSERT_EQ(d->CantidadFilas(), 2);
        ASSERT_TRUE(d->IrA(1));
        const QVariantList actual = d->ValoresEn(1);
        c.agregar();
        ++n;

        Apartar(c.tabla);
        mensajes.clear();
        reportes.clear();
        c.leer(ventana.get());
        QCoreApplication::processEvents();
        QStringList dicho = Dicho();
        EXPECT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
        EXPECT_EQ(d->CantidadFilas(), 2) << "the rows shown stay";
        EXPECT_EQ(d->FilaActual(), 1);
        EXPECT_EQ(d->ValoresEn(d->FilaActual()), actual);

        Devolver(c.tabla);
        mensajes.clear();
        reportes.clear();
        c.leer(ventana.get());
        QCoreApplication::processEvents();
        dicho = Dicho();
        EXPECT_TRUE(dicho.isEmpty()) << dicho.join("\n---\n").toStdString();
        EXPECT_EQ(d->CantidadFilas(), 3);
    }
}

// A consortium's extra movement deleted: the delete is confirmed, and the
// list cannot be read after it (another desk takes its table away at once).
// The delete is not called a failure; the list says once that it could not
// be read and keeps its rows and its total.
TEST_F(ListasQueNoSePuedenLeerBD, UnBorradoHechoCuyaListaNoSePuedeLeerNoSeDaPorFallido)
{
    const int consorcio = Consorcio();
    for (const char *monto : {"150", "40"})
        GastosExtrasConsorcio::Agregar(con(), ContextoDeTrabajo::Actual(), consorcio,
                                       {Reloj::Hoy().addDays(-1), QStringLiteral("Gasto %1").arg(monto),
                                        Importe::DesdeTexto(QString::fromLatin1(monto))});
    TFGastosExtrasConsorciosABM lista;
    lista.SetConexion(&con());
    lista.Inicializar("D", consorcio, true);
    lista.show();
    ASSERT_EQ(lista.qGastos.CantidadFilas(), 2);
    const QString total = lista.LTotal->text();
    ASSERT_EQ(total, "190,00");

    con().EnLaProximaConfirmacionParaPruebas([&](const std::function<bool()> &enviar) {
        const bool confirmada = enviar();
        Apartar(QStringLiteral("CO_GastosExtrasConsorcio"));
        return confirmada;
    });
    mensajes.clear();
    reportes.clear();
    lista.AEliminarExecute();
    const QStringList dicho = Dicho();
    EXPECT_EQ(otroPuesto.Escalar("SELECT COUNT(*) FROM CO_GastosExtrasConsorcioAparte").toInt(), 1) << "deleted";
    EXPECT_FALSE(dicho.join('\n').contains("No se pudo realizar la operación")) << dicho.join('\n').toStdString();
    EXPECT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_EQ(dicho.filter("leer los movimientos extras del consorcio").size(), 1) << dicho.join('\n').toStdString();
    EXPECT_EQ(lista.qGastos.CantidadFilas(), 2);
    EXPECT_EQ(lista.LTotal->text(), total);

    Devolver(QStringLiteral("CO_GastosExtrasConsorcio"));
    lista.SetPeriodo(Reloj::Hoy().addMonths(-1), Reloj::Hoy());
    EXPECT_EQ(lista.qGastos.CantidadFilas(), 1);
}
