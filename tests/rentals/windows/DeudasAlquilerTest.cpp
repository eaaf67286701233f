// A contract's debt detail, the guarantors' notices, the debt per contract
// with its mass notices, and the promissory notes.
#include "rentals/ApoyoAlquileres.h"
#include "apoyo/EsperarHasta.h"
#include "plataforma/ServidorSmtpPrueba.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "rentals/windows/AvisosAlquileres.h"
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "rentals/windows/DeudaPorAlquiler.h"
#include "rentals/windows/GarantesDeAlquiler.h"
#include "rentals/engine/NombresDeArchivo.h"
#include "rentals/windows/Pagares.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/SendMail.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

// Runs the debt windows, notices, prints and promissory notes against a test database and checks
// exact figures and texts. Fixtures build contracts with known rent, late fee and payments, so
// that each expected amount can be worked out by hand. The database tests create contracts first,
// then change rows directly, and only then load the windows, which compute from what is stored at
// that moment. Background runs are awaited through signal spies, and dialogs, messages and mails
// are captured instead of reaching a person. The note and file name tests at the end need no
// database.
QStringList Textos(const PaginasInforme &paginas)
{
    QStringList r;
    for (const PaginaMaquetada &p : paginas)
        r << p.Textos();
    return r;
}

// Base for the tests that need contracts with debt. Each contract owes 1300 a month before late
// fees, 1000 of rent plus 300 of fixed expenses, and the expected totals below rest on those
// amounts.
class DeudasAlquilerBD : public BaseAlquileresBD
{
protected:
    // Rent 1000 from January 1, 2024, due on the 10th, late fee 0.1 % a day
    // from the 1st of the due month, fixed expenses of 300 a month.
    int Contrato(const char *inquilino = "Inquilino", const char *mail = "inq@ejemplo.com")
    {
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        d.porcMora = "0.1";
        DatosInmueble i;
        // The counter grows before use, so the codes run DE1, DE2 and so on. A test can therefore
        // create several contracts without two properties sharing a code.
        i.codigo = QString("DE%1").arg(++m_inmuebles);
        const int a = ContratoCompleto(d, i);
        GastoFijo(a, {});
        // The tenant is reached through the contract because the helper returns only the
        // contract's id. Name and mail are set afterwards so that tests can look for them in
        // notices, and the fixed mobile number gives the WhatsApp notices a destination.
        con().Modificar("UPDATE Personas SET Nombre = :n, email = :m, celular = '1155554444' WHERE idPersona = "
                        "(SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a)",
                        {{"n", QString::fromUtf8(inquilino)}, {"m", QString::fromUtf8(mail)}, {"a", a}});
        return a;
    }

    // January to March in one receipt; April paid in part on April 5 (600
    // still owed); nothing paid for May.
    void PagosParciales(int a)
    {
        // One receipt covers payments 1 to 3, and its total of 3900 is three months of 1300. As it
        // is paid in full, none of these months can appear later with a balance.
        DatosPago r;
        r.nroPago = 1;
        r.nroPagoHasta = 3;
        r.mes = 1;
        r.mesHasta = 3;
        r.anioHasta = 2024;
        r.fecha = QDate(2024, 1, 5);
        r.fechaProxVto = QDate(2024, 4, 10);
        r.total = "3900";
        r.aCuenta = "3900";
        PagoCompleto(a, r);
        DatosPago abril;
        abril.nroPago = 4;
        abril.mes = 4;
        abril.fecha = QDate(2024, 4, 5);
        abril.fechaProxVto = QDate(2024, 5, 10);
        abril.total = "1300";
        // Paying 700 of 1300 leaves 600. April counts as a payment made with a balance, not as an
        // unpaid month, so the windows list it apart from May.
        abril.aCuenta = "700";
        PagoCompleto(a, abril);
    }

    int m_inmuebles = 0;
};

// ------------------------------------------------------------ debt detail

