/*
 * Builds and runs the editor of one extra cash entry or exit. The connection and the cash book are
 * set first; Inicializar then opens the entity list, sets the kind and loads either the stored row
 * or today's date and time, and the withdrawal and fixed-expense setters fill fields on top of
 * that. On accepting, the fields are checked, gathered into a Movimiento and handed to
 * EntradasSalidas::Grabar through GrabarConClave, together with the row as it was read. The editor
 * closes only when that succeeds, so a failed attempt leaves the typed data on screen.
 */
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/EdicionHora.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "cash_sales/engine/EntradasSalidas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTime>

TFEntradaSalidaABM::TFEntradaSalidaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FEntradaSalidaABM"));
    setWindowTitle(QStringLiteral("Entrada/Salida"));
    Panel3->setText(QStringLiteral("Entrada/Salida"));

    auto *grilla = new QGridLayout(AreaCliente());
    auto *tipo = new QGroupBox(AreaCliente());
    tipo->setObjectName(QStringLiteral("GBTipo"));
    auto *lt = new QHBoxLayout(tipo);
    rbEntrada = new QRadioButton(QStringLiteral("  Entrada"), tipo);
    rbEntrada->setObjectName(QStringLiteral("rbEntrada"));
    rbSalida = new QRadioButton(QStringLiteral("  Salida"), tipo);
    rbSalida->setObjectName(QStringLiteral("rbSalida"));
    lt->addWidget(rbEntrada);
    lt->addWidget(rbSalida);
    lt->addStretch(1);
    grilla->addWidget(tipo, 0, 0, 1, 4);
    // The kind comes from the list that opened the editor (entries or
    // exits): the options only show it.
    tipo->setEnabled(false);

    grilla->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 1, 0);
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    grilla->addWidget(DTPFecha, 1, 1);
    grilla->addWidget(new QLabel(QStringLiteral("Hora:"), AreaCliente()), 1, 2);
    MEHora = new TEdicionHora(AreaCliente());
    MEHora->setObjectName(QStringLiteral("MEHora"));
    MEHora->setMaximumWidth(70);
    grilla->addWidget(MEHora, 1, 3);

    grilla->addWidget(new QLabel(QStringLiteral("Concepto:"), AreaCliente()), 2, 0, Qt::AlignTop);
    MConcepto = new TTarvoMemo(AreaCliente());
    MConcepto->setObjectName(QStringLiteral("MConcepto"));
    MConcepto->setMinimumSize(420, 90);
    grilla->addWidget(MConcepto, 2, 1, 1, 3);
    LCaracteres = new QLabel(AreaCliente());
    LCaracteres->setObjectName(QStringLiteral("LCaracteres"));
    grilla->addWidget(LCaracteres, 3, 1, 1, 3);
    // The cut comes before the count, so the label counts the text that is left and not what was
    // pasted.
    connect(MConcepto, &QPlainTextEdit::textChanged, this, [this] {
        LimitarTexto(MConcepto, EntradasSalidas::LargoConcepto);
        actualizarContador();
    });

    grilla->addWidget(new QLabel(QStringLiteral("Monto:"), AreaCliente()), 4, 0);
    FEMonto = new TTarvoFloatEdit(AreaCliente());
    FEMonto->setObjectName(QStringLiteral("FEMonto"));
    FEMonto->SetDigits(2);
    // A minimum of 0 keeps the sign out of the amount: m_tipo alone tells whether the money comes
    // in or goes out.
    FEMonto->SetMin(0);
    FEMonto->SetMax(999999999);
    FEMonto->setMaximumWidth(160);
    grilla->addWidget(FEMonto, 4, 1);

    grilla->addWidget(new QLabel(QStringLiteral("Recaudadora:"), AreaCliente()), 5, 0);
    DBLRecaudadora = new TDBTarvoLookupComboBox(AreaCliente());
    DBLRecaudadora->setObjectName(QStringLiteral("DBLRecaudadora"));
    DBLRecaudadora->setMinimumWidth(260);
    grilla->addWidget(DBLRecaudadora, 5, 1, 1, 2);
    LBorrar = new QLabel(QStringLiteral("<a href=\"#\"> Borrar </a>"), AreaCliente());
    LBorrar->setObjectName(QStringLiteral("LBorrar"));
    connect(LBorrar, &QLabel::linkActivated, this, [this] { DBLRecaudadora->SetKeyValue(QVariant()); });
    grilla->addWidget(LBorrar, 5, 3);
    grilla->setColumnStretch(1, 1);

    // Both parameters are filled in abrirRecaudadoras. An entity whose exclusivoConsorcios is null
    // counts as 0, so it is listed for the agency and not for the consortia.
    m_recaudadoras.SetSQL(QStringLiteral("SELECT idRecaudadora, Nombre FROM EntidadesRecaudadoras\n"
                                         "WHERE idEmpresa = :idEmpresa AND COALESCE(exclusivoConsorcios, 0) = :consorcios\n"
                                         "ORDER BY Nombre"));
    DBLRecaudadora->SetLista(&m_recaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
    actualizarContador();

    // Tab runs the fields as they stand, date, time, concept, amount and
    // entity, then the buttons; the editor opens on the concept, the date and
    // time being already today's.
    MConcepto->setFocus(Qt::OtherFocusReason);
}

