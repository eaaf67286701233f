/*
 * Puts message boxes, questions, modal dialogs and window creation behind replaceable entry
 * points. Three function-local statics hold the shared state: the message service in use, the
 * dialog hooks and the window factories, the last two keyed by class name. The free functions ask
 * the current service, and its default form shows Qt boxes, sending the question box through
 * Modal::Ejecutar so that a hook can answer it. Nothing here takes a lock, and the default service
 * needs a running QApplication.
 */
#include "plataforma/ServiciosUI.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMessageBox>

namespace {

class MensajesConCajas : public ServicioMensajes
{
public:
    int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
    {
        QWidget *padre = QApplication::activeWindow();
        switch (tipo) {
        case Tipo::Informacion:
            QMessageBox::information(padre, titulo, texto);
            return Aceptar;
        case Tipo::Advertencia:
            QMessageBox::warning(padre, titulo, texto);
            return Aceptar;
        case Tipo::Error:
            QMessageBox::critical(padre, titulo, texto);
            return Aceptar;
        // The box is built by hand so that its buttons read in Spanish and No is the default:
        // pressing Enter does not confirm. It runs under the class name "QMessageBox", so a hook
        // with that name answers it; the static calls above do not pass through the hooks.
        case Tipo::Pregunta: {
            QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, padre);
            caja.setButtonText(QMessageBox::Yes, "Sí");
            caja.setButtonText(QMessageBox::No, "No");
            caja.setDefaultButton(QMessageBox::No);
            return Modal::Ejecutar(caja) == QMessageBox::Yes ? Si : No;
        }
        }
        return Aceptar;
    }
};

// Built on first use, so it is ready even for callers that run during static initialisation.
std::unique_ptr<ServicioMensajes> &servicio()
{
    static std::unique_ptr<ServicioMensajes> s = std::make_unique<MensajesConCajas>();
    return s;
}

QHash<QString, Modal::Gancho> &ganchos()
{
    static QHash<QString, Modal::Gancho> g;
    return g;
}

QHash<QString, RegistroVentanas::Fabrica> &fabricas()
{
    static QHash<QString, RegistroVentanas::Fabrica> f;
    return f;
}
}

ServicioMensajes &ServicioMensajes::Actual()
{
    return *servicio();
}

// The assignment destroys the previous service, so a reference obtained earlier from Actual must
// not be used after this call.
void ServicioMensajes::Reemplazar(std::unique_ptr<ServicioMensajes> nuevo)
{
    servicio() = nuevo ? std::move(nuevo) : std::make_unique<MensajesConCajas>();
}

void MostrarInformacion(const QString &texto, const QString &titulo)
{
    ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Informacion, texto, titulo);
}

void MostrarAdvertencia(const QString &texto, const QString &titulo)
{
    ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Advertencia, texto, titulo);
}

void MostrarError(const QString &texto, const QString &titulo)
{
    ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Error, texto, titulo);
}

bool Preguntar(const QString &texto, const QString &titulo)
{
    return ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Pregunta, texto, titulo)
           == ServicioMensajes::Si;
}

namespace Modal {
int Ejecutar(QDialog &dialogo)
{
    // The name comes from the meta-object, so a dialog class without Q_OBJECT is looked up under
    // its nearest base that has it.
    const QString clase = QString::fromLatin1(dialogo.metaObject()->className());
    auto it = ganchos().find(clase);
    if (it != ganchos().end()) {
        const int r = it.value()(dialogo);
        // Keeps dialogo.result() equal to the returned value, as exec would have left it.
        dialogo.setResult(r);
        return r;
    }
    return dialogo.exec();
}

void Enganchar(const QString &nombreClase, Gancho gancho) { ganchos().insert(nombreClase, std::move(gancho)); }
void Desenganchar(const QString &nombreClase) { ganchos().remove(nombreClase); }
void DesengancharTodo() { ganchos().clear(); }
}

namespace RegistroVentanas {
// Registering a name again replaces its earlier factory.
void Registrar(const QString &nombreClase, Fabrica fabrica) { fabricas().insert(nombreClase, std::move(fabrica)); }
bool Existe(const QString &nombreClase) { return fabricas().contains(nombreClase); }
QWidget *Crear(const QString &nombreClase, QWidget *padre)
{
    auto it = fabricas().find(nombreClase);
    return it == fabricas().end() ? nullptr : it.value()(padre);
}
void Quitar(const QString &nombreClase) { fabricas().remove(nombreClase); }
}
