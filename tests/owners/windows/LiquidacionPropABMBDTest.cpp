// The settlement editor offscreen: a new settlement from owner to posting,
// with an extra item and a manual expense; the stored one read-only; the
// summary print.
#include "apoyo/ChoquesInforme.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "owners/windows/DeduccionesFacturaABM.h"
#include "owners/prints/ImpresionLiquidacion.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/LiquidacionesPropietarios.h"
#include "properties/windows/BuscarPersona.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/VistaPrevia.h"
#include "owners/interface/RegistroPropietarios.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QComboBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class LiquidacionPropABMBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AgenciaActual();
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
        SerieAgencia(1, 41);
    }
    void Responder(int r)
    {
        respuesta = r;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }
    QStringList Textos() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            t << m.texto;
        return t;
    }
    static void Linea(const QString &descripcion, const char *monto)
    {
        Modal::Enganchar("TFGastoDeAlquilerABM", [=](QDialog &d) {
            auto &g = static_cast<TFGastoDeAlquilerABM &>(d);
            g.SetDescripcion(descripcion);
            g.SetMonto(I(monto));
            g.AAceptarExecute();
            return g.result();
        });
    }
};

// A settlement generated and not posted ("Asentar Liquidación" is its
// saving button) is not lost to Esc or "Cancelar": No keeps it, Yes closes
// the editor and nothing is stored.
TEST_F(LiquidacionPropABMBD, SalirSinAsentarPreguntaAntesDeDescartar)
{
    const int a = ContratoDe("A1");
    const int p3 = Cobrado(a, 3);
    for (const bool conEsc : {true, false}) {
        SCOPED_TRACE(conEsc ? "Esc" : "Cancelar");
        TFLiquidacionPropABM v;
        v.SetConexion(&con());
        v.Inicializar("A", 0);
        v.show();
        QApplication::setActiveWindow(&v);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        v.SetPropietario(propietario);
        v.SetPeriodo({3, 2024, 0, 0});
        v.SeleccionarAlquileres(p3);
        ASSERT_TRUE(v.GenerarLiquidacion());
        auto salir = [&] {
            if (conEsc)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Escape);
            else
                QTest::mouseClick(v.TB_Cancelar, Qt::LeftButton, Qt::NoModifier, v.TB_Cancelar->rect().center());
        };
        mensajes.clear();
        Responder(ServicioMensajes::No);
        salir();
        EXPECT_EQ(Textos(), QStringList{TFFormBase::TextoDescartarCambios});
        EXPECT_TRUE(v.isVisible());
        Responder(ServicioMensajes::Si);
        salir();
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(Textos().count(TFFormBase::TextoDescartarCambios), 2);
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 0);
}

// "Nueva liquidación" before "Generar Liquidación": Esc and "Cancelar" close
// at once while the user did nothing, and ask once an owner was picked with
// "Buscar" or a date typed; No keeps the window with what was done.
TEST_F(LiquidacionPropABMBD, NuevaLiquidacionPreguntaAntesDeGenerar)
{
    Modal::Enganchar("TFBuscarPersona", [this](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarPersona &>(d);
        b.SetConexion(&con());
        return int(b.BuscarPorId(propietario, QStringLiteral("ALL")) ? QDialog::Accepted : QDialog::Rejected);
    });
    enum class Hecho { Nada, Propietario, Fecha };
    for (const Hecho hecho : {Hecho::Nada, Hecho::Propietario, Hecho::Fecha}) {
        for (const bool conEsc : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(int(hecho)).arg(conEsc ? "Esc" : "Cancelar").toStdString());
            TFLiquidacionPropABM v;
            v.SetConexion(&con());
            v.Inicializar("A", 0);
            v.show();
            QApplication::setActiveWindow(&v);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
            if (hecho == Hecho::Propietario) {
                QTest::mouseClick(v.BBuscar, Qt::LeftButton);
                ASSERT_EQ(v.LCodigo->text(), QString::number(propietario));
            } else if (hecho == Hecho::Fecha) {
                v.DTPFecha->setFocus(Qt::MouseFocusReason);
                QTest::keyClicks(v.DTPFecha, "01072024");
                QTest::keyClick(v.DTPFecha, Qt::Key_Tab);
                ASSERT_EQ(v.DTPFecha->date(), QDate(2024, 7, 1));
            }
            auto salir = [&] {
                if (conEsc)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Escape);
                else
                    QTest::mouseClick(v.TB_Cancelar, Qt::LeftButton, Qt::NoModifier, v.TB_Cancelar->rect().center());
            };
            mensajes.clear();
            Responder(ServicioMensajes::No);
            salir();
            if (hecho == Hecho::Nada) {
                EXPECT_TRUE(Textos().isEmpty()) << Textos().join('|').toStdString();
                EXPECT_FALSE(v.isVisible());
                continue;
            }
            EXPECT_EQ(Textos(), QStringList{TFFormBase::TextoDescartarCambios});
            ASSERT_TRUE(v.isVisible());
            if (hecho == Hecho::Propietario)
                EXPECT_EQ(v.LCodigo->text(), QString::number(propietario));
            Responder(ServicioMensajes::Si);
            salir();
            EXPECT_FALSE(v.isVisible());
        }
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 0);
}

