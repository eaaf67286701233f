/*
 * Edits one unit in memory: Inicializar fills the controls, the user changes them, and the caller
 * reads the getters once AAceptarExecute has accepted. The owner is the only part with state
 * outside the controls, an id and a name. The typed id, the search, the new person and the
 * modified person all end in mostrarPropietario, which keeps that state and the labels in step.
 * The coefficient as loaded is kept beside its edit, so that Coeficiente can compare the two.
 */
#include "consortia/windows/UnidadFuncionalABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/BusquedaPersonas.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "plataforma/Conexion.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TFUnidadFuncionalABM::TFUnidadFuncionalABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FUnidadFuncionalABM"));
    Panel3->setText(QStringLiteral("Nueva Unidad Funcional"));
    resize(560, 360);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *datos = new QGridLayout;
    raiz->addLayout(datos);
    datos->addWidget(new QLabel(QStringLiteral("Orden:"), this), 0, 0);
    SENumero = new QSpinBox(this);
    SENumero->setObjectName(QStringLiteral("SENumero"));
    SENumero->setRange(0, 999999999);
    datos->addWidget(SENumero, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Ubicación:"), this), 1, 0);
    EUbicacion = new QLineEdit(this);
    EUbicacion->setObjectName(QStringLiteral("EUbicacion"));
    EUbicacion->setMaxLength(50);
    datos->addWidget(EUbicacion, 1, 1, 1, 3);
    datos->addWidget(new QLabel(QStringLiteral("Coeficiente:"), this), 2, 0);
    FECoeficiente = new TTarvoFloatEdit(this);
    FECoeficiente->setObjectName(QStringLiteral("FECoeficiente"));
    FECoeficiente->SetMin(0);
    FECoeficiente->SetMax(999999999);
    datos->addWidget(FECoeficiente, 2, 1);
    datos->setColumnStretch(3, 1);

    auto *grupo = new QGroupBox(QStringLiteral("Propietario:"), this);
    raiz->addWidget(grupo);
    auto *g = new QGridLayout(grupo);
    g->addWidget(new QLabel(QStringLiteral("Seleccionar:"), grupo), 0, 0);
    EIdPropietario = new QLineEdit(grupo);
    EIdPropietario->setObjectName(QStringLiteral("EIdPropietario"));
    // The upper limit is the largest 32-bit int, so an accepted text converts with toInt without
    // overflow.
    EIdPropietario->setValidator(new QIntValidator(0, 2147483647, EIdPropietario));
    EIdPropietario->setMaximumWidth(100);
    g->addWidget(EIdPropietario, 0, 1);
    auto boton = [&](const QString &nombre, const QString &texto, const QString &ayuda) {
        auto *b = new QToolButton(grupo);
        b->setObjectName(nombre);
        b->setText(texto);
        b->setToolTip(ayuda);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    BBuscar = boton(QStringLiteral("BBuscar"), QStringLiteral("Buscar"), QStringLiteral("Buscar propietario (F4)"));
    BAgregarPersona = boton(QStringLiteral("BAgregarPersona"), QStringLiteral("+"), QStringLiteral("Agregar persona"));
    BModificarPersona =
        boton(QStringLiteral("BModificarPersona"), QStringLiteral("Modificar"), QStringLiteral("Modificar persona"));
    g->addWidget(BBuscar, 0, 2);
    g->addWidget(BAgregarPersona, 0, 3);
    g->addWidget(BModificarPersona, 0, 4);
    const QStringList titulos{QStringLiteral("Nombre:"), QStringLiteral("Dirección:"), QStringLiteral("Teléfonos:")};
    // The three arrays run in parallel and must keep the same order. They hold the addresses of
    // the member pointers, so the loop can assign the members themselves: i = 1 puts "Dirección:"
    // in grid row 2 and stores its label in LDireccion.
    QLabel **etiquetas[] = {&LNombre, &LDireccion, &LTelefonos};
    const char *nombres[] = {"LNombre", "LDireccion", "LTelefonos"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(titulos[i], grupo), i + 1, 0);
        *etiquetas[i] = new QLabel(LineaDePuntos(55), grupo);
        (*etiquetas[i])->setObjectName(QLatin1String(nombres[i]));
        g->addWidget(*etiquetas[i], i + 1, 1, 1, 4);
    }
    g->setColumnStretch(5, 1);
    raiz->addStretch(1);

    connect(BBuscar, &QToolButton::clicked, this, &TFUnidadFuncionalABM::ABuscarExecute);
    connect(BAgregarPersona, &QToolButton::clicked, this, &TFUnidadFuncionalABM::AAgregarPersonaExecute);
    connect(BModificarPersona, &QToolButton::clicked, this, &TFUnidadFuncionalABM::AModificarPersonaExecute);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
            &TFUnidadFuncionalABM::ABuscarExecute);
    // Qt can send this signal on Enter and again when the focus leaves, even with the text
    // unchanged. Comparing with the current owner avoids a second lookup: with owner 57 shown,
    // leaving "57" does nothing, while "60" calls SetPropietario(60).
    connect(EIdPropietario, &QLineEdit::editingFinished, this, [this] {
        const int id = EIdPropietario->text().trimmed().toInt();
        if (id != m_idPropietario)
            SetPropietario(id);
    });
}

