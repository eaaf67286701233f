#pragma once
#include "consortia/engine/CodigoBarrasConsorcio.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Conexion;
class ContenidoDeGrabacion;
class GrabacionUnica;
class HojaPlanilla;

// A consortium's monthly expense settlement, generated, adjusted and posted
// without any window (the settlement window shows and adjusts it).
//
// Generation: the consortium's unsettled expenses dated in the expense period
// are linked; those neither excluded nor split by unit make the totals split
// by coefficient (total x coefficient / 100 in cents, the cents that rounding
// leaves going to the largest remainders, RepartirImporte, so that with
// coefficients that make 100 the units' shares add up to each total);
// a unit's own share of the split expenses is added when the agency keeps
// them (permiteEspecificarUFs); unless it is the consortium's first
// settlement, each unit carries the capital and interest its account owes
// today; a credit in the unit's current account is used against the month
// while the line's total is above 0 and up to the month's capital, the rest
// staying as credit. The credit used is a value of its own (saldoUsado), so
// no adjustment can lose it: total = comunes + extra + fondo + otros + deuda
// + mora - saldoUsado.
//
// Posting writes, in one transaction: the settlement, its lines, the
// expense links, the settled stamp of each expense (refused, and everything
// rolled back, when the expense changed or was settled since generation),
// one debit per unit in its account, and one outgoing current-account
// movement per credit used. One settlement per consortium and month.

// The consortium as the settlement reads it (Null values with their defaults).
struct ConsorcioLiquidable {
    int idConsorcio = 0;
    QString nombre;
    QString direccion;
    int diaPrimerVto = 10;
    int diaSegundoVto = 15;
    Importe interesVto;
    Importe interesVto2;
    bool aplicaVto2 = false;
    bool porDia = false;
    bool generarCodBarra = false;
    int decimalesCoef = 2;
    int ordenGastos = 0;
    QString plantillaNotas;
    QString fontNameNotas = QStringLiteral("MS Sans Serif");
    int fontSizeNotas = 8;
    int margenSupImpCobros = 1; // top margin (cm) of the collections print
};
// The context agency's consortium; ErrorVardelia when it is not one of its own.
ConsorcioLiquidable LeerConsorcioLiquidable(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio);

// Day `dia` of the month; the month's last day when it has fewer days.
QDate DiaDelMes(int anio, int mes, int dia);

// A settlement's amounts are kept in cents, as they are shown and printed
// (halves away from zero), so that every total, on screen and on paper, is
// the sum of the amounts shown beside it.
Importe CentavosLiquidacion(const Importe &importe);
// The largest amount a settlement line takes (adjusted or imported).
Importe ImporteMaximoLiquidacion();

// The due dates a new settlement proposes: the consortium's due days in the
// month settled, never before the settlement's date, the second never before
// the first. A first due day the month does not have (31 in February or
// April) gives the 10th; a second one, the month's last day. The second is
// invalid when the consortium has no second due date.
struct VencimientosLiquidacion {
    QDate primero;
    QDate segundo;
};
VencimientosLiquidacion VencimientosPropuestos(int diaPrimerVto, bool aplicaVto2, int diaSegundoVto, int mes,
                                               int anio, const QDate &fecha);

// An expense linked to the settlement.
struct EgresoDeLiquidacion {
    int idEgreso = 0;
    QDate fecha;
    QString concepto;
    Importe comunes, extra, fondo, otros;
    bool excluido = false;
    bool especificaUFs = false;
    Importe Total() const { return comunes + extra + fondo + otros; }
};

// One unit's line.
struct LineaLiquidacion {
    int idDetalleLiquidacion = 0;
    int idUnidadFuncional = 0;
    int numero = 0;
    QString ubicacion;
    int idPropietario = 0;
    QString propietario;
    QString email;
    QString celular;
    Importe coeficiente;
    Importe comunes, extra, fondo, otros;
    Importe deuda, mora;
    Importe saldoUsado; // credit of the unit's current account used (positive)
    Importe total;
    QString codBarra;
    Importe saldo;      // the unit's balance at the settlement date (shown only)

    Importe CapitalMes() const { return comunes + extra + fondo + otros; }
    void RecalcularTotal() { total = CapitalMes() + deuda + mora - saldoUsado; }
};

// A row of the split of an expense over the units, as read at generation.
struct RepartoDeEgreso {
    int idEgreso = 0;
    int idUnidadFuncional = 0;
    Importe comunes, extra, fondo, otros;
    friend bool operator==(const RepartoDeEgreso &, const RepartoDeEgreso &) = default;
};