TEST_F(LiquidacionPropABMBD, NuevaLiquidacionHastaAsentarYDetalle)
{
    const int a = ContratoDe("A1");
    const int p3 = Cobrado(a, 3), p4 = Cobrado(a, 4);

    TFLiquidacionPropABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    EXPECT_EQ(v.Panel3->text(), "Nueva liquidación ");
    EXPECT_FALSE(v.AAsentarLiquidacion->isVisible());

    // No rents yet: the message, and the window stays composing.
    v.ASeleccionarAlquileresExecute();
    EXPECT_TRUE(Textos().contains("Debe seleccionar el propietario."));
    v.SetPropietario(propietario);
    EXPECT_FALSE(v.GenerarLiquidacion());
    EXPECT_TRUE(Textos().contains("Debe seleccionar los alquileres pagos que desea liquidarle al propietario."));

    v.SetPeriodo({3, 2024, 4, 2024});
    v.SeleccionarAlquileres(p3);
    v.SeleccionarAlquileres(p4);
    v.SeleccionarAlquileres(p4);
    EXPECT_EQ(v.qAlquileres.CantidadFilas(), 2);
    ASSERT_TRUE(v.GenerarLiquidacion());
    EXPECT_FALSE(v.BGenerar->isVisibleTo(&v));
    EXPECT_FALSE(v.CBMes->isEnabled());
    EXPECT_EQ(v.LTotal->text(), "1.900,00");

    // An extra item of invoice 1 (through the income question) and a manual expense.
    Responder(ServicioMensajes::Si);
    Modal::Enganchar("TFDeduccionesFacturaABM", [](QDialog &d) {
        auto &x = static_cast<TFDeduccionesFacturaABM &>(d);
        Linea("Arreglo de canilla", "-50");
        x.AAgregarExecute();
        EXPECT_EQ(x.qItems.CantidadFilas(), 1);
        x.reject();
        return int(QDialog::Rejected);
    });
    v.qIngresos.Primero();
    v.AAgregarIngresoExecute();
    EXPECT_EQ(v.qIngresos.Valor("monto").value<Importe>(), I("1950"));
    Responder(ServicioMensajes::No);
    Linea("Gastos bancarios", "10");
    v.AAgregarEgresoExecute();
    EXPECT_EQ(v.LTotal->text(), "1.840,00");

    // The invoice income cannot be removed.
    Responder(ServicioMensajes::Si);
    v.qIngresos.Primero();
    v.AEliminarIngresoExecute();
    EXPECT_TRUE(Textos().contains("No puede eliminar una factura."));

    v.SetPreguntarImprimir(false);
    v.AAsentarLiquidacionExecute();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    const int id = v.GetIdLiquidacion();
    ASSERT_GT(id, 0);
    EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}),
              I("1840"));
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toString(),
              "0001-00000042");

    TFLiquidacionPropABM d;
    d.SetConexion(&con());
    d.Inicializar("D", id);
    EXPECT_EQ(d.Panel3->text(), "Detalle de la liquidación");
    EXPECT_EQ(d.LTotal->text(), "1.840,00");
    EXPECT_EQ(d.PCPaginas->indexOf(d.TSAlquileres), -1);
    EXPECT_FALSE(d.BAgregarIngreso->isVisibleTo(&d));
    EXPECT_TRUE(d.PHasta->isVisibleTo(&d));
    EXPECT_EQ(d.CBMesHasta->currentIndex(), 3);
    EXPECT_EQ(d.qEgresos.CantidadFilas(), 2);
}

