#include "FrameWork/windows/BusquedaEnGrillaABM.h"
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/windows/FormBaseABM.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/XLSfile.h"
#include "FrameWork/LectorXLS.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Migraciones.h"
#include "shell/ApoyoShell.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Answers the save dialog with `elegido` and records what was proposed.
class ArchivosGuionABM : public ServicioArchivos
{
public:
    QString elegido, propuesto, sufijo;
    int veces = 0;
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &p, const QString &, const QString &s) override
    {
        ++veces;
        propuesto = p;
        sufijo = s;
        return elegido;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }
};

const char *EsquemaPrueba = R"(
CREATE TABLE PruebaClientes (
    idCliente @PK@,
    nombre VARCHAR(50),
    ciudad VARCHAR(50),
    saldo @MONEY@,
    alta @DATE@,
    idEmpresa INTEGER NOT NULL
);
CREATE TABLE PruebaVisitas (
    idVisita @PK@,
    idCliente INTEGER NOT NULL,
    FOREIGN KEY (idCliente) REFERENCES PruebaClientes (idCliente)
);
)";

// An editor that saves under a key, as the list sees it: Intentar stands
// for a save tried and not known done.
class EditorConClaveDePrueba : public QDialog, public ClaveDelEditor
{
public:
    using QDialog::QDialog;
    void Intentar() { m_grabacion.Preparar(QStringLiteral("cliente")); }
};

// A list of the test's clients, as a descendant writes one.
class ListaClientes : public TFFormBaseABM
{
public:
    ListaClientes()
    {
        QTabla->SetSQL("SELECT idCliente, nombre, ciudad, saldo, alta FROM PruebaClientes\n"
                       "WHERE __FILTRO_DE_BUSQUEDA__ AND idEmpresa = :idEmpresa ORDER BY idCliente");
        qEliminarGenerico.sql = "DELETE FROM PruebaClientes WHERE idCliente = :idCliente AND idEmpresa = :idEmpresa";
        DBSG->Modelo()->SetTitulo("idCliente", "Código");
        DBSG->Modelo()->SetTitulo("nombre", "Nombre");
        DBSG->Modelo()->SetTitulo("ciudad", "Ciudad");
        DBSG->Modelo()->SetTitulo("saldo", "Saldo");
        DBSG->Modelo()->SetFormato("saldo", FormatoColumna::Importe);
        DBSG->Modelo()->SetTitulo("alta", "Alta");
        DBSG->Modelo()->SetFormato("alta", FormatoColumna::Fecha);
    }
    void AConfigurarABMExecute() override
    {
        ++configuraciones;
        CamposBusqueda = {"nombre", "ciudad"};
        DescripcionesBusqueda = {"Nombre", "Ciudad"};
        SetCampoBusqueda("nombre");
        SetNombreListado("Listado de clientes");
        SetTipoModulo(ModulosSistema.Personas);
        SetCampoClave("idCliente");
    }
    void AProcesarExecute() override
    {
        ++procesados;
        QTabla->Cerrar();
        AbrirQTabla();
        TFFormBaseABM::AProcesarExecute();
    }
    void SetParametrosEliminacion() override { qEliminarGenerico.SetParametro("idCliente", QTabla->Valor("idCliente")); }
    void AAgregarExecute() override
    {
        if (!DBSG->isEnabled())
            return;
        EditorConClaveDePrueba editor(this);
        AgregarConEditor(editor);
    }
    void AModificarExecute() override
    {
        if (!HayFilas())
            return;
        EditorConClaveDePrueba editor(this);
        editor.setProperty("idCliente", QTabla->Valor("idCliente"));
        ModificarConEditor(editor);
    }
    int configuraciones = 0;
    int procesados = 0;
};

class FormBaseABMBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        con().EjecutarGuion(Migraciones::Traducir(EsquemaPrueba, EsPostgres()));
        UsuarioActual.idEmpresa = 1;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        auto a = std::make_unique<ArchivosGuionABM>();
        archivos = a.get();
        ServicioArchivos::Reemplazar(std::move(a));
    }
    void TearDown() override
    {
        delete lista;
        ServicioArchivos::Reemplazar(nullptr);
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }

    int Cliente(const QVariant &nombre, const QVariant &ciudad = QVariant(), qint64 saldo = 0, int idEmpresa = 1)
    {
        return con()
            .Escalar("INSERT INTO PruebaClientes (nombre, ciudad, saldo, alta, idEmpresa)"
                     " VALUES (:n, :c, :s, :a, :e) RETURNING idCliente",
                     {{"n", nombre}, {"c", ciudad}, {"s", saldo}, {"a", QDate(2024, 3, 5)}, {"e", idEmpresa}})
            .toInt();
    }

    ListaClientes &Abrir()
    {
        lista = new ListaClientes;
        lista->SetConexion(&con());
        lista->show();
        return *lista;
    }

    QStringList Nombres() const
    {
        QStringList r;
        for (int f = 0; f < lista->QTabla->CantidadFilas(); ++f)
            r << lista->QTabla->Valor(f, "nombre").toString();
        return r;
    }

    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }

    QPointer<ListaClientes> lista;
    ArchivosGuionABM *archivos = nullptr;
};

} // namespace

TEST_F(FormBaseABMBD, SeConfiguraUnaVezYAbreSinFiltroSoloLaEmpresa)
{
    Cliente("Ana");
    Cliente(QVariant(), "Salta"); // Null name: the neutral filter shows it too
    Cliente("Otra agencia", QVariant(), 0, 2);
    ListaClientes &w = Abrir();
    EXPECT_EQ(w.configuraciones, 1);
    EXPECT_EQ(w.QTabla->CantidadFilas(), 2);
    EXPECT_TRUE(w.GrillaVisible());
    EXPECT_FALSE(w.FiltroVisible());
    EXPECT_TRUE(w.SQLOriginal.contains("__FILTRO_DE_BUSQUEDA__"));
    w.hide();
    w.show();
    EXPECT_EQ(w.configuraciones, 1);
}

TEST_F(FormBaseABMBD, BusquedaConComillasMayusculasYPatronVacio)
{
    Cliente("Juan O'Brien", "Córdoba");
    Cliente("ÁLVAREZ, Marta", "Salta");
    Cliente("Pedro", QVariant());
    Cliente(QVariant(), "Rosario");
    ListaClientes &w = Abrir();

    w.AplicarBusqueda("nombre", "o'brien");
    EXPECT_EQ(Nombres(), QStringList{"Juan O'Brien"});
    EXPECT_EQ(w.PatronBusqueda, "o'brien");
    EXPECT_TRUE(w.FiltroVisible());

    // Case is ignored beyond ASCII on both engines.
    w.AplicarBusqueda("nombre", "  álvarez ");
    EXPECT_EQ(Nombres(), QStringList{"ÁLVAREZ, Marta"});
    EXPECT_EQ(w.PatronBusqueda, "álvarez");

    w.AplicarBusqueda("ciudad", "SAL");
    EXPECT_EQ(Nombres(), QStringList{"ÁLVAREZ, Marta"});
    EXPECT_EQ(w.CampoBusqueda, "ciudad");

    // An empty pattern shows every row again, Nulls included, and hides the icon.
    w.AplicarBusqueda("ciudad", "");
    EXPECT_EQ(w.QTabla->CantidadFilas(), 4);
    EXPECT_FALSE(w.FiltroVisible());

    // A column that is not one of the window's own is refused and changes nothing.
    EXPECT_THROW(w.AplicarBusqueda("nombre) OR (1=1", "x"), ErrorVardelia);
    EXPECT_EQ(w.QTabla->CantidadFilas(), 4);

    // A pattern that finds nothing hides the grid.
    w.AplicarBusqueda("nombre", "zzz");
    EXPECT_TRUE(w.QTabla->Vacio());
    EXPECT_FALSE(w.GrillaVisible());
}

TEST_F(FormBaseABMBD, ElMarcadorDosVecesYEnMinusculas)
{
    Cliente("Ana", "Salta");
    Cliente("Bruno", "Ana María");
    Cliente("Carla", "Jujuy");
    ListaClientes *w = new ListaClientes;
    lista = w;
    w->SetConexion(&con());
    w->QTabla->SetSQL("SELECT idCliente, nombre FROM PruebaClientes WHERE (__filtro_de_busqueda__ OR "
                      "__FILTRO_DE_BUSQUEDA__) AND idEmpresa = :idEmpresa ORDER BY idCliente");
    w->show();
    ASSERT_EQ(w->QTabla->CantidadFilas(), 3);
    w->AplicarBusqueda("nombre", "ana");
    EXPECT_EQ(Nombres(), QStringList{"Ana"});
    EXPECT_FALSE(w->QTabla->SQL().contains("busqueda", Qt::CaseInsensitive));
}

