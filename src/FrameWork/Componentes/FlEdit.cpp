/*
 * Sets only the starting values; the inherited edit does the rest.
 */
#include "FrameWork/Componentes/FlEdit.h"

TFloatEdit::TFloatEdit(QWidget *parent) : TEdicionNumerica(0, QStringLiteral("0"), parent) {}