// Only "M", trimmed and in any case, selects modification; other texts count as "A". The blank
// form resets the coefficient and the owner but does not touch the order number or the location,
// so a proposed number comes from SetNumero.
void TFUnidadFuncionalABM::Inicializar(const QString &modo, Dataset *unidades, int decimales)
{
    m_modo = modo.trimmed().toUpper() == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("A");
    // The decimals are held between 2 and 9: 0 becomes 2, 4 stays 4 and 12 becomes 9.
    FECoeficiente->SetDigits(qBound(2, decimales, 9));
    if (m_modo == QLatin1String("A") || !unidades || unidades->FilaActual() < 0) {
        Panel3->setText(QStringLiteral("Nueva Unidad Funcional"));
        FECoeficiente->CargarImporte(Importe());
        // With no stored value to preserve, Coeficiente returns just what the edit holds.
        m_coeficienteCargado.reset();
        mostrarPropietario(0, {}, {}, {});
        return;
    }
    Panel3->setText(QStringLiteral("Modificación de la Unidad Funcional"));
    SENumero->setValue(LeerEntero(*unidades, QStringLiteral("numero"), 0));
    EUbicacion->setText(LeerTexto(*unidades, QStringLiteral("ubicacion")));
    // The exact stored value is kept before the edit shows it with fewer decimals; Coeficiente
    // needs it to tell an untouched field from a changed one.
    m_coeficienteCargado = LeerImporte(*unidades, QStringLiteral("coeficiente"));
    FECoeficiente->CargarImporte(*m_coeficienteCargado);
    const int id = LeerEntero(*unidades, QStringLiteral("idPropietario"), 0);
    if (id > 0) {
        // This lookup opens no search window, unlike SetPropietario. If the person is not found,
        // the id is still kept with the name from the unit's row, so opening the dialog does not
        // drop the owner; only the address and telephones stay blank.
        const std::optional<TPersona> p =
            BuscarPersonaPorId(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), id, QStringLiteral("ALL"));
        if (p)
            mostrarPropietario(id, p->Nombre, p->Direccion, p->Telefonos);
        else
            mostrarPropietario(id, LeerTexto(*unidades, QStringLiteral("Propietario")), {}, {});
    } else {
        mostrarPropietario(0, {}, {}, {});
    }
}

void TFUnidadFuncionalABM::SetNumero(int n)
{
    SENumero->setValue(n);
}

int TFUnidadFuncionalABM::Orden() const
{
    return SENumero->value();
}

QString TFUnidadFuncionalABM::Ubicacion() const
{
    return EUbicacion->text().trimmed();
}

Importe TFUnidadFuncionalABM::Coeficiente() const
{
    // The edit shows the consortium's decimals, the unit keeps four: a
    // coefficient left as it was shown stays as it was stored (33,3333 shown
    // as 33,33 is not cut to 33,33 when only the owner changed).
    return m_coeficienteCargado ? FECoeficiente->ImporteConservando(*m_coeficienteCargado) : FECoeficiente->GetImporte();
}

