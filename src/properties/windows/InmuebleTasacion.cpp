// The property editor's page "Tasación": the comparables, the applicant, the
// location picture, the appraised values and the appraisal outputs (print,
// PDF and mail, in the detail view).
#include "shell/domain/ContextoDeTrabajo.h"
#include "properties/windows/InmuebleABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/DescargaImagenes.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/prints/FichasInmueble.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/windows/InmuebleComparableABM.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/VisorImagen.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "FrameWork/functions/Derechos.h"
#include "shell/kit/SendMail.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent widget owns the button, so callers never delete it. nombre becomes the object name
// and must be plain Latin-1, while texto is a QString because captions carry accents such as "ó".
QToolButton *botonTasacion(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// Builds the whole page once and hangs every widget from pagina or a child of it. m_dm, m_enlace
// and PCSolapas must already exist, since the grid, the bound fields and the last connection use
// them. Controls that other methods need are kept in members; the amounts, the currency and the
// comments stay local because they are reached only through m_enlace.
void TFInmuebleABM::construirTasacion(QWidget *pagina)
{
    qMonedas.SetSQL(QStringLiteral("SELECT idMoneda, Nombre FROM Monedas ORDER BY Nombre"));
    auto *l = new QVBoxLayout(pagina);

    auto *comparables = new QGroupBox(QStringLiteral("INMUEBLES COMPARABLES"), pagina);
    auto *lc = new QVBoxLayout(comparables);
    auto *botones = new QHBoxLayout;
    BAgregarComparable = botonTasacion(comparables, "BAgregarComparable", QStringLiteral("Agregar"));
    BModificarComparable = botonTasacion(comparables, "BModificarComparable", QStringLiteral("Modificar"));
    BEliminarComparable = botonTasacion(comparables, "BEliminarComparable", QStringLiteral("Eliminar"));
    BImprimirTasacion = botonTasacion(comparables, "BImprimirTasacion", QStringLiteral(" Imprimir tasación  "));
    BDescargarTasacion = botonTasacion(comparables, "BDescargarTasacion", QStringLiteral("Descargar tasación"));
    BEnviarTasacion = botonTasacion(comparables, "BEnviarTasacion", QStringLiteral("    Enviar por mail    "));
    for (QToolButton *b : {BAgregarComparable, BModificarComparable, BEliminarComparable})
        botones->addWidget(b);
    botones->addStretch(1);
    // The three output buttons start hidden and appear only when HabilitarTasacion is called with
    // false, so print, PDF and mail never stand beside the editing buttons.
    for (QToolButton *b : {BImprimirTasacion, BDescargarTasacion, BEnviarTasacion}) {
        botones->addWidget(b);
        b->setVisible(false);
    }
    lc->addLayout(botones);
    DBGComparables = new TDBSortGrid(comparables);
    DBGComparables->setObjectName(QStringLiteral("DBGComparables"));
    // The grid works directly on the data module's dataset. The modify, delete and view methods
    // therefore take no row argument: they act on that dataset's FilaActual.
    DBGComparables->SetDataset(&m_dm->qInmueblesComparables);
    // The comparable's value is money: shown as the comparable's dialog shows it.
    DBGComparables->Modelo()->DefinirColumnas({Columna(QStringLiteral("direccion"), QStringLiteral("Ubicación"),
                                                       FormatoColumna::Texto, 380),
                                               Columna(QStringLiteral("valor"), QStringLiteral("Valor"),
                                                       FormatoColumna::Importe, 140)});
    lc->addWidget(DBGComparables, 1);
    l->addWidget(comparables, 1);

    auto *paginas = new QTabWidget(pagina);
    paginas->setObjectName(QStringLiteral("PCTasacion"));
    l->addWidget(paginas, 1);

    // "Solicitante"
    auto *sol = new QWidget(paginas);
    paginas->addTab(sol, QStringLiteral("Solicitante"));
    auto *fs = new QFormLayout(sol);
    auto *codigo = new QHBoxLayout;
    // This box is not bound through m_enlace. Its id is stored with SetIdSolicitanteTasacion, and
    // the box is filled by hand when the page comes to the front, so new code that changes the
    // applicant has to update both.
    DBMIdSolicitante = new TTarvoEdit(sol);
    DBMIdSolicitante->setObjectName(QStringLiteral("DBMIdSolicitante"));
    DBMIdSolicitante->setMaximumWidth(90);
    BBuscarSolicitante = botonTasacion(sol, "BBuscarSolicitante", QStringLiteral("(F7)"));
    BBuscarSolicitante->setShortcut(QKeySequence(Qt::Key_F7));
    codigo->addWidget(DBMIdSolicitante);
    codigo->addWidget(BBuscarSolicitante);
    codigo->addStretch(1);
    fs->addRow(QStringLiteral("Código:"), codigo);
    // The labels start with the same 26-dot filler that mostrarSolicitante resets them to.
    // AEnviarTasacionPorMailExecute compares the mail label with that exact text to detect a
    // missing applicant, so a different length in one place would put the dots in the recipient
    // field.
    auto etiqueta = [sol](const char *nombre) {
        auto *e = new QLabel(LineaDePuntos(26), sol);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    LSolicitanteNombre = etiqueta("LSolicitanteNombre");
    LSolicitanteDireccion = etiqueta("LSolicitanteDireccion");
    LSolicitanteTelefonos = etiqueta("LSolicitanteTelefonos");
    LSolicitanteMail = etiqueta("LSolicitanteMail");
    fs->addRow(QStringLiteral("Nombre:"), LSolicitanteNombre);
    fs->addRow(QStringLiteral("Dirección:"), LSolicitanteDireccion);
    fs->addRow(QStringLiteral("Teléfonos:"), LSolicitanteTelefonos);
    fs->addRow(QStringLiteral("Mail:"), LSolicitanteMail);

    // "Ubicación"
    auto *ubi = new QWidget(paginas);
    paginas->addTab(ubi, QStringLiteral("Ubicación"));
    auto *lu = new QHBoxLayout(ubi);
    IUbicacionTasacion = new TVisorImagen(QStringLiteral("Sin imagen de referencia"), ubi);
    IUbicacionTasacion->setObjectName(QStringLiteral("IUbicacionTasacion"));
    lu->addWidget(IUbicacionTasacion, 1);
    auto *lub = new QVBoxLayout;
    BCargarUbicacion = botonTasacion(ubi, "BCargarUbicacion", QStringLiteral("Cargar ubicación"));
    BEliminarUbicacion = botonTasacion(ubi, "BEliminarUbicacion", QStringLiteral("Eliminar ubicación"));
    lub->addWidget(BCargarUbicacion);
    lub->addWidget(BEliminarUbicacion);
    lub->addStretch(1);
    lu->addLayout(lub);

    // "Valores"
    auto *val = new QWidget(paginas);
    paginas->addTab(val, QStringLiteral("Valores"));
    auto *fv = new QFormLayout(val);
    // Creates an amount box limited to 0 through 999999999 with two decimals and binds it to the
    // given column. The lambda captures by reference, so it may only be used while this method
    // runs.
    auto importe = [&](const char *nombre, const char *columna) {
        auto *e = new TTarvoFloatEdit(val);
        e->setObjectName(QLatin1String(nombre));
        e->SetDigits(2);
        e->SetMin(0);
        e->SetMax(999999999);
        m_enlace->Enlazar(e, QLatin1String(columna), EnlaceCampos::Tipo::Importe);
        return e;
    };
    fv->addRow(QStringLiteral("Valor de tasación:"), importe("DBEValorTasacion", "valorTasacion"));
    fv->addRow(QStringLiteral("Valor rápido venta:"), importe("DBEValorRapidoTasacion", "valorRapidoTasacion"));
    auto *moneda = new TDBTarvoLookupComboBox(val);
    moneda->setObjectName(QStringLiteral("DBLMonedaTasacion"));
    // The list shows Nombre but the bound column receives idMoneda. The combo is given a pointer
    // to qMonedas, so that dataset has to outlive it.
    moneda->SetLista(&qMonedas, QStringLiteral("idMoneda"), QStringLiteral("Nombre"));
    moneda->Enlazar(m_enlace, QStringLiteral("idMonedaTasacion"));
    fv->addRow(QStringLiteral("Moneda de emisión:"), moneda);
    DTPFechaTasacion = new TEdicionFecha(val);
    DTPFechaTasacion->setObjectName(QStringLiteral("DTPFechaTasacion"));
    DTPFechaTasacion->setCalendarPopup(true);
    DTPFechaTasacion->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date is not bound through m_enlace either. m_fechaTasacion holds the value, and this
    // connection keeps it equal to what the box shows, including dates set from code.
    connect(DTPFechaTasacion, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_fechaTasacion = d; });
    fv->addRow(QStringLiteral("Fecha:"), DTPFechaTasacion);
    auto *obs = new TDBTarvoMemo(val);
    obs->setObjectName(QStringLiteral("DBMObsTasacion"));
    obs->Enlazar(m_enlace, QStringLiteral("obsTasacion"));
    fv->addRow(QStringLiteral("Comentarios:"), obs);

    connect(BAgregarComparable, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarInmuebleComparableExecute);
    connect(BModificarComparable, &QToolButton::clicked, this, &TFInmuebleABM::AModificarInmuebleComparableExecute);
    connect(BEliminarComparable, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarInmuebleComparableExecute);
    // A double click follows the editor's mode: in "D" it opens the comparable for viewing,
    // otherwise for modifying.
    connect(DBGComparables, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_modo == QLatin1String("D"))
            AVerDetallesInmuebleComparableExecute();
        else
            AModificarInmuebleComparableExecute();
    });
    connect(BImprimirTasacion, &QToolButton::clicked, this, &TFInmuebleABM::AImprimirTasacionExecute);
    connect(BDescargarTasacion, &QToolButton::clicked, this, &TFInmuebleABM::ADescargarTasacionExecute);
    connect(BEnviarTasacion, &QToolButton::clicked, this, &TFInmuebleABM::AEnviarTasacionPorMailExecute);
    connect(BBuscarSolicitante, &QToolButton::clicked, this, &TFInmuebleABM::ABuscarSolicitanteExecute);
    connect(DBMIdSolicitante, &QLineEdit::editingFinished, this, &TFInmuebleABM::DBMIdSolicitanteExit);
    connect(BCargarUbicacion, &QToolButton::clicked, this, &TFInmuebleABM::ACargarUbicacionExecute);
    connect(BEliminarUbicacion, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarUbicacionExecute);
    // Index 1 is "Ubicación" because the tabs are added in the order Solicitante 0, Ubicación 1,
    // Valores 2. Inserting a tab before it means changing this number.
    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            MostrarUbicacionTasacion();
    });
    // Fills the parts of the page that are not bound, each time it comes to the front, rather than
    // while it is being built.
    connect(PCSolapas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != SolapaTasacion)
            return;
        // Without a valid stored date the box gets today's. As setDate announces a change of date,
        // today then also lands in m_fechaTasacion through the connection above.
        DTPFechaTasacion->setDate(m_fechaTasacion.isValid() ? m_fechaTasacion : Reloj::Hoy());
        const int id = LeerEntero(m_dm->qInmueble, QStringLiteral("idSolicitanteTasacion"), 0);
        // The stored applicant is loaded only into an empty box. With 57 stored and nothing shown,
        // the box becomes "57" and the labels are filled; if the user has since chosen 80, coming
        // back to the page leaves 80 alone.
        if (id > 0 && DBMIdSolicitante->text().isEmpty()) {
            // Setting the text from code does not raise editingFinished, so the labels have to be
            // filled by an explicit call.
            DBMIdSolicitante->setText(QString::number(id));
            mostrarSolicitante(id);
        }
        MostrarUbicacionTasacion();
    });
}

