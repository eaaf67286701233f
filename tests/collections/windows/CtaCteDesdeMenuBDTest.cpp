// A tenant's current account as a user reaches it: Alquileres › "Cuenta
// corriente de inquilino" opens "Buscar Cta. Cte. de Inquilino", the tenant
// is chosen by code and "Ingresar a la Cta. Cte." opens his account by
// contract. A profile without the entry cannot open it; a catalogue written
// before the entry existed gets it with the grants of the windows that
// already reach a person's account.
#include "collections/DatosDeCobro.h"
#include "shell/MenuDePrueba.h"

#include "collections/windows/CtaCteInquilino.h"
#include "shell/engine/AccesoAlSistema.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class CtaCteDesdeMenuBD : public ConMenu<BaseCobranzasBD>
{
protected:
    // A profile (shared rights to add, modify and delete) granted `entradas`.
    int Perfil(const QStringList &entradas)
    {
        const int modulo = AccesoAlSistema::IdModuloExe(con(), NombreModuloPrograma());
        const int grupo = con().Escalar("SELECT MAX(idGrupo) + 1 FROM Grupos").toInt();
        con().Modificar("INSERT INTO Grupos (idGrupo, Grupo, permiteAlta, permiteModificacion, permiteBaja) "
                        "VALUES (:g, :n, 1, 1, 1)",
                        {{"g", grupo}, {"n", QString("Perfil %1").arg(grupo)}});
        for (const QString &e : entradas)
            con().Modificar("INSERT INTO Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName) VALUES (:g, :m, :n)",
                            {{"g", grupo}, {"m", modulo}, {"n", e}});
        return grupo;
    }
};

// The tenant's code typed and the account entered: the account opens on the
// tenant, in the contract mode, with his running contract chosen. With no
// code the search says so and opens nothing.
TEST_F(CtaCteDesdeMenuBD, LaCuentaDelInquilinoDesdeElMenu)
{
    const int idAlquiler = ContratoCompleto();
    const int inquilino = con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    Usuario("ana@sur.com.ar", "Ana");
    Iniciar("ana@sur.com.ar");
    QAction *entrada = menu->Accion("CtaCteDeInquilino1");
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->text(), "Cuenta corriente de inquilino");
    EXPECT_EQ(MenuDe(entrada), "Alquileres");
    EXPECT_TRUE(entrada->isVisible());
    EXPECT_TRUE(entrada->isEnabled());

    bool buscada = false;
    bool cuenta = false;
    Modal::Enganchar("TFBuscarCtaCteInquilino", [&](QDialog &d) {
        auto &v = dynamic_cast<TFBuscarCtaCteInquilino &>(d);
        buscada = true;
        v.show();
        QApplication::setActiveWindow(&v);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        EXPECT_EQ(v.Panel3->text(), "Buscar Cta. Cte. de Inquilino");
        v.AIngresar->trigger();
        EXPECT_TRUE(Textos().contains("Debe indicar el inquilino."));
        EXPECT_FALSE(cuenta);
        v.ECodigo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(v.ECodigo, QString::number(inquilino));
        QTest::keyClick(v.ECodigo, Qt::Key_Tab);
        EXPECT_EQ(v.IdPersona(), inquilino);
        EXPECT_EQ(v.LNombre->text(), "Inquilino");
        v.AIngresar->trigger();
        return v.result();
    });
    Modal::Enganchar("TFCtaCteInquilino", [&](QDialog &d) {
        auto &c = dynamic_cast<TFCtaCteInquilino &>(d);
        cuenta = true;
        EXPECT_TRUE(c.LNombre->text().contains(">Inquilino<")) << c.LNombre->text().toStdString();
        EXPECT_FALSE(c.CBAlquiler->isHidden());
        EXPECT_EQ(c.CBAlquiler->currentData().toInt(), idAlquiler);
        return int(QDialog::Rejected);
    });
    entrada->trigger();
    QCoreApplication::processEvents();
    Modal::Desenganchar("TFBuscarCtaCteInquilino");
    Modal::Desenganchar("TFCtaCteInquilino");
    EXPECT_TRUE(buscada);
    EXPECT_TRUE(cuenta);
}

