/*
 * Lets the user choose, add or modify the person who will be guarantor, with a remark of limited
 * length. The choice is held twice, as an id in the hidden MECodigo and as a full person in
 * Garante, and mostrar and limpiar keep the two in step. Adding and modifying leave the id in
 * MECodigo, blank Garante and call MECodigoExit, which reads the person again and shows it. The
 * window accepts only when both hold a person.
 */
#include "rentals/windows/GaranteABM.h"

#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// The button takes its text, tooltip and enabled state from the action, so later changes to the
// action show on it too.
QToolButton *botonDeAccion(QWidget *padre, QAction *accion)
{
    auto *b = new QToolButton(padre);
    b->setDefaultAction(accion);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
}

TFGaranteABM::TFGaranteABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGaranteABM"));
    Panel3->setText(QStringLiteral("Garante"));
    resize(560, 330);

    ABuscar = new QAction(QStringLiteral("Buscar"), this);
    ABuscar->setObjectName(QStringLiteral("ABuscar"));
    ABuscar->setShortcut(QKeySequence(Qt::Key_F4));
    AAgregarPersona = new QAction(QStringLiteral("Agregar"), this);
    AAgregarPersona->setObjectName(QStringLiteral("AAgregarPersona"));
    AAgregarPersona->setToolTip(QStringLiteral("Agrega una nueva persona en su agenda"));
    AModificarPersona = new QAction(QStringLiteral("Modificar"), this);
    AModificarPersona->setObjectName(QStringLiteral("AModificarPersona"));
    AModificarPersona->setToolTip(QStringLiteral("Modifica los datos de la persona seleccionada"));
    addAction(ABuscar);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *botones = new QHBoxLayout;
    MECodigo = new QLineEdit(AreaCliente());
    MECodigo->setObjectName(QStringLiteral("MECodigo"));
    // Nine digits at most keep the code within an int, so the toInt calls on it cannot overflow.
    MECodigo->setValidator(new QIntValidator(0, 999999999, MECodigo));
    // Never shown by this code, yet still in use: it carries the selected id between the methods.
    MECodigo->setVisible(false);
    botones->addWidget(MECodigo);
    TBBuscar = botonDeAccion(AreaCliente(), ABuscar);
    TBBuscar->setObjectName(QStringLiteral("TBBuscar"));
    botones->addWidget(TBBuscar);
    botones->addWidget(botonDeAccion(AreaCliente(), AAgregarPersona));
    botones->addWidget(botonDeAccion(AreaCliente(), AModificarPersona));
    botones->addStretch(1);
    raiz->addLayout(botones);

    auto *datos = new QGridLayout;
    int fila = 0;
    // The label is taken by reference to the pointer, so each call fills in the member itself. The
    // row counter advances with each call, from "Nombre:" in row 0 to "Otros Tels:" in row 3.
    auto etiqueta = [&](const QString &titulo, QLabel *&destino, const char *nombre) {
        datos->addWidget(new QLabel(titulo, AreaCliente()), fila, 0);
        destino = new QLabel(LineaDePuntos(55), AreaCliente());
        destino->setObjectName(QLatin1String(nombre));
        datos->addWidget(destino, fila++, 1);
    };
    etiqueta(QStringLiteral("Nombre:"), LNombre, "LNombre");
    etiqueta(QStringLiteral("Dirección:"), LDireccion, "LDireccion");
    etiqueta(QStringLiteral("Celular:"), LCelular, "LCelular");
    etiqueta(QStringLiteral("Otros Tels:"), LTelefonos, "LTelefonos");
    datos->setColumnStretch(1, 1);
    raiz->addLayout(datos);
    raiz->addWidget(new QLabel(QStringLiteral("Observación:"), AreaCliente()));
    MMObs = new TTarvoMemo(AreaCliente());
    MMObs->setObjectName(QStringLiteral("MMObs"));
    raiz->addWidget(MMObs, 1);
    // Limits the remark to 100 characters, pasted text included. Replacing the text fires
    // textChanged again, but a remark of 130 characters has by then become 100, the test fails and
    // it stops there.
    connect(MMObs, &QPlainTextEdit::textChanged, this, [this] {
        if (MMObs->toPlainText().size() > 100)
            MMObs->setPlainText(MMObs->toPlainText().left(100));
    });

    connect(ABuscar, &QAction::triggered, this, &TFGaranteABM::ABuscarExecute);
    connect(AAgregarPersona, &QAction::triggered, this, &TFGaranteABM::AAgregarPersonaExecute);
    connect(AModificarPersona, &QAction::triggered, this, &TFGaranteABM::AModificarPersonaExecute);
    connect(MECodigo, &QLineEdit::editingFinished, this, &TFGaranteABM::MECodigoExit);
}

