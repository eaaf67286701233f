#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "rentals/engine/Temporarios.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/ModoEdicion.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

class Conexion;
class GrabacionUnica;

// One short stay as its editor works on it: the stay's row, its payment lines
// and its additional services in cached datasets, the chosen property and
// client, the totals, the rules that check them and the save that writes
// them in one transaction. It runs without a window.
//
// Modes: "A" a new reservation, "M" modify, "C" a change of state (the stay
// stays editable and is saved with the change), "D" read only.
//
// The save refuses a reserved or occupied stay whose nights overlap another
// reserved or occupied stay of the property (checked inside the save's
// transaction, with the property locked). The owner is copied from the
// property when the stay is created only; a state change records its own
// date, which a later modification keeps. Payment lines that a settlement
// or a cash closing took are never changed or deleted.
class TDMAlquilerTemporal : public QObject
{
    Q_OBJECT
public:
    enum class CambioEstado { Ninguno, Ocupar, Finalizar, Cancelar };

    // Works for the agency and user of the work context it is given (the
    // editor passes the session's, ContextoDeTrabajo::Actual()).
    explicit TDMAlquilerTemporal(const ContextoDeTrabajo &contexto, Conexion *conexion = nullptr,
                                 QObject *parent = nullptr);
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }
    ~TDMAlquilerTemporal() override;

    Conexion &ConexionDatos() const;
    // The connection to work on (the main one unless set); before Abrir.
    void SetConexion(Conexion *conexion);

    // Opens the stay of the current agency (a new reservation in mode "A":
    // reserved and entering today, leaving tomorrow, hours 10:00). False when
    // a stored stay is not found.
    bool Abrir(ModoEdicion modo, int idAlquiler);
    ModoEdicion Modo() const { return m_modo; }
    bool EsNuevo() const { return m_modo == ModoEdicion::Alta; }
    bool Editable() const { return m_encontrado && m_modo != ModoEdicion::Consulta; }
    bool Encontrado() const { return m_encontrado; }
    int IdAlquiler() const { return m_idAlquiler; }
    // After a save: the stay's id.
    int IdGuardado() const { return m_idGuardado; }
    // The state stored when the stay was opened (1 for a new one).
    int EstadoActual() const { return m_estadoLeido; }

    // ---- state change (mode "C")
    void SetCambioEstado(CambioEstado cambio, const QDate &fecha);
    CambioEstado Cambio() const { return m_cambio; }
    void SetFechaNuevoEstado(const QDate &fecha) { m_fechaNuevoEstado = fecha; }
    QDate FechaNuevoEstado() const { return m_fechaNuevoEstado; }
    // The state the save writes: the chosen change's, else the stored one.
    int NuevoEstado() const;
    // Whether a stay in state `actual` may take the change.
    static bool CambioPermitido(int actual, CambioEstado cambio);

    // ---- property and client
    bool HayInmueble() const { return Inmueble.idInmueble > 0; }
    bool HayCliente() const { return Cliente.idPersona > 0; }
    // Takes the chosen property. A new stay takes the price per night, the
    // commission and the currency of the property's short-stay operation
    // (none when the property does not offer it).
    void SetInmueble(const TInmueble &inmueble);
    void LimpiarInmueble();
    // Whether the property offers rent by the day (operation 8).
    static bool OfreceAlquilerTemporal(const TInmueble &inmueble);
    // The agency's property with that code that offers rent by the day and
    // is not archived (for when the property picker is not available).
    bool BuscarInmueblePorCodigo(const QString &codigo, TInmueble &destino);
    void SetCliente(const TPersona &cliente);
    void LimpiarCliente();

    // ---- header values
    QDate FechaReserva() const;
    QDate FechaIngreso() const;
    QDate FechaEgreso() const;
    void SetFechaReserva(const QDate &fecha);
    // The exit follows the entry: one night.
    void SetFechaIngreso(const QDate &fecha);
    void SetFechaEgreso(const QDate &fecha);
    Importe PrecioDia() const;
    Importe PorcComision() const;
    int IdMoneda() const;

    // ---- totals
    // Temporarios::CalcularTotales over the header and the cached lines.
    using Totales = Temporarios::TotalesEstadia;
    Totales CalcularTotales() const;

    // ---- payment lines (the current row of qAlquilerDet)
    struct DatosPago {
        QDate fecha;
        QString descripcion; // cut to 100 characters
        Importe monto;
        bool liquidar = true;          // handed over to the owner
        bool incluirEnComision = true; // the agency's commission applies
    };
    void AgregarPago(const DatosPago &d);
    // Why the current line may not be changed or deleted (settled or inside
    // a cash closing); empty when it may.
    QString MotivoPagoBloqueado() const;
    void ModificarPago(const DatosPago &d);
    void BorrarPago();
    bool HayPagoActual() const;

    // ---- additional services (the current row of qAlquilerExtras)
    void AgregarServicio(const QString &descripcion, const Importe &monto);
    void ModificarServicio(const QString &descripcion, const Importe &monto);
    void BorrarServicio();
    bool HayServicioActual() const;

    // ---- save
    // The lines of every failed rule ("- ..."); empty when the stay can be
    // saved. Includes the overlap with another stay of the property and the
    // amounts out of the ranges the totals are taken in.
    QStringList Validar() const;
    // Checks the rights and the rules and writes everything in one
    // transaction; throws on any failure, leaving the cache for a retry.
    // `grabacion`'s key is recorded with the stay: a save whose key an
    // earlier attempt recorded writes nothing (nor checks the nights against
    // the stay that attempt stored) and grabacion.YaHecha() tells it
    // (GrabacionUnica). A change made after an attempt of unknown outcome
    // that had been stored goes over what it wrote
    // (grabacion.CambioAplicado()): a new stay becomes the modification of
    // the stay it registered, a change of state is not checked again against
    // the state that attempt wrote itself.
    void Grabar(GrabacionUnica &grabacion);
    // What the save would store, as a text that tells two contents apart
    // (GrabacionUnica::Preparar): the rental's row with the values the save
    // writes into it itself (valoresDeLaGrabacion, as it writes them) and
    // the datasets it writes after it (hijosAGrabar).
    QString ContenidoParaLaClave() const;

    // ---- deleting a stored stay (its services and payment lines with it)
    // Why the stay cannot be deleted (a payment line settled or inside a cash
    // closing); empty when it can.
    static QString MotivoNoEliminable(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
    // Asks the delete right and deletes in one transaction; throws ErrorVardelia
    // with the reason when a payment line is settled or closed.
    static void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);

    Dataset qAlquiler;
    Dataset qAlquilerDet;
    Dataset qAlquilerExtras;

    TInmueble Inmueble;
    TPersona Cliente;

private:
    // The datasets written after the rental's row, in order.
    QList<Dataset *> hijosAGrabar() const;
    // What the save writes itself into the rental's row: a new one's owner,
    // state and date; a change of state, the state and its date.
    ValoresDeLaGrabacion valoresDeLaGrabacion() const;
    ContextoDeTrabajo m_ctx;
    QVariant campo(const QString &nombre) const;
    void setCampo(const QString &nombre, const QVariant &valor);
    void escribirPago(const DatosPago &d);
    void comprobarPagosLibres(Conexion &c, int idAlquiler) const;

    Conexion *m_conexion = nullptr;
    ModoEdicion m_modo = ModoEdicion::Consulta;
    int m_idAlquiler = 0;
    // As opened (the save's content names them).
    ModoEdicion m_modoAbierto = ModoEdicion::Consulta;
    int m_idAbierto = 0;
    int m_idGuardado = 0;
    int m_estadoLeido = 1;
    bool m_encontrado = false;
    CambioEstado m_cambio = CambioEstado::Ninguno;
    QDate m_fechaNuevoEstado;
    QList<int> m_pagosBorrados;
};
