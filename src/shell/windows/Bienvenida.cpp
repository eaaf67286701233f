/*
 * Builds the welcome dialog with its four video steps and remembers whether it should appear at
 * entry. The video addresses are read from the installation settings each time they are needed,
 * and an empty one hides its link. MostrarSiCorresponde asks DebeMostrarse and runs the window
 * modally; inside it, the links lead to VerVideo and the check box to GuardarMostrar.
 * GuardarMostrar writes the stored preference first and then the copy in EmpresaActual, which is
 * the value DebeMostrarse reads next time.
 */
#include "shell/windows/Bienvenida.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/PreferenciasDeUsuario.h"
#include "shell/windows/MensajesDeVardelia.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace VideosVardelia {
QString Paso(int paso)
{
    // The key is built from the number, so step 3 reads VideoPaso3. Trimming makes a value of
    // blanks count as not set, which hides its link.
    return LeerIniInstalacion(QStringLiteral("Instalacion"), QStringLiteral("VideoPaso") + QString::number(paso),
                              QString())
        .trimmed();
}
QString Videoteca()
{
    return LeerIniInstalacion(QStringLiteral("Instalacion"), QStringLiteral("VideotecaVardelia"), QString()).trimmed();
}
}

namespace {
struct Paso {
    const char *titulo;
    const char *encabezado;
    const char *texto;
};
// Entry i goes with the video of step i + 1. The constructor's loop runs to a literal 4, so a row
// added here needs that bound changed too.
const Paso Pasos[] = {
    {"Paso 1", "Configuración inicial:",
     "Le recomendamos un vistazo rápido por la configuración inicial del sistema.  "},
    {"Paso 2", "Cómo cargar un inmueble:",
     "En este video mostraremos paso a paso cómo agregar una nueva propiedad a su cartera de Inmuebles.  "},
    {"Paso 3", "Cómo cargar un contrato de locación:",
     "En este video mostraremos paso a paso cómo agregar un nuevo contrato de alquiler al sistema.   "},
    {"Paso 4", "Cómo realizar una liquidación simple al propietario:",
     "En este video mostraremos lo sencillo y eficiente que es realizar una liquidación sencilla al propietario."
     "    "},
};

QLabel *Enlace(const QString &texto, QWidget *padre)
{
    // The "#" target leads nowhere: it is there so that the label emits linkActivated, and the
    // connected slot decides what opens. The text is escaped because it goes inside rich text.
    auto *e = new QLabel("<a href=\"#\">" + texto.toHtmlEscaped() + "</a>", padre);
    e->setTextFormat(Qt::RichText);
    e->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    e->setCursor(Qt::PointingHandCursor);
    return e;
}
}

