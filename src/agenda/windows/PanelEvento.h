#pragma once
#include "agenda/engine/AgendaEventos.h"

#include <QWidget>
#include <array>

class Conexion;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The page "Detalles del evento" of both agenda editors: date, hour or
// "Todo el día", description, up to four related persons, a related
// property, state, assignee and details. Person codes are looked up in the
// agency's persons when the edit is left (the person search opens when the
// code is not found, and cancelling it clears the person); F5 to F8 open the
// search directly. The property code is looked up among the agency's
// available properties for a new event and among all of them otherwise (the
// search opens when it is not found; cancelling it clears the code); F4 opens
// the search.
class TPanelEvento : public QWidget
{
    Q_OBJECT
public:
    explicit TPanelEvento(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // The states offered (1 to 3, or 1 to 4 with the delegated state) and the
    // agency's users; the assignee starts on the current user.
    void Preparar(bool conDerivada);
    // New events only look for available properties.
    void SetModoNuevo(bool nuevo) { m_nuevo = nuevo; }

    // Copies an event into the controls (persons and property looked up).
    void CargarEvento(const DatosEvento &e);
    // The event as the controls hold it (id and idAlquiler from the loaded one).
    DatosEvento Datos() const;
    // The problems of the controls (ValidarEvento, and a property code that
    // names no property).
    QStringList Validar() const;

    void SetFecha(const QDate &fecha);
    void SetHora(const QString &hora);
    void SetTodoElDia(bool todoElDia);
    void SetAsignado(int idUsuario);
    void BloquearAsignado(bool bloquear);
    // Everything read only (mode "D").
    void SetSoloLectura(bool soloLectura);

    // Looks a person code up as on leaving its edit (i: 0 to 3).
    void SetPersona(int i, int idPersona);
    // Looks a property code up as on leaving its edit.
    void SetCodigoInmueble(const QString &codigo);
    int GetIdInmueble() const { return m_idInmueble; }
    bool HayInmueble() const;

    // --- design
    QDateEdit *DTPFecha = nullptr;
    QCheckBox *CBTodoElDia = nullptr;
    QLabel *LHora = nullptr;
    QLineEdit *MEHora = nullptr;
    QLineEdit *EDescripcion = nullptr;
    std::array<QLineEdit *, 4> MEPersona{};
    std::array<QLabel *, 4> LNombre{};
    std::array<QLabel *, 4> LTelefonos{};
    std::array<QToolButton *, 4> BBuscarPersona{};
    QLineEdit *ECodigoInm = nullptr;
    QToolButton *BBuscarInmueble = nullptr;
    QLabel *LInmueble = nullptr;
    QToolButton *BVerInmueble = nullptr; // "ver detalles"
    QComboBox *CBEstado = nullptr;
    QComboBox *CBUsuario = nullptr;
    QPlainTextEdit *MDetalles = nullptr;

public slots:
    void ABuscarPersonaExecute(int i);
    void ABuscarInmuebleExecute();
    void AVerInmuebleExecute();
    void MEPersonaExit(int i);
    void ECodigoInmExit();
    void CBTodoElDiaClick();

private:
    void LimpiarPersona(int i);
    void mostrarPersona(int i, int idPersona, const QString &nombre, const QString &telefonos);
    bool buscarPersonaPorId(int i, int idPersona);
    void limpiarInmueble();
    void tomarInmueble(int idInmueble, const QString &codigo, const QString &texto);

    Conexion *m_conexion = nullptr;
    bool m_nuevo = false;
    bool m_soloLectura = false;
    bool m_buscando = false; // a look-up is showing its search
    std::array<int, 4> m_personas{0, 0, 0, 0};
    int m_idInmueble = 0;
    QString m_codigoInmueble; // the code m_idInmueble was found by
    int m_idEvento = 0;
    int m_idAlquiler = 0;
};
