#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/interface/RegistroShell.h"

class QCalendarWidget;

// A month calendar positioned on today, to look dates up; returns nothing.
class TFCalendario : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFCalendario(QWidget *parent = nullptr);

    QCalendarWidget *MonthCalendar1 = nullptr;
};