TEST_F(FormBaseABMBD, VentanaDeBusquedaEnGrilla)
{
    Cliente("Ana", "Salta");
    Cliente("Bruno", "Jujuy");
    ListaClientes &w = Abrir();
    w.AplicarBusqueda("nombre", "an");
    int vistas = 0;
    Modal::Enganchar("TFBusquedaEnGrillaABM", [&](QDialog &d) {
        ++vistas;
        auto &b = static_cast<TFBusquedaEnGrillaABM &>(d);
        // Pre-filled with the list's search; that alone does not search.
        EXPECT_EQ(b.MEPatron->text(), "an");
        EXPECT_EQ(b.CampoElegido(), "nombre");
        EXPECT_EQ(b.Campos(), QStringList({"nombre", "ciudad"}));
        EXPECT_EQ(w.procesados, 0);
        // Typing searches at once.
        b.MEPatron->setText("  bru ");
        EXPECT_EQ(Nombres(), QStringList{"Bruno"});
        EXPECT_EQ(w.PatronBusqueda, "bru");
        b.SetCampo("ciudad");
        b.MEPatron->setText("SAL");
        EXPECT_EQ(Nombres(), QStringList{"Ana"});
        EXPECT_EQ(w.CampoBusqueda, "ciudad");
        return int(QDialog::Rejected);
    });
    w.AShowBusqueda->trigger();
    EXPECT_EQ(vistas, 1);

    // Searching on click: typing does nothing until Buscar.
    ParametrosInterfaz.buscarConClic = true;
    Modal::Enganchar("TFBusquedaEnGrillaABM", [&](QDialog &d) {
        ++vistas;
        auto &b = static_cast<TFBusquedaEnGrillaABM &>(d);
        EXPECT_FALSE(b.TBBuscar->isHidden());
        b.MEPatron->setText("");
        EXPECT_EQ(Nombres(), QStringList{"Ana"});
        b.ABuscar->trigger();
        EXPECT_EQ(w.QTabla->CantidadFilas(), 2);
        EXPECT_FALSE(w.FiltroVisible());
        return int(QDialog::Rejected);
    });
    w.AShowBusqueda->trigger();
    EXPECT_EQ(vistas, 2);
}

TEST_F(FormBaseABMBD, AltaYModificacionPorElEditor)
{
    const int idAna = Cliente("Ana");
    Cliente("Bruno");
    Cliente("Carla");
    ListaClientes &w = Abrir();
    w.QTabla->Localizar("nombre", "Bruno");

    // Add: the editor saves and gives OK; the list is refreshed.
    Modal::Enganchar("QDialog", [&](QDialog &) {
        Cliente("Dario");
        return int(QDialog::Accepted);
    });
    w.AAgregar->trigger();
    EXPECT_EQ(w.procesados, 1);
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno", "Carla", "Dario"}));

    // Cancelled: no refresh.
    Modal::Enganchar("QDialog", [&](QDialog &) { return int(QDialog::Rejected); });
    w.AAgregar->trigger();
    EXPECT_EQ(w.procesados, 1);

    // Modify (Ctrl+Enter, Enter or double-click): the row stays current.
    w.QTabla->Localizar("nombre", "Carla");
    Modal::Enganchar("QDialog", [&](QDialog &d) {
        con().Modificar("UPDATE PruebaClientes SET nombre = 'Carla Ruiz' WHERE idCliente = :id",
                        {{"id", d.property("idCliente")}});
        con().Modificar("DELETE FROM PruebaClientes WHERE idCliente = :id", {{"id", idAna}});
        return int(QDialog::Accepted);
    });
    QTest::keyClick(w.DBSG, Qt::Key_Return);
    EXPECT_EQ(w.procesados, 2);
    EXPECT_EQ(Nombres(), QStringList({"Bruno", "Carla Ruiz", "Dario"}));
    EXPECT_EQ(w.QTabla->Valor("nombre").toString(), "Carla Ruiz");
}