// A month the agency guarantees, added without windows beside a collected
// one: refused for a month already paid, shown in the invoice's preview
// before posting, stored unpaid by the posting; the stored invoice previews
// its owner receipt.
TEST_F(LiquidacionPropABMBD, MesGarantizadoEFacturaVistaPrevia)
{
    const int a = ContratoDe("G1", "1000", true);
    const int p3 = Cobrado(a, 3);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(a);

    TFLiquidacionPropABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    v.SetPeriodo({3, 2024, 4, 2024});
    v.SeleccionarAlquileres(p3);
    EXPECT_FALSE(v.AgregarPagoGarantizadoPendiente(alquiler, 3, 3, 2024));
    EXPECT_TRUE(Textos().contains("- Está intentando asentar un mes que ya fue previamente generado, por favor "
                                  "verifique el historial de pagos del contrato."));
    ASSERT_TRUE(v.AgregarPagoGarantizadoPendiente(alquiler, 4, 4, 2024));
    EXPECT_EQ(v.qAlquileres.CantidadFilas(), 2);
    EXPECT_FALSE(v.BBuscar->isEnabled());

    // Through the button: the question, the contract, the payment entry in
    // guaranteed mode proposing the month after the stored payments (April
    // again), refused because it is already in this settlement.
    Responder(ServicioMensajes::Si);
    Modal::Enganchar("TFAlquileresDePropietario", [](QDialog &d) {
        auto &c = static_cast<TFAlquileresDePropietario &>(d);
        c.AAceptarExecute();
        return c.result();
    });
    QString titulo;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &e = static_cast<TFDialogoBaseMDI &>(d);
        titulo = e.Panel3->text();
        e.AAceptarExecute();
        return e.result();
    });
    v.AGarantizadoExecute();
    Modal::Desenganchar("TFAlquileresDePropietario");
    Modal::Desenganchar("TFPagoAlquilerABM");
    EXPECT_EQ(titulo, "Detalle de lo que debería pagar el inquilino");
    EXPECT_EQ(v.qAlquileres.CantidadFilas(), 2);
    EXPECT_TRUE(Textos().join('|').contains("ya está en este pago al propietario")) << Textos().join('|').toStdString();
    ASSERT_TRUE(v.GenerarLiquidacion());
    // Two months of 1000: the collected one less its 5% commission, the
    // guaranteed one less the contract's 15%.
    EXPECT_EQ(v.TotalACobrar(), I("1800"));

    int rentasVistas = -1;
    QString modo;
    Modal::Enganchar("TFPagoAPropietarioABM", [&](QDialog &d) {
        auto &f = static_cast<TFPagoAPropietarioABM &>(d);
        modo = f.Modo();
        rentasVistas = int(f.Datos().Alquileres().size());
        return int(QDialog::Rejected);
    });
    v.qIngresos.Primero();
    v.AVerDetalleFacturaExecute();
    Modal::Desenganchar("TFPagoAPropietarioABM");
    EXPECT_EQ(modo, "F");
    EXPECT_EQ(rentasVistas, 2);

    v.SetPreguntarImprimir(false);
    v.AAsentarLiquidacionExecute();
    const int id = v.GetIdLiquidacion();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 4 AND pagado = 0 "
                    "AND idPagoApropietario IS NOT NULL",
                    {{"a", a}})
                  .toInt(),
              1);

    TFLiquidacionPropABM d;
    d.SetConexion(&con());
    d.Inicializar("D", id);
    EXPECT_TRUE(d.AVistaPreviaFactura->isVisible());
    PaginasInforme paginas;
    Modal::Enganchar("VistaPrevia", [&](QDialog &x) {
        paginas = static_cast<VistaPrevia &>(x).Paginas();
        return int(QDialog::Rejected);
    });
    d.qIngresos.Primero();
    d.AVistaPreviaFacturaExecute();
    Modal::Desenganchar("VistaPrevia");
    ASSERT_FALSE(paginas.empty());
    EXPECT_TRUE(paginas[0].Textos().contains("Dueño Pérez"));

    // The invoice's owner payment shows what it stores: the invoiced rents
    // and the fees the settlement withheld from them, the commission of 50
    // of the collected month and 150 of the guaranteed one, so it hands
    // over what the settlement pays; the billable fees (25 and 100 + 25)
    // stay stored for the fee invoice.
    TFPagoAPropietarioABM pago;
    pago.SetConexion(&con());
    pago.Inicializar("D", Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt());
    EXPECT_EQ(pago.LTotal->text(), "2.000,00");
    EXPECT_EQ(pago.FEHonorarios->GetImporte(), I("200"));
    EXPECT_EQ(pago.LPagar->text(), "1.800,00");
    EXPECT_EQ(pago.Datos().Encabezado().honorariosInmo, I("150"));
}

