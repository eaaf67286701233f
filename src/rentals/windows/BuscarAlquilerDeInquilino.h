#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "rentals/interface/RegistroAlquileres.h"

class Conexion;
class QLabel;
class QMenu;
class TDBSortGrid;

// "Buscar alquileres del inquilino": pick a tenant, see the tenant's running
// contracts and open the payments console of one of them.
class TFBuscarAlquilerDeInquilino : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFBuscarAlquilerDeInquilino(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Reopens the grid with the tenant's running contracts; the grid and its
    // hint show only when there are rows.
    void CargarContratos(int idInquilino);

    Dataset qAlquileres;
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LTelefonos = nullptr;
    QLabel *LAyuda = nullptr; // "Doble Click o tecla F2 ..."
    TDBSortGrid *DBGAlquileres = nullptr;
    QMenu *PMAlquileres = nullptr;
    QAction *ABuscar = nullptr;       // F4
    QAction *AIngresarPagos = nullptr; // F2

public slots:
    void ABuscarExecute();
    void AIngresarPagosExecute();

private:
    Conexion *m_conexion = nullptr;
};
