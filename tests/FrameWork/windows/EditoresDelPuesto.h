#pragma once
// The desk's keyed editors, each opened on data of its own and saved as the
// user saves it (its button pressed from the event loop), for the tests that
// cut the connection under a save: one row per editor that saves under a
// save-once key, gathered from each subsystem's file.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/CorteDeSesion.h"
#include "apoyo/ErroresEnEventos.h"
#include "apoyo/SentenciasVistas.h"
#include "apoyo/ServiciosGrabados.h"
#include "consortia/DatosConsorcioMotor.h"
#include "invoicing/ApoyoFacturacionMotor.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/Aplicacion.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHash>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>
#include <type_traits>

using BaseEditoresDelPuesto = FacturacionDePrueba<ConDatosDeConsorcio<ConServiciosGrabados<BasePropietariosBD>>>;

// Hands the editor's save, as the user presses it, to the test: the test
// arranges the cut, calls it (as often as it wants) and reads what was said.
using ConVentana = std::function<void(const std::function<void()> &grabar)>;

class EditoresDelPuesto;

// A field of what a keyed editor stores, changed in its window between a save
// whose answer was lost and the next save: the next save stores the change,
// on the one record the editor saves.
struct CampoCambiado {
    // Changes the field in the window that saves (EditoresDelPuesto::ventana).
    std::function<void(QWidget &)> cambiar;
    // Counts the stored rows that hold the changed value.
    QString cuenta;
    // Counts the records the editor saves, whatever the changed field holds;
    // empty: the editor's own count (EditorConClave::cuenta), when the change
    // leaves what it counts by alone.
    QString registros = {};
    // What the change leaves as the save whose answer was lost stored it (a
    // receipt number it took, a counter it advanced): read after that save,
    // when it was stored, and again after the change. Empty: nothing.
    QString igualQueAlCortar = {};
};

// The change `cambiar` of a window of class `Ventana`.
template <class Ventana>
CampoCambiado CambioEn(std::function<void(Ventana &)> cambiar, const QString &cuenta, const QString &registros = {})
{
    return {[cambiar = std::move(cambiar)](QWidget &w) { cambiar(dynamic_cast<Ventana &>(w)); }, cuenta, registros};
}

// The fields a row changes, one at a time.
struct CamposCambiados : QList<CampoCambiado> {
    CamposCambiados() = default;
    CamposCambiados(CampoCambiado c) : QList<CampoCambiado>{std::move(c)} {}
    CamposCambiados(std::initializer_list<CampoCambiado> l) : QList<CampoCambiado>(l) {}
};

// Another desk's change of what a keyed editor stored, made between a save
// whose answer was lost (and that was stored) and the editor's next save
// with a field changed: that save is refused and the other desk's change
// stays.
struct CambioDeOtroPuesto {
    // Run by the other desk (the observer's connection) on the stored row.
    QString sentencia;
    // Counts the rows that hold the other desk's change.
    QString cuenta;
    // What the refusal says; empty: that another desk changed the record.
    QString dice = {};
};

// One keyed editor.
struct EditorConClave {
    const char *nombre;
    // Opens the editor on the data of fixture `n`, built at the first
    // opening of `n` (EditoresDelPuesto::UnaVez) and found again at the
    // next: two openings of one `n` are two saves of the same thing, meant
    // twice. Hands `conVentana` the editor's save, fills in `resultado` how
    // the editor ended (1: closed, or as after a save; 0: kept open) and
    // returns once the editor is gone.
    std::function<void(EditoresDelPuesto &f, int n, const ConVentana &conVentana)> abrir;
    // Counts what one save stores (through the observer's connection).
    QString cuenta;
    // The start of what the editor says of a save found done by an earlier
    // attempt ("El pago ya había quedado registrado").
    QString yaRegistrada;
    // The fields to change, one at a time, after a save whose answer was
    // lost.
    CamposCambiados cambios = {};
    // The start of what the editor asks after a save found done, as after
    // one done now: the offer of the receipt of what was recorded then
    // ("¿Desea imprimir el recibo de ese pago?"); empty: nothing.
    QString ofreceTrasYaHecha = {};
    // Another desk's change of the row the save stored (none when
    // `sentencia` is empty).
    CambioDeOtroPuesto otroPuesto = {};
    // The start of what the editor, or the window that opened it, asks
    // after a save whose change went over what an earlier attempt had
    // stored: the offer of the receipt of what was saved with the change
    // ("¿Desea imprimir el recibo del pago con el cambio?"); empty:
    // nothing.
    QString ofreceTrasCambio = {};
};

