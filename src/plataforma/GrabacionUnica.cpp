#include "plataforma/GrabacionUnica.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <QUuid>

void GrabacionUnica::Preparar(const QString &contenido)
{
    if (m_clave.isEmpty() || contenido != m_contenido) {
        m_clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_contenido = contenido;
        m_incierta = false;
    }
    m_yaHecha = false;
    m_idPrevio = 0;
}

void GrabacionUnica::Olvidar()
{
    m_clave.clear();
    m_contenido.clear();
    m_incierta = false;
}

void GrabacionUnica::NotarFallo(const std::exception &error)
{
    const auto *perdida = dynamic_cast<const ErrorConexionPerdida *>(&error);
    if (perdida && perdida->AlConfirmar() && !m_clave.isEmpty())
        m_incierta = true;
}

QString GrabacionUnica::TextoSinClave()
{
    return QStringLiteral("No se grabó nada: la operación no trae la clave de grabación única que su ventana prepara "
                          "antes de grabar.");
}

namespace {
void exigirClave(const GrabacionUnica &g)
{
    if (!g.Preparada())
        throw ErrorVardelia(GrabacionUnica::TextoSinClave());
}
}

QString GrabacionUnica::Texto(const QString &yaRegistrado)
{
    return yaRegistrado
           + QStringLiteral(" cuando se perdió la conexión con el servidor: no se volvió a grabar.");
}

bool GrabacionUnica::Previa(Conexion &c, int idEmpresa, GrabacionUnica &g)
{
    exigirClave(g);
    c.ExigirTransaccion(QStringLiteral("comprobar si la operación ya se había grabado"));
    g.m_yaHecha = false;
    g.m_idPrevio = 0;
    const QVariant id = c.Escalar(QStringLiteral("SELECT idRegistro FROM GrabacionesHechas WHERE clave = :clave"
                                                 " AND idEmpresa = :idEmpresa"),
                                  {{QStringLiteral("clave"), g.m_clave}, {QStringLiteral("idEmpresa"), idEmpresa}});
    if (id.isNull())
        return false;
    g.m_yaHecha = true;
    g.m_idPrevio = id.toLongLong();
    return true;
}

void GrabacionUnica::Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id)
{
    exigirClave(g);
    c.ExigirTransaccion(QStringLiteral("anotar la operación grabada"));
    c.Modificar(QStringLiteral("INSERT INTO GrabacionesHechas (clave, idEmpresa, tipo, idRegistro, fecha)"
                               " VALUES (:clave, :idEmpresa, :tipo, :id, :fecha)"),
                {{QStringLiteral("clave"), g.m_clave},
                 {QStringLiteral("idEmpresa"), idEmpresa},
                 {QStringLiteral("tipo"), tipo.left(40)},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("fecha"), Reloj::Ahora()}});
}
