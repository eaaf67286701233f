/*
 * Lists one company's suppliers and adds, renames or deletes them through a single name field. The
 * constructor supplies the query, the grid column and the bound edit, and AConfigurarABMExecute
 * gives the base form its key, search and mandatory fields. Saving and deleting do not write
 * through the dataset: they read the current row and hand its values to OrdenesDePago. After
 * either succeeds, the grid is refreshed and hidden if no row is left.
 */
#include "consortia/windows/ProveedoresABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/ListaComun.h"
#include "consortia/engine/OrdenesDePago.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QFormLayout>
#include <QToolButton>
#include <QLabel>

TFProveedoresABM::TFProveedoresABM(QWidget *parent) : TFFormBaseABMSimple(parent)
{
    setObjectName(QStringLiteral("FProveedoresABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de proveedores"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de proveedores"));
    LTitulo->setText(QStringLiteral("Proveedor"));
    // Both the search marker and :idEmpresa must stay in this text, as neither is filled in by
    // this class. SELECT * also brings idProveedor, which the save, the delete and the relocation
    // after a save depend on.
    QTabla->SetSQL(QStringLiteral("SELECT * FROM Proveedores\n"
                                  "WHERE __FILTRO_DE_BUSQUEDA__ AND (idEmpresa = :idEmpresa)\n"
                                  "ORDER BY nombre"));
    DBSG->Modelo()->DefinirColumnas({{QStringLiteral("nombre"), QStringLiteral("Proveedor"), true, 420}});

    dbeNombre = new TDBTarvoEdit(AreaEdicion);
    dbeNombre->setObjectName(QStringLiteral("dbeNombre"));
    dbeNombre->SetPermiteNulo(false);
    dbeNombre->setMaxLength(100);
    dbeNombre->setMinimumWidth(360);
    LayoutEdicion()->addRow(QStringLiteral("Proveedor:"), dbeNombre);
    Enlace->Enlazar(dbeNombre, QStringLiteral("nombre"));
    // No print.
    AImprimir->setVisible(false);
}

void TFProveedoresABM::AConfigurarABMExecute()
{
    CamposObligatorios = QStringList{QStringLiteral("nombre")};
    CamposBusqueda = QStringList{QStringLiteral("nombre")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Proveedor")};
    SetCampoBusqueda(QStringLiteral("nombre"));
    SetNombreListado(QStringLiteral("Listado de proveedores"));
    SetTipoModulo(ModulosSistema.Consorcios);
    SetCampoClave(QStringLiteral("idProveedor"));
}

void TFProveedoresABM::AAceptarPanelABMExecute()
{
    int guardado = 0;
    // The callback captures guardado by reference, and the id it stores is used below to find the
    // row. An addition sends id 0; a rename of supplier 12 sends 12 with both the name as loaded
    // and the name now typed.
    const bool ok = GuardarPanelConClave([this, &guardado](bool esAlta, GrabacionUnica &grabacion) {
        guardado = OrdenesDePago::GuardarProveedor(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                                   esAlta ? 0 : LeerEntero(*QTabla, QStringLiteral("idProveedor"), 0),
                                                   LeerTexto(QTabla->ValorOriginal(QStringLiteral("nombre"))),
                                                   LeerTexto(*QTabla, QStringLiteral("nombre")), grabacion);
    });
    if (!ok)
        return;
    // The list shows the supplier as it was stored (once committed: a save
    // whose answer is lost keeps the panel as it was typed).
    QTabla->CancelarActualizaciones();
    ActualizarGrilla();
    // The list is ordered by name, so a renamed supplier may have moved; it is found again by its
    // id, not by its position.
    QTabla->Localizar(QStringLiteral("idProveedor"), guardado);
    DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
}

void TFProveedoresABM::AEliminarExecute()
{
    const bool eliminado = EliminarFila([this] {
        OrdenesDePago::EliminarProveedor(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                         LeerEntero(*QTabla, QStringLiteral("idProveedor"), 0));
    });
    if (!eliminado)
        return;
    ActualizarGrilla();
    DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
}
