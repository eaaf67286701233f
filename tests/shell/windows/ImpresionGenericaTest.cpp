/*
 * Checks the generic voucher dialog end to end against a test database: the agency's data and
 * settings go in, and the laid-out page is searched by element name. A test usually picks a layout
 * in ParametrosEmpresa, gets a filled dialog from Dialogo() and reads the page that Pagina() lays
 * out. The layout setting must be in place before the voucher is built, not before the dialog
 * exists. The tests share their inputs through the globals DM, UsuarioActual, ParametrosEmpresa
 * and EmpresaActual, which the fixture fills before a test and resets or clears, except
 * UsuarioActual, after it.
 */
#include "apoyo/ChoquesInforme.h"
#include "apoyo/ServiciosGrabados.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/ui/VistaPrevia.h"
#include "shell/ApoyoShell.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Answers the save dialog with a fixed path (empty: cancelled) and keeps the
// name it was offered.
class GuardarComoImpresion : public ServicioArchivos
{
public:
    // `propuesto` is borrowed, not owned: the string must still be alive whenever a save dialog
    // can be answered by this object.
    GuardarComoImpresion(QString ruta, QString *propuesto) : m_ruta(std::move(ruta)), m_propuesto(propuesto) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    // The offered name is stored before the answer is given, so a test can check it for a
    // cancelled save as well.
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &propuesto, const QString &,
                              const QString &) override
    {
        *m_propuesto = QFileInfo(propuesto).fileName(); // proposed in the documents folder
        return m_ruta;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QString m_ruta;
    QString *m_propuesto;
};

// A missing element gives a marker instead of an empty string. That keeps two results apart:
// comparing with QString() passes for an element that is on the page with no text, and fails for
// one that was left out.
QString texto(const PaginaMaquetada &p, const QString &nombre)
{
    const ElementoMaquetado *e = p.Buscar(nombre);
    return e ? e->texto : QStringLiteral("<ausente>");
}

} // namespace

// Fixture with one agency whose heading fields each hold a recognisable value, so a wrong field in
// a heading line shows up in the comparison. EmpresaActual is a fresh object for each test, which
// lets a test edit it freely.
class ImpresionGenericaBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it has
        // to be asked about here before the connection is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        // DM is a plain pointer to the object that `dm` owns, so it is valid only while `dm` holds
        // it.
        DM = dm.get();
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
        UsuarioActual.idEmpresa = idEmpresa;
        // Starts from default settings, so a layout or detail mode set by an earlier test cannot
        // decide what this one prints.
        ParametrosEmpresa = TParametros();
        anterior = EmpresaActual;
        auto emp = std::make_shared<TEmpresa>();
        emp->idEmpresa = idEmpresa;
        emp->Nombre = "Inmobiliaria Sur";
        emp->direccion = "San Martín 100";
        emp->telefonos = "4444-5555";
        emp->codPostal = "5000";
        emp->localidad = "Córdoba";
        emp->provincia = "Córdoba";
        emp->horarios = "9 a 18";
        emp->dias = "Lun a Vie";
        emp->CUIT = "30-12345678-9";
        // Two blanks, not an empty string: the layout 5 test relies on this to see that a value of
        // spaces alone also drops its line.
        emp->ingBrutos = "  ";
        emp->inicioActividad = "01/01/2010";
        emp->condicionIva = "Responsable Inscripto";
        EmpresaActual = emp;
    }
    void TearDown() override
    {
        // Hooks go first because they may capture locals of the test body by reference, as the
        // preview test does with its counter, and those locals are already gone here.
        Modal::DesengancharTodo();
        ParametrosEmpresa = TParametros();
        EmpresaActual = anterior;
        // The global is cleared before its object is destroyed, and the object goes before the
        // base takes down the database it was opened on.
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }
    // The default amount is negative on purpose: tests that use it and expect 1.234,50 also check
    // that the sign is dropped. The date, 3 February 2026, has different day and month numbers, so
    // a swapped order would not pass as 03/02/2026.
    std::unique_ptr<TFImpresionGenerica> Dialogo(const Importe &monto = Importe::DesdeTexto("-1234,50"))
    {
        auto d = std::make_unique<TFImpresionGenerica>();
        d->SetDestinatario("Juan Pérez", "Belgrano 55", "Villa María");
        d->SetDatos("Seña departamento 2B", monto, QDate(2026, 2, 3));
        return d;
    }
    // Builds and lays out the voucher at the moment of the call, so a dialog can be reused after a
    // setting, a control or a file has changed. It is meant for vouchers of exactly one page. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value; with
    // no pages it returns an empty page, and later lookups fail instead of reading past the end.
    PaginaMaquetada Pagina(TFImpresionGenerica &d, bool paraPdf = false)
    {
        const PaginasInforme paginas = d.ArmarComprobante(paraPdf)->Maquetar();
        EXPECT_EQ(paginas.size(), 1u);
        return paginas.empty() ? PaginaMaquetada() : paginas.front();
    }

    std::unique_ptr<TDM> dm;
    std::shared_ptr<TEmpresa> anterior;
    int idEmpresa = 0;
};

