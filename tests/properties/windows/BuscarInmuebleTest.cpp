/*
 * Checks which rows the property search lists for a filter, typed text or attribute values, how a
 * look-up by code settles on an operation, and what the filter dialog hands back. SetUp stores
 * four properties of the current agency and a look-alike of another, and the expected results
 * depend on those exact values. The search gives one row per property and operation, so results
 * are compared as "code/operation", whereas the property list at the end shows each property once.
 */
#include "properties/ApoyoInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/functions/FiltroBusqueda.h"
#include "plataforma/ImportesDePrueba.h"
#include "properties/windows/BuscarInmueble.h"
#include "properties/windows/FiltrosInmuebles.h"
#include "properties/windows/InmueblesABM.h"
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QSqlQuery>

namespace {

class BuscarInmuebleBD : public BaseInmueblesBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The attribute cases further down write the keys 1 and 2 directly instead of using
        // `vista` and `ambientes`, so these two attributes must keep those keys.
        vista = Atributo(1, QStringLiteral("Vista"), 1);
        ambientes = Atributo(2, QStringLiteral("Ambientes"), 2);
        apto = Atributo(3, QStringLiteral("Apto profesional"), 4);
        const int perez = Persona(QStringLiteral("Ana Pérez"));
        // The apostrophe here, the percent sign in the address of CA1 and the accents in other
        // values are there for the text searches; changing them would empty those cases of
        // meaning.
        const int obrien = Persona(QStringLiteral("Luis O'Brien"));
        depto = Propiedad("DE1", "DE", perez, 1, "San Martín 100");
        casa = Propiedad("CA1", "CA", obrien, 1, "Mitre 50% descuento");
        // CA2 differs by its state, 3, and CA3 by being archived. Each is left out of the default
        // search for that one reason, since both have an operation and a known owner.
        alquilada = Propiedad("CA2", "CA", perez, 3, "Belgrano 9");
        archivada = Propiedad("CA3", "CA", perez, 1, "Urquiza 1", 1);
        // Operation 1 is a rental, 2 and 3 are sales. The flat has one of each kind, which lets
        // the tests tell a filter that selects properties from one that selects rows.
        Operacion(depto, 1, "100000");
        Operacion(depto, 2, "90000000");
        Operacion(casa, 3, "50000000");
        Operacion(alquilada, 1, "80000");
        Operacion(archivada, 1, "70000");
        con().Modificar("UPDATE Inmuebles SET cocina = 1, pileta = 1 WHERE idInmueble = :i", {{"i", depto}});
        // One view is written with an accent and the other without, so a search has to ignore
        // accents on both the stored and the typed side to find the two.
        ValorTexto(depto, vista, "Al río O'Higgins");
        ValorNumero(depto, ambientes, 3);
        ValorTexto(casa, vista, "Al rio");
        ValorNumero(casa, ambientes, 2);

