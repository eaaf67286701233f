/*
 * Adds, modifies or shows one consortium together with its functional units, according to a mode
 * of "A", "M" or "D". Inicializar opens the datasets, fills in the defaults of a new row and loads
 * the bound controls. From then on the controls work on the single row of qConsorcio, and the unit
 * actions work on the rows of qUnidades. AAceptarExecute confirms the pending edits, validates
 * both datasets and hands them together to GuardarConsorcio. The flag m_abierto records whether
 * the data opened, and the lookups, the actions and the save all depend on it. The logo is copied
 * to the data folder when chosen and can be uploaded by a worker thread, while its name and web
 * address wait in the row for the save.
 */
#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/windows/UnidadFuncionalABM.h"
#include "consortia/engine/Consorcios.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "consortia/engine/UnidadesConsorcio.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ftp.h"
#include "plataforma/Importe.h"
#include "plataforma/LectorPlanilla.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/engine/ArchivosEmpresa.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

TDBTarvoEdit *edit(QWidget *padre, const QString &nombre, int largo)
{
    auto *e = new TDBTarvoEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    return e;
}

// QSpinBox brings a value outside its range to the nearest bound, so a stored day of 40 loaded
// into a 0 to 31 box shows as 31. Widen the range here before allowing larger values in a field.
QSpinBox *spin(QWidget *padre, const QString &nombre, int minimo, int maximo)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(minimo, maximo);
    return s;
}

} // namespace

// Copies the chosen image into the data folder under a new name and returns only that name,
// without the folder, which ACargarLogoExecute stores in rutaLogo. A file that is not an accepted
// image, a folder that cannot be created or a failed copy throws ErrorArchivo, so a returned name
// always belongs to a finished copy.
QString CopiarLogoConsorcio(const QString &origen)
{
    const QFileInfo info(origen);
    const QString ext = info.suffix().toLower();
    static const QStringList extensiones{"png", "jpg", "jpeg", "bmp", "gif"};
    // The suffix was lowered first, so "LOGO.PNG" is accepted as png. The suffix alone is not
    // enough: QImageReader must also obtain a size from the content, and a text file renamed to
    // .png yields an invalid size, which counts as empty and is refused.
    if (!info.isFile() || !extensiones.contains(ext) || QImageReader(origen).size().isEmpty())
        throw ErrorArchivo(QStringLiteral("El archivo elegido no es una imagen válida (png, jpg, bmp o gif)."));
    const QString carpeta = Carpetas::Datos();
    if (!Carpetas::Asegurar(carpeta))
        throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta de datos."));
    // The name carries the current time down to the millisecond, 17 digits, so a new logo gets its
    // own file instead of replacing the one a saved row may still name. If the user cancels the
    // dialog, the previous logo is therefore still there.
    const QString nombre =
        QStringLiteral("logo_consorcio_%1.%2").arg(Reloj::Ahora().toString(QStringLiteral("yyyyMMddHHmmsszzz")), ext);
    const QString destino = Carpetas::RutaSegura(carpeta, nombre);
    // The copy is made under a temporary name and renamed once complete, so an interrupted copy
    // does not leave a broken image under the final name. A leftover temporary file has to go
    // first, because QFile::copy does not overwrite an existing file.
    const QString temporal = destino + QStringLiteral(".tmp");
    QFile::remove(temporal);
    if (destino.isEmpty() || !QFile::copy(origen, temporal) || !QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        throw ErrorArchivo(QStringLiteral("No se pudo copiar el logo."));
    }
    return nombre;
}

// Only prepares: the SQL is set here, but no lookup is opened until Inicializar, when the mode and
// the id are known. The province and locality queries take the parent's id as a parameter and are
// reopened as that parent changes.
TFConsorcioABM::TFConsorcioABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FConsorcioABM"));
    resize(900, 640);
    PrepararDatosConsorcio(qConsorcio, qUnidades);
    qPaises.SetSQL(QStringLiteral("SELECT idPais, Nombre FROM Paises ORDER BY Nombre"));
    qProvincias.SetSQL(QStringLiteral("SELECT idProvincia, Nombre FROM Provincias WHERE idPais = :idPais ORDER BY Nombre"));
    qLocalidades.SetSQL(
        QStringLiteral("SELECT idLocalidad, Nombre FROM Localidades WHERE idProvincia = :idProvincia ORDER BY Nombre"));
    qCondIva.SetSQL(QStringLiteral("SELECT idCondIva, Descripcion FROM CondicionesIva ORDER BY Descripcion"));
    // The link must exist before construir, which binds the controls to the fields of qConsorcio
    // through it.
    m_enlace = new EnlaceCampos(&qConsorcio, this);
    construir();
    // Connected after construir because the handlers write to LTotalCoef and to the unit actions,
    // which are created there. A change in the rows can alter both the coefficient total and what
    // may be done; moving to another row affects only the actions.
    connect(&qUnidades, &Dataset::DatosCambiados, this, [this] {
        actualizarTotal();
        actualizarAcciones();
    });
    connect(&qUnidades, &Dataset::FilaActualCambiada, this, [this] { actualizarAcciones(); });
}

// Blocks until a running upload ends. The worker posts its progress to a bar that is a child of
// this dialog, and children are destroyed after this body, so waiting here keeps the bar alive for
// as long as the worker uses it.
TFConsorcioABM::~TFConsorcioABM()
{
    if (m_hilo)
        m_hilo->wait();
}

