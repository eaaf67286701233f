#include "shell/windows/GastosFijosGenericosABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/MensajesShell.h"
#include "shell/interface/RegistroShell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFGastosFijosGenericosABM::TFGastosFijosGenericosABM(QWidget *parent) : TFFormBaseABMSimpleMaxId(parent)
{
    setObjectName(QStringLiteral("FGastosFijosGenericosABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Gastos fijos"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Gastos fijos"));
    // No print of its own: "Imprimir" is not offered.
    AImprimir->setVisible(false);
    LTitulo->setText(QStringLiteral("Gasto Fijo"));

    // Every agency sees the same kinds: the agency condition is always true
    // (:idEmpresa stays bound all the same).
    QTabla->SetSQL(QStringLiteral("Select *\n"
                                  "From GastosFijosGenericos\n"
                                  "/*MULTI EMPRESA*/\n"
                                  "where ((1=1) OR (idEmpresa = :idEmpresa))  and __FILTRO_DE_BUSQUEDA__\n"
                                  "Order By Descripcion"));

    ColumnaModelo codigo;
    codigo.campo = QStringLiteral("codigo");
    codigo.titulo = QStringLiteral("Código");
    ColumnaModelo descripcion;
    descripcion.campo = QStringLiteral("descripcion");
    descripcion.titulo = QStringLiteral("Descripción");
    DBSG->Modelo()->DefinirColumnas({codigo, descripcion});
    OcultarColumna(QStringLiteral("codigo"));

    SetCampoCodigo(QStringLiteral("idGastoFijoGenerico"));

    // --- the heading
    auto *encabezado = new QWidget(AreaCliente());
    encabezado->setObjectName(QStringLiteral("PEncabezado"));
    auto *lEncabezado = new QVBoxLayout(encabezado);
    lEncabezado->setContentsMargins(8, 6, 8, 6);
    lEncabezado->setSpacing(2);
    LAclaracion = new QLabel(
        QStringLiteral("Aquí se definen solamente los posibles gastos que un inmueble puede tener fijo para todos los "
                       "meses. "),
        encabezado);
    LAclaracion->setObjectName(QStringLiteral("LAclaracion"));
    lEncabezado->addWidget(LAclaracion);
    auto *fila = new QHBoxLayout;
    LGastosContrato = new QLabel(QStringLiteral("Los gastos de contrato no se definen aquí:"), encabezado);
    LGastosContrato->setObjectName(QStringLiteral("LGastosContrato"));
    fila->addWidget(LGastosContrato);
    LLinkVideo = new QLabel(QStringLiteral("<a href=\"#\">¿cómo definir gastos de contrato?</a>"), encabezado);
    LLinkVideo->setObjectName(QStringLiteral("LLinkVideo"));
    LLinkVideo->setTextFormat(Qt::RichText);
    LLinkVideo->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LLinkVideo->setCursor(Qt::PointingHandCursor);
    // The address is never taken from the label: only from the setting.
    connect(LLinkVideo, &QLabel::linkActivated, this, [this] { AbrirVideoGastosContrato(); });
    fila->addWidget(LLinkVideo);
    fila->addStretch(1);
    lEncabezado->addLayout(fila);
    if (auto *lCliente = qobject_cast<QVBoxLayout *>(AreaCliente()->layout()))
        lCliente->insertWidget(0, encabezado);
}

void TFGastosFijosGenericosABM::AConfigurarABMExecute()
{
    CamposObligatorios =
        QStringList{QStringLiteral("idGastoFijoGenerico"), QStringLiteral("codigo"), QStringLiteral("descripcion")};
    CamposBusqueda = QStringList{QStringLiteral("descripcion")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Descripción")};
    SetCampoBusqueda(QStringLiteral("descripcion"));
    SetNombreListado(QStringLiteral("Listado de gastos fijos genéricos"));
    SetCampoClave(QStringLiteral("idGastoFijoGenerico"));
}

QStringList TFGastosFijosGenericosABM::LineasAgregar()
{
    return {QStringLiteral("Si el tipo de gasto no figura en el listado, por favor comuníquese con Vardelia:")};
}

QStringList TFGastosFijosGenericosABM::LineasModificar()
{
    return {QStringLiteral("No está permitido modificar un gasto genérico."),
            QStringLiteral("Si tiene dudas al respecto, por favor comuníquese con Vardelia:"), QString(96, QLatin1Char('-'))};
}

QStringList TFGastosFijosGenericosABM::LineasEliminar()
{
    return {QStringLiteral("No está permitido eliminar un gasto genérico."),
            QStringLiteral("Si tiene dudas al respecto, por favor comuníquese con Vardelia:"), QString(96, QLatin1Char('-'))};
}

void TFGastosFijosGenericosABM::AAgregarExecute()
{
    if (!DBSG->isEnabled())
        return;
    MostrarLineasConContacto(LineasAgregar());
}

void TFGastosFijosGenericosABM::AModificarExecute()
{
    if (!HayFilas())
        return;
    MostrarLineasConContacto(LineasModificar());
}

void TFGastosFijosGenericosABM::AEliminarExecute()
{
    if (!HayFilas())
        return;
    MostrarLineasConContacto(LineasEliminar());
}

// The panel never opens on this list; nothing is ever saved from it.
void TFGastosFijosGenericosABM::AAceptarPanelABMExecute()
{
    SetGuardado(false);
}

bool TFGastosFijosGenericosABM::AbrirVideoGastosContrato()
{
    const QString direccion = LeerIniInstalacion(QStringLiteral("Instalacion"),
                                                 QLatin1String(ClaveVideoGastosContrato), QString())
                                  .trimmed();
    if (!direccion.isEmpty() && AbrirDireccion(direccion, EsquemasWeb))
        return true;
    MensajeInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
    return false;
}
