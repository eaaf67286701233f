/*
 * Creates, edits or shows one point of sale: its numbering on one page, its AFIP data on the
 * other. The constructor builds the editors and links them by field name to the dataset qSucursal;
 * Inicializar then opens the record for mode "A" (new), "M" (modify) or "D" (detail), and
 * aplicarModo locks the controls to match. Accepting confirms the editors into the dataset,
 * validates the dataset through Problemas and saves it through GrabarConClave. The certificate's
 * expiry date is outside the links and is copied by hand in both directions.
 */
#include "invoicing/windows/SucursalABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "invoicing/engine/CertificadosAFIP.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "invoicing/windows/ControlesFacturacion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The counters in the editor's order, with their captions and the words of
// their validation line (the receipt counters are not validated).
struct Contador {
    // Serves as the dataset field and, after "DBE", as the editor's object name. It is read as
    // Latin-1, so keep it plain ASCII; the other two texts are read as UTF-8 and may carry
    // accents.
    const char *columna;
    const char *rotulo;
    const char *nombre; // empty: not validated
};
// The position decides the place in the grid: three entries per kind, in the order A, B, C. A new
// kind must add three entries together, or the letters after it shift to other columns.
const Contador Contadores[] = {
    {"ProxNroFacA", "Prox. Nro FA A :", "Factura A"},
    {"ProxNroFacB", "Prox. Nro FA B :", "Factura B"},
    {"ProxNroFacC", "Prox. Nro FA C :", "Factura C"},
    {"ProxNroNCA", "Prox. Nro NC A :", "Nota de Crédito A"},
    {"ProxNroNCB", "Prox. Nro NC B :", "Nota de Crédito B"},
    {"ProxNroNCC", "Prox. Nro NC C :", "Nota de Crédito C"},
    {"ProxNroNDA", "Prox. Nro ND A :", "Nota de Débito A"},
    {"ProxNroNDB", "Prox. Nro ND B :", "Nota de Débito B"},
    {"ProxNroNDC", "Prox. Nro ND C :", "Nota de Débito C"},
    {"ProxNroRecA", "Prox. Nro RC A :", ""},
    {"ProxNroRecB", "Prox. Nro RC B :", ""},
    {"ProxNroRecC", "Prox. Nro RC C :", ""},
};

}

TFSucursalABM::TFSucursalABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FSucursalABM"));
    Panel3->setText(QStringLiteral("Nuevo punto de venta "));
    resize(640, 520);

    // The order matters: the dataset is prepared first, then the link object is created over it,
    // and only then are the pages built, because their editors are linked through m_enlace. The
    // record itself is opened later, in Inicializar.
    Facturacion::PrepararSucursal(qSucursal);
    m_enlace = new EnlaceCampos(&qSucursal, this);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);
    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    raiz->addWidget(PCSolapas);
    auto *numeracion = new QWidget(PCSolapas);
    auto *electronica = new QWidget(PCSolapas);
    PCSolapas->addTab(numeracion, QStringLiteral("Numeración"));
    PCSolapas->addTab(electronica, QStringLiteral("Factura electrónica"));
    construirNumeracion(numeracion);
    construirFacturaElectronica(electronica);
}

TFSucursalABM::~TFSucursalABM() = default;

Conexion &TFSucursalABM::ConexionDatos() const
{
    // Loading and saving both come through here, so they work with the same choice of connection.
    return ConexionDeTrabajo(m_conexion);
}

