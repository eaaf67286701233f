// The windows of receipt counters, programmed concepts, advances, extra
// charges and the current account, driven offscreen on both engines.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/windows/CtaCteInquilino.h"
#include "collections/windows/MovimientoABM.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/windows/ModificarNumerosRecibos.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

// Fixture for the remaining windows. Tests prepare the answer of a nested dialog or question first
// and then call the window's action, which meets that answer instead of waiting for a user.
class VentanasCobranzasBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The current account test relies on this date: the range the window opens with has to
        // take in 1 and 20 February 2024 and leave out 31 January.
        Reloj::Fijar(QDateTime(QDate(2024, 2, 20), QTime(10, 0)));
    }

    // The editor of a concept answers with these values.
    void ResponderConcepto(const char *concepto, const char *monto, int mes, int anio, bool caja = false)
    {
        // The hook runs after this function has returned, so it captures by value. For the texts
        // that copies just the pointers, so pass literals or strings that outlive the hook.
        Modal::Enganchar("TFConceptoProgramadoABM", [=](QDialog &d) {
            auto &e = dynamic_cast<TFConceptoProgramadoABM &>(d);
            e.EConcepto->setText(QString::fromUtf8(concepto));
            e.EMonto->SetImporte(I(monto));
            // Months count from 1 and the combo from 0: March, 3, is index 2.
            e.CBMes->setCurrentIndex(mes - 1);
            e.SEAnio->setValue(anio);
            e.CBGenerarCaja->setChecked(caja);
            // Accepting goes through the editor's own validation. If it refuses, the dialog's
            // result is not Accepted, and the calling window sees an editor that was not
            // confirmed.
            e.AAceptarExecute();
            return d.result();
        });
    }

    // Every later question gets this answer.
    void Responder(int r)
    {
        respuesta = r;
        // The new service is given the same two lists, so messages recorded before and after the
        // change of answer are read from one place.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }

    // Joins the lines of every report so far in order, so comparing it with an exact list also
    // proves that nothing else was reported.
    QStringList Reportado() const
    {
        QStringList r;
        for (const ReporteMensajes &m : reportes)
            r << m.lineas;
        return r;
    }
};

