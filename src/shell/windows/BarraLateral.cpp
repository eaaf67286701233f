/*
 * Implements a side bar of collapsible groups in which one group at a time shows its buttons. The
 * list m_encabezados holds the groups in screen order and m_abierto names the open one. Buttons
 * mirror their QAction: a click triggers it, and a change in it leads back to the bar. Changes to
 * groups, buttons or visibility end in actualizar, which derives what is shown from that state and
 * then lets ajustarAlAlto pick large or compact buttons for the height of the followed frame.
 */
#include "shell/windows/BarraLateral.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Draws the symbol twice, on the given colour for the normal state and on grey for the disabled
// one. Sizes scale with `lado`: at 48 the rounded square is 46 wide after the one-pixel margin, a
// single character is 26 pixels high (48 * 0.56, cut to an integer) and a longer symbol 17 (48 *
// 0.36), so that it fits.
QIcon IconoBarraLateral(const QString &simbolo, const QColor &color, int lado)
{
    QIcon icono;
    for (const bool apagado : {false, true}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath marco;
        marco.addRoundedRect(QRectF(1, 1, lado - 2, lado - 2), lado * 0.22, lado * 0.22);
        p.fillPath(marco, apagado ? QColor(190, 190, 190) : color);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(int(lado * (simbolo.size() > 1 ? 0.36 : 0.56)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, simbolo);
        // The painter must let go of the pixmap before the pixmap is copied into the icon.
        p.end();
        icono.addPixmap(pm, apagado ? QIcon::Disabled : QIcon::Normal);
    }
    return icono;
}

TOutlookBar::TOutlookBar(QWidget *parent) : QWidget(parent)
{
    setObjectName("OutlookBar");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    // This stretch stays last and pushes the groups to the top; reconstruirOrden inserts them
    // before it.
    m_layout->addStretch(1);
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#OutlookBar { background: #26323f; }"
                  "QPushButton[cabecera=\"true\"] { background: #34495e; color: white; border: none;"
                  " border-bottom: 1px solid #1d2731; padding: 7px 10px; text-align: left; font-weight: bold; }"
                  "QPushButton[cabecera=\"true\"]:checked { background: #e8922e; }"
                  "QPushButton[cabecera=\"true\"]:hover { background: #3f586f; }"
                  "QPushButton[cabecera=\"true\"]:checked:hover { background: #d17f1f; }"
                  "QWidget[pagina=\"true\"] { background: #f3f5f7; }"
                  "QToolButton { border: none; padding: 4px; color: #1b2a3d; }"
                  "QToolButton:hover { background: #dde4ea; border-radius: 4px; }"
                  "QToolButton:disabled { color: #9aa3ad; }");
}

// The pointer leads into m_encabezados, so it must not be kept across an append or a reordering of
// the list.
TOutlookBar::Encabezado *TOutlookBar::buscar(const QString &nombre)
{
    for (Encabezado &e : m_encabezados)
        if (e.nombre == nombre)
            return &e;
    return nullptr;
}

const TOutlookBar::Encabezado *TOutlookBar::buscar(const QString &nombre) const
{
    for (const Encabezado &e : m_encabezados)
        if (e.nombre == nombre)
            return &e;
    return nullptr;
}

// Looks through every group and returns the first match, so a button's name has to be unique in
// the whole bar, not just in its group.
const TOutlookBar::BotonBarra *TOutlookBar::buscarBoton(const QString &nombre) const
{
    for (const Encabezado &e : m_encabezados)
        for (const BotonBarra &b : e.botones)
            if (b.nombre == nombre)
                return &b;
    return nullptr;
}

void TOutlookBar::AgregarEncabezado(const QString &nombre, const QString &caption)
{
    Encabezado e;
    e.nombre = nombre;
    e.cabecera = new QPushButton(caption, this);
    e.cabecera->setObjectName(nombre);
    e.cabecera->setProperty("cabecera", true);
    e.cabecera->setCheckable(true);
    e.cabecera->setCursor(Qt::PointingHandCursor);
    e.pagina = new QWidget(this);
    e.pagina->setObjectName(nombre + "_Botones");
    e.pagina->setProperty("pagina", true);
    e.pagina->setAttribute(Qt::WA_StyledBackground);
    e.layoutPagina = new QVBoxLayout(e.pagina);
    e.layoutPagina->setContentsMargins(4, 6, 4, 6);
    e.layoutPagina->setSpacing(2);
    e.pagina->hide();
    // The name is captured rather than a position or pointer, since both can change when groups
    // are added or reordered.
    connect(e.cabecera, &QPushButton::clicked, this, [this, nombre] { AbrirEncabezado(nombre); });
    m_encabezados.append(e);
    reconstruirOrden();
    // The first group becomes the open one even though it has no buttons yet and so does not show.
    // If another group gets a visible button first, actualizar moves the opening to that one.
    if (m_abierto.isEmpty())
        AbrirEncabezado(nombre);
    else
        actualizar();
}

