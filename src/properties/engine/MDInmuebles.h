#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Conexion;
class GrabacionUnica;
class TAtributoDinamicoDeInmueble;

// One fixed expense of a property as it travels between the property editor,
// the fixed-expense dialog and TDM_Inmuebles.
struct TGastoFijoDeInmueble {
    int idGastoFijoGenerico = 0;
    QString Descripcion;
    Importe monto;
    Importe porcentaje;
    bool entregaPagoAlProp = false;     // handed over paid to the owner
    bool trasladaMontoAFactura = false; // the amount goes to the owner's settlement
    // Read by the fixed-expense dialog only (every month ticked when it
    // opens); never stored.
    bool aplicaTodosLosMeses = false;
    // aplicaEnero .. aplicaDiciembre: the months the expense is charged with
    // the rent, January first.
    std::array<bool, 12> aplica{};
    bool incluirEnComision = false;
    bool calculaPorcentaje = false;     // the amount is a percentage of the rent
    bool solicitarComprobante = false;  // only the paid voucher is asked of the tenant
};

// A new property's code that cannot be stored: longer than its column, or
// already used by another property of the agency.
class ErrorCodigoInmueble : public ErrorVardelia
{
public:
    enum class Motivo { Largo, Repetido };
    ErrorCodigoInmueble(Motivo motivo, const QString &codigo, const QString &mensaje)
        : ErrorVardelia(mensaje), m_motivo(motivo), m_codigo(codigo) {}
    Motivo GetMotivo() const { return m_motivo; }
    const QString &Codigo() const { return m_codigo; }

private:
    Motivo m_motivo;
    QString m_codigo;
};

// How a column of the property tables is held.
enum class TipoColumnaInmueble { Entero, Real, Bandera, Texto, Memo, Fecha, Importe };

// A column of Inmuebles written by the property editor: its name, kind and,
// for texts, its length in characters.
struct ColumnaInmueble {
    const char *nombre;
    TipoColumnaInmueble tipo;
    int largo = 0;
};

// The property of the editor and its sub-records, read and written through
// cached datasets: nothing reaches the database until Grabar writes
// everything in one transaction. The single definition of the columns of the
// property tables (Inmuebles, OperacionesDeInmueble, Imagenes,
// GastosFijosDeInmueble, AtributosDinamicosDeInmueble,
// PublicacionesDeInmueble, InmueblesComparables), the agency's property types
// and the per-type code counter.
//
// Every read is limited to the agency of the work context the module was
// created with (the editor passes the session's, ContextoDeTrabajo::Actual()).
// The editor creates one module, opens the datasets it shows with Abrir* and
// frees the module with itself; what was not saved goes with it.
class TDM_Inmuebles : public QObject
{
    Q_OBJECT
public:
    explicit TDM_Inmuebles(const ContextoDeTrabajo &contexto, QObject *parent = nullptr);
    // Removes the picture files written for the property that was not saved.
    ~TDM_Inmuebles() override;

    // The connection the module works on (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }

    // --- datasets
    Dataset qTipos;          // idTipo, Nombre, Sigla, Indice, idGrupoInmuebles of the agency, by name
    Dataset qInmueble;       // the property with DescEstado (its state's name)
    Dataset qOperaciones;    // with operacion, Moneda, MontoComision, MontoAFacturar
    Dataset qImagenes;
    Dataset qGastos;         // with the grid texts Pagado and Trasladar
    Dataset qAtributosDinamicos; // with descAtributo, idTipoAtributo and Valor
    Dataset qPublicaciones;
    Dataset qInmueblesComparables;
    Dataset qEventos;        // read only: agenda events that name the property

    // The columns of Inmuebles the editor writes (all but the key and
    // archivado, which the property list keeps).
    static const std::vector<ColumnaInmueble> &ColumnasInmueble();
    // The length of a text column of Inmuebles (0 for other columns).
    static int LargoColumna(const QString &columna);

