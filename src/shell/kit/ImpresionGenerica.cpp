/*
 * Builds and runs the dialog that turns a recipient, a concept and an amount into a printed,
 * previewed or PDF voucher. Callers fill the widgets and a few stored options through the setters,
 * and the user may then change what is enabled. All three outputs go through ArmarComprobante,
 * which reads the widgets at that moment and feeds a new layout object in a fixed order, so
 * nothing is kept between two outputs but the dialog's own state. Printing and previewing share
 * GenerarComprobante, while saving asks for a path and remembers the last PDF written.
 */
#include "shell/kit/ImpresionGenerica.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>

// Creates the widgets in the order they appear in the form. The optional ones are created hidden
// here, so the setters and ArmarComprobante can use them without testing for null.
TFImpresionGenerica::TFImpresionGenerica(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("TFImpresionGenerica"));
    setWindowTitle(QStringLiteral("Generador de comprobante genérico"));
    Panel3->setText(QStringLiteral("Generador de comprobante genérico"));

    auto *forma = new QFormLayout(AreaCliente());
    QWidget *area = AreaCliente();

    auto *filaSenior = new QHBoxLayout;
    MESenior = new TTarvoEdit(area);
    MESenior->setObjectName(QStringLiteral("MESenior"));
    BB_SelProp = new QToolButton(area);
    BB_SelProp->setObjectName(QStringLiteral("BB_SelProp"));
    ABuscarSenior = new QAction(QStringLiteral("..."), this);
    // A button shows an action's icon text, which drops a lone "...".
    ABuscarSenior->setIconText(QStringLiteral("..."));
    ABuscarSenior->setObjectName(QStringLiteral("ABuscarSenior"));
    BB_SelProp->setDefaultAction(ABuscarSenior);
    filaSenior->addWidget(MESenior);
    filaSenior->addWidget(BB_SelProp);
    forma->addRow(QStringLiteral("Señor:"), filaSenior);

    MEDomicilio = new TTarvoEdit(area);
    MEDomicilio->setObjectName(QStringLiteral("MEDomicilio"));
    forma->addRow(QStringLiteral("Domicilio:"), MEDomicilio);
    MELocalidad = new TTarvoEdit(area);
    MELocalidad->setObjectName(QStringLiteral("MELocalidad"));
    forma->addRow(QStringLiteral("Localidad:"), MELocalidad);

    MEConcepto = new TTarvoMemo(area);
    MEConcepto->setObjectName(QStringLiteral("MEConcepto"));
    // The concept is cut at its maximum length as it is typed or pasted.
    connect(MEConcepto, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = MEConcepto->toPlainText();
        if (texto.size() > LargoMaximoConcepto) {
            // setPlainText emits textChanged again. The nested call finds exactly the maximum
            // length and does nothing, which ends the recursion: 1005 characters become 1000, and
            // the second pass stops at the comparison.
            MEConcepto->setPlainText(texto.left(LargoMaximoConcepto));
            // setPlainText leaves the caret at the start, so it is moved to the end for the user
            // to go on typing there.
            QTextCursor c = MEConcepto->textCursor();
            c.movePosition(QTextCursor::End);
            MEConcepto->setTextCursor(c);
        }
    });
    forma->addRow(QStringLiteral("Concepto:"), MEConcepto);

    MFEMonto = new TTarvoFloatEdit(area);
    MFEMonto->setObjectName(QStringLiteral("MFEMonto"));
    MFEMonto->SetDigits(2);
    MFEMonto->SetMax(999999999.99);
    MFEMonto->setReadOnly(true);
    forma->addRow(QStringLiteral("Monto:"), MFEMonto);

    DTPFecha = new TEdicionFecha(area);
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFecha->setDate(Reloj::Hoy());
    forma->addRow(QStringLiteral("Fecha:"), DTPFecha);

    DBLMoneda = new QComboBox(area);
    DBLMoneda->setObjectName(QStringLiteral("DBLMoneda"));
    forma->addRow(QStringLiteral("Moneda:"), DBLMoneda);
    try {
        // Each entry shows the name and carries idMoneda as its data. SetMoneda and IdMoneda work
        // with that data, not with the position in the list.
        QSqlQuery q = ConexionDeTrabajo(nullptr).Ejecutar(
            QStringLiteral("Select idMoneda, Nombre From Monedas Order by idMoneda"));
        while (q.next())
            DBLMoneda->addItem(q.value(1).toString(), q.value(0).toInt());
    } catch (const std::exception &) {
        // Without a connection the known currencies are offered.
        DBLMoneda->addItem(NombreMoneda(1), 1);
        DBLMoneda->addItem(NombreMoneda(2), 2);
    }

    LRecaudadora = new QLabel(QStringLiteral("Recaud.:"), area);
    DBMREcaudadora = new QComboBox(area);
    DBMREcaudadora->setObjectName(QStringLiteral("DBMREcaudadora"));
    forma->addRow(LRecaudadora, DBMREcaudadora);
    // The label and the chooser stay hidden until MostrarRecaudadoras fills the list.
    LRecaudadora->setVisible(false);
    DBMREcaudadora->setVisible(false);

    CB_DatosEnBlanco = new QCheckBox(QStringLiteral("Imprimir comprobante en blanco ( preimpreso para completar a mano )"), area);
    CB_DatosEnBlanco->setObjectName(QStringLiteral("CB_DatosEnBlanco"));
    CB_DatosEnBlanco->setVisible(false);
    forma->addRow(CB_DatosEnBlanco);

    CBRazonSocial = new QCheckBox(QStringLiteral("Imprimir razón social personalizada"), area);
    CBRazonSocial->setObjectName(QStringLiteral("CBRazonSocial"));
    CBRazonSocial->setVisible(false);
    ME_RazonSocial = new TTarvoEdit(area);
    ME_RazonSocial->setObjectName(QStringLiteral("ME_RazonSocial"));
    ME_RazonSocial->setVisible(false);
    forma->addRow(CBRazonSocial, ME_RazonSocial);
    // clicked is emitted for the user's clicks but not for setChecked, so code that changes the
    // box has to call CBRazonSocialClick itself.
    connect(CBRazonSocial, &QCheckBox::clicked, this, &TFImpresionGenerica::CBRazonSocialClick);

    // The actions replace "Aceptar" and "Cancelar".
    TB_Aceptar->setVisible(false);
    TB_Cancelar->setVisible(false);
    AAceptar->setVisible(false);
    ACancelar->setVisible(false);
    QToolBar *barra = CrearBarraBotones(this, QStringLiteral("TBImpresion"));
    AImprimir = barra->addAction(QStringLiteral("Imprimir"));
    AImprimir->setObjectName(QStringLiteral("AImprimir"));
    APreview = barra->addAction(QStringLiteral("Vista Previa"));
    APreview->setObjectName(QStringLiteral("APreview"));
    AGuardar = barra->addAction(QStringLiteral("Guardar"));
    AGuardar->setObjectName(QStringLiteral("AGuardar"));
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);

    connect(ABuscarSenior, &QAction::triggered, this, &TFImpresionGenerica::ABuscarSeniorExecute);
    connect(AImprimir, &QAction::triggered, this, &TFImpresionGenerica::AImprimirExecute);
    connect(APreview, &QAction::triggered, this, &TFImpresionGenerica::APreviewExecute);
    connect(AGuardar, &QAction::triggered, this, &TFImpresionGenerica::AGuardarExecute);

    // Needs the currency list already filled, since the entry is looked up by its id.
    SetMoneda(1);
}

