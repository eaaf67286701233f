/*
 * Builds past rent payments in memory, one per month, and then stores them as already paid.
 * Validar only reports problems with a range. GenerarPagos composes one TFDMPagoAlquiler per month
 * into m_pagos and mirrors each as a row of CDSPagosGenerados. GrabarPagosGenerados writes those
 * engines but takes its range from the rows, so it needs an earlier GenerarPagos on the same
 * object. The save runs through GrabacionUnica, which is handed lambdas to write, take back and
 * fingerprint the payments, while m_escritos remembers what each save key wrote so that a retry
 * can find it.
 */
#include "collections/engine/PagosPrevios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/ReglasConsola.h"
#include "plataforma/Conexion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/domain/MesesCubiertos.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Adds up `monto` over the detail lines whose index the predicate accepts; with no line accepted
// the result is a zero Importe.
Importe sumaDeFilas(const Dataset &q, const std::function<bool(int)> &incluir)
{
    Importe t;
    for (int i = 0; i < q.CantidadFilas(); ++i)
        if (incluir(i))
            t += LeerImporte(q.Valor(i, "monto"));
    return t;
}
}

// The columns are fixed here once, so GenerarPagos only has to empty and refill the rows. The
// contract is held by reference and must outlive this object.
TGeneradorPagosPrevios::TGeneradorPagosPrevios(const ContextoDeTrabajo &ctx, TAlquiler &alquiler, Conexion *conexion)
    : m_ctx(ctx), m_alquiler(alquiler), m_conexion(conexion)
{
    CDSPagosGenerados.DefinirCampos({"idAlquiler", "Fecha", "nroPago", "nroMespagado", "nombreMes", "Aniopagado",
                                     "fechaProxVto", "montoAlquiler", "montoAjuste", "totalGF", "totalGastosContrato",
                                     "descuentoDias", "montoAlquilerConDesctos", "total",
                                     "aCuenta", "obs", "idMoneda", "moneda"});
}

// Defined here rather than in the header because destroying m_pagos needs the complete
// TFDMPagoAlquiler, which the header only declares.
TGeneradorPagosPrevios::~TGeneradorPagosPrevios() = default;

Conexion &TGeneradorPagosPrevios::base() const
{
    return ConexionDeTrabajo(m_conexion);
}

// The checks are independent and their lines accumulate: with a duration of 24, desde 30 and hasta
// 25 give both the duration line and the order line. GenerarPagos does not call this, so the
// caller runs it first.
QStringList TGeneradorPagosPrevios::Validar(int desde, int hasta) const
{
    QStringList r;
    // The last number accepted is one below the duration: a contract of 24 allows payments up to
    // 23.
    if (!m_alquiler.sinLimite && (desde >= m_alquiler.duracionContrato || hasta >= m_alquiler.duracionContrato))
        r << QStringLiteral("- No puede indicar un mes de pago mayor o igual a la duración del contrato.");
    if (desde > hasta)
        r << QStringLiteral("- El mes de pago Hasta debe ser mayor o igual al mes de pago Desde.");
    if (desde < 1)
        r << QStringLiteral("- El mes de pago Desde debe ser 1 o mayor.");
    return r;
}

