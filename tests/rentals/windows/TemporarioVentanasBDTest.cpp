/*
 * Drives the windows for temporary stays and their settlements against a test database, calling
 * their Execute methods directly as a button or menu would. When a window opens a dialog, a
 * function hooked under the dialog's class name works it and returns its result code, so no one
 * has to click. Those hooks read fields of the fixture at the moment the dialog opens, which is
 * why a test sets the person, concept or amount before the call that needs it. Notices and error
 * lists are recorded in mensajes and reportes, and the checks compare them, the window's labels
 * and the stored rows with amounts worked out by hand.
 */
#include "rentals/TemporarioApoyo.h"
#include "apoyo/ServiciosGrabados.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/BuscarPersona.h"
#include "rentals/windows/AlquilerTemporalABM.h"
#include "rentals/windows/AlquileresTemporales.h"
#include "rentals/windows/DisponibilidadAlquileresTemporales.h"
#include "rentals/prints/ImpresionLiquidacionAlqTmp.h"
#include "rentals/windows/LiquidacionAlqTmpABM.h"
#include "rentals/windows/LiquidacionesAlqTmp.h"
#include "rentals/windows/PagoAlquilerTmpABM.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/VentanasRegistradas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QMap>
#include <QStyleOptionViewItem>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

namespace {

// Builds the expected label text from a plain literal such as "150000", parsed by ImporteTmp and
// formatted with two decimals, so no test spells out thousands or decimal separators.
QString Dinero2(const char *texto)
{
    return FormatearImporte(ImporteTmp(texto), 2);
}

// Looks for the text as a part of a recorded message, not as the whole of it, and gives false on
// an empty list. The tests here don't empty the list between steps, so a message from an earlier
// step of the same test also satisfies a later check.
bool Contiene(const std::vector<MensajeGrabado> &mensajes, const QString &texto)
{
    for (const auto &m : mensajes)
        if (m.texto.contains(texto))
            return true;
    return false;
}

// Adds two dialog answers to the database and recorded services of its bases. The hooks capture
// this, so they see the current values of the fields below, not those at the time of SetUp.
class TemporarioVentanasBD : public ConServiciosGrabados<BaseTemporarioBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseTemporarioBD>::SetUp();
        // A fatal failure or a skip inside the base's SetUp only leaves that function. Without
        // this check the rest of the setup would go on with a base that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The person search answers with the person the test names.
        Modal::Enganchar("TFBuscarPersona", [this](QDialog &d) {
            // The cast is to a reference, so a dialog of another type under this name throws
            // instead of going on with a null pointer.
            auto &b = dynamic_cast<TFBuscarPersona &>(d);
            // An id that is not found ends as Rejected, which the calling window sees as a search
            // given up.
            return b.BuscarPorId(personaElegida, "ALL") ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        // The money dialog takes the concept and amount the test names.
        Modal::Enganchar("TFPagoAlquilerTmpABM", [this](QDialog &d) {
            auto &p = dynamic_cast<TFPagoAlquilerTmpABM &>(d);
            p.MEDescripcion->setText(concepto);
            p.FEMonto->SetImporte(ImporteTmp(monto));
            // Accepting through the dialog's own method keeps its checks in play. The result
            // returned is the one the dialog set, so a blank concept, for example, does not come
            // back as Accepted.
            p.AAceptarExecute();
            return p.result();
        });
    }

    // No person is chosen until a test sets one; this must happen before the call that opens the
    // search.
    int personaElegida = 0;
    // With the amount below, the line entered by a test that sets neither: a payment of 60 000.
    QString concepto = "Seña";
    // Only the pointer is kept, so it must point to text that outlives the dialog call, as the
    // string literals used here do.
    const char *monto = "60000";
};

TEST_F(TemporarioVentanasBD, LasVentanasSeAbrenPorSuNombre)
{
    for (const char *clase : {"TFAlquileresTemporales", "TFLiquidacionesAlqTmp", "TFAlquilerTemporalABM",
                              "TFLiquidacionAlqTmpABM", "TFPagoAlquilerTmpABM", "TFDisponibilidadAlquileresTemporales"})
        EXPECT_TRUE(RegistroVentanas::Existe(clase)) << clase;
    // The cash book opens a stay and a settlement read only by class name.
    for (const char *clase : {"TFAlquilerTemporalABM", "TFLiquidacionAlqTmpABM"}) {
        // Created with no parent, so the unique_ptr is the only owner and destroys the window at
        // the end of each turn.
        std::unique_ptr<QWidget> w(RegistroVentanas::Crear(clase, nullptr));
        // Casting a null pointer gives null, so this check fails both when the class could not be
        // created and when it lacks the editing interface.
        EXPECT_NE(dynamic_cast<IVentanaEdicion *>(w.get()), nullptr) << clase;
    }
}

// Follows one stay from a blank editor to its stored rows and then to the read only view. The
// figures build on each other, so the order of the steps matters.
TEST_F(TemporarioVentanasBD, EditorDeEstadiaDeExtremoAExtremo)
{
    int id = 0;
    {
        TFAlquilerTemporalABM editor;
        editor.SetConexion(&con());
        editor.Inicializar("A", 0);
        EXPECT_EQ(editor.Panel3->text(), "Nueva reserva");
        // The editor is never shown here, so isVisible would be false whatever its state.
        // isVisibleTo tells whether the panel would appear if the editor were shown.
        EXPECT_FALSE(editor.PNuevoEstado->isVisibleTo(&editor));
        // Choosing the property also fills in the owner, the price per day and the commission
        // percentage, which the amounts below start from.
        editor.SetCodigoInmueble("TM01");
        EXPECT_EQ(editor.LPropietario->text(), "Dueño Temporario");
        EXPECT_EQ(editor.FEMontoDia->GetImporte(), ImporteTmp("50000"));
        EXPECT_EQ(editor.FEMontoComision->GetImporte(), ImporteTmp("10"));

        editor.DTPFechaIngreso->setDate(QDate(2024, 6, 10));
        // With the arrival on the 10th the departure stands on the 11th, a stay of one night,
        // before the test sets its own departure.
        EXPECT_EQ(editor.DTPFechaEgreso->date(), QDate(2024, 6, 11));
        editor.DTPFechaEgreso->setDate(QDate(2024, 6, 13));
        // The departure day is not a night: 10 to 13 June gives 3 nights, 3 x 50 000 = 150 000,
        // and the commission per day is 10 % of 50 000 = 5 000.
        EXPECT_EQ(editor.LNoches->text(), "3");
        EXPECT_EQ(editor.LSubtotal->text(), Dinero2("150000"));
        EXPECT_EQ(editor.LComisionDia->text(), Dinero2("5000"));

        personaElegida = cliente;
        editor.ABuscarInquilinoExecute();
        EXPECT_EQ(editor.LNombreCliente->text(), "Huésped");

        // Uses the fixture's starting values, a payment of 60 000. The fields change only
        // afterwards, so that the same hook then enters the extra of 5 000.
        editor.AAgregarPagoExecute();
        concepto = "Limpieza";
        monto = "5000";
        editor.AAgregarExtraExecute();
        // 150 000 for the nights + 5 000 for the extra = 155 000; less the 60 000 paid leaves 95
        // 000.
        EXPECT_EQ(editor.LTotal->text(), Dinero2("155000"));
        EXPECT_EQ(editor.LPagado->text(), Dinero2("60000"));
        EXPECT_EQ(editor.LSaldo->text(), Dinero2("95000"));

        // The receipt tells the stay and its amounts.
        QString textoRecibo;
        // The text has to be copied inside the hook, while the dialog exists. Rejected then closes
        // it as a cancelled print.
        Modal::Enganchar("TFImpresionGenerica", [&](QDialog &d) {
            textoRecibo = dynamic_cast<TFImpresionGenerica &>(d).MEConcepto->toPlainText();
            return int(QDialog::Rejected);
        });
        editor.AImprimirReciboExecute();
        EXPECT_TRUE(textoRecibo.contains(QString("Desde:10/06/2024 Hasta: 13/06/2024 - Total: %1 Pagado: %2 Saldo: %3")
                                             .arg(Dinero2("155000"), Dinero2("60000"), Dinero2("95000"))))
            << textoRecibo.toStdString();

        editor.AAceptarExecute();
        // If saving fails, the message shows the last list of errors. The test for empty comes
        // first because back() on an empty list is undefined.
        ASSERT_EQ(editor.result(), QDialog::Accepted) << (reportes.empty() ? std::string() : reportes.back().lineas.join("\n").toStdString());
        // The id is copied out because the editor is destroyed at the end of this block; what
        // follows works from the database alone.
        id = editor.GetIdAlquiler();
    }
    ASSERT_GT(id, 0);
    // One row in each table: the payment and the extra must not end up in the same one.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idAlquilerTmp = :a", {{"a", id}}), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalExtras WHERE idAlquilerTmp = :a", {{"a", id}}), 1);

    // Read only: no saving, no editing, the receipt still there.
    TFAlquilerTemporalABM detalle;
    detalle.SetConexion(&con());
    // A second editor loads the stay by its id, so the 60 000 checked below comes from what was
    // stored and not from the first window.
    detalle.Inicializar("D", id);
    EXPECT_EQ(detalle.Panel3->text(), QString("Detalle del Alquiler Temporal ( %1 )").arg(id));
    EXPECT_FALSE(detalle.TB_Aceptar->isVisibleTo(&detalle));
    EXPECT_FALSE(detalle.GBEstadia->isEnabled());
    EXPECT_FALSE(detalle.AAgregarPago->isVisible());
    EXPECT_TRUE(detalle.AImprimirRecibo->isEnabled());
    EXPECT_EQ(detalle.LPagado->text(), Dinero2("60000"));
}

TEST_F(TemporarioVentanasBD, ElEditorAvisaLoQueFaltaYLaSuperposicion)
{
    // Holds the nights of 10, 11 and 12 June. The stay tried below, 12 to 14 June, takes the
    // nights of the 12th and 13th, so the two clash on the 12th alone.
    const int otra = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 2);
    TFAlquilerTemporalABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("A", 0);
    // Without a property there is nothing to look up, so the user gets a notice instead of the
    // availability dialog.
    editor.AChequearDisponibilidadExecute();
    EXPECT_TRUE(Contiene(mensajes, "Por favor seleccione el inmueble que desea alquilar"));
    // Accepting a blank editor gathers what is missing into one report, so both lines are looked
    // for in the same list.
    editor.AAceptarExecute();
    ASSERT_FALSE(reportes.empty());
    EXPECT_TRUE(reportes.back().lineas.contains("- Falta seleccionar el Inmueble."));
    EXPECT_TRUE(reportes.back().lineas.contains("- Falta seleccionar el Cliente principal."));

