/*
 * Lets the user add one neighbourhood to a locality chosen by the caller. Inicializar with mode A
 * appends a row to qBarrios, fills in its locality and enables the accept action. The name edit is
 * bound to that row through Enlace, so accepting confirms the edit, reads the name back from the
 * row and saves it. The new id is kept in m_idBarrio before the dialog closes as accepted.
 * Inicializar must therefore run before the user can accept.
 */
#include "shell/windows/NuevoBarrio.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/Geografia.h"

#include <QFormLayout>
#include <QLabel>

const QString TFNuevoBarrio::MensajeFaltaNombre = QStringLiteral("Debe ingresar el nombre del nuevo barrio.");

TFNuevoBarrio::TFNuevoBarrio(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FNuevoBarrio"));
    resize(420, 170);

    qBarrios.setObjectName(QStringLiteral("qBarrios"));
    Geografia::PrepararBarrios(qBarrios);
    qLocalidad.setObjectName(QStringLiteral("qLocalidad"));
    qLocalidad.SetSQL(QStringLiteral("Select idLocalidad, Nombre From Localidades where idLocalidad = :idLocalidad"));

    Enlace = new EnlaceCampos(&qBarrios, this);
    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(12, 10, 12, 10);
    DBLLocalidad = new TDBTarvoLookupComboBox(AreaCliente());
    DBLLocalidad->setObjectName(QStringLiteral("DBLLocalidad"));
    // Display only: the locality comes from the caller through Inicializar, and the user cannot
    // change it here.
    DBLLocalidad->setEnabled(false);
    forma->addRow(QStringLiteral("Localidad:"), DBLLocalidad);
    dbeNombre = new TDBTarvoEdit(AreaCliente());
    dbeNombre->setObjectName(QStringLiteral("dbeNombre"));
    dbeNombre->SetPermiteNulo(false);
    dbeNombre->setMaxLength(50);
    forma->addRow(QStringLiteral("Barrio:"), dbeNombre);
    Enlace->Enlazar(dbeNombre, QStringLiteral("nombre"));
    AAceptar->setEnabled(false);
}

Conexion &TFNuevoBarrio::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFNuevoBarrio::Inicializar(const QString &modo, int idPadre)
{
    // Only a single letter counts as a mode: " a " becomes A, while an empty or longer text such
    // as "ALTA" becomes a null character, for which no row is prepared.
    const QString m = modo.trimmed().toUpper();
    Inicializar(m.size() == 1 ? m.at(0) : QChar(), idPadre);
}

void TFNuevoBarrio::Inicializar(QChar modo, int idLocalidad)
{
    m_modo = modo.toUpper();
    // Stays 0 until a save succeeds, so an id from an earlier use is not taken for a new one.
    m_idBarrio = 0;
    if (m_modo != QLatin1Char('A'))
        return;
    Panel3->setText(QStringLiteral("Nuevo Barrio"));
    // Closing first lets the dialog be initialised again. The row must be appended after opening
    // and before its locality is set.
    qBarrios.Cerrar();
    AsignarIdEmpresa(qBarrios);
    qBarrios.Abrir(ConexionDatos());
    qBarrios.Agregar();
    qBarrios.SetValor(QStringLiteral("idLocalidad"), idLocalidad);
    mostrarLocalidad(idLocalidad);
    AAceptar->setEnabled(true);
}

// The locality comes from the data module's list (where the editor that
// asked for the neighbourhood has it); a locality that list does not hold
// is read on its own.
void TFNuevoBarrio::mostrarLocalidad(int idLocalidad)
{
    if (DM && DM->qLocalidades.Abierto()) {
        DBLLocalidad->SetLista(&DM->qLocalidades, QStringLiteral("idLocalidad"), QStringLiteral("Nombre"));
        DBLLocalidad->SetKeyValue(idLocalidad);
        // An empty text means the list has no such locality; the query below then replaces it as
        // the source.
        if (!DBLLocalidad->Texto().isEmpty())
            return;
    }
    qLocalidad.Cerrar();
    qLocalidad.SetParametro(QStringLiteral("idLocalidad"), idLocalidad);
    qLocalidad.Abrir(ConexionDatos());
    DBLLocalidad->SetLista(&qLocalidad, QStringLiteral("idLocalidad"), QStringLiteral("Nombre"));
    DBLLocalidad->SetKeyValue(idLocalidad);
}

void TFNuevoBarrio::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Without mode A, an open dataset and a current row there is nothing to save.
    if (m_modo != QLatin1Char('A') || !qBarrios.Abierto() || qBarrios.FilaActual() < 0)
        return;
    if (!Enlace->ConfirmarTodo())
        return;
    // Trimming makes a name of only spaces count as missing; "  Centro " is saved as "Centro".
    const QString nombre = LeerTexto(qBarrios.Valor(QStringLiteral("nombre"))).trimmed();
    if (nombre.isEmpty()) {
        MensajeInformacion(MensajeFaltaNombre);
        return;
    }
    int id = 0;
    // The row stays as typed when the save fails, so the user can retry.
    // The save writes the name trimmed.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = NoSePudo(QStringLiteral("guardar el nuevo barrio")),
             .yaRegistrado = QStringLiteral("El barrio ya había quedado registrado"),
             .otroFallo =
                 [](const std::exception &e) { MostrarErrorInesperado(QStringLiteral("guardar el nuevo barrio"), e); }},
            [&](const FilasAGrabar &barrio, const QString &nombreDelBarrio, GrabacionUnica &g) {
                id = Geografia::GuardarBarrio(ConexionDatos(), ContextoDeTrabajo::Actual(), barrio.dataset,
                                              nombreDelBarrio, g);
            },
            FilasAGrabar{qBarrios, {QStringLiteral("idBarrio"), QStringLiteral("nombre")}}, nombre))
        return;
    // Reached only after a successful save; a failed one returns above with the dialog still open
    // and m_idBarrio unchanged.
    m_idBarrio = id;
    accept();
}
