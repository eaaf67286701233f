#pragma once
#include "shell/engine/Cuentas.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class Conexion;
class QLineEdit;

// The window of the first start: agency name, the user's name, e-mail and
// password twice. OK means the agency and the user exist.
class TFPrimerInicio : public QDialog
{
    Q_OBJECT
public:
    TFPrimerInicio(Conexion &c, QWidget *parent = nullptr);

    // "Crear": validates, creates, closes with OK.
    void AAceptarExecute();
    DatosPrimerInicio Datos() const;
    QString AliasCreado() const { return m_alias; }

    QLineEdit *MEInmobiliaria = nullptr;
    QLineEdit *MENombre = nullptr;
    QLineEdit *MEUser = nullptr;
    QLineEdit *MEPass = nullptr;
    QLineEdit *MEPass2 = nullptr;

private:
    Conexion &m_con;
    QString m_alias;
};
