#include "cash_sales/windows/ListaVentas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/windows/SeguimientoDePagosVenta.h"
#include "cash_sales/windows/VentaABM.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

TFVentas::TFVentas(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FVentas"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Ventas de inmuebles"));
    Panel3->setText(QStringLiteral("Listado de ventas"));

    // Totals, what was paid and the balance of every sale come from one
    // pass over the instalments and the balances view, not a query per row.
    QTabla->SetSQL(QStringLiteral(
        "SELECT V.idVenta, COALESCE(V.cancelado, 0) AS cancelado, V.idInmueble, V.fecha, I.codigo,"
        " TI.Nombre AS TipoInmueble, V.descripcionInternaInmueble, PC.Nombre AS NuevoPropietario, PC.Telefonos,"
        " V.montoTotalVenta AS MontoOriginal, M.Nombre AS Moneda, V.idEscriturizacion,"
        " COALESCE(T.monto, 0) AS MontoTotal, COALESCE(T.pagado, 0) AS TotalPagado, COALESCE(S.saldo, 0) AS Saldo,"
        " COALESCE(T.impagas, 0) AS CuotasImpagas\n"
        "FROM Ventas V\n"
        "INNER JOIN Inmuebles I ON (I.idInmueble = V.idInmueble)\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Personas PC ON (PC.idPersona = V.idComprador)\n"
        "INNER JOIN Monedas M ON (M.idMoneda = V.idMoneda)\n"
        "LEFT JOIN V_SaldosVentas S ON (S.idVenta = V.idVenta)\n"
        "LEFT JOIN (SELECT F.idVenta, CAST(SUM(F.monto) AS BIGINT) AS monto,"
        " CAST(SUM(COALESCE(F.pagado, 0) + COALESCE(C.aCuenta, 0)) AS BIGINT) AS pagado,"
        " SUM(CASE WHEN F.fechaPago IS NULL THEN 1 ELSE 0 END) AS impagas"
        " FROM FormasDePagoVentas F LEFT JOIN (SELECT idPagoVenta, CAST(SUM(aCuenta) AS BIGINT) AS aCuenta"
        " FROM PagosACuentaDePagoVenta GROUP BY idPagoVenta) C ON (C.idPagoVenta = F.idFormaDePago)"
        " GROUP BY F.idVenta) T ON (T.idVenta = V.idVenta)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__\n"
        " AND ((:SoloConSaldo = 0) OR (COALESCE(S.saldo, 0) > 0))\n"
        " AND ((:VerCanceladas = 1) OR (COALESCE(V.cancelado, 0) = 0))\n"
        " AND V.idEmpresa = :idEmpresa\n"
        "ORDER BY V.fecha DESC, V.idVenta DESC"));
    QTabla->AgregarCampoCalculado(QStringLiteral("Estado"), [](const Dataset &q) {
        return QVariant(TextoEstado(LeerBooleano(q.Valor(QStringLiteral("cancelado")), false),
                                    !q.Valor(QStringLiteral("idEscriturizacion")).isNull(),
                                    LeerEntero(q.Valor(QStringLiteral("CuotasImpagas")), 0) > 0));
    });
    DBSG->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 85),
        Columna("TipoInmueble", "Tipo de Inmueble", FormatoColumna::Texto, 110),
        Columna("descripcionInternaInmueble", "Descripción Inmueble", FormatoColumna::Texto, 220),
        Columna("NuevoPropietario", "Comprador", FormatoColumna::Texto, 160),
        Columna("Telefonos", "Teléfono", FormatoColumna::Texto, 110),
        Columna("MontoTotal", "Monto Total", FormatoColumna::Importe, 100),
        Columna("TotalPagado", "Total Pagado", FormatoColumna::Importe, 100),
        Columna("Saldo", "Saldo", FormatoColumna::Importe, 100),
        Columna("Moneda", "Moneda", FormatoColumna::Texto, 80),
        Columna("Estado", "Estado", FormatoColumna::Texto, 160),
    });
    // Settled sales in green; cancelled ones with a balance in red.
    DBSG->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        const int fila = indice.row();
        if (LeerImporte(QTabla->Valor(fila, QStringLiteral("Saldo"))).EsCero())
            estilo.texto = QColor(0, 128, 0);
        else if (LeerBooleano(QTabla->Valor(fila, QStringLiteral("cancelado")), false))
            estilo.texto = QColor(Qt::red);
        else
            estilo.texto = QColor(Qt::black);
    });

    CBSoloConSaldo = new QCheckBox(QStringLiteral("Ver solo ventas con saldo"), PBotoneraBaseABM);
    CBSoloConSaldo->setObjectName(QStringLiteral("CBSoloConSaldo"));
    CBVerCanceladas = new QCheckBox(QStringLiteral("Ver ventas canceladas"), PBotoneraBaseABM);
    CBVerCanceladas->setObjectName(QStringLiteral("CBVerCanceladas"));
    AVerDetalle = CrearAccionVentana(this, QStringLiteral("AVerDetalle"), QStringLiteral("Ver Detalle"));
    ASeguimientoPagos =
        CrearAccionVentana(this, QStringLiteral("ASeguimientoPagos"), QStringLiteral("Seguimiento de Pagos"));
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        int i = 0;
        for (QAction *a : {ASeguimientoPagos, AVerDetalle})
            barra->insertWidget(i++, BotonDeAccion(PBotoneraBaseABM, a));
        barra->insertWidget(i++, CBSoloConSaldo);
        barra->insertWidget(i, CBVerCanceladas);
    }
    PopupMenu->insertAction(AAgregar, ASeguimientoPagos);
    PopupMenu->insertAction(AAgregar, AVerDetalle);
    PopupMenu->insertSeparator(AAgregar);
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] { ActualizarAcciones(); });
    connect(AVerDetalle, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetalleExecute(); }); });
    connect(ASeguimientoPagos, &QAction::triggered, this,
            [this] { Ejecutar([this] { ASeguimientoPagosExecute(); }); });
    for (QCheckBox *c : {CBSoloConSaldo, CBVerCanceladas})
        connect(c, &QCheckBox::clicked, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, this,
            [this] { Ejecutar([this] { ASeguimientoPagosExecute(); }); });
    // Deleting a sale is not offered from this list.
    MostrarAccion(AEliminar, false);
    TB_Eliminar->hide();
}

