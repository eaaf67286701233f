/*
 * Lists the guarantors of one contract and sends them the tenant's debt by WhatsApp or mail.
 * Inicializar has to run before any action: it keeps a pointer to the caller's contract and a copy
 * of the debt text, then opens the query behind the grid. The sending slots check hayFila and the
 * user's right, build their text with LineasAvisoGarante and hand it to a modal sending window.
 * The window does not own the contract, so the caller must keep it alive while the window is in
 * use.
 */
#include "rentals/windows/GarantesDeAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

// Returns one string per line: the WhatsApp slot joins them with line breaks, while the mail
// window takes the list as it is. The debt goes in as text, with no formatting here. With tenant
// "Luis", debt "1500" and property "Mitre 12", the second WhatsApp line reads "le recordamos que
// usted es garante de Luis y registra una deuda total de $1500 correspondiente al alquiler de :
// Mitre 12. ".
QStringList LineasAvisoGarante(bool porWhatsApp, const QString &garante, const QString &inquilino,
                               const QString &deuda, const QString &inmueble, const TEmpresa &empresa)
{
    // Shared by both versions. It starts with a space because it is appended straight after the
    // tenant's name.
    const QString debe = QStringLiteral(" y registra una deuda total de $") + deuda +
                         QStringLiteral(" correspondiente al alquiler de : ") + inmueble + QStringLiteral(". ");
    // Five lines; the empty string becomes a blank line once they are joined.
    if (porWhatsApp)
        return {QStringLiteral("Estimado/a ") + garante + QStringLiteral(", "),
                QStringLiteral("le recordamos que usted es garante de ") + inquilino + debe, QString(),
                QStringLiteral("Saludos y gracias. "), empresa.Nombre};
    // Nine lines: the mail adds an invitation to get in touch and, after two blank lines, the
    // company's own mail address.
    return {QStringLiteral("Estimado/a ") + garante + QStringLiteral(", "),
            QStringLiteral("Le recordamos que usted es garante de ") + inquilino + debe,
            QString(),
            QStringLiteral("Por favor, comuníquese con nosotros para más información."),
            QStringLiteral("Saludos y gracias. "),
            empresa.Nombre,
            QString(),
            QString(),
            QStringLiteral("Por favor, si desea escribirnos enviar mails a : ") + empresa.email};
}

// With company "Sur" and tenant "Luis" this gives "Sur | Aviso de deuda alquiler de Luis".
QString AsuntoAvisoGarante(const QString &inquilino, const TEmpresa &empresa)
{
    return empresa.Nombre + QStringLiteral(" | Aviso de deuda alquiler de ") + inquilino;
}