TFImpresionGenerica::~TFImpresionGenerica() = default;

void TFImpresionGenerica::SetTituloVentana(const QString &texto) { Panel3->setText(texto); }

void TFImpresionGenerica::SetDestinatario(const QString &senior, const QString &domicilio, const QString &localidad)
{
    MESenior->setText(senior);
    MEDomicilio->setText(domicilio);
    MELocalidad->setText(localidad);
}

// Setting the concept runs the textChanged handler, so a text from the caller is cut to the
// maximum length as well. The sign of the amount is dropped: -150.00 is shown as 150.00.
void TFImpresionGenerica::SetDatos(const QString &concepto, const Importe &monto, const QDate &fecha)
{
    DTPFecha->setDate(fecha);
    MFEMonto->CargarImporte(monto.Abs());
    MEConcepto->setPlainText(concepto);
}

void TFImpresionGenerica::MostrarOpcionEnBlanco() { CB_DatosEnBlanco->setVisible(true); }

// Offers the agency's name as a starting text. The final call brings the edit in line with the
// check box, so it stays hidden while the box is unchecked.
void TFImpresionGenerica::MostrarRazonSocial()
{
    CBRazonSocial->setVisible(true);
    ME_RazonSocial->setText(EmpresaActual ? EmpresaActual->Nombre : QString());
    CBRazonSocialClick();
}

