#include "cash_sales/engine/UnidadesDeNegocio.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "cash_sales/engine/BalanceCaja.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <algorithm>

namespace UnidadesDeNegocio {

QString NombreUnidadDeNegocio(int unidad)
{
    switch (unidad) {
    case Administracion:
        return QStringLiteral("Administración");
    case Locacion:
        return QStringLiteral("Locación");
    case CompraVenta:
        return QStringLiteral("Compra y Venta");
    case ProyectoObra:
        return QStringLiteral("Proyecto y dirección de obra");
    case Egresos:
        return QStringLiteral("Egresos");
    default:
        return QStringLiteral("Desconocido");
    }
}

Reparto RepartoPorDefecto()
{
    return {Importe::DesdeEntero(44), Importe::DesdeEntero(26), Importe::DesdeEntero(18), Importe::DesdeEntero(12)};
}

Entidades Entidades::DeParametros(const TParametros &p)
{
    Entidades e;
    e.ingresosAdministracion = p.recaudadoraUnidadIAP;
    e.ingresosLocacion = p.recaudadoraUnidadIT;
    e.ingresosVentas = p.recaudadoraUnidadIV;
    e.ingresosObras = p.recaudadoraUnidadEC;
    e.gastosFijos = p.recaudadoraUnidadGF;
    e.salidas = p.recaudadoraUnidadSE;
    return e;
}

// Which unit each movement counts for:
//
//   source                                        unit
//   --------------------------------------------  --------------------------------
//   administration commission on collected rent   1 Administración
//   late fees of tenant payments                  1 Administración
//   commission on the lines of tenant payments    1 Administración
//   contract fees (expenses of type 1)            2 Locación
//   short-stay commission                         2 Locación
//   payment of an agency fixed expense            5 Egresos (whatever its entity)
//   entry or exit, or quote counted in cash, of
//     the entity IAP (recaudadoraUnidadIAP)       1 Administración
//     the entity IT  (recaudadoraUnidadIT)        2 Locación
//     the entity IV  (recaudadoraUnidadIV)        3 Compra y Venta
//     the entity EC  (recaudadoraUnidadEC)        4 Proyecto y dirección de obra
//     the entity GF  (recaudadoraUnidadGF)        5 Egresos
//     the entity SE  (recaudadoraUnidadSE)        5 Egresos
//     any other entity, or none                   not counted
//
// An exit of an income entity subtracts from its unit; an entry of an
// expense entity lowers the expenses.
int Clasificar(Origen origen, int idRecaudadora, const Entidades &e)
{
    switch (origen) {
    case Origen::ComisionAdministracion:
    case Origen::Punitorios:
    case Origen::ComisionGastos:
        return Administracion;
    case Origen::HonorariosContrato:
    case Origen::ComisionTemporales:
        return Locacion;
    case Origen::GastoFijoEmpresa:
        return Egresos;
    case Origen::EntradaSalida:
    case Origen::Presupuesto:
        break;
    }
    if (idRecaudadora <= 0)
        return 0;
    if (idRecaudadora == e.ingresosAdministracion)
        return Administracion;
    if (idRecaudadora == e.ingresosLocacion)
        return Locacion;
    if (idRecaudadora == e.ingresosVentas)
        return CompraVenta;
    if (idRecaudadora == e.ingresosObras)
        return ProyectoObra;
    if (idRecaudadora == e.gastosFijos || idRecaudadora == e.salidas)
        return Egresos;
    return 0;
}

const Ajuste *AjusteQueCubre(const std::vector<Ajuste> &ajustes, const QDate &fecha)
{
    const Ajuste *elegido = nullptr;
    for (const Ajuste &a : ajustes)
        if (a.desde.isValid() && a.hasta.isValid() && a.desde <= fecha && fecha <= a.hasta &&
            (!elegido || a.idAjusteUN > elegido->idAjusteUN))
            elegido = &a;
    return elegido;
}

std::vector<Ajuste> LeerAjustes(Conexion &c, const ContextoDeTrabajo &ctx)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idAjusteUN, fechaDesde, fechaHasta, porcUN1, porcUN2, porcUN3, porcUN4 "
                                            "FROM AjustesUnidadDeNegocios WHERE idEmpresa = :idEmpresa"),
                             {{"idEmpresa", ctx.idEmpresa}});
    std::vector<Ajuste> r;
    while (q.next()) {
        Ajuste a;
        a.idAjusteUN = q.value(0).toInt();
        a.desde = LeerFecha(q.value(1));
        a.hasta = LeerFecha(q.value(2));
        for (int i = 0; i < 4; ++i)
            a.porcentajes[size_t(i)] = LeerImporte(q.value(3 + i));
        r.push_back(a);
    }
    return r;
}