// Builds the fixed part of the window. Rows, rights and debt wait for Inicializar, because the
// connection and the contract are not known yet.
TFGarantesDeAlquiler::TFGarantesDeAlquiler(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGarantesDeAlquiler"));
    setWindowTitle(QStringLiteral("Enviar deuda a garantes"));
    Panel3->setText(QStringLiteral("Enviar deuda a garantes"));
    resize(720, 440);

    // Each action is a child of the window, which therefore deletes it, and is also added to the
    // window itself, not just to the menu.
    auto accion = [this](const QString &texto, const char *nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        addAction(a);
        return a;
    };
    AVerDetalles = accion(QStringLiteral("Ver detalles del garante"), "AVerDetalles");
    AEnviarDeudaWhatsApp = accion(QStringLiteral("Enviar deuda por WhatsApp"), "AEnviarDeudaWhatsApp");
    AEnviarDeudaMail = accion(QStringLiteral("Enviar deuda por Mail"), "AEnviarDeudaMail");
    AEnviarMailMasivo = accion(QStringLiteral("Enviar deuda por Mail a todos los garantes"), "AEnviarMailMasivo");

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *h = new QHBoxLayout();
    h->addWidget(new QLabel(QStringLiteral("Deuda registrada a la fecha:"), AreaCliente()));
    LDeuda = new QLabel(AreaCliente());
    LDeuda->setObjectName(QStringLiteral("LDeuda"));
    QFont negrita = LDeuda->font();
    negrita.setBold(true);
    LDeuda->setFont(negrita);
    h->addWidget(LDeuda);
    h->addStretch(1);
    raiz->addLayout(h);

    // The grid is tied to qGarantias while the query is still closed; Inicializar opens it later.
    const MarcoGrilla marco =
        CrearMarcoGrilla(AreaCliente(), &qGarantias, QStringLiteral("DBSGGarantias"), QString(), false);
    PSinGarantias = marco.contenedor;
    // Text for a contract without guarantors, the case in which Inicializar hides the grid.
    PSinGarantias->setText(QStringLiteral("Sin garantías definidas"));
    DBSGGarantias = marco.grilla;
    // The keys must match the column names of the query in Inicializar; "garante" is its alias for
    // P.nombre.
    DBSGGarantias->Modelo()->DefinirColumnas({
        {"garante", "Garante", true, 260, FormatoColumna::Texto},
        {"celular", "Celular", true, 150, FormatoColumna::Texto},
        {"email", "Email", true, 220, FormatoColumna::Texto},
    });
    raiz->addWidget(marco.panel, 1);
    raiz->addWidget(
        new QLabel(QStringLiteral("Hacer clic derecho sobre el garante para enviar deuda por mail o WhatsApp"),
                   AreaCliente()));

    // The default entry is the same action a double click on the grid runs.
    PMGarantias = new QMenu(this);
    PMGarantias->addAction(AVerDetalles);
    PMGarantias->setDefaultAction(AVerDetalles);
    PMGarantias->addSeparator();
    PMGarantias->addAction(AEnviarDeudaWhatsApp);
    PMGarantias->addAction(AEnviarDeudaMail);
    PMGarantias->addSeparator();
    PMGarantias->addAction(AEnviarMailMasivo);
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself, so
    // the connection below depends on it.
    DBSGGarantias->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the point arrives in viewport coordinates, so it is mapped from the
    // viewport and not from the grid's frame.
    connect(DBSGGarantias, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMGarantias->popup(DBSGGarantias->viewport()->mapToGlobal(p)); });
    // The signal's index is dropped: the slot works on the dataset's current row.
    connect(DBSGGarantias, &QAbstractItemView::doubleClicked, this, &TFGarantesDeAlquiler::AVerDetallesExecute);
    connect(AVerDetalles, &QAction::triggered, this, &TFGarantesDeAlquiler::AVerDetallesExecute);
    connect(AEnviarDeudaWhatsApp, &QAction::triggered, this, &TFGarantesDeAlquiler::AEnviarDeudaWhatsAppExecute);
    connect(AEnviarDeudaMail, &QAction::triggered, this, &TFGarantesDeAlquiler::AEnviarDeudaMailExecute);
    connect(AEnviarMailMasivo, &QAction::triggered, this, &TFGarantesDeAlquiler::AEnviarMailMasivoExecute);

    // There is nothing to confirm here, so OK is hidden and Cancel becomes the close button. The
    // toolbar's OK may be null, hence the test.
    AAceptar->setVisible(false);
    if (TB_Aceptar)
        TB_Aceptar->hide();
    ACancelar->setText(QStringLiteral("&Cerrar"));
}

