#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "shell/kit/VentanasRegistradas.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QString>
#include <QStringList>

class Conexion;
class QLabel;
class QMenu;
class TAlquiler;
class TDBSortGrid;
struct TEmpresa;

// The debt notice to one guarantor: WhatsApp lines, or the mail's body.
QStringList LineasAvisoGarante(bool porWhatsApp, const QString &garante, const QString &inquilino,
                               const QString &deuda, const QString &inmueble, const TEmpresa &empresa);
QString AsuntoAvisoGarante(const QString &inquilino, const TEmpresa &empresa);

// "Enviar deuda a garantes": the guarantors of one contract; each can be sent
// the tenant's debt by mail or WhatsApp. "a todos los garantes" opens one
// mail per guarantor with an address, so no guarantor sees another's address.
// The mail actions follow the main menu's "Enviar Mail", the WhatsApp one
// "Enviar WhatsApp".
class TFGarantesDeAlquiler : public TFDialogoBaseMDI, public ITFGarantesDeAlquiler
{
    Q_OBJECT
public:
    explicit TFGarantesDeAlquiler(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // --- ITFGarantesDeAlquiler
    void Inicializar(TAlquiler &alquiler, const QString &deuda) override;

    Dataset qGarantias;
    QLabel *LDeuda = nullptr;
    QLabel *PSinGarantias = nullptr; // "Sin garantías definidas"
    TDBSortGrid *DBSGGarantias = nullptr;
    QMenu *PMGarantias = nullptr;
    QAction *AVerDetalles = nullptr;
    QAction *AEnviarDeudaWhatsApp = nullptr;
    QAction *AEnviarDeudaMail = nullptr;
    QAction *AEnviarMailMasivo = nullptr;

public slots:
    void AVerDetallesExecute();
    void AEnviarDeudaWhatsAppExecute();
    void AEnviarDeudaMailExecute();
    void AEnviarMailMasivoExecute();

private:
    bool hayFila() const;
    // The mail window for the guarantor of row `fila`, shown modally.
    void enviarMail(int fila);
    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    QString m_deuda;
};