// Switches between two opposite sets of buttons: editing ones when habilitar is true, output ones
// when it is false. The applicant's code stays visible in both cases and only becomes read-only.
void TFInmuebleABM::HabilitarTasacion(bool habilitar)
{
    for (QToolButton *b : {BAgregarComparable, BModificarComparable, BEliminarComparable, BBuscarSolicitante,
                           BCargarUbicacion, BEliminarUbicacion})
        b->setVisible(habilitar);
    DBMIdSolicitante->setReadOnly(!habilitar);
    for (QToolButton *b : {BImprimirTasacion, BDescargarTasacion, BEnviarTasacion})
        b->setVisible(!habilitar);
    // Visibility depends on the mode and enabling on the user's right to send mail, so a user
    // without that right sees the button greyed out in the detail view.
    BEnviarTasacion->setEnabled(Derechos::PuedeEnviarMail());
}

// ------------------------------------------------------------ applicant

void TFInmuebleABM::mostrarSolicitante(int idPersona)
{
    // The labels and the column names in campos are paired by index, so both arrays must keep the
    // same order and length.
    QLabel *etiquetas[] = {LSolicitanteNombre, LSolicitanteDireccion, LSolicitanteTelefonos, LSolicitanteMail};
    for (QLabel *e : etiquetas)
        e->setText(LineaDePuntos(26));
    // An id of 0 is how callers ask for the labels to be cleared: the dots are already in place by
    // now and no query is run.
    if (idPersona <= 0)
        return;
    Dataset q;
    // The search is limited to the working agency. An id belonging to another agency finds no row
    // and leaves the dots, just like an id that does not exist.
    q.SetSQL(QStringLiteral("SELECT Nombre, Direccion, Telefonos, email FROM Personas WHERE idPersona = :id"
                            " AND idEmpresa = :idEmpresa"));
    q.SetParametro(QStringLiteral("id"), idPersona);
    AsignarIdEmpresa(q);
    q.Abrir(m_dm->ConexionDatos());
    if (q.Vacio())
        return;
    const char *campos[] = {"Nombre", "Direccion", "Telefonos", "email"};
    for (int i = 0; i < 4; ++i)
        etiquetas[i]->setText(q.Valor(QLatin1String(campos[i])).toString());
}