QToolButton *TOutlookBar::AgregarBoton(const QString &encabezado, const QString &nombre, const QString &texto,
                                       QAction *accion, const QIcon &icono, const QString &hint)
{
    Encabezado *e = buscar(encabezado);
    if (!e)
        return nullptr;
    auto *b = new QToolButton(e->pagina);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setIcon(icono);
    darForma(b, false);
    b->setCursor(Qt::PointingHandCursor);
    // The given hint wins, then the action's text, then the button's own text.
    b->setToolTip(!hint.isEmpty() ? hint : (accion ? accion->text().trimmed() : texto));
    e->layoutPagina->addWidget(b);
    if (accion) {
        // With the action as context, the connection goes away when the action is destroyed, so
        // the captured pointer is never used after that.
        connect(b, &QToolButton::clicked, accion, [accion] { accion->trigger(); });
        connect(accion, &QAction::changed, this, [this] { actualizar(); });
    }
    e->botones.append({nombre, accion, b, false});
    actualizar();
    return b;
}

QStringList TOutlookBar::Encabezados() const
{
    QStringList r;
    for (const Encabezado &e : m_encabezados)
        r << e.nombre;
    return r;
}

QStringList TOutlookBar::BotonesDe(const QString &encabezado) const
{
    QStringList r;
    if (const Encabezado *e = buscar(encabezado))
        for (const BotonBarra &b : e->botones)
            r << b.nombre;
    return r;
}

QToolButton *TOutlookBar::Boton(const QString &nombre) const
{
    const BotonBarra *b = buscarBoton(nombre);
    return b ? b->widget : nullptr;
}

QAction *TOutlookBar::AccionDe(const QString &nombreBoton) const
{
    const BotonBarra *b = buscarBoton(nombreBoton);
    return b ? b->accion.data() : nullptr;
}

void TOutlookBar::SetEncabezadoVisible(const QString &encabezado, bool visible)
{
    if (Encabezado *e = buscar(encabezado)) {
        e->visible = visible;
        actualizar();
    }
}

bool TOutlookBar::BotonVisible(const QString &nombre) const
{
    const BotonBarra *b = buscarBoton(nombre);
    // Asks the action and not the widget, because a widget on a closed page counts as not visible.
    // A button without an action, or whose action has been destroyed, does not show.
    return b && !b->oculto && b->accion && b->accion->isVisible();
}

bool TOutlookBar::EncabezadoVisible(const QString &encabezado) const
{
    const Encabezado *e = buscar(encabezado);
    if (!e || !e->visible)
        return false;
    // One visible button is enough; a group with none hides its header too, even if
    // SetEncabezadoVisible turned it on.
    for (const BotonBarra &b : e->botones)
        if (BotonVisible(b.nombre))
            return true;
    return false;
}

void TOutlookBar::SetBotonOculto(const QString &nombre, bool oculto)
{
    for (Encabezado &e : m_encabezados)
        for (BotonBarra &b : e.botones)
            if (b.nombre == nombre) {
                // Kept apart from the action's own visibility: both must allow the button, so
                // clearing this does not reveal one whose action is hidden.
                b.oculto = oculto;
                actualizar();
                return;
            }
}

// Groups named in `orden` come first, and the rest follow in their present order: A, B, C with the
// order C, A becomes C, A, B. Unknown names are skipped. Each name must appear once, since every
// occurrence adds its group.
void TOutlookBar::OrdenarEncabezados(const QStringList &orden)
{
    QList<Encabezado> nuevos;
    for (const QString &n : orden)
        for (const Encabezado &e : std::as_const(m_encabezados))
            if (e.nombre == n)
                nuevos.append(e);
    for (const Encabezado &e : std::as_const(m_encabezados))
        if (!orden.contains(e.nombre))
            nuevos.append(e);
    m_encabezados = nuevos;
    reconstruirOrden();
    actualizar();
}

// Takes everything out and puts it back from position 0 as header, page, header, page. Two groups
// fill positions 0 to 3 and the stretch ends up at 4. Removing a widget from a layout does not
// delete it, and a group just created is simply not there yet.
void TOutlookBar::reconstruirOrden()
{
    for (const Encabezado &e : std::as_const(m_encabezados)) {
        m_layout->removeWidget(e.cabecera);
        m_layout->removeWidget(e.pagina);
    }
    int i = 0;
    for (const Encabezado &e : std::as_const(m_encabezados)) {
        m_layout->insertWidget(i++, e.cabecera);
        m_layout->insertWidget(i++, e.pagina);
    }
}

