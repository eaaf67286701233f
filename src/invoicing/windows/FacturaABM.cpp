/*
 * Edits one electronic voucher in a window that works in mode "A", composing and issuing a new
 * one, or "D", showing a stored one. The header lives in qFactura, bound to the controls through
 * m_enlace, and the lines in qDetalle. Inicializar must run before anything else, since the
 * setters and edit actions do nothing until it succeeds. Changes of client, point of sale or kind
 * lead to a new letter, which leads to a new number and new totals. Issuing validates, saves, asks
 * AFIP for the CAE and then closes, or deletes the voucher if it was refused.
 */
#include "invoicing/windows/FacturaABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "invoicing/windows/ControlesFacturacion.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "invoicing/prints/ImprimirCompElectronico.h"
#include "invoicing/windows/ItemFacturaABM.h"
#include "invoicing/windows/ObtieneCAE_Electronico.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/SendMail.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ValidacionesVentana.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order matters as well as the names: Inicializar loads stored lines with CargarFilas as plain
// value lists, so each list must follow this sequence. A field added here needs a value at the
// same position there, and a matching entry in Items and escribirLinea if it must survive an edit.
const QStringList CamposDetalle = {QStringLiteral("codigo"),   QStringLiteral("descripcion"), QStringLiteral("cantidad"),
                                   QStringLiteral("porcIva"),  QStringLiteral("PcioUnit"),    QStringLiteral("netoUnit"),
                                   QStringLiteral("PcioConIVA"), QStringLiteral("importe"),
                                   // the line's amount as the voucher shows it (not stored)
                                   QStringLiteral("importeMostrado")};

// Two decimals plus one trailing space, so that every amount in the totals panel is padded alike
// at its right edge.
QString textoImporte(const Importe &importe)
{
    return FormatearImporte(importe, 2) + QLatin1Char(' ');
}

// The common minimum width keeps the amount column from shrinking when a label is empty.
QLabel *crearTotal(QWidget *padre, const QString &nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

// A reference typed in the masked field: empty when it holds only the mask.
QString referenciaEscrita(const QString &texto)
{
    // A lower-case reference is normalised here, so " b-0001-00000012 " becomes "B-0001-00000012".
    // An all-zero reference under the letter X counts as no reference too, and the caller then
    // stores an empty text.
    const QString t = texto.trimmed().toUpper();
    if (Facturacion::CuitVacio(t) || t == QLatin1String("X-0000-00000000"))
        return {};
    return t;
}
}

// ---------------------------------------------------------------- window

TFFacturaABM::TFFacturaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FFacturaABM"));
    Panel3->setText(QStringLiteral("Nueva factura electrónica"));
    resize(980, 700);

    // The company is part of the condition along with the key, so a voucher id belonging to
    // another company finds no row and Inicializar reports it as not found.
    qFactura.SetSQL(QStringLiteral("SELECT * FROM FacturasEnc WHERE idFactura = :idFactura AND idEmpresa = :idEmpresa"));
    qSucursales.SetSQL(QStringLiteral("SELECT idSucursal, NroPuntoVenta, Descripcion, FacturaE, Certificado, clavePriv,"
                                      " CUITSuc, EnProduccion FROM Sucursales WHERE idEmpresa = :idEmpresa"
                                      " ORDER BY Descripcion"));
    qCondIva.SetSQL(QStringLiteral("SELECT idCondIva, Descripcion, letraFactura FROM CondicionesIva ORDER BY Descripcion"));
    qPaises.SetSQL(QStringLiteral("SELECT idPais, Nombre FROM Paises ORDER BY Nombre"));
    // The parameter is spelled ":idpais" here, and abrirProvincias sets it under that same
    // spelling. Keep both in step when renaming.
    qProvincias.SetSQL(
        QStringLiteral("SELECT idProvincia, Nombre FROM Provincias WHERE idPais = :idpais ORDER BY Nombre"));
    qLocalidades.SetSQL(
        QStringLiteral("SELECT idLocalidad, Nombre FROM Localidades WHERE idProvincia = :idProvincia ORDER BY Nombre"));
    qDetalle.DefinirCampos(CamposDetalle);

    // The link object has to exist before construir, because the controls are bound to it while
    // they are being built. The connections further down in turn need the controls and actions
    // that construir creates.
    m_enlace = new EnlaceCampos(&qFactura, this);
    construir();

    // The dependent lists follow the dataset field and not the combo, so they are reopened as well
    // when code fills the address, as CargarCliente and AsignarConsumidorFinal do. The field name
    // is compared without regard to case.
    connect(&qFactura, &Dataset::ValorCambiado, this, [this](int, const QString &campo) {
        if (campo.compare(QLatin1String("idPais"), Qt::CaseInsensitive) == 0)
            abrirProvincias();
        else if (campo.compare(QLatin1String("idProvincia"), Qt::CaseInsensitive) == 0)
            abrirLocalidades();
    });
    // Choosing another country makes the old province and locality meaningless, so both are
    // emptied. Otherwise the header could be stored with a province of a different country.
    connect(DBLPais, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] {
        setValor(QStringLiteral("idProvincia"), QVariant());
        setValor(QStringLiteral("idLocalidad"), QVariant());
    });
    connect(DBLProvincia, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this] { setValor(QStringLiteral("idLocalidad"), QVariant()); });
    connect(DBLPtoVta, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { alCambiarSucursal(); });
    // QComboBox::activated is emitted for choices made by the user and not for setCurrentIndex.
    // Code that sets the index must therefore call alCambiarTipo itself, as ElegirTipo,
    // alCambiarSucursal and Inicializar do.
    connect(CBTipoComp, &QComboBox::activated, this, [this] { alCambiarTipo(); });
    connect(DBLIva, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { ActualizarLetra(); });
    // The discount edit is not bound through m_enlace, so its value is copied to porcDesc by hand
    // when the edit is left. The write comes before CalcularTotales because the totals read the
    // percentage from the dataset. A value that fails its validation is not copied, and the totals
    // are then worked out with the previous percentage.
    connect(FEPorcDesc, &TEdicionNumerica::Salida, this, [this] {
        if (FEPorcDesc->ValidarSalida())
            setValor(QStringLiteral("porcDesc"), FEPorcDesc->GetImporte().AVariant());
        CalcularTotales();
    });
    connect(ABuscarCliente, &QAction::triggered, this, &TFFacturaABM::ABuscarClienteExecute);
    connect(AConsumidorFinal, &QAction::triggered, this, &TFFacturaABM::AConsumidorFinalExecute);
    connect(AAgregarItem, &QAction::triggered, this, &TFFacturaABM::AAgregarItemExecute);
    connect(AModificarItem, &QAction::triggered, this, &TFFacturaABM::AModificarItemExecute);
    connect(AEliminarItem, &QAction::triggered, this, &TFFacturaABM::AEliminarItemExecute);
    connect(AFacturar, &QAction::triggered, this, &TFFacturaABM::AFacturarExecute);
    connect(AVerificarAFIP, &QAction::triggered, this, &TFFacturaABM::AVerificarAFIPExecute);
    connect(AVistaPrevia, &QAction::triggered, this, &TFFacturaABM::AVistaPreviaExecute);
    connect(AImprimir, &QAction::triggered, this, &TFFacturaABM::AImprimirExecute);
    connect(AGuardar, &QAction::triggered, this, &TFFacturaABM::AGuardarExecute);
    connect(AEnviarMail, &QAction::triggered, this, &TFFacturaABM::AEnviarMailExecute);
    connect(DBGDetalle, &QAbstractItemView::doubleClicked, this, [this] { AModificarItemExecute(); });
}

TFFacturaABM::~TFFacturaABM() = default;