// Lets the user pick the applicant from the search dialog. Cancelling leaves the stored id, the
// box and the labels as they were; accepting updates all three together.
void TFInmuebleABM::ABuscarSolicitanteExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    TFBuscarPersona buscar(this);
    buscar.SetConexion(&m_dm->ConexionDatos());
    buscar.SetTitulo(QStringLiteral("Buscar Solicitante"));
    if (Modal::Ejecutar(buscar) != QDialog::Accepted)
        return;
    const int id = buscar.Persona.idPersona;
    m_dm->SetIdSolicitanteTasacion(id);
    DBMIdSolicitante->setText(QString::number(id));
    mostrarSolicitante(id);
}

// Runs when the user finishes typing a code. A known code is accepted without opening a dialog,
// and any other one leads to the search dialog.
void TFInmuebleABM::DBMIdSolicitanteExit()
{
    const QString texto = DBMIdSolicitante->text().trimmed();
    if (texto.isEmpty())
        return;
    TFBuscarPersona buscar(this);
    buscar.SetConexion(&m_dm->ConexionDatos());
    buscar.SetTitulo(QStringLiteral("Buscar Solicitante"));
    // The && makes the dialog open only if the direct search fails. "57" that exists goes straight
    // through; "abc" converts to 0 and is searched as id 0.
    if (!buscar.BuscarPorId(texto.toInt(), QStringLiteral("ALL")) && Modal::Ejecutar(buscar) != QDialog::Accepted) {
        DBMIdSolicitante->clear();
        mostrarSolicitante(0);
        return;
    }
    const int id = buscar.Persona.idPersona;
    m_dm->SetIdSolicitanteTasacion(id);
    // The box is rewritten from the person found, so a typed "057" becomes "57", and a person
    // picked in the dialog replaces the code that was not found.
    DBMIdSolicitante->setText(QString::number(id));
    mostrarSolicitante(id);
}

