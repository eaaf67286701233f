#pragma once
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"

class GrabacionUnica;

#include <QList>
#include <QString>

class Conexion;

// A reminder attached to an owner: shown when the agency settles that owner
// for a month it applies to and for one of the contracts it names.
struct AlarmaLiquidacion {
    int idAlarmaLiquidacion = 0;
    int idAlarma = 0;
    QString alarma;  // the generic alarm's name
    QString detalle;
    int idPropietario = 0;
    int idAlquiler = -1; // -1: every contract of the owner; 0: stored without one
    int mesInicial = 0;
    int anioInicial = 0;
    bool repetir = false; // from the starting month on, else only in it
    bool activa = true;
};

// Whether an alarm applies to a settlement of month mes/anio over the
// contracts `alquileres`: active; for every contract (-1) or one of the
// list; a repeating alarm from its starting (year, month) on, a single one
// only in that month. An alarm stored without a contract never applies.
bool AlarmaAplica(const AlarmaLiquidacion &a, int mes, int anio, const QList<int> &alquileres);

// The owner's alarms in the context's agency (through the owner), with the
// generic alarm's name, ordered by it.
QList<AlarmaLiquidacion> AlarmasDelPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario);

// Makes `lista` an owner's list of alarms (AlarmasDeLiquidacion); the save
// of what the list has pending (inserts, changes, deletes) for the owner
// `idPropietario` of the agency, in one transaction, after asking the right
// to modify the rentals module, under the window's save-once key. A list
// with nothing pending writes nothing.
void PrepararListaAlarmasDeLiquidacion(Dataset &lista);
void GuardarAlarmasDeLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario, Dataset &alarmas,
                                 GrabacionUnica &grabacion);

// The owner's alarms that apply to a settlement of mes/anio (the first month
// of a range) over those contracts.
QList<AlarmaLiquidacion> AlarmasActivas(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario, int mes, int anio,
                                        const QList<int> &alquileres);
