/*
 * Edits one attribute value, which the descendant owns and hands over through Valor(). Choosing an
 * attribute goes through ElegirDefinicion, which puts its definition into the value, and
 * MostrarValor, which refreshes the controls from the value. AAceptarExecute goes the other way,
 * from the controls to the value, and only once the page's check has passed. m_modo steers both
 * the choice and the display: "A" lets the user choose or create a definition, "M" keeps the
 * loaded one.
 */
#include "shell/kit/DialogoAtributoDinamico.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "plataforma/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ClassAtributoDinamicoDeInmueble.h"
#include "shell/kit/MensajesShell.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TFDialogoAtributoDinamico::TFDialogoAtributoDinamico(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    resize(460, 300);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Atributo:"), AreaCliente()));
    DBLAtributo = new TDBTarvoLookupComboBox(AreaCliente());
    DBLAtributo->setObjectName(QStringLiteral("DBLAtributo"));
    DBLAtributo->SetLista(&qAtributos, QStringLiteral("idAtributoDinamico"), QStringLiteral("descAtributo"));
    DBLAtributo->SetPermiteNulo(false);
    fila->addWidget(DBLAtributo, 1);
    BNuevoAtributo = new QToolButton(AreaCliente());
    BNuevoAtributo->setObjectName(QStringLiteral("BNuevoAtributo"));
    BNuevoAtributo->setText(QStringLiteral("+"));
    BNuevoAtributo->setToolTip(QStringLiteral("Nuevo atributo"));
    fila->addWidget(BNuevoAtributo);
    raiz->addLayout(fila);

    PCValores = new TEditorValorAtributo(AreaCliente());
    raiz->addWidget(PCValores, 1);

    auto *desc = new QFormLayout;
    EDescValor = new TTarvoEdit(AreaCliente());
    EDescValor->setObjectName(QStringLiteral("EDescValor"));
    EDescValor->setMaxLength(50);
    desc->addRow(QStringLiteral("Desc.:"), EDescValor);
    raiz->addLayout(desc);

    connect(DBLAtributo, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this](const QVariant &id) { ElegirDefinicion(id); });
    connect(BNuevoAtributo, &QToolButton::clicked, this, &TFDialogoAtributoDinamico::ANuevoAtributoExecute);
}

Conexion &TFDialogoAtributoDinamico::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFDialogoAtributoDinamico::AbrirAtributos()
{
    qAtributos.Abrir(ConexionDatos());
}

void TFDialogoAtributoDinamico::IniciarAlta(const QString &titulo, const QVariant &definicion)
{
    // Set before ElegirDefinicion, because MostrarValor reads it: in "A" the yes/no buttons are
    // not loaded from the value, so the "Si" checked here survives the display.
    m_modo = QStringLiteral("A");
    Panel3->setText(titulo);
    PCValores->RBSi->setChecked(true);
    ElegirDefinicion(definicion);
}

void TFDialogoAtributoDinamico::IniciarModificacion(const QString &titulo)
{
    m_modo = QStringLiteral("M");
    Panel3->setText(titulo);
    DBLAtributo->setEnabled(false);
    BNuevoAtributo->setEnabled(false);
    MostrarValor();
}

// The kind comes from the definition held by the value, not from the list, so it is right only
// after ElegirDefinicion or a load by the descendant.
int TFDialogoAtributoDinamico::Tipo()
{
    return Valor().GetAtributoDinamico().GetTipoDeAtributo().GetIdTipoAtributo();
}

// A Null id or a failed read puts an empty definition in place, so the value never keeps the
// previous attribute's definition while the list shows something else. The display is refreshed in
// each case.
void TFDialogoAtributoDinamico::ElegirDefinicion(const QVariant &id)
{
    if (id.isNull()) {
        Valor().SetAtributoDinamico(TAtributoDinamico());
    } else {
        try {
            Valor().SetAtributoDinamico(TAtributoDinamico(id.toInt(), &ConexionDatos()));
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el atributo"), e);
            Valor().SetAtributoDinamico(TAtributoDinamico());
        }
    }
    MostrarValor();
}

void TFDialogoAtributoDinamico::MostrarValor()
{
    const int id = Valor().GetAtributoDinamico().GetIdAtributoDinamico();
    // Only ids from 1 up count as a chosen attribute: 7 selects its row, 0 leaves the list without
    // a choice.
    DBLAtributo->SetKeyValue(id > 0 ? QVariant(id) : QVariant());
    // Reloads the controls from the value; what was typed but not yet stored by AAceptarExecute is
    // replaced.
    PCValores->Mostrar(Valor(), m_modo == QLatin1String("M"));
    EDescValor->setText(Valor().GetDescValor());
}

void TFDialogoAtributoDinamico::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Read once, so that the check and the store work on the same kind. When the check refuses,
    // the dialog stays open and the value is untouched.
    const int t = Tipo();
    if (!PCValores->Confirmar(t))
        return;
    PCValores->Guardar(t, Valor());
    Valor().SetDescValor(EDescValor->text().trimmed());
    accept();
}

void TFDialogoAtributoDinamico::ANuevoAtributoExecute()
{
    // The slot is public and may be called without the button, so it checks the button's state
    // itself. isHidden() tells an explicit hide from a dialog that is merely not on screen yet.
    if (m_modo == QLatin1String("M") || !BNuevoAtributo->isEnabled() || BNuevoAtributo->isHidden())
        return;
    std::unique_ptr<QDialog> nuevo(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFNuevoAtributoDinamico), this));
    // Null both when no dialog was created and when the one created lacks this interface; either
    // way nothing is shown.
    auto *definicion = dynamic_cast<ITFNuevoAtributoDinamico *>(nuevo.get());
    if (!definicion || Modal::Ejecutar(*nuevo) != QDialog::Accepted)
        return;
    const int id = definicion->GetIdAtributo();
    try {
        // The list is read again before choosing, so that the new row is there to be selected. If
        // that fails, the attribute chosen before stays.
        AbrirAtributos();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los atributos"), e);
        return;
    }
    ElegirDefinicion(id);
}