Conexion &TFFacturaABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Builds the window from top to bottom and leaves it in the state a new voucher needs: the CAE
// panel and the print, save, mail and verify actions start hidden, and ModoDetalle reveals them.
// DTPFecha must be created before construirCliente is called, because that method binds it to the
// date field.
void TFFacturaABM::construir()
{
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 6, 8, 6);

    LModoAFIP = new QLabel(AreaCliente());
    LModoAFIP->setObjectName(QStringLiteral("LModoAFIP"));
    LModoAFIP->setAlignment(Qt::AlignCenter);
    LModoAFIP->setAutoFillBackground(true);
    QFont grande = LModoAFIP->font();
    grande.setBold(true);
    LModoAFIP->setFont(grande);
    raiz->addWidget(LModoAFIP);

    // Date, point of sale, kind, reference and the number box.
    auto *cabecera = new QHBoxLayout;
    auto *datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 0, 0);
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datos->addWidget(DTPFecha, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Punto de Venta:"), AreaCliente()), 1, 0);
    DBLPtoVta = new TDBTarvoLookupComboBox(AreaCliente());
    DBLPtoVta->setObjectName(QStringLiteral("DBLPtoVta"));
    DBLPtoVta->SetLista(&qSucursales, QStringLiteral("idSucursal"), QStringLiteral("Descripcion"));
    // A point of sale is required to find the next number and to issue, so the user cannot blank
    // it.
    DBLPtoVta->SetPermiteNulo(false);
    DBLPtoVta->Enlazar(m_enlace, QStringLiteral("idSucursal"));
    datos->addWidget(DBLPtoVta, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("Tipo Comprobante:"), AreaCliente()), 2, 0);
    CBTipoComp = new QComboBox(AreaCliente());
    CBTipoComp->setObjectName(QStringLiteral("CBTipoComp"));
    CBTipoComp->addItems(Facturacion::NombresTipo());
    datos->addWidget(CBTipoComp, 2, 1);
    LAsoc = new QLabel(QStringLiteral("C. Asoc:"), AreaCliente());
    datos->addWidget(LAsoc, 3, 0);
    MEAsoc = new QLineEdit(AreaCliente());
    MEAsoc->setObjectName(QStringLiteral("MEAsoc"));
    // The mask reads letter, four digits, eight digits, and ">" turns the letter to upper case.
    // Its positions are optional, so the field can be left blank; referenciaEscrita decides
    // whether something was really typed.
    MEAsoc->setInputMask(QStringLiteral(">a-0000-00000000;_"));
    datos->addWidget(MEAsoc, 3, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{DTPFecha, DBLPtoVta, CBTipoComp, MEAsoc})
        w->setMinimumWidth(280);
    datos->setColumnStretch(2, 1);
    cabecera->addLayout(datos, 1);

    auto *caja = new QFrame(AreaCliente());
    caja->setObjectName(QStringLiteral("PNumero"));
    caja->setFrameShape(QFrame::Box);
    auto *numero = new QVBoxLayout(caja);
    LLetra = new QLabel(QStringLiteral("A"), caja);
    LLetra->setObjectName(QStringLiteral("LLetra"));
    QFont letra = LLetra->font();
    letra.setPointSize(letra.pointSize() * 3);
    letra.setBold(true);
    LLetra->setFont(letra);
    LLetra->setAlignment(Qt::AlignCenter);
    numero->addWidget(LLetra);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("N°"), caja));
    LNro = new QLabel(caja);
    LNro->setObjectName(QStringLiteral("LNro"));
    LNro->setFont(grande);
    fila->addWidget(LNro, 1);
    numero->addLayout(fila);
    cabecera->addWidget(caja);
    raiz->addLayout(cabecera);

    auto *cliente = new QGroupBox(QStringLiteral("Cliente"), AreaCliente());
    cliente->setObjectName(QStringLiteral("PCliente"));
    construirCliente(cliente);
    raiz->addWidget(cliente);

    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    auto *detalle = new QWidget(PCSolapas);
    auto *lineas = new QVBoxLayout(detalle);
    DBGDetalle = new TDBSortGrid(detalle);
    DBGDetalle->setObjectName(QStringLiteral("DBGDetalle"));
    DBGDetalle->SetDataset(&qDetalle);
    DBGDetalle->Modelo()->DefinirColumnas({
        Columna(QStringLiteral("codigo"), QStringLiteral("Código"), FormatoColumna::Texto, 60),
        Columna(QStringLiteral("descripcion"), QStringLiteral("Descripción"), FormatoColumna::Texto, 300),
        Columna(QStringLiteral("cantidad"), QStringLiteral("Cantidad"), FormatoColumna::Entero, 70),
        Columna(QStringLiteral("PcioUnit"), QStringLiteral("Pcio. Unit"), FormatoColumna::Importe, 100),
        Columna(QStringLiteral("porcIva"), QStringLiteral("IVA %"), FormatoColumna::Importe, 70),
        Columna(QStringLiteral("importeMostrado"), QStringLiteral("Importe"), FormatoColumna::Importe, 110),
    });
    lineas->addWidget(DBGDetalle, 1);
    auto *botones = new QHBoxLayout;
    // Creates one line action and its button together. The action is stored through a reference to
    // the member pointer, and the button takes the action's name with the first letter replaced,
    // so "AAgregarItem" gives "BAgregarItem". Each button is also kept in m_botonesLineas so that
    // ModoDetalle can hide them all.
    auto boton = [&](QAction *&accion, const QString &texto, const QString &nombre) {
        accion = new QAction(texto, this);
        accion->setObjectName(nombre);
        auto *b = new QToolButton(detalle);
        b->setObjectName(QStringLiteral("B") + nombre.mid(1));
        m_botonesLineas << b;
        b->setDefaultAction(accion);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botones->addWidget(b);
    };
    boton(AAgregarItem, QStringLiteral("Agregar"), QStringLiteral("AAgregarItem"));
    boton(AModificarItem, QStringLiteral("Modificar"), QStringLiteral("AModificarItem"));
    boton(AEliminarItem, QStringLiteral("Eliminar"), QStringLiteral("AEliminarItem"));
    botones->addStretch(1);
    lineas->addLayout(botones);
    PCSolapas->addTab(detalle, QStringLiteral("Detalle"));

    auto *observaciones = new QWidget(PCSolapas);
    auto *obs = new QVBoxLayout(observaciones);
    DBMObs = new TDBTarvoMemo(observaciones);
    DBMObs->setObjectName(QStringLiteral("DBMObs"));
    DBMObs->Enlazar(m_enlace, QStringLiteral("Obs"));
    // QPlainTextEdit has no maximum length of its own, so the limit of 255 characters is applied
    // after each change of the text.
    connect(DBMObs, &QPlainTextEdit::textChanged, this, [this] { LimitarTexto(DBMObs, 255); });
    obs->addWidget(DBMObs);
    PCSolapas->addTab(observaciones, QStringLiteral("Observaciones"));

    TSTerceros = new QWidget(PCSolapas);
    TSTerceros->setObjectName(QStringLiteral("TSTerceros"));
    auto *terceros = new QGridLayout(TSTerceros);
    auto *rotulo = new QLabel(
        QStringLiteral("RG 4004-E Alquiler de inmuebles con destino casa habitación (Impto. a las Gcias.)"), TSTerceros);
    rotulo->setFont(grande);
    terceros->addWidget(rotulo, 0, 0, 1, 2);
    terceros->addWidget(new QLabel(QStringLiteral("Tercero:"), TSTerceros), 1, 0);
    DBENombreTercero = Facturacion::CrearEdit(TSTerceros, QStringLiteral("DBENombreTercero"), 50);
    DBENombreTercero->Enlazar(m_enlace, QStringLiteral("NombreTercero"));
    terceros->addWidget(DBENombreTercero, 1, 1);
    terceros->addWidget(new QLabel(QStringLiteral("CUIT:"), TSTerceros), 2, 0);
    // Thirteen characters hold a CUIT with its dashes: 2 + 1 + 8 + 1 + 1. ArmarDatosEncabezado
    // keeps just the digits when the voucher is issued.
    DBECuitTercero = Facturacion::CrearEdit(TSTerceros, QStringLiteral("DBECuitTercero"), 13);
    DBECuitTercero->Enlazar(m_enlace, QStringLiteral("CUITTercero"));
    terceros->addWidget(DBECuitTercero, 2, 1);
    terceros->setRowStretch(3, 1);
    terceros->setColumnStretch(1, 1);
    PCSolapas->addTab(TSTerceros, QStringLiteral("Comprobante a nombre de terceros"));

    auto *abajo = new QHBoxLayout;
    abajo->addWidget(PCSolapas, 3);
    auto *totales = new QGroupBox(QStringLiteral("Totales"), AreaCliente());
    totales->setObjectName(QStringLiteral("PTotales"));
    construirTotales(totales);
    abajo->addWidget(totales, 1);
    raiz->addLayout(abajo, 1);

    PCAE = new QFrame(AreaCliente());
    PCAE->setObjectName(QStringLiteral("PCAE"));
    auto *cae = new QHBoxLayout(PCAE);
    cae->addWidget(new QLabel(QStringLiteral("CAE: "), PCAE));
    LCAE = new QLabel(PCAE);
    LCAE->setObjectName(QStringLiteral("LCAE"));
    LCAE->setFont(grande);
    LCAE->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cae->addWidget(LCAE);
    LEstadoAFIP = new QLabel(PCAE);
    LEstadoAFIP->setObjectName(QStringLiteral("LEstadoAFIP"));
    LEstadoAFIP->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    cae->addWidget(LEstadoAFIP, 1);
    // A new voucher has no CAE to show, so the panel stays hidden until ModoDetalle.
    PCAE->setVisible(false);
    raiz->addWidget(PCAE);

    // The bottom bar: the issue button in place of "Aceptar".
    AAceptar->setVisible(false);
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBFactura"));
    AFacturar = new QAction(QStringLiteral("Emitir comprobante electrónico AFIP"), this);
    AFacturar->setObjectName(QStringLiteral("AFacturar"));
    barra->addAction(AFacturar);
    // What is typed is saved by issuing the voucher: leaving without it asks.
    SetAccionGuardar(AFacturar);
    AVerificarAFIP = new QAction(QStringLiteral("Verificar autorización AFIP"), this);
    AVerificarAFIP->setObjectName(QStringLiteral("AVerificarAFIP"));
    AVerificarAFIP->setVisible(false);
    barra->addAction(AVerificarAFIP);
    // These actions work on a stored voucher, so they are created hidden and ModoDetalle shows
    // them.
    auto accion = [&](QAction *&a, const QString &texto, const QString &nombre) {
        a = new QAction(texto, this);
        a->setObjectName(nombre);
        a->setVisible(false);
        barra->addAction(a);
    };
    accion(AVistaPrevia, QStringLiteral("Vista Previa"), QStringLiteral("AVistaPrevia"));
    accion(AImprimir, QStringLiteral("Imprimir"), QStringLiteral("AImprimir"));
    accion(AGuardar, QStringLiteral("Guardar"), QStringLiteral("AGuardar"));
    accion(AEnviarMail, QStringLiteral("Enviar por Mail"), QStringLiteral("AEnviarMail"));
    LayoutBotonera()->insertWidget(1, barra);
}

