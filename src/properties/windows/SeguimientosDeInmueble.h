#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "properties/interface/RegistroPropiedades.h"

class Conexion;
class QCheckBox;
class QLabel;
class QStackedWidget;
class TDBSortGrid;

// The follow-up notes of one property: add, change and delete them (all kept
// in memory) and apply every change at once, in one transaction, with
// "Aplicar cambios". Closing with changes not applied asks first. Rights of
// the module Inmuebles: adding, changing and deleting each need their own
// right, asked again when the changes are applied.
class TFSeguimientosDeInmueble : public TFDialogoBaseMDI, public ITFSeguimientosDeInmueble
{
    Q_OBJECT
public:
    explicit TFSeguimientosDeInmueble(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Shows the description after "Inmueble:" and loads the property's notes.
    void Inicializar(int idInmueble, const QString &descripcion) override;
    // Changes made and not applied yet.
    bool HayCambiosPendientes() const { return m_cambiosPendientes; }
    int IdInmueble() const { return m_idInmueble; }

    Dataset qSeguimientos;

    // Design
    QLabel *LInmueble = nullptr;
    QCheckBox *CBSoloActivos = nullptr;  // "Ver solo los seguimientos activos"
    QStackedWidget *PContenedor = nullptr;
    QLabel *PSinSeguimientos = nullptr;  // "No se registran seguimientos del inmueble"
    TDBSortGrid *DBGSeguimientos = nullptr;
    QAction *AAgregar = nullptr;
    QAction *AModificar = nullptr;
    QAction *AEliminar = nullptr;
    QAction *AAplicarCambios = nullptr;

public slots:
    void AAgregarExecute();
    void AModificarExecute();
    void AEliminarExecute();
    // Applies the changes in one transaction and closes with OK.
    void AAplicarCambiosExecute();
    // Closing with changes not applied asks first; only Yes closes.
    void reject() override;

private:
    void cargar();
    void alCambiarFiltro(bool marcado);
    void actualizarControles();

    Conexion *m_conexion = nullptr;
    int m_idInmueble = 0;
    QString m_descripcion;
    bool m_cambiosPendientes = false;
    bool m_huboBajas = false;
    // Kept while a save's outcome is unknown: the notes are not stored twice.
    GrabacionUnica m_grabacion;
};
