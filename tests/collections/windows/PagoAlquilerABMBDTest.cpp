// The payment entry and the payments console driven offscreen on both
// engines: a new payment from the console end to end, validation, the
// advance offered when the extras are not covered, a change keeping what was
// received, the detail view, the console's refusals, deleting the last
// payment, and rights and read-only mode.
#include "FrameWork/Componentes/ColoresCampos.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/PagosAlquiler.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/prints/ReciboInquilino.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/interface/RegistroCobranzas.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "shell/SesionEnMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

class PagoAlquilerABMBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        idAlquiler = ContratoCompleto(d);
        GastoFijo(idAlquiler, {});
        idConcepto = Concepto(idAlquiler, "Reparación", "80", 1, 2024);
    }
    void TearDown() override
    {
        RegistrarImpresionReciboInquilino(nullptr);
        SoloLectura = false;
        VentanasDeCobroBD::TearDown();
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
        for (const ReporteMensajes &r : reportes)
            t << r.lineas;
        return t;
    }

    int Pagos() { return con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc").toInt(); }

    int idAlquiler = 0;
    int idConcepto = 0;
};

// From the console: "Nuevo Pago" proposes January with its expenses and
// concept, the receipt number shown is the next one, "Asentar pago" stores
// it and hands the stored payment to the receipt printer; the console then
// lists it without balance. The next "Nuevo Pago" proposes February.
TEST_F(PagoAlquilerABMBD, NuevoPagoDesdeLaConsola)
{
    int impreso = 0;
    RegistrarImpresionReciboInquilino([&](QWidget *, TFDMPagoAlquiler &dm, int idPago, bool conCopias) {
        impreso = idPago;
        EXPECT_TRUE(conCopias);
        EXPECT_EQ(LeerTexto(dm.qPagoEnc.Valor("numRecibo")), QString("0003-00000042"));
    });
    Modal::Enganchar("TFPagoAlquilerABM", [](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        EXPECT_EQ(v.Panel3->text(), QString("Nuevo Pago"));
        EXPECT_EQ(v.CBMes->currentIndex(), 0);
        EXPECT_TRUE(v.LNumRecibo->text().contains("0003-00000042"));
        EXPECT_EQ(v.Total(), I("1380")); // 1000 + 300 + 80
        EXPECT_EQ(v.EPagado->GetImporte(), I("1380"));
        EXPECT_EQ(v.GetDMPagoAlquiler().qPagoDet.CantidadFilas(), 2);
        v.AAceptarExecute();
        return d.result();
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    EXPECT_TRUE(consola.qPagos.Vacio());
    consola.ANuevoPagoExecute();

    ASSERT_EQ(Pagos(), 1);
    EXPECT_TRUE(consola.HuboCambios());
    ASSERT_EQ(consola.qPagos.CantidadFilas(), 1);
    EXPECT_EQ(impreso, LeerEntero(consola.qPagos.Valor("idPago"), 0));
    EXPECT_EQ(LeerTexto(consola.qPagos.Valor("numRecibo")), QString("0003-00000042"));
    EXPECT_TRUE(LeerImporte(consola.qPagos.Valor("saldo")).EsCero());
    EXPECT_EQ(con().Escalar("SELECT idPagoAplicado FROM ConceptosProgramadosInquilinos WHERE idConcepto = :c",
                            {{"c", idConcepto}})
                  .toInt(),
              impreso);

    bool febrero = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        febrero = true;
        EXPECT_EQ(v.CBMes->currentIndex(), 1);
        EXPECT_EQ(v.SENroPago->value(), 2);
        // The payment number is shown, not typed: it looks read-only and Tab passes it by.
        EXPECT_TRUE(EsEdicionSoloLectura(v.SENroPago));
        EXPECT_FALSE(v.SENroPago->focusPolicy() & Qt::TabFocus);
        return int(QDialog::Rejected);
    });
    consola.ANuevoPagoExecute();
    EXPECT_TRUE(febrero);
    EXPECT_EQ(Pagos(), 1);
}

// As a user goes: "Listado de alquileres", "Detalle de pagos del contrato",
// "Nuevo Pago". Each amount is entered by Tab, which selects the value the
// window proposes, and what is typed replaces it: a discount line of 1 000
// typed with its minus sign after the figure ("Agregar" takes negative
// amounts), a late fee of 1 500 and a partial payment of 90 000 are what
// gets posted.
TEST_F(PagoAlquilerABMBD, LoTecleadoSobreElImportePropuestoEsLoQueSeAsienta)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    d.monto = "136120";
    DatosInmueble inmueble;
    inmueble.codigo = "CA1";
    const int id = ContratoCompleto(d, inmueble);
    GastoFijo(id, {});
    Concepto(id, "Reparación", "80", 1, 2024);
    RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});

    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    auto *lista = qobject_cast<TFAlquileres *>(sesion.Elegir("ListadodeAlquileres1"));
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->qInforme->Localizar("idAlquiler", id));
    // Tab gives a field the focus with its text selected; the text it keeps
    // once left.
    QStringList escritos;
    auto teclear = [&](TTarvoFloatEdit *campo, const char *tecleado) {
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(campo->hasFocus());
        EXPECT_EQ(campo->selectedText(), campo->text());
        QTest::keyClicks(campo, QString::fromLatin1(tecleado));
        QTest::keyClick(campo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        escritos << campo->text();
    };
    Modal::Enganchar("TFPagosAlquiler", [](QDialog &c) {
        dynamic_cast<TFPagosAlquiler &>(c).ANuevoPagoExecute();
        return int(QDialog::Rejected);
    });
    Modal::Enganchar("TFGastoDeAlquilerABM", [&](QDialog &g) {
        auto &v = dynamic_cast<TFGastoDeAlquilerABM &>(g);
        v.show();
        QApplication::setActiveWindow(&v);
        v.EDescripcion->setText("Bonificación");
        teclear(v.EMonto, "1000-");
        v.AAceptar->trigger();
        return g.result();
    });
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &dlg) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(dlg);
        v.show();
        QApplication::setActiveWindow(&v);
        EXPECT_EQ(v.EPagado->text(), "136500,00");
        v.AAgregarGasto->trigger();
        QApplication::setActiveWindow(&v);
        EXPECT_EQ(v.EPagado->text(), "135500,00");
        teclear(v.EMora, "1500");
        teclear(v.EPagado, "90000");
        v.AAceptar->trigger();
        return dlg.result();
    });
    lista->ADetallePagos->trigger();
    EXPECT_EQ(escritos, QStringList({"-1000,00", "1500,00", "90000,00"}));
    EXPECT_FALSE(Textos().contains(TextoNoAdmiteNegativos));
    QSqlQuery q = con().Ejecutar("SELECT idPago, aCuenta, montoMora FROM PagosAlquilerEnc WHERE idAlquiler = :a",
                                 {{"a", id}});
    ASSERT_TRUE(q.next());
    const QVariant idPago = q.value(0);
    EXPECT_EQ(LeerImporte(q.value(1)), I("90000"));
    EXPECT_EQ(LeerImporte(q.value(2)), I("1500"));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT monto FROM PagosAlquilerDet WHERE idPagoAlquiler = :p AND "
                                        "descripcion = 'Bonificación'",
                                        {{"p", idPago}})),
              I("-1000"));
}