// Builds the client panel and binds its fields to the header. The maximum lengths set here are the
// same ones CargarCliente cuts a person's data to (100 for name and address, 50 for telephones, 10
// for DNI), so a change to one needs the same change in the other.
void TFFacturaABM::construirCliente(QWidget *panel)
{
    auto *g = new QGridLayout(panel);
    auto etiqueta = [&](const QString &texto, int f, int c) { g->addWidget(new QLabel(texto, panel), f, c); };
    etiqueta(QStringLiteral("Seleccionar:"), 0, 0);
    auto *seleccion = new QHBoxLayout;
    ABuscarCliente = new QAction(QStringLiteral("Buscar"), this);
    ABuscarCliente->setObjectName(QStringLiteral("ABuscarCliente"));
    AConsumidorFinal = new QAction(QStringLiteral("Consumidor Final"), this);
    AConsumidorFinal->setObjectName(QStringLiteral("AConsumidorFinal"));
    BBuscar = new QToolButton(panel);
    BBuscar->setObjectName(QStringLiteral("BBuscar"));
    BBuscar->setDefaultAction(ABuscarCliente);
    BConsumidorFinal = new QToolButton(panel);
    BConsumidorFinal->setObjectName(QStringLiteral("BConsumidorFinal"));
    BConsumidorFinal->setDefaultAction(AConsumidorFinal);
    seleccion->addWidget(BBuscar);
    seleccion->addWidget(BConsumidorFinal);
    seleccion->addStretch(1);
    g->addLayout(seleccion, 0, 1, 1, 3);

    etiqueta(QStringLiteral("Nombre:"), 1, 0);
    DBENombre = Facturacion::CrearEdit(panel, QStringLiteral("DBENombre"), 100);
    DBENombre->Enlazar(m_enlace, QStringLiteral("NombreCliente"));
    g->addWidget(DBENombre, 1, 1, 1, 3);

    etiqueta(QStringLiteral("CUIT:"), 2, 0);
    auto *cuit = new QHBoxLayout;
    DBECuit = Facturacion::CrearEdit(panel, QStringLiteral("DBECuit"), 13);
    // The mask fixes the shape at eleven digits and two dashes, which is exactly the maximum
    // length of 13 given above.
    DBECuit->setInputMask(QStringLiteral("99-99999999-9;_"));
    DBECuit->Enlazar(m_enlace, QStringLiteral("CUITCliente"));
    cuit->addWidget(DBECuit);
    cuit->addWidget(new QLabel(QStringLiteral("( dato obligatorio )"), panel));
    cuit->addStretch(1);
    g->addLayout(cuit, 2, 1);
    etiqueta(QStringLiteral("DNI:"), 2, 2);
    DBEDni = Facturacion::CrearEdit(panel, QStringLiteral("DBEDni"), 10);
    DBEDni->Enlazar(m_enlace, QStringLiteral("DNICliente"));
    g->addWidget(DBEDni, 2, 3);

    // Builds a lookup with two separate links: the list with its key and visible field supplies
    // the choices, while the last argument names the header field that receives the chosen key.
    auto combo = [&](const QString &nombre, Dataset *lista, const QString &clave, const QString &campoLista,
                     const QString &campo) {
        auto *c = new TDBTarvoLookupComboBox(panel);
        c->setObjectName(nombre);
        c->SetLista(lista, clave, campoLista);
        c->Enlazar(m_enlace, campo);
        return c;
    };
    etiqueta(QStringLiteral("Cond. I.V.A:"), 3, 0);
    DBLIva = combo(QStringLiteral("DBLIva"), &qCondIva, QStringLiteral("idCondIva"), QStringLiteral("Descripcion"),
                   QStringLiteral("idCondIvaCliente"));
    // The client's VAT condition decides the voucher letter in ActualizarLetra, so it may not be
    // blanked.
    DBLIva->SetPermiteNulo(false);
    g->addWidget(DBLIva, 3, 1);
    etiqueta(QStringLiteral("País:"), 3, 2);
    DBLPais = combo(QStringLiteral("DBLPais"), &qPaises, QStringLiteral("idPais"), QStringLiteral("Nombre"),
                    QStringLiteral("idPais"));
    g->addWidget(DBLPais, 3, 3);
    etiqueta(QStringLiteral("Provincia:"), 4, 0);
    DBLProvincia = combo(QStringLiteral("DBLProvincia"), &qProvincias, QStringLiteral("idProvincia"),
                         QStringLiteral("Nombre"), QStringLiteral("idProvincia"));
    g->addWidget(DBLProvincia, 4, 1);
    etiqueta(QStringLiteral("Localidad:"), 4, 2);
    DBLLocalidad = combo(QStringLiteral("DBLLocalidad"), &qLocalidades, QStringLiteral("idLocalidad"),
                         QStringLiteral("Nombre"), QStringLiteral("idLocalidad"));
    g->addWidget(DBLLocalidad, 4, 3);
    etiqueta(QStringLiteral("Dirección:"), 5, 0);
    DBEDireccion = Facturacion::CrearEdit(panel, QStringLiteral("DBEDireccion"), 100);
    DBEDireccion->Enlazar(m_enlace, QStringLiteral("DomicilioCliente"));
    g->addWidget(DBEDireccion, 5, 1);
    etiqueta(QStringLiteral("Teléfonos:"), 5, 2);
    DBETelefonos = Facturacion::CrearEdit(panel, QStringLiteral("DBETelefonos"), 50);
    DBETelefonos->Enlazar(m_enlace, QStringLiteral("TelefonoCliente"));
    g->addWidget(DBETelefonos, 5, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The date edit belongs to the heading built by construir, but its binding is made here along
    // with those of the client fields.
    m_enlace->Enlazar(DTPFecha, QStringLiteral("fecha"));
}

// Lays the totals out on three columns: caption, an optional edit, and amount. The two VAT
// captions are created empty because CalcularTotales fills them in or hides them according to the
// letter.
void TFFacturaABM::construirTotales(QWidget *panel)
{
    auto *g = new QGridLayout(panel);
    int f = 0;
    // Adds a row at the current index f and then advances it. The amount label goes out through
    // the reference and the caption is returned, for the rows whose caption is changed later.
    auto fila = [&](const QString &texto, QLabel *&destino, const QString &nombre) {
        auto *l = new QLabel(texto, panel);
        g->addWidget(l, f, 0);
        destino = crearTotal(panel, nombre);
        g->addWidget(destino, f++, 2);
        return l;
    };
    fila(QStringLiteral("Subtotal"), LSubtotal, QStringLiteral("LSubtotal"));
    // The discount row is laid out by hand because it alone has an edit in the middle column. Here
    // f advances with the amount label, the last widget of the row, so that all three share one
    // row.
    g->addWidget(new QLabel(QStringLiteral("Dto."), panel), f, 0);
    FEPorcDesc = new TTarvoFloatEdit(panel);
    FEPorcDesc->setObjectName(QStringLiteral("FEPorcDesc"));
    FEPorcDesc->SetDigits(2);
    // The percentage is held between 0 and 100, so a discount can neither become a surcharge nor
    // exceed the subtotal.
    FEPorcDesc->SetMin(0);
    FEPorcDesc->SetMax(100);
    FEPorcDesc->setFixedWidth(70);
    g->addWidget(FEPorcDesc, f, 1);
    LDescuento = crearTotal(panel, QStringLiteral("LDescuento"));
    g->addWidget(LDescuento, f++, 2);
    fila(QStringLiteral("Subtotal"), LSubtotal2, QStringLiteral("LSubtotal2"));
    // One line per VAT rate, captioned with its rate, for the letter that
    // shows its VAT apart (CalcularTotales).
    LTituloIva = fila(QString(), LIva, QStringLiteral("LIva"));
    LTituloIva2 = fila(QString(), LIva2, QStringLiteral("LIva2"));
    fila(QStringLiteral("Percepciones"), LPercepciones, QStringLiteral("LPercepciones"));
    QLabel *titulo = fila(QStringLiteral("TOTAL:"), LTotal, QStringLiteral("LTotal"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    LTotal->setFont(negrita);
    // By now f is one past the last row: seven rows take 0 to 6 and the stretch goes to row 7,
    // which pushes the rows to the top of the panel.
    g->setRowStretch(f, 1);
}

// ------------------------------------------------------------------ set-up

QVariant TFFacturaABM::valor(const QString &campo) const
{
    // Gives a null value while the header is closed or has no current row, so that callers such as
    // CalcularTotales and IdSucursal still work after a failed load.
    if (!qFactura.Abierto() || qFactura.FilaActual() < 0)
        return {};
    return qFactura.Valor(campo);
}

// Writes to the header are dropped silently unless it can be edited. This is what lets the signal
// handlers stay connected in mode "D" without altering a stored voucher.
void TFFacturaABM::setValor(const QString &campo, const QVariant &v)
{
    if (encabezadoEditable())
        qFactura.SetValor(campo, v);
}

// The one test that most edits go through. All its parts must hold: Inicializar got far enough,
// the mode is "A", a current row exists, and the dataset is inserting or editing. It says nothing
// about lines; callers that also need an empty detail check that separately.
bool TFFacturaABM::encabezadoEditable() const
{
    return m_inicializada && m_modo == QLatin1String("A") && qFactura.FilaActual() >= 0
           && (qFactura.Estado() == EstadoDataset::Insertando || qFactura.Estado() == EstadoDataset::Editando);
}

// Opens the lists that do not depend on the header. Provinces and localities are opened later,
// when the country and province are known.
void TFFacturaABM::abrirListas()
{
    Conexion &c = ConexionDatos();
    qCondIva.Abrir(c);
    qPaises.Abrir(c);
    AsignarIdEmpresa(qSucursales);
    qSucursales.Abrir(c);
}

// Reopens the provinces for the header's country. Without a country the key -1 is used, which
// gives an empty list instead of the choices left from before. Nothing is done until Inicializar
// has opened the header.
void TFFacturaABM::abrirProvincias()
{
    if (!m_inicializada)
        return;
    const QVariant pais = valor(QStringLiteral("idPais"));
    qProvincias.SetParametro(QStringLiteral("idpais"), pais.isNull() ? QVariant(-1) : pais);
    qProvincias.Abrir(ConexionDatos());
}

// The same step one level down: localities follow the header's province, and a null province
// empties the list through the key -1.
void TFFacturaABM::abrirLocalidades()
{
    if (!m_inicializada)
        return;
    const QVariant provincia = valor(QStringLiteral("idProvincia"));
    qLocalidades.SetParametro(QStringLiteral("idProvincia"), provincia.isNull() ? QVariant(-1) : provincia);
    qLocalidades.Abrir(ConexionDatos());
}

// Prepares the window for either mode and can be called again, as AVerificarAFIPExecute does to
// refresh a stored voucher. The order is lists, header, values, dependent lists, then the
// controls. An error is shown and leaves m_inicializada false, after which the closing steps still
// run and lock the window.
void TFFacturaABM::Inicializar(const QString &modo, int idFactura)
{
    // Anything other than "D" means a new voucher: " d " gives "D", while "M" or an empty text
    // gives "A".
    m_modo = modo.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
    // A new voucher ignores the id passed in. The header query is opened with key 0 and the row
    // comes from Agregar.
    m_idFactura = m_modo == QLatin1String("A") ? 0 : idFactura;
    m_idResultado = 0;
    m_sinPuntoDeVenta = false;
    m_inicializada = false;
    m_estadoAFIP.clear();
    try {
        Conexion &c = ConexionDatos();
        abrirListas();
        qFactura.SetParametro(QStringLiteral("idFactura"), m_idFactura);
        AsignarIdEmpresa(qFactura);
        qFactura.Abrir(c);
        qDetalle.DefinirCampos(CamposDetalle);
        // This must be set before the values below are filled in: AsignarConsumidorFinal goes
        // through encabezadoEditable, which would refuse the write, and the dependent lists would
        // not open either.
        m_inicializada = true;
        if (m_modo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Nueva factura electrónica"));
            qFactura.Agregar();
            // A provisional letter. AsignarConsumidorFinal, called a few lines below, works out
            // the real one from the VAT conditions of the company and the client.
            m_letra = EmpresaActualMonotributo() ? QStringLiteral("C") : QStringLiteral("A");
            qFactura.SetValor(QStringLiteral("fecha"), Reloj::Hoy());
            qFactura.SetValor(QStringLiteral("porcDesc"), Importe().AVariant());
            qFactura.SetValor(QStringLiteral("terceros"), 0);
            // Without a point of sale nothing can be issued: the callers do
            // not show the editor.
            m_sinPuntoDeVenta = qSucursales.Vacio();
            if (m_sinPuntoDeVenta)
                MensajeInformacion(QStringLiteral("Por favor agregue al menos un punto de venta para poder facturar.\n"
                                                  "Menú Cuentas -> Puntos de venta AFIP."));
            else
                qFactura.SetValor(QStringLiteral("idSucursal"), qSucursales.Valor(0, QStringLiteral("idSucursal")));
            // Setting the index emits no activated signal, so the visibility of the associated
            // voucher field is brought up to date by the alCambiarTipo call at the end of this
            // method.
            CBTipoComp->setCurrentIndex(0);
            MEAsoc->clear();
            TSTerceros->setEnabled(true);
            // The third-party tab appears for a new voucher when SetTercero is called, not by the
            // user's choice.
            PCSolapas->setTabVisible(PCSolapas->indexOf(TSTerceros), false);
            // Runs after the point of sale is set, because it ends in ActualizarLetra, which looks
            // up the next number for that point of sale.
            AsignarConsumidorFinal();
            MostrarModoAFIP();
        } else {
            Panel3->setText(QStringLiteral("Detalles de la factura electrónica"));
            // Handled by the catch below: the message is shown and the window stays locked, with
            // the print, save and mail actions disabled.
            if (qFactura.Vacio())
                throw ErrorVardelia(QStringLiteral("No se encontró el comprobante."));
            // The lines come from the stored voucher, and the header is read twice: once into
            // qFactura for the bound controls, and once here for the controls filled by hand, such
            // as the letter, the number and the CAE.
            const Facturacion::ComprobanteGuardado guardado = Facturacion::LeerComprobante(c, m_idFactura);
            QList<QVariantList> filas;
            for (const TItemFactura &it : guardado.items)
                filas << QVariantList{it.codigo,
                                      it.descripcion,
                                      it.cantidad,
                                      it.PorcIVA.AVariant(),
                                      it.PcioUnit.AVariant(),
                                      it.netoUnit.AVariant(),
                                      it.PcioConIVA.AVariant(),
                                      it.Importe.AVariant(),
                                      Facturacion::ImporteMostrado(it, guardado.enc.letra).AVariant()};
            qDetalle.CargarFilas(filas);
            const TDatosEncFac &e = guardado.enc;
            CBTipoComp->setCurrentIndex(Facturacion::IndiceTipoComprobante(e.tipo));
            MEAsoc->setText(e.nroCompAsoc);
            m_letra = e.letra;
            // Drops the letter and its dash, since the letter has its own label: "A-0001-00000012"
            // is shown as "0001-00000012".
            m_proximoNumero = e.nro.mid(2);
            // The mode comes from the voucher and not from its point of sale, which may have been
            // switched since. MostrarModoAFIP leaves this value alone in mode "D".
            m_enProduccion = e.enProduccion;
            m_terceros = e.terceros;
            LLetra->setText(m_letra);
            LNro->setText(m_proximoNumero);
            LCAE->setText(e.datosCAE.CAE.isEmpty() ? QStringLiteral(" - ") : e.datosCAE.CAE);
            m_estadoAFIP = guardado.estadoAFIP;
            // Just "P" and "R" carry a warning. For any other state the label is emptied, which
            // also clears the warning when the window is reloaded after a successful verification.
            LEstadoAFIP->setText(m_estadoAFIP == QLatin1String("P")   ? QStringLiteral("Comprobante pendiente de autorización")
                                 : m_estadoAFIP == QLatin1String("R") ? QStringLiteral("Comprobante no autorizado por AFIP")
                                                                      : QString());
            PCSolapas->setTabVisible(PCSolapas->indexOf(TSTerceros), m_terceros);
            TSTerceros->setEnabled(false);
            MostrarModoAFIP();
        }
        // The dependent lists are opened before the controls are loaded, so that the province and
        // locality combos can find the text for their keys.
        abrirProvincias();
        abrirLocalidades();
        m_enlace->Cargar();
        // The discount edit is outside m_enlace, so Cargar does not fill it.
        FEPorcDesc->CargarImporte(LeerImporte(valor(QStringLiteral("porcDesc"))));
        if (m_modo == QLatin1String("D")) {
            // The third party's CUIT is stored as bare digits, so the bound control would show it
            // without dashes. The formatted text replaces it on screen; the tab is disabled in
            // this mode.
            const QString cuit = LeerTexto(valor(QStringLiteral("CUITTercero"))).trimmed();
            DBECuitTercero->setText(Facturacion::CuitMostrado(cuit));
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el comprobante"), e);
        // Makes encabezadoEditable false, which turns the setters and the edit and issue actions
        // into no-ops for a window that could not be loaded.
        m_inicializada = false;
    }
    // Runs in both modes and also after an error. For a stored voucher it just shows or hides the
    // associated voucher field, because ActualizarLetra returns at once and so keeps the stored
    // letter and number.
    alCambiarTipo();
    CalcularTotales();
    if (m_modo == QLatin1String("D"))
        ModoDetalle();
    else
        BloquearEncabezado();
}

// Zero stands for no point of sale, and also for a header that is not open. Callers test for a
// value above zero.
int TFFacturaABM::IdSucursal() const
{
    return LeerEntero(valor(QStringLiteral("idSucursal")), 0);
}

QString TFFacturaABM::CodigoTipoComprobante() const
{
    return Facturacion::CodigoTipoComprobante(CBTipoComp->currentIndex());
}

// Searches the loaded list for the header's point of sale. One that is not found counts as not
// electronic, and then AFacturarExecute skips both the AFIP checks and the request for a CAE.
bool TFFacturaABM::sucursalElectronica() const
{
    const int id = IdSucursal();
    for (int i = 0; i < qSucursales.CantidadFilas(); ++i)
        if (LeerEntero(qSucursales.Valor(i, QStringLiteral("idSucursal")), 0) == id)
            return LeerBooleano(qSucursales.Valor(i, QStringLiteral("FacturaE")), false);
    return false;
}

// Shows whether the voucher goes to the real service or to the testing one. For a new voucher the
// flag is read again from the chosen point of sale, and it falls back to testing if none matches.
// The same flag is used later to find the last authorised date.
void TFFacturaABM::MostrarModoAFIP()
{
    if (m_modo == QLatin1String("A")) {
        m_enProduccion = false;
        const int id = IdSucursal();
        for (int i = 0; i < qSucursales.CantidadFilas(); ++i)
            if (LeerEntero(qSucursales.Valor(i, QStringLiteral("idSucursal")), 0) == id)
                m_enProduccion = LeerBooleano(qSucursales.Valor(i, QStringLiteral("EnProduccion")), false);
    }
    QPalette p = LModoAFIP->palette();
    if (m_enProduccion) {
        LModoAFIP->setText(QStringLiteral("EN PRODUCCION"));
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
    } else {
        LModoAFIP->setText(QStringLiteral("HOMOLOGACION"));
        p.setColor(QPalette::Window, Qt::red);
        p.setColor(QPalette::WindowText, Qt::white);
    }
    LModoAFIP->setPalette(p);
}

// Fills the header with a final consumer placed at the company's own address. The country is
// written before the province and the province before the locality, so that each dependent list is
// reopened for its parent.
void TFFacturaABM::AsignarConsumidorFinal()
{
    if (!encabezadoEditable())
        return;
    const auto empresa = EmpresaActual;
    const int idLocalidad = empresa ? empresa->idLocalidad : -1;
    auto idONulo = [](int id) { return id > 0 ? QVariant(id) : QVariant(); };
    // Zero is a valid choice here and differs from null: ValidarCliente rejects a null idCliente
    // as nobody chosen, but accepts 0 for a final consumer.
    qFactura.SetValor(QStringLiteral("idCliente"), 0);
    qFactura.SetValor(QStringLiteral("NombreCliente"), QStringLiteral("CONSUMIDOR FINAL"));
    qFactura.SetValor(QStringLiteral("DomicilioCliente"),
                      idLocalidad > 0 ? NombreLocalidad(idLocalidad, &ConexionDatos()) : QString());
    qFactura.SetValor(QStringLiteral("TelefonoCliente"), QString());
    qFactura.SetValor(QStringLiteral("DNICliente"), QString());
    qFactura.SetValor(QStringLiteral("idCondIvaCliente"), QStringLiteral("CF"));
    qFactura.SetValor(QStringLiteral("CUITCliente"), Facturacion::CuitConsumidorFinal());
    qFactura.SetValor(QStringLiteral("idPais"), idONulo(empresa ? empresa->idPais : -1));
    qFactura.SetValor(QStringLiteral("idProvincia"), idONulo(empresa ? empresa->idProvincia : -1));
    qFactura.SetValor(QStringLiteral("idLocalidad"), idONulo(idLocalidad));
    ActualizarLetra();
}

// Copies the person's data into the header, so the voucher keeps the values of the moment it was
// composed. Texts are cut to the maximum lengths of the edits that show them, and ids of zero or
// less become null, which abrirProvincias and abrirLocalidades understand as nothing chosen.
void TFFacturaABM::CargarCliente(const TPersona &persona)
{
    if (!encabezadoEditable())
        return;
    auto idONulo = [](int id) { return id > 0 ? QVariant(id) : QVariant(); };
    qFactura.SetValor(QStringLiteral("idCliente"), persona.idPersona);
    qFactura.SetValor(QStringLiteral("NombreCliente"), persona.Nombre.trimmed().left(100));
    qFactura.SetValor(QStringLiteral("DomicilioCliente"), persona.Direccion.trimmed().left(100));
    qFactura.SetValor(QStringLiteral("TelefonoCliente"), persona.Telefonos.trimmed().left(50));
    // A person without a VAT condition is treated as a final consumer, "CF", because the letter
    // cannot be worked out without one.
    qFactura.SetValor(QStringLiteral("idCondIvaCliente"),
                      persona.idCondIVA.trimmed().isEmpty() ? QStringLiteral("CF") : persona.idCondIVA.trimmed());
    qFactura.SetValor(QStringLiteral("DNICliente"), persona.DNI.trimmed().left(10));
    qFactura.SetValor(QStringLiteral("idPais"), idONulo(persona.idPais));
    qFactura.SetValor(QStringLiteral("idProvincia"), idONulo(persona.idProvincia));
    qFactura.SetValor(QStringLiteral("idLocalidad"), idONulo(persona.idLocalidad));
    qFactura.SetValor(QStringLiteral("CUITCliente"), Facturacion::CuitMostrado(persona.CUIT));
    // Comes last because the letter depends on the condition just written.
    ActualizarLetra();
}

// Works out the letter from the company's VAT condition and the letterFactura of the client's,
// then refreshes what depends on it. A condition missing from the list passes an empty letter to
// LetraComprobante. A stored voucher keeps the letter it was issued with.
void TFFacturaABM::ActualizarLetra()
{
    if (m_modo != QLatin1String("A"))
        return;
    const QString condicion = LeerTexto(valor(QStringLiteral("idCondIvaCliente"))).trimmed();
    QString letraCondicion;
    for (int i = 0; i < qCondIva.CantidadFilas(); ++i)
        if (LeerTexto(qCondIva.Valor(i, QStringLiteral("idCondIva"))).trimmed().compare(condicion, Qt::CaseInsensitive)
            == 0)
            letraCondicion = LeerTexto(qCondIva.Valor(i, QStringLiteral("letraFactura")));
    m_letra = Facturacion::LetraComprobante(EmpresaActual ? EmpresaActual->idCondIva : QString(), letraCondicion);
    LLetra->setText(m_letra);
    // The letter must be settled first, because numbering is looked up by point of sale, kind and
    // letter together.
    CargarProximoNumero();
    // The totals panel shows the VAT apart for some letters only.
    CalcularTotales();
}

// Shows the number the next voucher is expected to take. Nothing is reserved: the save assigns the
// final number, which may differ. The old number is cleared first, so a missing point of sale or a
// failed read leaves a blank and not a stale number.
void TFFacturaABM::CargarProximoNumero()
{
    m_proximoNumero.clear();
    const int id = IdSucursal();
    if (id > 0) {
        try {
            m_proximoNumero = Facturacion::CargarProximoNumero(ConexionDatos(), id, CodigoTipoComprobante(), m_letra);
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el próximo número de comprobante"), e);
        }
    }
    LNro->setText(m_proximoNumero);
}

// A change of point of sale returns the kind to the first entry. The call to alCambiarTipo then
// hides or shows the associated voucher field and refreshes letter, number and totals.
void TFFacturaABM::alCambiarSucursal()
{
    if (m_modo != QLatin1String("A"))
        return;
    CBTipoComp->setCurrentIndex(0);
    MostrarModoAFIP();
    alCambiarTipo();
}

// Just a credit note, "NC", refers to an associated voucher, so the field is hidden for the other
// kinds. Its text is not cleared when hidden.
void TFFacturaABM::alCambiarTipo()
{
    const bool notaCredito = CodigoTipoComprobante() == QLatin1String("NC");
    LAsoc->setVisible(notaCredito);
    MEAsoc->setVisible(notaCredito);
    ActualizarLetra();
}

// For callers that prepare the voucher from code. Like the locked controls on screen, it does
// nothing once there are lines, because their shown amounts were worked out for the current
// letter.
void TFFacturaABM::ElegirSucursal(int idSucursal)
{
    if (!encabezadoEditable() || !qDetalle.Vacio())
        return;
    setValor(QStringLiteral("idSucursal"), idSucursal);
    alCambiarSucursal();
}

void TFFacturaABM::ElegirTipo(int indice)
{
    if (m_modo != QLatin1String("A") || !qDetalle.Vacio())
        return;
    // An index out of range is brought to the nearest valid one: with four kinds, 9 becomes 3 and
    // -1 becomes 0.
    CBTipoComp->setCurrentIndex(qBound(0, indice, CBTipoComp->count() - 1));
    alCambiarTipo();
}

// Setting the field does not go through the combo's ClaveElegida handler, so the letter is
// refreshed explicitly.
void TFFacturaABM::ElegirCondicionIva(const QString &idCondIva)
{
    if (!encabezadoEditable() || !qDetalle.Vacio())
        return;
    setValor(QStringLiteral("idCondIvaCliente"), idCondIva);
    ActualizarLetra();
}

// Refused once there are lines, since a new client may change the letter. CargarCliente checks
// that the header can be edited.
void TFFacturaABM::SetCliente(const TPersona &persona)
{
    if (!qDetalle.Vacio())
        return;
    CargarCliente(persona);
}

// Marks the voucher as issued in the name of a third party and shows its tab. Unlike the choice of
// client, it is allowed with lines already loaded, because it does not affect the letter or the
// amounts. The member flag and the header field are set together: ArmarDatosEncabezado reads the
// flag, not the field.
void TFFacturaABM::SetTercero(const QString &cuit, const QString &nombre)
{
    if (!encabezadoEditable())
        return;
    m_terceros = true;
    qFactura.SetValor(QStringLiteral("terceros"), 1);
    qFactura.SetValor(QStringLiteral("CUITTercero"), Facturacion::CuitMostrado(cuit));
    qFactura.SetValor(QStringLiteral("NombreTercero"), nombre.trimmed().left(50));
    PCSolapas->setTabVisible(PCSolapas->indexOf(TSTerceros), true);
}

void TFFacturaABM::SetTipoRecibo()
{
    ElegirTipo(Facturacion::IndiceTipoComprobante(QStringLiteral("RC")));
}

// ------------------------------------------------------------------- lines

QList<TItemFactura> TFFacturaABM::Items() const
{
    // Rebuilds the items from the grid's dataset on each call, so the result is a copy and
    // changing it does not change the grid. The shown amount is left out because it can be derived
    // from the item and the letter.
    QList<TItemFactura> r;
    for (int i = 0; i < qDetalle.CantidadFilas(); ++i) {
        TItemFactura it;
        it.codigo = LeerTexto(qDetalle.Valor(i, QStringLiteral("codigo")));
        it.descripcion = LeerTexto(qDetalle.Valor(i, QStringLiteral("descripcion")));
        it.cantidad = LeerEntero(qDetalle.Valor(i, QStringLiteral("cantidad")), 0);
        it.PorcIVA = LeerImporte(qDetalle.Valor(i, QStringLiteral("porcIva")));
        it.PcioUnit = LeerImporte(qDetalle.Valor(i, QStringLiteral("PcioUnit")));
        it.netoUnit = LeerImporte(qDetalle.Valor(i, QStringLiteral("netoUnit")));
        it.PcioConIVA = LeerImporte(qDetalle.Valor(i, QStringLiteral("PcioConIVA")));
        it.Importe = LeerImporte(qDetalle.Valor(i, QStringLiteral("importe")));
        r << it;
    }
    return r;
}

// Without a current row it gives an empty item, and QList::value does the same for an index out of
// range.
TItemFactura TFFacturaABM::lineaActual() const
{
    const int fila = qDetalle.FilaActual();
    return fila < 0 ? TItemFactura{} : Items().value(fila);
}

// Writes every field of the current row without opening or posting it: the caller must call
// Agregar or Editar before and Publicar after.
void TFFacturaABM::escribirLinea(const TItemFactura &item)
{
    qDetalle.SetValor(QStringLiteral("codigo"), item.codigo);
    qDetalle.SetValor(QStringLiteral("descripcion"), item.descripcion);
    qDetalle.SetValor(QStringLiteral("cantidad"), item.cantidad);
    qDetalle.SetValor(QStringLiteral("porcIva"), item.PorcIVA.AVariant());
    qDetalle.SetValor(QStringLiteral("PcioUnit"), item.PcioUnit.AVariant());
    qDetalle.SetValor(QStringLiteral("netoUnit"), item.netoUnit.AVariant());
    qDetalle.SetValor(QStringLiteral("PcioConIVA"), item.PcioConIVA.AVariant());
    qDetalle.SetValor(QStringLiteral("importe"), item.Importe.AVariant());
    // The shown amount is fixed for the letter in force now. It stays right because the controls
    // and setters that can change the letter are closed while there are lines.
    qDetalle.SetValor(QStringLiteral("importeMostrado"), Facturacion::ImporteMostrado(item, m_letra).AVariant());
}

void TFFacturaABM::agregarLinea(const TItemFactura &item)
{
    qDetalle.Agregar();
    escribirLinea(item);
    qDetalle.Publicar();
    CalcularTotales();
    // The first line locks the client, the point of sale and the kind, so the lock is refreshed
    // after the line is posted.
    BloquearEncabezado();
}

// Gathers the missing data into one message first, and checks the CUIT as written only when
// nothing is missing.
bool TFFacturaABM::ValidarCliente()
{
    Validacion v;
    if (Facturacion::CuitVacio(LeerTexto(valor(QStringLiteral("CUITCliente")))))
        v.Agregar(QStringLiteral("- Por favor indique un CUIT válido."));
    if (valor(QStringLiteral("idCliente")).isNull())
        v.Agregar(QStringLiteral("- Falta seleccionar un cliente o indicar que será a Consumidor Final."));
    if (!v.Comprobar())
        return false;
    return ComprobarCUITEscrito(LeerTexto(valor(QStringLiteral("CUITCliente"))));
}

// Adds a line from code and reports whether it was accepted. It validates the item itself, as no
// dialog has done so, and unlike AAgregarItemExecute it does not mark the window as edited.
bool TFFacturaABM::AgregarItem(const TItemFactura &item)
{
    if (!encabezadoEditable())
        return false;
    // The client is checked just before the first line. After that the client fields are locked,
    // so the check still holds for later lines.
    if (qDetalle.Vacio() && !ValidarCliente())
        return false;
    if (MostrarValidacion(Facturacion::ValidarItem(item)))
        return false;
    agregarLinea(item);
    return true;
}

void TFFacturaABM::AAgregarItemExecute()
{
    if (!encabezadoEditable())
        return;
    if (qDetalle.Vacio() && !ValidarCliente())
        return;
    TFItemFacturaABM dialogo(this);
    dialogo.Inicializar(QStringLiteral("A"));
    dialogo.SetLetra(m_letra);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    agregarLinea(dialogo.Item());
    MarcarEdicion();
}

// Edits a copy of the current line and writes it back when the dialog is accepted; cancelling
// leaves the row untouched.
void TFFacturaABM::AModificarItemExecute()
{
    if (!encabezadoEditable() || qDetalle.Vacio() || qDetalle.FilaActual() < 0)
        return;
    TFItemFacturaABM dialogo(this);
    dialogo.SetLetra(m_letra);
    dialogo.Inicializar(QStringLiteral("M"), lineaActual());
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    qDetalle.Editar();
    escribirLinea(dialogo.Item());
    qDetalle.Publicar();
    CalcularTotales();
    MarcarEdicion();
}

void TFFacturaABM::AEliminarItemExecute()
{
    if (!encabezadoEditable() || qDetalle.Vacio() || qDetalle.FilaActual() < 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el ítem ?")) != ServicioMensajes::Si)
        return;
    qDetalle.Borrar();
    CalcularTotales();
    // Deleting the last line frees the client, point of sale and kind again.
    BloquearEncabezado();
    MarcarEdicion();
}

// Derives the enabled state of the controls from two conditions. "libre" means editable and
// without lines, and governs what can change the letter or the client. "editable" alone governs
// the associated voucher and the line actions, with changing and deleting also needing a line. It
// must be called again after any change to either condition.
void TFFacturaABM::BloquearEncabezado()
{
    const bool libre = encabezadoEditable() && qDetalle.Vacio();
    DBLPtoVta->setEnabled(libre);
    CBTipoComp->setEnabled(libre);
    MEAsoc->setReadOnly(!encabezadoEditable());
    for (TDBTarvoEdit *e : {DBENombre, DBECuit, DBEDni, DBEDireccion, DBETelefonos})
        e->setReadOnly(!libre);
    for (TDBTarvoLookupComboBox *c : {DBLIva, DBLPais, DBLProvincia, DBLLocalidad})
        c->setEnabled(libre);
    ABuscarCliente->setEnabled(libre);
    AConsumidorFinal->setEnabled(libre);
    const bool editable = encabezadoEditable();
    const bool hayLinea = !qDetalle.Vacio();
    AAgregarItem->setEnabled(editable);
    AModificarItem->setEnabled(editable && hayLinea);
    AEliminarItem->setEnabled(editable && hayLinea);
    AFacturar->setEnabled(puedeEmitir());
}

// Issuing needs an editable header, a window not open as read-only, and the right to add in the
// cash module. AFacturarExecute tests this again, so it holds even if the action is triggered from
// code.
bool TFFacturaABM::puedeEmitir() const
{
    return encabezadoEditable() && !SoloLectura && Derechos::PuedeAgregar(ModulosSistema.Caja);
}

// Locks the input controls, removes the edit actions and shows those for a stored voucher. Called
// at the end of Inicializar, once m_estadoAFIP and m_inicializada have their final values, since
// both decide what is enabled here.
void TFFacturaABM::ModoDetalle()
{
    MostrarSoloLectura(true);
    DTPFecha->setEnabled(false);
    DBLPtoVta->setEnabled(false);
    CBTipoComp->setEnabled(false);
    MEAsoc->setReadOnly(true);
    for (TDBTarvoEdit *e : {DBENombre, DBECuit, DBEDni, DBEDireccion, DBETelefonos, DBENombreTercero, DBECuitTercero})
        e->setReadOnly(true);
    for (TDBTarvoLookupComboBox *c : {DBLIva, DBLPais, DBLProvincia, DBLLocalidad})
        c->setEnabled(false);
    DBMObs->setReadOnly(true);
    FEPorcDesc->setReadOnly(true);
    BBuscar->setVisible(false);
    BConsumidorFinal->setVisible(false);
    for (QToolButton *b : m_botonesLineas)
        b->setVisible(false);
    for (QAction *a : {AAgregarItem, AModificarItem, AEliminarItem, AFacturar, ABuscarCliente, AConsumidorFinal}) {
        a->setEnabled(false);
        a->setVisible(false);
    }
    PCAE->setVisible(true);
    // A pending or refused voucher can still be presented to AFIP; one with any other state gets
    // no verify action.
    const bool pendiente = m_estadoAFIP == QLatin1String("P") || m_estadoAFIP == QLatin1String("R");
    AVerificarAFIP->setVisible(pendiente);
    AVerificarAFIP->setEnabled(pendiente && !SoloLectura && Derechos::PuedeAgregar(ModulosSistema.Caja));
    for (QAction *a : {AVistaPrevia, AImprimir, AGuardar, AEnviarMail}) {
        a->setVisible(true);
        a->setEnabled(m_inicializada);
    }
    // Overrides the value set in the loop, because sending mail also needs its own right.
    AEnviarMail->setEnabled(m_inicializada && Derechos::PuedeEnviarMail());
}

// Recomputes the totals from the lines and the percentage stored in the header, then shows them as
// the letter requires. The full result stays in m_totales, from which ArmarDatosEncabezado takes
// the amounts, so it must run after any change to lines or discount.
void TFFacturaABM::CalcularTotales()
{
    m_totales = Facturacion::CalcularTotales(Items(), LeerImporte(valor(QStringLiteral("porcDesc"))),
                                             EmpresaActualMonotributo());
    const Facturacion::TotalesFactura::Mostrados m = m_totales.Mostrar(m_letra);
    LSubtotal->setText(textoImporte(m.subtotal));
    LDescuento->setText(textoImporte(m.descuento));
    LSubtotal2->setText(textoImporte(m.subtotalConDescuento));
    // A letter whose prices include the VAT shows no VAT line.
    const QList<std::pair<QLabel *, QLabel *>> filasIva = {{LTituloIva, LIva}, {LTituloIva2, LIva2}};
    // Matches the two fixed rows with the VAT entries to show. With one rate the first row is
    // filled and the second is hidden; with none, both are hidden. Texts are cleared too, so a
    // hidden row holds no old amount.
    for (int i = 0; i < filasIva.size(); ++i) {
        const bool hay = i < m.iva.size();
        filasIva[i].first->setText(hay ? m.iva.at(i).titulo : QString());
        filasIva[i].second->setText(hay ? textoImporte(m.iva.at(i).importe) : QString());
        filasIva[i].first->setVisible(hay);
        filasIva[i].second->setVisible(hay);
    }
    LPercepciones->setText(textoImporte(m.percepciones));
    LTotal->setText(textoImporte(m.total));
}

// ------------------------------------------------------------------ client

void TFFacturaABM::ABuscarClienteExecute()
{
    // The test is repeated here although BloquearEncabezado disables the action, because the slot
    // can also be called directly.
    if (!encabezadoEditable() || !qDetalle.Vacio())
        return;
    const std::optional<TPersona> cliente =
        ElegirPersona(this, QStringLiteral("Buscar Cliente"), &ConexionDatos(), TiposPersona.Todos);
    // Cancelling the search keeps the client already loaded.
    if (!cliente)
        return;
    CargarCliente(*cliente);
    MarcarEdicion();
}

void TFFacturaABM::AConsumidorFinalExecute()
{
    if (!encabezadoEditable() || !qDetalle.Vacio())
        return;
    AsignarConsumidorFinal();
    MarcarEdicion();
}

// ------------------------------------------------------------------ issue

TDatosEncFac TFFacturaABM::ArmarDatosEncabezado() const
{
    // Collects the header for the save. It relies on the caller having confirmed the bound
    // controls and run CalcularTotales, because fields come from the dataset and amounts from
    // m_totales. The voucher's number and key are not set here.
    TDatosEncFac e;
    e.tipo = CodigoTipoComprobante();
    e.idSucursal = IdSucursal();
    // The number of the point of sale comes from the loaded list, since the header holds just its
    // id.
    for (int i = 0; i < qSucursales.CantidadFilas(); ++i)
        if (LeerEntero(qSucursales.Valor(i, QStringLiteral("idSucursal")), 0) == e.idSucursal)
            e.nroPuntoVenta = LeerEntero(qSucursales.Valor(i, QStringLiteral("NroPuntoVenta")), 0);
    e.letra = m_letra;
    e.fecha = DTPFecha->date();
    e.formaDePago = QStringLiteral("CE");
    e.idCliente = LeerEntero(valor(QStringLiteral("idCliente")), 0);
    e.cuitCliente = LeerTexto(valor(QStringLiteral("CUITCliente"))).trimmed();
    e.dniCliente = LeerTexto(valor(QStringLiteral("DNICliente"))).trimmed();
    e.nombreCliente = LeerTexto(valor(QStringLiteral("NombreCliente"))).trimmed();
    e.domicilioCliente = LeerTexto(valor(QStringLiteral("DomicilioCliente"))).trimmed();
    e.telefonoCliente = LeerTexto(valor(QStringLiteral("TelefonoCliente"))).trimmed();
    e.idCondIvaCliente = LeerTexto(valor(QStringLiteral("idCondIvaCliente"))).trimmed();
    e.idPais = LeerEntero(valor(QStringLiteral("idPais")), 0);
    e.idProvincia = LeerEntero(valor(QStringLiteral("idProvincia")), 0);
    e.idLocalidad = LeerEntero(valor(QStringLiteral("idLocalidad")), 0);
    e.descuento = m_totales.descuento;
    e.porcDesc = m_totales.porcDesc;
    e.total = m_totales.total;
    // The whole total is recorded as paid.
    e.pagos = m_totales.total;
    e.neto = m_totales.neto;
    e.iva = m_totales.iva;
    e.neto2 = m_totales.neto2;
    e.iva2 = m_totales.iva2;
    e.exento = m_totales.exento;
    e.obs = LeerTexto(valor(QStringLiteral("Obs")));
    // A field holding nothing but its mask becomes an empty text here, not a string of dashes.
    e.nroCompAsoc = referenciaEscrita(MEAsoc->text());
    e.terceros = m_terceros;
    // Third-party data is sent just when SetTercero marked the voucher. The CUIT is reduced to
    // digits, so "20-12345678-9" becomes "20123456789".
    if (m_terceros) {
        e.cuitTercero = SoloDigitos(LeerTexto(valor(QStringLiteral("CUITTercero"))));
        e.nombreTercero = LeerTexto(valor(QStringLiteral("NombreTercero"))).trimmed();
    }
    return e;
}

// Issues the voucher in three stages: validation with nothing stored, the save under a key, and
// the AFIP request for electronic points of sale. The window closes when the voucher is authorised
// or kept as pending. A refusal tries to delete the stored voucher and leaves the window open with
// its lines, ready for another attempt.
void TFFacturaABM::AFacturarExecute()
{
    if (!puedeEmitir())
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    if (!m_enlace->ConfirmarTodo())
        return;
    // The action may be triggered while the cursor is still in the discount edit, before it is
    // left, so the percentage is written again before the totals are computed.
    if (FEPorcDesc->ValidarSalida())
        setValor(QStringLiteral("porcDesc"), FEPorcDesc->GetImporte().AVariant());
    CalcularTotales();
    // The problems are collected and shown together, so the user can correct them in one pass.
    Validacion v;
    if (qDetalle.Vacio())
        v.Agregar(QStringLiteral("- El detalle esta vacío, no cargó ítems a facturar."));
    if (IdSucursal() <= 0)
        v.Agregar(QStringLiteral("- Falta seleccionar el punto de venta."));
    // What the authority would refuse is said before anything is stored.
    if (sucursalElectronica()) {
        const QString condicion = FacturacionElectronica::MotivoCondicionNoAdmitidaAFIP(
            LeerTexto(valor(QStringLiteral("idCondIvaCliente"))), m_letra);
        if (!condicion.isEmpty())
            v.Agregar(QStringLiteral("- ") + condicion);
        const QString fecha = FacturacionElectronica::MotivoFechaFueraDePlazoAFIP(DTPFecha->date(), Reloj::Hoy());
        if (!fecha.isEmpty())
            v.Agregar(QStringLiteral("- ") + fecha);
        // Dates must not go backwards within one sequence, so the last authorised date is read for
        // the same point of sale, mode, kind and letter. If it cannot be read, issuing stops here
        // with nothing saved.
        QDate ultimo;
        try {
            ultimo = Facturacion::FechaUltimoAutorizado(ConexionDatos(), ContextoDeTrabajo::Actual(), IdSucursal(),
                                                        m_enProduccion, CodigoTipoComprobante(), m_letra);
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el último comprobante autorizado"), e);
            return;
        }
        const QString anterior = FacturacionElectronica::MotivoFechaAnteriorAlUltimoAFIP(DTPFecha->date(), ultimo);
        if (!anterior.isEmpty())
            v.Agregar(QStringLiteral("- ") + anterior);
    }
    if (!v.Comprobar())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma GENERAR EL COMPROBANTE ELECTRONICO AFIP para los datos "
                                           "ingresados ?"))
        != ServicioMensajes::Si)
        return;

    // Not const because the save completes it: the steps that follow read idFactura and nro from
    // this object.
    TDatosEncFac enc = ArmarDatosEncabezado();
    const QList<TItemFactura> items = Items();
    // The voucher found stored (or changed) is named with the number it
    // took then, which only the save knows.
    PalabrasDeGrabacion palabras{.queNoSeHizo = QStringLiteral("el comprobante no se guardó"),
                                 .yaRegistrado = QStringLiteral("El comprobante ya había quedado registrado"),
                                 .otroFallo = [this](const std::exception &e) {
                                     // A failed save took no number: the next one is shown again.
                                     MensajeAdvertencia(QStringLiteral("No se pudo guardar el comprobante.\n")
                                                        + TextoDeError(e));
                                     CargarProximoNumero();
                                 }};
    // The header as composed (its number and key are the save's) and every
    // line.
    if (!GrabarConClave(
            m_grabacion, palabras,
            [&](TDatosEncFac &encabezado, const QList<TItemFactura> &lineas, GrabacionUnica &g) {
                // The right is required again within the save, as puedeEmitir tested it before the
                // user confirmed.
                Derechos::ExigirAlta(ModulosSistema.Caja);
                // The key object g goes into the save and is then asked whether an earlier attempt
                // had already stored the voucher. In that case the wording in "palabras" is
                // changed to give the number, which is why the lambda captures that object by
                // reference.
                Facturacion::GrabarComprobante(ConexionDatos(), ContextoDeTrabajo::Actual(), encabezado, lineas, g);
                if (GrabadaPorUnIntentoAnterior(g))
                    palabras.yaRegistrado = QStringLiteral("El comprobante %1 ya había quedado registrado")
                                                .arg(Facturacion::NombreComprobante(encabezado.tipo, encabezado.nro));
            },
            enc, items))
        return;
    // Found done, or changed over what an earlier attempt had stored: the
    // step's words named it, not as generated now.
    const bool grabadaAntes = GrabadaPorUnIntentoAnterior(m_grabacion);
    if (sucursalElectronica()) {
        using FacturacionElectronica::EstadoAutorizacion;
        // Filled by ObtenerCAE with AFIP's reason, and left empty when no attempt was made.
        QString motivo;
        const EstadoAutorizacion estado = ObtenerCAE(enc, &motivo);
        if (estado == EstadoAutorizacion::Incierto) {
            // The authority may hold it: it stays pending, and the caller
            // links it so that the same lines are never invoiced twice.
            m_idResultado = enc.idFactura;
            // The result id is set before closing so that the caller sees a voucher was produced.
            // It is not deleted, because a CAE may exist for it.
            MensajeAdvertencia(QStringLiteral("No se pudo confirmar si AFIP autorizó el comprobante %1. Quedó "
                                              "guardado como pendiente: ábralo desde el listado de comprobantes y use "
                                              "\"Verificar autorización AFIP\" para completarlo.")
                                   .arg(enc.nro));
            accept();
            return;
        }
        if (estado == EstadoAutorizacion::SinConexion) {
            // Never sent: kept pending, to authorise when the connection is
            // back; the caller links it like any other voucher it issued.
            m_idResultado = enc.idFactura;
            MensajeAdvertencia(QStringLiteral("No hay conexión con el servicio de AFIP: el comprobante %1 no se "
                                              "envió. Verifique la conexión a la red y a Internet.\nEl comprobante "
                                              "quedó guardado como pendiente: ábralo desde el listado de comprobantes "
                                              "y use \"Verificar autorización AFIP\" para autorizarlo.")
                                   .arg(enc.nro));
            accept();
            return;
        }
        if (estado != EstadoAutorizacion::Autorizado) {
            // The authority's reason is repeated here: the window that showed
            // it is gone.
            const QString reintente = QStringLiteral("No fue posible generar el comprobante, por favor reintente "
                                                     "considerando el mensaje devuelto por AFIP.")
                                      + (motivo.isEmpty() ? QString() : QStringLiteral("\nMotivo: ") + motivo);
            // Receives the reason when the deletion fails. The user is then told that the voucher
            // remains stored without authorisation, with its number, so that it can be found.
            QString noBorrado;
            if (FacturacionElectronica::EliminarComprobanteGrabado(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                                                   enc.idFactura, &noBorrado))
                MensajeAdvertencia(reintente);
            else
                MensajeAdvertencia(reintente
                                   + QStringLiteral("\nNo se pudo borrar el comprobante guardado (%1): quedó registrado "
                                                    "sin autorizar.\n")
                                         .arg(enc.nro)
                                   + noBorrado);
            // No voucher results from this attempt. The next number is looked up again, since the
            // save and the deletion may have changed it.
            m_idResultado = 0;
            CargarProximoNumero();
            return;
        }
    }
    // Reached by an authorised voucher and also by one from a point of sale that is not
    // electronic, which needs no CAE.
    m_idResultado = enc.idFactura;
    LNro->setText(enc.nro.mid(2));
    // When an earlier attempt had stored it, the save step already named the voucher, so a second
    // message would wrongly present it as new.
    if (!grabadaAntes)
        MensajeInformacion(QStringLiteral("Se generó correctamente el comprobante: ")
                           + Facturacion::NombreComprobante(enc.tipo, enc.nro));
    accept();
}

FacturacionElectronica::EstadoAutorizacion TFFacturaABM::ObtenerCAE(TDatosEncFac &enc, QString *motivo)
{
    using FacturacionElectronica::EstadoAutorizacion;
    // The name of the point of sale, as a caption for the authorisation window. It stays empty if
    // the id is not in the loaded list.
    QString caption;
    for (int i = 0; i < qSucursales.CantidadFilas(); ++i)
        if (LeerEntero(qSucursales.Valor(i, QStringLiteral("idSucursal")), 0) == enc.idSucursal)
            caption = LeerTexto(qSucursales.Valor(i, QStringLiteral("Descripcion"))).trimmed();
    try {
        TFObtieneCAE_Electronico ventana(this);
        ventana.Inicializar(enc, caption);
        const int resultado = Modal::Ejecutar(ventana);
        // The window was closed before any attempt, so AFIP holds nothing. Reporting a refusal
        // makes AFacturarExecute delete the voucher, while AVerificarAFIPExecute just reloads it.
        if (ventana.Intentos() == 0)
            return EstadoAutorizacion::Rechazado;
        const FacturacionElectronica::ResultadoAutorizacion &r = ventana.Resultado();
        if (motivo)
            *motivo = r.motivo.trimmed();
        // Both signs are needed, the accepted window and the authorised state. The header is then
        // replaced by the returned one, so the caller works with the data as authorised.
        if (resultado == QDialog::Accepted && r.estado == EstadoAutorizacion::Autorizado) {
            enc = r.enc;
            return EstadoAutorizacion::Autorizado;
        }
        // The number may have changed during the attempt, so the caller's messages must use the
        // latest one. An empty number does not overwrite the known one.
        if (!r.enc.nro.isEmpty())
            enc.nro = r.enc.nro;
        // Authorised but without an accepted window is reported as uncertain, so the caller keeps
        // the voucher as pending and does not delete it. The other states pass through unchanged.
        return r.estado == EstadoAutorizacion::Autorizado ? EstadoAutorizacion::Incierto : r.estado;
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("Error al facturar electrónicamente\n") + TextoDeError(e));
        return EstadoAutorizacion::Rechazado;
    }
}

// Retries the authorisation of a voucher kept as pending or refused. Whatever the answer, nothing
// is deleted here, unlike in AFacturarExecute.
void TFFacturaABM::AVerificarAFIPExecute()
{
    if (m_modo != QLatin1String("D") || m_idFactura <= 0 || !AVerificarAFIP->isEnabled())
        return;
    using FacturacionElectronica::EstadoAutorizacion;
    TDatosEncFac enc;
    try {
        // The header is read afresh from the database, so the request uses the voucher as stored
        // now and not as it was when the window opened.
        enc = Facturacion::LeerComprobante(ConexionDatos(), m_idFactura).enc;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el comprobante"), e);
        return;
    }
    QString motivo;
    const EstadoAutorizacion estado = ObtenerCAE(enc, &motivo);
    if (estado == EstadoAutorizacion::Autorizado)
        MensajeInformacion(QStringLiteral("Se generó correctamente el comprobante: ")
                       + Facturacion::NombreComprobante(enc.tipo, enc.nro));
    else if (!motivo.isEmpty())
        MensajeAdvertencia(QStringLiteral("El comprobante no quedó autorizado.\nMotivo: ") + motivo);
    // Reloads the window so that the CAE, the state label and the verify action reflect the
    // outcome, including any change of number.
    Inicializar(QStringLiteral("D"), m_idFactura);
}

// ------------------------------------------------------------------ print

QString TFFacturaABM::CarpetaFacturas()
{
    return QDir(Carpetas::Datos()).filePath(QStringLiteral("Facturas"));
}

// Loads a stored voucher into the print form, which the caller then owns. On failure the error is
// shown here, worded with the action given, and null is returned, so callers just leave without a
// message of their own.
std::unique_ptr<TFImprimirCompElectronico> TFFacturaABM::armarImpresion(int idFactura, const QString &accion)
{
    try {
        auto f = std::make_unique<TFImprimirCompElectronico>();
        f->CargarComprobante(ConexionDatos(), idFactura);
        if (f->Encabezado().terceros)
            f->MostrarTercero(f->Encabezado().cuitTercero, f->Encabezado().nombreTercero);
        return f;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(accion, e);
        return nullptr;
    }
}

// Works from the id alone, and returns false when the voucher cannot be loaded; otherwise the
// result is that of the preview or the printing.
bool TFFacturaABM::ImprimirComprobante(int idFactura, bool vistaPrevia)
{
    const std::unique_ptr<TFImprimirCompElectronico> f = armarImpresion(idFactura, QStringLiteral("imprimir el comprobante"));
    if (!f)
        return false;
    return vistaPrevia ? f->Previsualizar(f->NombreArchivo(), this) : f->Imprimir(this);
}

void TFFacturaABM::AVistaPreviaExecute()
{
    if (m_modo == QLatin1String("D") && m_idFactura > 0)
        ImprimirComprobante(m_idFactura, true);
}

void TFFacturaABM::AImprimirExecute()
{
    if (m_modo == QLatin1String("D") && m_idFactura > 0)
        ImprimirComprobante(m_idFactura, false);
}

void TFFacturaABM::AGuardarExecute()
{
    if (m_modo != QLatin1String("D") || m_idFactura <= 0)
        return;
    const std::unique_ptr<TFImprimirCompElectronico> f = armarImpresion(m_idFactura, QStringLiteral("guardar el comprobante"));
    if (!f)
        return;
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString ruta = ElegirArchivoParaGuardar(QStringLiteral("Guardar"),
                                            QDir(carpeta).filePath(f->NombreArchivo() + QStringLiteral(".pdf")),
                                            QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), this)
                       .trimmed();
    // An empty path means the user cancelled.
    if (ruta.isEmpty())
        return;
    // Adds the extension when it is missing, ignoring case: "factura" becomes "factura.pdf" and
    // "factura.PDF" stays as it is.
    if (!ruta.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".pdf");
    try {
        f->GuardarPdf(ruta);
        // Recorded after the file has been written, so a failure keeps the previous path.
        m_ultimoPdf = ruta;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("guardar el comprobante"), e);
    }
}

