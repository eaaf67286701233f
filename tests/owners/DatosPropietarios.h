#pragma once
// Rows the tests of owner payments build on: an owner with contracts and
// collected tenant payments, the owner receipt series, collecting entities.
#include "collections/DatosDeCobro.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "owners/engine/DMPagoAPropietario.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <functional>
#include <list>

// A key made before a posting's first attempt, as the windows make it.
inline GrabacionUnica ClaveDeGrabacion()
{
    GrabacionUnica g;
    g.Preparar(QString());
    return g;
}

class BasePropietariosBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        propietario = Persona("Dueño Pérez");
    }

    // The agency as the windows read it (EmpresaActual); returned for the
    // settings a test adds.
    std::shared_ptr<TEmpresa> AgenciaActual()
    {
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        EmpresaActual = empresa;
        return empresa;
    }

    // A contract `dc` of the owner on a new property coded `codigo`, whose
    // rental operation asks the contract's rent and billable cap.
    int ContratoEnInmuebleNuevo(const QString &codigo, const DatosContrato &dc)
    {
        DatosInmueble di;
        di.codigo = codigo;
        di.direccion = "Calle " + codigo;
        const int inm = Inmueble(propietario, di);
        OperacionAlquiler(inm, dc.monto, dc.tope);
        return Contrato(inm, Persona("Inquilino " + codigo), dc);
    }

    // A contract of the owner on a new property with a rent of `monto`.
    int ContratoDe(const QString &codigo, const char *monto = "1000", bool garantizado = false,
                   const char *tope = "0")
    {
        DatosContrato dc;
        dc.monto = monto;
        dc.tope = tope;
        dc.fecha = QDate(2024, 1, 1);
        dc.fechaPrimerVto = QDate(2024, 1, 10);
        const int id = ContratoEnInmuebleNuevo(codigo, dc);
        if (garantizado)
            con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = 1 WHERE idAlquiler = :a", {{"a", id}});
        return id;
    }

    // A collected payment of month `mes` of 2024 (contract month `mes`).
    int Cobrado(int idAlquiler, int mes, const char *total = "1000")
    {
        DatosPago d;
        d.nroPago = mes;
        d.mes = mes;
        d.fecha = QDate(2024, mes, 10);
        d.fechaProxVto = QDate(2024, mes, 10).addMonths(1);
        d.total = total;
        d.aCuenta = total;
        const int id = PagoCompleto(idAlquiler, d);
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquilerConDesctos = montoAlquiler, porcComisionInmo = :c, "
                        "porcComisionFacturable = :cf, ajusteComision = 0 WHERE idPago = :p",
                        {{"c", Dinero("5")}, {"cf", Dinero("2.5")}, {"p", id}});
        return id;
    }

    // The terms of a contract of the examples beside DatosContrato's (whose
    // rent and billable cap the property's rental operation takes too): the
    // commission and billable commission, guaranteed or not, a step of the
    // rent over payments `escalonDesde` to `escalonHasta` (0: none) by
    // `aumento` with its billable cap, and a fixed expense a month handed to
    // the owner with the rent (a kind other than F, H, B and A; nullptr:
    // none).
    struct TerminosDeContrato {
        DatosContrato contrato;
        const char *comision = "5";
        const char *comisionFacturable = "5";
        bool garantizado = false;
        int escalonDesde = 0, escalonHasta = 0;
        const char *aumento = "0";
        const char *topeEscalon = "0";
        const char *gastoDeAdministracion = nullptr;
    };

    // A contract of the owner on a new property with those terms.
    int ContratoConTerminos(const QString &codigo, const TerminosDeContrato &t)
    {
        const int a = ContratoEnInmuebleNuevo(codigo, t.contrato);
        con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = :g, porcComisionInmo = :c, "
                        "porcComisionFacturable = :cf, ajusteComision = 0 WHERE idAlquiler = :a",
                        {{"g", t.garantizado ? 1 : 0},
                         {"c", Dinero(t.comision)},
                         {"cf", Dinero(t.comisionFacturable)},
                         {"a", a}});
        if (t.escalonDesde > 0)
            Ajuste(a, t.escalonDesde, t.escalonHasta, t.aumento, t.topeEscalon);
        if (t.gastoDeAdministracion) {
            DatosGastoFijo gasto;
            gasto.descripcion = "Gastos de administración";
            gasto.monto = t.gastoDeAdministracion;
            gasto.idGenerico = GastoGenericoTrasladable();
            gasto.entrega = 0;
            gasto.traslada = 1;
            GastoFijo(a, gasto);
        }
        return a;
    }

    // A guaranteed contract of the owner from May 16, 2026, rent 100 000 due
    // on the 20th, a step to 120 000 from payment 4, commission 6 %,
    // billable 5 %, billable cap 90 000 and 110 000 from the step, a fixed
    // expense of 15 000 a month handed to the owner with the rent (a kind
    // other than F, H, B and A) and a contract expense of 8 000 in payment 4.
    int ContratoConEscalon(const QString &codigo)
    {
        const int a = ContratoConTerminos(codigo, {.contrato = {.fecha = QDate(2026, 5, 16),
                                                                .fechaPrimerVto = QDate(2026, 6, 20),
                                                                .diaVto = 20,
                                                                .monto = "100000",
                                                                .tope = "90000"},
                                                   .comision = "6",
                                                   .garantizado = true,
                                                   .escalonDesde = 4,
                                                   .escalonHasta = 25,
                                                   .aumento = "20000",
                                                   .topeEscalon = "110000",
                                                   .gastoDeAdministracion = "15000"});
        GastoDeContrato(a, "Sellado", "8000", 4);
        return a;
    }

    int GastoGenericoTrasladable()
    {
        return con()
            .Escalar("SELECT MIN(idGastoFijoGenerico) FROM GastosFijosGenericos WHERE codigo NOT IN "
                     "('F', 'H', 'B', 'A')")
            .toInt();
    }

    // Payment nroPago (calendar month `mes` of 2026) of ContratoConEscalon
    // paid in full: the rent (120 000 from the step), the fixed expense and,
    // in payment 4, the contract expense, which the agency keeps.
    int CobradoConEscalon(int idAlquiler, int nroPago, int mes)
    {
        const bool escalon = nroPago >= 4;
        DatosPago d;
        d.nroPago = nroPago;
        d.mes = mes;
        d.anio = 2026;
        d.fecha = QDate(2026, mes, 15);
        d.fechaProxVto = QDate(2026, mes, 20).addMonths(1);
        d.total = d.aCuenta = nroPago == 4 ? "143000" : escalon ? "135000" : "115000";
        const int id = PagoCompleto(idAlquiler, d);
        const char *alquiler = escalon ? "120000" : "100000";
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquiler = :m, montoAlquilerConDesctos = :m, "
                        "porcComisionInmo = :c, porcComisionFacturable = :cf, ajusteComision = 0, "
                        "topeFacturable = :t WHERE idPago = :p",
                        {{"m", Dinero(alquiler)}, {"c", Dinero("6")}, {"cf", Dinero("5")},
                         {"t", Dinero(escalon ? "110000" : "90000")}, {"p", id}});
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                        "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) "
                        "VALUES (:p, 'Gastos de administración', :m, :g, 0, 1, 0)",
                        {{"p", id}, {"m", Dinero("15000")}, {"g", GastoGenericoTrasladable()}});
        if (nroPago == 4)
            con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto) "
                            "VALUES (:p, 'Sellado', :m)",
                            {{"p", id}, {"m", Dinero("8000")}});
        return id;
    }

    void SerieAgencia(QVariant sucursal, QVariant ultimo)
    {
        con().Modificar("UPDATE Parametros SET NumSucursalProp = :s, NumReciboProp = :n WHERE idEmpresa = :e",
                        {{"s", sucursal}, {"n", ultimo}, {"e", idEmpresa}});
    }

    int Entidad(QVariant sucursal, QVariant ultimo)
    {
        return con()
            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, NumSucursalProp, NumReciboProp, idEmpresa) "
                     "VALUES ('Cobranzas Sur', :s, :n, :e) RETURNING idRecaudadora",
                     {{"s", sucursal}, {"n", ultimo}, {"e", idEmpresa}})
            .toInt();
    }

    // The month the agency guarantees, composed by the tenant payment engine
    // the way the entry's guaranteed mode does.
    PagoInquilino CopiaGarantizada(int idAlquiler)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        dm.SetModo('A');
        dm.SetCobraMora(false);
        dm.AbrirEncabezado(0);
        dm.AbrirDetalle(0);
        dm.PrepararRegistro('A', dm.qPagoEnc);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 7, 5));
        TFDMPagoAlquiler::DatosPagoGarantizado d;
        d.idAlquiler = idAlquiler;
        d.nroPago = p.nroPagoActual;
        d.total = p.total;
        d.mesPagado = p.mes;
        d.anioPagado = p.anio;
        d.fecha = p.fechaPago;
        d.fechaProxVto = p.fechaProxVto;
        dm.ArmarPagoGarantizado(d);
        dm.CopiarDetalleAGarantizado();
        return PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet);
    }

    QVariant Valor(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p); }

    // `asentar` under `g`, prepared for `contenido` as a window prepares it,
    // with the answer to its COMMIT lost once the server wrote it: the key
    // is left uncertain, as the window's step leaves it.
    void AsentarSinRespuesta(GrabacionUnica &g, const QString &contenido,
                             const std::function<void(GrabacionUnica &)> &asentar)
    {
        g.Preparar(contenido);
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar()) << "the server stores it";
            return false;
        });
        try {
            asentar(g);
            ADD_FAILURE() << "the answer was not lost";
        } catch (const std::exception &e) {
            g.NotarFallo(e);
        }
        EXPECT_TRUE(g.Incierta());
    }

    // A new key for one posting (kept until the test ends).
    GrabacionUnica &Clave()
    {
        clavesDeGrabacion.push_back(ClaveDeGrabacion());
        return clavesDeGrabacion.back();
    }

    TDMPagoAPropietario::DatosAsiento Asiento(int mes = 0)
    {
        TDMPagoAPropietario::DatosAsiento d;
        d.fecha = QDate(2024, 7, 5);
        d.mes = mes;
        d.anio = mes ? 2024 : 0;
        d.idPropietario = propietario;
        d.idCondIVA = "RI";
        return d;
    }

    int propietario = 0;
    std::list<GrabacionUnica> clavesDeGrabacion;
};
