#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "agenda/engine/SolicitudDatos.h"
#include "plataforma/Dataset.h"

class Conexion;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;
class TDBTarvoLookupComboBox;
class TTarvoEdit;
class TTarvoMemo;

// "Seguimiento": one contact with a client request's applicant: date,
// detail, the property it was about ("Inmueble:" code, "(F4)" search, its
// description and "ver detalles"), the user who attended, the state, the
// response, and a reminder every n days ("Activar Alarma", "Recordando cada"
// n "Días.", 1 to 60, 7 by default). The caller reads GetSeguimiento after OK
// and writes it into its own rows.
class TFSeguimientoDeSolicitudABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFSeguimientoDeSolicitudABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // The agency whose users are listed and the user of a new follow-up (the
    // session's unless set).
    void SetUsuario(int idEmpresa, int idUsuario);

    // "A" new (today, the current user, state 1), "M" modify or "D" read only
    // the current row of `origen` (the request's follow-up rows).
    void Inicializar(const QString &modo, const Dataset *origen = nullptr);
    // Presets the property of a new follow-up.
    void SetCodigoInmueble(const QString &codigo);

    SeguimientoSolicitud GetSeguimiento() const;
    bool TieneInmueble() const { return m_idInmueble > 0; }
    int GetIdInmueble() const { return m_idInmueble; }
    int GetDiasRecordatorio() const;
    QString Modo() const { return m_modo; }

    Dataset qUsuarios; // idUsuario, Nombre: the agency's users by name
    Dataset qEstados;  // idEstadoSeguimiento, Descripcion

    // Design
    QDateEdit *DTPFecha = nullptr;
    TTarvoMemo *MDetalle = nullptr;
    TTarvoEdit *ECodigoInmueble = nullptr;
    QToolButton *BBuscarInmueble = nullptr;    // "(F4)"
    QLabel *LInmueble = nullptr;               // the property's description
    QLabel *LVerDetalles = nullptr;            // "ver detalles"
    TDBTarvoLookupComboBox *DBLUsuario = nullptr; // "Atendido por:"
    TDBTarvoLookupComboBox *DBLEstado = nullptr;  // "Estado:"
    TTarvoMemo *MRespuesta = nullptr;
    QCheckBox *CBAlarma = nullptr;             // "Activar Alarma"
    QGroupBox *GBRecordatorio = nullptr;       // "Recordando cada"
    QSpinBox *SEDias = nullptr;

public slots:
    void AAceptarExecute() override;
    // The property of the code typed (on leaving the code).
    void BuscarInmueblePorCodigo();
    // "(F4)": the property search.
    void ABuscarInmuebleExecute();
    void AVerInmuebleExecute();

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void mostrarInmueble(int idInmueble, const QString &codigo, const QString &descripcion);
    void abrirListas();

    Conexion *m_conexion = nullptr;
    int m_idEmpresa = 0;
    int m_idUsuario = 0;
    QString m_modo = QStringLiteral("A");
    int m_idInmueble = 0;
    QString m_codigoBuscado;
};