// Layout 5: agency heading, recipient, amount in figures and words, concept,
// date and number on both copies; the tax line with a blank value is left out.
TEST_F(ImpresionGenericaBD, Formato5TextosDeAmbasCopias)
{
    ParametrosEmpresa.idFormatoImpGenerica = 5;
    auto d = Dialogo();
    d->SetNroRecibo("0001-00000012");
    const PaginaMaquetada p = Pagina(*d);
    // The words are built from the positive amount although the dialog was given -1234,50.
    const QString palabras = "Pesos " + ImporteEnLetras(Importe::DesdeTexto("1234,50"));
    // The original's elements have the plain name and the duplicate's the same name with a 2, for
    // example QRLTotal and QRLTotal2, so one loop checks both copies.
    for (const QString suf : {QString(), QStringLiteral("2")}) {
        SCOPED_TRACE(suf.toStdString());
        EXPECT_EQ(texto(p, "QRLNombreEmpresa" + suf), "Inmobiliaria Sur");
        EXPECT_EQ(texto(p, "QRLDatosEmpresaA" + suf), "San Martín 100 | Tel: 4444-5555");
        // Parts of a heading line are joined with " | ", but the postal code goes in brackets
        // before the locality with just a space: "(5000) Córdoba". The second "Córdoba" is the
        // province.
        EXPECT_EQ(texto(p, "QRLDatosEmpresaB" + suf), "(5000) Córdoba | Córdoba | 9 a 18 | Lun a Vie");
        EXPECT_EQ(texto(p, "QRLIvaEmpresa" + suf), "Responsable Inscripto");
        EXPECT_EQ(texto(p, "QRLCuitEmpresa" + suf), "C.U.I.T : 30-12345678-9");
        EXPECT_EQ(texto(p, "QRLInicioActividades" + suf), "Inicio de actividades : 01/01/2010");
        EXPECT_EQ(p.Buscar("QRLIngBrutos" + suf), nullptr);
        EXPECT_EQ(texto(p, "QRLSenior" + suf), "Juan Pérez");
        EXPECT_EQ(texto(p, "QRLDomicilio" + suf), "Belgrano 55");
        EXPECT_EQ(texto(p, "QRLLocalidad" + suf), "Villa María");
        EXPECT_EQ(texto(p, "QRLFecha" + suf), "03/02/2026");
        EXPECT_EQ(texto(p, "QRLNroRecibo" + suf), "0001-00000012");
        EXPECT_EQ(texto(p, "QRLTitulo" + suf), "RECIBO");
        EXPECT_EQ(texto(p, "QRLMontoEnLetras" + suf), palabras);
        EXPECT_EQ(texto(p, "QRLTotal" + suf), "1.234,50");
        EXPECT_EQ(texto(p, "QRLMoneda" + suf), "Pesos");
        EXPECT_EQ(texto(p, "QRLConcepto" + suf), "Seña departamento 2B");
        EXPECT_EQ(p.Buscar("QRL_banco" + suf), nullptr);
    }
    // These captions are looked for by their text among the page's texts, not by element name.
    const QStringList textos = p.Textos();
    EXPECT_TRUE(textos.contains("** ORIGINAL **"));
    EXPECT_TRUE(textos.contains("** DUPLICADO **"));
    EXPECT_TRUE(textos.contains("DOCUMENTO NO VALIDO COMO FACTURA"));
    EXPECT_EQ(p.Buscar("QRLLeyendaA"), nullptr);
    EXPECT_NE(p.Buscar("QRLCorte"), nullptr);
    // The inherited heading of the print forms is not printed.
    EXPECT_EQ(p.Buscar("QRSysData1"), nullptr);
    EXPECT_EQ(p.Buscar("QRLEmpresaFooter"), nullptr);
    // A negative amount is shown positive in the dialog too.
    EXPECT_EQ(d->MFEMonto->GetImporte(), Importe::DesdeTexto("1234,50"));
}

