#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"

class Conexion;
class QToolButton;
class TDBTarvoLookupComboBox;
class TEditorValorAtributo;
class TTarvoEdit;

// "Nuevo Atributo": a dynamic attribute a client request wants, edited as a
// TAtributoDinamicoDeSolicitud: the attribute ("Atributo:", the agency's own
// definitions by name, with a button that creates a definition on the spot),
// its value on the page of its kind and a free description ("Desc.:"). The
// caller reads GetAtributo after OK and writes it into its own rows.
class TFAtributoDinamicoDeSolicitudABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAtributoDinamicoDeSolicitudABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // The agency whose definitions are listed (the current one unless set).
    void SetEmpresa(int idEmpresa) { m_idEmpresa = idEmpresa; }

    // "A": a new value of the first of the agency's definitions (none when it
    // has none: only a new definition can be chosen). "M": the value of the
    // current row of `origen` (the request's attribute rows); the attribute can
    // no longer be changed, only its value and description.
    void Inicializar(const QString &modo, const Dataset *origen = nullptr);
    const TAtributoDinamicoDeSolicitud &GetAtributo() const { return m_atributo; }
    QString Modo() const { return m_modo; }

    Dataset qAtributos; // idAtributoDinamico, descAtributo: the agency's definitions

    // Design
    TDBTarvoLookupComboBox *DBLAtributo = nullptr; // "Atributo:"
    QToolButton *BNuevoAtributo = nullptr;
    TEditorValorAtributo *PCValores = nullptr;
    TTarvoEdit *EDescValor = nullptr;              // "Desc.:"

public slots:
    void AAceptarExecute() override;
    // Opens the registered TFNuevoAtributoDinamico; on OK lists and chooses
    // the new definition.
    void ANuevoAtributoExecute();
    // Loads the definition into the value and shows it.
    void CambiarAtributo(const QVariant &idAtributo);
    void MostrarValor();

private:
    void abrirAtributos();
    int tipo() const;

    Conexion *m_conexion = nullptr;
    int m_idEmpresa = 0;
    QString m_modo;
    TAtributoDinamicoDeSolicitud m_atributo;
};
