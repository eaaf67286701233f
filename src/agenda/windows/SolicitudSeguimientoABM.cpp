/*
 * Edits one follow-up of a client request and hands it back as a SeguimientoSolicitud, without
 * storing it itself. The constructor builds the controls, Inicializar opens the lists and fills
 * the controls from a dataset row or with starting values, and GetSeguimiento reads them back
 * after OK. The property is kept as an id, a code and a description, set together by
 * mostrarInmueble whether it came from a typed code, the search or the row. SetUsuario has to come
 * before Inicializar, which uses its values, and SetCodigoInmueble after it, because Inicializar
 * replaces the property.
 */
#include "agenda/windows/SolicitudSeguimientoABM.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/ListaComun.h"
#include "agenda/engine/SolicitudesLista.h"
#include "agenda/windows/SolicitudesBuscadores.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace SolicitudSeguimientoABMInterno {
constexpr int LargoTexto = 255;
}

TFSeguimientoDeSolicitudABM::TFSeguimientoDeSolicitudABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    using SolicitudSeguimientoABMInterno::LargoTexto;
    setObjectName(QStringLiteral("FSeguimientoDeSolicitudABM"));
    Panel3->setText(QStringLiteral("Seguimiento"));
    resize(600, 440);
    // Agency and user start as those of the session; SetUsuario can replace them until Inicializar
    // reads them.
    m_idEmpresa = UsuarioActual.idEmpresa;
    m_idUsuario = UsuarioActual.idUsuario;
    qUsuarios.SetSQL(QStringLiteral("SELECT idUsuario, Nombre FROM Usuarios WHERE idEmpresa = :idEmpresa"
                                    " ORDER BY Nombre"));
    qEstados.SetSQL(QStringLiteral("SELECT idEstadoSeguimiento, Descripcion FROM SL_EstadosSeguimiento"
                                   " ORDER BY idEstadoSeguimiento"));

    auto *g = new QGridLayout(AreaCliente());
    g->setContentsMargins(12, 10, 12, 10);
    int fila = 0;
    auto etiqueta = [&](const QString &texto, int f, int c, Qt::Alignment a = {}) {
        g->addWidget(new QLabel(texto, AreaCliente()), f, c, a);
    };

    etiqueta(QStringLiteral("Fecha:"), fila, 0);
    DTPFecha = SelectorFecha(AreaCliente(), QStringLiteral("DTPFecha"), Reloj::Hoy());
    g->addWidget(DTPFecha, fila++, 1);

    etiqueta(QStringLiteral("Detalle:"), fila, 0, Qt::AlignTop);
    MDetalle = new TTarvoMemo(AreaCliente());
    MDetalle->setObjectName(QStringLiteral("MDetalle"));
    // Tab moves on to the next control instead of inserting a tab character in the text.
    MDetalle->setTabChangesFocus(true);
    g->addWidget(MDetalle, fila++, 1, 1, 3);

    etiqueta(QStringLiteral("Inmueble:"), fila, 0);
    auto *inmueble = new QHBoxLayout;
    ECodigoInmueble = new TTarvoEdit(AreaCliente());
    ECodigoInmueble->setObjectName(QStringLiteral("ECodigoInmueble"));
    ECodigoInmueble->setMaxLength(6);
    ECodigoInmueble->setMaximumWidth(90);
    inmueble->addWidget(ECodigoInmueble);
    BBuscarInmueble = new QToolButton(AreaCliente());
    BBuscarInmueble->setObjectName(QStringLiteral("BBuscarInmueble"));
    BBuscarInmueble->setText(QStringLiteral("(F4)"));
    BBuscarInmueble->setToolTip(QStringLiteral("Buscar inmueble"));
    inmueble->addWidget(BBuscarInmueble);
    LInmueble = new QLabel(AreaCliente());
    LInmueble->setObjectName(QStringLiteral("LInmueble"));
    inmueble->addWidget(LInmueble, 1);
    // The "#" target leads nowhere: it only makes the label a link, so that linkActivated fires
    // and AVerInmuebleExecute opens the property.
    LVerDetalles = new QLabel(QStringLiteral("<a href=\"#\">ver detalles</a>"), AreaCliente());
    LVerDetalles->setObjectName(QStringLiteral("LVerDetalles"));
    LVerDetalles->setVisible(false);
    inmueble->addWidget(LVerDetalles);
    g->addLayout(inmueble, fila++, 1, 1, 3);

    etiqueta(QStringLiteral("Atendido por:"), fila, 0);
    DBLUsuario = new TDBTarvoLookupComboBox(AreaCliente());
    DBLUsuario->setObjectName(QStringLiteral("DBLUsuario"));
    DBLUsuario->SetLista(&qUsuarios, QStringLiteral("idUsuario"), QStringLiteral("Nombre"));
    DBLUsuario->SetPermiteNulo(false);
    g->addWidget(DBLUsuario, fila, 1);
    etiqueta(QStringLiteral("Estado:"), fila, 2);
    DBLEstado = new TDBTarvoLookupComboBox(AreaCliente());
    DBLEstado->setObjectName(QStringLiteral("DBLEstado"));
    DBLEstado->SetLista(&qEstados, QStringLiteral("idEstadoSeguimiento"), QStringLiteral("Descripcion"));
    DBLEstado->SetPermiteNulo(false);
    g->addWidget(DBLEstado, fila++, 3);

    etiqueta(QStringLiteral("Respuesta:"), fila, 0, Qt::AlignTop);
    MRespuesta = new TTarvoMemo(AreaCliente());
    MRespuesta->setObjectName(QStringLiteral("MRespuesta"));
    MRespuesta->setTabChangesFocus(true);
    MRespuesta->setMaximumHeight(70);
    g->addWidget(MRespuesta, fila++, 1, 1, 3);

    CBAlarma = new QCheckBox(QStringLiteral("Activar Alarma"), AreaCliente());
    CBAlarma->setObjectName(QStringLiteral("CBAlarma"));
    g->addWidget(CBAlarma, fila, 1);
    GBRecordatorio = new QGroupBox(QStringLiteral("Recordando cada"), AreaCliente());
    GBRecordatorio->setObjectName(QStringLiteral("GBRecordatorio"));
    auto *recordatorio = new QHBoxLayout(GBRecordatorio);
    SEDias = new QSpinBox(GBRecordatorio);
    SEDias->setObjectName(QStringLiteral("SEDias"));
    // The spin box clamps whatever it is given to this range. Its minimum of 1 leaves 0 free to
    // mean "no alarm" in GetDiasRecordatorio.
    SEDias->setRange(1, 60);
    SEDias->setValue(7);
    recordatorio->addWidget(SEDias);
    recordatorio->addWidget(new QLabel(QStringLiteral("Días."), GBRecordatorio));
    recordatorio->addStretch(1);
    // Matches the unchecked alarm box. toggled fires only on a change, so the starting state has
    // to be set by hand.
    GBRecordatorio->setVisible(false);
    g->addWidget(GBRecordatorio, fila++, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(1, 1);

    // A QPlainTextEdit has no maximum length of its own, so the limit is applied on each change of
    // the text.
    connect(MDetalle, &QPlainTextEdit::textChanged, this, [this] { LimitarTexto(MDetalle, LargoTexto); });
    connect(MRespuesta, &QPlainTextEdit::textChanged, this, [this] { LimitarTexto(MRespuesta, LargoTexto); });
    connect(CBAlarma, &QCheckBox::toggled, GBRecordatorio, &QWidget::setVisible);
    // editingFinished comes with Enter or on leaving the edit, not from setText, so filling the
    // code from the program starts no search.
    connect(ECodigoInmueble, &QLineEdit::editingFinished, this, &TFSeguimientoDeSolicitudABM::BuscarInmueblePorCodigo);
    connect(BBuscarInmueble, &QToolButton::clicked, this, &TFSeguimientoDeSolicitudABM::ABuscarInmuebleExecute);
    connect(LVerDetalles, &QLabel::linkActivated, this, &TFSeguimientoDeSolicitudABM::AVerInmuebleExecute);
    ECodigoInmueble->installEventFilter(this);
}

