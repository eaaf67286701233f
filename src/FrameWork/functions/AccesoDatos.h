#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class Conexion;
class ContenidoDeGrabacion;
class Dataset;
class Parametros;
struct ContextoDeTrabajo;

// ---- Null handling
// `valor` unless it is Null; `defecto` when it is.
QVariant ValorODefecto(const QVariant &valor, const QVariant &defecto);
// True when the value is Null or its text, trimmed, is empty.
bool EsNuloOVacio(const QVariant &valor);
// "Sí" when the value (Null taken as false) is true, otherwise "No".
QString SiNo(const QVariant &valor);

// ---- Reading a column into a typed value: Null gives the default, any other
// value is converted to the target type. Every loader reads its columns so.
// LeerEntero refuses (ErrorVardelia) a number an int cannot hold.
int LeerEntero(const QVariant &valor, int defecto);
qint64 LeerEnteroLargo(const QVariant &valor, qint64 defecto);
bool LeerBooleano(const QVariant &valor, bool defecto);
double LeerDouble(const QVariant &valor, double defecto);
// Money columns hold the amount x 10 000.
Importe LeerImporte(const QVariant &valor, const Importe &defecto = Importe());
QString LeerTexto(const QVariant &valor, const QString &defecto = QString());
QDate LeerFecha(const QVariant &valor, const QDate &defecto = QDate());
QDateTime LeerFechaHora(const QVariant &valor, const QDateTime &defecto = QDateTime());
// The same, taking the column of a dataset's current row. A dataset without
// that column is a programming error and throws.
int LeerEntero(const Dataset &q, const QString &campo, int defecto);
bool LeerBooleano(const Dataset &q, const QString &campo, bool defecto);
double LeerDouble(const Dataset &q, const QString &campo, double defecto);
Importe LeerImporte(const Dataset &q, const QString &campo, const Importe &defecto = Importe());
QString LeerTexto(const Dataset &q, const QString &campo, const QString &defecto = QString());
QDate LeerFecha(const Dataset &q, const QString &campo, const QDate &defecto = QDate());

// ---- Agency scoping and audit
// Sets the statement's :idEmpresa to the current agency.
#ifdef VARDELIA_SESION
void AsignarIdEmpresa(Dataset &q);
void AsignarIdEmpresa(Parametros &p);
#endif
// The parameters with :idEmpresa set to the current agency.
#ifdef VARDELIA_SESION
Parametros ConEmpresa(Parametros p);
#endif
// Stamps the current row (in insert or edit state): "A" sets fechaAlta, any
// other letter fechaMod, to today; then idUsuario, idEmpresa and estado.
#ifdef VARDELIA_SESION
void CompletarAuditoria(Dataset &q, QChar modo);
#endif
// The same for the user and agency given (an engine's work context).
void CompletarAuditoria(Dataset &q, QChar modo, int idUsuario, int idEmpresa);
// The same for an engine's work context: its agency and user instead of the
// logged-in session's.
void AsignarIdEmpresa(Dataset &q, const ContextoDeTrabajo &ctx);
void AsignarIdEmpresa(Parametros &p, const ContextoDeTrabajo &ctx);
Parametros ConEmpresa(Parametros p, const ContextoDeTrabajo &ctx);
void CompletarAuditoria(Dataset &q, QChar modo, const ContextoDeTrabajo &ctx);

// A value a save writes itself into the current row of a dataset it saves,
// besides what the editor put there (a figure it works out, a normalised
// flag, the state it moves to). The save writes them with
// FijarValoresDeLaGrabacion and its content takes them from the same list
// (ContenidoDeDataset), so that what the content holds is what is written.
struct ValorDeLaGrabacion {
    QString campo;
    QVariant valor;
    // Taken anew at each attempt (the hour now, a number, a secret sealed
    // again): written, but no content holds it, or a repeat would differ.
    bool renovado = false;
};
using ValoresDeLaGrabacion = QList<ValorDeLaGrabacion>;
// Writes `valores` into the current row (opening its edit when browsing) and
// posts it.
void FijarValoresDeLaGrabacion(Dataset &q, const ValoresDeLaGrabacion &valores);

