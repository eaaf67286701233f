#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/GrabacionUnica.h"
#include "agenda/engine/SolicitudDatos.h"
#include "shell/kit/VentanasRegistradas.h"

#include <QPointer>
#include <array>
#include <memory>

class Conexion;
class EnlaceCampos;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;
class TTarvoFloatEdit;
struct TFiltroInmuebles;

// A client request: what a person (the applicant) is looking for, the
// attributes the applicant wants and the follow-ups of the agency's contacts
// with that person, edited through the request's own data module
// (TFDMSolicitudABM) and saved in one transaction. From here the user also
// searches the properties that match the request, prints it and mails the
// applicant.
//
// Modes: "A" new, "M" modify, "D" read only; in "D" "Modificar" closes the
// window with ResultadoModal::Reintentar and the caller opens it again in
// "M". OK means the request was saved; a failed save keeps everything typed
// and can be tried again.
class TFSolicitudABM : public TFDialogoBaseMDI, public IVentanaEdicion
{
    Q_OBJECT
public:
    explicit TFSolicitudABM(QWidget *parent = nullptr);
    ~TFSolicitudABM() override;

    // The connection the window reads and writes (the main one unless set);
    // set it before Inicializar.
    void SetConexion(Conexion *conexion);
    Conexion &ConexionDatos() const;

    // IVentanaEdicion: the id is ignored in mode "A".
    void Inicializar(const QString &modo, int idSolicitud) override;
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    // Opens on the follow-up page and, once shown, starts a new follow-up
    // (the list's "Nuevo Seguimiento").
    void SetNuevoSeguimiento();
    // Opens on the follow-up page.
    void MostrarSeguimientos();
    // "Agregar" of the follow-ups with the dialog preset to the property.
    void AgregarSeguimientoInmueble(const QString &codigo);

    TFDMSolicitudABM &Dm() { return *m_dm; }
    QString Modo() const { return m_dm->GetModo(); }
    // False when the request asked for is not one of the agency's.
    bool SolicitudEncontrada() const { return m_encontrada; }
    // The property filter "Buscar inmuebles con coincidencias" applies.
    TFiltroInmuebles ArmarFiltroInmuebles() const;

    // --- design
    QTabWidget *PCSolapas = nullptr;
    QWidget *TSGeneral = nullptr;          // "Datos Generales"
    QWidget *TSComodidades = nullptr;      // "Que cuente con" (hidden)
    QWidget *TSAtributos = nullptr;        // "Características especiales"
    QWidget *TSSeguimientos = nullptr;     // "Seguimientos"
    QDateEdit *DTPFecha = nullptr;
    QCheckBox *CBActiva = nullptr;         // "Solicitud ACTIVA"
    QGroupBox *GBSolicitante = nullptr;    // "Solicitante"
    QLineEdit *ESolicitante = nullptr;     // the applicant's id
    QToolButton *BBuscarSolicitante = nullptr;
    QToolButton *BAgregarSolicitante = nullptr;
    QToolButton *BModificarSolicitante = nullptr;
    QLabel *LNombre = nullptr, *LDireccion = nullptr, *LTelefonos = nullptr, *LEmail = nullptr,
           *LCelular = nullptr;
    TDBTarvoLookupComboBox *DBLTipo = nullptr, *DBLTipo2 = nullptr, *DBLTipo3 = nullptr;
    TDBTarvoLookupComboBox *DBLPais = nullptr, *DBLProvincia = nullptr, *DBLLocalidad = nullptr;
    TDBTarvoLookupComboBox *DBLOperacion = nullptr, *DBLMoneda = nullptr;
    QSpinBox *SEDormitorios = nullptr;
    QCheckBox *CBRangoPrecios = nullptr;   // "Indicar rango de precios"
    QGroupBox *GBRangoPrecios = nullptr;   // "Rango de precios"
    TTarvoFloatEdit *EPrecioDesde = nullptr, *EPrecioHasta = nullptr;
    TDBTarvoMemo *MObs = nullptr;          // "Detalles:"
    std::array<QCheckBox *, 17> CBComodidades{};
    TDBSortGrid *DBGAtributos = nullptr;
    TDBSortGrid *DBGSeguimientos = nullptr;
    QAction *AAgregarAtributo = nullptr, *AEliminarAtributo = nullptr;
    QAction *AAgregarSeguimiento = nullptr, *AModificarSeguimiento = nullptr, *AEliminarSeguimiento = nullptr,
            *AVerSeguimiento = nullptr;
    QAction *ABuscarInmuebles = nullptr;   // "Buscar inmuebles con coincidencias"
    QAction *AImprimir = nullptr;
    QAction *AEnviarMail = nullptr;        // "Enviarle Mail"
    QAction *AModificar = nullptr;
    QCheckBox *CBImprimirSeguimientos = nullptr;

public slots:
    // "Guardar": validates, saves, OK.
    void AAceptarExecute() override;
    void ABuscarSolicitanteExecute();
    void AAgregarSolicitanteExecute();
    void AModificarSolicitanteExecute();
    // The applicant of the id typed (on leaving the id).
    void BuscarSolicitantePorId();
    void LimpiarSolicitante();
    void AAgregarAtributoExecute();
    void AEliminarAtributoExecute();
    void AAgregarSeguimientoExecute();
    void AModificarSeguimientoExecute();
    void AEliminarSeguimientoExecute();
    void AVerSeguimientoExecute();
    void ABuscarInmueblesExecute();
    void AImprimirExecute();
    void AEnviarMailExecute();
    void AModificarExecute();

protected:
    void FormCreate() override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void construirGeneral(QWidget *pagina);
    void construirComodidades(QWidget *pagina);
    void construirAtributos(QWidget *pagina);
    void construirSeguimientos(QWidget *pagina);
    void CargarSolicitud();
    void ModoDetalle();
    void mostrarSolicitante(int idPersona);
    void agregarSeguimiento(const QString &codigo);
    void alElegirPais();
    void alElegirProvincia();
    bool editable() const;

    Conexion *m_conexion = nullptr;
    std::unique_ptr<TFDMSolicitudABM> m_dm;
    // Kept while a save's outcome is unknown: the request is not stored twice.
    GrabacionUnica m_grabacion;
    EnlaceCampos *m_enlace = nullptr;
    bool m_encontrada = true;
    bool m_nuevoSeguimiento = false;
    int m_idMostrado = 0;
    QString m_emailSolicitante;
};
