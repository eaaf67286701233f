/*
 * Makes free text usable as a file name and gives a path its PDF ending; both are plain string
 * functions that do not touch the disk.
 */
#include "rentals/engine/NombresDeArchivo.h"

QString NombreDeArchivoSeguro(const QString &texto)
{
    static const QString prohibidos = QStringLiteral("/\\:*?\"<>|");
    QString r;
    r.reserve(texto.size());
    for (const QChar ch : texto)
        r += (ch.category() == QChar::Other_Control || prohibidos.contains(ch)) ? QLatin1Char('_') : ch;
    // A name of blanks and dots only ("..") would name a folder.
    qsizetype ini = 0;
    qsizetype fin = r.size();
    // Trimming follows the replacement, so " ..a/b.. " ends as "a_b", while " .. " leaves an empty
    // range and takes the fallback name.
    while (ini < fin && (r.at(ini).isSpace() || r.at(ini) == QLatin1Char('.')))
        ++ini;
    while (fin > ini && (r.at(fin - 1).isSpace() || r.at(fin - 1) == QLatin1Char('.')))
        --fin;
    r = r.mid(ini, fin - ini);
    return r.isEmpty() ? QStringLiteral("archivo") : r;
}

QString ConExtensionPdf(const QString &ruta)
{
    if (ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return ruta;
    return ruta + QStringLiteral(".pdf");
}
