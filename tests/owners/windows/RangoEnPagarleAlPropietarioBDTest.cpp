// "Pagarle al Propietario" and the owner payment it opens show a payment of
// several months as the owner's side names it, on both engines: the rents'
// "Nro Pago" and "Período" and the pick list's numbers, months and years the
// later month first, the period the rents chosen fill in and the owner
// receipts the first month first, the receipt number the posting stores and
// prints; the tenant's side keeps naming it the first month first.
#include "owners/RangosYSusMeses.h"

#include "apoyo/ServiciosGrabados.h"
#include "collections/prints/ImpresionPagoInq.h"
#include "collections/prints/ReciboInquilino.h"
#include "collections/windows/PagosAlquiler.h"
#include "owners/prints/ImpresionPagoPropDoble.h"
#include "owners/prints/ImpresionPagoPropGenerico.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "plataforma/Reloj.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace {

class RangoEnPagarleAlPropietarioBD : public ConServiciosGrabados<BaseRangosBD>
{
protected:
    // A contract from September 1, 2026 of 100 000 a month, due on the
    // 10th, paid through the payment engine on the 5th of each month:
    // September to November one at a time, December and January in one
    // payment (4 ... 5), February to April in another (6 ... 8).
    void SetUp() override
    {
        ConServiciosGrabados<BaseRangosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The windows the payments console opens work on the program's
        // connection.
        FijarConexionPrincipal([this] { return &con(); });
        UsuarioActual.idGrupo = 1;
        SerieAgencia(1, 41);
        const CasoDeRango c{"", QDate(2026, 9, 1), 12, 0, false, "0", 0, 0, {}, 0, 4, 5, "", "", ""};
        contrato = ContratoDelCaso("RPP", c);
        for (int mes = 9; mes <= 11; ++mes) {
            const QDate fecha(2026, mes, 5);
            Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
            noviembre = CobrarUnMes(contrato, fecha);
        }
        Reloj::Fijar(QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
        diciembre = CobrarVariosMeses(contrato, 5, QDate(2026, 12, 5));
        Reloj::Fijar(QDateTime(QDate(2027, 2, 5), QTime(10, 0)));
        febrero = CobrarVariosMeses(contrato, 8, QDate(2027, 2, 5));
        Reloj::Fijar(QDateTime(QDate(2027, 5, 5), QTime(10, 0)));
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        FijarConexionPrincipal({});
        ConServiciosGrabados<BaseRangosBD>::TearDown();
    }

    void Responder(int r)
    {
        respuesta = r;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }

    // The pick list answers with the rows of payments `ids`.
    void ElegirPagos(const QList<int> &ids)
    {
        Modal::Enganchar("TFAlquileresNoPagosAprop", [ids](QDialog &d) {
            auto &lista = static_cast<TFAlquileresNoPagosAprop &>(d);
            QList<int> filas;
            for (int i = 0; i < lista.qAlquileres.CantidadFilas(); ++i)
                if (ids.contains(LeerEntero(lista.qAlquileres.Valor(i, "idPago"), 0)))
                    filas << i;
            lista.MarcarFilas(filas);
            lista.AAceptarExecute();
            return lista.result();
        });
    }

    // The period boxes as "Mes ... Mes de año ... año", and whether the range row shows.
    static std::string Periodo(const TFPagoAPropietarioABM &v)
    {
        std::string t = std::to_string(v.CBMes->currentIndex() + 1) + "/" + std::to_string(v.SEAnio->value());
        if (v.RangoVisible())
            t += " a " + std::to_string(v.CBMesHasta->currentIndex() + 1) + "/" +
                 std::to_string(v.SEAnioHasta->value());
        return t;
    }

    // The rents' "Nro Pago" and "Período", row by row.
    static std::string Rentas(TFPagoAPropietarioABM &v)
    {
        QStringList t;
        const Dataset &q = v.Datos().qAlquileres;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            t << LeerTexto(q.Valor(i, "NroPago")) + " | " + LeerTexto(q.Valor(i, "periodo"));
        return t.join("; ").toStdString();
    }

    // What the posting stored: its months and its receipt number.
    std::string Guardado(int idPago)
    {
        return con()
            .Escalar("SELECT CAST(mesPagado AS TEXT) || '/' || CAST(anioPagado AS TEXT) || COALESCE(' a ' || "
                     "CAST(mesPagadoHasta AS TEXT) || '/' || CAST(anioPagadoHasta AS TEXT), '') || ' ' || "
                     "numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p",
                     {{"p", idPago}})
            .toString()
            .toStdString();
    }

    int contrato = 0;
    int noviembre = 0, diciembre = 0, febrero = 0;
};

// From the payments console, each range: its rent's numbers and months the
// later month first; the period it presets (the first month first) and the
// number shown are what the posting stores.
TEST_F(RangoEnPagarleAlPropietarioBD, LaConsolaMuestraElRangoComoSeGuarda)
{
    struct Caso {
        int *idPago;
        const char *rentas, *periodo, *texto, *guardado;
    };
    const Caso casos[] = {
        {&diciembre, "5 ... 4 | Enero ... Diciembre de 2027 ... 2026", "12/2026 a 1/2027",
         "Diciembre ... Enero de 2026 ... 2027", "12/2026 a 1/2027 0001-00000042"},
        {&febrero, "8 ... 6 | Abril ... Febrero de 2027", "2/2027 a 4/2027", "Febrero ... Abril de 2027",
         "2/2027 a 4/2027 0001-00000043"},
    };
    Responder(ServicioMensajes::No);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        bool abierto = false;
        int idPagoProp = 0;
        std::string numero;
        Modal::Enganchar("TFPagoAPropietarioABM", [&](QDialog &d) {
            auto &v = static_cast<TFPagoAPropietarioABM &>(d);
            abierto = true;
            EXPECT_EQ(Rentas(v), c.rentas);
            EXPECT_EQ(Periodo(v), c.periodo);
            EXPECT_EQ(v.TextoPeriodo().toStdString(), c.texto);
            // The period is the tenant payment's: "Pagar Solo un mes" cannot drop its range.
            EXPECT_FALSE(v.BRango->isEnabled());
            v.ARango->trigger();
            EXPECT_EQ(Periodo(v), c.periodo);
            numero = v.LNroRecibo->text().toStdString();
            v.AAceptarExecute();
            idPagoProp = v.Datos().Encabezado().idPago;
            return d.result();
        });
        TFPagosAlquiler consola;
        consola.SetConexion(&con());
        consola.Inicializar(contrato);
        ASSERT_TRUE(consola.qPagos.Localizar("idPago", *c.idPago));
        consola.AplicarAcciones();
        consola.APagarAlPropietarioExecute();
        ASSERT_TRUE(abierto);
        ASSERT_GT(idPagoProp, 0);
        EXPECT_EQ(Guardado(idPagoProp), c.guardado);
        EXPECT_EQ(Guardado(idPagoProp), c.periodo + std::string(" ") + numero) << "the number shown is the one stored";
    }
}

