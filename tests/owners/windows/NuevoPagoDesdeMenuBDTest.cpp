// A new owner payment as a user reaches it: Alquileres › Liquidaciones ›
// "Generar Nuevo Pago" opens the owner payment editor with nothing preset;
// the owner is chosen with its search button, the collected rents with "Seleccionar
// Alquileres", and the payment is posted. A catalogue written before the
// entry existed gets it with the grants of the settlements list.
#include "owners/DatosPropietarios.h"
#include "shell/MenuDePrueba.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/LiquidacionesPropietarios.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "plataforma/Migraciones.h"
#include "properties/windows/BuscarPersona.h"
#include "rentals/windows/Alquileres.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/engine/AccesoAlSistema.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

class NuevoPagoDesdeMenuBD : public ConMenu<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConMenu<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The agency does not invoice VAT: the fees are the billable
        // commission alone.
        con().Modificar("UPDATE Empresa SET facturaIva = 0 WHERE idEmpresa = :e", {{"e", idEmpresa}});
        SerieAgencia(1, 41);
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
    }

    void Responder(int r)
    {
        respuesta = r;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }
};

// Two rents of 1000 collected for the owner (commission 5 %, billable
// 2.5 %): the window opens empty in mode "A"; "Buscar Propietario" (F4)
// picks the owner, "Seleccionar
// Alquileres" both rents: total 2 000, fees 2 x 25 = 50, to pay 1 950, which
// is what is stored; both tenant payments are taken by it.
TEST_F(NuevoPagoDesdeMenuBD, GenerarNuevoPagoConAlquileresElegidos)
{
    const int a = ContratoDe("A1"), b = ContratoDe("B1");
    const int pa = Cobrado(a, 5), pb = Cobrado(b, 5);
    Usuario("ana@nunez.com.ar", "Ana");
    Iniciar("ana@nunez.com.ar");
    QAction *entrada = menu->Accion("GenerarNuevoPago1");
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->text(), "Generar Nuevo Pago");
    EXPECT_EQ(MenuDe(entrada), "Liquidaciones");
    EXPECT_TRUE(entrada->isVisible());
    EXPECT_TRUE(entrada->isEnabled());

    Modal::Enganchar("TFBuscarPersona", [this](QDialog &d) {
        auto &buscar = dynamic_cast<TFBuscarPersona &>(d);
        EXPECT_EQ(buscar.TipoPersona(), "PROP");
        return buscar.BuscarPorId(propietario, "PROP") ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    Modal::Enganchar("TFAlquileresNoPagosAprop", [](QDialog &d) {
        auto &lista = static_cast<TFAlquileresNoPagosAprop &>(d);
        lista.MarcarFilas({0, 1});
        lista.AAceptarExecute();
        return lista.result();
    });
    bool abierta = false;
    Modal::Enganchar("TFPagoAPropietarioABM", [&](QDialog &d) {
        auto &v = static_cast<TFPagoAPropietarioABM &>(d);
        abierta = true;
        v.show();
        EXPECT_EQ(v.Modo(), "A");
        EXPECT_EQ(v.Panel3->text(), "Nuevo pago");
        EXPECT_TRUE(v.Datos().SinAlquileres());
        EXPECT_EQ(v.Propietario().idPersona, 0);
        EXPECT_EQ(v.LNroRecibo->text(), "0001-00000042");
        EXPECT_TRUE(v.BSeleccionarAlquileres->isVisible());
        QTest::mouseClick(v.BBuscarPropietario, Qt::LeftButton);
        EXPECT_EQ(v.Propietario().idPersona, propietario);
        EXPECT_EQ(v.LNombre->text(), "Dueño Pérez");
        QTest::mouseClick(v.BSeleccionarAlquileres, Qt::LeftButton);
        EXPECT_EQ(v.Datos().Alquileres().size(), 2);
        EXPECT_EQ(v.LTotal->text(), "2.000,00");
        EXPECT_EQ(v.FEHonorarios->GetImporte(), I("50"));
        EXPECT_EQ(v.LPagar->text(), "1.950,00");
        Responder(ServicioMensajes::No);
        v.AAceptar->trigger();
        return v.result();
    });
    entrada->trigger();
    QCoreApplication::processEvents();
    for (const char *n : {"TFBuscarPersona", "TFAlquileresNoPagosAprop", "TFPagoAPropietarioABM"})
        Modal::Desenganchar(n);
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(Textos().contains("Se generó correctamente el pago, ¿desea imprimirlo?")) << Textos().join('|').toStdString();
    QSqlQuery q = con().Ejecutar("SELECT idPago, total, honorariosInmo, numRecibo, idPropietario "
                                 "FROM PagosAlquilerPropEnc WHERE idEmpresa = :e",
                                 {{"e", idEmpresa}});
    ASSERT_TRUE(q.next());
    const int idPago = q.value(0).toInt();
    EXPECT_EQ(Importe::DesdeVariant(q.value(1)), I("1950"));
    EXPECT_EQ(Importe::DesdeVariant(q.value(2)), I("50"));
    EXPECT_EQ(q.value(3).toString(), "0001-00000042");
    EXPECT_EQ(q.value(4).toInt(), propietario);
    EXPECT_FALSE(q.next());
    for (int p : {pa, pb})
        EXPECT_EQ(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", p}}).toInt(),
                  idPago);
}

// With the contract list open on a contract, "Generar Nuevo Pago" hands its
// collected May to the owner: the list shows that payment paid to the owner
// at once, without the contract being chosen again.
TEST_F(NuevoPagoDesdeMenuBD, LaListaDeContratosMuestraAlInstanteElPagoAlPropietario)
{
    const int a = ContratoDe("A1");
    const int mayo = Cobrado(a, 5);
    Usuario("ana@nunez.com.ar", "Ana");
    Iniciar("ana@nunez.com.ar");
    auto *lista = ElegirVentana<TFAlquileres>("ListadodeAlquileres1");
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->qInforme->Localizar("idAlquiler", a));
    QCoreApplication::processEvents();
    // What the payments grid shows in "Pagado al Propietario" for May.
    const auto pagadoAlPropietario = [&]() -> QString {
        for (int i = 0; i < lista->qPagos.CantidadFilas(); ++i)
            if (LeerEntero(lista->qPagos.Valor(i, "idPago"), 0) == mayo) {
                DatasetModelo *m = lista->DBSGPagos->Modelo();
                return m->data(m->index(i, m->ColumnaDeCampo("PagadoAlProp"))).toString();
            }
        return QStringLiteral("(no está)");
    };
    EXPECT_EQ(pagadoAlPropietario(), "No Pagado");

    Modal::Enganchar("TFBuscarPersona", [this](QDialog &d) {
        auto &buscar = dynamic_cast<TFBuscarPersona &>(d);
        return buscar.BuscarPorId(propietario, "PROP") ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    Modal::Enganchar("TFAlquileresNoPagosAprop", [](QDialog &d) {
        auto &elegir = static_cast<TFAlquileresNoPagosAprop &>(d);
        elegir.MarcarFilas({0});
        elegir.AAceptarExecute();
        return elegir.result();
    });
    Modal::Enganchar("TFPagoAPropietarioABM", [&](QDialog &d) {
        auto &v = static_cast<TFPagoAPropietarioABM &>(d);
        QTest::mouseClick(v.BBuscarPropietario, Qt::LeftButton);
        QTest::mouseClick(v.BSeleccionarAlquileres, Qt::LeftButton);
        Responder(ServicioMensajes::No);
        v.AAceptar->trigger();
        return v.result();
    });
    menu->Accion("GenerarNuevoPago1")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPago = :p AND idPagoApropietario IS NOT NULL",
                    {{"p", mayo}})
                  .toInt(),
              1);
    EXPECT_EQ(LeerEntero(lista->qInforme->Valor("idAlquiler"), 0), a);
    EXPECT_EQ(pagadoAlPropietario(), "Pagado el: 05/07/2024");
}