// The four kinds an adjustment may change on every line at once.
struct AjusteMasivo {
    bool comunes = true, extra = true, fondo = true, otros = false;
    Importe montoComunes, montoExtra, montoFondo, montoOtros;
};

// Works for the agency, parameters and user of the context it is given (a
// copy, kept for its whole life: windows pass ContextoDeTrabajo::Actual()).
// What a settlement is made of: everything posting writes, in one record
// whose every field is part of the content of its save-once key
// (AgregarAlContenido), so that no value of it is left out.
struct DatosLiquidacionConsorcio {
    int idLiquidacion = -1;
    int idConsorcio = 0;
    int mes = 0;
    int anio = 0;
    QDate fecha;
    QDate fecInicioGastos;
    QDate fecFinGastos;
    QDate primerVto;
    QDate segundoVto; // invalid without a second due date
    Importe interesVto;
    Importe interesVto2;
    bool aplicaVto2 = false;
    Importe saldoAnterior;
    QString notas;
    bool primera = false;
    ConsorcioLiquidable consorcio;
    std::vector<EgresoDeLiquidacion> egresos;
    std::vector<LineaLiquidacion> lineas;
    std::vector<RepartoDeEgreso> repartos;
    // The split totals (expenses neither excluded nor split by unit).
    Importe totalComunes, totalExtra, totalFondo, totalOtros;
    Importe TotalSplit() const { return totalComunes + totalExtra + totalFondo + totalOtros; }
};

