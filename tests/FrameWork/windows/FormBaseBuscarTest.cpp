/*
 * Runs a small descendant of the search window against a table built for the test and checks what
 * its grid holds. The fixture inserts two rows of company 1 and one of company 2; the descendant
 * binds company 1, so the third row must stay out of the results. One test types patterns inside a
 * modal hook and chooses with Enter, the other shows and hides one window three times to see its
 * fields set up afresh.
 */
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/windows/FormBaseBuscar.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Dataset.h"
#include "plataforma/Migraciones.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A pick list of the test's clients, as the descendants write one.
class BuscarCliente : public TFFormBaseBuscar
{
public:
    BuscarCliente()
    {
        Panel3->setText("Buscar Cliente");
        qDatos->SetSQL("SELECT idCliente, nombre, ciudad FROM PruebaBuscar\n"
                       "WHERE __FILTRO_DE_BUSQUEDA__ AND idEmpresa = :idEmpresa ORDER BY nombre");
    }
    void AConfigurarBusquedaExecute() override
    {
        ++configuraciones;
        AgregarCampoBusqueda("nombre", "Nombre");
        AgregarCampoBusqueda("ciudad", "Ciudad");
        SetCampoBusqueda("nombre");
    }
    void AbrirTabla(const CondicionSql &filtro) override
    {
        // The query names :idEmpresa, so it needs its value before the base class opens the table
        // with the filter.
        qDatos->SetParametro("idEmpresa", 1);
        TFFormBaseBuscar::AbrirTabla(filtro);
    }
    int configuraciones = 0;
};

class FormBaseBuscarBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        // A skip or fatal failure in the base SetUp does not end this override, so it has to leave
        // by itself before touching the connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        con().EjecutarGuion(Migraciones::Traducir("CREATE TABLE PruebaBuscar (idCliente @PK@, nombre VARCHAR(50),"
                                                  " ciudad VARCHAR(50), idEmpresa INTEGER NOT NULL);",
                                                  EsPostgres()));
        for (const auto &[n, c, e] : {std::tuple{"Juan O'Brien", "Salta", 1}, std::tuple{"Ana Gómez", "Jujuy", 1},
                                      std::tuple{"Otra agencia", "Salta", 2}})
            con().Modificar("INSERT INTO PruebaBuscar (nombre, ciudad, idEmpresa) VALUES (:n, :c, :e)",
                            {{"n", n}, {"c", c}, {"e", e}});
    }

    QStringList Nombres(const BuscarCliente &b) const
    {
        QStringList r;
        for (int f = 0; f < b.qDatos->CantidadFilas(); ++f)
            r << b.qDatos->Valor(f, "nombre").toString();
        return r;
    }
};

} // namespace

TEST_F(FormBaseBuscarBD, BuscaMientrasSeEscribeYEnterElige)
{
    BuscarCliente b;
    b.SetConexion(&con());
    QVariant elegido;
    // BuscarCliente has no Q_OBJECT, so Qt reports the base class name for it, and the hook is
    // registered under that name.
    Modal::Enganchar("TFFormBaseBuscar", [&](QDialog &d) {
        auto &w = static_cast<BuscarCliente &>(d);
        EXPECT_EQ(w.configuraciones, 1);
        EXPECT_EQ(Nombres(w), QStringList({"Ana Gómez", "Juan O'Brien"}));
        EXPECT_EQ(w.CampoElegido(), "nombre");
        // Lower case finds "O'Brien", and the apostrophe has to reach the query as data, not as
        // the end of a literal.
        QTest::keyClicks(w.MEpatron, "o'bri");
        EXPECT_EQ(Nombres(w), QStringList{"Juan O'Brien"});
        // Nothing found: Enter does nothing.
        QTest::keyClicks(w.MEpatron, "zz");
        EXPECT_FALSE(w.GrillaVisible());
        QTest::keyClick(w.MEpatron, Qt::Key_Return);
        EXPECT_EQ(w.result(), 0);
        // Blanks around the pattern are ignored; Enter closes with OK.
        w.MEpatron->setText("  JUJ  ");
        // The pattern "juj" matches Ana's city, Jujuy, and none of the names.
        w.SetCampoBusqueda("ciudad");
        w.AProcesarBusquedaExecute();
        EXPECT_EQ(Nombres(w), QStringList{"Ana Gómez"});
        QTest::keyClick(w.MEpatron, Qt::Key_Return);
        elegido = w.qDatos->Valor("nombre");
        return w.result();
    });
    EXPECT_EQ(Modal::Ejecutar(b), int(QDialog::Accepted));
    EXPECT_EQ(elegido.toString(), "Ana Gómez");
}

TEST_F(FormBaseBuscarBD, CadaVezQueSeMuestraSeConfiguraDeNuevo)
{
    BuscarCliente b;
    b.SetConexion(&con());
    for (int vez = 1; vez <= 3; ++vez) {
        b.show();
        EXPECT_EQ(b.configuraciones, vez);
        EXPECT_EQ(b.CamposBusqueda(), QStringList({"nombre", "ciudad"})) << "columns are not added twice";
        EXPECT_EQ(b.DBMLCamposDeBusqueda->count(), 2);
        // From the second round on, the window was hidden with "juan" in the box and one row left,
        // so two rows here mean that showing it drops the old pattern.
        EXPECT_EQ(b.qDatos->CantidadFilas(), 2);
        b.MEpatron->setText("juan");
        EXPECT_EQ(b.qDatos->CantidadFilas(), 1);
        b.hide();
    }
}
