/*
 * Finds the indebted units in two phases that share the object's state. Preparar reads the
 * settlement lines and the debits from the database and resets the results; Avanzar then walks the
 * lines from m_siguiente, computes each account in memory and keeps those with a negative balance.
 * Preparar must run first, and running it again starts a fresh analysis.
 */
#include "consortia/engine/DeudasConsorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/Conexion.h"

#include <QSqlQuery>

// The last settlement of a consortium is the one with its highest idLiquidacion, not its latest
// month and year. The owner is a LEFT JOIN, so a line without a known person still appears, with
// no name.
QString AnalisisDeudasConsorcios::ConsultaLineas()
{
    return QStringLiteral(
        "SELECT DL.idUnidadFuncional, U.ubicacion, P.Nombre, L.mes, L.anio, C.idConsorcio, C.nombre,"
        " C.calcularInteresPorDia FROM CO_DetalleLiquidacion DL"
        " INNER JOIN CO_Liquidaciones L ON (L.idLiquidacion = DL.idLiquidacion)"
        " INNER JOIN (SELECT idConsorcio, MAX(idLiquidacion) AS ultima FROM CO_Liquidaciones"
        "             WHERE idEmpresa = :idEmpresa GROUP BY idConsorcio) UL ON (UL.ultima = L.idLiquidacion)"
        " INNER JOIN CO_Consorcios C ON (C.idConsorcio = L.idConsorcio)"
        " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = DL.idUnidadFuncional)"
        " LEFT JOIN Personas P ON (P.idPersona = DL.idPropietario)"
        " WHERE L.idEmpresa = :idEmpresa AND C.idEmpresa = :idEmpresa AND COALESCE(C.dadoDeBaja, 0) = 0"
        " AND (:idConsorcio = -1 OR C.idConsorcio = :idConsorcio)"
        " ORDER BY L.anio DESC, L.mes DESC, C.idConsorcio, DL.numero");
}

void AnalisisDeudasConsorcios::Preparar(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                        const QDate &fecha)
{
    m_lineas.clear();
    m_filas.clear();
    m_total = Importe();
    m_siguiente = 0;
    m_fecha = fecha;
    QSqlQuery q = c.Ejecutar(ConsultaLineas(), {{QStringLiteral("idEmpresa"), ctx.idEmpresa},
                                                {QStringLiteral("idConsorcio"), idConsorcio}});
    while (q.next()) {
        Linea l;
        l.fila.idUnidadFuncional = q.value(0).toInt();
        l.fila.unidad = LeerTexto(q.value(1));
        l.fila.propietario = LeerTexto(q.value(2));
        l.fila.mes = q.value(3).toInt();
        l.fila.anio = q.value(4).toInt();
        l.fila.nombreMes = NombreMes(l.fila.mes);
        l.fila.idConsorcio = q.value(5).toInt();
        l.fila.consorcio = LeerTexto(q.value(6));
        l.porDia = LeerBooleano(q.value(7), false);
        m_lineas.push_back(std::move(l));
    }
    // With no lines there is no account to compute, so the debits are not queried.
    m_debitos = m_lineas.empty() ? std::map<int, std::vector<DebitoUnidad>>()
                                 : LeerDebitosUnidades(c, ctx.idEmpresa, idConsorcio, -1);
}

bool AnalisisDeudasConsorcios::Avanzar(int cuantas)
{
    // Stands for a unit with no entry in m_debitos: its account is computed over an empty list,
    // and the reference avoids copying the debits of the others.
    static const std::vector<DebitoUnidad> ninguno;
    // With 2500 lines and calls of 1000, the first two return true and the third does the last 500
    // and returns false. `cuantas` must be positive for a loop on the result to end.
    for (int i = 0; i < cuantas && !Terminado(); ++i, ++m_siguiente) {
        const Linea &l = m_lineas[size_t(m_siguiente)];
        const auto d = m_debitos.find(l.fila.idUnidadFuncional);
        const CuentaUnidad cuenta =
            CalcularCuentaUnidad(d != m_debitos.end() ? d->second : ninguno, m_fecha, l.porDia);
        // A balance of zero or in favour of the unit gives no row. Debts stay negative: balances
        // of -300 and -200 give a total of -500.
        if (cuenta.saldo < Importe()) {
            FilaDeudaConsorcio f = l.fila;
            f.deuda = cuenta.saldo;
            m_total += f.deuda;
            m_filas.push_back(std::move(f));
        }
    }
    return !Terminado();
}

std::vector<FilaDeudaConsorcio> DeudasDeConsorcios(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                                   const QDate &fecha)
{
    AnalisisDeudasConsorcios a;
    a.Preparar(c, ctx, idConsorcio, fecha);
    while (a.Avanzar(1000)) {
    }
    return a.Filas();
}