// Each subsystem's keyed editors, in the files beside its window tests.
QList<EditorConClave> EditoresDeCatalogos();
QList<EditorConClave> EditoresDeInicio();
QList<EditorConClave> EditoresDeInmuebles();
QList<EditorConClave> EditoresDeAlquileres();
QList<EditorConClave> EditoresDeCobranzas();
QList<EditorConClave> EditoresDePropietarios();
QList<EditorConClave> EditoresDeFacturacion();
QList<EditorConClave> EditoresDeConsorcios();
QList<EditorConClave> EditoresDeAgenda();
// Last: its closings take the cash movements the others left.
QList<EditorConClave> EditoresDeCajaYVentas();

// Every keyed editor of the desk.
inline QList<EditorConClave> EditoresConClave()
{
    return EditoresDeCatalogos() + EditoresDeInicio() + EditoresDeInmuebles() + EditoresDeAlquileres()
           + EditoresDeCobranzas() + EditoresDePropietarios() + EditoresDeFacturacion() + EditoresDeConsorcios()
           + EditoresDeAgenda() + EditoresDeCajaYVentas();
}

// The editor named `nombre` among EditoresConClave().
inline EditorConClave EditorLlamado(const char *nombre)
{
    for (const EditorConClave &e : EditoresConClave())
        if (qstrcmp(e.nombre, nombre) == 0)
            return e;
    ADD_FAILURE() << "no keyed editor named " << nombre;
    return {};
}

// How a row's window saves and tells that it did: what differs from one
// keyed window to another, so that a row names it and the desk's openers do
// the rest.
template <class Ventana> struct ComoGraba {
    // What the user types before saving, at each opening.
    std::function<void(Ventana &)> llenar = {};
    // The press that saves; "Aceptar" when not given.
    std::function<void(Ventana &)> grabar = {};
    // Whether the window ended as after a save; accepted when not given.
    std::function<bool(Ventana &)> grabada = {};
    // After a press that did not save: checks that the window kept what
    // was typed.
    std::function<void(Ventana &)> sinGuardar = {};

    void Presionar(Ventana &v) const
    {
        if (grabar)
            grabar(v);
        else if constexpr (requires { v.AAceptarExecute(); })
            v.AAceptarExecute();
        else
            ADD_FAILURE() << "a window without \"Aceptar\" needs its press";
    }
    bool Grabada(Ventana &v) const
    {
        if (grabada)
            return grabada(v);
        if constexpr (std::is_base_of_v<QDialog, Ventana>)
            return v.result() == QDialog::Accepted;
        ADD_FAILURE() << "a window that is not a dialog needs to tell when it saved";
        return false;
    }
};

// The dialogs a row answers on the way (the payment typed in a sub-editor,
// the reason of a cancellation), hooked while the row runs and taken off
// when it ends: the next rows open dialogs of their own.
class RespuestasDeLaFila
{
public:
    ~RespuestasDeLaFila()
    {
        for (const QString &c : m_clases)
            Modal::Desenganchar(c);
    }
    void Enganchar(const QString &clase, Modal::Gancho gancho)
    {
        m_clases << clase;
        Modal::Enganchar(clase, std::move(gancho));
    }
    // The dialog `Dialogo` (`clase`) filled by `llenar` and accepted with its
    // "Aceptar".
    template <class Dialogo> void Aceptar(const QString &clase, std::function<void(Dialogo &)> llenar)
    {
        Enganchar(clase, [llenar = std::move(llenar)](QDialog &d) {
            auto &dialogo = dynamic_cast<Dialogo &>(d);
            if (llenar)
                llenar(dialogo);
            dialogo.AAceptarExecute();
            return dialogo.result();
        });
    }
    // The dialog `clase` (a receipt offered, a console opened after the
    // save) closed unseen.
    void Rechazar(const QString &clase)
    {
        Enganchar(clase, [](QDialog &) { return int(QDialog::Rejected); });
    }

private:
    QStringList m_clases;
};