// On June 5: May unpaid (1300 with 36 days of late fee on the 1000 of rent),
// April owes 600 plus its late fee since April 1, and 150 of contract
// expenses; the late fees are shown, not added twice.
TEST_F(DeudasAlquilerBD, DetalleConPagosParcialesRangoYMora)
{
    // The slash in the tenant's name is deliberate: the print must show the name as it is, while
    // the summary's file name must replace the slash.
    const int a = Contrato("Pérez/Juan");
    PagosParciales(a);
    GastoDeContrato(a, "Sellado", "150", 0);

    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(a);
    TFDetalleDeudaAlquiler ventana;
    ventana.SetConexion(&con());
    ventana.Inicializar(alquiler, true);

    // The proposed date drives every figure below. On June 5 the June rent is not due until the
    // 10th, so May is the only unpaid month.
    EXPECT_EQ(ventana.DTPFecha->date(), QDate(2024, 6, 5));
    ASSERT_EQ(ventana.CDSDeuda.CantidadFilas(), 1);
    EXPECT_EQ(ventana.CDSDeuda.Valor(0, "nroPago").toInt(), 5);
    EXPECT_EQ(ventana.CDSDeuda.Valor(0, "nombreMes").toString(), "Mayo");
    // The fee is 0.1 % of 1000, that is 1 a day. Counting both ends, May 1 to June 5 is 31 + 5 =
    // 36 days. The 300 of fixed expenses bear no late fee.
    EXPECT_EQ(LeerImporte(ventana.CDSDeuda.Valor(0, "montoMora")), I("36"));
    ASSERT_EQ(ventana.CDSMesesConSaldo.CantidadFilas(), 1);
    EXPECT_EQ(ventana.CDSMesesConSaldo.Valor(0, "nroPago").toInt(), 4);
    // This column leaves the late fee out. It shows up only in the total of the months with a
    // balance, checked further down.
    EXPECT_EQ(LeerImporte(ventana.CDSMesesConSaldo.Valor(0, "saldoSinMora")), I("600"));
    EXPECT_TRUE(ventana.PCMeses->isTabVisible(1));

    EXPECT_EQ(ventana.LTotalMora->text(), "36,00");
    // The unpaid months' total already includes the late fee: 1300 + 36 = 1336. The separate late
    // fee label is informative, and adding it again would count the 36 twice.
    EXPECT_EQ(ventana.LDeudaMesesAnt->text(), "1.336,00");
    // April's fee runs on the 600 still owed, 0.60 a day. April 1 to June 5 is 30 + 31 + 5 = 66
    // days, so 39.60 is added to 600.
    EXPECT_EQ(ventana.LTotalMesesConSaldo->text(), "639,60");
    EXPECT_EQ(ventana.LDeudaGastosDeContrato->text(), "150,00");
    // The sum is 1336 + 639.60 + 150 = 2125.60. The label carries the local format, with a point
    // for thousands and a comma for decimals, while GetDeudaTotal gives the amount itself.
    EXPECT_EQ(ventana.LDuedaTotal->text(), "2.125,60");
    EXPECT_EQ(ventana.GetDeudaTotal(), I("2125.6"));
    EXPECT_EQ(ventana.LPrecioAlq->text(), "1.000,00");
    // The window is not shown in this test, so isVisible would be false in any case. isHidden
    // tells whether the label itself was hidden.
    EXPECT_FALSE(ventana.LPrecioAlq->isHidden());

    // The print carries the same figures.
    TFImpresionDeudaAlquiler impresion(ventana.Deuda());
    // The print receives its heading and totals as text already formatted. Only the rows come from
    // the computed debt, so whoever prints must pass the same strings that the window shows.
    impresion.SetEncabezado("05/06/2024", "Pérez/Juan", "Dueño", "Depto", "1.000,00");
    impresion.MostrarMesesConSaldo(true);
    impresion.SetTotales("150,00", "36,00", "1.336,00", "639,60", "2.125,60");
    const QStringList textos = Textos(impresion.Maquetar());
    for (const char *t : {"Detalle de deuda al 05/06/2024", "Meses Impagos:", "Meses con saldo deudor:", "Mayo",
                          "Abril", "2.125,60", "639,60"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;

    EXPECT_TRUE(ventana.MensajeWhatsApp().contains("registra una deuda total de $2.125,60 correspondiente"));
    // The summary's file: under the data folder, the tenant's name made safe.
    const QString archivo = ArchivoResumenDeuda("Pérez/Juan");
    EXPECT_EQ(QFileInfo(archivo).fileName(), QString::fromUtf8("ResumenDeudaInquilino_Pérez_Juan.pdf"));
    EXPECT_EQ(QFileInfo(archivo).absolutePath(), QDir(Carpetas::Datos()).filePath("Recibos"));
}

// A cancelled contract is computed at its cancellation date and shows no next
// rent; without unpaid months the total is the contract expenses.
TEST_F(DeudasAlquilerBD, CanceladoASuFechaYSinMesesSoloGastos)
{
    const int a = Contrato();
    // The cancellation is written straight to the table, so it must come before Cargar for the
    // contract object to see it.
    con().Modificar("UPDATE Alquileres SET cancelado = 1, activo = 0, fechaCancelacion = :f WHERE idAlquiler = :a",
                    {{"f", QDate(2024, 2, 15)}, {"a", a}});
    TAlquiler cancelado(&con(), idEmpresa);
    cancelado.Cargar(a);
    TFDetalleDeudaAlquiler v1;
    v1.SetConexion(&con());
    v1.Inicializar(cancelado, true);
    EXPECT_EQ(v1.DTPFecha->date(), QDate(2024, 2, 15));
    // Up to February 15 both January and February have passed their due date on the 10th, which
    // gives two unpaid months. Computed at June 5 there would be more.
    EXPECT_EQ(v1.CDSDeuda.CantidadFilas(), 2);
    EXPECT_TRUE(v1.LPrecioAlq->isHidden());

    const int b = Contrato();
    // The clock moves to January 5, before the first due date of January 10, so that no month is
    // unpaid. It must be set before the window is initialised, since the window takes its date
    // from there.
    Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
    GastoDeContrato(b, "Sellado", "150", 0);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(b);
    TFDetalleDeudaAlquiler v2;
    v2.SetConexion(&con());
    v2.Inicializar(alquiler, false);
    EXPECT_TRUE(v2.CDSDeuda.Vacio());
    EXPECT_FALSE(v2.PCMeses->isTabVisible(1));
    // With no unpaid months and no balances, the 150 of contract expenses is the whole debt.
    EXPECT_EQ(v2.GetDeudaTotal(), I("150"));
}

// ------------------------------------------------------------ guarantors

TEST_F(DeudasAlquilerBD, GarantesSoloDelContratoYUnMailPorGarante)
{
    const int a = Contrato("Ana Inquilina");
    const int g1 = Persona("Gustavo Garante");
    const int g2 = Persona("Sin Mail");
    con().Modificar("UPDATE Personas SET email = 'gus@ejemplo.com', direccion = 'Calle Secreta 1' WHERE idPersona = :p",
                    {{"p", g1}});
    // The address is made of blanks, not left null, so the check also covers a field that holds
    // text but no usable address.
    con().Modificar("UPDATE Personas SET email = '  ' WHERE idPersona = :p", {{"p", g2}});
    for (int g : {g1, g2})
        con().Modificar("INSERT INTO GarantiasDeAlquiler (idAlquiler, idGarante) VALUES (:a, :g)", {{"a", a}, {"g", g}});
    // Another contract's guarantor is not listed.
    const int otro = Contrato();
    con().Modificar("INSERT INTO GarantiasDeAlquiler (idAlquiler, idGarante) VALUES (:a, :g)",
                    {{"a", otro}, {"g", Persona("Ajeno")}});

    // The user's profile shows "Enviar Mail", which the mail notices follow.
    struct Restaurar {
        TUsuario antes = UsuarioActual;
        ~Restaurar() { UsuarioActual = antes; }
    } restaurar;
    // The right is added before the window is created and initialised, so that it is in place
    // whenever the window looks at it.
    UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarmail1"));
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(a);
    TFGarantesDeAlquiler ventana;
    ventana.SetConexion(&con());
    ventana.Inicializar(alquiler, "2.125,60");
    // Both guarantors are listed, including the one without an address. Being left out of the
    // mailing does not take a person off the list.
    ASSERT_EQ(ventana.qGarantias.CantidadFilas(), 2);
    EXPECT_EQ(ventana.windowTitle(), "Enviar deuda a garantes de Ana Inquilina");
    EXPECT_EQ(ventana.LDeuda->text(), "2.125,60");

    // "a todos": one mail per guarantor with an address, each to that address only.
    QStringList destinatarios;
    QStringList cuerpos;
    // The hook stands in for the user at each mail dialog: it notes the recipient and body, then
    // answers Rejected so that nothing is sent. It captures local lists by reference, so it must
    // be unhooked before they go out of scope.
    Modal::Enganchar("TFSendMail", [&](QDialog &d) {
        auto &mail = dynamic_cast<TFSendMail &>(d);
        destinatarios << mail.Destinatario();
        cuerpos << mail.Cuerpo();
        return int(QDialog::Rejected);
    });
    ventana.qGarantias.Primero();
    ventana.AEnviarMailMasivoExecute();
    Modal::Desenganchar("TFSendMail");
    // Two guarantors but a single dialog: the one with a blank address is skipped without opening
    // anything.
    EXPECT_EQ(destinatarios, QStringList{"gus@ejemplo.com"});
    ASSERT_EQ(cuerpos.size(), 1);
    EXPECT_TRUE(cuerpos[0].startsWith("Estimado/a Gustavo Garante, "));
    EXPECT_TRUE(cuerpos[0].contains("usted es garante de Ana Inquilina y registra una deuda total de $2.125,60"));
    EXPECT_FALSE(cuerpos[0].contains("Calle Secreta")) << "no person's address in the notice";

    // Without guarantors the actions have no row to use.
    TAlquiler sin(&con(), idEmpresa);
    sin.Cargar(Contrato());
    TFGarantesDeAlquiler vacia;
    vacia.SetConexion(&con());
    vacia.Inicializar(sin, "0,00");
    EXPECT_TRUE(vacia.qGarantias.Vacio());
    EXPECT_EQ(vacia.PSinGarantias->text(), "Sin garantías definidas");
    vacia.AEnviarDeudaMailExecute(); // nothing happens
}

// ------------------------------------------------------------ debt per contract

class DeudaPorAlquilerBD : public DeudasAlquilerBD
{
protected:
    void SetUp() override
    {
        DeudasAlquilerBD::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function. Without
        // this check the code would go on to use a connection that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The port is read from the running server, which as a member already exists when SetUp
        // starts. The password is stored sealed, the form in which the sending code has to find
        // it.
        con().Modificar("UPDATE Parametros SET smtpServer = '127.0.0.1', smtpUser = 'agencia@ejemplo.com',"
                        " smtpPassword = :c, smtpPort = :p, smtpSinTLS = 1 WHERE idEmpresa = :e",
                        {{"c", SellarSecreto("secreta")}, {"p", servidor.Puerto()}, {"e", idEmpresa}});
        ParametrosEmpresa.opcionSMTP = 1;
    }
    ServidorSmtpPrueba servidor;
};

// Each row's tenant debt is the detail's total; the run can be stopped, and
// the mail notices go to every tenant in debt with the amount, a failing
// address reported while the others are sent.
TEST_F(DeudaPorAlquilerBD, AnalisisDetencionYAvisosConUnaDireccionFallida)
{
    const int a = Contrato("Ana", "ana@ejemplo.com");
    PagosParciales(a);
    const int b = Contrato("Beto", "no es un mail");
    const int c = Contrato("Carla", "carla@ejemplo.com");
    const int alDia = Contrato("Dora", "dora@ejemplo.com");
    // Moving the start to June 1 and the first due date to June 10 leaves this contract with
    // nothing owed on June 5. It is the row that must show zero and drop out of the debtors.
    con().Modificar("UPDATE Alquileres SET fecha = :f, fechaPrimerVto = :v WHERE idAlquiler = :a",
                    {{"f", QDate(2024, 6, 1)}, {"v", QDate(2024, 6, 10)}, {"a", alDia}});

    TFiltroAlquileres filtro;
    filtro.activo = true;
    TFDeudaPorAlquiler ventana;
    ventana.SetConexion(&con());
    // The spy is attached before the run starts, so a run that ends quickly cannot finish
    // unnoticed.
    QSignalSpy fin(&ventana, &TFDeudaPorAlquiler::AnalisisTerminado);
    ASSERT_TRUE(ventana.Analizar(filtro));
    // Analizar returns with the work still in progress, so the rows may be read only after
    // AnalisisTerminado.
    EXPECT_TRUE(ventana.TareaEnCurso());
    ASSERT_TRUE(EsperarSenales(fin, 1, 20000));
    ASSERT_EQ(ventana.Filas().size(), 4);
    Importe total;
    for (const FilaDeudaPorAlquiler &f : ventana.Filas()) {
        // The debt is optional, since a run may leave tenants out. The ASSERT stops the test
        // before the value is dereferenced.
        ASSERT_TRUE(f.deudaInquilino.has_value());
        TAlquiler alq(&con(), idEmpresa);
        alq.Cargar(f.idAlquiler);
        // The same debt is worked out again for a freshly loaded contract through the single
        // contract routine, so the list and the detail cannot drift apart.
        EXPECT_EQ(*f.deudaInquilino, DeudaDeUnAlquiler(con(), alq).Total()) << f.idAlquiler;
        total += *f.deudaInquilino;
        if (f.idAlquiler == a) {
            EXPECT_EQ(*f.deudaInquilino, I("1975.6")); // 1336 + 639.60
            EXPECT_EQ(f.sigNroPago, 5);
            EXPECT_EQ(f.proxMontoAlquiler, I("1000"));
            EXPECT_EQ(f.gastosFijos, I("300"));
        }
        if (f.idAlquiler == alDia)
            EXPECT_EQ(*f.deudaInquilino, Importe());
    }
    EXPECT_EQ(ventana.lbTotal->text(), FormatearImporte(total, 2));
    // Each total sits right beside its own caption, well apart from the next one.
    {
        ventana.resize(1200, 600);
        // The layout gives the labels their final positions only once the window is shown and its
        // events are processed. Measuring earlier would read provisional geometry.
        ventana.show();
        QCoreApplication::processEvents();
        QList<QLabel *> orden;
        for (QLabel *valor : {ventana.LProcesados, ventana.lbTotal, ventana.LDeudaProp}) {
            QLabel *rotulo = nullptr;
            // The caption is found through its buddy link and not by name, so each value label
            // needs a caption that points to it.
            for (QLabel *l : ventana.findChildren<QLabel *>())
                if (l->buddy() == valor)
                    rotulo = l;
            ASSERT_NE(rotulo, nullptr);
            EXPECT_TRUE(rotulo->text().endsWith(':')) << rotulo->text().toStdString();
            EXPECT_TRUE(valor->alignment() & Qt::AlignLeft) << rotulo->text().toStdString();
            // QRect::right() is the last pixel inside the caption, so two labels that touch give 1
            // here, not 0.
            const int pegado = valor->geometry().left() - rotulo->geometry().right();
            EXPECT_LE(pegado, 12) << rotulo->text().toStdString();
            orden << rotulo << valor;
        }
        // The list alternates caption and value, so odd positions are values. The bound i + 1
        // leaves out the last value, which has no caption after it: with six labels, i takes 1 and
        // 3.
        for (int i = 1; i + 1 < orden.size(); i += 2) {
            // The figure's text ends well before the next caption.
            const QLabel *valor = orden[i];
            // The end is measured from the text's own width, because a label may be stretched far
            // beyond its figure and its right edge would say nothing about the visible gap.
            const int finTexto = valor->geometry().left() + valor->fontMetrics().horizontalAdvance(valor->text());
            EXPECT_GE(orden[i + 1]->geometry().left() - finTexto, 20) << orden[i + 1]->text().toStdString();
        }
        ventana.hide();
    }
    EXPECT_EQ(ventana.LProcesados->text(), "4");

    // Only debtors shown: the print lists them, its total is still that of all.
    ventana.CBSoloInquilinosConDeuda->setChecked(true);
    // Ana, Beto and Carla remain. The box only narrows what is shown, and Filas still holds the
    // four contracts.
    EXPECT_EQ(ventana.FilasVisibles().size(), 3);
    TFImpresionDeudasXAlquiler impresion(ventana.FilasVisibles());
    impresion.SetDeudaTotal(ventana.lbTotal->text());
    const QStringList textos = Textos(impresion.Maquetar());
    EXPECT_FALSE(textos.contains("Dora"));
    EXPECT_TRUE(textos.contains(FormatearImporte(total, 2)));

    // A stopped run keeps what it computed.
    AnalisisDeudaPorAlquiler detenido(&con());
    // With one contract per batch, progress is reported often enough to stop at an exact point.
    // Larger batches could pass the second contract before the stop is seen.
    detenido.SetTamanioTanda(1);
    detenido.Preparar(filtro, true, {});
    QSignalSpy finDetenido(&detenido, &AnalisisDeudaPorAlquiler::Terminado);
    QObject::connect(&detenido, &AnalisisDeudaPorAlquiler::Avance, &detenido, [&](int hechos) {
        if (hechos == 2)
            detenido.Detener();
    });
    detenido.Iniciar();
    ASSERT_TRUE(EsperarSenales(finDetenido, 1, 20000));
    // The signal's first argument tells a stopped run from a complete one.
    EXPECT_TRUE(finDetenido.takeFirst().at(0).toBool());
    EXPECT_EQ(detenido.Filas().size(), 2);

    // With the owners' debts, each that of the owners' computation; without
    // the tenants' the next payment and its cap are the same.
    AnalisisDeudaPorAlquiler ambos(&con()), soloPropietarios(&con());
    ambos.Preparar(filtro, true, true);
    // CalcularTodo works through every contract before it returns, so here no signal is awaited
    // and the rows are read at once.
    ambos.CalcularTodo();
    soloPropietarios.Preparar(filtro, false, true);
    soloPropietarios.CalcularTodo();
    // The reference figures come from the owners' own computation, indexed by contract. An id that
    // is not in the hash yields a default entry, not an error.
    const QHash<int, DeudaPropietarioDeContrato> deudas =
        CalcularDeudasAPropietarios(con(), ContextoDeTrabajo::Actual());
    ASSERT_EQ(soloPropietarios.Filas().size(), ambos.Filas().size());
    Importe totalPropietarios;
    for (int i = 0; i < ambos.Filas().size(); ++i) {
        const FilaDeudaPorAlquiler &x = ambos.Filas()[i], &y = soloPropietarios.Filas()[i];
        // The two runs are compared by position, which holds only if both list the contracts in
        // the same order. Stopping here avoids comparing figures of different contracts.
        ASSERT_EQ(x.idAlquiler, y.idAlquiler);
        EXPECT_EQ(x.sigNroPago, y.sigNroPago) << x.idAlquiler;
        EXPECT_EQ(x.topeFacturable, y.topeFacturable) << x.idAlquiler;
        ASSERT_TRUE(x.deudaPropietario.has_value() && y.deudaPropietario.has_value());
        EXPECT_EQ(*x.deudaPropietario, deudas.value(x.idAlquiler).total) << x.idAlquiler;
        EXPECT_EQ(*y.deudaPropietario, *x.deudaPropietario) << x.idAlquiler;
        // A debt that was not asked for stays without a value, which is different from a debt of
        // zero.
        EXPECT_FALSE(y.deudaInquilino.has_value());
        totalPropietarios += *x.deudaPropietario;
    }
    EXPECT_EQ(ambos.TotalPropietarios(), totalPropietarios);
    EXPECT_EQ(soloPropietarios.TotalPropietarios(), totalPropietarios);

    // Mass mail: three debtors, one with an address that cannot be sent to,
    // by a user whose profile shows "Enviar Mail".
    struct Restaurar {
        TUsuario antes = UsuarioActual;
        ~Restaurar() { UsuarioActual = antes; }
    } restaurar;
    UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarmail1"));
    QSignalSpy finAvisos(&ventana, &TFDeudaPorAlquiler::AvisosTerminados);
    ventana.AEnviarAvisoDeDeudaMasivoMailExecute();
    ASSERT_TRUE(EsperarSenales(finAvisos, 1, 30000));
    const QList<CorreoRecibido> correos = servidor.Correos();
    // Ana and Carla get their mails. Beto's address fails and Dora owes nothing, so neither adds
    // one.
    ASSERT_EQ(correos.size(), 2);
    // The body is quoted-printable: the amount stays on one line.
    EXPECT_TRUE(correos[0].datos.contains(" deuda de 1.975,60.") || correos[1].datos.contains(" deuda de 1.975,60."));
    ASSERT_EQ(reportes.size(), 1u);
    const QStringList lineas = reportes[0].lineas;
    EXPECT_TRUE(lineas.contains("- No fue posible enviar el aviso al cliente:Beto - no es un mail"));
    EXPECT_TRUE(lineas.contains("- El resto de los avisos han sido enviados"));
    // The log of sent mails counts only the two that went out; the failed attempt leaves no row.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM EnviosDeMails").toInt(), 2);
    Q_UNUSED(b);
    Q_UNUSED(c);
}

// The list's mass notices follow the entries of their senders: "Enviar aviso
// a TODOS los inquilinos con deuda por Mail" with "Enviar Mail", "... por
// WhatsApp" with "Enviar WhatsApp". Without its entry the action is not
// offered and, run, says so before asking anything and sends nothing, and a
// run of notices of that kind does not start whoever starts it (the agency's
// account is there: nothing else would stop the mails); with it the notices
// go out.
TEST_F(DeudaPorAlquilerBD, LosAvisosMasivosSiguenLasEntradasDeLosEnvios)
{
    Contrato("Ana", "ana@ejemplo.com");
    struct Restaurar {
        TUsuario antes = UsuarioActual;
        ~Restaurar() { UsuarioActual = antes; }
    } restaurar;
    // The user is placed outside the administrators' group so that the menu entries alone decide
    // what may be sent.
    UsuarioActual.idGrupo = Derechos::GrupoAdministrador + 10;
    TFiltroAlquileres filtro;
    filtro.activo = true;
    for (const char *entrada : {"", "enviarmail1", "enviarwhatsapp1"}) {
        SCOPED_TRACE(*entrada ? entrada : "sin entradas de envío");
        // Emptying the set on each turn keeps the right tested before from carrying over. The
        // window is created after the change, so its actions reflect the new rights.
        UsuarioActual.entradasDelMenu.clear();
        if (*entrada)
            UsuarioActual.entradasDelMenu.insert(QString::fromLatin1(entrada));
        const bool mail = QLatin1String(entrada) == QLatin1String("enviarmail1");
        const bool whatsApp = QLatin1String(entrada) == QLatin1String("enviarwhatsapp1");
        TFDeudaPorAlquiler ventana;
        ventana.SetConexion(&con());
        QSignalSpy fin(&ventana, &TFDeudaPorAlquiler::AnalisisTerminado);
        ASSERT_TRUE(ventana.Analizar(filtro));
        ASSERT_TRUE(EsperarSenales(fin, 1, 20000));
        ASSERT_EQ(ventana.Filas().size(), 1);
        ASSERT_TRUE(*ventana.Filas()[0].deudaInquilino > Importe());
        const FilaDeudaPorAlquiler &fila = ventana.Filas()[0];
        DestinoAviso destino;
        destino.idAlquiler = fila.idAlquiler;
        destino.idInquilino = fila.idInquilino;
        destino.inquilino = fila.inquilino;
        destino.mail = fila.mailInquilino;
        // Pairs each action with the method it runs, the kind of notice, whether this user may
        // send it and the refusal text. Both kinds thus go through the same checks.
        struct Caso {
            QAction *accion;
            void (TFDeudaPorAlquiler::*ejecutar)();
            TipoAviso tipo;
            bool puede;
            QString rehuso;
        };
        const Caso casos[] = {
            {ventana.AAvisoDeudaMail, &TFDeudaPorAlquiler::AEnviarAvisoDeDeudaMasivoMailExecute, TipoAviso::DeudaPorMail,
             mail, Derechos::TextoSinPermisoMail()},
            {ventana.AAvisoDeudaWhatsApp, &TFDeudaPorAlquiler::AEnviarAvisoDeDeudaMasivoWhatsAppExecute,
             TipoAviso::DeudaPorWhatsApp, whatsApp, Derechos::TextoSinPermisoWhatsApp()},
        };
        // The server keeps its mails from one turn to the next, so the count before the run is
        // kept and only the difference is checked. The list of opened items is simply cleared.
        const int correos = int(servidor.Correos().size());
        abiertas.clear();
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.accion->text().toStdString());
            EXPECT_EQ(c.accion->isEnabled(), c.puede);
            mensajes.clear();
            QSignalSpy finAvisos(&ventana, &TFDeudaPorAlquiler::AvisosTerminados);
            (ventana.*c.ejecutar)();
            if (c.puede) {
                ASSERT_TRUE(EsperarSenales(finAvisos, 1, 30000));
                continue;
            }
            // The refusal has already happened when the call returns: one message and no finished
            // run. That is why nothing is awaited on this path.
            EXPECT_TRUE(finAvisos.isEmpty());
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0].texto, c.rehuso);
            // The run is built directly, without the window, to show that the right is checked in
            // Iniciar too. A disabled action alone would not stop another caller.
            AvisosMasivos avisos(c.tipo, {destino}, &con());
            EXPECT_FALSE(avisos.Iniciar());
            EXPECT_EQ(avisos.Error(), c.rehuso);
            EXPECT_FALSE(avisos.EnCurso());
        }
        // There is one tenant in debt, so a permitted kind produces exactly one notice and the
        // other kind must produce none.
        EXPECT_EQ(int(servidor.Correos().size()) - correos, mail ? 1 : 0);
        EXPECT_EQ(abiertas.size(), whatsApp ? 1 : 0);
    }
    // Over all the turns only the mail notice is logged in this table; the WhatsApp one leaves no
    // row here.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM EnviosDeMails").toInt(), 1);
}

