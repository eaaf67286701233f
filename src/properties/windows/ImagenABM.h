#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"

#include <QImage>

class DescargadorImagenes;
class QCheckBox;
class QToolButton;
class TDM_Inmuebles;
class TTarvoEdit;
class TVisorImagen;

// Adds or replaces one picture of a property. The user gives a title and
// loads a JPEG file; on "Aceptar" the picture is written, re-encoded at the
// agency's JPEG quality, into the property's picture folder under a name no
// other picture uses, and the dialog hands back the title, the stored name
// and the flags for the picture row, which the caller writes into the
// property's data module. Nothing is written when no new picture was loaded.
//
// Set-up: SetModulo (the property editor's data module: the names its rows
// use, and where the written file is recorded so that it goes if the
// property is not saved), Inicializar, then one of the four kinds.
class TFImagenABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFImagenABM(QWidget *parent = nullptr);

    void SetModulo(TDM_Inmuebles *modulo) { m_modulo = modulo; }
    // "A" new picture ("Nueva Imagen"), "M" replace one ("Modificación de la
    // Imagen": the title, the flags and the stored picture are shown).
    // `ruta` is the stored file name, `rutaOrigen` the name of the file the
    // user picked, `codigo` the property's code.
    void Inicializar(const QString &modo, const QString &titulo, const QString &rutaOrigen, const QString &ruta,
                     const QString &codigo, bool fotoPrincipal, bool publicarEnWeb);
    // The kind of picture: fixes the flags (hidden), the window title and the
    // title given when the field is blank.
    void ModoImagenPrincipal();
    void ModoImagenPublica();
    void ModoImagenPrivada();
    void ModoUbicacion();

    // After OK.
    QString GetTitulo() const { return m_titulo; }
    // The stored file name (the new one when a picture was loaded).
    QString GetRuta() const { return m_ruta; }
    // The name of the file loaded while the dialog was open; empty when none.
    QString GetRutaOrigen() const { return m_rutaOrigen; }
    bool GetFotoPrincipal() const { return m_fotoPrincipal; }
    bool GetPublicarEnWeb() const { return m_publicarEnWeb; }
    // Whether a picture was loaded (and is written on "Aceptar").
    bool ImagenCargada() const { return !m_imagen.isNull(); }

    // Design
    TTarvoEdit *ETitulo = nullptr;          // "Título:"
    TVisorImagen *IImagen = nullptr;        // "Vista en miniatura"
    QToolButton *BCargarImagen = nullptr;   // "Cargar Imagen"
    QCheckBox *CBFotoPrincipal = nullptr;   // "Utilizar como foto principal ( se imprime en ficha )"
    QCheckBox *CBPublicarEnWeb = nullptr;   // "Publicar en la Web"
    DescargadorImagenes *Descargas = nullptr;

public slots:
    void ACargarImagenExecute();
    void AAceptarExecute() override;

private:
    void modo(bool fotoPrincipal, bool publicarEnWeb, const QString &titulo);

    TDM_Inmuebles *m_modulo = nullptr;
    QString m_modo;
    QString m_codigo;
    QImage m_imagen;            // loaded while the dialog is open
    QString m_nombreElegido;    // the loaded file's name
    QString m_titulo, m_ruta, m_rutaOrigen;
    bool m_fotoPrincipal = false;
    bool m_publicarEnWeb = false;
};