// A logo file takes the name's place; a missing one leaves the name.
TEST_F(ImpresionGenericaBD, LogoONombre)
{
    ParametrosEmpresa.idFormatoImpGenerica = 5;
    // A bare file name: the image is found once it is saved in the data folder, so a relative logo
    // path is taken from there. The first half of the test needs that folder to have no logo.png
    // yet.
    EmpresaActual->rutaLogo = "logo.png";
    auto d = Dialogo();
    PaginaMaquetada p = Pagina(*d);
    EXPECT_EQ(p.Buscar("QRILogo"), nullptr);
    EXPECT_EQ(texto(p, "QRLNombreEmpresa2"), "Inmobiliaria Sur");

    // QImage::save does not create folders, so the data folder must exist first.
    QDir().mkpath(Carpetas::Datos());
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(Carpetas::Datos() + "/logo.png"));
    // Same dialog, laid out again: the file is looked for when the voucher is built, so a logo
    // that appears later is picked up.
    p = Pagina(*d);
    EXPECT_NE(p.Buscar("QRILogo"), nullptr);
    EXPECT_NE(p.Buscar("QRILogo2"), nullptr);
    EXPECT_EQ(p.Buscar("QRLNombreEmpresa"), nullptr);
}

// Which layout prints and which one saves the PDF, by the agency's format.
TEST_F(ImpresionGenericaBD, FormatoElegidoParaImprimirYGuardar)
{
    struct Caso {
        int formato;
        int imprime;
        int guarda;
    };
    // Each row is the setting, the layout printed and the layout used for the PDF. Layouts 6 and 7
    // print as themselves but are saved with layout 1, and a number without a layout of its own,
    // here 3 and 0, falls back to 1 for both.
    const Caso casos[] = {{1, 1, 1}, {2, 2, 2}, {5, 5, 5}, {6, 6, 1}, {7, 7, 1}, {3, 1, 1}, {0, 1, 1}};
    // Recognises a layout from the page alone, by elements that tell it apart. The order matters:
    // layout 2 also has a QRLTotal2, so it is settled by its stub first, and the caption width is
    // compared only when 5 and 6 are left. Renaming one of these elements in a layout breaks this
    // helper.
    auto disenio = [](const PaginaMaquetada &p) {
        if (p.Buscar("QRLTalon2"))
            return 2;
        if (p.Buscar("QRLComprobante"))
            return 1;
        if (!p.Buscar("QRLTotal2"))
            return 7;
        // Layout 6 has wider captions.
        return p.Buscar("QRLCapSenior2")->rect.width() > 25 ? 6 : 5;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formato);
        ParametrosEmpresa.idFormatoImpGenerica = c.formato;
        // The rule is checked twice, as the function's answer and as the page really produced, so
        // the two cannot drift apart unnoticed.
        EXPECT_EQ(FormatoComprobanteGenericoUsado(c.formato, false), c.imprime);
        EXPECT_EQ(FormatoComprobanteGenericoUsado(c.formato, true), c.guarda);
        auto d = Dialogo();
        EXPECT_EQ(disenio(Pagina(*d, false)), c.imprime);
        EXPECT_EQ(disenio(Pagina(*d, true)), c.guarda);
    }
}

