/*
 * Reads the skin's colours from an INI section into the shared ColoresSkin and paints a window's
 * controls with them. One table, g_claves, drives both the defaults and the loading, and
 * TextoAColor turns each text into a colour. AplicarSkin then walks the window's child widgets and
 * AplicarSkinControl treats each one by its kind, also giving input controls their Enter-as-Tab
 * filter. Painting copies the colours into palettes, so they must be loaded before the skin is
 * applied; a later load changes nothing already painted.
 */
#include "FrameWork/windows/ControlSkin.h"

#include "FrameWork/windows/FormBase.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Ini.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Ties a key of the file to the TColoresSkin member it fills, through a member pointer, so loops
// can read and assign without naming each colour. A new colour needs its field and one row in
// g_claves.
struct ClaveColor {
    const char *clave;
    QColor TColoresSkin::*campo;
    const char *defecto;
};

// The keys of the colour file, in the order they are read, with their
// defaults. DBGRID_FONT defaults to black: a white default would write grid
// titles white on their white default background.
const ClaveColor g_claves[] = {
    {"PANEL_TITULO", &TColoresSkin::PANEL_TITULO, "$FFFFFF"},
    {"PANEL_CENTRAL", &TColoresSkin::PANEL_CENTRAL, "$FF00FF"},
    {"PANEL_BOTONES", &TColoresSkin::PANEL_BOTONES, "$FFFFFF"},
    {"PANEL_BORDE", &TColoresSkin::PANEL_BORDE, "$FFFFFF"},
    {"PANEL_SUBTITULO", &TColoresSkin::PANEL_SUBTITULO, "clGray"},
    {"FONT_PANEL_SUBTITULO", &TColoresSkin::FONT_PANEL_SUBTITULO, "$000000"},
    {"FONDO_MENU", &TColoresSkin::FONDO_MENU, "$00EAEAEA"},
    {"FONDO_SKIN", &TColoresSkin::FONDO_SKIN, "$00EFEFEF"},
    {"DBGRID_FONDO", &TColoresSkin::DBGRID_FONDO, "$FFFFFF"},
    {"DBGRID_TITULOS", &TColoresSkin::DBGRID_TITULOS, "$FFFFFF"},
    {"DBGRID_SELECTED_TIT", &TColoresSkin::DBGRID_SELECTED_TIT, "$FFFFFF"},
    {"DBGRID_FONT", &TColoresSkin::DBGRID_FONT, "$000000"},
    {"TRADIOGROUP", &TColoresSkin::TRADIOGROUP, "$00E6E6E6"},
    {"TRADIOGROUPBORDE", &TColoresSkin::TRADIOGROUPBORDE, "$00666666"},
    {"TLISTBOX", &TColoresSkin::TLISTBOX, "$00FBF9EA"},
    {"TEDIT", &TColoresSkin::TEDIT, "$FFFFFF"},
};

