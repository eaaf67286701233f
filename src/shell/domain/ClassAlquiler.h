#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ClassPersona.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexion;
class Dataset;
class Parametros;

// One rent step of a contract (a row of AjustesDeAlquiler): in the contract
// months NroMesDesde to NroMesHasta the rent is the base rent plus monto and
// the billable cap is topeFacturable; totalAlq is the resulting rent.
class TAjuste
{
public:
    TAjuste() = default;
    int NroMesDesde = 0;
    int NroMesHasta = 0;
    Importe monto;
    Importe topeFacturable;
    Importe totalAlq;

    void SetNroMesDesde(int valor) { NroMesDesde = valor; }
    void SetNroMesHasta(int valor) { NroMesHasta = valor; }
    void SetTotalAlq(const Importe &valor) { totalAlq = valor; }
    bool Cubre(int nroMes) const { return NroMesDesde <= nroMes && nroMes <= NroMesHasta; }
};

// The rent steps of a contract in the order they were stored; the list owns
// its entries.
using TAjustes = QList<TAjuste>;

// The database procedure GetDatosAlquiler: opens `destino` with the one row of
// the contract of the agency idEmpresa (no row when it has no such contract):
// the contract's own columns, the currency name as `moneda`, the id of its
// rescission as `idRescision` (-1 when none), idInmueble and idInquilino.
void GetDatosAlquiler(Conexion &c, int idEmpresa, int idAlquiler, Dataset &destino);

// A rental contract as the collection, owner-payment and contract windows see
// it: the row of GetDatosAlquiler, the rent operation of the property
// embedded as Operacion (base rent `precio`, currency, commissions, cap), the
// tenant, the property and the rent steps, with the rules on rents, caps,
// late fees and dates that the rest of the system relies on.
// Contract months (payment numbers) count from 1.
// The object reads the rows of the agency it was given (its property and
// tenant too): one built without an agency refuses to read until it gets one
// (SetEmpresa).
class TAlquiler
{
public:
    // An empty contract with a new property, a new tenant and no steps.
    TAlquiler() = default;
    TAlquiler(Conexion *conexion, int idEmpresa);

    int idAlquiler = 0;
    int cantMesesDeposito = 0;
    int duracionContrato = 0;      // months; 0: no fixed length
    int idRecaudadora = -1;        // entity issuing the tenant receipts; -1 the agency
    int diaVto = 0;                // tenant's due day
    int diaVtoPropietario = 0;     // day the owner is paid
    int numCarpeta = 0;
    int idRescision = -1;          // -1 when the contract has no rescission
    int diaInicialCalculoMora = 1; // day of the month from which late fees run
    int tipoMora = 0;              // 0 daily percent of the balance; other: fixed daily amount
    QDate fecha;                   // start of the contract
    QDate fechaPrimerVto;
    QDate fechaCancelacion;        // invalid when the contract was not cancelled
    QDate fechaProxVto;            // next due date, computed at load
    Importe porcMoraDiario;        // percent
    Importe importeMoraDiario;
    TPersona Inquilino;
    TInmueble Inmueble;
    bool activo = true;
    bool sinLimite = false;
    bool cancelado = false;
    bool facturacionElectronicaInq = false;
    QString descInternaInmueble;   // the property's text frozen when the contract ended
    QString nombrePropietario;     // the owner's name frozen when the contract ended
    TOperacion Operacion;
    TAjustes Ajustes;
    bool AlquilerGarantizado = false;

    // ---- loading
    // Loads the contract of the object's agency with its property, tenant and
    // steps, and computes fechaProxVto. An id without row, or a row without a
    // required value, throws ErrorVardelia.
    void Cargar(int idAlquiler);
    void Recargar() { Cargar(idAlquiler); }
    void CargarDesdeQuery(const Dataset &q);
    // The same without the property and the tenant (their ids are kept in
    // Inmueble.idInmueble and Inquilino.idPersona) and without tipoMora,
    // importeMoraDiario and the currency name; porcMoraDiario is required.
    void CargarSinRelaciones(int idAlquiler);
    void CargarDesdeQuerySinRelaciones(const Dataset &q);
    void CargarAjustes();

