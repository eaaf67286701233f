#include "FrameWork/functions/AccesoDatos.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Usuario.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
std::optional<Dataset::Marcador> g_marcadorGuardado;
}

// ------------------------------------------------------------ Null handling

QVariant ValorODefecto(const QVariant &valor, const QVariant &defecto)
{
    return (!valor.isValid() || valor.isNull()) ? defecto : valor;
}

bool EsNuloOVacio(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull() || valor.toString().trimmed().isEmpty();
}

QString SiNo(const QVariant &valor)
{
    return LeerBooleano(valor, false) ? QStringLiteral("Sí") : QStringLiteral("No");
}

// ------------------------------------------------------------- typed reads

static bool nulo(const QVariant &v) { return !v.isValid() || v.isNull(); }

int LeerEntero(const QVariant &valor, int defecto)
{
    if (nulo(valor))
        return defecto;
    // Never a wrapped number: a value an int cannot hold is refused.
    const auto fueraDeRango = [&valor] {
        return ErrorVardelia(QString("El valor %1 no cabe en un número entero.").arg(valor.toString()));
    };
    bool ok = false;
    const qint64 r = valor.toLongLong(&ok);
    if (ok) {
        if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
            throw fueraDeRango();
        return int(r);
    }
    const double d = valor.toDouble(&ok);
    if (!ok || std::isnan(d))
        return defecto;
    if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        throw fueraDeRango();
    return int(d);
}

qint64 LeerEnteroLargo(const QVariant &valor, qint64 defecto)
{
    if (nulo(valor))
        return defecto;
    bool ok = false;
    const qint64 r = valor.toLongLong(&ok);
    return ok ? r : defecto;
}

bool LeerBooleano(const QVariant &valor, bool defecto)
{
    if (nulo(valor))
        return defecto;
    if (valor.metaType().id() == QMetaType::QString) {
        const QString t = valor.toString().trimmed().toLower();
        if (t == "true" || t == "sí" || t == "si")
            return true;
        if (t == "false" || t == "no" || t.isEmpty())
            return false;
        return t.toLongLong() != 0;
    }
    return valor.toBool();
}

double LeerDouble(const QVariant &valor, double defecto)
{
    if (nulo(valor))
        return defecto;
    bool ok = false;
    const double r = valor.toDouble(&ok);
    return ok ? r : defecto;
}

Importe LeerImporte(const QVariant &valor, const Importe &defecto)
{
    if (nulo(valor))
        return defecto;
    return Importe::DesdeVariant(valor);
}

QString LeerTexto(const QVariant &valor, const QString &defecto)
{
    return nulo(valor) ? defecto : valor.toString();
}

QDate LeerFecha(const QVariant &valor, const QDate &defecto)
{
    if (nulo(valor))
        return defecto;
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    if (valor.metaType().id() == QMetaType::QString) {
        const QString t = valor.toString().trimmed();
        QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        return d.isValid() ? d : defecto;
    }
    const QDate d = valor.toDate();
    return d.isValid() ? d : defecto;
}

QDateTime LeerFechaHora(const QVariant &valor, const QDateTime &defecto)
{
    if (nulo(valor))
        return defecto;
    if (valor.metaType().id() == QMetaType::QString) {
        QString t = valor.toString().trimmed();
        t.replace(' ', 'T');
        QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
        return d.isValid() ? d : defecto;
    }
    const QDateTime d = valor.toDateTime();
    return d.isValid() ? d : defecto;
}

int LeerEntero(const Dataset &q, const QString &campo, int defecto) { return LeerEntero(q.Valor(campo), defecto); }
bool LeerBooleano(const Dataset &q, const QString &campo, bool defecto) { return LeerBooleano(q.Valor(campo), defecto); }
double LeerDouble(const Dataset &q, const QString &campo, double defecto) { return LeerDouble(q.Valor(campo), defecto); }
Importe LeerImporte(const Dataset &q, const QString &campo, const Importe &defecto)
{
    return LeerImporte(q.Valor(campo), defecto);
}
QString LeerTexto(const Dataset &q, const QString &campo, const QString &defecto)
{
    return LeerTexto(q.Valor(campo), defecto);
}
QDate LeerFecha(const Dataset &q, const QString &campo, const QDate &defecto)
{
    return LeerFecha(q.Valor(campo), defecto);
}

// ------------------------------------------------------ scoping and audit

namespace {
void completarAuditoria(Dataset &q, QChar modo, int idUsuario, int idEmpresa)
{
    if (q.Estado() != EstadoDataset::Editando && q.Estado() != EstadoDataset::Insertando)
        throw ErrorVardelia("El registro no está en edición.");
    for (const char *campo : {"fechaAlta", "fechaMod", "idUsuario", "idEmpresa", "estado"})
        if (q.IndiceCampo(QLatin1String(campo)) < 0)
            throw ErrorVardelia(QString("No existe el campo \"%1\".").arg(QLatin1String(campo)));
    if (modo == 'A')
        q.SetValor("fechaAlta", Reloj::Hoy());
    else
        q.SetValor("fechaMod", Reloj::Hoy());
    q.SetValor("idUsuario", idUsuario);
    q.SetValor("idEmpresa", idEmpresa);
    q.SetValor("estado", QString(modo));
}
}

