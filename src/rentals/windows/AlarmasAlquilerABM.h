#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"

class Conexion;
class QCheckBox;
class TDBTarvoLookupComboBox;
class TTarvoMemo;

// One alarm of a contract: its generic type (the agency's Alarmas), a detail
// and whether it is active. Modes "A" new, "M" modify, "D" read only. After
// OK the caller reads IdAlarmaGenerica, DescAlarmaGenerica, Detalle and
// Activa.
class TFAlarmaAlquilerABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAlarmaAlquilerABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(const QString &modo, int idAlarmaGenerica, bool activa, const QString &descripcion);

    int IdAlarmaGenerica() const;
    QString DescAlarmaGenerica() const;
    QString Detalle() const;
    bool Activa() const;

    Dataset qAlarmas;
    TDBTarvoLookupComboBox *DBLTipoAlarma = nullptr;
    TTarvoMemo *MDetalle = nullptr;
    QCheckBox *CBActiva = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
};
