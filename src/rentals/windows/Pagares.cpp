/*
 * Turns one form into a numbered series of promissory notes and previews, prints or saves them as
 * PDF. Datos copies the form into a TDatosPagare, serieValida checks the number range,
 * ArmarPagares expands it into one FilaPagare per note, and TFImpresionPagares prints each row as
 * a detail band. The three outputs follow this same path, each with a report of its own, so they
 * differ only in the last call. SetDatos has to come before the output, because a new report holds
 * only default data. The database is read for currencies, persons and localities; the notes
 * themselves are not stored.
 */
#include "rentals/windows/Pagares.h"
#include "FrameWork/windows/BarraBotones.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/BusquedaPersonas.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "plataforma/Conexion.h"
#include "rentals/engine/NombresDeArchivo.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// ------------------------------------------------------------ the notes

QDate VencimientoDePagare(const QDate &primero, int indice)
{
    // QDate::addMonths keeps the day, or the month's last day when it has no such day.
    return primero.addMonths(indice);
}

// Only the month becomes a word; day and year stay as digits. Day 5 of month 3 of 2024 gives "5
// de", the name of month 3 and "de 2024".
static QString fechaEnLetras(const QDate &f)
{
    return QString::number(f.day()) + QStringLiteral(" de ") + NombreMes(f.month()) + QStringLiteral(" de ") +
           QString::number(f.year());
}

// Builds one row for each number from nroDesde to nroHasta, both included; a range that runs
// backwards gives an empty list. What varies between the rows is the numbering and the due date,
// the rest is the same on each note.
QList<FilaPagare> ArmarPagares(const TDatosPagare &d)
{
    QList<FilaPagare> r;
    for (int n = d.nroDesde; n <= d.nroHasta; ++n) {
        FilaPagare f;
        f.sellado = d.sellado;
        f.fechaEmision = d.fecha;
        // The second number is the last of the range and not the count of notes: 3 to 5 gives "3
        // de 5", "4 de 5" and "5 de 5". So part of a series can be printed with its original
        // numbering.
        f.numeracion = QString::number(n) + QStringLiteral(" de ") + QString::number(d.nroHasta);
        // A blank note leaves out the amount both in figures and in words, and the currency with
        // it, whatever the form holds.
        if (!d.enBlanco) {
            f.importe = FormatearImporte(d.monto, 2);
            f.importeEnLetras = ImporteEnLetras(d.monto) + QStringLiteral(" ") + d.moneda;
        }
        f.emisionEnLetras = d.lugar + QStringLiteral(" , ") + fechaEnLetras(d.fecha);
        // The months are counted from the first note printed, not from number 1: for notes 3 to 5,
        // number 3 falls due on fechaVto itself. Each date is worked out from the first one and
        // not from the one before, so a short month does not shift the later ones: 31 January 2024
        // is followed by 29 February and then 31 March.
        if (!d.sinDefinirFecha)
            f.vencimiento = QStringLiteral("Vence el: ") + fechaEnLetras(VencimientoDePagare(d.fechaVto, n - d.nroDesde));
        f.deudor = d.deudor;
        f.acreedor = d.acreedor;
        f.pagaderoEn = d.pagadero;
        f.firmante = d.firmante;
        f.calle = d.direccion;
        f.localidad = d.localidad;
        r << f;
    }
    return r;
}

// ------------------------------------------------------------ the print

