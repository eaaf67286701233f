#pragma once
#include <QString>

#include <optional>

class QEvent;
class QObject;
class QWidget;

// The whole-number fields of every window: a spin box for whole numbers
// (QSpinBox, the kit's TTarvoSpinEdit among them) and a line edit whose
// validator takes whole numbers (a QIntValidator, or a pattern of figures
// only such as "\d{0,9}"): quantities, instalment counts, counters, next
// numbers, codes. A paste into one follows the rule of
// amounts, however it comes in (Ctrl+V, Shift+Insert, the right button's
// "Pegar", the middle button):
//
//  - the pasted text is read as an amount is ("1.500" is 1500, "1.500,00"
//    too); one that cannot be read so is refused with
//    MotivosDeTecla::EnteroPegadoIlegible, and one with decimals other than
//    zeros with MotivosDeTecla::SinDecimales;
//  - it replaces the part of the number selected or, with nothing selected,
//    the whole value: it never joins figures with those beside the caret
//    ("6" pasted into 12 is 6, never 612);
//  - the number it leaves must fit the field: a negative one in a field
//    without negatives is refused with TextoNoAdmiteNegativos, one out of the
//    field's range (a spin box's minimum and maximum; a validator's bottom
//    and top, or 0 to as many figures as its pattern allows; never more
//    figures than the edit takes) with
//    MotivosDeTecla::EnteroFueraDeRango.
//
// A refused paste changes nothing: the field keeps what it had, and the
// reason is said beside it (AvisarTeclaRechazada) or, for a minus sign, in a
// message.
namespace CampoEntero {

// The whole-number field `objeto` is or shows the text of (the edit inside a
// spin box gives its spin box); nullptr when it is none.
QWidget *De(QObject *objeto);

// Pastes `texto` into the field as the user does (see above). Read only or
// disabled, the field takes nothing.
void Pegar(QWidget *campo, const QString &texto);

// The paste routes of a whole-number field, seen by a filter over the whole
// application: true when `e` pasted into the field `objeto` is or belongs to
// (the key, the menu opened with its "Pegar", the middle button's release)
// and must go no further. Also the focus leaving a line edit whose text
// reads as no number ("2.50"): it leaves with its text as typed, never
// turned by its validator into another number (250).
bool Evento(QObject *objeto, QEvent *e);

// The whole number `texto` reads as, as a pasted text is read ("2.500" is
// 2500, "2500" and "1.500,00" too); none when it reads as no whole number.
std::optional<qint64> LeerNumero(const QString &texto);

// Called before the window of a whole-number line edit accepts (a text may
// have come in as a validator in Spanish takes it, "2.500"): an empty text or
// one that reads as a number the field takes is written as that number
// ("2500") and gives true; any other gives false, keeps the text as it is
// and the focus on the field, and says why beside it, naming the field by
// its caption (MotivosDeTecla::EnteroIlegible, EnteroEscritoFueraDeRango,
// or TextoNoAdmiteNegativos). Disabled or read only, the field is left alone.
bool Confirmar(QWidget *campo);

// The caption of a field: the label whose buddy it is, the label of its row
// in a form layout, or the label to its left in a grid; without "&" and the
// closing ":". Empty when it has none.
QString Rotulo(const QWidget *campo);

} // namespace CampoEntero
