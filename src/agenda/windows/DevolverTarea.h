#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"

class Conexion;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class TDBSortGrid;

// "Devolver tarea": an answer to a delegated task. With state 5 the
// responsible returns it (the answer is required when the delegation asks
// for one); with state 1 the delegating user reopens it. OK means written.
class TFDevolverTarea : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDevolverTarea(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    void Inicializar(int idDerivacion, int idEstado);
    void SetRespuestaObligatoria(bool obligatoria) { m_obligatoria = obligatoria; }
    QStringList ValidarDatos() const;

    QDateEdit *DTPFecha = nullptr;
    QPlainTextEdit *MRespuesta = nullptr; // page "Respuesta"

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
    int m_idDerivacion = 0;
    int m_idEstado = 0;
    bool m_obligatoria = false;
};

// "Historial de respuestas": the answers of a delegation, newest first.
class TFDetallesDerivacionTarea : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDetallesDerivacionTarea(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    void Inicializar(int idDerivacion, const QString &descripcionEvento);

    Dataset qHistorial;
    QLabel *LEvento = nullptr;
    QLabel *PSinRegistros = nullptr; // "No se encontraron registros"
    TDBSortGrid *DBGHistorial = nullptr;

private:
    Conexion *m_conexion = nullptr;
};
