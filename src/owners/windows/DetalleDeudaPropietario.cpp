/*
 * Shows what is owed to a property owner on one contract, month by month, with the total. The
 * contract arrives either as an object lent by the caller or as a key that the window loads and
 * owns; both ways end in calcular, which fills the labels, the grid and the stored total. The
 * chooser is filled separately and only when the window is visible, so a total can be obtained
 * without showing anything. Its signals are blocked during changes made by code, leaving only the
 * user's choice to trigger a load.
 */
#include "owners/windows/DetalleDeudaPropietario.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "owners/interface/RegistroPropietarios.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QShowEvent>
#include <QSqlQuery>
#include <QVBoxLayout>

// m_deuda starts with a null connection only because it needs some value; calcular replaces it
// before any calculation.
TFDetalleDuedaPropietario::TFDetalleDuedaPropietario(QWidget *parent)
    : TFDialogoBaseMDI(parent), m_deuda(ContextoDeTrabajo::Actual(), nullptr)
{
    setObjectName(QStringLiteral("FDetalleDuedaPropietario"));
    resize(640, 520);
    Panel3->setText(QStringLiteral("Detalle de deuda al propietario"));

    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(8, 6, 8, 6);
    auto *g = new QGridLayout;
    LPropietario = new QLabel(AreaCliente());
    LPropietario->setObjectName(QStringLiteral("LPropietario"));
    CBAlquiler = new QComboBox(AreaCliente());
    CBAlquiler->setObjectName(QStringLiteral("CBAlquiler"));
    LInicio = new QLabel(AreaCliente());
    LInicio->setObjectName(QStringLiteral("LInicio"));
    LFin = new QLabel(AreaCliente());
    LFin->setObjectName(QStringLiteral("LFin"));
    LDiaVto = new QLabel(AreaCliente());
    LDiaVto->setObjectName(QStringLiteral("LDiaVto"));
    LTipo = new QLabel(AreaCliente());
    LTipo->setObjectName(QStringLiteral("LTipo"));
    QFont negrita = LTipo->font();
    negrita.setBold(true);
    LTipo->setFont(negrita);
    g->addWidget(new QLabel(QStringLiteral("Propietario:"), AreaCliente()), 0, 0);
    g->addWidget(LPropietario, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Alquiler:"), AreaCliente()), 1, 0);
    g->addWidget(CBAlquiler, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Inicio Contrato:"), AreaCliente()), 2, 0);
    g->addWidget(LInicio, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Fin Contrato:"), AreaCliente()), 2, 2);
    g->addWidget(LFin, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Día Vto:"), AreaCliente()), 3, 0);
    g->addWidget(LDiaVto, 3, 1);
    g->addWidget(LTipo, 3, 2, 1, 2);
    g->setColumnStretch(3, 1);
    v->addLayout(g);

    v->addWidget(new QLabel(QStringLiteral("Deuda Registrada"), AreaCliente()));
    DBGDeuda = new TDBSortGrid(AreaCliente());
    DBGDeuda->setObjectName(QStringLiteral("DBGDeuda"));
    DBGDeuda->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGDeuda->SetDataset(&qDeuda);
    qDeuda.DefinirCampos({"nroPago", "mes", "anio", "total"});
    DBGDeuda->Modelo()->DefinirColumnas({{"nroPago", "Nro de Pago", true, 80, FormatoColumna::Texto},
                                         {"mes", "Mes ", true, 140, FormatoColumna::Texto},
                                         {"anio", "Año", true, 70, FormatoColumna::Texto},
                                         {"total", "Total a Pagar", true, 120, FormatoColumna::Importe}});
    // The grid and this label take turns in the same area: calcular shows exactly one of them,
    // depending on whether there are rows.
    LSinDeuda = new QLabel(QStringLiteral("No se registra deuda al propietario para el alquiler seleccionado"),
                           AreaCliente());
    LSinDeuda->setObjectName(QStringLiteral("LSinDeuda"));
    LSinDeuda->setAlignment(Qt::AlignCenter);
    LSinDeuda->hide();
    v->addWidget(DBGDeuda, 1);
    v->addWidget(LSinDeuda, 1);
    LNoCalculados = new QLabel(AreaCliente());
    LNoCalculados->setObjectName(QStringLiteral("LNoCalculados"));
    LNoCalculados->setWordWrap(true);
    LNoCalculados->setStyleSheet(QStringLiteral("color:#c00000;"));
    LNoCalculados->hide();
    v->addWidget(LNoCalculados);
    auto *t = new QHBoxLayout;
    t->addStretch();
    t->addWidget(new QLabel(QStringLiteral("Deuda total:"), AreaCliente()));
    LTotal = new QLabel(FormatearImporte(Importe(), 2), AreaCliente());
    LTotal->setObjectName(QStringLiteral("LTotal"));
    LTotal->setFont(negrita);
    t->addWidget(LTotal);
    v->addLayout(t);

    connect(CBAlquiler, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means nothing is chosen, so there is no key to load.
        if (i >= 0)
            SetIdAlquiler(CBAlquiler->itemData(i).toInt());
    });
    MostrarSoloLectura(true);
}

// Defined here, where ClassAlquiler.h is included, so that the code releasing m_propio sees the
// complete TAlquiler type.
TFDetalleDuedaPropietario::~TFDetalleDuedaPropietario() = default;

void TFDetalleDuedaPropietario::Inicializar(int idPropietario, const QString &nombre)
{
    m_idPropietario = idPropietario;
    LPropietario->setText(nombre);
    // The contracts listed belong to the previous owner, so the list is marked as stale and read
    // again at the next show or, if the window is already visible, at once.
    m_listaCargada = false;
    // The contract chooser is filled when the window is shown: lists that
    // only read the total of many contracts never need it.
    if (isVisible())
        cargarLista();
}

void TFDetalleDuedaPropietario::showEvent(QShowEvent *e)
{
    // The flag avoids repeating the query each time the window is hidden and shown again for the
    // same owner.
    if (!m_listaCargada)
        cargarLista();
    TFDialogoBaseMDI::showEvent(e);
}

void TFDetalleDuedaPropietario::cargarLista()
{
    // Set before the end of the method because elegirEnLista, called last, does nothing while the
    // flag is false.
    m_listaCargada = true;
    // Adding the first entry to an empty combo box makes it current and emits a signal; unblocked,
    // that would load the first contract and replace the one in use.
    const QSignalBlocker bloqueo(CBAlquiler);
    CBAlquiler->clear();
    QSqlQuery q = ConexionDeTrabajo(m_conexion)
                      .Ejecutar("SELECT A.idAlquiler, '( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') "
                                "|| ' En ' || COALESCE(I.direccion, '') FROM Alquileres A "
                                "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                                "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                                "WHERE I.idPropietario = :p AND A.idEmpresa = :e ORDER BY I.codigo, A.fecha",
                                {{"p", m_idPropietario}, {"e", EmpresaDeTrabajo()}});
    while (q.next())
        CBAlquiler->addItem(LeerTexto(q.value(1)), LeerEntero(q.value(0), 0));
    // Undoes that automatic selection, so the chooser stays blank unless a contract was set
    // beforehand, even before the list existed.
    CBAlquiler->setCurrentIndex(-1);
    if (m_alquiler)
        elegirEnLista(m_alquiler->idAlquiler);
}

void TFDetalleDuedaPropietario::elegirEnLista(int idAlquiler)
{
    if (!m_listaCargada)
        return;
    const QSignalBlocker bloqueo(CBAlquiler);
    // findData gives -1 for a contract that is not in the list, which leaves the chooser blank.
    // The blocker stops this change from calling SetIdAlquiler again.
    CBAlquiler->setCurrentIndex(CBAlquiler->findData(idAlquiler));
}

// Uses a contract that belongs to the caller, who must keep it alive while the window refers to
// it. Any contract loaded earlier by SetIdAlquiler is released; null is ignored and changes
// nothing.
void TFDetalleDuedaPropietario::SetAlquiler(TAlquiler *alquiler)
{
    if (!alquiler)
        return;
    m_propio.reset();
    m_alquiler = alquiler;
    elegirEnLista(alquiler->idAlquiler);
    calcular();
}

void TFDetalleDuedaPropietario::SetIdAlquiler(int idAlquiler)
{
    // Loading goes into a local object, so if Cargar throws, the contract in use and its figures
    // remain.
    auto propio = std::make_unique<TAlquiler>(m_conexion, EmpresaDeTrabajo());
    try {
        propio->Cargar(idAlquiler);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    m_propio = std::move(propio);
    // The move has just released any contract owned before, so m_alquiler must be pointed at the
    // new one before anything reads it.
    m_alquiler = m_propio.get();
    elegirEnLista(idAlquiler);
    calcular();
}

void TFDetalleDuedaPropietario::calcular()
{
    if (!m_alquiler)
        return;
    TAlquiler &a = *m_alquiler;
    LInicio->setText(a.GetFecha().toString(QStringLiteral("dd/MM/yyyy")));
    // Without a duration there is no end date to work out, so the label is left blank.
    LFin->setText(a.duracionContrato > 0 ? a.FechaFinContrato(true).toString(QStringLiteral("dd/MM/yyyy"))
                                         : QString());
    // The owner's own due day wins when it is set: 10 for the owner and 5 for the contract shows
    // 10, while 0 and 5 shows 5.
    LDiaVto->setText(QString::number(a.diaVtoPropietario > 0 ? a.diaVtoPropietario : a.diaVto));
    LTipo->setText(a.AlquilerGarantizado ? QStringLiteral("ALQUILER GARANTIZADO")
                                         : QStringLiteral("ALQUILER NO GARANTIZADO"));
    try {
        // Built anew on each run so that it takes the current working context and whatever
        // connection m_conexion holds now.
        m_deuda = TDeudaPropietario(ContextoDeTrabajo::Actual(), m_conexion);
        m_deuda.Calcular(a);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    QList<QVariantList> filas;
    QStringList sinCalcular;
    for (const MesDeudaPropietario &m : m_deuda.Meses()) {
        if (!m.mostrar)
            continue;
        // A month that could not be calculated keeps its row but has no amount, so it cannot be
        // mistaken for a zero debt; its reason goes to the red label. With one calculated month,
        // one failed and one with mostrar false, the grid gets two rows and the label one line.
        filas << QVariantList{m.numeros, m.mes, m.anios, m.calculable ? QVariant::fromValue(m.total) : QVariant()};
        if (!m.calculable)
            sinCalcular << QStringLiteral("%1 %2: %3").arg(m.mes, m.anios, m.motivo);
    }
    qDeuda.CargarFilas(filas);
    DBGDeuda->setVisible(!filas.isEmpty());
    LSinDeuda->setVisible(filas.isEmpty());
    LNoCalculados->setText(QStringLiteral("No se pudo calcular:\n") + sinCalcular.join('\n'));
    LNoCalculados->setVisible(!sinCalcular.isEmpty());
    // The total is taken from the calculation, not added up from the rows, so hiding a month in
    // the grid does not by itself alter it.
    m_total = m_deuda.Total();
    LTotal->setText(FormatearImporte(m_total, 2));
}