void TFSeguimientoDeSolicitudABM::SetUsuario(int idEmpresa, int idUsuario)
{
    m_idEmpresa = idEmpresa;
    m_idUsuario = idUsuario;
}

void TFSeguimientoDeSolicitudABM::abrirListas()
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    // The agency has to be bound before the query opens; the states are common to all agencies and
    // take no parameter.
    qUsuarios.SetParametro(QStringLiteral("idEmpresa"), m_idEmpresa);
    qUsuarios.Abrir(c);
    qEstados.Abrir(c);
}

void TFSeguimientoDeSolicitudABM::Inicializar(const QString &modo, const Dataset *origen)
{
    m_modo = modo.trimmed().toUpper();
    // Anything but "M" or "D" becomes "A": " m " is trimmed and raised to "M", while "X" or an
    // empty text starts a new follow-up.
    if (m_modo != QLatin1String("M") && m_modo != QLatin1String("D"))
        m_modo = QStringLiteral("A");
    // Modifying or viewing needs a current row. Without one the mode falls back to "A", and from
    // here on "M" and "D" guarantee that origen can be read.
    if (!origen || origen->FilaActual() < 0)
        m_modo = QStringLiteral("A");
    try {
        abrirListas();
    } catch (const std::exception &e) {
        // The error is shown and the filling goes on, so the dialog still opens with the row's or
        // the starting values.
        MostrarErrorInesperado(QStringLiteral("abrir los usuarios y estados de los seguimientos"), e);
    }
    if (m_modo == QLatin1String("A")) {
        Panel3->setText(QStringLiteral("Nuevo Seguimiento"));
        DTPFecha->setDate(Reloj::Hoy());
        DBLUsuario->SetKeyValue(m_idUsuario);
        DBLEstado->SetKeyValue(1);
        mostrarInmueble(0, {}, {});
        // Has to return before origen is dereferenced below, since it may be null in this mode.
        return;
    }
    // The row as the request editor holds it.
    const Dataset &q = *origen;
    Panel3->setText(m_modo == QLatin1String("M") ? QStringLiteral("Modificación del Seguimiento")
                                                 : QStringLiteral("Detalle del Seguimiento"));
    DTPFecha->setDate(LeerFecha(q, QStringLiteral("fecha"), Reloj::Hoy()));
    MDetalle->setPlainText(LeerTexto(q, QStringLiteral("detalle")));
    DBLUsuario->SetKeyValue(LeerEntero(q, QStringLiteral("idUsuario"), m_idUsuario));
    DBLEstado->SetKeyValue(LeerEntero(q, QStringLiteral("idEstado"), 1));
    MRespuesta->setPlainText(LeerTexto(q, QStringLiteral("respuesta")));
    // The alarm and its interval share one stored number, with 0 meaning no alarm. A stored 15
    // checks the box and shows 15; a stored 0 leaves it unchecked with 7 waiting in the hidden
    // spin box. Checking the box also reveals the group through toggled.
    const int dias = LeerEntero(q, QStringLiteral("diasRecordatorio"), 0);
    CBAlarma->setChecked(dias != 0);
    SEDias->setValue(dias > 0 ? dias : 7);
    const int idInmueble = LeerEntero(q, QStringLiteral("idInmueble"), 0);
    const QString codigo = LeerTexto(q, QStringLiteral("codigo")).trimmed();
    // Both the id and the code are needed to show a property; a row that lacks either is shown as
    // a follow-up without one.
    if (idInmueble > 0 && !codigo.isEmpty()) {
        // The property's description as the search gives it; the stored
        // address when it can no longer be found.
        const auto hallado = SolicitudesBuscadores::InmueblePorCodigo(this, codigo, m_modo, false);
        mostrarInmueble(idInmueble, codigo,
                        hallado ? hallado->descripcion
                                : TextoInmuebleSeguimiento(codigo, LeerTexto(q, QStringLiteral("direccion"))));
    } else {
        mostrarInmueble(0, {}, {});
    }
    if (m_modo == QLatin1String("D")) {
        for (QWidget *w : std::initializer_list<QWidget *>{DTPFecha, ECodigoInmueble, CBAlarma, SEDias, DBLUsuario,
                                                           DBLEstado, BBuscarInmueble})
            w->setEnabled(false);
        // The memos become read-only rather than disabled, so a long text can still be scrolled
        // and selected. The "ver detalles" link also stays usable in this mode.
        MDetalle->setReadOnly(true);
        MRespuesta->setReadOnly(true);
        BBuscarInmueble->setVisible(false);
        MostrarSoloLectura(true);
    }
}