// A concept programmed for March (with its cash exit) is charged by the March
// payment only; once March is paid no concept can be programmed for it;
// deleting a concept whose cash exit is still open deletes the exit too.
TEST_F(VentanasCobranzasBD, ConceptoProgramadoLoCobraUnSoloMes)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    const int idAlquiler = ContratoCompleto(d);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(idAlquiler);

    {
        TFConceptosProgramadosParaInquilino lista;
        lista.SetConexion(&con());
        lista.Inicializar(&alquiler);
        // The hook must be in place before the action that opens the editor; the next call sets
        // new values for the second concept.
        ResponderConcepto("Pintura", "40", 3, 2024, true);
        lista.AgregarConcepto();
        ResponderConcepto("Vidrio", "-15", 4, 2024);
        lista.AAgregarExecute();
        // Both concepts are still held by the window alone: the table has no rows until the
        // changes are applied.
        EXPECT_TRUE(lista.HayCambiosPendientes());
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ConceptosProgramadosInquilinos").toInt(), 0);
        lista.AAplicarCambiosExecute();
        EXPECT_EQ(lista.result(), QDialog::Accepted);
    }
    const int idCaja = con().Escalar("SELECT idEntradaSalida FROM ConceptosProgramadosInquilinos "
                                     "WHERE descripcion = 'Pintura'")
                           .toInt();
    // A concept without a cash exit would read as 0 here, and the queries below would then look
    // for a movement that does not exist.
    ASSERT_GT(idCaja, 0);
    EXPECT_EQ(con().Escalar("SELECT Concepto FROM ENTRADA_SALIDA WHERE idEntradaSalida = :c", {{"c", idCaja}}).toString(),
              QString("Alquiler ( DE12 - 77 ) Pintura"));
    EXPECT_EQ(ImporteSQL("SELECT Monto FROM ENTRADA_SALIDA WHERE idEntradaSalida = :c", {{"c", idCaja}}), I("40"));

    // Counts the programmed lines a new payment of that month in 2024 would receive. Each call
    // builds its own payment module with an empty detail, so lines from an earlier call cannot add
    // up.
    auto lineasDelMes = [&](int mes) {
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&alquiler);
        dm.AbrirDetalle(0);
        dm.AgregarConceptosProgramados(mes, 2024);
        return dm.qPagoDet.CantidadFilas();
    };
    // February has none, March gets Pintura and April gets Vidrio, which counts as a line although
    // its amount is negative.
    EXPECT_EQ(lineasDelMes(2), 0);
    EXPECT_EQ(lineasDelMes(3), 1);
    EXPECT_EQ(lineasDelMes(4), 1);

    DatosPago p;
    p.mes = 3;
    p.fechaProxVto = QDate(2024, 4, 10);
    const int idPago = PagoCompleto(alquiler.idAlquiler, p);
    // PagoCompleto is not given the concept, so the link that marks it as applied is written by
    // SQL. The concept stays in its table, yet March no longer collects it.
    con().Modificar("UPDATE ConceptosProgramadosInquilinos SET idPagoAplicado = :p WHERE descripcion = 'Pintura'",
                    {{"p", idPago}});
    EXPECT_EQ(lineasDelMes(3), 0);
    // The argument true selects the tenant's side, where the March payment closes the month; April
    // 2024 is still open.
    EXPECT_EQ(ValidarMesDeConcepto(con(), idAlquiler, true, 3, 2024),
              QStringList({"- No es posible programar un concepto para un mes ya pagado por el inquilino."}));
    EXPECT_TRUE(ValidarMesDeConcepto(con(), idAlquiler, true, 4, 2024).isEmpty());

    // The editor refuses the paid month and an amount of 0 together.
    {
        TFConceptosProgramadosParaInquilino lista;
        lista.SetConexion(&con());
        lista.Inicializar(&alquiler);
        // Both values are wrong at once. The exact list below shows that validation does not stop
        // at the first problem, and that the month is reported before the amount.
        ResponderConcepto("Otro", "0", 3, 2024);
        lista.AAgregarExecute();
        EXPECT_FALSE(lista.HayCambiosPendientes());
        EXPECT_EQ(Reportado(), QStringList({"- No es posible programar un concepto para un mes ya pagado por el inquilino.",
                                            "- Falta indicar el monto."}));
    }

    // Applied concepts are listed only on request; deleting the April one.
    con().Modificar("UPDATE ConceptosProgramadosInquilinos SET idPagoAplicado = NULL");
    {
        TFConceptosProgramadosParaInquilino lista;
        lista.SetConexion(&con());
        lista.Inicializar(&alquiler);
        // With the applied mark removed, both concepts are listed again without asking for the
        // applied ones.
        ASSERT_EQ(lista.qConceptos.CantidadFilas(), 2);
        // Deleting acts on the current row, so the test stops if Pintura is not found. Pintura is
        // the concept that has a cash exit; Vidrio was programmed without one and is the row that
        // remains.
        ASSERT_TRUE(lista.qConceptos.Localizar("descripcion", "Pintura"));
        // Set before the deletion so that a confirmation question is answered with yes.
        Responder(ServicioMensajes::Si);
        lista.AEliminarExecute();
        lista.AAplicarCambiosExecute();
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idEntradaSalida = :c", {{"c", idCaja}}).toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ConceptosProgramadosInquilinos").toInt(), 1);
}

