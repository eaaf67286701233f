#pragma once

class Conexion;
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
// agency's alarm types and its detail at most 255 characters.
void GuardarAlarmasDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, Dataset &q);
// Switches one stored alarm off at once (the right to modify contracts); the
// window's other pending changes are not written.
void DesactivarAlarmaDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int idAlarma);
