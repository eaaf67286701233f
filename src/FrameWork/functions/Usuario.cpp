/*
 * Fills the logged-in user's record from a query row by way of a table that ties column names to
 * fields. The rights of a group have a list of their own, which is appended to that table, so a
 * right added to the list is read at login without touching anything else.
 */
#include "FrameWork/functions/Usuario.h"

#include "FrameWork/functions/ColumnasDeRegistro.h"
#include "plataforma/Dataset.h"

const QList<DerechoDeGrupo> &DerechosDeGrupo()
{
    using U = TUsuario;
    static const QList<DerechoDeGrupo> derechos = {
        {"permiteAlta", &U::permiteAlta, "Agregar registros"},
        {"permiteModificacion", &U::permiteModificacion, "Modificar registros"},
        {"permiteBaja", &U::permiteBaja, "Eliminar registros"},
        {"supervisorConsorcios", &U::supervisorConsorcios,
         "Supervisor de consorcios (aprueba órdenes de pago y movimientos de caja de consorcios)"},
        {"verBalanceCaja", &U::verBalanceCaja, "Ver el balance de caja"},
        {"verBalanceUnidadesDeNegocio", &U::verBalanceUnidadesDeNegocio, "Ver el balance por unidades de negocio"},
        {"vistaCajaRestringida", &U::vistaCajaRestringida,
         "Vista restringida de cuentas (solo gastos fijos y entradas y salidas de caja)"},
    };
    return derechos;
}

namespace {
const QList<ColumnaDeRegistro<TUsuario>> &columnasUsuario()
{
    using U = TUsuario;
    // The lambda runs once, at the first call; later calls get the same finished list.
    static const QList<ColumnaDeRegistro<U>> columnas = [] {
        QList<ColumnaDeRegistro<U>> c = {
            Columna("idUsuario", &U::idUsuario, 0),
            Columna("idGrupo", &U::idGrupo, 0),
            Columna("idEmpresa", &U::idEmpresa, 0),
            Columna("Nombre", &U::Nombre, QString()),
            Columna("Alias", &U::Alias, QString()),
            Columna("Password", &U::Password, QString()),
            Columna("Grupo", &U::Grupo, QString()),
            Columna("sizeFontGrids", &U::sizeFontGrids, 8),
            Columna("sizeTitleGrids", &U::sizeTitleGrids, 8),
            Columna("fontBoldGrids", &U::fontBoldGrids, false),
            Columna("cambiarClave", &U::cambiarClave, false),
        };
        // A right whose column is Null is read as false, so a group with nothing set grants no
        // permission.
        for (const DerechoDeGrupo &d : DerechosDeGrupo())
            c << Columna(d.columna, d.campo, false);
        return c;
    }();
    return columnas;
}

}

void TUsuario::CargarDesdeQuery(const Dataset &q)
{
    // The record passes itself as the target, and the member pointers of the table pick the field
    // each column fills.
    LeerColumnas(*this, q, columnasUsuario());
}
