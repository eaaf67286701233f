/*
 * Adds to the base module a second dataset over the same Parametros row, the lists the window
 * chooses from and the agency's permitted MAC entries. Newly typed passwords wait in members,
 * outside the dataset; valoresDeLaGrabacion turns them into column values, sealed for
 * GrabarParametrosProyecto and left blank for ContenidoParaLaClave. GrabarParametrosProyecto opens
 * no transaction and relies on its caller's. The MAC entries follow another path: AgregarAcceso
 * and EliminarAccesoActual write at once, each in its own transaction, so CancelarTodo does not
 * bring them back.
 */
#include "shell/domain/DMParametrosProyecto.h"
#include "plataforma/ContenidoDeGrabacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "shell/domain/AjustesEmpresa.h"
#include "shell/domain/CuentasCorreo.h"

#include <QCryptographicHash>

namespace {
// A column edited in the window but absent from the update list is not written. The two password
// columns have to stay here, because the save fills them through this same dataset.
const char *const ColumnasProyecto[] = {
    "CantCopiasReciboInq", "CantCopiasReciboProp", "MargenTopImpInq", "MargenLeftImpInq",
    "porcMoraDiario", "MargenTopImpProp", "MargenLeftImpProp", "NumSucursalInq", "NumSucursalProp",
    "NumReciboInq", "NumReciboProp", "CalculoComisionAlq", "idFormatoImpPagoInq", "idFormatoImpGenerica",
    "idFormatoImpPagoProp", "mesesVistaReserva", "mesesVistaVenta", "topeFacturableAlq", "porcComisionAlq",
    "porcFacturableAlq", "AlqGarantizados", "cantMesesAvisoVtoContrato", "verCajaVentas",
    "analizarComoCajaDiara", "interesPagosparcialesCO", "verADAlquileres", "verADVentas",
    "verADSolicitudes", "verADConsorcios", "verADInternet", "verADCuentas", "verTasacionInmueble",
    "permiteGastoFijoPorcetaje", "verSaldoCtaCteConsorcios", "generarNroReciboConsorcios",
    "nroReciboPorConsorcio", "NoCapitalizarInteresesCO", "permiteEspecificarUFs", "compresionJPG",
    "habilitarCierreCaja", "habilitarCajaGeneralCO", "habilitarCierreCajaCO", "opcionSMTP", "smtpServer",
    "smtpUser", "smtpPassword", "smtpPort", "smtpSinTLS", "codEnteRecaudadorCO", "nroConvenioRecaudacionCO",
    "leyendaRedCobranzaCO", "imagenRedCobranzaCO", "verADAgenda", "verADUtiles", "ftpHost", "ftpUser",
    "ftpPassword"};

// Only the columns the window changed are written, each with the value it
// read in the condition: the receipt counters, advanced by other desks while
// the window is open, are never set back (a counter edited here is refused
// when it moved meanwhile).
SentenciasActualizacion sentenciasProyecto()
{
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("Parametros");
    s.campoClave = QStringLiteral("idParametro");
    for (const char *c : ColumnasProyecto)
        s.columnas << QLatin1String(c);
    // The settings of the administrators' page.
    s.columnas << ColumnasDeAjustes(QStringLiteral("Parametros"));
    return s;
}
}

