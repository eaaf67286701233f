/*
 * Checks the printed property listings by laying each report out with Maquetar and reading the
 * texts back from the resulting pages. The fixture stores a small set of properties, and the tests
 * compare rows, headings and amounts against it. The first test drives a report that builds its
 * own query from a filter through Preparar, which has to run again after a filter change. The
 * second hands one open dataset to two other layouts and ends by writing a PDF.
 */
#include "properties/ApoyoInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "properties/prints/ImpresionesInmuebles.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "properties/engine/FiltroInmuebles.h"

#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// The seeded data covers the cases a listing must tell apart: a property with two operations, one
// with none, an archived one and one of another company.
class ImpresionesInmueblesBD : public BaseInmueblesBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        // A fatal failure or skip inside the base SetUp returns from that function alone, so it is
        // tested here before the company and the connection are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Phone and e-mail end up in the heading line the tests look for, joined to the agency's
        // name with " | ".
        EmpresaActual->telefonos = QStringLiteral("4444-5555");
        EmpresaActual->email = QStringLiteral("info@nunez.com.ar");
        dueno = Persona(QStringLiteral("Ana Paz"));
        otro = Persona(QStringLiteral("Beto Sosa"));
        DatosInmueble a;
        a.codigo = "DE1";
        a.direccion = "Mitre";
        // Stored first but owned by Beto Sosa, so the expected order DE2, DE1, DE1 can come
        // neither from insertion nor from the code.
        casa = Inmueble(otro, a);
        con().Modificar("UPDATE Inmuebles SET descripcion = 'Luminoso, con balcón' WHERE idInmueble = :i", {{"i", casa}});
        OperacionAlquiler(casa, "150000");
        Operacion(casa, 2, "90000");
        DatosInmueble b;
        b.codigo = "DE2";
        b.direccion = "Sarmiento";
        sinOperaciones = Inmueble(dueno, b);
        DatosInmueble c;
        c.codigo = "DE3";
        c.archivado = 1;
        Inmueble(dueno, c);
        InmuebleDeOtraEmpresa(QStringLiteral("Ajena"));
        InicializarFiltroInmuebles(filtro);
    }
    // Adds one priced operation, with the currency fixed at 2. SetUp passes operation 2, which the
    // filter for any sale later has to find.
    void Operacion(int inmueble, int operacion, const char *precio)
    {
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, idEmpresa)"
                        " VALUES (:i, :o, :p, 2, :e)",
                        {{"i", inmueble}, {"o", operacion}, {"p", Dinero(precio)}, {"e", idEmpresa}});
    }
    static QStringList Textos(const PaginasInforme &p)
    {
        QStringList r;
        for (const PaginaMaquetada &pag : p)
            r << pag.Textos();
        return r;
    }
    // Keeps just the field and memo texts of the detail bands, so fixed labels and headings stay
    // out of the row comparison.
    static QStringList Detalle(const PaginasInforme &p)
    {
        QStringList r;
        for (const PaginaMaquetada &pag : p)
            for (const ElementoMaquetado *e : pag.DeBanda(TipoBanda::Detalle))
                if (e->tipo == TipoElemento::Campo || e->tipo == TipoElemento::Memo)
                    r << e->texto;
        return r;
    }

    int dueno = 0, otro = 0, casa = 0, sinOperaciones = 0;
    TFiltroInmuebles filtro;
};

