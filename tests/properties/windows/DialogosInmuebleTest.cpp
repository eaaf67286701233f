/*
 * Exercises the dialogs that edit a property's fixed expenses and its dynamic attributes, calling
 * their actions and reading the widgets without showing the windows. A dialog is given its
 * connection first and then its mode (new, modify or detail); after that a test changes widgets,
 * accepts, and takes the resulting record from the dialog. The value dialogs hand their record
 * back to the caller, while a new attribute definition is written to the database at once.
 * Validation messages are read from the recorded services.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "properties/ApoyoInmuebles.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/CatalogosGenerales.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/Conexion.h"
#include "properties/windows/AtributoDinamicoDeInmuebleABM.h"
#include "properties/windows/GastoFijoDeInmuebleABM.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/NuevoAtributoDinamico.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// ------------------------------------------------------ fixed-expense dialog

class GastoFijoDialogoBD : public BaseInmueblesBD
{
protected:
    // Gives a connected dialog with no mode yet; the test must call one of the Modo methods before
    // using it.
    std::unique_ptr<TFGastoFijoDeInmuebleABM> Dialogo()
    {
        auto d = std::make_unique<TFGastoFijoDeInmuebleABM>();
        d->SetConexion(&con());
        return d;
    }
    // Accepts and returns the record built from the widgets. The check is not fatal, so a refused
    // dialog still yields a record and the test goes on to its own checks.
    static TGastoFijoDeInmueble Aceptar(TFGastoFijoDeInmuebleABM &d)
    {
        d.AAceptarExecute();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        TGastoFijoDeInmueble g;
        d.GetGastoFijo(g);
        return g;
    }
};

TEST_F(GastoFijoDialogoBD, NuevoGastoAplicaTodosLosMesesYValida)
{
    auto d = Dialogo();
    d->ModoAlta();
    EXPECT_EQ(d->Panel3->text(), QStringLiteral("Nuevo Gasto"));
    for (QCheckBox *m : d->CBMeses)
        EXPECT_TRUE(m->isChecked());
    // isHidden is used because the window is never shown: isVisible would be false for each child,
    // whatever the dialog had decided.
    EXPECT_TRUE(d->GBComoSeTraslada->isHidden());
    EXPECT_FALSE(d->PCOpciones->isTabVisible(2)); // "Avanzado" needs the agency parameter

    // Accepting an empty form keeps the dialog open and reports both missing fields together, not
    // just the first.
    d->AAceptarExecute();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(LineasReportes(), (QStringList{"- Falta seleccionar el tipo de gasto.",
                                             "- Falta indicar la descripción del gasto."}));

    // Picking a kind proposes its name; a negative amount is a discount.
    Elegir(d->DBLTipoGasto, QStringLiteral("Agua"));
    EXPECT_EQ(d->EDescripcion->text(), QStringLiteral("Agua"));
    d->EMonto->setText(QStringLiteral("-500"));
    const TGastoFijoDeInmueble g = Aceptar(*d);
    EXPECT_EQ(g.idGastoFijoGenerico, 3);
    EXPECT_EQ(g.Descripcion, QStringLiteral("Agua"));
    EXPECT_EQ(g.monto, Importe::DesdeEntero(-500));
    // The twelve months ticked on opening reach the record untouched.
    for (bool m : g.aplica)
        EXPECT_TRUE(m);
    EXPECT_FALSE(g.entregaPagoAlProp || g.trasladaMontoAFactura || g.incluirEnComision);
}

// The concepts the payments write themselves are no kind of fixed expense.
TEST_F(GastoFijoDialogoBD, NoOfreceLosConceptosDelSistema)
{
    auto d = Dialogo();
    d->ModoAlta();
    // The whole list is compared, in order, so an extra kind or a different order also fails.
    QStringList ofrecidos;
    for (int i = 0; i < d->DBLTipoGasto->count(); ++i)
        ofrecidos << d->DBLTipoGasto->itemText(i);
    EXPECT_EQ(ofrecidos,
              (QStringList{"Expensas", "Agua", "Impuesto inmobiliario", "Tasas municipales", "Servicios (luz, gas)"}));
}

// "Aplica en todos los meses" is ticked exactly while the twelve months are,
// whichever of them the user clicks.
TEST_F(GastoFijoDialogoBD, TodosLosMesesYCadaMesDicenLoMismo)
{
    // Draws the twelve boxes as one text, January first: "xx.xxxxxxxxx" means that only March is
    // off.
    auto meses = [](TFGastoFijoDeInmuebleABM &d) {
        QString m;
        for (QCheckBox *c : d.CBMeses)
            m += c->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
        return m;
    };
    auto d = Dialogo();
    d->ModoAlta();
    EXPECT_EQ(meses(*d), "xxxxxxxxxxxx");
    EXPECT_TRUE(d->CBTodosLosMeses->isChecked());
    // click() acts as the user does and sends clicked, which setChecked would not.
    d->CBMeses[2]->click(); // March off
    EXPECT_EQ(meses(*d), "xx.xxxxxxxxx");
    EXPECT_FALSE(d->CBTodosLosMeses->isChecked());
    d->CBMeses[2]->click();
    EXPECT_TRUE(d->CBTodosLosMeses->isChecked());
    d->CBTodosLosMeses->click(); // off: no month
    EXPECT_EQ(meses(*d), "............");
    // With December as the only month ticked, the general box stays off; it needs the twelve.
    d->CBMeses[11]->click();
    EXPECT_FALSE(d->CBTodosLosMeses->isChecked());
    d->CBTodosLosMeses->click(); // on: every month
    EXPECT_EQ(meses(*d), "xxxxxxxxxxxx");
    // January is switched off before accepting, to see that the month boxes reach the record by
    // position: aplica[0] false, the others still true.
    d->CBMeses[0]->click();
    Elegir(d->DBLTipoGasto, QStringLiteral("Agua"));
    TGastoFijoDeInmueble g = Aceptar(*d);
    EXPECT_FALSE(g.aplica[0]);
    EXPECT_TRUE(g.aplica[1] && g.aplica[11]);

    // A stored expense shows the box as its months are.
    TGastoFijoDeInmueble guardado;
    guardado.idGastoFijoGenerico = 1;
    guardado.Descripcion = QStringLiteral("Expensas");
    guardado.aplica.fill(true);
    // A fresh dialog for each load, so that no box keeps its state from the previous record.
    d = Dialogo();
    d->ModoModificacion(guardado);
    EXPECT_TRUE(d->CBTodosLosMeses->isChecked());
    // One month off, June, is enough to clear the general box on loading.
    guardado.aplica[5] = false;
    d = Dialogo();
    d->ModoModificacion(guardado);
    EXPECT_FALSE(d->CBTodosLosMeses->isChecked());
    EXPECT_EQ(meses(*d), "xxxxx.xxxxxx");
}

TEST_F(GastoFijoDialogoBD, FormasDeTrasladarAlPropietario)
{
    // Starting record for the four cases below: handed over paid, included in the commission, and
    // applied in January only.
    TGastoFijoDeInmueble guardado;
    guardado.idGastoFijoGenerico = 1;
    guardado.Descripcion = QStringLiteral("Expensas");
    guardado.entregaPagoAlProp = true;
    guardado.incluirEnComision = true;
    guardado.aplica[0] = true;

    // Handed over paid: the transfer box is hidden and the record comes back as it was.
    auto d = Dialogo();
    d->ModoModificacion(guardado);
    EXPECT_EQ(d->Panel3->text(), QStringLiteral("Modificación del Gasto"));
    EXPECT_TRUE(d->CBTrasladar->isChecked());
    EXPECT_FALSE(d->GBComoSeTraslada->isHidden());
    // Handing over the payment and transferring the amount exclude each other, so the second
    // option is hidden while the first is ticked.
    EXPECT_TRUE(d->CBTrasladarMonto->isHidden());
    EXPECT_FALSE(d->CBMeses[1]->isChecked());
    TGastoFijoDeInmueble g = Aceptar(*d);
    EXPECT_TRUE(g.entregaPagoAlProp);
    EXPECT_FALSE(g.trasladaMontoAFactura);
    EXPECT_TRUE(g.incluirEnComision);
    EXPECT_TRUE(g.aplica[0]);
    EXPECT_FALSE(g.aplica[1]);

    // Touching the other boxes never makes both ways true.
    d = Dialogo();
    d->ModoModificacion(guardado);
    // A change in an unrelated box must not recompute the transfer flags: entregaPagoAlProp stays
    // true and trasladaMontoAFactura false.
    d->CBSolicitarComprobante->setChecked(true);
    g = Aceptar(*d);
    EXPECT_TRUE(g.entregaPagoAlProp);
    EXPECT_FALSE(g.trasladaMontoAFactura);

    // Clearing "handed over paid" brings back the transfer of the amount.
    d = Dialogo();
    d->ModoModificacion(guardado);
    // setChecked sends no clicked signal, so the other box must follow this one's state and not
    // just the user's click.
    d->CBEntregaPagado->setChecked(false);
    EXPECT_FALSE(d->CBTrasladarMonto->isHidden());
    EXPECT_TRUE(d->CBTrasladarMonto->isChecked());
    g = Aceptar(*d);
    EXPECT_FALSE(g.entregaPagoAlProp);
    EXPECT_TRUE(g.trasladaMontoAFactura);

    // Not carried to the settlement: every hand-over flag is false.
    d = Dialogo();
    d->ModoModificacion(guardado);
    d->CBTrasladar->setChecked(false);
    EXPECT_TRUE(d->GBComoSeTraslada->isHidden());
    // The loaded record had two of these flags set; switching off the transfer clears them on
    // accepting, even though their boxes are only hidden.
    g = Aceptar(*d);
    EXPECT_FALSE(g.entregaPagoAlProp || g.trasladaMontoAFactura || g.incluirEnComision);
}

TEST_F(GastoFijoDialogoBD, PorcentajeYDetalle)
{
    TGastoFijoDeInmueble guardado;
    guardado.idGastoFijoGenerico = 1;
    guardado.Descripcion = QStringLiteral("Expensas");
    guardado.calculaPorcentaje = true;
    guardado.porcentaje = Importe::DesdeEntero(10);
    // Only this flag is set and the single months are left alone; loading must still tick the
    // twelve boxes.
    guardado.aplicaTodosLosMeses = true;

    // Without the parameter the percentage comes back as it was loaded.
    auto d = Dialogo();
    d->ModoModificacion(guardado);
    for (QCheckBox *m : d->CBMeses)
        EXPECT_TRUE(m->isChecked());
    TGastoFijoDeInmueble g = Aceptar(*d);
    // Editing an expense without access to the percentage must not wipe a percentage stored
    // earlier.
    EXPECT_TRUE(g.calculaPorcentaje);
    EXPECT_EQ(g.porcentaje, Importe::DesdeEntero(10));

    // A global setting, changed before the next dialog is created so that it opens with the
    // "Avanzado" page.
    ParametrosEmpresa.permiteGastoFijoPorcetaje = true;
    d = Dialogo();
    d->ModoModificacion(guardado);
    EXPECT_TRUE(d->PCOpciones->isTabVisible(2));
    d->EPorcentaje->setText(QStringLiteral("150"));
    // 150 is refused on leaving the field, with a message, before any attempt to accept.
    EXPECT_FALSE(d->EPorcentaje->ValidarSalida());
    EXPECT_TRUE(Textos().contains(QStringLiteral("Por favor indique un porcentaje válido")));

    d = Dialogo();
    d->ModoDetalle(guardado);
    EXPECT_EQ(d->Panel3->text(), QStringLiteral("Detalle del Gasto"));
    EXPECT_TRUE(d->SoloLecturaVisible());
    EXPECT_FALSE(d->CBTrasladar->isEnabled());
    EXPECT_TRUE(d->EDescripcion->isReadOnly());
    // In detail mode accepting does not end in Accepted, so a caller never takes the record as
    // changed.
    d->AAceptarExecute();
    EXPECT_NE(d->result(), QDialog::Accepted);
}

// ------------------------------------------------------- attribute dialogs

class AtributoDialogoBD : public BaseInmueblesBD
{
protected:
    // Mode "A" starts a new attribute and needs no source; "M" loads the one in the dataset passed
    // as origen.
    std::unique_ptr<TFAtributoDinamicoDeInmuebleABM> Dialogo(const QString &modo, const Dataset *origen = nullptr)
    {
        auto d = std::make_unique<TFAtributoDinamicoDeInmuebleABM>();
        d->SetConexion(&con());
        d->Inicializar(modo, origen);
        return d;
    }
};

// The value page follows the attribute's type, one below its number: type 1 shows page 0, type 4
// page 3 and type 5 page 4.
TEST_F(AtributoDialogoBD, ValorPorTipoYSuRegreso)
{
    Atributo(1, QStringLiteral("Vista"), 1);
    Atributo(2, QStringLiteral("Apto crédito"), 4);
    Atributo(3, QStringLiteral("Ambientes"), 5);
    auto d = Dialogo("A");
    // A new attribute opens with the first definition already chosen, so its page is ready without
    // a selection.
    EXPECT_EQ(d->DBLAtributo->KeyValue().toInt(), 1);
    EXPECT_EQ(d->PCValores->currentIndex(), 0);

    // A text value is required.
    d->AAceptarExecute();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("Por favor complete los campos obligatorios")});

    // Yes/no: "Si" comes chosen; "No" is stored false and shows again.
    Elegir(d->DBLAtributo, QStringLiteral("Apto crédito"));
    EXPECT_EQ(d->PCValores->currentIndex(), 3);
    EXPECT_TRUE(d->RBSi->isChecked());
    d->RBNo->setChecked(true);
    d->EDescValor->setText(QStringLiteral("según banco"));
    d->AAceptarExecute();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->GetAtributo().GetValorBoolean());

    // Takes the accepted value through the property's data module, to check the row as the
    // property's list holds it and to have a source for modifying.
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    dm.SetConexion(&con());
    dm.AbrirSubRegistros(0, true, false);
    dm.AgregarAtributoDinamico(d->GetAtributo());
    // A yes/no value appears in the row as text, "No", while the attribute object gives it as a
    // boolean.
    EXPECT_EQ(dm.qAtributosDinamicos.Valor("Valor").toString(), QStringLiteral("No"));
    EXPECT_EQ(dm.qAtributosDinamicos.Valor("descAtributo").toString(), QStringLiteral("Apto crédito"));

    // When modifying, the definition is fixed and only its value and description can change.
    auto m = Dialogo("M", &dm.qAtributosDinamicos);
    EXPECT_FALSE(m->DBLAtributo->isEnabled());
    EXPECT_FALSE(m->BNuevoAtributo->isEnabled());
    EXPECT_TRUE(m->RBNo->isChecked());
    EXPECT_EQ(m->EDescValor->text(), QStringLiteral("según banco"));

    // A range is kept as typed, even reversed.
    auto r = Dialogo("A");
    Elegir(r->DBLAtributo, QStringLiteral("Ambientes"));
    EXPECT_EQ(r->PCValores->currentIndex(), 4);
    r->ENumeroDesde->setText(QStringLiteral("5"));
    r->ENumeroHasta->setText(QStringLiteral("2"));
    r->AAceptarExecute();
    ASSERT_EQ(r->result(), QDialog::Accepted);
    // The ends are not swapped: from 5 to 2 comes back as 5 and 2.
    EXPECT_EQ(r->GetAtributo().GetValorNumericoRangoDesde(), 5);
    EXPECT_EQ(r->GetAtributo().GetValorNumericoRangoHasta(), 2);
}

TEST_F(AtributoDialogoBD, NuevaDefinicionSeGuardaAparteConClaveDeLaBase)
{
    // What the new-definition dialog stores, with the right to add properties.
    const auto insertar = [this](const QString &descripcion, int tipo) {
        // Returns the id of the stored definition. UnaClave() is called anew for each insertion.
        return CatalogosGenerales::AgregarAtributoDinamico(con(), ContextoDeTrabajo::Actual(), ModulosSistema.Inmuebles,
                                                           descripcion, tipo, UnaClave());
    };
    EXPECT_EQ(insertar(QStringLiteral("Vista"), 1), 1);
    // Stored with id 7 behind the catalogue's back. The next definition must get 8, so the id
    // follows the highest one in the table and not a count of earlier calls.
    Atributo(7, QStringLiteral("Cargado por la lista"), 2);
    EXPECT_EQ(insertar(QStringLiteral("Metros de costa"), 6), 8);
    EXPECT_EQ(con().Escalar("SELECT estado FROM AtributosDinamicos WHERE idAtributoDinamico = 8").toString(),
              QStringLiteral("A"));
    EXPECT_TRUE(con().Escalar("SELECT fechaMod FROM AtributosDinamicos WHERE idAtributoDinamico = 8").isNull());

    // From the value dialog: the new definition is chosen with its page, and
    // it stays stored when the value dialog is then cancelled.
    Modal::Enganchar(QStringLiteral("TFNuevoAtributoDinamico"), [](QDialog &dlg) {
        auto &n = dynamic_cast<TFNuevoAtributoDinamico &>(dlg);
        n.AAceptarExecute(); // empty description
        // The surrounding spaces must be gone from the stored name, which is checked below as
        // "Precio cochera".
        n.EDescripcion->setText(QStringLiteral("  Precio cochera  "));
        const int i = n.DBLTipo->findText(QStringLiteral("Rango de importes"));
        n.DBLTipo->setCurrentIndex(i);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand.
        emit n.DBLTipo->activated(i);
        n.AAceptarExecute();
        return n.result();
    });
    auto d = Dialogo("A");
    d->ANuevoAtributoExecute();
    EXPECT_TRUE(Textos().contains(QStringLiteral("Debe ingresar la descripción al nuevo atributo.")));
    // 9 follows the 8 stored above, and its type 6 brings up page 5.
    EXPECT_EQ(d->DBLAtributo->KeyValue().toInt(), 9);
    EXPECT_EQ(d->DBLAtributo->Texto(), QStringLiteral("Precio cochera"));
    EXPECT_EQ(d->PCValores->currentIndex(), 5);
    d->ACancelarExecute();
    EXPECT_EQ(con().Escalar("SELECT idTipoAtributo FROM AtributosDinamicos WHERE idAtributoDinamico = 9").toInt(), 6);

    // Adding definitions needs the right to add properties.
    Derechos(false, true, true);
    EXPECT_THROW(insertar(QStringLiteral("Otra"), 1), ErrorVardelia);
    EXPECT_TRUE(Dialogo("A")->BNuevoAtributo->isHidden());
}

} // namespace
