/*
 * Collects the data of a new agency and its first user, and creates both through Cuentas. The
 * first show fills three linked lists, country, province and locality, where each one is queried
 * with the key chosen in the one before. Accepting gathers the form with Datos, validates it,
 * creates the account and closes with OK; any problem keeps the window open. After OK the caller
 * reads MEUser and MEPass, and the new keys are in m_creada.
 */
#include "shell/windows/CrearCuenta.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/windows/PrimerInicio.h"
#include "shell/interface/RegistroShell.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

// ----------------------------------------------------------------- window

TFCrearCuenta::TFCrearCuenta(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName("FCrearCuenta");
    setWindowTitle("Nueva cuenta de acceso a Vardelia");
    Panel3->setText("Nueva cuenta de acceso a Vardelia");
    resize(480, 380);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(14, 10, 14, 10);
    auto *intro = new QLabel("Por favor complete los datos requeridos para crear su nueva cuenta.", AreaCliente());
    intro->setObjectName("LIntro");
    intro->setWordWrap(true);
    raiz->addWidget(intro);

    auto *forma = new QFormLayout;
    MENombre = new QLineEdit(AreaCliente());
    MENombre->setObjectName("MENombre");
    MENombre->setMaxLength(Cuentas::LargoMaximoTexto);
    MEInmobiliaria = new QLineEdit(AreaCliente());
    MEInmobiliaria->setObjectName("MEInmobiliaria");
    MEInmobiliaria->setMaxLength(Cuentas::LargoMaximoTexto);
    DBMLPais = new QComboBox(AreaCliente());
    DBMLPais->setObjectName("DBMLPais");
    DBMLProvincia = new QComboBox(AreaCliente());
    DBMLProvincia->setObjectName("DBMLProvincia");
    DBMLLocalidades = new QComboBox(AreaCliente());
    DBMLLocalidades->setObjectName("DBMLLocalidades");
    EdUser = new QLineEdit(AreaCliente());
    EdUser->setObjectName("MEUser");
    EdUser->setMaxLength(Cuentas::LargoMaximoTexto);
    EdPass = new QLineEdit(AreaCliente());
    EdPass->setObjectName("MEPass");
    EdPass->setEchoMode(QLineEdit::Password);
    forma->addRow("Nombre:", MENombre);
    forma->addRow("Inmobiliaria:", MEInmobiliaria);
    forma->addRow("País:", DBMLPais);
    forma->addRow("Provincia:", DBMLProvincia);
    forma->addRow("Localidad:", DBMLLocalidades);
    forma->addRow("E-mail:", EdUser);
    auto *filaClave = new QHBoxLayout;
    filaClave->addWidget(EdPass);
    auto *pista = new QLabel("( mínimo 6 caracteres )", AreaCliente());
    filaClave->addWidget(pista);
    forma->addRow("Contraseña :", filaClave);
    raiz->addLayout(forma);
    raiz->addStretch();

    AAceptar->setText("Crear ");

    // Choosing a country clears the province and locality; choosing a
    // province clears the locality.
    connect(DBMLPais, &QComboBox::activated, this, [this] {
        cargarProvincias(DBMLPais->currentData());
        DBMLProvincia->setCurrentIndex(-1);
        DBMLLocalidades->clear();
    });
    connect(DBMLProvincia, &QComboBox::activated, this, [this] {
        cargarLocalidades(DBMLProvincia->currentData());
        DBMLLocalidades->setCurrentIndex(-1);
    });
}

void TFCrearCuenta::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
}

Conexion &TFCrearCuenta::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

QString TFCrearCuenta::MEUser() const
{
    return EdUser->text().trimmed();
}

QString TFCrearCuenta::MEPass() const
{
    return EdPass->text().trimmed();
}

// The look-ups are filled when the window is first shown, on the dialog's
// connection as set by then.
void TFCrearCuenta::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // CargarGeografia sets the flag as its last step, so a load that failed halfway is tried again
    // at the next show. The exception is caught here because it must not leave a Qt event handler.
    if (m_geografiaCargada)
        return;
    try {
        CargarGeografia();
    } catch (const std::exception &e) {
        MostrarErrorInesperado("cargar los países, provincias y localidades", e);
    }
}

