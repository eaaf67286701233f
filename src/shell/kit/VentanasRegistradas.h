#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/RegistrosCompartidos.h"
#include "shell/kit/MensajesShell.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Conexion;
class Dataset;
class QWidget;
class QObject;
class TAlquiler;
class TInmueble;
struct TFiltroInmuebles;

// Windows that the main menu, the side bar and the editors open by class name
// through RegistroVentanas, and what their callers rely on. A window that this
// version does not include is not registered, and choosing it says so.
//
// Each subsystem lists its windows' names and the interfaces their callers
// rely on in its own header, <subsystem>/interface/Registro*.h; a window's
// own unit registers it under its class name and implements its interface; callers create it with RegistroVentanas (or
// CrearDialogoRegistrado for modal windows), cast it to the interface, set it
// up, show it modally and free it (list and report windows open through
// TFModuleMain::AbrirVentanaMDI instead).
namespace Ventanas {
// Every name of every subsystem, for checks and for the about window.
const QStringList &Todas();
}

// An entry or detail window set up with a mode letter ("A" new, "M" modify,
// "D" read only) and the record's id. OK after the modal showing means the
// record was saved. Implemented by TFPagoAPropietarioABM, TFReservaDeVentaABM,
// TFVentaABM, TFSolicitudABM, TFEventoAgendaABM, TFFacturaABM, TFAlquilerABM,
// TFInmuebleABM and the other editors.
class IVentanaEdicion
{
public:
    virtual ~IVentanaEdicion() = default;
    virtual void Inicializar(const QString &modo, int id) = 0;
    // After OK: the save had been recorded by an earlier attempt whose answer
    // was lost, as it was or with the change made since applied to it
    // (GrabadaPorUnIntentoAnterior); the editor said so, and its caller says
    // nothing more.
    virtual bool GrabadoAntes() const { return false; }
};

// A registered dialog seen through the interface I its callers rely on,
// created with CrearDialogoRegistrado (which tells the user when this
// version does not include the window) and freed with this object. False
// when the window is not available or does not implement I:
//
//     DialogoRegistrado<ITFAlarmasDeLiquidacion> alarmas(Ventanas::TFAlarmasDeLiquidacion, this);
//     if (!alarmas)
//         return;
//     alarmas->Inicializar(idPropietario, nombre);
//     alarmas.Ejecutar();
template <class I>
class DialogoRegistrado
{
public:
    DialogoRegistrado(const QString &clase, QWidget *padre)
        : m_dialogo(CrearDialogoRegistrado(clase, padre)), m_interfaz(dynamic_cast<I *>(m_dialogo.get()))
    {
    }

    explicit operator bool() const { return m_interfaz != nullptr; }
    I *operator->() const { return m_interfaz; }
    I &operator*() const { return *m_interfaz; }
    QDialog *Dialogo() const { return m_dialogo.get(); }
    // Shows it modally through the UI services (Modal::Ejecutar, which tests
    // script by the window's class name); Rejected when it is not available.
    int Ejecutar() { return m_interfaz ? Modal::Ejecutar(*m_dialogo) : int(QDialog::Rejected); }

private:
    std::unique_ptr<QDialog> m_dialogo;
    I *m_interfaz;
};
