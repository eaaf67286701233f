/*
 * Checks how DatasetModelo presents a Dataset to Qt views and how the two stay in step. The tests
 * change the dataset and read the result through the model's rows, columns, roles and signals, or
 * act on the model and look at the dataset. Sorting goes through the model but reorders the
 * dataset's own rows, so the order is read back as a list of ids. The fixture shares one dataset
 * and one model, attached after the first load, and several tests reload the dataset with other
 * fields while the model stays attached.
 */
#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "plataforma/Errores.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <algorithm>

class ModeloDeDataset : public PruebaComponentes
{
protected:
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        cargar();
        modelo.SetDataset(&ds);
    }
    // Loading again also restores the read order, which the sorting test relies on between cases.
    // The two importe values of 9 (ids 2 and 4) and the repeated date (ids 4 and 5) are there to
    // produce ties.
    void cargar()
    {
        // id, nombre (text, with case, accents and a Null), grupo, importe
        // (numbers that sort differently as text), fecha (with a Null).
        LlenarDataset(ds, {"id", "nombre", "grupo", "importe", "fecha"},
                      {{1, "banco", "B", 10, QDate(2024, 3, 1)},
                       {2, "Ábaco", "A", 9, QVariant()},
                       {3, QVariant(), "B", 100, QDate(2023, 12, 31)},
                       {4, "casa", "A", 9, QDate(2024, 1, 15)},
                       {5, "Balcón", "A", -5, QDate(2024, 1, 15)}});
    }
    Dataset ds;
    DatasetModelo modelo;
};

TEST_F(ModeloDeDataset, ColumnasDeLosCamposConTitulosVisibilidadYFormato)
{
    // The calculated field is added before the dataset is loaded with other fields and still
    // counts as a column: three loaded fields plus "doble" give four, with "doble" last at index
    // 3.
    ds.AgregarCampoCalculado("doble", [](const Dataset &d) { return d.Valor("importe").toInt() * 2; });
    LlenarDataset(ds, {"id", "nombre", "importe"}, {{1, "uno", 12345000}});
    ASSERT_EQ(modelo.columnCount(), 4);
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "nombre");
    EXPECT_EQ(modelo.data(modelo.index(0, 3)).toInt(), 24690000); // calculated field

    // The field is named in capitals on purpose: settings find their column without regard to
    // case.
    modelo.SetTitulo("NOMBRE", "Nombre y apellido");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Nombre y apellido");
    // Importe values are integers with four implied decimals, so 12345000 is 1234.5 and shows as
    // "1.234,50". The edit role still returns the raw integer.
    modelo.SetFormato("importe", FormatoColumna::Importe, 2);
    EXPECT_EQ(modelo.data(modelo.index(0, 2)).toString(), "1.234,50");
    EXPECT_EQ(modelo.data(modelo.index(0, 2), Qt::EditRole).toLongLong(), 12345000);
    EXPECT_TRUE(modelo.data(modelo.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // Hiding a field shifts the later columns left: "nombre" moves from 1 to 0 and "importe" from
    // 2 to 1, the positions used after the reopening below.
    modelo.SetVisible("id", false);
    ASSERT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.CampoDeColumna(0), "nombre");
    EXPECT_EQ(modelo.ColumnaDeCampo("id"), -1);

    // Settings survive a reopening with the same fields.
    LlenarDataset(ds, {"id", "nombre", "importe"}, {{2, "dos", 5000}});
    EXPECT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Nombre y apellido");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "0,50");

    // Fixed columns, in their own order.
    ColumnaModelo importe;
    importe.campo = "importe";
    importe.titulo = "Monto";
    importe.formato = FormatoColumna::Importe;
    ColumnaModelo nombre;
    nombre.campo = "nombre";
    // The given list replaces the whole column set, so the calculated column goes too, and the
    // list's order decides the positions rather than the dataset's field order.
    modelo.DefinirColumnas({importe, nombre});
    ASSERT_EQ(modelo.columnCount(), 2);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Monto");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "dos");
}

TEST_F(ModeloDeDataset, FormatosDeFechaBanderaYNumero)
{
    // "f" holds its date as ISO text, so the Fecha format has to parse it. "t" gets no format and
    // shows the default for a date with time, down to the minutes.
    LlenarDataset(ds, {"f", "b", "d", "t"}, {{"2024-03-05", 1, 1234.5, QDateTime(QDate(2024, 3, 5), QTime(9, 30))}});
    modelo.SetFormato("f", FormatoColumna::Fecha);
    modelo.SetFormato("b", FormatoColumna::Bandera);
    modelo.SetFormato("d", FormatoColumna::Decimal, 2);
    EXPECT_EQ(modelo.Texto(0, 0), "05/03/2024");
    EXPECT_EQ(modelo.Texto(0, 1), QString::fromUtf8("Sí"));
    EXPECT_EQ(modelo.Texto(0, 2), "1.234,50");
    EXPECT_EQ(modelo.Texto(0, 3), "05/03/2024 09:30");
}

