/*
 * Builds a modal notice and turns the user's choice into two results: the dialog code and
 * m_esperar. The reading button accepts with the flag false; the waiting button rejects with it
 * true. Escape also rejects but leaves the flag as it was, so the dialog code alone does not tell
 * that the user chose to wait: EligioEsperar() does. The link opens a page and leaves the notice
 * open.
 */
#include "shell/kit/AvisoMantenimientoServer.h"

#include "shell/kit/MensajesShell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFAvisoMantenimientoServer::TFAvisoMantenimientoServer(QWidget *parent) : QDialog(parent)
{
    setObjectName("FAvisoMantenimientoServer");
    setWindowTitle("Aviso Importante");
    setModal(true);
    setMinimumWidth(560);
    // The class name as selector keeps the white background from cascading to the child widgets.
    setStyleSheet("TFAvisoMantenimientoServer { background: white; }");

    auto *raiz = new QVBoxLayout(this);
    // No side margins, so that the banner spans the full width; the rows below bring back 16
    // pixels through their own padding or margins.
    raiz->setContentsMargins(0, 0, 0, 12);
    raiz->setSpacing(10);

    auto *banner = new QLabel("¡Aviso Importante!", this);
    banner->setObjectName("PBanner");
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(44);
    banner->setStyleSheet("background: #c62828; color: white; font-size: 16pt; font-weight: bold;");
    raiz->addWidget(banner);

    auto *titulo = new QLabel("Realizando trabajos de emergencia en el servidor de datos principal", this);
    titulo->setObjectName("LTitulo");
    titulo->setWordWrap(true);
    titulo->setStyleSheet("font-weight: bold; font-size: 11pt; padding: 0 16px;");
    raiz->addWidget(titulo);

    const QStringList lineas = {
        "Estimado usuari@, ",
        "Le informamos que estamos solucionando un problema registrado en el servidor de datos principal.  ",
        "Por el momento sólo le podemos brindar acceso de lectura a sus datos. Reintente en 15 minutos. ",
        "En la brevedad el servicio será restablecido y podrá trabajar normalmente.",
        "Esperamos sepan disculpar las molestias ocasionadas.",
    };
    auto *texto = new QLabel(lineas.join("\n"), this);
    texto->setObjectName("LTexto");
    texto->setWordWrap(true);
    texto->setStyleSheet("padding: 0 16px;");
    raiz->addWidget(texto);

    auto *link = new QLabel("<a href=\"#\">ver detalles del problema</a>", this);
    link->setObjectName("LAyudaPersonas");
    link->setStyleSheet("padding: 0 16px;");
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A QLabel does not open links by itself unless told to, so the click arrives here and the
    // handler chooses the page; the href is not used.
    connect(link, &QLabel::linkActivated, this, [this] { LAyudaPersonasClick(); });
    raiz->addWidget(link);

    auto *botones = new QHBoxLayout;
    botones->setContentsMargins(16, 6, 16, 0);
    m_botonLectura = new QPushButton("Entendido, ingresar en modo lectura", this);
    m_botonLectura->setObjectName("ATrabajarReadOnly");
    // Enter chooses reading unless the focus is on the other button.
    m_botonLectura->setDefault(true);
    m_botonEsperar = new QPushButton("Gracias, prefiero esperar que se normalice el servicio", this);
    m_botonEsperar->setObjectName("AEsperar");
    botones->addWidget(m_botonLectura);
    botones->addStretch();
    botones->addWidget(m_botonEsperar);
    raiz->addLayout(botones);

    connect(m_botonLectura, &QPushButton::clicked, this, [this] { ATrabajarReadOnlyExecute(); });
    connect(m_botonEsperar, &QPushButton::clicked, this, [this] { AEsperarExecute(); });
}

void TFAvisoMantenimientoServer::ATrabajarReadOnlyExecute()
{
    // Set before accept(), which emits its signals at once: a handler connected to them already
    // reads the right choice.
    m_esperar = false;
    accept();
}

void TFAvisoMantenimientoServer::AEsperarExecute()
{
    m_esperar = true;
    reject();
}

void TFAvisoMantenimientoServer::LAyudaPersonasClick()
{
    AbrirPaginaVardelia(PaginasVardelia::EstadoServicios());
}
