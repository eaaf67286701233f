#pragma once
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Conexion;
class GrabacionUnica;
class QSqlQuery;

// Numbered closings of the agency's general cash (CierresDeCaja).
//
// A closing stamps its id into every open movement of the agency, of every
// kind (MovimientosCaja), and records the totals of exactly the rows it
// stamped, all in one transaction: its header always equals its detail. The
// cash window closes only while it shows every open movement, so that those
// totals are the ones it showed (a movement another desk records meanwhile
// joins the closing, and the dialog says so). The first closing of an
// agency is number 0, starts the series on 30/12/1899 and initialises the
// cash: it stamps every open movement with zero totals, so that closing 1
// starts from a previous balance of 0. Later numbers must be greater than
// the last one (they may skip). Only the last closing can be deleted, which
// opens its rows again.
namespace CierresCaja {

struct DatosCierre {
    int idCierre = 0;
    int nro = 0;
    QDate fechaIni;
    QString horaIni;
    QDate fechaFin;
    QString horaFin;
    Importe saldoAnt;
    Importe totalIngresos;
    Importe totalEgresos;
    Importe saldo;
};

// The start of the closing series (day zero of the old date scale).
QDate FechaInicial();
// True for the start of the first closing, which opens the series and has
// no start of its own: the windows show none.
bool EsInicioDeLaSerie(const QDate &fechaIni);
// The same for the closings lists: the columns "fechaIni" and "horaIni" of
// the closing row `alias`, Null for the closing that starts the series. The
// query binds :inicioSerie to FechaInicial().
QString SqlInicioDelCierre(const QString &alias);

// The closing a dialog's proposal followed is no longer the agency's last
// one: another desk made or deleted a closing meanwhile, and the movements
// the dialog showed may have gone into another closing. Nothing was closed;
// the cash window is read again.
class ErrorCierresCambiados : public ErrorVardelia
{
public:
    using ErrorVardelia::ErrorVardelia;
};
// Throws ErrorCierresCambiados when the last closing now (`idUltimo`, 0 when
// there is none, and its number) is not the one the proposal followed
// (`idVisto`, 0 when there was none). Ids grow: a greater one was made
// meanwhile, a smaller one (or none) means the one seen was deleted. The
// message says since when: `desdeCuando` ("desde que se cargó esta caja";
// empty: "mientras se preparaba este cierre").
void ExigirMismoUltimoCierre(int idVisto, int idUltimo, int nroUltimo, const QString &desdeCuando = {});

// A closing's columns (idCierre, nro, fechaIni, horaIni, fechaFin, horaFin,
// saldoAnt, totalIngresos, totalEgresos, saldo) from the query's current row.
DatosCierre LeerFilaCierre(const QSqlQuery &q);
// Closings of one agency (of both cash books) and their deletions run one at
// a time: the agency's row stays locked until the caller's transaction ends
// (PostgreSQL; SQLite's write transaction already excludes the other desks).
void BloquearCierres(Conexion &c, int idEmpresa);
// "- El número de cierre debe ser mayor a: " + the last number.
QString LineaNumeroMayorA(int nro);

// The agency's closing with the highest number; none when it has none.
std::optional<DatosCierre> UltimoCierre(Conexion &c, int idEmpresa);

// What the closing dialog proposes now: number (0 for the first closing,
// else the last + 1), start (the end of the last closing, or 30/12/1899
// 00:00), end today and now, the previous balance, and as totals the ones
// the cash window showed (zero for the first closing).
DatosCierre Proponer(Conexion &c, int idEmpresa, const Importe &ingresos, const Importe &egresos);
// The same proposal after `ultimo` (none before the first closing), filled
// into `d`; the consortium cash proposes its closings with it too.
void ProponerTras(DatosCierre &d, const DatosCierre *ultimo, const Importe &ingresos, const Importe &egresos);

// The validation lines of a number typed in the dialog ("- ..." lines; empty
// when it is valid).
QStringList Validar(const QString &numero, const std::optional<DatosCierre> &ultimo);

// Makes closing `nro` with the given end, in one transaction: checks the
// number again against the last closing (refusing with ErrorVardelia when it
// is not greater, or when another closing was made meanwhile), inserts the
// closing, stamps every open movement, and writes the totals of the stamped
// rows (zero for the first closing). With `idUltimoVisto` (the last closing
// the dialog's proposal followed, 0 for none), a closing made or deleted
// since then refuses it first (ErrorCierresCambiados). Returns the closing
// as stored. A closing whose key (`grabacion`) an earlier attempt recorded
// writes nothing and returns the closing made then (GrabacionUnica). One
// that follows a closing of unknown outcome that had been made with another
// number renumbers that closing (its movements and totals stay): refused
// when a closing was made after it or the number is not greater than the one
// before it; the first closing, number 0, keeps its number.
DatosCierre Cerrar(Conexion &c, int idEmpresa, int idUsuario, int nro, const QDate &fechaFin, const QString &horaFin,
                   GrabacionUnica &grabacion, std::optional<int> idUltimoVisto = std::nullopt);

// The refusal lines when `idCierre` is not the agency's last closing; empty
// when it may be deleted.
QStringList ProblemasParaEliminar(Conexion &c, int idEmpresa, int idCierre);

// Deletes the last closing in one transaction: checks again that it is the
// last one (ErrorVardelia with the refusal lines otherwise), opens exactly
// the rows it stamped and deletes it. Returns the number of rows opened.
int EliminarUltimo(Conexion &c, int idEmpresa, int idCierre);

}
