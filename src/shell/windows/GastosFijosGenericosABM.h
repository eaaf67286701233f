#pragma once
#include "FrameWork/windows/FormBaseABMSimpleMaxId.h"
#include "shell/interface/RegistroShell.h"

class QLabel;

// "Altas, bajas y modificaciones de Gastos fijos": the generic fixed-expense
// kinds a property may carry every month, shared by every agency. The list
// is read-only: their codes drive the payment sums, so adding, modifying and
// deleting only explain, in the message window, that the maker keeps this
// catalogue; nothing is written.
class TFGastosFijosGenericosABM : public TFFormBaseABMSimpleMaxId
{
    Q_OBJECT
public:
    explicit TFGastosFijosGenericosABM(QWidget *parent = nullptr);

    // The installation setting ([Instalacion]) with the address of the help
    // video on contract expenses.
    static constexpr const char *ClaveVideoGastosContrato = "VideoGastosContrato";

    // Design: the heading above the list.
    QLabel *LAclaracion = nullptr;   // "Aquí se definen solamente ..."
    QLabel *LGastosContrato = nullptr; // "Los gastos de contrato no se definen aquí:"
    QLabel *LLinkVideo = nullptr;    // "¿cómo definir gastos de contrato?"

    // The lines each action shows (the support contact block follows them).
    static QStringList LineasAgregar();
    static QStringList LineasModificar();
    static QStringList LineasEliminar();

public slots:
    void AConfigurarABMExecute() override;
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AAceptarPanelABMExecute() override;
    // The link of the heading: opens the help video; when it cannot be
    // opened, says where to look instead. True when it was opened.
    bool AbrirVideoGastosContrato();
};
