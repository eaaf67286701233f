/*
 * Shows a picture, or a text when there is none, and redraws it on resize. MostrarGuardada tries
 * the local file, then a finished download, then requests one; m_esperada holds the awaited
 * address, and alTerminar ignores answers for others.
 */
#include "properties/windows/VisorImagen.h"

#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/functions/DescargaImagenes.h"
#include "properties/engine/ImagenesInmueble.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>

TVisorImagen::TVisorImagen(const QString &textoVacio, QWidget *parent) : QLabel(parent), m_textoVacio(textoVacio)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(120, 90);
    // The layout ignores the pixmap's size, so a large picture cannot push the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFrameShape(QFrame::StyledPanel);
    pintar();
}

void TVisorImagen::SetImagen(const QImage &imagen)
{
    // Setting any picture cancels the wait, so a late download cannot replace it.
    m_esperada.clear();
    m_imagen = imagen;
    pintar();
}

void TVisorImagen::SetTextoVacio(const QString &texto)
{
    m_textoVacio = texto;
    pintar();
}

void TVisorImagen::MostrarGuardada(const QString &codigo, const QString &nombre, int idEmpresa,
                                   DescargadorImagenes *descargas)
{
    const QString archivo = ImagenesInmueble::ArchivoDeImagen(ContextoDeTrabajo::Actual(), codigo, nombre);
    if (!archivo.isEmpty() && QFileInfo(archivo).isFile()) {
        QImageReader lector(archivo);
        lector.setAutoTransform(true);
        SetImagen(lector.read());
        return;
    }
    const QString url = ImagenesInmueble::DireccionWeb(idEmpresa, codigo, nombre);
    QImage descargada;
    if (url.isEmpty() || !descargas) {
        Limpiar();
        return;
    }
    if (descargas->Descargada(url, &descargada)) {
        SetImagen(descargada);
        return;
    }
    if (m_descargas != descargas) {
        // Drops the previous downloader's signal; the outer test avoids connecting the same one
        // twice.
        if (m_descargas)
            disconnect(m_descargas, nullptr, this, nullptr);
        m_descargas = descargas;
        connect(descargas, &DescargadorImagenes::Terminada, this, &TVisorImagen::alTerminar);
    }
    // Empty while the picture travels.
    m_imagen = QImage();
    // Set before Pedir, so even an immediate answer is recognised.
    m_esperada = url;
    setPixmap(QPixmap());
    setText(QString());
    descargas->Pedir(url);
}

void TVisorImagen::alTerminar(const QString &url, const QImage &imagen)
{
    if (url != m_esperada)
        return;
    SetImagen(imagen);
}

void TVisorImagen::pintar()
{
    if (m_imagen.isNull()) {
        setPixmap(QPixmap());
        setText(m_textoVacio);
        return;
    }
    setText(QString());
    // Pictures shrink but are not enlarged: 800x600 in a 200x200 area becomes 200x150, while
    // 100x80 keeps its size.
    const QSize caja = contentsRect().size().boundedTo(m_imagen.size());
    setPixmap(QPixmap::fromImage(m_imagen.scaled(caja, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TVisorImagen::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    // While a download is awaited the image is null, and repainting would show the empty text too
    // early.
    if (!m_imagen.isNull())
        pintar();
}

void TVisorImagen::mousePressEvent(QMouseEvent *e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit Clic();
}

void TVisorImagen::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DobleClic();
}
