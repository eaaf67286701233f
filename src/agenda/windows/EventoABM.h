#pragma once
#include "agenda/windows/EventoAgendaABM.h"

// The editor of the list agenda ("Agenda de Eventos"): mode 'A' "Nuevo
// Evento" or 'M' "Modificación del Evento"; states 1 to 3 only, and the
// assignee may be changed in both modes (changing a colleague's agenda needs
// the agenda's modify right, asked when saving).
class TFEventoABM : public TFEventoAgendaABM
{
    Q_OBJECT
public:
    explicit TFEventoABM(QWidget *parent = nullptr);

protected:
    bool ConDerivada() const override { return false; }
    bool AsignadoLibre() const override { return true; }
    QString Titulo(const QString &modo) const override;
};