TFImpresionPagares::TFImpresionPagares()
{
    SetTitulo(QStringLiteral("Pagarés"));
    QuickRep1.margenes = QMarginsF(0, 0, 0, 10);
    // The notes carry no heading nor footer of the agency.
    QRBand1.visible = false;
    QRBandPie.visible = false;
    // Positions are derived from the usable width, with 12 units free on each side: a width of 190
    // gives w = 166. A change of the page margins moves the right half along with it.
    const double ancho = QuickRep1.AnchoUtil();
    const double x0 = 12;
    const double w = ancho - 2 * x0;

    // One band is one whole note. The frame goes from 2 to 88 in a height of 92, which leaves a
    // gap before the next note, and reaches 4 units beyond the texts on both sides.
    Banda &b = QuickRep1.Detalle();
    b.alto = 92;
    b.Recuadro({x0 - 4, 2, w + 8, 86});
    b.Etiqueta({x0, 5, 20, 6}, QStringLiteral("Sellado")).Negrita();
    // The typed texts of the form shrink to their boxes.
    b.Campo({x0 + 20, 5, w - 82, 6}, QStringLiteral("sellado")).Nombre(QStringLiteral("QRDBSellado")).Encoger();
    // The box of the sellado before it ends at x0 + 20 + w - 82 = x0 + w - 62, which leaves 2
    // units free before this label. Widening one means moving the other.
    b.Etiqueta({x0 + w - 60, 5, 10, 6}, QStringLiteral("N°")).Negrita();
    b.Campo({x0 + w - 50, 5, 50, 6}, QStringLiteral("numeracion")).Nombre(QStringLiteral("QRDBNumeracion"));
    b.Campo({x0, 12, w / 2, 6}, QStringLiteral("vencimiento")).Negrita().Nombre(QStringLiteral("QRDBVencimiento"));
    b.Campo({x0 + w / 2, 12, w / 2, 6}, QStringLiteral("importe")).Negrita().Derecha().Nombre(QStringLiteral("QRDBImporte"));
    b.Campo({x0, 19, w, 6}, QStringLiteral("emisionEnLetras")).Derecha().Nombre(QStringLiteral("QRDBEmision")).Encoger();
    b.Etiqueta({x0, 27, 60, 6}, QStringLiteral("Pagaré sin protesto")).Negrita().Puntos(12);
    b.Etiqueta({x0 + 62, 27, 60, 6}, QStringLiteral("(Art. 50 - D. Ley 5965/63 )")).Puntos(8);
    b.Etiqueta({x0, 34, 30, 6}, QStringLiteral("Al/a Señor/a"));
    b.Campo({x0 + 30, 34, w - 30, 6}, QStringLiteral("acreedor")).Negrita().Nombre(QStringLiteral("QRDBAcreedor")).Encoger();
    b.Etiqueta({x0, 41, w, 6}, QStringLiteral("a su orden por esta LETRA DE CAMBIO"));
    b.Etiqueta({x0, 48, 30, 6}, QStringLiteral("La cantidad de "));
    b.Campo({x0 + 30, 48, w - 30, 6}, QStringLiteral("importeEnLetras")).Nombre(QStringLiteral("QRDBImporteEnLetras")).Encoger();
    b.Etiqueta({x0, 55, w, 6}, QStringLiteral("a su entera satisfacción"));
    // From here down the note has two columns. The left boxes end at x0 + 28 + w / 2 - 30 = x0 + w
    // / 2 - 2, and the right column starts at x0 + w / 2 + 5, so long texts must shrink instead of
    // running into the signature.
    b.Etiqueta({x0, 62, 28, 6}, QStringLiteral("Pagadero en"));
    b.Campo({x0 + 28, 62, w / 2 - 30, 6}, QStringLiteral("pagaderoEn")).Nombre(QStringLiteral("QRDBPagadero")).Encoger();
    b.Etiqueta({x0, 69, 28, 6}, QStringLiteral("Firmante"));
    b.Campo({x0 + 28, 69, w / 2 - 30, 6}, QStringLiteral("firmante")).Nombre(QStringLiteral("QRDBFirmante")).Encoger();
    b.Etiqueta({x0, 76, 28, 6}, QStringLiteral("Calle"));
    b.Campo({x0 + 28, 76, w / 2 - 30, 6}, QStringLiteral("calle")).Nombre(QStringLiteral("QRDBCalle")).Encoger();
    // This row comes 6 units below the last one, not 7 as the others do: at 82 its box ends at 88,
    // right on the frame, while at 83 it would cross it.
    b.Etiqueta({x0, 82, 28, 6}, QStringLiteral("Localidad"));
    b.Campo({x0 + 28, 82, w / 2 - 30, 6}, QStringLiteral("localidad")).Nombre(QStringLiteral("QRDBLocalidad")).Encoger();
    b.Etiqueta({x0 + w / 2 + 5, 69, 10, 6}, QStringLiteral("Por"));
    b.Campo({x0 + w / 2 + 15, 69, w / 2 - 15, 6}, QStringLiteral("deudor")).Nombre(QStringLiteral("QRDBDeudor")).Encoger();
    // The signature line, below the debtor's name and with its caption one unit under it.
    b.Linea({x0 + w / 2 + 5, 80}, {x0 + w, 80});
    b.Etiqueta({x0 + w / 2 + 5, 81, w / 2 - 5, 6}, QStringLiteral("Firma / Aclaración / DNI")).Centro().Puntos(8);
    // Gives the report a source from the start, built from default data; a later SetDatos replaces
    // it.
    SetDatos({});
}