// Bad figures are refused with the entry's own texts and nothing is stored;
// an amount paid below the extras offers an advance, and recording it closes
// the entry with the advance stored and no payment.
TEST_F(PagoAlquilerABMBD, ValidacionYAdelantoEnLugarDelPago)
{
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    {
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        v.EPagado->SetImporte(I("2000"));
        v.AAceptarExecute();
        EXPECT_NE(v.result(), QDialog::Accepted);
        v.EPagado->SetImporte(I("0"));
        v.AAceptarExecute();
        EXPECT_NE(v.result(), QDialog::Accepted);
    }
    const QString todo = Textos().join('\n');
    EXPECT_TRUE(todo.contains("- El pago a cuenta debe ser menor o igual a: 1.380,00")) << todo.toStdString();
    EXPECT_TRUE(todo.contains("- El pago a cuenta debe ser mayor a cero")) << todo.toStdString();
    EXPECT_EQ(Pagos(), 0);

    Modal::Enganchar("TFPagoAdelantoAlquiler", [](QDialog &d) {
        auto &adelanto = dynamic_cast<TFPagoAdelantoAlquiler &>(d);
        EXPECT_EQ(adelanto.EMonto->GetImporte(), I("200"));
        adelanto.AAceptarExecute();
        return d.result();
    });
    TFPagoAlquilerABM v;
    v.SetConexion(&con());
    v.Inicializar('A', 0, &a);
    v.EPagado->SetImporte(I("200")); // less than 300 of expenses and the concept
    v.AAceptarExecute();
    EXPECT_EQ(v.result(), QDialog::Rejected);
    EXPECT_EQ(Pagos(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AdelantosAlquiler WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt(),
              1);
}

// "trasladar" of the late fee opens its dialog with "Mora" and the fee
// computed; accepting it moves the fee to a line of that amount.
TEST_F(PagoAlquilerABMBD, TrasladarMoraProponeElImporte)
{
    Reloj::Fijar(QDateTime(QDate(2024, 1, 20), QTime(10, 0)));
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFPagoAlquilerABM v;
    v.SetConexion(&con());
    v.Inicializar('A', 0, &a);
    const Importe mora = v.GetDMPagoAlquiler().GetMontoMora();
    ASSERT_TRUE(mora > Importe());
    QString descripcion;
    Importe propuesto;
    Modal::Enganchar("TFGastoDeAlquilerABM", [&](QDialog &d) {
        auto &g = dynamic_cast<TFGastoDeAlquilerABM &>(d);
        descripcion = g.EDescripcion->text();
        propuesto = g.EMonto->GetImporte();
        g.AAceptarExecute();
        return d.result();
    });
    emit v.LTrasladarMora->linkActivated(QStringLiteral("trasladar"));
    EXPECT_EQ(descripcion, QString("Mora"));
    EXPECT_EQ(propuesto, mora);
    const Dataset &lineas = v.GetDMPagoAlquiler().qPagoDet;
    bool hallada = false;
    for (int i = 0; i < lineas.CantidadFilas(); ++i)
        if (LeerTexto(lineas.Valor(i, "descripcion")) == QLatin1String("Mora")) {
            hallada = true;
            EXPECT_EQ(LeerImporte(lineas.Valor(i, "monto")), mora);
        }
    EXPECT_TRUE(hallada);
    EXPECT_TRUE(v.GetDMPagoAlquiler().GetMontoMora().EsCero());
}

// A change keeps what was received and the number; the detail view shows the
// stored figures and stores nothing; a payment in a closed cash is refused
// by the console before the entry opens.
TEST_F(PagoAlquilerABMBD, ModificarYVerDetalle)
{
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    {
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        v.AAceptarExecute();
        ASSERT_EQ(v.result(), QDialog::Accepted);
    }
    const int idPago = con().Escalar("SELECT idPago FROM PagosAlquilerEnc").toInt();
    con().Modificar("UPDATE PagosAlquilerEnc SET aCuenta = 1300 * 10000 WHERE idPago = :p", {{"p", idPago}});

    TFPagoAlquilerABM m;
    m.SetConexion(&con());
    m.Inicializar('M', idPago, &a);
    EXPECT_EQ(m.Panel3->text(), QString("Modificación del Pago"));
    EXPECT_EQ(m.EPagado->GetImporte(), I("1300"));
    ASSERT_TRUE(m.GetDMPagoAlquiler().qPagoDet.Localizar("descripcion", "Reparación"));
    Responder(6);
    m.AEliminarGastoExecute();
    EXPECT_EQ(m.Total(), I("1300"));
    m.AAceptarExecute();
    ASSERT_EQ(m.result(), QDialog::Accepted);
    EXPECT_EQ(ImporteSQL("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), I("1300"));
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), I("1300"));
    EXPECT_EQ(con().Escalar("SELECT numRecibo FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).toString(),
              QString("0003-00000042"));
    EXPECT_TRUE(con()
                    .Escalar("SELECT idPagoAplicado FROM ConceptosProgramadosInquilinos WHERE idConcepto = :c",
                             {{"c", idConcepto}})
                    .isNull());

    TFPagoAlquilerABM d;
    d.SetConexion(&con());
    d.Inicializar('D', idPago, &a);
    EXPECT_EQ(d.Panel3->text(), QString("Detalle del Pago"));
    EXPECT_TRUE(d.LNumRecibo->text().contains("0003-00000042"));
    EXPECT_FALSE(d.AAgregarGasto->isVisible());

    con().Modificar("UPDATE PagosAlquilerEnc SET idCierre = 3 WHERE idPago = :p", {{"p", idPago}});
    bool abierta = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &) {
        abierta = true;
        return int(QDialog::Rejected);
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    consola.AModificarPagoExecute();
    EXPECT_FALSE(abierta);
    EXPECT_TRUE(Textos().join('\n').contains("caja cerrada"));
}

// The console's refusals as a table of grid states (latest payment first).
TEST_F(PagoAlquilerABMBD, RechazosDeLaConsola)
{
    const auto fila = [](int nro, bool pagado, const char *saldo, int hasta = 0) {
        FilaDePagoConsola f;
        f.nroPago = nro;
        f.nroPagoHasta = hasta;
        f.pagadoPorInquilino = pagado;
        f.saldo = I(saldo);
        return f;
    };
    struct Caso {
        const char *nombre;
        QList<FilaDePagoConsola> filas;
        const char *nuevo; // start of the first refusal line, "" when allowed
    };
    const Caso casos[] = {
        {"sin pagos", {}, ""},
        {"al día", {fila(2, true, "0"), fila(1, true, "0")}, ""},
        {"saldo de medio centavo no cuenta", {fila(1, true, "0.004")}, ""},
        {"saldo en un mes anterior", {fila(2, true, "0"), fila(1, true, "10")}, "¡ATENCIÓN! Antes de generar un nuevo pago debe cancelar"},
        {"un crédito no compensa un saldo", {fila(2, true, "-50"), fila(1, true, "10")}, "¡ATENCIÓN! Antes de generar un nuevo pago debe cancelar"},
        {"garantizado pendiente", {fila(2, false, "0"), fila(1, true, "0")}, "¡ATENCIÓN! Antes de generar un nuevo pago debe asentar"},
        {"garantizado impago con su total", {fila(2, false, "650"), fila(1, true, "0")}, "¡ATENCIÓN! Antes de generar un nuevo pago debe asentar"},
    };
    for (const Caso &c : casos) {
        const QStringList m = MotivosParaNoGenerarNuevoPago(c.filas);
        if (*c.nuevo)
            EXPECT_TRUE(!m.isEmpty() && m.first().startsWith(QString::fromUtf8(c.nuevo))) << c.nombre;
        else
            EXPECT_TRUE(m.isEmpty()) << c.nombre;
    }
    const QList<FilaDePagoConsola> garantizados = {fila(3, false, "0"), fila(2, false, "0"), fila(1, true, "0")};
    EXPECT_FALSE(MotivosParaNoAsentarPagoInquilino(garantizados, 3).isEmpty());
    EXPECT_TRUE(MotivosParaNoAsentarPagoInquilino(garantizados, 2).isEmpty());
    EXPECT_TRUE(MotivosParaNoAsentarPagoInquilino({fila(2, false, "650"), fila(1, true, "0")}, 2).isEmpty());
    EXPECT_FALSE(MotivosParaNoAsentarPagoInquilino({fila(2, false, "0"), fila(1, true, "10")}, 2).isEmpty());

    FilaDePagoConsola rango = fila(1, true, "0", 3);
    EXPECT_TRUE(MotivosParaNoEliminarPago(rango, 4).isEmpty());
    EXPECT_EQ(MotivosParaNoEliminarPago(rango, 5).size(), 1);
    rango.pagadoAlPropietario = true;
    rango.enCajaCerrada = true;
    EXPECT_EQ(MotivosParaNoEliminarPago(rango, 5).size(), 3);
}

// Deleting the last payment from the console puts back every mark it set
// and the credit it used, and leaves the database as before the posting.
TEST_F(PagoAlquilerABMBD, EliminarElUltimoPagoRestauraLasMarcas)
{
    const int adelanto = Adelanto(idAlquiler, "50", 1, 2024);
    const int gasto = GastoDeContrato(idAlquiler, "Sellado", "30", 1);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    {
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        v.AAceptarExecute();
        ASSERT_EQ(v.result(), QDialog::Accepted);
    }
    const int idPago = con().Escalar("SELECT idPago FROM PagosAlquilerEnc").toInt();
    ASSERT_EQ(con().Escalar("SELECT idPagoAplicado FROM AdelantosAlquiler WHERE idAdelanto = :d", {{"d", adelanto}}).toInt(),
              idPago);

    // Read-only mode and a user without the right to delete get nothing.
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    SoloLectura = true;
    consola.Inicializar(idAlquiler);
    EXPECT_FALSE(consola.AEliminarPago->isEnabled());
    EXPECT_FALSE(consola.ANuevoPago->isEnabled());
    consola.AEliminarPagoExecute();
    EXPECT_EQ(Pagos(), 1);
    SoloLectura = false;

    Responder(6);
    consola.Inicializar(idAlquiler);
    consola.AEliminarPagoExecute();
    EXPECT_EQ(Pagos(), 0);
    for (const char *sql : {"SELECT COUNT(*) FROM PagosAlquilerDet",
                            "SELECT COUNT(*) FROM AdelantosAlquiler WHERE idPagoAplicado IS NOT NULL",
                            "SELECT COUNT(*) FROM ConceptosProgramadosInquilinos WHERE idPagoAplicado IS NOT NULL",
                            "SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE idPagoCobrado IS NOT NULL OR montoPagado IS NOT NULL"})
        EXPECT_EQ(con().Escalar(sql).toInt(), 0) << sql;
    EXPECT_GT(gasto, 0);
    EXPECT_TRUE(consola.qPagos.Vacio());
}

// The entry refuses to post in read-only mode and for a user without the
// right to add, and stores nothing.
TEST_F(PagoAlquilerABMBD, DerechosYSoloLectura)
{
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    for (int caso = 0; caso < 2; ++caso) {
        SoloLectura = caso == 0;
        UsuarioActual.permiteAlta = caso == 0;
        UsuarioActual.idGrupo = caso == 0 ? 1 : 2;
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        v.AAceptarExecute();
        EXPECT_NE(v.result(), QDialog::Accepted) << caso;
        EXPECT_EQ(Pagos(), 0) << caso;
    }
}

// The console's "Deuda registrada a la fecha", its banner, "Detalle de deuda
// del inquilino" and the balance of the month's row are what the payment of
// the month charges that day ("Nuevo Pago", or "Asentar pago del inquilino"
// for a month guaranteed to the owner), and a month not due yet is owed by
// no one. Contracts from May 16, 2026 (rent 100 000, 120 000 from August,
// expenses 15 000, due on the 20th, a late fee of 0,5 % a day from the 21st):
// - October rescinded on the 10th, the first five months paid, on December
//   15: 135 000 - 135 000 x 21 / 31 = 43 548,3871 and a fee on the whole
//   rent, 120 000 x 0,5 % x 56 days = 33 600;
// - September guaranteed to the owner on the 25th, not paid by the tenant,
//   on October 16: 135 000 and a fee on 120 000 from September 21,
//   120 000 x 0,5 % x 26 = 15 600, not on 135 000 from the guarantee's date
//   (135 000 x 0,5 % x 21 days = 14 175);
// and one signed in advance (350 000 from January 1, 2027, due on the 10th,
// a fee of 0,5 % a day from the 11th): nothing owed on December 16, 2026,
// 350 000 + 350 000 x 0,5 % x 5 = 358 750 on January 15.
TEST_F(PagoAlquilerABMBD, LaDeudaDeLaConsolaEsLoQueCobraNuevoPago)
{
    const int rescindido = ContratoDesdeMayo2026("RE1", 24, 5, "90000");
    Rescision(rescindido, 6, QDate(2026, 10, 10));
    const int garantizado = ContratoDesdeMayo2026("GA1", 24, 4);
    con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = 1 WHERE idAlquiler = :a", {{"a", garantizado}});
    SeptiembreGarantizado2026(garantizado);
    const int adelantado = ContratoFirmadoPorAdelantado("AD1");

    struct Caso {
        const char *nombre;
        int idAlquiler;
        QDate hoy;
        const char *deuda; // "Deuda registrada a la fecha"
        int meses;         // unpaid months in "Detalle de deuda del inquilino"
        bool asentar;      // the row's month is paid with "Asentar pago del inquilino"
        int mes;           // the month the payment window shows (0: January)
        const char *mora;
        const char *cobro;
    };
    const Caso casos[] = {
        {"rescisión", rescindido, QDate(2026, 12, 15), "77.148,39", 1, false, 9, "33600", "77148.3871"},
        {"mes garantizado", garantizado, QDate(2026, 10, 16), "150.600,00", 1, true, 8, "15600", "150600"},
        {"firmado por adelantado", adelantado, QDate(2026, 12, 16), "0,00", 0, false, 0, "0", "350000"},
        {"firmado por adelantado, vencido", adelantado, QDate(2027, 1, 15), "358.750,00", 1, false, 0, "8750",
         "358750"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Reloj::Fijar(QDateTime(c.hoy, QTime(10, 0)));
        TFPagosAlquiler consola;
        consola.SetConexion(&con());
        consola.Inicializar(c.idAlquiler);
        EXPECT_EQ(consola.LDeuda->text(), QString(c.deuda));
        EXPECT_EQ(!consola.LConDeuda->isHidden(), c.meses > 0);
        bool detalle = false;
        Modal::Enganchar("TFDetalleDeudaAlquiler", [&](QDialog &d) {
            auto &v = dynamic_cast<TFDetalleDeudaAlquiler &>(d);
            detalle = true;
            EXPECT_EQ(v.Deuda().meses.size(), c.meses);
            EXPECT_EQ(FormatearImporte(v.GetDeudaTotal(), 2), QString(c.deuda));
            return int(QDialog::Rejected);
        });
        consola.Accion("ADeudaInquilino")->trigger();
        EXPECT_TRUE(detalle);
        bool pago = false;
        Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
            auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
            pago = true;
            EXPECT_EQ(v.CBMes->currentIndex(), c.mes);
            EXPECT_EQ(v.EMora->GetImporte(), I(c.mora));
            EXPECT_EQ(v.Total(), I(c.cobro));
            return int(QDialog::Rejected);
        });
        if (c.asentar) {
            // The guaranteed month's row: its balance is the same figure.
            ASSERT_EQ(consola.qPagos.CantidadFilas(), 5);
            ASSERT_TRUE(consola.qPagos.Localizar("nroPago", 5));
            EXPECT_EQ(LeerTexto(consola.qPagos.Valor("PagadoPorInq")), QString("No"));
            EXPECT_EQ(LeerImporte(consola.qPagos.Valor("saldo")), I(c.cobro));
            consola.AAsentarPagoInquilinoExecute();
        } else {
            consola.ANuevoPagoExecute();
        }
        EXPECT_TRUE(pago);
        Modal::DesengancharTodo();
    }
}

// May, prorated (115 000 - 115 000 x 15 / 31 = 59 354,8387), paid in full
// through the window as shown ("59354,84"): the payment stores what was
// received equal to its total to the last decimal, the console shows no
// balance, and the receipt reads "ALQUILER", not "PAGO A CUENTA". The cap of
// the month shows in the new payment and in its detail.
TEST_F(PagoAlquilerABMBD, UnMesProrrateadoPagadoEnteroQuedaPagado)
{
    const int id = ContratoDesdeMayo2026("MA1", 24, 0, "90000");
    Reloj::Fijar(QDateTime(QDate(2026, 5, 16), QTime(10, 0)));
    Responder(6);
    int impreso = 0;
    RegistrarImpresionReciboInquilino([&](QWidget *, TFDMPagoAlquiler &, int idPago, bool) { impreso = idPago; });
    Modal::Enganchar("TFPagoAlquilerABM", [](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        EXPECT_EQ(v.Total(), I("59354.8387"));
        EXPECT_EQ(v.EPagado->text(), QString("59354,84"));
        EXPECT_FALSE(v.LTope->isHidden());
        EXPECT_EQ(v.LTope->text(), QString("Tope Aplicado: 90.000,00"));
        v.AAceptarExecute();
        return d.result();
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(id);
    consola.ANuevoPagoExecute();
    ASSERT_GT(impreso, 0);
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", impreso}}), I("59354.8387"));
    EXPECT_EQ(ImporteSQL("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", impreso}}),
              I("59354.8387"));
    ASSERT_EQ(consola.qPagos.CantidadFilas(), 1);
    EXPECT_TRUE(LeerImporte(consola.qPagos.Valor("saldo")).EsCero());

    OpcionesReciboInquilino o;
    o.idPago = impreso;
    auto recibo = ArmarReciboInquilino(con(), o);
    EXPECT_EQ(recibo->Texto("QRConcepto"), "ALQUILER");
    QStringList textos;
    for (const PaginaMaquetada &p : recibo->Maquetar())
        textos << p.Textos();
    EXPECT_FALSE(textos.contains("PAGO A CUENTA"));

    // The detail of the stored payment shows the cap it was stored with.
    bool detalle = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        detalle = true;
        EXPECT_EQ(v.Panel3->text(), QString("Detalle del Pago"));
        EXPECT_FALSE(v.LTope->isHidden());
        EXPECT_EQ(v.LTope->text(), QString("Tope Aplicado: 90.000,00"));
        return int(QDialog::Rejected);
    });
    consola.AVerDetalleExecute();
    EXPECT_TRUE(detalle);
}