namespace {

Origen origenDeConcepto(int codigo)
{
    switch (codigo) {
    case BalanceCaja::Administracion:
        return Origen::ComisionAdministracion;
    case BalanceCaja::Punitorios:
        return Origen::Punitorios;
    case BalanceCaja::ComisionGastos:
        return Origen::ComisionGastos;
    case BalanceCaja::Honorarios:
        return Origen::HonorariosContrato;
    default:
        return Origen::ComisionTemporales;
    }
}
}

std::vector<Movimiento> Movimientos(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &desde, const QDate &hasta,
                                    int unidad)
{
    const Entidades entidades = Entidades::DeParametros(ctx.parametros);
    std::vector<Movimiento> r;
    auto agregar = [&](const QDate &fecha, const QString &concepto, const Importe &monto, int un) {
        // In cents, as the list of movements shows it: the units' totals
        // add the rows shown.
        const Importe total = ImporteComoSeMuestra(monto);
        if (un <= 0 || (unidad != -1 && un != unidad) || total.EsCero())
            return;
        Movimiento m;
        m.fecha = fecha;
        m.concepto = concepto.left(255);
        m.total = total;
        m.unidad = un;
        r.push_back(m);
    };

    BalanceCaja::Filtro f;
    f.desde = desde;
    f.hasta = hasta;
    f.depositadoEnBanco = true;
    const BalanceCaja::Consulta conceptos = BalanceCaja::ConsultaConceptos(ctx, f);
    {
        QSqlQuery q = c.Ejecutar(conceptos.sql, conceptos.parametros);
        while (q.next())
            agregar(LeerFecha(q.value(1)), q.value(2).toString(), LeerImporte(q.value(3)),
                    Clasificar(origenDeConcepto(q.value(0).toInt()), -1, entidades));
    }
    // The agency's entries and exits and its quotes counted in cash (each
    // query read to its end before the next one runs).
    const Parametros p{{"idEmpresa", ctx.idEmpresa}, {"desde", desde}, {"hasta", hasta}};
    {
        QSqlQuery q = c.Ejecutar(
            QStringLiteral("SELECT Fecha, COALESCE(Concepto, ''), CASE WHEN Movimiento = 'S' THEN -Monto ELSE Monto END, "
                           "COALESCE(idRecaudadora, -1), idGastoFijoEmpresa FROM ENTRADA_SALIDA "
                           "WHERE idEmpresa = :idEmpresa AND Fecha >= :desde AND Fecha <= :hasta"),
            p);
        while (q.next()) {
            const Origen origen = q.value(4).isNull() ? Origen::EntradaSalida : Origen::GastoFijoEmpresa;
            agregar(LeerFecha(q.value(0)), q.value(1).toString(), LeerImporte(q.value(2)),
                    Clasificar(origen, q.value(3).toInt(), entidades));
        }
    }
    {
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT fecha, 'presupuesto ' || COALESCE(SUBSTR(detalle, 1, 200), ''), "
                                                "total, COALESCE(idRecaudadora, -1) FROM Presupuestos "
                                                "WHERE idEmpresa = :idEmpresa AND incluirEnCaja = 1 AND fecha >= :desde "
                                                "AND fecha <= :hasta"),
                                 p);
        while (q.next())
            agregar(LeerFecha(q.value(0)), q.value(1).toString(), LeerImporte(q.value(2)),
                    Clasificar(Origen::Presupuesto, q.value(3).toInt(), entidades));
    }

    // The split of each expense.
    const std::vector<Ajuste> ajustes = LeerAjustes(c, ctx);
    for (Movimiento &m : r)
        if (m.unidad == Egresos)
            if (const Ajuste *a = AjusteQueCubre(ajustes, m.fecha))
                for (size_t i = 0; i < 4; ++i)
                    m.porcentajes[i] = a->porcentajes[i];
    std::stable_sort(r.begin(), r.end(), [](const Movimiento &a, const Movimiento &b) { return a.fecha < b.fecha; });
    return r;
}