// The rows are kept in the member m_filas because the function handed to the report holds a
// pointer to that list and reads it later. This object must therefore stay alive, and in its
// place, while the report is in use. Calling it again replaces the rows and passes the new count.
void TFImpresionPagares::SetDatos(const TDatosPagare &datos)
{
    m_filas = ArmarPagares(datos);
    const QList<FilaPagare> *filas = &m_filas;
    QuickRep1.SetFuente(int(m_filas.size()), [filas](int fila, const QString &campo) -> QVariant {
        // The row is expected between 0 and the count given above; QList::at does not tolerate an
        // index outside the list.
        const FilaPagare &f = filas->at(fila);
        // The field name is lowered before comparing, so the band's "emisionEnLetras" matches
        // "emisionenletras". A new field needs its key here in lower case; a name that matches
        // none gives an empty value and no error.
        const QString c = campo.toLower();
        if (c == QLatin1String("sellado")) return f.sellado;
        if (c == QLatin1String("numeracion")) return f.numeracion;
        if (c == QLatin1String("vencimiento")) return f.vencimiento;
        if (c == QLatin1String("importe")) return f.importe;
        if (c == QLatin1String("emisionenletras")) return f.emisionEnLetras;
        if (c == QLatin1String("acreedor")) return f.acreedor;
        if (c == QLatin1String("importeenletras")) return f.importeEnLetras;
        if (c == QLatin1String("pagaderoen")) return f.pagaderoEn;
        if (c == QLatin1String("firmante")) return f.firmante;
        if (c == QLatin1String("calle")) return f.calle;
        if (c == QLatin1String("localidad")) return f.localidad;
        if (c == QLatin1String("deudor")) return f.deudor;
        if (c == QLatin1String("fechaemision")) return f.fechaEmision;
        return {};
    });
}

// ------------------------------------------------------------ the dialog

