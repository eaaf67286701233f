#pragma once
#include "FrameWork/Componentes/TarvoMemo.h"

class EnlaceCampos;

// The data-aware memo: focus colours only (it keeps the platform's colour
// until it first receives the focus), bound through a field binder to a text
// field of a dataset's current row.
class TDBTarvoMemo : public TTarvoMemo
{
    Q_OBJECT
public:
    explicit TDBTarvoMemo(QWidget *parent = nullptr);

    void Enlazar(EnlaceCampos *enlace, const QString &campo);
    QString DataField() const { return m_campo; }

private:
    QString m_campo;
};
