#pragma once
#include <QColor>
#include <QString>

class QObject;
class QWidget;

// The skin: the colours every window takes for its grids, radio groups, list
// boxes and combo boxes, loaded from the colour file "Tarvo_SKC.INI" beside
// the program once per login, and the fixed colours of the edit controls.

// ---------------------------------------------------------------------------
// Fixed colours of the edit controls (not taken from the colour file).

// A mandatory field whose value is missing: pure red.
inline QColor ColorCampoObligatorio() { return QColor(255, 0, 0); }
// The field that has the focus: grey 222.
inline QColor ColorCampoConFoco() { return QColor(222, 222, 222); }
// Any other field: grey 238.
inline QColor ColorCampoSinFoco() { return QColor(238, 238, 238); }
// The in-house data-aware memo (TDBTarvoMemo) when the skin is applied.
inline QColor ColorMemoTarvo() { return QColor(0xEE, 0xEE, 0xEE); }
// Silver, kept with the set.
inline QColor ColorPlata() { return QColor(0xC0, 0xC0, 0xC0); }

// ---------------------------------------------------------------------------
// Markers a control may carry (dynamic properties).

namespace PropiedadesSkin {
// int: a control with Tag other than 0 does not get Enter as Tab, and a grid
// with Tag other than 0 keeps a normal (not bold) title font.
inline constexpr const char *Tag = "Tag";
// bool: the control paints its own colours (focus, mandatory); the skin
// leaves its colours alone.
inline constexpr const char *ColorPropio = "colorPropio";
// bool: the control handles its keys itself; the skin does not give it
// Enter as Tab.
inline constexpr const char *TeclasPropias = "teclasPropias";
}

// The Tag of a control (0 when it has none).
int TagDe(const QObject *control);

// A text button of a tool bar (the bottom bars' "Aceptar", "Cancelar",
// "Agregar"...), not the bar's own button for what does not fit.
bool EsBotonDeBarra(const QWidget *control);

// ---------------------------------------------------------------------------
// The colour set

struct TColoresSkin {
    QColor PANEL_TITULO;
    QColor PANEL_CENTRAL;
    QColor PANEL_BOTONES;
    QColor PANEL_BORDE;
    QColor PANEL_SUBTITULO;
    QColor FONT_PANEL_SUBTITULO;
    QColor FONDO_MENU;
    QColor FONDO_SKIN;
    QColor DBGRID_FONDO;        // background of grids
    QColor DBGRID_TITULOS;      // title (fixed) area of grids
    QColor DBGRID_SELECTED_TIT; // title of the sorted column of a sorting grid
    QColor DBGRID_FONT;         // title font of data grids
    QColor TRADIOGROUP;         // radio groups
    QColor TRADIOGROUPBORDE;
    QColor TLISTBOX;            // list boxes
    QColor TEDIT;               // combo boxes
};

// The loaded set (main thread). Until the first load it holds the defaults.
extern TColoresSkin ColoresSkin;

// The defaults of every key, as used when the file, the section or a key is
// missing.
TColoresSkin ColoresSkinPorDefecto();

// The colour file: "Tarvo_SKC.INI" in the program's folder.
QString ArchivoColoresSkin();

// Converts a colour text of the colour file: "$" and hexadecimal digits in
// the order blue, green, red ("$00EAEAEA"), a decimal number, or a colour
// name ("clGray", "clNavy", "clBtnFace" ...; without regard to case).
// False when the text is none of these.
bool TextoAColor(const QString &texto, QColor &color);

// Loads the colour set from the colour file, section NombreSkin ("gris" when
// it is empty). A missing file or section gives the defaults, silently. A
// value that cannot be converted shows "No se pudo cargar el archivo de
// colores del sistema" and sets the fall-back colours; the keys read before
// it keep their values.
void CargarColoresSkin();
void CargarColoresSkin(const QString &archivo, const QString &seccion);

// ---------------------------------------------------------------------------
// Applying the skin

// What the skin needs of a sorting grid (TDBSortGrid implements it).
class IGrillaOrdenable
{
public:
    virtual ~IGrillaOrdenable() = default;
    // The current sort: one field name, or several joined by ",".
    virtual QString GetdefaultOrder() const = 0;
    virtual int CantidadColumnas() const = 0;
    // The field name shown by a column.
    virtual QString CampoDeColumna(int columna) const = 0;
    // The title colour of the sorted columns.
    virtual void SetSelectedTitleColor(const QColor &color) = 0;
    // The title colour of one column.
    virtual void SetColorTituloColumna(int columna, const QColor &color) = 0;
};

// Applies the set to every control of a window (child windows excluded).
// Applying it again changes nothing.
void AplicarSkin(QWidget *form);
// Applies the set to one control and, recursively, to its children:
//  - grids (QTableView): background DBGRID_FONDO, title area DBGRID_TITULOS;
//    data grids also the title font colour DBGRID_FONT, bold unless Tag;
//    sorting grids also SelectedTitleColor and ColorearTituloOrden;
//  - push buttons: hand cursor; the text buttons of tool bars take the focus
//    from Tab (EsBotonDeBarra);
//  - radio groups (a group box holding radio buttons): TRADIOGROUP;
//    list boxes: TLISTBOX;
//  - edits, spin and date edits and combo boxes of a TFFormBase window, with
//    Tag 0 and no key filter of their own: Enter as Tab (memos keep Enter
//    for new lines);
//  - combo boxes: TEDIT; TDBTarvoMemo: ColorMemoTarvo().
// Controls marked ColorPropio keep their colours.
void AplicarSkinControl(QWidget *control, QWidget *form);
// The first column whose field name equals the grid's defaultOrder, without
// regard to case, takes the title colour DBGRID_SELECTED_TIT.
void ColorearTituloOrden(IGrillaOrdenable &grilla);