// Single place where m_conexion becomes the connection used by the lookups, the import, the FTP
// account and the save. The child dialogs are given m_conexion itself through SetConexion instead.
Conexion &TFConsorcioABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Runs once, from the constructor, with no data open yet. It creates the controls, binds most of
// them to a field of qConsorcio through m_enlace, and connects the signals last, when the widgets
// and actions the handlers use already exist. A new bound control needs no code of its own to
// load, but it does need a place in aplicarModo if it must be locked in "D".
void TFConsorcioABM::construir()
{
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cabecera = new QGridLayout;
    raiz->addLayout(cabecera);
    cabecera->addWidget(new QLabel(QStringLiteral("Nombre:"), this), 0, 0);
    DBENombre = edit(this, QStringLiteral("DBENombre"), 100);
    DBENombre->SetPermiteNulo(false);
    DBENombre->Enlazar(m_enlace, QStringLiteral("nombre"));
    cabecera->addWidget(DBENombre, 0, 1, 1, 5);
    // The combos made here refuse an empty choice. The IVA condition is the exception and turns it
    // back on below, in line with ValidarDatos, which asks for the country, the province and the
    // locality but not for that condition.
    auto combo = [&](const QString &nombre, Dataset *lista, const QString &clave, const QString &texto) {
        auto *c = new TDBTarvoLookupComboBox(this);
        c->setObjectName(nombre);
        c->SetLista(lista, clave, texto);
        c->SetPermiteNulo(false);
        return c;
    };
    DBLPais = combo(QStringLiteral("DBLPais"), &qPaises, QStringLiteral("idPais"), QStringLiteral("Nombre"));
    DBLProvincia =
        combo(QStringLiteral("DBLProvincia"), &qProvincias, QStringLiteral("idProvincia"), QStringLiteral("Nombre"));
    DBLLocalidad =
        combo(QStringLiteral("DBLLocalidad"), &qLocalidades, QStringLiteral("idLocalidad"), QStringLiteral("Nombre"));
    DBLPais->Enlazar(m_enlace, QStringLiteral("idPais"));
    DBLProvincia->Enlazar(m_enlace, QStringLiteral("idProvincia"));
    DBLLocalidad->Enlazar(m_enlace, QStringLiteral("idLocalidad"));
    cabecera->addWidget(new QLabel(QStringLiteral("País:"), this), 1, 0);
    cabecera->addWidget(DBLPais, 1, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Provincia:"), this), 1, 2);
    cabecera->addWidget(DBLProvincia, 1, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Localidad:"), this), 1, 4);
    cabecera->addWidget(DBLLocalidad, 1, 5);
    cabecera->addWidget(new QLabel(QStringLiteral("Dirección:"), this), 2, 0);
    DBEDireccion = edit(this, QStringLiteral("DBEDireccion"), 100);
    DBEDireccion->SetPermiteNulo(false);
    DBEDireccion->Enlazar(m_enlace, QStringLiteral("direccion"));
    cabecera->addWidget(DBEDireccion, 2, 1, 1, 5);

    // --- option pages
    PCOpciones = new QTabWidget(this);
    PCOpciones->setObjectName(QStringLiteral("PCOpciones"));
    PCOpciones->setMaximumHeight(130);
    raiz->addWidget(PCOpciones);
    // The rates admit zero here although a zero rate cannot be saved: ValidarDatos refuses it for
    // the first due date, and for the second one only when that is enabled.
    auto tasa = [&](QWidget *padre, const QString &nombre) {
        auto *f = new TTarvoFloatEdit(padre);
        f->setObjectName(nombre);
        f->SetMin(0);
        f->SetMax(999);
        f->SetDigits(4);
        return f;
    };
    auto *vto1 = new QWidget(PCOpciones);
    auto *g1 = new QGridLayout(vto1);
    LInteres = new QLabel(QStringLiteral("Interés mensual:"), vto1);
    FEInteres = tasa(vto1, QStringLiteral("FEInteres"));
    m_enlace->Enlazar(FEInteres, QStringLiteral("interesVto"), EnlaceCampos::Tipo::Importe);
    // Zero stands for a day not yet given: the box lets it in and ValidarDatos reports it.
    SEPrimerVto = spin(vto1, QStringLiteral("SEPrimerVto"), 0, 31);
    m_enlace->Enlazar(SEPrimerVto, QStringLiteral("primerVto"));
    g1->addWidget(LInteres, 0, 0);
    g1->addWidget(FEInteres, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("%"), vto1), 0, 2);
    g1->addWidget(new QLabel(QStringLiteral("Día vencimiento:"), vto1), 1, 0);
    g1->addWidget(SEPrimerVto, 1, 1);
    g1->setColumnStretch(3, 1);
    PCOpciones->addTab(vto1, QStringLiteral("Primer Vencimiento"));

    auto *vto2 = new QWidget(PCOpciones);
    auto *g2 = new QGridLayout(vto2);
    CBAplicaVto2 = new QCheckBox(QStringLiteral("Habilitar 2do vencimiento"), vto2);
    CBAplicaVto2->setObjectName(QStringLiteral("CBAplicaVto2"));
    m_enlace->Enlazar(CBAplicaVto2, QStringLiteral("aplicaVto2"));
    LInteres2 = new QLabel(QStringLiteral("Interés mensual 2do vto:"), vto2);
    FEInteres2 = tasa(vto2, QStringLiteral("FEInteres2"));
    m_enlace->Enlazar(FEInteres2, QStringLiteral("interesVto2"), EnlaceCampos::Tipo::Importe);
    LPorc2 = new QLabel(QStringLiteral("%"), vto2);
    LDia2 = new QLabel(QStringLiteral("Día 2do vencimiento:"), vto2);
    SESegundoVto = spin(vto2, QStringLiteral("SESegundoVto"), 0, 31);
    m_enlace->Enlazar(SESegundoVto, QStringLiteral("segundoVto"));
    g2->addWidget(CBAplicaVto2, 0, 0, 1, 3);
    g2->addWidget(LInteres2, 1, 0);
    g2->addWidget(FEInteres2, 1, 1);
    g2->addWidget(LPorc2, 1, 2);
    g2->addWidget(LDia2, 2, 0);
    g2->addWidget(SESegundoVto, 2, 1);
    g2->setColumnStretch(3, 1);
    PCOpciones->addTab(vto2, QStringLiteral("2do Vencimiento"));

    auto *opciones = new QWidget(PCOpciones);
    auto *g3 = new QGridLayout(opciones);
    // Unlike its neighbours, this box is not bound to its field. Inicializar loads it from
    // decimalesCoef and AAceptarExecute passes its value to the save as a separate argument.
    // Changing it only reformats the coefficients on screen, through actualizarMascara.
    SEDecimales = spin(opciones, QStringLiteral("SEDecimales"), 2, 9);
    SEMargen = spin(opciones, QStringLiteral("SEMargen"), 0, 99);
    m_enlace->Enlazar(SEMargen, QStringLiteral("margenSupImpCobros"));
    CBInteresPorDia = new QCheckBox(QStringLiteral("Calcular intereses por día"), opciones);
    CBInteresPorDia->setObjectName(QStringLiteral("CBInteresPorDia"));
    m_enlace->Enlazar(CBInteresPorDia, QStringLiteral("calcularInteresPorDia"));
    // The consortium's own switches: payment bar codes on its settlements,
    // and its expenses listed by concept instead of newest first.
    CBGenerarCodBarra = new QCheckBox(QStringLiteral("Generar códigos de barra de pago en las liquidaciones"), opciones);
    CBGenerarCodBarra->setObjectName(QStringLiteral("CBGenerarCodBarra"));
    m_enlace->Enlazar(CBGenerarCodBarra, QStringLiteral("generarCodBarra"), EnlaceCampos::Tipo::Bandera);
    CBOrdenGastos = new QCheckBox(QStringLiteral("Ordenar los gastos por concepto"), opciones);
    CBOrdenGastos->setObjectName(QStringLiteral("CBOrdenGastos"));
    m_enlace->Enlazar(CBOrdenGastos, QStringLiteral("ordenGastos"), EnlaceCampos::Tipo::Bandera);
    LCodInterno = new QLabel(opciones);
    LCodInterno->setObjectName(QStringLiteral("LCodInterno"));
    LCodInterno->setFrameShape(QFrame::StyledPanel);
    LCodInterno->setMinimumWidth(60);
    g3->addWidget(new QLabel(QStringLiteral("Cantidad de decimales en coeficiente:"), opciones), 0, 0);
    g3->addWidget(SEDecimales, 0, 1);
    g3->addWidget(new QLabel(QStringLiteral("Margen sup. impresión cobros (cm) :"), opciones), 1, 0);
    g3->addWidget(SEMargen, 1, 1);
    g3->addWidget(CBInteresPorDia, 0, 2);
    g3->addWidget(new QLabel(QStringLiteral("Cod. Interno:"), opciones), 1, 2);
    g3->addWidget(LCodInterno, 1, 3);
    g3->addWidget(CBGenerarCodBarra, 2, 0, 1, 4);
    g3->addWidget(CBOrdenGastos, 3, 0, 1, 4);
    g3->setColumnStretch(4, 1);
    PCOpciones->addTab(opciones, QStringLiteral("Opciones"));

    // Kept as a member because Inicializar hides this whole page unless the company numbers its
    // receipts per consortium. The three boxes stay bound to their fields even when the page is
    // hidden.
    TSNumeracion = new QWidget(PCOpciones);
    auto *g4 = new QGridLayout(TSNumeracion);
    SESucursal = spin(TSNumeracion, QStringLiteral("SESucursal"), 0, 9999);
    SERecibo = spin(TSNumeracion, QStringLiteral("SERecibo"), 0, 99999999);
    SEOrden = spin(TSNumeracion, QStringLiteral("SEOrden"), 0, 99999999);
    m_enlace->Enlazar(SESucursal, QStringLiteral("NroSucursal"));
    m_enlace->Enlazar(SERecibo, QStringLiteral("NroRecibo"));
    m_enlace->Enlazar(SEOrden, QStringLiteral("NroOrden"));
    g4->addWidget(new QLabel(QStringLiteral("Número de Sucursal:"), TSNumeracion), 0, 0);
    g4->addWidget(SESucursal, 0, 1);
    g4->addWidget(new QLabel(QStringLiteral("Último nro de recibo:"), TSNumeracion), 1, 0);
    g4->addWidget(SERecibo, 1, 1);
    g4->addWidget(new QLabel(QStringLiteral("Último nro de orden:"), TSNumeracion), 0, 2);
    g4->addWidget(SEOrden, 0, 3);
    g4->setColumnStretch(4, 1);
    PCOpciones->addTab(TSNumeracion, QStringLiteral("Numeración"));

    // --- detail pages
    PCDetalle = new QTabWidget(this);
    PCDetalle->setObjectName(QStringLiteral("PCDetalle"));
    raiz->addWidget(PCDetalle, 1);

    auto *unidades = new QWidget(PCDetalle);
    auto *vu = new QVBoxLayout(unidades);
    DBGUnidades = new TDBSortGrid(unidades);
    DBGUnidades->setObjectName(QStringLiteral("DBGUnidades"));
    DBGUnidades->SetDataset(&qUnidades);
    // The two decimals of the coefficient column are only a starting point; actualizarMascara
    // replaces them with the value of SEDecimales when the dialog is initialised and each time
    // that box changes.
    DBGUnidades->Modelo()->DefinirColumnas({
        {QStringLiteral("numero"), QStringLiteral("Orden"), true, 60, FormatoColumna::Entero},
        {QStringLiteral("ubicacion"), QStringLiteral("Ubicación"), true, 260},
        {QStringLiteral("coeficiente"), QStringLiteral("Coeficiente"), true, 110, FormatoColumna::Importe, 2},
        {QStringLiteral("Propietario"), QStringLiteral("Propietario"), true, 300},
    });
    vu->addWidget(DBGUnidades, 1);
    PGenerador = new QWidget(unidades);
    PGenerador->setObjectName(QStringLiteral("PGenerador"));
    auto *hg = new QHBoxLayout(PGenerador);
    hg->addWidget(new QLabel(QStringLiteral("Generador automático"), PGenerador));
    hg->addWidget(new QLabel(QStringLiteral("Cantidad de Unidades"), PGenerador));
    SECantidad = spin(PGenerador, QStringLiteral("SECantidad"), 1, 9999);
    SECantidad->setValue(10);
    hg->addWidget(SECantidad);
    auto *bGenerarAhora = new QPushButton(QStringLiteral("Generar"), PGenerador);
    bGenerarAhora->setObjectName(QStringLiteral("BGenerarAhora"));
    hg->addWidget(bGenerarAhora);
    auto *bCerrarGenerador = new QPushButton(QStringLiteral("Cerrar"), PGenerador);
    hg->addWidget(bCerrarGenerador);
    hg->addStretch(1);
    // Starts hidden. AGenerarUnidadesExecute shows the strip, and it is hidden again by its close
    // button or after the units have been generated.
    PGenerador->hide();
    vu->addWidget(PGenerador);
    auto *barra = new QHBoxLayout;
    vu->addLayout(barra);
    // Creates an action and, if a place for it is given, a button that shows it. The button
    // follows the enabled state of its default action, so actualizarAcciones only has to touch the
    // actions. ADetalleMovimientos passes nullptr and gets no button.
    auto accion = [&](QAction *&a, const QString &nombre, const QString &texto, QToolButton **boton) {
        a = new QAction(texto, this);
        a->setObjectName(nombre);
        if (boton) {
            *boton = new QToolButton(unidades);
            (*boton)->setDefaultAction(a);
            (*boton)->setToolButtonStyle(Qt::ToolButtonTextOnly);
            barra->addWidget(*boton);
        }
    };
    accion(AAgregarUnidad, QStringLiteral("AAgregarUnidad"), QStringLiteral("Agregar"), &BAgregarUnidad);
    accion(AModificarUnidad, QStringLiteral("AModificarUnidad"), QStringLiteral("Modificar"), &BModificarUnidad);
    accion(AEliminarUnidad, QStringLiteral("AEliminarUnidad"), QStringLiteral("Eliminar"), &BEliminarUnidad);
    accion(AGenerarUnidades, QStringLiteral("AGenerarUnidades"), QStringLiteral("Generar Unidades"), &BGenerar);
    accion(AImportarUnidades, QStringLiteral("AImportarUnidades"), QStringLiteral("Importar unidades funcionales"),
           &BImportar);
    accion(ADetalleMovimientos, QStringLiteral("ADetalleMovimientos"), QStringLiteral("Detalle de movimientos"),
           nullptr);
    barra->addStretch(1);
    barra->addWidget(new QLabel(QStringLiteral("Total Coef:"), unidades));
    LTotalCoef = new QLabel(QStringLiteral("0,00"), unidades);
    LTotalCoef->setObjectName(QStringLiteral("LTotalCoef"));
    barra->addWidget(LTotalCoef);
    // With this policy the grid builds its context menu from the actions added to it, which is how
    // the movement detail is reached.
    DBGUnidades->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGUnidades->addAction(ADetalleMovimientos);
    PCDetalle->addTab(unidades, QStringLiteral("Unidades Funcionales"));

    auto *notas = new QWidget(PCDetalle);
    auto *vn = new QVBoxLayout(notas);
    vn->addWidget(new QLabel(QStringLiteral("Desde aquí puede definir un texto que luego será impreso al final de cada "
                                            "resumen de liquidación del consorcio."),
                             notas));
    MNotas = new QPlainTextEdit(notas);
    MNotas->setObjectName(QStringLiteral("MNotas"));
    m_enlace->Enlazar(MNotas, QStringLiteral("plantillaNotas"));
    vn->addWidget(MNotas, 1);
    PCDetalle->addTab(notas, QStringLiteral("Plantilla de Notas Liquidación"));

    auto *detalles = new QWidget(PCDetalle);
    auto *gd = new QGridLayout(detalles);
    CBRazonSocial = new QCheckBox(QStringLiteral("Los recibos deben configurarse con la razón social del consorcio"),
                                  detalles);
    CBRazonSocial->setObjectName(QStringLiteral("CBRazonSocial"));
    m_enlace->Enlazar(CBRazonSocial, QStringLiteral("imprimirRazonSocial"));
    gd->addWidget(CBRazonSocial, 0, 0, 1, 2);
    DBETelefonos = edit(detalles, QStringLiteral("DBETelefonos"), 100);
    DBECuit = edit(detalles, QStringLiteral("DBECuit"), 50);
    DBEIngBrutos = edit(detalles, QStringLiteral("DBEIngBrutos"), 50);
    DBEInicio = edit(detalles, QStringLiteral("DBEInicio"), 50);
    DBETelefonos->Enlazar(m_enlace, QStringLiteral("telefonos"));
    DBECuit->Enlazar(m_enlace, QStringLiteral("cuit"));
    DBEIngBrutos->Enlazar(m_enlace, QStringLiteral("ingresosBrutos"));
    DBEInicio->Enlazar(m_enlace, QStringLiteral("inicioActividades"));
    const QList<QPair<QString, QWidget *>> filas{{QStringLiteral("Teléfonos:"), DBETelefonos},
                                                 {QStringLiteral("CUIT:"), DBECuit},
                                                 {QStringLiteral("Ing Brutos:"), DBEIngBrutos},
                                                 {QStringLiteral("Ini. Actividad:"), DBEInicio}};
    // Next free row of the grid. Row 0 holds the check box above, the four edits take rows 1 to 4,
    // the IVA condition row 5 and the deregistration box row 6, so the stretch set at the end
    // falls on row 7 and pushes everything upwards. The logo, its buttons and the progress bar use
    // column 2 on their own row numbers, so a row added here does not move them.
    int f = 1;
    for (const auto &fila : filas) {
        gd->addWidget(new QLabel(fila.first, detalles), f, 0);
        gd->addWidget(fila.second, f++, 1);
    }
    DBLCondIva = combo(QStringLiteral("DBLCondIva"), &qCondIva, QStringLiteral("idCondIva"), QStringLiteral("Descripcion"));
    DBLCondIva->SetPermiteNulo(true);
    DBLCondIva->Enlazar(m_enlace, QStringLiteral("IdCondIva"));
    gd->addWidget(new QLabel(QStringLiteral("Cond. I.V.A:"), detalles), f, 0);
    gd->addWidget(DBLCondIva, f++, 1);
    CBDadoDeBaja = new QCheckBox(
        QStringLiteral("Consorcio dado de baja. Este consorcio no se debe considerar en el análisis de deudas."), detalles);
    CBDadoDeBaja->setObjectName(QStringLiteral("CBDadoDeBaja"));
    m_enlace->Enlazar(CBDadoDeBaja, QStringLiteral("dadoDeBaja"));
    gd->addWidget(CBDadoDeBaja, f++, 0, 1, 2);
    ILogo = new QLabel(detalles);
    ILogo->setObjectName(QStringLiteral("ILogo"));
    ILogo->setMinimumSize(160, 100);
    ILogo->setFrameShape(QFrame::Box);
    ILogo->setAlignment(Qt::AlignCenter);
    gd->addWidget(ILogo, 0, 2, 4, 1);
    auto *botonesLogo = new QHBoxLayout;
    BCargarLogo = new QPushButton(QStringLiteral("Cargar"), detalles);
    BCargarLogo->setObjectName(QStringLiteral("BCargarLogo"));
    BQuitarLogo = new QPushButton(QStringLiteral("Quitar"), detalles);
    BQuitarLogo->setObjectName(QStringLiteral("BQuitarLogo"));
    BSincronizar = new QPushButton(QStringLiteral("Sincronizar"), detalles);
    BSincronizar->setObjectName(QStringLiteral("BSincronizar"));
    BSincronizar->setToolTip(QStringLiteral("Si necesita que el logo se vea desde varias PCs sincronice desde aquí"));
    botonesLogo->addWidget(BCargarLogo);
    botonesLogo->addWidget(BQuitarLogo);
    botonesLogo->addWidget(BSincronizar);
    gd->addLayout(botonesLogo, 4, 2);
    PBSincronizar = new QProgressBar(detalles);
    PBSincronizar->hide();
    gd->addWidget(PBSincronizar, 5, 2);
    gd->setColumnStretch(1, 1);
    gd->setRowStretch(f, 1);
    PCDetalle->addTab(detalles, QStringLiteral("Detalles del consorcio"));

    // --- the read-only toolbar
    auto *barraD = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBConsorcio"));
    AVerGastos = new QAction(QStringLiteral("Ver gastos del consorcio"), this);
    AVerGastos->setObjectName(QStringLiteral("AVerGastos"));
    AMovimientosExtras = new QAction(QStringLiteral("Movimientos Extras"), this);
    AMovimientosExtras->setObjectName(QStringLiteral("AMovimientosExtras"));
    AModificar = new QAction(QStringLiteral("Modificar"), this);
    AModificar->setObjectName(QStringLiteral("AModificar"));
    barraD->addAction(AVerGastos);
    barraD->addAction(AMovimientosExtras);
    barraD->addAction(AModificar);
    LayoutBotonera()->insertWidget(1, barraD);

    connect(AAgregarUnidad, &QAction::triggered, this, &TFConsorcioABM::AAgregarUnidadExecute);
    connect(AModificarUnidad, &QAction::triggered, this, &TFConsorcioABM::AModificarUnidadExecute);
    connect(AEliminarUnidad, &QAction::triggered, this, &TFConsorcioABM::AEliminarUnidadExecute);
    connect(AGenerarUnidades, &QAction::triggered, this, &TFConsorcioABM::AGenerarUnidadesExecute);
    connect(AImportarUnidades, &QAction::triggered, this, &TFConsorcioABM::AImportarUnidadesExecute);
    connect(ADetalleMovimientos, &QAction::triggered, this, &TFConsorcioABM::ADetalleMovimientosExecute);
    connect(AVerGastos, &QAction::triggered, this, &TFConsorcioABM::AVerGastosExecute);
    connect(AMovimientosExtras, &QAction::triggered, this, [this] {
        TFGastosExtrasConsorciosABM ventana(this);
        ventana.SetConexion(m_conexion);
        ventana.Inicializar(QStringLiteral("D"), m_idConsorcio, true);
        Modal::Ejecutar(ventana);
    });
    connect(AModificar, &QAction::triggered, this, &TFConsorcioABM::AModificarExecute);
    connect(BCargarLogo, &QPushButton::clicked, this, &TFConsorcioABM::ACargarLogoExecute);
    connect(BQuitarLogo, &QPushButton::clicked, this, &TFConsorcioABM::AQuitarLogoExecute);
    connect(BSincronizar, &QPushButton::clicked, this, &TFConsorcioABM::ASincronizarExecute);
    connect(bGenerarAhora, &QPushButton::clicked, this, [this] { GenerarUnidades(SECantidad->value()); });
    connect(bCerrarGenerador, &QPushButton::clicked, PGenerador, &QWidget::hide);
    // In "D" a double click does nothing. In the other modes it goes through the same method as
    // the button, which checks again that the action is enabled and that there is a current row.
    connect(DBGUnidades, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_modo != QLatin1String("D"))
            AModificarUnidadExecute();
    });
    // These signals also fire when loading the row changes a box, not only on a click. They stay
    // silent if the state does not change, which is why Inicializar calls the same updates itself
    // at the end.
    connect(CBInteresPorDia, &QCheckBox::toggled, this, [this] { actualizarRotulos(); });
    connect(CBAplicaVto2, &QCheckBox::toggled, this, [this] { actualizarRotulos(); });
    connect(SEDecimales, &QSpinBox::valueChanged, this, [this] { actualizarMascara(); });
    // A province belongs to one country and a locality to one province, so picking another parent
    // clears what hangs from it. Without this the row could be saved with a province of the
    // previous country, since ValidarDatos only checks that the three values are not null.
    connect(DBLPais, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] {
        qConsorcio.SetValor(QStringLiteral("idProvincia"), QVariant());
        qConsorcio.SetValor(QStringLiteral("idLocalidad"), QVariant());
    });
    connect(DBLProvincia, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this] { qConsorcio.SetValor(QStringLiteral("idLocalidad"), QVariant()); });
    // The lists follow the value in the row rather than the combo, so a value set by code
    // refreshes them as well. Field names are compared without regard to case because the same
    // field may be written differently by whoever sets it.
    connect(&qConsorcio, &Dataset::ValorCambiado, this, [this](int, const QString &campo) {
        if (campo.compare(QLatin1String("idPais"), Qt::CaseInsensitive) == 0)
            abrirProvincias();
        else if (campo.compare(QLatin1String("idProvincia"), Qt::CaseInsensitive) == 0)
            abrirLocalidades();
    });
}

