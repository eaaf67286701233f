#include "shell/windows/MensajesDeVardelia.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/windows/ModuleMain.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"
#include "FrameWork/windows/FormBase.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Messages reaching the agency :idEmpresa.
const QString CondicionMensajes = QStringLiteral(
    " where M.activa = 1"
    " and (M.idEmpresa = :idEmpresa or M.idEmpresa = -1)"
    " and M.idMensaje not in (select E.idMensaje from MensajesEmpresasExcluidos E"
    " where E.idEmpresa = :idEmpresa)");
}

int ContarMensajesVardelia(Conexion &c, int idEmpresa)
{
    const QVariant n = c.Escalar("select count(M.idMensaje) as CantMensajes from MensajesParaEmpresas M"
                                     + CondicionMensajes,
                                 {{"idEmpresa", idEmpresa}});
    return ValorODefecto(n, 0).toInt();
}

bool HayMailSoporteVardelia()
{
    if (!PaginasVardelia::MailsSoporte().isEmpty())
        return true;
    MostrarInformacion(TextoConWebVardelia(QStringLiteral("El correo del soporte de Vardelia no está configurado en "
                                                          "esta instalación")));
    return false;
}

bool EnviarMailSoporteVardelia(QWidget *duenio, const QString &titulo)
{
    if (!HayMailSoporteVardelia())
        return false;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFSendMail, duenio));
    if (!ventana)
        return false;
    const QString nombre = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString email = EmpresaActual ? EmpresaActual->email : QString();
    if (auto *mail = dynamic_cast<ITFSendMail *>(ventana.get())) {
        mail->SetDatos(PaginasVardelia::MailsSoporte(), nombre + " | Contacto con Vardelia desde el sistema ",
                       {"Contacto con Vardelia desde el Sistema,", "", "Empresa: " + nombre, "Email: " + email, "",
                        "<< ESCRIBA SU MENSAJE AQUÍ >>", "", ""});
        mail->SetTitulo(titulo);
        mail->ModoSoporte();
    }
    return Modal::Ejecutar(*ventana) == QDialog::Accepted;
}

QString TextoLinkNoDisponible()
{
    return TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado"));
}

bool AbrirLinkRelacionado(const QString &link)
{
    if (!link.trimmed().isEmpty() && AbrirDireccion(link, EsquemasWeb))
        return true;
    MostrarInformacion(TextoLinkNoDisponible());
    return false;
}

// ---------------------------------------------------------------------------

TFMensajesDeVardelia::TFMensajesDeVardelia(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FMensajesDeVardelia"));
    setWindowTitle(QStringLiteral("Mensajes de Vardelia"));
    Panel3->setText(QStringLiteral("Mensajes de Vardelia"));
    resize(760, 520);

    qMensajes.setObjectName(QStringLiteral("qMensajes"));
    qMensajes.SetSQL("select *\nfrom MensajesParaEmpresas M\n" + CondicionMensajes
                     + "\norder by M.fecha desc, M.idMensaje desc");
    qMensajes.AgregarCampoCalculado(QStringLiteral("DescCorta"), [](const Dataset &d) {
        return QVariant(DescripcionCorta(d.Valor(QStringLiteral("descripcion"))));
    });

    auto *l = new QVBoxLayout(AreaCliente());
    l->setContentsMargins(10, 8, 10, 8);
    LHayMensajes = new QLabel(QStringLiteral("Usted tiene mensajes de Vardelia"), AreaCliente());
    LHayMensajes->setObjectName(QStringLiteral("LHayMensajes"));
    LHayMensajes->setStyleSheet(QStringLiteral("color: #c62828; font-weight: bold;"));
    l->addWidget(LHayMensajes);
    LSinMensajes = new QLabel(QStringLiteral("No se registran mensajes"), AreaCliente());
    LSinMensajes->setObjectName(QStringLiteral("LSinMensajes"));
    LSinMensajes->setAlignment(Qt::AlignCenter);
    l->addWidget(LSinMensajes);

    DBGMensajes = new QTableView(AreaCliente());
    DBGMensajes->setObjectName(QStringLiteral("DBGMensajes"));
    DBGMensajes->setToolTip(QStringLiteral("Haga click en el mensaje para ver más detalles."));
    DBGMensajes->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGMensajes->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGMensajes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGMensajes->horizontalHeader()->setStretchLastSection(true);
    Modelo = new DatasetModelo(&qMensajes, this);
    Modelo->DefinirColumnas({{QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 110, FormatoColumna::FechaHora},
                             {QStringLiteral("titulo"), QStringLiteral("Asunto"), true, 200},
                             {QStringLiteral("DescCorta"), QStringLiteral("Mensaje ( clic para ver detalles )")}});
    DBGMensajes->setModel(Modelo);
    connect(DBGMensajes, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            MostrarDetalle(i.row());
    });
    l->addWidget(DBGMensajes, 1);

    PDetalle = new QFrame(AreaCliente());
    PDetalle->setObjectName(QStringLiteral("PDetalle"));
    PDetalle->setFrameShape(QFrame::StyledPanel);
    auto *ld = new QVBoxLayout(PDetalle);
    auto *cabecera = new QHBoxLayout;
    LTituloDetalle = new QLabel(PDetalle);
    LTituloDetalle->setObjectName(QStringLiteral("LTituloDetalle"));
    LTituloDetalle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    cabecera->addWidget(LTituloDetalle, 1);
    auto *cruz = new QToolButton(PDetalle);
    cruz->setObjectName(QStringLiteral("BCerrarDetalle"));
    cruz->setText(QStringLiteral("✕"));
    cruz->setAutoRaise(true);
    connect(cruz, &QToolButton::clicked, this, [this] { OcultarDetalle(); });
    cabecera->addWidget(cruz);
    ld->addLayout(cabecera);
    LDescripcion = new QLabel(PDetalle);
    LDescripcion->setObjectName(QStringLiteral("LDescripcion"));
    LDescripcion->setWordWrap(true);
    LDescripcion->setTextFormat(Qt::PlainText);
    ld->addWidget(LDescripcion);
    LLinkTitulo = new QLabel(QStringLiteral("Link relacionado ( clic para ingresar ):"), PDetalle);
    ld->addWidget(LLinkTitulo);
    LLink = new QLabel(PDetalle);
    LLink->setObjectName(QStringLiteral("LLink"));
    LLink->setTextFormat(Qt::PlainText);
    LLink->setCursor(Qt::PointingHandCursor);
    LLink->setStyleSheet(QStringLiteral("color: #1565c0; text-decoration: underline;"));
    LLink->installEventFilter(this);
    ld->addWidget(LLink);
    l->addWidget(PDetalle);
    PDetalle->hide();

    BContactar = new QPushButton(QStringLiteral("Contactarse con Vardelia"), this);
    BContactar->setObjectName(QStringLiteral("BContactar"));
    connect(BContactar, &QPushButton::clicked, this, [this] { ContactarExecute(); });
    BWhatsApp = new QPushButton(QStringLiteral("Enviar WhatsApp"), this);
    BWhatsApp->setObjectName(QStringLiteral("BWhatsApp"));
    connect(BWhatsApp, &QPushButton::clicked, this, [this] { WhatsAppExecute(); });
    if (QHBoxLayout *b = LayoutBotonera()) {
        b->insertWidget(0, BContactar);
        b->insertWidget(1, BWhatsApp);
    }
    AAceptar->setVisible(false);
    ACancelar->setText(QStringLiteral("Cerrar"));
}