// Layouts 1 and 2 carry the data in their own elements.
TEST_F(ImpresionGenericaBD, Formatos1y2)
{
    ParametrosEmpresa.idFormatoImpGenerica = 1;
    auto d = Dialogo();
    PaginaMaquetada p = Pagina(*d);
    EXPECT_EQ(texto(p, "QRLNombreEmpresa"), "Inmobiliaria Sur");
    // Here the phone has an element of its own with the "Tel: " prefix, while layout 5 joins it to
    // the address in QRLDatosEmpresaA.
    EXPECT_EQ(texto(p, "QRLTelefono"), "Tel: 4444-5555");
    EXPECT_EQ(texto(p, "QRLFecha"), "03/02/2026");
    EXPECT_EQ(texto(p, "QRLSenior"), "Juan Pérez");
    EXPECT_EQ(texto(p, "QRLMontoEnLetras"), "Pesos " + ImporteEnLetras(Importe::DesdeTexto("1234,50")));
    EXPECT_EQ(texto(p, "QRLConcepto"), "Seña departamento 2B");
    EXPECT_EQ(texto(p, "QRLTotal"), "1.234,50");
    for (const char *fijo : {"Comprobante", "Comprobante por la suma de :", "En concepto de :", "DETALLES:",
                             "TOTALES:", "TOTAL :", "Firma y aclaración"})
        EXPECT_TRUE(p.Textos().contains(QString::fromUtf8(fijo))) << fijo;

    // The dialog built under layout 1 is kept: changing the setting is enough for the next page to
    // come out in layout 2.
    ParametrosEmpresa.idFormatoImpGenerica = 2;
    p = Pagina(*d);
    EXPECT_TRUE(p.Textos().contains("Talón Oficina"));
    EXPECT_TRUE(p.Textos().contains("Talón Inquilino"));
    for (const QString suf : {QString(), QStringLiteral("2")}) {
        EXPECT_EQ(texto(p, "QRLSenior" + suf), "Juan Pérez");
        EXPECT_EQ(texto(p, "QRLConcepto" + suf), "Seña departamento 2B");
        EXPECT_EQ(texto(p, "QRLImporte" + suf), "1.234,50");
        EXPECT_EQ(texto(p, "QRLTotal" + suf), "1.234,50");
        EXPECT_EQ(texto(p, "QRLFecha" + suf), "03/02/2026");
        // Layout 2 gives the amount in figures twice on each stub, as QRLImporte and QRLTotal, and
        // never in words.
        EXPECT_EQ(p.Buscar("QRLMontoEnLetras" + suf), nullptr);
    }
}

// Layout 7 keeps only the original, without its copy caption or the frame.
TEST_F(ImpresionGenericaBD, Formato7SoloOriginal)
{
    ParametrosEmpresa.idFormatoImpGenerica = 7;
    auto d = Dialogo();
    const PaginaMaquetada p = Pagina(*d);
    EXPECT_EQ(texto(p, "QRLTotal"), "1.234,50");
    const QStringList textos = p.Textos();
    EXPECT_FALSE(textos.contains("** DUPLICADO **"));
    EXPECT_FALSE(textos.contains("** ORIGINAL **"));
    // One match where layout 5 has two copies would show that the duplicate is gone, and not just
    // its caption.
    EXPECT_EQ(textos.count("DOCUMENTO NO VALIDO COMO FACTURA"), 1);
    EXPECT_EQ(p.Buscar("QRLCorte"), nullptr);
    // The frame is a property of the report, so it is read from the built form and not from the
    // laid-out page.
    EXPECT_FALSE(d->ArmarComprobante(false)->QuickRep1.marcoPagina);
}

// A blank voucher keeps the heading, the "X" box and the captions.
TEST_F(ImpresionGenericaBD, ComprobanteEnBlanco)
{
    ParametrosEmpresa.idFormatoImpGenerica = 5;
    auto d = Dialogo();
    d->MostrarOpcionEnBlanco();
    d->show();
    // Dialogo() has already filled in the recipient, concept, amount and date; the box must win
    // over them.
    d->CB_DatosEnBlanco->setChecked(true);
    const PaginaMaquetada p = Pagina(*d);
    // These elements must stay on the page with empty text. One that was left out would read
    // "<ausente>" and fail.
    for (const char *nombre : {"QRLSenior", "QRLDomicilio", "QRLLocalidad", "QRLFecha", "QRLTotal2", "QRLMoneda"})
        EXPECT_EQ(texto(p, QString::fromLatin1(nombre)), QString()) << nombre;
    EXPECT_EQ(texto(p, "QRLConcepto"), QString());
    // The words line is not emptied: it holds the words for a default Importe, without the "Pesos
    // " that goes before a real amount.
    EXPECT_EQ(texto(p, "QRLMontoEnLetras"), ImporteEnLetras(Importe()));
    EXPECT_EQ(texto(p, "QRLNombreEmpresa"), "Inmobiliaria Sur");
    EXPECT_EQ(texto(p, "QRLX"), "X");
    EXPECT_TRUE(p.Textos().contains("Señor/a:"));
    EXPECT_TRUE(p.Textos().contains("Comprobante por la suma de:"));
}

