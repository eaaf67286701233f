#pragma once
// What an owner receipt printed, read back from its laid-out pages.
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Informe.h"

#include <QRegularExpression>
#include <QString>

// The text of the element of that name on the first page that prints it
// (empty when none does).
inline QString TextoImpreso(const PaginasInforme &p, const QString &nombre)
{
    for (const PaginaMaquetada &pag : p)
        if (const ElementoMaquetado *e = pag.Buscar(nombre))
            return e->texto;
    return {};
}

// The amounts printed on the rows of the first page (on a two-half sheet,
// the original half's).
inline Importe SumaFilasImpresas(const PaginasInforme &p)
{
    static const QRegularExpression fila("^(QRDBImporte|QRLFila\\d+Importe)$");
    Importe s;
    for (const ElementoMaquetado &e : p.front().elementos)
        if (fila.match(e.nombre).hasMatch() && !e.texto.isEmpty())
            s += Leido(e.texto);
    return s;
}
