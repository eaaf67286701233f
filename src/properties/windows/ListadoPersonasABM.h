#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "properties/interface/RegistroPropiedades.h"

class QComboBox;
class QLabel;

// The agency's persons, narrowed by role ("Ver:": all, owners, tenants,
// guarantors, buyers). Adds, shows and changes persons through the person
// editor (TFPersonaABM), opens a person's current account, refuses to delete
// a person other records use, and prints the rows shown.
//
// The role chooser's code travels as the bound value :tipoPersona; the list
// is always limited to the current agency.
class TFListadoPersonasABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFListadoPersonasABM(QWidget *parent = nullptr);

    QLabel *LVer = nullptr;            // "Ver:"
    QComboBox *CBVer = nullptr;        // the role chooser
    QAction *AVerDetalles = nullptr;   // "Ver Detalles" (also a double click)
    QAction *AVerMovimientos = nullptr; // "Ver movimientos extra de dinero de la persona"
    QToolButton *TB_VerDetalles = nullptr;
    QToolButton *TB_VerMovimientos = nullptr;

    // The role code of the chooser (a TiposPersona value) and the chooser's text.
    QString TipoPersona() const;
    QString TextoVer() const;
    // Selects the role by its code; refused with ErrorVardelia when unknown.
    // Refreshes the list when it is already open.
    void SetTipoPersona(const QString &codigo);

    // True when other records of the system use the person.
    bool TieneRelaciones(int idPersona);

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AImprimirExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetallesExecute();
    void AVerMovimientosExecute();

public:
    QString MensajeConfirmarEliminacion() override;

private:
    bool existeTabla(const QString &tabla);
    QString condicionRol();
    bool modificar();
};