        // Another agency's property with the same code, operations and attributes.
        const int otra = OtraEmpresa();
        const int tipoOtra = con().Escalar("INSERT INTO TiposDeInmuebles (Nombre, Sigla, idEmpresa) VALUES ('Depto',"
                                           " 'DE', :e) RETURNING idTipo",
                                           {{"e", otra}})
                                 .toInt();
        // It matches the flat in state, kitchen, prices and number of rooms, and its owner is also
        // a Pérez. Only the agency sets it apart, so a query that forgets the agency would list
        // DE9.
        ajena = con()
                    .Escalar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia,"
                             " idLocalidad, direccion, idPropietario, idEstado, cocina, idEmpresa) VALUES (:f, 'DE9',"
                             " :t, 1, 1, 73, 'San Martín 200', :p, 1, 1, :e) RETURNING idInmueble",
                             {{"f", QDate(2020, 1, 1)}, {"t", tipoOtra}, {"p", Persona("Pérez ajeno", 1, 73, otra)},
                              {"e", otra}})
                    .toInt();
        Operacion(ajena, 1, "100000", otra);
        Operacion(ajena, 2, "90000000", otra);
        ValorTexto(ajena, vista, "Al río", otra);
        ValorNumero(ajena, ambientes, 3, otra);
    }

    int Propiedad(const char *codigo, const char *sigla, int dueno, int estado, const char *direccion,
                  int archivado = 0)
    {
        // Each call uses the next day of January 2024, so DE1 has the 1st and CA3 the 4th; more
        // than 31 properties would give an invalid date. The two bedrooms are fixed, which is why
        // asking for three finds nothing.
        return con()
            .Escalar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, idLocalidad,"
                     " direccion, idPropietario, idEstado, archivado, cantDormitorios, idEmpresa) VALUES (:f, :c, :t, 1,"
                     " 1, 73, :d, :p, :s, :a, 2, :e) RETURNING idInmueble",
                     {{"f", QDate(2024, 1, ++dia)},
                      {"c", QString::fromLatin1(codigo)},
                      {"t", TipoInmueble(sigla)},
                      {"d", QString::fromUtf8(direccion)},
                      {"p", dueno},
                      {"s", estado},
                      {"a", archivado},
                      {"e", idEmpresa}})
            .toInt();
    }
    void Operacion(int id, int operacion, const char *precio, int empresa = 0)
    {
        // An `empresa` of 0 stands for the current agency, here and in the two helpers below.
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, idEmpresa)"
                        " VALUES (:i, :o, :p, 1, :e)",
                        {{"i", id}, {"o", operacion}, {"p", I(precio).AVariant()}, {"e", empresa ? empresa : idEmpresa}});
    }
    void ValorTexto(int id, int atributo, const char *texto, int empresa = 0)
    {
        // Text goes into valorTexto and numbers into valorNumerico; each helper leaves the other
        // column out of its insert.
        con().Modificar("INSERT INTO AtributosDinamicosDeInmueble (idInmueble, idAtributoDinamico, valorTexto, idEmpresa)"
                        " VALUES (:i, :a, :v, :e)",
                        {{"i", id}, {"a", atributo}, {"v", QString::fromUtf8(texto)}, {"e", empresa ? empresa : idEmpresa}});
    }
    void ValorNumero(int id, int atributo, int valor, int empresa = 0)
    {
        con().Modificar("INSERT INTO AtributosDinamicosDeInmueble (idInmueble, idAtributoDinamico, valorNumerico,"
                        " idEmpresa) VALUES (:i, :a, :v, :e)",
                        {{"i", id}, {"a", atributo}, {"v", valor}, {"e", empresa ? empresa : idEmpresa}});
    }
    TAtributoDinamicoDeSolicitud Condicion(int atributo, const QVariant &valor)
    {
        TAtributoDinamicoDeSolicitud a;
        a.SetAtributoDinamico(TAtributoDinamico(atributo, &con()));
        // The type held by the variant picks the kind of condition: QString("río") becomes a text
        // value, 3 a numeric one. Anything that is not a QString is read with toInt(), so an
        // unsuitable type would silently become 0.
        if (valor.typeId() == QMetaType::QString)
            a.SetValorTexto(valor.toString());
        else
            a.SetValorNumerico(valor.toInt());
        return a;
    }

    // "code/operation" of the rows the search lists.
    QStringList Filas(const TFiltroInmuebles &f, const CondicionSql &texto = CondicionSql::Neutra(),
                      bool soloVentas = false)
    {
        // A new search per call keeps the filter and the sales-only restriction of one case from
        // reaching the next.
        TFBuscarInmueble b;
        b.SetConexion(&con());
        b.AplicarFiltro(f);
        if (soloVentas)
            b.FiltrarOperacionesDeVenta();
        // The table is opened last, once the filter and the optional sales restriction are in
        // place.
        b.AbrirTabla(texto);
        QStringList r;
        for (int i = 0; i < b.qDatos->CantidadFilas(); ++i)
            r << QString("%1/%2")
                     .arg(b.qDatos->Valor(i, "codigo").toString())
                     .arg(LeerEntero(b.qDatos->Valor(i, "idOperacion"), -1));
        return r;
    }

    int dia = 0;
    int vista = 0, ambientes = 0, apto = 0;
    int depto = 0, casa = 0, alquilada = 0, archivada = 0, ajena = 0;
};

