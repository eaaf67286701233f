/*
 * Lets the logged-in user replace the password, working on UsuarioActual and on the connection
 * given by ConexionDatos. Accepting runs ValidarDatos, then saves through Cuentas::GuardarClave,
 * keeps the returned value in UsuarioActual.Password and closes with OK. A validation problem or
 * an error leaves the window open for another try. ModoPrimerIngreso prepares the same form for a
 * temporary password and must be called before the user accepts.
 */
#include "shell/windows/CambioClave.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/windows/CrearCuenta.h"
#include "shell/interface/RegistroShell.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFCambioClave::TFCambioClave(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName("FCambioClave");
    setWindowTitle("Cambio de Contraseña");
    Panel3->setText("Cambio de Contraseña");
    resize(420, 250);

    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(14, 10, 14, 10);
    LNombre = new QLabel(AreaCliente());
    LNombre->setObjectName("LNombre");
    LUsuario = new QLabel(AreaCliente());
    LUsuario->setObjectName("LUsuario");
    auto oculto = [this](const char *nombre) {
        auto *e = new QLineEdit(AreaCliente());
        e->setObjectName(nombre);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    edPass = oculto("edPass");
    edNuevoPass = oculto("edNuevoPass");
    edNuevoPass2 = oculto("edNuevoPass2");
    LPrimerIngreso = new QLabel("Su contraseña es temporal: elija una contraseña propia para continuar.",
                                AreaCliente());
    LPrimerIngreso->setObjectName("LPrimerIngreso");
    LPrimerIngreso->setWordWrap(true);
    // Hidden until ModoPrimerIngreso shows it.
    LPrimerIngreso->hide();
    forma->addRow(LPrimerIngreso);
    forma->addRow("Nombre:", LNombre);
    forma->addRow("Usuario:", LUsuario);
    forma->addRow("Contraseña Actual:", edPass);
    forma->addRow("Contraseña Nueva:", edNuevoPass);
    forma->addRow("Confirmar Contraseña:", edNuevoPass2);
    LNombre->setText(UsuarioActual.Nombre);
    LUsuario->setText(UsuarioActual.Alias);
}

Conexion &TFCambioClave::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFCambioClave::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    LNombre->setText(UsuarioActual.Nombre);
    LUsuario->setText(UsuarioActual.Alias);
}

void TFCambioClave::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // Placed a little higher than the other dialogs.
    if (!m_subida) {
        m_subida = true;
        move(x(), y() - 30);
    }
}

void TFCambioClave::ModoPrimerIngreso(const QString &claveActual)
{
    // The row is hidden but the field stays filled, because ValidarDatos still reads the current
    // password from it. setRowVisible takes the caption away together with the field.
    edPass->setText(claveActual);
    if (auto *forma = qobject_cast<QFormLayout *>(AreaCliente()->layout()))
        forma->setRowVisible(edPass, false);
    LPrimerIngreso->show();
    edNuevoPass->setFocus();
}

QString TFCambioClave::ClaveNueva() const
{
    return edNuevoPass->text().trimmed();
}

bool TFCambioClave::ValidarDatos()
{
    // MostrarValidacion returns true when there were problems to show, hence the negation.
    return !MostrarValidacion(Cuentas::ValidarCambioClave(ConexionDatos(), UsuarioActual.idUsuario,
                                                          UsuarioActual.idEmpresa, edPass->text(),
                                                          edNuevoPass->text(), edNuevoPass2->text()));
}

void TFCambioClave::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Validation is inside the try as well, since it uses the connection and can fail like the
    // save. UsuarioActual.Password is assigned after GuardarClave returns, so an exception leaves
    // the old value in the session.
    try {
        if (!ValidarDatos())
            return;
        UsuarioActual.Password = Cuentas::GuardarClave(ConexionDatos(), UsuarioActual.idUsuario,
                                                       UsuarioActual.idEmpresa, edNuevoPass->text());
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia("No se pudo cambiar la Contraseña.\n" + e.TextoCompleto());
        return;
    } catch (const std::exception &e) {
        MostrarAdvertencia("No se pudo cambiar la Contraseña.\n" + QString::fromUtf8(e.what()));
        return;
    }
    done(ResultadoModal::OK);
}
