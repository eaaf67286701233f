#pragma once
#include "FrameWork/Componentes/DatasetModelo.h"
#include "plataforma/Dataset.h"

#include <QComboBox>
#include <QPointer>
#include <QVariant>

class EnlaceCampos;

// The data-aware look-up combo: the list comes from the rows of a dataset
// (a key field and a shown field); the value is the key of the chosen row,
// written through a field binder to the edited dataset. While PermiteNulo is
// false and the key is Null the background is pure red; otherwise focused grey
// with the focus and resting grey without it.
class TDBTarvoLookupComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool PermiteNulo READ PermiteNulo WRITE SetPermiteNulo)
public:
    explicit TDBTarvoLookupComboBox(QWidget *parent = nullptr);

    // The list: the rows of `lista`, identified by `campoClave`, showing `campoLista`.
    void SetLista(Dataset *lista, const QString &campoClave, const QString &campoLista);
    Dataset *Lista() const { return m_lista; }
    QString KeyField() const { return m_campoClave; }
    QString ListField() const { return m_campoLista; }

    // The key of the chosen row; Null when none.
    QVariant KeyValue() const { return m_clave; }
    // Chooses the row with that key (none when it is Null or not in the list;
    // the key is kept all the same, as the field holds it).
    void SetKeyValue(const QVariant &clave);
    // The shown text of the chosen row (empty when none).
    QString Texto() const;

    bool PermiteNulo() const { return m_permiteNulo; }
    void SetPermiteNulo(bool permite);
    bool Falta() const { return !m_permiteNulo && m_clave.isNull(); }
    void ActualizarColor();

    void Enlazar(EnlaceCampos *enlace, const QString &campo);
    QString DataField() const { return m_campo; }

signals:
    // The key changed, by the user or by code.
    void KeyValueChanged(const QVariant &clave);
    // The user chose a row.
    void ClaveElegida(const QVariant &clave);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void sincronizarIndice();
    void alActivar(int fila);
    int filaDeClave(const QVariant &clave) const;

    DatasetModelo m_modelo;
    QPointer<Dataset> m_lista;
    QString m_campoClave;
    QString m_campoLista;
    QVariant m_clave;
    QString m_campo;
    bool m_permiteNulo = true;
    bool m_sincronizando = false;
};
