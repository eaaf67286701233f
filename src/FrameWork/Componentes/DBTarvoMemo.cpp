/*
 * Registers the memo with a field binder as a text control and remembers the field name.
 */
#include "FrameWork/Componentes/DBTarvoMemo.h"

#include "FrameWork/Componentes/EnlaceCampos.h"

TDBTarvoMemo::TDBTarvoMemo(QWidget *parent) : TTarvoMemo(false, parent) {}

void TDBTarvoMemo::Enlazar(EnlaceCampos *enlace, const QString &campo)
{
    m_campo = campo;
    enlace->Enlazar(this, campo, EnlaceCampos::Tipo::Texto);
}
