#include "collections/prints/DisposicionRecibo.h"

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
    int total = 0;
    for (const FilaRecibo &f : filas)
        total += std::max(1, f.lineas);
    if (total <= lineasDisponibles)
        return filas;
    std::vector<FilaRecibo> r;
    if (lineasDisponibles < 1)
        return r;
    // Keep rows while one line is left for the row that sums the rest.
    int usadas = 0;
    size_t i = 0;
    for (; i < filas.size(); ++i) {
        const int l = std::max(1, filas[i].lineas);
        if (usadas + l > lineasDisponibles - 1)
            break;
        r.push_back(filas[i]);
        usadas += l;
    }
    bool conMonto = false;
    Importe suma;
    for (size_t j = i; j < filas.size(); ++j)
        if (filas[j].conMonto) {
            conMonto = true;
            suma += filas[j].monto;
        }
    r.push_back(conMonto ? FilaConMonto(resto, suma) : FilaDeTexto(QStringLiteral("...")));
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
