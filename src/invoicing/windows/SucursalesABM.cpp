/*
 * Lists an agency's points of sale in a grid and opens the editor for a new one or for the current
 * row. The constructor sets the query and the columns, AConfigurarABMExecute the search field, the
 * key and the module, and AProcesarExecute binds the agency and opens the query, which has to
 * happen before a row can be modified or deleted. Adding and modifying are handed to
 * TFSucursalABM; deleting is done here, passing the checks for rows, confirmation, right and
 * vouchers in that order.
 */
#include "invoicing/windows/SucursalesABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "invoicing/windows/ControlesFacturacion.h"
#include "invoicing/windows/SucursalABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "invoicing/interface/RegistroFacturacion.h"

#include <QLabel>

TFSucursalesABM::TFSucursalesABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FSucursalesABM"));
    setWindowTitle(QStringLiteral("Puntos de venta AFIP"));
    Panel3->setText(QStringLiteral("Puntos de venta AFIP"));
    // No print of its own: "Imprimir" is not offered.
    AImprimir->setVisible(false);
    PContenedorGrilla->setText(QStringLiteral("No se encontraron puntos de venta"));

    // __FILTRO_DE_BUSQUEDA__ is not SQL: a condition has to take its place before the query runs.
    // SELECT * also brings idSucursal, which no column shows but which modify and delete read from
    // the current row.
    QTabla->SetSQL(QStringLiteral("SELECT * FROM Sucursales WHERE __FILTRO_DE_BUSQUEDA__ AND idEmpresa = :idEmpresa"
                                  " ORDER BY NroPuntoVenta"));
    QList<ColumnaModelo> columnas;
    auto columna = [&](const QString &campo, const QString &titulo, FormatoColumna formato, int ancho = 100) {
        columnas << Columna(campo, titulo, formato, ancho);
    };
    columna(QStringLiteral("NroPuntoVenta"), QStringLiteral("Nro"), FormatoColumna::Entero, 50);
    columna(QStringLiteral("Descripcion"), QStringLiteral("Descripción punto de venta"), FormatoColumna::Texto, 240);
    // Nine counters. FA becomes Fac in the field name but stays FA in the title: FA with A gives
    // ProxNroFacA under "Prox. Nro FA A", NC with B gives ProxNroNCB under "Prox. Nro NC B".
    for (const char *tipo : {"FA", "NC", "ND"})
        for (const char *letra : {"A", "B", "C"}) {
            const QString t = QLatin1String(tipo);
            const QString campo = QStringLiteral("ProxNro") + (t == QLatin1String("FA") ? QStringLiteral("Fac") : t)
                                  + QLatin1String(letra);
            columna(campo, QStringLiteral("Prox. Nro %1 %2").arg(t, QLatin1String(letra)), FormatoColumna::Entero);
        }
    columna(QStringLiteral("EnProduccion"), QStringLiteral("En Produccion"), FormatoColumna::Bandera);
    DBSG->Modelo()->DefinirColumnas(columnas);
}

void TFSucursalesABM::AConfigurarABMExecute()
{
    CamposBusqueda = {QStringLiteral("descripcion")};
    DescripcionesBusqueda = {QStringLiteral("Descripción")};
    SetCampoBusqueda(QStringLiteral("descripcion"));
    SetNombreListado(QStringLiteral("Listado de sucursales"));
    SetTipoModulo(ModulosSistema.Caja);
    SetCampoClave(QStringLiteral("idSucursal"));
}

void TFSucursalesABM::AProcesarExecute()
{
    // The WHERE clause needs :idEmpresa, so the agency is bound before the query opens.
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
}

void TFSucursalesABM::AAgregarExecute()
{
    if (!DBSG->isEnabled())
        return;
    TFSucursalABM editor(this);
    // The editor's connection pointer is null until it is set, so it is handed over before
    // Inicializar.
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), -1);
    AgregarConEditor(editor);
}

void TFSucursalesABM::AModificarExecute()
{
    if (!HayFilas())
        return;
    TFSucursalABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), QTabla->Valor(QStringLiteral("idSucursal")).toInt());
    ModificarConEditor(editor);
}

bool TFSucursalesABM::TieneFacturas(int idSucursal)
{
    return Facturacion::TieneFacturas(ConexionDatos(), idSucursal);
}

void TFSucursalesABM::AEliminarExecute()
{
    if (!HayFilas())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el punto de venta ?")) != ServicioMensajes::Si)
        return;
    const int idSucursal = QTabla->Valor(QStringLiteral("idSucursal")).toInt();
    try {
        // The right is asked in a try of its own, so that a refusal shows its own text without the
        // heading of a failed delete.
        Derechos::ExigirBaja(ModulosSistema.Caja);
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(e.Mensaje());
        return;
    }
    try {
        // Asked before the delete to give a clear answer; a voucher stored between this check and
        // the delete ends in the foreign key handler below, with the same message.
        if (TieneFacturas(idSucursal)) {
            MensajeInformacion(QStringLiteral("No se puede eliminar el punto de venta ya que tiene facturas relacionadas."));
            return;
        }
        Facturacion::EliminarSucursal(ConexionDatos(), ContextoDeTrabajo::Actual(), idSucursal);
    } catch (const ErrorClaveForanea &) {
        // A voucher stored meanwhile: the foreign key refuses the delete.
        MensajeInformacion(QStringLiteral("No se puede eliminar el punto de venta ya que tiene facturas relacionadas."));
        return;
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el punto de venta.\n") + e.TextoCompleto());
        return;
    }
    // Reached after a delete that did not throw; each refusal above returns and leaves the grid as
    // it was.
    ActualizarGrilla();
    MensajeInformacion(QStringLiteral("Se eliminó correctamente el punto de venta."));
}
