#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ClassEstadoInmueble.h"
#include "shell/domain/ClassPersona.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexion;
struct ContextoDeTrabajo;
class Dataset;

// A fixed monthly expense of a property (a row of GastosFijosDeInmueble) that
// the tenant pays with the rent: taxes, services, building expenses.
class TGastoFijo
{
public:
    TGastoFijo() = default;

    QString descripcion;                // text printed on the receipt line
    Importe monto;                      // amount per month
    Importe porcentaje;                 // percent of the rent when calculaPorcentaje
    bool entregaPagoAlProp = false;     // handed over to the owner
    bool trasladaMontoAFactura = false; // goes onto the invoice
    bool incluirEnComision = false;     // the agency's commission is also taken on it
    bool calculaPorcentaje = false;     // computed as porcentaje of the current rent
    bool solicitarComprobante = false;  // asked for with its voucher, never proposed
    bool aplicaEnero = false;
    bool aplicaFebrero = false;
    bool aplicaMarzo = false;
    bool aplicaAbril = false;
    bool aplicaMayo = false;
    bool aplicaJunio = false;
    bool aplicaJulio = false;
    bool aplicaAgosto = false;
    bool aplicaSeptiembre = false;
    bool aplicaOctubre = false;
    bool aplicaNoviembre = false;
    bool aplicaDiciembre = false;
    int idGastoFijoGenerico = -1;       // generic kind (GastosFijosGenericos), -1 none

    void SetDescripcion(const QString &valor) { descripcion = valor; }
    void SetEntregaPagoAlProp(bool valor) { entregaPagoAlProp = valor; }
    void SetTrasladaMontoAFactura(bool valor) { trasladaMontoAFactura = valor; }
    void SetMonto(const Importe &valor) { monto = valor; }

    // The flag aplicaEnero ... aplicaDiciembre of month `mes` (1 to 12);
    // nullptr for any other number.
    bool *AplicaEnMes(int mes);

    // Fills the fields from the current row (descripcion, monto,
    // entregaPagoAlProp and trasladaMontoAFactura are required). The month
    // flags are read only when the row has them.
    void CargarDesdeQuery(const Dataset &q);
};

// The fixed expenses of a property; the list owns its entries.
using TGastosFijos = QList<TGastoFijo>;

// One operation a property is offered for (a row of OperacionesDeInmueble).
struct TOperacion {
    int idInmueble = 0;
    int idOperacion = 0;           // 1 rent, 2 sale, 8 short-stay rent...
    int idMoneda = 0;
    Importe precio;
    Importe ajuste;
    Importe porcComisionInmo;      // percent: the agency's commission
    Importe porcComisionFacturable; // percent of the commission that is invoiced
    Importe topeFacturable;        // cap of the invoiced commission base
    Importe porcComComprador;      // percent charged to the buyer
    QString Obs;
    QString moneda;                // the currency's name (filled by the contract loader)
    bool precioAConsultarEnWeb = false;
};

// A property of the agency as the rest of the system sees it: its row of
// Inmuebles with its type, its owner and referrer, its state and its fixed
// expenses. The object works on the connection it was given (the main
// connection when none).
class TInmueble
{
public:
    // An empty property: state Disponible without description, empty owner
    // and referrer, no expenses, every number 0 (idDerivador too, until the
    // object is loaded). Its reads (and its owner's and referrer's) keep to
    // the agency it was given: one built without an agency refuses to read
    // until it gets one (SetEmpresa, or Cargar with a work context).
    TInmueble();
    TInmueble(Conexion *conexion, int idEmpresa);

    int idTipoInmueble = 0;
    int idPais = 0;
    int idProvincia = 0;
    int idLocalidad = 0;
    int cantDormitorios = 0;
    int diaInicialCalculoMora = 0; // of the property's type: day from which late fees run
    int idDerivador = 0;           // -1 when the property has no referrer
    int cantBanios = 0;
    QString descripcion;
    QString TipoInmueble;          // the type's name
    QString codPostal;
    int idInmueble = 0;
    int idPropietario = 0;
    int idEstado = 0;
    QDate fechaIngreso;
    QString direccion;
    QString Codigo;
    QString calle;
    QString numero;
    QString piso;
    QString dpto;
    TPersona Propietario;
    TPersona Derivador;
    TEstadoInmueble Estado;
    TGastosFijos GastosFijos;