// ------------------------------------------------------------ location

void TFInmuebleABM::MostrarUbicacionTasacion()
{
    // Reads the field's current value, so a picture just loaded or removed shows before the
    // property is saved. A name made only of spaces counts as no picture.
    const QString nombre = valor(QStringLiteral("rutaUbicacionTasacion")).toString().trimmed();
    // The two texts tell different cases apart: no picture was ever assigned, or a name is stored
    // but there is no image to show for it.
    IUbicacionTasacion->SetTextoVacio(nombre.isEmpty() ? QStringLiteral("Sin imagen de referencia")
                                                       : QStringLiteral("Sin imagen de ubicación"));
    if (nombre.isEmpty())
        IUbicacionTasacion->Limpiar();
    else
        IUbicacionTasacion->MostrarGuardada(m_dm->Codigo(), nombre, EmpresaDeTrabajo(), Descargas);
}

// Copies the chosen picture into the property's image folder as a JPEG and stores only its file
// name in the field. The folder is derived from the property's code, so a code that yields no
// folder ends in the error message.
void TFInmuebleABM::ACargarUbicacionExecute()
{
    if (!puedeGuardar())
        return;
    const QString archivo = ElegirArchivoParaAbrir(QStringLiteral("Cargar ubicación"), ImagenesInmueble::FiltroArchivos(),
                                                   {}, this);
    if (archivo.isEmpty())
        return;
    try {
        const QString codigo = m_dm->Codigo();
        const QString carpeta = ImagenesInmueble::CarpetaDeInmueble(m_dm->Contexto(), codigo);
        if (carpeta.isEmpty())
            throw ErrorArchivo(QStringLiteral("El código del inmueble (%1) no sirve como carpeta de imágenes.").arg(codigo));
        // The name to store is the one GuardarJpeg returns, not the proposed one. The names
        // already in use are passed along so that they are taken into account when the file is
        // named.
        const QString nombre = ImagenesInmueble::GuardarJpeg(ImagenesInmueble::LeerImagen(archivo), carpeta,
                                                             ImagenesInmueble::NombrePropuesto(archivo), 50,
                                                             m_dm->NombresDeImagenesEnUso());
        // The file is registered with the data module as soon as it exists and before the field
        // changes, so that a failure in a later step does not leave it unknown to the module.
        m_dm->RegistrarArchivoNuevo(ImagenesInmueble::ArchivoDeImagen(m_dm->Contexto(), codigo, nombre));
        setValor(QStringLiteral("rutaUbicacionTasacion"), nombre);
        MostrarUbicacionTasacion();
    } catch (const std::exception &e) {
        MensajeInformacion(QStringLiteral("No se pudo cargar la imagen: : ") + TextoDeError(e));
    }
}