// Owner concepts: a month an owner payment already settled is refused unless
// the validation is skipped.
TEST_F(VentanasCobranzasBD, ConceptoDePropietarioNoVaAUnMesLiquidado)
{
    const int idAlquiler = ContratoCompleto();
    const int prop = Persona("Dueña");
    // The settlement runs from November 2023 to February 2024. It crosses a year end on purpose:
    // month numbers alone cannot tell that December 2023 lies inside it, so year and month have to
    // be compared together.
    const int pp = con()
                       .Escalar("INSERT INTO PagosAlquilerPropEnc (fecha, mesPagado, anioPagado, mesPagadoHasta, "
                                "anioPagadoHasta, idPropietario, idEmpresa) VALUES (:f, 11, 2023, 2, 2024, :p, :e) "
                                "RETURNING idPago",
                                {{"f", QDate(2024, 3, 1)}, {"p", prop}, {"e", idEmpresa}})
                       .toInt();
    const int pago = PagoCompleto(idAlquiler, DatosPago());
    // The settlement row names no contract. The tenant payment's idPagoApropietario is what ties
    // it to this one.
    con().Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = :pp WHERE idPago = :p", {{"pp", pp}, {"p", pago}});
    // December and January fall inside the settled range, on either side of the year end; March
    // 2024 is just after it and October 2023 just before.
    const struct {
        int mes;
        int anio;
        bool rechazado;
    } casos[] = {{12, 2023, true}, {1, 2024, true}, {3, 2024, false}, {10, 2023, false}};
    // The argument false selects the owner's side. A list with any problem in it counts as
    // refused.
    for (const auto &c : casos)
        EXPECT_EQ(!ValidarMesDeConcepto(con(), idAlquiler, false, c.mes, c.anio).isEmpty(), c.rechazado) << c.mes;
}

// The extra-charge dialog's transfer boxes.
TEST_F(VentanasCobranzasBD, GastoDeAlquilerCasillasDeTraslado)
{
    TFGastoDeAlquilerABM g;
    g.Inicializar('A', QString(), Importe(), false);
    // The dialog is not shown, and isVisible is false for the children of a hidden window, so the
    // test asks isHidden, which reflects the widget's own state.
    EXPECT_TRUE(g.GBTraslado->isHidden());
    // Ticking the transfer box reveals the group and ticks the transfer of the amount as well.
    g.CBTrasladar->setChecked(true);
    EXPECT_FALSE(g.GBTraslado->isHidden());
    EXPECT_TRUE(g.CBTrasladaMonto->isChecked());
    // Marking the charge as handed over paid excludes transferring the amount, so that box is
    // hidden and also cleared; a hidden box left ticked would still count. Unticking brings it
    // back ticked.
    g.CBEntregaPagado->setChecked(true);
    EXPECT_TRUE(g.CBTrasladaMonto->isHidden());
    EXPECT_FALSE(g.CBTrasladaMonto->isChecked());
    g.CBEntregaPagado->setChecked(false);
    EXPECT_FALSE(g.CBTrasladaMonto->isHidden());
    EXPECT_TRUE(g.CBTrasladaMonto->isChecked());

    // A line without transfer flags loads with the box cleared.
    Dataset linea;
    // The row below follows this order: description, amount, then four flags at 0. The dataset is
    // moved to its first row before the dialog loads from it.
    linea.DefinirCampos({"descripcion", "monto", "imprimible", "entregaPagoAlProp", "trasladaMontoAFactura",
                         "incluirEnComision"});
    linea.CargarFilas({{"Llave", I("-150").AVariant(), 0, 0, 0, 0}});
    linea.Primero();
    TFGastoDeAlquilerABM m;
    m.CargarDesdeLinea(linea);
    EXPECT_FALSE(m.CBTrasladar->isChecked());
    EXPECT_TRUE(m.GBTraslado->isHidden());
    m.AAceptarExecute();
    EXPECT_EQ(m.result(), QDialog::Accepted); // a discount is accepted
    EXPECT_EQ(m.Monto(), I("-150"));

    // The amount is valid here, so the refusal comes from the description: one made of spaces
    // counts as empty.
    TFGastoDeAlquilerABM vacio;
    vacio.Inicializar('A', QString(), Importe(), false);
    vacio.EDescripcion->setText("   ");
    vacio.EMonto->SetImporte(I("10"));
    vacio.AAceptarExecute();
    EXPECT_NE(vacio.result(), QDialog::Accepted);
    // back() is undefined on an empty vector, so this check has to stop the test first.
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, QString("Debe Completar ambos Campos."));
}

