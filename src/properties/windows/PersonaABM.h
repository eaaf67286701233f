#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/VentanasRegistradas.h"
#include "properties/interface/RegistroPropiedades.h"

class Conexion;
class EnlaceCampos;
class QLabel;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;

// The one window where a person of the agency (owner, tenant, guarantor,
// buyer, client, any contact) is created, shown or changed, with the
// person's follow-up notes. Callers create it with themselves as parent,
// call Inicializar, optionally SetSolapaInicial or PermitirModificar, show it
// through Modal::Ejecutar and, after OK in mode "A", read GetIdPersona.
//
// Modes: "A" new (id -1), "M" modify, "D" read only. In "D" the "Modificar"
// button ends the window with ResultadoModal::Reintentar, and the caller
// opens the same person again in mode "M".
//
// "Aceptar" writes the person and the notes in one transaction: a new
// person's key is read back from its insert and the new notes are written
// under it. Saving a new person needs the right to add persons, saving a
// change the right to modify them; read-only mode allows neither. A failed
// save rolls everything back, keeps the window open with what was typed, and
// can be retried.
class TFPersonaABM : public TFDialogoBaseMDI, public ITFPersonaABM
{
    Q_OBJECT
public:
    explicit TFPersonaABM(QWidget *parent = nullptr);
    ~TFPersonaABM() override;

    // The connection the window reads and writes (the main one unless set);
    // set it before Inicializar.
    void SetConexion(Conexion *conexion) override { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Loads the person of the current agency (or prepares a new one) and
    // applies the mode and the rights. `rotulo` is the role word of the title
    // ("Persona", "Propietario", "Inquilino", ...).
    void Inicializar(const QString &modo, int idPersona, const QString &rotulo) override;
    // IVentanaEdicion: the role word "Persona".
    void Inicializar(const QString &modo, int id) override;
    // After OK in mode "A": the new person's key (0 before a save).
    int GetIdPersona() const override { return m_idGuardado; }
    // The page shown when the window opens: 0 "Datos Generales",
    // 1 "Seguimientos", 2 "Otros datos".
    void SetSolapaInicial(int indice) override;
    // "Modificar" of the read-only mode, and the notes' "Modificar", need
    // the right to modify persons and this permission (true by default).
    void PermitirModificar(bool permitir) override;

    QString Modo() const { return m_modo; }
    // The name as it stands in the window (callers search for it after OK).
    QString NombrePersona() const override;
    // False when the person asked for is not one of the agency's (the window
    // then refuses to save and closes as soon as it is shown).
    bool PersonaEncontrada() const { return m_encontrada; }

    // --- data
    Dataset qPersona;
    Dataset qSeguimientos;
    Dataset qCondIva, qProfesiones, qPaises, qProvincias, qLocalidades;

    // --- design
    QTabWidget *PCSolapas = nullptr;
    TDBTarvoEdit *DBENombre = nullptr;
    TDBTarvoLookupComboBox *DBLPais = nullptr;
    TDBTarvoLookupComboBox *DBLProvincia = nullptr;
    TDBTarvoLookupComboBox *DBLLocalidad = nullptr;
    QToolButton *BAgregarPais = nullptr;
    QToolButton *BAgregarProvincia = nullptr;
    QToolButton *BAgregarLocalidad = nullptr;
    TDBTarvoEdit *DBEDireccion = nullptr;
    TDBTarvoEdit *DBECelular = nullptr;
    TDBTarvoEdit *DBETelefonos = nullptr;
    TDBTarvoEdit *DBEEmail = nullptr;
    TDBTarvoEdit *DBECuit = nullptr;
    TDBTarvoEdit *DBEDni = nullptr;
    TDBTarvoEdit *DBECtaBancaria = nullptr;
    TDBTarvoEdit *DBECbu = nullptr;
    TDBTarvoLookupComboBox *DBLCondIva = nullptr;
    TDBSortGrid *DBGSeguimientos = nullptr;
    QToolButton *BAgregarSeguimiento = nullptr;
    QToolButton *BModificarSeguimiento = nullptr;
    QToolButton *BEliminarSeguimiento = nullptr;
    QLabel *LAyudaSeguimientos = nullptr;
    TDBTarvoLookupComboBox *DBLProfesion1 = nullptr;
    TDBTarvoLookupComboBox *DBLProfesion2 = nullptr;
    TDBTarvoMemo *DBMObs = nullptr;
    TDBTarvoEdit *DBECodigo = nullptr;      // "Cod. Interno:", read only

    QAction *AModificar = nullptr;          // read-only mode: reopen to modify
    QAction *AEnviarMail = nullptr;         // "Enviarle Mail"
    QAction *AEnviarWhatsApp = nullptr;     // "Enviarle WhatsApp"
    QAction *AAgregarSeguimiento = nullptr;
    QAction *AModificarSeguimiento = nullptr;
    QAction *AEliminarSeguimiento = nullptr;
    QToolButton *TB_Modificar = nullptr;
    QToolButton *TB_EnviarMail = nullptr;
    QToolButton *TB_EnviarWhatsApp = nullptr;

public slots:
    // Validates and saves; OK on success.
    void AAceptarExecute() override;
    void AModificarExecute();
    void AAgregarSeguimientoExecute();
    void AModificarSeguimientoExecute();
    void AEliminarSeguimientoExecute();
    void AAgregarPaisExecute();
    void AAgregarProvinciaExecute();
    void AAgregarLocalidadExecute();
    void AEnviarMailExecute();
    void AEnviarWhatsAppExecute();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void construirDatosGenerales(QWidget *pagina);
    void construirSeguimientos(QWidget *pagina);
    void construirOtrosDatos(QWidget *pagina);
    void abrirListas();
    void abrirProvincias();
    void abrirLocalidades();
    void alElegirPais();
    void alElegirProvincia();
    void aplicarModo();
    void aplicarPermisos();
    void actualizarSeguimientos();
    bool puedeGuardar() const;
    bool puedeEditarSeguimientos() const;
    QVariant clave(const QString &campo) const;

    Conexion *m_conexion = nullptr;
    EnlaceCampos *m_enlace = nullptr;
    QString m_modo;
    QString m_rotulo;
    int m_idPersona = -1;
    int m_idGuardado = 0;
    // Kept while a save's outcome is unknown: the person is not stored twice.
    GrabacionUnica m_grabacion;
    int m_solapaInicial = 0;
    bool m_permitirModificar = true;
    bool m_encontrada = true;
    bool m_inicializada = false;
};
