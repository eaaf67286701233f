#pragma once
#include "FrameWork/windows/FormBase.h"

#include <QMetaObject>

// The base of the windows that live inside the main window (lists, reports,
// diaries and cash books): no title strip, maximised, freed when closed; it
// tells the main window when it closes and shows its caption in the main
// window's status bar when it becomes active. The main window puts it in a
// sub-window of its work area.
class TFFormBaseMDI : public TFFormBase
{
    Q_OBJECT
public:
    explicit TFFormBaseMDI(QWidget *parent = nullptr);

    // The list name, "Listado de " until set: the default file name and the
    // title cell of the exports.
    void SetNombreListado(const QString &texto);
    QString GetNombreListado() const;

protected:
    void FormCreate() override;
    // Reports the window's caption to the main window.
    virtual void FormActivate();

    bool event(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    // The window is freed on close and the main window is told once.
    void closeEvent(QCloseEvent *e) override;

private:
    void seguirSubventana();

    QString m_nombreListado;
    bool m_cierreAvisado = false;
    QMetaObject::Connection m_activacion;
};