// From the main menu, "Seleccionar Alquileres": the pick list names each
// payment's numbers, months and years the later month first ("8 ... 6",
// "Abril ... Febrero", a range across years "2027 ... 2026"); once rents are
// chosen the period shows their months, the first month of the earliest to
// the last month of the latest (December 2026 to January 2027 for the one
// range, November 2026 to April 2027 for November and the other range),
// which is what the posting stores.
TEST_F(RangoEnPagarleAlPropietarioBD, LosAlquileresElegidosLlenanElPeriodo)
{
    TPersona dueno(&con(), idEmpresa);
    dueno.Cargar(propietario);
    {
        TFAlquileresNoPagosAprop lista;
        lista.SetConexion(&con());
        lista.Inicializar(dueno, -1);
        QStringList filas;
        for (int id : {diciembre, febrero}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(lista.qAlquileres.Localizar("idPago", id));
            filas << LeerTexto(lista.qAlquileres.Valor("nrosPago")) + " | " +
                         LeerTexto(lista.qAlquileres.Valor("mesesPago")) + " | " +
                         LeerTexto(lista.qAlquileres.Valor("aniosPago"));
        }
        EXPECT_EQ(filas.join("; ").toStdString(),
                  "5 ... 4 | Enero ... Diciembre | 2027 ... 2026; 8 ... 6 | Abril ... Febrero | 2027");
    }

    struct Caso {
        const char *nombre;
        QList<int *> elegidos;
        const char *periodo;
    };
    const Caso casos[] = {
        {"diciembre y enero", {&diciembre}, "12/2026 a 1/2027"},
        {"noviembre y un rango", {&noviembre, &febrero}, "11/2026 a 4/2027"},
    };
    Responder(ServicioMensajes::No);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<int> ids;
        for (int *id : c.elegidos)
            ids << *id;
        TFPagoAPropietarioABM v;
        v.SetConexion(&con());
        v.Inicializar("A", 0);
        v.SetPropietario(propietario);
        ElegirPagos(ids);
        v.ASeleccionarAlquileresExecute();
        ASSERT_EQ(v.Datos().Alquileres().size(), ids.size());
        EXPECT_EQ(Periodo(v), c.periodo);
        const std::string numero = v.LNroRecibo->text().toStdString();
        v.AAceptarExecute();
        ASSERT_EQ(v.result(), QDialog::Accepted);
        EXPECT_EQ(Guardado(v.Datos().Encabezado().idPago), c.periodo + std::string(" ") + numero);
    }
}

// A settlement names the months of its rents the later month first, one
// range across years too ("Enero ... Diciembre de 2027 ... 2026"), while
// its own period reads the first month first.
TEST_F(RangoEnPagarleAlPropietarioBD, LaLiquidacionNombraSusRentasDelUltimoMesAlPrimero)
{
    TFLiquidacionPropABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    v.SetPeriodo({12, 2026, 4, 2027});
    v.SeleccionarAlquileres(diciembre);
    v.SeleccionarAlquileres(febrero);
    QStringList periodos;
    for (int i = 0; i < v.qAlquileres.CantidadFilas(); ++i)
        periodos << LeerTexto(v.qAlquileres.Valor(i, "periodo"));
    periodos.sort();
    EXPECT_EQ(periodos.join("; ").toStdString(), "Abril ... Febrero de 2027; Enero ... Diciembre de 2027 ... 2026");
    EXPECT_EQ(TextoPeriodo(v.Periodo()).toStdString(), "Diciembre ... Abril de 2026 ... 2027");
}

