// Every list, report and cash window that exports is named: its name titles
// the spreadsheet it writes and is the file name the save dialog proposes.
#include "apoyo/ServiciosGrabados.h"
#include "owners/DatosPropietarios.h"
#include "shell/SesionEnMenu.h"

#include "FrameWork/LectorXLS.h"
#include "FrameWork/windows/FormBaseABM.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "FrameWork/windows/LibroCaja.h"
#include "plataforma/Dataset.h"
#include "shell/kit/VentanasRegistradas.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>

#include <memory>

namespace {

using NombresDeListadosBD = ConServiciosGrabados<BasePropietariosBD>;

bool Exporta(QWidget *w)
{
    return qobject_cast<TFFormBaseInforme *>(w) || qobject_cast<TFFormBaseABM *>(w) || qobject_cast<TFLibroCaja *>(w);
}

} // namespace

// Each such window the menu opens has a name of its own, never the bare
// "Listado de " every list starts with; the reports of the table carry
// their own words, and "Listado de deuda por alquiler" exports under its
// name: the spreadsheet's title and the proposed file name.
TEST_F(NombresDeListadosBD, CadaListadoExportaConSuNombre)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    const QHash<QString, QString> nombres = {
        {"TFDeudaPorAlquiler", "Listado de deudas por alquiler"},
        {"TFDeudasDeConsorcios", "Listado de deudas por consorcio"},
        {"TFDetallePagosConsorcios", "Detalle de pagos de consorcios"},
        {"TFInquilinosPorPropietario", "Lista de Inquilinos por Propietario"},
        {"TFDepositosDeAlquiler", "Listado de depósitos a devolver por alquiler"},
        {"TFInformeConceptosProgramados", "Listado de conceptos programados"},
        {"TFInformeAlarmasAlquiler", "Listado de alarmas de alquiler activas"},
        {"TFAlquileres", "Listado de alquileres"},
    };
    QStringList sinNombre, vistas;
    for (const QString &clase : RegistroVentanas::Nombres()) {
        {
            std::unique_ptr<QWidget> w(RegistroVentanas::Crear(clase, &menu));
            if (!Exporta(w.get()))
                continue;
        }
        auto *ventana = qobject_cast<TFFormBaseMDI *>(menu.AbrirVentanaMDI(clase));
        QCoreApplication::processEvents();
        if (!ventana)
            continue;
        vistas << clase;
        const QString nombre = ventana->GetNombreListado();
        if (nombre.trimmed().isEmpty() || nombre == "Listado de ")
            sinNombre << clase + ": \"" + nombre + "\"";
        if (nombres.contains(clase))
            EXPECT_EQ(nombre, nombres.value(clase)) << clase.toStdString();
        if (clase == "TFDeudaPorAlquiler") {
            auto *informe = static_cast<TFFormBaseInforme *>(ventana);
            auto archivos = std::make_unique<ArchivosGuion>();
            ArchivosGuion *guion = archivos.get();
            guion->elegido = QDir(Raiz()).filePath("deudas");
            ServicioArchivos::Reemplazar(std::move(archivos));
            informe->AExportarExecute();
            EXPECT_EQ(QFileInfo(guion->propuesto).fileName(), "Listado de deudas por alquiler");
            LectorXLS xls;
            ASSERT_TRUE(xls.Leer(QDir(Raiz()).filePath("deudas.xls")));
            EXPECT_EQ(xls.Texto(1, 1), "Listado de deudas por alquiler");
            ServicioArchivos::Reemplazar(nullptr);
        }
        if (auto *sub = qobject_cast<QMdiSubWindow *>(ventana->parentWidget()))
            sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        EXPECT_TRUE(vistas.contains(it.key())) << it.key().toStdString();
    EXPECT_TRUE(sinNombre.isEmpty()) << sinNombre.join('\n').toStdString();
}