// A colour value of the file: blue, green, red from the high to the low byte.
QColor desdeBgr(quint32 v)
{
    // The low byte is red: $00FBF9EA gives red 234, green 249, blue 251. The high byte is ignored
    // here; desdeValor has already looked at it.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The system colours (high byte $FF), taken from the application's palette.
bool colorDeSistema(int indice, QColor &color)
{
    const QPalette p = QApplication::palette();
    QPalette::ColorRole rol;
    switch (indice) {
    case 0: rol = QPalette::Window; break;           // scroll bar
    case 1: rol = QPalette::Window; break;           // desktop
    case 2: rol = QPalette::Highlight; break;        // active caption
    case 3: rol = QPalette::Mid; break;              // inactive caption
    case 4: rol = QPalette::Window; break;           // menu
    case 5: rol = QPalette::Base; break;             // window
    case 6: rol = QPalette::Dark; break;             // window frame
    case 7: rol = QPalette::WindowText; break;       // menu text
    case 8: rol = QPalette::Text; break;             // window text
    case 9: rol = QPalette::HighlightedText; break;  // caption text
    case 10: rol = QPalette::Window; break;          // active border
    case 11: rol = QPalette::Window; break;          // inactive border
    case 12: rol = QPalette::Mid; break;             // application work space
    case 13: rol = QPalette::Highlight; break;       // highlight
    case 14: rol = QPalette::HighlightedText; break; // highlight text
    case 15: rol = QPalette::Button; break;          // button face
    case 16: rol = QPalette::Dark; break;            // button shadow
    case 17: rol = QPalette::PlaceholderText; break; // grey text
    case 18: rol = QPalette::ButtonText; break;      // button text
    case 19: rol = QPalette::WindowText; break;      // inactive caption text
    case 20: rol = QPalette::Light; break;           // button highlight
    case 21: rol = QPalette::Shadow; break;          // 3D dark shadow
    case 22: rol = QPalette::Midlight; break;        // 3D light
    case 23: rol = QPalette::ToolTipText; break;     // info text
    case 24: rol = QPalette::ToolTipBase; break;     // info background
    case 26: rol = QPalette::Link; break;            // hot light
    case 27: rol = QPalette::Highlight; break;       // gradient active caption
    case 28: rol = QPalette::Mid; break;             // gradient inactive caption
    case 29: rol = QPalette::Highlight; break;       // menu highlight
    case 30: rol = QPalette::Window; break;          // menu bar
    // An index without a row, such as 25 or one above 30, is refused, and the text that named it
    // counts as unreadable.
    default: return false;
    }
    // The active group is asked for explicitly, so the result doesn't depend on which window has
    // the focus.
    color = p.color(QPalette::Active, rol);
    return true;
}

bool desdeValor(quint32 v, QColor &color)
{
    // The high byte tells the kind of value: $00808080 is a literal colour, while $FF00000F is
    // system colour 15, the button face. The two special values below have high bytes 1F and 20,
    // so they fall through the switch. On false `color` is left untouched.
    switch (v >> 24) {
    case 0x00:
    case 0x01: // palette-relative forms: the colour itself
    case 0x02:
        color = desdeBgr(v);
        return true;
    case 0xFF:
        return colorDeSistema(int(v & 0xFF), color);
    default:
        break;
    }
    if (v == 0x1FFFFFFF) { // clNone
        color = QColor(Qt::transparent);
        return true;
    }
    if (v == 0x20000000) { // clDefault
        color = QApplication::palette().color(QPalette::Base);
        return true;
    }
    return false;
}

const QHash<QString, quint32> &nombresDeColor()
{
    // Keys must be written in lower case, because TextoAColor lowers the text before looking it
    // up. The values have the same form as the numbers in the file, red in the low byte: clmaroon,
    // 0x000080, is red 128. The table is built once, at the first call.
    static const QHash<QString, quint32> nombres = {
        {"clblack", 0x000000},         {"clmaroon", 0x000080},    {"clgreen", 0x008000},
        {"clolive", 0x008080},         {"clnavy", 0x800000},      {"clpurple", 0x800080},
        {"clteal", 0x808000},          {"clgray", 0x808080},      {"clsilver", 0xC0C0C0},
        {"clred", 0x0000FF},           {"cllime", 0x00FF00},      {"clyellow", 0x00FFFF},
        {"clblue", 0xFF0000},          {"clfuchsia", 0xFF00FF},   {"claqua", 0xFFFF00},
        {"clwhite", 0xFFFFFF},         {"clmoneygreen", 0xC0DCC0}, {"clskyblue", 0xF0CAA6},
        {"clcream", 0xF0FBFF},         {"clmedgray", 0xA4A0A0},   {"clltgray", 0xC0C0C0},
        {"cldkgray", 0x808080},        {"clnone", 0x1FFFFFFF},    {"cldefault", 0x20000000},
        {"clscrollbar", 0xFF000000},   {"clbackground", 0xFF000001}, {"clactivecaption", 0xFF000002},
        {"clinactivecaption", 0xFF000003}, {"clmenu", 0xFF000004}, {"clwindow", 0xFF000005},
        {"clwindowframe", 0xFF000006}, {"clmenutext", 0xFF000007}, {"clwindowtext", 0xFF000008},
        {"clcaptiontext", 0xFF000009}, {"clactiveborder", 0xFF00000A}, {"clinactiveborder", 0xFF00000B},
        {"clappworkspace", 0xFF00000C}, {"clhighlight", 0xFF00000D}, {"clhighlighttext", 0xFF00000E},
        {"clbtnface", 0xFF00000F},     {"clbtnshadow", 0xFF000010}, {"clgraytext", 0xFF000011},
        {"clbtntext", 0xFF000012},     {"clinactivecaptiontext", 0xFF000013},
        {"clbtnhighlight", 0xFF000014}, {"cl3ddkshadow", 0xFF000015}, {"cl3dlight", 0xFF000016},
        {"clinfotext", 0xFF000017},    {"clinfobk", 0xFF000018},  {"clhotlight", 0xFF00001A},
        {"clgradientactivecaption", 0xFF00001B}, {"clgradientinactivecaption", 0xFF00001C},
        {"clmenuhighlight", 0xFF00001D}, {"clmenubar", 0xFF00001E},
    };
    return nombres;
}

void asignarFallos(TColoresSkin &c)
{
    // Replaces just these eight colours; the other eight keep what they held, be it a default or a
    // value read before the load failed.
    c.PANEL_TITULO = desdeBgr(0xB1C6AE);
    c.PANEL_CENTRAL = desdeBgr(0xEFFCF3);
    c.PANEL_BOTONES = desdeBgr(0xDDF7E0);
    c.DBGRID_FONDO = desdeBgr(0xF5F2EB);
    c.DBGRID_TITULOS = desdeBgr(0xE1D7BB);
    c.DBGRID_FONT = desdeBgr(0x800000); // navy
    c.TRADIOGROUP = desdeBgr(0xC0EFC0);
    c.TLISTBOX = desdeBgr(0xC0EFC0);
}

bool colorPropio(const QWidget *w)
{
    // A control without the property gives an invalid variant, which reads as false, so controls
    // are painted unless marked.
    return w->property(PropiedadesSkin::ColorPropio).toBool();
}

void pintar(QWidget *w, std::initializer_list<QPalette::ColorRole> roles, const QColor &color)
{
    // Starts from the widget's current palette so that the roles not listed keep their colours.
    QPalette p = w->palette();
    for (QPalette::ColorRole rol : roles)
        p.setColor(rol, color);
    w->setPalette(p);
}

bool esGrupoDeOpciones(const QWidget *w)
{
    const auto *grupo = qobject_cast<const QGroupBox *>(w);
    // Only radio buttons directly inside the box count; a box that holds them in a nested panel is
    // treated as an ordinary container.
    return grupo && grupo->findChild<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Controls whose inner widgets are theirs alone (the skin does not descend
// into them).
bool esCompuesto(const QWidget *w)
{
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w);
}

bool llevaEnterComoTab(const QWidget *w)
{
    if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w))
        return true;
    if (qobject_cast<const QLineEdit *>(w)) {
        const QWidget *padre = w->parentWidget();
        // The line edit inside a spin box or a combo is left out, since the outer control already
        // takes the filter.
        return !(padre && (qobject_cast<const QAbstractSpinBox *>(padre) || qobject_cast<const QComboBox *>(padre)));
    }
    return false;
}

