#include "properties/ApoyoInmuebles.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/ImportesDePrueba.h"
#include "properties/engine/PreciosInmuebles.h"
#include "properties/windows/ListaDePreciosInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QComboBox>
#include <QPointer>

namespace {

class ListaDePreciosBD : public BaseInmueblesBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const int dueno = Persona("Dueño");
        const int inquilino = Persona("Inquilino");
        // A rented property whose contract is in its second step (two payments made).
        alquilada = Inmueble(dueno, Datos("DE1", "Alquilada 1", 3));
        OperacionAlquiler(alquilada, "100000");
        const int contrato = Contrato(alquilada, inquilino);
        Ajuste(contrato, 1, 2, "0");
        Ajuste(contrato, 3, 12, "15000");
        Pago(contrato, 1, 1, QDate(2024, 3, 10));
        Pago(contrato, 2, 1, QDate(2024, 4, 10));
        // Available: one for rent without a contract, one for sale.
        libre = Inmueble(dueno, Datos("DE2", "Libre 2", 1));
        OperacionAlquiler(libre, "80000");
        venta = Inmueble(dueno, Datos("DE3", "Venta 3", 1));
        Operacion(venta, 2, "150000.50");
        Operacion(venta, 7, "1");
        // Archived: not listed unless asked for.
        const int archivada = Inmueble(dueno, Datos("DE4", "Archivada 4", 1, 1));
        OperacionAlquiler(archivada, "50000");
    }
    void TearDown() override
    {
        delete lista;
        BaseInmueblesBD::TearDown();
    }
    static DatosInmueble Datos(const char *codigo, const char *direccion, int estado, int archivado = 0)
    {
        DatosInmueble d;
        d.codigo = QString::fromLatin1(codigo);
        d.direccion = QString::fromLatin1(direccion);
        d.piso = QString();
        d.idEstado = estado;
        d.archivado = archivado;
        return d;
    }
    void Operacion(int idInmueble, int idOperacion, const char *precio)
    {
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, idEmpresa)"
                        " VALUES (:i, :o, :p, 2, :e)",
                        {{"i", idInmueble}, {"o", idOperacion}, {"p", Dinero(precio)}, {"e", idEmpresa}});
    }
    Importe Precio(int idInmueble, int idOperacion)
    {
        return Importe::DesdeVariant(con().Escalar("SELECT precio FROM OperacionesDeInmueble WHERE idInmueble = :i"
                                                   " AND idOperacion = :o",
                                                   {{"i", idInmueble}, {"o", idOperacion}}));
    }
    TFListaDePreciosInmuebles &Abrir(const TFiltroInmuebles &filtro = {})
    {
        lista = new TFListaDePreciosInmuebles;
        lista->SetConexion(&con());
        lista->Filtro = filtro;
        lista->show();
        return *lista;
    }
    // "codigo operacion original actual" of every listed row.
    static QStringList Filas(Dataset &q)
    {
        QStringList r;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.Valor(i, "codigo").toString(), q.Valor(i, "idOperacion").toString(),
                          Importe::DesdeVariant(q.Valor(i, "PrecioOriginal")).ATexto(2),
                          Importe::DesdeVariant(q.Valor(i, "PrecioActual")).ATexto(2));
        return r;
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }
    int alquilada = 0, libre = 0, venta = 0;
    QPointer<TFListaDePreciosInmuebles> lista;
};

