#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "shell/kit/ModuloDatos.h"

#include <QElapsedTimer>
#include <cstdio>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QWheelEvent>

namespace {

const QString mensajeOrden = QString::fromUtf8(
    "No se pueden mostrar los datos con el orden seleccionado. Por favor haga clic en otra columna.");

}

class GrillaOrdenable : public PruebaComponentes
{
protected:
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        LlenarDataset(ds, {"id", "grupo", "importe"},
                      {{1, "B", 10}, {2, "A", 9}, {3, "B", 100}, {4, "A", 30}, {5, "C", 9}});
        grilla = std::make_unique<TDBSortGrid>();
        grilla->SetDataset(&ds);
        grilla->resize(400, 300);
    }
    // A click on a column title, with or without Ctrl.
    void clic(int columna, bool ctrl = false)
    {
        QHeaderView *h = grilla->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(columna) + 5, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, p);
    }
    QColor colorTitulo(int columna) const
    {
        return grilla->model()->headerData(columna, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color();
    }
    bool tituloColoreado(int columna) const
    {
        return grilla->model()->headerData(columna, Qt::Horizontal, Qt::BackgroundRole).isValid();
    }

    Dataset ds;
    std::unique_ptr<TDBSortGrid> grilla;
};

TEST_F(GrillaOrdenable, ClicEnTitulosAlternaLaDireccion)
{
    ASSERT_TRUE(Activar(*grilla));
    EXPECT_EQ(grilla->Direccion(), "ASC");
    clic(2); // first click: descending
    EXPECT_EQ(ids(ds), (QList<int>{3, 4, 1, 2, 5}));
    EXPECT_EQ(grilla->GetdefaultOrder(), "importe");
    EXPECT_EQ(grilla->Direccion(), "DESC");
    clic(2); // second click on the same column: ascending
    EXPECT_EQ(ids(ds), (QList<int>{2, 5, 1, 4, 3}));
    clic(1); // third click, another column: descending again
    EXPECT_EQ(ids(ds), (QList<int>{5, 1, 3, 2, 4}));
    EXPECT_EQ(grilla->GetdefaultOrder(), "grupo");
    EXPECT_EQ(grilla->CamposOrdenados(), QStringList{"grupo"});
    EXPECT_TRUE(tituloColoreado(1));
    EXPECT_EQ(colorTitulo(1), grilla->SelectedTitleColor());
    EXPECT_FALSE(tituloColoreado(2));
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(GrillaOrdenable, CtrlAgregaColumnasAlOrden)
{
    ASSERT_TRUE(Activar(*grilla));
    clic(1, true); // Ctrl with no sort yet: a plain click (descending)
    EXPECT_EQ(grilla->GetdefaultOrder(), "grupo");
    EXPECT_EQ(ids(ds), (QList<int>{5, 1, 3, 2, 4}));

    clic(2, true); // grupo ascending, then importe in the toggled direction (ascending)
    EXPECT_EQ(grilla->GetdefaultOrder(), "grupo,importe");
    EXPECT_EQ(grilla->CamposOrdenados(), (QStringList{"grupo", "importe"}));
    EXPECT_EQ(ids(ds), (QList<int>{2, 4, 1, 3, 5}));
    EXPECT_TRUE(tituloColoreado(1));
    EXPECT_TRUE(tituloColoreado(2));
    EXPECT_FALSE(tituloColoreado(0));

    clic(2, true); // already sorted: only the direction toggles
    EXPECT_EQ(grilla->GetdefaultOrder(), "grupo,importe");
    EXPECT_EQ(ids(ds), (QList<int>{4, 2, 3, 1, 5}));

    clic(0); // a plain click starts over
    EXPECT_EQ(grilla->GetdefaultOrder(), "id");
    EXPECT_EQ(grilla->CamposOrdenados(), QStringList{"id"});
    EXPECT_FALSE(tituloColoreado(1));
}

TEST_F(GrillaOrdenable, SinOrdenarPorClicSoloAvisaAlFormulario)
{
    ASSERT_TRUE(Activar(*grilla));
    grilla->SetShortActivate(false);
    QSignalSpy titulos(grilla.get(), &TDBSortGrid::TituloClickeado);
    clic(2);
    EXPECT_EQ(titulos.count(), 1);
    EXPECT_EQ(titulos.at(0).at(0).toInt(), 2);
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(grilla->GetdefaultOrder().isEmpty());
}

TEST_F(GrillaOrdenable, OrdenImposibleMuestraElMensaje)
{
    grilla->SetdefaultOrder("noExiste");
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5})); // the setter does not sort
    grilla->Ordenar();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], mensajeOrden);
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(grilla->Direccion(), "DESC"); // the failed sort toggled it all the same
}

