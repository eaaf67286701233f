#pragma once

class Conexion;
class GrabacionUnica;
class Dataset;
struct ContextoDeTrabajo;

// The alarms of a contract.
// The query of a contract's alarms (":idAlquiler", ":activa" 1 for the active
// ones only, ":idEmpresa") with the generic type's text descAlarmaGenerica,
// and its cached updates.
void PrepararAlarmasDeAlquiler(Dataset &q);
// Writes the cached changes of `q` (rows of contract idAlquiler) in one
// transaction, with the right to modify contracts asked again: the contract
// must be of the work context's agency, every alarm's type one of the
// agency's alarm types and its detail at most 255 characters. `grabacion`'s
// key is recorded with them: a save whose key an earlier attempt recorded
// writes nothing (its new alarms would be added twice) and
// grabacion.YaHecha() tells it (GrabacionUnica).
void GuardarAlarmasDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, Dataset &q,
                              GrabacionUnica &grabacion);
// Switches one stored alarm off at once (the right to modify contracts); the
// window's other pending changes are not written.
void DesactivarAlarmaDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int idAlarma);
