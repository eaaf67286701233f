#pragma once
#include "FrameWork/windows/FormBaseABMSimple.h"

// A simple list whose rows carry a code: a new row proposes the next free
// code (the largest code of the whole table plus one, 1 for an empty table)
// and a code already in the table is refused on insert. A code left as
// proposed is taken afresh inside the save's transaction with the table
// locked (Conexion::NuevaClave), so two desks adding at once never collide.
// The code of a stored row cannot change (the code edit is disabled while
// modifying).
//
// The descendant names its code column with SetCampoCodigo (a plain
// identifier written in code), which binds dbeCodigo to it and shows it.
class TFFormBaseABMSimpleMaxId : public TFFormBaseABMSimple
{
    Q_OBJECT
public:
    explicit TFFormBaseABMSimpleMaxId(QWidget *parent = nullptr);

    // The code column; refused with ErrorVardelia unless a plain identifier.
    void SetCampoCodigo(const QString &campo);
    QString CampoCodigo() const { return m_campoCodigo; }

    // The duplicate check (on at creation) and its message.
    bool ChequearDuplicados = true;
    QString MensajeDuplicado = QStringLiteral("El código ya existe. Por favor elija otro código.");

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AAceptarPanelABMExecute() override;

public:
    // --- virtual operations, after those of TFFormBaseABMSimple
    // True when a row of the table (any agency) has the code being entered.
    virtual bool CodigoExistente();
    // The largest code of the table (every agency) plus one; 1 when empty.
    virtual QVariant SiguienteCodigo();
    void AntesDeAplicar(Conexion &c, bool esAlta) override;
    // The code while it is the one proposed: the save takes it afresh.
    QStringList CamposQueLlenaLaGrabacion() const override;

private:
    QString campoCodigoValido() const;
    bool codigoPropuesto() const;
    QString m_campoCodigo;
    QVariant m_codigoPropuesto; // the code the new row was given, until the user changes it
};
