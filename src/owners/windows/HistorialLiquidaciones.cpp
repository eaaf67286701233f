/*
 * Lists one owner's settlements between two dates and prints that list. Inicializar fixes the
 * owner and the dates and ends in cargar, which reads the query again when a date changes and
 * after a settlement is made or deleted. Grid, menu actions and print share the dataset
 * qLiquidaciones, and its current row is the settlement acted on. The print is built from the
 * labels and rows on screen instead of a second query, so paper and window agree. A connection
 * other than the default has to be set before Inicializar, because that call already reads.
 */
#include "owners/windows/HistorialLiquidaciones.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/LiquidacionesPropietarios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// ------------------------------------------------------------------ print

TFImpresionHistorialLiquidaciones::TFImpresionHistorialLiquidaciones()
{
    // The owner and the total are laid out here as empty labels with a name. SetDatos finds them
    // again by that name, so a label renamed here has to be renamed there too.
    SetTitulo(QStringLiteral("Historial de liquidaciones"));
    const double ancho = QuickRep1.AnchoUtil();
    // The band first grows by 8 and the owner line is then placed 7 above its new bottom edge, so
    // it falls in the room just added whatever height the heading had before.
    QRBand1.alto += 8;
    QRBand1.Etiqueta(QRectF(0, QRBand1.alto - 7, 25, 6), QStringLiteral("Propietario:")).Negrita();
    QRBand1.Etiqueta(QRectF(26, QRBand1.alto - 7, ancho - 26, 6), QString()).Nombre("QRLPropietario");
    AgregarColumna(0, 30, QStringLiteral("Fecha"), QStringLiteral("fecha"),
                   [](const QVariant &v) { return LeerFecha(v).toString(QStringLiteral("dd/MM/yyyy")); });
    // The date takes 30 and the total 40, and the period gets the rest. With a usable width of 190
    // the columns are 30, 120 and 40 wide and end exactly at the right margin.
    AgregarColumna(30, ancho - 70, QStringLiteral("Período liquidado"), QStringLiteral("periodo"));
    AgregarColumna(ancho - 40, 40, QStringLiteral("Total"), QStringLiteral("total"),
                   [](const QVariant &v) { return FormatearImporte(Importe::DesdeVariant(v), 2); }, true);
    QRBand4.alto = 8;
    QRBand4.Etiqueta(QRectF(ancho - 80, 1, 38, 6), QStringLiteral("Total:")).Derecha().Negrita();
    QRBand4.Etiqueta(QRectF(ancho - 40, 1, 39, 6), QString()).Nombre("QRLTotal").Derecha().Negrita();
    // Installs the row source with no rows, so the report has one even before the real rows are
    // given.
    SetFilas({});
}

// Both texts are printed as received. The total must come already formatted, since no number is
// converted here.
void TFImpresionHistorialLiquidaciones::SetDatos(const QString &propietario, const QString &total)
{
    QuickRep1.Elemento("QRLPropietario")->texto = propietario;
    QuickRep1.Elemento("QRLTotal")->texto = total;
}

void TFImpresionHistorialLiquidaciones::SetFilas(const QList<QVariantList> &filas)
{
    m_filas = filas;
    // The report asks for values later, through this function, so the rows are kept in the member
    // and not read from the argument. The function holds this object's address: the object has to
    // live as long as the report draws from it.
    QuickRep1.SetFuente(int(m_filas.size()), [this](int fila, const QString &campo) -> QVariant {
        const QVariantList &f = m_filas.at(fila);
        if (campo == QLatin1String("fecha"))
            return f.value(0);
        if (campo == QLatin1String("periodo"))
            return f.value(1);
        // What is neither date nor period is taken as the total, the third value of the row. A new
        // column needs its own test above this line.
        return f.value(2);
    });
}

// ------------------------------------------------------------------ window