// A payment of several months from May 16, 2026 under a cap of 90 000:
// May charges 16 of its 31 days, and its cap so too (90 000 x 16 / 31 =
// 46 451,6129), as the owner is handed it: May to July shows 226 451,61
// applied, not three whole caps; May alone its month's cap, as its receipt
// prints it. The detail and the modification of the stored payment show the
// same.
TEST_F(PagoAlquilerABMBD, TopeAplicadoDeVariosMesesConElPrimeroProrrateado)
{
    const int id = ContratoDesdeMayo2026("TP1", 24, 0, "90000");
    Reloj::Fijar(QDateTime(QDate(2026, 5, 16), QTime(10, 0)));
    RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    Responder(6);
    bool nuevo = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        nuevo = true;
        EXPECT_EQ(v.SENroPago->value(), 1);
        const std::pair<int, const char *> casos[] = {{0, "90.000,00"}, {3, "226.451,61"}, {2, "136.451,61"}};
        for (const auto &[hasta, tope] : casos) {
            SCOPED_TRACE(hasta);
            v.CBVariosMeses->setChecked(hasta > 0);
            if (hasta > 0)
                v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(hasta));
            EXPECT_EQ(v.LTope->text(), QStringLiteral("Tope Aplicado: %1").arg(tope));
        }
        v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(3));
        v.AAceptarExecute();
        return d.result();
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(id);
    consola.ANuevoPagoExecute();
    ASSERT_TRUE(nuevo);
    const int idPago = con()
                           .Escalar("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 1 AND "
                                    "nroPagoHasta = 3",
                                    {{"a", id}})
                           .toInt();
    ASSERT_GT(idPago, 0);
    int vistas = 0;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        ++vistas;
        EXPECT_EQ(v.LTope->text(), QString("Tope Aplicado: 226.451,61"));
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(consola.qPagos.Localizar("idPago", idPago));
    consola.AVerDetalleExecute();
    ASSERT_TRUE(consola.qPagos.Localizar("idPago", idPago));
    consola.AModificarPagoExecute();
    EXPECT_EQ(vistas, 2);
}