// Details by the agency's setting: only layouts 5 and 7 show them.
TEST_F(ImpresionGenericaBD, DetallesSegunParametro)
{
    struct Caso {
        int formato;
        int modo;
        QString concepto;
        bool leyenda;
    };
    const QString base = "Seña departamento 2B";
    // Mode 0 adds nothing, mode 1 adds the first detail, and mode 2 puts the second detail before
    // the first, each after a blank line. So 5/2 gives the concept, then "Monto Cuota: 900,00",
    // then "Gasto Administrativo: 100,00". Layout 6 ignores the mode, and the legend appears
    // exactly when details do.
    const Caso casos[] = {
        {5, 0, base, false},
        {5, 1, base + "\n\nGasto Administrativo: 100,00", true},
        {5, 2, base + "\n\nMonto Cuota: 900,00\n\nGasto Administrativo: 100,00", true},
        {7, 2, base + "\n\nMonto Cuota: 900,00\n\nGasto Administrativo: 100,00", true},
        {6, 2, base, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1/%2").arg(c.formato).arg(c.modo).toStdString());
        ParametrosEmpresa.idFormatoImpGenerica = c.formato;
        ParametrosEmpresa.detalleComprobanteGenerico = c.modo;
        auto d = Dialogo();
        // Both details are supplied in every case, so the differences come from the layout and the
        // mode alone.
        d->SetVerDetalle(true);
        d->SetDetalle1("Gasto Administrativo: 100,00");
        d->SetDetalle2("Monto Cuota: 900,00");
        auto f = d->ArmarComprobante(false);
        EXPECT_EQ(f->QuickRep1.Elemento("QRLConcepto")->texto, c.concepto);
        const ElementoInforme *leyenda = f->QuickRep1.Elemento("QRLLeyendaA");
        // A legend that the layout does not have and one that it has but hides both count as not
        // shown.
        EXPECT_EQ(leyenda != nullptr && leyenda->visible, c.leyenda);
    }
}

// The collecting-entity chooser lists the agency's fiscal entities; a chosen
// entity gives the heading, the agency entry keeps the agency's.
TEST_F(ImpresionGenericaBD, EncabezadoDeEntidadRecaudadora)
{
    const int otra = ApoyoShell::CrearEmpresa(con(), "Otra");
    // Inserts a fiscal entity and returns its id. `razon` may be a null QVariant, which stores no
    // legal name; such an entity is listed but does not replace the agency's heading.
    auto entidad = [&](int empresa, const QString &nombre, const QVariant &razon) {
        return con()
            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, enteFiscal, razonSocial, direccion, telefonos, "
                     "codPostal, cuit, ingBrutos, horarios, dias, idEmpresa) VALUES (:n, 1, :r, 'Colón 9', '111', "
                     "'5900', '20-1-2', 'IB-77', 'h', 'd', :e) RETURNING idRecaudadora",
                     {{"n", nombre}, {"r", razon}, {"e", empresa}})
            .toInt();
    };
    const int idCaja = entidad(idEmpresa, "Caja Norte", "Norte S.A.");
    entidad(idEmpresa, "Caja sin razón", QVariant());
    const int ajena = entidad(otra, "Ajena", "Ajena S.A.");
    ParametrosEmpresa.idFormatoImpGenerica = 5;
    // Must be set before MostrarRecaudadoras() for this test: the chooser is expected to open with
    // this entity already selected.
    ParametrosEmpresa.idRecaudadoraComprobanteGenerico = idCaja;

    auto d = Dialogo();
    d->MostrarRecaudadoras();
    // Three entries: the agency's own plus its two entities. The one that belongs to the other
    // agency must not be listed.
    EXPECT_EQ(d->DBMREcaudadora->count(), 3);
    EXPECT_EQ(d->DBMREcaudadora->findData(ajena), -1);
    EXPECT_EQ(d->IdRecaudadora(), idCaja);
    PaginaMaquetada p = Pagina(*d);
    for (const QString suf : {QString(), QStringLiteral("2")}) {
        EXPECT_EQ(texto(p, "QRLNombreEmpresa" + suf), "Norte S.A.");
        EXPECT_EQ(texto(p, "QRLDatosEmpresaA" + suf), "Colón 9 | Tel: 111");
        EXPECT_EQ(texto(p, "QRLCuitEmpresa" + suf), "C.U.I.T : 20-1-2");
        // The agency's own value is blank and prints no line, so seeing this one shows that the
        // whole heading comes from the entity.
        EXPECT_EQ(texto(p, "QRLIngBrutos" + suf), "Ing. Brutos : IB-77");
    }
    // findText looks for the exact text by default, leading blanks included. If a caption changes
    // it returns -1, and the chooser is left with no selection instead of the entry meant here.
    for (const QString &nombre : {QStringLiteral("  -- INMOBILIARIA --"), QStringLiteral("Caja sin razón")}) {
        d->DBMREcaudadora->setCurrentIndex(d->DBMREcaudadora->findText(nombre));
        p = Pagina(*d);
        EXPECT_EQ(texto(p, "QRLNombreEmpresa"), "Inmobiliaria Sur") << nombre.toStdString();
    }
    // Custom name replaces whatever heading name there is.
    d->MostrarRazonSocial();
    d->CBRazonSocial->setChecked(true);
    d->ME_RazonSocial->setText("Razón Propia SRL");
    d->show();
    p = Pagina(*d);
    EXPECT_EQ(texto(p, "QRLNombreEmpresa2"), "Razón Propia SRL");
}

