#pragma once
#include "FrameWork/windows/FormBaseBuscar.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/kit/VentanasRegistradas.h"
#include "properties/interface/RegistroPropiedades.h"

class QMenu;
class QToolButton;

// The system's person picker and person look-up. Shown modally it lists the
// agency's persons of one kind ("ALL" every person, "PROP" owners, "INQ"
// tenants; any other kind lists nobody) with search as you type, lets the
// user add or modify a person on the spot, and on OK leaves the chosen
// person in Persona. Without being shown, BuscarPorId tells whether a person
// of a kind has a code.
class TFBuscarPersona : public TFFormBaseBuscar, public ITFBuscarPersona
{
    Q_OBJECT
public:
    explicit TFBuscarPersona(QWidget *parent = nullptr);

    // The chosen or found person; lives as long as the window.
    TPersona Persona{nullptr, EmpresaDeTrabajo()};

    // The title (default "Buscar Persona").
    void SetTitulo(const QString &texto) override;
    // The kind listed: "ALL" (at creation), "PROP" or "INQ".
    void SetTipoPersona(const QString &tipo) override;
    QString TipoPersona() const { return m_tipoPersona; }
    // Hides "Agregar Persona".
    void OcultarAgregar() override;
    // Without showing the window: the person of the current agency with that
    // id, among every person ("ALL"), the owners ("PROP") or, for any other
    // kind, the tenants. True and Persona filled when found; false and
    // Persona unchanged otherwise.
    bool BuscarPorId(int idPersona, const QString &tipo);
    const TPersona &PersonaElegida() const override { return Persona; }

    // Design
    QToolButton *BAgregarPersona = nullptr; // "Agregar Persona"
    QMenu *PopupMenu = nullptr;
    QAction *ASeleccionar = nullptr;        // "Seleccionar persona"
    QAction *AAgregar = nullptr;            // "Agregar"
    QAction *AModificar = nullptr;          // "Modificar"

public slots:
    // Picks the current row (when the list has rows): Persona filled, OK.
    void AAceptarExecute() override;
    void AConfigurarBusquedaExecute() override;
    void AbrirTabla(const CondicionSql &filtro) override;
    // "Agregar Persona": asks, opens the person editor in mode "A", and on OK
    // lists the new person by its name.
    void AAgregarExecute();
    // Opens the person editor on the current row in mode "M"; on OK lists
    // the person by its (possibly changed) name.
    void AModificarExecute();

private:
    void buscarPorNombre(const QString &nombre);

    QString m_tipoPersona = QStringLiteral("ALL");
};