// "Tope Aplicado:" of a payment of several months is the sum of their caps,
// each at its rent step's: July alone 90 000, July and August (the step to
// a cap of 110 000) 200 000, July to September 310 000; the detail of the
// stored payment shows the same sum.
TEST_F(PagoAlquilerABMBD, TopeAplicadoDeVariosMeses)
{
    const int id = ContratoDesdeMayo2026("TV1", 24, 2, "90000");
    Reloj::Fijar(QDateTime(QDate(2026, 7, 10), QTime(10, 0)));
    RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    Responder(6);
    bool nuevo = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        nuevo = true;
        EXPECT_EQ(v.SENroPago->value(), 3);
        struct Caso {
            int hasta; // 0: one month
            const char *tope;
        };
        const Caso casos[] = {{0, "90.000,00"}, {4, "200.000,00"}, {5, "310.000,00"}, {0, "90.000,00"},
                              {4, "200.000,00"}};
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.hasta);
            v.CBVariosMeses->setChecked(c.hasta > 0);
            if (c.hasta > 0)
                v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(c.hasta));
            EXPECT_FALSE(v.LTope->isHidden());
            EXPECT_EQ(v.LTope->text(), QStringLiteral("Tope Aplicado: %1").arg(c.tope));
        }
        v.AAceptarExecute();
        return d.result();
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(id);
    consola.ANuevoPagoExecute();
    ASSERT_TRUE(nuevo);
    const int idPago =
        con().Escalar("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 3", {{"a", id}}).toInt();
    ASSERT_GT(idPago, 0);
    bool detalle = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        detalle = true;
        EXPECT_EQ(v.LTope->text(), QString("Tope Aplicado: 200.000,00"));
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(consola.qPagos.Localizar("idPago", idPago));
    consola.AVerDetalleExecute();
    EXPECT_TRUE(detalle);
}

