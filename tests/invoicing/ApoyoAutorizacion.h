#pragma once
// The fixture of the authorisation tests: an invoicing fixture `Base`
// (BaseFacturacionMotor, or BaseFacturacion for windows) with the loopback fake of the tax authority's services, its taxpayer certificate
// and key copied to the certificate folder, and an electronic point of sale
// (number 4, testing services) that uses them.
#include "invoicing/ApoyoFacturacionMotor.h"
#include "invoicing/ServidorAfipFalso.h"

#include "invoicing/engine/CertificadosAFIP.h"
#include "invoicing/engine/FacturacionElectronica.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Ini.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <mutex>

template <class Base>
class AutorizacionDePrueba : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        Reloj::Fijar({});
        afip = std::make_unique<AfipFalso::Servidor>();
        ASSERT_NE(afip->Puerto(), 0);
        archivoCA = ApoyoCertificados::Escribir(origen.filePath("ca.pem"), AfipFalso::Certificados().ca);
        cfg.urlWsaaHomologacion = afip->UrlWsaa();
        cfg.urlWsfeHomologacion = afip->UrlWsfe();
        cfg.opciones.archivoCA = archivoCA;
        cfg.opciones.msLlamada = 5000;
        cfg.opciones.msLogin = 5000;
        sucursal = this->Sucursal(4, true);
        UsarCertificado(sucursal, AfipFalso::Contribuyente(), QStringLiteral("agencia"));
    }

    // The installation's settings pointing to the fake (or to `urlWsaa`),
    // for the windows that read them.
    void Instalacion(const QString &urlWsaa = {})
    {
        ArchivoIni ini(Carpetas::ArchivoIniInstalacion());
        ini.Escribir("AFIP", "UrlWSAAHomologacion", urlWsaa.isEmpty() ? afip->UrlWsaa() : urlWsaa);
        ini.Escribir("AFIP", "UrlWSFEv1Homologacion", afip->UrlWsfe());
        ini.Escribir("AFIP", "ArchivoCA", archivoCA);
    }

    // Copies the pair to the certificate folder and sets it on the point of sale.
    void UsarCertificado(int idSucursal, const ApoyoCertificados::Par &par, const QString &nombre)
    {
        const QString cert = CertificadosAFIP::CopiarCertificado(
            ApoyoCertificados::Escribir(origen.filePath(nombre + QStringLiteral(".crt")), par.certificado));
        const QString clave = CertificadosAFIP::CopiarClavePrivada(
            ApoyoCertificados::Escribir(origen.filePath(nombre + QStringLiteral(".key")), par.clave));
        this->con().Modificar("UPDATE Sucursales SET Certificado = :c, clavePriv = :k WHERE idSucursal = :s",
                              {{"c", cert}, {"k", clave}, {"s", idSucursal}});
    }

    // A final consumer's B invoice of `precio`, stored pending.
    int Pendiente(const char *precio = "1210", int idSucursal = 0)
    {
        return this->Grabar(this->Encabezado(idSucursal ? idSucursal : sucursal), this->Lineas(precio, "0")).idFactura;
    }

    FacturacionElectronica::ResultadoAutorizacion Autorizar(int idFactura, Conexion *c = nullptr)
    {
        return FacturacionElectronica::ObtenerCAE(c ? *c : this->con(), ContextoDeTrabajo::Actual(), idFactura, cfg,
                                                  [this](const QString &texto, int nivel) {
                                                      std::lock_guard<std::mutex> l(guardaLineas);
                                                      lineas << QString::number(nivel) + " " + texto;
                                                  });
    }

    QVariant Columna(int idFactura, const char *campo)
    {
        return this->con().Escalar(
            QString("SELECT %1 FROM FacturasEnc WHERE idFactura = :f").arg(QLatin1String(campo)), {{"f", idFactura}});
    }

    std::unique_ptr<Conexion> OtraConexion()
    {
        static QAtomicInt serie;
        auto c = std::make_unique<Conexion>(QString("prueba_afip_%1").arg(serie.fetchAndAddRelaxed(1)));
        c->Abrir(this->Perfil(), this->UsuarioPg());
        return c;
    }

    void NadaSecreto(const QString &texto)
    {
        for (const char *secreto : {"TOKEN-", "SIGN-"})
            EXPECT_FALSE(texto.contains(QLatin1String(secreto))) << texto.left(300).toStdString();
    }

    // An https address on this computer where nothing listens.
    static QString SinServicio(const char *ruta)
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        const quint16 puerto = s.serverPort();
        s.close();
        return QStringLiteral("https://127.0.0.1:%1%2").arg(puerto).arg(QLatin1String(ruta));
    }

    QString Registro()
    {
        std::lock_guard<std::mutex> l(guardaLineas);
        return lineas.join(QLatin1Char('\n'));
    }

    QTemporaryDir origen;
    QString archivoCA;
    std::unique_ptr<AfipFalso::Servidor> afip;
    FacturacionElectronica::ConfiguracionAFIP cfg;
    int sucursal = 0;
    std::mutex guardaLineas;
    QStringList lineas;
};