void TFSucursalABM::construirNumeracion(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    // One validator, owned by the window, serves the point of sale number and the counters. It
    // lets 0 through; the minimum of 1 is enforced by Problemas.
    auto *validador = new QIntValidator(0, 99999999, this);
    auto entero = [&](const QString &nombre, const QString &campo, int largo) {
        TDBTarvoEdit *e = Facturacion::CrearEdit(pagina, nombre, largo);
        e->setValidator(validador);
        // The default for integer editors; the counters set their own value after this call.
        e->SetPermiteNulo(false);
        m_enlace->Enlazar(e, campo, EnlaceCampos::Tipo::Entero);
        return e;
    };
    g->addWidget(new QLabel(QStringLiteral("Nro. Punto de Venta:"), pagina), 0, 0);
    DBENroPuntoVenta = entero(QStringLiteral("DBENroPuntoVenta"), QStringLiteral("NroPuntoVenta"), 5);
    g->addWidget(DBENroPuntoVenta, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Descripción:"), pagina), 1, 0);
    DBEDescripcion = Facturacion::CrearEdit(pagina, QStringLiteral("DBEDescripcion"), 50);
    DBEDescripcion->SetPermiteNulo(false);
    DBEDescripcion->Enlazar(m_enlace, QStringLiteral("Descripcion"));
    g->addWidget(DBEDescripcion, 1, 1, 1, 5);
    int i = 0;
    // One row per kind, one column pair per letter.
    for (const Contador &c : Contadores) {
        // Rows 0 and 1 are taken, so counters start at row 2. For ProxNroNCB, i = 4: row 2 + 4 / 3
        // = 3, column (4 % 3) * 2 = 2, with the label in column 2 and its editor in column 3.
        const int f = 2 + i / 3;
        const int col = (i % 3) * 2;
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), pagina), f, col);
        TDBTarvoEdit *e = entero(QStringLiteral("DBE") + QLatin1String(c.columna), QLatin1String(c.columna), 8);
        // Replaces the setting made in entero: a counter that is not validated may be left empty,
        // the others may not.
        e->SetPermiteNulo(*c.nombre == '\0');
        g->addWidget(e, f, col + 1);
        // Kept so that aplicarModo can lock the counters together with the other editors.
        DBEContadores << e;
        ++i;
    }
    // Four kinds fill rows 2 to 5, so row 6 is the first free one and takes the spare height.
    // Raise the 4 if a kind is added.
    g->setRowStretch(2 + 4, 1);
    // Columns 1, 3 and 5 hold the editors and share the spare width equally; the label columns
    // keep their own size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
}