    // ---- rent and caps of contract month n
    Importe MontoAjusteDelMes(int nroMes) const;
    Importe MontoAlquilerDelMes(int nroMes) const;
    // The contract month whose rent the next payment charges: the next
    // payment number, capped at duracionContrato when the contract has a
    // length.
    int NroMesDelProximoPago(int proximoNroPago) const;
    // The rent of that month for the next payment number
    // (ProximoNroPago(false)).
    Importe MontoAlquilerActual() const;
    bool TieneAjusteEnMes(int nroMes) const;
    bool AjusteComienzaEnMes(int nroMes) const;
    Importe TopeFacturableAjusteDelMes(int nroMes) const;
    // The cap of the step covering n, otherwise the contract's own cap.
    Importe TopeFacturableDelMes(int nroMes) const;

    // ---- late fees and dates
    // tipoMora 0: porcMoraDiario / 100 x saldo x dias; otherwise dias x
    // importeMoraDiario; rounded once to four decimals, halves to even.
    Importe CalcularMora(int diasAtraso, const Importe &saldo) const;
    // The first day of fecha's month plus diaInicialCalculoMora - 1 days.
    QDate FechaInicioMora(const QDate &fecha) const;
    // Days from FechaInicioMora(fechaProxVto) to fecha, both counted; 0 when
    // fecha is before that start.
    int DiasDeAtrasoAl(const QDate &fecha) const;
    // The same up to today from the late-fee start of fechaProxVto moved
    // forward by that many months.
    int DiasDeAtrasoDeCuota(int mesesDesdeProxVto) const;
    // Today is after fechaProxVto.
    bool ProxVtoVencido() const;
    // The next due date the contract's paid payment with the largest number
    // leaves (fechaPrimerVto when there is none): the due date of the month
    // after the last month it covers. A payment of one month gives the
    // fechaProxVto it stored; one of several months the due date after its
    // last month, whatever it stored (earlier versions stored the one after
    // its first month).
    QDate CalcularFechaProxVto() const;
    // The due date of the calendar month `meses` months after month `mes` of
    // `anio`: the contract's due day, or that month's last day when shorter.
    QDate VencimientoDelMesTras(int mes, int anio, int meses) const;
    QDate GetFechaProxVto() const { return fechaProxVto; }
    // fecha moved forward duracionContrato months (a day missing in the
    // target month becomes its last day), one day earlier when asked.
    QDate FechaFinContrato(bool restarUnDia) const;
    // Months from fechaPrimerVto's month to fecha's month (0 when earlier),
    // capped at duracionContrato when it is above 0, minus one when diaVto is
    // not before fecha's day (so it may be -1).
    int CuotasVencidasAl(const QDate &fecha) const;

    // ---- payments and other reads
    // The last contract month the stored payments cover, a payment of
    // several months counting up to its last one (only the paid ones when
    // soloPagados; 0 when none), and the next payment number, one after it
    // (MesesCubiertos).
    int UltimoNroPago(bool soloPagados) const;
    int ProximoNroPago(bool soloPagados) const;
    bool TienePagosRegistrados() const;
    bool TieneRescision() const { return idRescision != -1; }
    int NroPagoRescision() const;
    // Throws ErrorVardelia when the contract has no rescission (ask
    // TieneRescision first).
    QDate FechaRescision() const;
    Importe GastosDeContratoEnPago(int nroPago) const;
    // Contract expenses still owed, security deposits (kind 7) left out.
    Importe SaldoGastosDeContrato() const;
    Importe ConceptosProgramadosPendientes(int mes, int anio) const;

    // ---- texts and accessors
    QString GetDescripcionInmueble() const;
    QString GetNombrePropietario() const;
    QString GetCarpetaYDireccion() const;
    QString GetTitulo() const;
    QDate GetFecha() const { return fecha; }
    bool GetCancelado() const { return cancelado; }
    int GetDiaInicialCalculoMora() const { return diaInicialCalculoMora; }
    Importe GetPorcComisionInmo() const { return Operacion.porcComisionInmo; }
    Importe GetPorcComisionFacturable() const { return Operacion.porcComisionFacturable; }
    Importe GetAjusteComision() const { return Operacion.ajuste; }
    int GetIdMoneda() const { return Operacion.idMoneda; }
    QString GetMoneda() const { return Operacion.moneda; }
    void SetAlquilerGarantizado(bool valor) { AlquilerGarantizado = valor; }

    Conexion *GetConexion() const { return m_conexion; }
    void SetConexion(Conexion *conexion);
    // The agency the object's reads keep to (0: none given yet).
    int GetEmpresa() const { return m_idEmpresa; }
    void SetEmpresa(int idEmpresa);

private:
    void leerCampos(const Dataset &q, bool conRelaciones);
    Conexion &con() const;
    int empresa() const;
    Parametros parametrosContrato() const;

    Conexion *m_conexion = nullptr;
    int m_idEmpresa = 0;
};
