/*
 * Adds one row under a given parent to a geography table through a small dialog, and gives editors
 * three functions that start such an addition. Inicializar must run first with mode "A" and the
 * parent's key; it enables "Aceptar", whose handler stores the trimmed name and closes the dialog.
 * IdNuevo stays 0 until a save succeeds. The functions at the end go through DM and turn its two
 * outputs into one key, 0 meaning nothing was added.
 */
#include "properties/windows/AltaGeografia.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/Geografia.h"

#include <QFormLayout>
#include <QLabel>

TFAltaGeografia::TFAltaGeografia(const DefinicionAltaGeografia &definicion, QWidget *parent)
    : TFDialogoBaseMDI(parent), m_def(definicion)
{
    Panel3->setText(m_def.titulo);
    resize(420, 170);
    qPadres.SetSQL(m_def.sqlPadres);

    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(12, 10, 12, 10);
    DBLPadre = new TDBTarvoLookupComboBox(AreaCliente());
    DBLPadre->setObjectName(QStringLiteral("DBLPadre"));
    DBLPadre->SetLista(&qPadres, m_def.campoPadre, QStringLiteral("Nombre"));
    DBLPadre->setEnabled(false);
    forma->addRow(m_def.etiquetaPadre, DBLPadre);
    MENombre = new TTarvoEdit(AreaCliente());
    MENombre->setObjectName(QStringLiteral("MENombre"));
    MENombre->SetPermiteNulo(false);
    MENombre->setMaxLength(50);
    forma->addRow(QStringLiteral("Nombre:"), MENombre);
    // Stays off until Inicializar gets mode "A", because before that there is no parent to store
    // the row under.
    AAceptar->setEnabled(false);
}

Conexion &TFAltaGeografia::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFAltaGeografia::Inicializar(const QString &modo, int idPadre)
{
    m_modo = modo.trimmed().toUpper();
    m_idPadre = idPadre;
    m_idNuevo = 0;
    if (m_modo != QLatin1String("A"))
        return;
    try {
        qPadres.Abrir(ConexionDatos());
    } catch (const std::exception &e) {
        // chopped(1) drops the colon of the label, so "País:" reads "abrir la lista de país". The
        // add can still go on, since the save takes m_idPadre and not the list's value.
        MostrarErrorInesperado(QStringLiteral("abrir la lista de ") + m_def.etiquetaPadre.chopped(1).toLower(), e);
    }
    DBLPadre->SetKeyValue(idPadre);
    MENombre->clear();
    AAceptar->setEnabled(true);
}

void TFAltaGeografia::AAceptarExecute()
{
    if (m_modo != QLatin1String("A"))
        return;
    const QString nombre = MENombre->text().trimmed();
    if (nombre.isEmpty()) {
        MensajeInformacion(m_def.faltaNombre);
        return;
    }
    m_idNuevo = 0;
    int id = 0;
    // On false the dialog stays open with m_idNuevo at 0 and the typed name in place. mid(6) drops
    // the first word of the title: "Nueva Provincia" leaves "provincia" for the message.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("no se agregó"),
             .yaRegistrado =
                 QStringLiteral("La %1 %2 ya había quedado registrada").arg(m_def.titulo.mid(6).toLower(), nombre)},
            [&](const auto &tabla, int idPadre, const QString &hijo, GrabacionUnica &grabacion) {
                id = Geografia::AgregarHijo(ConexionDatos(), ContextoDeTrabajo::Actual(), tabla, idPadre, hijo,
                                            grabacion);
            },
            m_def.tabla, m_idPadre, nombre))
        return;
    m_idNuevo = id;
    accept();
}

namespace {
// A null key becomes -1, where a plain toInt would give 0.
int padre(const QVariant &id)
{
    return id.isNull() ? -1 : id.toInt();
}
}

int AgregarProvinciaDe(const QVariant &idPais)
{
    if (!DM)
        return 0;
    bool agregado = false;
    int id = 0;
    DM->AgregarProvincia(padre(idPais), agregado, id);
    return agregado ? id : 0;
}

int AgregarLocalidadDe(const QVariant &idProvincia)
{
    // DM is tested first, so without it the user is not asked a question that leads nowhere.
    if (!DM || !Preguntar(QStringLiteral("¿ Se aseguró que la localidad no esté ya cargada ?")))
        return 0;
    bool agregado = false;
    int id = 0;
    DM->AgregarLocalidad(padre(idProvincia), agregado, id);
    return agregado ? id : 0;
}

int AgregarBarrioDe(const QVariant &idLocalidad)
{
    if (!DM || !Preguntar(QStringLiteral("¿ Se aseguró que el barrio no esté ya cargado ?")))
        return 0;
    bool agregado = false;
    int id = 0;
    DM->AgregarBarrio(padre(idLocalidad), agregado, id);
    return agregado ? id : 0;
}
