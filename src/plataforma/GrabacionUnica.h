#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>

class Conexion;
class Dataset;

// A save that is stored once however many times the desk sends it, and whose
// next attempt, after one of unknown outcome, stays tied to it.
//
// A server's session may end while the server confirms a save: the desk
// cannot know whether it was written ("puede haber quedado registrada o
// no"). The editor therefore makes a key before its first attempt; the
// engine records the key inside the save's own transaction
// (GrabacionesHechas), so that the key is there exactly when the save was
// committed.
//
// The next save of the same editor is tied to that attempt, whatever the user
// changed in between:
// - the same content again keeps the key: when the first attempt had been
//   stored the engine writes nothing and answers what it wrote (Hecho);
// - a changed content gets a key of its own, and the key of the attempt of
//   unknown outcome stays with it: when that attempt had been stored, the
//   engine applies the change to what it wrote (Cambio): an insert becomes
//   the modification of the row it wrote, an update finds the row as that
//   attempt left it (the row's print, recorded with the key, tells whether
//   another desk changed it since); when it had not, the save is a first
//   one (Ninguno), and the tied key is fenced so that it can never be
//   committed late.
// Never a second record, and no blame on a desk that was not there.
//
// The editor owns one object per thing it saves (a window that goes on to
// another record, or abandons the one it edited, forgets it: Olvidar),
// prepares it through the
// window kit's one step (GrabarConClave) and hands it to the engine's save.
// An engine refuses a key that was never prepared (Previa and Anotar throw
// ErrorVardelia, writing nothing): a save that forgot its key fails at once
// rather than saving unprotected. The kit's step holds the save's outermost
// transaction (TransaccionRetenida) and commits it only when the routine
// recorded the key (Anotada); a save that came back having written without
// the routine is refused, nothing of it committed: one that forgot the
// routine fails at once too. One that wrote nothing and did not go through
// the routine had nothing to write (an empty list of changes): it ends as a
// save, with nothing written.
class GrabacionUnica
{
public:
    // Before each attempt: the key of the last attempt while `contenido`
    // (what the editor is about to save, in any text that tells two contents
    // apart) is the same as then; a new key otherwise, tied to the last one
    // when its outcome is unknown.
    void Preparar(const QString &contenido);
    // After a save that is known done: the next one gets a new key, tied to
    // nothing.
    void Olvidar();
    const QString &Clave() const { return m_clave; }
    bool Preparada() const { return !m_clave.isEmpty(); }
    // An attempt of this editor has an unknown outcome: the server's answer
    // to its COMMIT was lost, and it may or may not have been stored. It
    // stays so until a save is known done (Olvidar). While it is so, an
    // editor's own checks that read the database would find that attempt's
    // rows: the engine answers first.
    bool Incierta() const { return m_incierta || !m_atadas.isEmpty(); }
    // Told of a failed attempt under this key: a lost confirmation makes the
    // outcome unknown; any other failure leaves the state as it was.
    void NotarFallo(const std::exception &error);
    // Told by the engine's save: this very content had been recorded by an
    // earlier attempt, this one wrote nothing, and IdPrevio() is what it
    // wrote.
    bool YaHecha() const { return m_previo == Previo::Hecho; }
    // Told by the engine's save: an earlier attempt with another content had
    // been recorded, and this one applied the change to what it wrote
    // (IdPrevio()).
    bool CambioAplicado() const { return m_previo == Previo::Cambio; }
    qint64 IdPrevio() const { return m_idPrevio; }
    // The save was refused while its earlier attempts were read, before
    // anything was undone or written: the row an earlier attempt wrote
    // (IdPrevio()) was changed or deleted by another desk since. An engine
    // that can say why in words of its own catches the refusal and asks.
    bool PrevioCambiadoDesdeOtroPuesto() const { return m_previo == Previo::Ninguno && m_idPrevio > 0; }
    // The key of the earlier attempt whose writing this save changes
    // (Cambio); empty otherwise. A dataset that recorded what it wrote under
    // that key takes it as its original (Dataset::Reanudar).
    const QString &ClaveReanudada() const { return m_claveReanudada; }

