#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;

// The system's message window: every validation report and every unexpected
// error is shown through it (see MostrarValidacion and MostrarErrorInesperado
// in ServiciosUI, which create it through the message service). Lives for one
// report: created with the calling window as parent, filled, shown modally,
// freed.
class TFMensajes : public TFDialogoBaseMDI, public IVentanaMensajes
{
    Q_OBJECT
public:
    explicit TFMensajes(QWidget *parent = nullptr);

    // Design
    QLabel *ImagenAdvertencia = nullptr; // the warning picture, top right
    QPlainTextEdit *Memo1 = nullptr;     // read-only, bold, grey 238
    QToolBar *ToolBar1 = nullptr;        // TB_Cerrar: ACerrrar ("&Cerrar", Esc)
    QToolBar *TB_video = nullptr;        // "Ver Solución", hidden until a link is set
    QToolBar *ToolBar2 = nullptr;        // "WhatsApp Vardelia", always shown
    QToolButton *TB_Cerrar = nullptr;
    QAction *AVerAyuda = nullptr;
    QAction *AWhatsApp = nullptr;

    // Appends one line; an empty text appends a blank line.
    void AgregarLinea(const QString &texto);
    // Appends every line of the list, clearing the memo first when limpiar.
    void AgregarLineas(const QStringList &lineas, bool limpiar) override;
    // Shows "Ver Solución" and keeps the link.
    void SetLinkSolucion(const QString &link);
    // As SetLinkSolucion, with titulo as the button's caption (empty keeps
    // "Ver Solución").
    void SetSolucion(const QString &titulo, const QString &link) override;
    // Titles the window and its heading with `titulo` (a report that is not
    // of errors found).
    void SetTitulo(const QString &titulo) override;
    // Appends the support contact block (AgregarContactoSoporte).
    void AgregarContacto();

    QStringList Lineas() const { return m_lineas; }
    QString LinkSolucion() const { return m_linkSolucion; }

public slots:
    // Opens the solution link (http, https or mailto only).
    void AVerAyudaExecute();
    // Opens the support WhatsApp link.
    void AWhatsAppExecute();

private:
    void mostrarLineas();
    // The support chat's address: the agency's parameters, or the setting.
    static QString linkWhatsApp();

    QStringList m_lineas;
    QString m_linkSolucion;
};