Conexion &TFEntradaSalidaABM::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Call it before Inicializar: the entity list is filtered by this flag when it is opened, and
// changing the flag later does not reload the list.
void TFEntradaSalidaABM::SetModoConsorcios(bool consorcios)
{
    m_consorcios = consorcios;
    LBorrar->setVisible(!consorcios);
}

// Closes and reopens the list so that it follows the current company and cash book. The lookup is
// then given the list again, now with its rows.
void TFEntradaSalidaABM::abrirRecaudadoras()
{
    m_recaudadoras.Cerrar();
    m_recaudadoras.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    m_recaudadoras.SetParametro(QStringLiteral("consorcios"), m_consorcios ? 1 : 0);
    m_recaudadoras.Abrir(con());
    DBLRecaudadora->SetLista(&m_recaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
}

void TFEntradaSalidaABM::actualizarContador()
{
    // The 255 is written into the text, while the cut uses EntradasSalidas::LargoConcepto;
    // changing one means changing the other.
    LCaracteres->setText(QStringLiteral("Escribió %1 caracteres de 255 disponibles.")
                             .arg(MConcepto->toPlainText().size()));
}

// The order matters: the entity list must be open before a key is chosen in it, the stored row
// replaces the kind and entity given by the caller, and the proposal comes last so that it fills
// only a gap.
void TFEntradaSalidaABM::Inicializar(QChar modo, QChar tipo, int idRecaudadora, int idEntradaSalida)
{
    m_modo = modo.toUpper();
    // Any letter other than S, in either case, becomes an entry: 's' gives 'S', 'X' gives 'E'.
    m_tipo = tipo.toUpper() == QChar('S') ? QChar('S') : QChar('E');
    m_id = idEntradaSalida;
    abrirRecaudadoras();
    mostrarTipo();
    // No entity has to be a null QVariant, because proponerRecaudadora and Validar test isNull(),
    // and a QVariant holding -1 is not null.
    DBLRecaudadora->SetKeyValue(idRecaudadora == -1 ? QVariant() : QVariant(idRecaudadora));
    if (m_modo == QChar('M')) {
        CargarMovimiento();
    } else {
        DTPFecha->setDate(Reloj::Hoy());
        MEHora->setText(HoraActual());
    }
    proponerRecaudadora();
}

void TFEntradaSalidaABM::CargarMovimiento()
{
    // The company is part of the condition, so an id that belongs to another company is treated as
    // not found and raises the error below.
    QSqlQuery q = con().Ejecutar(QStringLiteral("SELECT Fecha, Hora, Concepto, Monto, idRecaudadora, Movimiento "
                                                "FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id "
                                                "AND idEmpresa = :idEmpresa"),
                                 {{"id", m_id}, {"idEmpresa", UsuarioActual.idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("¡No se pudieron encontrar los datos requeridos!"));
    // Keeps the first five columns raw and in SELECT order, before any conversion for the screen.
    // Grabar receives them as the original row, so a change in the order of the columns must be
    // matched there. For a new row the list stays empty.
    m_original.clear();
    for (int i = 0; i < 5; ++i)
        m_original << q.value(i);
    DTPFecha->setDate(LeerFecha(q.value(0)));
    // A row without a time shows a blank one, which Validar rejects, so a time must be typed
    // before such a row can be saved.
    MEHora->setText(q.value(1).isNull() ? QStringLiteral("  :  ") : q.value(1).toString());
    MConcepto->setPlainText(LeerTexto(q.value(2)));
    FEMonto->CargarImporte(LeerImporte(q.value(3)));
    DBLRecaudadora->SetKeyValue(q.value(4));
    m_tipo = q.value(5).toString() == QStringLiteral("S") ? QChar('S') : QChar('E');
    mostrarTipo();
}

void TFEntradaSalidaABM::mostrarTipo()
{
    rbEntrada->setChecked(m_tipo == QChar('E'));
    rbSalida->setChecked(m_tipo == QChar('S'));
}

// Call it after Inicializar, which sets the kind again and would undo this.
void TFEntradaSalidaABM::FijarSalida()
{
    m_tipo = QChar('S');
    mostrarTipo();
}

// Also goes after Inicializar, since the entity is looked up in the list opened there. With -1 the
// entity is left empty, and showEvent may then propose one for the consortium cash.
void TFEntradaSalidaABM::SetRetiroDeFondo(int idRecaudadora, const Importe &monto)
{
    FijarSalida();
    DBLRecaudadora->SetKeyValue(idRecaudadora == -1 ? QVariant() : QVariant(idRecaudadora));
    MConcepto->setPlainText(QStringLiteral("Retiro de Fondo"));
    FEMonto->CargarImporte(monto);
}

void TFEntradaSalidaABM::SetGastoFijo(const QString &concepto, int idGastoFijo, const Importe &monto)
{
    FijarSalida();
    MConcepto->setPlainText(concepto);
    FEMonto->CargarImporte(monto);
    // This link is not shown in the editor; it travels to the Movimiento on accepting. In other
    // uses it stays a null QVariant.
    m_idGastoFijo = idGastoFijo;
}

// Acts only when the key is null, so it can be called repeatedly without replacing an entity
// already chosen. With an empty list nothing is proposed, and Validar then reports the missing
// entity.
void TFEntradaSalidaABM::proponerRecaudadora()
{
    // The consortium cash needs an entity: the first one is proposed.
    if (m_consorcios && DBLRecaudadora->KeyValue().isNull() && m_recaudadoras.Abierto() && !m_recaudadoras.Vacio())
        DBLRecaudadora->SetKeyValue(m_recaudadoras.Valor(0, QStringLiteral("idRecaudadora")));
}

void TFEntradaSalidaABM::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // Proposes again because a setter called between Inicializar and the showing of the window may
    // have left the entity empty.
    proponerRecaudadora();
}

// Gathers every fault instead of stopping at the first, so that they are shown together. The
// amount is checked apart, by ValidarSalida in AAceptarExecute.
QStringList TFEntradaSalidaABM::Validar() const
{
    QStringList lineas;
    if (MConcepto->toPlainText().trimmed().isEmpty())
        lineas << QStringLiteral("- Falta indicar el concepto.");
    if (m_consorcios && DBLRecaudadora->KeyValue().isNull())
        lineas << QStringLiteral("- Falta indicar la recaudadora. Para agregar recaudadoras exclusivas de consorcios "
                                 "debe ingresar al menú Cuentas -> Entidades recaudadoras.");
    // The text must be a real time of day: "23:59" passes, "24:00" and "12:60" do not.
    if (!QTime::fromString(MEHora->text(), QStringLiteral("HH:mm")).isValid())
        lineas << QStringLiteral("- La hora indicada no es válida.");
    return lineas;
}

void TFEntradaSalidaABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!FEMonto->ValidarSalida())
        return;
    if (MostrarValidacion(Validar()))
        return;
    EntradasSalidas::Movimiento m;
    m.fecha = DTPFecha->date();
    m.hora = MEHora->text();
    m.movimiento = m_tipo;
    m.concepto = MConcepto->toPlainText();
    m.monto = FEMonto->GetImporte();
    m.idRecaudadora = DBLRecaudadora->KeyValue();
    m.idGastoFijoEmpresa = m_idGastoFijo;
    // A new row goes out with id 0 whatever m_id holds; a modified one goes with its own id. The
    // same value sets registroGuardado below, false for 0 and true for a stored row.
    const int id = m_modo == QChar('A') ? 0 : m_id;
    const bool salida = m_tipo == QChar('S');
    // The server gone is not a fault of the data typed: the step says it in
    // words, and the editor keeps what was typed for the next try.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo =
                 salida ? QStringLiteral("la salida no se guardó") : QStringLiteral("la entrada no se guardó"),
             .yaRegistrado = salida ? QStringLiteral("La salida ya había quedado registrada")
                                    : QStringLiteral("La entrada ya había quedado registrada"),
             .otroFallo = [this](const std::exception &e) {
                 // Another desk changed or deleted the movement: no fault of
                 // the data typed.
                 if (AvisarCambioDesdeOtroPuesto(e))
                     return;
                 MensajeAdvertencia(
                     QStringLiteral("No se pudo realizar la operación. Verifique que los datos sean correctos.\n\n")
                     + TextoDeError(e));
             },
             .registroGuardado = id > 0},
            [&](const EntradasSalidas::Movimiento &movimiento, int idEntradaSalida, const auto &original,
                GrabacionUnica &g) {
                // m_id takes the stored id only once Grabar has returned; if it throws, m_id keeps
                // its earlier value. The data to save come in as arguments, passed after this
                // function in the call, rather than being read from the fields here.
                m_id = EntradasSalidas::Grabar(con(), ContextoDeTrabajo::Actual(), movimiento, idEntradaSalida,
                                               original, g);
            },
            m, id, m_original))
        return;
    accept();
}