TEST_F(BuscarInmuebleBD, PorOperacionEstadoComodidadesYPrecioSinCruzarEmpresas)
{
    TFiltroInmuebles f = TFBuscarInmueble::FiltroPorDefecto();
    EXPECT_EQ(f.idEstado, 1);
    // CA2 is missing because of its state, CA3 because it is archived, and DE9 because of its
    // agency.
    EXPECT_EQ(Filas(f), (QStringList{"DE1/1", "DE1/2", "CA1/3"}));
    // Each case changes only what `ajuste` touches in a default filter; the expected rows are
    // compared in order as well as in content.
    struct Caso {
        const char *nombre;
        std::function<void(TFiltroInmuebles &)> ajuste;
        QStringList filas;
        bool soloVentas = false;
    };
    const Caso casos[] = {
        // The operation selects properties: both rows of the flat stay.
        {"alquiler", [](TFiltroInmuebles &x) { x.idOperacion = 1; }, {"DE1/1", "DE1/2"}},
        {"cualquier venta", [](TFiltroInmuebles &x) { x.idOperacion = -2; }, {"DE1/1", "DE1/2", "CA1/3"}},
        {"solo filas de venta", [](TFiltroInmuebles &) {}, {"DE1/2", "CA1/3"}, true},
        {"todo estado", [](TFiltroInmuebles &x) { x.idEstado = -1; }, {"DE1/1", "DE1/2", "CA1/3", "CA2/1"}},
        {"alquilados", [](TFiltroInmuebles &x) { x.idEstado = 3; }, {"CA2/1"}},
        {"cocina", [](TFiltroInmuebles &x) { x.TieneCocina = true; }, {"DE1/1", "DE1/2"}},
        {"tipo casa", [this](TFiltroInmuebles &x) { x.idTipo = TipoInmueble("CA"); }, {"CA1/3"}},
        {"tipos alternativos", [this](TFiltroInmuebles &x) {
             // No property is of type CO, so CA1 can only come in through the second type: the two
             // are alternatives, not joint conditions.
             x.idTipo = TipoInmueble("CO");
             x.idTipo2 = TipoInmueble("CA");
         }, {"CA1/3"}},
        {"precio con bordes",
         [](TFiltroInmuebles &x) {
             // Both bounds are inclusive, as DE1/1 costs exactly 100000 and CA1/3 exactly
             // 50000000. Price is judged row by row, unlike the operation: DE1/2, at 90000000,
             // drops out while the flat's rental stays.
             x.rangoDePrecios = true;
             x.precioDesde = I("100000");
             x.precioHasta = I("50000000");
         },
         {"DE1/1", "CA1/3"}},
        {"dormitorios", [](TFiltroInmuebles &x) { x.cantDormitorios = 3; }, {}},
    };
    for (const Caso &c : casos) {
        // Built again for each case, so that one adjustment does not add to another.
        TFiltroInmuebles x = TFBuscarInmueble::FiltroPorDefecto();
        c.ajuste(x);
        EXPECT_EQ(Filas(x, CondicionSql::Neutra(), c.soloVentas), c.filas) << c.nombre;
    }
}