// Receipt counters by hand: lowering a counter below a number already issued
// asks first; an empty value switches the series off; without the right
// nothing is written.
TEST_F(VentanasCobranzasBD, NumerosDeRecibosAMano)
{
    // The counter matches the receipt stored below, 0003-00000041, so 41 is both the configured
    // and the last issued number of branch 3.
    con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    const int a = ContratoCompleto();
    const int p = PagoCompleto(a, DatosPago());
    con().Modificar("UPDATE PagosAlquilerEnc SET numRecibo = '0003-00000041' WHERE idPago = :p", {{"p", p}});
    // The number is taken from the stored receipt text: "0003-00000041" gives 41 for branch 3.
    EXPECT_EQ(TFModificarNumerosRecibos::UltimoNumeroEmitido(con(), true, 3, 0), 41);

    TFModificarNumerosRecibos dialogo;
    dialogo.SetConexion(&con());
    dialogo.EditarNumerosEmpresa();
    EXPECT_EQ(dialogo.ESucursalInq->text(), QString("3"));
    EXPECT_EQ(dialogo.EReciboInq->text(), QString("41"));
    // Nothing above configures the owner's series, and the field shows that as empty text, not as
    // 0.
    EXPECT_EQ(dialogo.ESucursalProp->text(), QString());
    // 30 is below the issued 41, so the dialog asks. The answer No leaves it unaccepted and the
    // stored counter at 41.
    dialogo.EReciboInq->setText("30");
    Responder(ServicioMensajes::No);
    dialogo.AAceptarExecute();
    EXPECT_NE(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 41);

    // The prepared answer is still No, yet this attempt is accepted: going up from 41 to 50 does
    // not depend on a confirmation.
    dialogo.EReciboInq->setText("50");
    dialogo.ESucursalProp->setText("2");
    dialogo.EReciboProp->setText("7");
    dialogo.AAceptarExecute();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 50);
    EXPECT_EQ(con().Escalar("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 7);

    // The user loses the right before a new dialog is used. An emptied number would otherwise
    // switch the series off, so the stored 50 proves that nothing was written.
    UsuarioActual.idGrupo = 2;
    UsuarioActual.permiteModificacion = false;
    TFModificarNumerosRecibos sinDerecho;
    sinDerecho.SetConexion(&con());
    sinDerecho.EditarNumerosEmpresa();
    sinDerecho.EReciboInq->clear();
    sinDerecho.AAceptarExecute();
    EXPECT_NE(sinDerecho.result(), QDialog::Accepted);
    EXPECT_EQ(con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 50);
}

// Advances: an empty concept or an amount of zero or less is refused; an
// applied advance cannot be deleted; an unapplied one is deleted by "Aplicar
// cambios".
TEST_F(VentanasCobranzasBD, AdelantosSeValidanYSoloSeBorranLosNoAplicados)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    const int idAlquiler = ContratoCompleto(d);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(idAlquiler);
    // A concept of one space counts as missing and -5 is not above zero. Both problems come back
    // together, in this order.
    EXPECT_EQ(ValidarAdelanto({idAlquiler, QDate(2024, 2, 1), " ", I("-5"), 3, 2024, false}),
              QStringList({"- Falta indicar el concepto.", "- El monto del adelanto debe ser mayor a cero."}));

    TFPagoAdelantoAlquiler dialogo;
    dialogo.SetConexion(&con());
    // The window is given month 2 and the stored advance is for month 3, as checked below: it
    // proposes the month after the one received.
    dialogo.InicializarConDatos(&alquiler, "Adelanto Marzo", I("100"), 2, 2024);
    Responder(ServicioMensajes::No); // no voucher
    dialogo.AAceptarExecute();
    ASSERT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(con().Escalar("SELECT mes FROM AdelantosAlquiler WHERE idAdelanto = :a", {{"a", dialogo.IdAdelanto()}}).toInt(), 3);
    // The second advance goes straight through the engine, without a window, and with a key of its
    // own. It is the one that will be marked as applied.
    const int aplicado = GrabarAdelanto(con(), ContextoDeTrabajo::Actual(),
                                        {idAlquiler, QDate(2024, 2, 1), "Otro", I("50"), 4, 2024, false}, UnaClave());
    // The payment is needed for its id; the link is written by SQL because PagoCompleto is not
    // told about the advance.
    const int pago = PagoCompleto(idAlquiler, DatosPago());
    con().Modificar("UPDATE AdelantosAlquiler SET idPagoAplicado = :p WHERE idAdelanto = :a",
                    {{"p", pago}, {"a", aplicado}});

    TFAdelantosDeAlquiler lista;
    lista.SetConexion(&con());
    lista.Inicializar(&alquiler);
    // The list opens with the unapplied filter on and shows one advance. Unticking it brings in
    // the applied one, which has to be visible before its deletion can be tried.
    EXPECT_EQ(lista.qAdelantos.CantidadFilas(), 1);
    lista.CBSoloNoAplicados->setChecked(false);
    ASSERT_EQ(lista.qAdelantos.CantidadFilas(), 2);
    ASSERT_TRUE(lista.qAdelantos.Localizar("idAdelanto", aplicado));
    // The applied row is current, and the window answers with a message instead of marking it as
    // deleted.
    lista.AEliminarExecute();
    EXPECT_EQ(mensajes.back().texto, QString("No se puede eliminar un concepto ya aplicado"));
    // The current row has to move to the unapplied advance, since deleting works on whichever row
    // is current.
    ASSERT_TRUE(lista.qAdelantos.Localizar("idAdelanto", dialogo.IdAdelanto()));
    Responder(ServicioMensajes::Si);
    lista.AEliminarExecute();
    lista.AAplicarCambiosExecute();
    EXPECT_EQ(lista.result(), QDialog::Accepted);
    // Two advances were saved and one deleted; the applied one is what remains.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AdelantosAlquiler").toInt(), 1);
}

