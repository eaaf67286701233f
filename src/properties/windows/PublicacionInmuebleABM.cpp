/*
 * Asks for the portal and the link of one ad and stores nothing itself. AAceptarExecute checks
 * both through the same trimmed getters the caller reads afterwards, so what was checked is what
 * the caller gets.
 */
#include "properties/windows/PublicacionInmuebleABM.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QFormLayout>
#include <QLabel>

TFPublicacionInmuebleABM::TFPublicacionInmuebleABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPublicacionInmuebleABM"));
    Panel3->setText(QStringLiteral("Publicación del inmueble"));
    resize(560, 160);
    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(12, 10, 12, 10);
    EPortal = new TTarvoEdit(AreaCliente());
    EPortal->setObjectName(QStringLiteral("EPortal"));
    EPortal->setMaxLength(50);
    EPortal->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Portal Web:"), EPortal);
    ELink = new TTarvoEdit(AreaCliente());
    ELink->setObjectName(QStringLiteral("ELink"));
    ELink->setMaxLength(255);
    ELink->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Link:"), ELink);
}

void TFPublicacionInmuebleABM::Inicializar(const QString &modo)
{
    // Stored trimmed and in capitals: " a " is kept as "A".
    m_modo = modo.trimmed().toUpper();
}

QString TFPublicacionInmuebleABM::GetPortal() const
{
    return EPortal->text().trimmed();
}

QString TFPublicacionInmuebleABM::GetLink() const
{
    return ELink->text().trimmed();
}

void TFPublicacionInmuebleABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    Validacion v;
    // The faults are gathered and shown together, so the user can correct both fields in one go.
    // The address is checked only when there is one, which gives an empty link one message instead
    // of two.
    if (GetPortal().isEmpty())
        v.Agregar(QStringLiteral("- Debe indicar el nombre del Portal Web."));
    if (GetLink().isEmpty())
        v.Agregar(QStringLiteral("- Debe indicar el link a la publicación."));
    else if (!DireccionPermitida(GetLink(), EsquemasWeb).isValid())
        v.Agregar(QStringLiteral("- El link a la publicación debe ser una dirección web (http o https)."));
    if (!v.Comprobar())
        return;
    accept();
}
