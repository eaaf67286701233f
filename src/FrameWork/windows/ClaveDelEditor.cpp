/*
 * Runs an editor and sorts its closing into three outcomes, looking at the save key only when it
 * was not accepted.
 */
#include "FrameWork/windows/ClaveDelEditor.h"

#include "plataforma/ui/ServiciosUI.h"

#include <QDialog>

CierreDeEditor EjecutarEditor(QDialog &editor)
{
    if (Modal::Ejecutar(editor) == QDialog::Accepted)
        return CierreDeEditor::Grabado;
    const auto *conClave = dynamic_cast<const ClaveDelEditor *>(&editor);
    return conClave && conClave->IntentoSinConfirmar() ? CierreDeEditor::SinConfirmar : CierreDeEditor::SinGrabar;
}
