// Collecting entities and the extra cash entries and exits: their windows,
// editor, rights and the refusals of closed and linked rows.
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoVentanasCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/windows/EntidadesRecaudadorasABM.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/engine/EntradasSalidas.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "cash_sales/interface/RegistroCaja.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// ------------------------------------------------------------ entities

class EntidadesRecaudadorasBD : public CajaVentanasBD
{
protected:
    // The window holds a pointer to the fixture's connection, so it has to go before the base
    // class tears down. If a test never opened it, `lista` is still null and the delete does
    // nothing.
    void TearDown() override
    {
        delete lista;
        CajaVentanasBD::TearDown();
    }
    // Rows and user rights are prepared before this call, since the window gets its connection and
    // is shown here. It overwrites `lista` without freeing it, so a second call in one test needs
    // a delete first.
    TFEntidadesRecaudadorasABM &Abrir()
    {
        lista = new TFEntidadesRecaudadorasABM;
        lista->SetConexion(&con());
        lista->show();
        return *lista;
    }
    // Owned by the fixture and freed in TearDown; tests only borrow the reference that Abrir
    // returns.
    TFEntidadesRecaudadorasABM *lista = nullptr;
};

// Adds an entity and then modifies it through the same panel, checking both the stored flags and
// the texts the list derives from them.
TEST_F(EntidadesRecaudadorasBD, AltaConLasOpcionesDeBalance)
{
    auto &v = Abrir();
    EXPECT_FALSE(v.AImprimir->isVisible());
    v.AAgregarExecute();
    ASSERT_TRUE(v.PanelVisible());
    // A new entity counts nowhere and divides nothing.
    EXPECT_TRUE(v.rbNoConsiderar->isChecked());
    EXPECT_FALSE(v.cbDivideGanancias->isChecked());
    v.dbeNombre->setText("Caja chica");
    // QLineEdit emits textEdited only for typing, not for setText, so the signal is raised by hand
    // to have the edit look like the user's.
    v.dbeNombre->textEdited("Caja chica");
    v.rbRestaComoSalida->setChecked(true);
    v.AAceptarPanelABMExecute();
    // The panel closes only on a successful save; if it stays open, the messages shown so far are
    // printed as the reason.
    ASSERT_FALSE(v.PanelVisible()) << Textos().join('\n').toStdString();
    // One radio button decides two columns: subtracting as an exit stores restaComoSalida = 1 and
    // sumaComoEntrada = 0.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre = 'Caja chica' AND restaComoSalida = 1 "
                     "AND sumaComoEntrada = 0 AND COALESCE(exclusivoConsorcios, 0) = 0"),
              1);
    // Localizar also leaves the row current, and the modification below acts on that current row.
    ASSERT_TRUE(v.QTabla->Localizar("Nombre", "Caja chica"));
    EXPECT_EQ(v.QTabla->Valor("RestaComoS").toString(), "Sí");
    EXPECT_EQ(v.QTabla->Valor("SumaComoE").toString(), "No");

    // Modifying shows the stored option; choosing the first clears both flags.
    v.AModificarExecute();
    EXPECT_TRUE(v.rbRestaComoSalida->isChecked());
    v.rbNoConsiderar->setChecked(true);
    v.AAceptarPanelABMExecute();
    // Adding the flags checks both at once: with values of 0 or 1, the sum is 0 only when neither
    // is set.
    EXPECT_EQ(Contar("SELECT restaComoSalida + sumaComoEntrada FROM EntidadesRecaudadoras WHERE Nombre = 'Caja chica'"),
              0);
}

