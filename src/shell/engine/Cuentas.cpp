/*
 * Creates agencies with their first administrator, and changes or recovers users' passwords. The
 * first start and the later sign-up share the same insert functions, which open no transaction of
 * their own: Crear and CrearCuenta each open one, validate inside it, insert the agency before the
 * rows that carry its key, and confirm at the end. A new agency takes its initial data from a
 * template agency named in the installation settings. Validators return a list of messages for the
 * user, empty when all is well, while the writing functions throw. Passwords are stored only as
 * hashes.
 */
#include "shell/engine/Cuentas.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/engine/AccesoAlSistema.h"

#include <QSqlQuery>

#include <sodium.h>

namespace {
// Settings a new agency takes from the template agency. Mail and FTP
// accounts are the template's own and are not copied.
const char *const ColumnasCopiadas[] = {
    "CantCopiasReciboInq", "CantCopiasReciboProp", "MargenTopImpInq", "MargenleftImpInq",
    "porcMoraDiario", "MargenTopImpProp", "MargenleftImpProp", "CalculoComisionAlq",
    "versionInstalada", "fechaUltBackup", "rutaBackupRemoto", "opcionBackup",
    "diasRecordatorioBackup", "MesesVistaReserva", "MesesVistaVenta", "topeFacturableAlq",
    "porcComisionAlq", "porcFacturableAlq", "AlqGarantizados", "cantMesesAvisoVtoContrato",
    "BuscarSolicitudesAltaInmueble", "verCajaAlquileres", "verCajaVentas", "verCajaGeneral",
    "verCGTotales", "verCGEntSal", "verCGBalance", "verCGAllMov",
};

}

