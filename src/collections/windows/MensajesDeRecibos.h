#pragma once
#include "FrameWork/windows/FormBaseABMSimple.h"
#include "collections/interface/RegistroCobranzas.h"

#include <QStringList>

class Conexion;
class Dataset;
class QCheckBox;
class QLabel;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;

// The receipt messages of the current agency that a tenant receipt prints:
// active ones for every tenant (-1) or for this tenant, and for every
// property type (-1) or for this type, in the order they were written.
QStringList MensajesReciboInquilino(Conexion &c, int idInquilino, int idTipoInmueble);
// The same for an owner receipt; `conTipo` false leaves the property type
// out (the owner's messages of every type).
QStringList MensajesReciboPropietario(Conexion &c, int idPropietario, int idTipoInmueble, bool conTipo = true);

// "Altas, bajas y modificaciones de mensajes en recibos": short texts the
// agency prints on its tenant and owner receipts, for everyone or for one
// person, optionally only for one property type.
class TFMensajesDeRecibos : public TFFormBaseABMSimple
{
    Q_OBJECT
public:
    explicit TFMensajesDeRecibos(QWidget *parent = nullptr);
    ~TFMensajesDeRecibos() override;

    static constexpr int LargoMaximo = 255;

    TDBTarvoMemo *mMensaje = nullptr;
    QCheckBox *chkActivo = nullptr;
    TDBTarvoLookupComboBox *cbTipoInmueble = nullptr;
    QCheckBox *chkInquilinos = nullptr;
    QLabel *lInquilino = nullptr;
    TDBTarvoLookupComboBox *cbInquilino = nullptr;
    QCheckBox *chkPropietarios = nullptr;
    QLabel *lPropietario = nullptr;
    TDBTarvoLookupComboBox *cbPropietario = nullptr;

public slots:
    void AConfigurarABMExecute() override;
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AAceptarPanelABMExecute() override;

protected:
    void FormCreate() override;

private:
    void alMarcar(QCheckBox *check, QLabel *etiqueta, TDBTarvoLookupComboBox *combo, const char *campo);
    void mostrarDestino(QCheckBox *check, QLabel *etiqueta, TDBTarvoLookupComboBox *combo, bool visible);
    void cargarListas();

    Dataset *m_tipos = nullptr;
    Dataset *m_inquilinos = nullptr;
    Dataset *m_propietarios = nullptr;
};