// An editor closed without OK after a save it tried and that is not known
// done (its confirmation lost, or refused): the list is read again, on the
// row it was on, and shows what that save stored. Closed without a save
// tried, the list stays as it is.
TEST_F(FormBaseABMBD, UnEditorQueIntentoGrabarReleeLaListaAlCerrarse)
{
    Cliente("Ana");
    Cliente("Bruno");
    ListaClientes &w = Abrir();
    w.QTabla->Localizar("nombre", "Bruno");
    Modal::Enganchar("QDialog", [&](QDialog &d) {
        dynamic_cast<EditorConClaveDePrueba &>(d).Intentar();
        Cliente("Carla"); // what the tried save stored
        return int(QDialog::Rejected);
    });
    w.AAgregar->trigger();
    EXPECT_EQ(w.procesados, 1);
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(w.QTabla->Valor("nombre").toString(), "Bruno");

    w.QTabla->Localizar("nombre", "Ana");
    Modal::Enganchar("QDialog", [&](QDialog &d) {
        dynamic_cast<EditorConClaveDePrueba &>(d).Intentar();
        con().Modificar("UPDATE PruebaClientes SET nombre = 'Ana Paz' WHERE idCliente = :id",
                        {{"id", d.property("idCliente")}});
        return int(QDialog::Rejected);
    });
    w.AModificar->trigger();
    EXPECT_EQ(w.procesados, 2);
    EXPECT_EQ(w.QTabla->Valor("nombre").toString(), "Ana Paz");

    Modal::Enganchar("QDialog", [&](QDialog &) { return int(QDialog::Rejected); });
    w.AModificar->trigger();
    w.AAgregar->trigger();
    EXPECT_EQ(w.procesados, 2) << "closed without a save tried";
}

TEST_F(FormBaseABMBD, EliminarGenerico)
{
    Cliente("Ana");
    const int idBruno = Cliente("Bruno");
    ListaClientes &w = Abrir();
    w.QTabla->Localizar("nombre", "Bruno");

    // "No": nothing happens.
    respuesta = ServicioMensajes::No;
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    w.AEliminarExecute();
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno"}));
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].texto, "¿Confirma que desea eliminar el item seleccionado?");

    // A row referred to elsewhere: the server refuses, the row stays.
    con().Modificar("INSERT INTO PruebaVisitas (idCliente) VALUES (:c)", {{"c", idBruno}});
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    mensajes.clear();
    w.AEliminarExecute();
    ASSERT_EQ(mensajes.size(), 2u);
    const QString prefijo = "No se puede eliminar el item ya que tiene relaciones con otras entidades del sistema.\n\n";
    EXPECT_TRUE(mensajes[1].texto.startsWith(prefijo)) << mensajes[1].texto.toStdString();
    EXPECT_GT(mensajes[1].texto.size(), prefijo.size()) << "the server's text follows";
    EXPECT_EQ(mensajes[1].tipo, ServicioMensajes::Tipo::Advertencia);
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno"}));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaClientes").toInt(), 2);

    // Without the right to delete (asked again on the way to the database).
    con().Modificar("DELETE FROM PruebaVisitas");
    UsuarioActual.permiteBaja = false;
    mensajes.clear();
    w.AEliminarExecute();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaClientes").toInt(), 2);
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_TRUE(mensajes[1].texto.contains("permiso")) << mensajes[1].texto.toStdString();

    // Deleted: the list is refreshed and the success message shown.
    UsuarioActual.permiteBaja = true;
    mensajes.clear();
    w.QTabla->Localizar("nombre", "Bruno");
    w.AEliminarExecute();
    EXPECT_EQ(Nombres(), QStringList{"Ana"});
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[1].texto, "Se eliminó correctamente el Item.");
    EXPECT_EQ(mensajes[1].tipo, ServicioMensajes::Tipo::Informacion);

    // The last one: the grid hides.
    mensajes.clear();
    w.AEliminarExecute();
    EXPECT_TRUE(w.QTabla->Vacio());
    EXPECT_FALSE(w.GrillaVisible());
}