namespace PrimerInicio {

// Inserts the agency and returns the key the database gave it. Of the data received it reads only
// the agency name and the e-mail, so a caller may leave the rest unfilled, as CrearCuenta does.
// Call it inside a transaction, because the agency is incomplete until its Parametros row and its
// user exist.
int InsertarEmpresa(Conexion &c, const DatosPrimerInicio &d)
{
    // Country, province, locality and VAT condition come from the template.
    QSqlQuery q = c.Ejecutar("select idPais, idProvincia, idLocalidad, IdCondIva, facturaIva, porcIva"
                             " from Empresa where idEmpresa = :id",
                             {{"id", PrimerInicio::EmpresaPlantilla()}});
    // These values stand when the template agency has no row, as can happen in an empty database.
    QVariant idPais = 1, idProvincia = 1, idLocalidad = 73, idCondIva = "RM", facturaIva = 0, porcIva = 0;
    if (q.next()) {
        idPais = q.value(0);
        idProvincia = q.value(1);
        idLocalidad = q.value(2);
        // The VAT columns fall back one by one when the template holds null in them; country,
        // province and locality are taken as they are.
        idCondIva = q.value(3).isNull() ? QVariant("RM") : q.value(3);
        facturaIva = q.value(4).isNull() ? QVariant(0) : q.value(4);
        porcIva = q.value(5).isNull() ? QVariant(0) : q.value(5);
    }
    q.finish();
    const QVariant id = c.Escalar(
        "insert into Empresa (Nombre, Direccion, CodPostal, Telefonos, FAX, CUIT, RutaLogo, idPais,"
        " idProvincia, idLocalidad, EMail, IdCondIva, facturaIva, porcIva, mostrarBienvenida)"
        " values (:nombre, '', '', '', '', '', '', :idPais, :idProvincia, :idLocalidad, :email,"
        " :idCondIva, :facturaIva, :porcIva, 1) returning idEmpresa",
        {{"nombre", d.inmobiliaria.trimmed()},
         {"idPais", idPais},
         {"idProvincia", idProvincia},
         {"idLocalidad", idLocalidad},
         {"email", d.email.trimmed()},
         {"idCondIva", idCondIva},
         {"facturaIva", facturaIva},
         {"porcIva", porcIva}});
    // The other rows are tied to the agency by this key, so without it the creation stops here and
    // the caller's transaction stays unconfirmed.
    if (id.isNull())
        throw ErrorBaseDatos("No se pudo leer la clave de la nueva inmobiliaria.");
    return id.toInt();
}

// Gives the agency its Parametros row in three steps: copy the template's settings, insert a bare
// row if there was nothing to copy, then set the values that must not come from the template, such
// as paths and receipt numbers. The last step must follow the other two because it updates the row
// they create.
void InsertarParametros(Conexion &c, int idEmpresa)
{
    QStringList columnas;
    for (const char *col : ColumnasCopiadas)
        columnas << QString::fromLatin1(col);
    // The same list serves the insert and the select, so the columns match whatever their order. A
    // column added to ColumnasCopiadas must exist in Parametros.
    const QString lista = columnas.join(", ");
    const int copiadas = c.Modificar("insert into Parametros (idEmpresa, " + lista + ") select :nueva, " + lista
                                         + " from Parametros where idEmpresa = :plantilla",
                                     {{"nueva", idEmpresa}, {"plantilla", PrimerInicio::EmpresaPlantilla()}});
    // No rows copied means the template has no Parametros row. Without this one the update below
    // would change nothing and the agency would have no settings.
    if (copiadas == 0)
        c.Modificar("insert into Parametros (idEmpresa) values (:nueva)", {{"nueva", idEmpresa}});
    // The receipt series start at branch 1 with no receipt used.
    c.Modificar("update Parametros set rutaInstalacion = '', rutaBackup = '',"
                " NumSucursalInq = 1, NumSucursalProp = 1, NumReciboInq = 0, NumReciboProp = 0,"
                " idFormatoImpPagoInq = 10, idFormatoImpPagoProp = 10, imprimirResumenLiquidacion = 0,"
                " idFormatoImpGenerica = 5, verADAlquileres = 1, verADVentas = 1, verADSolicitudes = 1,"
                " verADConsorcios = 1, verADAgenda = 0, verADInternet = 1, verADUtiles = 1, verADCuentas = 1,"
                " verPropImpInquilino = 1"
                " where idEmpresa = :idEmpresa",
                {{"idEmpresa", idEmpresa}});
}

// The new agency starts with the template's property types.
void CopiarTiposDeInmuebles(Conexion &c, int idEmpresa)
{
    // The last condition keeps the agency from copying its own types when it is the template
    // itself: with key 1 and template 1 nothing is inserted. The rows get user -1 because the
    // administrator may not exist yet; CrearCuenta puts the real user in afterwards.
    c.Modificar("insert into TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion,"
                " diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, fechaAlta,"
                " idUsuario, idEmpresa, estado)"
                " select Nombre, Sigla, 0, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora,"
                " aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, :hoy, -1, :nueva, 'A'"
                " from TiposDeInmuebles where idEmpresa = :plantilla and :nueva <> :plantilla",
                {{"nueva", idEmpresa}, {"plantilla", PrimerInicio::EmpresaPlantilla()}, {"hoy", Reloj::Hoy()}});
}

bool Necesario(Conexion &c)
{
    // Users of every agency and state count, so a database whose only user is disabled is not
    // taken for a new one.
    return c.Escalar("select count(*) from Usuarios").toInt() == 0;
}

int EmpresaPlantilla()
{
    bool ok = false;
    // Blanks around the number are accepted and text that is not a number gives 1: " 3 " yields 3
    // and "abc" yields 1.
    const int id = LeerIniInstalacion("Instalacion", "EmpresaPlantilla", "1").trimmed().toInt(&ok);
    return ok ? id : 1;
}

// Gathers the problems of all the fields so that the user can correct them in one go. Lengths are
// measured on trimmed text, so a name of blanks counts as empty.
QStringList Validar(Conexion &c, const DatosPrimerInicio &d)
{
    QStringList problemas;
    if (d.inmobiliaria.trimmed().isEmpty())
        problemas << "- Por favor indique el nombre de la inmobiliaria que usará el sistema.";
    else if (d.inmobiliaria.trimmed().size() > 50)
        problemas << "- El nombre de la inmobiliaria no puede superar los 50 caracteres.";
    if (d.nombre.trimmed().isEmpty())
        problemas << "- Por favor indique su nombre.";
    else if (d.nombre.trimmed().size() > 50)
        problemas << "- Su nombre no puede superar los 50 caracteres.";
    if (d.email.trimmed().isEmpty())
        problemas << "- Por favor indique su e-mail.";
    // The confirmation is compared only once the password is long enough, so a short one gives a
    // single message. Both are trimmed, as the password is again before hashing.
    if (d.clave.trimmed().size() < Cuentas::LargoMinimoClave)
        problemas << "- Por favor indique una contraseña válida ( mínimo 6 caracteres ).";
    else if (d.clave.trimmed() != d.confirmacion.trimmed())
        problemas << "- Su nueva contraseña y la confirmación de la misma no coinciden.";
    // The alias is looked up only when the form has no other problem, which spares the query and a
    // second message about an empty e-mail.
    if (problemas.isEmpty()) {
        const QString problema = ProblemaConAliasNuevo(c, d.email);
        if (!problema.isEmpty())
            problemas << problema;
    }
    return problemas;
}

// Returns the message to show, or an empty text when the alias can be used. Both validators end
// with this check, so the rules for a new alias live in one place.
QString ProblemaConAliasNuevo(Conexion &c, const QString &email)
{
    const QString alias = email.trimmed();
    if (!EsEmailValido(alias) || alias.size() > 50)
        return "- El e-mail ingresado no es válido.";
    // The query looks at neither agency nor state: an alias is unique in the whole database, and a
    // disabled user keeps it taken.
    if (!c.Escalar("select idUsuario from Usuarios where LOWER(Alias) = LOWER(:alias)", {{"alias", alias}}).isNull())
        return "- Ya se encuentra registrado el mail que ingresó.";
    return {};
}

// Inserts the agency's first user in the administrators' group and returns its key. The password
// is trimmed before hashing because the login trims what is typed; hashing the blanks would leave
// the user unable to enter.
int InsertarAdministrador(Conexion &c, int idEmpresa, const QString &nombre, const QString &email,
                          const QString &clave)
{
    const QVariant idUsuario = c.Escalar(
        "insert into Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa, fechaAlta, estado)"
        " values (:nombre, :alias, :password, :grupo, :idEmpresa, :fecha, 'A') returning idUsuario",
        {{"nombre", nombre},
         {"alias", email.trimmed()},
         {"password", HashearClave(clave.trimmed())},
         {"grupo", Derechos::GrupoAdministrador},
         {"idEmpresa", idEmpresa},
         {"fecha", Reloj::Hoy()}});
    if (idUsuario.isNull())
        throw ErrorBaseDatos("No se pudo leer la clave del nuevo usuario.");
    return idUsuario.toInt();
}

// Does the first start as a whole or not at all. Everything the caller may have checked before is
// checked again inside the transaction, since the database can change between the form and this
// call.
Creados Crear(Conexion &c, const DatosPrimerInicio &d)
{
    Transaccion t(c);
    // Two first starts at once on a shared server: the second waits and then
    // finds the first one's user.
    if (c.MotorActual() == Motor::PostgreSQL)
        c.Escalar("select pg_advisory_xact_lock(7310)");
    // Asked after taking the lock, not before: the lock lasts until the other transaction ends, so
    // by then its user can be seen.
    if (!Necesario(c))
        throw ErrorVardelia("La base de datos ya tiene usuarios: la primera cuenta ya fue creada.");
    const QStringList problemas = Validar(c, d);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join("\n"));
    Creados r;
    // The agency goes first because the three inserts after it use its key.
    r.idEmpresa = InsertarEmpresa(c, d);
    InsertarParametros(c, r.idEmpresa);
    CopiarTiposDeInmuebles(c, r.idEmpresa);
    r.idUsuario = InsertarAdministrador(c, r.idEmpresa, d.nombre.trimmed(), d.email, d.clave);

