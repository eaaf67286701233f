#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Our own INI reader and writer, compatible with the files the old Windows
// program kept: sections and keys compared without regard to case, values
// trimmed, lines starting with ';' or '#' are comments, everything not touched
// by a write is kept byte for byte (order, comments, blank lines, other keys).
// Files are read as UTF-8; a file that is not valid UTF-8 is read as
// Windows-1252 and written back in that encoding.
class ArchivoIni
{
public:
    explicit ArchivoIni(const QString &ruta);

    const QString &Ruta() const { return m_ruta; }
    bool Existe() const;

    // The key's value, or `defecto` when the file, the section or the key is missing.
    QString Leer(const QString &seccion, const QString &clave, const QString &defecto = {}) const;
    bool TieneSeccion(const QString &seccion) const;
    bool TieneClave(const QString &seccion, const QString &clave) const;
    QStringList Secciones() const;
    QStringList Claves(const QString &seccion) const;

    // Writes the key, creating the file and the section when missing. The file is
    // written through a temporary file and renamed. Throws ErrorArchivo when the
    // file cannot be written.
    void Escribir(const QString &seccion, const QString &clave, const QString &valor);
    // Removes a key (nothing when missing). Throws ErrorArchivo on write failure.
    void BorrarClave(const QString &seccion, const QString &clave);

    // Reads the file again from disk.
    void Recargar();

private:
    struct Linea {
        QString texto;     // the line as read (without line end)
        QString seccion;   // for a section header: its name
        QString clave;     // for a key line: its key
        bool esSeccion = false;
        bool esClave = false;
    };
    void cargar();
    void guardar() const;
    int buscarClave(const QString &seccion, const QString &clave) const;
    int finDeSeccion(const QString &seccion) const;

    QString m_ruta;
    std::vector<Linea> m_lineas;
    bool m_existe = false;
    bool m_ansi = false;       // file was Windows-1252
    QString m_finLinea = "\n"; // "\r\n" when the file used it
    bool m_finalConSalto = true;
};