// The delete says what really happened: a row another desk deleted meanwhile
// is not reported as deleted (and the list shows it gone), and a failure
// that is not a foreign key (a lost connection) is not blamed on relations.
TEST_F(FormBaseABMBD, EliminarInformaLoQueDeVerdadPaso)
{
    Cliente("Ana");
    const int idBruno = Cliente("Bruno");
    ListaClientes &w = Abrir();
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    Conexion otra;
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("DELETE FROM PruebaClientes WHERE idCliente = :c", {{"c", idBruno}});
    w.QTabla->Localizar("nombre", "Bruno");
    mensajes.clear();
    w.AEliminarExecute();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[1].texto, ErrorConcurrencia::TextoPorDefecto());
    EXPECT_EQ(mensajes[1].tipo, ServicioMensajes::Tipo::Advertencia);
    EXPECT_EQ(Nombres(), QStringList{"Ana"});

    Conexion cerrada;
    cerrada.Abrir(Perfil(), UsuarioPg());
    cerrada.Cerrar();
    w.SetConexion(&cerrada);
    mensajes.clear();
    w.AEliminarExecute();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_FALSE(mensajes[1].texto.contains("relaciones")) << mensajes[1].texto.toStdString();
    EXPECT_TRUE(mensajes[1].texto.startsWith("No se pudo eliminar el item.")) << mensajes[1].texto.toStdString();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaClientes").toInt(), 1);
    w.SetConexion(&con());
}

// An editor's save refused because another desk changed the record: the
// list behind the editor shows the record as the other desk left it, with
// its row current, while the editor is still open; a save refused for
// another reason, or one that goes through, does not refresh it then.
TEST_F(FormBaseABMBD, GuardadoRechazadoPorOtroPuestoRefrescaLaListaDetrasDelEditor)
{
    Cliente("Ana");
    const int idBruno = Cliente("Bruno", "Salta");
    Cliente("Carla");
    ListaClientes &w = Abrir();
    w.QTabla->Localizar("nombre", "Bruno");
    Conexion otra("otroPuesto");
    otra.Abrir(Perfil(), UsuarioPg());
    // The editor's save: the changed column, with its original value in the
    // condition, in one transaction; what it threw, as the editor shows it.
    const auto guardar = [&](const QString &original, const QString &nuevo) {
        try {
            Transaccion t(con());
            con().ModificarUna("UPDATE PruebaClientes SET nombre = :n WHERE idCliente = :id AND nombre = :o",
                               {{"n", nuevo}, {"id", idBruno}, {"o", original}});
            t.Confirmar();
            return QString();
        } catch (const ErrorVardelia &e) {
            return e.Mensaje();
        }
    };
    Modal::Enganchar("QDialog", [&](QDialog &) {
        const int antes = w.procesados;
        // Refused for another reason (a row it refers to is not there):
        // nothing to show anew.
        EXPECT_THROW(
            {
                Transaccion t(con());
                con().Modificar("INSERT INTO PruebaVisitas (idCliente) VALUES (-5)");
                t.Confirmar();
            },
            ErrorVardelia);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.procesados, antes);
        otra.Modificar("UPDATE PruebaClientes SET nombre = 'Bruno Paz', ciudad = 'Jujuy' WHERE idCliente = :id",
                       {{"id", idBruno}});
        EXPECT_EQ(guardar("Bruno", "Bruno Díaz"), ErrorConcurrencia::TextoPorDefecto());
        QCoreApplication::processEvents();
        EXPECT_EQ(w.procesados, antes + 1);
        EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno Paz", "Carla"}));
        EXPECT_EQ(w.QTabla->Valor("ciudad").toString(), "Jujuy");
        return int(QDialog::Rejected);
    });
    w.AModificarExecute();
    QCoreApplication::processEvents();
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno Paz", "Carla"}));
    EXPECT_EQ(w.QTabla->Valor("idCliente").toInt(), idBruno);

    // Outside an editor of the list, a refusal elsewhere leaves it alone.
    const int procesados = w.procesados;
    EXPECT_FALSE(guardar("Bruno", "Bruno Díaz").isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.procesados, procesados);
}

