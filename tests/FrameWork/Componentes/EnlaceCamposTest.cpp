#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/Errores.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QVBoxLayout>

class EnlaceDeCampos : public PruebaComponentes
{
protected:
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        LlenarDataset(barrios, {"idBarrio", "nombre"}, {{1, "Centro"}, {2, "Norte"}});
        LlenarDataset(ds, {"id", "nombre", "idBarrio", "importe", "activo", "obs", "alta"},
                      {{1, "Ana", 1, qlonglong(12345000), 1, "primera", QDate(2024, 5, 1)},
                       {2, "Beto", 2, qlonglong(0), 0, QVariant(), QVariant()}});
        auto *capa = new QVBoxLayout(&ventana);
        for (QWidget *w : std::initializer_list<QWidget *>{nombre, barrio, importe, activo, obs, alta, otro})
            capa->addWidget(w);
        barrio->SetLista(&barrios, "idBarrio", "nombre");
        enlace.SetDataset(&ds);
        nombre->Enlazar(&enlace, "nombre");
        barrio->Enlazar(&enlace, "idBarrio");
        enlace.Enlazar(importe, "importe", EnlaceCampos::Tipo::Importe);
        enlace.Enlazar(activo, "activo");
        obs->Enlazar(&enlace, "obs");
        enlace.Enlazar(alta, "alta");
    }

    QWidget ventana;
    Dataset barrios;
    Dataset ds;
    EnlaceCampos enlace;
    TDBTarvoEdit *nombre = new TDBTarvoEdit;
    TDBTarvoLookupComboBox *barrio = new TDBTarvoLookupComboBox;
    TTarvoFloatEdit *importe = new TTarvoFloatEdit;
    QCheckBox *activo = new QCheckBox;
    TDBTarvoMemo *obs = new TDBTarvoMemo;
    QDateEdit *alta = new QDateEdit;
    QLineEdit *otro = new QLineEdit;
};

TEST_F(EnlaceDeCampos, MuestraLaFilaActualSinEditarla)
{
    EXPECT_EQ(nombre->text(), "Ana");
    EXPECT_EQ(barrio->Texto(), "Centro");
    EXPECT_EQ(importe->text(), "1234,50");
    EXPECT_TRUE(activo->isChecked());
    EXPECT_EQ(obs->toPlainText(), "primera");
    EXPECT_EQ(alta->date(), QDate(2024, 5, 1));
    EXPECT_EQ(nombre->DataField(), "nombre");

    ds.Siguiente();
    EXPECT_EQ(nombre->text(), "Beto");
    EXPECT_EQ(barrio->KeyValue().toInt(), 2);
    EXPECT_EQ(importe->text(), "0,00");
    EXPECT_FALSE(activo->isChecked());
    EXPECT_TRUE(obs->toPlainText().isEmpty());
    EXPECT_EQ(ds.Estado(), EstadoDataset::Navegando); // loading writes nothing
    EXPECT_FALSE(ds.HayCambios());

    ds.Cerrar();
    EXPECT_TRUE(nombre->text().isEmpty());
    EXPECT_TRUE(barrio->KeyValue().isNull());
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(EnlaceDeCampos, EdicionLlegaAlDatasetYCancelarLaDeshace)
{
    DatasetModelo modelo(&ds);
    nombre->selectAll();
    QTest::keyClicks(nombre, "Anabel");
    EXPECT_EQ(ds.Estado(), EstadoDataset::Editando);
    EXPECT_EQ(ds.Valor("nombre").toString(), "Anabel");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "Anabel"); // the grid sees it too

    importe->selectAll();
    QTest::keyClicks(importe, "99,5");
    EXPECT_EQ(ds.Valor("importe").toLongLong(), 995000);

    emit barrio->activated(1);
    EXPECT_EQ(ds.Valor("idBarrio").toInt(), 2);
    activo->setChecked(false);
    EXPECT_EQ(ds.Valor("activo").toInt(), 0);
    obs->setPlainText("cambiada");
    EXPECT_EQ(ds.Valor("obs").toString(), "cambiada");
    alta->setDate(QDate(2024, 6, 2));
    EXPECT_EQ(ds.Valor("alta").toDate(), QDate(2024, 6, 2));

    ds.CancelarEdicion();
    EXPECT_EQ(nombre->text(), "Ana");
    EXPECT_EQ(importe->text(), "1234,50");
    EXPECT_EQ(barrio->KeyValue().toInt(), 1);
    EXPECT_TRUE(activo->isChecked());
    EXPECT_EQ(obs->toPlainText(), "primera");
    EXPECT_EQ(alta->date(), QDate(2024, 5, 1));
    EXPECT_FALSE(ds.HayCambios());

    // A posted edit stays.
    nombre->setText("Ana María");
    ds.Publicar();
    ds.Siguiente();
    ds.Anterior();
    EXPECT_EQ(nombre->text(), QString::fromUtf8("Ana María"));
    EXPECT_TRUE(ds.HayCambios());
}

TEST_F(EnlaceDeCampos, ValoresCambiadosPorCodigoSeMuestran)
{
    ds.SetValor("nombre", "Anita");
    EXPECT_EQ(nombre->text(), "Anita");
    ds.SetValor("importe", qlonglong(5000));
    EXPECT_EQ(importe->text(), "0,50");
}

TEST_F(EnlaceDeCampos, SinFilaActualNoSeEscribe)
{
    ds.CargarFilas({});
    QTest::keyClicks(nombre, "x");
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "No hay un registro actual para modificar.");
    EXPECT_TRUE(nombre->text().isEmpty());
    obs->setPlainText(QString()); // emptied by code: nothing to say
    EXPECT_EQ(mensajes.size(), 1u);
}

TEST_F(EnlaceDeCampos, ConfirmarTodoCompruebaLasEdicionesNumericas)
{
    ASSERT_TRUE(Activar(ventana));
    importe->setFocus(Qt::TabFocusReason);
    Procesar();
    importe->setText("12,5");
    EXPECT_TRUE(enlace.ConfirmarTodo());
    EXPECT_EQ(importe->text(), "12,50");
    EXPECT_EQ(ds.Valor("importe").toLongLong(), 125000);

    importe->setText("12x"); // pasted, still focused
    EXPECT_FALSE(enlace.ConfirmarTodo());
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], QString::fromUtf8("¡Valor mal ingresado!"));
    EXPECT_TRUE(importe->hasFocus());
    EXPECT_EQ(importe->text(), "1234,50"); // the value it had on entry
    EXPECT_EQ(ds.Valor("importe").toLongLong(), 12345000);
}

TEST_F(EnlaceDeCampos, ControlesQueNoSePuedenEnlazar)
{
    QWidget cualquiera;
    EXPECT_THROW(enlace.Enlazar(&cualquiera, "nombre"), ErrorVardelia);
    EXPECT_THROW(enlace.Enlazar(otro, "importe", EnlaceCampos::Tipo::Importe), ErrorVardelia);
    enlace.Desenlazar(nombre);
    nombre->setText("suelto");
    EXPECT_EQ(ds.Valor("nombre").toString(), "Ana");
}
