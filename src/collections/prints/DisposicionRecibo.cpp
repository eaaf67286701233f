/*
 * Builds the rows of a receipt's concept list, trims that list to a number of text lines, and
 * draws a receipt twice on one sheet. Trimming folds the rows that do not fit into one summary row
 * made by the same row builders, so the sum of the list stays the same whenever at least one line
 * is available. The drawing of each copy is left to the caller's function, which gets the vertical
 * offset and name suffix of its half.
 */
#include "collections/prints/DisposicionRecibo.h"

#include <optional>

FilaRecibo FilaConMonto(const QString &descripcion, const Importe &monto, int codigo)
{
    FilaRecibo f;
    f.descripcion = descripcion;
    f.conMonto = true;
    f.monto = monto;
    f.codigo = codigo;
    return f;
}

FilaRecibo FilaDeTexto(const QString &descripcion, int lineas)
{
    FilaRecibo f;
    f.descripcion = descripcion;
    f.lineas = std::max(1, lineas);
    return f;
}

FilaRecibo FilaEntera(const QString &descripcion)
{
    FilaRecibo f = FilaDeTexto(descripcion);
    f.entera = true;
    return f;
}

Importe SumaFilas(const std::vector<FilaRecibo> &filas)
{
    Importe s;
    for (const FilaRecibo &f : filas)
        if (f.conMonto)
            s += f.monto;
    return s;
}

std::vector<FilaRecibo> FilasQueCaben(const std::vector<FilaRecibo> &filas, int lineasDisponibles,
                                      const QString &resto)
{
    int total = 0, enteras = 0;
    for (const FilaRecibo &f : filas) {
        total += std::max(1, f.lineas);
        if (f.entera)
            enteras += std::max(1, f.lineas);
    }
    if (total <= lineasDisponibles)
        return filas;
    std::vector<FilaRecibo> r;
    if (lineasDisponibles < 1)
        return r;
    // Keep the rows printed whole, and the others while one line is left
    // for the row that sums the rest.
    // The row that sums the rest takes the place of the first row left out.
    const int libres = lineasDisponibles - enteras - 1;
    // Example: 5 lines available, one whole row and seven one-line rows give 5 - 1 - 1 = 3 free
    // lines. Three rows stay, four are folded, and 3 + 1 + 1 lines are printed. A negative result
    // folds every row that is not whole.
    int usadas = 0;
    std::optional<size_t> corte;
    bool conMonto = false;
    Importe suma;
    for (const FilaRecibo &f : filas) {
        if (f.entera) {
            r.push_back(f);
            continue;
        }
        const int l = std::max(1, f.lineas);
        // Once the cut is open no later row is taken, even a shorter one that would fit, so the
        // summary row stands for everything from that point on except the whole rows.
        if (!corte && usadas + l <= libres) {
            r.push_back(f);
            usadas += l;
            continue;
        }
        // The cut is a position in the result, not in the input; whole rows met later are appended
        // behind it.
        if (!corte)
            corte = r.size();
        if (f.conMonto) {
            conMonto = true;
            suma += f.monto;
        }
    }
    if (corte)
        r.insert(r.begin() + std::ptrdiff_t(*corte),
                 conMonto ? FilaConMonto(resto, suma) : FilaDeTexto(QStringLiteral("...")));
    return r;
}

double DibujarOriginalYDuplicado(Banda &banda, double ancho, double altoMitad, const DibujoCopia &copia)
{
    for (int i = 0; i < 2; ++i) {
        const double y0 = i * altoMitad;
        const QString suf = i == 0 ? QString() : QStringLiteral("2");
        copia(banda, y0, suf);
        ElementoInforme &marca = banda.Etiqueta({0, y0 + altoMitad - 6, ancho, 4},
                                                i == 0 ? QStringLiteral("** ORIGINAL **") : QStringLiteral("** DUPLICADO **"));
        marca.Nombre(QStringLiteral("QRLCopia") + suf).Negrita().Centro().Puntos(8);
    }
    // A dashed line across the sheet, between the original's mark and the
    // duplicate's letterhead.
    banda.Linea({0, altoMitad - 1}, {ancho, altoMitad - 1}).Nombre(QStringLiteral("QRLCorte")).Trazo(Qt::DashLine);
    banda.alto = 2 * altoMitad;
    return banda.alto;
}