// An owner payment of both ranges: its receipts name each range the first
// month first and its instalment by its first number ("[ pago 4 / 12 ]"),
// in the generic layout and in the double ones; its detail names the
// rents the later month first, also when an earlier version stored their
// period the other way round. The tenant's side names the same range the
// first month first: its receipt's period and "Pago:".
TEST_F(RangoEnPagarleAlPropietarioBD, LosRecibosYElDetalleDelPago)
{
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({diciembre, febrero});
    const int idPago = dm.Asentar(Asiento(), UnaClave());
    ASSERT_GT(idPago, 0);

    const QStringList esperados = {"Diciembre ... Enero 2026 ... 2027 [ pago 4 / 12 ] ",
                                   "Febrero ... Abril 2027 [ pago 6 / 12 ] "};
    const auto periodos = [](const QList<FilaReciboPropietario> &filas) {
        QStringList t;
        for (const FilaReciboPropietario &f : filas)
            if (f.periodo.contains("[ pago"))
                t << f.periodo;
        t.sort();
        return t;
    };
    TFImpresionPagoPropGenerico generico;
    generico.CargarPago(idPago, false, &con());
    EXPECT_EQ(periodos(generico.Filas()), esperados);
    DatosImpresionReciboPropietario d;
    d.idPago = idPago;
    TFImpresionPagoPropDoble doble(VarianteReciboDoble::GenericoDoble);
    doble.Llenar(d, &con());
    EXPECT_EQ(periodos(doble.Filas()), esperados);

    // Stored by the version that named them the first month first.
    con().Modificar("UPDATE RentasPagoPropietario SET periodo = 'Diciembre ... Enero de 2026 ... 2027' "
                    "WHERE idPagoAlquiler = :p",
                    {{"p", diciembre}});
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("D", idPago);
    QStringList rentas = QString::fromStdString(Rentas(v)).split("; ");
    rentas.sort();
    EXPECT_EQ(rentas.join("; ").toStdString(),
              "5 ... 4 | Enero ... Diciembre de 2027 ... 2026; 8 ... 6 | Abril ... Febrero de 2027");

    const TParametros parametros = ParametrosEmpresa;
    ParametrosEmpresa.idFormatoImpPagoInq = 10;
    OpcionesReciboInquilino o;
    o.idPago = diciembre;
    auto recibo = ArmarReciboInquilino(con(), o);
    ParametrosEmpresa = parametros;
    EXPECT_EQ(recibo->Texto("QRperiodo").toStdString(), "Diciembre ... Enero de 2026 ... 2027");
    EXPECT_EQ(recibo->Texto("QRLPago").toStdString(), "4 ... 5 / 12");
}

// The receipt number shown after a posting whose confirmation was lost:
// that posting had been stored, and the change of the collecting entity
// (one that numbers from the agency's series) posted since keeps its
// number. The number shown stays the one that posting took, whichever
// entity of that series is chosen, and is the one stored and printed.
TEST_F(RangoEnPagarleAlPropietarioBD, ElNumeroMostradoEsElQueSeGuardaTrasUnaRespuestaPerdida)
{
    const int entidad = con()
                            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, idEmpresa) VALUES ('Cobranzas Sur', "
                                     ":e) RETURNING idRecaudadora",
                                     {{"e", idEmpresa}})
                            .toInt();
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    ElegirPagos({diciembre});
    v.ASeleccionarAlquileresExecute();
    EXPECT_EQ(v.LNroRecibo->text(), "0001-00000042");

    Responder(ServicioMensajes::No);
    con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar()) << "the server stores it";
        return false;
    });
    v.AAceptarExecute();
    ASSERT_NE(v.result(), QDialog::Accepted);
    ASSERT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 1);
    EXPECT_EQ(v.LNroRecibo->text(), "0001-00000042");

    for (const QString &nombre : {QStringLiteral("Cobranzas Sur"), QString(), QStringLiteral("Cobranzas Sur")}) {
        SCOPED_TRACE(nombre.toStdString());
        v.CBRecaudadora->setCurrentIndex(v.CBRecaudadora->findText(nombre));
        EXPECT_EQ(v.LNroRecibo->text(), "0001-00000042");
    }
    v.AAceptarExecute();
    ASSERT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 1);
    EXPECT_EQ(con()
                  .Escalar("SELECT numRecibo || ' ' || CAST(idRecaudadora AS TEXT) FROM PagosAlquilerPropEnc")
                  .toString(),
              QStringLiteral("0001-00000042 %1").arg(entidad));
    EXPECT_EQ(v.LNroRecibo->text(), "0001-00000042");
}

} // namespace