    const QString programa = NombreModuloPrograma();
    const int idModulo = AccesoAlSistema::IdModuloExe(c, programa);
    // A negative key means the program has no Modulos_Exe row, and a catalogue that already has
    // items is left alone. EscribirCatalogo joins this transaction, so its failure also undoes the
    // agency and the user.
    if (idModulo >= 0
        && c.Escalar("select count(*) from Menu_Items where idModuloExe = :m", {{"m", idModulo}}).toInt() == 0)
        AccesoAlSistema::EscribirCatalogo(c, programa, CatalogoMenuPrincipal());
    t.Confirmar();
    return r;
}

// Runs the first start as questions in a console. `leer` receives the question and whether the
// answer is a password; `escribir` shows one message. Returns 0 when the account was created and 1
// in any other case, exceptions included, so the result can serve as an exit code.
int EjecutarEnConsola(Conexion &c, const std::function<QString(const QString &, bool)> &leer,
                      const std::function<void(const QString &)> &escribir)
{
    try {
        // Checked before asking anything, to spare the user five useless answers; Crear asks again
        // under its transaction.
        if (!Necesario(c)) {
            escribir("La base de datos ya tiene usuarios: no hace falta crear la primera cuenta.");
            return 1;
        }
        DatosPrimerInicio d;
        d.inmobiliaria = leer("Nombre de la inmobiliaria: ", false);
        d.nombre = leer("Su nombre: ", false);
        d.email = leer("E-mail (usuario para ingresar): ", false);
        d.clave = leer("Contraseña: ", true);
        d.confirmacion = leer("Confirmar contraseña: ", true);
        // Validated here as well so that the problems come out one per line instead of as the
        // exception Crear would throw.
        const QStringList problemas = Validar(c, d);
        if (!problemas.isEmpty()) {
            escribir("No se creó la cuenta:");
            for (const QString &p : problemas)
                escribir(p);
            return 1;
        }
        const Creados r = Crear(c, d);
        escribir(QString("Se creó la inmobiliaria \"%1\" y su usuario %2.").arg(d.inmobiliaria.trimmed(),
                                                                                d.email.trimmed()));
        Q_UNUSED(r)
        return 0;
    } catch (const ErrorVardelia &e) {
        // This handler goes first because it can show the error's complete text; the next one
        // takes the remaining standard exceptions with only their message.
        escribir("No se pudo realizar la operación.\n" + e.TextoCompleto());
    } catch (const std::exception &e) {
        escribir("No se pudo realizar la operación.\n" + QString::fromUtf8(e.what()));
    }
    return 1;
}
}