// A catalogue written before the entry existed, a profile that sees the
// persons list, one that sees the list of balances of persons' extra
// movements (shared grants, and in the agency's own) and one that sees only
// the contracts: the update adds the entry under Alquileres after the
// catalogue's items and grants it to the first two; running it again
// changes nothing. The third profile's user has no entry, and neither the
// entry nor the action it names opens the search.
TEST_F(CtaCteDesdeMenuBD, SinElDerechoNoSeAbreYUnCatalogoAnteriorLaRecibe)
{
    const QString exe = NombreModuloPrograma();
    const int modulo = AccesoAlSistema::IdModuloExe(con(), exe);
    ASSERT_GE(modulo, 0);
    AccesoAlSistema::EscribirCatalogo(con(), exe, CatalogoSin(CatalogoMenuPrincipal(), "CtaCteDeInquilino1"));
    ASSERT_EQ(con().Escalar("SELECT COUNT(*) FROM Menu_Items WHERE MenuItemName = 'CtaCteDeInquilino1'").toInt(), 0);
    const int ultimo = con().Escalar("SELECT MAX(idItem) FROM Menu_Items WHERE idModuloExe = :m", {{"m", modulo}}).toInt();
    const int padre =
        con().Escalar("SELECT idItem FROM Menu_Items WHERE idModuloExe = :m AND MenuItemName = 'Alquileres2'", {{"m", modulo}})
            .toInt();
    const int personas = Perfil({"Datosgenerales1", "Pesonas1", "Altasbajasymodificaciones1", "Alquileres2"});
    const int saldos = Perfil({"Cuentas1", "Listadodesaldosdemovimientosextrasdepersonas1", "Alquileres2"});
    const int contratos = Perfil({"Alquileres2", "ListadodeAlquileres1"});
    con().Modificar("INSERT INTO GruposEmpresa (idEmpresa, idGrupo, permiteAlta) VALUES (:e, :g, 1)",
                    {{"e", idEmpresa}, {"g", saldos}});
    for (const char *item : {"Alquileres2", "Cuentas1", "Listadodesaldosdemovimientosextrasdepersonas1"})
        con().Modificar("INSERT INTO GruposEmpresa_Menu_Items (idEmpresa, idGrupo, idModuloExe, MenuItemName) "
                        "VALUES (:e, :g, :m, :n)",
                        {{"e", idEmpresa}, {"g", saldos}, {"m", modulo}, {"n", QString::fromLatin1(item)}});

    const auto otorgada = [&](const char *tabla, int grupo) {
        return con().Escalar(QString("SELECT COUNT(*) FROM %1 WHERE MenuItemName = 'CtaCteDeInquilino1' AND idGrupo = :g")
                         .arg(QLatin1String(tabla)),
                     {{"g", grupo}})
            .toInt();
    };
    for (int vez = 0; vez < 2; ++vez) {
        AplicarMigracion("menu_cta_cte_inquilino");
        QSqlQuery q = con().Ejecutar("SELECT idItem, idItemPadre, Caption FROM Menu_Items "
                                     "WHERE idModuloExe = :m AND MenuItemName = 'CtaCteDeInquilino1'",
                                     {{"m", modulo}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), ultimo + 1);
        EXPECT_EQ(q.value(1).toInt(), padre);
        EXPECT_EQ(q.value(2).toString(), "Cuenta corriente de inquilino");
        EXPECT_FALSE(q.next());
        EXPECT_EQ(otorgada("Grupos_Menu_Items", personas), 1);
        EXPECT_EQ(otorgada("Grupos_Menu_Items", saldos), 1);
        EXPECT_EQ(otorgada("Grupos_Menu_Items", contratos), 0);
        EXPECT_EQ(otorgada("GruposEmpresa_Menu_Items", saldos), 1);
    }

    bool buscada = false;
    Modal::Enganchar("TFBuscarCtaCteInquilino", [&](QDialog &) {
        buscada = true;
        return int(QDialog::Rejected);
    });
    Usuario("caja@sur.com.ar", "Caja", contratos);
    Iniciar("caja@sur.com.ar");
    EXPECT_FALSE(menu->Accion("CtaCteDeInquilino1")->isVisible());
    EXPECT_FALSE(menu->Accion("ACtaCteDeInquilino")->isVisible());
    menu->Accion("CtaCteDeInquilino1")->trigger();
    menu->Accion("ACtaCteDeInquilino")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(buscada);

    menu.reset();
    Usuario("personas@sur.com.ar", "Personas", personas);
    Iniciar("personas@sur.com.ar");
    EXPECT_TRUE(menu->Accion("CtaCteDeInquilino1")->isVisible());
    menu->Accion("CtaCteDeInquilino1")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(buscada);
    Modal::Desenganchar("TFBuscarCtaCteInquilino");
}

} // namespace