void TFInmuebleABM::AEliminarUbicacionExecute()
{
    if (!puedeGuardar())
        return;
    // Only the field is emptied here; this method does not touch the picture's file.
    setValor(QStringLiteral("rutaUbicacionTasacion"), QString());
    MostrarUbicacionTasacion();
}

// ------------------------------------------------------------ comparables

void TFInmuebleABM::editarComparable(const QString &modo)
{
    // Shared by adding ("A"), modifying ("M") and viewing ("D"). The dialog works on this same
    // dataset through m_dm, so its outcome is settled here: viewing leaves without touching the
    // row, cancelling drops the pending edit, and accepting completes and posts it.
    Dataset &q = m_dm->qInmueblesComparables;
    TFInmuebleComparableABM dialogo(this);
    dialogo.Inicializar(modo, *m_dm, m_dm->Codigo());
    const bool aceptado = Modal::Ejecutar(dialogo) == QDialog::Accepted;
    if (modo == QLatin1String("D"))
        return;
    if (!aceptado) {
        q.CancelarEdicion();
        return;
    }
    const QString ruta = dialogo.GetRutaImagen();
    // The picture's path comes from the dialog rather than from the dataset, and an empty one is
    // stored as null.
    q.SetValor(QStringLiteral("rutaImagen"), ruta.isEmpty() ? QVariant() : QVariant(ruta));
    // The audit data takes the mode's first letter, "A" or "M", and must be filled in before
    // Publicar so that it is posted with the row.
    CompletarAuditoria(q, modo.at(0));
    q.Publicar();
}

