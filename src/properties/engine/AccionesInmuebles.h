#pragma once
#include "plataforma/Errores.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The state changes of the property list, each in one transaction of the work
// context's agency with the modify right of the properties module (delete:
// the delete right), asked again before writing.
namespace AccionesInmuebles {

// Marks the property sold or rented without a contract (it also leaves the
// archive).
void MarcarVendido(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);
void MarcarAlquiladoSinContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);
// Archives an available or sold property: state Archivado and the archive
// flag. Anything else is refused with kSoloArchivable.
void Archivar(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);
// Deletes the property with its own rows (operations, pictures, follow-ups,
// fixed expenses, attributes, publications, comparables); a property that
// any other record names is refused with kConRelaciones.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);
// The property has sales not finished (a sale without deed or with an unpaid
// instalment); false while the sales tables do not exist.
bool TieneVentasPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);
// The property's state (a code of EstadosInmueble); 0 when the agency has no
// such property.
int EstadoActual(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);
// The property is offered for rent (operation 1).
bool OfreceAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble);

// The classified-ads document: an RTF text (saved as ".doc", which word
// processors open) with the heading "Avisos Clasificados " in Courier New
// and a one-column table with one ad per row, each cut to 100 characters.
QString DocumentoClasificados(const QStringList &avisos);
// The ads of the agency's properties published in the newspaper, by title.
QStringList AvisosClasificados(Conexion &c, const ContextoDeTrabajo &ctx);

// The agency's page on the maker's property portal: `portal` +
// "/propiedades.aspx" with the agency's id and name (percent-encoded) and
// every province and property type. Empty when the portal is not set.
QString DireccionRedVardelia(const QString &portal, int idEmpresa, const QString &nombreEmpresa);

inline const QString kSoloArchivable = QStringLiteral("Solo se puede archivar un inmueble disponible o vendido.");
inline const QString kConRelaciones = QStringLiteral(
    "No se puede eliminar el inmueble ya que tiene relaciones con otras entidades del sistema.");
inline const QString kNoDisponibleParaAlquilar =
    QStringLiteral("El inmueble no se encuentra disponible para alquilar");

}

// A re-entry that cannot be made: the property is under a running rental
// contract, or it is not one of the agency's properties.
class ErrorReingreso : public ErrorVardelia
{
public:
    using ErrorVardelia::ErrorVardelia;
};

// Brings a sold, rented or archived property back into the available
// portfolio, in one transaction of the work context's agency: the property
// becomes available and not archived, the re-entry is recorded with its date
// and remarks and, when asked, the property's operations are deleted. Refused
// (ErrorReingreso, nothing written) for a property under a running rental
// contract or not of the agency; any failure rolls everything back. Needs the
// right to modify properties. A re-entry whose key an earlier attempt
// recorded writes nothing and grabacion.YaHecha() tells it (GrabacionUnica).
void ReingresarInmueble(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble, const QDateTime &fecha,
                        const QString &obs, bool eliminarOperaciones, GrabacionUnica &grabacion);
