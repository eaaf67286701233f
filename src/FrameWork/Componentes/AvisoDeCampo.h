#pragma once
#include <QString>

class QLabel;
class QWidget;

// A key a field cannot take is never dropped without a word: the field beeps
// and says why beside itself, in a small note just under it (above it when
// there is no room below) inside its window, for a few seconds or until the
// focus leaves the field. A new refusal replaces the note.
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
// "Este campo admite hasta 2 decimales." ("un decimal" for 1).
QString HastaDecimales(int decimales);
inline const QString FechaConNumeros =
    QStringLiteral("La fecha se escribe con números: el día, el mes y el año, por ejemplo 01112026.");
}