// A settlement of payments 2 to 4 and the guaranteed month 5 of the
// contract with a rent step and the billable cap, for a property type that
// applies the cap and one that does not: the editor's "Importe a facturar"
// per rent, and the invoice's figures (hand figures in the engine's test of
// the same settlement) are the same in the preview before posting, in the
// stored owner payment, in its detail window and on its printed receipt,
// whose rows add up to the printed total. The fees shown are those the
// settlement withholds (its fee row: the commission with the VAT of the
// billable fees); the billable fees stay stored for the fee invoice. For
// the type that does not apply the cap the stored invoice is 460 000 and
// the 4 x 10 000 above the caps, paid by the settlement with it, are in
// what the owner payment shows and prints: 500 000 - 31 020 = 468 980,
// what the settlement pays.
TEST_F(LiquidacionPropABMBD, LaFacturaMuestraGuardaEImprimeLasMismasCifras)
{
    Reloj::Fijar(QDateTime(QDate(2026, 10, 5), QTime(10, 0)));
    EmpresaActual->facturaIva = true;
    EmpresaActual->porcIva = I("21");
    const int formatoAntes = ParametrosEmpresa.idFormatoImpPagoProp;
    const std::shared_ptr<void> restaurar(nullptr,
                                          [formatoAntes](void *) { ParametrosEmpresa.idFormatoImpPagoProp = formatoAntes; });
    struct Caso {
        bool aplica;
        QStringList facturar;
        const char *factura, *total, *honorarios, *pagar, *facturables;
    } casos[] = {
        {true, {"115.000,00", "115.000,00", "135.000,00", "135.000,00"}, "500.000,00", "500.000,00", "30.600,00",
         "469.400,00", "24.200,00"},
        {false, {"105.000,00", "105.000,00", "125.000,00", "125.000,00"}, "460.000,00", "500.000,00", "31.020,00",
         "468.980,00", "26.620,00"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aplica ? "el tipo aplica el tope" : "el tipo no aplica el tope");
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :a WHERE idEmpresa = :e",
                        {{"a", c.aplica ? 1 : 0}, {"e", idEmpresa}});
        const int a = ContratoConEscalon(QString("F%1").arg(++n));
        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(a);
        TFLiquidacionPropABM v;
        v.SetConexion(&con());
        v.Inicializar("A", 0);
        v.SetPropietario(propietario);
        v.SetPeriodo({6, 2026, 9, 2026});
        v.SeleccionarAlquileres(CobradoConEscalon(a, 2, 6));
        v.SeleccionarAlquileres(CobradoConEscalon(a, 3, 7));
        v.SeleccionarAlquileres(CobradoConEscalon(a, 4, 8));
        ASSERT_TRUE(v.AgregarPagoGarantizadoPendiente(alquiler, 5, 9, 2026));
        ASSERT_TRUE(v.GenerarLiquidacion());
        QStringList facturar;
        for (int i = 0; i < v.qAlquileres.CantidadFilas(); ++i)
            facturar << FormatearImporte(v.qAlquileres.Valor(i, "facturar").value<Importe>(), 2);
        EXPECT_EQ(facturar, c.facturar);
        // The settlement pays what its one invoice's owner payment hands over.
        EXPECT_EQ(FormatearImporte(v.TotalACobrar(), 2), c.pagar);

        // The preview of invoice 1, before posting.
        QString total, honorarios, pagar;
        Importe filas;
        Modal::Enganchar("TFPagoAPropietarioABM", [&](QDialog &d) {
            auto &f = static_cast<TFPagoAPropietarioABM &>(d);
            EXPECT_EQ(f.Modo(), "F");
            total = f.LTotal->text();
            honorarios = FormatearImporte(f.FEHonorarios->GetImporte(), 2);
            pagar = f.LPagar->text();
            for (int i = 0; i < f.Datos().qAlquileres.CantidadFilas(); ++i)
                filas += f.Datos().qAlquileres.Valor(i, "total").value<Importe>();
            return int(QDialog::Rejected);
        });
        v.qIngresos.Primero();
        v.AVerDetalleFacturaExecute();
        Modal::Desenganchar("TFPagoAPropietarioABM");
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(honorarios, c.honorarios);
        EXPECT_EQ(pagar, c.pagar);
        EXPECT_EQ(FormatearImporte(filas, 2), c.total);

        // Posted: the stored header.
        v.SetPreguntarImprimir(false);
        v.AAsentarLiquidacionExecute();
        const int id = v.GetIdLiquidacion();
        ASSERT_GT(id, 0);
        const int idPago = Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt();
        EXPECT_EQ(FormatearImporte(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p",
                                              {{"p", idPago}}),
                                   2),
                  c.factura);
        EXPECT_EQ(FormatearImporte(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p",
                                              {{"p", idPago}}),
                                   2),
                  c.facturables);
        EXPECT_EQ(FormatearImporte(ImporteSQL("SELECT honorariosRetenidos FROM PagosAlquilerPropEnc WHERE "
                                              "idPago = :p",
                                              {{"p", idPago}}),
                                   2),
                  c.honorarios);

        // Its detail window.
        TFPagoAPropietarioABM detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar("D", idPago);
        EXPECT_EQ(detalle.LTotal->text(), c.total);
        EXPECT_EQ(FormatearImporte(detalle.FEHonorarios->GetImporte(), 2), c.honorarios);
        EXPECT_EQ(detalle.LPagar->text(), c.pagar);

        // Its receipt in the agency's layout for several rents (a new
        // agency's) and in the generic one.
        for (const int formato : {10, 1}) {
            SCOPED_TRACE(formato);
            ParametrosEmpresa.idFormatoImpPagoProp = formato;
            bool copias = false;
            const PaginasInforme p = detalle.CrearImpresion(copias)->Imprimir();
            ASSERT_FALSE(p.empty());
            const auto texto = [&](const char *nombre) {
                const ElementoMaquetado *e = p.front().Buscar(QString::fromLatin1(nombre));
                return e ? e->texto : QString();
            };
            Importe suma;
            for (const PaginaMaquetada &pag : p)
                for (const ElementoMaquetado &e : pag.elementos)
                    if (e.nombre == QLatin1String("QRDBImporte") && !e.texto.isEmpty())
                        suma += Leido(e.texto);
            EXPECT_EQ(FormatearImporte(suma, 2), c.total);
            if (formato == 10) {
                EXPECT_EQ(texto("QRLTotalLiquidacion"), c.total);
                EXPECT_EQ(texto("QRLHonorarios"), c.honorarios);
                EXPECT_EQ(texto("QRLPagado"), c.pagar);
            } else {
                EXPECT_EQ(texto("QLTotal"), c.total);
                EXPECT_EQ(texto("QLHonorarios"), c.honorarios);
                EXPECT_EQ(texto("QLPagadoAlProp"), c.pagar);
            }
        }
    }
}