// "Todas las liquidaciones" follows its dates: the list opens on this month
// (1 to 5 July) and reads again when "Desde" or "Hasta" changes.
TEST_F(NuevoPagoDesdeMenuBD, TodasLasLiquidacionesSiguenASusFechas)
{
    for (const QDate &fecha : {QDate(2024, 7, 2), QDate(2024, 6, 10)})
        con().Modificar("INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, total, idUsuario, idEmpresa) "
                        "VALUES (:p, :f, 100 * 10000, 1, :e)",
                        {{"p", propietario}, {"f", fecha}, {"e", idEmpresa}});
    Usuario("ana@nunez.com.ar", "Ana");
    Iniciar("ana@nunez.com.ar");
    auto *lista = ElegirVentana<TFLiquidacionesPropietarios>("LIquidacionesaPropietarios1");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->qInforme->CantidadFilas(), 1);
    lista->dtpFechaDesde->setDate(QDate(2024, 6, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->qInforme->CantidadFilas(), 2);
    lista->dtpFechaHasta->setDate(QDate(2024, 6, 30));
    QCoreApplication::processEvents();
    ASSERT_EQ(lista->qInforme->CantidadFilas(), 1);
    EXPECT_EQ(LeerFecha(lista->qInforme->Valor(0, "fecha")), QDate(2024, 6, 10));
}

// In read-only mode the entry is disabled, like the other entries that
// create records.
TEST_F(NuevoPagoDesdeMenuBD, DeshabilitadaEnModoLectura)
{
    Usuario("ana@nunez.com.ar", "Ana");
    Iniciar("ana@nunez.com.ar");
    SoloLectura = true;
    menu->AplicarModoLectura();
    EXPECT_FALSE(menu->Accion("GenerarNuevoPago1")->isEnabled());
    EXPECT_FALSE(menu->Accion("LIquidacionesaPropietarios1")->isEnabled());
    SoloLectura = false;
    menu->AplicarModoLectura();
    EXPECT_TRUE(menu->Accion("GenerarNuevoPago1")->isEnabled());
}