// Once an entity has cash movements, its consortium exclusivity is frozen; the refusal has to
// leave both the panel open and the row as it was.
TEST_F(EntidadesRecaudadorasBD, ExclusivaDeConsorciosNoCambiaConMovimientos)
{
    const int entidad = EntidadCaja("Banco");
    // This single entry is what ties the entity to the cash and triggers the refusal.
    EntradaSalidaCaja("E", "10", entidad);
    auto &v = Abrir();
    ASSERT_TRUE(v.QTabla->Localizar("idRecaudadora", entidad));
    v.AModificarExecute();
    v.cbExclusivoConsorcios->setChecked(true);
    v.AAceptarPanelABMExecute();
    EXPECT_TRUE(v.PanelVisible());
    EXPECT_TRUE(Textos().join('\n').contains("uso exclusivo para caja consorcios"));
    // No WHERE is needed, as the entity created above is the only row in the table.
    EXPECT_EQ(Contar("SELECT COALESCE(exclusivoConsorcios, 0) FROM EntidadesRecaudadoras"), 0);
}

// Deletes two entities, one referenced by a budget and one free, and expects only the free one to
// go.
TEST_F(EntidadesRecaudadorasBD, EliminarSoloSinRelaciones)
{
    const int usada = EntidadCaja("Usada");
    PresupuestoCaja("10", 0);
    // The update has no WHERE because the budget just created is the only one that matters here;
    // it becomes the relation that blocks the delete.
    con().Modificar("UPDATE Presupuestos SET idRecaudadora = :r", {{"r", usada}});
    const int libre = EntidadCaja("Libre");
    auto &v = Abrir();
    ASSERT_TRUE(v.QTabla->Localizar("idRecaudadora", usada));
    v.AEliminarExecute();
    ASSERT_TRUE(v.QTabla->Localizar("idRecaudadora", libre));
    v.AEliminarExecute();
    // The exact list fixes the order too: the question comes first, and the relations are checked
    // only after it is accepted. Each attempt therefore leaves two messages.
    EXPECT_EQ(Textos(), (QStringList{"¿ Realmente desea ELIMINAR la Entidad Recaudadora ?",
                                     "No se puede eliminar la Entidad Recaudadora ya que tiene relaciones con otras "
                                     "entidades del sistema.",
                                     "¿ Realmente desea ELIMINAR la Entidad Recaudadora ?",
                                     "Se eliminó correctamente la Entidad Recaudadora."}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EntidadesRecaudadoras"), 1);
}

TEST_F(EntidadesRecaudadorasBD, SoloElGrupoUnoModificaYElimina)
{
    EntidadCaja("Caja");
    // The group is changed before the window opens, so the window never works with the default
    // user's rights.
    UsuarioActual.idGrupo = 8;
    auto &v = Abrir();
    v.AModificarExecute();
    // Outside group one the panel still opens for reading, but its accept action is disabled.
    EXPECT_FALSE(v.AAceptarPanelABM->isEnabled());
    // The panel is left first, so the delete below is tried from the list and not in the middle of
    // an edit.
    v.ACancelarPanelABMExecute();
    v.AEliminarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EntidadesRecaudadoras"), 1);
}

// ------------------------------------------------------------ entries and exits

class EntradaSalidaBD : public CajaVentanasBD
{
protected:
    // Same order as in the entities fixture: the window uses the connection, so it is destroyed
    // first.
    void TearDown() override
    {
        delete ventana;
        CajaVentanasBD::TearDown();
    }
    // The mode travels through a global that must be set before the window is built. A test that
    // opens a second window through here deletes `ventana` first, because the pointer is simply
    // replaced.
    TFEntradaSalida &Abrir(bool consorcios = false)
    {
        EntradasSalidasConsorcios = consorcios;
        ventana = new TFEntradaSalida;
        ventana->SetConexion(&con());
        ventana->show();
        return *ventana;
    }
    // The editor is filled and accepted by a hook; `llenar` sets its fields.
    void AlEditar(std::function<void(TFEntradaSalidaABM &)> llenar)
    {
        // `llenar` is copied into the hook, since the dialog opens after AlEditar has returned.
        // Whatever `llenar` captures by reference must still be alive when the editor opens. The
        // returned result tells the window whether the save was accepted.
        Modal::Enganchar("TFEntradaSalidaABM", [llenar](QDialog &d) {
            auto &e = static_cast<TFEntradaSalidaABM &>(d);
            llenar(e);
            e.AAceptarExecute();
            return e.result();
        });
    }
    TFEntradaSalida *ventana = nullptr;
};

// The five rows differ in date, entity and type, so that each filter leaves a different count.
TEST_F(EntradaSalidaBD, ListasTotalesYFiltroDeEntidad)
{
    const int caja = EntidadCaja("Caja chica");
    const int consorcio = EntidadCaja("Consorcios", 1);
    EntradaSalidaCaja("E", "100", {}, QDate(2024, 5, 8));
    EntradaSalidaCaja("E", "50", caja, QDate(2024, 5, 8));
    EntradaSalidaCaja("S", "30", caja, QDate(2024, 5, 8));
    EntradaSalidaCaja("E", "999", consorcio, QDate(2024, 5, 8));
    EntradaSalidaCaja("E", "5", {}, QDate(2024, 5, 1));

    auto &v = Abrir();
    // With the dates proposed on opening, the 1 May entry stays out, and the 999 belongs to a
    // consortium entity. That leaves entries of 100 + 50 = 150, exits of 30 and a balance of 120.
    EXPECT_EQ(v.LTituloListado->text(), "Listado de entradas y salidas extras de caja");
    EXPECT_EQ(v.qEntradas->CantidadFilas(), 2);
    EXPECT_EQ(v.LTotalEntradas->text(), "150,00");
    EXPECT_EQ(v.LTotalSalidas->text(), "30,00");
    EXPECT_EQ(v.LTotal->text(), "120,00");
    // Filtering by this entity keeps only the entry of 50; the one of 100 has no entity.
    v.DBLRecaudadora->SetKeyValue(caja);
    v.AProcesarExecute();
    EXPECT_EQ(v.qEntradas->CantidadFilas(), 1);
    // Only the agency's entities are offered.
    EXPECT_FALSE(v.qRecaudadoras->Localizar("idRecaudadora", consorcio));
    v.dtpFechaDesde->setDate(QDate(2024, 5, 1));
    // The key -1 means no entity filter. From 1 May on, the entries are 100, 50 and 5, still
    // without the consortium's 999.
    v.DBLRecaudadora->SetKeyValue(-1);
    v.AProcesarExecute();
    EXPECT_EQ(v.qEntradas->CantidadFilas(), 3);

    // The consortium window sees only the consortium entities' rows.
    delete ventana;
    // The first window was deleted just above because Abrir reuses the pointer.
    auto &co = Abrir(true);
    EXPECT_EQ(co.LTituloListado->text(), "Listado de entradas y salidas extras de caja consorcios");
    co.dtpFechaDesde->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(co.qEntradas->CantidadFilas(), 1);
    EXPECT_TRUE(co.qSalidas->Vacio());
    // With no exits the grid gives way to a label. isHidden is asked because it reflects the
    // widget's own state, whereas isVisible also depends on its parents.
    EXPECT_TRUE(co.DBGSalidas->isHidden());
    EXPECT_FALSE(co.LSinSalidas->isHidden());
    EXPECT_EQ(co.LTotal->text(), "999,00");
}

// The editor is accepted twice: once inside the lambda, where the missing concept stops it, and
// once by the hook after the fields are complete.
TEST_F(EntradaSalidaBD, AltaDesdeElEditorYValidaciones)
{
    auto &v = Abrir();
    AlEditar([](TFEntradaSalidaABM &e) {
        // The window's add-exit action opens the editor with the exit type already chosen.
        EXPECT_TRUE(e.rbSalida->isChecked());
        EXPECT_EQ(e.MEHora->text(), "15:20");
        e.FEMonto->SetImporte(Pesos("80.5"));
        e.AAceptarExecute(); // no concept
        e.MConcepto->setPlainText(QString(300, QChar('x')));
        // The 300 characters are cut to the limit of 255, and the counter reports the text after
        // the cut.
        EXPECT_EQ(e.MConcepto->toPlainText().size(), 255);
        EXPECT_EQ(e.LCaracteres->text(), "Escribió 255 caracteres de 255 disponibles.");
    });
    v.AAgregarSExecute();
    // Only the first accept produced a report; the second one saved.
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_EQ(reportes[0].lineas, QStringList{"- Falta indicar el concepto."});
    // Amounts are stored as integers in ten-thousandths: 80.5 × 10000 = 805000. With no entity
    // chosen, the column stays NULL.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Monto = 805000 "
                     "AND Hora = '15:20' AND idRecaudadora IS NULL AND estado = 'A'"),
              1);
    EXPECT_EQ(v.qSalidas->CantidadFilas(), 1);
    // There are no entries, so the balance is 0 − 80,50.
    EXPECT_EQ(v.LTotal->text(), "-80,50");
}