namespace {
// Returns the value, or the default when it is null or was never set.
QVariant oDefecto(const QVariant &v, int defecto)
{
    return v.isNull() || !v.isValid() ? QVariant(defecto) : v;
}
}

namespace Cuentas {

bool CreacionDeCuentasPermitida()
{
    // Only the exact value "0" closes the sign-up: a missing setting, "1" or any other text leaves
    // it open.
    return LeerIniInstalacion("Instalacion", "PermitirCrearCuenta", "1").trimmed() != QLatin1String("0");
}

// Works like PrimerInicio::Validar, but also requires country, province and locality, which here
// are chosen in the form instead of coming from the template. It compares no confirmation.
QStringList ValidarCuenta(Conexion &c, const DatosCuenta &d)
{
    QStringList problemas;
    const QString nombre = d.nombre.trimmed();
    const QString inmobiliaria = d.inmobiliaria.trimmed();
    if (nombre.isEmpty())
        problemas << "- Por favor indique su nombre.";
    else if (nombre.size() > LargoMaximoTexto)
        problemas << "- Su nombre no puede superar los 50 caracteres.";
    if (inmobiliaria.isEmpty())
        problemas << "- Por favor indique el nombre de la inmobiliaria que usará el sistema.";
    else if (inmobiliaria.size() > LargoMaximoTexto)
        problemas << "- El nombre de la inmobiliaria no puede superar los 50 caracteres.";
    if (d.idPais.isNull() || !d.idPais.isValid())
        problemas << "- Por favor indique el país de su inmobiliaria.";
    if (d.idProvincia.isNull() || !d.idProvincia.isValid())
        problemas << "- Por favor indique la provincia de su inmobiliaria.";
    if (d.idLocalidad.isNull() || !d.idLocalidad.isValid())
        problemas << "- Por favor indique la localidad de su inmobiliaria.";
    const QString email = d.email.trimmed();
    if (email.isEmpty())
        problemas << "- Por favor indique su e-mail.";
    if (d.clave.trimmed().size() < LargoMinimoClave)
        problemas << "- Por favor indique una contraseña válida ( mínimo 6 caracteres ).";
    // As in the first start, the alias is looked up only for a form with no other problem.
    if (problemas.isEmpty()) {
        const QString problema = PrimerInicio::ProblemaConAliasNuevo(c, email);
        if (!problema.isEmpty())
            problemas << problema;
    }
    return problemas;
}

// Signs up a further agency in a database already in use. Unlike Crear, it does not require an
// empty user table and does not touch the menu catalogue. It asks the installation setting itself,
// so the rule holds whoever calls it.
CuentaCreada CrearCuenta(Conexion &c, const DatosCuenta &d)
{
    if (!CreacionDeCuentasPermitida())
        throw ErrorVardelia("Esta instalación no permite crear cuentas nuevas.");
    Transaccion t(c);
    // The alias check runs again inside the transaction; two sign-ups with
    // the same e-mail at once are stopped by the unique index on the alias.
    const QStringList problemas = ValidarCuenta(c, d);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join("\n"));

