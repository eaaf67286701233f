/*
 * Shows the form where the agency, its administrator and a password typed twice are entered, and
 * creates them through the PrimerInicio functions. The constructor lays out the fields and
 * connects the buttons; "Crear" leads to AAceptarExecute, which takes one snapshot with Datos,
 * validates it, creates from the same snapshot and then closes with Accepted. A failed check or an
 * exception leaves the window open with the typed text in place, so the user can correct it and
 * try again. The connection is held by reference and must outlive the dialog.
 */
#include "shell/windows/PrimerInicio.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/DMLogin.h"
#include "shell/windows/Splash.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// ----------------------------------------------------------------- window

namespace {
// Banner that paints the shared background over its whole rectangle. It declares no signals or
// slots, so it needs no Q_OBJECT and no moc output for a class living in a .cpp.
class Encabezado : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DibujarFondoVardelia(p, rect());
    }
};
}

TFPrimerInicio::TFPrimerInicio(Conexion &c, QWidget *parent) : QDialog(parent), m_con(c)
{
    setObjectName("FPrimerInicio");
    setWindowTitle("Bienvenido a Vardelia");
    setModal(true);
    setMinimumWidth(520);

    auto *raiz = new QVBoxLayout(this);
    // No side margins here, so the banner reaches the window's edges; the rows below it set their
    // own 16 pixels.
    raiz->setContentsMargins(0, 0, 0, 12);
    auto *encabezado = new Encabezado(this);
    encabezado->setFixedHeight(130);
    raiz->addWidget(encabezado);

    auto *intro = new QLabel("Es la primera vez que se usa esta base de datos.\n"
                             "Por favor complete los datos de su inmobiliaria y de su usuario administrador "
                             "para comenzar.",
                             this);
    intro->setWordWrap(true);
    intro->setContentsMargins(16, 8, 16, 4);
    raiz->addWidget(intro);

    auto *form = new QFormLayout;
    form->setContentsMargins(16, 4, 16, 4);
    MEInmobiliaria = new QLineEdit(this);
    MEInmobiliaria->setObjectName("MEInmobiliaria");
    MEInmobiliaria->setMaxLength(50);
    MENombre = new QLineEdit(this);
    MENombre->setObjectName("MENombre");
    MENombre->setMaxLength(50);
    MEUser = new QLineEdit(this);
    MEUser->setObjectName("MEUser");
    MEUser->setMaxLength(50);
    MEPass = new QLineEdit(this);
    MEPass->setObjectName("MEPass");
    MEPass->setEchoMode(QLineEdit::Password);
    MEPass->setToolTip("( mínimo 6 caracteres )");
    MEPass2 = new QLineEdit(this);
    MEPass2->setObjectName("MEPass2");
    MEPass2->setEchoMode(QLineEdit::Password);
    form->addRow("Inmobiliaria:", MEInmobiliaria);
    form->addRow("Su nombre:", MENombre);
    form->addRow("E-mail:", MEUser);
    form->addRow("Contraseña:", MEPass);
    form->addRow("Confirmar contraseña:", MEPass2);
    raiz->addLayout(form);

    auto *botones = new QHBoxLayout;
    botones->setContentsMargins(16, 8, 16, 0);
    botones->addStretch();
    auto *crear = new QPushButton("Crear", this);
    crear->setObjectName("TB_Aceptar");
    crear->setDefault(true);
    auto *cancelar = new QPushButton("Cancelar", this);
    cancelar->setObjectName("TB_Cancelar");
    botones->addWidget(crear);
    botones->addWidget(cancelar);
    raiz->addLayout(botones);
    connect(crear, &QPushButton::clicked, this, [this] { AAceptarExecute(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The values are placed by position, so their order must follow the fields of DatosPrimerInicio.
// Nothing is trimmed here.
DatosPrimerInicio TFPrimerInicio::Datos() const
{
    return {MEInmobiliaria->text(), MENombre->text(), MEUser->text(), MEPass->text(), MEPass2->text()};
}

void TFPrimerInicio::AAceptarExecute()
{
    const DatosPrimerInicio d = Datos();
    try {
        // A true result means a message was shown and nothing is created. The check receives the
        // connection too, so it sits inside the try with the creation.
        if (MostrarValidacion(PrimerInicio::Validar(m_con, d)))
            return;
        PrimerInicio::Crear(m_con, d);
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + e.TextoCompleto());
        return;
    } catch (const std::exception &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + QString::fromUtf8(e.what()));
        return;
    }
    // Set after the creation has succeeded, so AliasCreado stays empty when the user cancels or
    // the creation fails. It is trimmed because Datos returns the text as typed.
    m_alias = d.email.trimmed();
    MostrarInformacion("¡Felicitaciones! Ya puede ingresar al sistema con los datos proporcionados.");
    accept();
}
