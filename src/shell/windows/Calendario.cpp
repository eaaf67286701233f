/*
 * Sets up a dialog around a month calendar that opens on today's date. All the work is in the
 * constructor, and the only button left is the one that closes it.
 */
#include "shell/windows/Calendario.h"

#include "plataforma/Reloj.h"
#include "shell/interface/RegistroShell.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

TFCalendario::TFCalendario(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FCalendario"));
    setWindowTitle(QStringLiteral("Calendario"));
    Panel3->setText(QStringLiteral("Calendario"));
    auto *l = new QVBoxLayout(AreaCliente());
    l->setContentsMargins(10, 8, 10, 8);
    MonthCalendar1 = new QCalendarWidget(AreaCliente());
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Set after the locale, so that weeks start on Monday whatever first day the locale data
    // gives.
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setGridVisible(true);
    MonthCalendar1->setSelectedDate(Reloj::Hoy());
    l->addWidget(MonthCalendar1);
    AAceptar->setVisible(false);
    ACancelar->setText(QStringLiteral("Cerrar"));
    resize(380, 320);
}