// The year of an advance and of a programmed concept reads as a year,
// "2027", not as a quantity with a thousands point.
TEST_F(VentanasCobranzasBD, ElAnioDeAdelantosYConceptosSeLeeComoAnio)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    const int idAlquiler = ContratoCompleto(d);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(idAlquiler);
    // One year is saved by the engine and the other inserted by SQL, so each grid has exactly one
    // row to read.
    GrabarAdelanto(con(), ContextoDeTrabajo::Actual(), {idAlquiler, QDate(2024, 2, 1), "Adelanto", I("100"), 3, 2027, false},
                   UnaClave());
    con().Modificar("INSERT INTO ConceptosProgramadosInquilinos (idAlquiler, descripcion, monto, mes, anio) "
                    "VALUES (:a, 'Expensas', :m, 3, 2027)",
                    {{"a", idAlquiler}, {"m", I("100").AVariant()}});
    TFAdelantosDeAlquiler adelantos;
    adelantos.SetConexion(&con());
    adelantos.Inicializar(&alquiler);
    TFConceptosProgramadosParaInquilino conceptos;
    conceptos.SetConexion(&con());
    conceptos.Inicializar(&alquiler);
    for (TDBSortGrid *grilla : {adelantos.DBGAdelantos, conceptos.DBGConceptos}) {
        // Names the grid in a failure, since both run through the same checks.
        SCOPED_TRACE(grilla->objectName().toStdString());
        const QAbstractItemModel *m = grilla->model();
        ASSERT_EQ(m->rowCount(), 1);
        // The column is looked up by its heading, so the test does not depend on column order. If
        // no heading matches, -1 stays and the ASSERT below stops before an invalid index is read.
        int anio = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == "Año")
                anio = c;
        ASSERT_GE(anio, 0);
        // data() without a role returns the display text, which is what the user reads. The stored
        // number would be 2027 even if the grid wrote it with a thousands point.
        EXPECT_EQ(m->index(0, anio).data().toString(), "2027");
    }
}