// F5 on a list whose read fails (its table is not there for a moment,
// renamed from another desk): the list keeps the rows it shows, with the
// same current row, and says so once; once the table is back, the same F5
// reads the rows as they are now.
TEST_F(FormBaseABMBD, UnaLecturaQueFallaConservaLasFilasYLoDiceUnaVez)
{
    Cliente("Ana");
    Cliente("Bruno");
    ListaClientes &w = Abrir();
    w.QTabla->Localizar("nombre", "Bruno");
    Conexion otra("otroPuesto");
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("ALTER TABLE PruebaClientes RENAME TO PruebaClientesAparte");
    mensajes.clear();
    w.AActualizar->trigger();
    ASSERT_EQ(mensajes.size(), 1u) << Textos().join("|").toStdString();
    EXPECT_TRUE(mensajes[0].texto.startsWith("No se pudo")) << mensajes[0].texto.toStdString();
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno"}));
    EXPECT_EQ(w.QTabla->Valor("nombre").toString(), "Bruno");
    EXPECT_TRUE(w.DBSG->isVisible());

    otra.Modificar("ALTER TABLE PruebaClientesAparte RENAME TO PruebaClientes");
    Cliente("Carla");
    mensajes.clear();
    w.AActualizar->trigger();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(w.QTabla->Valor("nombre").toString(), "Bruno");
}

TEST_F(FormBaseABMBD, ListaSinSentenciaDeBorradoNoInformaUnBorrado)
{
    Cliente("Ana");
    ListaClientes &w = Abrir();
    w.qEliminarGenerico.sql = "/*REDEFINIR EN LA SUB CLASE*/";
    w.AEliminarExecute();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaClientes").toInt(), 1);
    EXPECT_FALSE(Textos().contains("Se eliminó correctamente el Item."));
}

TEST_F(FormBaseABMBD, DerechosYModoSoloLectura)
{
    Cliente("Ana");
    UsuarioActual.permiteAlta = true;
    UsuarioActual.permiteModificacion = false;
    UsuarioActual.permiteBaja = false;
    ListaClientes &w = Abrir();
    EXPECT_TRUE(w.AAgregar->isEnabled());
    EXPECT_TRUE(w.TB_Agregar->isEnabled());
    EXPECT_FALSE(w.AModificar->isEnabled());
    EXPECT_FALSE(w.TB_Modificar->isEnabled());
    EXPECT_FALSE(w.AEliminar->isEnabled());

    // Read-only: every refresh and search leaves the three disabled, whatever the rights.
    UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
    SoloLectura = true;
    for (auto paso : std::vector<std::function<void()>>{[&] { w.AActualizarExecute(); },
                                                        [&] { w.AplicarBusqueda("nombre", "a"); },
                                                        [&] { w.AplicarBusqueda("nombre", "zzz"); },
                                                        [&] { w.AProcesarExecute(); }}) {
        paso();
        for (QAction *a : {w.AAgregar, w.AModificar, w.AEliminar})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        for (QToolButton *b : {w.TB_Agregar, w.TB_Modificar, w.TB_Eliminar})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // And the delete path refuses by itself.
    w.AplicarBusqueda("nombre", "");
    w.AEliminarExecute();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PruebaClientes").toInt(), 1);
}

TEST_F(FormBaseABMBD, ListaVaciaNoHaceNadaYEscNoCierra)
{
    ListaClientes &w = Abrir();
    EXPECT_FALSE(w.GrillaVisible());
    EXPECT_EQ(w.PContenedorGrilla->text(), "No se encontraron registros");
    Modal::Enganchar("QDialog", [&](QDialog &) {
        ADD_FAILURE() << "no editor on an empty list";
        return int(QDialog::Rejected);
    });
    w.AModificar->trigger();
    w.AEliminar->trigger();
    w.AExportar->trigger();
    w.AAumentarZoom->trigger();
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(archivos->veces, 0);
    // Modificar and Eliminar stay enabled with rights even on an empty list.
    EXPECT_TRUE(w.TB_Modificar->isEnabled());

    EXPECT_TRUE(w.ACerrrar->shortcut().isEmpty());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FormBaseABMBD, ExportarAExcel)
{
    Cliente("Ana", "Salta", 12345000);
    Cliente("Bruno", QVariant(), -50000);
    ListaClientes &w = Abrir();
    w.OcultarColumna("idCliente");

    // The file names.
    struct Caso {
        const char *elegido;
        const char *escrito;
    };
    for (const Caso &c : {Caso{"datos.XLS", "datos.XLS"}, Caso{"datos", "datos.xls"}, Caso{"datos.txt", "datos.txt.xls"}}) {
        archivos->elegido = QDir(Raiz()).filePath(c.elegido);
        w.AExportarExecute();
        EXPECT_TRUE(QFileInfo::exists(QDir(Raiz()).filePath(c.escrito))) << c.escrito;
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(Raiz()).filePath("datos.txt")));
    EXPECT_EQ(QFileInfo(archivos->propuesto).fileName(), "Listado de clientes");
    EXPECT_EQ(archivos->sufijo, "xls");

    LectorXLS x;
    ASSERT_TRUE(x.Leer(QDir(Raiz()).filePath("datos.xls")));
    EXPECT_EQ(x.Texto(1, 2), "Listado de clientes");
    EXPECT_FALSE(x.Hay(1, 1));
    // Every grid column, the hidden key included, with its title.
    const QStringList titulos{"Código", "Nombre", "Ciudad", "Saldo", "Alta"};
    for (int c = 0; c < titulos.size(); ++c) {
        EXPECT_EQ(x.Texto(c + 1, 4), titulos[c]);
        EXPECT_EQ(x.Celda(c + 1, 4).atributo3, 122) << "borders and centred";
    }
    EXPECT_EQ(x.Celda(1, 5).registro, 3) << "whole numbers as NUMBER";
    EXPECT_DOUBLE_EQ(x.Celda(1, 5).numero, w.QTabla->Valor(0, "idCliente").toDouble());
    EXPECT_EQ(x.Texto(2, 5), "Ana");
    EXPECT_EQ(x.Texto(3, 5), "Salta");
    EXPECT_DOUBLE_EQ(x.Celda(4, 5).numero, 1234.5);
    EXPECT_EQ(x.Texto(5, 5), "05/03/2024");
    EXPECT_EQ(x.Texto(2, 6), "Bruno");
    EXPECT_FALSE(x.Hay(3, 6)) << "Null leaves the cell empty";
    EXPECT_DOUBLE_EQ(x.Celda(4, 6).numero, -5);
    EXPECT_FALSE(x.Hay(1, 7));

    // Cancelled dialog: nothing; a folder that is not there: the warning.
    archivos->elegido.clear();
    w.AExportarExecute();
    EXPECT_TRUE(mensajes.empty());
    archivos->elegido = QDir(Raiz()).filePath("no-existe/datos");
    w.AExportarExecute();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].texto.startsWith("Error al grabar el archivo de Excel. Puede ser que el nombre del "
                                             "archivo ya exista y esté en uso por otra aplicación.\n"));
}