    // This attempt went through the routine (Grabar): its key recorded with
    // what it wrote, or found recorded by an earlier attempt (YaHecha). The
    // window kit's step commits the save's transaction only then; a save that
    // comes back from its engine having written without it is rolled back and
    // refused as a programming fault: a save that skipped the routine fails
    // in the first test that runs it, and nothing it wrote is committed.
    bool Anotada() const { return m_anotada; }
    // An engine's save that refuses what it was handed before writing
    // anything says so (the problems of its checks, which it hands back to
    // the window): the kit's step then ends as stopped, reporting nothing as
    // saved, rolls back and keeps the key, tied as it was, for the next
    // attempt (an engine that returns without a word and without writing is
    // taken as having nothing to write, and ends as a save). A refusal writes
    // nothing: said after the routine recorded this attempt, or followed by
    // the routine under the same preparation, or after the save wrote, it is
    // a programming fault (ErrorDeProgramacion).
    void Rehusar();
    bool Rehusada() const { return m_rehusada; }

    // What an editor says when its save had been recorded before:
    // `yaRegistrado` names it ("La entrada ya había quedado registrada"), and
    // the text adds when and that it was not written again.
    static QString Texto(const QString &yaRegistrado);
    // ... and when the change made since was applied to it.
    static QString TextoCambio(const QString &yaRegistrado);

    // What an engine's save finds of the editor's attempts, first thing
    // inside its transaction.
    enum class Previo {
        // None of them was stored: the save writes its content as a first
        // attempt would (an insert inserts; an update checks the values the
        // editor read).
        Ninguno,
        // This very content had been stored: the save writes nothing and
        // answers IdPrevio().
        Hecho,
        // An earlier attempt with another content had been stored, its row
        // IdPrevio() found as it left it: the save applies the change to it
        // (an insert modifies that row; an update skips its check of the
        // values the editor read, which that attempt itself changed).
        Cambio
    };

    // Where a keyed save writes: the row `id`, 0 for a new one; `cambio`
    // when that row is what an earlier attempt of this editor wrote (an
    // insert then modifies it; an update skips its check of the values the
    // editor read, which that attempt itself changed).
    struct Destino {
        qint64 id = 0;
        bool cambio = false;
        bool Nuevo() const { return id <= 0; }
    };
    // What a keyed save hands the one routine (Grabar): what differs from
    // one save to another.
    struct Escritura {
        // The kind recorded with the key: the table of the row written (its
        // print is recorded too, for a later change's check), or a name of
        // the save's own when `huella` prints its state.
        QString tipo;
        // The row the save acts on when it knows it (an update, an action on
        // a chosen row); 0 for a save that adds one.
        qint64 idRegistro = 0;
        // Writes the save's content to `destino` and answers the row
        // written (for a new one, the id it got; 0 when the save has no row
        // to name).
        std::function<qint64(const Destino &destino)> escribir;
        // For a save whose effects reach beyond its row: what undoes them,
        // the very routine its deletion runs, called with the row an
        // earlier attempt wrote before the change is written to it.
        std::function<void(qint64 id)> deshacer = {};
        // For a save whose state is not one row of a table: its own print
        // of what stands under the row `id` (Huella over its content). The
        // print of what the save leaves is recorded with the key; on a later
        // change, what is there is compared with the print recorded, and a
        // difference is refused with TextoCambiadoDesdeOtroPuesto. Under a
        // kind of its own (not a table), its id need not be a row, nor the
        // same after a change (how many rows it changed, the first of the
        // rows it wrote anew): the answer of a repeat (YaHecha) is the id the
        // last attempt stored gave.
        std::function<QString(qint64 id)> huella = {};
        // For a save that writes datasets' cached changes: on a change,
        // before `escribir`, each takes what it wrote in the earlier attempt
        // as what the database holds. `reanudar` holds the record saved
        // (GrabacionUnica::Reanudar: refused, writing nothing, when it
        // recorded nothing then); `reanudarListas`, lists that may have
        // written nothing in that attempt (Dataset::Reanudar).
        QList<Dataset *> reanudar = {};
        QList<Dataset *> reanudarListas = {};
    };
    // The one step of every keyed save, inside the save's transaction: reads
    // the editor's earlier attempts (a row another desk changed since is
    // refused, writing nothing; an attempt not stored is fenced); when this
    // very content was stored writes nothing and answers the row it wrote
    // (YaHecha); when another content was stored, undoes its effects,
    // resumes the datasets from what that attempt wrote and writes the
    // change to its row (CambioAplicado); otherwise writes to `idRegistro` or
    // a new row. Records the key with the row written and answers it. The
    // Destino it hands `escribir` chooses for a row written with one column
    // list (ColumnasDeFila::Escribir): an insert or an update, and whether
    // the update checks the values the editor read. A change that names
    // another row than the one it was pointed at is refused, writing nothing
    // (ErrorVardelia): a save without its own print, or with one under the
    // name of a table, names a row of it. The key recorded, or found done, is
    // Anotada(). Once per preparation: a second call (a step of the save that
    // took the save's own key, a save written twice) throws
    // ErrorDeProgramacion (TextoSegundaGrabacion) before reading anything,
    // where it would find this attempt's own record and answer it as an
    // earlier one's.
    static qint64 Grabar(Conexion &c, int idEmpresa, GrabacionUnica &g, const Escritura &e);