void pintarGrilla(QTableView *grilla)
{
    // A QTableWidget keeps its own title font and text colour; it only takes the backgrounds.
    const bool deCadenas = qobject_cast<QTableWidget *>(grilla) != nullptr;
    pintar(grilla, {QPalette::Base}, ColoresSkin.DBGRID_FONDO);
    for (QHeaderView *titulos : {grilla->horizontalHeader(), grilla->verticalHeader()}) {
        if (!titulos)
            continue;
        pintar(titulos, {QPalette::Button, QPalette::Window}, ColoresSkin.DBGRID_TITULOS);
        if (!deCadenas)
            pintar(titulos, {QPalette::ButtonText, QPalette::WindowText}, ColoresSkin.DBGRID_FONT);
    }
    // Bold titles are for the other grids with Tag 0, so a nonzero Tag keeps a grid's title font
    // as it is.
    if (!deCadenas && TagDe(grilla) == 0 && grilla->horizontalHeader()) {
        QFont f = grilla->horizontalHeader()->font();
        f.setBold(true);
        grilla->horizontalHeader()->setFont(f);
    }
    if (auto *ordenable = dynamic_cast<IGrillaOrdenable *>(grilla)) {
        ordenable->SetSelectedTitleColor(ColoresSkin.DBGRID_SELECTED_TIT);
        ColorearTituloOrden(*ordenable);
    }
}
}