// "Pagar varios meses" reaches the contract's last payment and no further.
// 24 months of 240 000 from November 1, 2026 end on October 31, 2028:
// "Hasta:" offers payments 4 to 24 (October 2028), and January 2027
// (payment 3) to it is 22 months, 5 280 000. From November 15 the contract
// ends on November 14, 2028, inside the month of its payment 25: the range
// to it adds November's 14 days, 240 000 - 240 000 x 16 / 30 = 112 000, as
// that month alone charges them: 5 392 000. A range past the last payment
// (put in by hand: the combo offers none) is refused on "Asentar pago" and
// stores nothing; the range to the last one is posted. A contract rescinded
// in its payment 10 ends its ranges there.
TEST_F(PagoAlquilerABMBD, VariosMesesHastaElUltimoPagoDelContrato)
{
    Reloj::Fijar(QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
    RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    Responder(7);
    struct Caso {
        int dia;
        int rescision; // the payment a rescission at the end of its month takes effect in; 0: none
        int ultimo;
        const char *mesUltimo;
        const char *total;
    };
    // A rescission ends a range in its month: 8 months of 240 000 from
    // January 2027 to August 2027, the rescission month whole (it ends on its
    // last day).
    const Caso casos[] = {{1, 0, 24, "Octubre de 2028", "5280000"},
                          {15, 0, 25, "Noviembre de 2028", "5392000"},
                          {1, 10, 10, "Agosto de 2027", "1920000"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.dia) + " " + std::to_string(c.rescision));
        DatosContrato dc;
        dc.fecha = QDate(2026, 11, c.dia);
        dc.fechaPrimerVto = QDate(2026, 11, 10);
        dc.monto = "240000";
        DatosInmueble di;
        di.codigo = QString("VU%1R%2").arg(c.dia).arg(c.rescision);
        const int contrato = ContratoCompleto(dc, di);
        if (c.rescision > 0)
            Rescision(contrato, c.rescision, QDate(2026, 11, 1).addMonths(c.rescision).addDays(-1));
        for (int n = 1; n <= 2; ++n)
            PagoCompleto(contrato, {.nroPago = n, .mes = 10 + n, .anio = 2026, .fecha = QDate(2026, 10 + n, 5),
                                    .fechaProxVto = QDate(2026, 11, 10).addMonths(n), .total = "240000",
                                    .aCuenta = "240000"});
        const Parametros pc{{"a", contrato}};
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(contrato);
        mensajes.clear();
        reportes.clear();
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        ASSERT_EQ(v.SENroPago->value(), 3);
        ASSERT_EQ(v.CBMes->currentIndex(), 0);
        ASSERT_GT(v.CBNroPagoHasta->count(), 0);
        EXPECT_EQ(v.CBNroPagoHasta->itemData(0).toInt(), 4);
        EXPECT_EQ(v.CBNroPagoHasta->itemData(v.CBNroPagoHasta->count() - 1).toInt(), c.ultimo);
        v.CBVariosMeses->setChecked(true);
        v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->count() - 1);
        EXPECT_EQ(v.LMesHasta->text(), c.mesUltimo);
        EXPECT_EQ(v.Total(), I(c.total));

        v.CBNroPagoHasta->addItem(QString::number(c.ultimo + 1), c.ultimo + 1);
        v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->count() - 1);
        v.AAceptarExecute();
        EXPECT_NE(v.result(), QDialog::Accepted);
        EXPECT_TRUE(Textos().contains("- No puede indicar un mes de pago mayor a la duración del contrato."))
            << Textos().join('\n').toStdString();
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", pc).toInt(), 2);

        v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(c.ultimo));
        v.AAceptarExecute();
        EXPECT_EQ(v.result(), QDialog::Accepted) << Textos().join('\n').toStdString();
        EXPECT_EQ(con().Escalar("SELECT MAX(nroPagoHasta) FROM PagosAlquilerEnc WHERE idAlquiler = :a", pc).toInt(),
                  c.ultimo);
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 3", pc),
                  I(c.total));
    }
}

