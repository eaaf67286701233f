#pragma once
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Every message box, question and modal window of the system goes through
// these services, so that tests can script the answers.
class ServicioMensajes
{
public:
    enum class Tipo { Informacion, Advertencia, Error, Pregunta };
    enum Respuesta { Si = 6, No = 7, Aceptar = 1, Cancelar = 2 };
    virtual ~ServicioMensajes() = default;
    // Shows the text; for a question returns Si or No, otherwise Aceptar.
    virtual int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) = 0;

    // The service in use (message boxes unless a test replaced it).
    static ServicioMensajes &Actual();
    // Replaces the service (takes ownership); nullptr restores the default.
    static void Reemplazar(std::unique_ptr<ServicioMensajes> servicio);
};

void MostrarInformacion(const QString &texto, const QString &titulo = QStringLiteral("Información"));
void MostrarAdvertencia(const QString &texto, const QString &titulo = QStringLiteral("Atención"));
void MostrarError(const QString &texto, const QString &titulo = QStringLiteral("Error"));
bool Preguntar(const QString &texto, const QString &titulo = QStringLiteral("Confirmación"));

// Runs a dialog modally. Tests hook a dialog class by its class name (the
// QObject class name) to fill it and give the result without showing it.
namespace Modal {
using Gancho = std::function<int(QDialog &)>;
int Ejecutar(QDialog &dialogo);
void Enganchar(const QString &nombreClase, Gancho gancho);
void Desenganchar(const QString &nombreClase);
void DesengancharTodo();
}

// Windows are created by class name, so that code can name windows that are
// added later. A window not registered yet is reported as not available.
namespace RegistroVentanas {
using Fabrica = std::function<QWidget *(QWidget *padre)>;
void Registrar(const QString &nombreClase, Fabrica fabrica);
bool Existe(const QString &nombreClase);
// nullptr when the class is not registered.
QWidget *Crear(const QString &nombreClase, QWidget *padre);
void Quitar(const QString &nombreClase);
}