TEST_F(ModeloDeDataset, SigueAltasBajasValoresYFilaActual)
{
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
    QSignalSpy fila(&modelo, &DatasetModelo::FilaActualCambiada);

    // A new row goes after the last one, at index 5, and becomes the current row; IrA(1) below
    // then moves the current-row role away from it.
    ds.Agregar();
    ds.SetValor("id", 6);
    ds.Publicar();
    EXPECT_EQ(modelo.rowCount(), 6);
    EXPECT_GE(reinicios.count(), 1);
    EXPECT_EQ(modelo.data(modelo.index(5, 0)).toInt(), 6);

    ds.IrA(1);
    EXPECT_EQ(fila.last().at(0).toInt(), 1);
    EXPECT_TRUE(modelo.data(modelo.index(1, 0), DatasetModelo::RolFilaActual).toBool());
    EXPECT_FALSE(modelo.data(modelo.index(5, 0), DatasetModelo::RolFilaActual).toBool());

    // Signals from the earlier steps are dropped so that the count reflects only this edit, which
    // must be announced before the row is posted.
    cambios.clear();
    ds.SetValor("nombre", "Abeja");
    ASSERT_GE(cambios.count(), 1);
    EXPECT_EQ(cambios.last().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(modelo.data(modelo.index(1, 1)).toString(), "Abeja");
    ds.CancelarEdicion();
    EXPECT_EQ(modelo.data(modelo.index(1, 1)).toString(), QString::fromUtf8("Ábaco"));

    // The current row is still 1 (id 2), so deleting it brings id 3 up to index 1.
    ds.Borrar();
    EXPECT_EQ(modelo.rowCount(), 5);
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toInt(), 3);

    // The row is inserted at the current position, 1, and is empty until filled. Cancelling takes
    // the whole row out again instead of leaving it blank.
    ds.Insertar(); // a new row in the middle
    EXPECT_EQ(modelo.rowCount(), 6);
    EXPECT_TRUE(modelo.data(modelo.index(1, 0), Qt::EditRole).isNull());
    ds.CancelarEdicion();
    EXPECT_EQ(modelo.rowCount(), 5);

    ds.Cerrar();
    EXPECT_EQ(modelo.rowCount(), 0);
}

TEST_F(ModeloDeDataset, OrdenDeLasFilasCargadas)
{
    struct Caso {
        const char *descripcion;
        QList<ClaveOrden> claves;
        QList<int> esperado;
    };
    // The flag in each key is true for descending. Descending is not simply the ascending list
    // reversed: ids 2 and 4 tie at 9 and stay in that order both ways. With two keys, group A
    // comes first with importes 9, 9, -5 (ids 2, 4, 5), then group B with 100, 10 (ids 3, 1).
    const QList<Caso> casos = {
        // Text in Spanish order without regard to case or accents; Null first.
        {"text ascending", {{"nombre", false}}, {3, 2, 5, 1, 4}},
        {"text descending", {{"nombre", true}}, {4, 1, 5, 2, 3}},
        // Numbers as numbers (9 < 10 < 100); ties keep the read order.
        {"numbers ascending", {{"importe", false}}, {5, 2, 4, 1, 3}},
        {"numbers descending", {{"importe", true}}, {3, 1, 2, 4, 5}},
        {"dates, Null first", {{"fecha", false}}, {2, 3, 4, 5, 1}},
        {"dates descending, Null last", {{"fecha", true}}, {1, 4, 5, 3, 2}},
        {"two keys", {{"grupo", false}, {"importe", true}}, {2, 4, 5, 3, 1}},
        {"field names without regard to case", {{"GRUPO", false}, {"Nombre", false}}, {2, 5, 4, 3, 1}},
    };
    for (const Caso &c : casos) {
        cargar(); // ties keep the order in which the rows were read
        modelo.Ordenar(c.claves);
        EXPECT_EQ(ids(ds), c.esperado) << c.descripcion;
    }
}