// Another desk pays January while this desk's console is open: read again
// (here after "Nuevo Pago" is left), the console shows the payment and the
// next due date it left.
TEST_F(PagoAlquilerABMBD, LaConsolaLeidaDeNuevoMuestraElProximoVencimientoQueDejoOtroPuesto)
{
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    ASSERT_TRUE(consola.qPagos.Vacio());
    EXPECT_EQ(consola.LProxVto->text(), "10/01/2024");

    Conexion otra(QStringLiteral("OtroPuesto"));
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroMesPagado, AnioPagado,"
                   " montoMora, total, pagado, montoAlquiler, idMoneda, saldoUsadoCtaCte, aCuenta, idEmpresa)"
                   " VALUES (:a, '2024-01-10', '2024-02-10', 1, 1, 2024, 0, :t, 1, :t, 1, 0, :t, :e)",
                   {{"a", idAlquiler}, {"t", Dinero("1000")}, {"e", idEmpresa}});

    Modal::Enganchar("TFPagoAlquilerABM", [](QDialog &) { return int(QDialog::Rejected); });
    consola.ANuevoPagoExecute();
    EXPECT_EQ(consola.qPagos.CantidadFilas(), 1);
    EXPECT_EQ(consola.LProxVto->text(), "10/02/2024");
}

