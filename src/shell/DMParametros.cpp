/*
 * Loads the current agency's data and its parameters for editing, and writes them back.
 * DataModuleCreate must come first: it keeps the connection and agency id that the saving methods
 * use and leaves both rows in edit mode. Changes are then posted to the dataset and applied to the
 * database by the Grabar methods, or dropped by CancelarTodo.
 */
#include "shell/DMParametros.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

TFDMParametros::TFDMParametros(QObject *parent) : QObject(parent)
{
    qCondIva.SetSQL("Select idCondIva, Descripcion From condicionesIva Order By Descripcion");

    qEmpresa.SetSQL("Select * From Empresa where idEmpresa = :idEmpresa");
    // Only the update statement is given. The row is found by the OLD_ value of its key, and
    // idEmpresa is not among the columns written.
    qEmpresa.SetSentencias(
        {{},
         "update Empresa set Nombre = :Nombre, Direccion = :Direccion, idPais = :idPais,"
         " idProvincia = :idProvincia, idLocalidad = :idLocalidad, CodPostal = :CodPostal,"
         " Telefonos = :Telefonos, FAX = :FAX, EMail = :EMail, CUIT = :CUIT, IdCondIva = :IdCondIva,"
         " RutaLogo = :RutaLogo, dias = :dias, horarios = :horarios, web = :web,"
         " inicioActividad = :inicioActividad, facturaIva = :facturaIva, porcIva = :porcIva,"
         " IngBrutos = :IngBrutos"
         " where idEmpresa = :OLD_idEmpresa",
         {},
         "idEmpresa"});

    qParametros.SetSQL("Select * From Parametros where idEmpresa = :idEmpresa");
    // The agency is part of the condition along with idParametro, so the update cannot reach
    // another agency's row.
    qParametros.SetSentencias({{},
                               "update Parametros set rutaInstalacion = :rutaInstalacion,"
                               " rutaBackup = :rutaBackup, opcionBackup = :opcionBackup"
                               " where idParametro = :OLD_idParametro and idEmpresa = :OLD_idEmpresa",
                               {},
                               "idParametro"});
}

TFDMParametros::~TFDMParametros() = default;

void TFDMParametros::DataModuleCreate(Conexion &c, int idEmpresa)
{
    // Only the address is kept, so the connection must outlive this object's use of it.
    m_conexion = &c;
    m_idEmpresa = idEmpresa;
    qCondIva.Abrir(c);
    qEmpresa.SetParametro("idEmpresa", idEmpresa);
    qEmpresa.Abrir(c);
    if (qEmpresa.Vacio())
        throw ErrorVardelia("No se encontraron los datos de la inmobiliaria.");
    qParametros.SetParametro("idEmpresa", idEmpresa);
    qParametros.Abrir(c);
    if (qParametros.Vacio())
        throw ErrorVardelia("No se encontraron los parámetros de la inmobiliaria.");
    // Editing starts once both rows are known to exist; if either is absent, the exception leaves
    // neither in edit mode.
    qEmpresa.Editar();
    qParametros.Editar();
}

QString TFDMParametros::GetRutaLogo() const
{
    const QVariant v = qEmpresa.Valor("RutaLogo");
    return v.isNull() ? QString() : v.toString();
}

void TFDMParametros::SetRutaLogo(const QString &ruta) { qEmpresa.SetValor("RutaLogo", ruta); }
void TFDMParametros::SetIdPais(int id) { qEmpresa.SetValor("idPais", id); }
void TFDMParametros::SetIdProvincia(int id) { qEmpresa.SetValor("idProvincia", id); }
void TFDMParametros::SetIdLocalidad(int id) { qEmpresa.SetValor("idLocalidad", id); }

// An empty list means the data is valid. The name is trimmed before the test, so one made only of
// spaces is refused.
QStringList TFDMParametros::ValidarEmpresa() const
{
    QStringList lineas;
    if (qEmpresa.Valor("Nombre").toString().trimmed().isEmpty())
        lineas << QStringLiteral("» Debe ingresar el Nombre de su empresa.");
    return lineas;
}

void TFDMParametros::Publicar(Dataset &d)
{
    // Outside edit or insert there is nothing to post, so the saving methods can call this in any
    // state.
    if (d.Estado() == EstadoDataset::Editando || d.Estado() == EstadoDataset::Insertando)
        d.Publicar();
}

void TFDMParametros::GrabarEmpresa()
{
    // The pending edit is posted first, then the name is rewritten, for example "  Sur " as "Sur",
    // and the second call posts that change before the update is applied.
    Publicar(qEmpresa);
    // The agency's name is kept trimmed (the column is refused empty).
    qEmpresa.SetValor("Nombre", qEmpresa.Valor("Nombre").toString().trimmed());
    Publicar(qEmpresa);
    qEmpresa.AplicarActualizaciones(*m_conexion);
}

void TFDMParametros::GrabarParametros()
{
    // The value is set only when it differs, so a row that already carries the right agency is not
    // touched.
    if (qParametros.Valor("idEmpresa").toInt() != m_idEmpresa)
        qParametros.SetValor("idEmpresa", m_idEmpresa);
    Publicar(qParametros);
    qParametros.AplicarActualizaciones(*m_conexion);
}

void TFDMParametros::CancelarTodo()
{
    // The open edit is dropped first, then the changes posted but not yet applied. Closed datasets
    // are skipped, so this also works after a DataModuleCreate that failed before opening both.
    for (Dataset *d : {&qEmpresa, &qParametros}) {
        if (!d->Abierto())
            continue;
        if (d->Estado() == EstadoDataset::Editando || d->Estado() == EstadoDataset::Insertando)
            d->CancelarEdicion();
        d->CancelarActualizaciones();
    }
}