void TFSeguimientoDeSolicitudABM::SetCodigoInmueble(const QString &codigo)
{
    // setText raises no editingFinished, so the search is called directly. In mode "D" it returns
    // at once, hence Inicializar must have set the mode first.
    ECodigoInmueble->setText(codigo.trimmed());
    BuscarInmueblePorCodigo();
}

// The one place that sets the id, the code and the visible texts together. An id of 0 with empty
// texts means no property and hides the details link.
void TFSeguimientoDeSolicitudABM::mostrarInmueble(int idInmueble, const QString &codigo, const QString &descripcion)
{
    m_idInmueble = idInmueble;
    m_codigoBuscado = codigo;
    ECodigoInmueble->setText(codigo);
    LInmueble->setText(descripcion);
    LVerDetalles->setVisible(idInmueble > 0);
}

void TFSeguimientoDeSolicitudABM::BuscarInmueblePorCodigo()
{
    const QString codigo = ECodigoInmueble->text().trimmed();
    // Skips the search when the code is the one already resolved, or is still empty. With "123"
    // found, leaving the edit again does nothing; changing it to "124" searches, and clearing it
    // falls through to the branch that drops the property.
    if (m_modo == QLatin1String("D") || (codigo == m_codigoBuscado && (m_idInmueble > 0 || codigo.isEmpty())))
        return;
    if (codigo.isEmpty()) {
        mostrarInmueble(0, {}, {});
        return;
    }
    m_codigoBuscado = codigo; // a second signal while the search is open looks nothing up again
    const auto elegido = SolicitudesBuscadores::InmueblePorCodigo(this, codigo, m_modo);
    // The code kept is the one the search returns, not the text typed. When nothing is chosen the
    // edit is emptied too, so no unresolved code stays on screen.
    if (elegido)
        mostrarInmueble(elegido->idInmueble, elegido->codigo, elegido->descripcion);
    else
        mostrarInmueble(0, {}, {});
}