// What a dataset is about to save, as a text that tells two contents apart
// (GrabacionUnica::Preparar): the names of the columns it holds, every row's
// values in order (each written apart with its length, a null apart from
// any text), and the rows removed that the save deletes, with their values as
// read. Left out, for every dataset alike: the key columns of its update
// statements and the audit columns CompletarAuditoria stamps, which the save
// fills in itself. Besides, `camposDeLaGrabacion` (columns the save fills in
// with what only it knows: a parent's new key, a number it takes), so that an
// attempt that failed midway leaves the text as it was; `fijados`, the values
// the save writes itself into the current row, as it writes them (those
// `renovado` left out). `recortarTextos`: texts as the save trims them.
QString ContenidoDeDataset(const Dataset &q, const QStringList &camposDeLaGrabacion = {},
                           bool recortarTextos = false, const ValoresDeLaGrabacion &fijados = {});
// A dataset handed to a keyed save (ContenidoDe, GrabarConClave), for the
// engine to save: its content is ContenidoDeDataset's, without
// `camposDeLaGrabacion`, texts trimmed when the save trims them.
struct FilasAGrabar {
    Dataset &dataset;
    QStringList camposDeLaGrabacion = {};
    bool recortarTextos = false;
};
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const Dataset &q);
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const FilasAGrabar &filas);

// ---- Names of shared catalogues (the empty text when not found), on the
// given connection or the program's main one.
QString NombreLocalidad(int idLocalidad, Conexion *c = nullptr);
// Built-in names for the provinces 1 to 25; any other id from Provincias.
QString NombreProvincia(int idProvincia, Conexion *c = nullptr);
// Built-in texts for "CF", "EX", "NC", "RI" and "RM"; any other code from
// CondicionesIva.
QString DescripcionCondicionIva(const QString &idCondIva, Conexion *c = nullptr);

// ---- Key read-back
// Largest value of `campo` in `tabla` (0 for an empty table). Both names must
// be plain identifiers written in code; anything else is refused.
int MaxId(Conexion &c, const QString &campo, const QString &tabla);
int MaxId(const QString &campo, const QString &tabla);
// The same among the rows stamped with the current user's idUsuario (0 when
// none). Saves read new keys with INSERT ... RETURNING; this remains for the
// callers that ask it.
int MaxIdUsuario(Conexion &c, const QString &campo, const QString &tabla, int idUsuario);
#ifdef VARDELIA_SESION
int MaxIdUsuario(Conexion &c, const QString &campo, const QString &tabla);
int MaxIdUsuario(const QString &campo, const QString &tabla);
#endif
// The apostrophe that delimits SQL text literals, and a text quoted as a
// literal with its apostrophes doubled. Values are bound, not spliced; this is
// kept for the texts that are shown as SQL.
QChar Comilla();
QString EntreComillas(const QString &texto);
// EsIdentificadorSQL is the platform's (plataforma/Conexion.h).

// ---- Dataset position around a loop (one saved position; pairs never nest)
void GuardarPosicion(Dataset &q);
void RestaurarPosicion(Dataset &q);
// Keeps the position for the lifetime of the object, also when the loop throws.
class PosicionGuardada
{
public:
    explicit PosicionGuardada(Dataset &q) : m_q(q) { GuardarPosicion(q); }
    ~PosicionGuardada() { RestaurarPosicion(m_q); }
    PosicionGuardada(const PosicionGuardada &) = delete;
    PosicionGuardada &operator=(const PosicionGuardada &) = delete;

private:
    Dataset &m_q;
};

// ---- Column totals
// The total of a column of amounts as its rows are shown (SumaComoSeMuestra:
// each row rounded to `decimales`, the grids' and the prints' two unless the
// column shows others, before it is added); Null rows count nothing, and
// nothing when the dataset is closed. The rows are read where they stand:
// the current row does not move. Every total written under rows of a
// dataset is made here, a grid's footer included (DatasetModelo::TotalDe).
void SumarColumna(const Dataset &q, const QString &campo, Importe &total, int decimales = 2);
Importe TotalColumna(const Dataset &q, const QString &campo, int decimales = 2);
// The same rule in SQL, for the readers that add rows in a query (a cash
// closing's totals, a balance's concept over its detail): `expresion`, an
// amount column or expression (amount × 10 000, whole), as it is shown with
// `decimales` decimals (0 to 4), halves away from zero, alike on both
// engines. Every row a query adds up is written through it, so that the sum
// is the sum of the rows shown: SUM(SqlComoSeMuestra("M.Total")).
QString SqlComoSeMuestra(const QString &expresion, int decimales = 2);