TFDMParametrosProyecto::TFDMParametrosProyecto(QObject *parent) : TFDMParametros(parent)
{
    // The same row as the base qParametros. The columns spelled out here and there do not overlap,
    // so the two updates of one save do not compete for a value.
    qParametrosProyecto.SetSQL("Select * From Parametros where idEmpresa = :idEmpresa");
    qParametrosProyecto.SetSentencias(sentenciasProyecto());

    qOpcionSMTP.DefinirCampos({"id", "descripcion"});

    // Generic formats plus the one the agency has chosen, so that a chosen format that is not
    // generic still appears in its list. The table name goes in through %1 because it cannot be a
    // bound parameter.
    const QString formatos = QStringLiteral("select * from %1 where (generico = 1) or (idFormato = :idMiFormato)"
                                            " order by descripcion");
    qFormatosImpPagosInq.SetSQL(formatos.arg("FormatosImpresionPagosInq"));
    qFormatosImpPagosProp.SetSQL(formatos.arg("FormatosImpresionPagosProp"));
    qFormatosImpGenerica.SetSQL(formatos.arg("FormatosImpresionGenerica"));

    // The agency's collecting entities for the settings that name one; -1
    // is none.
    qRecaudadoras.SetSQL("select -1 as idRecaudadora, ' -- Ninguna --' as Nombre, 0 as orden"
                         " union all select idRecaudadora, Nombre, 1 as orden from EntidadesRecaudadoras"
                         " where idEmpresa = :idEmpresa order by orden, Nombre");

    qControlAccesosEmpresa.SetSQL("select * from ControlAccesosEmpresa where (idEmpresa = :idEmpresa)"
                                  " order by idMacPermitida");
    SentenciasActualizacion accesos;
    accesos.tabla = QStringLiteral("ControlAccesosEmpresa");
    accesos.campoClave = QStringLiteral("idMacPermitida");
    accesos.columnas = QStringList{QStringLiteral("idEmpresa"), QStringLiteral("macPermitida"),
                                   QStringLiteral("descripcion")};
    qControlAccesosEmpresa.SetSentencias(accesos);
}

TFDMParametrosProyecto::~TFDMParametrosProyecto() = default;

void TFDMParametrosProyecto::DataModuleCreate(Conexion &c, const ContextoDeTrabajo &ctx)
{
    // First, because the base stores m_conexion and m_idEmpresa, used below, and throws when the
    // agency has no row.
    TFDMParametros::DataModuleCreate(c, ctx);

    QString relay;
    // The relay account matters here just for the text of option 1, so a failure to read it must
    // not keep the window from opening; the label then goes without the address.
    try {
        relay = CuentaSMTPSistema(c, ctx).remitente.trimmed();
    } catch (const std::exception &) {
        relay.clear();
    }
    // The ids are the values stored in opcionSMTP; renumbering them would change the meaning of
    // rows already saved.
    qOpcionSMTP.CargarFilas(
        {{1, relay.isEmpty() ? QStringLiteral("Cuenta automática de Vardelia")
                             : QStringLiteral("Cuenta automática de Vardelia (%1)").arg(relay)},
         {2, QStringLiteral("Mi cuenta configurada en Outlook instalado en PC")},
         {3, QStringLiteral("Mi cuenta configurada localmente en PC ( Cliente Default )")},
         {4, QStringLiteral("Mi cuenta propia SMTP")}});

    qParametrosProyecto.SetParametro("idEmpresa", m_idEmpresa);
    qParametrosProyecto.Abrir(c);
    if (qParametrosProyecto.Vacio())
        throw ErrorVardelia("No se encontraron los parámetros de la inmobiliaria.");
    qParametrosProyecto.Editar();
    // A Null option becomes 1 and a Null port 25. They are set as edits of the row, which is why
    // Editar comes first.
    qParametrosProyecto.SetValor("opcionSMTP", LeerEntero(qParametrosProyecto.Valor("opcionSMTP"), 1));
    qParametrosProyecto.SetValor("smtpPort", LeerEntero(qParametrosProyecto.Valor("smtpPort"), 25));
    // Passwords typed before belong to the previous opening and must not reach this agency's row.
    m_claveNueva.clear();
    m_claveBorrada = false;
    m_claveFtpNueva.clear();

    // Needs qParametrosProyecto open: each list takes the agency's chosen format from it.
    abrirFormatos();
    qRecaudadoras.SetParametro("idEmpresa", m_idEmpresa);
    qRecaudadoras.Abrir(c);
    qControlAccesosEmpresa.SetParametro("idEmpresa", m_idEmpresa);
    qControlAccesosEmpresa.Abrir(c);
}

void TFDMParametrosProyecto::abrirFormatos()
{
    const QList<QPair<Dataset *, const char *>> listas{{&qFormatosImpPagosInq, "idFormatoImpPagoInq"},
                                                       {&qFormatosImpPagosProp, "idFormatoImpPagoProp"},
                                                       {&qFormatosImpGenerica, "idFormatoImpGenerica"}};
    for (const auto &l : listas) {
        // With format 7 chosen, the list holds the generic ones and 7; with Null the id is -1 and
        // the generic ones remain.
        l.first->SetParametro("idMiFormato", LeerEntero(qParametrosProyecto.Valor(l.second), -1));
        l.first->Abrir(*m_conexion);
    }
}