// A payment of several months across a rent step, as a user goes: from the
// console, "Nuevo Pago" with "Pagar varios meses" for December and January
// of a contract from September 1, 2026 (rent 100 000, 120 000 from payment
// 5, due on the 10th, 0,5 % a day from the 1st) on December 16: 100 000 +
// 120 000 + late fee 100 000 x 0,5 % x 16 days = 8 000 = 228 000. The
// console shows February's due date next; "Modificar Pago" shows the same
// total and takes it unchanged; the receipt's rows add up to it and give no
// notice of a step already paid; February proposed on January 15 has no
// late fee.
TEST_F(PagoAlquilerABMBD, VariosMesesConEscalonDesdeLaConsola)
{
    Reloj::Fijar(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    DatosContrato dc;
    dc.fecha = QDate(2026, 9, 1);
    dc.fechaPrimerVto = QDate(2026, 9, 10);
    dc.diaVto = 10;
    dc.diaInicialCalculoMora = 1;
    dc.porcMora = "0.5";
    dc.monto = "100000";
    DatosInmueble di;
    di.codigo = "VM1";
    const int contrato = ContratoCompleto(dc, di);
    Ajuste(contrato, 5, 24, "20000");
    RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    for (int n = 1; n <= 3; ++n)
        PagoCompleto(contrato, {.nroPago = n, .mes = 8 + n, .anio = 2026, .fecha = QDate(2026, 8 + n, 5),
                                .fechaProxVto = QDate(2026, 9 + n, 10), .total = "100000", .aCuenta = "100000"});
    Responder(6);

    bool nuevo = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        nuevo = true;
        EXPECT_EQ(v.CBMes->currentIndex(), 11);
        v.CBVariosMeses->setChecked(true);
        v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(5));
        EXPECT_EQ(v.EMora->GetImporte(), I("8000"));
        EXPECT_EQ(v.Total(), I("228000")); // 100 000 + 120 000 + 8 000
        EXPECT_EQ(v.EPagado->GetImporte(), I("228000"));
        v.AAceptarExecute();
        return d.result();
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(contrato);
    consola.ANuevoPagoExecute();
    ASSERT_TRUE(nuevo);
    const int idPago =
        con().Escalar("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 4", {{"a", contrato}})
            .toInt();
    ASSERT_GT(idPago, 0) << Textos().join('\n').toStdString();
    const Parametros pp{{"p", idPago}};
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", pp), I("228000"));
    EXPECT_EQ(LeerFecha(con().Escalar("SELECT fechaProxVto FROM PagosAlquilerEnc WHERE idPago = :p", pp)),
              QDate(2027, 2, 10));
    EXPECT_EQ(consola.LProxVto->text(), QString("10/02/2027"));

    // "Modificar Pago" on it, nothing changed.
    mensajes.clear();
    bool modificado = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        modificado = true;
        EXPECT_EQ(v.Total(), I("228000"));
        EXPECT_EQ(v.EPagado->GetImporte(), I("228000"));
        v.AAceptarExecute();
        EXPECT_EQ(d.result(), int(QDialog::Accepted)) << Textos().join('\n').toStdString();
        return d.result();
    });
    ASSERT_TRUE(consola.qPagos.Localizar("idPago", idPago));
    consola.AModificarPagoExecute();
    EXPECT_TRUE(modificado);
    EXPECT_FALSE(Textos().join('\n').contains("El pago a cuenta")) << Textos().join('\n').toStdString();
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", pp), I("228000"));

    // The receipt: the rent's row carries both months, and the rows add up
    // to the total: 220 000 + 8 000 = 228 000.
    const int formato = ParametrosEmpresa.idFormatoImpPagoInq;
    for (const int f : {1, 12}) { // the generic receipt, and the double one that gives the notice too
        SCOPED_TRACE(f);
        ParametrosEmpresa.idFormatoImpPagoInq = f;
        OpcionesReciboInquilino o;
        o.idPago = idPago;
        const auto recibo = ArmarReciboInquilino(con(), o);
        if (f == 1) {
            EXPECT_EQ(recibo->Texto("QRAlq"), "220.000,00");
            EXPECT_EQ(recibo->Texto("QRLtotalRecibo"), "228.000,00");
        }
        QStringList impresos;
        for (const PaginaMaquetada &p : recibo->Maquetar())
            impresos << p.Textos();
        for (const char *t : {"220.000,00", "8.000,00", "228.000,00"})
            EXPECT_TRUE(impresos.contains(t)) << t << " " << impresos.join('|').toStdString();
        EXPECT_FALSE(impresos.join('|').contains("se ajustará")) << impresos.join('|').toStdString();
    }
    ParametrosEmpresa.idFormatoImpPagoInq = formato;

    // February on January 15, before its due date of February 10.
    Reloj::Fijar(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
    bool febrero = false;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        febrero = true;
        EXPECT_EQ(v.CBMes->currentIndex(), 1);
        EXPECT_EQ(v.SENroPago->value(), 6);
        EXPECT_EQ(v.EMora->GetImporte(), Importe());
        EXPECT_EQ(v.Total(), I("120000"));
        return int(QDialog::Rejected);
    });
    TFPagosAlquiler enero;
    enero.SetConexion(&con());
    enero.Inicializar(contrato);
    EXPECT_EQ(enero.LProxVto->text(), QString("10/02/2027"));
    enero.ANuevoPagoExecute();
    EXPECT_TRUE(febrero);
}

// The note of a rent step's month: with the agency's price adjustments on,
// the month a step starts in charges the days before the contract day at the
// previous rent, and its note names both parts. "Nuevo Pago" shows it in
// "Observaciones" before posting, for the month alone and for a range with
// one step or two (each step month's note, in order), follows the months
// chosen ("Pagar varios meses" off again gives the first month's), keeps
// what the user typed there, and stores what it shows. Rent 100 000 and
// 15 000 of expenses from May 16, 2026, 120 000 from August (payment 4):
// 115 000 x 15 / 31 = 55 645,16 and 135 000 x 16 / 31 = 69 677,42; with
// 140 000 from October (payment 6): 135 000 x 15 / 31 = 65 322,58 and
// 155 000 x 16 / 31 = 80 000.
TEST_F(PagoAlquilerABMBD, LaNotaDelMesDeUnEscalonSeMuestraYSeGuarda)
{
    const QString agosto = "Se cobran 15 días a 55.645,16. Se cobran 16 días a 69.677,42";
    const QString octubre = "Se cobran 15 días a 65.322,58. Se cobran 16 días a 80.000,00";
    const QString tecleado = "Pago con transferencia";
    struct Caso {
        const char *nombre;
        int pagados;           // the months paid before: the next one is proposed
        bool dosEscalones;     // another step, to 140 000 from October
        int hasta;             // the range's last payment (0: the month alone)
        QString notaPropuesta; // the note of the month proposed
        QString nota;          // the note of the months posted
    };
    const Caso casos[] = {
        {"agosto solo", 3, false, 0, agosto, agosto},
        {"julio a septiembre, un escalón", 2, false, 5, "", agosto},
        {"agosto a octubre, dos escalones", 3, true, 6, agosto, agosto + ". " + octubre},
    };
    const auto conTecleado = [&](const QString &nota) {
        return (nota.isEmpty() ? tecleado : nota + "\n" + tecleado).toStdString();
    };
    const bool ajustes = ParametrosEmpresa.activarCalculosAjusteDePrecios;
    ParametrosEmpresa.activarCalculosAjusteDePrecios = true;
    RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    Responder(ServicioMensajes::No);
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int contrato = ContratoDesdeMayo2026(QString("NE%1").arg(++n), 24, c.pagados);
        if (c.dosEscalones) {
            con().Modificar("UPDATE AjustesDeAlquiler SET NroMesHasta = 5 WHERE idAlquiler = :a", {{"a", contrato}});
            Ajuste(contrato, 6, 24, "40000");
        }
        Reloj::Fijar(QDateTime(QDate(2026, 5 + c.pagados, 10), QTime(10, 0)));
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(contrato);
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        ASSERT_EQ(v.SENroPago->value(), c.pagados + 1);
        EXPECT_EQ(v.MObs->toPlainText().toStdString(), c.notaPropuesta.toStdString());
        // Typed after the note, on a line of its own.
        v.MObs->moveCursor(QTextCursor::End);
        if (!c.notaPropuesta.isEmpty())
            QTest::keyClick(v.MObs, Qt::Key_Return);
        QTest::keyClicks(v.MObs, tecleado);
        if (c.hasta > 0) {
            v.CBVariosMeses->setChecked(true);
            v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(c.hasta));
            EXPECT_EQ(v.MObs->toPlainText().toStdString(), conTecleado(c.nota));
            v.CBVariosMeses->setChecked(false);
            EXPECT_EQ(v.MObs->toPlainText().toStdString(), conTecleado(c.notaPropuesta));
            v.CBVariosMeses->setChecked(true);
            ASSERT_EQ(v.CBNroPagoHasta->currentData().toInt(), c.hasta);
        }
        EXPECT_EQ(v.MObs->toPlainText().toStdString(), conTecleado(c.nota));
        v.AAceptarExecute();
        EXPECT_EQ(v.result(), int(QDialog::Accepted)) << Textos().join('\n').toStdString();
        EXPECT_EQ(con()
                      .Escalar("SELECT obs FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = :n",
                               {{"a", contrato}, {"n", c.pagados + 1}})
                      .toString()
                      .toStdString(),
                  conTecleado(c.nota));
    }
    ParametrosEmpresa.activarCalculosAjusteDePrecios = ajustes;
}