void TFInmuebleABM::AAgregarInmuebleComparableExecute()
{
    if (!puedeGuardar() || m_modo == QLatin1String("D"))
        return;
    // The comparable's dialog is started with the property's code, so a type and a code are
    // required before the first comparable can be added.
    if (DBMLCBTipo->Texto().isEmpty() || m_dm->Codigo().isEmpty()) {
        MensajeInformacion(QStringLiteral("Por favor seleccione un tipo de inmueble"));
        return;
    }
    editarComparable(QStringLiteral("A"));
}

void TFInmuebleABM::AModificarInmuebleComparableExecute()
{
    const Dataset &q = m_dm->qInmueblesComparables;
    if (!puedeGuardar() || m_modo == QLatin1String("D") || !q.Abierto() || q.FilaActual() < 0)
        return;
    editarComparable(QStringLiteral("M"));
}

void TFInmuebleABM::AEliminarInmuebleComparableExecute()
{
    Dataset &q = m_dm->qInmueblesComparables;
    if (!puedeGuardar() || m_modo == QLatin1String("D") || !q.Abierto() || q.FilaActual() < 0)
        return;
    // Any answer other than Si, including closing the question, keeps the row.
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la el inmueble comparable seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    q.Borrar();
}

void TFInmuebleABM::AVerDetallesInmuebleComparableExecute()
{
    // Viewing changes nothing, so unlike adding, modifying and deleting it does not ask
    // puedeGuardar or look at the mode.
    const Dataset &q = m_dm->qInmueblesComparables;
    if (!q.Abierto() || q.FilaActual() < 0)
        return;
    editarComparable(QStringLiteral("D"));
}

// ------------------------------------------------------------ outputs

void TFInmuebleABM::AImprimirTasacionExecute()
{
    // Preview, download and mail all name the same Salida::Tasacion, so the three outputs come
    // from one definition of the document.
    previsualizarSalida(Salida::Tasacion);
}

void TFInmuebleABM::ADescargarTasacionExecute()
{
    guardarSalida(Salida::Tasacion, QStringLiteral("Descargar tasación"));
}

void TFInmuebleABM::AEnviarTasacionPorMailExecute()
{
    if (!ExigirEnvioPorMail())
        return;
    // The PDF is produced before the mail window opens, and an empty path ends the action, so the
    // user never gets to write a message that has no attachment.
    const QString archivo = pdfParaMail(Salida::Tasacion);
    if (archivo.isEmpty())
        return;
    // No applicant: the recipient is left for the user to fill in.
    const QString mail = LSolicitanteMail->text() == LineaDePuntos(26) ? QString() : LSolicitanteMail->text().trimmed();
    TFSendMail envio(this);
    envio.SetConexion(&m_dm->ConexionDatos());
    // The subject joins the agency's name and the property's code, as in "Agencia | Tasación del
    // inmueble CA12"; with no current agency it starts at the bar. Type, province, locality and
    // address are taken from the editor's controls, so the message says what the screen shows.
    envio.SetDatos(mail,
                   (EmpresaActual ? EmpresaActual->Nombre : QString()) + QStringLiteral(" | Tasación del inmueble ")
                       + m_dm->Codigo(),
                   {QStringLiteral("Estimado,"),
                    QStringLiteral("Le enviamos como documento adjunto la tasación del siguiente inmueble : "), QString(),
                    QStringLiteral("Código : ") + m_dm->Codigo(), QStringLiteral("Tipo : ") + DBMLCBTipo->Texto(),
                    QStringLiteral("Provincia : ") + DBLProvincia->Texto(),
                    QStringLiteral("Localidad : ") + DBLLocalidad->Texto(),
                    QStringLiteral("Dirección : ") + DBEDireccion->text().trimmed(), QString()});
    envio.AdjuntarArchivo(archivo);
    envio.SetMensajeExito(QStringLiteral("Se envió correctamente la tasación del inmueble por mail."));
    Modal::Ejecutar(envio);
}
