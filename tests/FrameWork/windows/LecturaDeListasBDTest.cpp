// The step every list reads its rows with: the rows shown stay until a new
// read succeeds, a failed read is said once, and the current row stays on
// the same record (by the list's key, else by its position).
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/FormBaseABM.h"
#include "FrameWork/windows/ListaComun.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Dataset.h"
#include "plataforma/Migraciones.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>

namespace {

const char *EsquemaListas = R"(
CREATE TABLE PruebaListas (
    idFila @PK@,
    nombre VARCHAR(50),
    idEmpresa INTEGER NOT NULL
);
)";

// A list as a descendant writes one: its rows in name order, its key.
class ListaDePrueba : public TFFormBaseABM
{
public:
    ListaDePrueba()
    {
        QTabla->SetSQL("SELECT idFila, nombre FROM PruebaListas\n"
                       "WHERE __FILTRO_DE_BUSQUEDA__ AND idEmpresa = :idEmpresa ORDER BY nombre");
    }
    void AConfigurarABMExecute() override
    {
        CamposBusqueda = {"nombre"};
        DescripcionesBusqueda = {"Nombre"};
        SetCampoBusqueda("nombre");
        SetCampoClave("idFila");
    }
};

class LecturaDeListasBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        con().EjecutarGuion(Migraciones::Traducir(EsquemaListas, EsPostgres()));
        UsuarioActual.idEmpresa = 1;
    }
    void TearDown() override
    {
        delete lista;
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }

    int Fila(const QString &nombre)
    {
        return con()
            .Escalar("INSERT INTO PruebaListas (nombre, idEmpresa) VALUES (:n, 1) RETURNING idFila", {{"n", nombre}})
            .toInt();
    }
    ListaDePrueba &Abrir()
    {
        lista = new ListaDePrueba;
        lista->SetConexion(&con());
        lista->show();
        return *lista;
    }
    QString Actual() const { return lista->QTabla->Valor("nombre").toString(); }
    int Dichos() const { return int(mensajes.size() + reportes.size()); }

    QPointer<ListaDePrueba> lista;
};

} // namespace

