#pragma once
#include <QGridLayout>
#include <QLabel>

// The heading of the windows of one consortium: "Consorcio:" and
// "Dirección:" with their values (LConsorcio, LDireccion) in the first two
// rows of the grid.
inline void CrearCabeceraConsorcio(QWidget *padre, QGridLayout *g, QLabel *&consorcio, QLabel *&direccion)
{
    g->addWidget(new QLabel(QStringLiteral("Consorcio:"), padre), 0, 0);
    consorcio = new QLabel(padre);
    consorcio->setObjectName(QStringLiteral("LConsorcio"));
    g->addWidget(consorcio, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Dirección:"), padre), 1, 0);
    direccion = new QLabel(padre);
    direccion->setObjectName(QStringLiteral("LDireccion"));
    g->addWidget(direccion, 1, 1);
}
