/*
 * Lets the user define an attribute by a description and a type, and stores it as soon as the
 * dialog is accepted. The constructor lays out both inputs and binds the type list to a query that
 * FormCreate opens later. On accept, the trimmed description and the chosen key go through
 * GrabarConClave together with m_grabacion, and the dialog closes only if that call succeeds, with
 * the new id in m_idAtributo.
 */
#include "properties/windows/NuevoAtributoDinamico.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/CatalogosGenerales.h"

#include <QFormLayout>
#include <QLabel>

TFNuevoAtributoDinamico::TFNuevoAtributoDinamico(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FNuevoAtributoDinamico"));
    Panel3->setText(QStringLiteral("Nuevo Atributo Dinámico"));
    resize(420, 170);
    qTiposDeAtributo.SetSQL(QStringLiteral("Select idTipoAtributo, descTipoAtributo from TiposDeAtributo"
                                           " where idTipoAtributo <= 6 order by idTipoAtributo"));
    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(12, 10, 12, 10);
    EDescripcion = new TTarvoEdit(AreaCliente());
    EDescripcion->setObjectName(QStringLiteral("EDescripcion"));
    EDescripcion->setMaxLength(50);
    EDescripcion->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Descripción :"), EDescripcion);
    DBLTipo = new TDBTarvoLookupComboBox(AreaCliente());
    DBLTipo->setObjectName(QStringLiteral("DBLTipo"));
    DBLTipo->SetLista(&qTiposDeAtributo, QStringLiteral("idTipoAtributo"), QStringLiteral("descTipoAtributo"));
    DBLTipo->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Tipo :"), DBLTipo);
}

void TFNuevoAtributoDinamico::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    try {
        qTiposDeAtributo.Abrir(ConexionDeTrabajo(m_conexion));
        // The key is chosen only once the list is open. If opening throws, this line is skipped
        // and the error is reported instead.
        DBLTipo->SetKeyValue(1);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los tipos de atributo"), e);
    }
}

void TFNuevoAtributoDinamico::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    const QString descripcion = EDescripcion->text().trimmed();
    // The text was trimmed first, so a description made only of spaces is refused like an empty
    // one.
    if (descripcion.isEmpty()) {
        MensajeInformacion(QStringLiteral("Debe ingresar la descripción al nuevo atributo."));
        return;
    }
    if (DBLTipo->KeyValue().isNull()) {
        MensajeInformacion(QStringLiteral("Debe indicar el tipo del nuevo atributo."));
        return;
    }
    const int idTipo = DBLTipo->KeyValue().toInt();
    // The lambda receives the description and type as parameters instead of capturing them, so
    // what it stores is what GrabarConClave passes on from the last two arguments. A false result
    // leaves the dialog open with the input in place, and m_grabacion, being a member, survives
    // until the next attempt.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = NoSePudo(QStringLiteral("guardar el nuevo atributo")),
                         .yaRegistrado = QStringLiteral("El atributo ya había quedado registrado"),
                         .otroFallo =
                             [](const std::exception &e) {
                                 MostrarErrorInesperado(QStringLiteral("guardar el nuevo atributo"), e);
                             }},
                        [&](const auto &texto, int tipo, GrabacionUnica &grabacion) {
                            m_idAtributo = CatalogosGenerales::AgregarAtributoDinamico(
                                ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), ModulosSistema.Inmuebles,
                                texto, tipo, grabacion);
                        },
                        descripcion, idTipo))
        return;
    accept();
}