Analisis Analizar(std::vector<Movimiento> &movimientos, const Reparto &porDefecto)
{
    Analisis a;
    for (Movimiento &m : movimientos) {
        if (m.unidad >= Administracion && m.unidad <= ProyectoObra) {
            a.ingresos[size_t(m.unidad - 1)] += m.total;
        } else if (m.unidad == Egresos) {
            a.totalEgresos += m.total;
            std::vector<Importe> pesos;
            for (size_t i = 0; i < 4; ++i) {
                if (!m.porcentajes[i])
                    m.porcentajes[i] = porDefecto[i];
                pesos.push_back(*m.porcentajes[i]);
            }
            // A negative expense gives positive shares, in cents, that add
            // up to the expense when the percentages make 100.
            const std::vector<Importe> partes = RepartirImporte(-m.total, pesos, Importe::DesdeEntero(100));
            for (size_t i = 0; i < 4; ++i)
                a.egresos[i] += partes[i];
        }
    }
    return a;
}

void AbrirAjustes(Dataset &ajustes, Conexion &c, const ContextoDeTrabajo &ctx)
{
    ajustes.Cerrar();
    ajustes.SetSQL(QStringLiteral("SELECT idAjusteUN, fechaDesde, fechaHasta, porcUN1, porcUN2, porcUN3, porcUN4 "
                                  "FROM AjustesUnidadDeNegocios WHERE idEmpresa = :idEmpresa ORDER BY idAjusteUN DESC"));
    ajustes.SetParametro(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    ajustes.Abrir(c);
}

int AgregarAjuste(Conexion &c, const ContextoDeTrabajo &ctx, const Ajuste &ajuste, GrabacionUnica &grabacion)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja, Derechos::Accion::Alta);
    if (!ajuste.desde.isValid() || !ajuste.hasta.isValid() || ajuste.hasta < ajuste.desde)
        throw ErrorVardelia(QStringLiteral("- La fecha hasta del ajuste no puede ser anterior a la fecha desde."));
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the adjustment that attempt wrote.
    const auto escribir = [&](const GrabacionUnica::Destino &d) {
        const QDate hoy = Reloj::Hoy();
        return ColumnasDeFila(QStringLiteral("AjustesUnidadDeNegocios"), QStringLiteral("idAjusteUN"))
            .Valor(QStringLiteral("fechaDesde"), ajuste.desde)
            .Valor(QStringLiteral("fechaHasta"), ajuste.hasta)
            .Valor(QStringLiteral("porcUN1"), ajuste.porcentajes[0].AVariant())
            .Valor(QStringLiteral("porcUN2"), ajuste.porcentajes[1].AVariant())
            .Valor(QStringLiteral("porcUN3"), ajuste.porcentajes[2].AVariant())
            .Valor(QStringLiteral("porcUN4"), ajuste.porcentajes[3].AVariant())
            .Valor(QStringLiteral("idusuario"), ctx.usuario.idUsuario)
            .Registro(ctx.idEmpresa, hoy)
            .Donde(QStringLiteral("idEmpresa = :e"), {{QStringLiteral("e"), ctx.idEmpresa}})
            .Escribir(c, d);
    };
    const int id = int(GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("AjustesUnidadDeNegocios"), .escribir = escribir}));
    t.Confirmar();
    return id;
}

void EliminarAjuste(Conexion &c, const ContextoDeTrabajo &ctx, int idAjusteUN)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja, Derechos::Accion::Baja);
    Transaccion t(c);
    c.ModificarUna(QStringLiteral("DELETE FROM AjustesUnidadDeNegocios WHERE idAjusteUN = :id AND idEmpresa = :e"),
                   {{"id", idAjusteUN}, {"e", ctx.idEmpresa}});
    t.Confirmar();
}

}
