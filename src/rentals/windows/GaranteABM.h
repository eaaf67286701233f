#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"

class Conexion;
class QLabel;
class QLineEdit;
class QToolButton;
class TTarvoMemo;

// One guarantor of a contract: a person of the agenda, found by code, picked
// from the person search or added on the spot, with a remark. After OK the
// caller reads Garante (the person) and MMObs.
class TFGaranteABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFGaranteABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; Garante.SetConexion(conexion); }
    // Mode "A" empties the code and the remark; the two numbers are not used.
    void Inicializar(const QString &modo, int, int);

    // The person shown (idPersona 0 when none).
    TPersona Garante{nullptr, EmpresaDeTrabajo()};

    // Design
    QLineEdit *MECodigo = nullptr; // hidden: the guarantor's idPersona
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LTelefonos = nullptr;
    QLabel *LCelular = nullptr;
    TTarvoMemo *MMObs = nullptr;
    QAction *ABuscar = nullptr;
    QToolButton *TBBuscar = nullptr; // the search a new guarantor opens on
    QAction *AAgregarPersona = nullptr;
    QAction *AModificarPersona = nullptr;

public slots:
    void AAceptarExecute() override;
    void ABuscarExecute();
    void AAgregarPersonaExecute();
    void AModificarPersonaExecute();
    // Leaving the code edit: looks the code up, or opens the search.
    void MECodigoExit();

private:
    void mostrar(const TPersona &persona);
    void limpiar();
    Conexion *m_conexion = nullptr;
};
