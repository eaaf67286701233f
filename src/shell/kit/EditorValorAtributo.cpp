/*
 * Shows, checks and reads back one attribute value on a stack with a page per kind. The order in
 * which the constructor adds the pages matters: kinds 1 to 6 sit at indexes 0 to 5, and the notice
 * label at index 6. Mostrar loads the controls and picks the page, Confirmar checks them, and
 * Guardar copies them into the value. The caller passes the kind to the last two and calls Guardar
 * only after Confirmar has answered true.
 */
#include "shell/kit/EditorValorAtributo.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ClassAtributoDinamicoDeInmueble.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <cmath>

namespace EditorValorAtributoInterno {

// The field has no parent yet; adding it to a page's form gives it one, and with it an owner. Both
// limits fit in a 32-bit int, which enteroDe needs for its conversion.
TTarvoFloatEdit *crearNumero(const QString &nombre, int decimales)
{
    auto *e = new TTarvoFloatEdit;
    e->setObjectName(nombre);
    e->SetDigits(decimales);
    e->SetMin(-99999999);
    e->SetMax(999999999);
    return e;
}

// A page of one kind of value: a frame titled with the kind, its controls in a form.
QFormLayout *crearPagina(QStackedWidget *pila, const QString &titulo)
{
    auto *grupo = new QGroupBox(titulo, pila);
    auto *forma = new QFormLayout(grupo);
    pila->addWidget(grupo);
    return forma;
}

int enteroDe(const TTarvoFloatEdit *e)
{
    // Rounds instead of truncating, so a whole number held as 2.9999999 gives 3 and not 2.
    return int(std::llround(e->GetValue()));
}

} // namespace EditorValorAtributoInterno

TEditorValorAtributo::TEditorValorAtributo(QWidget *parent) : QStackedWidget(parent)
{
    using namespace EditorValorAtributoInterno;
    setObjectName(QStringLiteral("PCValores"));
    ETexto = new TTarvoEdit;
    ETexto->setObjectName(QStringLiteral("ETexto"));
    ETexto->setMaxLength(50);
    ETexto->SetPermiteNulo(false);
    crearPagina(this, QStringLiteral("Valor Texto"))->addRow(QStringLiteral("Valor :"), ETexto);

    ENumero = crearNumero(QStringLiteral("ENumero"), 0);
    crearPagina(this, QStringLiteral("Valor Numérico"))->addRow(QStringLiteral("Valor :"), ENumero);

    EImporte = crearNumero(QStringLiteral("EImporte"), 2);
    crearPagina(this, QStringLiteral("Valor Importe"))->addRow(QStringLiteral("Valor :"), EImporte);

    RBSi = new QRadioButton(QStringLiteral("Si"));
    RBSi->setObjectName(QStringLiteral("RBSi"));
    RBNo = new QRadioButton(QStringLiteral("No"));
    RBNo->setObjectName(QStringLiteral("RBNo"));
    RBSi->setChecked(true);
    {
        // Sharing one group box makes the two buttons exclusive: checking one clears the other.
        QFormLayout *forma = crearPagina(this, QStringLiteral("Valor Si - No"));
        forma->addRow(RBSi);
        forma->addRow(RBNo);
    }

    ENumeroDesde = crearNumero(QStringLiteral("ENumeroDesde"), 0);
    ENumeroHasta = crearNumero(QStringLiteral("ENumeroHasta"), 0);
    {
        QFormLayout *forma = crearPagina(this, QStringLiteral("Valor Rango Numérico"));
        forma->addRow(QStringLiteral("Desde :"), ENumeroDesde);
        forma->addRow(QStringLiteral("Hasta :"), ENumeroHasta);
    }
    EImporteDesde = crearNumero(QStringLiteral("EImporteDesde"), 2);
    EImporteHasta = crearNumero(QStringLiteral("EImporteHasta"), 2);
    {
        QFormLayout *forma = crearPagina(this, QStringLiteral("Valor Rango Importes"));
        forma->addRow(QStringLiteral("Desde :"), EImporteDesde);
        forma->addRow(QStringLiteral("Hasta :"), EImporteHasta);
    }
    m_aviso = new QLabel(QStringLiteral("Tipo no soportado."), this);
    m_aviso->setObjectName(QStringLiteral("LTipoNoSoportado"));
    m_aviso->setAlignment(Qt::AlignCenter);
    m_aviso->setWordWrap(true);
    // Must stay the last page added, since Mostrar reaches it by index 6.
    addWidget(m_aviso);
}