TEST_F(BuscarInmuebleBD, DosAtributosSeCumplenJuntosYDentroDeLaEmpresa)
{
    struct Caso {
        const char *nombre;
        QList<QPair<int, QVariant>> condiciones;
        QStringList filas;
    };
    // In the second case "rio" fits both DE1 and CA1, but only DE1 has 3 rooms, so its two rows
    // remain. The third puts the number first and reaches CA1 through 2 rooms, showing that the
    // order of conditions does not matter. A lone "%" finds nothing because no view contains that
    // character.
    const Caso casos[] = {
        {"vista", {{1, QString("río")}}, {"DE1/1", "DE1/2", "CA1/3"}}, // accents ignored
        {"vista y ambientes", {{1, QString("rio")}, {2, 3}}, {"DE1/1", "DE1/2"}},
        {"ambientes y vista", {{2, 2}, {1, QString("al")}}, {"CA1/3"}},
        {"comilla", {{1, QString("o'higgins")}}, {"DE1/1", "DE1/2"}},
        {"comodín literal", {{1, QString("%")}}, {}},
        {"nadie", {{1, QString("montaña")}, {2, 3}}, {}},
    };
    for (const Caso &c : casos) {
        TFiltroInmuebles f = TFBuscarInmueble::FiltroPorDefecto();
        for (const auto &cond : c.condiciones)
            f.Atributos->append(Condicion(cond.first, cond.second));
        EXPECT_EQ(Filas(f), c.filas) << c.nombre;
        // Another agency's property with the same values is never listed.
        f.idEstado = -1;
        EXPECT_FALSE(Filas(f).join(',').contains(QStringLiteral("DE9"))) << c.nombre;
    }
    // Text typed in the search is bound and taken literally, accents ignored.
    const TFiltroInmuebles f = TFBuscarInmueble::FiltroPorDefecto();
    // A column name cannot be sent as a bound value, so the names a search may use are passed
    // along with the text.
    const QStringList permitidas{"P.Nombre", "I.direccion"};
    // Ana Pérez also owns CA2 and CA3, but the typed text is added to the default filter and does
    // not replace it, so those two stay out.
    EXPECT_EQ(Filas(f, CondicionBusqueda("P.Nombre", "perez", permitidas)), (QStringList{"DE1/1", "DE1/2"}));
    EXPECT_EQ(Filas(f, CondicionBusqueda("P.Nombre", "o'brien", permitidas)), QStringList{"CA1/3"});
    EXPECT_EQ(Filas(f, CondicionBusqueda("I.direccion", "50%", permitidas)), QStringList{"CA1/3"});
    // Taken as a wildcard this would list the flat too; only the address of CA1 really contains
    // the sign.
    EXPECT_EQ(Filas(f, CondicionBusqueda("I.direccion", "%", permitidas)), QStringList{"CA1/3"});
    // No address contains these characters, so as plain text they match nothing. Pasted into the
    // SQL, the quotes would end the string and change the condition.
    EXPECT_EQ(Filas(f, CondicionBusqueda("I.direccion", "' OR '1'='1", permitidas)), QStringList{});
}

TEST_F(BuscarInmuebleBD, BuscarPorCodigoYElegirUnaFila)
{
    TFBuscarInmueble b;
    b.SetConexion(&con());
    b.AplicarFiltroPorDefecto();
    b.SetOperacion(2);
    // The spaces around the code must not prevent the match.
    ASSERT_TRUE(b.BuscarPorCodigo(" DE1 ", -1, "X"));
    EXPECT_EQ(b.InmuebleElegido().idInmueble, depto);
    EXPECT_EQ(b.GetIdOperacion(), 2); // the row of the operation asked for
    EXPECT_EQ(b.InmuebleElegido().GetPropietario().Nombre, QStringLiteral("Ana Pérez"));
    // -2 asks for any sale. After a match, GetIdOperacion() gives the operation actually found, 3
    // for CA1, and no longer the -2 that was set.
    b.SetOperacion(-2);
    EXPECT_TRUE(b.BuscarPorCodigo("CA1", -1, "X"));
    EXPECT_EQ(b.GetIdOperacion(), 3);
    b.SetOperacion(1);
    // CA1 is only for sale, so with a rental asked for the code alone is not enough.
    EXPECT_FALSE(b.BuscarPorCodigo("CA1", -1, "X"));
    // CA2 is found although its state is 3 and the default filter asks for 1: with "X" the look-up
    // is not held to that state.
    EXPECT_TRUE(b.BuscarPorCodigo("CA2", -1, "X"));
    EXPECT_FALSE(b.BuscarPorCodigo("CA2", -1, "A")); // "A" looks among available ones only
    EXPECT_FALSE(b.BuscarPorCodigo("CA3", -1, "X")); // archived
    EXPECT_EQ(b.InmuebleElegido().idInmueble, alquilada); // a failed look-up leaves the last one

    // Choosing a row returns its own operation.
    b.SetOperacion(-1);
    b.AbrirTabla(CondicionSql::Neutra());
    // Moves to DE1/2, the only listed row with operation 2; accepting then takes the property and
    // operation of the current row.
    ASSERT_TRUE(b.qDatos->Localizar("idOperacion", 2));
    b.AAceptarExecute();
    EXPECT_EQ(b.result(), QDialog::Accepted);
    EXPECT_EQ(b.GetIdOperacion(), 2);
    EXPECT_EQ(b.InmuebleElegido().idInmueble, depto);
}