// Can run more than once: AVerDetallesExecute calls it again with the stored contract and debt to
// refresh the grid.
void TFGarantesDeAlquiler::Inicializar(TAlquiler &alquiler, const QString &deuda)
{
    m_alquiler = &alquiler;
    m_deuda = deuda;
    // The join with Alquileres limits the result to the user's company, so a contract of another
    // company gives no rows. The inner join with Personas leaves out a guarantee whose person does
    // not exist. Rows keep the order of idGarantia.
    AbrirConsulta(qGarantias, ConexionDeTrabajo(m_conexion),
                  QStringLiteral("Select GA.idAlquiler, GA.idGarante, P.nombre as garante, P.celular, P.telefonos,"
                                 " P.direccion, P.email From GarantiasDeAlquiler GA"
                                 " inner join Personas P on (GA.idGarante = P.idPersona)"
                                 " inner join Alquileres A on (A.idAlquiler = GA.idAlquiler)"
                                 " where GA.idAlquiler = :idAlquiler and A.idEmpresa = :idEmpresa"
                                 " order by GA.idGarantia"),
                  {{QStringLiteral("idAlquiler"), alquiler.idAlquiler},
                   {QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
    // With no rows the grid is hidden and the empty text takes its place.
    DBSGGarantias->setVisible(!qGarantias.Vacio());
    // Each sender follows the main menu's entry that opens it.
    AEnviarDeudaWhatsApp->setEnabled(Derechos::PuedeEnviarWhatsApp());
    // Both mail actions share one right, whether they write to one guarantor or to all.
    for (QAction *a : {AEnviarDeudaMail, AEnviarMailMasivo})
        a->setEnabled(Derechos::PuedeEnviarMail());
    LDeuda->setText(deuda);
    const QString titulo = QStringLiteral("Enviar deuda a garantes de ") + alquiler.Inquilino.Nombre;
    Panel3->setText(titulo);
    setWindowTitle(titulo);
}

// Precondition of every slot here. The tests run left to right, so the dataset is not asked for
// rows before Inicializar has set the contract and the query is open.
bool TFGarantesDeAlquiler::hayFila() const
{
    return m_alquiler && qGarantias.Abierto() && !qGarantias.Vacio() && qGarantias.FilaActual() >= 0;
}

void TFGarantesDeAlquiler::AVerDetallesExecute()
{
    if (!hayFila())
        return;
    // Reloads only when the person editor returns true, so a changed name, mobile or mail shows at
    // once. Passing m_deuda to a method that assigns m_deuda is a self-assignment, which leaves
    // the QString unchanged.
    if (EditarPersona(this, QStringLiteral("M"), LeerEntero(qGarantias.Valor(QStringLiteral("idGarante")), 0),
                      QStringLiteral("Garante"), m_conexion))
        Inicializar(*m_alquiler, m_deuda);
}

void TFGarantesDeAlquiler::AEnviarDeudaWhatsAppExecute()
{
    // The right is tested again because the slot is public and can be called without going through
    // the disabled action.
    if (!hayFila() || !Derechos::PuedeEnviarWhatsApp())
        return;
    const QString garante = LeerTexto(qGarantias.Valor(QStringLiteral("garante")));
    TFSendWhatsApp whatsApp(this);
    whatsApp.SetConexion(m_conexion);
    whatsApp.SetNombre(garante);
    whatsApp.SetNumero(LeerTexto(qGarantias.Valor(QStringLiteral("celular"))));
    // The window takes a single text, so the lines are joined here. The property's address is read
    // from the contract at the moment of sending.
    whatsApp.SetMensaje(LineasAvisoGarante(true, garante, m_alquiler->Inquilino.Nombre, m_deuda,
                                           m_alquiler->Inmueble.GetDireccionCompleta(), *EmpresaActual)
                            .join(QLatin1Char('\n')));
    Modal::Ejecutar(whatsApp);
}

// Takes the row as a parameter so the mass mailing can go through the rows without moving the
// grid's current one. It checks neither row nor rights: both callers do that first.
void TFGarantesDeAlquiler::enviarMail(int fila)
{
    const QString garante = LeerTexto(qGarantias.Valor(fila, QStringLiteral("garante")));
    TFSendMail mail(this);
    mail.SetConexion(m_conexion);
    // Spaces around the address are removed, matching the test the mass mailing uses to skip blank
    // ones.
    mail.SetDatos(LeerTexto(qGarantias.Valor(fila, QStringLiteral("email"))).trimmed(),
                  AsuntoAvisoGarante(m_alquiler->Inquilino.Nombre, *EmpresaActual),
                  LineasAvisoGarante(false, garante, m_alquiler->Inquilino.Nombre, m_deuda,
                                     m_alquiler->Inmueble.GetDireccionCompleta(), *EmpresaActual));
    mail.SetTitulo(QStringLiteral("Enviar aviso de deuda por mail"));
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente el aviso de deuda por mail."));
    Modal::Ejecutar(mail);
}

void TFGarantesDeAlquiler::AEnviarDeudaMailExecute()
{
    if (hayFila() && Derechos::PuedeEnviarMail())
        enviarMail(qGarantias.FilaActual());
}

// The windows open one after another, each waiting for the previous one to close. Nothing is
// returned by enviarMail, so closing one without sending does not stop the rest. With three
// guarantors of whom the second has a blank address, the windows are for rows 0 and 2.
void TFGarantesDeAlquiler::AEnviarMailMasivoExecute()
{
    if (!hayFila() || !Derechos::PuedeEnviarMail())
        return;
    // One mail per guarantor with an address, each greeted by name.
    for (int f = 0; f < qGarantias.CantidadFilas(); ++f)
        if (!LeerTexto(qGarantias.Valor(f, QStringLiteral("email"))).trimmed().isEmpty())
            enviarMail(f);
}
