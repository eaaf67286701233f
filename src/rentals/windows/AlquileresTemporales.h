#pragma once
#include <QIcon>
#include "FrameWork/windows/FormBaseInforme.h"
#include "rentals/engine/Temporarios.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QDate>
#include <QFontMetrics>
#include <QRect>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class TFAlquilerTemporalABM;
class TTarvoLabelButton;

// "Listado de alquileres temporales": the agency's desk for short stays. On
// the left the stays entering in a date range with their state, nights,
// client, amounts and owner, from where stays are added, modified, deleted,
// occupied, finished and cancelled and services and payments are taken (all
// through the short-stay editor). On the right the properties offered by the
// day and a month calendar of the chosen one, painted by its reserved and
// occupied nights, from where a property is reserved, added, shown or
// modified.
class TFAlquileresTemporales : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFAlquileresTemporales(QWidget *parent = nullptr);

    // The stay of the current row (0 when the list is empty) and its state.
    int IdAlquilerActual() const;
    int EstadoActual() const;
    // The property of the current row of the property list (0 when none).
    int IdInmuebleActual() const;

    // The month shown and the date of a calendar cell (rows 1 to 6; an
    // invalid date for a cell without a day).
    int MesCalendario() const;
    int AnioCalendario() const;
    QDate FechaDeCelda(int fila, int columna) const;
    // How the calendar paints a day for the chosen property.
    Temporarios::DiaCalendario EstadoDelDia(const QDate &dia) const;
    // Where a calendar cell draws its day number and the circle of a stay
    // that leaves that day: the number at the top left, the circle beside it
    // (under it in a cell taller than wide), never over it.
    struct GeometriaDia {
        QRect numero;
        QRect circulo;
    };
    static GeometriaDia GeometriaDiaCalendario(const QRect &celda, const QFontMetrics &medida);
    // The picture of a stay's state, drawn in the list's first column: the
    // occupied one is that of "Indicar ingreso al inmueble ( Ocupar )", the
    // finished one that of "Finalizar estadía en el inmueble ", the
    // cancelled one that of "Cancelar alquiler temporal"; a reserved stay
    // (or any other state) has a fourth.
    static QIcon IconoEstado(int idEstado);

    // --- design
    QCheckBox *CBSoloActivos = nullptr;       // "Ver solo reservas activas"
    QCheckBox *CBSoloInmueble = nullptr;      // "Ver solo las reservas del inmueble seleccionado"
    TDBSortGrid *DBSG_InmueblesTMP = nullptr;
    Dataset *qInmueblesTMP = nullptr;
    QLabel *LSinInmuebles = nullptr;
    QLabel *LInmuebleSeleccionadoTitulo = nullptr;
    TTarvoLabelButton *LInmuebleSeleccionado = nullptr;
    QComboBox *Cbmes = nullptr;
    QSpinBox *seAnio = nullptr;
    QTableWidget *SG_Calendario = nullptr;
    QMenu *PMInmuebles = nullptr;

    QAction *ANuevo = nullptr;
    QAction *AModificar = nullptr;
    QAction *AEliminar = nullptr;
    QAction *AOcupar = nullptr;
    QAction *AFinalizar = nullptr;
    QAction *ACancelar = nullptr;
    QAction *AAgregarServicioExtra = nullptr;
    QAction *AAsentarPagos = nullptr;
    QAction *AAgregarInmueble = nullptr;
    QAction *AVerDetallesInmueble = nullptr;
    QAction *AModificarInmueble = nullptr;
    QAction *AReservarInmueble = nullptr;

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevoExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void AOcuparExecute();
    void AFinalizarExecute();
    void ACancelarExecute();
    void AAgregarServicioExtraExecute();
    void AAsentarPagosExecute();
    void AAgregarInmuebleExecute();
    void AVerDetallesInmuebleExecute();
    void AModificarInmuebleExecute();
    void AReservarInmuebleExecute();
    // Builds the month chosen and loads the current property's stays of it.
    void AGenerarCalendarioExecute();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void construirPanelDerecho();
    void CargarInmueblesTemporarios();
    void ArmarCalendario(int mes, int anio);
    void CargarReservasInmueble(int idInmueble, int mes, int anio);
    void actualizarAcciones();
    void refrescar(int idAlquiler);
    // Opens the editor on the current stay; true when it was saved.
    bool editar(const QString &modo, const std::function<void(TFAlquilerTemporalABM &)> &preparar);
    // After editar: the list and the calendar read again, and `mensaje` said,
    // unless the editor found its save recorded by an earlier attempt (it said
    // so itself).
    void tras(bool guardado, bool conCalendario, const QString &mensaje, int idAlquiler);

    std::vector<Temporarios::Estadia> m_reservas;
    bool m_listo = false;
    // The last editar's save had been recorded by an earlier attempt.
    bool m_grabadoAntes = false;
};