void TEditorValorAtributo::Mostrar(const TValorAtributoDinamico &v, bool conSiNo)
{
    const int t = v.GetAtributoDinamico().GetTipoDeAtributo().GetIdTipoAtributo();
    // MostrarAviso writes on this same label, so its text is put back before the page can be shown
    // for an unknown kind.
    m_aviso->setText(QStringLiteral("Tipo no soportado."));
    // Kind 5 opens index 4, the numeric range; kind 0 or 9 opens index 6, the notice.
    setCurrentIndex(t >= 1 && t <= 6 ? t - 1 : 6);
    // The fields of the other pages are loaded too, so that none keeps what an earlier value left
    // there.
    ETexto->setText(v.GetValorTexto());
    ENumero->CargarValor(v.GetValorNumerico());
    EImporte->CargarImporte(v.GetValorImporte());
    if (conSiNo) {
        RBSi->setChecked(v.GetValorBoolean());
        RBNo->setChecked(!v.GetValorBoolean());
    }
    ENumeroDesde->CargarValor(v.GetValorNumericoRangoDesde());
    ENumeroHasta->CargarValor(v.GetValorNumericoRangoHasta());
    EImporteDesde->CargarImporte(v.GetValorImporteRangoDesde());
    EImporteHasta->CargarImporte(v.GetValorImporteRangoHasta());
}

bool TEditorValorAtributo::Confirmar(int t)
{
    // The stack hides all pages but the current one, so only its fields are checked and a bad
    // number left on another page cannot block. Asking relative to the window also works before
    // the window is on screen. The first refusal ends the check.
    for (TTarvoFloatEdit *e : {ENumero, EImporte, ENumeroDesde, ENumeroHasta, EImporteDesde, EImporteHasta})
        if (e->isVisibleTo(window()) && !e->ValidarSalida())
            return false;
    // Kind 1 needs a text that is more than blanks: "  " is refused. Kinds 2 to 6 pass, as their
    // numbers were checked above; a kind such as 0 is refused.
    const bool completo = t == 1 ? !ETexto->text().trimmed().isEmpty() : (t >= 2 && t <= 6);
    if (!completo)
        MostrarInformacion(QStringLiteral("Por favor complete los campos obligatorios"));
    return completo;
}

void TEditorValorAtributo::Guardar(int t, TValorAtributoDinamico &v) const
{
    using EditorValorAtributoInterno::enteroDe;
    // Only the fields of kind t are written; the others keep what the value had, and an unknown
    // kind writes nothing.
    switch (t) {
    case 1: v.SetValorTexto(ETexto->text().trimmed()); break;
    case 2: v.SetValorNumerico(enteroDe(ENumero)); break;
    case 3: v.SetValorImporte(EImporte->GetImporte()); break;
    case 4: v.SetValorBoolean(RBSi->isChecked()); break;
    case 5:
        v.SetValorNumericoRangoDesde(enteroDe(ENumeroDesde));
        v.SetValorNumericoRangoHasta(enteroDe(ENumeroHasta));
        break;
    case 6:
        v.SetValorImporteRangoDesde(EImporteDesde->GetImporte());
        v.SetValorImporteRangoHasta(EImporteHasta->GetImporte());
        break;
    }
}

void TEditorValorAtributo::MostrarAviso(const QString &texto)
{
    // This text lasts until the next Mostrar, which also leaves this page if the kind is known.
    m_aviso->setText(texto);
    setCurrentWidget(m_aviso);
}