// The current account lists the movements of the range with the balance
// before it and at its end; a tenant's account is the person's own whatever
// contract is chosen; a movement entered in the window is numbered.
TEST_F(VentanasCobranzasBD, CuentaCorrienteConSaldosDelRango)
{
    // With branch 1 and the counter at 0, the next receipt number to be issued is 0001-00000001.
    con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 0 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    const int idAlquiler = ContratoCompleto();
    const int inquilino = con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    // The dates sit on the edges: 31 January falls just before the range shown at opening, 1
    // February on its first days and 20 February on the fixed today. A bound taken wrongly would
    // change a balance or the row count.
    for (auto [tipo, monto, fecha] : {std::tuple{'E', "100", QDate(2024, 1, 31)}, std::tuple{'S', "30", QDate(2024, 2, 1)},
                                      std::tuple{'E', "5", QDate(2024, 2, 20)}}) {
        MovimientoCtaCte m;
        m.tipo = tipo;
        m.idPersona = inquilino;
        m.fecha = fecha;
        m.concepto = "Movimiento";
        m.monto = I(monto);
        // These movements take no receipt number, so the counter is still at 0 when the window
        // enters its own.
        m.generarNroRecibo = false;
        ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()).isEmpty());
    }
    TFCtaCteInquilino cuenta;
    cuenta.SetConexion(&con());
    cuenta.Inicializar(inquilino);
    EXPECT_EQ(cuenta.CBAlquiler->currentData().toInt(), idAlquiler);
    // The 100 of 31 January is the balance before the range, and 100 - 30 + 5 gives 75 at its end.
    EXPECT_EQ(cuenta.LSaldoAnterior->text(), QString("100,00"));
    EXPECT_EQ(cuenta.LSaldoFecha->text(), QString("75,00"));
    ASSERT_EQ(cuenta.qMovimientos.CantidadFilas(), 2);
    // The movement of type 'S' was saved with a positive 30; the list shows it with its sign, as
    // -30. It comes first because its date is earlier.
    EXPECT_EQ(LeerImporte(cuenta.qMovimientos.Valor(0, "importe")), I("-30"));
    EXPECT_EQ(cuenta.GetSaldoAlDia(), I("75"));

    // From 2 to 19 February there are no movements. The 30 of 1 February now belongs to the
    // earlier balance, so both balances are 100 - 30 = 70. Changing a date is enough to refresh
    // the window; no other action is called.
    cuenta.DTPDesde->setDate(QDate(2024, 2, 2));
    cuenta.DTPHasta->setDate(QDate(2024, 2, 19));
    EXPECT_EQ(cuenta.PContenedor->currentIndex(), 0); // "No se encontraron movimientos ..."
    EXPECT_EQ(cuenta.LSaldoAnterior->text(), QString("70,00"));
    EXPECT_EQ(cuenta.LSaldoFecha->text(), QString("70,00"));

    // The editor is accepted with just the concept and the amount filled in; the other fields keep
    // what the window proposed.
    Modal::Enganchar("TFMovimientoABM", [](QDialog &d) {
        auto &m = dynamic_cast<TFMovimientoABM &>(d);
        m.EConcepto->setText("Crédito");
        m.EMonto->SetImporte(I("20"));
        m.AAceptarExecute();
        return d.result();
    });
    Responder(ServicioMensajes::No); // no voucher
    // The range is widened to today again, which brings back the movement of 5. With the new 20
    // the final balance is 70 + 5 + 20 = 95.
    cuenta.DTPHasta->setDate(QDate(2024, 2, 20));
    cuenta.ANuevoExecute();
    EXPECT_EQ(cuenta.LSaldoFecha->text(), QString("95,00"));
    // The first number after a counter of 0, with the branch padded to four digits and the number
    // to eight.
    EXPECT_EQ(con().Escalar("SELECT nroRecibo FROM MovimientosCtaCte WHERE concepto = :c", {{"c", QString("Crédito")}})
                  .toString(),
              QString("0001-00000001"));
}

