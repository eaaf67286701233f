#pragma once
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>

class DescargadorImagenes;

// A picture box of the property windows: the picture scaled to the box,
// kept in proportion and centred, or a text in its place when there is none
// ("Sin Imágenes"). It can show a stored picture of a property: the file of
// its folder when this computer has it, else the copy of the agency's web
// image store, fetched without blocking the window (the box stays empty
// meanwhile; an answer for a picture no longer wanted is dropped).
class TVisorImagen : public QLabel
{
    Q_OBJECT
public:
    explicit TVisorImagen(const QString &textoVacio, QWidget *parent = nullptr);

    // Shows the picture; a null image shows the text of an empty box.
    void SetImagen(const QImage &imagen);
    void Limpiar() { SetImagen(QImage()); }
    const QImage &Imagen() const { return m_imagen; }
    bool TieneImagen() const { return !m_imagen.isNull(); }
    void SetTextoVacio(const QString &texto);

    // The stored picture `nombre` of the property with code `codigo` of
    // agency `idEmpresa` (see ImagenesInmueble). Downloads go through
    // `descargas`, which belongs to the window. A refused or empty name, or a
    // picture neither here nor on the web store, shows the empty box.
    void MostrarGuardada(const QString &codigo, const QString &nombre, int idEmpresa, DescargadorImagenes *descargas);
    // Whether a download for the box is still awaited.
    bool Esperando() const { return !m_esperada.isEmpty(); }

signals:
    void Clic();
    void DobleClic();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void pintar();
    void alTerminar(const QString &url, const QImage &imagen);

    QImage m_imagen;
    QString m_textoVacio;
    QString m_esperada; // the address whose download the box awaits
    QPointer<DescargadorImagenes> m_descargas;
};
