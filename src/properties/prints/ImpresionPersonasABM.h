#pragma once
#include "FrameWork/windows/BaseImpInformes.h"

class Dataset;

// The print of the persons list: title "Personas", the role shown
// ("Mostrando:" and the chooser's text) in place of the period, and the
// columns "Nombre", "Dirección", "Localidad" and "Teléfonos" (cell phone and
// other phones) over the list's rows.
class TFImpresionPersonasABM : public TQBaseImpInformes
{
public:
    // The rows are read from `personas` (NombrePersona, Direccion, Localidad,
    // celular, telefonos) without moving its current row; it must outlive
    // the print.
    explicit TFImpresionPersonasABM(const Dataset &personas);

    ElementoInforme *QRLMostrando = nullptr; // "Mostrando:"
    ElementoInforme *QRLViendo = nullptr;    // the role chooser's text

    void SetViendo(const QString &texto);
};