    editor.SetCodigoInmueble("TM01");
    personaElegida = cliente;
    editor.ABuscarInquilinoExecute();
    editor.DTPFechaIngreso->setDate(QDate(2024, 6, 12));
    // Set after the arrival, because a change of arrival can move the departure.
    editor.DTPFechaEgreso->setDate(QDate(2024, 6, 14));
    // The availability lists the nights, the first one held by the other stay.
    bool vista = false;
    Modal::Enganchar("TFDisponibilidadAlquileresTemporales", [&](QDialog &d) {
        auto &v = dynamic_cast<TFDisponibilidadAlquileresTemporales &>(d);
        // Two rows for two nights: the first carries state 2 of the other stay, the second is
        // free. The outcome goes into a flag that starts false, so the check below also fails if
        // the dialog never opens.
        vista = v.CDSDisponibilidad->CantidadFilas() == 2
                && v.CDSDisponibilidad->Valor(0, "idEstado").toInt() == 2
                && v.CDSDisponibilidad->Valor(1, "estado").toString().startsWith("Disponible");
        return int(QDialog::Rejected);
    });
    editor.AChequearDisponibilidadExecute();
    EXPECT_TRUE(vista);
    editor.AAceptarExecute();
    // The clash stops the save: the report gives the other stay's number, and the table still
    // holds that stay alone.
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(reportes.back().lineas.join("").contains(QString("(Ref. %1)").arg(otra)));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalEnc"), 1);
}