TFGeneradorDePagares::TFGeneradorDePagares(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGeneradorDePagares"));
    setWindowTitle(QStringLiteral("Generador de pagarés"));
    Panel3->setText(QStringLiteral("Generador de pagarés"));
    resize(640, 520);

    auto accion = [this](const QString &texto, const char *nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        addAction(a);
        return a;
    };
    AVistaPrevia = accion(QStringLiteral("Vista Previa"), "AVistaPrevia");
    AImprimir = accion(QStringLiteral("Imprimir"), "AImprimir");
    AGuardar = accion(QStringLiteral("Guardar"), "AGuardar");
    ABuscarDeudor = accion(QStringLiteral("..."), "ABuscarDeudor");
    ABuscarAcreedor = accion(QStringLiteral("..."), "ABuscarAcreedor");
    // A button shows an action's icon text, which drops a lone "...".
    for (QAction *a : {ABuscarDeudor, ABuscarAcreedor})
        a->setIconText(QStringLiteral("..."));

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *g = new QGridLayout();
    raiz->addLayout(g);
    // The grid row shared by the two helpers below. rotulo places a label without advancing it,
    // and the control put beside the label advances it with fila++. Each label needs exactly one
    // such step, or the next label would land in the same cell.
    int fila = 0;
    auto rotulo = [&](const QString &t) { g->addWidget(new QLabel(t, AreaCliente()), fila, 0); };
    // Adds a label and its edit, with a search button when an action is given. The edit is
    // returned through the reference to the member pointer, so the member is set once the call
    // returns. The limit of 100 characters also applies to texts set by code: a longer name of a
    // person is cut.
    auto linea = [&](const QString &t, QLineEdit *&e, const char *nombre, QAction *buscar = nullptr) {
        rotulo(t);
        e = new QLineEdit(AreaCliente());
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(100);
        auto *h = new QHBoxLayout();
        h->addWidget(e, 1);
        if (buscar) {
            auto *b = new QToolButton(AreaCliente());
            b->setDefaultAction(buscar);
            h->addWidget(b);
        }
        g->addLayout(h, fila++, 1);
    };

    rotulo(QStringLiteral("Fecha Emisión:"));
    DTPFecha = new TEdicionFecha(Reloj::Hoy(), AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    g->addWidget(DTPFecha, fila++, 1, Qt::AlignLeft);
    linea(QStringLiteral("Nro sellado:"), ESellado, "ESellado");

    rotulo(QStringLiteral("Generar pagarés desde el número:"));
    SEDesde = new QSpinBox(AreaCliente());
    SEDesde->setObjectName(QStringLiteral("SEDesde"));
    SEHasta = new QSpinBox(AreaCliente());
    SEHasta->setObjectName(QStringLiteral("SEHasta"));
    // Both start at 1, so an untouched form gives a single note, "1 de 1". Each box keeps its own
    // value within 1 to 99, but the order between the two is checked only in serieValida.
    for (QSpinBox *s : {SEDesde, SEHasta}) {
        s->setRange(1, 99);
        s->setValue(1);
    }
    {
        auto *h = new QHBoxLayout();
        h->addWidget(SEDesde);
        h->addWidget(new QLabel(QStringLiteral("Hasta"), AreaCliente()));
        h->addWidget(SEHasta);
        h->addStretch(1);
        g->addLayout(h, fila++, 1);
    }

    rotulo(QStringLiteral("Importe:"));
    FEImporte = new TTarvoFloatEdit(AreaCliente());
    FEImporte->setObjectName(QStringLiteral("FEImporte"));
    FEImporte->SetMin(0);
    FEImporte->SetMax(999999999);
    FEImporte->CargarImporte(Importe());
    DBLMoneda = new TDBTarvoLookupComboBox(AreaCliente());
    DBLMoneda->setObjectName(QStringLiteral("DBLMoneda"));
    {
        auto *h = new QHBoxLayout();
        h->addWidget(FEImporte);
        h->addWidget(DBLMoneda);
        h->addStretch(1);
        g->addLayout(h, fila++, 1);
    }

    rotulo(QStringLiteral("Fecha del primer vencimiento:"));
    // One month from today, or the last day of that month when it has no such day: opened on 31
    // March, it proposes 30 April.
    DTPVencimiento = new TEdicionFecha(Reloj::Hoy().addMonths(1), AreaCliente());
    DTPVencimiento->setObjectName(QStringLiteral("DTPVencimiento"));
    DTPVencimiento->setCalendarPopup(true);
    CBSinDefinir = new QCheckBox(QStringLiteral("Sin definir"), AreaCliente());
    CBSinDefinir->setObjectName(QStringLiteral("CBSinDefinir"));
    CBEnBlanco = new QCheckBox(QStringLiteral("En blanco"), AreaCliente());
    CBEnBlanco->setObjectName(QStringLiteral("CBEnBlanco"));
    {
        auto *h = new QHBoxLayout();
        h->addWidget(DTPVencimiento);
        h->addWidget(CBSinDefinir);
        h->addWidget(CBEnBlanco);
        h->addStretch(1);
        g->addLayout(h, fila++, 1);
    }
    // Ticking a box only disables its field, and the value stays there and comes back into use
    // when it is unticked. Datos still reads that value; it is the flag that makes ArmarPagares
    // leave it out.
    connect(CBSinDefinir, &QCheckBox::toggled, DTPVencimiento, &QWidget::setDisabled);
    connect(CBEnBlanco, &QCheckBox::toggled, FEImporte, &QWidget::setDisabled);

    linea(QStringLiteral("Deudor:"), EDeudor, "EDeudor", ABuscarDeudor);
    linea(QStringLiteral("Acreedor:"), EAcreedor, "EAcreedor", ABuscarAcreedor);
    linea(QStringLiteral("Firmante:"), EFirmante, "EFirmante");
    linea(QStringLiteral("Calle:"), ECalle, "ECalle");
    linea(QStringLiteral("Localidad:"), ELocalidad, "ELocalidad");
    linea(QStringLiteral("Pagadero en:"), EPagadero, "EPagadero");
    linea(QStringLiteral("Lugar:"), ELugar, "ELugar");
    g->setColumnStretch(1, 1);

    auto *barra = new TBarraBotones(AreaCliente());
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addAction(AVistaPrevia);
    barra->addAction(AImprimir);
    barra->addAction(AGuardar);
    raiz->addStretch(1);
    raiz->addWidget(barra);

    connect(AVistaPrevia, &QAction::triggered, this, &TFGeneradorDePagares::AVistaPreviaExecute);
    connect(AImprimir, &QAction::triggered, this, &TFGeneradorDePagares::AImprimirExecute);
    connect(AGuardar, &QAction::triggered, this, &TFGeneradorDePagares::AGuardarExecute);
    connect(ABuscarDeudor, &QAction::triggered, this, &TFGeneradorDePagares::ABuscarDeudorExecute);
    connect(ABuscarAcreedor, &QAction::triggered, this, &TFGeneradorDePagares::ABuscarAcreedorExecute);

    // The dialog has nothing to accept: its work is done by the three buttons of the bar. The
    // base's accept action and its button are hidden, the latter only if it exists, and cancel
    // serves as close.
    AAceptar->setVisible(false);
    if (TB_Aceptar)
        TB_Aceptar->hide();
    ACancelar->setText(QStringLiteral("&Cerrar"));

    // An exception leaving the constructor would mean no dialog at all, so it is held here. The
    // combo receives a pointer to qMonedas, a member, so the rows are still there after the
    // constructor ends. The currency with id 1 is proposed.
    try {
        AbrirConsulta(qMonedas, ConexionDeTrabajo(m_conexion),
                      QStringLiteral("Select idMoneda, Nombre From Monedas Order by idMoneda"), {});
        DBLMoneda->SetLista(&qMonedas, QStringLiteral("idMoneda"), QStringLiteral("Nombre"));
        DBLMoneda->SetKeyValue(1);
    } catch (const std::exception &) {
        // Without the currencies the notes print the amount without its currency's name.
    }
}

// Shared by the search and by SetDeudor. The debtor is also proposed as the signer, and the street
// and locality are theirs; whatever was typed in these four fields is overwritten. A person
// without a locality id above 0 clears the locality, so the one of an earlier debtor does not
// remain.
void TFGeneradorDePagares::ponerDeudor(const TPersona &p)
{
    EDeudor->setText(p.Nombre);
    EFirmante->setText(p.Nombre);
    ECalle->setText(p.Direccion);
    ELocalidad->setText(p.idLocalidad > 0 ? NombreLocalidad(p.idLocalidad, m_conexion) : QString());
}

// Lets a caller open the form with the debtor filled in. When no person is found for the id, the
// fields stay as they are.
void TFGeneradorDePagares::SetDeudor(int idPersona)
{
    if (const std::optional<TPersona> deudor = BuscarPersonaPorId(
            ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), idPersona, QStringLiteral("ALL")))
        ponerDeudor(*deudor);
}