void TFDMParametrosProyecto::ElegirOpcionSMTP(int opcion)
{
    qParametrosProyecto.SetValor("opcionSMTP", opcion);
    // Choosing the own account starts from blank settings, even when it was already the chosen
    // option. The other options leave the stored account as it is.
    if (opcion == SMTPPropio)
        LimpiarSMTP();
}

void TFDMParametrosProyecto::LimpiarSMTP()
{
    qParametrosProyecto.SetValor("smtpPort", 25);
    qParametrosProyecto.SetValor("smtpServer", QString());
    qParametrosProyecto.SetValor("smtpUser", QString());
    m_claveNueva.clear();
    // The stored password stays in the dataset until the save; this flag hides it meanwhile and
    // makes the save write an empty one. A password typed afterwards takes precedence over the
    // flag.
    m_claveBorrada = true;
}

void TFDMParametrosProyecto::SetClaveSMTP(const QString &clave)
{
    // An empty text means no new password, not an erased one: the stored password is kept unless
    // LimpiarSMTP was called.
    m_claveNueva = clave;
}

bool TFDMParametrosProyecto::HayClaveSMTPGuardada() const
{
    // Tells of the stored password alone: one just typed does not count, and a cleared one no
    // longer does although the row still has its text.
    return !m_claveBorrada && !LeerTexto(qParametrosProyecto.Valor("smtpPassword")).isEmpty();
}

CuentaSMTP TFDMParametrosProyecto::CuentaSMTPEditada() const
{
    CuentaSMTP c;
    c.servidor = LeerTexto(qParametrosProyecto.Valor("smtpServer")).trimmed();
    c.usuario = LeerTexto(qParametrosProyecto.Valor("smtpUser")).trimmed();
    // Null, 0 and negative ports give 25, as in the accounts read for sending.
    const int puerto = LeerEntero(qParametrosProyecto.Valor("smtpPort"), 25);
    c.puerto = puerto > 0 ? puerto : 25;
    c.permitirSinTLS = LeerEntero(qParametrosProyecto.Valor("smtpSinTLS"), 0) == 1;
    // The typed password goes first, so the account can be tried before it is saved; then the
    // stored one, unless cleared; otherwise none. Opening a sealed password may throw.
    if (!m_claveNueva.isEmpty())
        c.clave = m_claveNueva;
    else if (HayClaveSMTPGuardada())
        c.clave = AbrirClaveSMTP(LeerTexto(qParametrosProyecto.Valor("smtpPassword")));
    return c;
}

// Lists what the save sets by itself, without touching the dataset. A column that is not in the
// list keeps the value the row has.
ValoresDeLaGrabacion TFDMParametrosProyecto::valoresDeLaGrabacion(bool sellar) const
{
    const Dataset &q = qParametrosProyecto;
    // Without sealing, the value is blank: a sealed text would differ at each attempt and could
    // not serve to compare contents.
    const auto sellada = [sellar](const QString &clave) { return sellar ? SellarSecreto(clave) : QString(); };
    ValoresDeLaGrabacion v;
    // A new password wins over the clearing, the usual case after LimpiarSMTP and a fresh entry.
    // With neither, smtpPassword is not listed and the stored one stays.
    if (!m_claveNueva.isEmpty())
        v << ValorDeLaGrabacion{QStringLiteral("smtpPassword"), sellada(m_claveNueva), true};
    else if (m_claveBorrada)
        v << ValorDeLaGrabacion{QStringLiteral("smtpPassword"), QString(), true};
    if (!m_claveFtpNueva.isEmpty())
        v << ValorDeLaGrabacion{QStringLiteral("ftpPassword"), sellada(m_claveFtpNueva), true};
    // Unless comisionFacturable is 1, the invoiceable percentage follows the commission: with a
    // commission of 5 and 3 in porcFacturableAlq, 5 is written. Null counts as 0 and copies too.
    if (LeerEntero(q.Valor("comisionFacturable"), 0) != 1)
        v << ValorDeLaGrabacion{QStringLiteral("porcFacturableAlq"), q.Valor("porcComisionAlq")};
    return v;
}