TEST_F(TemporarioVentanasBD, DialogoDePago)
{
    // The dialog is worked by hand in this test, so the fixture's automatic answer is taken away.
    Modal::Desenganchar("TFPagoAlquilerTmpABM");
    TFPagoAlquilerTmpABM dialogo;
    dialogo.Inicializar(TFPagoAlquilerTmpABM::Linea::PagoNuevo);
    EXPECT_TRUE(dialogo.CBLiquidar->isChecked());
    EXPECT_TRUE(dialogo.CB_IncluirEnComision->isChecked());
    // A concept made only of spaces counts as missing.
    dialogo.MEDescripcion->setText("   ");
    dialogo.AAceptarExecute();
    EXPECT_NE(dialogo.result(), QDialog::Accepted);
    ASSERT_FALSE(reportes.empty());
    // Compares the whole list, so a second complaint beside this one would fail too.
    EXPECT_EQ(reportes.back().lineas, QStringList{"- Por favor indique el concepto del pago."});
    // Unmarking the hand-over hides and clears the commission box, and it
    // stays clear when the hand-over is marked again.
    dialogo.CBLiquidar->click();
    EXPECT_FALSE(dialogo.CB_IncluirEnComision->isVisibleTo(&dialogo));
    EXPECT_FALSE(dialogo.IncluirEnComision());
    dialogo.CBLiquidar->click();
    EXPECT_TRUE(dialogo.CB_IncluirEnComision->isVisibleTo(&dialogo));
    EXPECT_FALSE(dialogo.CB_IncluirEnComision->isChecked());
    dialogo.MEDescripcion->setText("Reintegro");
    // A negative amount is allowed, and the same dialog can be accepted after an earlier refusal.
    dialogo.FEMonto->SetImporte(ImporteTmp("-250"));
    dialogo.AAceptarExecute();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.Monto(), ImporteTmp("-250"));

    // A stored line not handed over shows without the commission box.
    const int id = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13));
    PagoEstadia(id, "700", "100", 0);
    Dataset q;
    // The query has no filter, and this test has stored a single payment, so that is the line the
    // dialog loads.
    q.SetSQL("SELECT * FROM AlquilerTemporalDet");
    q.Abrir(con());
    TFPagoAlquilerTmpABM modificar;
    modificar.Inicializar(TFPagoAlquilerTmpABM::Linea::Pago, &q);
    EXPECT_EQ(modificar.Panel3->text(), "Modificación del pago");
    EXPECT_EQ(modificar.Monto(), ImporteTmp("700"));
    EXPECT_FALSE(modificar.CBLiquidar->isChecked());
    EXPECT_FALSE(modificar.CB_IncluirEnComision->isVisibleTo(&modificar));
}

