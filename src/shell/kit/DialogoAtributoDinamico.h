#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "shell/kit/EditorValorAtributo.h"

class Conexion;
class QToolButton;
class TDBTarvoLookupComboBox;
class TTarvoEdit;
class TValorAtributoDinamico;

// The base of the dialogs that edit the value an owner (a property, a client
// request) has for one dynamic attribute: the attribute ("Atributo:", the
// definitions of qAtributos, with a button that creates a new definition on
// the spot through the registered TFNuevoAtributoDinamico), the value on the
// page of the attribute's kind and a free description ("Desc.:"). "Aceptar"
// checks and stores the value into the descendant's object and gives OK.
//
// What a descendant does: write qAtributos' SELECT (idAtributoDinamico,
// descAtributo) and its parameters, give its value object (Valor), and in
// its Inicializar open the list (AbrirAtributos) and call IniciarAlta or,
// with the value loaded, IniciarModificacion.
class TFDialogoAtributoDinamico : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDialogoAtributoDinamico(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    QString Modo() const { return m_modo; }

    Dataset qAtributos; // idAtributoDinamico, descAtributo

    // Design
    TDBTarvoLookupComboBox *DBLAtributo = nullptr; // "Atributo:"
    QToolButton *BNuevoAtributo = nullptr;
    TEditorValorAtributo *PCValores = nullptr;     // one page per kind, then "Tipo no soportado."
    TTarvoEdit *EDescValor = nullptr;              // "Desc.:"

public slots:
    void AAceptarExecute() override;
    // Creates a definition; on OK lists and chooses it.
    void ANuevoAtributoExecute();

protected:
    virtual TValorAtributoDinamico &Valor() = 0;
    Conexion &ConexionDatos() const;
    void AbrirAtributos();
    // A new value ("A") of that definition (none when Null), "Si" chosen.
    void IniciarAlta(const QString &titulo, const QVariant &definicion);
    // The value loaded into Valor() ("M"): its definition can no longer change.
    void IniciarModificacion(const QString &titulo);
    // Loads the definition into the value and shows it.
    void ElegirDefinicion(const QVariant &id);
    virtual void MostrarValor();
    int Tipo();

    QString m_modo = QStringLiteral("A");

private:
    Conexion *m_conexion = nullptr;
};