    // A print of `contenido` (a save's state as ContenidoDe gives it).
    static QString Huella(const QString &contenido);
    // On Cambio, the print the engine recorded with the earlier attempt
    // (empty when it recorded none).
    const QString &HuellaPrevia() const { return m_huellaPrevia; }
    // On Cambio, for the dataset that holds the record saved: it takes what
    // it wrote in that attempt as what the database holds
    // (Dataset::Reanudar). Throws ErrorVardelia, writing nothing, when it
    // recorded nothing then (read again since): its rows would be inserted a
    // second time. A dataset that may have written nothing in that attempt
    // (a list of details) calls Dataset::Reanudar itself.
    static void Reanudar(Dataset &q, const GrabacionUnica &g);
    // What an engine says of a save handed a key never prepared.
    static QString TextoSinClave();
    // What the kit's step says of a save that came back without going
    // through the routine nor refusing, having written (a programming fault).
    static QString TextoSinRutina();
    // What Grabar says when it is entered a second time under one
    // preparation (a programming fault).
    static QString TextoSegundaGrabacion();
    // What Previa says when the row an earlier attempt wrote was changed or
    // deleted by another desk since.
    static QString TextoCambiadoDesdeOtroPuesto();

private:
    // The platform's tests of these steps (tests/plataforma).
    friend class GrabacionUnicaPrueba;
    // Grabar's own steps, inside the save's transaction (both throw
    // ErrorBaseDatos outside one, and ErrorVardelia, TextoSinClave, for a key
    // never prepared). Private: an engine's save goes through Grabar, so that
    // none can read its earlier attempts and forget to handle a changed one.
    // What the editor's attempts left, noted in `g`. On Cambio the row the
    // earlier attempt recorded is read and compared with its print: another
    // desk's change or delete since throws ErrorConcurrencia, writing
    // nothing (IdPrevio() then names that row, for the editor's words). An
    // earlier key found unrecorded is fenced in this transaction: an attempt
    // still on its way to the server can no longer be committed (its own
    // record of the key would clash).
    // `idRegistro`, when the save acts on a row it knows (an update, an
    // action on a chosen row), is that row: an earlier attempt stored on
    // another row is none of this save's (Ninguno), whatever the editor
    // did in between.
    [[nodiscard]] static Previo Previa(Conexion &c, int idEmpresa, GrabacionUnica &g, qint64 idRegistro = 0);
    // Records the key of this attempt, the kind of thing saved and the id of
    // the row it wrote (0 when it has none to name). When `tipo` is a table
    // with a key of one column, the row `id` is printed with it, for a
    // later Cambio's check.
    // On a change of an earlier attempt (Cambio), the key is recorded with
    // the row that attempt wrote: a save that wrote another one (a second
    // record, its change forgotten) is refused, writing nothing.
    static void Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id);
    // The same for a save whose state is not one row of such a table: the
    // engine prints what it left itself (Huella over its content), and on a
    // later Cambio compares HuellaPrevia() with the print of what is there
    // now, refusing with TextoCambiadoDesdeOtroPuesto when they differ.
    static void Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id,
                       const QString &huella);
    static void exigirMismaFila(const GrabacionUnica &g, qint64 id);
    struct Atada {
        QString clave;
        QString contenido;
    };
    QString m_clave;
    QString m_contenido;
    // Earlier attempts of unknown outcome, the newest last.
    QList<Atada> m_atadas;
    bool m_incierta = false;
    // An attempt went out with this key: the routine reads what it recorded
    // (a key just made, never sent, is read by no one).
    bool m_enviada = false;
    Previo m_previo = Previo::Ninguno;
    qint64 m_idPrevio = 0;
    QString m_claveReanudada;
    QString m_huellaPrevia;
    // This attempt's outcome through the routine, or its refusal; both
    // cleared by the next Preparar.
    bool m_anotada = false;
    bool m_rehusada = false;
    // This attempt entered the routine (Grabar); cleared by the next Preparar.
    bool m_porLaRutina = false;
};