// Processing with neither box ticked is refused before the filter opens.
TEST_F(DeudaPorAlquilerBD, SinAnalisisElegidoNoProcesa)
{
    TFDeudaPorAlquiler ventana;
    ventana.SetConexion(&con());
    // Both boxes are cleared explicitly, so the test does not depend on how the window starts.
    ventana.CBIncluirInquilinos->setChecked(false);
    ventana.CBIncluirPropietarios->setChecked(false);
    ventana.AProcesarExecute();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].texto, "Debe incluir al menos el análisis de deuda de inquilinos o propietarios.");
    EXPECT_TRUE(ventana.Filas().isEmpty());
}

} // namespace

// ------------------------------------------------------------ promissory notes

TEST(Pagares, NumeracionVencimientosEImporteEnLetras)
{
    TDatosPagare d;
    d.fecha = QDate(2024, 1, 15);
    d.fechaVto = QDate(2024, 1, 31);
    d.lugar = "Rosario";
    d.moneda = "Pesos";
    d.monto = I("100.50");
    d.nroDesde = 3;
    d.nroHasta = 5;
    const QList<FilaPagare> p = ArmarPagares(d);
    // Both ends of the range count: 3 to 5 gives three notes. The upper number is also the total
    // printed in "3 de 5", even though the first two notes are not produced.
    ASSERT_EQ(p.size(), 3);
    struct Caso {
        const char *numeracion;
        const char *vencimiento;
    } casos[] = {{"3 de 5", "Vence el: 31 de Enero de 2024"},
                 {"4 de 5", "Vence el: 29 de Febrero de 2024"},
                 {"5 de 5", "Vence el: 31 de Marzo de 2024"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].numeracion, casos[i].numeracion);
        EXPECT_EQ(p[i].vencimiento, casos[i].vencimiento);
        EXPECT_EQ(p[i].importe, "100,50");
        // The two spaces after "cien" are part of the exact text expected, so changing how the
        // pieces are joined would break this comparison.
        EXPECT_EQ(p[i].importeEnLetras, "cien  con 50/100 Pesos");
        EXPECT_EQ(p[i].emisionEnLetras, "Rosario , 15 de Enero de 2024");
    }
    // One calendar rule: the day comes back after a short month.
    EXPECT_EQ(VencimientoDePagare(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(VencimientoDePagare(QDate(2023, 1, 31), 2), QDate(2023, 3, 31));
    // Six months after August 30 falls in February of the next year, so the year must advance and
    // the day drop to 28.
    EXPECT_EQ(VencimientoDePagare(QDate(2024, 8, 30), 6), QDate(2025, 2, 28));

    d.monto = I("21000");
    d.enBlanco = false;
    // A whole amount carries no cents part, unlike the 50/100 above.
    EXPECT_EQ(ArmarPagares(d)[0].importeEnLetras, "veintiun mil  Pesos");
    // The two flags blank different things: enBlanco empties the amount in figures and in words,
    // and sinDefinirFecha empties the due date. The notes themselves are still produced.
    d.enBlanco = true;
    d.sinDefinirFecha = true;
    for (const FilaPagare &f : ArmarPagares(d)) {
        EXPECT_TRUE(f.importe.isEmpty());
        EXPECT_TRUE(f.importeEnLetras.isEmpty());
        EXPECT_TRUE(f.vencimiento.isEmpty());
    }
    // Now the range starts at 6 and ends at 5. An inverted range gives an empty list, not an
    // error.
    d.nroDesde = 6;
    EXPECT_TRUE(ArmarPagares(d).isEmpty());
}

TEST(NombresDeArchivo, SeguroYUnSoloPdf)
{
    // Each forbidden character becomes one underscore, so the name keeps its length. Leading dots
    // are dropped, which turns "../etc" into "_etc", and a name left with nothing usable, such as
    // blanks and dots, falls back to "archivo".
    const struct {
        const char *entrada;
        const char *salida;
    } nombres[] = {{"Pérez, Juan", "Pérez, Juan"}, {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
                   {"  ..  ", "archivo"},          {"", "archivo"},
                   {"../etc", "_etc"},             {"Tab\tAqui", "Tab_Aqui"}};
    for (const auto &n : nombres)
        EXPECT_EQ(NombreDeArchivoSeguro(QString::fromUtf8(n.entrada)), QString::fromUtf8(n.salida)) << n.entrada;
    EXPECT_EQ(ConExtensionPdf("Pagares"), "Pagares.pdf");
    EXPECT_EQ(ConExtensionPdf("Pagares.pdf"), "Pagares.pdf");
    // The extension is recognised in either case and kept as typed, so no second one is added.
    EXPECT_EQ(ConExtensionPdf("Pagares.PDF"), "Pagares.PDF");
}