    // --- opening
    // The agency's property types (also at creation, when a connection exists).
    void AbrirTipos();
    // The property of the current agency (no row when it is another's or
    // missing: ask qInmueble.Vacio()).
    void AbrirInmueble(int idInmueble);
    // Its operations, pictures, fixed expenses, attributes, publications and
    // comparables (0 opens them empty, for a new property).
    void AbrirSubRegistros(int idInmueble, bool atributos, bool comparables);
    // Its agenda events (empty while the agenda has no table in this database).
    void AbrirEventos(int idInmueble);

    // --- property code
    // What a type's Null running index counts as (the caller passes the
    // menu's preset).
    int indiceInicialTipos = 0;
    // The running index of the type with that Sigla, plus one (a Null index
    // counts as indiceInicialTipos); reads without changing anything.
    int SiguienteIndice(const QString &sigla);
    // Sigla followed by the number, without padding: ("CA", 42) is "CA42".
    static QString ArmarCodigo(const QString &sigla, int numero);
    // Inside the caller's transaction: advances the type's counter by one,
    // keeping the row locked until the transaction ends, and returns the
    // code it gives. So two desks adding properties of one type at once get
    // different codes.
    QString AsignarCodigo(int idTipo);
    // Whether the current agency already has a property with that code.
    bool ExisteCodigo(const QString &codigo);
    // Refuses (ErrorCodigoInmueble) a code longer than its column or one
    // the agency already has.
    void ComprobarCodigo(const QString &codigo);

    // --- the property row
    // Set the owner / the appraisal applicant while the row is being edited
    // or inserted; nothing otherwise.
    void SetIdPropietario(int idPersona);
    void SetIdSolicitanteTasacion(int idPersona);

    // --- fixed expenses (current row of qGastos)
    void AgregarGastoFijo(const TGastoFijoDeInmueble &gasto);
    void ModificarGastoFijo(const TGastoFijoDeInmueble &gasto);
    void LeerGastoFijo(TGastoFijoDeInmueble &gasto) const;
    void EscribirGastoFijo(const TGastoFijoDeInmueble &gasto);

    // --- dynamic attributes (current row of qAtributosDinamicos)
    void AgregarAtributoDinamico(const TAtributoDinamicoDeInmueble &atributo);
    void ModificarAtributoDinamico(const TAtributoDinamicoDeInmueble &atributo);
    void EscribirAtributoDinamico(const TAtributoDinamicoDeInmueble &atributo);

    // --- pictures
    // Which pictures count as shown: 1 public, 2 private, 3 the main photo,
    // 4 the map; any other value every picture.
    void FiltrarImagenes(int vista);
    int FiltroImagenes() const { return m_filtroImagenes; }
    // Whether a picture row passes the current filter.
    bool ImagenVisible(int fila) const;
    // Whether a shown picture is the main photo / the map.
    bool HayFotoPrincipal() const;
    bool HayMapa() const;

    // --- picture files
    // The property's code as the row holds it (a new property's proposed
    // code until it is saved), without padding blanks.
    QString Codigo() const;
    // The names of the picture files the property's rows use: its pictures,
    // its comparables' pictures and its appraisal's map.
    QSet<QString> NombresDeImagenesEnUso() const;
    // Records a file just written for the property (a picture or a
    // comparable's picture in its folder). Files written for a property that
    // is then not saved are removed when the module goes; after a save, those
    // that no saved row names are removed at once.
    void RegistrarArchivoNuevo(const QString &archivo);
    const QStringList &ArchivosNuevos() const { return m_archivosNuevos; }
    // Moves the files written for the property from the folder of one code
    // to that of another (a new property whose type changed), the rows
    // following a file renamed because its name was taken there. Raises
    // ErrorArchivo, with everything back as it was, when a file cannot move.
    void MudarArchivosNuevos(const QString &desde, const QString &hacia);

