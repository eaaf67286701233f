/*
 * Holds the session-wide values and fills the current agency from its Empresa row. CargarEmpresa
 * builds a fresh object and swaps the shared pointer last, so UsuarioActual must already name the
 * agency when it is called.
 */
#include "FrameWork/sesion/VarGlobales_Framework.h"

#include "FrameWork/functions/ColumnasDeRegistro.h"
#include "FrameWork/functions/Empresa.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"


std::shared_ptr<TEmpresa> EmpresaActual = std::make_shared<TEmpresa>();
TUsuario UsuarioActual;
QString TituloSistema;
QString NombreSkin;
QString ConexionActual;

void CargarEmpresa(Conexion &c)
{
    Dataset q;
    q.SetSQL("select * from Empresa where idEmpresa = :idEmpresa");
    AsignarIdEmpresa(q);
    q.Abrir(c);
    auto empresa = std::make_shared<TEmpresa>();
    empresa->CargarDesdeQuery(q);
    EmpresaActual = std::move(empresa);
}

// Spaces and case in the stored code do not matter: " rm " counts as RM.
bool EmpresaActualMonotributo()
{
    return EmpresaActual && EmpresaActual->idCondIva.trimmed().toUpper() == QLatin1String("RM");
}

void CargarEmpresa()
{
    CargarEmpresa(ConexionDeTrabajo(nullptr));
}

void ReiniciarVariablesFramework()
{
    EmpresaActual = std::make_shared<TEmpresa>();
    UsuarioActual = TUsuario{};
    TituloSistema.clear();
    NombreSkin.clear();
    ConexionActual.clear();
}