void CompletarAuditoria(Dataset &q, QChar modo, int idUsuario, int idEmpresa)
{
    completarAuditoria(q, modo, idUsuario, idEmpresa);
}

void AsignarIdEmpresa(Dataset &q, const ContextoDeTrabajo &ctx)
{
    q.SetParametro("idEmpresa", ctx.idEmpresa);
}

void AsignarIdEmpresa(Parametros &p, const ContextoDeTrabajo &ctx)
{
    p.Set("idEmpresa", ctx.idEmpresa);
}

Parametros ConEmpresa(Parametros p, const ContextoDeTrabajo &ctx)
{
    AsignarIdEmpresa(p, ctx);
    return p;
}

void CompletarAuditoria(Dataset &q, QChar modo, const ContextoDeTrabajo &ctx)
{
    completarAuditoria(q, modo, ctx.usuario.idUsuario, ctx.idEmpresa);
}

void FijarValoresDeLaGrabacion(Dataset &q, const ValoresDeLaGrabacion &valores)
{
    if (valores.isEmpty())
        return;
    if (q.Estado() == EstadoDataset::Navegando)
        q.Editar();
    for (const ValorDeLaGrabacion &v : valores)
        q.SetValor(v.campo, v.valor);
    q.Publicar();
}

QString ContenidoDeDataset(const Dataset &q, const QStringList &camposDeLaGrabacion, bool recortarTextos,
                           const ValoresDeLaGrabacion &fijados)
{
    QStringList fuera = q.Sentencias().campoClave.split(QLatin1Char(','), Qt::SkipEmptyParts);
    fuera << camposDeLaGrabacion << QStringLiteral("fechaAlta") << QStringLiteral("fechaMod")
          << QStringLiteral("idUsuario") << QStringLiteral("idEmpresa") << QStringLiteral("estado");
    QHash<int, QVariant> fijadosPorCampo;
    for (const ValorDeLaGrabacion &v : fijados) {
        if (v.renovado)
            fuera << v.campo;
        else if (q.IndiceCampo(v.campo) >= 0)
            fijadosPorCampo.insert(q.IndiceCampo(v.campo), v.valor);
    }
    for (QString &f : fuera)
        f = f.trimmed();
    QList<int> campos;
    const QStringList nombres = q.Campos();
    for (int i = 0; i < nombres.size(); ++i)
        if (!fuera.contains(nombres.at(i), Qt::CaseInsensitive))
            campos << i;

    ContenidoDeGrabacion c;
    const auto agregarValor = [&](const QVariant &v) {
        if (recortarTextos && !v.isNull() && v.typeId() == QMetaType::QString)
            c.Agregar(v.toString().trimmed());
        else
            c.Agregar(v);
    };
    c.Abrir(QLatin1Char('C'), campos.size());
    for (int i : campos)
        c.AgregarTexto(nombres.at(i).toLower());
    c.Cerrar();
    const int actual = q.FilaActual();
    c.Abrir(QLatin1Char('F'), q.CantidadFilas());
    for (int f = 0; f < q.CantidadFilas(); ++f) {
        c.Abrir(QLatin1Char('['), campos.size());
        for (int i : campos)
            agregarValor(f == actual && fijadosPorCampo.contains(i) ? fijadosPorCampo.value(i) : q.ValorEn(f, i));
        c.Cerrar();
    }
    c.Cerrar();
    // The rows the save deletes, whole as they were read: which rows go is
    // part of what is saved.
    const QList<QVariantList> borradas = q.FilasABorrar();
    c.Abrir(QLatin1Char('B'), borradas.size());
    for (const QVariantList &fila : borradas) {
        c.Abrir(QLatin1Char('['), fila.size());
        for (const QVariant &v : fila)
            c.Agregar(v);
        c.Cerrar();
    }
    c.Cerrar();
    return c.Texto();
}

void AgregarAlContenido(ContenidoDeGrabacion &contenido, const Dataset &q)
{
    contenido.AgregarTexto(ContenidoDeDataset(q));
}

void AgregarAlContenido(ContenidoDeGrabacion &contenido, const FilasAGrabar &filas)
{
    contenido.AgregarTexto(ContenidoDeDataset(filas.dataset, filas.camposDeLaGrabacion, filas.recortarTextos));
}

// ------------------------------------------------------ catalogue names

QString NombreLocalidad(int idLocalidad, Conexion *c)
{
    return LeerTexto(ConexionDeTrabajo(c).Escalar("select Nombre from Localidades where idLocalidad = :idLocalidad",
                                                  {{"idLocalidad", idLocalidad}}));
}

