#pragma once
#include "FrameWork/Componentes/TarvoEdit.h"

class EnlaceCampos;

// The data-aware text edit: a TTarvoEdit bound through a field binder to a
// field of a dataset's current row (shows the field, writes it back when the
// user edits). The mandatory rule also runs when the binder loads a row.
class TDBTarvoEdit : public TTarvoEdit
{
    Q_OBJECT
public:
    explicit TDBTarvoEdit(QWidget *parent = nullptr);

    // Binds the edit to `campo` of the binder's dataset.
    void Enlazar(EnlaceCampos *enlace, const QString &campo);
    QString DataField() const { return m_campo; }

private:
    QString m_campo;
};
