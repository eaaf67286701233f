/*
 * Builds the box once, with empty labels, and fills them from the session, the database and the
 * launcher's settings every time it is shown. Mouse releases take two paths: those on the two link
 * labels are caught by the event filter and start their action, while a left release that reaches
 * the dialog itself closes it.
 */
#include "shell/windows/AcercaDe.h"

#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Migraciones.h"
#include "plataforma/VersionPrograma.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/MensajesDeVardelia.h"
#include "shell/kit/MensajesShell.h"
#include "shell/interface/RegistroShell.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

TFAcercaDe::TFAcercaDe(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de Vardelia"));
    resize(440, 300);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(18, 14, 18, 14);
    auto *titulo = new QLabel(QStringLiteral("Vardelia - Software para Inmobiliarias"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    l->addWidget(titulo);
    // Each call adds its label to the layout at once, so the order of the calls is the order on
    // screen. Plain text keeps a server name or a stored version from being read as markup.
    auto etiqueta = [&](const char *nombre) {
        auto *e = new QLabel(this);
        e->setObjectName(QLatin1String(nombre));
        e->setTextFormat(Qt::PlainText);
        l->addWidget(e);
        return e;
    };
    LServidor = etiqueta("LServidor");
    LVersionBD = etiqueta("LVersionBD");
    LVersionExe = etiqueta("LVersionExe");
    LMac = etiqueta("LMac");
    LCompilacion = etiqueta("LCompilacion");
    l->addSpacing(8);
    LWeb = etiqueta("LWeb");
    LMail = etiqueta("LMail");
    for (QLabel *enlace : {LWeb, LMail}) {
        enlace->setCursor(Qt::PointingHandCursor);
        enlace->setStyleSheet(QStringLiteral("color: #1565c0; text-decoration: underline;"));
        // A QLabel has no click signal, so the dialog watches the mouse events of both labels in
        // eventFilter.
        enlace->installEventFilter(this);
    }
    l->addStretch(1);
    // The box is a plain window: it applies the skin itself.
    AplicarSkin(this);
}

QString TFAcercaDe::VersionDeLaBase()
{
    Conexion *c = ConexionPrincipal();
    try {
        // No connection, a closed one, a version of zero or less and an exception all end in the
        // same text below.
        if (c && c->Conectada()) {
            const int version = Migraciones::VersionActual(*c);
            if (version > 0)
                return QString::number(version);
        }
    } catch (const std::exception &) {
        // A database that cannot be asked shows as not detected.
    }
    return QStringLiteral("No detectada");
}

// The compiler pads a one-digit day with a second space, which simplified() removes: "Jan  5 2024"
// becomes "Jan 5 2024" and is shown as 05/01/2024. If the text cannot be parsed it is shown raw.
// The date is that of compiling this source file, so a build that reuses its object keeps the
// earlier date.
QString TFAcercaDe::TextoCompilacion()
{
    // __DATE__ is "Mmm dd yyyy" in English whatever the machine's language.
    const QDate fecha = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return QStringLiteral("Compilación: ")
           + (fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString::fromLatin1(__DATE__));
}

QString TFAcercaDe::VersionEjecutable()
{
    // An updater that installs the program records the version it installed
    // in "Launcher.ini"; without one (or once a forced update cleared it to
    // "0.0.0.0") the program tells its own.
    const QString instalada =
        LeerIniLauncher(QStringLiteral("Launcher"), QStringLiteral("Version"), QStringLiteral("0.0.0.0")).trimmed();
    if (instalada.isEmpty() || instalada == QLatin1String("0.0.0.0"))
        return VersionDelPrograma();
    return instalada;
}

void TFAcercaDe::CargarDatos()
{
    LServidor->setText(QStringLiteral("Servidor: ") + ConexionActual);
    // The installed version when an update recorded one; else the version
    // of the schema the program itself keeps the database at.
    QString version = ParametrosEmpresa.versionInstalada.trimmed();
    // The recorded text can itself be "No detectada", which counts as no record, so the database
    // is asked in that case too.
    if (version.isEmpty() || version == QLatin1String("No detectada"))
        version = VersionDeLaBase();
    LVersionBD->setText(QStringLiteral("Versión Base de datos: ") + version);
    LVersionExe->setText(QStringLiteral("Versión ejecutable: ") + VersionEjecutable());
    LMac->setText(ObtenerDireccionMAC());
    LCompilacion->setText(TextoCompilacion());
    const QString web = WebVardelia();
    LWeb->setText(web.isEmpty() ? QStringLiteral("Web de Vardelia") : web);
    const QString mails = PaginasVardelia::MailsSoporte();
    // Only the first address of the semicolon-separated list is shown: "uno; dos" gives "uno".
    LMail->setText(mails.isEmpty() ? QStringLiteral("Contactarse con Vardelia") : mails.section(';', 0, 0).trimmed());
}

void TFAcercaDe::showEvent(QShowEvent *e)
{
    // Filled before the base class handles the event, so the texts are already current when the
    // box appears.
    CargarDatos();
    QDialog::showEvent(e);
}

void TFAcercaDe::WebClick()
{
    AbrirPaginaVardelia(WebVardelia());
}

void TFAcercaDe::MailClick()
{
    // The thanks appear only when the call reports success. Without a current agency the address
    // is left blank rather than read through a null pointer.
    if (EnviarMailSoporteVardelia(this))
        MostrarInformacion("¡Gracias por contactarnos!\nA la brevedad le enviaremos una respuesta al mail : "
                           + (EmpresaActual ? EmpresaActual->email : QString()));
}

void TFAcercaDe::mouseReleaseEvent(QMouseEvent *e)
{
    QDialog::mouseReleaseEvent(e);
    // Closing goes through reject(), so the dialog's result is Rejected; other buttons leave it
    // open.
    if (e->button() == Qt::LeftButton)
        reject();
}

bool TFAcercaDe::eventFilter(QObject *objeto, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && (objeto == LWeb || objeto == LMail)) {
        if (objeto == LWeb)
            WebClick();
        else
            MailClick();
        // Consuming the release keeps it from travelling on to the dialog, where mouseReleaseEvent
        // would close the box after the link was used.
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}