// The calendar of a stay that leaves on a day draws its circle beside the
// day's number, not over it, in every cell of the window as it opens; the
// list shows the state with its date whole.
TEST_F(TemporarioVentanasBD, CalendarioSinCirculoSobreElNumeroYEstadoEntero)
{
    Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    TFAlquileresTemporales lista;
    lista.SetConexion(&con());
    // Shown for real, unlike the windows of the other tests, because the cell sizes measured below
    // depend on the layout of an open window.
    lista.show();
    lista.AProcesarExecute();
    // The month list counts from zero, so 5 is June.
    lista.Cbmes->setCurrentIndex(5);
    lista.AGenerarCalendarioExecute();
    // Lets pending layout and resize events run before the cells are measured.
    QCoreApplication::processEvents();
    ASSERT_TRUE(lista.EstadoDelDia(QDate(2024, 6, 13)).egreso);
    const QFontMetrics medida(lista.SG_Calendario->font());
    // Starts at row 1, the row where the days begin.
    for (int fila = 1; fila < lista.SG_Calendario->rowCount(); ++fila)
        for (int columna = 0; columna < lista.SG_Calendario->columnCount(); ++columna) {
            const QRect celda = lista.SG_Calendario->visualRect(lista.SG_Calendario->model()->index(fila, columna));
            const auto g = TFAlquileresTemporales::GeometriaDiaCalendario(celda, medida);
            SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(fila).arg(columna).arg(celda.width()).arg(celda.height())
                             .toStdString());
            EXPECT_FALSE(g.circulo.intersects(g.numero));
            EXPECT_TRUE(celda.contains(g.circulo));
            EXPECT_TRUE(celda.contains(g.numero));
            // Minimum sizes keep the checks above honest: a circle or number shrunk to almost
            // nothing would not overlap either. The number needs room for two digits, measured
            // with "31".
            EXPECT_GE(g.circulo.width(), 8);
            EXPECT_GE(g.numero.width(), medida.horizontalAdvance(QStringLiteral("31")));
        }
    // Narrow and wide cells alike.
    for (const QRect celda : {QRect(0, 0, 40, 60), QRect(0, 0, 120, 30), QRect(0, 0, 45, 45)}) {
        const auto g = TFAlquileresTemporales::GeometriaDiaCalendario(celda, medida);
        EXPECT_FALSE(g.circulo.intersects(g.numero)) << celda.width() << "x" << celda.height();
        EXPECT_TRUE(celda.contains(g.circulo)) << celda.width() << "x" << celda.height();
    }

    // Measured in bold, which usually takes more room than the plain font.
    QFont negrita = lista.DBSGInforme->font();
    negrita.setBold(true);
    const int estado = lista.DBSGInforme->Modelo()->ColumnaDeCampo("Estado");
    ASSERT_GE(estado, 0);
    // The stay listed is only reserved, yet the column must already have room for this longer
    // text.
    EXPECT_GE(lista.DBSGInforme->columnWidth(estado),
              QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Finalizado el 28/12/2024")));
}

