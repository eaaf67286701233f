/*
 * Opens the mail and WhatsApp windows from the main menu and checks what they would send. The
 * fixture swaps the message and address services for recorders, opens the test database, logs in
 * through a hooked login dialog and starts the main window. The test then hooks the two sender
 * dialogs, triggers their entries and compares what the hooks captured with the recorded
 * addresses.
 */
#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/kit/MensajesShell.h"
#include "shell/windows/Menu.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "shell/interface/RegistroShell.h"

#include <QLineEdit>

using namespace ApoyoShell;

// The mail and WhatsApp senders open from the main window's menu, registered
// by the program itself (no registration call here).
class MenuMensajesBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
        ServicioDirecciones::Reemplazar(std::make_unique<DireccionesGrabadas>(&direcciones));
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        const int idEmpresa = CrearEmpresa(con(), "Inmobiliaria Sur");
        CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1, "A", "Ana");
        // The hook runs the real login action and hands back the dialog's own result, so a refused
        // login makes Iniciar fail instead of passing as accepted.
        Modal::Enganchar("TFLoginUsuario", [](QDialog &d) {
            auto &v = static_cast<TFLoginUsuario &>(d);
            v.MEUsuario->setText("ana@sur.com.ar");
            v.MEPassword->setText("clave123");
            v.ALoguearseExecute();
            return d.result();
        });
        menu = std::make_unique<TFMenu>();
        ASSERT_TRUE(menu->Iniciar());
    }
    void TearDown() override
    {
        // The window goes first, while DM still points at a live module; the global is cleared
        // before the module it points at is freed.
        menu.reset();
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        BaseDePrueba::TearDown();
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFMenu> menu;
    QStringList mensajes;
    QList<QUrl> direcciones;
};

TEST_F(MenuMensajesBD, EnviarMailYWhatsAppDesdeElMenu)
{
    QString asunto;
    Modal::Enganchar("TFSendMail", [&](QDialog &d) {
        asunto = dynamic_cast<TFSendMail &>(d).Asunto();
        return int(QDialog::Rejected);
    });
    QString link;
    Modal::Enganchar("TFSendWhatsApp", [&](QDialog &d) {
        auto &w = dynamic_cast<TFSendWhatsApp &>(d);
        w.SetNumero("3415551234");
        w.SetMensaje("Hola");
        w.Enviar();
        link = w.UltimoLink();
        return int(QDialog::Rejected);
    });
    menu->Accion("EnviarMail1")->trigger();
    menu->Accion("EnviarWhatsApp1")->trigger();
    EXPECT_EQ(asunto, "Nuevo mensaje de Inmobiliaria Sur");
    // The link carries the number with 549 put in front: 3415551234 becomes 5493415551234.
    EXPECT_EQ(link, "https://web.whatsapp.com/send?phone=5493415551234&text=Hola");
    ASSERT_EQ(direcciones.size(), 1);
    // One recorded address, equal to the dialog's last link, shows that Enviar went through the
    // address service and that the mail entry opened none.
    EXPECT_EQ(direcciones[0].toString(), link);
    EXPECT_FALSE(mensajes.contains(TextoFuncionNoDisponible));
}