// A catalogue written before the entry existed, with a profile that sees
// the settlements list (shared and in the agency's own grants) and one that
// does not: the migration adds the entry under "Liquidaciones", after the
// catalogue's items, and grants it exactly where the settlements list is
// granted; running it again changes nothing; the user of the first profile
// sees it in the menu, the other does not.
TEST_F(NuevoPagoDesdeMenuBD, CatalogoAnteriorRecibeLaEntradaConLosPermisosDeLasLiquidaciones)
{
    const QString exe = NombreModuloPrograma();
    const int modulo = AccesoAlSistema::IdModuloExe(con(), exe);
    ASSERT_GE(modulo, 0);
    AccesoAlSistema::EscribirCatalogo(con(), exe, CatalogoSin(CatalogoMenuPrincipal(), "GenerarNuevoPago1"));
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM Menu_Items WHERE MenuItemName = 'GenerarNuevoPago1'").toInt(), 0);
    const int ultimo = Valor("SELECT MAX(idItem) FROM Menu_Items WHERE idModuloExe = :m", {{"m", modulo}}).toInt();
    const int padre = Valor("SELECT idItem FROM Menu_Items WHERE idModuloExe = :m AND MenuItemName = 'Liquidaciones1'",
                            {{"m", modulo}})
                          .toInt();
    // Profile 8 sees the settlements list in the shared grants and in this
    // agency's own; a new profile sees only the contracts list.
    const int otro = Valor("SELECT MAX(idGrupo) + 1 FROM Grupos").toInt();
    con().Modificar("INSERT INTO Grupos (idGrupo, Grupo, permiteAlta, permiteModificacion, permiteBaja) "
                    "VALUES (:g, 'Consultas', 0, 0, 0)",
                    {{"g", otro}});
    for (const auto &[grupo, item] : {std::pair{8, "Alquileres2"}, std::pair{8, "Liquidaciones1"},
                                      std::pair{8, "LIquidacionesaPropietarios1"}, std::pair{otro, "Alquileres2"},
                                      std::pair{otro, "ListadodeAlquileres1"}})
        con().Modificar("INSERT INTO Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName) VALUES (:g, :m, :n)",
                        {{"g", grupo}, {"m", modulo}, {"n", QString::fromLatin1(item)}});
    con().Modificar("INSERT INTO GruposEmpresa (idEmpresa, idGrupo) VALUES (:e, 8)", {{"e", idEmpresa}});
    for (const char *item : {"Alquileres2", "Liquidaciones1", "LIquidacionesaPropietarios1"})
        con().Modificar("INSERT INTO GruposEmpresa_Menu_Items (idEmpresa, idGrupo, idModuloExe, MenuItemName) "
                        "VALUES (:e, 8, :m, :n)",
                        {{"e", idEmpresa}, {"m", modulo}, {"n", QString::fromLatin1(item)}});

    for (int vez = 0; vez < 2; ++vez) {
        AplicarMigracion("menu_nuevo_pago_propietario");
        QSqlQuery q = con().Ejecutar("SELECT idItem, idItemPadre, Caption FROM Menu_Items "
                                     "WHERE idModuloExe = :m AND MenuItemName = 'GenerarNuevoPago1'",
                                     {{"m", modulo}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), ultimo + 1);
        EXPECT_EQ(q.value(1).toInt(), padre);
        EXPECT_EQ(q.value(2).toString(), "Generar Nuevo Pago");
        EXPECT_FALSE(q.next());
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Grupos_Menu_Items WHERE MenuItemName = 'GenerarNuevoPago1' "
                        "AND idGrupo = 8")
                      .toInt(),
                  1);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Grupos_Menu_Items WHERE MenuItemName = 'GenerarNuevoPago1' "
                        "AND idGrupo = :g",
                        {{"g", otro}})
                      .toInt(),
                  0);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM GruposEmpresa_Menu_Items WHERE MenuItemName = 'GenerarNuevoPago1' "
                        "AND idGrupo = 8 AND idEmpresa = :e",
                        {{"e", idEmpresa}})
                      .toInt(),
                  1);
    }

    // What the login reads for each profile.
    EXPECT_TRUE(AccesoAlSistema::AccesosDelGrupo(con(), 8, idEmpresa, exe).value("generarnuevopago1"));
    EXPECT_FALSE(AccesoAlSistema::AccesosDelGrupo(con(), otro, idEmpresa, exe).value("generarnuevopago1"));
    EXPECT_TRUE(AccesoAlSistema::AccesosDelGrupo(con(), otro, idEmpresa, exe).value("listadodealquileres1"));
    Usuario("caja@nunez.com.ar", "Caja", 8);
    Iniciar("caja@nunez.com.ar");
    EXPECT_TRUE(menu->Accion("GenerarNuevoPago1")->isVisible());
    EXPECT_TRUE(menu->Accion("LIquidacionesaPropietarios1")->isVisible());
    EXPECT_FALSE(menu->Accion("AAgendaLiquidaciones1")->isVisible());
}

} // namespace
