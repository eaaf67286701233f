#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/kit/VentanasRegistradas.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QDate>
#include <QList>
#include <QString>

class Conexion;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class TPersona;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;

// What the promissory-note generator hands to the print: one series of notes
// for one debtor, the same amount on each, due one month apart.
struct TDatosPagare {
    QDate fecha;            // issue date
    QDate fechaVto;         // due date of the first note
    QString sellado;
    QString deudor;
    QString acreedor;
    QString moneda;         // the currency's name
    QString pagadero;
    QString firmante;
    QString direccion;
    QString localidad;
    QString lugar;          // place of issue
    Importe monto;          // of each note
    bool enBlanco = false;        // no amount printed
    bool sinDefinirFecha = false; // no due date printed
    int nroDesde = 1;
    int nroHasta = 1;
};

// One printed note.
struct FilaPagare {
    QDate fechaEmision;
    QString sellado;
    QString deudor;
    QString acreedor;
    QString firmante;
    QString calle;
    QString localidad;
    QString pagaderoEn;
    QString numeracion;      // "3 de 5"
    QString importeEnLetras; // words + " " + currency; empty when enBlanco
    QString emisionEnLetras; // place + " , 14 de Marzo de 2024"
    QString vencimiento;     // "Vence el: 14 de Abril de 2024"; empty when sinDefinirFecha
    QString importe;         // "1.234,50"; empty when enBlanco
};

// Due date of the i-th note of a series (0 the first): always counted from the
// first due date, so a series starting on 31 January falls due on the last
// day of February and on the 31st again in March.
QDate VencimientoDePagare(const QDate &primero, int indice);
// The notes nroDesde .. nroHasta (none when nroHasta is below nroDesde).
QList<FilaPagare> ArmarPagares(const TDatosPagare &datos);

// The notes, one per detail band, on A4 without left, right and top margins.
class TFImpresionPagares : public TQBaseImp
{
public:
    TFImpresionPagares();
    void SetDatos(const TDatosPagare &datos);
    const QList<FilaPagare> &Filas() const { return m_filas; }

private:
    QList<FilaPagare> m_filas;
};

// "Generador de pagarés": the series' data, then preview, print or one PDF.
// Nothing is stored.
class TFGeneradorDePagares : public TFDialogoBaseMDI, public ITFGeneradorDePagares
{
    Q_OBJECT
public:
    explicit TFGeneradorDePagares(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Debtor, signer, street and town from the person (any kind of person of
    // the agency); nothing changes when it is not found.
    void SetDeudor(int idPersona) override;
    // The dialog's data as the print takes it.
    TDatosPagare Datos() const;

    QDateEdit *DTPFecha = nullptr;        // "Fecha Emisión:"
    QLineEdit *ESellado = nullptr;        // "Nro sellado:"
    QSpinBox *SEDesde = nullptr;          // "Generar pagarés desde el número:"
    QSpinBox *SEHasta = nullptr;          // "Hasta"
    TTarvoFloatEdit *FEImporte = nullptr; // "Importe:"
    TDBTarvoLookupComboBox *DBLMoneda = nullptr;
    QDateEdit *DTPVencimiento = nullptr;  // "Fecha del primer vencimiento:"
    QCheckBox *CBSinDefinir = nullptr;    // "Sin definir"
    QCheckBox *CBEnBlanco = nullptr;      // "En blanco"
    QLineEdit *EDeudor = nullptr;
    QLineEdit *EAcreedor = nullptr;
    QLineEdit *EFirmante = nullptr;
    QLineEdit *ECalle = nullptr;
    QLineEdit *ELocalidad = nullptr;
    QLineEdit *EPagadero = nullptr;
    QLineEdit *ELugar = nullptr;
    QAction *AVistaPrevia = nullptr;
    QAction *AImprimir = nullptr;
    QAction *AGuardar = nullptr;
    QAction *ABuscarDeudor = nullptr;
    QAction *ABuscarAcreedor = nullptr;
    Dataset qMonedas;

public slots:
    void AVistaPreviaExecute();
    void AImprimirExecute();
    void AGuardarExecute();
    void ABuscarDeudorExecute();
    void ABuscarAcreedorExecute();

private:
    void ponerDeudor(const TPersona &p);
    Conexion *m_conexion = nullptr;
};
