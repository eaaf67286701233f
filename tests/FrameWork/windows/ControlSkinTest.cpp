/*
 * Checks the skin colours from text to widget: parsing a colour text, filling the shared
 * `ColoresSkin` from a section of an INI file, and putting those colours on the controls of a
 * form. The loading cases first mark the colours with a value that is no default, load a file, and
 * compare the result with the defaults or with the expected keys. The applying cases write
 * `ColoresSkin` directly or leave the defaults, build a form, and read back palettes, fonts,
 * cursors and key filters. `ColoresSkin` is global state, so the fixture puts the defaults back
 * before and after each of its cases.
 */
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/FormBase.h"
#include "apoyo/ServiciosGrabados.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Takes red from the lowest byte and blue from the third, the order the colour file uses. For
// example, 0xB1C6AE gives red 0xAE, green 0xC6 and blue 0xB1.
QColor Bgr(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

class ControlSkinTest : public VentanasDePrueba
{
protected:
    void SetUp() override
    {
        VentanasDePrueba::SetUp();
        ColoresSkin = ColoresSkinPorDefecto();
    }
    void TearDown() override
    {
        // Without this reset, a case that changed the global colours would hand them on to
        // whatever test runs next in the same process.
        ColoresSkin = ColoresSkinPorDefecto();
        VentanasDePrueba::TearDown();
    }
    // Replaces the file on each call, inside the folder given by `Raiz()`. The local QFile is
    // closed, and so flushed, when the function returns, so a caller can pass the returned path
    // straight to the loader.
    QString EscribirArchivo(const QString &contenido)
    {
        const QString ruta = QDir(Raiz()).filePath("Tarvo_SKC.INI");
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido.toUtf8());
        return ruta;
    }
    // Every key set to a colour that no default has.
    static TColoresSkin Marcados()
    {
        TColoresSkin c;
        // Setting through pointers keeps the key list in one place. A colour added to TColoresSkin
        // has to be added here and in `Iguales`, or the loading cases won't notice that it was
        // left unset.
        for (QColor *campo : {&c.PANEL_TITULO, &c.PANEL_CENTRAL, &c.PANEL_BOTONES, &c.PANEL_BORDE,
                              &c.PANEL_SUBTITULO, &c.FONT_PANEL_SUBTITULO, &c.FONDO_MENU, &c.FONDO_SKIN,
                              &c.DBGRID_FONDO, &c.DBGRID_TITULOS, &c.DBGRID_SELECTED_TIT, &c.DBGRID_FONT,
                              &c.TRADIOGROUP, &c.TRADIOGROUPBORDE, &c.TLISTBOX, &c.TEDIT})
            *campo = QColor(1, 2, 3);
        return c;
    }
};

// Compares key by key, so a colour missing from this chain can differ without failing a case.
bool Iguales(const TColoresSkin &a, const TColoresSkin &b)
{
    return a.PANEL_TITULO == b.PANEL_TITULO && a.PANEL_CENTRAL == b.PANEL_CENTRAL
           && a.PANEL_BOTONES == b.PANEL_BOTONES && a.PANEL_BORDE == b.PANEL_BORDE
           && a.PANEL_SUBTITULO == b.PANEL_SUBTITULO && a.FONT_PANEL_SUBTITULO == b.FONT_PANEL_SUBTITULO
           && a.FONDO_MENU == b.FONDO_MENU && a.FONDO_SKIN == b.FONDO_SKIN && a.DBGRID_FONDO == b.DBGRID_FONDO
           && a.DBGRID_TITULOS == b.DBGRID_TITULOS && a.DBGRID_SELECTED_TIT == b.DBGRID_SELECTED_TIT
           && a.DBGRID_FONT == b.DBGRID_FONT && a.TRADIOGROUP == b.TRADIOGROUP
           && a.TRADIOGROUPBORDE == b.TRADIOGROUPBORDE && a.TLISTBOX == b.TLISTBOX && a.TEDIT == b.TEDIT;
}

// ---------------------------------------------------------------------------
// Colour texts

