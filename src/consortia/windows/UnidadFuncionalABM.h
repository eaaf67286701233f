#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Importe.h"

#include <optional>

class Conexion;
class Dataset;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TTarvoFloatEdit;

// One functional unit of a consortium: order number, location, coefficient
// and owner. The dialog writes nothing: the consortium editor reads the
// values after OK and keeps them in its list until the consortium is saved.
class TFUnidadFuncionalABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFUnidadFuncionalABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // "A" new (coefficient 0) or "M" (the current row of `unidades`); the
    // coefficient shows `decimales` decimals (kept with four).
    void Inicializar(const QString &modo, Dataset *unidades, int decimales);
    // The proposed order number.
    void SetNumero(int n);

    int Orden() const;
    QString Ubicacion() const;
    Importe Coeficiente() const;
    int IdPropietario() const { return m_idPropietario; }
    QString NombrePropietario() const { return m_nombre; }
    QString Modo() const { return m_modo; }

    // Looks the owner up by id (every kind of person); when not found the
    // person search opens and a cancel clears the owner. 0 clears it.
    void SetPropietario(int idPersona);

    QSpinBox *SENumero = nullptr;         // "Orden:"
    QLineEdit *EUbicacion = nullptr;      // "Ubicación:"
    TTarvoFloatEdit *FECoeficiente = nullptr; // "Coeficiente:"
    QLineEdit *EIdPropietario = nullptr;  // "Seleccionar:"
    QToolButton *BBuscar = nullptr;       // "Buscar" (F4)
    QToolButton *BAgregarPersona = nullptr;
    QToolButton *BModificarPersona = nullptr;
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LTelefonos = nullptr;

public slots:
    void AAceptarExecute() override;
    void ABuscarExecute();
    void AAgregarPersonaExecute();
    void AModificarPersonaExecute();

private:
    void mostrarPropietario(int id, const QString &nombre, const QString &direccion, const QString &telefonos);
    bool buscarConVentana();

    Conexion *m_conexion = nullptr;
    QString m_modo = QStringLiteral("A");
    int m_idPropietario = 0;
    QString m_nombre;
    // The stored coefficient of the unit modified.
    std::optional<Importe> m_coeficienteCargado;
};