void TFImpresionGenerica::CBRazonSocialClick() { ME_RazonSocial->setVisible(CBRazonSocial->isChecked()); }

void TFImpresionGenerica::HabilitarFecha(bool habilitar) { DTPFecha->setEnabled(habilitar); }

void TFImpresionGenerica::HabilitarMonto(bool habilitar) { MFEMonto->setReadOnly(!habilitar); }

// An id that is not in the list leaves the current choice as it was.
void TFImpresionGenerica::SetMoneda(int idMoneda)
{
    const int i = DBLMoneda->findData(idMoneda);
    if (i >= 0)
        DBLMoneda->setCurrentIndex(i);
}

// With no currency selected the data is an invalid QVariant, and the result is 0.
int TFImpresionGenerica::IdMoneda() const { return DBLMoneda->currentData().toInt(); }

void TFImpresionGenerica::SetNombreArchivo(const QString &nombre) { m_nombreArchivo = nombre; }

// Fills the chooser with the agency itself, under id -2, and the agency's entities that have
// enteFiscal set. The order by covers the whole union. The list is cleared first, so a second call
// does not duplicate entries. A failing query is not caught here and reaches the caller with the
// chooser still as it was.
void TFImpresionGenerica::MostrarRecaudadoras()
{
    Parametros p;
    AsignarIdEmpresa(p);
    QSqlQuery q = ConexionDeTrabajo(nullptr).Ejecutar(
        QStringLiteral("Select -2 as idRecaudadora, '  -- INMOBILIARIA --' as Nombre "
                       "Union all "
                       "Select idRecaudadora, Nombre From EntidadesRecaudadoras "
                       "where (idEmpresa = :idEmpresa) and (enteFiscal = 1) "
                       "order by Nombre"),
        p);
    DBMREcaudadora->clear();
    while (q.next())
        DBMREcaudadora->addItem(q.value(1).toString(), q.value(0).toInt());
    LRecaudadora->setVisible(true);
    DBMREcaudadora->setVisible(true);
    m_recaudadorasVisibles = true;
    const int preferida = ParametrosEmpresa.idRecaudadoraComprobanteGenerico;
    // A preferred entity that is unset or no longer listed gives -1, which leaves the chooser with
    // no selection instead of the first entry.
    const int i = preferida > 0 ? DBMREcaudadora->findData(preferida) : -1;
    DBMREcaudadora->setCurrentIndex(i >= 0 ? i : -1);
}

// Relies on the stored flag and not on the widget's isVisible, which is false until the dialog
// itself is on screen. A chooser that is shown but has nothing selected also gives -1.
int TFImpresionGenerica::IdRecaudadora() const
{
    if (!m_recaudadorasVisibles || DBMREcaudadora->currentIndex() < 0)
        return -1;
    return DBMREcaudadora->currentData().toInt();
}

void TFImpresionGenerica::SetNroRecibo(const QString &numero) { m_nroRecibo = numero; }
void TFImpresionGenerica::SetTituloComprobante(const QString &texto) { m_tituloComprobante = texto; }
void TFImpresionGenerica::SetVerDetalle(bool ver) { m_verDetalle = ver; }
void TFImpresionGenerica::SetDetalle1(const QString &texto) { m_detalle1 = texto; }
void TFImpresionGenerica::SetDetalle2(const QString &texto) { m_detalle2 = texto; }

void TFImpresionGenerica::SetDatosConsorcio(const TDatosReciboConsorcio &datos)
{
    m_datosConsorcio = datos;
    m_esConsorcio = true;
}