TEST(TextoAColorTest, NotacionDelArchivoDeColores)
{
    struct Caso {
        const char *texto;
        QColor esperado;
    };
    // Besides the byte order, these cover spaces around the text, both hexadecimal prefixes, plain
    // decimal and names in any case. In "$00FBF9EA" the low byte EA is red, F9 is green and FB is
    // blue; decimal 255 is 0x0000FF, so it is red too.
    const Caso buenos[] = {
        {"$00EAEAEA", QColor(0xEA, 0xEA, 0xEA)},
        {"$0000FF", QColor(255, 0, 0)},   // blue, green, red: this is red
        {"$FF0000", QColor(0, 0, 255)},   // and this blue
        {"$00FBF9EA", QColor(0xEA, 0xF9, 0xFB)},
        {"$FF00FF", QColor(255, 0, 255)},
        {"$FFFFFF", QColor(255, 255, 255)},
        {" $000000 ", QColor(0, 0, 0)},
        {"0x00C0C0C0", QColor(192, 192, 192)},
        {"255", QColor(255, 0, 0)},
        {"clGray", QColor(128, 128, 128)},
        {"CLNAVY", QColor(0, 0, 128)},
        {"clMoneyGreen", QColor(0xC0, 0xDC, 0xC0)},
    };
    for (const Caso &c : buenos) {
        SCOPED_TRACE(c.texto);
        QColor color;
        ASSERT_TRUE(TextoAColor(c.texto, color));
        EXPECT_EQ(color, c.esperado);
    }
    // System colours come from the application's palette.
    QColor boton, porNumero, negativo;
    // The three texts name one system colour. Read as an unsigned 32-bit number, -16777201 is
    // 4294967296 - 16777201 = 4278190095, which is 0xFF00000F.
    ASSERT_TRUE(TextoAColor("clBtnFace", boton));
    ASSERT_TRUE(TextoAColor("$FF00000F", porNumero));
    ASSERT_TRUE(TextoAColor("-16777201", negativo));
    EXPECT_EQ(boton, QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(porNumero, boton);
    EXPECT_EQ(negativo, boton);

    // Among the refused texts are an unknown name, prefixes with no digits after them, digits that
    // aren't hexadecimal, nine hexadecimal digits, a decimal fraction, and a top byte of 7F where
    // the accepted values have 00 or FF.
    for (const char *malo : {"", "gris", "$", "$GG0000", "$123456789", "cl", "0x", "12.5", "$7F000000"}) {
        SCOPED_TRACE(malo);
        QColor color;
        EXPECT_FALSE(TextoAColor(malo, color));
    }
}

// ---------------------------------------------------------------------------
// Loading

TEST_F(ControlSkinTest, SinArchivoTodasLasClavesTomanSuValorPorDefecto)
{
    // SetUp has already put the defaults in place, so without these marks a load that did nothing
    // would pass the comparison below.
    ColoresSkin = Marcados();
    CargarColoresSkin(QDir(Raiz()).filePath("no-existe.INI"), "gris");
    EXPECT_TRUE(Iguales(ColoresSkin, ColoresSkinPorDefecto()));
    EXPECT_TRUE(mensajes.empty());
    // The documented defaults, and a readable title font on the white titles.
    EXPECT_EQ(ColoresSkin.FONDO_MENU, QColor(0xEA, 0xEA, 0xEA));
    EXPECT_EQ(ColoresSkin.PANEL_SUBTITULO, QColor(128, 128, 128));
    EXPECT_EQ(ColoresSkin.TLISTBOX, QColor(0xEA, 0xF9, 0xFB));
    EXPECT_EQ(ColoresSkin.DBGRID_TITULOS, QColor(255, 255, 255));
    EXPECT_NE(ColoresSkin.DBGRID_FONT, ColoresSkin.DBGRID_TITULOS);
}

TEST_F(ControlSkinTest, SinLaSeccionDelSkinTodoPorDefecto)
{
    ColoresSkin = Marcados();
    // The file exists but holds only another skin's section. Its DBGRID_FONDO must not leak into
    // "gris", and the absent section is no reason to warn the user.
    CargarColoresSkin(EscribirArchivo("[azul]\nDBGRID_FONDO=$00FF0000\n"), "gris");
    EXPECT_TRUE(Iguales(ColoresSkin, ColoresSkinPorDefecto()));
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(ControlSkinTest, LasClavesQueFaltanTomanSuValorPorDefecto)
{
    ColoresSkin = Marcados();
    // The file also checks the reader's tolerance: a comment line, a section and a key in the
    // other case, spaces around the equals sign, and a named colour as a value.
    CargarColoresSkin(EscribirArchivo("; colores\n[GRIS]\ndbgrid_fondo = $00F0F0F0\nTEDIT=clSilver\n"), "gris");
    EXPECT_TRUE(mensajes.empty());
    TColoresSkin esperado = ColoresSkinPorDefecto();
    esperado.DBGRID_FONDO = QColor(0xF0, 0xF0, 0xF0);
    esperado.TEDIT = QColor(0xC0, 0xC0, 0xC0);
    EXPECT_TRUE(Iguales(ColoresSkin, esperado));
}

TEST_F(ControlSkinTest, UnValorMalFormadoAvisaYPoneLosColoresDeRespaldo)
{
    ColoresSkin = Marcados();
    // Only "rojo" is malformed; the values around it are valid, which shows what happens to keys
    // on both sides of the failure.
    CargarColoresSkin(EscribirArchivo("[gris]\n"
                                      "FONDO_MENU=$00DDDDDD\n"
                                      "DBGRID_FONDO=$00CCCCCC\n"
                                      "DBGRID_TITULOS=rojo\n"
                                      "TEDIT=$00BBBBBB\n"),
                      "gris");
    // Stops the case here if the count is wrong, because the next lines index the first message.
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Informacion);
    EXPECT_EQ(mensajes[0].texto, "No se pudo cargar el archivo de colores del sistema");
    // The fall-backs.
    EXPECT_EQ(ColoresSkin.PANEL_TITULO, Bgr(0xB1C6AE));
    EXPECT_EQ(ColoresSkin.PANEL_CENTRAL, Bgr(0xEFFCF3));
    EXPECT_EQ(ColoresSkin.PANEL_BOTONES, Bgr(0xDDF7E0));
    // The file gave this key a valid $00CCCCCC, yet the fall-back is expected: the fall-back
    // colours replace even a value that could be read.
    EXPECT_EQ(ColoresSkin.DBGRID_FONDO, Bgr(0xF5F2EB));
    EXPECT_EQ(ColoresSkin.DBGRID_TITULOS, Bgr(0xE1D7BB));
    EXPECT_EQ(ColoresSkin.DBGRID_FONT, QColor(0, 0, 128));
    EXPECT_EQ(ColoresSkin.TRADIOGROUP, Bgr(0xC0EFC0));
    EXPECT_EQ(ColoresSkin.TLISTBOX, Bgr(0xC0EFC0));
    // A key read before the bad one keeps what was read; one after it keeps
    // the colour it had.
    EXPECT_EQ(ColoresSkin.FONDO_MENU, QColor(0xDD, 0xDD, 0xDD));
    // This key isn't in the file and started as (1, 2, 3), so finding its default shows that it
    // was processed before the failure.
    EXPECT_EQ(ColoresSkin.PANEL_BORDE, ColoresSkinPorDefecto().PANEL_BORDE);
    EXPECT_EQ(ColoresSkin.TEDIT, QColor(1, 2, 3));
}

TEST_F(ControlSkinTest, ElArchivoQueAcompaniaAlProgramaSeLeeCompleto)
{
    // The file of the checkout, found from the test data folder (tests/datos).
    const QString ruta = QDir(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                              + QStringLiteral(VARDELIA_DATOS_PRUEBA))
                             .filePath("../../src/recursos/Tarvo_SKC.INI");
    ASSERT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
    ArchivoIni ini(ruta);
    // Sixteen is the number of colours that `Marcados` sets. The count is needed beside the silent
    // load below, since a missing key takes its default without a message, while a malformed one
    // does warn.
    EXPECT_EQ(ini.Claves("gris").size(), 16);
    CargarColoresSkin(ruta, "gris");
    EXPECT_TRUE(mensajes.empty());
    EXPECT_NE(ColoresSkin.DBGRID_FONT, ColoresSkin.DBGRID_TITULOS);
}

// ---------------------------------------------------------------------------
// Applying

// A sorting grid as the skin sees it.
class GrillaOrdenable : public QTableView, public IGrillaOrdenable
{
public:
    // The case fills `orden` and `campos` as input for the skin; `seleccionado` and `titulos`
    // record what it sets. The map is keyed by column, so its size tells how many different
    // columns were coloured.
    QString orden;
    QStringList campos;
    QColor seleccionado;
    QMap<int, QColor> titulos;
    QString GetdefaultOrder() const override { return orden; }
    int CantidadColumnas() const override { return int(campos.size()); }
    QString CampoDeColumna(int columna) const override { return campos.value(columna); }
    void SetSelectedTitleColor(const QColor &color) override { seleccionado = color; }
    void SetColorTituloColumna(int columna, const QColor &color) override { titulos[columna] = color; }
};

TEST_F(ControlSkinTest, LosColoresSeAplicanALosControlesDeLaVentana)
{
    // Each key gets a grey of its own, so a control painted from the wrong key fails its
    // comparison.
    ColoresSkin.DBGRID_FONDO = QColor(10, 10, 10);
    ColoresSkin.DBGRID_TITULOS = QColor(20, 20, 20);
    ColoresSkin.DBGRID_FONT = QColor(30, 30, 30);
    ColoresSkin.DBGRID_SELECTED_TIT = QColor(40, 40, 40);
    ColoresSkin.TRADIOGROUP = QColor(50, 50, 50);
    ColoresSkin.TLISTBOX = QColor(60, 60, 60);
    ColoresSkin.TEDIT = QColor(70, 70, 70);

    TFFormBase v;
    // Widgets added to this layout become children of the client area, so the form on the stack
    // deletes them with itself.
    auto *l = new QVBoxLayout(v.AreaCliente());
    auto *grilla = new QTableView;
    // The view doesn't take ownership of its model, so the grid is given as the model's parent to
    // have it deleted too.
    grilla->setModel(new QStandardItemModel(2, 2, grilla));
    auto *grillaConTag = new QTableView;
    grillaConTag->setProperty("Tag", 1);
    auto *cadenas = new QTableWidget(2, 2);
    auto *lista = new QListWidget;
    auto *grupo = new QGroupBox("Operación");
    auto *lg = new QVBoxLayout(grupo);
    lg->addWidget(new QRadioButton("Alquiler"));
    auto *combo = new QComboBox;
    auto *comboPropio = new QComboBox;
    comboPropio->setProperty(PropiedadesSkin::ColorPropio, true);
    // Taken before the skin is applied, to compare afterwards: a combo box marked as having its
    // own colour must keep this one.
    const QColor antesPropio = comboPropio->palette().color(QPalette::Base);
    auto *boton = new QPushButton("Buscar");
    auto *ordenable = new GrillaOrdenable;
    // Columns 1 and 2 both match the order "Nombre" when case is ignored, so only column 1 should
    // be coloured. In `sinOrden` the order names no existing column, so no title should be.
    ordenable->campos = {"idInmueble", "NOMBRE", "nombre"};
    ordenable->orden = "Nombre";
    auto *sinOrden = new GrillaOrdenable;
    sinOrden->campos = {"idInmueble"};
    sinOrden->orden = "Direccion";
    for (QWidget *w : std::initializer_list<QWidget *>{grilla, grillaConTag, cadenas, lista, grupo, combo,
                                                       comboPropio, boton, ordenable, sinOrden})
        l->addWidget(w);
    // Polishes the form without showing it. The case doesn't call `AplicarSkin` itself, so the
    // colours checked below have to come from the form's own handling.
    v.ensurePolished();

    EXPECT_EQ(grilla->palette().color(QPalette::Base), QColor(10, 10, 10));
    EXPECT_EQ(grilla->horizontalHeader()->palette().color(QPalette::Button), QColor(20, 20, 20));
    EXPECT_EQ(grilla->horizontalHeader()->palette().color(QPalette::ButtonText), QColor(30, 30, 30));
    EXPECT_TRUE(grilla->horizontalHeader()->font().bold());
    // A grid with Tag keeps a normal title font, but takes the colours.
    EXPECT_FALSE(grillaConTag->horizontalHeader()->font().bold());
    EXPECT_EQ(grillaConTag->palette().color(QPalette::Base), QColor(10, 10, 10));
    // String grids: background and fixed area only.
    EXPECT_EQ(cadenas->palette().color(QPalette::Base), QColor(10, 10, 10));
    EXPECT_EQ(cadenas->horizontalHeader()->palette().color(QPalette::Button), QColor(20, 20, 20));
    // The palette's text colour must stay as it was: DBGRID_FONT is for the titles of the other
    // grids.
    EXPECT_NE(cadenas->horizontalHeader()->palette().color(QPalette::ButtonText), QColor(30, 30, 30));

    EXPECT_EQ(lista->palette().color(QPalette::Base), QColor(60, 60, 60));
    EXPECT_EQ(grupo->palette().color(QPalette::Window), QColor(50, 50, 50));
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(70, 70, 70));
    EXPECT_EQ(comboPropio->palette().color(QPalette::Base), antesPropio);
    EXPECT_EQ(boton->cursor().shape(), Qt::PointingHandCursor);

    // Sorting grids: the selected-title colour, and the title of the column
    // named by defaultOrder (the first one, without regard to case).
    EXPECT_EQ(ordenable->seleccionado, QColor(40, 40, 40));
    ASSERT_EQ(ordenable->titulos.size(), 1);
    EXPECT_EQ(ordenable->titulos.value(1), QColor(40, 40, 40));
    EXPECT_TRUE(sinOrden->titulos.isEmpty());
}

