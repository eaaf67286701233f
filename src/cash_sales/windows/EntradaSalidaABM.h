#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QVariant>

class Conexion;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
class TTarvoMemo;

// "Entrada/Salida": one extra cash entry or exit, new ('A') or modified
// ('M'). The editor writes the row itself, in one transaction, after asking
// the rights of the cash module again. A row of a closed cash, or one that
// another module produced (a current-account movement, a consortium payment
// or expense), is refused. The cash book (the agency's or the consortia's)
// is the editor's own mode, given by the window that opens it.
class TFEntradaSalidaABM : public TFDialogoBaseMDI, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFEntradaSalidaABM(QWidget *parent = nullptr);

    // Design
    QRadioButton *rbEntrada = nullptr;  // "  Entrada"
    QRadioButton *rbSalida = nullptr;   // "  Salida"
    QDateEdit *DTPFecha = nullptr;      // "Fecha:"
    QLineEdit *MEHora = nullptr;        // "Hora:"
    TTarvoMemo *MConcepto = nullptr;    // "Concepto:", at most 255 characters
    QLabel *LCaracteres = nullptr;      // "Escribió n caracteres de 255 disponibles."
    TTarvoFloatEdit *FEMonto = nullptr; // "Monto:"
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr; // "Recaudadora:"
    QLabel *LBorrar = nullptr;          // " Borrar "

    // The connection to write on (the main one when not set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // True for the consortium cash (entities exclusive to consortia, the
    // entity mandatory and preselected, no " Borrar ").
    void SetModoConsorcios(bool consorcios);
    bool ModoConsorcios() const { return m_consorcios; }

    // modo 'A' or 'M', tipo 'E' or 'S', the entity (-1 none) and, for 'M',
    // the row's id. In 'M' the row is read from the database; a row that is
    // not there raises "No se pudieron encontrar los datos requeridos!". A
    // new row is stored with the kind given here (the list that opened the
    // editor): the options "Entrada" and "Salida" show it and cannot change it.
    void Inicializar(QChar modo, QChar tipo, int idRecaudadora, int idEntradaSalida);
    // A fund withdrawal of the fee division: an exit (the kind is fixed) with
    // the entity, "Retiro de Fondo" and the amount.
    void SetRetiroDeFondo(int idRecaudadora, const Importe &monto);
    // The payment of an agency fixed expense: an exit (the kind is fixed) with
    // the concept, the amount and the link.
    void SetGastoFijo(const QString &concepto, int idGastoFijo, const Importe &monto);
    // A new exit.
    void FijarSalida();
    // Reads the row of mode 'M'.
    void CargarMovimiento();

    // The validation lines ("- ..."); empty when the data can be saved.
    QStringList Validar() const;
    // The id of the row saved (after OK).
    int IdEntradaSalida() const { return m_id; }

public slots:
    void AAceptarExecute() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    Conexion &con() const;
    void abrirRecaudadoras();
    void proponerRecaudadora();
    void actualizarContador();
    void mostrarTipo();

    Conexion *m_conexion = nullptr;
    Dataset m_recaudadoras;
    bool m_consorcios = false;
    QChar m_modo = 'A';
    QChar m_tipo = 'E';
    int m_id = -1;
    QVariant m_idGastoFijo;
    // The row as read in mode 'M': a change by another desk meanwhile is refused.
    QVariantList m_original;
};
