/*
 * Ties the main connection to the global DM and runs the add dialogs for provinces, localities and
 * neighbourhoods. Each public add method passes a dialog class and a parent id to agregarHijo,
 * then refreshes its list with the new id before reporting success. The last function packages the
 * main connection's profile and account for the dashboard loader, and needs DM set and connected.
 */
#include "shell/kit/ModuloDatos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Alias.h"
#include "plataforma/Errores.h"
#include "plataforma/Migraciones.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/MensajesShell.h"
#include "shell/engine/DatosDashboard.h"

#include <QDialog>
#include <memory>

TDM *DM = nullptr;

TDM::TDM(QObject *parent) : TDatosPrincipales(parent)
{
    // The layers below the shell reach the main connection through the
    // platform: it is DBTarvo of the data module the program set as DM.
    FijarConexionPrincipal([]() -> Conexion * { return DM ? &DM->DBTarvo : nullptr; });
}

TDM::~TDM()
{
    // Runs while DM may still point here, so the platform's connection lookup keeps resolving
    // during the teardown. DM is cleared afterwards, and only if it is this instance, so
    // destroying a second module leaves the current one in place.
    DataModuleDestroy();
    if (DM == this)
        DM = nullptr;
}

bool TDM::DataModuleCreate()
{
    if (EsBaseRemota() && !HayConexionInternet()) {
        MostrarInformacion("¡Atención! No se detecta conexión a internet, no puede utilizar Vardelia sin internet.");
        return false;
    }
    // Reports failure by throwing, so reaching the return means it completed.
    Conectar();
    return true;
}

void TDM::AgregarPais(bool &agregado, int &idPais)
{
    Q_UNUSED(idPais)
    agregado = false; // countries are a fixed catalogue
}

bool TDM::agregarHijo(const QString &clase, int idPadre, const QString &rechazo, int &idNuevo)
{
    // -1 means no parent was chosen: with idPais = -1, AgregarProvincia shows its refusal, no
    // dialog is created and `agregado` stays false.
    if (idPadre == -1) {
        MostrarInformacion(rechazo);
        return false;
    }
    // The dialog has no parent widget, so the unique_ptr owns it and frees it on every return
    // path.
    std::unique_ptr<QDialog> dialogo(CrearDialogoRegistrado(clase, nullptr));
    if (!dialogo)
        return false;
    // IDialogoAltaGeografia is not a QObject type, hence dynamic_cast instead of qobject_cast.
    auto *alta = dynamic_cast<IDialogoAltaGeografia *>(dialogo.get());
    if (!alta) {
        AvisarFuncionNoDisponible();
        return false;
    }
    alta->Inicializar("A", idPadre);
    if (Modal::Ejecutar(*dialogo) != QDialog::Accepted)
        return false;
    // Must be read before returning, because the dialog dies with this scope.
    idNuevo = alta->IdNuevo();
    return true;
}

void TDM::AgregarProvincia(int idPais, bool &agregado, int &idProvincia)
{
    // Cleared first so that every early return reports failure; idProvincia then keeps the
    // caller's value.
    agregado = false;
    int id = 0;
    if (!agregarHijo("TFNuevaProvincia", idPais, "Para agregar una Provincia, antes debe indicar el país de la misma.", id))
        return;
    RefrescarProvincias(id);
    idProvincia = id;
    agregado = true;
}

void TDM::AgregarLocalidad(int idProvincia, bool &agregado, int &idLocalidad)
{
    agregado = false;
    int id = 0;
    if (!agregarHijo("TFNuevaLocalidad", idProvincia,
                     "Para agregar una Localidad, antes debe indicar la provincia de la misma.", id))
        return;
    RefrescarLocalidades(id);
    idLocalidad = id;
    agregado = true;
}

void TDM::AgregarBarrio(int idLocalidad, bool &agregado, int &idBarrio)
{
    agregado = false;
    int id = 0;
    if (!agregarHijo("TFNuevoBarrio", idLocalidad, "Para agregar un barrio, antes debe indicar la localidad del mismo.",
                     id))
        return;
    RefrescarBarrios(id);
    idBarrio = id;
    agregado = true;
}

AccesoDashboard AccesoDeLaConexionPrincipal()
{
    AccesoDashboard a;
    if (!DM || !DM->DBTarvo.Conectada())
        throw ErrorBaseDatos(QStringLiteral("No hay conexión con la base de datos."));
    a.perfil = DM->DBTarvo.Perfil();
    // With another engine, usuario and clave keep their defaults.
    if (a.perfil.motor == Motor::PostgreSQL) {
        // The same account the main connection used.
        a.usuario = TDM::UsuarioBase();
        a.clave = TDM::ClaveBase();
    }
    // Never create a database from the loader.
    a.perfil.crearSiFalta = false;
    return a;
}
