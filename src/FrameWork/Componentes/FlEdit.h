#pragma once
#include "FrameWork/Componentes/EdicionNumerica.h"

// The plain numeric edit: the same value, range, decimals, keys and exit check
// as TTarvoFloatEdit, without colours or PermiteNulo; Digits is 0 and
// ErrorMessage "0" by default.
class TFloatEdit : public TEdicionNumerica
{
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget *parent = nullptr);
};
