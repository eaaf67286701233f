#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/VentanasRegistradas.h"

#include <QList>

class Conexion;
class EnlaceCampos;
class QCheckBox;
class QDateEdit;
class QTabWidget;
class QToolButton;
class TDBTarvoEdit;

// The editor of one point of sale: its number and description, the next
// number of every voucher kind and letter, and, for electronic vouchers, the
// certificate and private key, the issuer CUIT, the data printed in the
// voucher heading and whether it works against the production or the
// testing services.
//
// Choosing a certificate or a key copies the file into the protected
// certificate folder (CertificadosAFIP); the point of sale stores only the
// copied file's name. Saving needs the cash module's right to add (mode "A")
// or modify ("M").
class TFSucursalABM : public TFDialogoBaseMDI, public IVentanaEdicion
{
    Q_OBJECT
public:
    explicit TFSucursalABM(QWidget *parent = nullptr);
    ~TFSucursalABM() override;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // "A" new (id -1), "M" modify, "D" read only.
    void Inicializar(const QString &modo, int idSucursal) override;
    QString Modo() const { return m_modo; }
    // After OK: the point of sale saved.
    int GetIdSucursal() const { return m_idGuardado; }
    // The validation lines of the values as they stand (empty when good).
    QStringList Problemas() const;

    Dataset qSucursal;

    // --- design
    QTabWidget *PCSolapas = nullptr;
    TDBTarvoEdit *DBENroPuntoVenta = nullptr;
    TDBTarvoEdit *DBEDescripcion = nullptr;
    QList<TDBTarvoEdit *> DBEContadores; // FA A..C, NC A..C, ND A..C, RC A..C
    QCheckBox *CBFacturaE = nullptr;
    TDBTarvoEdit *DBECertificado = nullptr;
    QToolButton *BCertificado = nullptr;
    TDBTarvoEdit *DBEClavePriv = nullptr;
    QToolButton *BClavePriv = nullptr;
    TDBTarvoEdit *DBECuit = nullptr;
    TDBTarvoEdit *DBEInicioAct = nullptr;
    TDBTarvoEdit *DBEIIBB = nullptr;
    TDBTarvoEdit *DBEDomicilioFiscal = nullptr;
    QDateEdit *DTPVtoCert = nullptr;
    QCheckBox *CBMostrarLogo = nullptr;
    QCheckBox *CBProduccion = nullptr;

public slots:
    void AAceptarExecute() override;
    // The two file buttons: choose, copy into the certificate folder, keep the name.
    void ACertificadoExecute();
    void AClavePrivExecute();

private:
    void construirNumeracion(QWidget *pagina);
    void construirFacturaElectronica(QWidget *pagina);
    void aplicarModo();
    QVariant valor(const QString &campo) const;

    Conexion *m_conexion = nullptr;
    EnlaceCampos *m_enlace = nullptr;
    QString m_modo = QStringLiteral("A");
    int m_idSucursal = -1;
    int m_idGuardado = 0;
    // Kept while a save's outcome is unknown: the point of sale is not stored twice.
    GrabacionUnica m_grabacion;
    bool m_encontrada = true;
};