TEST_F(EntradaSalidaBD, EnModoConsorciosLaEntidadEsObligatoriaYPropuesta)
{
    EntidadCaja("Comun");
    const int b = EntidadCaja("B consorcio", 1);
    EntidadCaja("C consorcio", 1);
    auto &v = Abrir(true);
    AlEditar([&](TFEntradaSalidaABM &e) {
        EXPECT_TRUE(e.ModoConsorcios());
        EXPECT_TRUE(e.LBorrar->isHidden());
        // The first consortium entity comes proposed, and the list holds just the two exclusive
        // ones, without "Comun".
        EXPECT_EQ(e.DBLRecaudadora->KeyValue().toInt(), b);
        EXPECT_EQ(e.DBLRecaudadora->count(), 2);
        // Clearing the proposal is the only way to reach the missing-entity message. Validar is
        // called directly, so nothing is saved and the complaints come back in order.
        e.DBLRecaudadora->SetKeyValue(QVariant());
        EXPECT_EQ(e.Validar(), (QStringList{"- Falta indicar el concepto.",
                                            "- Falta indicar la recaudadora. Para agregar recaudadoras exclusivas de "
                                            "consorcios debe ingresar al menú Cuentas -> Entidades recaudadoras."}));
        e.DBLRecaudadora->SetKeyValue(b);
        e.MConcepto->setPlainText("Cobro expensas");
    });
    v.AAgregarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idRecaudadora = " + QString::number(b)), 1);

    // A window of the agency's cash opened later keeps its own mode, and so
    // does the consortium window.
    EntradasSalidasConsorcios = false;
    // This second window lives on the stack and is destroyed at the end of the test, before
    // TearDown removes the other one.
    TFEntradaSalida general;
    general.SetConexion(&con());
    general.show();
    AlEditar([](TFEntradaSalidaABM &e) {
        EXPECT_FALSE(e.ModoConsorcios());
        e.MConcepto->setPlainText("Sin entidad");
    });
    general.AAgregarExecute();
    AlEditar([](TFEntradaSalidaABM &e) {
        EXPECT_TRUE(e.ModoConsorcios());
        e.MConcepto->setPlainText("Otra");
    });
    // The global now says agency, yet the editor opened from `v` is still in consortium mode and
    // proposes B again. That is why B ends with two rows and only one row has no entity.
    v.AAgregarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idRecaudadora IS NULL"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idRecaudadora = " + QString::number(b)), 2);
}

