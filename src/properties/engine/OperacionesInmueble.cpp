/*
 * Holds the sale codes and the rent codes in one list each, from which the tests and the SQL
 * condition are derived, so a code added to DeVenta reaches EsVenta and CondicionDeVenta too.
 * Permuta is in neither list.
 */
#include "properties/engine/OperacionesInmueble.h"

#include <QStringList>

namespace OperacionesInmueble {

const QList<int> &DeVenta()
{
    // Static because callers receive a reference to it.
    static const QList<int> venta{Venta, Preventa, VentaEnPozo, VentaFinanciada};
    return venta;
}

const QList<int> &DeAlquiler()
{
    static const QList<int> alquiler{Alquiler, AlquilerComercial, AlquilerTemporario};
    return alquiler;
}

bool EsVenta(int idOperacion)
{
    return DeVenta().contains(idOperacion);
}

bool EsAlquiler(int idOperacion)
{
    return DeAlquiler().contains(idOperacion);
}

QString CondicionDeVenta(const QString &columna)
{
    QStringList codigos;
    for (int c : DeVenta())
        codigos << QString::number(c);
    return columna + QStringLiteral(" IN (") + codigos.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}
