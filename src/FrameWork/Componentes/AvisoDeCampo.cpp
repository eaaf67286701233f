#include "FrameWork/Componentes/AvisoDeCampo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

constexpr const char *NombreAviso = "AvisoDeCampo";
constexpr int DuracionAvisoMs = 4000;
// The room the note leaves between itself and its window's edges.
constexpr int MargenAviso = 4;

// The note under a field: it hides when its time is up or when the focus
// leaves the field it speaks of.
class AvisoDeCampo : public QLabel
{
public:
    explicit AvisoDeCampo(QWidget *ventana) : QLabel(ventana)
    {
        setObjectName(QLatin1String(NombreAviso));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setWordWrap(false);
        setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; color: #5a3b00; border: 1px solid #c9a227;"
                                     " padding: 2px 6px; }"));
        m_reloj.setSingleShot(true);
        m_reloj.setInterval(DuracionAvisoMs);
        QObject::connect(&m_reloj, &QTimer::timeout, this, &QWidget::hide);
    }

    void Mostrar(QWidget *campo, const QString &motivo)
    {
        if (m_campo && m_campo != campo)
            m_campo->removeEventFilter(this);
        m_campo = campo;
        campo->installEventFilter(this);
        setText(motivo);
        QWidget *ventana = parentWidget();
        // As wide as its text on one line, but never wider than its window:
        // a longer text goes on as many lines as it needs.
        const int ancho = std::max(1, ventana->width() - 2 * MargenAviso);
        setWordWrap(false);
        adjustSize();
        if (width() > ancho) {
            setWordWrap(true);
            resize(ancho, heightForWidth(ancho));
        }
        // Under the field; above it when there is no room below; inside the
        // window either way.
        QPoint lugar = campo->mapTo(ventana, QPoint(0, campo->height() + 1));
        if (lugar.y() + height() > ventana->height())
            lugar.ry() = campo->mapTo(ventana, QPoint(0, 0)).y() - height() - 1;
        lugar.ry() = std::clamp(lugar.y(), 0, std::max(0, ventana->height() - height()));
        const int derecha = std::max(MargenAviso, ventana->width() - width() - MargenAviso);
        lugar.rx() = std::clamp(lugar.x(), MargenAviso, derecha);
        move(lugar);
        show();
        raise();
        m_reloj.start();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        if (objeto == m_campo && (e->type() == QEvent::FocusOut || e->type() == QEvent::Hide)) {
            const auto motivo = e->type() == QEvent::FocusOut ? static_cast<QFocusEvent *>(e)->reason()
                                                              : Qt::OtherFocusReason;
            // A message box or a list popping up does not leave the field.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                hide();
        }
        return QLabel::eventFilter(objeto, e);
    }

private:
    QPointer<QWidget> m_campo;
    QTimer m_reloj;
};

} // namespace

QString MotivosDeTecla::HastaDecimales(int decimales)
{
    if (decimales == 1)
        return QStringLiteral("Este campo admite hasta un decimal.");
    return QStringLiteral("Este campo admite hasta %1 decimales.").arg(decimales);
}

namespace {
// The pasted text as a note quotes it: on one line, and cut when long.
QString citaDePegado(const QString &pegado)
{
    constexpr int Largo = 30;
    QString t = pegado.simplified();
    if (t.size() > Largo)
        t = t.left(Largo - 1) + QChar(0x2026);
    return t;
}
}

QString MotivosDeTecla::NumeroPegadoIlegible(const QString &pegado)
{
    return QStringLiteral("No se puede pegar «%1»: el número se escribe con el punto entre los miles y la coma "
                          "antes de los decimales, por ejemplo 1.234,56.")
        .arg(citaDePegado(pegado));
}

QString MotivosDeTecla::EnteroPegadoIlegible(const QString &pegado)
{
    return QStringLiteral("No se puede pegar «%1»: este campo lleva un número entero, con el punto entre los miles, "
                          "por ejemplo 1.500.")
        .arg(citaDePegado(pegado));
}

QString MotivosDeTecla::EnteroFueraDeRango(const QString &pegado, qint64 minimo, qint64 maximo)
{
    const QLocale es(QLocale::Spanish, QLocale::Argentina);
    return QStringLiteral("No se puede pegar «%1»: este campo admite números de %2 a %3.")
        .arg(citaDePegado(pegado), es.toString(minimo), es.toString(maximo));
}

void AvisarTeclaRechazada(QWidget *campo, const QString &motivo)
{
    QApplication::beep();
    if (!campo || motivo.isEmpty())
        return;
    QWidget *ventana = campo->window();
    if (!ventana || ventana == campo)
        return;
    // Only this unit names a label so.
    auto *aviso = static_cast<AvisoDeCampo *>(
        ventana->findChild<QLabel *>(QLatin1String(NombreAviso), Qt::FindDirectChildrenOnly));
    if (!aviso)
        aviso = new AvisoDeCampo(ventana);
    aviso->Mostrar(campo, motivo);
}

QLabel *AvisoDeCampoVisible(const QWidget *ventana)
{
    if (!ventana)
        return nullptr;
    auto *aviso = ventana->findChild<QLabel *>(QLatin1String(NombreAviso), Qt::FindDirectChildrenOnly);
    return aviso && aviso->isVisible() ? aviso : nullptr;
}
