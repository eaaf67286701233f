#pragma once
#include "plataforma/Correo.h"
#include "rentals/engine/EjecucionMasiva.h"
#include "shell/kit/SendMail.h"
#include "shell/domain/CuentasCorreo.h"
#include "shell/interface/RegistroShell.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Conexion;
struct TEmpresa;

// The mass notices of the contract list: a debt notice to every tenant in
// debt, or an expiry notice to every listed tenant, by mail or by WhatsApp.
enum class TipoAviso { DeudaPorMail, DeudaPorWhatsApp, VencimientoPorMail, VencimientoPorWhatsApp };

// One tenant to notify, as the list shows the contract.
struct DestinoAviso {
    int idAlquiler = 0;
    int idInquilino = 0;
    QString inquilino;   // the tenant's name
    QString mail;        // the tenant's mail address
    QString descripcion; // DescripcionInterna
    QString fechaFin;    // DisplayFechaFinContrato
    QString deuda;       // the debt as shown (debt notices that state it), empty otherwise
};

bool EsAvisoPorMail(TipoAviso tipo);
// The question asked before the run.
QString PreguntaAviso(TipoAviso tipo);
// Subject (mails) and lines of one notice.
QString AsuntoAviso(TipoAviso tipo, const TEmpresa &empresa);
QStringList LineasAviso(TipoAviso tipo, const DestinoAviso &destino, const TEmpresa &empresa);

class AvisosMasivos;

// Whether the user may send the notices of that kind: "Enviar Mail" or
// "Enviar WhatsApp" (Derechos::PuedeEnviarMail, PuedeEnviarWhatsApp). The
// run asks it when it starts; the windows' actions are enabled by it.
bool PuedeEnviarAvisos(TipoAviso tipo);
// What a window asks before a run of notices: the right to modify contracts
// and the right to send them (each refused with its message) and the
// confirmation. True to go on.
bool ConfirmarAvisosMasivos(TipoAviso tipo);
// Starts a run for a window (owned by `padre`): says so when no tenant is to
// be notified, shows the reason when it cannot start; nullptr then.
AvisosMasivos *IniciarAvisosMasivos(TipoAviso tipo, const QList<DestinoAviso> &destinos, Conexion *conexion,
                                    QObject *padre);
// The end of a run as the user sees it: the collected lines in the message
// window, else the final message.
void MostrarFinDeAvisos(const AvisosMasivos &avisos, bool cancelada);

// A run of notices: one message per tenant, in list order, one per turn of
// the event loop (EjecucionMasiva). Mails go through the agency's own SMTP
// account whatever mail channel the agency uses otherwise: each is prepared
// with TFSendMail on the main thread, sent on a worker and logged in
// EnviosDeMails on the main thread once the server accepted it, so a
// cancelled run has logged exactly the mails that went out. WhatsApp notices
// are opened in WhatsApp Web (TFSendWhatsApp), where the user sends them.
// Tenants without address or mobile, and mails that failed, are collected
// and the run goes on.
class AvisosMasivos : public QObject
{
    Q_OBJECT
public:
    AvisosMasivos(TipoAviso tipo, QList<DestinoAviso> destinos, Conexion *conexion, QObject *parent = nullptr);
    ~AvisosMasivos() override;

    // Limits and certificate checks of the SMTP exchanges (tests shorten them).
    void SetOpcionesCorreo(const OpcionesCorreo &opciones) { m_opciones = opciones; }

    // Checks what the run needs (the right to send its kind of notice; for
    // mails, the agency's SMTP account) and starts it. False, with the reason
    // in Error(), when it cannot start.
    bool Iniciar();
    void Cancelar();
    bool EnCurso() const;
    QString Error() const { return m_error; }
    EjecucionMasiva *Ejecucion() const { return m_ejecucion; }

    int Cantidad() const { return int(m_destinos.size()); }
    // Notices sent (mails accepted by the server) or opened (WhatsApp).
    int Enviados() const { return m_enviados; }
    // The collected lines: tenants without address or mobile, failed sends.
    QStringList Faltantes() const { return m_faltantes; }
    // The lines shown at the end of the run (the collected ones); empty when
    // there are none, and then MensajeFinal is shown instead.
    QStringList LineasFinales(bool cancelada) const;
    QString MensajeFinal(bool cancelada) const;

signals:
    void Avance(int hechos, int total);
    void Terminado(bool cancelada);

private:
    EjecucionMasiva::TrabajoEnHilo paso(int indice);
    void continuar(int indice);
    EjecucionMasiva::TrabajoEnHilo pasoMail(const DestinoAviso &d);
    void pasoWhatsApp(const DestinoAviso &d);

    TipoAviso m_tipo;
    QList<DestinoAviso> m_destinos;
    Conexion *m_conexion = nullptr;
    OpcionesCorreo m_opciones;
    CuentaCorreo m_cuenta;
    EjecucionMasiva *m_ejecucion = nullptr;
    QString m_error;
    int m_enviados = 0;
    QStringList m_faltantes;
    // The mail of the item in progress.
    MailEnCurso m_envio;
};