TEST_F(ControlSkinTest, EnterComoTabSoloEnLosCamposSinManejoPropio)
{
    TFFormBase v;
    auto *l = new QVBoxLayout(v.AreaCliente());
    auto *comun = new QLineEdit;
    auto *conTag = new QLineEdit;
    conTag->setProperty(PropiedadesSkin::Tag, 2);
    auto *propias = new QLineEdit;
    propias->setProperty(PropiedadesSkin::TeclasPropias, true);
    auto *numero = new QLineEdit;
    // Assigned before the skin is applied, to check that an existing filter isn't replaced by the
    // plain EnterComoTab.
    v.AsignarFiltroTeclas(numero, FiltroTeclas::EnterComoTabNum);
    auto *memo = new QPlainTextEdit;
    auto *combo = new QComboBox;
    // Making the combo box editable creates its inner line edit, which the last check needs to be
    // non-null.
    combo->setEditable(true);
    for (QWidget *w : std::initializer_list<QWidget *>{comun, conTag, propias, numero, memo, combo})
        l->addWidget(w);
    // Applied twice on purpose: a second pass must leave the same filters, including those that
    // the first one assigned.
    AplicarSkin(&v);
    AplicarSkin(&v);

    EXPECT_EQ(TFFormBase::FiltroDe(comun), FiltroTeclas::EnterComoTab);
    EXPECT_EQ(TFFormBase::FiltroDe(conTag), FiltroTeclas::Ninguno);
    EXPECT_EQ(TFFormBase::FiltroDe(propias), FiltroTeclas::Ninguno);
    EXPECT_EQ(TFFormBase::FiltroDe(numero), FiltroTeclas::EnterComoTabNum);
    // In a multi-line editor Enter has to insert a line break, so it gets no filter.
    EXPECT_EQ(TFFormBase::FiltroDe(memo), FiltroTeclas::Ninguno);
    EXPECT_EQ(TFFormBase::FiltroDe(combo), FiltroTeclas::EnterComoTab);
    // The filter belongs to the combo box alone; its inner line edit must not carry a second one.
    EXPECT_EQ(TFFormBase::FiltroDe(combo->lineEdit()), FiltroTeclas::Ninguno);
}
}