// A stay of three nights at 12 345,67 with a service of 1 500,50 and two
// payments (20 000 and 5 000): total 3 x 12 345,67 + 1 500,50 = 38 537,51,
// balance 38 537,51 - 25 000 = 13 537,51, the same in the list's row, in the
// editor opened from it and in its receipt.
TEST_F(TemporarioVentanasBD, ListaEditorYReciboMuestranLosMismosTotales)
{
    const int id = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    // Written straight to the row, so the amounts are not those of the property: a price with
    // cents and a fractional percentage bring rounding into play.
    con().Modificar("UPDATE AlquilerTemporalEnc SET precioDia = :p, porcComisionInmo = :c WHERE idAlquiler = :a",
                    {{"p", Dinero("12345.67")}, {"c", Dinero("7.5")}, {"a", id}});
    PagoEstadia(id, "20000", "7.5");
    PagoEstadia(id, "5000", "100", 0);
    con().Modificar("INSERT INTO AlquilerTemporalExtras (idAlquilerTmp, descripcion, monto, idEmpresa) "
                    "VALUES (:a, 'Limpieza', :m, :e)",
                    {{"a", id}, {"m", Dinero("1500.50")}, {"e", idEmpresa}});

    TFAlquileresTemporales lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    lista.AProcesarExecute();
    // Moves the list to this stay. The values read next, and the editor opened further down, are
    // those of the current row.
    ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", id));
    EXPECT_EQ(LeerImporte(lista.qInforme->Valor("Total")), ImporteTmp("38537.51"));
    EXPECT_EQ(LeerImporte(lista.qInforme->Valor("Pagado")), ImporteTmp("25000"));
    EXPECT_EQ(LeerImporte(lista.qInforme->Valor("Saldo")), ImporteTmp("13537.51"));

    QStringList enEditor;
    QString recibo;
    Modal::Enganchar("TFImpresionGenerica", [&](QDialog &d) {
        recibo = dynamic_cast<TFImpresionGenerica &>(d).MEConcepto->toPlainText();
        return int(QDialog::Rejected);
    });
    // Runs inside AAsentarPagosExecute, and its call to print in turn runs the hook above, so both
    // must be in place before the list is asked to open the editor.
    Modal::Enganchar("TFAlquilerTemporalABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFAlquilerTemporalABM &>(d);
        enEditor = {e.LNoches->text(), e.LSubtotal->text(), e.LComisionDia->text(), e.LTotal->text(),
                    e.LPagado->text(), e.LSaldo->text()};
        e.AImprimirReciboExecute();
        return int(QDialog::Rejected);
    });
    lista.AAsentarPagosExecute();
    // 12 345,67 x 7,5 % = 925,92525: 925,93 on screen.
    EXPECT_EQ(enEditor, (QStringList{"3", Dinero2("37037.01"), Dinero2("925.93"), Dinero2("38537.51"),
                                     Dinero2("25000"), Dinero2("13537.51")}));
    EXPECT_TRUE(recibo.contains(QString("Total: %1 Pagado: %2 Saldo: %3")
                                    .arg(Dinero2("38537.51"), Dinero2("25000"), Dinero2("13537.51"))))
        << recibo.toStdString();
}