// The order of the calls matters. The recipient call also writes the agency's heading, so it comes
// before the entity, consortium and business name, which replace parts of it. The amount call
// stores the concept that blanking clears and the detail extends. The errors of any step go to the
// caller.
std::unique_ptr<TFFormatoComprobanteGenerico> TFImpresionGenerica::ArmarComprobante(bool paraPdf) const
{
    const int idFormato = ParametrosEmpresa.idFormatoImpGenerica;
    // The layout really used can differ from the one configured: a configured 6 prints as 6 but is
    // saved to PDF as 1. The options below depend on the one used.
    const int usado = FormatoComprobanteGenericoUsado(idFormato, paraPdf);
    std::unique_ptr<TFFormatoComprobanteGenerico> f = CrearFormatoComprobanteGenerico(idFormato, paraPdf);
    f->SetDatosDestinatario(MESenior->text(), MEDomicilio->text(), MELocalidad->text(), DTPFecha->date());
    f->SetImporte(DBLMoneda->currentText(), MEConcepto->toPlainText().left(LargoMaximoConcepto),
                  MFEMonto->GetImporte().Abs());
    // Layouts 1 and 2 receive the recipient and the amount, and none of the options that follow.
    if (usado == 1 || usado == 2)
        return f;
    if (CB_DatosEnBlanco->isVisible() && CB_DatosEnBlanco->isChecked())
        f->ImprimirEnBlanco();
    // The agency's -2 is passed on too; when no entity row matches an id, the heading already
    // written stays.
    if (IdRecaudadora() != -1)
        f->SetRecaudadora(IdRecaudadora());
    if (!m_tituloComprobante.isEmpty())
        f->SetTituloComprobante(m_tituloComprobante);
    if (!m_nroRecibo.isEmpty())
        f->SetNroRecibo(m_nroRecibo);
    if (m_verDetalle)
        f->SetDetalle(m_detalle1, m_detalle2);
    if (m_esConsorcio)
        f->SetDatosConsorcio(m_datosConsorcio);
    // Comes after the entity and the consortium so that the typed name replaces theirs.
    if (CBRazonSocial->isVisible() && CBRazonSocial->isChecked())
        f->SetRazonSocial(ME_RazonSocial->text());
    // Comes last because earlier calls change the visibility of elements in both copies, including
    // those of the duplicate hidden here.
    if (usado == 7)
        f->SoloOriginal();
    return f;
}

// Building the layout is inside the try as well, so a failure there is reported like a failure of
// the printer and gives false. Otherwise the result is that of the preview or the print.
bool TFImpresionGenerica::GenerarComprobante(bool vistaPrevia)
{
    try {
        std::unique_ptr<TFFormatoComprobanteGenerico> f = ArmarComprobante(false);
        return vistaPrevia ? f->Previsualizar(m_nombreArchivo, this) : f->Imprimir(this);
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("generar el comprobante"), error);
        return false;
    }
}

void TFImpresionGenerica::ABuscarSeniorExecute()
{
    const std::optional<TPersona> persona = ElegirPersona(this, QStringLiteral("Buscar Señor"));
    // No person chosen leaves the three fields untouched.
    if (!persona)
        return;
    MESenior->setText(persona->Nombre);
    MEDomicilio->setText(persona->Direccion);
    MELocalidad->setText(NombreLocalidad(persona->idLocalidad));
}

void TFImpresionGenerica::AImprimirExecute() { GenerarComprobante(false); }

void TFImpresionGenerica::APreviewExecute() { GenerarComprobante(true); }

void TFImpresionGenerica::AGuardarExecute()
{
    try {
        // The voucher is built before the path is asked for, so a failure to build it is reported
        // without showing the file dialog first.
        std::unique_ptr<TFFormatoComprobanteGenerico> f = ArmarComprobante(true);
        QString ruta = ElegirArchivoParaGuardar(QStringLiteral("Guardar"), m_nombreArchivo,
                                                QStringLiteral("PDF (*.pdf)"), QString(), this);
        // An empty path means that no file was chosen; the previous m_ultimoPdf is kept.
        if (ruta.isEmpty())
            return;
        // ".pdf" is added only when the chosen name lacks it.
        if (!ruta.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            ruta += QStringLiteral(".pdf");
        f->GuardarPdf(ruta);
        // Reached when GuardarPdf has not thrown, so a failed save does not change the path of the
        // last PDF.
        m_ultimoPdf = ruta;
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("guardar el comprobante"), error);
    }
}

void RegistrarVentanasImpresionGenerica()
{
    RegistroVentanas::RegistrarClase<TFImpresionGenerica>(Ventanas::TFImpresionGenerica);
}