// A month charged for a few days, paid alone with its whole total: the
// contract's short last month (from January 8, 2027 for 12 months, payment
// 13 is January 2028 up to the 7th) and a month rescinded on its 5th. Its
// proportional discount prorates the rent and the fixed expenses together
// (130 000 x 24 / 31 = 100 645,1613; 130 000 x 25 / 30 = 108 333,3333), more
// than the month's rent: the rest comes off the expenses, and the whole
// total (29 354,84; 21 666,67) covers them. No advance is offered: the
// payment is stored, paid in full.
TEST_F(PagoAlquilerABMBD, UnMesCortoPagadoSoloConSuTotal)
{
    struct Caso {
        const char *nombre;
        QDate inicio;
        int duracion;
        int nroRescision; // 0: none
        QDate rescision;
        QDate fecha; // the payment, before the month's due date
        int nroPago;
        const char *descuento, *total, *pagado;
    } casos[] = {
        {"último mes incompleto", QDate(2027, 1, 8), 12, 0, {}, QDate(2028, 1, 5), 13, "-100645.1613",
         "29354.8387", "29354,84"},
        {"mes de la rescisión", QDate(2027, 1, 1), 24, 6, QDate(2027, 6, 5), QDate(2027, 6, 5), 6, "-108333.3333",
         "21666.6667", "21666,67"},
    };
    const auto generico = [&](const char *codigo) {
        return con().Escalar("SELECT idGastoFijoGenerico FROM GastosFijosGenericos WHERE codigo = :c", {{"c", codigo}});
    };
    const QVariant impuesto = generico("I"), tasas = generico("T");
    RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosContrato dc;
        dc.fecha = c.inicio;
        dc.fechaPrimerVto = QDate(c.inicio.year(), c.inicio.month(), 10);
        dc.diaVto = 10;
        dc.diaInicialCalculoMora = 11;
        dc.monto = "100000";
        dc.duracion = c.duracion;
        DatosInmueble di;
        di.codigo = QString("MC%1").arg(++n);
        const int contrato = ContratoCompleto(dc, di);
        GastoFijo(contrato, {.descripcion = "Impuesto", .monto = "20000", .idGenerico = impuesto, .entrega = 0,
                             .traslada = 1});
        GastoFijo(contrato, {.descripcion = "Tasas", .monto = "10000", .idGenerico = tasas, .entrega = 1});
        if (c.nroRescision > 0)
            Rescision(contrato, c.nroRescision, c.rescision);
        for (int k = 1; k < c.nroPago; ++k) {
            const QDate mes = c.inicio.addMonths(k - 1);
            PagoCompleto(contrato, {.nroPago = k, .mes = mes.month(), .anio = mes.year(), .fecha = mes,
                                    .fechaProxVto = QDate(mes.year(), mes.month(), 10).addMonths(1),
                                    .total = "130000", .aCuenta = "130000"});
        }
        Reloj::Fijar(QDateTime(c.fecha, QTime(10, 0)));
        mensajes.clear();
        reportes.clear();
        Responder(ServicioMensajes::No);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(contrato);
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        EXPECT_EQ(v.SENroPago->value(), c.nroPago);
        const Dataset &lineas = v.GetDMPagoAlquiler().qPagoDet;
        ASSERT_EQ(lineas.CantidadFilas(), 3); // the two expenses and the discount
        EXPECT_EQ(LeerImporte(lineas.Valor(2, "monto")), I(c.descuento));
        EXPECT_EQ(v.EMora->GetImporte(), Importe());
        EXPECT_EQ(v.Total(), I(c.total));
        EXPECT_EQ(v.EPagado->text(), QString(c.pagado));
        v.AAceptarExecute();
        EXPECT_EQ(v.result(), int(QDialog::Accepted)) << Textos().join('\n').toStdString();
        EXPECT_FALSE(Textos().join('\n').contains("no cubre los Gastos Extras")) << Textos().join('\n').toStdString();
        const QVariant idPago =
            con().Escalar("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = :n",
                          {{"a", contrato}, {"n", c.nroPago}});
        EXPECT_FALSE(idPago.isNull()) << "the payment was not stored";
        if (idPago.isNull())
            continue;
        const Parametros pp{{"p", idPago}};
        EXPECT_EQ(ImporteSQL("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :p", pp), I(c.total));
        // The rent it collected: what the discount left of it, nothing.
        EXPECT_EQ(ImporteSQL("SELECT montoAlquilerCobrado FROM PagosAlquilerEnc WHERE idPago = :p", pp), Importe());
    }
}
