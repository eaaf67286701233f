#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QObject>
#include <QStringList>

class Conexion;
class GrabacionUnica;

// The agency's own row (Empresa) and the three base settings of its
// Parametros row (installation folder, backup folder and backup option), held
// in edit state while the parameters window is open and written by its save.
class TFDMParametros : public QObject
{
    Q_OBJECT
public:
    explicit TFDMParametros(QObject *parent = nullptr);
    ~TFDMParametros() override;

    Dataset qCondIva;
    Dataset qEmpresa;
    Dataset qParametros;

    // Opens the VAT conditions and the rows of the work context's agency on
    // the connection and puts both rows in edit state; the context's user and
    // read-only mode decide the writes. Throws ErrorVardelia when the agency
    // or its settings row is missing.
    virtual void DataModuleCreate(Conexion &c, const ContextoDeTrabajo &ctx);
    int IdEmpresa() const { return m_idEmpresa; }
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }
    Conexion *Base() const { return m_conexion; }

    // The edited logo file name (empty when Null).
    QString GetRutaLogo() const;
    void SetRutaLogo(const QString &ruta);
    void SetIdPais(int id);
    void SetIdProvincia(int id);
    void SetIdLocalidad(int id);

    // Problems that stop the save, one line each.
    QStringList ValidarEmpresa() const;

    // Post the edited row and write it; must run inside the caller's
    // transaction on Base().
    void GrabarEmpresa();
    void GrabarParametros();
    // Posts the edited rows and answers what the save would write, as
    // GrabacionUnica::Preparar takes it: every row the save writes, with the
    // values it writes itself as it writes them (the agency's name trimmed).
    virtual QString ContenidoParaLaClave();
    // Writes the agency's row, its settings and what a derived module adds
    // (GrabarAdicionales) in one transaction on Base(), once the right to
    // modify the general catalogues is checked. `grabacion`'s key (required:
    // the window makes it before its first attempt) is recorded with them: a
    // save whose key an earlier attempt recorded writes nothing, so that its
    // own change is not taken for another desk's, and grabacion.YaHecha()
    // tells it (GrabacionUnica).
    void Grabar(GrabacionUnica &grabacion);

    // Discards every pending change (the window was cancelled).
    virtual void CancelarTodo();

protected:
    // Run inside Grabar's transaction after the base rows.
    virtual void GrabarAdicionales() {}
    // The derived module's datasets that GrabarAdicionales writes: when the
    // changes go over what an earlier attempt of unknown outcome had stored,
    // they take what they wrote then as their originals (Dataset::Reanudar)
    // before anything is written.
    virtual QList<Dataset *> DatasetsAdicionales() { return {}; }
    // What the save writes itself into the agency's row.
    ValoresDeLaGrabacion valoresDeLaEmpresa() const;
    static void Publicar(Dataset &d);
    Conexion *m_conexion = nullptr;
    ContextoDeTrabajo m_ctx;
    int m_idEmpresa = 0;
};