// Reopens the provinces for the country in the current row. A missing row or a null country is
// sent as -1, which leaves the list empty as long as no country has that id. Until m_abierto is
// set it does nothing, so a change signalled while Inicializar is still opening the data does not
// start a query.
void TFConsorcioABM::abrirProvincias()
{
    if (!m_abierto)
        return;
    const QVariant pais = qConsorcio.FilaActual() >= 0 ? qConsorcio.Valor(QStringLiteral("idPais")) : QVariant();
    qProvincias.SetParametro(QStringLiteral("idPais"), pais.isNull() ? QVariant(-1) : pais);
    qProvincias.Abrir(ConexionDatos());
}

// Same scheme one level down. Clearing the province makes this run with -1, so the localities of
// the former province are no longer offered.
void TFConsorcioABM::abrirLocalidades()
{
    if (!m_abierto)
        return;
    const QVariant provincia =
        qConsorcio.FilaActual() >= 0 ? qConsorcio.Valor(QStringLiteral("idProvincia")) : QVariant();
    qLocalidades.SetParametro(QStringLiteral("idProvincia"), provincia.isNull() ? QVariant(-1) : provincia);
    qLocalidades.Abrir(ConexionDatos());
}

// Prepares the dialog for a mode and must run before it is shown. If something fails while the
// data opens, the error is shown and m_abierto goes back to false; the dialog is still laid out,
// but it cannot save.
void TFConsorcioABM::Inicializar(const QString &modo, int idConsorcio)
{
    // The mode is accepted in either case and with spaces around it, so " d " is "D". Anything
    // other than "A" or "D", an empty text included, becomes "M".
    m_modo = modo.trimmed().toUpper();
    if (m_modo != QLatin1String("A") && m_modo != QLatin1String("D"))
        m_modo = QStringLiteral("M");
    // When adding, the id received is ignored and -1 takes its place. The same queries are then
    // opened with that id, which gives the datasets their columns before the new row is added.
    m_idConsorcio = m_modo == QLatin1String("A") ? -1 : idConsorcio;
    m_abierto = false;
    try {
        Conexion &c = ConexionDatos();
        qPaises.Abrir(c);
        qCondIva.Abrir(c);
        qConsorcio.SetParametro(QStringLiteral("idConsorcio"), m_idConsorcio);
        AsignarIdEmpresa(qConsorcio);
        qConsorcio.Abrir(c);
        qUnidades.SetParametro(QStringLiteral("idConsorcio"), m_idConsorcio);
        AsignarIdEmpresa(qUnidades);
        qUnidades.Abrir(c);
        // Set before the defaults are written: abrirProvincias and abrirLocalidades return at once
        // while it is false, and they must react to the country and province assigned just below.
        m_abierto = true;
        if (m_modo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Carga de un nuevo Consorcio"));
            qConsorcio.Agregar();
            const auto empresa = EmpresaActual;
            // A location the company does not have, with an id of zero or less, is left null
            // instead of storing the number. ValidarDatos then asks for it, whereas a stored -1
            // would pass its null check.
            auto lugar = [](int id) { return id > 0 ? QVariant(id) : QVariant(); };
            qConsorcio.SetValor(QStringLiteral("idPais"), lugar(empresa ? empresa->idPais : -1));
            qConsorcio.SetValor(QStringLiteral("idProvincia"), lugar(empresa ? empresa->idProvincia : -1));
            qConsorcio.SetValor(QStringLiteral("idLocalidad"), lugar(empresa ? empresa->idLocalidad : -1));
            // Starting terms of a new consortium: 3 % from day 10 and, with the second due date
            // switched off, 5 % from day 15. Those last two are filled in anyway, so that ticking
            // the box is enough to pass ValidarDatos.
            qConsorcio.SetValor(QStringLiteral("interesVto"), QVariant::fromValue(Importe::DesdeEntero(3)));
            qConsorcio.SetValor(QStringLiteral("primerVto"), 10);
            qConsorcio.SetValor(QStringLiteral("aplicaVto2"), 0);
            qConsorcio.SetValor(QStringLiteral("interesVto2"), QVariant::fromValue(Importe::DesdeEntero(5)));
            qConsorcio.SetValor(QStringLiteral("segundoVto"), 15);
            qConsorcio.SetValor(QStringLiteral("calcularInteresPorDia"), 0);
            qConsorcio.SetValor(QStringLiteral("decimalesCoef"), 2);
            qConsorcio.SetValor(QStringLiteral("imprimirRazonSocial"), 0);
            qConsorcio.SetValor(QStringLiteral("dadoDeBaja"), 0);
            qConsorcio.SetValor(QStringLiteral("IdCondIva"), QStringLiteral("RI"));
            SEDecimales->setValue(2);
            LCodInterno->setText(QStringLiteral("(nuevo)"));
        } else {
            Panel3->setText(m_modo == QLatin1String("M") ? QStringLiteral("Modificación del Consorcio")
                                                          : QStringLiteral("Detalle del Consorcio"));
            // A consortium that is not found is raised as an error to end up in the catch below,
            // the same way out as a failed query: message shown and saving disabled.
            if (qConsorcio.Vacio())
                throw ErrorVardelia(QStringLiteral("No se encontró el consorcio indicado."));
            SEDecimales->setValue(LeerEntero(qConsorcio, QStringLiteral("decimalesCoef"), 2));
            LCodInterno->setText(QString::number(m_idConsorcio));
        }
        // Called even if the handlers have already run, because in "M" and "D" no value has been
        // set and nothing else would open these lists. They come before Cargar so that the combos
        // have their rows when the keys of the consortium are loaded into them.
        abrirProvincias();
        abrirLocalidades();
        m_enlace->Cargar();
    } catch (const std::exception &e) {
        m_abierto = false;
        MostrarErrorInesperado(QStringLiteral("abrir los datos del consorcio"), e);
    }
    TSNumeracion->setEnabled(ParametrosEmpresa.nroReciboPorConsorcio);
    PCOpciones->setTabVisible(PCOpciones->indexOf(TSNumeracion), ParametrosEmpresa.nroReciboPorConsorcio);
    // From here on the code runs after a failure too. aplicarModo reads m_abierto, so it is what
    // disables the accept button when the data did not open.
    aplicarModo();
    actualizarRotulos();
    actualizarMascara();
    actualizarTotal();
    mostrarLogo();
}

