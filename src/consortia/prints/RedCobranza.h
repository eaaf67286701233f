#pragma once
#include <QImage>
#include <QStringList>

struct TParametros;

// The collecting network printed beside a consortium payment code: the lines
// and the picture the agency set in its parameters (leyendaRedCobranzaCO,
// imagenRedCobranzaCO, a file name under the data folder). Empty when the
// agency set none.
QStringList LineasRedCobranza(const TParametros &parametros);
QImage ImagenRedCobranza(const TParametros &parametros);
