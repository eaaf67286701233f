#pragma once
#include "FrameWork/windows/FormBaseABMSimple.h"
#include "collections/interface/RegistroCobranzas.h"

class Dataset;
class QCheckBox;
class QLabel;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;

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