void TFCrearCuenta::llenar(QComboBox *combo, Conexion &c, const QString &sql, const QString &param,
                           const QVariant &valor)
{
    combo->clear();
    // A list that depends on another stays empty, with no query run, while nothing is chosen above
    // it: currentData of a combo without selection is an invalid QVariant. An empty param marks a
    // query without a filter, as for the countries.
    if (!param.isEmpty() && (valor.isNull() || !valor.isValid()))
        return;
    Parametros p;
    if (!param.isEmpty())
        p.Set(param, valor);
    QSqlQuery q = c.Ejecutar(sql, p);
    // Queries passed here must select the key first and the name second: the name is shown and the
    // key becomes the item's data, which elegir and Datos rely on.
    while (q.next())
        combo->addItem(q.value(1).toString(), q.value(0).toInt());
    // A combo selects its first item by itself when it is filled; this undoes it so that no place
    // is taken as chosen by the user.
    combo->setCurrentIndex(-1);
}

void TFCrearCuenta::elegir(QComboBox *combo, int id)
{
    // findData gives -1 when the key is not in the list, which leaves the combo without a
    // selection.
    combo->setCurrentIndex(combo->findData(id));
}

void TFCrearCuenta::cargarProvincias(const QVariant &idPais)
{
    llenar(DBMLProvincia, ConexionDatos(),
           "Select idProvincia, Nombre From Provincias where idPais = :idpais Order By Nombre", "idpais", idPais);
}

void TFCrearCuenta::cargarLocalidades(const QVariant &idProvincia)
{
    llenar(DBMLLocalidades, ConexionDatos(),
           "Select idLocalidad, Nombre From Localidades Where idProvincia = :idProvincia Order By Nombre",
           "idProvincia", idProvincia);
}

void TFCrearCuenta::CargarGeografia()
{
    // The order matters, since each list is loaded with the key selected just before. If the
    // initial country were not in the table, currentData would be invalid and the provinces and
    // localities would both stay empty.
    llenar(DBMLPais, ConexionDatos(), "Select idPais, Nombre From Paises Order by Nombre", QString(), QVariant());
    elegir(DBMLPais, Cuentas::PaisInicial);
    cargarProvincias(DBMLPais->currentData());
    elegir(DBMLProvincia, Cuentas::ProvinciaInicial);
    cargarLocalidades(DBMLProvincia->currentData());
    elegir(DBMLLocalidades, Cuentas::LocalidadInicial);
    m_geografiaCargada = true;
}

DatosCuenta TFCrearCuenta::Datos() const
{
    // A place not chosen travels as a null QVariant, so it cannot be mistaken for a key such as 0.
    auto elegido = [](const QComboBox *combo) {
        return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
    };
    DatosCuenta d;
    d.nombre = MENombre->text();
    d.inmobiliaria = MEInmobiliaria->text();
    d.idPais = elegido(DBMLPais);
    d.idProvincia = elegido(DBMLProvincia);
    d.idLocalidad = elegido(DBMLLocalidades);
    d.email = EdUser->text();
    d.clave = EdPass->text();
    return d;
}

bool TFCrearCuenta::ValidarDatos()
{
    return !MostrarValidacion(Cuentas::ValidarCuenta(ConexionDatos(), Datos()));
}

void TFCrearCuenta::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The validation is inside the try because it takes the connection too. m_creada is assigned
    // once CrearCuenta returns, so after a failure the created keys keep their earlier values.
    try {
        if (!ValidarDatos())
            return;
        m_creada = Cuentas::CrearCuenta(ConexionDatos(), Datos());
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + e.TextoCompleto());
        return;
    } catch (const std::exception &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + QString::fromUtf8(e.what()));
        return;
    }
    done(ResultadoModal::OK);
}
