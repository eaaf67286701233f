#pragma once
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The main window's side bar, Outlook style: headers that open one group of
// buttons at a time. Each button triggers a QAction of the main window (the
// same action as its menu entry, when it has one), so the rights and the
// enabled state of the entry apply to the button: a button is shown while
// its action is visible and the button is not forced hidden.
class TOutlookBar : public QWidget
{
    Q_OBJECT
public:
    explicit TOutlookBar(QWidget *parent = nullptr);

    // Adds a header; its buttons follow until the next header.
    void AgregarEncabezado(const QString &nombre, const QString &caption);
    // Adds a button under the header, bound to the action.
    QToolButton *AgregarBoton(const QString &encabezado, const QString &nombre, const QString &texto,
                              QAction *accion, const QIcon &icono, const QString &hint = {});

    QStringList Encabezados() const;
    QStringList BotonesDe(const QString &encabezado) const;
    QToolButton *Boton(const QString &nombre) const;
    QAction *AccionDe(const QString &nombreBoton) const;

    // Visibility of a header as set from outside (the rights and the agency's
    // switches); a header with no button shown is hidden as well.
    void SetEncabezadoVisible(const QString &encabezado, bool visible);
    bool EncabezadoVisible(const QString &encabezado) const;
    // Forces a button hidden (whatever its action says) or releases it.
    void SetBotonOculto(const QString &nombre, bool oculto);
    bool BotonVisible(const QString &nombre) const;

    // Places the headers in this order (those not named go last, as they were).
    void OrdenarEncabezados(const QStringList &orden);
    // Opens the header's group.
    void AbrirEncabezado(const QString &encabezado);
    QString EncabezadoAbierto() const { return m_abierto; }

    // Repaints the named buttons.
    void Refrescar(const QStringList &botones);

    // The bar follows the height of `marco` (the part of the window that
    // shows it): an open group whose buttons would not fit below the
    // headers shows them compact (a small picture beside the text), so that
    // every button of it is in sight without scrolling.
    void SeguirAltoDe(QWidget *marco);
    bool Compacta() const { return m_compacta; }

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    struct BotonBarra {
        QString nombre;
        QPointer<QAction> accion;
        QToolButton *widget = nullptr;
        bool oculto = false;
    };
    struct Encabezado {
        QString nombre;
        QPushButton *cabecera = nullptr;
        QWidget *pagina = nullptr;
        QVBoxLayout *layoutPagina = nullptr;
        bool visible = true;
        QList<BotonBarra> botones;
    };
    Encabezado *buscar(const QString &nombre);
    const Encabezado *buscar(const QString &nombre) const;
    const BotonBarra *buscarBoton(const QString &nombre) const;
    void actualizar();
    void reconstruirOrden();
    // Normal or compact buttons, as the open group fits the height followed.
    void ajustarAlAlto();
    static void darForma(QToolButton *b, bool compacta);

    QVBoxLayout *m_layout = nullptr;
    QList<Encabezado> m_encabezados;
    QString m_abierto;
    QPointer<QWidget> m_marco;
    bool m_compacta = false;
};

// A picture for a side-bar button: a coloured tile with a symbol.
QIcon IconoBarraLateral(const QString &simbolo, const QColor &color, int lado = 44);
