#pragma once
#include <QDate>
#include <QString>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// The client request list: its filters, its query, the delete of a request,
// and the rows of the period print.

// The filter of the request list, chosen in its filter dialog: the property
// the requests' follow-ups are about (-1 none) and the user who made a
// follow-up (-1 any), with the property's code as the dialog shows it.
struct TFiltrosSolicitudes {
    int idInmueble = -1;
    int idUsuario = -1;
    QString codigoInmueble;
};
// Back to "all": -1, -1 and an empty code.
void LimpiarFiltro(TFiltrosSolicitudes &filtro);

// What the list window narrows by.
struct OpcionesListaSolicitudes {
    bool porFechas = false;     // "Analizar considerando rango de fechas:"
    QDate desde;
    QDate hasta;
    bool soloActivas = true;    // "Ver solo solicitudes activas"
    int idUsuario = -1;         // the list's user box: the attending user (-1 " -- TODOS -- ")
    TFiltrosSolicitudes filtro;
};

// The SELECT and FROM of the request lists (no WHERE): one row per request
// (alias S) with the applicant's name (Solicitante), celular, telefonos and
// email, the type (TipoInmueble), province, town, operation and currency
// names, the prices, the attending user (Usuario) and an empty Flag.
QString ConsultaSolicitudesBase();

// The list's query, with the search marker "__FILTRO_DE_BUSQUEDA__" and the
// parameters AsignarParametrosLista binds: one row per request of the agency
// with the applicant's name, celular and telefonos, the type, province, town,
// operation and currency names, the prices, the attending user (Usuario) and
// an empty Flag, newest first. Conditions: the dates (when asked), only active
// ones (when asked), a follow-up of the request about the filter's property
// (made by the list's user when one is chosen), the list's user as the
// request's attending user, a follow-up made by the filter's user.
QString ConsultaListaSolicitudes();
void AsignarParametrosLista(Dataset &q, const OpcionesListaSolicitudes &o, const ContextoDeTrabajo &ctx);

// Deletes a request of the agency with its wanted attributes and its
// follow-ups in one transaction, after asking the rights module for the right
// to delete requests. ErrorConcurrencia when the request is no longer there.
void EliminarSolicitud(Conexion &c, const ContextoDeTrabajo &ctx, int idSolicitud);

// The rows of the period print: one per follow-up of each request of the
// agency dated in the period (only active ones when asked), and one row for a
// request without follow-ups; requests newest first, their follow-ups by
// date. Columns: idSolicitud, fecha, Solicitante, Telefonos, Inmueble (type
// name + " en " + town name), operacion, and of the follow-up (Null without
// one) idSeguimiento, fechaSeguimiento, detalle, InmuebleSeguimiento ("( " +
// code + " )" + address), respuesta, Estado, Usuario.
void AbrirSolicitudesDelPeriodo(Dataset &q, Conexion &c, const ContextoDeTrabajo &ctx, bool soloActivas,
                                const QDate &desde, const QDate &hasta);

// The text of a property in the follow-up prints: "( " + code + " )" +
// address; empty without a code.
QString TextoInmuebleSeguimiento(const QString &codigo, const QString &direccion);