void TGeneradorPagosPrevios::GenerarPagos(int desde, int hasta, int anio, int mes)
{
    // Engines and rows are emptied together because they must match one to one. A reversed range
    // therefore leaves both empty, and a later GrabarPagosGenerados refuses instead of storing the
    // previous result.
    m_pagos.clear();
    CDSPagosGenerados.CargarFilas({});
    if (hasta < desde)
        return;
    // Loaded once ahead of the loop, not once per month; a property id of 0 or less skips it.
    if (m_alquiler.Inmueble.idInmueble > 0)
        m_alquiler.Inmueble.CargarGastosFijos();
    const QString moneda = NombreMoneda(m_alquiler.GetIdMoneda(), m_conexion);
    for (int n = desde; n <= hasta; ++n) {
        // The month follows the distance from `desde`, not the payment number itself. With desde 3
        // paid in 11/2023, payment 3 has offset 0 and stays in November, and payment 5 has offset
        // 2 and falls in January 2024.
        const QDate periodo = MesMas(mes, anio, n - desde);
        const int m = periodo.month();
        const int y = periodo.year();
        auto dm = std::make_unique<TFDMPagoAlquiler>(m_ctx, m_conexion);
        dm->SetAlquiler(&m_alquiler);
        dm->SetCobraMora(false);
        dm->AbrirEncabezado(0);
        dm->PrepararRegistro('A', dm->qPagoEnc);
        dm->AbrirDetalle(0);
        dm->ArmarLineasDePagoPrevio(n, m, y);
        const Importe total = dm->CalcularTotales(n, 0, Importe());
        const int nroActual = dm->NroPagoActual(n, m, y);
        const ReglasDeCobro reglas = dm->Reglas();
        const QDate vto = reglas.VencimientoDelMes(m, y);
        const QDate fecha = n == 1 ? m_alquiler.fecha : vto;
        const QDate proxVto = reglas.CalcularFechaProxVto(vto);
        const Dataset &det = dm->qPagoDet;
        const auto codigo = [&det](int i) { return LeerTexto(det.Valor(i, "codigo")).trimmed(); };
        // Discount lines have codes starting with F and carry negative amounts, so the sign is
        // turned: lines adding up to -1500 give a discount of 1500.
        const Importe descuento = -sumaDeFilas(det, [&](int i) { return codigo(i).startsWith('F'); });
        // Only lines tied to a contract expense count; a line without an idGastoContrato reads as
        // 0 and is left out.
        const Importe gastosContrato = sumaDeFilas(det, [&](int i) {
            return LeerEntero(det.Valor(i, "idGastoContrato"), 0) > 0;
        });

        QString obs = QStringLiteral("Generado automáticamente");
        if (descuento > Importe())
            obs += QStringLiteral(". Se descontó por proporcional de %1 días : $ %2")
                       .arg(ReglasDeCobro::DiasAProrratear(false, m_alquiler.fecha))
                       .arg(FormatearImporte(descuento, 2));
        // The engine may have left its own note in the header's `obs`. It has to be read before
        // that field is overwritten below, or the note would be lost.
        const QString notaAjuste = LeerTexto(dm->qPagoEnc.Valor("obs"));
        if (!notaAjuste.isEmpty())
            obs += QStringLiteral(". ") + notaAjuste;

        Dataset &q = dm->qPagoEnc;
        const Importe renta = m_alquiler.MontoAlquilerDelMes(dm->NroMesDeRenta(n));
        // Read back from the header, where the engine left it; it is then stored as the rent
        // collected and shown in the grid.
        const Importe conDescuentos = LeerImporte(q.Valor("montoAlquilerConDesctos"));
        q.SetValor("idAlquiler", m_alquiler.idAlquiler);
        q.SetValor("fecha", fecha);
        q.SetValor("fechaProxVto", proxVto);
        q.SetValor("nroPago", n);
        q.SetValor("nroMesPagado", m);
        q.SetValor("AnioPagado", y);
        q.SetValor("montoMora", Importe().AVariant());
        // `total` and `aCuenta` take the same amount so that the month stands as fully paid with
        // no balance, in line with `pagado` and with the zero late fee and zero credit used.
        q.SetValor("total", total.AVariant());
        q.SetValor("aCuenta", total.AVariant());
        // The text grows with the discount and the engine's note, so it is cut to 250 characters
        // here and again in the grid row.
        q.SetValor("obs", obs.left(250));
        q.SetValor("pagado", 1);
        q.SetValor("numRecibo", QString());
        q.SetValor("montoAlquiler", renta.AVariant());
        q.SetValor("montoAlquilerCobrado", conDescuentos.AVariant());
        q.SetValor("idMoneda", m_alquiler.GetIdMoneda());
        // The commission terms are copied from the contract as they stand when the months are
        // generated.
        q.SetValor("porcComisionInmo", m_alquiler.GetPorcComisionInmo().AVariant());
        q.SetValor("ajusteComision", m_alquiler.GetAjusteComision().AVariant());
        q.SetValor("porcComisionFacturable", m_alquiler.GetPorcComisionFacturable().AVariant());
        q.SetValor("topeFacturable", m_alquiler.TopeFacturableDelMes(dm->NroMesDeRenta(n)).AVariant());
        q.SetValor("saldoUsadoCtaCte", Importe().AVariant());
        q.SetValor("generado", 1);

        // The row repeats the header's values for display. GrabarPagosGenerados later reads
        // nroPago, nroMespagado and Aniopagado from it, so those three must agree with the engine.
        CDSPagosGenerados.Agregar();
        CDSPagosGenerados.SetValor("idAlquiler", m_alquiler.idAlquiler);
        CDSPagosGenerados.SetValor("Fecha", fecha);
        CDSPagosGenerados.SetValor("nroPago", n);
        CDSPagosGenerados.SetValor("nroMespagado", m);
        CDSPagosGenerados.SetValor("nombreMes", NombreMes(m));
        CDSPagosGenerados.SetValor("Aniopagado", y);
        CDSPagosGenerados.SetValor("fechaProxVto", proxVto);
        CDSPagosGenerados.SetValor("montoAlquiler", renta.AVariant());
        CDSPagosGenerados.SetValor("montoAjuste", m_alquiler.MontoAjusteDelMes(n).AVariant());
        CDSPagosGenerados.SetValor("totalGF", reglas.GastosFijosDelMes(nroActual, m).AVariant());
        CDSPagosGenerados.SetValor("totalGastosContrato", gastosContrato.AVariant());
        CDSPagosGenerados.SetValor("descuentoDias", descuento.AVariant());
        CDSPagosGenerados.SetValor("montoAlquilerConDesctos", conDescuentos.AVariant());
        CDSPagosGenerados.SetValor("total", total.AVariant());
        CDSPagosGenerados.SetValor("aCuenta", total.AVariant());
        CDSPagosGenerados.SetValor("obs", obs.left(250));
        CDSPagosGenerados.SetValor("idMoneda", m_alquiler.GetIdMoneda());
        CDSPagosGenerados.SetValor("moneda", moneda);
        CDSPagosGenerados.Publicar();
        // Pushed in the same order as the rows, so row i describes m_pagos[i]. `dm` is empty after
        // the move and must not be used again.
        m_pagos.push_back(std::move(dm));
    }
    CDSPagosGenerados.Primero();
}

