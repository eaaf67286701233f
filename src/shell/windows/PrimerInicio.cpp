#include "shell/windows/PrimerInicio.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/DMLogin.h"
#include "shell/windows/Splash.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Settings a new agency takes from the template agency. Mail and FTP
// accounts are the template's own and are not copied.
const char *const ColumnasCopiadas[] = {
    "CantCopiasReciboInq", "CantCopiasReciboProp", "MargenTopImpInq", "MargenleftImpInq",
    "porcMoraDiario", "MargenTopImpProp", "MargenleftImpProp", "CalculoComisionAlq",
    "versionInstalada", "fechaUltBackup", "rutaBackupRemoto", "opcionBackup",
    "diasRecordatorioBackup", "MesesVistaReserva", "MesesVistaVenta", "topeFacturableAlq",
    "porcComisionAlq", "porcFacturableAlq", "AlqGarantizados", "cantMesesAvisoVtoContrato",
    "BuscarSolicitudesAltaInmueble", "verCajaAlquileres", "verCajaVentas", "verCajaGeneral",
    "verCGTotales", "verCGEntSal", "verCGBalance", "verCGAllMov",
};

const int LargoMinimoClave = 6;
}

namespace PrimerInicio {

int InsertarEmpresa(Conexion &c, const DatosPrimerInicio &d)
{
    // Country, province, locality and VAT condition come from the template.
    QSqlQuery q = c.Ejecutar("select idPais, idProvincia, idLocalidad, IdCondIva, facturaIva, porcIva"
                             " from Empresa where idEmpresa = :id",
                             {{"id", PrimerInicio::EmpresaPlantilla()}});
    QVariant idPais = 1, idProvincia = 1, idLocalidad = 73, idCondIva = "RM", facturaIva = 0, porcIva = 0;
    if (q.next()) {
        idPais = q.value(0);
        idProvincia = q.value(1);
        idLocalidad = q.value(2);
        idCondIva = q.value(3).isNull() ? QVariant("RM") : q.value(3);
        facturaIva = q.value(4).isNull() ? QVariant(0) : q.value(4);
        porcIva = q.value(5).isNull() ? QVariant(0) : q.value(5);
    }
    q.finish();
    const QVariant id = c.Escalar(
        "insert into Empresa (Nombre, Direccion, CodPostal, Telefonos, FAX, CUIT, RutaLogo, idPais,"
        " idProvincia, idLocalidad, EMail, IdCondIva, facturaIva, porcIva, mostrarBienvenida)"
        " values (:nombre, '', '', '', '', '', '', :idPais, :idProvincia, :idLocalidad, :email,"
        " :idCondIva, :facturaIva, :porcIva, 1) returning idEmpresa",
        {{"nombre", d.inmobiliaria.trimmed()},
         {"idPais", idPais},
         {"idProvincia", idProvincia},
         {"idLocalidad", idLocalidad},
         {"email", d.email.trimmed()},
         {"idCondIva", idCondIva},
         {"facturaIva", facturaIva},
         {"porcIva", porcIva}});
    if (id.isNull())
        throw ErrorBaseDatos("No se pudo leer la clave de la nueva inmobiliaria.");
    return id.toInt();
}

void InsertarParametros(Conexion &c, int idEmpresa)
{
    QStringList columnas;
    for (const char *col : ColumnasCopiadas)
        columnas << QString::fromLatin1(col);
    const QString lista = columnas.join(", ");
    const int copiadas = c.Modificar("insert into Parametros (idEmpresa, " + lista + ") select :nueva, " + lista
                                         + " from Parametros where idEmpresa = :plantilla",
                                     {{"nueva", idEmpresa}, {"plantilla", PrimerInicio::EmpresaPlantilla()}});
    if (copiadas == 0)
        c.Modificar("insert into Parametros (idEmpresa) values (:nueva)", {{"nueva", idEmpresa}});
    // The receipt series start at branch 1 with no receipt used.
    c.Modificar("update Parametros set rutaInstalacion = '', rutaBackup = '',"
                " NumSucursalInq = 1, NumSucursalProp = 1, NumReciboInq = 0, NumReciboProp = 0,"
                " idFormatoImpPagoInq = 10, idFormatoImpPagoProp = 10, imprimirResumenLiquidacion = 0,"
                " idFormatoImpGenerica = 5, verADAlquileres = 1, verADVentas = 1, verADSolicitudes = 1,"
                " verADConsorcios = 1, verADAgenda = 0, verADInternet = 1, verADUtiles = 1, verADCuentas = 1,"
                " verPropImpInquilino = 1"
                " where idEmpresa = :idEmpresa",
                {{"idEmpresa", idEmpresa}});
}

// The new agency starts with the template's property types.
void CopiarTiposDeInmuebles(Conexion &c, int idEmpresa)
{
    c.Modificar("insert into TiposDeInmuebles (Nombre, Sigla, indice, diaVto, diaVtoProp, diaVtoImpresion,"
                " diaInicialCalculoMora, aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, fechaAlta,"
                " idUsuario, idEmpresa, estado)"
                " select Nombre, Sigla, 0, diaVto, diaVtoProp, diaVtoImpresion, diaInicialCalculoMora,"
                " aplicaTopeFacturableAlq, idGrupoInmuebles, idTipoWeb, :hoy, -1, :nueva, 'A'"
                " from TiposDeInmuebles where idEmpresa = :plantilla and :nueva <> :plantilla",
                {{"nueva", idEmpresa}, {"plantilla", PrimerInicio::EmpresaPlantilla()}, {"hoy", Reloj::Hoy()}});
}

bool Necesario(Conexion &c)
{
    return c.Escalar("select count(*) from Usuarios").toInt() == 0;
}

int EmpresaPlantilla()
{
    bool ok = false;
    const int id = LeerIniInstalacion("Instalacion", "EmpresaPlantilla", "1").trimmed().toInt(&ok);
    return ok ? id : 1;
}

QStringList Validar(Conexion &c, const DatosPrimerInicio &d)
{
    QStringList problemas;
    if (d.inmobiliaria.trimmed().isEmpty())
        problemas << "- Por favor indique el nombre de la inmobiliaria que usará el sistema.";
    else if (d.inmobiliaria.trimmed().size() > 50)
        problemas << "- El nombre de la inmobiliaria no puede superar los 50 caracteres.";
    if (d.nombre.trimmed().isEmpty())
        problemas << "- Por favor indique su nombre.";
    else if (d.nombre.trimmed().size() > 50)
        problemas << "- Su nombre no puede superar los 50 caracteres.";
    if (d.email.trimmed().isEmpty())
        problemas << "- Por favor indique su e-mail.";
    if (d.clave.trimmed().size() < LargoMinimoClave)
        problemas << "- Por favor indique una contraseña válida ( mínimo 6 caracteres ).";
    else if (d.clave.trimmed() != d.confirmacion.trimmed())
        problemas << "- Su nueva contraseña y la confirmación de la misma no coinciden.";
    if (problemas.isEmpty()) {
        const QString problema = ProblemaConAliasNuevo(c, d.email);
        if (!problema.isEmpty())
            problemas << problema;
    }
    return problemas;
}

QString ProblemaConAliasNuevo(Conexion &c, const QString &email)
{
    const QString alias = email.trimmed();
    if (!EsEmailValido(alias) || alias.size() > 50)
        return "- El e-mail ingresado no es válido.";
    if (!c.Escalar("select idUsuario from Usuarios where LOWER(Alias) = LOWER(:alias)", {{"alias", alias}}).isNull())
        return "- Ya se encuentra registrado el mail que ingresó.";
    return {};
}

int InsertarAdministrador(Conexion &c, int idEmpresa, const QString &nombre, const QString &email,
                          const QString &clave)
{
    const QVariant idUsuario = c.Escalar(
        "insert into Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa, fechaAlta, estado)"
        " values (:nombre, :alias, :password, :grupo, :idEmpresa, :fecha, 'A') returning idUsuario",
        {{"nombre", nombre},
         {"alias", email.trimmed()},
         {"password", HashearClave(clave.trimmed())},
         {"grupo", Derechos::GrupoAdministrador},
         {"idEmpresa", idEmpresa},
         {"fecha", Reloj::Hoy()}});
    if (idUsuario.isNull())
        throw ErrorBaseDatos("No se pudo leer la clave del nuevo usuario.");
    return idUsuario.toInt();
}

Creados Crear(Conexion &c, const DatosPrimerInicio &d)
{
    Transaccion t(c);
    // Two first starts at once on a shared server: the second waits and then
    // finds the first one's user.
    if (c.MotorActual() == Motor::PostgreSQL)
        c.Escalar("select pg_advisory_xact_lock(7310)");
    if (!Necesario(c))
        throw ErrorVardelia("La base de datos ya tiene usuarios: la primera cuenta ya fue creada.");
    const QStringList problemas = Validar(c, d);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join("\n"));
    Creados r;
    r.idEmpresa = InsertarEmpresa(c, d);
    InsertarParametros(c, r.idEmpresa);
    CopiarTiposDeInmuebles(c, r.idEmpresa);
    r.idUsuario = InsertarAdministrador(c, r.idEmpresa, d.nombre.trimmed(), d.email, d.clave);