    // --- saving
    // Whether a sub-record (operation, picture, fixed expense, attribute,
    // publication, comparable) was added, changed or deleted and not saved.
    bool HaySubRegistrosSinGuardar() const;
    // Writes the property row and every cached sub-record in one transaction
    // on the module's connection, after asking the rights module again ("A"
    // needs the right to add properties, "M" and "C" the right to modify
    // them; any other mode saves nothing). In mode "A" the code is allocated
    // here (AsignarCodigo for the row's idTipoInmueble) and written into the
    // row; a code that does not fit its column or that the agency already
    // has is refused with ErrorCodigoInmueble. New sub-records go under the
    // property's key. When a new property gets another code than the one
    // proposed, the picture files written for it move to the folder of the
    // code it got (renamed if a name is taken there, and the rows follow).
    // On failure everything is rolled back (the files back where they were)
    // and the caches stay as they were, so the same save can be tried again.
    // Returns the property's key. A save whose key an earlier attempt
    // recorded writes nothing, moves the new pictures to the folder of the
    // code stored then, returns the property written then and
    // grabacion.YaHecha() tells it (GrabacionUnica).
    int Grabar(QChar modo, bool atributos, bool comparables, GrabacionUnica &grabacion);
    // What Grabar would write, as GrabacionUnica::Preparar takes it: the
    // code as the row holds it, the property's row and the sub-records Grabar
    // writes (hijosAGrabar, the same list), without the keys the save gives.
    QString ContenidoParaLaClave(bool atributos, bool comparables) const;

    // The agency's commission on a price, in whole units (halves away from
    // zero), and the invoiced amount: the percentage of the cap when
    // 0 < cap <= price, of the price when the cap is 0 or above the price,
    // rounded likewise; none (Null) for a negative cap.
    static Importe MontoComision(const Importe &precio, const Importe &porcComisionInmo);
    // A commission the operation dialog shows ("Monto Comisión", "Total
    // Comisión", the seller's and the buyer's): precio x porcentaje / 100 in
    // cents, halves away from zero (the grid's column is MontoComision).
    static Importe ComisionDeOperacion(const Importe &precio, const Importe &porcentaje);
    // The invoiced amount the dialog shows ("Monto a Facturar"): the
    // percentage of the cap when 0 < cap <= price, of the price otherwise,
    // in cents as ComisionDeOperacion; none (Null) for a negative cap.
    static QVariant FacturableDeOperacion(const Importe &precio, const Importe &topeFacturable,
                                          const Importe &porcComisionFacturable);
    static QVariant MontoAFacturar(const Importe &precio, const Importe &topeFacturable,
                                   const Importe &porcComisionFacturable);

    // The kinds of expense a property's fixed expense may take (for the
    // fixed-expense dialog): idGastoFijoGenerico, descripcion, codigo of the
    // visible kinds, in their order, leaving out the concepts the payments
    // write themselves ("F" the proportional discount, "MO" the late fee
    // carried to the owner, "H" the difference of a price adjustment). Its
    // parameters are set by AsignarParametrosTiposDeGastoFijo.
    static QString SqlTiposDeGastoFijo();
    static void AsignarParametrosTiposDeGastoFijo(Dataset &q);

private:
    class MudanzaImagenes;
    // The sub-records a save writes after the property's row, in order,
    // with the column the save fills in them (the property's key).
    std::vector<FilasAGrabar> hijosAGrabar(bool atributos, bool comparables) const;
    void abrir(Dataset &q, int idInmueble);
    void quitarArchivosSinUso();
    ContextoDeTrabajo m_ctx;
    Conexion *m_conexion = nullptr;
    int m_filtroImagenes = -1;
    QStringList m_archivosNuevos;
};

// The text of an attribute value by its kind, as the attribute grid shows it:
// 1 the text; 2 the number; 3 the amount; 4 "Si", "No" or "No Definido" (Null);
// 5 and 6 "Desde " + from + " Hasta " + to; any other kind "No Definido".
QString TextoValorAtributo(int idTipoAtributo, const QVariant &texto, const QVariant &numero,
                           const QVariant &importe, const QVariant &booleano, const QVariant &numeroDesde,
                           const QVariant &numeroHasta, const QVariant &importeDesde, const QVariant &importeHasta);