// An entry of 1 500,00 changed to 1 600,00, its save's answer lost (it was
// stored), the editor then closed without saving again: the list and its
// totals show what is stored, and a change refused because another desk
// changed the row since leaves them as that desk stored them.
TEST_F(EntradaSalidaBD, TrasUnaGrabacionSinRespuestaLaListaMuestraLoGuardado)
{
    const int fila = EntradaSalidaCaja("E", "1500");
    auto &v = Abrir();
    ASSERT_EQ(v.LTotalEntradas->text(), "1.500,00");
    // Opens the editor on the row, sets the amount, runs `antesDeGrabar` between loading and
    // saving, and then saves.
    const auto modificar = [&](const char *monto, const std::function<void()> &antesDeGrabar) {
        Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &d) {
            auto &e = static_cast<TFEntradaSalidaABM &>(d);
            e.FEMonto->SetImporte(Importe::DesdeTexto(QString::fromLatin1(monto)));
            antesDeGrabar();
            e.AAceptarExecute();
            return int(QDialog::Rejected); // closed without another try
        });
        ASSERT_TRUE(v.qEntradas->Localizar("idEntradaSalida", fila));
        v.AModificarEntradaExecute();
        // The hook refers to this call's arguments, which die on return, so it must be removed
        // before leaving.
        Modal::Desenganchar("TFEntradaSalidaABM");
    };
    modificar("1600", [this] {
        // The commit is really sent and succeeds, but returning false makes the connection behave
        // as if no answer had arrived.
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar());
            return false;
        });
    });
    EXPECT_TRUE(Textos().contains(ErrorConexionPerdida::TextoSinConfirmacion())) << Textos().join('\n').toStdString();
    // The editor reported Rejected, yet the total is the stored one, so the list is reloaded after
    // a cancelled edit too.
    EXPECT_EQ(v.LTotalEntradas->text(), "1.600,00");

    // The row changes to 1650 after the editor has loaded it, so saving 1700 is refused and the
    // other value remains.
    modificar("1700", [this, fila] {
        con().Modificar("UPDATE ENTRADA_SALIDA SET Monto = :m WHERE idEntradaSalida = :i",
                        {{"m", Dinero("1650")}, {"i", fila}});
    });
    EXPECT_EQ(v.LTotalEntradas->text(), "1.650,00");
}

