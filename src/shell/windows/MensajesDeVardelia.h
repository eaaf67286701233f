#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"

class Conexion;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class DatasetModelo;

// Name under which the maker-messages window is registered.
inline constexpr const char *NombreTFMensajesDeVardelia = "TFMensajesDeVardelia";

// The active messages of the maker that reach an agency: addressed to it or
// to every agency (-1), and not among the ones it does not receive.
int ContarMensajesVardelia(Conexion &c, int idEmpresa);

// The support mail to the maker (the mail window in its support mode, owned
// by `duenio`). True when the user sent it.
// Without the support address (setting MailsSoporteVardelia) it says so and
// opens nothing.
bool EnviarMailSoporteVardelia(QWidget *duenio, const QString &titulo = QStringLiteral("Contacto con Vardelia"));
// True when the installation gives the support's address; else says so.
bool HayMailSoporteVardelia();

// Opens an address of a message or of a video guide; when it cannot be
// opened, tells the user where to look instead. False in that case.
bool AbrirLinkRelacionado(const QString &link);
// "No fue posible acceder al link relacionado, ..." with the maker's web site.
QString TextoLinkNoDisponible();

// The list of the maker's messages for the current agency, with the detail
// of the clicked one and the ways to contact the maker.
class TFMensajesDeVardelia : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFMensajesDeVardelia(QWidget *parent = nullptr);

    // The connection to read from (the main one when not given).
    void SetConexion(Conexion *c) { m_conexion = c; }
    // Loads the messages of the current agency.
    void Inicializar();
    // Shows the detail panel of a row of qMensajes.
    void MostrarDetalle(int fila);
    void OcultarDetalle();

    // Calculated DescCorta: the first 68 characters and " ..." (always).
    static QString DescripcionCorta(const QVariant &descripcion);

    Dataset qMensajes;
    QLabel *LHayMensajes = nullptr;    // "Usted tiene mensajes de Vardelia"
    QLabel *LSinMensajes = nullptr;    // "No se registran mensajes"
    QTableView *DBGMensajes = nullptr;
    DatasetModelo *Modelo = nullptr;
    QFrame *PDetalle = nullptr;
    QLabel *LTituloDetalle = nullptr;
    QLabel *LDescripcion = nullptr;
    QLabel *LLinkTitulo = nullptr;
    QLabel *LLink = nullptr;
    QPushButton *BContactar = nullptr;  // "Contactarse con Vardelia"
    QPushButton *BWhatsApp = nullptr;   // "Enviar WhatsApp"

    void ContactarExecute();
    void WhatsAppExecute();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    Conexion *m_conexion = nullptr;
    QString m_linkActual;
};
