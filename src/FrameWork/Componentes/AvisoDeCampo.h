#pragma once
#include <QString>

class QLabel;
class QWidget;

// A key a field cannot take is never dropped without a word: the field beeps
// and says why beside itself, in a small note just under it (above it when
// there is no room below) inside its window, for a few seconds or until the
// focus leaves the field. The note is never wider than its window: a longer
// reason is wrapped into lines, and the note is moved in from the window's
// edges. A new refusal replaces the note.
void AvisarTeclaRechazada(QWidget *campo, const QString &motivo);

// The note a window shows beside a field (nullptr when it shows none).
QLabel *AvisoDeCampoVisible(const QWidget *ventana);

// The reasons the fields give.
namespace MotivosDeTecla {
inline const QString SoloNumeros = QStringLiteral("Este campo admite solo números.");
inline const QString SoloNumerosYComa = QStringLiteral("Este campo admite solo números y la coma decimal.");
inline const QString SinDecimales = QStringLiteral("Este campo no admite decimales.");
inline const QString YaTieneComa = QStringLiteral("El número ya tiene su coma decimal.");
inline const QString YaEsNegativo = QStringLiteral("El número ya es negativo.");
inline const QString SignoAlComienzo = QStringLiteral("El signo menos va al comienzo del número.");
// "Este campo admite hasta 2 decimales." ("un decimal" for 1).
QString HastaDecimales(int decimales);
// Said after HastaDecimales when the comma of the number was typed as ".":
// the dot of the numeric keypad is the decimal comma, not the thousands.
inline const QString PuntoEsComa =
    QStringLiteral("El punto escrito se tomó como coma decimal: los miles se escriben sin punto.");
// A pasted text that is not a number as it is written here.
QString NumeroPegadoIlegible(const QString &pegado);
// The same for a whole-number field.
QString EnteroPegadoIlegible(const QString &pegado);
// A number pasted into a whole-number field that it does not fit: "No se
// puede pegar «1.000.000»: este campo admite números de 1 a 999.999."
QString EnteroFueraDeRango(const QString &pegado, qint64 minimo, qint64 maximo);
inline const QString FechaConNumeros =
    QStringLiteral("La fecha se escribe con números: el día, el mes y el año, por ejemplo 01112026.");
inline const QString HoraConNumeros =
    QStringLiteral("La hora se escribe con números: la hora y los minutos, por ejemplo 1030 o 10:30.");
}