class LiquidacionConsorcio : public DatosLiquidacionConsorcio
{
public:
    explicit LiquidacionConsorcio(const ContextoDeTrabajo &ctx) : m_ctx(ctx) {}
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }

    // "Correspondiente al mes de " + month name + " de " + year.
    QString PeriodoLiquidacion() const;
    // "Liquidación " + month name + " de " + year (the unit debits' concept).
    QString ConceptoMovimiento() const;
    // The consortium has no settlement before this one.
    bool EsPrimeraLiquidacion(Conexion &c, int idConsorcio, int idLiquidacion) const;
    // The consortium already has a settlement of that month (but `salvo`).
    bool YaLiquidado(Conexion &c, int idConsorcio, int mes, int anio, int salvo = 0) const;

    // A new settlement: reads the consortium, links the period's unsettled
    // expenses (ordered by the consortium's choice when `ordenar`), works out
    // the split totals, the previous month's balance, the notes and whether
    // it is the consortium's first. The rates come from the consortium.
    // Refused (ErrorVardelia) for a month the consortium already settled.
    void Preparar(Conexion &c, int idConsorcio, int mes, int anio, const QDate &fecha, const QDate &desde,
                  const QDate &hasta, const QDate &primerVto, const QDate &segundoVto, bool ordenar);
    // Builds the lines (one per unit, by number) at today's date `hoy`.
    // `progreso` is told (done, total) after each unit.
    void GenerarLineas(Conexion &c, const QDate &hoy, const std::function<void(int, int)> &progreso = {});

    // (Re)builds the closed payment code of every line when the consortium
    // carries codes. Returns one line per unit left without a code because its
    // code does not fit 56 digits; raises ErrorVardelia when the agency's
    // collecting-network numbers are not set.
    QStringList ConstruirCodigos(bool cerrados = true);
    // What the closed code of a line (and the due-date amounts of its
    // receipt) is built from.
    DatosCodigoCerrado DatosCodigo(const LineaLiquidacion &linea) const;

    // Adjustments: one line's four kinds, or the same values on every line.
    void AjustarLinea(size_t indice, const Importe &comunes, const Importe &extra, const Importe &fondo,
                      const Importe &otros);
    void AjustarTodas(const AjusteMasivo &ajuste);
    // The line of a unit; nullptr when none.
    const LineaLiquidacion *LineaDeUnidad(int idUnidadFuncional) const;
    // The month capital of a unit's line; 0 when the settlement has none.
    Importe CapitalDeUnidad(int idUnidadFuncional) const;

    // A new settlement's lines from a spreadsheet instead of the generated
    // ones (the first worksheet, one unit per row from row 4 to the last used
    // row; blank rows skipped): column 1 (A) the unit's external code (looked
    // up in this consortium), 2 (B) the owner's external code (in the
    // agency), 3, 4 and 5 the parts of the location ("3 - 4 5"; the unit's own
    // when empty), 6 the owner's name (the person's own when empty), 8 (H) the
    // amount to pay. The amount is charged as "Otros", so the unit's debit
    // carries it; the unit number is the unit's own. The sheet is checked
    // whole: whatever cannot be taken as written is in `problemas`, one "- "
    // line each by row and column (a missing column H, a row without unit or
    // owner code, a code that finds no unit or person, an amount that is
    // missing, not a number, negative or above ImporteMaximoLiquidacion, a
    // cell with a formula saved without its value, a location longer than 50
    // characters, a unit twice in the sheet, listed once with its rows, a
    // sheet without lines). Read whole, `lineas` holds the sheet's lines and
    // `unidadesFuera` the units that have a line now and none in the sheet
    // ("- 3 (2 C): Carla Ruiz", in the lines' order): replaced, those owners
    // would be charged nothing this month. Nothing changes here.
    struct LineasDePlanilla {
        QStringList problemas;
        std::vector<LineaLiquidacion> lineas;
        QStringList unidadesFuera;
    };
    LineasDePlanilla LeerLineasDePlanilla(Conexion &c, const HojaPlanilla &hoja) const;
    // The sheet's lines, read whole, replace the lines (the credit uses of the
    // discarded lines go with them).
    void TomarLineasDePlanilla(LineasDePlanilla &&leidas);
    // The lines posting refuses, one "- " line each: without unit or owner,
    // or a unit that appears twice.
    QStringList LineasInvalidas() const;
    // Why the settlement cannot be posted as it stands, a heading line and
    // one "- " line per problem; empty when it can: the invalid lines, and,
    // for a consortium that carries payment codes, collecting-network
    // numbers of the agency that are not set (no code could be built).
    QStringList ErroresParaAsentar() const;
    // The settlement has a second due date (the flag and the date).
    bool TieneSegundoVto() const { return aplicaVto2 && segundoVto.isValid(); }

    // Posts the settlement (see above) at today's date `hoy`; returns its key.
    // Refused, with nothing written, while ErroresParaAsentar finds any. `paso` is told as
    // each of the PasosAsentar steps is written: the settlement, its lines,
    // the expense links, the expenses' stamps, the units' debits (the credit
    // uses and the commit follow). A posting whose key (`grabacion`) an
    // earlier attempt recorded writes nothing and takes the settlement
    // written then (GrabacionUnica). One that follows an attempt of unknown
    // outcome that had been stored with another content (an adjusted line,
    // the notes) is posted over the settlement that attempt wrote, found as
    // it left it: its lines, expense links and stamps, unit debits and
    // credit uses are undone and written again, its key kept. Refused in
    // words, writing nothing, when that settlement is no longer the
    // consortium's last, has payments, has current-account movements in a
    // closed cash, or a debit changed since.
    static constexpr int PasosAsentar = 5;
    int Asentar(Conexion &c, const QDate &hoy, GrabacionUnica &grabacion, const std::function<void()> &paso = {});
    // Tests only: runs inside Asentar once an expense is stamped as settled.
    static std::function<void(int idEgreso)> GanchoEgresoAsentado;

    // A posted settlement of the agency, with its lines (and each unit's
    // balance at the settlement date) and its expenses.
    void Leer(Conexion &c, int idLiquidacion, bool ordenar);
    // Writes the rebuilt codes of a posted settlement (only codBarra) in one
    // transaction. Returns the lines left without a code.
    QStringList RegenerarCodigos(Conexion &c, bool cerrados);
    // Saves the notes of a posted settlement and the consortium's notes font.
    void GuardarNotas(Conexion &c, const QString &notas, const QString &fuente, int tamano);

private:
    void leerEgresos(Conexion &c, bool pendientes, bool ordenar);

    ContextoDeTrabajo m_ctx;
};

// What posting a settlement stores, as the content of its save-once key
// (ContenidoDe): its DatosLiquidacionConsorcio whole, less what the posting
// fills in itself (the settlement's and the lines' keys, and the payment
// codes it builds again from the amounts).
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const LiquidacionConsorcio &liquidacion);

// Deletes a consortium's last settlement and everything hanging from it in
// one transaction: its expenses are released, its credit-use movements, lines,
// expense links and unit debits deleted. Refused when it is not the
// consortium's last settlement, while any payment of its debits exists (the
// message lists them: they are deleted first from the payments), and while a
// cash closing stamped any of its current-account movements. Needs the right
// to delete in the consortia module.
void EliminarLiquidacionConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion);
// The settlement is the last of its consortium (the largest key).
bool EsUltimaLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion);