    TDM_Login catalogo(c);
    const int idModulo = catalogo.IdModuloExe();
    if (idModulo >= 0
        && c.Escalar("select count(*) from Menu_Items where idModuloExe = :m", {{"m", idModulo}}).toInt() == 0)
        catalogo.EscribirCatalogo(CatalogoMenuPrincipal());
    t.Confirmar();
    return r;
}

int EjecutarEnConsola(Conexion &c, const std::function<QString(const QString &, bool)> &leer,
                      const std::function<void(const QString &)> &escribir)
{
    try {
        if (!Necesario(c)) {
            escribir("La base de datos ya tiene usuarios: no hace falta crear la primera cuenta.");
            return 1;
        }
        DatosPrimerInicio d;
        d.inmobiliaria = leer("Nombre de la inmobiliaria: ", false);
        d.nombre = leer("Su nombre: ", false);
        d.email = leer("E-mail (usuario para ingresar): ", false);
        d.clave = leer("Contraseña: ", true);
        d.confirmacion = leer("Confirmar contraseña: ", true);
        const QStringList problemas = Validar(c, d);
        if (!problemas.isEmpty()) {
            escribir("No se creó la cuenta:");
            for (const QString &p : problemas)
                escribir(p);
            return 1;
        }
        const Creados r = Crear(c, d);
        escribir(QString("Se creó la inmobiliaria \"%1\" y su usuario %2.").arg(d.inmobiliaria.trimmed(),
                                                                                d.email.trimmed()));
        Q_UNUSED(r)
        return 0;
    } catch (const ErrorVardelia &e) {
        escribir("No se pudo realizar la operación.\n" + e.TextoCompleto());
    } catch (const std::exception &e) {
        escribir("No se pudo realizar la operación.\n" + QString::fromUtf8(e.what()));
    }
    return 1;
}
}

