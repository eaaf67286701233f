#pragma once
#include "FrameWork/windows/DialogoBase.h"

#include <QPoint>
#include <QSize>

// The base of the system's dialogs: placed over the main window's work area
// and kept whole on the screen (TFFormBase::EncajarEnPantalla), with help by
// code (the help bar shows for dialogs that have a help page).
class TFDialogoBaseMDI : public TFDialogoBase
{
    Q_OBJECT
public:
    explicit TFDialogoBaseMDI(QWidget *parent = nullptr);

    // Design
    QToolBar *TBAyuda = nullptr; // hidden until the dialog has help
    QAction *AAyuda = nullptr;   // "Ayuda"
    QToolButton *TB_BAyuda = nullptr;

    // Opens the help page of a code (MostrarAyudaPorCodigo on the main
    // connection).
    ResultadoAyuda MostrarAyuda(const QString &codigo);
    // Shows the help bar and binds "Ayuda" (and F1) to the code's page.
    void SetCodigoAyuda(const QString &codigo);
    QString CodigoAyuda() const { return m_codigoAyuda; }

    // Where a dialog of the given size goes over the main window's work area:
    //   left = main left + width of PAccesosDirectos + width of PVentanasMDI
    //          div 2 - dialog width div 2 + 3
    //   top  = main top + height of Panel16 + height of PVentanasMDI div 2
    //          - dialog height div 2 + 10
    // False when there is no main window or it lacks those panels (the
    // dialog is then centred as usual).
    static bool PosicionSobreAreaDeTrabajo(const QWidget *principal, const QSize &tamano, QPoint &posicion);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_codigoAyuda;
    QMetaObject::Connection m_conexionAyuda;
    bool m_ubicado = false;
};
