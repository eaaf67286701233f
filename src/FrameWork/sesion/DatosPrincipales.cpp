#include "FrameWork/sesion/DatosPrincipales.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Alias.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Migraciones.h"
#include "plataforma/Secretos.h"

#include <QDir>
#include <QFile>

namespace {

struct ListaFija {
    const char *nombre;
    QList<QPair<int, QString>> filas;
};

const QList<ListaFija> &listasFijas()
{
    static const QList<ListaFija> listas = {
        {"qTiposEstacionamiento", {{1, "No Posee"}, {2, "Garaje"}, {3, "Cochera"}, {4, "Sí, cubierto"},
                                   {5, "Sí, semicubierto"}, {6, "Sí, descubierto"}, {7, "Sin definir"}}},
        {"qTipoQuincho", {{1, "No Posee"}, {2, "Sí, con baño"}, {3, "Sí, con cocina"}, {4, "Sin definir"}}},
        {"qTipoAgua", {{1, "No Posee"}, {2, "Sí, corriente"}, {3, "Sí, bomba"}, {4, "Sí, corriente y bomba"},
                       {5, "Sin definir"}}},
        {"qTipoCalefaccion", {{1, "No Posee"}, {2, "Calefactores"}, {3, "Calefacción central"}, {4, "Radiadores"},
                              {5, "Sin definir"}}},
        {"qTipoSistFrio", {{1, "No Posee"}, {2, "Aire acondicionado"}, {3, "Ventiladores"}, {4, "Aire central"},
                           {5, "Sin definir"}}},
        {"qTipoCocina", {{1, "No Posee"}, {2, "Individual"}, {3, "Cocina-comedor"}}},
        {"qTipoLiving", {{1, "No Posee"}, {2, "Individual"}, {3, "Living-comedor"}}},
        {"qTipoAptitud", {{1, "Sin definir"}, {2, "Agricultura"}, {3, "Ganadería"}, {4, "Mixto"}, {5, "Otros"}}},
        {"qTipoPosicion", {{1, "Sin definir"}, {2, "Frente"}, {3, "Contrafrente"}, {4, "Medio"}}},
        {"qTipoEstado", {{1, "Sin definir"}, {2, "Muy Buena"}, {3, "Buena"}, {4, "Regular"}, {5, "Mala"}}},
        {"qTipoNegocio", {{1, "Sin definir"}, {2, "Exclusivo"}, {3, "No exclusivo"}, {4, "Colega"}}},
        {"qTipoVendedor", {{1, "Sin definir"}, {2, "Comercial"}, {3, "Colega"}}},
        {"qTipoImagenes", {{-1, "Ver todas las imágenes"}, {1, "Ver solo imágenes públicas"},
                           {2, "Ver solo imágenes privadas"}, {3, "Ver imagen principal"}}},
    };
    return listas;
}

}

// The geography lists write nothing: their key only keeps the current row
// when they are read again.
TDatosPrincipales::TDatosPrincipales(QObject *parent) : QObject(parent)
{
    qPaises.SetSQL("Select idPais, Nombre From Paises Order by Nombre");
    qProvincias.SetSQL("Select idProvincia, Nombre From Provincias where idPais = :idpais Order By Nombre");
    qProvincias.SetMaestro(&qPaises, {{"idpais", "idPais"}});
    // Lists the windows only read: the key alone, for locating rows.
    const auto soloClave = [](const char *campo) {
        SentenciasActualizacion s;
        s.campoClave = QString::fromLatin1(campo);
        return s;
    };
    qProvincias.SetSentencias(soloClave("idProvincia"));
    qLocalidades.SetSQL(
        "Select idLocalidad, Nombre From Localidades Where idProvincia = :idProvincia Order By Nombre");
    qLocalidades.SetMaestro(&qProvincias, {{"idProvincia", "idProvincia"}});
    qLocalidades.SetSentencias(soloClave("idLocalidad"));
    // The two fixed rows always come first, whatever the names that follow.
    qBarrios.SetSQL("Select idBarrio, Nombre From ("
                    " select -1 as idBarrio, '' as Nombre, 0 as orden"
                    " union all select -2 as idBarrio, 'Sin definir' as Nombre, 1 as orden"
                    " union all Select idBarrio, Nombre, 2 as orden From Barrios"
                    "  Where idEmpresa = :idEmpresa and idLocalidad = :idLocalidad"
                    ") b Order By orden, Nombre");
    qBarrios.SetMaestro(&qLocalidades, {{"idLocalidad", "idLocalidad"}});
    qBarrios.SetSentencias(soloClave("idBarrio"));
    qUsuarios.SetSQL("Select idUsuario, Nombre From ("
                     " Select -1 as idUsuario, 'Sin definir' as Nombre, 0 as orden"
                     " union all Select idUsuario, Nombre, 1 as orden From Usuarios where idEmpresa = :idEmpresa"
                     ") u Order by orden, Nombre");
    qMonedas.SetSQL("Select idMoneda, Nombre From Monedas Order by idMoneda");
}