TFBienvenida::TFBienvenida(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FBienvenida"));
    setWindowTitle(QStringLiteral("Bienvenida a Vardelia"));
    Panel3->setText(QStringLiteral("Bienvenida a Vardelia"));
    resize(640, 520);

    auto *l = new QVBoxLayout(AreaCliente());
    l->setContentsMargins(14, 10, 14, 10);
    auto *banner = new QLabel(QStringLiteral("¡Gracias por utilizar Vardelia!"), AreaCliente());
    banner->setObjectName(QStringLiteral("LGracias"));
    QFont f = banner->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    banner->setFont(f);
    l->addWidget(banner);
    auto *guia = new QLabel(QStringLiteral("Guía de primeros pasos en videos"), AreaCliente());
    guia->setObjectName(QStringLiteral("LGuia"));
    l->addWidget(guia);

    auto *g = new QGridLayout;
    int fila = 0;
    // Each step takes two grid rows, with the title spanning both. Step 3 (i = 2) uses rows 4 and
    // 5, and after the loop fila is 8, the row of the library link.
    for (int i = 0; i < 4; ++i) {
        auto *paso = new QLabel(QString::fromUtf8(Pasos[i].titulo), AreaCliente());
        paso->setObjectName(QStringLiteral("LPaso%1").arg(i + 1));
        paso->setStyleSheet(QStringLiteral("font-weight: bold;"));
        LPasos << paso;
        auto *encabezado = new QLabel(QString::fromUtf8(Pasos[i].encabezado), AreaCliente());
        encabezado->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto *texto = new QLabel(QString::fromUtf8(Pasos[i].texto), AreaCliente());
        texto->setWordWrap(true);
        QLabel *ver = Enlace(QStringLiteral("ver el video"), AreaCliente());
        ver->setObjectName(QStringLiteral("LVerVideo%1").arg(i + 1));
        // i is captured by value, so each link keeps its own step number after the loop has moved
        // on.
        connect(ver, &QLabel::linkActivated, this, [this, i] { VerVideo(i + 1); });
        // A video whose address is not configured has no link.
        ver->setVisible(!VideosVardelia::Paso(i + 1).isEmpty());
        LVerVideo << ver;
        g->addWidget(paso, fila, 0, 2, 1, Qt::AlignTop);
        g->addWidget(encabezado, fila, 1);
        g->addWidget(texto, fila + 1, 1);
        g->addWidget(ver, fila + 1, 2, Qt::AlignBottom);
        fila += 2;
    }
    auto *mas = new QLabel(QStringLiteral("Ver más videos"), AreaCliente());
    mas->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(mas, fila, 0);
    LVideoteca = Enlace(QStringLiteral("ingresar a la videoteca de vardelia"), AreaCliente());
    LVideoteca->setObjectName(QStringLiteral("LVideoteca"));
    connect(LVideoteca, &QLabel::linkActivated, this, [this] { VerVideo(0); });
    g->addWidget(LVideoteca, fila, 1, 1, 2);
    const bool videoteca = !VideosVardelia::Videoteca().isEmpty();
    mas->setVisible(videoteca);
    LVideoteca->setVisible(videoteca);
    g->setColumnStretch(1, 1);
    l->addLayout(g);
    l->addStretch(1);

    CBMostrar = new QCheckBox(QStringLiteral("Siempre mostrar esta ventana al ingresar al sistema."), AreaCliente());
    CBMostrar->setObjectName(QStringLiteral("CBMostrar"));
    // With no current agency the box starts unticked.
    CBMostrar->setChecked(EmpresaActual && EmpresaActual->mostrarBienvenida);
    // clicked comes from the user's action and not from setChecked, so setting the box in code
    // stores nothing.
    connect(CBMostrar, &QCheckBox::clicked, this, [this](bool marcado) { GuardarMostrar(marcado); });
    l->addWidget(CBMostrar);

    // There is nothing to accept, since the box is stored at each click; the cancel button serves
    // to close.
    AAceptar->setVisible(false);
    ACancelar->setText(QStringLiteral("Cerrar"));
}

void TFBienvenida::VerVideo(int paso)
{
    AbrirLinkRelacionado(paso == 0 ? VideosVardelia::Videoteca() : VideosVardelia::Paso(paso));
}

void TFBienvenida::GuardarMostrar(bool mostrar)
{
    // The row is written before the copy in memory, so a failed write leaves EmpresaActual as it
    // was. If the user ticks the box and the write fails, mostrar is true and the box goes back to
    // unticked.
    try {
        PreferenciasDeUsuario::GuardarMostrarBienvenida(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(),
                                                        mostrar);
    } catch (const ErrorVardelia &e) {
        // The stored value did not change: the box shows it again.
        const QSignalBlocker bloqueo(CBMostrar);
        CBMostrar->setChecked(!mostrar);
        MostrarError(e.Mensaje());
        return;
    }
    if (EmpresaActual)
        EmpresaActual->mostrarBienvenida = mostrar;
    const QSignalBlocker bloqueo(CBMostrar);
    // After a click the box already has this state; setting it matters when GuardarMostrar is
    // called directly.
    CBMostrar->setChecked(mostrar);
}

bool TFBienvenida::DebeMostrarse()
{
    return EmpresaActual && EmpresaActual->mostrarBienvenida;
}

bool TFBienvenida::MostrarSiCorresponde(QWidget *padre)
{
    if (!DebeMostrarse())
        return false;
    // The window lives on the stack for the length of the modal run. The result says that it was
    // shown, not how the user closed it.
    TFBienvenida ventana(padre);
    Modal::Ejecutar(ventana);
    return true;
}
