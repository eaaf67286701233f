#pragma once
#include <QString>

class Conexion;

// The contract months a stored tenant payment (a PagosAlquilerEnc row)
// covers: nroPago alone, or nroPago to nroPagoHasta when one receipt paid a
// run of months. Every reader of "the last month paid" and "the next
// payment number" goes through here, so that a payment of several months
// counts every month it covers.
struct MesesCubiertos {
    int primero = 0;
    int ultimo = 0;

    // nroPagoHasta 0 (Null) or not above nroPago: one month. The last month
    // is the larger of the two numbers, so a range never lowers it.
    static MesesCubiertos DelPago(int nroPago, int nroPagoHasta);
    // The payment number that follows the months covered.
    int Siguiente() const { return ultimo + 1; }
    bool Cubre(int nroMes) const { return primero <= nroMes && nroMes <= ultimo; }
};

// The months covered by a set of payments read in memory: the last one any
// of them covers (0 with none) and the next payment number (1 with none).
class CoberturaDePagos
{
public:
    void Agregar(int nroPago, int nroPagoHasta);
    int UltimoNroCubierto() const { return m_ultimo; }
    int ProximoNroPago() const { return m_ultimo + 1; }

private:
    int m_ultimo = 0;
};

// The same reading in SQL, for set-based queries: the last contract month
// a PagosAlquilerEnc row covers. `alias` prefixes the columns ("PAE" gives
// PAE.nroPago); empty, the bare column names.
QString SqlUltimoNroCubierto(const QString &alias = QString());

// The last contract month covered by the stored payments of a contract of
// the agency idEmpresa (only the rows with pagado = 1 when soloPagados), 0
// when none; one statement. A contract of another agency has none.
int UltimoNroCubiertoDelContrato(Conexion &c, int idEmpresa, int idAlquiler, bool soloPagados);
// The contract's next payment number: one after the last month covered.
int ProximoNroPagoDelContrato(Conexion &c, int idEmpresa, int idAlquiler, bool soloPagados);