// ------------------------------------------------------------ filter dialog

TEST_F(BuscarInmuebleBD, DialogoDeFiltro)
{
    TFiltroInmuebles f;
    // These values are set so the test can see that they come through the dialog unchanged, even
    // though the price range is switched off and its box hidden.
    f.idTipo2 = 7;
    f.precioDesde = I("10");
    f.precioHasta = I("20");
    f.TieneGas = true;
    TFFiltrosInmuebles d;
    d.SetConexion(&con());
    d.SetFiltro(f);
    EXPECT_EQ(d.DBLTipo->Texto(), QStringLiteral(" -- TODOS LOS INMUEBLES --"));
    EXPECT_TRUE(d.EPrecioDesde->isHidden());
    // Chosen by its visible text; the filter receives the key behind it, -2, the same value the
    // search takes as any sale.
    Elegir(d.DBLOperacion, QStringLiteral(" -- Todos los tipos de ventas -- "));
    // One click fills country, province and locality together, which the filter then returns as 1,
    // 1 and 73.
    d.LMiZona->Click();
    EXPECT_EQ(d.DBLLocalidad->KeyValue().toInt(), 73);
    d.CBPublicados->setChecked(true);
    d.AAceptarExecute();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Filtro.idOperacion, -2);
    EXPECT_EQ(d.Filtro.idPais, 1);
    EXPECT_EQ(d.Filtro.idProvincia, 1);
    EXPECT_EQ(d.Filtro.idLocalidad, 73);
    EXPECT_TRUE(d.Filtro.soloAPublicarEnWeb);
    EXPECT_FALSE(d.Filtro.rangoDePrecios);
    EXPECT_EQ(d.Filtro.precioDesde, I("10")); // kept as they came
    EXPECT_EQ(d.Filtro.idTipo2, 7);
    EXPECT_TRUE(d.Filtro.TieneGas);

    // Another country empties the province and locality down to "any".
    TFFiltrosInmuebles o;
    o.SetConexion(&con());
    // Starting from the first dialog's result means province 1 and locality 73 are already
    // selected, so the change of country has something to clear.
    o.SetFiltro(d.Filtro);
    Elegir(o.DBLPais, QStringLiteral(" -- TODOS LOS PAISES -- "));
    EXPECT_EQ(o.DBLProvincia->KeyValue().toInt(), -1);
    EXPECT_EQ(o.DBLLocalidad->KeyValue().toInt(), -1);

    // The property list lists what the filter asks, within the agency.
    auto *lista = new TFInmueblesABM;
    // With this attribute Qt deletes the window once it is closed, so it has to live on the heap
    // and must not be used after close().
    lista->setAttribute(Qt::WA_DeleteOnClose);
    lista->SetConexion(&con());
    lista->show();
    TFiltroInmuebles ventas;
    ventas.idOperacion = -2;
    lista->SetFiltro(ventas);
    QStringList codigos;
    for (int i = 0; i < lista->QTabla->CantidadFilas(); ++i)
        codigos << lista->QTabla->Valor(i, "codigo").toString();
    // The flat appears once despite its two operations, because the operation filter selects
    // properties here.
    EXPECT_EQ(codigos, (QStringList{"DE1", "CA1"})); // by owner: Ana Pérez, then Luis O'Brien
    // Asking for archived properties adds them to the others instead of listing them alone: CA3
    // joins DE1 and CA2. CA1 drops out because it has no rental.
    ventas.archivado = true;
    ventas.idOperacion = 1;
    lista->SetFiltro(ventas);
    EXPECT_EQ(lista->QTabla->CantidadFilas(), 3); // the rented and the archived houses, and the flat
    lista->close();
}

} // namespace