// ----------------------------------------------------------------- window

namespace {
class Encabezado : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DibujarFondoVardelia(p, rect());
    }
};
}

TFPrimerInicio::TFPrimerInicio(Conexion &c, QWidget *parent) : QDialog(parent), m_con(c)
{
    setObjectName("FPrimerInicio");
    setWindowTitle("Bienvenido a Vardelia");
    setModal(true);
    setMinimumWidth(520);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 12);
    auto *encabezado = new Encabezado(this);
    encabezado->setFixedHeight(130);
    raiz->addWidget(encabezado);

    auto *intro = new QLabel("Es la primera vez que se usa esta base de datos.\n"
                             "Por favor complete los datos de su inmobiliaria y de su usuario administrador "
                             "para comenzar.",
                             this);
    intro->setWordWrap(true);
    intro->setContentsMargins(16, 8, 16, 4);
    raiz->addWidget(intro);

    auto *form = new QFormLayout;
    form->setContentsMargins(16, 4, 16, 4);
    MEInmobiliaria = new QLineEdit(this);
    MEInmobiliaria->setObjectName("MEInmobiliaria");
    MEInmobiliaria->setMaxLength(50);
    MENombre = new QLineEdit(this);
    MENombre->setObjectName("MENombre");
    MENombre->setMaxLength(50);
    MEUser = new QLineEdit(this);
    MEUser->setObjectName("MEUser");
    MEUser->setMaxLength(50);
    MEPass = new QLineEdit(this);
    MEPass->setObjectName("MEPass");
    MEPass->setEchoMode(QLineEdit::Password);
    MEPass->setToolTip("( mínimo 6 caracteres )");
    MEPass2 = new QLineEdit(this);
    MEPass2->setObjectName("MEPass2");
    MEPass2->setEchoMode(QLineEdit::Password);
    form->addRow("Inmobiliaria:", MEInmobiliaria);
    form->addRow("Su nombre:", MENombre);
    form->addRow("E-mail:", MEUser);
    form->addRow("Contraseña:", MEPass);
    form->addRow("Confirmar contraseña:", MEPass2);
    raiz->addLayout(form);

    auto *botones = new QHBoxLayout;
    botones->setContentsMargins(16, 8, 16, 0);
    botones->addStretch();
    auto *crear = new QPushButton("Crear", this);
    crear->setObjectName("TB_Aceptar");
    crear->setDefault(true);
    auto *cancelar = new QPushButton("Cancelar", this);
    cancelar->setObjectName("TB_Cancelar");
    botones->addWidget(crear);
    botones->addWidget(cancelar);
    raiz->addLayout(botones);
    connect(crear, &QPushButton::clicked, this, [this] { AAceptarExecute(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

DatosPrimerInicio TFPrimerInicio::Datos() const
{
    return {MEInmobiliaria->text(), MENombre->text(), MEUser->text(), MEPass->text(), MEPass2->text()};
}

void TFPrimerInicio::AAceptarExecute()
{
    const DatosPrimerInicio d = Datos();
    try {
        if (MostrarValidacion(PrimerInicio::Validar(m_con, d)))
            return;
        PrimerInicio::Crear(m_con, d);
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + e.TextoCompleto());
        return;
    } catch (const std::exception &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + QString::fromUtf8(e.what()));
        return;
    }
    m_alias = d.email.trimmed();
    MostrarInformacion("¡Felicitaciones! Ya puede ingresar al sistema con los datos proporcionados.");
    accept();
}
