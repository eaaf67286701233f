#pragma once
#include <QString>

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
// and must go no further.
bool Evento(QObject *objeto, QEvent *e);

} // namespace CampoEntero
