#include "FrameWork/VarGlobales_Proyecto.h"

#include "FrameWork/Funciones_FrameWork.h"
#include "FrameWork/VarGlobales_Framework.h"

int IndiceInicialTipos = 0;
int FiltroEstadoInmuebles = -1;
int FiltroInmueblesExtra = -1;
int ModoAgenda = 0;
int FiltroMesesVtoContratos = -1;
bool VerInmueblesPublicados = false;
bool SoloLectura = false;
bool FiltroAlquileresConDeuda = false;
bool VerPagosVencidosVentas = false;
bool AbrirFiltroInmuebles = false;
bool EntradasSalidasConsorcios = false;

TEstadosInmueble EstadosInmueble;
TEstadosAlquilerTmp EstadosAlquilerTmp;
TTiposPersona TiposPersona;
TModulosSistema ModulosSistema;
TTiposEnvioMail TiposEnvioMail;
TDatosFacturacion DatosFacturacion;
QString LinkSoporteWhatsApp;

void EstablecerCodigosYPresets()
{
    EstadosInmueble = TEstadosInmueble{};
    EstadosAlquilerTmp = TEstadosAlquilerTmp{};
    TiposPersona = TTiposPersona{};
    ModulosSistema = TModulosSistema{};
    TiposEnvioMail = TTiposEnvioMail{};
    const bool preguntar = DatosFacturacion.PreguntarFacturarHonorarios;
    DatosFacturacion = TDatosFacturacion{};
    DatosFacturacion.PreguntarFacturarHonorarios = preguntar;
    LinkSoporteWhatsApp = LeerIniInstalacion("Instalacion", "LinkSoporteWhatsApp", QString());

    IndiceInicialTipos = 0;
    FiltroEstadoInmuebles = -1;
    FiltroInmueblesExtra = -1;
    FiltroMesesVtoContratos = -1;
    FiltroAlquileresConDeuda = false;
    AbrirFiltroInmuebles = false;
}

void InicializarVariablesGlobales()
{
    TituloSistema = "Miradorium";
    NombreSkin = "gris";
    EstablecerCodigosYPresets();
}

void ReiniciarVariablesProyecto()
{
    IndiceInicialTipos = 0;
    FiltroEstadoInmuebles = -1;
    FiltroInmueblesExtra = -1;
    ModoAgenda = 0;
    FiltroMesesVtoContratos = -1;
    VerInmueblesPublicados = false;
    SoloLectura = false;
    FiltroAlquileresConDeuda = false;
    VerPagosVencidosVentas = false;
    AbrirFiltroInmuebles = false;
    EntradasSalidasConsorcios = false;
    DatosFacturacion = TDatosFacturacion{};
    LinkSoporteWhatsApp.clear();
}
