#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ClassPersona.h"

#include <QList>

class Conexion;
class QCheckBox;
class QLabel;
class TDBSortGrid;

// "Alquileres no pagados al Propietario": the owner's collected tenant
// payments that no owner payment or settlement holds yet, of one currency
// (-1 any), newest first, with the balance the tenant still owes on each.
// Several are marked with Ctrl (or all with "Seleccionar todos"); after OK
// the caller reads the chosen keys and their currency. Payments with a
// balance are handed over only after the user confirms it.
class TFAlquileresNoPagosAprop : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAlquileresNoPagosAprop(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // Lists the owner's pending payments of that currency.
    void Inicializar(const TPersona &propietario, int idMoneda);
    // Without showing the window: the listed payment with that key alone
    // becomes the choice; false when it is not listed.
    bool ElegirPago(int idPago);

    // The chosen payments, in the list's order, and their currency.
    const QList<int> &Elegidos() const { return m_elegidos; }
    int GetIdMoneda() const { return m_idMoneda; }
    // Rows marked in the grid.
    int CantidadElegidos() const;
    // Month and year paid of the current row (0 without rows).
    int GetMesPagado() const;
    int GetAnioPagado() const;
    // Marks rows as the user does with Ctrl (positions in the list).
    void MarcarFilas(const QList<int> &filas);

    Dataset qAlquileres;

    // Design
    QLabel *LPropietario = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LInfo = nullptr;
    TDBSortGrid *DBGAlquileres = nullptr;
    QCheckBox *CBSeleccionarTodos = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    QList<int> filasAElegir() const;
    Conexion &con() const;

    Conexion *m_conexion = nullptr;
    QList<int> m_elegidos;
    int m_idMoneda = -1;
};

// "Alquileres del Propietario": the owner's active contracts of properties
// offered for rent, filtered by the guarantee (1 guaranteed only, 0 not
// guaranteed, -1 both) and by the rent's currency (-1 any). Double click or
// F2 chooses the current one.
class TFAlquileresDePropietario : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAlquileresDePropietario(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(int idPropietario, int idMoneda, const QString &nombre, int garantizado);
    // The contract of the current row (0 when the list is empty).
    int IdAlquiler() const;

    Dataset qAlquileres;

    QLabel *LPropietario = nullptr;
    TDBSortGrid *DBGAlquileres = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
};