// A rent under an active contract shows its price plus the step in force at
// the next payment; without a contract, its price; archived properties only
// when the filter includes them; the filter's operation narrows the rows.
TEST_F(ListaDePreciosBD, PrecioActualYFiltros)
{
    TFListaDePreciosInmuebles &w = Abrir();
    EXPECT_EQ(Filas(*w.qInforme), (QStringList{"DE1 1 100000.00 115000.00", "DE2 1 80000.00 80000.00",
                                               "DE3 2 150000.50 150000.50", "DE3 7 1.00 1.00"}));
    EXPECT_EQ(w.qInforme->Valor(0, "Direccion").toString(), "Alquilada 1");

    TFiltroInmuebles f;
    f.idOperacion = -2; // any kind of sale
    f.archivado = true;
    w.Filtro = f;
    w.AProcesarExecute();
    EXPECT_EQ(Filas(*w.qInforme), QStringList{"DE3 2 150000.50 150000.50"});

    f.idOperacion = 1;
    w.Filtro = f;
    w.AProcesarExecute();
    EXPECT_EQ(Filas(*w.qInforme).size(), 3) << "the archived rent is listed when asked for";

    w.AplicarBusqueda("I.codigo", "DE2");
    EXPECT_EQ(Filas(*w.qInforme), QStringList{"DE2 1 80000.00 80000.00"});
}

// The adjustment takes only available properties, lowers or raises their
// current price, can be undone before confirming, and writes every changed
// price in one transaction, saying how many.
TEST_F(ListaDePreciosBD, AjusteMasivoAplicaReseteaYConfirma)
{
    TFAjustesPreciosInmuebles d;
    d.SetConexion(&con());
    TFiltroInmuebles f;
    f.idEstado = 3; // asked for rented ones: only available ones come all the same
    d.SetFiltro(f);
    ASSERT_EQ(d.qAjustes.CantidadFilas(), 3);
    EXPECT_FALSE(d.qAjustes.Localizar("idInmueble", alquilada));

    d.FEAjuste->SetImporte(I("-10"));
    d.AAplicarAjusteExecute();
    ASSERT_TRUE(d.qAjustes.Localizar("codigo", "DE2"));
    EXPECT_EQ(Importe::DesdeVariant(d.qAjustes.Valor("PrecioFinal")), I("72000"));
    EXPECT_EQ(Importe::DesdeVariant(d.qAjustes.Valor("Ajuste")), I("-8000"));
    d.AResetExecute();
    EXPECT_EQ(Importe::DesdeVariant(d.qAjustes.Valor("PrecioFinal")), I("80000"));
    EXPECT_EQ(Precio(libre, 1), I("80000")) << "nothing is written before confirming";

    d.FEAjuste->SetImporte(I("10"));
    d.CAplicar->setCurrentIndex(1);
    d.AAplicarAjusteExecute();
    d.AAplicarAjusteExecute();
    mensajes.clear();
    d.AAceptarExecute();
    EXPECT_EQ(d.result(), QDialog::Accepted) << Textos().join("|").toStdString();
    EXPECT_EQ(d.PreciosModificados(), 3);
    EXPECT_EQ(Textos().last(), "Se modificaron 3 precios.");
    EXPECT_EQ(Precio(libre, 1), I("96800"));
    EXPECT_EQ(Precio(venta, 2), I("181500.605")); // 165000.55 then 181500.605
    EXPECT_EQ(Precio(venta, 7), I("1.21"));
    EXPECT_EQ(Precio(alquilada, 1), I("100000"));
}

// A confirmation written by the server whose answer was lost, accepted
// again: the prices rise once, and the window says the adjustment had been
// recorded instead of blaming another desk for its own first attempt.
TEST_F(ListaDePreciosBD, AjusteMasivoRepetidoTrasPerderseLaRespuestaSeAplicaUnaVez)
{
    TFAjustesPreciosInmuebles d;
    d.SetConexion(&con());
    d.SetFiltro({});
    d.FEAjuste->SetImporte(I("10"));
    d.AAplicarAjusteExecute();
    con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar()) << "the server commits it";
        return false; // and the desk never hears it
    });
    d.AAceptarExecute();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(Precio(libre, 1), I("88000")) << "the first attempt was written";

    mensajes.clear();
    d.AAceptarExecute();
    EXPECT_EQ(d.result(), QDialog::Accepted) << Textos().join("|").toStdString();
    EXPECT_EQ(Precio(libre, 1), I("88000")) << "applied once";
    ASSERT_FALSE(Textos().isEmpty());
    EXPECT_TRUE(Textos().last().startsWith(GrabacionUnica::Texto("El ajuste de precios ya había quedado registrado")))
        << Textos().join("|").toStdString();
}

