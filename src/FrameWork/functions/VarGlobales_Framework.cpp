/*
 * Holds the session's global variables, loads the current company into them and returns them all
 * to their initial state. It also holds the table that copies a query row into the user's record,
 * with the group's rights appended to the fixed columns. The company lives behind a shared pointer
 * that is replaced whole, never edited in place here.
 */
#include "FrameWork/functions/VarGlobales_Framework.h"

#include "FrameWork/functions/ColumnasDeRegistro.h"
#include "FrameWork/functions/Empresa.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"


// Starts as a default company rather than null, so it can be read before any company is loaded.
std::shared_ptr<TEmpresa> EmpresaActual = std::make_shared<TEmpresa>();
TUsuario UsuarioActual;
QString TituloSistema;
QString NombreSkin;
QString ConexionActual;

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
        // The rights come from the shared list, so their column names are not repeated here.
        for (const DerechoDeGrupo &d : DerechosDeGrupo())
            c << Columna(d.columna, d.campo, false);
        return c;
    }();
    return columnas;
}

}

void TUsuario::CargarDesdeQuery(const Dataset &q)
{
    LeerColumnas(*this, q, columnasUsuario());
}

void CargarEmpresa(Conexion &c)
{
    Dataset q;
    q.SetSQL("select * from Empresa where idEmpresa = :idEmpresa");
    // The query filters on :idEmpresa, so the parameter has to be bound before opening.
    AsignarIdEmpresa(q);
    q.Abrir(c);
    // The row is read into a new object and the global pointer changes last. If reading throws,
    // the previous company stays in place, and whoever holds the old pointer keeps its data whole.
    auto empresa = std::make_shared<TEmpresa>();
    empresa->CargarDesdeQuery(q);
    EmpresaActual = std::move(empresa);
}

bool EmpresaActualMonotributo()
{
    // Case and outer spaces are ignored: " rm " counts as "RM". Without a company the answer is
    // false.
    return EmpresaActual && EmpresaActual->idCondIva.trimmed().toUpper() == QLatin1String("RM");
}

void CargarEmpresa()
{
    CargarEmpresa(ConexionDeTrabajo(nullptr));
}

void ReiniciarVariablesFramework()
{
    // A new object, not a cleared one, so that other holders of the old pointer do not see their
    // company emptied.
    EmpresaActual = std::make_shared<TEmpresa>();
    UsuarioActual = TUsuario{};
    TituloSistema.clear();
    NombreSkin.clear();
    ConexionActual.clear();
}
