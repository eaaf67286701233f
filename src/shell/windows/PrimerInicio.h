#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class Conexion;
class QLineEdit;

// What the first start asks: the agency and its first user, who belongs to
// group 1 (sees every menu entry and holds every right).
struct DatosPrimerInicio {
    QString inmobiliaria;
    QString nombre;
    QString email;
    QString clave;
    QString confirmacion;
};

// First start on an empty database. The schema brings a template agency but
// no user account: until someone creates the first agency and user nobody
// could log in. The program asks for them once, before the login.
namespace PrimerInicio {

// True while the database holds no user account at all.
bool Necesario(Conexion &c);

// The template agency a new agency copies its settings from: installation
// setting [Instalacion] EmpresaPlantilla, 1 by default.
int EmpresaPlantilla();

// The problems of the data, one line each beginning with "- " (empty: none).
QStringList Validar(Conexion &c, const DatosPrimerInicio &d);
// The validation line for an e-mail that is not valid or is already some
// user's login name (compared without regard to case); empty when it can be used.
QString ProblemaConAliasNuevo(Conexion &c, const QString &email);

struct Creados {
    int idEmpresa = 0;
    int idUsuario = 0;
};

// The steps of the creation, also used by the account creation of the login
// window; each runs inside the caller's transaction.
// The Empresa row: the name and e-mail given (trimmed), country, province,
// locality and VAT condition from the template agency. Returns its key.
int InsertarEmpresa(Conexion &c, const DatosPrimerInicio &d);
// The agency's Parametros row from the template's (without its mail and FTP
// credentials), receipt series at branch 1 with no receipt used.
void InsertarParametros(Conexion &c, int idEmpresa);
// The template's property types for the new agency (code counters at 0).
void CopiarTiposDeInmuebles(Conexion &c, int idEmpresa);
// The agency's first user, of the administrators' group: the name as given,
// the e-mail (trimmed) as its alias, the trimmed password's hash; returns its
// key. Inside the caller's transaction.
int InsertarAdministrador(Conexion &c, int idEmpresa, const QString &nombre, const QString &email,
                          const QString &clave);

// In one transaction: the agency (its data from the template agency, the
// name given), its Parametros row (from the template's, without the template's
// mail and FTP credentials), the user of group 1 with the password's salted
// hash and, when this program's menu catalogue is still empty, the catalogue.
// Refuses with ErrorVardelia when a user exists by then or the data do not
// validate; any error leaves nothing written.
Creados Crear(Conexion &c, const DatosPrimerInicio &d);

// The same without a window, for server installs. Reads the agency name, the
// user's name, the e-mail, the password and its confirmation through `leer`
// (prompt, hidden) and writes what happened through `escribir`. Returns the
// program's exit code: 0 created, 1 refused or failed.
int EjecutarEnConsola(Conexion &c, const std::function<QString(const QString &, bool)> &leer,
                      const std::function<void(const QString &)> &escribir);
}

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