// F5 reads the list again and leaves the current row on its record: moved
// by a row another desk added before it, or, when another desk deleted it,
// on the row that took its place (the last one when it was the last). A read
// that fails is said once, and the list keeps its rows and its row. Another
// filter (a search) starts on the first row.
TEST_F(LecturaDeListasBD, F5ConservaLaFilaActualPorSuClaveYUnaLecturaFallidaConservaLasFilas)
{
    int idBruno = Fila("Bruno");
    Fila("Carla");
    int idDiego = Fila("Diego");
    ListaDePrueba &w = Abrir();
    ASSERT_EQ(w.QTabla->CantidadFilas(), 3);

    struct Caso {
        const char *que;
        QString actual;                 // the current row before
        std::function<void()> otroPuesto;
        QString despues;                // the current row after F5
        int filas;
        int dichos;                     // messages said
    };
    const QList<Caso> casos = {
        {"otro puesto agrega una fila antes de la actual", "Carla", [&] { Fila("Ana"); }, "Carla", 4, 0},
        {"otro puesto cambia el nombre de la actual y la lleva al final", "Bruno",
         [&] { con().Modificar("UPDATE PruebaListas SET nombre = 'Zoe' WHERE idFila = :id", {{"id", idBruno}}); },
         "Zoe", 4, 0},
        {"otro puesto borra la actual: la que ocupa su lugar", "Carla",
         [&] { con().Modificar("DELETE FROM PruebaListas WHERE nombre = 'Carla'"); }, "Diego", 3, 0},
        {"otro puesto borra la última: la nueva última", "Zoe",
         [&] { con().Modificar("DELETE FROM PruebaListas WHERE idFila = :id", {{"id", idBruno}}); }, "Diego", 2, 0},
        {"la lectura falla: las filas y la actual quedan, se dice una vez", "Ana",
         [&] {
             Fila("Beto");
             con().EjecutarGuion("ALTER TABLE PruebaListas RENAME TO PruebaListasFuera;");
         },
         "Ana", 2, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(w.QTabla->Localizar("nombre", c.actual));
        c.otroPuesto();
        mensajes.clear();
        reportes.clear();
        w.AActualizar->trigger();
        EXPECT_EQ(Actual(), c.despues);
        EXPECT_EQ(w.QTabla->CantidadFilas(), c.filas);
        EXPECT_EQ(Dichos(), c.dichos);
        EXPECT_TRUE(w.GrillaVisible());
    }
    con().EjecutarGuion("ALTER TABLE PruebaListasFuera RENAME TO PruebaListas;");
    w.AActualizar->trigger();
    EXPECT_EQ(Actual(), "Ana");
    EXPECT_EQ(w.QTabla->CantidadFilas(), 3) << "Beto, added while it could not read, is there now";
    EXPECT_EQ(idDiego, w.QTabla->Valor(2, "idFila").toInt());

    // Another filter is another list: it starts on its first row.
    ASSERT_TRUE(w.QTabla->Localizar("nombre", "Diego"));
    w.AplicarBusqueda("nombre", "o");
    EXPECT_EQ(w.QTabla->CantidadFilas(), 2);
    EXPECT_EQ(Actual(), "Beto");
}

// A key of several fields (a cash book's movements: their kind and their
// id, each kind numbered on its own) and a list without a key (by position).
TEST_F(LecturaDeListasBD, LaFilaSeRecuerdaPorUnaClaveDeVariosCamposOPorSuPosicion)
{
    Dataset movimientos;
    movimientos.DefinirCampos({"TipoMovimiento", "idMovimiento", "Detalle"});
    movimientos.SetCampoClave("TipoMovimiento,idMovimiento");
    movimientos.CargarFilas({{1, 7, "Cobro 7"}, {2, 7, "Pago 7"}, {2, 8, "Pago 8"}});
    movimientos.IrA(1);
    const FilaDeLista fila = RecordarFila(movimientos);
    movimientos.CargarFilas({{1, 5, "Cobro 5"}, {1, 7, "Cobro 7"}, {2, 8, "Pago 8"}, {2, 7, "Pago 7"}});
    VolverAFila(movimientos, fila);
    EXPECT_EQ(movimientos.Valor("Detalle").toString(), "Pago 7");

    Dataset sinClave;
    sinClave.DefinirCampos({"Detalle"});
    sinClave.CargarFilas({{"a"}, {"b"}, {"c"}});
    sinClave.IrA(2);
    const FilaDeLista posicion = RecordarFila(sinClave);
    sinClave.CargarFilas({{"x"}, {"y"}});
    VolverAFila(sinClave, posicion);
    EXPECT_EQ(sinClave.FilaActual(), 1) << "the last row, when fewer are left";
}

// A read through the step tells the list's rows and its current row once,
// whatever row it comes back to.
TEST_F(LecturaDeListasBD, UnaLecturaAvisaSusFilasYSuFilaUnaVez)
{
    Fila("Ana");
    Fila("Bruno");
    const int idCarla = Fila("Carla");
    Dataset d;
    d.SetSQL("SELECT idFila, nombre FROM PruebaListas WHERE idEmpresa = 1 ORDER BY nombre");
    d.SetCampoClave("idFila");
    ASSERT_TRUE(LeerLista(d, con()));
    d.Localizar("idFila", idCarla);
    Fila("Abel");
    int datos = 0, filas = 0;
    QObject::connect(&d, &Dataset::DatosCambiados, [&] { ++datos; });
    QObject::connect(&d, &Dataset::FilaActualCambiada, [&] {
        ++filas;
        EXPECT_EQ(d.Valor("idFila").toInt(), idCarla) << "told only once it is back on its record";
    });
    ASSERT_TRUE(LeerLista(d, con()));
    EXPECT_EQ(datos, 1);
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(d.FilaActual(), 3);
}
