/*
 * Edits the extra items of one invoice directly in a settlement object supplied by the caller. The
 * grid's dataset is only a copy: adding or deleting changes the settlement first, and refrescar
 * then rebuilds the rows from it. Inicializar has to be called before the buttons have any effect,
 * and closing the window makes the settlement recompute that invoice's income.
 */
#include "owners/windows/DeduccionesFacturaABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "collections/interface/RegistroCobranzas.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFDeduccionesFacturaABM::TFDeduccionesFacturaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDeduccionesFacturaABM"));
    Panel3->setText(QStringLiteral("Items extra de la factura"));
    resize(620, 400);
    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(10, 8, 10, 8);
    auto *aviso = new QHBoxLayout;
    aviso->addWidget(new QLabel(QStringLiteral("Factura:"), AreaCliente()));
    LFactura = new QLabel(AreaCliente());
    LFactura->setObjectName(QStringLiteral("LFactura"));
    aviso->addWidget(LFactura);
    aviso->addStretch();
    v->addLayout(aviso);
    auto *texto = new QLabel(QStringLiteral("Desde aquí podrá indicar cobros o descuentos extras a incluir en la "
                                            "factura al propietario.\nPara indicar un importe negativo debe "
                                            "anteponer el signo menos (-)."),
                             AreaCliente());
    texto->setWordWrap(true);
    v->addWidget(texto);
    DBGItems = new TDBSortGrid(AreaCliente());
    DBGItems->setObjectName(QStringLiteral("DBGItems"));
    DBGItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGItems->SetDataset(&qItems);
    // idDeduccion is loaded but has no column: AEliminarExecute needs it to know which item the
    // current row stands for.
    qItems.DefinirCampos({"descripcion", "monto", "idDeduccion"});
    DBGItems->Modelo()->DefinirColumnas({{"descripcion", "Descripción", true, 420, FormatoColumna::Texto},
                                         {"monto", "Monto", true, 100, FormatoColumna::Importe}});
    v->addWidget(DBGItems, 1);
    auto *b = new QHBoxLayout;
    BAgregar = new QPushButton(QStringLiteral("Agregar"), AreaCliente());
    BAgregar->setObjectName(QStringLiteral("BAgregar"));
    BEliminar = new QPushButton(QStringLiteral("Eliminar"), AreaCliente());
    BEliminar->setObjectName(QStringLiteral("BEliminar"));
    b->addWidget(BAgregar);
    b->addWidget(BEliminar);
    b->addStretch();
    v->addLayout(b);
    connect(BAgregar, &QPushButton::clicked, this, &TFDeduccionesFacturaABM::AAgregarExecute);
    connect(BEliminar, &QPushButton::clicked, this, &TFDeduccionesFacturaABM::AEliminarExecute);
    MostrarSoloLectura(true);
}

// The settlement is held as a plain pointer and never deleted here, so it must outlive the window,
// including the call to done.
void TFDeduccionesFacturaABM::Inicializar(TLiquidacionPropietario *liquidacion, int idFactura)
{
    m_liq = liquidacion;
    m_idFactura = idFactura;
    LFactura->setText("Factura " + QString::number(idFactura));
    refrescar();
}

// The settlement keeps the items of all its invoices in one list, so they are filtered here. With
// items of invoices 7, 7 and 9 and m_idFactura 7, two rows are loaded. Without rows the delete
// button is disabled.
void TFDeduccionesFacturaABM::refrescar()
{
    QList<QVariantList> filas;
    if (m_liq)
        for (const DeduccionLiquidacion &d : m_liq->Deducciones())
            if (d.idFactura == m_idFactura)
                filas << QVariantList{d.descripcion, QVariant::fromValue(d.monto), d.idDeduccion};
    qItems.CargarFilas(filas);
    BEliminar->setEnabled(!filas.isEmpty());
}

void TFDeduccionesFacturaABM::AAgregarExecute()
{
    if (!m_liq)
        return;
    const std::optional<LineaDeDinero> item = PedirLineaDeDinero(this, QStringLiteral("Nuevo Item"));
    // No value means that no item was given, and the settlement stays unchanged.
    if (!item)
        return;
    m_liq->AgregarDeduccion(item->descripcion, m_idFactura, item->monto);
    refrescar();
}

void TFDeduccionesFacturaABM::AEliminarExecute()
{
    if (!m_liq || qItems.Vacio())
        return;
    // The key must be read before refrescar, which replaces the rows and with them the current
    // one.
    m_liq->BorrarDeduccion(LeerEntero(qItems.Valor("idDeduccion"), 0));
    refrescar();
}

// Whatever the result code, the totals are updated before the base class closes, so the caller
// finds them current on return. Items are already in the settlement by then; cancelling does not
// undo them.
void TFDeduccionesFacturaABM::done(int resultado)
{
    if (m_liq)
        m_liq->ActualizarTotalesIngresos(m_idFactura);
    TFDialogoBaseMDI::done(resultado);
}
