#include "properties/InmueblesABM.h"

#include "FrameWork/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Derechos.h"
#include "FrameWork/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/ServiciosUI.h"
#include "properties/InmuebleABM.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

TFInmueblesABM::TFInmueblesABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FInmueblesABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Inmuebles"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Inmuebles"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron inmuebles"));

    // The menu's presets are read once, when the list opens.
    m_estado = FiltroEstadoInmuebles;
    m_publicados = VerInmueblesPublicados;

    QTabla->SetSQL(QStringLiteral(
        "SELECT I.idInmueble, I.codigo, TI.Nombre AS TipoInmueble, I.direccion, I.numero, I.piso, I.dpto,\n"
        " L.Nombre AS Localidad, P.Nombre AS Propietario, E.descripcion AS Estado\n"
        "FROM Inmuebles I\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        "LEFT OUTER JOIN Personas P ON (P.idPersona = I.idPropietario)\n"
        "LEFT OUTER JOIN Localidades L ON (L.idLocalidad = I.idLocalidad)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND (I.idEmpresa = :idEmpresa) AND (COALESCE(I.archivado, 0) = 0)\n"
        " AND ((:idEstado = -1) OR (I.idEstado = :idEstado))\n"
        " AND ((:soloPublicados = 0) OR (I.publicarEnWeb = 1))\n"
        "ORDER BY I.codigo"));

    auto columna = [](const char *campo, const char *titulo, int ancho) {
        ColumnaModelo c;
        c.campo = QString::fromLatin1(campo);
        c.titulo = QString::fromUtf8(titulo);
        c.ancho = ancho;
        return c;
    };
    ColumnaModelo clave = columna("idInmueble", "Cod. Interno", 0);
    clave.visible = false;
    DBSG->Modelo()->DefinirColumnas({
        clave,
        columna("codigo", "Código", 70),
        columna("TipoInmueble", "Tipo", 120),
        columna("direccion", "Dirección", 250),
        columna("numero", "Nro", 60),
        columna("piso", "Piso", 50),
        columna("dpto", "Dto", 50),
        columna("Localidad", "Localidad", 140),
        columna("Propietario", "Propietario", 200),
        columna("Estado", "Estado", 130),
    });

    AVerDetalles = new QAction(QStringLiteral("Ver Detalles"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    AClonar = new QAction(QStringLiteral("Clonar inmueble ( sólo datos básicos )"), this);
    AClonar->setObjectName(QStringLiteral("AClonar"));
    addAction(AVerDetalles);
    addAction(AClonar);
    TB_VerDetalles = new QToolButton(PBotoneraBaseABM);
    TB_VerDetalles->setDefaultAction(AVerDetalles);
    TB_Clonar = new QToolButton(PBotoneraBaseABM);
    TB_Clonar->setDefaultAction(AClonar);
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        barra->insertWidget(0, TB_VerDetalles);
        barra->insertWidget(1, TB_Clonar);
    }
    PopupMenu->insertAction(AAgregar, AVerDetalles);
    PopupMenu->addAction(AClonar);
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(AClonar, &QAction::triggered, this, [this] { Ejecutar([this] { AClonarExecute(); }); });

    // A double click shows the property (Enter still modifies).
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

void TFInmueblesABM::AConfigurarABMExecute()
{
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("I.direccion"), QStringLiteral("TI.Nombre"),
                      QStringLiteral("P.Nombre"), QStringLiteral("L.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Código"), QStringLiteral("Dirección"), QStringLiteral("Tipo"),
                             QStringLiteral("Propietario"), QStringLiteral("Localidad")};
    SetCampoBusqueda(QStringLiteral("I.direccion"));
    SetNombreListado(QStringLiteral("Listado de inmuebles"));
    SetTipoModulo(ModulosSistema.Inmuebles);
    SetCampoClave(QStringLiteral("idInmueble"));
    QTabla->SetParametro(QStringLiteral("idEstado"), m_estado);
    QTabla->SetParametro(QStringLiteral("soloPublicados"), m_publicados ? 1 : 0);
}

void TFInmueblesABM::AProcesarExecute()
{
    QTabla->Cerrar();
    QTabla->SetParametro(QStringLiteral("idEstado"), m_estado);
    QTabla->SetParametro(QStringLiteral("soloPublicados"), m_publicados ? 1 : 0);
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
}

void TFInmueblesABM::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    // Properties are deleted from the full property list, with its checks.
    AEliminar->setVisible(false);
    TB_Eliminar->setVisible(false);
    AClonar->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
}

int TFInmueblesABM::idActual() const
{
    return QTabla->Valor(QStringLiteral("idInmueble")).toInt();
}

void TFInmueblesABM::AAgregarExecute()
{
    if (!DBSG->isEnabled())
        return;
    TFInmuebleABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    AgregarConEditor(editor);
}

bool TFInmueblesABM::modificar()
{
    if (!HayFilas())
        return false;
    TFInmuebleABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), idActual());
    return ModificarConEditor(editor);
}

void TFInmueblesABM::AModificarExecute()
{
    modificar();
}

void TFInmueblesABM::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    int resultado = 0;
    {
        TFInmuebleABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("D"), idActual());
        resultado = Modal::Ejecutar(editor);
    }
    if (resultado == ResultadoModal::Reintentar)
        modificar();
}

void TFInmueblesABM::AClonarExecute()
{
    if (!HayFilas() || !AClonar->isEnabled())
        return;
    TFInmuebleABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.ClonarInmueble(idActual());
    AgregarConEditor(editor);
}