TFHistorialLiquidaciones::TFHistorialLiquidaciones(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FHistorialLiquidaciones"));
    resize(700, 520);
    Panel3->setText(QStringLiteral("Historial de liquidaciones"));

    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(8, 6, 8, 6);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Propietario:"), AreaCliente()));
    LPropietario = new QLabel(AreaCliente());
    LPropietario->setObjectName(QStringLiteral("LPropietario"));
    arriba->addWidget(LPropietario, 1);
    v->addLayout(arriba);
    auto *fechas = new QHBoxLayout;
    DTPDesde = new TEdicionFecha(AreaCliente());
    DTPDesde->setObjectName(QStringLiteral("DTPDesde"));
    DTPHasta = new TEdicionFecha(AreaCliente());
    DTPHasta->setObjectName(QStringLiteral("DTPHasta"));
    for (QDateEdit *d : {DTPDesde, DTPHasta}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // dateChanged also fires when the code sets a date. The flag holds the reading back then,
        // otherwise opening the window would query once with the new start and the old end.
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (!m_cargando)
                cargar();
        });
    }
    fechas->addWidget(new QLabel(QStringLiteral("Fecha Desde:"), AreaCliente()));
    fechas->addWidget(DTPDesde);
    fechas->addWidget(new QLabel(QStringLiteral("Fecha Hasta:"), AreaCliente()));
    fechas->addWidget(DTPHasta);
    fechas->addStretch();
    BImprimir = new QPushButton(QStringLiteral("Imprimir"), AreaCliente());
    BImprimir->setObjectName(QStringLiteral("BImprimir"));
    fechas->addWidget(BImprimir);
    v->addLayout(fechas);

    DBGLiquidaciones = new TDBSortGrid(AreaCliente());
    DBGLiquidaciones->setObjectName(QStringLiteral("DBGLiquidaciones"));
    DBGLiquidaciones->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGLiquidaciones->SetDataset(&qLiquidaciones);
    // Both dates are included in the range. Settlements of the same day are ordered by their
    // number, highest first, so their order does not vary between readings.
    qLiquidaciones.SetSQL(QStringLiteral(
        "SELECT idLiquidacion, fecha, total, mesLiquidado, anioLiquidado, mesLiquidadoHasta, anioLiquidadoHasta "
        "FROM LiquidacionesPropietarios WHERE idPropietario = :idPropietario AND idEmpresa = :idEmpresa "
        "AND fecha >= :desde AND fecha <= :hasta ORDER BY fecha DESC, idLiquidacion DESC"));
    // The period is no column of the table: it is worked out for each row, and the grid and the
    // print both read it under this name.
    qLiquidaciones.AgregarCampoCalculado(QStringLiteral("periodoLiquidacion"), PeriodoLiquidacionDeFila);
    DBGLiquidaciones->Modelo()->DefinirColumnas({
        {"fecha", "Fecha", true, 90, FormatoColumna::Fecha},
        {"periodoLiquidacion", "Período Liquidado", true, 330, FormatoColumna::Texto},
        {"total", "Total", true, 120, FormatoColumna::Importe},
    });
    // This label and the grid take the same place in the layout. cargar shows one and hides the
    // other.
    LSinRegistros = new QLabel(QStringLiteral("No se encontraron registros"), AreaCliente());
    LSinRegistros->setObjectName(QStringLiteral("LSinRegistros"));
    LSinRegistros->setAlignment(Qt::AlignCenter);
    LSinRegistros->hide();
    v->addWidget(DBGLiquidaciones, 1);
    v->addWidget(LSinRegistros, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(new QLabel(QStringLiteral("Total"), AreaCliente()));
    LTotal = new QLabel(AreaCliente());
    LTotal->setObjectName(QStringLiteral("LTotal"));
    QFont negrita = LTotal->font();
    negrita.setBold(true);
    LTotal->setFont(negrita);
    abajo->addWidget(LTotal);
    v->addLayout(abajo);

    PMLiquidaciones = new QMenu(this);
    AVerDetalles = PMLiquidaciones->addAction(QStringLiteral("Ver Detalles"));
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    ANuevaLiquidacion = PMLiquidaciones->addAction(QStringLiteral("Nueva Liquidación"));
    ANuevaLiquidacion->setObjectName(QStringLiteral("ANuevaLiquidacion"));
    AModificarLiquidacion = PMLiquidaciones->addAction(QStringLiteral("Modificar Liquidación"));
    AModificarLiquidacion->setObjectName(QStringLiteral("AModificarLiquidacion"));
    AEliminarLiquidacion = PMLiquidaciones->addAction(QStringLiteral("Eliminar Liquidación"));
    AEliminarLiquidacion->setObjectName(QStringLiteral("AEliminarLiquidacion"));
    PMLiquidaciones->setDefaultAction(AVerDetalles);
    DBGLiquidaciones->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in coordinates of the grid's viewport, as with any Qt scroll area. Mapping
    // it from the grid itself would shift the menu by the height of the header.
    connect(DBGLiquidaciones, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PMLiquidaciones->popup(DBGLiquidaciones->viewport()->mapToGlobal(p));
    });
    connect(DBGLiquidaciones, &QAbstractItemView::doubleClicked, this, &TFHistorialLiquidaciones::AVerDetallesExecute);
    connect(AVerDetalles, &QAction::triggered, this, &TFHistorialLiquidaciones::AVerDetallesExecute);
    connect(ANuevaLiquidacion, &QAction::triggered, this, &TFHistorialLiquidaciones::ANuevaLiquidacionExecute);
    connect(AModificarLiquidacion, &QAction::triggered, this,
            &TFHistorialLiquidaciones::AModificarLiquidacionExecute);
    connect(AEliminarLiquidacion, &QAction::triggered, this, &TFHistorialLiquidaciones::AEliminarLiquidacionExecute);
    connect(BImprimir, &QPushButton::clicked, this, &TFHistorialLiquidaciones::AImprimirExecute);
    MostrarSoloLectura(true);
}

