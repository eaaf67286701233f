/*
 * Drives the window that takes a property back in, using one instance through three steps: a code
 * typed in lower case finds its property, an unknown code leaves nothing selected so that
 * accepting just warns, and a valid code is accepted and checked in the database.
 */
#include "properties/ApoyoInmuebles.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "plataforma/Errores.h"
#include "properties/windows/BuscarInmueble.h"
#include "properties/windows/ReIngresoInmueble.h"

#include <QCheckBox>
#include <QLabel>

namespace {

class ReIngresoInmuebleBD : public BaseReIngresoInmuebleBD<BaseInmueblesBD>
{
};

TEST_F(ReIngresoInmuebleBD, VentanaBuscaPorCodigoArchivadoYReingresa)
{
    TFReIngresoInmueble v;
    v.SetConexion(&con());
    v.SetCodigo(QStringLiteral("de7"));
    EXPECT_EQ(v.GetIdInmueble(), inmueble);
    EXPECT_EQ(v.ECodigo->text(), QStringLiteral("DE7"));
    EXPECT_FALSE(v.LDescripcion->text().isEmpty());

    // An unknown code whose search is cancelled empties the field.
    Modal::Enganchar(QStringLiteral("TFBuscarInmueble"), [](QDialog &) { return int(QDialog::Rejected); });
    v.SetCodigo(QStringLiteral("ZZ99"));
    EXPECT_EQ(v.GetIdInmueble(), 0);
    EXPECT_TRUE(v.ECodigo->text().isEmpty());
    v.AAceptarExecute();
    EXPECT_TRUE(Textos().contains(QStringLiteral("Debe indicar el inmueble a Re ingresar.")));

    v.SetCodigo(QStringLiteral("DE7"));
    // With this box checked, accepting also removes the property's operations, so their count must
    // be 0 afterwards while idEstado becomes 1.
    v.CBEliminarOperaciones->setChecked(true);
    v.AAceptarExecute();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(Columna("idEstado").toInt(), 1);
    EXPECT_EQ(Operaciones(), 0);
}

} // namespace
