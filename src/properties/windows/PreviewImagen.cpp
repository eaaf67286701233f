/*
 * Shows one stored image in a resizable window; the constructor builds an empty viewer, and
 * MostrarImagen later fills it through the window's single downloader.
 */
#include "properties/windows/PreviewImagen.h"

#include "FrameWork/functions/DescargaImagenes.h"
#include "properties/windows/VisorImagen.h"
#include "shell/domain/AccesoProyecto.h"

#include <QVBoxLayout>

TFPreviewImagen::TFPreviewImagen(QWidget *parent) : TFFormBase(parent)
{
    setObjectName(QStringLiteral("FPreviewImagen"));
    Panel3->setText(QStringLiteral("Imagen"));
    resize(900, 680);
    setSizeGripEnabled(true);
    Descargas = new DescargadorImagenes(this);
    auto *l = new QVBoxLayout(AreaCliente());
    l->setContentsMargins(4, 4, 4, 4);
    IImagen = new TVisorImagen(QString(), AreaCliente());
    IImagen->setObjectName(QStringLiteral("IImagen"));
    IImagen->setFrameShape(QFrame::NoFrame);
    l->addWidget(IImagen, 1);
}

void TFPreviewImagen::MostrarImagen(const QString &ruta, const QString &codigo)
{
    // The viewer takes the code before the path, the reverse of this method's order; both are
    // QString, so the compiler would not notice a swap.
    IImagen->MostrarGuardada(codigo, ruta, EmpresaDeTrabajo(), Descargas);
}
