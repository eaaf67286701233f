#include "plataforma/GrabacionUnica.h"

#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"

#include <QUuid>

void GrabacionUnica::Preparar(const QString &contenido)
{
    if (m_clave.isEmpty() || contenido != m_contenido) {
        m_clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_contenido = contenido;
    }
    m_yaHecha = false;
    m_idPrevio = 0;
}

void GrabacionUnica::Olvidar()
{
    m_clave.clear();
    m_contenido.clear();
}

QString GrabacionUnica::Texto(const QString &yaRegistrado)
{
    return yaRegistrado
           + QStringLiteral(" cuando se perdió la conexión con el servidor: no se volvió a grabar.");
}

bool GrabacionUnica::Previa(Conexion &c, int idEmpresa, GrabacionUnica *g)
{
    if (!g || g->m_clave.isEmpty())
        return false;
    c.ExigirTransaccion(QStringLiteral("comprobar si la operación ya se había grabado"));
    g->m_yaHecha = false;
    g->m_idPrevio = 0;
    const QVariant id = c.Escalar(QStringLiteral("SELECT idRegistro FROM GrabacionesHechas WHERE clave = :clave"
                                                 " AND idEmpresa = :idEmpresa"),
                                  {{QStringLiteral("clave"), g->m_clave}, {QStringLiteral("idEmpresa"), idEmpresa}});
    if (id.isNull())
        return false;
    g->m_yaHecha = true;
    g->m_idPrevio = id.toLongLong();
    return true;
}

void GrabacionUnica::Anotar(Conexion &c, int idEmpresa, GrabacionUnica *g, const QString &tipo, qint64 id)
{
    if (!g || g->m_clave.isEmpty())
        return;
    c.ExigirTransaccion(QStringLiteral("anotar la operación grabada"));
    c.Modificar(QStringLiteral("INSERT INTO GrabacionesHechas (clave, idEmpresa, tipo, idRegistro, fecha)"
                               " VALUES (:clave, :idEmpresa, :tipo, :id, :fecha)"),
                {{QStringLiteral("clave"), g->m_clave},
                 {QStringLiteral("idEmpresa"), idEmpresa},
                 {QStringLiteral("tipo"), tipo.left(40)},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("fecha"), Reloj::Ahora()}});
}