TFHistorialLiquidaciones::~TFHistorialLiquidaciones() = default;

Conexion &TFHistorialLiquidaciones::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// A name of more than 40 characters is cut and its full text goes to the tooltip: 45 characters
// show as the first 40 and " ...", while exactly 40 show whole. The print takes the label's text,
// so it carries the cut name too.
void TFHistorialLiquidaciones::Inicializar(int idPropietario, const QString &nombre, const QDate &desde,
                                           const QDate &hasta)
{
    m_idPropietario = idPropietario;
    m_nombre = nombre;
    LPropietario->setText(nombre.size() > 40 ? nombre.left(40) + QStringLiteral(" ...") : nombre);
    LPropietario->setToolTip(nombre.size() > 40 ? nombre : QString());
    // With the flag raised the two setDate calls read nothing, and the single cargar at the end
    // reads with both dates in place.
    m_cargando = true;
    DTPDesde->setDate(desde);
    DTPHasta->setDate(hasta);
    m_cargando = false;
    const int alquileres = ModulosSistema.Alquileres;
    ANuevaLiquidacion->setEnabled(Derechos::PuedeAgregar(alquileres));
    AEliminarLiquidacion->setEnabled(Derechos::PuedeEliminar(alquileres));
    cargar();
}

// The four parameters are set on each reading, since the owner, the company or the dates may
// differ from the last one. If the query fails the user gets the message and the method ends
// before the total and the visible widgets are touched.
void TFHistorialLiquidaciones::cargar()
{
    qLiquidaciones.SetParametro(QStringLiteral("idPropietario"), m_idPropietario);
    qLiquidaciones.SetParametro(QStringLiteral("idEmpresa"), EmpresaDeTrabajo());
    qLiquidaciones.SetParametro(QStringLiteral("desde"), DTPDesde->date());
    qLiquidaciones.SetParametro(QStringLiteral("hasta"), DTPHasta->date());
    try {
        qLiquidaciones.Abrir(con());
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    // The rows as shown added (the print takes this text).
    LTotal->setText(FormatearImporte(TotalColumna(qLiquidaciones, QStringLiteral("total")), 2));
    // Exactly one of grid and notice is visible after a successful reading.
    const bool vacio = qLiquidaciones.Vacio();
    DBGLiquidaciones->setVisible(!vacio);
    LSinRegistros->setVisible(vacio);
}

void TFHistorialLiquidaciones::AVerDetallesExecute()
{
    if (qLiquidaciones.Vacio()) {
        MensajeAdvertencia(QStringLiteral("No seleccionó ninguna liquidación."));
        return;
    }
    MostrarLiquidacion(this, m_conexion, LeerEntero(qLiquidaciones.Valor(QStringLiteral("idLiquidacion")), 0));
}

void TFHistorialLiquidaciones::ANuevaLiquidacionExecute()
{
    // The slot is public and can be called without the menu, so it tests the right again through
    // the state that Inicializar gave the action.
    if (!ANuevaLiquidacion->isEnabled())
        return;
    // The function passed reloads the list and tells whether it has rows. The new settlement is
    // opened afterwards only if it has: when the dates on screen leave the list empty, nothing is
    // opened.
    NuevaLiquidacionYMostrarla(this, m_conexion, m_idPropietario, [this] {
        cargar();
        return !qLiquidaciones.Vacio();
    });
}

void TFHistorialLiquidaciones::AModificarLiquidacionExecute()
{
    // A settlement is never edited from here. The entry exists to tell the user the way to correct
    // one, which is to delete it and generate it again.
    MensajeAdvertencia(QStringLiteral("No es posible modificar una liquidación de alquiler.\n"
                                      "Si hay algún error, debe eliminar la liquidación y volver a generarla."));
}

void TFHistorialLiquidaciones::AEliminarLiquidacionExecute()
{
    if (qLiquidaciones.Vacio() || !AEliminarLiquidacion->isEnabled())
        return;
    QString aviso;
    // The call asks its own questions and fills the notice. The list is reloaded before the notice
    // appears, so the deleted row is already gone behind it; on false nothing is read again.
    if (!EliminarLiquidacionConPreguntas(con(), LeerEntero(qLiquidaciones.Valor(QStringLiteral("idLiquidacion")), 0),
                                         aviso))
        return;
    cargar();
    MensajeInformacion(aviso);
}

// The caller owns the print returned. It is a snapshot: a later change of dates in the window does
// not reach it.
std::unique_ptr<TFImpresionHistorialLiquidaciones> TFHistorialLiquidaciones::ArmarImpresion() const
{
    auto impresion = std::make_unique<TFImpresionHistorialLiquidaciones>();
    impresion->SetDatos(LPropietario->text(), LTotal->text());
    impresion->SetRangoFechas(DTPDesde->date(), DTPHasta->date());
    QList<QVariantList> filas;
    // The rows go in the order of the dataset, and the three values in the order that SetFilas
    // reads by position: date, period, total.
    for (int i = 0; i < qLiquidaciones.CantidadFilas(); ++i)
        filas << QVariantList{qLiquidaciones.Valor(i, QStringLiteral("fecha")),
                              qLiquidaciones.Valor(i, QStringLiteral("periodoLiquidacion")),
                              qLiquidaciones.Valor(i, QStringLiteral("total"))};
    impresion->SetFilas(filas);
    return impresion;
}

void TFHistorialLiquidaciones::AImprimirExecute()
{
    // The print is a temporary that is destroyed when this statement ends, so it exists just while
    // Previsualizar runs.
    ArmarImpresion()->Previsualizar(QStringLiteral("Historial de liquidaciones"), this);
}
