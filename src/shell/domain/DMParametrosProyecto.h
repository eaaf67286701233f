#pragma once
#include "plataforma/Correo.h"
#include "shell/domain/DMParametros.h"

// The rest of the agency's settings (receipts, calculations, options, mail
// account), the print-layout lists and the agency's allowed computers.
//
// The SMTP password is never loaded into the edited row in the clear: the
// stored (sealed) value stays as it is unless a new password is typed
// (SetClaveSMTP), which is sealed on save, or the account is cleared by
// choosing the agency's own channel (LimpiarSMTP).
class TFDMParametrosProyecto : public TFDMParametros
{
    Q_OBJECT
public:
    explicit TFDMParametrosProyecto(QObject *parent = nullptr);
    ~TFDMParametrosProyecto() override;

    QString ContenidoParaLaClave() override;

    Dataset qParametrosProyecto;
    Dataset qOpcionSMTP;
    Dataset qFormatosImpPagosInq, qFormatosImpPagosProp, qFormatosImpGenerica;
    Dataset qControlAccesosEmpresa;
    Dataset qRecaudadoras; // the agency's collecting entities, with -1 "Ninguna"

    void DataModuleCreate(Conexion &c, const ContextoDeTrabajo &ctx) override;

    // Mail channels: 1 relay account of the installation, 2 Outlook, 3 default
    // mail client, 4 the agency's own SMTP account.
    static constexpr int SMTPSistema = 1;
    static constexpr int SMTPPropio = 4;
    // The choice of a channel: 4 clears the agency's account (LimpiarSMTP); the
    // others leave it as it is. The relay account is never copied into the
    // agency's row: the sender reads it when it sends.
    void ElegirOpcionSMTP(int opcion);
    // Port 25, no server, no user, no password.
    void LimpiarSMTP();

    // A new password typed by the user; the empty text keeps the stored one.
    void SetClaveSMTP(const QString &clave);
    // True when the agency has a stored password (and it is being kept).
    bool HayClaveSMTPGuardada() const;
    // The account as edited, for "Probar": the new password when one was
    // typed, otherwise the stored one opened. Throws ErrorVardelia when the
    // stored password cannot be opened.
    CuentaSMTP CuentaSMTPEditada() const;

    // The FTP account of the agency's web space: a new password typed by the
    // user (sealed on save); the empty text keeps the stored one.
    void SetClaveFTP(const QString &clave);
    bool HayClaveFTPGuardada() const;

    // Writes the edited settings: new SMTP and FTP passwords sealed; with
    // comisionFacturable off the billable percentage takes the commission
    // percentage. Must run inside the caller's transaction.
    void GrabarParametrosProyecto();

    // Allowed computers, written at once in their own transaction. Throws
    // ErrorVardelia ("Por favor complete los campos en rojo" for a blank field,
    // the read-only refusal, or the database error); nothing is left pending.
    void AgregarAcceso(const QString &mac, const QString &descripcion);
    // Deletes the current allowed computer.
    void EliminarAccesoActual();

    void CancelarTodo() override;

protected:
    // The settings of this module, in the base module's save.
    void GrabarAdicionales() override { GrabarParametrosProyecto(); }
    QList<Dataset *> DatasetsAdicionales() override { return {&qParametrosProyecto}; }

private:
    // What the save writes itself into the settings' row: the passwords
    // sealed anew (never in a content: the new ones enter it as a digest),
    // and the billable percentage that follows the commission's when the
    // commission is not billed apart. `sellar`: the passwords sealed (for the
    // save; a content leaves them out whatever they hold).
    ValoresDeLaGrabacion valoresDeLaGrabacion(bool sellar) const;
    void abrirFormatos();
    QString m_claveNueva;
    bool m_claveBorrada = false;
    QString m_claveFtpNueva;
};