TDatosPrincipales::~TDatosPrincipales()
{
    DataModuleDestroy();
}

bool TDatosPrincipales::EsBaseRemota()
{
    return LeerIni(ClavesIni::BaseRemota).trimmed() == "1";
}

QString TDatosPrincipales::GetAlias() { return LeerIni(ClavesIni::Alias); }
QString TDatosPrincipales::GetAliasSecundario() { return LeerIni(ClavesIni::AliasSecundario); }
// The secondary server's address: [Miradorium] IpSecundario of the settings
// files, else the installation's [Instalacion] IpSecundario, else this computer.
QString TDatosPrincipales::GetIpSecundario()
{
    return LeerIni(ClavesIni::Miradorium, ClavesIni::IpSecundario.clave,
                   LeerIniInstalacion(ClavesIni::Instalacion, "IpSecundario", "localhost"));
}

QString TDatosPrincipales::UsuarioBase()
{
    return LeerIniInstalacion("Instalacion", "UsuarioBase", "userWeb");
}

QString TDatosPrincipales::ClaveBase()
{
    const QString sellada = LeerIniInstalacion("Instalacion", "ClaveBase", QString());
    if (sellada.isEmpty())
        return {};
    return AbrirSecreto(sellada);
}

void TDatosPrincipales::RegistrarAliasSecundario()
{
    const QString alias = GetAliasSecundario();
    const QString ip = GetIpSecundario();
    try {
        if (Alias::Existe(alias))
            return;
        // The server's own parameters are written as the old installations
        // had them; those of the old engine are kept in the file and ignored.
        Alias::Registrar(alias, {{"DRIVER", "POSTGRES"},
                                 {"DATABASE NAME", "Vardelia"},
                                 {"SERVER NAME", ip},
                                 {"USER NAME", "Vardelia"},
                                 {"SQLQRYMODE", "SERVER"},
                                 {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
                                 {"APPLICATION NAME", "Vardelia"},
                                 {"TDS PACKET SIZE", "4096"}});
    } catch (const ErrorVardelia &) {
        // The alias file could not be written: the connection through the
        // secondary alias will fail and report it.
    }
}

bool TDatosPrincipales::AliasConfigurado()
{
    return IniTieneClave(ClavesIni::Alias) || !Alias::Listar().isEmpty();
}

void TDatosPrincipales::abrirAlias(const QString &alias)
{
    const std::optional<PerfilConexion> perfil = Alias::Leer(alias);
    if (!perfil)
        throw ErrorBaseDatos(QString("No se encuentra el alias de base de datos \"%1\".").arg(alias));
    abrirPerfil(*perfil);
}

void TDatosPrincipales::abrirPerfil(const PerfilConexion &perfil)
{
    DBTarvo.Abrir(perfil, UsuarioBase(), perfil.motor == Motor::PostgreSQL ? ClaveBase() : QString());
}

std::optional<PerfilConexion> TDatosPrincipales::PerfilPrimario()
{
    const QString alias = GetAlias();
    if (std::optional<PerfilConexion> perfil = Alias::Leer(alias))
        return perfil;
    // The embedded database serves only an installation that names no
    // database at all. A desk pointed at a server never falls back to a file
    // of its own: the agency's data would split between desks.
    if (!AliasConfigurado())
        return std::nullopt;
    const QStringList secciones = Alias::Listar();
    QString detalle = !QFile::exists(Carpetas::ArchivoAlias()) ? QString("El archivo de alias no existe.")
                      : secciones.isEmpty() ? QString("El archivo no tiene ningún alias.")
                                            : QString("Alias del archivo: %1.").arg(secciones.join(", "));
    detalle += QString(" Agregue la sección [%1] al archivo de alias, o indique en la clave Alias de la sección "
                       "[Miradorium] de vardelia.ini el nombre de una de sus secciones. Vardelia no abre la base "
                       "local en su lugar.")
                   .arg(alias);
    throw ErrorAliasFaltante(
        QString("No se encuentra el alias de base de datos \"%1\" en el archivo de alias \"%2\".")
            .arg(alias, QDir::toNativeSeparators(Carpetas::ArchivoAlias())),
        detalle);
}

void TDatosPrincipales::Conectar()
{
    SoloLectura = false;
    if (!DBTarvo.Conectada()) {
        // A missing alias is a setting to mend, not a server down: no
        // secondary server is tried.
        const std::optional<PerfilConexion> primario = PerfilPrimario();
        try {
            abrirPerfil(primario ? *primario : Alias::PerfilEmbebido(GetAlias()));
            ConexionActual = "Primario - " + GetAlias();
        } catch (const ErrorVardelia &) {
            DBTarvo.Cerrar();
            // The embedded database has no secondary server behind it.
            if (!primario)
                throw;
            RegistrarAliasSecundario();
            ConexionActual = "Secundario - " + GetIpSecundario();
            abrirAlias(GetAliasSecundario());
        }
    }
    Migraciones::Aplicar(DBTarvo);
}

void TDatosPrincipales::DataModuleDestroy()
{
    for (Dataset *d : {&qBarrios, &qLocalidades, &qProvincias, &qPaises, &qUsuarios, &qMonedas})
        d->Cerrar();
    DBTarvo.Cerrar();
}

Dataset *TDatosPrincipales::ListaCaracteristicas(const QString &nombre)
{
    Dataset *listas[] = {&qTiposEstacionamiento, &qTipoQuincho, &qTipoAgua, &qTipoCalefaccion,
                         &qTipoSistFrio, &qTipoCocina, &qTipoLiving, &qTipoAptitud,
                         &qTipoPosicion, &qTipoEstado, &qTipoNegocio, &qTipoVendedor, &qTipoImagenes};
    const auto &fijas = listasFijas();
    for (int i = 0; i < fijas.size(); ++i)
        if (nombre.compare(QLatin1String(fijas[i].nombre), Qt::CaseInsensitive) == 0)
            return listas[i];
    return nullptr;
}

void TDatosPrincipales::AbrirListasCaracteristicas()
{
    for (const ListaFija &l : listasFijas()) {
        Dataset *d = ListaCaracteristicas(QLatin1String(l.nombre));
        d->DefinirCampos({"idTipo", "descripcion"});
        QList<QVariantList> filas;
        for (const auto &f : l.filas)
            filas.append({f.first, f.second});
        d->CargarFilas(filas);
    }
    qMonedas.Cerrar();
    qMonedas.Abrir(DBTarvo);
}

void TDatosPrincipales::RefrescarUsuarios()
{
    qUsuarios.Cerrar();
    AsignarIdEmpresa(qUsuarios);
    qUsuarios.Abrir(DBTarvo);
}

void TDatosPrincipales::AbrirGeografia(bool abrir)
{
    if (abrir) {
        if (!qPaises.Abierto())
            qPaises.Abrir(DBTarvo);
        qProvincias.Abrir(DBTarvo);
        qLocalidades.Abrir(DBTarvo);
        qBarrios.Cerrar();
        AsignarIdEmpresa(qBarrios);
        qBarrios.Abrir(DBTarvo);
    } else {
        qProvincias.Cerrar();
        qLocalidades.Cerrar();
        qBarrios.Cerrar();
    }
}

void TDatosPrincipales::RefrescarProvincias(int idProvincia)
{
    qProvincias.Abrir(DBTarvo);
    qProvincias.Localizar("idProvincia", idProvincia);
}

void TDatosPrincipales::RefrescarLocalidades(int idLocalidad)
{
    qLocalidades.Abrir(DBTarvo);
    qLocalidades.Localizar("idLocalidad", idLocalidad);
}

void TDatosPrincipales::RefrescarBarrios(int idBarrio)
{
    AsignarIdEmpresa(qBarrios);
    qBarrios.Abrir(DBTarvo);
    qBarrios.Localizar("idBarrio", idBarrio);
}

void TDatosPrincipales::RecargarVariablesGlobales()
{
    InicializarVariablesGlobales();
}

