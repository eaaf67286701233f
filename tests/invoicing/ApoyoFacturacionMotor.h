#pragma once
// The fixture of the invoicing tests, without windows: the template agency as
// a registered VAT payer ("RI"), a user of group 1 and helpers for points of
// sale and vouchers, over any database fixture `Base` (BaseProyectoBD for
// the engine tests, the same with recorded UI services for the window tests).
#include "apoyo/ClaveDeGrabacion.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <memory>

template <class Base>
class FacturacionDePrueba : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        UsuarioActual.idGrupo = 1;
        Agencia(QStringLiteral("RI"));
    }

    void Agencia(const QString &condicion)
    {
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = this->idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->idCondIva = condicion;
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
    }

    // A point of sale of the current agency, every counter at `contador`.
    int Sucursal(int nro, bool facturaE = false, bool produccion = false, int contador = 1,
                 const QString &descripcion = QStringLiteral("Central"))
    {
        return this->con()
            .Escalar("INSERT INTO Sucursales (NroPuntoVenta, Descripcion, ProxNroFacA, ProxNroFacB, ProxNroFacC,"
                     " ProxNroNCA, ProxNroNCB, ProxNroNCC, ProxNroNDA, ProxNroNDB, ProxNroNDC, ProxNroRecA,"
                     " ProxNroRecB, ProxNroRecC, ProxNroPresup, FacturaE, CUITSuc, EnProduccion, idEmpresa, estado)"
                     " VALUES (:n, :d, :c, :c, :c, :c, :c, :c, :c, :c, :c, :c, :c, :c, :c, :fe, '30-71234567-1', :p,"
                     " :e, 'A') RETURNING idSucursal",
                     {{"n", nro}, {"d", descripcion}, {"c", contador}, {"fe", facturaE ? 1 : 0},
                      {"p", produccion ? 1 : 0}, {"e", this->idEmpresa}})
            .toInt();
    }

    qint64 Contador(int idSucursal, const QString &columna)
    {
        return this->con()
            .Escalar(QString("SELECT %1 FROM Sucursales WHERE idSucursal = :s").arg(columna), {{"s", idSucursal}})
            .toLongLong();
    }

    // A client person with that CUIT and VAT condition.
    TPersona Cliente(const QString &cuit, const QString &condicion = QStringLiteral("RI"),
                     const QString &nombre = QStringLiteral("Juan Inquilino"))
    {
        const int id = this->con()
                           .Escalar("INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, Direccion, Telefonos,"
                                    " idCondIva, CUIT, DNI, idEmpresa) VALUES (:n, 1, 1, 73, 'Calle 7 1234',"
                                    " '4444-5555', :c, :cuit, '20.123.456', :e) RETURNING idPersona",
                                    {{"n", nombre}, {"c", condicion}, {"cuit", cuit}, {"e", this->idEmpresa}})
                           .toInt();
        TPersona p(&this->con(), this->idEmpresa);
        p.Cargar(id);
        return p;
    }

    // A header ready to store on the point of sale (final consumer, letter B),
    // dated today (the authority takes a voucher within five days of the day
    // it is sent).
    TDatosEncFac Encabezado(int idSucursal, const QString &tipo = QStringLiteral("FA"),
                            const QString &letra = QStringLiteral("B"))
    {
        TDatosEncFac e;
        e.idSucursal = idSucursal;
        e.tipo = tipo;
        e.letra = letra;
        e.fecha = Reloj::Hoy();
        e.nombreCliente = QStringLiteral("CONSUMIDOR FINAL");
        e.idCondIvaCliente = QStringLiteral("CF");
        e.cuitCliente = Facturacion::CuitConsumidorFinal();
        return e;
    }

    static QList<TItemFactura> Lineas(const char *precio = "121", const char *iva = "21", int cantidad = 1)
    {
        return {Facturacion::CalcularItem(QStringLiteral("001"), QStringLiteral("Honorarios"), cantidad,
                                          Importe::DesdeTexto(QLatin1String(precio)),
                                          Importe::DesdeTexto(QLatin1String(iva)), QStringLiteral("A"))};
    }

    // The lines as a voucher of that letter shows them: the unit price is
    // the net on letter A, the price with VAT on any other letter.
    static QList<TItemFactura> ComoLetra(QList<TItemFactura> lineas, const QString &letra)
    {
        for (TItemFactura &l : lineas)
            l.PcioUnit = letra.trimmed().toUpper() == QLatin1String("A") ? l.netoUnit : l.PcioConIVA;
        return lineas;
    }

    // The header with the totals computed from the lines.
    static TDatosEncFac ConTotales(TDatosEncFac e, const QList<TItemFactura> &lineas)
    {
        const Facturacion::TotalesFactura t = Facturacion::CalcularTotales(lineas, e.porcDesc, false);
        e.neto = t.neto;
        e.iva = t.iva;
        e.neto2 = t.neto2;
        e.iva2 = t.iva2;
        e.exento = t.exento;
        e.total = t.total;
        return e;
    }

    // Stores a voucher with totals computed from the lines, shown as its
    // letter shows them.
    TDatosEncFac Grabar(TDatosEncFac e, const QList<TItemFactura> &lineas)
    {
        const QList<TItemFactura> mostradas = ComoLetra(lineas, e.letra);
        e = ConTotales(e, mostradas);
        Facturacion::GrabarComprobante(this->con(), ContextoDeTrabajo::Actual(), e, mostradas, UnaClave());
        return e;
    }

    int ContarFacturas() { return this->con().Escalar("SELECT COUNT(*) FROM FacturasEnc").toInt(); }
};

using BaseFacturacionMotor = FacturacionDePrueba<BaseProyectoBD>;