// Saves the voucher as a PDF in the invoices folder, then opens the mail window with the file
// attached and the text prepared. Without the PDF no mail is offered, whereas a missing recipient
// does not stop it.
void TFFacturaABM::AEnviarMailExecute()
{
    if (m_modo != QLatin1String("D") || m_idFactura <= 0 || !ExigirEnvioPorMail())
        return;
    const std::unique_ptr<TFImprimirCompElectronico> f =
        armarImpresion(m_idFactura, QStringLiteral("enviar el comprobante por mail"));
    if (!f)
        return;
    // A reference into the print form, so "f" has to stay alive until the mail texts have been
    // built.
    const TDatosEncFac &e = f->Encabezado();
    QString ruta;
    try {
        // The folder may not exist yet, so it is created before the path is built. Failing to
        // create it ends in the same message as failing to write the file.
        if (!Carpetas::Asegurar(CarpetaFacturas()))
            throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta ") + CarpetaFacturas());
        ruta = Carpetas::RutaSegura(CarpetaFacturas(), f->NombreArchivo() + QStringLiteral(".pdf"));
        f->GuardarPdf(ruta);
        m_ultimoPdf = ruta;
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("guardar el comprobante"), error);
        return;
    }

    QString destinatario;
    // A final consumer is stored with idCliente 0 and has no person record to take an address
    // from, so the recipient is left empty.
    if (e.idCliente > 0) {
        try {
            TPersona cliente(&ConexionDatos(), EmpresaDeTrabajo());
            cliente.Cargar(e.idCliente);
            destinatario = cliente.email.trimmed();
        } catch (const std::exception &) {
            // A client that cannot be read leaves the recipient to the user.
        }
    }
    // Skips the letter and its dash and takes the next 13 characters, four digits, a dash and
    // eight digits: "A-0001-00000012" gives "0001-00000012".
    const QString numero = e.nro.mid(2, 13);
    // Without a current company the subject starts directly with the separator.
    const QString nombreEmpresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    TFSendMail mail(this);
    mail.SetConexion(&ConexionDatos());
    mail.SetDatos(destinatario, nombreEmpresa + QStringLiteral(" | Factura ") + e.cuitCliente + QLatin1Char('_') + numero,
                  {QStringLiteral("Estimado/a,"), QStringLiteral("Le enviamos como documento adjunto la siguiente factura : "),
                   QString(), QStringLiteral("Señor/a : ") + e.nombreCliente.trimmed(),
                   QStringLiteral("CUIT : ") + e.cuitCliente, QStringLiteral("Total : ") + FormatearImporte(e.total, 2),
                   QString(), QString(), QStringLiteral("Muchas gracias."), QString(), QString()});
    mail.SetTitulo(QStringLiteral("Enviar factura por mail"));
    mail.SetTipoEnvio(5);
    mail.AdjuntarArchivo(ruta);
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente la factura por mail."));
    Modal::Ejecutar(mail);
}