// Locks the list of units without locking the units themselves: adding, deleting, generating and
// importing are disabled, while modifying an existing unit remains possible.
void TFConsorcioABM::PermitirEditarUnidades(bool permitir)
{
    m_editarUnidades = permitir;
    actualizarAcciones();
}

// Applies the mode and the user's rights to the controls. It needs m_mode, held in m_modo, and
// m_abierto already settled, and it ends in actualizarAcciones, which decides the unit actions row
// by row.
void TFConsorcioABM::aplicarModo()
{
    const bool detalle = m_modo == QLatin1String("D");
    MostrarSoloLectura(detalle);
    AVerGastos->setVisible(detalle);
    AMovimientosExtras->setVisible(detalle);
    AModificar->setVisible(detalle);
    AModificar->setEnabled(detalle && m_abierto && Derechos::PuedeModificar(ModulosSistema.Consorcios));
    // The loop casts each widget to QLineEdit without a check, so only line edits may join this
    // list. Read only is used here instead of disabled, which still lets the user select and copy
    // the text.
    for (QWidget *w : std::initializer_list<QWidget *>{DBENombre, DBEDireccion, DBETelefonos, DBECuit, DBEIngBrutos,
                                                        DBEInicio})
        static_cast<QLineEdit *>(w)->setReadOnly(detalle);
    // Disabling a container disables what it holds, so PCOpciones locks its pages in one go and
    // new controls on them need no entry here.
    for (QWidget *w : std::initializer_list<QWidget *>{DBLPais, DBLProvincia, DBLLocalidad, DBLCondIva, PCOpciones,
                                                        CBRazonSocial, CBDadoDeBaja})
        w->setEnabled(!detalle);
    MNotas->setReadOnly(detalle);
    for (QWidget *w : std::initializer_list<QWidget *>{BAgregarUnidad, BModificarUnidad, BEliminarUnidad, BGenerar,
                                                        BImportar, BCargarLogo, BQuitarLogo, BSincronizar})
        w->setVisible(!detalle);
    // Must come after the loop, which has just shown this button along with the rest: importing
    // also depends on a company parameter.
    BImportar->setVisible(!detalle && ParametrosEmpresa.permiteImportarConsorcios);
    // A new consortium requires the right to add; the other modes look at the right to modify. In
    // "D" nothing is saved whatever this says, because AAceptarExecute leaves before the save.
    AAceptar->setEnabled(m_abierto && (m_modo == QLatin1String("A")
                                           ? Derechos::PuedeAgregar(ModulosSistema.Consorcios)
                                           : Derechos::PuedeModificar(ModulosSistema.Consorcios)));
    actualizarAcciones();
}