TEST_F(ImpresionesInmueblesBD, ListaConDescripcionesUnaFilaPorOperacionSinArchivadosNiAjenos)
{
    TFListaInmueblesInmToPDF lista;
    lista.Preparar(filtro, &con());
    const PaginasInforme p = lista.Maquetar();
    ASSERT_EQ(p.size(), 1u);
    const QStringList t = Textos(p);
    for (const char *s : {"Listado de Inmuebles", "Código", "Estado", "Dirección", "Tipo de Inmueble", "Localidad",
                          "Precio Original", "Moneda", "Operación", "Descripción:", "Luminoso, con balcón",
                          "150.000,00", "90.000,00", "Página: 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(t.contains(QStringLiteral("Inmobiliaria Núñez | 4444-5555 | info@nunez.com.ar")));
    // By owner: Ana Paz's property without operations once, then Beto Sosa's two.
    const QStringList codigos = lista.QInmuebles.Abierto() ? [&] {
        QStringList c;
        for (int i = 0; i < lista.QInmuebles.CantidadFilas(); ++i)
            c << lista.QInmuebles.Valor(i, "codigo").toString().trimmed();
        return c;
    }() : QStringList();
    EXPECT_EQ(codigos, (QStringList{"DE2", "DE1", "DE1"}));
    EXPECT_FALSE(t.contains("DE3"));
    EXPECT_FALSE(t.contains("Ajena"));

    // Any sale (-2): only the sale row.
    filtro.idOperacion = -2;
    lista.Preparar(filtro, &con());
    // Has to stop the test on failure, because row 0 is read next.
    ASSERT_EQ(lista.QInmuebles.CantidadFilas(), 1);
    EXPECT_EQ(Importe::DesdeVariant(lista.QInmuebles.Valor(0, "precio")), Importe::DesdeTexto("90000"));
    // Archived included when the filter asks.
    InicializarFiltroInmuebles(filtro);
    // The reset has dropped the sale condition, so the rows are DE2 once, DE1 twice and archived
    // DE3 once: 4.
    filtro.archivado = true;
    lista.Preparar(filtro, &con());
    EXPECT_EQ(lista.QInmuebles.CantidadFilas(), 4);
}

TEST_F(ImpresionesInmueblesBD, FormatosDeLaListaConSusTextos)
{
    Dataset filas;
    // Constants fill the columns that need no stored data. The inner join on operation 1 leaves
    // the rental of DE1 as the single row, since DE2 and DE3 have no operations.
    filas.SetSQL("SELECT I.codigo, E.descripcion AS Estado, 'Casa' AS TipoInmueble, OPI.precio, 'Centro' AS Localidad,"
                 " I.direccion AS dir, 'Pesos' AS moneda, 'Alquiler' AS operacion, I.cantDormitorios,"
                 " 1 AS AptoBanco, 'Luis' AS Vendedor, 'Si' AS Exclusividad, 'Vigente' AS SituacionExc,"
                 " 'Gran casa' AS titulo FROM Inmuebles I INNER JOIN Estados E ON E.idEstado = I.idEstado"
                 " INNER JOIN OperacionesDeInmueble OPI ON OPI.idInmueble = I.idInmueble AND OPI.idOperacion = 1"
                 " WHERE I.idEmpresa = :idEmpresa");
    AsignarIdEmpresa(filas);
    filas.Abrir(con());
    ASSERT_EQ(filas.CantidadFilas(), 1);

    TFInmueblesABMImp f1(filas);
    const PaginasInforme p1 = f1.Maquetar();
    ASSERT_EQ(p1.size(), 1u);
    EXPECT_EQ(p1[0].orientacion, QPageLayout::Landscape);
    EXPECT_EQ(Detalle(p1), (QStringList{"DE1", "Disponible", "Casa", "150.000,00", "Centro", "Mitre", "Pesos",
                                         "Alquiler", "2", "Si"}));
    const QStringList t1 = Textos(p1);
    for (const char *s : {"Listado de Inmuebles", "Precio Original", "Dorms.", "Apto Banco",
                          "Desarrollado por Vardelia, Software para inmobiliarias",
                          "Inmobiliaria Núñez | 4444-5555 | info@nunez.com.ar"})
        EXPECT_TRUE(t1.contains(QString::fromUtf8(s))) << s;
    // The agency's name and the date stay inside the wider page.
    const ElementoMaquetado *fecha = p1[0].Buscar("QRSysData1");
    ASSERT_NE(fecha, nullptr);
    EXPECT_LE(fecha->rect.right(), p1[0].tamano.width() - 9.9);
    EXPECT_GT(fecha->rect.left(), p1[0].tamano.width() / 2);

    // The same open dataset serves a second layout, which prints seller, exclusivity and title
    // where the first printed address and bedrooms.
    TFInmueblesABMImpF2 f2(filas);
    const PaginasInforme p2 = f2.Maquetar();
    EXPECT_EQ(Detalle(p2), (QStringList{"DE1", "Disponible", "Casa", "150.000,00", "Luis", "Centro", "Pesos",
                                         "Alquiler", "Si", "Vigente", "Gran casa"}));
    // Passes either when the page has no footer band or when no text carries the agency's contact
    // line.
    EXPECT_TRUE(p2[0].DeBanda(TipoBanda::PiePagina).empty()
                || Textos(p2).filter("Núñez |").isEmpty());

    // The PDF of the list is written.
    QTemporaryDir dir;
    EXPECT_EQ(f1.GuardarPdf(dir.filePath("lista.pdf")), 1);
}

} // namespace
