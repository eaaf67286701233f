#pragma once
#include "properties/engine/AccionesInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"
#include <QObject>
#include <QString>
#include <QStringList>

class Conexion;
struct ContextoDeTrabajo;
class QAction;
class TFInmueblesABM;

// The property list's popup entries for renting, reserving, the current
// contract, the state changes, re-entry, deleting, the PDF of the list and
// the classified ads. Created by
// the list with itself as parent; enables its entries by the current row's
// state and operation each time the popup opens.
class TAccionesListaInmuebles : public QObject
{
    Q_OBJECT
public:
    explicit TAccionesListaInmuebles(TFInmueblesABM *lista);

    QAction *AVerSeguimientos = nullptr;        // "Ver seguimientos ( reparaciones, inventarios, reclamos, etc. )"
    QAction *AAlquilar = nullptr;               // "Alquilar inmueble ( genera contrato de alquiler )"
    QAction *AIrAlContrato = nullptr;           // "Ir al contrato vigente"
    QAction *AReservar = nullptr;               // "Reservar inmueble para alquiler"
    QAction *AMarcarComoVendido = nullptr;      // "Marcar como vendido"
    QAction *AMarcarAlquiladoSinContrato = nullptr; // "Marcar como alquilado sin contrato "
    QAction *AArchivar = nullptr;               // "Archivar inmueble ( retirar de la cartera )"
    QAction *AIndicarReingreso = nullptr;       // "Indicar re-ingreso"
    QAction *AFiltrarInmuebles = nullptr;       // "Filtrar Inmuebles" (the list's filter)
    QAction *ADescargarPDF = nullptr;           // "Descargar como PDF"
    QAction *ARedVardelia = nullptr;            // "Ver mis inmuebles publicados en Red Vardelia"
    QAction *AQuieroMiWeb = nullptr;            // "¡Quiero mi Web!" (agencies without a web site of their own)
    QAction *AEliminar = nullptr;               // the delete behind the list's own "Eliminar"
    QAction *AGenerarClasificados = nullptr;    // "Generar clasificados"

    void Actualizar();
    void AAlquilarExecute();
    void AIrAlContratoExecute();
    // The follow-ups of the row's property; on OK the list is read again,
    // keeping the row.
    void AVerSeguimientosExecute();
    void AReservarExecute();
    void AMarcarComoVendidoExecute();
    void AMarcarAlquiladoSinContratoExecute();
    void AArchivarExecute();
    // Asks first when the property has sales not finished; then the re-entry
    // window on the row's property (any property when the list is empty).
    void AIndicarReingresoExecute();
    // The list with descriptions, from the filter in force, saved as a PDF
    // file the user chooses ("ListadoDeInmuebles.pdf" offered).
    void ADescargarPDFExecute();
    // The agency's page on the property portal, in the browser (http or
    // https only).
    void ARedVardeliaExecute();
    // The maker's offer of agency web sites, in the browser.
    void AQuieroMiWebExecute();
    void AEliminarExecute();
    void AGenerarClasificadosExecute();

private:
    int idActual() const;
    int estadoActual() const;
    QString codigoActual() const;
    bool operacionAlquiler() const;
    void cambiarEstado(const QString &pregunta, void (*cambio)(Conexion &, const ContextoDeTrabajo &, int),
                       const QString &hecho);
    TFInmueblesABM *m_lista;
};
