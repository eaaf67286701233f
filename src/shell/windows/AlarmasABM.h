#pragma once
#include "FrameWork/windows/FormBaseABMSimpleMaxId.h"
#include "shell/interface/RegistroShell.h"

class TDBTarvoEdit;

// "Altas, bajas y modificaciones de alarmas": the agency's generic alarm
// types (used by the contract alarms and the settlement alarms). A simple
// list edited in place: the key idAlarma is proposed as the largest key of
// the whole table plus one and a key already in use is refused; the rights
// are those of the rentals module.
class TFAlarmasABM : public TFFormBaseABMSimpleMaxId
{
    Q_OBJECT
public:
    explicit TFAlarmasABM(QWidget *parent = nullptr);

    // Design
    TDBTarvoEdit *dbeDescripcion = nullptr; // "Descripción:" (mandatory)

public slots:
    void AConfigurarABMExecute() override;
};
