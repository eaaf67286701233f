/*
 * Finds a tenant, lists the tenant's active contracts and opens the payments window for one of
 * them. The constructor builds the widgets and ties button, keys, menu and double click to two
 * slots. ABuscarExecute passes the chosen id to CargarContratos, which refills qAlquileres;
 * AIngresarPagosExecute then takes the contract from the current row of that same dataset, which
 * the grid shows.
 */
#include "rentals/windows/BuscarAlquilerDeInquilino.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "FrameWork/windows/EstiloVisual.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TFBuscarAlquilerDeInquilino::TFBuscarAlquilerDeInquilino(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FBuscarAlquilerDeInquilino"));
    setWindowTitle(QStringLiteral("Buscar alquileres del inquilino"));
    Panel3->setText(QStringLiteral("Buscar alquileres del inquilino"));
    resize(720, 480);

    ABuscar = new QAction(QStringLiteral("Buscar"), this);
    ABuscar->setObjectName(QStringLiteral("ABuscar"));
    ABuscar->setShortcut(QKeySequence(Qt::Key_F4));
    addAction(ABuscar);
    AIngresarPagos = new QAction(QStringLiteral("Ingresar al detalle de pagos del alquiler"), this);
    AIngresarPagos->setObjectName(QStringLiteral("AIngresarPagos"));
    AIngresarPagos->setShortcut(QKeySequence(Qt::Key_F2));
    // This action has no button, only an entry in the context menu; adding it to the dialog keeps
    // F2 working while that menu is closed.
    addAction(AIngresarPagos);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *grupo = new QGroupBox(QStringLiteral("Seleccionar el inquilino"), AreaCliente());
    auto *lGrupo = new QGridLayout(grupo);
    auto *boton = new QToolButton(grupo);
    boton->setDefaultAction(ABuscar);
    boton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lGrupo->addWidget(new QLabel(QStringLiteral("Inquilino:"), grupo), 0, 0);
    lGrupo->addWidget(boton, 0, 1, Qt::AlignLeft);
    // destino is a reference to the member pointer, so each call both creates the label and stores
    // it in LNombre, LDireccion or LTelefonos. The captures are references to locals, so the
    // lambda is usable only inside this constructor.
    auto dato = [&](int fila, const QString &titulo, QLabel *&destino, const char *nombre) {
        lGrupo->addWidget(new QLabel(titulo, grupo), fila, 0);
        destino = new QLabel(grupo);
        destino->setObjectName(QLatin1String(nombre));
        lGrupo->addWidget(destino, fila, 1);
    };
    dato(1, QStringLiteral("Nombre:"), LNombre, "LNombre");
    dato(2, QStringLiteral("Dirección:"), LDireccion, "LDireccion");
    dato(3, QStringLiteral("Teléfonos:"), LTelefonos, "LTelefonos");
    lGrupo->setColumnStretch(1, 1);
    raiz->addWidget(grupo);

    auto *titulo = new QLabel(QStringLiteral("Inmuebles alquilados vigentes"), AreaCliente());
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    raiz->addWidget(titulo);
    const MarcoGrilla marco = CrearMarcoGrilla(AreaCliente(), &qAlquileres, QStringLiteral("DBGAlquileres"),
                                               QString(), false);
    marco.contenedor->setText(QStringLiteral("No se encontraron alquileres"));
    DBGAlquileres = marco.grilla;
    DBGAlquileres->Modelo()->DefinirColumnas({
        {"Inmueble", "Inmueble", true, 420, FormatoColumna::Texto},
        {"Propietario", "Propietario", true, 220, FormatoColumna::Texto},
    });
    raiz->addWidget(marco.panel, 1);
    LAyuda = new QLabel(QStringLiteral("Doble Click o tecla F2 para ingresar al detalle de pagos del alquiler"),
                        AreaCliente());
    LAyuda->setObjectName(QStringLiteral("LAyuda"));
    // Stays hidden until CargarContratos finds rows, since the hint makes no sense without a
    // contract to open.
    LAyuda->hide();
    raiz->addWidget(LAyuda);

    PMAlquileres = new QMenu(this);
    PMAlquileres->addAction(AIngresarPagos);
    DBGAlquileres->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu position in viewport coordinates, so the viewport does the
    // mapping; using the grid itself would shift the menu by its header and frame.
    connect(DBGAlquileres, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMAlquileres->popup(DBGAlquileres->viewport()->mapToGlobal(p)); });
    connect(DBGAlquileres, &QAbstractItemView::doubleClicked, this,
            &TFBuscarAlquilerDeInquilino::AIngresarPagosExecute);
    connect(ABuscar, &QAction::triggered, this, &TFBuscarAlquilerDeInquilino::ABuscarExecute);
    connect(AIngresarPagos, &QAction::triggered, this, &TFBuscarAlquilerDeInquilino::AIngresarPagosExecute);

    // Only closes: the accept bar is not used.
    AAceptar->setVisible(false);
    // TB_Aceptar may be null, so it is checked before being hidden.
    if (TB_Aceptar)
        TB_Aceptar->hide();
    ACancelar->setText(QStringLiteral("&Cerrar"));
}

