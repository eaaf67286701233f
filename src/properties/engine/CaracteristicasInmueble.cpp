/*
 * Builds the feature block of a property print from fixed tables, one per feature group, whose
 * entries join a label, a column and a rule for turning the column into a value. Armar walks the
 * group's table in order, gets each value through the two callbacks it is given, and pads both
 * lists to the fixed length. No database is read here, so the callers decide where values come
 * from. The order of the tables is the order of the print.
 */
#include "properties/engine/CaracteristicasInmueble.h"

#include "FrameWork/functions/AccesoDatos.h"

#include <cmath>
#include <vector>

namespace CaracteristicasInmueble {

namespace {

// How an entry gets its value: Crudo passes the column on untouched, Mostrado asks for the text of
// the choice list, and the others format the column as yes or no, years, square metres or metres.
enum class Regla { Crudo, SiNo, Anios, M2, Metros, Mostrado };

// Both pointers refer to string literals. The label is read as UTF-8, for its accents, and the
// column name as Latin-1, so column names should stay plain ASCII.
struct Entrada {
    const char *rotulo;
    const char *columna;
    Regla regla;
};

// The first five entries of houses and flats.
#define CANTIDADES                                                                                                  \
    {"Dormitorios:", "cantDormitorios", Regla::Crudo}, {"Dor. Suite:", "cantDormitoriosSuite", Regla::Crudo},       \
        {"Baños:", "cantBanios", Regla::Crudo}, {"Baños en Suite:", "cantBaniosSuite", Regla::Crudo},               \
        {"Toilette:", "cantToilette", Regla::Crudo}

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. An unknown group gets the empty table instead of an error.
const std::vector<Entrada> &entradas(int grupo)
{
    // Five shared entries and 25 of its own make exactly 30, the full block. Armar pads but does
    // not cut, so one more entry here would break the promised length; a new feature has to
    // replace another.
    static const std::vector<Entrada> casas = {
        CANTIDADES,
        {"Patio:", "patio", Regla::SiNo},
        {"Alarma:", "alarma", Regla::SiNo},
        {"Balcón:", "balcon", Regla::SiNo},
        {"Depósito:", "deposito", Regla::SiNo},
        {"Cloaca:", "cloaca", Regla::SiNo},
        {"Sala de estar:", "salaEstar", Regla::SiNo},
        {"Terraza:", "terraza", Regla::SiNo},
        {"Pileta:", "pileta", Regla::SiNo},
        {"Galería:", "galeria", Regla::SiNo},
        {"Lavadero:", "lavadero", Regla::SiNo},
        {"Gas:", "gas", Regla::SiNo},
        {"Antigüedad:", "antiguedad", Regla::Anios},
        {"Terreno:", "supTerreno", Regla::M2},
        {"Sup. cubierta:", "supCubierta", Regla::M2},
        {"Terreno frente:", "medidaTerrenoFrente", Regla::Metros},
        {"Plantas:", "pisosEdificio", Regla::Crudo},
        {"Sup. desc:", "supDesc", Regla::M2},
        {"Terreno fondo:", "medidaTerrenoFondo", Regla::Metros},
        {"Cocina:", "tipoCocina", Regla::Mostrado},
        {"Living:", "tipoLiving", Regla::Mostrado},
        {"Quincho:", "tipoQuincho", Regla::Mostrado},
        {"Estacionamiento:", "tipoEstacionamiento", Regla::Mostrado},
        {"Agua:", "tipoAgua", Regla::Mostrado},
        {"Calefacción:", "tipoCalefaccion", Regla::Mostrado},
        {"Sist. frio:", "tipoSistFrio", Regla::Mostrado},
    };
    // Also full at 30 entries. A column may carry another label than in houses: patio is "Patio
    // Int.:" here.
    static const std::vector<Entrada> deptos = {
        CANTIDADES,
        {"Patio Int.:", "patio", Regla::SiNo},
        {"Alarma:", "alarma", Regla::SiNo},
        {"Balcón:", "balcon", Regla::SiNo},
        {"Depósito:", "deposito", Regla::SiNo},
        {"Sum:", "sumDepto", Regla::SiNo},
        {"Terraza:", "terraza", Regla::SiNo},
        {"Pileta:", "pileta", Regla::SiNo},
        {"Galería:", "galeria", Regla::SiNo},
        {"Lavadero:", "lavadero", Regla::SiNo},
        {"Baulera:", "baulera", Regla::SiNo},
        {"Sala de estar:", "salaEstar", Regla::SiNo},
        {"Gas:", "gas", Regla::SiNo},
        {"Ascensor:", "ascensor", Regla::SiNo},
        {"Laundry:", "laundry", Regla::SiNo},
        {"Patio en común:", "patioComun", Regla::SiNo},
        {"Posición:", "tipoPosicion", Regla::Mostrado},
        {"Cocina:", "tipoCocina", Regla::Mostrado},
        {"Living:", "tipoLiving", Regla::Mostrado},
        {"Estacionamiento:", "tipoEstacionamiento", Regla::Mostrado},
        {"Calefacción:", "tipoCalefaccion", Regla::Mostrado},
        {"Sist de frío:", "tipoSistFrio", Regla::Mostrado},
        {"Sup. total:", "supPropia", Regla::M2},
        {"Sup. cubierta:", "supCubierta", Regla::M2},
        {"Sup. desc:", "supDesc", Regla::M2},
        {"Antigüedad:", "antiguedad", Regla::Anios},
    };
    // 14 entries, so a plot's block ends with 16 empty pairs.
    static const std::vector<Entrada> terrenos = {
        {"Agua corriente:", "agua", Regla::SiNo},
        {"Gas natural:", "gas", Regla::SiNo},
        {"Electricidad:", "luz", Regla::SiNo},
        {"Cloacas:", "cloaca", Regla::SiNo},
        {"Esquina:", "esquina", Regla::SiNo},
        {"Cercado:", "cercado", Regla::SiNo},
        {"Alumbrado público:", "alumbradoPublico", Regla::SiNo},
        {"Perforación agua:", "perforacionAgua", Regla::SiNo},
        {"Forestado:", "forestado", Regla::SiNo},
        {"Riego por asp.:", "riegoAspersion", Regla::SiNo},
        {"Barrio cerrado:", "barrioCerrado", Regla::SiNo},
        {"Terreno:", "supTerreno", Regla::M2},
        {"Terreno frente:", "medidaTerrenoFrente", Regla::Metros},
        {"Terreno fondo:", "medidaTerrenoFondo", Regla::Metros},
    };
    static const std::vector<Entrada> campos = {
        {"Potreros:", "potreros", Regla::Crudo},
        {"Aguadas:", "aguadas", Regla::Crudo},
        {"Molinos:", "molinos", Regla::Crudo},
        {"Hectareas:", "hectareasTotales", Regla::Crudo},
        {"Has monte:", "hectareasMonte", Regla::Crudo},
        {"Agua corriente:", "agua", Regla::SiNo},
        {"Gas natural:", "gas", Regla::SiNo},
        {"Electricidad:", "luz", Regla::SiNo},
        {"Aptitud:", "tipoAptitud", Regla::Mostrado},
        // The field page edits its telephone in this column.
        {"Teléfono:", "nombreLoteo", Regla::Crudo},
    };
    // 12 entries. Labels again depend on the group: the column ascensor prints as "Ascensor /
    // Rampa :" for garages and as "Ascensor:" for flats.
    static const std::vector<Entrada> cocheras = {
        {"Portón automático:", "garaje", Regla::SiNo},
        {"Alarma:", "alarma", Regla::SiNo},
        {"Baulera:", "baulera", Regla::SiNo},
        {"Ascensor / Rampa :", "ascensor", Regla::SiNo},
        {"Sala de estar:", "salaEstar", Regla::SiNo},
        {"Asfalto:", "asfalto", Regla::SiNo},
        {"Agua:", "agua", Regla::SiNo},
        {"Estacionamiento:", "tipoEstacionamiento", Regla::Mostrado},
        {"Antigüedad:", "antiguedad", Regla::Anios},
        {"Sup. total:", "supPropia", Regla::M2},
        {"Sup. cubierta:", "supCubierta", Regla::M2},
        {"Expensas:", "expensas", Regla::SiNo},
    };
    static const std::vector<Entrada> ninguna;
    switch (grupo) {
    case 1: return casas;
    case 2: return deptos;
    case 3: return terrenos;
    case 4: return campos;
    case 5: return cocheras;
    default: return ninguna;
    }
}
#undef CANTIDADES

} // namespace

QString MetrosCuadrados(const QVariant &valor)
{
    // To the nearest whole number, an exact half to the even one (120.5
    // gives 120, 121.5 gives 122).
    const double x = LeerDouble(valor, 0.0);
    // floor keeps the remainder between 0 and 1 for negative values too. With 85.7 it is 0.7, so
    // 85 goes up to 86; with 85.5 it is exactly one half and 85 is odd, so again 86; 84.5 stays at
    // 84. A Null surface reads as 0 and prints "0 Mtrs2.".
    double entero = std::floor(x);
    const double resto = x - entero;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(entero, 2.0) != 0.0))
        entero += 1.0;
    return QString::number(qint64(entero)) + QStringLiteral(" Mtrs2.");
}