// Takes a copy of the form, so that the check and the report work on the same values. Texts lose
// their outer spaces, and without a chosen currency its name is empty.
TDatosPagare TFGeneradorDePagares::Datos() const
{
    TDatosPagare d;
    d.fecha = DTPFecha->date();
    d.fechaVto = DTPVencimiento->date();
    d.sellado = ESellado->text().trimmed();
    d.deudor = EDeudor->text().trimmed();
    d.acreedor = EAcreedor->text().trimmed();
    d.moneda = DBLMoneda->currentIndex() >= 0 ? DBLMoneda->currentText() : QString();
    d.pagadero = EPagadero->text().trimmed();
    d.firmante = EFirmante->text().trimmed();
    d.direccion = ECalle->text().trimmed();
    d.localidad = ELocalidad->text().trimmed();
    d.lugar = ELugar->text().trimmed();
    d.monto = FEImporte->GetImporte();
    d.enBlanco = CBEnBlanco->isChecked();
    d.sinDefinirFecha = CBSinDefinir->isChecked();
    d.nroDesde = SEDesde->value();
    d.nroHasta = SEHasta->value();
    return d;
}

// Shows the warning itself, so callers only have to return. Equal numbers are valid: 4 to 4 gives
// one note, "4 de 4". A range from 5 to 3 is stopped here, since ArmarPagares would return no
// notes for it.
static bool serieValida(const TDatosPagare &d)
{
    if (d.nroHasta < d.nroDesde) {
        MostrarAdvertencia(QStringLiteral("El número hasta no puede ser menor que el número desde."));
        return false;
    }
    return true;
}

