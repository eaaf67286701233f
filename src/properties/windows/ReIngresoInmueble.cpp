/*
 * Takes a property back into the available portfolio. Typing a code, pressing F4 and SetCodigo all
 * end in conBusqueda, which sets the property's id, its code and the description shown together.
 * AAceptarExecute looks the code up again if needed, asks for confirmation and saves through
 * GrabarConClave, with m_grabacion kept in the window between attempts. The window closes with OK
 * only after that save reports success.
 */
#include "properties/windows/ReIngresoInmueble.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/BuscarInmueble.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// ------------------------------------------------------------------ window

TFReIngresoInmueble::TFReIngresoInmueble(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FReIngresoInmueble"));
    Panel3->setText(QStringLiteral("Re ingreso de inmueble"));
    resize(620, 330);
    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(12, 10, 12, 10);
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFecha->setDate(Reloj::Hoy());
    forma->addRow(QStringLiteral("Fecha:"), DTPFecha);

    auto *fila = new QHBoxLayout;
    ECodigo = new TTarvoEdit(AreaCliente());
    ECodigo->setObjectName(QStringLiteral("ECodigo"));
    ECodigo->setMaxLength(6);
    ECodigo->SetPermiteNulo(false);
    ECodigo->setMaximumWidth(100);
    // textEdited comes from the user's typing and not from setText, so rewriting the text here
    // does not call this again. setText moves the cursor to the end, hence the saved position:
    // typing "b" between the letters of "AC" gives "ABC" with the cursor still after the B.
    connect(ECodigo, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = ECodigo->cursorPosition();
        ECodigo->setText(t.toUpper());
        ECodigo->setCursorPosition(cursor);
    });
    connect(ECodigo, &QLineEdit::editingFinished, this, &TFReIngresoInmueble::ECodigoExit);
    ABuscar = new QAction(QStringLiteral("(F4)"), this);
    ABuscar->setObjectName(QStringLiteral("ABuscar"));
    ABuscar->setShortcut(QKeySequence(Qt::Key_F4));
    addAction(ABuscar);
    BBuscar = new QToolButton(AreaCliente());
    BBuscar->setObjectName(QStringLiteral("BBuscar"));
    BBuscar->setDefaultAction(ABuscar);
    LDescripcion = new QLabel(AreaCliente());
    LDescripcion->setObjectName(QStringLiteral("LDescripcion"));
    LDescripcion->setWordWrap(true);
    fila->addWidget(ECodigo);
    fila->addWidget(BBuscar);
    fila->addWidget(LDescripcion, 1);
    forma->addRow(QStringLiteral("Inmueble:"), fila);
    CBEliminarOperaciones = new QCheckBox(QStringLiteral("Eliminar las operaciones actuales del inmueble"),
                                          AreaCliente());
    CBEliminarOperaciones->setObjectName(QStringLiteral("CBEliminarOperaciones"));
    forma->addRow(QString(), CBEliminarOperaciones);
    MObservaciones = new TTarvoMemo(AreaCliente());
    MObservaciones->setObjectName(QStringLiteral("MObservaciones"));
    forma->addRow(QStringLiteral("Observaciones:"), MObservaciones);
    connect(ABuscar, &QAction::triggered, this, &TFReIngresoInmueble::ABuscarExecute);
}

Conexion &TFReIngresoInmueble::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Forgets the property found together with what the window shows of it, so no id stays behind
// without its code. The date, the remarks and the delete choice are kept.
void TFReIngresoInmueble::limpiar()
{
    m_idInmueble = 0;
    m_codigoHallado.clear();
    ECodigo->clear();
    LDescripcion->clear();
}

// Runs one search, in the way `usar` chooses, and takes over its result. When `usar` returns false
// nothing is touched, so each caller decides what becomes of the earlier property: cancelling F4
// keeps it, while a typed code that finds nothing clears it.
template <class F> bool TFReIngresoInmueble::conBusqueda(F &&usar)
{
    TFBuscarInmueble buscar(this);
    buscar.SetConexion(&conexion());
    buscar.AplicarFiltroPorDefecto();
    buscar.SetOperacion(-1);
    buscar.SetEstado(-1);
    buscar.IncluirArchivados(true);
    if (!usar(buscar))
        return false;
    const TInmueble &i = buscar.Inmueble;
    m_idInmueble = i.idInmueble;
    m_codigoHallado = i.Codigo.trimmed();
    ECodigo->setText(m_codigoHallado);
    LDescripcion->setText(i.GetDireccionCompleta());
    return true;
}