// Consortium payments: the consortium's own heading when it asks for it, and
// the bank line.
TEST_F(ImpresionGenericaBD, DatosDeConsorcio)
{
    // The consortium needs a locality, province and country that belong together, so they are read
    // from one joined row; without such a row the test is skipped.
    QSqlQuery q = con().Ejecutar("SELECT l.idLocalidad, l.idProvincia, p.idPais FROM Localidades l "
                                 "JOIN Provincias p ON p.idProvincia = l.idProvincia LIMIT 1");
    if (!q.next())
        GTEST_SKIP() << "sin localidades";
    const int idConsorcio =
        con()
            .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, telefonos, "
                     "cuit, imprimirRazonSocial, idEmpresa) VALUES ('Edificio Sol', 'Mitre 7', :pa, :pr, :lo, "
                     "'222', '30-9-9', 1, :e) RETURNING idConsorcio",
                     {{"pa", q.value(2)}, {"pr", q.value(1)}, {"lo", q.value(0)}, {"e", idEmpresa}})
            .toInt();
    struct Caso {
        int formato;
        QString codTrans;
        QString banco;
        QString nombre;
    };
    // An empty transaction code leaves out the "Cod. Trans:" part as well. Layout 6 prints the
    // bank line but keeps the agency's name, even though the consortium asks for its own heading.
    const Caso casos[] = {
        {5, "", "El importe fue depositado en banco.", "Edificio Sol"},
        {5, "TX-1", "El importe fue depositado en banco. Cod. Trans: TX-1", "Edificio Sol"},
        {6, "TX-1", "El importe fue depositado en banco. Cod. Trans: TX-1", "Inmobiliaria Sur"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codTrans.toStdString());
        ParametrosEmpresa.idFormatoImpGenerica = c.formato;
        auto d = Dialogo();
        d->SetDatosConsorcio({idConsorcio, true, c.codTrans});
        const PaginaMaquetada p = Pagina(*d);
        EXPECT_EQ(texto(p, "QRL_banco"), c.banco);
        EXPECT_EQ(texto(p, "QRL_banco2"), c.banco);
        EXPECT_EQ(texto(p, "QRLNombreEmpresa"), c.nombre);
    }
    ParametrosEmpresa.idFormatoImpGenerica = 5;
    auto d = Dialogo();
    // With the bank flag off the line disappears although a code is given, while the consortium's
    // heading stays: the two do not depend on each other.
    d->SetDatosConsorcio({idConsorcio, false, "TX"});
    const PaginaMaquetada p = Pagina(*d);
    EXPECT_EQ(p.Buscar("QRL_banco"), nullptr);
    EXPECT_EQ(texto(p, "QRLDatosEmpresaA"), "Mitre 7 | Tel: 222");
}

