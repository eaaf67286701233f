#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ModoEdicion.h"

#include <QList>
#include <QPair>
#include <initializer_list>
#include <optional>

class Conexion;
class EnlaceCampos;
class QLabel;
class TTarvoEdit;

// What the rental editors (the contract and the short stay) share: the
// connection they work on, the opening of a record in the mode its letter
// names with the window's title for that mode, the property code field and
// the property and person look-ups. Each editor keeps its own data module,
// pages and save.
class TFEditorAlquilerBase : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    // The window's object name, its title before a record is opened and its
    // size.
    TFEditorAlquilerBase(QWidget *parent, const QString &nombre, const QString &titulo, QSize tamano);

    // The connection the window works on (the main one unless set); before
    // Inicializar.
    void SetConexion(Conexion *conexion);
    // The mode the record was opened in.
    virtual ModoEdicion Modo() const = 0;

    // The property code field (crearCodigoInmueble).
    TTarvoEdit *ECodigoInm = nullptr;

public slots:
    // Leaving the property code field: an empty code lets the property go,
    // a new one is looked up and taken.
    void ECodigoInmExit();

protected:
    // The window's title in each mode, `detalle` (with %1 for the id) in the
    // others; `alAbrir` names the failed opening, `noEncontrado` tells that a
    // stored record is missing.
    struct TitulosDeModo {
        QList<QPair<ModoEdicion, QString>> porModo;
        QString detalle;
        QString alAbrir;
        QString noEncontrado;
    };
    // Opens the record in the data module in the mode the letter names (read
    // only for a letter the editor does not know), titles the window and says
    // when a stored record is not found. Leaves m_cargando set: the caller
    // loads its fields and clears it.
    void abrirRegistro(const QString &letra, int id, const TitulosDeModo &titulos);

    // Creates ECodigoInm: upper case as it is typed, looked up on leaving.
    void crearCodigoInmueble(QWidget *padre, int largo, int ancho);
    // The property with this code: the picker finds it, or opens for the
    // user to choose when the code alone does not; without a picker in this
    // version the data module looks it up. False when none was taken (an
    // error has been shown).
    bool buscarInmueblePorCodigo(const QString &codigo, TInmueble &encontrado);
    // The property the user chooses in the picker, taken.
    void elegirYTomarInmueble();
    // A property the editor refuses (`rechazado`): tells why and lets the
    // property go. True when it was refused.
    bool rechazarInmueble(bool rechazado, const QString &motivo);
    // The property taken shown in the code field and the labels of its type,
    // address and owner; false when none is taken.
    bool mostrarDatosInmueble(QLabel *tipo, QLabel *direccion, QLabel *propietario);
    // No property: the code field empty, the labels dotted.
    void limpiarDatosInmueble(std::initializer_list<QLabel *> etiquetas, int puntos);
    // The person with this id, asking the user when it is not found; none
    // for no id or no choice.
    std::optional<TPersona> personaPorId(int idPersona);

    // The data module's own opening, found flag and connection.
    virtual void abrirDatos(ModoEdicion modo, int id) = 0;
    virtual bool datosEncontrados() const = 0;
    virtual void conexionDeDatos(Conexion *conexion) = 0;
    // Called with the property picker before it is used.
    virtual void prepararBuscador(QWidget *) const {}
    // The operation the property must be offered for.
    virtual int operacionBuscada() const = 0;
    // The code alone looks the property up, when this version has no picker.
    virtual bool buscarSinBuscador(const QString &codigo, TInmueble &encontrado) = 0;
    // Whether the property can still change (the code field's look-up).
    virtual bool cambiaInmueble() const { return true; }
    // The property taken, if any.
    virtual const TInmueble *inmuebleTomado() const = 0;
    // Takes the property found, or lets the property go.
    virtual void tomarInmueble(const TInmueble &inmueble) = 0;
    virtual void olvidarInmueble() = 0;

    Conexion *m_conexion = nullptr;
    EnlaceCampos *m_enlace = nullptr;
    bool m_cargando = false;
    bool m_inicializada = false;

private:
    bool elegirInmueble(TInmueble &elegido);
};
