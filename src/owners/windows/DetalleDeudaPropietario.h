#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "owners/engine/DeudaPropietario.h"
#include "plataforma/Dataset.h"
#include "shell/kit/VentanasRegistradas.h"
#include "owners/interface/RegistroPropietarios.h"

#include <memory>

class Conexion;
class QComboBox;
class QLabel;
class TDBSortGrid;

// "Detalle de deuda al propietario": for one contract of an owner, the
// months whose rent the agency still owes the owner, each valued as a
// settlement of that month alone would pay, and their total. Shown, or used
// without showing it only to read the total.
class TFDetalleDuedaPropietario : public TFDialogoBaseMDI, public ITFDetalleDuedaPropietario
{
    Q_OBJECT
public:
    explicit TFDetalleDuedaPropietario(QWidget *parent = nullptr);
    ~TFDetalleDuedaPropietario() override;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // --- ITFDetalleDuedaPropietario
    void Inicializar(int idPropietario, const QString &nombre) override;
    void SetAlquiler(TAlquiler *alquiler) override;
    void SetIdAlquiler(int idAlquiler) override;
    Importe GetDeudaTotal() const override { return m_total; }

    const TDeudaPropietario &Deuda() const { return m_deuda; }

    Dataset qDeuda;

    // Design
    QLabel *LPropietario = nullptr;
    QComboBox *CBAlquiler = nullptr;
    QLabel *LInicio = nullptr;
    QLabel *LFin = nullptr;
    QLabel *LDiaVto = nullptr;
    QLabel *LTipo = nullptr;
    TDBSortGrid *DBGDeuda = nullptr;
    QLabel *LSinDeuda = nullptr;
    QLabel *LNoCalculados = nullptr;
    QLabel *LTotal = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void calcular();
    void cargarLista();
    void elegirEnLista(int idAlquiler);

    Conexion *m_conexion = nullptr;
    int m_idPropietario = 0;
    bool m_listaCargada = false;
    TAlquiler *m_alquiler = nullptr;
    std::unique_ptr<TAlquiler> m_propio;
    TDeudaPropietario m_deuda;
    Importe m_total;
};