TEST_F(FormBaseABMBD, FuentePreferidaDelUsuarioDeLaEmpresa)
{
    const int empresa = ApoyoShell::EmpresaPlantilla(con());
    const int otra = ApoyoShell::CrearEmpresa(con(), "Otra");
    ApoyoShell::CrearGrupo(con(), 5);
    const int usuario = ApoyoShell::CrearUsuario(con(), empresa, "ana@x.com", "clave", 5);
    const int ajeno = ApoyoShell::CrearUsuario(con(), otra, "otro@x.com", "clave", 5);
    UsuarioActual.idUsuario = usuario;
    UsuarioActual.idEmpresa = empresa;
    ListaClientes &w = Abrir();
    w.DBSG->AumentarZoom();
    w.ASetFontBoldExecute();
    w.ASetZoomExecute();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].texto, "¿ Confirma indicar la fuente actual como preferida ?");
    EXPECT_EQ(mensajes[1].texto, "¡Sus preferencias han sido actualizadas!");
    EXPECT_EQ(con().Escalar("SELECT sizeFontGrids FROM Usuarios WHERE idUsuario = :u", {{"u", usuario}}).toInt(), 10);
    EXPECT_EQ(con().Escalar("SELECT fontBoldGrids FROM Usuarios WHERE idUsuario = :u", {{"u", usuario}}).toInt(), 1);
    EXPECT_TRUE(con().Escalar("SELECT sizeFontGrids FROM Usuarios WHERE idUsuario = :u", {{"u", ajeno}}).isNull());
    EXPECT_EQ(UsuarioActual.sizeFontGrids, 10);
    EXPECT_TRUE(UsuarioActual.fontBoldGrids);

    // A user id of another agency is not touched: the warning, nothing written.
    UsuarioActual.idUsuario = ajeno;
    mensajes.clear();
    w.ASetZoomExecute();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_TRUE(mensajes[1].texto.startsWith("¡No se pudo realizar la operación!\n\n"));
    EXPECT_TRUE(con().Escalar("SELECT sizeFontGrids FROM Usuarios WHERE idUsuario = :u", {{"u", ajeno}}).isNull());
}