// Recomputes the state of the unit actions from the mode, the permission to edit the list and the
// current row. It runs on each change of rows or of current row, so it has to stay cheap and must
// not alter the dataset.
void TFConsorcioABM::actualizarAcciones()
{
    const bool editable = m_abierto && m_modo != QLatin1String("D");
    const bool hay = qUnidades.Abierto() && !qUnidades.Vacio() && qUnidades.FilaActual() >= 0;
    AAgregarUnidad->setEnabled(editable && m_editarUnidades);
    AEliminarUnidad->setEnabled(editable && m_editarUnidades && hay);
    AGenerarUnidades->setEnabled(editable && m_editarUnidades);
    AImportarUnidades->setEnabled(editable && m_editarUnidades && ParametrosEmpresa.permiteImportarConsorcios);
    AModificarUnidad->setEnabled(editable && hay);
    // A unit added in this session has no id until the consortium is saved, so it cannot have
    // movements to show. This action does not depend on the mode and is also available in "D".
    ADetalleMovimientos->setEnabled(hay && !qUnidades.EsNulo(QStringLiteral("idUnidadFuncional"))
                                    && LeerEntero(qUnidades, QStringLiteral("idUnidadFuncional"), 0) > 0);
}

// Only the wording changes between monthly and daily; the rates typed are not converted. With the
// second due date off its controls are hidden but keep their values, and ValidarDatos does not
// look at them.
void TFConsorcioABM::actualizarRotulos()
{
    const bool porDia = CBInteresPorDia->isChecked();
    LInteres->setText(porDia ? QStringLiteral("Interés diario:") : QStringLiteral("Interés mensual:"));
    LInteres2->setText(porDia ? QStringLiteral("Interés diario 2do vto:") : QStringLiteral("Interés mensual 2do vto:"));
    const bool vto2 = CBAplicaVto2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{LInteres2, FEInteres2, LPorc2, LDia2, SESegundoVto})
        w->setVisible(vto2);
}