QString Metros(const QVariant &valor)
{
    // Unlike a surface, a missing measure is not shown as 0. A present one is not rounded: 12.5
    // gives "12.5 Mtrs.".
    if (EsNuloOVacio(valor))
        return QStringLiteral("-");
    return valor.toString() + QStringLiteral(" Mtrs.");
}

QString Anios(const QVariant &valor)
{
    return QString::number(LeerEntero(valor, 0)) + QStringLiteral(" Años.");
}

// A label and its value share the same index in the two lists, so each step has to append to both.
// A rule added to Regla needs its case in the switch; without one the label would go in alone and
// shift every later value.
void Armar(int grupo, const LectorColumna &columna, const TextoLista &mostrado, QVariantList &rotulos,
           QVariantList &valores)
{
    rotulos.clear();
    valores.clear();
    for (const Entrada &e : entradas(grupo)) {
        const QString nombre = QString::fromLatin1(e.columna);
        rotulos << QString::fromUtf8(e.rotulo);
        switch (e.regla) {
        case Regla::Crudo: valores << columna(nombre); break;
        case Regla::SiNo: valores << SiNo(columna(nombre)); break;
        case Regla::Anios: valores << Anios(columna(nombre)); break;
        case Regla::M2: valores << MetrosCuadrados(columna(nombre)); break;
        case Regla::Metros: valores << Metros(columna(nombre)); break;
        // Coded columns go through the other callback, because the print needs the text of the
        // choice and not its stored code.
        case Regla::Mostrado: valores << mostrado(nombre); break;
        }
    }
    // The fixed length lets a print address all thirty positions whatever the group: a field has
    // 10 entries and gets 20 empty pairs, and an unknown group gets 30.
    while (rotulos.size() < Cantidad) {
        rotulos << QString();
        valores << QString();
    }
}

}