void TFGeneradorDePagares::AVistaPreviaExecute()
{
    const TDatosPagare d = Datos();
    if (!serieValida(d))
        return;
    // The report is built anew from the form on each call, so a change made after one preview
    // appears in the next.
    TFImpresionPagares impresion;
    impresion.SetDatos(d);
    impresion.Previsualizar(QStringLiteral("Pagares"), this);
}

void TFGeneradorDePagares::AImprimirExecute()
{
    // The form is read again at this point: what is printed is its present content, not that of an
    // earlier preview.
    const TDatosPagare d = Datos();
    if (!serieValida(d))
        return;
    TFImpresionPagares impresion;
    impresion.SetDatos(d);
    impresion.Imprimir(this);
}

void TFGeneradorDePagares::AGuardarExecute()
{
    const TDatosPagare d = Datos();
    // The range is checked before asking for the file, so the user does not choose a name for a
    // series that cannot be made.
    if (!serieValida(d))
        return;
    const QString elegido = ElegirArchivoParaGuardar(QStringLiteral("Guardar pagarés"), QStringLiteral("Pagares"),
                                                     QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), this);
    // An empty name means that no file was chosen, and nothing is written.
    if (elegido.isEmpty())
        return;
    TFImpresionPagares impresion;
    impresion.SetDatos(d);
    // A failure while writing the file is shown to the user and goes no further, so the dialog
    // stays open with its data and the save can be tried again, for instance under another name.
    try {
        impresion.GuardarPdf(ConExtensionPdf(elegido));
    } catch (const std::exception &e) {
        MostrarError(TextoDeError(e));
    }
}

// Without a choice the optional is empty and the form keeps what it had.
void TFGeneradorDePagares::ABuscarDeudorExecute()
{
    if (const std::optional<TPersona> deudor = ElegirPersona(this, QStringLiteral("Buscar Deudor"), m_conexion))
        ponerDeudor(*deudor);
}

// Only the name is taken from the creditor: signer, street and locality belong to the debtor and
// must not change here.
void TFGeneradorDePagares::ABuscarAcreedorExecute()
{
    if (const std::optional<TPersona> acreedor = ElegirPersona(this, QStringLiteral("Buscar Acreedor"), m_conexion))
        EAcreedor->setText(acreedor->Nombre);
}
