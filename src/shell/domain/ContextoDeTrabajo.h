#pragma once
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"

// What an engine needs to know of the work it is asked to do: the agency, its
// parameters, the user and whether the session is read only. Engines receive
// it from their caller instead of reading the program's globals, so that they
// run and are tested without a logged-in session; windows pass the session's
// own with ContextoDeTrabajo::Actual(). A copy: an engine that advances a
// counter reads and writes the stored row, never these values.
struct ContextoDeTrabajo {
    int idEmpresa = 0;
    TEmpresa empresa;
    TParametros parametros;
    TUsuario usuario;
    bool soloLectura = false;

#ifdef VARDELIA_SESION
    // The logged-in session: the current agency, its parameters and user.
    // Only the layers above the engines, which link the session, have it:
    // in an engine this does not compile.
    static ContextoDeTrabajo Actual();
#endif

    // The parameters with :idEmpresa set to this context's agency.
    Parametros ConEmpresa(Parametros p) const
    {
        p.Set(QStringLiteral("idEmpresa"), idEmpresa);
        return p;
    }
    // The one write check (Derechos::ExigirEscritura) for this context's user
    // and read-only mode.
    void ExigirEscritura(int modulo, Derechos::Accion accion) const
    {
        Derechos::ExigirEscritura(usuario, soloLectura, modulo, accion);
    }
};