    // Only what InsertarEmpresa needs is filled in; the password goes straight to
    // InsertarAdministrador.
    DatosPrimerInicio datos;
    datos.inmobiliaria = d.inmobiliaria;
    datos.nombre = d.nombre;
    datos.email = d.email;
    CuentaCreada r;
    r.idEmpresa = PrimerInicio::InsertarEmpresa(c, datos);
    // InsertarEmpresa has just stored the template's country, province and locality, so the ones
    // chosen in the form replace them here. ValidarCuenta already refused empty ones; the defaults
    // are a second net.
    c.Modificar("update Empresa set idPais = :idPais, idProvincia = :idProvincia, idLocalidad = :idLocalidad"
                " where idEmpresa = :idEmpresa",
                {{"idPais", oDefecto(d.idPais, PaisInicial)},
                 {"idProvincia", oDefecto(d.idProvincia, ProvinciaInicial)},
                 {"idLocalidad", oDefecto(d.idLocalidad, LocalidadInicial)},
                 {"idEmpresa", r.idEmpresa}});
    PrimerInicio::InsertarParametros(c, r.idEmpresa);

    r.idUsuario = PrimerInicio::InsertarAdministrador(c, r.idEmpresa, d.nombre, d.email, d.clave);

    // The types are inserted under user -1, so the update below has to come after both this copy
    // and the creation of the user whose key it writes.
    PrimerInicio::CopiarTiposDeInmuebles(c, r.idEmpresa);
    // The property types are the new user's.
    c.Modificar("update TiposDeInmuebles set idUsuario = :idUsuario where idEmpresa = :idEmpresa",
                {{"idUsuario", r.idUsuario}, {"idEmpresa", r.idEmpresa}});
    t.Confirmar();
    return r;
}
}

namespace Cuentas {

// Makes the three checks without stopping at the first, so a short new password and a wrong
// current one are reported together. It writes nothing: GuardarClave does the change and does not
// ask for the current password, so this check must come before it.
QStringList ValidarCambioClave(Conexion &c, int idUsuario, int idEmpresa, const QString &actual,
                               const QString &nueva, const QString &confirmacion)
{
    QStringList problemas;
    if (nueva.trimmed().size() < LargoMinimoClave)
        problemas << "- Por favor indique una contraseña válida ( mínimo 6 caracteres ).";
    if (nueva.trimmed() != confirmacion.trimmed())
        problemas << "- Su nueva contraseña y la confirmación de la misma no coinciden.";
    const QVariant guardada = c.Escalar("select Password from Usuarios where idUsuario = :idUsuario"
                                        " and idEmpresa = :idEmpresa",
                                        {{"idUsuario", idUsuario}, {"idEmpresa", idEmpresa}});
    // A user that does not exist in that agency gives null and gets the same message as a wrong
    // password; the null test comes first so that VerificarClave is not called without a stored
    // hash.
    if (guardada.isNull() || !VerificarClave(guardada.toString(), actual.trimmed()))
        problemas << "- La Contraseña Actual es incorrecta.";
    return problemas;
}

// Stores the trimmed password as a hash and returns that hash to the caller. Exactly one row must
// change: none means that the user and agency do not belong together, and the exception leaves the
// transaction unconfirmed.
QString GuardarClave(Conexion &c, int idUsuario, int idEmpresa, const QString &nueva)
{
    const QString hash = HashearClave(nueva.trimmed());
    Transaccion t(c);
    // A password the user chose ends the obligation to change a temporary one.
    if (c.Modificar("update Usuarios set Password = :Password, cambiarClave = 0"
                    " where (idUsuario = :idUsuario) and (idEmpresa = :idEmpresa)",
                    {{"Password", hash}, {"idUsuario", idUsuario}, {"idEmpresa", idEmpresa}})
        != 1)
        throw ErrorBaseDatos("No se encontró el usuario.");
    t.Confirmar();
    return hash;
}
}