// Initialised before main runs, when there is no QApplication yet. The defaults are therefore
// literals or fixed names such as clGray; a system colour would need the application's palette.
TColoresSkin ColoresSkin = ColoresSkinPorDefecto();

int TagDe(const QObject *control)
{
    return control ? control->property(PropiedadesSkin::Tag).toInt() : 0;
}

TColoresSkin ColoresSkinPorDefecto()
{
    TColoresSkin c;
    for (const ClaveColor &k : g_claves) {
        QColor color;
        // The result isn't checked, so a default in g_claves has to be readable, or its colour
        // stays invalid.
        TextoAColor(QString::fromLatin1(k.defecto), color);
        c.*(k.campo) = color;
    }
    return c;
}

QString ArchivoColoresSkin()
{
    return QDir(Carpetas::Programa()).filePath(QStringLiteral("Tarvo_SKC.INI"));
}

// Tries the names first, then "$" or "0x" hexadecimal, then decimal, and hands the number to
// desdeValor. It returns false for empty or unreadable text and leaves `color` as it was.
bool TextoAColor(const QString &texto, QColor &color)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    auto it = nombresDeColor().constFind(t.toLower());
    if (it != nombresDeColor().constEnd())
        return desdeValor(it.value(), color);

    bool ok = false;
    quint64 valor = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digitos = t.mid(1);
        // Eight hexadecimal digits are the most that 32 bits hold; longer texts are refused
        // instead of being cut.
        if (digitos.isEmpty() || digitos.size() > 8)
            return false;
        valor = digitos.toULongLong(&ok, 16);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digitos = t.mid(2);
        if (digitos.isEmpty() || digitos.size() > 8)
            return false;
        valor = digitos.toULongLong(&ok, 16);
    } else {
        const qint64 decimal = t.toLongLong(&ok, 10);
        // Both the signed and the unsigned 32-bit ranges are accepted, because a colour with a
        // high byte of $FF is negative as a signed number: -16777201 becomes $FF00000F, the button
        // face.
        if (!ok || decimal < -2147483648LL || decimal > 4294967295LL)
            return false;
        valor = quint64(decimal) & 0xFFFFFFFFu;
    }
    if (!ok || valor > 0xFFFFFFFFu)
        return false;
    return desdeValor(quint32(valor), color);
}

void CargarColoresSkin()
{
    // Without a skin name the section "gris" is used.
    CargarColoresSkin(ArchivoColoresSkin(), NombreSkin.isEmpty() ? QStringLiteral("gris") : NombreSkin);
}

void CargarColoresSkin(const QString &archivo, const QString &seccion)
{
    try {
        ArchivoIni ini(archivo);
        for (const ClaveColor &k : g_claves) {
            const QString texto = ini.Leer(seccion, QString::fromLatin1(k.clave), QString::fromLatin1(k.defecto));
            QColor color;
            // One unreadable value ends the whole load: the exception is caught below, the user is
            // told and the fallback colours are set. Colours are stored one by one, so those read
            // before it are already in ColoresSkin.
            if (!TextoAColor(texto, color))
                throw std::runtime_error("color");
            ColoresSkin.*(k.campo) = color;
        }
    } catch (const std::exception &) {
        MostrarInformacion(QStringLiteral("No se pudo cargar el archivo de colores del sistema"));
        asignarFallos(ColoresSkin);
    }
}