void TFSucursalABM::construirFacturaElectronica(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    // The next free row. The two lambdas below capture it by reference and advance it, so the
    // order of the calls is the order on the page.
    int fila = 0;
    CBFacturaE = new QCheckBox(QStringLiteral("Autorizar los comprobantes en AFIP (factura electrónica)"), pagina);
    CBFacturaE->setObjectName(QStringLiteral("CBFacturaE"));
    m_enlace->Enlazar(CBFacturaE, QStringLiteral("FacturaE"));
    g->addWidget(CBFacturaE, fila++, 0, 1, 3);

    // Takes the pointers by reference and fills in the window's members, which are used right
    // after for the connections and later by aplicarModo.
    auto archivo = [&](const QString &rotulo, TDBTarvoEdit *&edit, QToolButton *&boton, const QString &nombre,
                       const QString &campo) {
        g->addWidget(new QLabel(rotulo, pagina), fila, 0);
        edit = Facturacion::CrearEdit(pagina, QStringLiteral("DBE") + nombre, 50);
        // The path is not typed: it comes from the "..." button, whose slot writes the field in
        // the dataset.
        edit->setReadOnly(true);
        edit->Enlazar(m_enlace, campo);
        g->addWidget(edit, fila, 1);
        boton = new QToolButton(pagina);
        boton->setObjectName(QStringLiteral("B") + nombre);
        boton->setText(QStringLiteral("..."));
        g->addWidget(boton, fila++, 2);
    };
    archivo(QStringLiteral("Certificado:"), DBECertificado, BCertificado, QStringLiteral("Certificado"),
            QStringLiteral("Certificado"));
    archivo(QStringLiteral("Clave Privada:"), DBEClavePriv, BClavePriv, QStringLiteral("ClavePriv"),
            QStringLiteral("clavePriv"));
    connect(BCertificado, &QToolButton::clicked, this, &TFSucursalABM::ACertificadoExecute);
    connect(BClavePriv, &QToolButton::clicked, this, &TFSucursalABM::AClavePrivExecute);

    auto texto = [&](const QString &rotulo, TDBTarvoEdit *&edit, const QString &nombre, const QString &campo,
                     int largo) {
        g->addWidget(new QLabel(rotulo, pagina), fila, 0);
        edit = Facturacion::CrearEdit(pagina, nombre, largo);
        edit->Enlazar(m_enlace, campo);
        g->addWidget(edit, fila++, 1, 1, 2);
    };
    // The length 13 is that of the format with hyphens: 2 + 1 + 8 + 1 + 1.
    texto(QStringLiteral("CUIT:"), DBECuit, QStringLiteral("DBECuit"), QStringLiteral("CUITSuc"), 13);
    DBECuit->setPlaceholderText(QStringLiteral("XX-XXXXXXXX-X"));
    texto(QStringLiteral("Inicio de Act.:"), DBEInicioAct, QStringLiteral("DBEInicioAct"), QStringLiteral("InicioAct"),
          20);
    texto(QStringLiteral("Ingresos Brutos:"), DBEIIBB, QStringLiteral("DBEIIBB"), QStringLiteral("IIBB"), 15);
    texto(QStringLiteral("Domicilio Fiscal:"), DBEDomicilioFiscal, QStringLiteral("DBEDomicilioFiscal"),
          QStringLiteral("DomicilioFiscal"), 200);

    g->addWidget(new QLabel(QStringLiteral("Vto Certificado:"), pagina), fila, 0);
    // Not linked through m_enlace, unlike the other fields of this page. Inicializar sets its date
    // and AAceptarExecute writes it back; a change to one needs the other.
    DTPVtoCert = new TEdicionFecha(pagina);
    DTPVtoCert->setObjectName(QStringLiteral("DTPVtoCert"));
    DTPVtoCert->setCalendarPopup(true);
    DTPVtoCert->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(DTPVtoCert, fila++, 1);

    CBMostrarLogo = new QCheckBox(QStringLiteral("Mostrar logo en factura"), pagina);
    CBMostrarLogo->setObjectName(QStringLiteral("CBMostrarLogo"));
    m_enlace->Enlazar(CBMostrarLogo, QStringLiteral("mostrarLogo"));
    g->addWidget(CBMostrarLogo, fila++, 1, 1, 2);
    CBProduccion = new QCheckBox(QStringLiteral("Modo PRODUCCION"), pagina);
    CBProduccion->setObjectName(QStringLiteral("CBProduccion"));
    m_enlace->Enlazar(CBProduccion, QStringLiteral("EnProduccion"));
    g->addWidget(CBProduccion, fila++, 1, 1, 2);
    // The row after the last control takes the spare height and keeps the form at the top.
    g->setRowStretch(fila, 1);
    g->setColumnStretch(1, 1);
}

// Reads a field of the current row, or an invalid QVariant when the dataset is closed or has no
// row. Callers pass the result to the Leer functions, so they need no check of their own.
QVariant TFSucursalABM::valor(const QString &campo) const
{
    if (!qSucursal.Abierto() || qSucursal.FilaActual() < 0)
        return {};
    return qSucursal.Valor(campo);
}