// Takes three stays through the list, the calendar, a change of state and deletion. Later steps
// rely on the row, filter and month left by earlier ones.
TEST_F(TemporarioVentanasBD, ListadoCalendarioYAccionesDeLasEstadias)
{
    const int reservada = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    PagoEstadia(reservada, "60000", "10");
    con().Modificar("INSERT INTO AlquilerTemporalExtras (idAlquilerTmp, descripcion, monto, idEmpresa) "
                    "VALUES (:a, 'Limpieza', :m, :e)",
                    {{"a", reservada}, {"m", Dinero("5000")}, {"e", idEmpresa}});
    const int ocupada = Estadia(QDate(2024, 6, 25), QDate(2024, 8, 2), 2); // spans all of July
    const int cancelada = Estadia(QDate(2024, 6, 15), QDate(2024, 6, 18), 4);
    // Ties the payment to a cash closing, which is what makes the deletion tried further down be
    // refused.
    con().Modificar("UPDATE AlquilerTemporalDet SET idCierre = :c WHERE idAlquilerTmp = :a",
                    {{"c", CierreDeCaja()}, {"a", reservada}});

    TFAlquileresTemporales lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    // The three arrivals, 10, 15 and 25 June, fall inside this starting range. The stay that
    // leaves on 2 August ends after it and is still counted.
    EXPECT_EQ(lista.dtpFechaDesde->date(), QDate(2024, 4, 1));
    EXPECT_EQ(lista.dtpFechaHasta->date(), QDate(2024, 8, 1));
    lista.AProcesarExecute();
    EXPECT_EQ(lista.qInforme->CantidadFilas(), 2) << "only active stays at first";
    lista.CBSoloActivos->setChecked(false);
    // The list is queried again after the filter changes; the cancelled stay then makes the third
    // row.
    lista.AProcesarExecute();
    EXPECT_EQ(lista.qInforme->CantidadFilas(), 3);
    ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", reservada));
    EXPECT_EQ(lista.qInforme->Valor("Dias").toInt(), 3);
    // 3 nights x 50 000 + 5 000 of extras = 155 000, less 60 000 paid = 95 000.
    EXPECT_EQ(LeerImporte(lista.qInforme->Valor("Total")), ImporteTmp("155000"));
    EXPECT_EQ(LeerImporte(lista.qInforme->Valor("Saldo")), ImporteTmp("95000"));
    EXPECT_EQ(lista.qInforme->Valor("Estado").toString(), "Reservado el 01/05/2024");
    // What is offered depends on the state of the current row: a reserved stay can be occupied but
    // not yet finished, and a cancelled one can be neither changed nor cancelled again.
    EXPECT_TRUE(lista.AOcupar->isEnabled());
    EXPECT_FALSE(lista.AFinalizar->isEnabled());
    ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", cancelada));
    EXPECT_FALSE(lista.AModificar->isEnabled());
    EXPECT_FALSE(lista.ACancelar->isEnabled());

    // The calendar of July: the 1st is a Monday, and the stay that spans the
    // month holds every night of it.
    EXPECT_EQ(lista.IdInmuebleActual(), inmueble);
    lista.Cbmes->setCurrentIndex(6);
    lista.AGenerarCalendarioExecute();
    // Days start in row 1 and column 1 is Monday, so the cell before it is a Sunday outside the
    // month and has no valid date.
    EXPECT_EQ(lista.FechaDeCelda(1, 1), QDate(2024, 7, 1));
    EXPECT_FALSE(lista.FechaDeCelda(1, 0).isValid());
    EXPECT_TRUE(lista.EstadoDelDia(QDate(2024, 7, 15)).ocupado);
    lista.Cbmes->setCurrentIndex(5);
    lista.AGenerarCalendarioExecute();
    EXPECT_TRUE(lista.EstadoDelDia(QDate(2024, 6, 12)).reservado);
    // The 13th is marked as a departure and not as reserved, since the last night held is that of
    // the 12th.
    EXPECT_TRUE(lista.EstadoDelDia(QDate(2024, 6, 13)).egreso);
    EXPECT_FALSE(lista.EstadoDelDia(QDate(2024, 6, 13)).reservado);
    EXPECT_FALSE(lista.EstadoDelDia(QDate(2024, 6, 16)).reservado) << "a cancelled stay frees its nights";

    // Occupying through the editor in its state-change layout.
    ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", reservada));
    Modal::Enganchar("TFAlquilerTemporalABM", [](QDialog &d) {
        auto &e = dynamic_cast<TFAlquilerTemporalABM &>(d);
        // Checks in this lambda must be EXPECT: ASSERT leaves with a plain return, which does not
        // compile in a function that returns a value.
        EXPECT_EQ(e.Panel3->text(), "Ocupar inmueble");
        EXPECT_TRUE(e.PNuevoEstado->isVisibleTo(&e));
        // This date is the one stored as fechaUltimoEstado, checked after the dialog closes.
        e.DTPUltimoEstado->setDate(QDate(2024, 6, 10));
        e.AAceptarExecute();
        return e.result();
    });
    lista.AOcuparExecute();
    EXPECT_TRUE(Contiene(mensajes, "Se ocupó correctamente el alquiler."));
    EXPECT_EQ(Dato("SELECT idEstado FROM AlquilerTemporalEnc WHERE idAlquiler = :a", {{"a", reservada}}).toInt(), 2);
    EXPECT_EQ(LeerFecha(Dato("SELECT fechaUltimoEstado FROM AlquilerTemporalEnc WHERE idAlquiler = :a",
                             {{"a", reservada}})),
              QDate(2024, 6, 10));
    EXPECT_EQ(lista.IdAlquilerActual(), reservada) << "the list stays on the stay";

    // A stay with a closed collection is not deleted; another one is.
    lista.AEliminarExecute();
    EXPECT_TRUE(Contiene(mensajes,
                         "No se puede eliminar una reserva con pagos ya liquidados o pertenecientes a cajas cerradas"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE idAlquiler = :a", {{"a", reservada}}), 1);
    ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", ocupada));
    UsuarioActual.permiteBaja = false;
    // The permission is read again when the list is processed, so the stay has to be located once
    // more before its actions are checked.
    lista.AProcesarExecute();
    ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", ocupada));
    EXPECT_FALSE(lista.AEliminar->isEnabled());
    // Called directly although the action is disabled: the method itself must refuse, and the
    // count shows that the row is still there.
    lista.AEliminarExecute();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE idAlquiler = :a", {{"a", ocupada}}), 1);
    UsuarioActual.permiteBaja = true;
    lista.AProcesarExecute();
    ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", ocupada));
    lista.AEliminarExecute();
    EXPECT_TRUE(Contiene(mensajes, "Se eliminó correctamente el alquiler temporal."));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE idAlquiler = :a", {{"a", ocupada}}), 0);
    // The occupied and the cancelled stay remain; the latter counts because the filter for active
    // stays is still off.
    EXPECT_EQ(lista.qInforme->CantidadFilas(), 2);

    // An empty list offers nothing to delete.
    lista.dtpFechaDesde->setDate(QDate(2030, 1, 1));
    lista.dtpFechaHasta->setDate(QDate(2030, 2, 1));
    lista.AProcesarExecute();
    ASSERT_EQ(lista.qInforme->CantidadFilas(), 0);
    EXPECT_FALSE(lista.AEliminar->isEnabled());
}

// Each row of the stays list shows its state's picture at the left of its
// first cell, a square as high as the row: reserved, occupied (the picture
// of "Indicar ingreso al inmueble ( Ocupar )"), finished (that of "Finalizar
// estadía...") and cancelled (that of "Cancelar alquiler temporal"), four
// different pictures.
TEST_F(TemporarioVentanasBD, IconoDelEstadoDeCadaEstadia)
{
    const QList<int> estados{EstadosAlquilerTmp.Reservado, EstadosAlquilerTmp.Ocupado, EstadosAlquilerTmp.Finalizado,
                             EstadosAlquilerTmp.Cancelado};
    QMap<int, int> estadoDe;
    // Each stay starts 5 days after the one before and lasts 2 nights (1 to 3, 6 to 8, 11 to 13
    // and 16 to 18 June), so they never overlap on the same property.
    for (int i = 0; i < estados.size(); ++i)
        estadoDe[Estadia(QDate(2024, 6, 1 + 5 * i), QDate(2024, 6, 3 + 5 * i), estados[i])] = estados[i];
    TFAlquileresTemporales lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    // With the filter on, the cancelled stay would be missing from the four rows.
    lista.CBSoloActivos->setChecked(false);
    lista.AProcesarExecute();
    ASSERT_EQ(lista.qInforme->CantidadFilas(), 4);
    TDBSortGrid *g = lista.DBSGInforme;
    // Finds the column by its field name, then requires it to be the first.
    int colFlag = -1;
    for (int c = 0; c < g->Modelo()->columnCount(); ++c)
        if (g->Modelo()->CampoDeColumna(c).compare("Flag", Qt::CaseInsensitive) == 0)
            colFlag = c;
    ASSERT_EQ(colFlag, 0);
    // Reserved has no entry, as no action is compared with its picture.
    const QMap<int, QAction *> accionDe{{EstadosAlquilerTmp.Ocupado, lista.AOcupar},
                                       {EstadosAlquilerTmp.Finalizado, lista.AFinalizar},
                                       {EstadosAlquilerTmp.Cancelado, lista.ACancelar}};
    QList<QImage> dibujos;
    for (int fila = 0; fila < 4; ++fila) {
        // The state is looked up by id, so the order of the rows doesn't matter.
        const int estado = estadoDe.value(lista.qInforme->Valor(fila, "idAlquiler").toInt());
        SCOPED_TRACE(estado);
        QStyleOptionViewItem celda;
        // Wider than high on purpose of the check: a 24 x 20 cell must give a 20 x 20 picture,
        // with the side taken from the height.
        celda.rect = QRect(0, 0, 24, 20);
        g->PrepararCelda(celda, g->Modelo()->index(fila, colFlag));
        ASSERT_FALSE(celda.icon.isNull()) << "no state picture";
        EXPECT_TRUE(celda.features & QStyleOptionViewItem::HasDecoration);
        EXPECT_EQ(celda.decorationSize, QSize(20, 20));
        // Copies of one QIcon share their cacheKey, so this asks for the very same icon and not
        // just a similar one.
        EXPECT_EQ(celda.icon.cacheKey(), TFAlquileresTemporales::IconoEstado(estado).cacheKey());
        if (accionDe.contains(estado))
            EXPECT_EQ(accionDe[estado]->icon().cacheKey(), celda.icon.cacheKey());
        // Compares pixels here, because two separate icons with different keys could still hold
        // the same drawing.
        const QImage dibujo = celda.icon.pixmap(32, 32).toImage();
        EXPECT_FALSE(dibujos.contains(dibujo)) << "two states with the same picture";
        dibujos << dibujo;
    }
}

// Settles two payments of a finished stay, sees the settlement in detail and in print, and deletes
// it. One hook serves both openings of the settlement window.
TEST_F(TemporarioVentanasBD, LiquidacionDesdeSuListado)
{
    const int id = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 4), 3);
    PagoEstadia(id, "100000", "10");
    PagoEstadia(id, "20000", "100", 0);

    TFLiquidacionesAlqTmp lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    EXPECT_EQ(lista.DBLPropietarios->itemText(0), "  -- TODOS --");
    EXPECT_EQ(lista.dtpFechaDesde->date(), QDate(2024, 6, 1));

    int detalles = 0;
    QStringList impreso;
    Modal::Enganchar("TFLiquidacionAlqTmpABM", [&](QDialog &d) {
        auto &l = dynamic_cast<TFLiquidacionAlqTmpABM &>(d);
        // The first opening is the new settlement. Once it is accepted the list opens the window
        // again on the stored one, which takes the path after this block.
        if (l.Datos().EsNuevo()) {
            l.ACargarPagosALiquidarExecute();
            EXPECT_TRUE(Contiene(mensajes, "Debe indicar el propietario a liquidar"));
            // The person hook of the fixture also answers for a window that is itself run by a
            // hook, so setting the id here is enough.
            personaElegida = propietario;
            l.ABuscarPropietarioExecute();
            EXPECT_EQ(l.LNombre->text(), "Dueño Temporario");
            l.ACargarPagosALiquidarExecute();
            EXPECT_EQ(l.Datos().qLineas.CantidadFilas(), 2);
            concepto = "Arreglo";
            // A negative extra is a deduction from what the owner receives.
            monto = "-5000";
            l.AAgregarExtraExecute();
            // Fees are 100 000 x 10 % + 20 000 x 100 % = 30 000. The total is 120 000 - 30 000 - 5
            // 000 = 85 000.
            EXPECT_EQ(l.LHonorarios->text(), Dinero2("30000"));
            EXPECT_EQ(l.LTotal->text(), Dinero2("85000"));
            l.CBDepositado->setChecked(true);
            l.AAsentarLiquidacionExecute();
            return l.result();
        }
        // Counts the openings in detail, so the check after the call fails both if there is none
        // and if there is more than one.
        ++detalles;
        EXPECT_EQ(l.Panel3->text(), "Detalle de la liquidación");
        EXPECT_FALSE(l.AAsentarLiquidacion->isVisible());
        EXPECT_FALSE(l.BBuscarPropietario->isEnabled());
        EXPECT_EQ(l.LTotal->text(), Dinero2("85000"));
        // The print shows what the window shows.
        TFImpresionLiquidacionAlqTmpGenerica impresion(l.Datos().qLineas, l.Datos().qExtras);
        impresion.SetEncabezado("05/06/2024", l.Datos().Propietario.Nombre);
        impresion.MostrarExtras(true);
        impresion.SetTotales(l.LIngresos->text(), l.LHonorarios->text(), l.LExtras->text(), l.LTotal->text(), true);
        for (const auto &p : impresion.Maquetar())
            impreso << p.Textos();
        return int(QDialog::Rejected);
    });
    lista.ANuevaLiquidacionExecute();
    EXPECT_EQ(detalles, 1) << "the new settlement opens in detail";
    for (const char *texto : {"Liquidación de alquileres temporales", "Pagos liquidados", "Conceptos extras",
                              "Arreglo", "Importe depositado en banco", "Dueño Temporario", "TM01"})
        EXPECT_TRUE(impreso.contains(texto)) << texto;
    EXPECT_TRUE(impreso.contains(Dinero2("85000")));
    ASSERT_EQ(lista.qInforme->CantidadFilas(), 1);
    EXPECT_EQ(lista.lbTotal->text(), Dinero2("85000"));

    lista.AModificarLiquidacionExecute();
    EXPECT_TRUE(Contiene(mensajes, "No es posible modificar una liquidación de alquiler temporal."));
    lista.AEliminarLiquidacionExecute();
    EXPECT_TRUE(Contiene(mensajes, "Se eliminó correctamente la liquidación al propietario."));
    EXPECT_EQ(lista.qInforme->CantidadFilas(), 0);
    // Deleting the settlement keeps both payments and clears their link to it.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idLiquidacion IS NULL"), 2);
}

}