// Affects how the coefficients are shown, not the values in the rows. The total is written again
// because it uses the same number of decimals.
void TFConsorcioABM::actualizarMascara()
{
    DBGUnidades->Modelo()->SetFormato(QStringLiteral("coeficiente"), FormatoColumna::Importe, SEDecimales->value());
    actualizarTotal();
}

// Adds up the rows by index, so the current row of the grid does not move while the total is
// computed. With the dataset closed the result is zero, which lets the labels be refreshed even
// when opening failed.
Importe TFConsorcioABM::TotalCoeficientes()
{
    if (!qUnidades.Abierto())
        return {};
    Importe total;
    for (int i = 0; i < qUnidades.CantidadFilas(); ++i)
        total += LeerImporte(qUnidades.Valor(i, QStringLiteral("coeficiente")));
    return total;
}

void TFConsorcioABM::actualizarTotal()
{
    // With the decimals the coefficients show.
    LTotalCoef->setText(FormatearImporte(TotalCoeficientes(), SEDecimales->value()));
}

// ------------------------------------------------------------------- units

void TFConsorcioABM::agregarUnidad(const UnidadImportada &u, bool importada)
{
    // Shared by the generator and the import, which differ in the last argument. Each call adds
    // and posts one complete row; the callers are expected to have emptied the list beforehand and
    // to have the controls disabled around the loop.
    qUnidades.Agregar();
    // The units of a new consortium have no parent id yet, so it stays null here and the save
    // supplies it.
    qUnidades.SetValor(QStringLiteral("idConsorcio"), m_idConsorcio > 0 ? QVariant(m_idConsorcio) : QVariant());
    qUnidades.SetValor(QStringLiteral("numero"), u.numero);
    qUnidades.SetValor(QStringLiteral("ubicacion"), u.ubicacion);
    qUnidades.SetValor(QStringLiteral("coeficiente"), QVariant::fromValue(u.coeficiente));
    // An absent external code is stored as null and not as an empty text, so that "no code" has a
    // single form. The owner's code below follows the same rule.
    qUnidades.SetValor(QStringLiteral("codExterno"), u.codExterno.isEmpty() ? QVariant() : QVariant(u.codExterno));
    qUnidades.SetValor(QStringLiteral("idPropietario"), QVariant());
    // Marks a row whose owner is known by name or external code only. ValidarDatos accepts such a
    // row without idPropietario, whereas a generated one, marked 0, must be given an owner before
    // saving.
    qUnidades.SetValor(QStringLiteral("importada"), importada ? 1 : 0);
    qUnidades.SetValor(QStringLiteral("codExternoPropietario"),
                       u.codExternoPropietario.isEmpty() ? QVariant() : QVariant(u.codExternoPropietario));
    qUnidades.SetValor(QStringLiteral("Propietario"),
                       importada ? u.nombrePropietario : QStringLiteral("Seleccione un propietario"));
    CompletarAuditoria(qUnidades, QLatin1Char('A'));
    qUnidades.Publicar();
}

// Deletes the first row over and over until none is left, instead of walking an index that would
// shift with each deletion. The pair of calls around the loop must stay balanced, or the grid
// would remain disconnected from its data.
void TFConsorcioABM::vaciarUnidades()
{
    qUnidades.DeshabilitarControles();
    while (!qUnidades.Vacio()) {
        qUnidades.Primero();
        qUnidades.Borrar();
    }
    qUnidades.HabilitarControles();
}

// The dialog only gathers values, and the row is added after it has been accepted, so cancelling
// leaves nothing to undo.
void TFConsorcioABM::AAgregarUnidadExecute()
{
    if (!AAgregarUnidad->isEnabled())
        return;
    TFUnidadFuncionalABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(QStringLiteral("A"), &qUnidades, SEDecimales->value());
    // Proposes the number of rows plus one: with 4 units, the new one is offered as 5. It counts
    // rows and does not look for the highest number, so after deletions the proposal may already
    // be taken; ValidarDatos refuses repeated numbers at saving time.
    dialogo.SetNumero(qUnidades.CantidadFilas() + 1);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    qUnidades.Agregar();
    qUnidades.SetValor(QStringLiteral("idConsorcio"), m_idConsorcio > 0 ? QVariant(m_idConsorcio) : QVariant());
    qUnidades.SetValor(QStringLiteral("numero"), dialogo.Orden());
    qUnidades.SetValor(QStringLiteral("ubicacion"), dialogo.Ubicacion());
    qUnidades.SetValor(QStringLiteral("coeficiente"), QVariant::fromValue(dialogo.Coeficiente()));
    qUnidades.SetValor(QStringLiteral("idPropietario"), dialogo.IdPropietario());
    qUnidades.SetValor(QStringLiteral("Propietario"), dialogo.NombrePropietario());
    qUnidades.SetValor(QStringLiteral("importada"), 0);
    CompletarAuditoria(qUnidades, QLatin1Char('A'));
    qUnidades.Publicar();
    actualizarTotal();
}

void TFConsorcioABM::AModificarUnidadExecute()
{
    if (!AModificarUnidad->isEnabled() || qUnidades.FilaActual() < 0)
        return;
    TFUnidadFuncionalABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(QStringLiteral("M"), &qUnidades, SEDecimales->value());
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The row enters edit state only now, with the dialog accepted, so a cancelled dialog does not
    // leave a half-open edit.
    qUnidades.Editar();
    qUnidades.SetValor(QStringLiteral("numero"), dialogo.Orden());
    qUnidades.SetValor(QStringLiteral("ubicacion"), dialogo.Ubicacion());
    qUnidades.SetValor(QStringLiteral("coeficiente"), QVariant::fromValue(dialogo.Coeficiente()));
    qUnidades.SetValor(QStringLiteral("idPropietario"), dialogo.IdPropietario());
    qUnidades.SetValor(QStringLiteral("Propietario"), dialogo.NombrePropietario());
    // Once edited by hand, an imported unit loses its exemption: from here on ValidarDatos
    // requires an owner for it as for any other.
    qUnidades.SetValor(QStringLiteral("importada"), 0);
    // A row that was added in this session and is not yet saved is still an addition for the audit
    // fields, even when edited several times. Only a row that came from the database is recorded
    // as modified.
    CompletarAuditoria(qUnidades, qUnidades.EstadoDeFila(qUnidades.FilaActual()) == EstadoFila::Insertada
                                      ? QLatin1Char('A')
                                      : QLatin1Char('M'));
    qUnidades.Publicar();
    actualizarTotal();
}

void TFConsorcioABM::AEliminarUnidadExecute()
{
    if (!AEliminarUnidad->isEnabled() || qUnidades.FilaActual() < 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR la unidad funcional ?")) != ServicioMensajes::Si)
        return;
    qUnidades.Borrar();
    actualizarTotal();
}

void TFConsorcioABM::AGenerarUnidadesExecute()
{
    if (!AGenerarUnidades->isEnabled())
        return;
    PGenerador->show();
    SECantidad->setFocus();
}

void TFConsorcioABM::GenerarUnidades(int cantidad)
{
    // The check is repeated here because this method receives the quantity directly from the
    // button of the strip, which can still be visible after the action has been disabled.
    if (!AGenerarUnidades->isEnabled() || cantidad <= 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("Al generar las unidades funcionales se eliminarán todas las existentes "
                                           "¿ Confirma la operación  ?"))
        != ServicioMensajes::Si)
        return;
    vaciarUnidades();
    qUnidades.DeshabilitarControles();
    // The leading :: selects the free function that builds the list of units. Without it the name
    // would resolve to this very method, which takes the same argument and returns nothing.
    for (const UnidadImportada &u : ::GenerarUnidades(cantidad))
        agregarUnidad(u, false);
    qUnidades.HabilitarControles();
    qUnidades.Primero();
    PGenerador->hide();
    actualizarTotal();
}