TEST_F(GrillaOrdenable, PasosDeZoomYSusLimites)
{
    struct Paso {
        int tecla; // Qt::Key_K, Key_L or Key_M with Ctrl
        int fuente;
        int titulos;
        const char *mensaje;
    };
    const Paso pasos[] = {
        {Qt::Key_L, 8, 8, "No se puede reducir más el zoom."},
        {Qt::Key_K, 10, 8, nullptr},
        {Qt::Key_K, 12, 8, nullptr},
        {Qt::Key_K, 14, 12, nullptr},
        {Qt::Key_K, 16, 14, nullptr},
        {Qt::Key_K, 18, 16, nullptr},
        {Qt::Key_K, 20, 18, nullptr},
        {Qt::Key_K, 20, 18, "No se puede incrementar más el zoom."},
        {Qt::Key_L, 18, 18, nullptr},
        {Qt::Key_L, 16, 16, nullptr},
        {Qt::Key_M, 8, 8, nullptr},
    };
    EXPECT_EQ(grilla->TamanioFuente(), 8);
    EXPECT_EQ(grilla->TamanioTitulos(), 8);
    for (const Paso &p : pasos) {
        mensajes.clear();
        QTest::keyClick(grilla.get(), Qt::Key(p.tecla), Qt::ControlModifier);
        EXPECT_EQ(grilla->TamanioFuente(), p.fuente);
        EXPECT_EQ(grilla->TamanioTitulos(), p.titulos);
        if (p.mensaje) {
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0], QString::fromUtf8(p.mensaje));
        } else {
            EXPECT_TRUE(mensajes.empty());
        }
    }
    // From 9: titles go to 8 and the font to 7, then no further.
    UsuarioActual.sizeFontGrids = 9;
    UsuarioActual.sizeTitleGrids = 9;
    grilla->AplicarPreferenciasUsuario();
    grilla->ReducirZoom();
    EXPECT_EQ(grilla->TamanioFuente(), 7);
    EXPECT_EQ(grilla->TamanioTitulos(), 8);
    grilla->ReducirZoom();
    EXPECT_EQ(grilla->TamanioFuente(), 7);
}

TEST_F(GrillaOrdenable, NegritaYPreferenciasDelUsuario)
{
    grilla->SetFuenteNegrita(true);
    EXPECT_TRUE(grilla->FuenteNegrita());
    EXPECT_FALSE(grilla->horizontalHeader()->font().bold()); // titles untouched
    grilla->AumentarZoom();
    grilla->FuenteDefault();
    EXPECT_FALSE(grilla->FuenteNegrita());
    EXPECT_EQ(grilla->TamanioFuente(), 8);

    UsuarioActual.sizeFontGrids = 12;
    UsuarioActual.sizeTitleGrids = 10;
    UsuarioActual.fontBoldGrids = true;
    TDBSortGrid otra;
    EXPECT_EQ(otra.TamanioFuente(), 12);
    EXPECT_EQ(otra.TamanioTitulos(), 10);
    EXPECT_TRUE(otra.FuenteNegrita());
    // A font set by the window before it is shown loses against the preference.
    QFont chica = otra.font();
    chica.setPointSize(6);
    chica.setBold(false);
    otra.setFont(chica);
    otra.show();
    EXPECT_EQ(otra.TamanioFuente(), 12);
    EXPECT_TRUE(otra.FuenteNegrita());

    // Storing the preference without a data module keeps it for the session.
    ASSERT_EQ(DM, nullptr);
    otra.ZoomDefault();
    otra.SetFuenteNegrita(false);
    otra.GuardarPreferenciasUsuario();
    EXPECT_EQ(UsuarioActual.sizeFontGrids, 8);
    EXPECT_EQ(UsuarioActual.sizeTitleGrids, 8);
    EXPECT_FALSE(UsuarioActual.fontBoldGrids);
}

