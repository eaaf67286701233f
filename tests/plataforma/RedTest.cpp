/*
 * Exercises HttpGet and HttpPost against a local server whose answers depend only on the requested
 * path. Each test gets its own server, so the paths it records start empty and can prove how many
 * requests arrived, or that none did. The result flags are checked together because they separate
 * the ways a request can end: completed, too large, cancelled, or never connected.
 */
#include "plataforma/Red.h"
#include "plataforma/ServidorHttpPrueba.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

// Paths: /ok, /a-ok (redirect), /a-archivo (redirect to file://), /bucle (redirects
// to itself), /grande (chunk-less body of 64 KiB), /mudo (never answers).
RespuestaPrueba Responder(const QByteArray &ruta)
{
    RespuestaPrueba r;
    if (ruta == "/ok") {
        r.cuerpo = "hola";
    } else if (ruta == "/a-ok") {
        r.estado = 302;
        r.cabeceras = {{"Location", "/ok"}};
    } else if (ruta == "/a-archivo") {
        r.estado = 302;
        r.cabeceras = {{"Location", "file:///etc/hostname"}};
    } else if (ruta == "/bucle") {
        r.estado = 302;
        r.cabeceras = {{"Location", "/bucle"}};
    } else if (ruta == "/grande") {
        r.cuerpo = QByteArray(64 * 1024, 'x');
        // Without an announced length the client can't refuse the body from its headers and has to
        // count bytes as they arrive.
        r.sinLargo = true;
    } else if (ruta == "/mudo") {
        r.noResponder = true;
    } else {
        r.estado = 404;
        r.cuerpo = "no";
    }
    return r;
}

class RedTest : public ::testing::Test
{
protected:
    ServidorHttpPrueba servidor{Responder};
    QString Url(const char *ruta) const { return servidor.Base() + ruta; }
};

TEST_F(RedTest, RedireccionesSoloHaciaHttpYConLimite)
{
    const RespuestaHttp bien = HttpGet(Url("/a-ok"));
    EXPECT_TRUE(bien.completa);
    EXPECT_EQ(bien.estado, 200);
    EXPECT_EQ(bien.cuerpo, "hola");

    // Following this redirect would read a local file, so the result must be incomplete and carry
    // no content.
    const RespuestaHttp archivo = HttpGet(Url("/a-archivo"));
    EXPECT_FALSE(archivo.completa);
    EXPECT_TRUE(archivo.cuerpo.isEmpty());

    const RespuestaHttp bucle = HttpGet(Url("/bucle"));
    EXPECT_FALSE(bucle.completa);
    EXPECT_EQ(servidor.Rutas().count("/bucle"), 6); // the request and five redirects

    // With no redirects allowed, the 302 itself is a complete answer, unlike the loop above, where
    // running out of redirects leaves the request incomplete.
    OpcionesHttp sinSeguir;
    sinSeguir.redireccionesMaximas = 0;
    const RespuestaHttp quieta = HttpGet(Url("/a-ok"), sinSeguir);
    EXPECT_TRUE(quieta.completa);
    EXPECT_EQ(quieta.estado, 302);
}

TEST_F(RedTest, DireccionesQueNoSonHttpNoSePiden)
{
    // The ftp address carries the live server's port, so a client that ignored the scheme could
    // leave a path in the server's record.
    for (const QString &url : {QString("file:///etc/hostname"), QString("ftp://127.0.0.1:%1/ok").arg(servidor.Puerto()),
                               QString("gopher://127.0.0.1/"), QString("http://"), QString("")}) {
        const RespuestaHttp r = HttpGet(url);
        EXPECT_FALSE(r.completa) << url.toStdString();
        EXPECT_EQ(r.estado, 0);
    }
    EXPECT_TRUE(servidor.Rutas().isEmpty());
}

TEST_F(RedTest, CuerpoMayorQueElLimite)
{
    OpcionesHttp chico;
    chico.tamanoMaximo = 1000;
    const RespuestaHttp r = HttpGet(Url("/grande"), chico);
    EXPECT_FALSE(r.completa);
    EXPECT_TRUE(r.excedida);
    // The part read before the limit is discarded, so a caller can't take a truncated body for a
    // whole one.
    EXPECT_TRUE(r.cuerpo.isEmpty());

    chico.tamanoMaximo = 64 * 1024; // exactly the size passes
    EXPECT_TRUE(HttpGet(Url("/grande"), chico).completa);
}

TEST_F(RedTest, LimiteDeTiempoYCancelacion)
{
    OpcionesHttp corto;
    corto.msTotal = 300;
    QElapsedTimer reloj;
    reloj.start();
    const RespuestaHttp lento = HttpGet(Url("/mudo"), corto);
    EXPECT_FALSE(lento.completa);
    // The limit is 300 ms; the wide margin up to 5000 ms keeps a slow machine from failing the
    // test.
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_FALSE(lento.sinConexion); // connected: the server was reached

    OpcionesHttp cancelar;
    // The callback asks to cancel from its first call, so the request ends without waiting for the
    // silent server.
    cancelar.cancelar = [] { return true; };
    const RespuestaHttp cancelada = HttpGet(Url("/mudo"), cancelar);
    EXPECT_FALSE(cancelada.completa);
    EXPECT_TRUE(cancelada.cancelada);
}

TEST_F(RedTest, ServidorInexistente)
{
    // The inner block destroys its server on leaving, which yields a port that was just valid and
    // now has no listener.
    quint16 puerto;
    {
        ServidorHttpPrueba cerrado(Responder);
        puerto = cerrado.Puerto();
    }
    const RespuestaHttp r = HttpGet(QString("http://127.0.0.1:%1/ok").arg(puerto));
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(r.estado, 0);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.sinConexion);
    const RespuestaHttp post = HttpPost(QString("http://127.0.0.1:%1/ok").arg(puerto), "x", "text/plain");
    EXPECT_TRUE(post.sinConexion);
    // A failed connection means the POST never left, which a caller can tell apart from one sent
    // but left unanswered.
    EXPECT_FALSE(post.pedidoEnviado);
    // Control case: the flag stays false when a server does answer.
    EXPECT_FALSE(HttpGet(Url("/ok")).sinConexion);
}
}
