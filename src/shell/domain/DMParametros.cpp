/*
 * Keeps the agency's Empresa and Parametros rows in edit state and writes their changed columns
 * back in one transaction. DataModuleCreate has to run first, since the save uses the connection
 * and context it stores. Edits stay in the datasets until Grabar, which hands the writing steps to
 * GrabacionUnica::Grabar, with GrabarAdicionales as the place where a derived module adds its own.
 * The content for the key and the row itself take the agency's name from the same
 * valoresDeLaEmpresa, so the two agree.
 */
#include "shell/domain/DMParametros.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "shell/domain/AjustesEmpresa.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

TFDMParametros::TFDMParametros(QObject *parent) : QObject(parent)
{
    qCondIva.SetSQL("Select idCondIva, Descripcion From condicionesIva Order By Descripcion");

    qEmpresa.SetSQL("Select * From Empresa where idEmpresa = :idEmpresa");
    // Both rows are written with generated statements: only the columns this
    // window changed, each with the value it read in the condition, so a
    // change another desk made meanwhile (the receipt counters among them)
    // is never set back; a row changed in an edited column is refused.
    SentenciasActualizacion empresa;
    empresa.tabla = "Empresa";
    empresa.campoClave = "idEmpresa";
    empresa.columnas = {"Nombre",     "Direccion", "idPais",   "idProvincia",     "idLocalidad", "CodPostal",
                        "Telefonos",  "FAX",       "EMail",    "CUIT",            "IdCondIva",   "RutaLogo",
                        "dias",       "horarios",  "web",      "inicioActividad", "facturaIva",  "porcIva",
                        "IngBrutos"};
    // The agency's own settings of the administrators' page.
    empresa.columnas << ColumnasDeAjustes("Empresa");
    qEmpresa.SetSentencias(empresa);

    qParametros.SetSQL("Select * From Parametros where idEmpresa = :idEmpresa");
    SentenciasActualizacion parametros;
    parametros.tabla = "Parametros";
    parametros.campoClave = "idParametro";
    // The select brings every column, but those not listed here are never written by this dataset.
    // The derived module edits the same row through its own dataset and column list.
    parametros.columnas = {"rutaInstalacion", "rutaBackup", "opcionBackup", "diasRecordatorioBackup"};
    qParametros.SetSentencias(parametros);
}

TFDMParametros::~TFDMParametros() = default;

void TFDMParametros::DataModuleCreate(Conexion &c, const ContextoDeTrabajo &ctx)
{
    // The connection is held by pointer and must outlive the saves; the context is copied.
    m_conexion = &c;
    m_ctx = ctx;
    m_idEmpresa = ctx.idEmpresa;
    const int idEmpresa = m_idEmpresa;
    qCondIva.Abrir(c);
    qEmpresa.SetParametro("idEmpresa", idEmpresa);
    qEmpresa.Abrir(c);
    // A missing row throws before either dataset is put in edit state.
    if (qEmpresa.Vacio())
        throw ErrorVardelia("No se encontraron los datos de la inmobiliaria.");
    qParametros.SetParametro("idEmpresa", idEmpresa);
    qParametros.Abrir(c);
    if (qParametros.Vacio())
        throw ErrorVardelia("No se encontraron los parámetros de la inmobiliaria.");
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

QStringList TFDMParametros::ValidarEmpresa() const
{
    QStringList lineas;
    // A name of blanks counts as missing. Grabar does not call this check, so the window has to
    // run it before saving.
    if (qEmpresa.Valor("Nombre").toString().trimmed().isEmpty())
        lineas << QStringLiteral("» Debe ingresar el Nombre de su empresa.");
    return lineas;
}

void TFDMParametros::Publicar(Dataset &d)
{
    // A dataset that is merely being browsed is skipped, so posting again is harmless:
    // ContenidoParaLaClave may already have posted the rows when the save comes.
    if (d.Estado() == EstadoDataset::Editando || d.Estado() == EstadoDataset::Insertando)
        d.Publicar();
}

ValoresDeLaGrabacion TFDMParametros::valoresDeLaEmpresa() const
{
    // The agency's name is kept trimmed (the column is refused empty).
    return {{QStringLiteral("Nombre"), qEmpresa.Valor("Nombre").toString().trimmed()}};
}

void TFDMParametros::GrabarEmpresa()
{
    // Posted twice: first what the user typed, then the values the save sets itself. A name typed
    // as " Sur " is stored as "Sur".
    Publicar(qEmpresa);
    for (const ValorDeLaGrabacion &v : valoresDeLaEmpresa())
        qEmpresa.SetValor(v.campo, v.valor);
    Publicar(qEmpresa);
    qEmpresa.AplicarActualizaciones(*m_conexion);
}

QString TFDMParametros::ContenidoParaLaClave()
{
    Publicar(qEmpresa);
    Publicar(qParametros);
    // The trimmed name is passed alongside the dataset and not set in it, so working out the
    // content does not alter the name being edited.
    return ContenidoDe(ContenidoDeDataset(qEmpresa, {}, false, valoresDeLaEmpresa()), qParametros);
}

void TFDMParametros::GrabarParametros()
{
    Publicar(qParametros);
    qParametros.AplicarActualizaciones(*m_conexion);
}

void TFDMParametros::Grabar(GrabacionUnica &grabacion)
{
    // Checked before the transaction opens, so a user without the right causes no write.
    Derechos::ExigirModificacion(m_ctx, Derechos::ModuloGeneral);
    Conexion &c = *m_conexion;
    Transaccion t(c);
    // Handed over, not run here: GrabacionUnica decides whether the key still needs the writes. An
    // exception in one of the three steps skips Confirmar, so they are stored together or not at
    // all.
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        GrabarEmpresa();
        GrabarParametros();
        GrabarAdicionales();
        return 0;
    };
    // Changed after an attempt of unknown outcome that had been stored: the
    // changes go over what it wrote, checked against that.
    GrabacionUnica::Grabar(c, m_idEmpresa, grabacion,
                           {.tipo = QStringLiteral("Parametros"),
                            .escribir = escribir,
                            .reanudarListas = QList<Dataset *>{&qEmpresa, &qParametros} + DatasetsAdicionales()});
    // Confirmed after GrabacionUnica::Grabar returns, so the key and the rows it stands for are
    // stored at the same moment.
    t.Confirmar();
}

void TFDMParametros::CancelarTodo()
{
    // qCondIva is a lookup list with no edits to discard. The open check lets this run even when
    // DataModuleCreate threw halfway.
    for (Dataset *d : {&qEmpresa, &qParametros}) {
        if (!d->Abierto())
            continue;
        // The row still being edited is dropped first, then the changes already posted but not yet
        // written.
        if (d->Estado() == EstadoDataset::Editando || d->Estado() == EstadoDataset::Insertando)
            d->CancelarEdicion();
        d->CancelarActualizaciones();
    }
}