QString TFDMParametrosProyecto::ContenidoParaLaClave()
{
    Publicar(qParametrosProyecto);
    // The passwords are sealed anew at each attempt: a digest of the new
    // ones tells two contents apart, the sealed ones stay out.
    const auto resumen = [](const QString &clave) {
        return QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256);
    };
    // m_claveBorrada goes in as well, since an empty m_claveNueva reads the same for a cleared
    // password and an untouched one. The base call posts and adds its own two rows.
    return ContenidoDe(TFDMParametros::ContenidoParaLaClave(),
                       ContenidoDeDataset(qParametrosProyecto, {}, false, valoresDeLaGrabacion(false)),
                       resumen(m_claveNueva), m_claveBorrada, resumen(m_claveFtpNueva));
}

void TFDMParametrosProyecto::GrabarParametrosProyecto()
{
    Dataset &q = qParametrosProyecto;
    // Set before posting, so they go out in the same update as the user's edits. The typed
    // passwords are not cleared here, so a new attempt after a failure can seal them again.
    for (const ValorDeLaGrabacion &v : valoresDeLaGrabacion(true))
        q.SetValor(v.campo, v.valor);
    Publicar(q);
    q.AplicarActualizaciones(*m_conexion);
}

void TFDMParametrosProyecto::SetClaveFTP(const QString &clave)
{
    // An empty text leaves the stored FTP password as it is; there is no erased state as for SMTP.
    m_claveFtpNueva = clave;
}

bool TFDMParametrosProyecto::HayClaveFTPGuardada() const
{
    return !LeerTexto(qParametrosProyecto.Valor("ftpPassword")).isEmpty();
}

void TFDMParametrosProyecto::AgregarAcceso(const QString &mac, const QString &descripcion)
{
    // The right and the two texts are checked before the dataset is touched, so a refusal here
    // leaves nothing to undo.
    Derechos::ExigirAlta(m_ctx, Derechos::ModuloGeneral);
    if (mac.trimmed().isEmpty() || descripcion.trimmed().isEmpty())
        throw ErrorVardelia("Por favor complete los campos en rojo");
    Dataset &q = qControlAccesosEmpresa;
    try {
        q.Agregar();
        q.SetValor("idEmpresa", m_idEmpresa);
        q.SetValor("macPermitida", mac.trimmed());
        q.SetValor("descripcion", descripcion.trimmed());
        q.Publicar();
        Transaccion t(*m_conexion);
        q.AplicarActualizaciones(*m_conexion);
        t.Confirmar();
    } catch (...) {
        // A failure while setting values leaves the new row in edit; one while writing leaves it
        // posted and pending. Both are undone, or the next call would send the rejected row again.
        if (q.EnEdicion())
            q.CancelarEdicion();
        q.CancelarActualizaciones();
        throw;
    }
}

void TFDMParametrosProyecto::EliminarAccesoActual()
{
    Dataset &q = qControlAccesosEmpresa;
    // With nothing to delete it returns before the right is checked, so an empty list raises no
    // error.
    if (q.Vacio())
        return;
    Derechos::ExigirBaja(m_ctx, Derechos::ModuloGeneral);
    try {
        // Takes the row out of the dataset first; the table changes when the updates are applied.
        // If that fails, the cancel below drops the pending deletion and the error goes on to the
        // caller.
        q.Borrar();
        Transaccion t(*m_conexion);
        q.AplicarActualizaciones(*m_conexion);
        t.Confirmar();
    } catch (...) {
        q.CancelarActualizaciones();
        throw;
    }
}

void TFDMParametrosProyecto::CancelarTodo()
{
    TFDMParametros::CancelarTodo();
    // May still be closed when the base opening threw. The MAC entries are left out because their
    // changes are already written.
    if (qParametrosProyecto.Abierto()) {
        if (qParametrosProyecto.EnEdicion())
            qParametrosProyecto.CancelarEdicion();
        qParametrosProyecto.CancelarActualizaciones();
    }
    // The pending passwords live outside the dataset, so cancelling its updates would not forget
    // them.
    m_claveNueva.clear();
    m_claveBorrada = false;
    m_claveFtpNueva.clear();
}