void TFGaranteABM::Inicializar(const QString &modo, int, int)
{
    // Any mode but "A" leaves the window as it was built. The two numbers are not used.
    if (modo.trimmed().toUpper() != QLatin1String("A"))
        return;
    Panel3->setText(QStringLiteral("Nuevo Garante"));
    limpiar();
    // Cleared here and not in limpiar, which also runs after a failed look-up, when the remark
    // already written should stay.
    MMObs->clear();
    // A new guarantor is first looked for: the window opens on "Buscar"
    // (Enter or Space runs it), not on the remark.
    TBBuscar->setFocus(Qt::OtherFocusReason);
}

// Keeps a copy of the person, so the caller's object may go away afterwards. Setting the code from
// here does not emit editingFinished and so starts no new look-up.
void TFGaranteABM::mostrar(const TPersona &persona)
{
    Garante.CopiarDe(persona);
    MECodigo->setText(QString::number(persona.idPersona));
    LNombre->setText(persona.Nombre);
    LDireccion->setText(persona.Direccion);
    LCelular->setText(persona.celular);
    LTelefonos->setText(persona.Telefonos);
}

// The blank person is built on the current connection and company, so the connection has to be set
// before this runs.
void TFGaranteABM::limpiar()
{
    Garante = TPersona(m_conexion, EmpresaDeTrabajo());
    MECodigo->clear();
    for (QLabel *l : {LNombre, LDireccion, LCelular, LTelefonos})
        l->setText(LineaDePuntos(55));
}

void TFGaranteABM::ABuscarExecute()
{
    const std::optional<TPersona> persona =
        ElegirPersona(this, QStringLiteral("Buscar Garante"), m_conexion, TiposPersona.Todos);
    // Cancelling the search keeps the guarantor already shown.
    if (persona && persona->idPersona > 0)
        mostrar(*persona);
}

void TFGaranteABM::MECodigoExit()
{
    const QString codigo = MECodigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    // A code that matches the person already loaded is not read again. A caller that needs a fresh
    // read must blank Garante first.
    if (Garante.idPersona > 0 && QString::number(Garante.idPersona) == codigo)
        return;
    const std::optional<TPersona> persona =
        BuscarOElegirPersona(this, codigo.toInt(), QStringLiteral("Buscar Garante"), m_conexion, TiposPersona.Todos);
    if (persona && persona->idPersona > 0)
        mostrar(*persona);
    else
        limpiar();
}

void TFGaranteABM::AAgregarPersonaExecute()
{
    // Any answer other than yes opens the search instead, to help avoid entering the same person
    // twice.
    if (MensajeConfirmacion(QStringLiteral("¿Se aseguró que la persona no esté ya cargada en su agenda?"))
        != ServicioMensajes::Si) {
        ABuscarExecute();
        return;
    }
    const auto nueva = EditarPersona(this, QStringLiteral("A"), -1, QStringLiteral("Garante"), m_conexion);
    if (!nueva || nueva->idPersona <= 0)
        return;
    // The new id goes in first because MECodigoExit works from the field, and from there the
    // person follows the same path as a typed code.
    MECodigo->setText(QString::number(nueva->idPersona));
    Garante = TPersona(m_conexion, EmpresaDeTrabajo());
    MECodigoExit();
}

void TFGaranteABM::AModificarPersonaExecute()
{
    if (MECodigo->text().trimmed().isEmpty()) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún garante."));
        return;
    }
    if (!EditarPersona(this, QStringLiteral("M"), MECodigo->text().toInt(), QStringLiteral("Garante"), m_conexion))
        return;
    // The id does not change when a person is modified. With 57 in both MECodigo and Garante,
    // MECodigoExit would return early and the labels would keep the old data.
    Garante = TPersona(m_conexion, EmpresaDeTrabajo());
    MECodigoExit();
}

void TFGaranteABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Both halves of the selection are required; if either is missing the user is told and the
    // window stays open. The remark may be empty.
    if (MECodigo->text().trimmed().isEmpty() || Garante.idPersona <= 0) {
        MensajeInformacion(QStringLiteral("Debe indicar la persona que hará de garante."));
        return;
    }
    accept();
}
