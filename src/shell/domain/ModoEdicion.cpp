/*
 * Translates between the editors' modes and their letters through a single table searched in both
 * directions. Anything it cannot place falls back to read only or to no mode.
 */
#include "shell/domain/ModoEdicion.h"

#include <QString>
#include <algorithm>
#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<ModoEdicion, char>, 6> letras{{
    {ModoEdicion::Alta, 'A'},
    {ModoEdicion::Modificacion, 'M'},
    {ModoEdicion::Consulta, 'D'},
    {ModoEdicion::Cambio, 'C'},
    {ModoEdicion::Gastos, 'X'},
    {ModoEdicion::Ajustes, 'Y'},
}};
}

std::optional<ModoEdicion> ModoEdicionDeLetra(QStringView letra)
{
    const QStringView limpia = letra.trimmed();
    // Empty text and longer text such as "AM" both stop here, so front() below has a character to
    // read.
    if (limpia.size() != 1)
        return std::nullopt;
    const QChar c = limpia.front().toUpper();
    for (const auto &[modo, l] : letras)
        if (c == QLatin1Char(l))
            return modo;
    return std::nullopt;
}

QChar LetraDeModo(ModoEdicion modo)
{
    for (const auto &[m, l] : letras)
        if (m == modo)
            return QLatin1Char(l);
    // Reached only by a value missing from the table, which is then reported as read only.
    return QLatin1Char('D');
}

ModoEdicion ModoAdmitido(std::optional<ModoEdicion> modo, std::initializer_list<ModoEdicion> admitidos)
{
    if (modo && std::find(admitidos.begin(), admitidos.end(), *modo) != admitidos.end())
        return *modo;
    return ModoEdicion::Consulta;
}