// The desk: the agency's data on the engine of the run, a user with every
// right, the parameters as the program loads them, messages recorded, and
// an observer's connection of its own that counts (and, on a server, cuts
// the desk's session).
class EditoresDelPuesto : public BaseEditoresDelPuesto
{
public:
    void SetUp() override
    {
        BaseEditoresDelPuesto::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // What the program shows of an error no window caught.
        AplicacionVardelia::FijarAviso(nullptr);
        FijarConexionPrincipal([this] { return &con(); });
        respuesta = ServicioMensajes::Si;
        UsuarioActual.idUsuario = con()
                                      .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                               "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                               {{"e", idEmpresa}})
                                      .toInt();
        // The parameters as the program loads them, which also reloads them
        // after every rollback: a read on the desk's connection that opens a
        // new session in place of one that ended.
        con().Modificar("UPDATE Parametros SET habilitarCierreCaja = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
        CargarParametros(con());
        ASSERT_TRUE(ParametrosEmpresa.habilitarCierreCaja);
        observador.Abrir(Perfil(), UsuarioPg());
    }
    void TearDown() override
    {
        VolverServidor();
        Modal::DesengancharTodo();
        FijarConexionPrincipal({});
        FallarSiUnErrorEscapaDeUnEvento();
        observador.Cerrar();
        BaseEditoresDelPuesto::TearDown();
    }

    // Runs `f` as a click runs it: from the event loop, whose report of an
    // error no window caught is the program's.
    static void ComoElUsuario(const std::function<void()> &f)
    {
        bool llamada = false;
        QTimer::singleShot(0, qApp, [&] {
            llamada = true;
            f();
        });
        QDeadlineTimer limite(60000);
        while (!llamada && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(llamada);
    }

    int Contar(const QString &sql) { return observador.Escalar(sql).toInt(); }

    // The window `v` of a row saved as the user saves it: filled by the
    // row's `llenar`, its press handed to `conVentana`, and how it ended put
    // in `resultado`.
    template <class Ventana>
    void GrabarEnLaVentana(Ventana &v, const ConVentana &conVentana, const ComoGraba<Ventana> &como)
    {
        if (como.llenar)
            como.llenar(v);
        ventana = &v;
        conVentana([&] {
            ComoElUsuario([&] { como.Presionar(v); });
            if (como.sinGuardar && !cambiado && !como.Grabada(v))
                como.sinGuardar(v);
        });
        ventana = nullptr;
        resultado = como.Grabada(v) ? 1 : 0;
    }

    // The row's window `v` on the desk's connection, opened by `abrir`;
    // false when an assertion of `abrir` failed.
    template <class Ventana> bool Abrir(Ventana &v, const std::function<void(Ventana &)> &abrir)
    {
        if constexpr (requires(Conexion *c) { v.SetConexion(c); })
            v.SetConexion(&con());
        const bool fallaba = HasFatalFailure();
        if (abrir)
            abrir(v);
        return fallaba || !HasFatalFailure();
    }

    // A window of class `Ventana` that the row opens itself (an editor, a
    // list whose action saves): made on the desk's connection, opened by
    // `abrir` (its Inicializar, what it shows) and saved as `como` tells.
    template <class Ventana>
    void EnLaVentana(const ConVentana &conVentana, const std::function<void(Ventana &)> &abrir,
                     const ComoGraba<Ventana> &como = {})
    {
        Ventana v;
        if (Abrir(v, abrir))
            GrabarEnLaVentana(v, conVentana, como);
    }

    // A modal editor of class `Editor` (its window class `clase`), opened as
    // the user opens it with `abrir` (a list's "Agregar", a menu entry) and
    // saved as `como` tells.
    template <class Editor>
    void EnElEditor(const char *clase, const ConVentana &conVentana, const std::function<void()> &abrir,
                    const ComoGraba<Editor> &como = {})
    {
        Modal::Enganchar(clase, [&](QDialog &d) {
            auto &editor = dynamic_cast<Editor &>(d);
            GrabarEnLaVentana(editor, conVentana, como);
            return como.Grabada(editor) ? int(QDialog::Accepted) : editor.result();
        });
        ComoElUsuario(abrir);
        Modal::Desenganchar(clase);
    }

    // The modal editor `Editor` (`clase`) that the action `accion` of a
    // window `Ventana` opens (a list's "Agregar", a console's "Nuevo
    // Pago"): the window made on the desk's connection and opened by
    // `abrir`, the editor saved as `como` tells.
    template <class Ventana, class Editor>
    void DesdeLaVentana(const char *clase, const ConVentana &conVentana, const std::function<void(Ventana &)> &abrir,
                        const std::function<void(Ventana &)> &accion, const ComoGraba<Editor> &como = {})
    {
        Ventana v;
        if (Abrir(v, abrir))
            EnElEditor<Editor>(clase, conVentana, [&] { accion(v); }, como);
    }

    // What the windows said, line by line.
    QStringList Dicho() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            t << m.texto.split('\n');
        for (const ReporteMensajes &r : reportes)
            t << r.lineas;
        return t;
    }
    void Olvidar()
    {
        mensajes.clear();
        reportes.clear();
    }

    // The value `crear` gives for `clave`, made at its first call and given
    // again at the next: the data of a fixture that two openings share.
    QVariant UnaVez(const QString &clave, const std::function<QVariant()> &crear)
    {
        const auto hecho = m_hechos.constFind(clave);
        if (hecho != m_hechos.constEnd())
            return *hecho;
        const QVariant v = crear();
        m_hechos.insert(clave, v);
        return v;
    }
    // How many times `clave` was opened, this one included.
    int Apertura(const QString &clave) { return ++m_aperturas[clave]; }

    // The next confirmation of the desk's transaction is cut. On a server
    // the session ends before the COMMIT is sent (nothing written) or once
    // it is written (its answer lost); on the embedded database the COMMIT
    // is written and its answer taken as lost.
    void CortarAlConfirmar(bool despuesDelCommit)
    {
        if (!EsPostgres()) {
            con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                EXPECT_TRUE(enviar());
                return false;
            });
            return;
        }
        const qint64 sesion = CorteDeSesion::Sesion(con());
        con().EnLaProximaConfirmacionParaPruebas([this, sesion, despuesDelCommit](const std::function<bool()> &enviar) {
            bool confirmada = false;
            if (despuesDelCommit)
                confirmada = enviar();
            CorteDeSesion::Terminar(observador, sesion);
            if (!despuesDelCommit)
                confirmada = enviar();
            EXPECT_EQ(confirmada, despuesDelCommit);
            return false;
        });
    }

    // The server ends the desk's session (`sesion`, read before when the
    // desk's connection is busy; 0: read now) and lets no one in; the
    // embedded database stands for a server that went away.
    void CaerServidor(qint64 sesion = 0)
    {
        if (EsPostgres()) {
            if (sesion == 0)
                sesion = CorteDeSesion::Sesion(con());
            m_cerrado.emplace(Perfil(), UsuarioPg());
            CorteDeSesion::Terminar(observador, sesion);
        } else {
            con().SimularServidorCaidoParaPruebas(true);
        }
    }
    // And lets the desk in again.
    void VolverServidor()
    {
        m_cerrado.reset();
        con().SimularServidorCaidoParaPruebas(false);
    }

    // `grabar`, the desk's session cut while its save writes `tabla`,
    // before the commit: on a server ended from another connection as the
    // save waits for that table; on the embedded database the server gone
    // at that statement, and back once `grabar` returns.
    void CortarAlEscribir(const QString &tabla, const std::function<void()> &grabar)
    {
        if (!EsPostgres()) {
            bool cortada = false;
            SentenciasVistas vistas([&](Conexion &c, const QString &sql) {
                if (&c == &con() && !cortada && SentenciasVistas::Escribe(sql, tabla)) {
                    cortada = true;
                    CaerServidor();
                }
            });
            grabar();
            VolverServidor();
            EXPECT_TRUE(cortada) << "the save never wrote " << tabla.toStdString();
            return;
        }
        CorteDeSesion::CorteAlEscribir corte(Perfil(), UsuarioPg(), CorteDeSesion::Sesion(con()), tabla);
        grabar();
        const auto r = corte.Esperar();
        EXPECT_TRUE(r.cortada) << "the save never wrote " << tabla.toStdString() << ": " << r.error.toStdString();
    }

    // The desk's connection, for helpers of the rows.
    using BaseEditoresDelPuesto::con;
    // The rows open their editors with the fixture's own helpers.
    friend QList<EditorConClave> EditoresDeCatalogos();
    friend QList<EditorConClave> EditoresDeInicio();
    friend QList<EditorConClave> EditoresDeInmuebles();
    friend QList<EditorConClave> EditoresDeAlquileres();
    friend QList<EditorConClave> EditoresDeCobranzas();
    friend QList<EditorConClave> EditoresDePropietarios();
    friend QList<EditorConClave> EditoresDeFacturacion();
    friend QList<EditorConClave> EditoresDeConsorcios();
    friend QList<EditorConClave> EditoresDeAgenda();
    friend QList<EditorConClave> EditoresDeCajaYVentas();

    Conexion observador{QStringLiteral("Observador")};
    int resultado = -1; // how the last editor ended (1: as after a save), where its row tells it
    QWidget *ventana = nullptr; // the window whose save is handed to the test, while it is
    // The test changed a field of that window since it was filled (a row's
    // check of what was typed then no longer holds).
    bool cambiado = false;

private:
    std::optional<CorteDeSesion::ServidorSinAdmitir> m_cerrado;
    QHash<QString, QVariant> m_hechos;
    QHash<QString, int> m_aperturas;
};
