#pragma once
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DatasetModelo.h"

// Small builders the invoicing windows share.
namespace Facturacion {

// A data-aware text edit with its object name and maximum length.
inline TDBTarvoEdit *CrearEdit(QWidget *padre, const QString &nombre, int largo)
{
    auto *e = new TDBTarvoEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    return e;
}
}
