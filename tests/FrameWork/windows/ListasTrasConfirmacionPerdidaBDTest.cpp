// A list whose save or row action lost the server's confirmation shows what
// the database holds, as after a save, on either engine: the outcome was not
// known, and the user checks it in the list.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "consortia/engine/OrdenesDePago.h"
#include "consortia/windows/OrdenesDePagoABM.h"
#include "properties/windows/TiposInmueblesABM.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>

using ListasTrasConfirmacionPerdidaBD = EditoresDelPuesto;

// "Tipos de Inmuebles": a new type saved while the answer to its COMMIT is
// lost keeps the panel open with what was typed; "Cancelar" then reads the
// list again, and the type the server stored is in it.
TEST_F(ListasTrasConfirmacionPerdidaBD, LosTiposDeInmueblesSeLeenAlCancelarTrasUnaConfirmacionPerdida)
{
    TFTiposInmueblesABM lista;
    lista.SetConexion(&con());
    lista.show();
    lista.AAgregarExecute();
    ASSERT_TRUE(lista.PanelVisible());
    lista.dbeNombre->setText(QStringLiteral("Galpón"));
    lista.dbeSigla->setText(QStringLiteral("GP"));
    CortarAlConfirmar(true);
    ComoElUsuario([&] { lista.AAceptarPanelABMExecute(); });
    ASSERT_TRUE(lista.PanelVisible()) << Dicho().join('\n').toStdString();
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM TiposDeInmuebles WHERE Sigla = 'GP'"), 1) << "the server stored it";

    ComoElUsuario([&] { lista.ACancelarPanelABMExecute(); });
    EXPECT_FALSE(lista.PanelVisible());
    EXPECT_FALSE(lista.QTabla->HayCambios());
    EXPECT_TRUE(lista.QTabla->Localizar(QStringLiteral("Sigla"), QStringLiteral("GP")))
        << "the list shows the type stored";
}

// "Órdenes de pago": "Aprobar orden" on a pending order whose answer to the
// COMMIT is lost. The list reads the order again, which shows it approved;
// "Aprobar" again is answered by the engine, stored once.
TEST_F(ListasTrasConfirmacionPerdidaBD, LaAprobacionDeUnaOrdenSinRespuestaSeVeEnLaLista)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    DatosDeConsorcio d;
    d.nombre = QStringLiteral("Torre Norte");
    OrdenesDePago::DatosOrden o;
    o.idConsorcio = Consorcio(d);
    o.fecha = Reloj::Hoy();
    o.concepto = QStringLiteral("Reparación del portón");
    o.total = Importe::DesdeEntero(1500);
    const int orden = OrdenesDePago::Guardar(con(), ContextoDeTrabajo::Actual(), o, nullptr, UnaClave()).idOrden;

    TFOrdenesDePagoABM lista;
    lista.SetConexion(&con());
    lista.show();
    lista.CBSoloPendientes->setChecked(false);
    lista.AProcesarExecute();
    ASSERT_TRUE(lista.QTabla->Localizar(QStringLiteral("idOrden"), orden));
    ASSERT_EQ(LeerTexto(lista.QTabla->Valor(QStringLiteral("Estado"))), QStringLiteral("Pendiente"));

    CortarAlConfirmar(true);
    ComoElUsuario([&] { lista.AAprobarExecute(); });
    ASSERT_EQ(OrdenesDePago::LeerEstadoOrden(observador, idEmpresa, orden).idEstado, OrdenesDePago::Aprobada);
    ASSERT_TRUE(lista.QTabla->Localizar(QStringLiteral("idOrden"), orden));
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor(QStringLiteral("Estado"))), QStringLiteral("Aprobada"))
        << Dicho().join('\n').toStdString();

    Olvidar();
    ComoElUsuario([&] { lista.AAprobarExecute(); });
    EXPECT_TRUE(Dicho().contains(GrabacionUnica::Texto(QStringLiteral("La orden ya había quedado aprobada"))))
        << Dicho().join('\n').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = %1").arg(orden)), 1)
        << "its expense stored once";
}