TEST_F(GrillaOrdenable, FilaActualCompartidaConElDataset)
{
    ASSERT_TRUE(Activar(*grilla));
    ds.IrA(3);
    EXPECT_EQ(grilla->currentIndex().row(), 3);
    grilla->setCurrentIndex(grilla->model()->index(1, 1));
    EXPECT_EQ(ds.FilaActual(), 1);
    grilla->setFocus();
    QTest::keyClick(grilla.get(), Qt::Key_Down);
    EXPECT_EQ(ds.FilaActual(), 2);

    // After a sort the grid stays on the same record.
    grilla->SetdefaultOrder("importe");
    grilla->Ordenar();
    EXPECT_EQ(ds.Valor("id").toInt(), 3);
    EXPECT_EQ(grilla->currentIndex().row(), ds.FilaActual());

    // A row the dataset refuses to leave keeps the grid where it was.
    ds.AntesDePublicar = [](Dataset &) { throw ErrorVardelia("Falta el importe."); };
    ds.SetValor("importe", 1);
    const int fila = ds.FilaActual();
    grilla->setCurrentIndex(grilla->model()->index(fila == 0 ? 1 : 0, 0));
    Procesar();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "Falta el importe.");
    EXPECT_EQ(ds.FilaActual(), fila);
    EXPECT_EQ(grilla->currentIndex().row(), fila);
}

TEST_F(GrillaOrdenable, LaRuedaMueveLaFilaActual)
{
    ASSERT_TRUE(Activar(*grilla));
    auto rueda = [&](int delta) {
        QWheelEvent e(QPointF(10, 10), grilla->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grilla->viewport(), &e);
    };
    EXPECT_EQ(ds.FilaActual(), 0);
    rueda(-240); // two notches down
    EXPECT_EQ(ds.FilaActual(), 2);
    rueda(60); // half a notch up: nothing yet
    EXPECT_EQ(ds.FilaActual(), 2);
    rueda(60);
    EXPECT_EQ(ds.FilaActual(), 1);
    rueda(0); // sideways: ignored
    EXPECT_EQ(ds.FilaActual(), 1);
    rueda(-1200); // stops at the last row
    EXPECT_EQ(ds.FilaActual(), 4);
}

TEST_F(GrillaOrdenable, FilaActualPlateadaSobreLosColoresDelFormulario)
{
    grilla->SetPintorCelda([](const QModelIndex &, EstiloCelda &e) { e.fondo = Qt::red; });
    ASSERT_TRUE(Activar(*grilla));
    ds.IrA(2);
    Procesar();
    const QImage imagen = grilla->viewport()->grab().toImage();
    auto colorEn = [&](int fila) {
        const QRect r = grilla->visualRect(grilla->model()->index(fila, 2));
        return QColor(imagen.pixel(r.left() + 3, r.center().y()));
    };
    EXPECT_EQ(colorEn(2), QColor(192, 192, 192));
    EXPECT_EQ(colorEn(1), QColor(Qt::red));
    EXPECT_EQ(colorEn(3), QColor(Qt::red));
}

// Column widths: titles and contents within the grid, stored and dragged
// widths kept.
class AnchosDeColumnas : public PruebaComponentes
{
protected:
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        LlenarDataset(ds, {"nombre", "profesion", "observaciones"},
                      {{"Ana", "Abogada", "x"}, {"Juan", "Martillero", "y"}});
        grilla = std::make_unique<TDBSortGrid>();
        grilla->Modelo()->SetTitulo("profesion", "Profesión principal");
        grilla->Modelo()->SetTitulo("observaciones", "Observaciones");
        grilla->SetDataset(&ds);
        grilla->resize(700, 300);
        grilla->show();
        QCoreApplication::processEvents();
    }
    int titulo(int c) const { return grilla->horizontalHeader()->sectionSizeHint(c); }
    int total() const
    {
        int t = 0;
        for (int c = 0; c < grilla->model()->columnCount(); ++c)
            t += grilla->columnWidth(c);
        return t;
    }
    // Presses the right edge of a title and drags it `dx` pixels.
    void arrastrarBorde(int c, int dx)
    {
        QHeaderView *h = grilla->horizontalHeader();
        const QPoint desde(h->sectionViewportPosition(c) + h->sectionSize(c) - 1, h->height() / 2);
        auto enviar = [&](QEvent::Type tipo, QPoint p, Qt::MouseButtons botones) {
            QMouseEvent e(tipo, p, h->viewport()->mapToGlobal(p), Qt::LeftButton, botones, Qt::NoModifier);
            QCoreApplication::sendEvent(h->viewport(), &e);
        };
        enviar(QEvent::MouseMove, desde, Qt::NoButton);
        enviar(QEvent::MouseButtonPress, desde, Qt::LeftButton);
        enviar(QEvent::MouseMove, desde + QPoint(dx / 2, 0), Qt::LeftButton);
        enviar(QEvent::MouseMove, desde + QPoint(dx, 0), Qt::LeftButton);
        enviar(QEvent::MouseButtonRelease, desde + QPoint(dx, 0), Qt::NoButton);
    }

    Dataset ds;
    std::unique_ptr<TDBSortGrid> grilla;
};