void TFSucursalABM::Inicializar(const QString &modo, int idSucursal)
{
    // Case and outer spaces do not count: " d " becomes "D". Whatever is neither "A" nor "D", an
    // empty text included, becomes "M".
    m_modo = modo.trimmed().toUpper();
    if (m_modo != QLatin1String("A") && m_modo != QLatin1String("D"))
        m_modo = QStringLiteral("M");
    // A new point of sale has no key yet, so the caller's idSucursal is ignored in mode "A".
    m_idSucursal = m_modo == QLatin1String("A") ? -1 : idSucursal;
    m_encontrada = true;
    try {
        // The parameters have to be in place before Abrir, which runs the query with them.
        qSucursal.SetParametro(QStringLiteral("idSucursal"), m_idSucursal);
        AsignarIdEmpresa(qSucursal);
        qSucursal.Abrir(ConexionDatos());
        if (m_modo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Nuevo punto de venta "));
            qSucursal.Agregar();
            qSucursal.SetValor(QStringLiteral("FacturaE"), 1);
            // Receipt counters are included. 1 is also the lowest value Problemas accepts for the
            // counters it checks.
            for (const Contador &c : Contadores)
                qSucursal.SetValor(QLatin1String(c.columna), 1);
            // This field has no editor in the window, so a new record gets its starting value
            // here.
            qSucursal.SetValor(QStringLiteral("ProxNroPresup"), 1);
            qSucursal.SetValor(QStringLiteral("mostrarLogo"), 1);
            qSucursal.SetValor(QStringLiteral("EnProduccion"), 0);
            DTPVtoCert->setDate(Reloj::Hoy());
        } else {
            Panel3->setText(m_modo == QLatin1String("D") ? QStringLiteral("Detalle de punto de venta")
                                                         : QStringLiteral("Modificación de punto de venta"));
            if (qSucursal.Vacio()) {
                m_encontrada = false;
                MensajeInformacion(QStringLiteral("No se encontró el punto de venta indicado."));
            } else {
                // Today is the starting date when the record gives none.
                DTPVtoCert->setDate(LeerFecha(valor(QStringLiteral("fechaVtoCert")), Reloj::Hoy()));
                // Only "M" puts the row in edit state; "D" leaves it as it was read.
                if (m_modo == QLatin1String("M"))
                    qSucursal.Editar();
            }
        }
        // After the defaults and the row's values are in the dataset, so that the editors show
        // them.
        m_enlace->Cargar();
    } catch (const std::exception &e) {
        m_encontrada = false;
        MostrarErrorInesperado(QStringLiteral("abrir el punto de venta"), e);
    }
    // Outside the try block on purpose of order: it must also run after a failed opening, when
    // m_encontrada is false and the controls have to be locked.
    aplicarModo();
    // Put off to the event loop, so that a caller that shows the window right after this call
    // still gets it closed. Rejecting at once would act on a window not yet open.
    if (!m_encontrada)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void TFSucursalABM::aplicarModo()
{
    // A record that was not found is locked like a detail view, whatever the mode.
    const bool detalle = m_modo == QLatin1String("D") || !m_encontrada;
    MostrarSoloLectura(detalle);
    // DBECertificado and DBEClavePriv are missing from this list because setReadOnly(false) would
    // open them to typing; they are changed through their buttons, disabled below in the detail
    // view.
    for (TDBTarvoEdit *e : {DBENroPuntoVenta, DBEDescripcion, DBECuit, DBEInicioAct, DBEIIBB, DBEDomicilioFiscal})
        e->setReadOnly(detalle);
    for (TDBTarvoEdit *e : DBEContadores)
        e->setReadOnly(detalle);
    for (QWidget *w : std::initializer_list<QWidget *>{CBFacturaE, CBMostrarLogo, CBProduccion, DTPVtoCert,
                                                        BCertificado, BClavePriv})
        w->setEnabled(!detalle);
    // Adding and modifying are separate rights, both taken from the Caja module. Without the right
    // the fields can still be edited, but the record cannot be accepted.
    const bool puede = m_modo == QLatin1String("A") ? Derechos::PuedeAgregar(ModulosSistema.Caja)
                                                    : Derechos::PuedeModificar(ModulosSistema.Caja);
    AAceptar->setEnabled(!detalle && puede);
}

// Returns one line per problem in the order shown to the user; an empty list means the record can
// be saved. It reads the dataset, not the editors, so pending edits must be confirmed before
// calling it.
QStringList TFSucursalABM::Problemas() const
{
    QStringList r;
    // An empty number reads as 0 and fails the same test as a typed 0.
    if (LeerEntero(valor(QStringLiteral("NroPuntoVenta")), 0) < 1)
        r << QStringLiteral("- Debe ingresar el Nro. de Punto de Venta.");
    if (LeerTexto(valor(QStringLiteral("Descripcion"))).trimmed().isEmpty())
        r << QStringLiteral("- Ingrese la descripción.");
    for (const Contador &c : Contadores)
        if (*c.nombre && LeerEntero(valor(QLatin1String(c.columna)), 0) < 1)
            r << QStringLiteral("- Falta ingresar el próximo Nro. de ") + QString::fromUtf8(c.nombre);
    // The certificate and the key are required only when vouchers are authorised in AFIP. The CUIT
    // check further down applies in both cases.
    if (LeerBooleano(valor(QStringLiteral("FacturaE")), false)) {
        if (LeerTexto(valor(QStringLiteral("Certificado"))).trimmed().isEmpty())
            r << QStringLiteral("- Falta indicar el Certificado Digital");
        if (LeerTexto(valor(QStringLiteral("clavePriv"))).trimmed().isEmpty())
            r << QStringLiteral("- Falta indicar la Clave Privada");
    }
    if (!VerificarCUIT(LeerTexto(valor(QStringLiteral("CUITSuc"))).trimmed()).EsValido())
        r << QStringLiteral("- Error en el CUIT del Punto de Venta. El Formato debe ser XX-XXXXXXXX-X ( con guiones ).");
    return r;
}

void TFSucursalABM::AAceptarExecute()
{
    // The button is disabled in these cases, but the slot can still be called directly.
    if (m_modo == QLatin1String("D") || !m_encontrada)
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    // Has to come before Problemas, which reads the dataset. If an editor's content is not
    // accepted, the window stays open and nothing is saved.
    if (!m_enlace->ConfirmarTodo())
        return;
    if (MostrarValidacion(Problemas()))
        return;
    qSucursal.Editar();
    // Problemas judged the trimmed texts, so the trimmed texts are also what is stored.
    qSucursal.SetValor(QStringLiteral("Descripcion"), LeerTexto(valor(QStringLiteral("Descripcion"))).trimmed());
    qSucursal.SetValor(QStringLiteral("CUITSuc"), LeerTexto(valor(QStringLiteral("CUITSuc"))).trimmed());
    // The date editor is not linked, so ConfirmarTodo does not carry its value.
    qSucursal.SetValor(QStringLiteral("fechaVtoCert"), DTPVtoCert->date());
    // What is saved: the point of sale as typed (a new one's key is the save's).
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el punto de venta no se guardó"),
                         .yaRegistrado = QStringLiteral("El punto de venta ya había quedado registrado"),
                         .registroGuardado = m_modo != QLatin1String("A")},
                        [this](const FilasAGrabar &sucursal, bool alta, int idSucursal, GrabacionUnica &g) {
                            // Works on the rows and key it is handed, not on qSucursal or
                            // m_idSucursal; keep it so if the save changes. The key it returns is
                            // kept in m_idGuardado.
                            m_idGuardado = Facturacion::GuardarSucursal(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                                                        sucursal.dataset, alta, idSucursal, g);
                        },
                        FilasAGrabar{qSucursal, {QStringLiteral("idSucursal")}}, m_modo == QLatin1String("A"),
                        m_idSucursal))
        return;
    // Reached only when GrabarConClave reports success; otherwise the window stays open with what
    // was typed.
    accept();
}

