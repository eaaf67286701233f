#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseABM.h"
#include "agenda/engine/SolicitudesLista.h"
#include "plataforma/Dataset.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QToolButton;
class TDBTarvoLookupComboBox;
class TTarvoEdit;

// "Buscar seguimientos de solicitudes": the filter of the request list, a
// property ("Inmueble:" code with "(F4)" and its description) some follow-up
// is about and the user ("Atendido por:") who made some follow-up.
class TFFiltrosSolicitudes : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFFiltrosSolicitudes(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Shows the caller's filter (the agency's users are listed then).
    void SetFiltro(const TFiltrosSolicitudes &filtro);
    // After OK: the filter chosen.
    TFiltrosSolicitudes Filtro;

    Dataset qUsuarios; // " -- SIN ESPECIFICAR --" (-1) and the agency's users

    TTarvoEdit *ECodigoInmueble = nullptr;
    QToolButton *BBuscarInmueble = nullptr;   // "(F4)"
    QLabel *LInmueble = nullptr;
    TDBTarvoLookupComboBox *DBLUsuario = nullptr;

public slots:
    // "Aplicar Filtros".
    void AAceptarExecute() override;
    void BuscarInmueblePorCodigo();
    void ABuscarInmuebleExecute();

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    Conexion *m_conexion = nullptr;
    QString m_codigoBuscado;
};

// "Altas, bajas y modificaciones de Solicitudes": the agency's client
// requests, newest first, narrowed by dates, active ones only, the attending
// user and the filter dialog; add, modify, see, delete (with its attributes
// and follow-ups, in one transaction), a new follow-up, prints of one
// request and of a period.
class TFSolicitudesABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFSolicitudesABM(QWidget *parent = nullptr);

    int IdActual() const;
    const TFiltrosSolicitudes &Filtro() const { return m_opciones.filtro; }
    void SetFiltro(const TFiltrosSolicitudes &filtro) { m_opciones.filtro = filtro; }
    void LimpiarFiltro();
    const OpcionesListaSolicitudes &Opciones() const { return m_opciones; }

    Dataset qUsuarios; // " -- TODOS -- " (-1) and the agency's users

    // Design
    QFrame *PFiltros = nullptr;
    QCheckBox *CBFechas = nullptr;         // "Analizar considerando rango de fechas:"
    QFrame *PFechas = nullptr;
    QDateEdit *DTPDesde = nullptr;
    QDateEdit *DTPHasta = nullptr;
    QCheckBox *CBSoloActivas = nullptr;    // "Ver solo solicitudes activas"
    TDBTarvoLookupComboBox *DBLUsuario = nullptr; // "Atendido por:"
    QLabel *LFiltro = nullptr;             // the filter dialog's choice
    QLabel *LAyudaModulo = nullptr;        // "¿para qué sirve y cómo funciona el módulo de solicitudes?"
    QAction *AVerDetalles = nullptr;       // "Ver Detalles" (double click)
    QAction *ANuevoSeguimiento = nullptr;  // "Nuevo Seguimiento"
    QAction *AFiltrar = nullptr;           // "Filtrar"

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AImprimirExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetallesExecute();
    void ANuevoSeguimientoExecute();
    void AFiltrarExecute();
    void AAyudaModuloExecute();

public:
    bool UsaEmpresa() override { return false; }
    void AplicarPermisos() override;

private:
    bool modificar(bool nuevoSeguimiento);
    void leerOpciones();

    OpcionesListaSolicitudes m_opciones;
};

// The installation setting with the address of the request module's help page
// ([Instalacion] AyudaSolicitudes; empty by default).
QString DireccionAyudaSolicitudes();