// The current-account movement's engine refuses what it cannot save before
// writing anything, saying so on the key (GrabacionUnica::Rehusar): the kit's
// step ends as stopped with the engine's reasons, writes nothing and keeps the
// key; the movement corrected is then saved once.
TEST_F(VentanasCobranzasBD, UnMovimientoInvalidoLoRehusaSuMotorSinEscribir)
{
    const int idAlquiler = ContratoCompleto();
    const int inquilino =
        con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    // Returns a complete movement each time. A case spoils a single field of its own copy, so the
    // reason reported can be traced to that field.
    const auto valido = [&] {
        MovimientoCtaCte m;
        m.tipo = 'E';
        m.idPersona = inquilino;
        m.fecha = QDate(2024, 3, 1);
        m.concepto = "Saldo a favor";
        m.monto = I("40");
        m.generarNroRecibo = false;
        return m;
    };
    // Adds up the rows of the movements, of the saved-operation keys and of the cash entries. An
    // insert into any of the three raises the total above antes.
    const auto escrito = [&] {
        return con().Escalar("SELECT (SELECT COUNT(*) FROM MovimientosCtaCte) + (SELECT COUNT(*) FROM "
                             "GrabacionesHechas) + (SELECT COUNT(*) FROM ENTRADA_SALIDA)").toInt();
    };
    const int antes = escrito();
    // estropear spoils the valid movement in place, and problema is the line the engine must give
    // for it.
    struct Caso {
        const char *que;
        std::function<void(MovimientoCtaCte &)> estropear;
        QString problema;
    };
    const Caso casos[] = {
        {"sin inquilino", [](MovimientoCtaCte &m) { m.idPersona = 0; }, "- Debe indicar el inquilino."},
        {"sin tipo", [](MovimientoCtaCte &m) { m.tipo = QChar(); }, "- Debe indicar el tipo de movimiento."},
        {"sin concepto", [](MovimientoCtaCte &m) { m.concepto = "  "; }, "- Debe indicar el concepto de movimiento."},
        {"sin monto", [](MovimientoCtaCte &m) { m.monto = Importe(); }, "- Debe indicar el monto del movimiento."},
    };
    // One key serves the four refused attempts and the final save. If a refusal used it up, the
    // later attempts could not go through with it.
    GrabacionUnica g;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        MovimientoCtaCte m = valido();
        c.estropear(m);
        QStringList problemas;
        // The step receives the movement and the key, and the engine's reasons leave it through
        // the captured list. The result Detenido tells a refusal apart from a finished save.
        EXPECT_EQ(IntentarConClave(
                      g, {},
                      [&](MovimientoCtaCte &movimiento, GrabacionUnica &clave) {
                          problemas = GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), movimiento, clave);
                      },
                      m),
                  IntentoConClave::Detenido);
        // The expected line has to be among the reasons; the check does not demand that it be the
        // only one.
        EXPECT_TRUE(problemas.contains(c.problema)) << problemas.join('\n').toStdString();
        EXPECT_TRUE(g.Rehusada());
        EXPECT_TRUE(g.Preparada()) << "the key stays for the next attempt";
        EXPECT_EQ(escrito(), antes) << "nothing written";
    }
    // After the refusals the same key goes with a valid movement, the way a user corrects the data
    // and tries again.
    MovimientoCtaCte m = valido();
    EXPECT_EQ(IntentarConClave(
                  g, {},
                  [&](MovimientoCtaCte &movimiento, GrabacionUnica &clave) {
                      EXPECT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), movimiento, clave).isEmpty());
                  },
                  m),
              IntentoConClave::Hecho);
    // Counting by person and concept shows exactly one row: the refused attempts left none and the
    // good one was not saved twice.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idPersona = :p AND concepto = "
                            "'Saldo a favor'",
                            {{"p", inquilino}})
                  .toInt(),
              1);
}
