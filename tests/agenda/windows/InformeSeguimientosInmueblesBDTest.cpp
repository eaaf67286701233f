// The property follow-up report opening the property editor from a note:
// the report's progress strip while the editor is built, read-only first,
// then to modify it.
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"
#include "shell/DatosShell.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "agenda/windows/InformesGestion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "properties/windows/InmuebleABM.h"

#include <QAction>
#include <QFrame>
#include <QProgressBar>

namespace {

// A property editor that cannot load its property.
class EditorInmuebleQueFalla : public QDialog, public ITFInmuebleABM
{
public:
    explicit EditorInmuebleQueFalla(QWidget *padre) : QDialog(padre) {}
    void Inicializar(const QString &, int) override { throw ErrorBaseDatos(QStringLiteral("Se perdió la conexión.")); }
    QString GetCodigo() const override { return {}; }
    void PermitirEditarOperaciones(bool) override {}
    void SetSolapa(int) override {}
};

class InformeSeguimientosInmueblesBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        // The property editor works on the program's main connection.
        FijarConexionPrincipal([this] { return &con(); });
        DatosInmueble di;
        di.codigo = "SG10";
        inmueble = Inmueble(Persona("Dueña Seguimiento"), di);
        const int autor = ApoyoShell::CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1);
        con().Modificar("INSERT INTO SeguimientosDeInmueble (idInmueble, fecha, detalle, idEstado, idUsuario, "
                        "idEmpresa) VALUES (:i, :f, 'Revisar la pérdida del baño', 1, :u, :e)",
                        {{"i", inmueble}, {"f", QDate(2024, 5, 2)}, {"u", autor}, {"e", idEmpresa}});
        informe = std::make_unique<TFInformeSeguimientosInmuebles>();
        informe->SetConexion(&con());
        informe->show();
        QObject::connect(informe->gProgresoInforme, &QProgressBar::valueChanged, informe.get(), [this](int v) {
            pasos << v;
            visibles << informe->PProcesando->isVisible();
        });
    }
    void TearDown() override
    {
        informe.reset();
        FijarConexionPrincipal({});
        ConServiciosGrabados<BaseProyectoBD>::TearDown();
    }
    int inmueble = 0;
    std::unique_ptr<TFInformeSeguimientosInmuebles> informe;
    QList<int> pasos;
    QList<bool> visibles;
};

} // namespace

// "Ver detalles del inmueble": four steps while the editor is built, the
// strip gone when it shows; its "Modificar" opens the same property to
// modify, with the four steps again.
TEST_F(InformeSeguimientosInmueblesBD, ProgresoMientrasAbreElEditor)
{
    ASSERT_EQ(informe->qInforme->CantidadFilas(), 1);
    EXPECT_TRUE(informe->PProcesando->isHidden());
    QStringList abiertos;
    Modal::Enganchar("TFInmuebleABM", [&](QDialog &d) {
        auto &editor = dynamic_cast<TFInmuebleABM &>(d);
        EXPECT_TRUE(informe->PProcesando->isHidden());
        EXPECT_EQ(editor.GetIdInmueble(), inmueble);
        abiertos << editor.Modo();
        return abiertos.size() == 1 ? int(ResultadoModal::Reintentar) : int(QDialog::Rejected);
    });
    informe->AVerInmueble->trigger();
    EXPECT_EQ(abiertos, (QStringList{"D", "M"}));
    EXPECT_EQ(pasos, (QList<int>{25, 50, 75, 100, 0, 25, 50, 75, 100, 0}));
    EXPECT_EQ(visibles, (QList<bool>{true, true, true, true, false, true, true, true, true, false}));
    EXPECT_TRUE(informe->PProcesando->isHidden());
}

// An editor that fails while it is set up leaves no strip behind.
TEST_F(InformeSeguimientosInmueblesBD, ErrorAlAbrirElEditor)
{
    RegistroVentanas::RegistrarClase<EditorInmuebleQueFalla>(QString::fromLatin1(Ventanas::TFInmuebleABM));
    EXPECT_THROW(informe->AVerInmuebleExecute(), ErrorVardelia);
    EXPECT_EQ(pasos, (QList<int>{25, 0}));
    EXPECT_TRUE(informe->PProcesando->isHidden());
}