void TFSeguimientoDeSolicitudABM::ABuscarInmuebleExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    // Cancelling the search leaves the current property as it was, unlike a typed code that finds
    // nothing, which clears it.
    if (const auto elegido = SolicitudesBuscadores::ElegirInmueble(this))
        mostrarInmueble(elegido->idInmueble, elegido->codigo, elegido->descripcion);
}

void TFSeguimientoDeSolicitudABM::AVerInmuebleExecute()
{
    SolicitudesBuscadores::VerInmueble(this, m_idInmueble);
}

bool TFSeguimientoDeSolicitudABM::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == ECodigoInmueble && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4) {
        ABuscarInmuebleExecute();
        // Returning true consumes F4, so the edit doesn't handle the key as well.
        return true;
    }
    return TFDialogoBaseMDI::eventFilter(objeto, e);
}

int TFSeguimientoDeSolicitudABM::GetDiasRecordatorio() const
{
    // Folds the check box and the interval back into the single number Inicializar splits: checked
    // with 7 gives 7, unchecked gives 0 whatever the spin box holds.
    return CBAlarma->isChecked() ? SEDias->value() : 0;
}

SeguimientoSolicitud TFSeguimientoDeSolicitudABM::GetSeguimiento() const
{
    SeguimientoSolicitud s;
    s.fecha = DTPFecha->date();
    s.detalle = MDetalle->toPlainText().trimmed();
    s.idInmueble = m_idInmueble;
    // The code goes out only with a resolved id, so the result never carries a code without its
    // property.
    s.codigoInmueble = m_idInmueble > 0 ? m_codigoBuscado : QString();
    s.idUsuario = LeerEntero(DBLUsuario->KeyValue(), 0);
    s.nombreUsuario = DBLUsuario->Texto();
    s.idEstado = LeerEntero(DBLEstado->KeyValue(), 1);
    s.descEstado = DBLEstado->Texto();
    s.respuesta = MRespuesta->toPlainText().trimmed();
    s.diasRecordatorio = GetDiasRecordatorio();
    return s;
}

void TFSeguimientoDeSolicitudABM::AAceptarExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    // OK can arrive while a typed code is still unresolved, for instance through a shortcut that
    // doesn't take the focus from the edit. Resolving it here makes GetSeguimiento return the
    // property of the code shown; one already resolved returns at once.
    BuscarInmueblePorCodigo();
    // The three checks are gathered before Comprobar, so one attempt reports whatever is missing.
    // The property isn't among them: a follow-up may have none.
    Validacion v;
    if (MDetalle->toPlainText().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Falta indicar el detalle del seguimiento."));
    if (DBLUsuario->KeyValue().isNull())
        v.Agregar(QStringLiteral("- Falta indicar quién atendió al solicitante."));
    if (!DTPFecha->date().isValid())
        v.Agregar(QStringLiteral("- Falta indicar la fecha del seguimiento."));
    if (!v.Comprobar())
        return;
    accept();
}