// An adjustment changed after one whose answer was lost, to fewer prices:
// the price it no longer changes goes back to the one read, the other takes
// its new one, and the change and its repeat answer how many it changed.
TEST_F(ListaDePreciosBD, AjusteCambiadoTrasPerderseLaRespuestaDiceCuantosCambio)
{
    const auto precios = [&](const char *deLibre, const char *deVenta) {
        return QList<PreciosInmuebles::PrecioNuevo>{{libre, 1, I(deLibre).AVariant(), I("80000").AVariant()},
                                                    {venta, 2, I(deVenta).AVariant(), I("150000.50").AVariant()}};
    };
    GrabacionUnica g;
    // Each attempt written by the server, its answer lost when `perder`.
    const auto guardar = [&](const QList<PreciosInmuebles::PrecioNuevo> &nuevos, bool perder) {
        g.Preparar(QString::number(Importe::DesdeVariant(nuevos.first().precio).Crudo()));
        if (perder)
            con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                EXPECT_TRUE(enviar());
                return false;
            });
        try {
            return PreciosInmuebles::GuardarPrecios(con(), ContextoDeTrabajo::Actual(), nuevos, g);
        } catch (const ErrorConexionPerdida &e) {
            EXPECT_TRUE(perder) << e.TextoCompleto().toStdString();
            g.NotarFallo(e);
            return -1;
        }
    };
    EXPECT_EQ(guardar(precios("88000", "165000"), true), -1);
    EXPECT_EQ(guardar(precios("90000", "150000.50"), true), -1);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(guardar(precios("90000", "150000.50"), false), 1);
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(Precio(libre, 1), I("90000"));
    EXPECT_EQ(Precio(venta, 2), I("150000.50"));
}

// A confirmation that cannot write every price writes none: without the
// right, read-only, or when another desk changed one of the prices.
TEST_F(ListaDePreciosBD, AjusteMasivoSeRevierteEntero)
{
    struct Caso {
        const char *nombre;
        std::function<void()> preparar;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"sin derecho", [&] { Derechos(true, false, true); }, "No se pudo realizar la operación."},
        {"solo lectura", [&] { SoloLectura = true; }, "No se pudo realizar la operación."},
        {"otro puesto", [&] {
             Conexion otra("otroPuesto");
             otra.Abrir(Perfil(), UsuarioPg());
             otra.Modificar("UPDATE OperacionesDeInmueble SET precio = :p WHERE idInmueble = :i AND idOperacion = 7",
                            {{"p", Dinero("2")}, {"i", venta}});
         }, "El registro fue modificado o eliminado desde otro puesto después de que se leyó."},
    };
    for (const Caso &c : casos) {
        Derechos(true, true, true);
        SoloLectura = false;
        con().Modificar("UPDATE OperacionesDeInmueble SET precio = :p WHERE idInmueble = :i AND idOperacion = 7",
                        {{"p", Dinero("1")}, {"i", venta}});
        TFAjustesPreciosInmuebles d;
        d.SetConexion(&con());
        d.SetFiltro({});
        d.FEAjuste->SetImporte(I("50"));
        d.AAplicarAjusteExecute();
        c.preparar();
        mensajes.clear();
        d.AAceptarExecute();
        EXPECT_NE(d.result(), QDialog::Accepted) << c.nombre;
        EXPECT_TRUE(Textos().last().startsWith(QString::fromUtf8(c.mensaje)) || Textos().last().contains(c.mensaje))
            << c.nombre << ": " << Textos().join("|").toStdString();
        EXPECT_EQ(Precio(libre, 1), I("80000")) << c.nombre;
        EXPECT_EQ(Precio(venta, 2), I("150000.50")) << c.nombre;
        EXPECT_EQ(Importe::DesdeVariant(d.qAjustes.Valor(0, "PrecioFinal")) != Importe::DesdeVariant(
                      d.qAjustes.Valor(0, "PrecioActual")),
                  true)
            << c.nombre << ": the dialog keeps its rows";
    }
    SoloLectura = false;
}

} // namespace