TEST_F(EntradaSalidaBD, FilasCerradasOVinculadasNoSeTocan)
{
    const int cerrada = EntradaSalidaCaja("E", "100");
    // The close seals only what exists by now. The exit is created afterwards, so it stays open
    // and can be refused only for its link.
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 8), "16:00", UnaClave());
    con().Modificar("INSERT INTO MovimientosCtaCte (tipo, idPersona, fecha, monto, idEmpresa) VALUES "
                    "('E', :p, :f, 10, :e)",
                    {{"p", Persona("Cliente")}, {"f", QDate(2024, 5, 8)}, {"e", idEmpresa}});
    const int vinculada = EntradaSalidaCaja("S", "20");
    con().Modificar("UPDATE ENTRADA_SALIDA SET idMovCtaCte = (SELECT MAX(idMovimiento) FROM MovimientosCtaCte) "
                    "WHERE idEntradaSalida = :i",
                    {{"i", vinculada}});
    auto &v = Abrir();
    // Both refusals must come before the editor is opened; reaching this hook fails the test.
    Modal::Enganchar("TFEntradaSalidaABM", [](QDialog &) {
        ADD_FAILURE() << "El editor no debía abrirse";
        return int(QDialog::Rejected);
    });
    v.AModificarEntradaExecute();
    v.AEliminarEntradaExecute();
    v.AModificarSalidaExecute();
    v.AEliminarSalidaExecute();
    const QStringList t = Textos();
    // Exactly four messages for four actions: the refused deletes do not even ask for
    // confirmation.
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], "No puede modificar la Entrada, la misma pertenece a una caja cerrada.");
    EXPECT_EQ(t[1], "No puede eliminar la Entrada, la misma pertenece a una caja cerrada.");
    EXPECT_TRUE(t[2].contains("cuenta corriente"));
    EXPECT_TRUE(t[3].contains("cuenta corriente"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA"), 2);
    Q_UNUSED(cerrada);
}

// Every writer of the table refuses a row another desk closed after it was
// listed: the window's delete, the editor's modification and the writers'
// delete of linked rows.
TEST_F(EntradaSalidaBD, UnaFilaSelladaEsRechazadaPorCadaEscritor)
{
    const int fila = EntradaSalidaCaja("E", "100");
    con().Modificar("INSERT INTO GastosFijosEmpresa (descripcion, monto, idEmpresa) VALUES ('Luz', 0, :e)",
                    {{"e", idEmpresa}});
    const int idGasto = con().Escalar("SELECT MAX(idGastoFijo) FROM GastosFijosEmpresa").toInt();
    const int gasto = EntradaSalidaCaja("S", "40");
    con().Modificar("UPDATE ENTRADA_SALIDA SET idGastoFijoEmpresa = :g WHERE idEntradaSalida = :i",
                    {{"g", idGasto}, {"i", gasto}});
    // Window and editor load their rows before the close, so what they hold still says open and
    // the refusal has to come from checking at write time.
    auto &v = Abrir();
    TFEntradaSalidaABM editor;
    editor.SetConexion(&con());
    editor.Inicializar('M', 'E', -1, fila);
    editor.MConcepto->setPlainText("Otro concepto");

    // Another desk closes the cash now.
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 8), "16:00", UnaClave());

    editor.AAceptarExecute();
    EXPECT_EQ(editor.result(), int(QDialog::Rejected));
    v.AEliminarEntradaExecute();
    EXPECT_THROW(EntradasSalidas::EliminarVinculadas(con(), "idGastoFijoEmpresa", idGasto, idEmpresa), ErrorVardelia);
    EXPECT_TRUE(EntradasSalidas::VinculadaCerrada(con(), "idGastoFijoEmpresa", idGasto, idEmpresa));
    // Both rows keep the concept they were created with, which shows that neither was deleted and
    // that the edit to "Otro concepto" was not stored.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Movimiento'"), 2);
    const QString t = Textos().join('\n');
    EXPECT_TRUE(t.contains("No puede modificar la Entrada, la misma pertenece a una caja cerrada.")) << t.toStdString();
    EXPECT_TRUE(t.contains("¡No se pudo eliminar la entrada!")) << t.toStdString();
}