QString NombreProvincia(int idProvincia, Conexion *c)
{
    static const char *const nombres[] = {
        "Buenos Aires", "Buenos Aires-GBA", "Capital Federal", "Catamarca",    "Chaco",
        "Chubut",       "Córdoba",          "Corrientes",      "Entre Ríos",   "Formosa",
        "Jujuy",        "La Pampa",         "La Rioja",        "Mendoza",      "Misiones",
        "Neuquén",      "Río Negro",        "Salta",           "San Juan",     "San Luis",
        "Santa Cruz",   "Santa Fe",         "Santiago del Estero", "Tierra del Fuego", "Tucumán"};
    if (idProvincia >= 1 && idProvincia <= 25)
        return QString::fromUtf8(nombres[idProvincia - 1]);
    return LeerTexto(ConexionDeTrabajo(c).Escalar("select Nombre from Provincias where idProvincia = :idProvincia",
                                                  {{"idProvincia", idProvincia}}));
}

QString DescripcionCondicionIva(const QString &idCondIva, Conexion *c)
{
    static const QHash<QString, QString> conocidas = {{"CF", "Consumidor Final"},
                                                      {"EX", "Exento"},
                                                      {"NC", "No Categorizado"},
                                                      {"RI", "IVA Responsable Inscripto"},
                                                      {"RM", "Responsable Monotributo"}};
    const auto it = conocidas.find(idCondIva);
    if (it != conocidas.end())
        return it.value();
    return LeerTexto(ConexionDeTrabajo(c).Escalar(
        "select Descripcion from CondicionesIva where idCondIva = :idCondIva", {{"idCondIva", idCondIva}}));
}

// --------------------------------------------------------------- key read-back

static void comprobarIdentificadores(const QString &campo, const QString &tabla)
{
    if (!EsIdentificadorSQL(campo) || !EsIdentificadorSQL(tabla))
        throw ErrorVardelia("Nombre de campo o tabla no válido.", campo + " / " + tabla);
}

int MaxId(Conexion &c, const QString &campo, const QString &tabla)
{
    comprobarIdentificadores(campo, tabla);
    return c.Escalar(QString("select COALESCE(max(%1),0) as MaxId from %2").arg(campo, tabla)).toInt();
}

int MaxIdUsuario(Conexion &c, const QString &campo, const QString &tabla, int idUsuario)
{
    comprobarIdentificadores(campo, tabla);
    return c.Escalar(QString("select COALESCE(max(%1),0) as MaxId from %2 where idUsuario = :idUsuario").arg(campo, tabla),
                     {{"idUsuario", idUsuario}})
        .toInt();
}

int MaxId(const QString &campo, const QString &tabla) { return MaxId(ConexionDeTrabajo(nullptr), campo, tabla); }

QChar Comilla() { return QChar('\''); }

QString EntreComillas(const QString &texto)
{
    QString t = texto;
    t.replace("'", "''");
    return Comilla() + t + Comilla();
}

// ------------------------------------------------------------ dataset position

void GuardarPosicion(Dataset &q)
{
    g_marcadorGuardado = q.Marca();
    q.DeshabilitarControles();
}

void RestaurarPosicion(Dataset &q)
{
    if (g_marcadorGuardado)
        q.IrAMarca(*g_marcadorGuardado);
    g_marcadorGuardado.reset();
    q.HabilitarControles();
}

void SumarColumna(const Dataset &q, const QString &campo, Importe &total, int decimales)
{
    total = TotalColumna(q, campo, decimales);
}

Importe TotalColumna(const Dataset &q, const QString &campo, int decimales)
{
    SumaComoSeMuestra suma(decimales);
    if (!q.Abierto())
        return suma.Total();
    // Each row read where it stands: the current row does not move and an
    // open edit stays open.
    const int indice = q.IndiceCampo(campo);
    for (int f = 0; f < q.CantidadFilas(); ++f) {
        const QVariant v = indice >= 0 ? q.ValorEn(f, indice) : q.Valor(f, campo);
        if (!nulo(v))
            suma += LeerImporte(v);
    }
    return suma.Total();
}

QString SqlComoSeMuestra(const QString &expresion, int decimales)
{
    if (decimales >= Importe::Decimales)
        return QStringLiteral("(%1)").arg(expresion);
    qint64 paso = 1;
    for (int i = std::max(decimales, 0); i < Importe::Decimales; ++i)
        paso *= 10;
    // Whole division truncates towards zero on both engines: the half step
    // is added to the magnitude and the sign put back.
    return QStringLiteral("(CASE WHEN (%1) >= 0 THEN ((%1) + %3) / %2 * %2 ELSE -((-(%1) + %3) / %2 * %2) END)")
        .arg(expresion, QString::number(paso), QString::number(paso / 2));
}