void TFConsorcioABM::AImportarUnidadesExecute()
{
    if (!AImportarUnidades->isEnabled())
        return;
    // Asked first; the units change only once a sheet was read whole.
    if (MensajeConfirmacion(QStringLiteral("Al cargar las unidades desde un Excel se borrarán todos los datos generados "
                                           "¿ desea continuar ?"))
        != ServicioMensajes::Si)
        return;
    const QString archivo = ElegirArchivoParaAbrir(QStringLiteral("Importar unidades funcionales"),
                                                   FiltroArchivosPlanilla(), {}, this);
    if (!archivo.isEmpty())
        ImportarUnidades(archivo);
}

// Works in stages: reads the sheet whole into memory, reports its errors, asks about the total,
// and only then replaces the units. A return at any earlier stage leaves the existing units as
// they were, and that order is what the error report promises the user.
void TFConsorcioABM::ImportarUnidades(const QString &archivo)
{
    ImportacionUnidades importacion;
    try {
        // Lives only inside the try block, so it has already been destroyed when the catch opens
        // its error window.
        CursorEspera espera;
        importacion = ImportarUnidadesDePlanilla(ConexionDatos(), ContextoDeTrabajo::Actual(), LeerPlanilla(archivo));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer la planilla"), e);
        return;
    }
    if (!importacion.errores.isEmpty()) {
        MostrarReporte(QStringList{QStringLiteral("No se importó ninguna unidad: la planilla tiene los siguientes "
                                                  "errores. Corríjala y vuelva a importarla (las unidades del "
                                                  "consorcio no cambiaron).")}
                       + importacion.errores);
        return;
    }
    // Coefficients that do not make 100 % leave part of every expense
    // unsettled: the user sees the total and decides.
    const Importe cien = Importe::DesdeEntero(100);
    // With four units of 24.5 the total is 98, so the question appears and says that 98 % of the
    // expenses will be distributed; a total of exactly 100 goes straight on. The single arg call
    // fills both places of the text, since arg replaces each occurrence of the same marker.
    if (importacion.totalCoeficientes != cien
        && MensajeConfirmacion(QStringLiteral("Los coeficientes de las unidades de la planilla suman %1 % y no 100 %: "
                                              "cada liquidación les repartirá el %1 % de los gastos.\n"
                                              "¿ Desea importar las unidades de todos modos ?")
                                   .arg(FormatearImporte(importacion.totalCoeficientes, SEDecimales->value())))
               != ServicioMensajes::Si)
        return;
    vaciarUnidades();
    qUnidades.DeshabilitarControles();
    for (const UnidadImportada &u : importacion.unidades)
        agregarUnidad(u, true);
    qUnidades.HabilitarControles();
    qUnidades.Primero();
    actualizarTotal();
}

void TFConsorcioABM::ADetalleMovimientosExecute()
{
    if (!ADetalleMovimientos->isEnabled())
        return;
    const int id = LeerEntero(qUnidades, QStringLiteral("idUnidadFuncional"), 0);
    TFMovimientosUFABM ventana(this);
    ventana.SetConexion(m_conexion);
    // The window is opened only if it reports that it could initialise itself for that unit.
    if (ventana.Inicializar(id, false))
        Modal::Ejecutar(ventana);
}

void TFConsorcioABM::AVerGastosExecute()
{
    // A consortium being added still has -1 here, so there are no expenses to look up.
    if (m_idConsorcio <= 0)
        return;
    TFEgresosConsorciosABM ventana(this);
    ventana.SetConexion(m_conexion);
    ventana.Inicializar(QStringLiteral("D"), m_idConsorcio, true);
    Modal::Ejecutar(ventana);
}

// Does not switch this dialog to "M": it closes it with a result of its own, different from
// accepting or cancelling, and leaves it to the caller to act on it.
void TFConsorcioABM::AModificarExecute()
{
    if (m_modo == QLatin1String("D") && AModificar->isEnabled())
        done(ResultadoModal::Reintentar);
}

// -------------------------------------------------------------------- logo