// "Guardar": the PDF under the chosen name, ".pdf" added only when missing;
// cancelling writes nothing.
TEST_F(ImpresionGenericaBD, GuardarPdf)
{
    ParametrosEmpresa.idFormatoImpGenerica = 6;
    const QString carpeta = Carpetas::Datos();
    QDir().mkpath(carpeta);
    struct Caso {
        QString elegido;
        QString escrito;
    };
    // A name without the extension gets it, one that has it is kept as is, and the empty path
    // stands for a cancelled dialog, after which UltimoPdf() must be empty.
    const Caso casos[] = {
        {carpeta + "/recibo", carpeta + "/recibo.pdf"},
        {carpeta + "/otro.pdf", carpeta + "/otro.pdf"},
        {QString(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.elegido.toStdString());
        QString propuesto;
        // The answer is fixed when the object is created, so each case installs a new one,
        // pointing at the string of this pass.
        ServicioArchivos::Reemplazar(std::make_unique<GuardarComoImpresion>(c.elegido, &propuesto));
        auto d = Dialogo();
        d->SetNombreArchivo("Anticipo_12");
        d->AGuardarExecute();
        EXPECT_EQ(propuesto, "Anticipo_12");
        EXPECT_EQ(d->UltimoPdf(), c.escrito);
        if (!c.escrito.isEmpty()) {
            QFile f(c.escrito);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // A PDF file begins with the signature "%PDF", so this tells a real document from an
            // empty or foreign file.
            EXPECT_TRUE(f.read(5).startsWith("%PDF"));
        }
    }
    EXPECT_FALSE(QFile::exists(carpeta + "/otro.pdf.pdf"));
    // The recorded messages are not cleared between cases, so this covers all three: neither
    // saving nor cancelling says anything.
    EXPECT_TRUE(mensajes.empty());
    // Takes out the replacement, which points at a string local to the loop and must not answer a
    // later save dialog.
    ServicioArchivos::Reemplazar(nullptr);
}

// "Vista Previa" shows the printing layout; the dialog's edits limit the
// amount and the concept.
TEST_F(ImpresionGenericaBD, VistaPreviaYLimites)
{
    ParametrosEmpresa.idFormatoImpGenerica = 6;
    int vistas = 0;
    // The hook receives the preview dialog and answers it with Rejected. The cast relies on the
    // name "VistaPrevia" being used for that class. The expectations inside run only if the hook
    // is called, which is why the calls are counted and checked afterwards.
    Modal::Enganchar("VistaPrevia", [&](QDialog &v) {
        auto &vp = static_cast<VistaPrevia &>(v);
        ++vistas;
        // No SetNombreArchivo() was called here, so this is the default name.
        EXPECT_EQ(vp.NombrePdf(), "ReciboGenerico");
        EXPECT_NE(vp.Paginas().front().Buscar("QRLCorte"), nullptr);
        return int(QDialog::Rejected);
    });
    auto d = Dialogo();
    d->APreviewExecute();
    EXPECT_EQ(vistas, 1);

    EXPECT_TRUE(d->MFEMonto->isReadOnly());
    d->HabilitarMonto(true);
    EXPECT_FALSE(d->MFEMonto->isReadOnly());
    EXPECT_DOUBLE_EQ(d->MFEMonto->Max(), 999999999.99);
    // 1200 letters are more than the box accepts; the text is cut to LargoMaximoConcepto instead
    // of being refused. The amount is the highest one the field takes.
    d->SetDatos(QString(1200, QChar('a')), Importe::DesdeTexto("999999999,99"), QDate(2026, 1, 1));
    EXPECT_EQ(d->MEConcepto->toPlainText().size(), TFImpresionGenerica::LargoMaximoConcepto);
    // The longest concept in both copies: the duplicate goes whole to the
    // next page, every letter of each copy prints.
    const PaginasInforme paginas = d->ArmarComprobante(false)->Maquetar();
    ASSERT_FALSE(paginas.empty());
    const PaginaMaquetada &p = paginas.front();
    EXPECT_EQ(texto(p, "QRLTotal"), "999.999.999,99");
    EXPECT_EQ(texto(p, "QRLMontoEnLetras"), "Pesos " + ImporteEnLetras(Importe::DesdeTexto("999999999,99")));
    // Gathers the pieces of one copy from the pages in order. The concept is a run of one letter
    // without spaces, so the wrapped lines can be joined with nothing between them, and an exact
    // match means that no letter was lost or printed twice.
    for (const QString &copia : {QStringLiteral("QRLConcepto"), QStringLiteral("QRLConcepto2")}) {
        QString concepto;
        for (const PaginaMaquetada &pagina : paginas)
            for (const ElementoMaquetado &e : pagina.elementos)
                if (e.nombre == copia)
                    concepto += e.lineas.join(QString());
        EXPECT_EQ(concepto, QString(TFImpresionGenerica::LargoMaximoConcepto, QChar('a'))) << copia.toStdString();
    }
}

// The window is registered under its class name.
TEST_F(ImpresionGenericaBD, Registrada)
{
    RegistrarVentanasImpresionGenerica();
    // The registry hands over a bare pointer, owned here from then on. The ASSERT also covers a
    // failed creation, since a dynamic_cast of null gives null, and stops before the title is
    // read.
    std::unique_ptr<QWidget> w(RegistroVentanas::Crear("TFImpresionGenerica", nullptr));
    ASSERT_NE(dynamic_cast<ITFImpresionGenerica *>(w.get()), nullptr);
    EXPECT_EQ(w->windowTitle(), "Generador de comprobante genérico");
}

// Every generic voucher layout, with the longest values its boxes hold (an
// eight-digit amount, a full number, the agency's full letterhead), prints no
// text into another, across a line or out of its box; an agency without
// address or phone prints no stray separator.
TEST_F(ImpresionGenericaBD, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    EmpresaActual->Nombre = QStringLiteral("Inmobiliaria Fernández Ballesteros");
    EmpresaActual->direccion = QStringLiteral("Avenida 7 nro 1234 piso 3 oficina B");
    EmpresaActual->telefonos = QStringLiteral("(0221) 455-1234 / 15-4455-6677");
    EmpresaActual->ingBrutos = QStringLiteral("30-12345678-9");
    EmpresaActual->condicionIva = QStringLiteral("IVA Responsable Inscripto");
    // The trailing \d* takes in the copy suffix, so QRLSenior and QRLSenior2 both match.
    static const QRegularExpression libres(
        "^(QRLSenior|QRLDomicilio|QRLLocalidad|QRLNombreEmpresa|QRLDatosEmpresa[AB]|QRLTelefono|QRLMontoEnLetras|"
        "QRLConcepto)\\d*$");
    // The settings that fall back to layout 1, such as 0 and 3, are left out because they would
    // repeat it.
    for (const int formato : {1, 2, 5, 6, 7}) {
        ParametrosEmpresa.idFormatoImpGenerica = formato;
        auto d = std::make_unique<TFImpresionGenerica>();
        d->SetDestinatario("Fernández Ballesteros, María Guadalupe", "Avenida Presidente Perón 12345 Piso 10 Dto B",
                           "San Fernando del Valle de Catamarca");
        d->SetDatos("Seña del departamento 2B de la calle 7 nro 1234", Importe::DesdeTexto("12345678,90"),
                    QDate(2026, 9, 30));
        d->SetNroRecibo("9999-99999999");
        // For layouts 6 and 7 the PDF pass checks layout 1 again, as that is the one they are
        // saved with.
        for (const bool paraPdf : {false, true}) {
            const QStringList choques = ChoquesInforme::EnPaginas(d->ArmarComprobante(paraPdf)->Maquetar(), libres);
            EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques) << "\nformato " << formato;
        }
    }
    // With address and phone empty, line A must be "" and not " | Tel: ". Without the postal code,
    // line B starts at the locality, with no empty brackets. The elements themselves are still on
    // the page.
    EmpresaActual->direccion.clear();
    EmpresaActual->telefonos.clear();
    EmpresaActual->codPostal.clear();
    ParametrosEmpresa.idFormatoImpGenerica = 5;
    const PaginaMaquetada p = Pagina(*Dialogo());
    EXPECT_EQ(texto(p, "QRLDatosEmpresaA"), "");
    EXPECT_EQ(texto(p, "QRLDatosEmpresaB"), "Córdoba | Córdoba | 9 a 18 | Lun a Vie");
    ParametrosEmpresa.idFormatoImpGenerica = 1;
    // In layout 1 the "Tel: " prefix goes away together with the number.
    EXPECT_EQ(texto(Pagina(*Dialogo()), "QRLTelefono"), "");
}

