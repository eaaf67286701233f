#pragma once
#include "FrameWork/functions/Usuario.h"

#include <QList>
#include <QString>
#include <memory>

class Conexion;
class Dataset;
class TEmpresa;

// Program-wide values of the user's work. They belong to the main thread.
// EmpresaActual always points to an agency object: an empty one until the
// first CargarEmpresa, then a new object at every load (a window that kept the
// previous one keeps a valid object).
extern std::shared_ptr<TEmpresa> EmpresaActual;
extern TUsuario UsuarioActual;
extern QString TituloSistema;
extern QString NombreSkin;
extern QString ConexionActual;

// Reads the current agency's Empresa row (UsuarioActual.idEmpresa) into a new
// TEmpresa and makes it EmpresaActual. Without a row every field takes its
// default. The form without a connection uses the main one (DM->DBTarvo).
// Database errors propagate and leave EmpresaActual as it was.
void CargarEmpresa();
void CargarEmpresa(Conexion &c);
// True when the current agency is a "Responsable Monotributo" (VAT condition
// code RM).
bool EmpresaActualMonotributo();

// Puts every global of this unit back to its start value (tests, logout).
void ReiniciarVariablesFramework();