void TFReIngresoInmueble::ABuscarExecute()
{
    // F4 belongs to the window and works even when the code field is disabled; a property that
    // cannot be typed over must not be replaced by a search either.
    if (!ECodigo->isEnabled())
        return;
    try {
        conBusqueda([](TFBuscarInmueble &b) { return Modal::Ejecutar(b) == QDialog::Accepted; });
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("buscar el inmueble"), e);
    }
}

// setText sends neither of the signals the code field is connected to, so the capitals and the
// lookup are done here by hand.
void TFReIngresoInmueble::SetCodigo(const QString &codigo)
{
    ECodigo->setText(codigo.trimmed().toUpper());
    ECodigoExit();
}

void TFReIngresoInmueble::ECodigoExit()
{
    const QString codigo = ECodigo->text().trimmed().toUpper();
    if (codigo.isEmpty()) {
        limpiar();
        return;
    }
    // The code on screen is the one already found. Without this test every exit from the field,
    // and the call made on OK, would search again and could open the search window once more.
    if (m_idInmueble > 0 && codigo == m_codigoHallado)
        return;
    try {
        const bool hallado = conBusqueda([&codigo](TFBuscarInmueble &b) {
            // The search window opens only when the code alone does not find the property.
            // Accepting another property there replaces the typed code with that property's own.
            return b.BuscarPorCodigo(codigo, -1, QStringLiteral("X")) || Modal::Ejecutar(b) == QDialog::Accepted;
        });
        if (!hallado)
            limpiar();
    } catch (const std::exception &e) {
        // An earlier property's id must not remain beside a new code that could not be looked up.
        limpiar();
        MostrarErrorInesperado(QStringLiteral("buscar el inmueble"), e);
    }
}

void TFReIngresoInmueble::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (ECodigo->text().trimmed().isEmpty()) {
        MensajeInformacion(QStringLiteral("Debe indicar el inmueble a Re ingresar."));
        return;
    }
    // OK can arrive with a code that was not looked up yet, so the lookup is repeated to make the
    // id match the text. If nothing is found the id is 0 and the window stays open.
    ECodigoExit();
    if (m_idInmueble <= 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿Realmente desea RE INGRESAR el inmueble a su cartera de inmuebles "
                                           "disponibles?"))
        != ServicioMensajes::Si)
        return;
    // The re-entry is dated at midnight of the chosen day; the time of day is not recorded.
    const QDateTime fecha(DTPFecha->date(), QTime(0, 0));
    const QString obs = MObservaciones->toPlainText().trimmed();
    const bool eliminarOperaciones = CBEliminarOperaciones->isChecked();
    // The id, date, remarks and delete choice go in as arguments and come back to the saving
    // function as its parameters, so it saves the values GrabarConClave was given and does not
    // read the controls again. On false the window stays open with everything typed, ready for
    // another try with the same m_grabacion.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el inmueble no se re ingresó"),
                         .yaRegistrado = QStringLiteral("El re ingreso ya había quedado registrado"),
                         .otroFallo = [this](const std::exception &e) {
                             // A re-entry the rules refuse, in its own words.
                             if (const auto *rechazo = dynamic_cast<const ErrorReingreso *>(&e))
                                 MensajeAdvertencia(rechazo->Mensaje());
                             else
                                 MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n")
                                                    + TextoDeError(e));
                         }},
                        [&](int idInmueble, const QDateTime &f, const QString &o, bool eliminar,
                            GrabacionUnica &grabacion) {
                            ReingresarInmueble(conexion(), ContextoDeTrabajo::Actual(), idInmueble, f, o, eliminar,
                                               grabacion);
                        },
                        m_idInmueble, fecha, obs, eliminarOperaciones))
        return;
    accept();
}
