#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/GrabacionUnica.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class EnlaceCampos;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDBTarvoLookupComboBox;
#include "shell/domain/DMParametros.h"


// The agency's data and base settings in one modal window: the agency page,
// the logo and the save sequence (agency row and settings row in one
// transaction). OK means every change was saved.
class TFParametros : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    // Opens the agency of UsuarioActual on DM->DBTarvo with the given data
    // module (a TFDMParametros when none).
    explicit TFParametros(QWidget *parent = nullptr, std::unique_ptr<TFDMParametros> datos = nullptr);
    ~TFParametros() override;

    TFDMParametros *Datos() const { return m_datos.get(); }
    // False when the agency's rows could not be opened (nothing can be saved).
    bool Abierto() const { return m_abierto; }

    // Design
    QTabWidget *PCPaginas = nullptr;
    QWidget *TSMiEmpresa = nullptr;
    QWidget *TSSistema = nullptr;
    QGroupBox *GBBackup = nullptr;
    QLineEdit *ENombre = nullptr, *EDireccion = nullptr, *ECodPostal = nullptr, *ETelefonos = nullptr,
              *EFax = nullptr, *EEmail = nullptr, *ECUIT = nullptr, *EWeb = nullptr, *EHorarios = nullptr,
              *EDias = nullptr, *EIngBrutos = nullptr, *EInicioActividad = nullptr;
    TDBTarvoLookupComboBox *LCPais = nullptr, *LCProvincia = nullptr, *LCLocalidad = nullptr,
                           *LCCondIva = nullptr;
    QLabel *ILogo = nullptr;
    QPushButton *BCargarLogo = nullptr, *BQuitarLogo = nullptr;
    QLineEdit *ERutaInstalacion = nullptr, *ERutaBackup = nullptr;
    QComboBox *CBOpcionBackup = nullptr;
    QSpinBox *SEDiasRecordatorioBackup = nullptr;

    // The columns (of the agency's rows) that a control the user can reach
    // edits: the controls bound to a field, and those that write their
    // column themselves, on pages that are shown and not hidden.
    QStringList ColumnasEditadas() const;

    // Validates and saves; true when everything was saved (the window then
    // closes with OK). Bound to "Aceptar".
    void AAceptarExecute() override;
    bool Grabar();

    // "Cargar": picture dialog, copy into the data folder, shown.
    void CargarLogo();
    // "Quitar".
    void QuitarLogo();
    void MostrarLogo();

    void AgregarLocalidad();
    // The base window's country and province buttons.
    void AgregarPais();
    void AgregarProvincia();

protected:
    // Further problems that stop the save.
    virtual QStringList ValidarAdicionales() { return {}; }
    void done(int r) override;

    // The agency page's fields of the project window (office hours, taxes...)
    // instead of the fax.
    void AjustarPaginaEmpresa(bool proyecto);
    // A control that writes its column itself instead of through a binder.
    void RegistrarColumnaManual(const QString &columna, QWidget *control);
    // Whether the user can reach the control: neither it nor a container is
    // hidden, and the tabs of its pages are shown.
    bool Alcanzable(const QWidget *control) const;

    std::unique_ptr<TFDMParametros> m_datos;
    EnlaceCampos *m_enlaceEmpresa = nullptr;
    EnlaceCampos *m_enlaceParametros = nullptr;
    QList<EnlaceCampos *> m_enlaces;
    bool m_abierto = false;
    // Kept while a save's outcome is unknown: the change is not written twice.
    GrabacionUnica m_grabacion;

private:
    QList<QPair<QString, QPointer<QWidget>>> m_columnasManuales;
    void crearPaginaEmpresa();
    void crearPaginaSistema();
    void posicionarGeografia();
    QList<QWidget *> m_soloProyecto;
    QList<QWidget *> m_soloBase;
};