    // Loads the property of the object's agency with its type, state, owner,
    // referrer and fixed expenses. An id without row throws ErrorVardelia.
    void Cargar(int idInmueble);
    // The same for the work context's agency; the object's later reads (and
    // its owner's and referrer's) keep to that agency.
    void Cargar(int idInmueble, const ContextoDeTrabajo &ctx);
    // The agency the object's reads keep to (0: none given yet).
    void SetEmpresa(int idEmpresa);
    int GetEmpresa() const { return m_idEmpresa; }
    // Fills the fields from the current row (the columns of Cargar), then
    // loads the state, the referrer (when idDerivador is not -1), the owner
    // and the fixed expenses.
    void CargarDesdeQuery(const Dataset &q);
    // Reloads the fixed expenses in the order they were stored.
    void CargarGastosFijos();
    // Copies every field of another property; the state is loaded anew from
    // the other's idEstado, owner and referrer are copied, the expense list
    // receives copies of the other's entries.
    void CopiarDe(const TInmueble &otro);

    // Fills `operacion` with the property's operation `idOperacion`
    // (idInmueble and idOperacion first). Throws ErrorVardelia when the
    // property does not have it (ask TieneOperacion first).
    void GetOperacion(int idOperacion, TOperacion &operacion) const;
    void GetOperacionAlquiler(TOperacion &operacion) const { GetOperacion(1, operacion); }
    void GetOperacionAlquilerTemporal(TOperacion &operacion) const { GetOperacion(8, operacion); }
    bool TieneOperacion(int idOperacion) const;

    // "(" + Codigo + ") " + TipoInmueble + " En " + direccion, followed by
    // " - Nro:" + numero + " Piso:" + piso + " Dto:" + dpto only when piso is
    // not blank: the text by which a property is shown everywhere.
    QString GetDireccionCompleta() const;
    // The same text from the parts of a property (lists that join them).
    static QString DireccionCompleta(const QString &codigo, const QString &tipo, const QString &direccion,
                                     const QString &numero, const QString &piso, const QString &dpto);
    // TipoInmueble + " En " + direccion.
    QString GetTipoYDireccion() const;
    // The type's name read from TiposDeInmuebles (empty when none).
    QString GetNombreTipo() const;

    // The expense's flag of month 1 (January) to 12; false for any other number.
    static bool GastoFijoAplicaEnMes(const TGastoFijo &gasto, int mes);
    // Sum of the loaded expenses that apply in that month and do not ask for
    // their voucher.
    Importe TotalGastosFijosDelMes(int mes) const;
    // A new list with the property's stored expenses that apply in the month
    // named ("Enero" ... "Diciembre", as NombreMes writes it); the entries'
    // month flags stay false. Any other name throws ErrorVardelia.
    TGastosFijos GetGastosFijosDelMes(const QString &nombreMes) const;

    bool EstaDisponible() const;
    bool TieneDerivador() const { return idDerivador != -1; }

    int GetIdInmueble() const { return idInmueble; }
    const QString &GetCodigo() const { return Codigo; }
    const QString &GetCalle() const { return calle; }
    const QString &GetNumero() const { return numero; }
    const QString &GetPiso() const { return piso; }
    const QString &GetDpto() const { return dpto; }
    const QString &GetDireccion() const { return direccion; }
    const TPersona &GetPropietario() const { return Propietario; }
    TPersona &GetPropietario() { return Propietario; }
    const TPersona &GetDerivador() const { return Derivador; }
    TPersona &GetDerivador() { return Derivador; }
    const TEstadoInmueble &GetEstado() const { return Estado; }
    void SetEstado(const TEstadoInmueble &estado) { Estado = estado; }

    Conexion *GetConexion() const { return m_conexion; }
    void SetConexion(Conexion *conexion);

private:
    int empresa() const;
    Conexion *m_conexion = nullptr;
    int m_idEmpresa = 0;
};
