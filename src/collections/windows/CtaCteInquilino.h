#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"

#include <QDate>

class Conexion;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TDBSortGrid;

// A person's current account: the movements of a date range with the
// balance before it and at its end; new, modify, delete, voucher print and
// spreadsheet export. Serves a tenant (with the chooser of the tenant's
// running contracts, which only names the currency: the account is the
// person's own), any person, and the owner of a consortium's functional unit.
class TFCtaCteInquilino : public TFDialogoBaseMDI, public ITFCtaCteInquilino
{
    Q_OBJECT
public:
    explicit TFCtaCteInquilino(QWidget *parent = nullptr);

    // Design
    QLabel *LNombre = nullptr;      // a link to the person's editor
    QLabel *LDireccion = nullptr;
    QLabel *LCelular = nullptr;
    QLabel *LLocalidad = nullptr;
    QLabel *LAlquiler = nullptr;    // "Alquiler:"
    QComboBox *CBAlquiler = nullptr;
    QComboBox *CBConsorcio = nullptr;
    QDateEdit *DTPDesde = nullptr;
    QDateEdit *DTPHasta = nullptr;
    QLabel *LSaldoAnterior = nullptr; // "SALDO ANTERIOR:"
    QLabel *LSaldoFecha = nullptr;    // "SALDO A LA FECHA:"
    QLabel *LMoneda = nullptr;
    QStackedWidget *PContenedor = nullptr;
    TDBSortGrid *DBGMovimientos = nullptr;
    QAction *ANuevo = nullptr;
    QAction *AModificar = nullptr;
    QAction *AEliminar = nullptr;
    QAction *AImprimir = nullptr;   // "Imprimir comprobante"
    QAction *AExportar = nullptr;   // "Exportar movimientos a Excel"
    QAction *AActualizar = nullptr; // F5: the movements read again
    Dataset qMovimientos;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Contract mode: the tenant and its running contracts.
    void Inicializar(int idPersona);
    void SetAlquiler(int idAlquiler);
    // Person mode.
    void InicializarPersona(int idPersona) override;
    // Consortium mode: the unit's account, rights of module Consorcios.
    void InicializarConsorcio(int idPersona, int idConsorcio, int idUnidadFuncional) override;
    void SetLeyendaComprobante(const QString &texto) override { m_leyenda = texto; }
    Importe SaldoAnteriorA(const QDate &fecha) const;
    Importe SaldoAl(const QDate &fecha) const;
    Importe GetSaldoAlDia() const;
    // A new consortium movement in the person's favour ("saldo a favor por
    // pago consorcio"); lists again on OK.
    void AgregarSaldoAFavorConsorcio(int idConsorcio);

public slots:
    void AProcesarExecute();
    void ANuevoExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void AImprimirExecute();
    void AExportarExecute();
    void ANombreExecute();

private:
    enum class Modo { Contrato, Persona, Consorcio };
    Conexion &conexion() const;
    void cargarPersona(int idPersona);
    void aplicarPermisos();
    int modulo() const;
    int idConsorcio() const;

    Conexion *m_conexion = nullptr;
    TPersona m_persona{nullptr, EmpresaDeTrabajo()};
    Modo m_modo = Modo::Persona;
    int m_idUnidadFuncional = 0;
    QString m_leyenda;
};

// "Buscar Cta. Cte. de Inquilino": picks a tenant and opens the account.
class TFBuscarCtaCteInquilino : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFBuscarCtaCteInquilino(QWidget *parent = nullptr);

    // Design
    QLineEdit *ECodigo = nullptr;   // "Código:"
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LTelefonos = nullptr;
    QAction *AIngresar = nullptr;   // "Ingresar a la Cta. Cte."

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    int IdPersona() const { return m_idPersona; }

public slots:
    void ABuscarExecute();          // "(F4)"
    void ACodigoExecute();          // leaving "Código:"
    void AIngresarExecute();
    void Limpiar();

private:
    void mostrar(const TPersona &p);

    Conexion *m_conexion = nullptr;
    int m_idPersona = 0;
};
