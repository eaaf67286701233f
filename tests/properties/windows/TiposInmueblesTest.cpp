/*
 * Runs the property types window against the database through adding, modifying and deleting. Each
 * test opens it with Abrir(), works through its actions and edit panel, and then checks both the
 * grid's dataset and the table, where Tipos() counts the current agency's rows. Refusals are read
 * from the recorded messages or, for an index out of range, from the note beside the field. A
 * refused entry leaves the panel open, so a test corrects or cancels it before going on.
 */
#include "properties/ApoyoInmuebles.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/CampoEntero.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "properties/windows/TiposInmueblesABM.h"
#include "shell/windows/PrimerInicio.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>

namespace {

class TiposInmueblesBD : public BaseInmueblesBD
{
protected:
    // The window holds the fixture's connection, so it is destroyed before the base fixture is
    // torn down. If a test never opened it the pointer is null, and deleting null does nothing.
    void TearDown() override
    {
        delete ventana;
        BaseInmueblesBD::TearDown();
    }
    // The fixture owns the window through the member ventana and TearDown deletes the one held
    // there, so open one window per test.
    TFTiposInmueblesABM &Abrir()
    {
        ventana = new TFTiposInmueblesABM;
        ventana->SetConexion(&con());
        ventana->show();
        return *ventana;
    }
    // Counts the current agency's types. The condition is joined to the SQL as plain text, so pass
    // fixed fragments such as "Sigla = 'GA'"; the default 1 = 1 counts them all.
    int Tipos(const QString &condicion = QStringLiteral("1 = 1"))
    {
        return con()
            .Escalar(QStringLiteral("SELECT COUNT(*) FROM TiposDeInmuebles WHERE idEmpresa = :e AND ") + condicion,
                     {{"e", idEmpresa}})
            .toInt();
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }
    // A QPointer turns null if the window is destroyed earlier, which keeps the delete in TearDown
    // from running twice on it.
    QPointer<TFTiposInmueblesABM> ventana;
};

// A new type gets its defaults and a key from the database; the sigla is
// written in upper case and may repeat another agency's but not one of the
// same agency.
TEST_F(TiposInmueblesBD, AltaConValoresInicialesYSiglaUnicaPorEmpresa)
{
    const int otra = OtraEmpresa();
    con().Modificar("INSERT INTO TiposDeInmuebles (Nombre, Sigla, idEmpresa) VALUES ('Quinta ajena', 'QU', :o)",
                    {{"o", otra}});
    TFTiposInmueblesABM &w = Abrir();
    const int antes = w.QTabla->CantidadFilas();
    // The other agency's 'QU' is already stored here, so equal counts show that the grid leaves it
    // out.
    ASSERT_EQ(antes, Tipos());

    w.AAgregar->trigger();
    ASSERT_TRUE(w.PanelVisible());
    EXPECT_EQ(w.dbeDiaVto->value(), 10);
    EXPECT_EQ(w.dbeDiaVtoProp->value(), 10);
    EXPECT_EQ(w.dbeDiaMora->value(), 1);
    EXPECT_EQ(w.dbeIndice->text(), "0");
    EXPECT_FALSE(w.cbAplicaTope->isChecked());
    w.dbeNombre->setText(QStringLiteral("Quinta"));
    w.dbeSigla->setText(QStringLiteral("qu"));
    w.dbeDiaVto->setValue(5);
    w.AAceptarPanelABMExecute();
    // On failure the recorded messages are printed, which tells why the panel stayed open.
    EXPECT_FALSE(w.PanelVisible()) << Textos().join("|").toStdString();
    QSqlQuery q = con().Ejecutar("SELECT Sigla, indice, diaVto, idGrupoInmuebles, idTipoWeb, idUsuario, fechaAlta"
                                 " FROM TiposDeInmuebles WHERE Nombre = 'Quinta' AND idEmpresa = :e",
                                 {{"e", idEmpresa}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "QU");
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 5);
    // Neither the group nor the web type was chosen in the panel; both are stored as -1, not as
    // Null or 0.
    EXPECT_EQ(q.value(3).toInt(), -1);
    EXPECT_EQ(q.value(4).toInt(), -1);
    EXPECT_EQ(q.value(5).toInt(), UsuarioActual.idUsuario);
    EXPECT_EQ(LeerFecha(q.value(6)), QDate(2024, 6, 5));
    EXPECT_EQ(w.QTabla->CantidadFilas(), antes + 1);

    // The same sigla again in this agency is refused and nothing is written.
    mensajes.clear();
    w.AAgregar->trigger();
    w.dbeNombre->setText(QStringLiteral("Quinta grande"));
    w.dbeSigla->setText(QStringLiteral("QU"));
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(w.PanelVisible());
    EXPECT_EQ(Textos(), QStringList{"La sigla ya está registrada, por favor elija otra."});
    // A blank sigla or name is asked for.
    mensajes.clear();
    // The refused entry is still open with its name filled in, so the blank sigla alone triggers
    // the message.
    w.dbeSigla->setText(QString());
    w.AAceptarPanelABMExecute();
    EXPECT_EQ(Textos(), QStringList{"¡Debe completar obligatoriamente los campos pintados de color ROJO!"});
    w.ACancelarPanelABMExecute();
    EXPECT_EQ(Tipos(), antes + 1);

    // The database keeps handing out keys to the agency creation's copy.
    const int nueva = OtraEmpresa();
    Transaccion t(con());
    // Tipos() already includes the 'Quinta' added above, so the new agency must receive antes + 1
    // types.
    PrimerInicio::CopiarTiposDeInmuebles(con(), nueva);
    t.Confirmar();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TiposDeInmuebles WHERE idEmpresa = :n", {{"n", nueva}}).toInt(),
              Tipos());
}