QString TFVentas::TextoEstado(bool cancelada, bool conEscritura, bool conCuotasImpagas)
{
    if (cancelada)
        return QStringLiteral("Venta Cancelada");
    if (conEscritura)
        return conCuotasImpagas ? QStringLiteral("Con pagos pendientes") : QStringLiteral("Finalizada");
    return QStringLiteral("Pendiente de Escriturización");
}

void TFVentas::AConfigurarABMExecute()
{
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("TI.Nombre"),
                      QStringLiteral("V.descripcionInternaInmueble"), QStringLiteral("PC.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Cód. Inmueble"), QStringLiteral("Tipo de Inmueble"),
                             QStringLiteral("Descripción Inmueble"), QStringLiteral("Comprador")};
    SetCampoBusqueda(QStringLiteral("V.descripcionInternaInmueble"));
    SetNombreListado(QStringLiteral("Listado de ventas"));
    SetTipoModulo(ModulosSistema.Ventas);
    SetCampoClave(QStringLiteral("idVenta"));
    asignarParametros();
}

void TFVentas::asignarParametros()
{
    QTabla->SetParametro(QStringLiteral("SoloConSaldo"), CBSoloConSaldo->isChecked() ? 1 : 0);
    QTabla->SetParametro(QStringLiteral("VerCanceladas"), CBVerCanceladas->isChecked() ? 1 : 0);
    AsignarIdEmpresa(*QTabla);
}

void TFVentas::AProcesarExecute()
{
    QTabla->Cerrar();
    asignarParametros();
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
    ActualizarAcciones();
}

void TFVentas::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    ActualizarAcciones();
}

int TFVentas::IdVentaActual() const
{
    return HayFilas() ? LeerEntero(QTabla->Valor(QStringLiteral("idVenta")), 0) : 0;
}

bool TFVentas::VentaActualCancelada() const
{
    return HayFilas() && LeerBooleano(QTabla->Valor(QStringLiteral("cancelado")), false);
}

bool TFVentas::VentaActualEscriturada() const
{
    return HayFilas() && !QTabla->Valor(QStringLiteral("idEscriturizacion")).isNull();
}

void TFVentas::ActualizarAcciones()
{
    const bool hay = HayFilas();
    const bool activa = hay && !VentaActualCancelada();
    AModificar->setEnabled(activa && Derechos::PuedeModificar(ModulosSistema.Ventas));
    TB_Modificar->setEnabled(AModificar->isEnabled());
    AVerDetalle->setEnabled(hay);
    ASeguimientoPagos->setEnabled(hay);
}

void TFVentas::AAgregarExecute()
{
    if (!AAgregar->isEnabled())
        return;
    Derechos::ExigirAlta(ModulosSistema.Ventas);
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("A"), 0);
    if (AgregarConEditor(editor))
        MensajeInformacion(QStringLiteral("Se generó correctamente la nueva venta."));
}

void TFVentas::AModificarExecute()
{
    if (!HayFilas())
        return;
    if (VentaActualEscriturada()) {
        MensajeInformacion(QStringLiteral("La venta fué efectivizada( se completó la escriturización ), NO se puede "
                                          "modificar"));
        return;
    }
    if (!AModificar->isEnabled())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    const QString comprador = LeerTexto(QTabla->Valor(QStringLiteral("NuevoPropietario")));
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("M"), IdVentaActual());
    if (ModificarConEditor(editor))
        MensajeInformacion(QStringLiteral("Se modificó correctamente la venta del comprador ") + comprador);
}

void TFVentas::AVerDetalleExecute()
{
    if (!HayFilas())
        return;
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("D"), IdVentaActual());
    Modal::Ejecutar(editor);
}

void TFVentas::ASeguimientoPagosExecute()
{
    if (!HayFilas()) {
        MensajeInformacion(QStringLiteral("No se seleccionó ninguna venta."));
        return;
    }
    TFSeguimientoDePagosVenta seguimiento(this);
    seguimiento.Inicializar(IdVentaActual());
    Modal::Ejecutar(seguimiento);
    ActualizarGrilla();
}