QString TFMensajesDeVardelia::DescripcionCorta(const QVariant &descripcion)
{
    return ValorODefecto(descripcion, QString()).toString().left(68) + QStringLiteral(" ...");
}

void TFMensajesDeVardelia::Inicializar()
{
    OcultarDetalle();
    qMensajes.Cerrar();
    AsignarIdEmpresa(qMensajes);
    qMensajes.Abrir(ConexionDeTrabajo(m_conexion));
    const bool hay = !qMensajes.Vacio();
    LHayMensajes->setVisible(hay);
    DBGMensajes->setVisible(hay);
    LSinMensajes->setVisible(!hay);
}

void TFMensajesDeVardelia::MostrarDetalle(int fila)
{
    if (fila < 0 || fila >= qMensajes.CantidadFilas())
        return;
    qMensajes.IrA(fila);
    const QVariant titulo = qMensajes.Valor(QStringLiteral("titulo"));
    LTituloDetalle->setText(titulo.isNull() ? QStringLiteral("Mensaje") : titulo.toString());
    LDescripcion->setText(ValorODefecto(qMensajes.Valor(QStringLiteral("descripcion")), QString()).toString());
    m_linkActual = ValorODefecto(qMensajes.Valor(QStringLiteral("link")), QString()).toString();
    LLink->setText(m_linkActual);
    PDetalle->show();
}

void TFMensajesDeVardelia::OcultarDetalle()
{
    PDetalle->hide();
}

bool TFMensajesDeVardelia::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == LLink && e->type() == QEvent::MouseButtonRelease) {
        AbrirLinkRelacionado(m_linkActual);
        return true;
    }
    return TFDialogoBaseMDI::eventFilter(objeto, e);
}

void TFMensajesDeVardelia::ContactarExecute()
{
    if (EnviarMailSoporteVardelia(this))
        MostrarInformacion("¡Gracias por contactarnos! Se envió correctamente el mail, en breve nos comunicaremos"
                           " con usted.");
}

void TFMensajesDeVardelia::WhatsAppExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFSendWhatsApp, this));
    if (!ventana)
        return;
    if (auto *w = dynamic_cast<ITFSendWhatsApp *>(ventana.get()))
        w->ModoSoporte();
    Modal::Ejecutar(*ventana);
}

void TFMensajesDeVardelia::done(int resultado)
{
    TFDialogoBaseMDI::done(resultado);
    // The main window recounts the messages (the user may have read them).
    if (auto *principal = dynamic_cast<TFModuleMain *>(GetFormMenuPrincipal()))
        principal->ActualizarAvisos();
}
