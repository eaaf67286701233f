#pragma once
#include "plataforma/Importe.h"

#include <QLineEdit>

// What a typed character does to a numeric edit (see ReglaTecla).
struct ResultadoTecla {
    enum class Accion {
        Pasar,     // not a printable character: the edit handles it as usual
        Rechazar,  // dropped (with `aviso` shown when it is not empty)
        Aceptar,   // `caracter` replaces the selection (or is inserted at the cursor)
        Reemplazar // the text becomes `texto`, with the selection given
    };
    Accion accion = Accion::Rechazar;
    QChar caracter;
    QString texto;
    int selInicio = 0;
    int selLargo = 0;
    QString aviso;  // a refused minus sign: shown in a message box
    QString motivo; // any other refusal: said beside the field (AvisarTeclaRechazada)
};

// A minus sign typed into a number is never lost without a word. On the
// text without its selected part (`resto`) and the place where the typed
// text goes (`inicio`):
//   - a field that takes no negative values refuses it with
//     TextoNoAdmiteNegativos (NoAdmitido);
//   - a number that already carries its minus stays as it is (YaNegativo);
//   - typed at the start it goes in as typed (Insertar);
//   - typed anywhere else it makes the number negative: the sign goes in
//     front of the number (AlFrente).
enum class ReglaSigno { Insertar, AlFrente, YaNegativo, NoAdmitido };
ReglaSigno ReglaDelSigno(const QString &resto, int inicio, bool admiteNegativos);
inline const QString TextoNoAdmiteNegativos = QStringLiteral("Este campo no admite valores negativos.");
// Shows TextoNoAdmiteNegativos.
void AvisarNegativoNoAdmitido();

// The common part of the two numeric edits (TTarvoFloatEdit and TFloatEdit):
// a value read from the text within Min .. Max, a fixed number of decimals,
// the key rules and the check when the focus leaves.
//
// The text is written in the Spanish (Argentina) format whatever the machine's
// locale: "," before the decimals, no thousands separators; "." and "," typed
// both give the decimal separator.
//
// Typed text replaces the selected text. A key the field cannot take beeps
// and says why beside the field (AvisarTeclaRechazada). A decimal separator
// typed where it would leave more than Digits decimals is taken when the
// decimals past Digits are all zeros (they are dropped: "1005000" with a
// comma after "1005" gives "1005,00"); one typed before a separator that only
// has zeros after it (the decimals the field wrote, as in "1005000,00") moves
// it there. A minus sign follows ReglaDelSigno
// (Min 0 or more takes no negatives); a negative number pasted into a field
// that takes none is refused at once with TextoNoAdmiteNegativos and the text
// goes back to what it was.
//
// A pasted number (Ctrl+V, Shift+Insert, the menu's "Pegar", the middle
// button) is read as an Argentine user writes it (LeerNumeroPegado: "150.000"
// is 150000, "1.234,56" is 1234,56) and replaces the part selected or, with
// nothing selected, the whole value (never joined with the figures beside the
// caret); one that cannot be read, or that would leave a number the field cannot
// take, is refused and the reason said beside the field: the text stays as
// it was. A "." typed is the decimal comma (the numeric keypad); when the
// decimals it started refuse a digit, the reason says so
// (MotivosDeTecla::PuntoEsComa). Delete deletes as Backspace does.
//
// Read only, the control takes no key: nothing typed, pasted or deleted, nor
// Esc, changes its text (nor the field it is bound to).
//
// Leaving the control checks its text: an unreadable text or a value out of
// range shows ErrorMessage, brings back the value the control had when it
// received the focus and keeps the focus there. The check is skipped when the
// focus goes to another window (a message box), when the window is closing,
// and when the focus goes to a widget whose property "omitirValidacion" is
// true (for example a "Cancelar" button). A form that checks the control as
// it accepts (ValidarSalida), having moved the focus away itself, says
// ErrorMessage once: the check the move started waits while that message is
// shown, and finds the value good or the focus back after it.
class TEdicionNumerica : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ GetValue WRITE SetValue)
    Q_PROPERTY(int Digits READ Digits WRITE SetDigits)
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage WRITE SetErrorMessage)
public:
    // The text that silences the error messages.
    static inline const QString SinTexto = QStringLiteral("[No Text]");

    // The value read from the text: "0.00", "0,00", a lone "-", a lone
    // separator and the empty text read as 0; an unreadable text reads as
    // Min; the result is kept within Min .. Max. Never shows a message.
    double GetValue() const;
    // Writes the value with Digits decimals (halves away from zero). A value
    // above Max (below Min) shows ErrorMessage and Max (Min) is written.
    void SetValue(double valor);
    // The same value as an exact amount (four decimals): use it for money.
    Importe GetImporte() const;
    void SetImporte(const Importe &importe);

    // Values loaded from data: written kept within Min .. Max, without any
    // message.
    void CargarValor(double valor);
    void CargarImporte(const Importe &importe);
    // What to keep of `cargado`, a value loaded with more decimals than the
    // edit shows (a coefficient of four shown with two): `cargado` itself
    // while the edit still shows it, what the edit holds once it was changed.
    Importe ImporteConservando(const Importe &cargado) const;

    int Digits() const { return m_digits; }
    void SetDigits(int digits); // 0 to 18; a change rewrites the value
    double Min() const { return m_min; }
    void SetMin(double minimo);
    double Max() const { return m_max; }
    void SetMax(double maximo);
    QString ErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const QString &mensaje) { m_errorMessage = mensaje; }
    // The decimal separator (",").
    QChar SeparadorDecimal() const { return m_separador; }

    // The text in C form (for example "-1234.5") when it is readable.
    bool LeerTexto(QString *decimal) const;

    // The check done when the focus leaves; true when the text was good (it is
    // then rewritten with Digits decimals). Forms call it before accepting.
    bool ValidarSalida();

    // Pastes `texto` as the user does (see above).
    void Pegar(const QString &texto);

    // The key rules, on the text, cursor and selection before the key.
    static ResultadoTecla ReglaTecla(const QString &texto, int cursor, int selInicio, int selLargo, QChar tecla,
                                     int digits, double minimo, QChar separador = QChar(','));

signals:
    // The focus left the control (before its check): the form's exit handler.
    void Salida();

protected:
    TEdicionNumerica(int digits, const QString &errorMessage, QWidget *parent);

    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // Why the field cannot hold `nuevo` (empty when it can).
    QString motivoContraTexto(const QString &nuevo) const;
    QString decimalActual() const;        // clamped C form
    void escribirDecimal(const QString &decimal, bool avisar);
    void avisar();
    void comprobarSalida();

    int m_digits;
    double m_min = 0;
    double m_max = 999999999;
    QString m_errorMessage;
    QChar m_separador = QChar(',');
    QString m_valorEntrada = QStringLiteral("0"); // C form, held when the focus came in
    QString m_textoSinSigno;   // the last text without a refused minus (see the constructor)
    bool m_dentro = false;     // the focus came in and has not properly left
    bool m_comprobando = false;
    bool m_enTecla = false;      // a key is being handled
    bool m_puntoEsComa = false;  // the comma in the text was typed as "."
};