void TOutlookBar::AbrirEncabezado(const QString &encabezado)
{
    if (!buscar(encabezado))
        return;
    // Only a request: if this group does not show, actualizar replaces it with the first one that
    // does.
    m_abierto = encabezado;
    actualizar();
}

void TOutlookBar::Refrescar(const QStringList &botones)
{
    // Only repaints the named buttons; visibility, enabling and shape are not worked out again.
    // Unknown names are skipped.
    for (const QString &n : botones)
        if (QToolButton *b = Boton(n))
            b->update();
}

void TOutlookBar::darForma(QToolButton *b, bool compacta)
{
    if (compacta) {
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumWidth(0);
    } else {
        b->setIconSize(QSize(44, 44));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setMinimumWidth(120);
    }
    // The alignment belongs to the page's layout, not to the button. An empty one lets a compact
    // button fill the width, while a large one is centred.
    if (QWidget *pagina = b->parentWidget())
        if (auto *l = qobject_cast<QVBoxLayout *>(pagina->layout()))
            l->setAlignment(b, compacta ? Qt::Alignment() : Qt::AlignHCenter);
}

void TOutlookBar::SeguirAltoDe(QWidget *marco)
{
    // Only one frame is followed at a time, so the filter comes off the former one first. A null
    // `marco` just stops the following.
    if (m_marco)
        m_marco->removeEventFilter(this);
    m_marco = marco;
    if (marco)
        marco->installEventFilter(this);
    ajustarAlAlto();
}

bool TOutlookBar::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == m_marco && e->type() == QEvent::Resize)
        ajustarAlAlto();
    return QWidget::eventFilter(objeto, e);
}

void TOutlookBar::ajustarAlAlto()
{
    const Encabezado *abierto = buscar(m_abierto);
    if (!m_marco || !abierto)
        return;
    // The height the bar takes with the open group's buttons at full size.
    const QMargins margenes = m_layout->contentsMargins();
    // Adds up margins, visible headers and the open group's visible buttons. Each visible header
    // counts two gaps, one for itself and one for its page: with spacing 1 and page margins of 6
    // and 6, three headers add 12 + 6 = 18 besides their own heights.
    int alto = margenes.top() + margenes.bottom();
    int visibles = 0;
    for (const Encabezado &e : std::as_const(m_encabezados))
        if (EncabezadoVisible(e.nombre)) {
            alto += e.cabecera->sizeHint().height();
            ++visibles;
        }
    const QMargins margenesPagina = abierto->layoutPagina->contentsMargins();
    alto += margenesPagina.top() + margenesPagina.bottom() + m_layout->spacing() * 2 * visibles;
    int botones = 0;
    for (const BotonBarra &b : abierto->botones)
        if (BotonVisible(b.nombre)) {
            // Back to full size before measuring. Otherwise a bar already compact would measure
            // its small buttons, seem to fit, and switch shape at each call.
            darForma(b.widget, false);
            alto += b.widget->sizeHint().height() + abierto->layoutPagina->spacing();
            ++botones;
        }
    // An exact fit still keeps the large buttons.
    const bool compacta = botones > 0 && alto > m_marco->height();
    // Only the open group turns compact; buttons of the others return to full size, so a group
    // closed while compact does not stay that way.
    for (const Encabezado &e : std::as_const(m_encabezados))
        for (const BotonBarra &b : e.botones)
            darForma(b.widget, compacta && e.nombre == m_abierto);
    m_compacta = compacta;
}

void TOutlookBar::actualizar()
{
    // The open header must be one that shows; otherwise the first that does.
    if (!EncabezadoVisible(m_abierto)) {
        // If no group shows, m_abierto keeps its value and the loop below hides everything.
        for (const Encabezado &e : std::as_const(m_encabezados))
            if (EncabezadoVisible(e.nombre)) {
                m_abierto = e.nombre;
                break;
            }
    }
    for (const Encabezado &e : std::as_const(m_encabezados)) {
        const bool visible = EncabezadoVisible(e.nombre);
        e.cabecera->setVisible(visible);
        // Set explicitly because a click toggles a checkable button by itself; clicking the open
        // header again would otherwise leave it unchecked with its page still open.
        e.cabecera->setChecked(visible && e.nombre == m_abierto);
        e.pagina->setVisible(visible && e.nombre == m_abierto);
        for (const BotonBarra &b : e.botones) {
            b.widget->setVisible(BotonVisible(b.nombre));
            b.widget->setEnabled(b.accion && b.accion->isEnabled());
        }
    }
    // Last, since the measurement depends on which group has ended up open.
    ajustarAlAlto();
}
