#include "shell/windows/LoginUsuario.h"
#include "shell/windows/CambioClave.h"

#include "shell/windows/CrearCuenta.h"

#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/DMLogin.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/Splash.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {
std::optional<QStringList> g_argumentos;
QString g_aliasPropuesto;

QStringList argumentosPrograma()
{
    if (g_argumentos)
        return *g_argumentos;
    return QCoreApplication::arguments().mid(1);
}

// Width of the picture at the left of the window; the form sits on the right.
constexpr int AnchoImagen = 210;
}

void TFLoginUsuario::SetArgumentosPrograma(const QStringList &argumentos) { g_argumentos = argumentos; }
void TFLoginUsuario::ProponerAlias(const QString &alias) { g_aliasPropuesto = alias; }

TFLoginUsuario::TFLoginUsuario(QWidget *parent, Conexion *conexion)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_con(conexion)
{
    setObjectName("FLoginUsuario");
    setWindowTitle("Vardelia");
    setFixedSize(500, 302);
    setModal(true);

    // FormCreate
    m_intentos = 0;
    m_dm = conexion ? new TDM_Login(*conexion, this) : new TDM_Login(this);

    ICruz1 = new QPushButton(QStringLiteral("✕"), this);
    ICruz1->setObjectName("ICruz1");
    ICruz1->setFlat(true);
    ICruz1->setCursor(Qt::PointingHandCursor);
    ICruz1->setToolTip("Cerrar");
    ICruz1->setFixedSize(26, 26);
    ICruz1->setStyleSheet("QPushButton { border: none; color: #555; font-size: 13pt; }"
                          "QPushButton:hover { color: #c62828; }");
    ICruz1->move(width() - 30, 4);

    auto *panel = new QWidget(this);
    panel->setObjectName("PFormulario");
    panel->setGeometry(AnchoImagen, 0, width() - AnchoImagen, height());
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(24, 30, 24, 14);
    l->setSpacing(6);

    auto *titulo = new QLabel("Ingreso al sistema", panel);
    titulo->setObjectName("LTitulo");
    titulo->setStyleSheet("font-size: 14pt; font-weight: bold; color: #1b2a3d;");
    l->addWidget(titulo);
    l->addSpacing(6);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MEUsuario = new QLineEdit(panel);
    MEUsuario->setObjectName("MEUsuario");
    MEUsuario->setMaxLength(50);
    MEPassword = new QLineEdit(panel);
    MEPassword->setObjectName("MEPassword");
    MEPassword->setEchoMode(QLineEdit::Password);
    form->addRow("E-mail:", MEUsuario);
    form->addRow("Contraseña:", MEPassword);
    l->addLayout(form);

    CBRecordar = new QCheckBox("recordar mis credenciales", panel);
    CBRecordar->setObjectName("CBRecordar");
    CBRecordar->setChecked(true);
    l->addWidget(CBRecordar);

    ALoguearse = new QPushButton("Entrar", panel);
    ALoguearse->setObjectName("ALoguearse");
    ALoguearse->setDefault(true);
    ALoguearse->setAutoDefault(true);
    ALoguearse->setMinimumHeight(30);
    ALoguearse->setStyleSheet("QPushButton { background: #e8922e; color: white; font-weight: bold;"
                              " border: none; border-radius: 3px; padding: 4px 18px; }"
                              "QPushButton:hover { background: #d17f1f; }");
    l->addWidget(ALoguearse);
    l->addStretch();

    auto *enlaces = new QVBoxLayout;
    enlaces->setSpacing(0);
    ACrearCuenta = new QPushButton("Crear nueva cuenta", panel);
    ACrearCuenta->setObjectName("ACrearCuenta");
    ARecuperar = new QPushButton("Olvidé mi contraseña", panel);
    ARecuperar->setObjectName("ARecuperar");
    for (QPushButton *b : {ACrearCuenta, ARecuperar}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet("QPushButton { border: none; color: #1f5fa8; text-decoration: underline; }"
                         "QPushButton:disabled { color: #9aa3ad; }");
    }
    enlaces->addWidget(ACrearCuenta, 0, Qt::AlignLeft);
    enlaces->addWidget(ARecuperar, 0, Qt::AlignLeft);
    l->addLayout(enlaces);
    ICruz1->raise();

    connect(ALoguearse, &QPushButton::clicked, this, [this] { ALoguearseExecute(); });
    connect(ACrearCuenta, &QPushButton::clicked, this, [this] { ACrearCuentaExecute(); });
    connect(ARecuperar, &QPushButton::clicked, this, [this] { ARecuperarExecute(); });
    connect(ICruz1, &QPushButton::clicked, this, [this] { ICruz1Click(); });

    if (QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());

    CargarCredenciales();
    HabilitarCrearCuenta();
}

TFLoginUsuario::~TFLoginUsuario() = default;

void TFLoginUsuario::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    DibujarFondoVardelia(p, QRect(0, 0, AnchoImagen, height()));
    p.setPen(QColor(60, 60, 60));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFLoginUsuario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activateWindow();
    raise();
    // The field still to fill gets the focus.
    if (MEUsuario->text().isEmpty())
        MEUsuario->setFocus();
    else
        MEPassword->setFocus();
}