// Two separate restrictions: the user's group limits modifying and deleting, while read-only mode
// disables adding as well.
TEST_F(EntradaSalidaBD, DerechosYSoloLectura)
{
    EntradaSalidaCaja("E", "100");
    UsuarioActual.idGrupo = 8;
    auto &v = Abrir();
    EXPECT_TRUE(v.AAgregar->isEnabled());
    EXPECT_FALSE(v.AModificarEntrada->isEnabled());
    EXPECT_FALSE(v.AEliminarEntrada->isEnabled());
    // The save path asks again: a modification is refused.
    TFEntradaSalidaABM editor;
    editor.SetConexion(&con());
    editor.Inicializar('M', 'E', -1, v.qEntradas->Valor("idEntradaSalida").toInt());
    editor.MConcepto->setPlainText("Cambio");
    editor.AAceptarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Cambio'"), 0);

    delete ventana;
    // Back to group one, so that the disabled buttons below are due to read-only mode alone.
    UsuarioActual.idGrupo = 1;
    SoloLectura = true;
    auto &l = Abrir();
    for (QToolButton *b : {l.TBAgregarE, l.TBModificarE, l.TBEliminarE, l.TBAgregarS, l.TBModificarS, l.TBEliminarS})
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(EntradaSalidaBD, ImpresionConSalidasNegativas)
{
    EntradaSalidaCaja("E", "100");
    EntradaSalidaCaja("S", "30");
    TFImpresionEntradasYSalidas impresion;
    impresion.SetDatos(con(), -1, QDate(2024, 5, 1), QDate(2024, 5, 31), false);
    // The totals arrive as finished texts, with the exits unsigned; the minus sign expected below
    // is added by the layout.
    impresion.SetTotales("100,00", "30,00", "70,00");
    const QStringList textos = impresion.Maquetar().at(0).Textos();
    EXPECT_TRUE(textos.contains("100,00"));
    EXPECT_TRUE(textos.contains("-30,00"));
    EXPECT_TRUE(textos.contains("Detalle de entradas y salidas de caja"));
}

} // namespace