// A manual-detail invoice: one invoice whatever the limit, the typed
// detail, total and fees replace the invoice's and the fee row's amounts
// and are stored on the owner payment; a bad value is refused.
TEST_F(LiquidacionPropABMBD, FacturaConDetalleManual)
{
    const int a = ContratoDe("M1");
    const int p3 = Cobrado(a, 3), p4 = Cobrado(a, 4);
    TFLiquidacionPropABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    v.SetPeriodo({3, 2024, 4, 2024});
    v.SeleccionarAlquileres(p3);
    v.SeleccionarAlquileres(p4);
    v.CBLimitar->setChecked(true);
    v.SELimite->setValue(1);
    v.CBDetalleManual->setChecked(true);
    EXPECT_FALSE(v.CBLimitar->isVisibleTo(&v));
    ASSERT_TRUE(v.GenerarLiquidacion());
    EXPECT_EQ(v.Liquidacion().Facturas().size(), 1);

    v.qIngresos.Primero();
    v.qEgresos.Primero();
    v.ADetallarInmueblesExecute();
    ASSERT_TRUE(v.PDetalleLibre->isVisibleTo(&v));
    EXPECT_EQ(v.EdTotalLibre->GetImporte(), I("2000"));
    v.MDetalleLibre->setPlainText("Locales de calle Mitre 120 y 122");
    EXPECT_EQ(v.LCaracteres->text(), "32 Caracteres usados.");
    v.EdTotalLibre->SetImporte(I("-1"));
    v.AAceptarDetalleLibreExecute();
    EXPECT_TRUE(Textos().contains("¡Valor mal ingresado!"));
    v.EdTotalLibre->SetImporte(I("1500"));
    v.EdHonorariosLibre->SetImporte(I("80"));
    v.AAceptarDetalleLibreExecute();
    EXPECT_FALSE(v.PDetalleLibre->isVisibleTo(&v));
    EXPECT_EQ(v.LTotal->text(), "1.420,00");

    v.SetPreguntarImprimir(false);
    v.AAsentarLiquidacionExecute();
    const int id = v.GetIdLiquidacion();
    ASSERT_GT(id, 0);
    QSqlQuery q = con().Ejecutar("SELECT detalleLibre, obs, total, honorariosInmo FROM PagosAlquilerPropEnc "
                                 "WHERE idLiquidacion = :l",
                                 {{"l", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), "Locales de calle Mitre 120 y 122");
    EXPECT_EQ(Importe::DesdeVariant(q.value(2)), I("1500"));
    EXPECT_EQ(Importe::DesdeVariant(q.value(3)), I("80"));
}

// The summary prints both headings also without rows, the rows and totals
// given, and a range over two years with the earlier month first.
TEST_F(LiquidacionPropABMBD, ResumenImpreso)
{
    TFImpresionLiquidacion r;
    r.SetEncabezado("Dueño Pérez", {11, 2023, 2, 2024});
    r.SetFilas({{"Factura 1", I("1000"), I("1000"), 1}}, {});
    const PaginasInforme paginas = r.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList t = paginas[0].Textos();
    for (const char *texto : {"Dueño Pérez", "Liquidación Noviembre ... Febrero de 2023 ... 2024", "Ingresos",
                              "Egresos", "Factura 1", "Total a Cobrar", "Firma y aclaración"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_EQ(t.count("1.000,00"), 4) << t.join('|').toStdString();

    // The longest amounts and a long owner's name run into nothing.
    TFImpresionLiquidacion larga;
    larga.SetEncabezado("Fernández Ballesteros, María Guadalupe", {9, 2024, 11, 2025});
    larga.SetFilas({{"Factura 0001-00001234 de Locales de calle Mitre 120 y 122", I("12345678.90"),
                     I("12345678.90"), 1}},
                   {{"Reparación de la instalación eléctrica", I("-1234567.89")}});
    const QStringList choques = ChoquesInforme::EnPaginas(larga.Maquetar(), QRegularExpression("^QRLPropietario$"));
    EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
}

// Amounts with fractions of a cent (prorated rents, fees) print in cents
// that add up: each group's rows to its total, incomes less expenses to the
// total to collect, and the editor's totals are the printed ones.
TEST_F(LiquidacionPropABMBD, ResumenImpresoSumaAlCentavo)
{
    struct Caso {
        const char *nombre;
        QList<IngresoLiquidacion> ingresos;
        QList<EgresoLiquidacion> egresos;
        QStringList filas; // as printed, incomes first
        const char *ingresosImpresos;
        const char *egresosImpresos;
        const char *total;
    };
    const Caso casos[] = {
        // Each third rounds down: 33,33 x 3 would print under 100,00.
        {"tercios",
         {{"Factura 1", I("33.3333"), I("33.3333"), 1},
          {"Factura 2", I("33.3333"), I("33.3333"), 2},
          {"Factura 3", I("33.3334"), I("33.3334"), 3}},
         {{"Honorarios ", I("10.0049")}, {"Total Gastos trasladados de Factura 1", I("0.0049")}},
         {"33,33", "33,33", "33,34", "10,00", "0,01"}, "100,00", "10,01", "89,99"},
        // 100,004 less 0,006 is 99,998: 100,00 less 0,01 would not print it.
        {"total", {{"Factura 1", I("100.004"), I("100.004"), 1}}, {{"Honorarios ", I("0.006")}},
         {"100,00", "0,00"}, "100,00", "0,00", "100,00"},
    };
    const auto importe = [](QString texto) {
        return Importe::DesdeTexto(texto.remove('.').replace(',', '.'));
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TFImpresionLiquidacion r;
        r.SetEncabezado("Dueño Pérez", {11, 2023, 2, 2024});
        r.SetFilas(c.ingresos, c.egresos);
        const PaginasInforme paginas = r.Maquetar();
        ASSERT_EQ(paginas.size(), 1u);
        QStringList filas, grupos;
        for (const ElementoMaquetado &e : paginas[0].elementos) {
            if (e.nombre == QLatin1String("QRDBmonto"))
                filas << e.texto;
            else if (e.nombre == QLatin1String("QRTotalGrupo"))
                grupos << e.texto;
        }
        EXPECT_EQ(filas.join(" | ").toStdString(), c.filas.join(" | ").toStdString());
        ASSERT_EQ(grupos.size(), 2);
        EXPECT_EQ(grupos[0], QString(c.ingresosImpresos));
        EXPECT_EQ(grupos[1], QString(c.egresosImpresos));
        EXPECT_EQ(paginas[0].Buscar("QRLIngresos")->texto, QString(c.ingresosImpresos));
        EXPECT_EQ(paginas[0].Buscar("QRLEgresos")->texto, QString(c.egresosImpresos));
        EXPECT_EQ(paginas[0].Buscar("QRLTotal")->texto, QString(c.total));
        // What is printed adds up.
        Importe ingresos, egresos;
        for (qsizetype k = 0; k < filas.size(); ++k)
            (k < c.ingresos.size() ? ingresos : egresos) += importe(filas[k]);
        EXPECT_EQ(ingresos, importe(c.ingresosImpresos));
        EXPECT_EQ(egresos, importe(c.egresosImpresos));
        EXPECT_EQ(ingresos - egresos, importe(c.total));
        // The editor shows the same totals.
        const LiquidacionEnCentavos centavos = LiquidacionEnCentavosDe(c.ingresos, c.egresos);
        EXPECT_EQ(FormatearImporte(centavos.totalIngresos, 2), QString(c.ingresosImpresos));
        EXPECT_EQ(FormatearImporte(centavos.totalEgresos, 2), QString(c.egresosImpresos));
        EXPECT_EQ(FormatearImporte(centavos.total, 2), QString(c.total));
    }
}

// The list of settlements: the period text, the total, and the deletion
// that frees the rents again.
TEST_F(LiquidacionPropABMBD, ListaDeLiquidacionesYEliminacion)
{
    const int a = ContratoDe("A1");
    const int p3 = Cobrado(a, 3);
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    l.Rentas().AgregarPagosElegidos({p3});
    TLiquidacionPropietario::DatosGeneracion d;
    d.idPropietario = propietario;
    d.periodo = {11, 2023, 2, 2024};
    l.Generar(d);
    l.Asentar({QDate(2024, 7, 2)}, Clave());

    TFLiquidacionesPropietarios v;
    v.SetConexion(&con());
    v.show();
    EXPECT_EQ(v.CBPropietario->itemData(1).toInt(), propietario);
    v.dtpFechaDesde->setDate(QDate(2024, 7, 1));
    v.dtpFechaHasta->setDate(QDate(2024, 7, 5));
    v.AProcesarExecute();
    ASSERT_EQ(v.qInforme->CantidadFilas(), 1);
    EXPECT_EQ(v.qInforme->Valor("periodoLiquidacion").toString(), "Noviembre ... Febrero de 2023 ... 2024");
    EXPECT_EQ(v.lbTotal->text(), "950,00");

    Responder(ServicioMensajes::Si);
    v.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("Se eliminó correctamente la liquidación al propietario."));
    EXPECT_TRUE(v.qInforme->Vacio());
    EXPECT_TRUE(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", p3}}).isNull());
    v.AVerDetallesExecute();
    EXPECT_TRUE(Textos().contains("No seleccionó ninguna liquidación."));
}
}