void TFConsorcioABM::mostrarLogo()
{
    // Shows the local copy if this computer has it and otherwise tries the uploaded one. The label
    // and the button are reset first, so each early return leaves no image and nothing to remove.
    // An empty rutaLogo ends the search before rutaLogoWeb is read.
    ILogo->clear();
    BQuitarLogo->setEnabled(false);
    if (!m_abierto || qConsorcio.FilaActual() < 0)
        return;
    const QString guardado = LeerTexto(qConsorcio, QStringLiteral("rutaLogo")).trimmed();
    if (guardado.isEmpty())
        return;
    QPixmap imagen;
    const QString archivo = RutaArchivoLogo(guardado);
    if (!archivo.isEmpty() && QFileInfo(archivo).isFile()) {
        imagen.load(archivo);
        // Tied to the local file: a logo that could only be fetched from the web is displayed, but
        // this button stays disabled for it.
        BQuitarLogo->setEnabled(true);
    } else if (m_modo != QLatin1String("A")) {
        // The download happens in this same thread, so the window waits for it. Anything but an
        // answer of 200 leaves the image empty and the label blank, with no message.
        const QString web = LeerTexto(qConsorcio, QStringLiteral("rutaLogoWeb")).trimmed();
        QByteArray datos;
        if (!web.isEmpty() && DescargarImagen(web, datos) == 200)
            imagen.loadFromData(datos);
    }
    // Fits the image inside the 160 by 100 minimum size without distorting it: a 400 by 400 logo
    // is shown as 100 by 100. The minimum size is used because it is fixed, while the real size
    // depends on the layout.
    if (!imagen.isNull())
        ILogo->setPixmap(imagen.scaled(ILogo->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFConsorcioABM::ACargarLogoExecute()
{
    if (m_modo == QLatin1String("D") || !m_abierto)
        return;
    const QString archivo = ElegirArchivoParaAbrir(QStringLiteral("Logo del consorcio"),
                                                   QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)"), {}, this);
    if (archivo.isEmpty())
        return;
    // If the copy throws, SetValor is not reached and the row keeps its former logo. If it
    // succeeds, the file is already on disk, but the row that names it is still to be saved.
    try {
        qConsorcio.SetValor(QStringLiteral("rutaLogo"), CopiarLogoConsorcio(archivo));
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    mostrarLogo();
}

void TFConsorcioABM::AQuitarLogoExecute()
{
    if (m_modo == QLatin1String("D") || !m_abierto)
        return;
    // Only the reference is cleared. The file stays in the data folder and rutaLogoWeb is left
    // alone, so cancelling the dialog gives back the saved logo.
    qConsorcio.SetValor(QStringLiteral("rutaLogo"), QVariant());
    mostrarLogo();
}

// Uploads the local logo in a worker thread so that the window keeps responding. What needs the
// database or the row is read first, in this thread, and the worker receives copies. A non-null
// m_hilo means that an upload is in progress and prevents a second one.
void TFConsorcioABM::ASincronizarExecute()
{
    if (m_modo == QLatin1String("D") || !m_abierto || m_hilo)
        return;
    const QString archivo = RutaArchivoLogo(LeerTexto(qConsorcio, QStringLiteral("rutaLogo")));
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
        MensajeInformacion(QStringLiteral("La imagen a sincronizar no existe en esta computadora."));
        return;
    }
    const QString consejo = QStringLiteral("Asegurese que el Firewall de Windows no esté bloqueando a Vardelia.");
    CuentaFtp cuenta;
    try {
        cuenta = CuentaFtpAgencia(ConexionDatos(), ContextoDeTrabajo::Actual());
    } catch (const std::exception &e) {
        MostrarReporte(LineasErrorInesperado(QStringLiteral("conectar con el servidor"), TextoDeError(e), {consejo}));
        return;
    }
    BSincronizar->setEnabled(false);
    PBSincronizar->setValue(0);
    PBSincronizar->show();
    const QString nombre = QFileInfo(archivo).fileName();
    // The company folder, the logo folder and the file name must match the ones used to build
    // rutaLogoWeb when the upload ends; changing one without the other would make the stored
    // address point elsewhere.
    const QString remoto =
        QStringLiteral("/public_html/Vardelia/ImagenesEmpresas/%1/LogoConsorcio/%2").arg(EmpresaDeTrabajo()).arg(nombre);
    OpcionesFtp op;
    // A guarded pointer, which becomes null if the bar is destroyed. The queued function tests it
    // again when it runs, because time passes between posting it and running it.
    QPointer<QProgressBar> barra = PBSincronizar;
    op.progreso = [barra](qint64 enviados, qint64 total) {
        // An unknown or empty size would mean dividing by zero, so the bar simply stays where it
        // is.
        if (total <= 0)
            return;
        // Adding half the total before dividing rounds to the nearest integer: 2 of 3 bytes gives
        // (200 + 1) / 3 = 67 instead of 66. The product is computed in 64 bits, so large files do
        // not overflow it.
        const int porcentaje = int((enviados * 100 + total / 2) / total);
        // The upload reports from the worker thread, and widgets may only be touched from the
        // interface thread. The queued call carries the percentage across.
        QMetaObject::invokeMethod(barra, [barra, porcentaje] {
            if (barra)
                barra->setValue(porcentaje);
        }, Qt::QueuedConnection);
    };
    // Shared by the worker, which writes it, and the finished handler, which reads it. No lock is
    // needed because the handler runs after the worker's function has returned, and the shared
    // pointer keeps the result alive until both have let go of it.
    auto resultado = std::make_shared<ResultadoFtp>();
    m_hilo = QThread::create([cuenta, archivo, remoto, op, resultado] {
        *resultado = SubirArchivoFtp(cuenta, archivo, remoto, op);
    });
    // Having this dialog as context makes the handler run in its thread, where widgets and
    // datasets can be used, and drops the connection if the dialog is destroyed first.
    connect(m_hilo, &QThread::finished, this, [this, resultado, nombre, consejo] {
        m_hilo->deleteLater();
        // Frees the way for another upload and tells the destructor that there is nothing left to
        // wait for.
        m_hilo = nullptr;
        PBSincronizar->hide();
        BSincronizar->setEnabled(true);
        if (resultado->subido) {
            // Other computers fetch the logo from here only once it is there.
            qConsorcio.SetValor(QStringLiteral("rutaLogoWeb"),
                                UrlImagenesEmpresas() + QString::number(EmpresaDeTrabajo())
                                    + QStringLiteral("/LogoConsorcio/") + nombre);
            MensajeInformacion(QStringLiteral("¡El logo ha sido sincronizado correctamente!"));
        } else if (!resultado->cancelado) {
            MostrarReporte(LineasErrorInesperado(resultado->fallaConexion ? QStringLiteral("conectar con el servidor")
                                                                          : QStringLiteral("sincronizar el logo"),
                                                 resultado->TextoCompleto(), {consejo}));
        }
    });
    // Started only after finished is connected; a very short upload could otherwise end before
    // anyone was listening, and the button would stay disabled.
    m_hilo->start();
}

// -------------------------------------------------------------------- save

QStringList TFConsorcioABM::ValidarDatos()
{
    // Collects all the problems so the user can correct them in one pass; an empty list means the
    // data can be saved. It reads the datasets and not the controls, so the pending edits must
    // have been confirmed before calling it.
    QStringList r;
    if (!m_abierto || qConsorcio.FilaActual() < 0)
        return {QStringLiteral("- No se pudieron leer los datos del consorcio.")};
    if (LeerTexto(qConsorcio, QStringLiteral("nombre")).trimmed().isEmpty())
        r << QStringLiteral("- Por favor indique el nombre del consorcio.");
    if (LeerTexto(qConsorcio, QStringLiteral("direccion")).trimmed().isEmpty())
        r << QStringLiteral("- Por favor indique la dirección del consorcio.");
    // One message covers the three fields, so the loop stops at the first null one to avoid
    // repeating it.
    for (const char *campo : {"idPais", "idProvincia", "idLocalidad"})
        if (qConsorcio.EsNulo(QLatin1String(campo))) {
            r << QStringLiteral("- Por favor indique el país, la provincia y la localidad del consorcio.");
            break;
        }
    if (LeerImporte(qConsorcio, QStringLiteral("interesVto")) <= Importe())
        r << QStringLiteral("- Por favor indique el interés mensual del primer vencimiento.");
    if (LeerEntero(qConsorcio, QStringLiteral("primerVto"), 0) <= 0)
        r << QStringLiteral("- Por favor indique el día del primer vencimiento.");
    if (LeerBooleano(qConsorcio, QStringLiteral("aplicaVto2"), false)) {
        if (LeerImporte(qConsorcio, QStringLiteral("interesVto2")) <= Importe())
            r << QStringLiteral("- Por favor indique el interés mensual del segundo vencimiento.");
        if (LeerEntero(qConsorcio, QStringLiteral("segundoVto"), 0) <= 0)
            r << QStringLiteral("- Por favor indique el día del segundo vencimiento.");
    }
    // Order numbers already seen. With units numbered 1, 2 and 2, only the third row is reported,
    // as it is the one that finds its number taken.
    QSet<int> numeros;
    for (int i = 0; i < qUnidades.CantidadFilas(); ++i) {
        const QString ubicacion = LeerTexto(qUnidades.Valor(i, QStringLiteral("ubicacion")));
        const bool importada = LeerEntero(qUnidades.Valor(i, QStringLiteral("importada")), 0) == 1;
        if (qUnidades.Valor(i, QStringLiteral("idPropietario")).isNull() && !importada)
            r << QStringLiteral("- Por favor indique el propietario de la unidad: ") + ubicacion;
        const int numero = LeerEntero(qUnidades.Valor(i, QStringLiteral("numero")), 0);
        if (numeros.contains(numero))
            r << QStringLiteral("- El número de orden %1 se repite (unidad: %2).").arg(numero).arg(ubicacion);
        numeros.insert(numero);
    }
    return r;
}

// Saves and closes, in a fixed order: confirm the edits, validate, save. Any step that fails
// returns with the dialog still open and the entered data in place, so the user can correct it and
// try again.
void TFConsorcioABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (m_modo == QLatin1String("D") || !m_abierto)
        return;
    // Passes to the row what is still being typed in a control. If validation came first, it would
    // judge the previous value of that field.
    if (!m_enlace->ConfirmarTodo())
        return;
    // Shows the messages, if there are any, and in that case the save is not attempted.
    if (MostrarValidacion(ValidarDatos()))
        return;
    // The consortium's and its units' rows, as the save trims them; the save
    // fills in the keys and the coefficients' decimals.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("el consorcio no se guardó"),
             .yaRegistrado = QStringLiteral("El consorcio ya había quedado guardado"),
             .registroGuardado = m_modo != QLatin1String("A")},
            [this](const FilasAGrabar &consorcio, const FilasAGrabar &unidades, int idConsorcio, int decimales,
                   GrabacionUnica &g) {
                // Keeps the id the save returns, which for a new consortium replaces the -1. The
                // id that is sent comes from the mode, not from this member, so an addition is
                // sent as -1 on each attempt. The key in m_grabacion outlives a failed attempt
                // because it belongs to the dialog.
                m_idConsorcio = GuardarConsorcio(ConexionDatos(), ContextoDeTrabajo::Actual(), consorcio.dataset,
                                                 unidades.dataset, idConsorcio, decimales, g);
            },
            FilasAGrabar{qConsorcio, {QStringLiteral("idConsorcio"), QStringLiteral("decimalesCoef")}, true},
            FilasAGrabar{qUnidades, {QStringLiteral("idUnidadFuncional"), QStringLiteral("idConsorcio")}, true},
            m_modo == QLatin1String("A") ? -1 : m_idConsorcio, SEDecimales->value()))
        return;
    accept();
}