// Texts sort as the Spanish collation without regard to case orders them,
// ties in the order read, whether every text is plain ASCII (letters,
// digits, spaces and signs) or one has an accent or a "ñ".
TEST_F(ModeloDeDataset, TextosEnElOrdenDeLaCollation)
{
    // The expected order comes from Qt's own collator, set to ignore case and to compare digits as
    // characters, not as whole numbers.
    QCollator collator(QLocale(QLocale::Spanish, QLocale::Argentina));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    const QString letras = QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@AaBbCcMmNnZz[\\]^_`{|}~");
    // The fixed seed yields the same texts on each run, so a failure can be reproduced.
    QRandomGenerator azar(64);
    QList<QString> textos;
    for (int i = 0; i < 600; ++i) {
        QString t;
        // Lengths run from 0 to 5, so empty and repeated texts are likely among the 600 and
        // exercise the ties.
        const int largo = int(azar.bounded(6));
        for (int k = 0; k < largo; ++k)
            t += letras.at(int(azar.bounded(int(letras.size()))));
        textos << t;
    }
    for (const bool conAcento : {false, true}) {
        SCOPED_TRACE(conAcento ? "with an accent" : "plain ASCII");
        QList<QString> estos = textos;
        // A single accented text is enough to take the whole list out of the plain ASCII case.
        if (conAcento)
            estos[7] = QStringLiteral("Núñez");
        QList<QVariantList> filas;
        for (int i = 0; i < estos.size(); ++i)
            filas << QVariantList{i + 1, estos[i]};
        Dataset d;
        LlenarDataset(d, {"id", "texto"}, filas);
        DatasetModelo m(&d);
        m.Ordenar({{"texto", false}});
        QList<int> esperado;
        for (int i = 0; i < estos.size(); ++i)
            esperado << i + 1;
        // Ids start at 1, hence the `a - 1` to reach each text. The sort must be stable, since
        // texts that compare equal are expected in read order.
        std::stable_sort(esperado.begin(), esperado.end(),
                         [&](int a, int b) { return collator.compare(estos[a - 1], estos[b - 1]) < 0; });
        EXPECT_EQ(ids(d), esperado);
    }
}

TEST_F(ModeloDeDataset, OrdenarConservaFilaActualYMarcadores)
{
    ds.IrA(3); // id 4
    const Dataset::Marcador marca = ds.Marca();
    ds.IrA(0);
    const Dataset::Marcador marcaPrimera = ds.Marca();
    ds.IrA(3);
    // Created after the moves above, so it records only what the sort announces.
    QSignalSpy fila(&modelo, &DatasetModelo::FilaActualCambiada);
    modelo.Ordenar({{"importe", true}});
    EXPECT_EQ(ds.Valor("id").toInt(), 4);
    // Descending by importe gives ids 3, 1, 2, 4, 5, so id 4 lands at index 3, the same index it
    // had before. The row signal is still expected although the number does not change.
    EXPECT_EQ(ds.FilaActual(), 3);
    ASSERT_GE(fila.count(), 1);
    EXPECT_EQ(fila.last().at(0).toInt(), ds.FilaActual());
    EXPECT_EQ(ds.Marca(), marca);
    // A bookmark follows its record, not its position: id 1 was at index 0 when marked and is now
    // at index 1.
    ASSERT_TRUE(ds.IrAMarca(marcaPrimera));
    EXPECT_EQ(ds.Valor("id").toInt(), 1);

    // An open edit is posted before sorting.
    ds.SetValor("importe", 1000);
    // With 1000 now the largest importe, id 1 must come first, which shows that the sort used the
    // edited value.
    modelo.Ordenar({{"importe", true}});
    EXPECT_EQ(ds.Estado(), EstadoDataset::Navegando);
    EXPECT_EQ(ids(ds).first(), 1);

    // Cancelling the cached changes brings back the read order.
    ds.CancelarActualizaciones();
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));

    // An unknown field throws and must leave the rows in the order they had.
    EXPECT_THROW(modelo.Ordenar({{"noExiste", false}}), ErrorVardelia);
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(ModeloDeDataset, EdicionDesdeLaVista)
{
    // Row 2 is id 3, whose "nombre" is Null. Cells refuse edits until SetEditable(true) is called.
    const QModelIndex celda = modelo.index(2, 1);
    EXPECT_FALSE(modelo.flags(celda) & Qt::ItemIsEditable);
    EXPECT_FALSE(modelo.setData(celda, "x"));
    modelo.SetEditable(true);
    EXPECT_TRUE(modelo.flags(celda) & Qt::ItemIsEditable);
    EXPECT_TRUE(modelo.setData(celda, "Nuevo"));
    // Writing through the model makes the edited row the dataset's current one and leaves the edit
    // open; posting it is a separate step.
    EXPECT_EQ(ds.FilaActual(), 2);
    EXPECT_EQ(ds.Valor("nombre").toString(), "Nuevo");
    EXPECT_EQ(ds.Estado(), EstadoDataset::Editando);
}