void TFLoginUsuario::keyPressEvent(QKeyEvent *event)
{
    // Enter is "Entrar"; Esc does not close the window (the cross does).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ALoguearseExecute();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TFLoginUsuario::CargarCredenciales()
{
    const bool recordar = LeerIni(ClavesIni::RecordarCuenta).trimmed() == "1";
    CBRecordar->setChecked(recordar);
    if (recordar) {
        MEUsuario->setText(LeerIni(ClavesIni::UsuarioRecordado));
        MEPassword->setText(MostrarTexto(LeerIni(ClavesIni::ClaveRecordada)));
    } else {
        MEUsuario->clear();
        MEPassword->clear();
    }
    if (!g_aliasPropuesto.isEmpty()) {
        MEUsuario->setText(g_aliasPropuesto);
        MEPassword->clear();
        g_aliasPropuesto.clear();
    }
    // A login name given on the command line; never a password.
    const QStringList args = argumentosPrograma();
    if (args.size() == 2) {
        MEUsuario->setText(args.first());
        MEPassword->clear();
    }
}

void TFLoginUsuario::GuardarCredenciales()
{
    try {
        if (CBRecordar->isChecked()) {
            EscribirIni(ClavesIni::RecordarCuenta, "1");
            EscribirIni(ClavesIni::UsuarioRecordado, MEUsuario->text());
            EscribirIni(ClavesIni::ClaveRecordada, OcultarTexto(MEPassword->text()));
        } else {
            EscribirIni(ClavesIni::RecordarCuenta, "0");
            EscribirIni(ClavesIni::UsuarioRecordado, QString());
            EscribirIni(ClavesIni::ClaveRecordada, QString());
        }
    } catch (const ErrorVardelia &) {
        // Not being able to remember the credentials does not stop the login.
    }
}

void TFLoginUsuario::HabilitarCrearCuenta()
{
    const Conexion *c = m_con ? m_con : (DM ? &DM->DBTarvo : nullptr);
    const bool permitida = Cuentas::CreacionDeCuentasPermitida();
    ACrearCuenta->setVisible(permitida);
    ACrearCuenta->setEnabled(permitida && c && c->Conectada() && c->Perfil().nombre == QLatin1String("Vardelia"));
}

void TFLoginUsuario::terminar()
{
    m_terminar = true;
    UsuarioActual = TUsuario{};
    SoloLectura = false;
    reject();
}

void TFLoginUsuario::ALoguearseExecute()
{
    if (m_intentos >= 4) {
        MostrarInformacion("Usted ha intentado ingresar demasiadas veces con datos incorrectos, por favor "
                           "contáctense con Vardelia para más detalles.");
        terminar();
        return;
    }
    if (MEUsuario->text().trimmed().isEmpty()) {
        MostrarInformacion("Debe indicar su E-mail");
        return;
    }
    ++m_intentos;
    bool valido = false;
    try {
        valido = m_dm->ValidarUsuario(MEUsuario->text(), MEPassword->text().trimmed());
    } catch (const std::exception &e) {
        MostrarErrorInesperado("validar el usuario", e);
        return;
    }
    if (!valido) {
        if (m_dm->TerminarPrograma()) {
            terminar();
            return;
        }
        MEPassword->clear();
        return;
    }
    // A temporary password made by the administrator: the user chooses his
    // own before working; giving up leaves him out.
    if (UsuarioActual.cambiarClave) {
        TFCambioClave cambio(this);
        cambio.SetConexion(m_con);
        cambio.ModoPrimerIngreso(MEPassword->text().trimmed());
        if (Modal::Ejecutar(cambio) != QDialog::Accepted) {
            UsuarioActual = TUsuario{};
            SoloLectura = false;
            MEPassword->clear();
            return;
        }
        UsuarioActual.cambiarClave = false;
        MEPassword->setText(cambio.ClaveNueva());
    }
    GuardarCredenciales();
    try {
        m_dm->AplicarAccesos(m_menu);
        if (m_con)
            InicializarVariablesGlobales(*m_con);
        else
            InicializarVariablesGlobales();
    } catch (const std::exception &e) {
        UsuarioActual = TUsuario{};
        SoloLectura = false;
        MostrarErrorInesperado("cargar los datos de la inmobiliaria", e);
        return;
    }
    CargarColoresSkin();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(TituloSistema);
    accept();
}

void TFLoginUsuario::ACrearCuentaExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFCrearCuenta, this));
    if (!ventana)
        return;
    if (Modal::Ejecutar(*ventana) == QDialog::Accepted) {
        MostrarInformacion("¡Felicitaciones! Ya puede ingresar al sistema con los datos proporcionados.");
        if (auto *cuenta = dynamic_cast<ITFCrearCuenta *>(ventana.get())) {
            MEUsuario->setText(cuenta->MEUser());
            MEPassword->setText(cuenta->MEPass());
        }
    }
}

void TFLoginUsuario::ARecuperarExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFRecuperarPassword, this));
    if (!ventana)
        return;
    if (auto *recuperar = dynamic_cast<ITFRecuperarPassword *>(ventana.get()))
        recuperar->SetUsuario(MEUsuario->text());
    if (Modal::Ejecutar(*ventana) == QDialog::Accepted)
        MostrarInformacion("¡Listo! En unos instantes le llegará su contraseña a su email.");
}

void TFLoginUsuario::ICruz1Click()
{
    terminar();
}

void TFLoginUsuario::ActualizarMenu()
{
    m_dm->ActualizarMenu(m_menu);
}
