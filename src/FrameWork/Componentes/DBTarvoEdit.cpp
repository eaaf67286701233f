/*
 * Registers the edit with the binder as a text field and refreshes its colour at construction and
 * after binding.
 */
#include "FrameWork/Componentes/DBTarvoEdit.h"

#include "FrameWork/Componentes/EnlaceCampos.h"

TDBTarvoEdit::TDBTarvoEdit(QWidget *parent) : TTarvoEdit(parent)
{
    ActualizarColor();
}

void TDBTarvoEdit::Enlazar(EnlaceCampos *enlace, const QString &campo)
{
    m_campo = campo;
    enlace->Enlazar(this, campo, EnlaceCampos::Tipo::Texto);
    ActualizarColor();
}
