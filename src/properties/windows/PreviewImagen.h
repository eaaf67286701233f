#pragma once
#include "FrameWork/windows/FormBase.h"

class DescargadorImagenes;
class TVisorImagen;

// One property picture shown large, in a resizable window, kept in proportion
// and centred: from this computer's file when it is there, else from the
// agency's web image store (empty when it is not there either).
class TFPreviewImagen : public TFFormBase
{
    Q_OBJECT
public:
    explicit TFPreviewImagen(QWidget *parent = nullptr);

    // `ruta`: the stored picture name; `codigo`: the property's code.
    void MostrarImagen(const QString &ruta, const QString &codigo);

    TVisorImagen *IImagen = nullptr;
    DescargadorImagenes *Descargas = nullptr;
};