namespace Cuentas {

QString ClaveTemporal()
{
    static const char alfabeto[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Leaves out the null that ends the array. The 55 characters remaining give indexes 0 to 54;
    // counting the null could put it in a password.
    const uint32_t largoAlfabeto = sizeof(alfabeto) - 1;
    // Must run before the random functions. It returns 1 when the library was already started, so
    // only a negative result is a failure.
    if (sodium_init() < 0)
        throw ErrorVardelia("No se pudo generar una contraseña temporal.");
    QString clave;
    // randombytes_uniform gives every character the same chance, which taking the remainder of a
    // random byte would not.
    for (int i = 0; i < 12; ++i)
        clave += QLatin1Char(alfabeto[randombytes_uniform(largoAlfabeto)]);
    return clave;
}

QString ContactoRecuperacion()
{
    return LeerIniInstalacion("Instalacion", "ContactoRecuperacionClave", QString()).trimmed();
}

// Returns the message one line per element, with empty elements as blank lines. `claveTemporal`
// must be the readable password, because the stored hash cannot be turned back into it.
QStringList CuerpoMailRecuperacion(const QString &nombre, const QString &email, const QString &claveTemporal)
{
    return {"Estimado " + nombre,
            QString(),
            "Las credenciales para ingresar a su cuenta son:",
            "Mail: " + email,
            "Su clave de acceso actual es: " + claveTemporal,
            QString(),
            "Cuando guste, puede cambiarla desde al menú datos generales.",
            "Saludos y gracias.",
            QString(),
            QString(),
            "Equipo Vardelia | Recuperación de contraseña",
            ContactoRecuperacion()};
}

// Finds the user by alias without regard to case, and returns nothing when there is no match. A
// null estado does not satisfy the condition either, since SQL does not take a comparison with
// null as true.
std::optional<UsuarioARecuperar> BuscarUsuarioARecuperar(Conexion &c, const QString &email)
{
    // Removed users cannot log in: they get no password either.
    QSqlQuery q = c.Ejecutar("select idUsuario, idEmpresa, Nombre, Alias from Usuarios"
                             " where LOWER(Alias) = LOWER(:alias) and estado <> 'B'",
                             {{"alias", email}});
    if (!q.next())
        return std::nullopt;
    UsuarioARecuperar u;
    u.idUsuario = q.value(0).toInt();
    u.idEmpresa = q.value(1).toInt();
    u.nombre = q.value(2).toString();
    u.alias = q.value(3).toString().trimmed();
    return u;
}

// Replaces the password of the user found by BuscarUsuarioARecuperar; from the confirmation on,
// the previous one no longer works. The text is hashed untrimmed, which suits what ClaveTemporal
// makes, as its alphabet has no blanks.
void GuardarClaveTemporal(Conexion &c, const UsuarioARecuperar &usuario, const QString &temporal)
{
    const QString hash = HashearClave(temporal);
    Transaccion t(c);
    if (c.Modificar("update Usuarios set Password = :Password"
                    " where idUsuario = :idUsuario and idEmpresa = :idEmpresa",
                    {{"Password", hash}, {"idUsuario", usuario.idUsuario}, {"idEmpresa", usuario.idEmpresa}})
        != 1)
        throw ErrorBaseDatos("No se encontró el usuario al guardar la contraseña temporal.");
    t.Confirmar();
}
}
