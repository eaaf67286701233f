#pragma once
#include "plataforma/Correo.h"
#include "shell/domain/CuentasCorreo.h"
#include "shell/kit/SendMail.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Conexion;
class EjecucionMasiva;

// The files a settlement leaves under the data folder: the payment coupon of
// an owner ("Recibos/ReciboUF_" + owner + "_" + month + " de " + year + "_" +
// consortium + ".pdf") and the complete settlement ("LiquidacionesCO/
// Liquidacion_" + month + " de " + year + "_" + consortium + ".pdf"), names
// cleaned of what a file system refuses; the folder is created when missing.
QString ArchivoCuponConsorcio(const QString &propietario, int mes, int anio, const QString &consorcio);
QString ArchivoLiquidacionConsorcio(int mes, int anio, const QString &consorcio);

// The mail of a coupon (`cupon`) or of the complete settlement to an owner.
QString AsuntoMailLiquidacion(bool cupon, int mes, int anio, const QString &consorcio);
QStringList CuerpoMailLiquidacion(bool cupon, const QString &propietario, const QString &consorcio, int mes, int anio);

// The complete settlement mailed to every owner that has an address: one mail
// per owner, greeted by name, with the settlement attached, sent through the
// agency's own SMTP account one after the other (each on a worker, the
// window's event loop running) and logged once the server accepted it.
// Owners without an address and mails the server did not accept are listed
// at the end; nothing is counted as sent that the server did not accept.
class EnvioLiquidacionMasivo : public QObject
{
    Q_OBJECT
public:
    struct Destino {
        QString propietario;
        QString email;
    };
    EnvioLiquidacionMasivo(QList<Destino> destinos, QString adjunto, int mes, int anio, QString consorcio,
                           Conexion *conexion, QObject *parent = nullptr);
    ~EnvioLiquidacionMasivo() override;

    void SetOpcionesCorreo(const OpcionesCorreo &opciones) { m_opciones = opciones; }
    // False, with the reason in Error(), when the user may not send mail
    // (Derechos::PuedeEnviarMail) or the agency's account is not set.
    bool Iniciar();
    void Cancelar();
    bool EnCurso() const;
    QString Error() const { return m_error; }
    int Cantidad() const { return int(m_destinos.size()); }
    int Enviados() const { return m_enviados; }
    QStringList Faltantes() const { return m_faltantes; }
    // What the user is shown at the end.
    QStringList LineasFinales(bool cancelada) const;
    // Every owner was sent the settlement and every mail was recorded: the
    // end is told as information; anything else in the error window.
    bool TodoEnviado(bool cancelada) const
    {
        return !cancelada && m_faltantes.isEmpty() && m_enviados == Cantidad();
    }

signals:
    void Avance(int hechos, int total);
    void Terminado(bool cancelada);

private:
    std::function<void()> paso(int indice);
    void continuar(int indice);

    QList<Destino> m_destinos;
    QString m_adjunto;
    int m_mes = 0;
    int m_anio = 0;
    QString m_consorcio;
    Conexion *m_conexion = nullptr;
    OpcionesCorreo m_opciones;
    CuentaCorreo m_cuenta;
    EjecucionMasiva *m_ejecucion = nullptr;
    MailEnCurso m_envio;
    QString m_error;
    int m_enviados = 0;
    QStringList m_faltantes;
};