TEST_F(AnchosDeColumnas, TitulosYContenidosCompletosDentroDeLaGrilla)
{
    // Short contents: every title whole ("Profesión principal" not cut).
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(grilla->columnWidth(c), titulo(c)) << c;
    EXPECT_LE(total(), grilla->viewport()->width());

    // A long text widens its column as far as the grid allows, no further;
    // the other columns keep their whole titles and contents.
    const int antesNombre = grilla->columnWidth(0);
    ds.CargarFilas({{"Ana", "Abogada", QString(400, 'w')}, {"Juan", "Martillero", "y"}});
    QCoreApplication::processEvents();
    EXPECT_EQ(grilla->columnWidth(0), antesNombre);
    EXPECT_GT(grilla->columnWidth(2), titulo(2));
    EXPECT_LE(total(), grilla->viewport()->width());
    EXPECT_GE(total(), grilla->viewport()->width() - 3);

    // A wider grid gives the long text more room.
    const int antesLarga = grilla->columnWidth(2);
    grilla->resize(1100, 300);
    QCoreApplication::processEvents();
    EXPECT_GT(grilla->columnWidth(2), antesLarga);

    // Narrower than the titles: titles stay whole and the grid scrolls.
    grilla->resize(150, 300);
    QCoreApplication::processEvents();
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(grilla->columnWidth(c), titulo(c)) << c;
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(AnchosDeColumnas, AnchosGuardadosYDelUsuarioSeConservan)
{
    // A design width is a floor while there is room; a width the user
    // stored is kept exactly.
    grilla->Modelo()->SetAncho("observaciones", 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(grilla->columnWidth(2), 200);
    ds.CargarFilas({{"Ana", "Abogada", QString(40, 'w')}, {"Juan", "Martillero", "y"}});
    QCoreApplication::processEvents();
    EXPECT_GT(grilla->columnWidth(2), 200);
    ColumnaModelo nombre;
    nombre.campo = "nombre";
    nombre.ancho = 180;
    nombre.anchoDelUsuario = true;
    ColumnaModelo profesion;
    profesion.campo = "profesion";
    profesion.titulo = "Profesión principal";
    grilla->Modelo()->DefinirColumnas({nombre, profesion});
    QCoreApplication::processEvents();
    EXPECT_EQ(grilla->columnWidth(0), 180);

    const int antes = grilla->columnWidth(1);
    arrastrarBorde(1, 60);
    EXPECT_EQ(grilla->columnWidth(1), antes + 60);
    // Reloading the rows, resizing the grid or zooming keep both widths.
    ds.CargarFilas({{"Bartolomé", "Contadora", "z"}});
    grilla->resize(900, 300);
    grilla->AumentarZoom();
    QCoreApplication::processEvents();
    EXPECT_EQ(grilla->columnWidth(0), 180);
    EXPECT_EQ(grilla->columnWidth(1), antes + 60);
}

TEST_F(AnchosDeColumnas, TitulosCortosNoRecortanSusContenidos)
{
    // Short titles over wider contents ("Fecha", "Año", "Saldo") beside
    // short columns with comfortable design widths: while the titles and
    // contents all fit, the comfortable room goes first and no content is
    // cut; narrower than that, titles and short contents stay whole and the
    // grid scrolls.
    const QStringList campos = {"fecha", "anio", "saldo", "de", "moneda", "reciboElec", "alProp"};
    const QStringList titulos = {"Fecha", "Año", "Saldo", "De", "Mon.", "Recibo Elec.", "Pagado al Propietario"};
    const QStringList fila = {"15/04/2024", "2024", "-1.234.567,89", "24", "$", "Sí", "No"};
    LlenarDataset(ds, campos, {QVariantList(fila.cbegin(), fila.cend())});
    grilla->SetDataset(&ds);
    for (int c = 0; c < campos.size(); ++c) {
        grilla->Modelo()->SetTitulo(campos[c], titulos[c]);
        grilla->Modelo()->SetAncho(campos[c], c >= 3 ? 200 : 40);
    }
    grilla->resize(2000, 300);
    QCoreApplication::processEvents();
    QFont negrita = grilla->font();
    negrita.setBold(true);
    const QFontMetrics medida(negrita);
    const int margen = 2 * (grilla->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grilla.get()) + 1) + 8;
    int necesario = grilla->width() - grilla->viewport()->width() + 2;
    for (int c = 0; c < campos.size(); ++c)
        necesario += std::max({30, titulo(c), medida.horizontalAdvance(fila[c]) + margen});
    ASSERT_GT(total(), necesario + 200); // the design widths do not fit below

    grilla->resize(necesario, 300);
    QCoreApplication::processEvents();
    for (int c = 0; c < campos.size(); ++c) {
        SCOPED_TRACE(titulos[c].toStdString());
        EXPECT_GE(grilla->columnWidth(c), medida.horizontalAdvance(fila[c]));
        EXPECT_GE(grilla->columnWidth(c), titulo(c));
    }
    EXPECT_LE(total(), grilla->viewport()->width());

    grilla->resize(necesario / 2, 300);
    QCoreApplication::processEvents();
    for (int c = 0; c < campos.size(); ++c) {
        SCOPED_TRACE(titulos[c].toStdString());
        EXPECT_GE(grilla->columnWidth(c), medida.horizontalAdvance(fila[c]));
        EXPECT_GE(grilla->columnWidth(c), titulo(c));
    }
}

TEST_F(AnchosDeColumnas, ColumnaDeEstadosTieneElAnchoDeSuEstadoMasLargo)
{
    // A narrow grid with long texts: a state column keeps its longest state
    // whole, also when the rows loaded show only a short one; without its
    // states it would be narrowed like any text.
    LlenarDataset(ds, {"nombre", "observaciones", "estado"},
                  {{QString(60, 'w'), QString(80, 'w'), "Devuelto"}, {"Ana", "x", "Devuelto"}});
    grilla->SetDataset(&ds);
    grilla->resize(300, 300);
    QCoreApplication::processEvents();
    QFont negrita = grilla->font();
    negrita.setBold(true);
    const int largo = QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Pendiente de devolución"));
    ds.CargarFilas({{QString(60, 'w'), QString(80, 'w'), "Pendiente de devolución"}, {"Ana", "x", "Devuelto"}});
    QCoreApplication::processEvents();
    EXPECT_LT(grilla->columnWidth(2), largo) << "a plain text column is narrowed";

    ds.CargarFilas({{QString(60, 'w'), QString(80, 'w'), "Devuelto"}, {"Ana", "x", "Devuelto"}});
    grilla->Modelo()->SetEstados("estado", {"Devuelto", "Pendiente de devolución"});
    QCoreApplication::processEvents();
    EXPECT_GE(grilla->columnWidth(2), largo);
    grilla->resize(150, 300);
    ds.CargarFilas({{"Ana", "x", "Pendiente de devolución"}});
    QCoreApplication::processEvents();
    EXPECT_GE(grilla->columnWidth(2), largo);
}

TEST_F(AnchosDeColumnas, ListasGrandesSeMidenSobreUnaMuestra)
{
    // A long text past the sample does not widen its column; one within it does.
    QList<QVariantList> filas;
    for (int i = 0; i < 5000; ++i)
        filas.append({QString("Persona %1").arg(i), "Abogada", "x"});
    filas[1][2] = QString(60, 'w');
    filas[4001][0] = QString(200, 'w');
    ds.CargarFilas(filas);
    grilla->resize(2000, 300);
    QCoreApplication::processEvents();
    EXPECT_GT(grilla->columnWidth(2), titulo(2) + 100);
    EXPECT_LT(grilla->columnWidth(0), 300);
}

