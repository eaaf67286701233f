/*
 * Keeps a combo box's selected row in step with a key that may have no row in the list. The key is
 * the state that counts: code sets it through SetKeyValue, the user through alActivar, and a model
 * reset looks its row up again. Both paths signal only a key that differs; the user's path also
 * emits ClaveElegida.
 */
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"

#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "plataforma/Dataset.h"

namespace {

bool mismaClave(const QVariant &a, const QVariant &b)
{
    // Null matches only Null. Keys that both convert to integers compare as numbers, so the text
    // "007" equals 7; otherwise their texts must match exactly.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

}

TDBTarvoLookupComboBox::TDBTarvoLookupComboBox(QWidget *parent) : QComboBox(parent), m_modelo(this)
{
    setModel(&m_modelo);
    MarcarColorPropio(this);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &TDBTarvoLookupComboBox::alActivar);
    // The list reopened or changed: the chosen row is looked up again by key.
    connect(&m_modelo, &QAbstractItemModel::modelReset, this, &TDBTarvoLookupComboBox::sincronizarIndice);
    ActualizarColor();
}

void TDBTarvoLookupComboBox::SetLista(Dataset *lista, const QString &campoClave, const QString &campoLista)
{
    // Stored before the model is touched, because a model reset runs sincronizarIndice, which
    // reads the list and key field.
    m_lista = lista;
    m_campoClave = campoClave;
    m_campoLista = campoLista;
    ColumnaModelo columna;
    columna.campo = campoLista;
    m_modelo.DefinirColumnas({columna});
    m_modelo.SetDataset(lista);
    setModelColumn(0);
    sincronizarIndice();
}

int TDBTarvoLookupComboBox::filaDeClave(const QVariant &clave) const
{
    if (!m_lista || clave.isNull() || !m_lista->Abierto() || !m_lista->TieneCampo(m_campoClave))
        return -1;
    const int indice = m_lista->IndiceCampo(m_campoClave);
    // A linear search: with duplicate keys the first row wins.
    for (int f = 0; f < m_lista->CantidadFilas(); ++f) {
        const QVariant v = indice >= 0 ? m_lista->ValorEn(f, indice) : m_lista->Valor(f, m_campoClave);
        if (mismaClave(v, clave))
            return f;
    }
    return -1;
}

void TDBTarvoLookupComboBox::sincronizarIndice()
{
    m_sincronizando = true;
    // A key without a row gives -1, which clears the selection but leaves m_clave intact for a
    // later reset to find.
    setCurrentIndex(filaDeClave(m_clave));
    m_sincronizando = false;
}

void TDBTarvoLookupComboBox::SetKeyValue(const QVariant &clave)
{
    // Compared before m_clave is overwritten; the index is synchronised even when the key is
    // equal.
    const bool cambio = !mismaClave(clave, m_clave);
    m_clave = clave;
    sincronizarIndice();
    if (cambio) {
        ActualizarColor();
        emit KeyValueChanged(m_clave);
    }
}

void TDBTarvoLookupComboBox::alActivar(int fila)
{
    if (m_sincronizando || !m_lista || fila < 0)
        return;
    const QVariant clave = m_lista->Valor(fila, m_campoClave);
    const bool cambio = !mismaClave(clave, m_clave);
    m_clave = clave;
    if (currentIndex() != fila)
        sincronizarIndice();
    if (cambio) {
        ActualizarColor();
        emit KeyValueChanged(m_clave);
        emit ClaveElegida(m_clave);
    }
}

QString TDBTarvoLookupComboBox::Texto() const
{
    return currentIndex() >= 0 ? currentText() : QString();
}

void TDBTarvoLookupComboBox::SetPermiteNulo(bool permite)
{
    m_permiteNulo = permite;
    ActualizarColor();
}

void TDBTarvoLookupComboBox::ActualizarColor()
{
    if (Falta())
        PintarCampo(this, ColorDeCampo::Faltante);
    else
        PintarCampo(this, hasFocus() ? ColorDeCampo::Enfocado : ColorDeCampo::Reposo);
}

void TDBTarvoLookupComboBox::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    // Focus covers the missing-value colour until ActualizarColor runs again, at the latest when
    // focus leaves.
    PintarCampo(this, ColorDeCampo::Enfocado);
}

void TDBTarvoLookupComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    ActualizarColor();
}

void TDBTarvoLookupComboBox::Enlazar(EnlaceCampos *enlace, const QString &campo)
{
    m_campo = campo;
    enlace->Enlazar(this, campo, EnlaceCampos::Tipo::Clave);
}
