#include "FrameWork/Componentes/AvisoDeCampo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

constexpr const char *NombreAviso = "AvisoDeCampo";
constexpr int DuracionAvisoMs = 4000;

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
        adjustSize();
        QWidget *ventana = parentWidget();
        QPoint lugar = campo->mapTo(ventana, QPoint(0, campo->height() + 1));
        if (lugar.y() + height() > ventana->height())
            lugar.ry() = campo->mapTo(ventana, QPoint(0, 0)).y() - height() - 1;
        lugar.rx() = std::clamp(lugar.x(), 0, std::max(0, ventana->width() - width()));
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

QString MotivosDeTecla::NumeroPegadoIlegible(const QString &pegado)
{
    constexpr int Largo = 30;
    QString t = pegado.simplified();
    if (t.size() > Largo)
        t = t.left(Largo - 1) + QChar(0x2026);
    return QStringLiteral("No se puede pegar «%1»: el número se escribe con el punto entre los miles y la coma "
                          "antes de los decimales, por ejemplo 1.234,56.")
        .arg(t);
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