// On modify the sigla is fixed and the index can change.
TEST_F(TiposInmueblesBD, ModificarCambiaElIndicePeroNoLaSigla)
{
    TFTiposInmueblesABM &w = Abrir();
    // The window modifies the dataset's current row, so the test has to stand on 'CA' before
    // triggering the action.
    ASSERT_TRUE(w.QTabla->Localizar(QStringLiteral("Sigla"), QStringLiteral("CA")));
    w.AModificar->trigger();
    ASSERT_TRUE(w.PanelVisible());
    EXPECT_TRUE(w.dbeSigla->isReadOnly());
    w.dbeIndice->setText(QStringLiteral("40"));
    w.cbAplicaTope->setChecked(true);
    w.AAceptarPanelABMExecute();
    EXPECT_FALSE(w.PanelVisible()) << Textos().join("|").toStdString();
    EXPECT_EQ(con().Escalar("SELECT indice FROM TiposDeInmuebles WHERE Sigla = 'CA' AND idEmpresa = :e",
                            {{"e", idEmpresa}})
                  .toInt(),
              40);
    // Exactly one row of the agency has the flag, so the change did not spill over to other types.
    EXPECT_EQ(Tipos("aplicaTopeFacturableAlq = 1"), 1);

    // An index past what a six-character code holds is refused beside the
    // field, which keeps what was typed.
    mensajes.clear();
    w.AModificar->trigger();
    // The accepted range is 0 to 9999, so 12345 is refused; after cancelling, the stored index is
    // still 40.
    w.dbeIndice->setText(QStringLiteral("12345"));
    w.AAceptarPanelABMExecute();
    const QLabel *nota = AvisoDeCampoVisible(&w);
    ASSERT_NE(nota, nullptr) << Textos().join("|").toStdString();
    EXPECT_EQ(nota->text(),
              MotivosDeTecla::EnteroEscritoFueraDeRango(CampoEntero::Rotulo(w.dbeIndice), "12345", 0, 9999));
    EXPECT_TRUE(w.PanelVisible());
    EXPECT_EQ(w.dbeIndice->text(), QStringLiteral("12345"));
    w.ACancelarPanelABMExecute();
    EXPECT_EQ(Tipos("indice = 40"), 1);
}

// A type that a property uses is not deleted; an unused one is.
TEST_F(TiposInmueblesBD, UnTipoEnUsoNoSeElimina)
{
    // Gives type 'DE' a property that uses it, which makes the first deletion below fail; 'GA' has
    // none and can go.
    Inmueble(Persona("Dueño"));
    TFTiposInmueblesABM &w = Abrir();
    const int antes = Tipos();
    ASSERT_TRUE(w.QTabla->Localizar(QStringLiteral("Sigla"), QStringLiteral("DE")));
    w.AEliminarExecute();
    EXPECT_EQ(Textos(), QStringList{"No se puede eliminar el tipo de inmueble ya que tiene relaciones con otras "
                                    "entidades del sistema."});
    EXPECT_EQ(Tipos(), antes);

    mensajes.clear();
    ASSERT_TRUE(w.QTabla->Localizar(QStringLiteral("Sigla"), QStringLiteral("GA")));
    w.AEliminarExecute();
    EXPECT_EQ(Tipos(), antes - 1) << Textos().join("|").toStdString();
    EXPECT_EQ(Tipos("Sigla = 'GA'"), 0);
}

} // namespace
