#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/FormBaseABMSimpleMaxId.h"
#include "properties/interface/RegistroPropiedades.h"

class Dataset;

// "Altas, bajas y modificaciones de Profesiones": the agency's professions
// that the person editor offers. A new profession takes one more than the
// largest code of the whole table, taken inside the save's transaction (the
// code is not shown); every change and delete names the row's agency, so a
// row of another agency is never touched.
class TFProfesionesABM : public TFFormBaseABMSimpleMaxId
{
    Q_OBJECT
public:
    explicit TFProfesionesABM(QWidget *parent = nullptr);

    TDBTarvoEdit *dbeDescripcion = nullptr; // "Profesión:"

public slots:
    void AConfigurarABMExecute() override;
    void AImprimirExecute() override;
};

// The print of the professions: title "Profesiones", columns "Código" and
// "Profesión" over the list's rows (idProfesion, descripcion).
class TFImpresionProfesionesABM : public TQBaseImpInformes
{
public:
    explicit TFImpresionProfesionesABM(const Dataset &profesiones);
};
