#pragma once
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Ini.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <vector>

// What the windows would have shown or opened.
struct MensajeGrabado {
    ServicioMensajes::Tipo tipo;
    QString texto;
    QString titulo;
};

class MensajesGrabados : public ServicioMensajes
{
public:
    MensajesGrabados(std::vector<MensajeGrabado> *mensajes, std::vector<ReporteMensajes> *reportes, int respuesta)
        : m_mensajes(mensajes), m_reportes(reportes), m_respuesta(respuesta) {}
    int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
    {
        m_mensajes->push_back({tipo, texto, titulo});
        return tipo == Tipo::Pregunta ? m_respuesta : Aceptar;
    }
    void MostrarReporte(const ReporteMensajes &reporte) override { m_reportes->push_back(reporte); }

private:
    std::vector<MensajeGrabado> *m_mensajes;
    std::vector<ReporteMensajes> *m_reportes;
    int m_respuesta;
};

// The messages recorded as MensajesGrabados does, each also noting in
// `visibles` whether `testigo` (a progress panel, which must be gone before
// any message) was visible when it showed.
class MensajesConTestigo : public MensajesGrabados
{
public:
    MensajesConTestigo(std::vector<MensajeGrabado> *mensajes, std::vector<ReporteMensajes> *reportes, int respuesta,
                       const QWidget *testigo, QList<bool> *visibles)
        : MensajesGrabados(mensajes, reportes, respuesta), m_testigo(testigo), m_visibles(visibles) {}
    int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
    {
        m_visibles->append(m_testigo->isVisible());
        return MensajesGrabados::Mostrar(tipo, texto, titulo);
    }
    void MostrarReporte(const ReporteMensajes &reporte) override
    {
        m_visibles->append(m_testigo->isVisible());
        MensajesGrabados::MostrarReporte(reporte);
    }

private:
    const QWidget *m_testigo;
    QList<bool> *m_visibles;
};

class DireccionesGrabadas : public ServicioDirecciones
{
public:
    explicit DireccionesGrabadas(QList<QUrl> *abiertas) : m_abiertas(abiertas) {}
    bool Abrir(const QUrl &direccion) override
    {
        m_abiertas->append(direccion);
        return true;
    }

private:
    QList<QUrl> *m_abiertas;
};

// The file service answering "Guardar" with the path the test chose
// (`elegido`) and keeping the name the window proposed (`propuesto`, the file
// name; `rutaPropuesta`, with the folder the dialog opens in).
class ArchivosGuion : public ServicioArchivos
{
public:
    QString elegido, propuesto, rutaPropuesta;
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &p, const QString &, const QString &) override
    {
        rutaPropuesta = p;
        propuesto = QFileInfo(p).fileName();
        return elegido;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }
};

// A test with its own folders, the message and address services recorded,
// and every other UI service back at its default.
template <class Base>
class ConServiciosGrabados : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        RestablecerServiciosUI();
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
        ServicioDirecciones::Reemplazar(std::make_unique<DireccionesGrabadas>(&abiertas));
    }
    void TearDown() override
    {
        RestablecerServiciosUI();
        Base::TearDown();
    }
    // The default message service (message boxes and the message window),
    // keeping the recorded address service.
    void UsarMensajesReales() { ServicioMensajes::Reemplazar(nullptr); }
    // From now on every message recorded notes in `visibles` whether
    // `testigo` was visible when it showed.
    void VigilarAlMostrarMensajes(const QWidget *testigo, QList<bool> *visibles)
    {
        ServicioMensajes::Reemplazar(
            std::make_unique<MensajesConTestigo>(&mensajes, &reportes, respuesta, testigo, visibles));
    }

    static void EscribirInstalacion(const QString &clave, const QString &valor)
    {
        Carpetas::Asegurar(Carpetas::Instalacion());
        ArchivoIni(Carpetas::ArchivoIniInstalacion()).Escribir(QStringLiteral("Instalacion"), clave, valor);
    }

    std::vector<MensajeGrabado> mensajes;
    std::vector<ReporteMensajes> reportes;
    QList<QUrl> abiertas;
    int respuesta = ServicioMensajes::Si;
};

using VentanasDePrueba = ConServiciosGrabados<CarpetaDePrueba>;