void ColorearTituloOrden(IGrillaOrdenable &grilla)
{
    const QString orden = grilla.GetdefaultOrder();
    for (int i = 0; i < grilla.CantidadColumnas(); ++i) {
        // The whole order text must equal a field name, apart from case. Only the first match is
        // coloured, and without a match no title changes.
        if (grilla.CampoDeColumna(i).compare(orden, Qt::CaseInsensitive) == 0) {
            grilla.SetColorTituloColumna(i, ColoresSkin.DBGRID_SELECTED_TIT);
            return;
        }
    }
}

bool EsBotonDeBarra(const QWidget *control)
{
    // Qt's own overflow button is also a QToolButton child of the bar, so it is told apart by its
    // object name.
    return qobject_cast<const QToolButton *>(control) && qobject_cast<const QToolBar *>(control->parentWidget())
           && control->objectName() != QLatin1String("qt_toolbar_ext_button");
}

// Applies the skin to one control and then to the widgets inside it. `form` stays the same all the
// way down, as it is the window that installs the key filters.
void AplicarSkinControl(QWidget *control, QWidget *form)
{
    if (!control)
        return;
    // Own colours exempt a control from painting only: the hand cursor, the Tab focus, the Enter
    // filter and the walk through its children still apply.
    const bool propio = colorPropio(control);

    if (auto *grilla = qobject_cast<QTableView *>(control)) {
        if (!propio)
            pintarGrilla(grilla);
    } else if (qobject_cast<QPushButton *>(control)) {
        control->setCursor(Qt::PointingHandCursor);
    } else if (esGrupoDeOpciones(control)) {
        if (!propio) {
            pintar(control, {QPalette::Window}, ColoresSkin.TRADIOGROUP);
            // Without this the group box would not fill its background, and the Window colour just
            // set would not show.
            control->setAutoFillBackground(true);
        }
    } else if (qobject_cast<QListView *>(control)) {
        if (!propio)
            pintar(control, {QPalette::Base}, ColoresSkin.TLISTBOX);
    } else if (EsBotonDeBarra(control)) {
        // The text buttons of a bar ("Aceptar", "Cancelar", "Agregar") are
        // reached with Tab as any other button; Enter and Space press them.
        if (control->focusPolicy() == Qt::NoFocus)
            control->setFocusPolicy(Qt::TabFocus);
    }

    if (auto *ventana = qobject_cast<TFFormBase *>(form)) {
        // The filter is given only to controls with Tag 0, without keys of their own and without a
        // filter yet, so a filter assigned earlier survives and applying the skin twice changes
        // nothing. Forms that don't derive from TFFormBase get none.
        if (llevaEnterComoTab(control) && TagDe(control) == 0
            && !control->property(PropiedadesSkin::TeclasPropias).toBool()
            && TFFormBase::FiltroDe(control) == FiltroTeclas::Ninguno)
            ventana->AsignarFiltroTeclas(control, FiltroTeclas::EnterComoTab);
    }

    if (!propio) {
        if (qobject_cast<QComboBox *>(control))
            pintar(control, {QPalette::Base, QPalette::Button}, ColoresSkin.TEDIT);
        else if (control->inherits("TDBTarvoMemo"))
            pintar(control, {QPalette::Base}, ColorMemoTarvo());
    }

    if (esCompuesto(control))
        return;
    // The list is a copy, so the loop holds even if painting or installing a filter adds or
    // removes children of the control.
    const QObjectList hijos = control->children();
    for (QObject *o : hijos) {
        auto *hijo = qobject_cast<QWidget *>(o);
        // A dialog or other top-level window can be a child object too; it is skipped here and
        // needs its own AplicarSkin.
        if (hijo && !hijo->isWindow())
            AplicarSkinControl(hijo, form);
    }
}

void AplicarSkin(QWidget *form)
{
    if (!form)
        return;
    // The form itself is not painted, only what it contains.
    const QObjectList hijos = form->children();
    for (QObject *o : hijos) {
        auto *hijo = qobject_cast<QWidget *>(o);
        if (hijo && !hijo->isWindow())
            AplicarSkinControl(hijo, form);
    }
}
