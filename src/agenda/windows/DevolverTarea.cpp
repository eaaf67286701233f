/*
 * Two dialogs around a delegated task: one writes an answer to it, the other lists the answers
 * already given. Each is built empty and gets its delegation through Inicializar, which must run
 * before the dialog is of use, because the constructors read nothing from the database. The answer
 * dialog closes with OK only after the engine's write returned; a refusal or failure leaves it
 * open. The history dialog only reads, and shows either its grid or a "no records" label.
 */
#include "agenda/windows/DevolverTarea.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "agenda/engine/DerivacionesAgenda.h"
#include "agenda/windows/ApoyoAgenda.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TFDevolverTarea::TFDevolverTarea(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDevolverTarea"));
    setWindowTitle(QStringLiteral("Devolver tarea"));
    Panel3->setText(QStringLiteral("Devolver tarea"));
    resize(560, 380);
    auto *l = new QVBoxLayout(AreaCliente());
    auto *fila = new QHBoxLayout;
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFecha->setDate(Reloj::Hoy());
    fila->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()));
    fila->addWidget(DTPFecha);
    fila->addStretch();
    l->addLayout(fila);
    auto *paginas = new QTabWidget(AreaCliente());
    MRespuesta = new QPlainTextEdit(paginas);
    MRespuesta->setObjectName(QStringLiteral("MRespuesta"));
    paginas->addTab(MRespuesta, QStringLiteral("Respuesta"));
    l->addWidget(paginas);
}

// Stores the target and state that AAceptarExecute later writes, and sets the date back to today.
// Whether an answer is required is not set here: it stays false unless SetRespuestaObligatoria is
// called before OK.
void TFDevolverTarea::Inicializar(int idDerivacion, int idEstado)
{
    m_idDerivacion = idDerivacion;
    m_idEstado = idEstado;
    DTPFecha->setDate(Reloj::Hoy());
}

QStringList TFDevolverTarea::ValidarDatos() const
{
    QStringList r;
    // The text is trimmed for this test only, so an answer of blanks or line breaks counts as
    // empty; what is written later is the text as typed.
    if (m_obligatoria && MRespuesta->toPlainText().trimmed().isEmpty())
        r << QStringLiteral("- Debe indicar la respuesta de la tarea.");
    return r;
}

// Validation comes before the question, so nobody confirms an answer that would then be refused.
// Each early return leaves the dialog open with date and text untouched.
void TFDevolverTarea::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (MostrarValidacion(ValidarDatos()))
        return;
    if (!Preguntar(QStringLiteral("¿Confirma devolver la tarea?")))
        return;
    try {
        ResponderDerivacion(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), m_idDerivacion, m_idEstado,
                            DTPFecha->date(), MRespuesta->toPlainText());
    } catch (const std::exception &e) {
        // Returning here skips accept(), so a caller that sees OK can rely on the write having
        // gone through.
        MostrarErrorDeAgenda(e);
        return;
    }
    MostrarInformacion(QStringLiteral("La tarea fue devuelta correctamente."));
    accept();
}

TFDetallesDerivacionTarea::TFDetallesDerivacionTarea(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDetallesDerivacionTarea"));
    setWindowTitle(QStringLiteral("Historial de respuestas"));
    Panel3->setText(QStringLiteral("Historial de respuestas"));
    resize(760, 420);
    auto *l = new QVBoxLayout(AreaCliente());
    LEvento = new QLabel(AreaCliente());
    LEvento->setObjectName(QStringLiteral("LEvento"));
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Evento:"), AreaCliente()));
    fila->addWidget(LEvento, 1);
    l->addLayout(fila);
    PSinRegistros = new QLabel(QStringLiteral("No se encontraron registros"), AreaCliente());
    PSinRegistros->setAlignment(Qt::AlignCenter);
    l->addWidget(PSinRegistros);
    DBGHistorial = new TDBSortGrid(AreaCliente());
    DBGHistorial->setObjectName(QStringLiteral("DBGHistorial"));
    DBGHistorial->SetDataset(&qHistorial);
    DBGHistorial->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
        Columna("DescEstado", "Estado", FormatoColumna::Texto, 100),
        Columna("Usuario", "Usuario", FormatoColumna::Texto, 160),
        Columna("Respuesta", "Respuesta", FormatoColumna::Texto, 380),
    });
    l->addWidget(DBGHistorial, 1);
    // Only "Cerrar".
    MostrarSoloLectura(true);
}

// Fills the heading, opens the query for this delegation within the current agency, and then picks
// which of the two widgets shows.
void TFDetallesDerivacionTarea::Inicializar(int idDerivacion, const QString &descripcionEvento)
{
    LEvento->setText(descripcionEvento);
    try {
        AbrirConsultaAgenda(qHistorial, ConexionDeTrabajo(m_conexion),
                            ConsultaHistorialDerivacion(idDerivacion, ContextoDeTrabajo::Actual().idEmpresa));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el historial de respuestas"), e);
    }
    // Worked out after the try block so that a failed read also lands here: with the dataset not
    // open, Vacio() is not asked and the label takes the grid's place.
    const bool hay = qHistorial.Abierto() && !qHistorial.Vacio();
    DBGHistorial->setVisible(hay);
    PSinRegistros->setVisible(!hay);
}
