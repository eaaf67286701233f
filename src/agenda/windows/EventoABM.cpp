/*
 * Gives the list agenda's editor its object name and titles; any mode but 'A' reads as a
 * modification.
 */
#include "agenda/windows/EventoABM.h"

TFEventoABM::TFEventoABM(QWidget *parent) : TFEventoAgendaABM(parent)
{
    setObjectName(QStringLiteral("FEventoABM"));
}

QString TFEventoABM::Titulo(const QString &modo) const
{
    return modo == QLatin1String("A") ? QStringLiteral("Nuevo Evento") : QStringLiteral("Modificación del Evento");
}
