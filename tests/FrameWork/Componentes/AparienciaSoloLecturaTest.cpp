/*
 * Checks how the look of edit fields follows their state, using a panel with a background colour
 * of its own. One test switches four kinds of edit to read-only and back, comparing background,
 * frame and focus policy with what they had before. The other compares the enabled and disabled
 * palette groups of fields that were never touched. The panel is not shown in either test, so
 * palettes are read directly and the focus event is sent by hand.
 */
#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/TarvoEdit.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

// Read-only edits take their panel's background and Tab passes them by;
// editable again, they get back their own look and focus.
TEST(AparienciaSoloLectura, LosCamposDeSoloLecturaSeVenComoTales)
{
    QWidget panel;
    QPalette fondo = panel.palette();
    // The edits are expected to show exactly this colour in their Base role, which proves that it
    // was taken from the panel and not from a default.
    fondo.setColor(QPalette::Window, QColor(239, 252, 243));
    panel.setPalette(fondo);
    auto *capa = new QVBoxLayout(&panel);
    auto *linea = new QLineEdit(&panel);
    auto *numero = new QSpinBox(&panel);
    auto *fecha = new TEdicionFecha(&panel);
    auto *tarvo = new TTarvoEdit(&panel);
    for (QWidget *w : std::initializer_list<QWidget *>{linea, numero, fecha, tarvo})
        capa->addWidget(w);
    // Both colours are read before any field turns read-only, as they are the reference for the
    // way back.
    const QColor blanco = linea->palette().color(QPalette::Base);
    const QColor reposo = tarvo->palette().color(QPalette::Base);
    for (QWidget *w : std::initializer_list<QWidget *>{linea, numero, fecha, tarvo}) {
        const QString nombre = QString::fromLatin1(w->metaObject()->className());
        EXPECT_FALSE(EsEdicionSoloLectura(w)) << nombre.toStdString();
        // Kept for each widget, because the classes may start with different policies and each
        // must get its own back.
        const Qt::FocusPolicy foco = w->focusPolicy();
        // Set by property name, so that one loop can serve classes without a common setter.
        w->setProperty("readOnly", true);
        EXPECT_TRUE(EsEdicionSoloLectura(w)) << nombre.toStdString();
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(239, 252, 243)) << nombre.toStdString();
        EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus) << nombre.toStdString();
        EXPECT_TRUE(w->focusPolicy() & Qt::ClickFocus) << nombre.toStdString();
        EXPECT_FALSE(w->property("frame").toBool()) << nombre.toStdString();
        w->setProperty("readOnly", false);
        EXPECT_TRUE(w->property("frame").toBool()) << nombre.toStdString();
        EXPECT_EQ(w->focusPolicy(), foco) << nombre.toStdString();
        // The date and TTarvoEdit fields return to the resting colour, the plain line edit and
        // spin box to the line edit's initial one.
        EXPECT_EQ(w->palette().color(QPalette::Base), w == tarvo || w == fecha ? reposo : blanco) << nombre.toStdString();
    }
    // A control that paints its own colours keeps the read-only one on focus changes.
    tarvo->setReadOnly(true);
    QFocusEvent entra(QEvent::FocusIn);
    QCoreApplication::sendEvent(tarvo, &entra);
    EXPECT_EQ(tarvo->palette().color(QPalette::Base), QColor(239, 252, 243));
}

// Enabled data fields (dates included) show the resting field colour; a
// disabled field shows its panel's background, so the two never look alike.
TEST(AparienciaSoloLectura, DeshabilitadoNoSeConfundeConEditable)
{
    QWidget panel;
    QPalette fondo = panel.palette();
    fondo.setColor(QPalette::Window, QColor(239, 252, 243));
    panel.setPalette(fondo);
    auto *fecha = new TEdicionFecha(&panel);
    auto *tarvo = new TTarvoEdit(&panel);
    auto *linea = new QLineEdit(&panel);
    // Qt polishes a widget when it is first shown; here that has to be forced.
    linea->ensurePolished();
    EXPECT_EQ(fecha->palette().color(QPalette::Active, QPalette::Base), ColorCampo(ColorDeCampo::Reposo));
    EXPECT_EQ(tarvo->palette().color(QPalette::Active, QPalette::Base), ColorCampo(ColorDeCampo::Reposo));
    for (QWidget *w : std::initializer_list<QWidget *>{fecha, tarvo, linea}) {
        EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::Base), QColor(239, 252, 243))
            << w->metaObject()->className();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{fecha, tarvo})
        EXPECT_NE(w->palette().color(QPalette::Disabled, QPalette::Base),
                  w->palette().color(QPalette::Active, QPalette::Base));
}

