#pragma once
#include "plataforma/Importe.h"

#include <QString>

// Code sets: every use names the field, never the number.
struct TEstadosInmueble {
    int Disponible = 1;
    int ReservadoVenta = 4;
    int ReservadoAlquiler = 5;
    int Vendido = 2;
    int Alquilado = 3;
    int Archivado = 6;
    int AlquiladoSinContrato = 7;
};

struct TEstadosAlquilerTmp {
    int Reservado = 1;
    int Ocupado = 2;
    int Finalizado = 3;
    int Cancelado = 4;
};

struct TTiposPersona {
    QString Todos = "ALL";
    QString Propietario = "PROP";
    QString Inquilino = "INQ";
    QString Garante = "GAR";
    QString Comprador = "COMP";
};

struct TModulosSistema {
    int Personas = 1;
    int Inmuebles = 2;
    int Alquileres = 3;
    int Ventas = 4;
    int Consorcios = 5;
    int Caja = 7;
};

struct TTiposEnvioMail {
    int General = 1;
    int ReciboInquilino = 2;
    int ReciboPropietario = 3;
    int FichaInmueble = 4;
    int Factura = 5;
    int CuponPagoInquilino = 6;
    int AvisoDeuda = 7;
    int AvisoVtoContrato = 8;
};

struct TDatosFacturacion {
    Importe AlicuotaIVAGeneral = Importe::DesdeEntero(21);
    Importe AlicuotaIVAReducida = Importe::DesdeCrudo(105000);
    bool PreguntarFacturarHonorarios = false;
};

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

extern TEstadosInmueble EstadosInmueble;
extern TEstadosAlquilerTmp EstadosAlquilerTmp;
extern TTiposPersona TiposPersona;
extern TModulosSistema ModulosSistema;
extern TTiposEnvioMail TiposEnvioMail;
extern TDatosFacturacion DatosFacturacion;
extern QString LinkSoporteWhatsApp;

// Sets the code sets and puts back the presets that reset at every load
// (IndiceInicialTipos, FiltroEstadoInmuebles, FiltroInmueblesExtra,
// FiltroMesesVtoContratos, FiltroAlquileresConDeuda, AbrirFiltroInmuebles);
// the others keep what the menu last set.
void EstablecerCodigosYPresets();

// Loads the current agency, its parameters and the system flags, and sets
// the code sets and presets.
void InicializarVariablesGlobales();

// Every global of this unit back to its start value (tests, logout).
void ReiniciarVariablesProyecto();