// Runs the query again for each tenant, limited to active contracts of the current user's agency.
// An id that matches nothing leaves an open but empty dataset, and the grid and hint are hidden.
void TFBuscarAlquilerDeInquilino::CargarContratos(int idInquilino)
{
    // COALESCE guards the type and address because one NULL would turn the whole concatenated text
    // into NULL. The type is a left join, so a property without one is still listed. Code 12, type
    // Casa and address Mitre 100 give "( 12) Casa En Mitre 100". Newest contracts come first, and
    // idAlquiler settles equal dates.
    AbrirConsulta(qAlquileres, ConexionDeTrabajo(m_conexion),
                  QStringLiteral("Select A.idAlquiler, A.fecha, ('( ' || I.codigo || ') ' || COALESCE(TI.Nombre, '')"
                                 " || ' En ' || COALESCE(I.direccion, '')) as Inmueble, PProp.Nombre as Propietario"
                                 " From Alquileres A inner join Inmuebles I on (A.idInmueble = I.idInmueble)"
                                 " inner join Personas PProp on (I.idPropietario = PProp.idPersona)"
                                 " left join TiposDeInmuebles TI on (I.idTipoInmueble = TI.idTipo)"
                                 " where (A.idInquilino = :idInquilino) and (A.activo = 1)"
                                 " and A.idEmpresa = :idEmpresa order by A.fecha desc, A.idAlquiler desc"),
                  {{QStringLiteral("idInquilino"), idInquilino}, {QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
    const bool hay = !qAlquileres.Vacio();
    DBGAlquileres->setVisible(hay);
    LAyuda->setVisible(hay);
}

void TFBuscarAlquilerDeInquilino::ABuscarExecute()
{
    // Remains 0 unless a person is chosen, and is passed on in either case so the list is always
    // refreshed.
    int id = 0;
    if (const std::optional<TPersona> elegida =
            ElegirPersona(this, QStringLiteral("Buscar Inquilino"), m_conexion, TiposPersona.Inquilino, false)) {
        const TPersona &p = *elegida;
        id = p.idPersona;
        LNombre->setText(p.Nombre);
        LDireccion->setText(p.Direccion);
        LTelefonos->setText(p.TodosLosTelefonos());
        // The shortening works on the label, so it has to follow setText.
        AbreviarEtiqueta(LNombre, 40);
        AbreviarEtiqueta(LDireccion, 50);
        AbreviarEtiqueta(LTelefonos, 50);
    }
    // A cancelled search lists nothing, whoever was chosen before.
    CargarContratos(id);
}

void TFBuscarAlquilerDeInquilino::AIngresarPagosExecute()
{
    // F2 stays active while the grid is hidden, so this slot can run before any search, when the
    // dataset is not open, or after one without results. Abierto is tested first so that Vacio is
    // asked only of an open dataset.
    if (!qAlquileres.Abierto() || qAlquileres.Vacio()) {
        MostrarInformacion(QStringLiteral("No se seleccionó ningún alquiler."));
        return;
    }
    const int id = LeerEntero(qAlquileres.Valor(QStringLiteral("idAlquiler")), 0);
    // The window is created by its registered name, so this class depends only on the
    // ITFPagosAlquiler interface. The unique_ptr destroys the dialog on leaving the slot, rather
    // than letting it live as long as its parent.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPagosAlquiler, this));
    auto *pagos = dynamic_cast<ITFPagosAlquiler *>(ventana.get());
    // The cast gives null both when no dialog was created and when it lacks the interface; either
    // way nothing opens.
    if (!pagos)
        return;
    // The contract must be set before the modal call, which returns only once the window is
    // closed.
    pagos->Inicializar(id);
    Modal::Ejecutar(*ventana);
}