QList<int> TGeneradorPagosPrevios::GrabarPagosGenerados(GrabacionUnica &grabacion)
{
    if (m_pagos.empty())
        throw ErrorVardelia(QStringLiteral("Debe generar los pagos previos antes de confirmarlos."));
    Conexion &c = base();
    // Rows were added in ascending order, so the first and the last one give the range, and the
    // first one's month and year anchor `ultimo`.
    const int desde = LeerEntero(CDSPagosGenerados.Valor(0, "nroPago"), 0);
    const int hasta = LeerEntero(CDSPagosGenerados.Valor(CDSPagosGenerados.CantidadFilas() - 1, "nroPago"), 0);
    const int mes = LeerEntero(CDSPagosGenerados.Valor(0, "nroMespagado"), 0);
    const int anio = LeerEntero(CDSPagosGenerados.Valor(0, "Aniopagado"), 0);
    const QDate ultimo = MesMas(mes, anio, hasta - desde);

    QList<int> ids;
    Transaccion t(c);
    // The contract row is locked so that two desks never store the same
    // months twice.
    const auto bloquearContrato = [&] {
        // The condition on idEmpresa also makes this the ownership check: a contract of another
        // company yields no row and the save stops. The duplicate count in `escribir` relies on it
        // and filters by idAlquiler alone.
        QSqlQuery bloqueo = c.EjecutarBloqueando(
            "SELECT idAlquiler FROM Alquileres WHERE idAlquiler = :idAlquiler AND idEmpresa = :idEmpresa",
            {{"idAlquiler", m_alquiler.idAlquiler}, {"idEmpresa", m_ctx.idEmpresa}});
        if (!bloqueo.next())
            throw ErrorVardelia(QStringLiteral("El contrato no existe o pertenece a otra empresa."));
    };
    // The payments an earlier attempt of unknown outcome wrote, when this
    // save changes them.
    const auto escritosDelIntento = [&]() -> const QList<int> & {
        // The result refers to data inside m_escritos, so the map must not change while `deshacer`
        // walks the list. It is altered only after Grabar returns.
        const auto escritos = m_escritos.constFind(grabacion.ClaveReanudada());
        if (escritos == m_escritos.constEnd())
            throw ErrorVardelia(QStringLiteral("No se grabó el cambio: la ventana ya no tiene los pagos que se "
                                               "grabaron cuando se perdió la conexión con el servidor. Ciérrela y "
                                               "vuelva a abrir el contrato."));
        return *escritos;
    };
    // What the key is recorded with: the header of the first payment
    // written (before a change, the first one that earlier attempt wrote).
    const auto huella = [&](qint64) {
        // `ids` fills up only while `escribir` runs, so an empty list means nothing new is written
        // yet and the earlier attempt's first payment is used.
        const int primero = ids.isEmpty() ? escritosDelIntento().value(0) : ids.value(0);
        QVariantList valores;
        QSqlQuery q = c.Ejecutar(QString("SELECT * FROM PagosAlquilerEnc WHERE idPago = :idPago%1")
                                     .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                                 m_ctx.ConEmpresa({{"idPago", primero}}));
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                valores << q.value(i);
        return GrabacionUnica::Huella(ContenidoDe(valores));
    };
    // The months generated again after an attempt of unknown outcome that
    // had been stored: the payments it wrote are taken back as their
    // deletion takes them (what each wrote beyond its header, then the
    // header), so that the months written now are each stored once.
    const auto deshacer = [&](qint64) {
        bloquearContrato();
        // Checks and deletions alternate, so a refusal on the second payment comes after the first
        // was already undone. Only the unconfirmed transaction takes that back.
        for (int idPago : escritosDelIntento()) {
            const QString motivo = MotivoParaNoModificarPago(c, m_ctx, idPago);
            if (!motivo.isEmpty())
                throw ErrorVardelia(QStringLiteral("No se grabó el cambio. ") + motivo);
            DeshacerPagoDeAlquiler(c, m_ctx, idPago);
            // The WHERE repeats the conditions a removable header must meet, so one that was
            // settled to the owner or closed in a cash is not matched.
            c.ModificarUna(QString("DELETE FROM PagosAlquilerEnc WHERE idPago = :idPago AND generado = 1 "
                                   "AND idPagoApropietario IS NULL AND idCierre IS NULL%1")
                               .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                           m_ctx.ConEmpresa({{"idPago", idPago}}), GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
        }
    };
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        bloquearContrato();
        // Counts any payment whose covered numbers overlap the range. For 3 to 5, a payment
        // covering 5 to 7 counts (5 <= 5 and 7 >= 3), while one covering 1 to 2 does not (2 < 3).
        const int repetidos = LeerEntero(
            c.Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :idAlquiler "
                      "AND nroPago <= :hasta AND " + SqlUltimoNroCubierto() + " >= :desde",
                      {{"idAlquiler", m_alquiler.idAlquiler}, {"desde", desde}, {"hasta", hasta}}),
            0);
        // Numbers and calendar months are tested separately, since a stored payment may share a
        // month with the range under a different number.
        if (repetidos > 0 || m_pagos.front()->ExistePagoDelMes(mes, anio, ultimo.month(), ultimo.year()))
            throw ErrorVardelia(
                QStringLiteral("El contrato ya tiene pagos registrados con esos números de pago o meses."));
        for (auto &dm : m_pagos) {
            Dataset &q = dm->qPagoEnc;
            // A header that is no longer being inserted or edited was published before, so it is
            // not stamped with audit data again.
            if (q.Estado() == EstadoDataset::Insertando || q.Estado() == EstadoDataset::Editando) {
                CompletarAuditoria(q, 'A', m_ctx.usuario.idUsuario, m_ctx.idEmpresa);
                q.Publicar();
            }
            q.AplicarActualizaciones(c);
            // The key is read only after the header has been applied, because the lines and the
            // expense marks are stored under it.
            const int idPago = LeerEntero(q.Valor("idPago"), 0);
            dm->GrabarDetalle(idPago);
            dm->MarcarGastosContratoPagados(idPago, LeerFecha(q.Valor("fecha")));
            ids << idPago;
        }
        // A change is recorded under the payment the earlier attempt named
        // (its payments were written anew); the print says what stands now.
        return destino.cambio ? destino.id : ids.value(0);
    };
    GrabacionUnica::Grabar(c, m_ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("PagosAlquilerEnc"),
                            .escribir = escribir,
                            .deshacer = deshacer,
                            .huella = huella});
    // This must come before the insert below, which would otherwise lose the entry of the present
    // save.
    if (!grabacion.CambioAplicado())
        m_escritos.clear(); // no earlier attempt of unknown outcome was stored
    if (grabacion.YaHecha()) {
        // Stored by the attempt whose confirmation was lost: its payments.
        QSqlQuery q = c.Ejecutar("SELECT P.idPago FROM PagosAlquilerEnc P INNER JOIN Alquileres A "
                                 "ON (A.idAlquiler = P.idAlquiler) WHERE P.idAlquiler = :idAlquiler "
                                 "AND A.idEmpresa = :idEmpresa AND P.nroPago BETWEEN :desde AND :hasta "
                                 "ORDER BY P.nroPago, P.idPago",
                                 {{"idAlquiler", m_alquiler.idAlquiler},
                                  {"idEmpresa", m_ctx.idEmpresa},
                                  {"desde", desde},
                                  {"hasta", hasta}});
        while (q.next())
            ids << q.value(0).toInt();
    } else {
        // Noted before the confirmation on purpose: if Confirmar fails with its outcome unknown,
        // the list is already here for the retry that resumes this key.
        m_escritos.insert(grabacion.Clave(), ids);
    }
    t.Confirmar();
    return ids;
}