void TFSucursalABM::ACertificadoExecute()
{
    if (m_modo == QLatin1String("D") || !m_encontrada)
        return;
    const QString elegido = ElegirArchivoParaAbrir(QStringLiteral("Selección de Certificado Digital"),
                                                   QStringLiteral("Certificados Digitales (*.crt *.CRT)"), {}, this);
    // An empty path means the user cancelled, and the field keeps its value.
    if (elegido.isEmpty())
        return;
    try {
        // The field receives what CopiarCertificado returns, not the chosen path. If the call
        // throws, SetValor does not run and the previous certificate stays. The call is made at
        // once, so leaving without accepting discards the field's change but does not undo the
        // call.
        qSucursal.SetValor(QStringLiteral("Certificado"), CertificadosAFIP::CopiarCertificado(elegido));
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
}

void TFSucursalABM::AClavePrivExecute()
{
    if (m_modo == QLatin1String("D") || !m_encontrada)
        return;
    const QString elegido = ElegirArchivoParaAbrir(QStringLiteral("Selección de Clave Privada"),
                                                   QStringLiteral("Archivo de Clave (*.key *.KEY)"), {}, this);
    if (elegido.isEmpty())
        return;
    try {
        // Same rule as for the certificate: the returned value is stored, and an exception leaves
        // the previous key in the field and is shown as a warning.
        qSucursal.SetValor(QStringLiteral("clavePriv"), CertificadosAFIP::CopiarClavePrivada(elegido));
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
}
