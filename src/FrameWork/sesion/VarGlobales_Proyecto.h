#pragma once
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Conexion;

extern TParametros ParametrosEmpresa;
extern TParametrosInterfaz ParametrosInterfaz;

// Presets by which the main menu tells a list window how to open, and the
// read-only flag.
extern int IndiceInicialTipos;
extern int FiltroEstadoInmuebles;
extern int FiltroInmueblesExtra;
extern int ModoAgenda;
extern int FiltroMesesVtoContratos;
extern bool VerInmueblesPublicados;
extern bool SoloLectura;
extern bool FiltroAlquileresConDeuda;
extern bool VerPagosVencidosVentas;
extern bool AbrirFiltroInmuebles;
extern bool EntradasSalidasConsorcios;

extern TDatosFacturacion DatosFacturacion;
extern QString LinkSoporteWhatsApp;


// Reads the current agency's Parametros row (UsuarioActual.idEmpresa) into
// ParametrosEmpresa (every field but the three installation flags, which keep
// their values), ParametrosInterfaz and DatosFacturacion. An agency without a row gets every default. urlFichaInmueble
// is built from EmpresaActual, so CargarEmpresa runs first. Database errors
// propagate and leave the globals as they were.
// The first load on a connection also registers there a reload after every
// rollback, so that a counter advanced in memory inside a transaction that was
// rolled back does not survive it (once per connection).
// The form without a connection uses the main one (DM->DBTarvo).
void CargarParametros();
void CargarParametros(Conexion &c);

// Reads conectToDefault, modoOffline and modoSoloLectura of the installation's
// ParametrosSistema row into ParametrosEmpresa (false each when Null or when
// there is no row).
void CargarParametrosSistema();
void CargarParametrosSistema(Conexion &c);

// Reads LinkSoporteWhatsApp and puts back the presets that reset at every
// load
// (IndiceInicialTipos, FiltroEstadoInmuebles, FiltroInmueblesExtra,
// FiltroMesesVtoContratos, FiltroAlquileresConDeuda, AbrirFiltroInmuebles);
// the others keep what the menu last set.
void EstablecerCodigosYPresets();

// In this order: CargarEmpresa, CargarParametros, CargarParametrosSistema,
// NombreSkin "gris", TituloSistema "Miradorium", then the code sets, the
// presets that reset and LinkSoporteWhatsApp (EstablecerCodigosYPresets).
// Database errors propagate. The form without a connection uses the main one.
void InicializarVariablesGlobales();
void InicializarVariablesGlobales(Conexion &c);

// Every global of this unit back to its start value (tests, logout).
void ReiniciarVariablesProyecto();

// The columns of Parametros the agency's settings are loaded from
// (ParametrosEmpresa, ParametrosInterfaz, DatosFacturacion): every setting
// the program reads goes through this one list.
QStringList ColumnasLeidasDeParametros();
