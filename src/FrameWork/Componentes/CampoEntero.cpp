#include "FrameWork/Componentes/CampoEntero.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/EdicionNumerica.h"
#include "FrameWork/Componentes/FormatoNumerico.h"
#include "FrameWork/Componentes/PegadoEnCampo.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <algorithm>
#include <limits>
#include <optional>

namespace CampoEntero {

namespace {

// The edit that shows a spin box's text.
QLineEdit *lineaDeGiro(QSpinBox *giro)
{
    return giro->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

QLineEdit *lineaDe(QWidget *campo)
{
    if (auto *giro = qobject_cast<QSpinBox *>(campo))
        return lineaDeGiro(giro);
    return qobject_cast<QLineEdit *>(campo);
}

bool admitePegar(QWidget *campo)
{
    if (!campo->isEnabled())
        return false;
    if (auto *giro = qobject_cast<QSpinBox *>(campo))
        return !giro->isReadOnly();
    const QLineEdit *linea = lineaDe(campo);
    return linea && !linea->isReadOnly();
}

// The numbers a line edit's validator takes: a QIntValidator's bottom and
// top, or 0 up to n figures for a pattern of figures only ("\d{0,9}",
// "[0-9]{0,4}"); none for any other validator.
std::optional<std::pair<qint64, qint64>> rangoDeValidador(const QValidator *v)
{
    if (const auto *enteros = qobject_cast<const QIntValidator *>(v))
        return std::pair<qint64, qint64>{enteros->bottom(), enteros->top()};
    const auto *patron = qobject_cast<const QRegularExpressionValidator *>(v);
    if (!patron)
        return std::nullopt;
    static const QRegularExpression cifras(QStringLiteral(R"(^\^?(?:\\d|\[0-9\])\{0,([1-9][0-9]?)\}\$?$)"));
    const QRegularExpressionMatch m = cifras.match(patron->regularExpression().pattern());
    const int largo = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (largo < 1 || largo > 18)
        return std::nullopt;
    qint64 tope = 1;
    for (int i = 0; i < largo; ++i)
        tope *= 10;
    return std::pair<qint64, qint64>{0, tope - 1};
}

// The smallest and largest numbers the field holds: a spin box's range, a
// line edit's validator's (`sinValidador` when it has none), never more
// figures than the edit takes.
std::pair<qint64, qint64> rango(QWidget *campo, std::pair<qint64, qint64> sinValidador = {0, 0})
{
    if (auto *giro = qobject_cast<QSpinBox *>(campo))
        return {giro->minimum(), giro->maximum()};
    auto *linea = qobject_cast<QLineEdit *>(campo);
    auto [minimo, maximo] = rangoDeValidador(linea->validator()).value_or(sinValidador);
    // As many figures as the edit takes (a longer number would be cut).
    if (linea->maxLength() < 19) {
        qint64 tope = 1;
        for (int i = 0; i < linea->maxLength(); ++i)
            tope *= 10;
        maximo = std::min(maximo, tope - 1);
        minimo = std::max(minimo, -(tope / 10 - 1));
    }
    return {minimo, std::max(minimo, maximo)};
}

// The whole number a pasted text reads as (see LeerNumeroPegado); no value
// and the reason when it reads as none.
std::optional<qint64> leerEntero(const QString &texto, QString *motivo, bool *fueraDeRango)
{
    QString decimal;
    if (!LeerNumeroPegado(texto, &decimal)) {
        *motivo = MotivosDeTecla::EnteroPegadoIlegible(texto);
        return std::nullopt;
    }
    const int punto = int(decimal.indexOf(QLatin1Char('.')));
    if (punto >= 0) {
        // Decimals that are zeros carry nothing ("1.500,00").
        for (const QChar c : QStringView(decimal).mid(punto + 1))
            if (c != QLatin1Char('0')) {
                *motivo = MotivosDeTecla::SinDecimales;
                return std::nullopt;
            }
        decimal.truncate(punto);
    }
    bool ok = false;
    const qint64 valor = decimal.toLongLong(&ok);
    if (!ok) {
        // Figures past what any field holds.
        *fueraDeRango = true;
        return std::nullopt;
    }
    return valor;
}

// The part of the edit's text that is the number: a spin box's text without
// its prefix and suffix; none (-1) while the spin box shows its special text.
std::pair<int, int> tramoDelNumero(QWidget *campo, const QLineEdit *linea)
{
    const int largo = int(linea->text().size());
    auto *giro = qobject_cast<QSpinBox *>(campo);
    if (!giro)
        return {0, largo};
    if (!giro->specialValueText().isEmpty() && linea->text() == giro->specialValueText())
        return {-1, -1};
    const int inicio = int(giro->prefix().size());
    return {std::min(inicio, largo), std::max(inicio, largo - int(giro->suffix().size()))};
}

void escribir(QWidget *campo, QLineEdit *linea, qint64 valor)
{
    if (auto *giro = qobject_cast<QSpinBox *>(campo)) {
        giro->setValue(int(valor));
        linea->setCursorPosition(tramoDelNumero(campo, linea).second);
        return;
    }
    // Written as typed, so that whoever follows the edit (its binding to a
    // field, the window's "changed" mark) hears of it.
    linea->selectAll();
    linea->insert(QString::number(valor));
}

} // namespace

QWidget *De(QObject *objeto)
{
    if (auto *giro = qobject_cast<QSpinBox *>(objeto))
        return giro;
    auto *linea = qobject_cast<QLineEdit *>(objeto);
    if (!linea)
        return nullptr;
    if (auto *giro = qobject_cast<QSpinBox *>(linea->parentWidget()); giro && lineaDeGiro(giro) == linea)
        return giro;
    if (rangoDeValidador(linea->validator()))
        return linea;
    return nullptr;
}

void Pegar(QWidget *campo, const QString &texto)
{
    QLineEdit *linea = lineaDe(campo);
    if (!linea || !admitePegar(campo) || texto.trimmed().isEmpty())
        return;
    const auto [minimo, maximo] = rango(campo);
    QString motivo;
    bool fueraDeRango = false;
    const std::optional<qint64> pegado = leerEntero(texto, &motivo, &fueraDeRango);
    if (pegado && *pegado < 0 && minimo >= 0) {
        AvisarNegativoNoAdmitido();
        return;
    }
    std::optional<qint64> valor = pegado;
    // Into the part selected, the figures around it stay: the number they
    // make is read again. With nothing selected it is the whole value.
    const auto [inicio, fin] = tramoDelNumero(campo, linea);
    const int selInicio = linea->selectionStart();
    const int selFin = selInicio + int(linea->selectedText().size());
    if (pegado && linea->hasSelectedText() && inicio >= 0 && selInicio >= inicio && selFin <= fin
        && (selInicio > inicio || selFin < fin)) {
        const QString numero = linea->text().mid(inicio, fin - inicio);
        const QString nuevo = numero.left(selInicio - inicio) + QString::number(*pegado) + numero.mid(selFin - inicio);
        valor = leerEntero(nuevo, &motivo, &fueraDeRango);
        if (!valor && !fueraDeRango) // a minus sign pasted after figures
            motivo = MotivosDeTecla::SignoAlComienzo;
    }
    if (valor && (*valor < minimo || *valor > maximo))
        fueraDeRango = true;
    if (fueraDeRango) {
        AvisarTeclaRechazada(campo, MotivosDeTecla::EnteroFueraDeRango(texto, minimo, maximo));
        return;
    }
    if (!valor) {
        AvisarTeclaRechazada(campo, motivo);
        return;
    }
    escribir(campo, linea, *valor);
}

std::optional<qint64> LeerNumero(const QString &texto)
{
    QString motivo;
    bool fueraDeRango = false;
    return leerEntero(texto, &motivo, &fueraDeRango);
}

bool Confirmar(QWidget *campo)
{
    auto *linea = qobject_cast<QLineEdit *>(campo);
    if (!linea || !linea->isEnabled() || linea->isReadOnly())
        return true;
    const QString texto = linea->text().trimmed();
    if (texto.isEmpty())
        return true;
    const std::optional<qint64> valor = LeerNumero(texto);
    // Bound as a whole number: any number where no validator limits it.
    const auto [minimo, maximo] =
        rango(linea, {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()});
    QString motivo;
    if (!valor) {
        motivo = MotivosDeTecla::EnteroIlegible(Rotulo(linea), texto);
    } else if (*valor < 0 && minimo >= 0) {
        linea->setFocus(Qt::OtherFocusReason);
        AvisarNegativoNoAdmitido();
        return false;
    } else if (*valor < minimo || *valor > maximo) {
        motivo = MotivosDeTecla::EnteroEscritoFueraDeRango(Rotulo(linea), texto, minimo, maximo);
    }
    if (!motivo.isEmpty()) {
        linea->setFocus(Qt::OtherFocusReason);
        AvisarTeclaRechazada(linea, motivo);
        return false;
    }
    if (linea->text() != QString::number(*valor))
        escribir(linea, linea, *valor);
    return true;
}

QString Rotulo(const QWidget *campo)
{
    if (!campo)
        return {};
    QLabel *rotulo = nullptr;
    if (QWidget *ventana = campo->window())
        for (QLabel *l : ventana->findChildren<QLabel *>())
            if (l->buddy() == campo) {
                rotulo = l;
                break;
            }
    const QWidget *padre = campo->parentWidget();
    QLayout *disposicion = padre ? padre->layout() : nullptr;
    if (!rotulo) {
        if (auto *form = qobject_cast<QFormLayout *>(disposicion))
            rotulo = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(campo)));
    }
    if (!rotulo) {
        if (auto *grilla = qobject_cast<QGridLayout *>(disposicion)) {
            const int i = grilla->indexOf(campo);
            int fila = 0, columna = 0, filas = 0, columnas = 0;
            if (i >= 0) {
                grilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
                if (columna > 0)
                    if (QLayoutItem *item = grilla->itemAtPosition(fila, columna - 1))
                        rotulo = qobject_cast<QLabel *>(item->widget());
            }
        }
    }
    if (!rotulo)
        return {};
    QString t = rotulo->text().simplified();
    t.remove(QLatin1Char('&'));
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

bool Evento(QObject *objeto, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
        break;
    default:
        return false;
    }
    QWidget *campo = De(objeto);
    if (!campo || !admitePegar(campo))
        return false;
    QLineEdit *linea = lineaDe(campo);
    const auto pegar = [campo](const QString &t) { Pegar(campo, t); };
    switch (e->type()) {
    case QEvent::FocusOut: {
        // A whole number typed with dots that do not stand between its
        // thousands ("2.50"): the validator would drop them on the way out
        // and leave another number (250). The text stays as typed, for the
        // window's "Aceptar" to say so (Confirmar).
        if (objeto != campo || !linea->validator() || linea->hasAcceptableInput()
            || !linea->text().contains(QLatin1Char('.')) || LeerNumero(linea->text().trimmed()))
            return false;
        const QPointer<const QValidator> validador = linea->validator();
        linea->setValidator(nullptr);
        static_cast<QObject *>(linea)->event(e);
        linea->setValidator(validador);
        return true;
    }
    case QEvent::KeyPress:
        return PegadoEnCampo::Tecla(static_cast<QKeyEvent *>(e), pegar);
    case QEvent::ContextMenu: {
        auto *menu = static_cast<QContextMenuEvent *>(e);
        if (campo->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        auto *giro = qobject_cast<QSpinBox *>(campo);
        if (!giro) {
            PegadoEnCampo::Menu(linea, menu, pegar);
            return true;
        }
        // The spin box's own menu, with "Pegar" reading the number.
        const bool vuelta = giro->wrapping();
        PegadoEnCampo::MenuDeGiro(giro, linea, menu, pegar, vuelta || giro->value() < giro->maximum(),
                                  vuelta || giro->value() > giro->minimum(), [giro](int paso) { giro->stepBy(paso); });
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The release on the edit that shows the number.
        return objeto == linea && PegadoEnCampo::BotonMedio(linea, static_cast<QMouseEvent *>(e), pegar);
    default:
        return false;
    }
}

} // namespace CampoEntero