// The one place that writes the owner's id and name, so they cannot drift from what is shown. An
// id of zero or less is stored as 0 and the other arguments are ignored: the name is emptied and
// the labels return to dotted lines. Setting the id text from code does not emit editingFinished,
// so no new lookup starts from here.
void TFUnidadFuncionalABM::mostrarPropietario(int id, const QString &nombre, const QString &direccion,
                                              const QString &telefonos)
{
    m_idPropietario = id > 0 ? id : 0;
    m_nombre = m_idPropietario ? nombre : QString();
    EIdPropietario->setText(m_idPropietario ? QString::number(m_idPropietario) : QString());
    LNombre->setText(m_idPropietario ? nombre : LineaDePuntos(55));
    LDireccion->setText(m_idPropietario ? direccion : LineaDePuntos(55));
    LTelefonos->setText(m_idPropietario ? telefonos : LineaDePuntos(55));
}

// Returns false on a cancelled search and leaves the present owner as it was.
bool TFUnidadFuncionalABM::buscarConVentana()
{
    const std::optional<TPersona> p = ElegirPersona(this, QStringLiteral("Buscar Persona"), m_conexion);
    if (!p)
        return false;
    mostrarPropietario(p->idPersona, p->Nombre, p->Direccion, p->Telefonos);
    return true;
}

void TFUnidadFuncionalABM::SetPropietario(int idPersona)
{
    if (idPersona <= 0) {
        mostrarPropietario(0, {}, {}, {});
        return;
    }
    // The person returned may not be the one asked for, because the user can pick another in the
    // search. The id is therefore taken from the result: typing 57 and choosing person 60 leaves
    // 60 as the owner.
    const std::optional<TPersona> p = BuscarOElegirPersona(this, idPersona, QStringLiteral("Buscar Persona"), m_conexion);
    if (p)
        mostrarPropietario(p->idPersona, p->Nombre, p->Direccion, p->Telefonos);
    else
        mostrarPropietario(0, {}, {}, {});
}

void TFUnidadFuncionalABM::ABuscarExecute()
{
    buscarConVentana();
}

void TFUnidadFuncionalABM::AAgregarPersonaExecute()
{
    // Any answer but yes leads to the search instead of the new person form, so an existing person
    // can be chosen rather than entered twice.
    if (MensajeConfirmacion(QStringLiteral("¿Se aseguró que la persona no esté ya cargada en su agenda?"))
        != ServicioMensajes::Si) {
        ABuscarExecute();
        return;
    }
    const auto nueva = EditarPersona(this, QStringLiteral("A"), -1, QStringLiteral("Propietario"), m_conexion);
    if (nueva && nueva->idPersona > 0)
        SetPropietario(nueva->idPersona);
}

void TFUnidadFuncionalABM::AModificarPersonaExecute()
{
    if (m_idPropietario <= 0) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún propietario."));
        return;
    }
    // The same id is looked up again after the edit, because the labels and m_nombre still hold
    // the old texts. A cancelled edit skips this and changes nothing.
    if (EditarPersona(this, QStringLiteral("M"), m_idPropietario, QStringLiteral("Propietario"), m_conexion))
        SetPropietario(m_idPropietario);
}

// The coefficient is checked first and alone; if it fails, the other checks do not run. The
// location and owner messages are then gathered and tested together, so both can be missing at
// once. A location made only of spaces counts as empty, since Ubicacion trims it. The dialog
// closes as accepted only when all of this passes.
void TFUnidadFuncionalABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!FECoeficiente->ValidarSalida())
        return;
    Validacion v;
    if (Ubicacion().isEmpty())
        v.Agregar(QStringLiteral("- Por favor indique la ubicación de la unidad."));
    if (m_idPropietario <= 0)
        v.Agregar(QStringLiteral("- Por favor indique el propietario de la unidad."));
    if (!v.Comprobar())
        return;
    accept();
}
