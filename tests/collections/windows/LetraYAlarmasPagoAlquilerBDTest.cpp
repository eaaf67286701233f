// The heading of the payment window on both engines: the receipt letter
// chosen on it reaches the receipt (the print after posting and the
// preview of a stored payment), the contract's active alarms are shown when
// a new payment is proposed, and the settings icon opens the agency's
// parameters and proposes the receipt number again.
#include "collections/ApoyoVentanasCobranzas.h"
#include "apoyo/ServiciosGrabados.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/VentanasRecibos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "rentals/windows/AlarmasDeAlquiler.h"
#include "shell/domain/ClassAlquiler.h"
#include "collections/interface/RegistroCobranzas.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

class LetraYAlarmasPagoAlquilerBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        m_parametros = ParametrosEmpresa;
        ParametrosEmpresa = TParametros();
        ParametrosEmpresa.cambiarLetraRecibo = true;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        m_empresa = EmpresaActual;
        EmpresaActual = empresa;

        DatosContrato d;
        d.fecha = QDate(2024, 1, 10);
        d.fechaPrimerVto = QDate(2024, 2, 10);
        d.monto = "1000";
        idAlquiler = ContratoCompleto(d);
        alquiler = std::make_unique<TAlquiler>(&con(), idEmpresa);
        alquiler->Cargar(idAlquiler);
    }
    void TearDown() override
    {
        RegistrarVentanasRecibos();
        alquiler.reset();
        ParametrosEmpresa = m_parametros;
        EmpresaActual = m_empresa;
        Reloj::Fijar(QDateTime());
        VentanasDeCobroBD::TearDown();
    }

    std::unique_ptr<TFPagoAlquilerABM> Ventana(QChar modo, int idPago = 0)
    {
        auto v = std::make_unique<TFPagoAlquilerABM>();
        v->SetConexion(&con());
        v->Inicializar(modo, idPago, alquiler.get());
        return v;
    }

    void Alarma(const char *detalle, int activa)
    {
        const int tipo = con().Escalar("SELECT COALESCE(MAX(idAlarma), 0) + 1 FROM Alarmas").toInt();
        con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (:i, 'Aviso', :e)",
                        {{"i", tipo}, {"e", idEmpresa}});
        con().Modificar("INSERT INTO AlarmasDeAlquiler (idAlquiler, idAlarmaGenerica, descripcion, activa) VALUES "
                        "(:a, :t, :d, :ac)",
                        {{"a", idAlquiler}, {"t", tipo}, {"d", QString::fromUtf8(detalle)}, {"ac", activa}});
    }

    int idAlquiler = 0;
    std::unique_ptr<TAlquiler> alquiler;
    TParametros m_parametros;
    std::shared_ptr<TEmpresa> m_empresa;
};

// The letter chosen on a new payment goes with the print after posting; on
// a stored payment the preview shows the letter chosen there. Without the
// agency's setting the combo is not offered.
TEST_F(LetraYAlarmasPagoAlquilerBD, LaLetraElegidaLlegaAlRecibo)
{
    QString letraImpresa;
    int impreso = 0;
    SalidasReciboInquilino s;
    s.imprimir = [&](QWidget *, TFDMPagoAlquiler &, const PedidoReciboInquilino &p, bool) {
        letraImpresa = p.letra;
        impreso = p.idPago;
    };
    RegistrarSalidasReciboInquilino(std::move(s));
    auto nuevo = Ventana('A');
    EXPECT_FALSE(nuevo->CBLetra->isHidden());
    EXPECT_EQ(nuevo->CBLetra->currentText(), QString("X"));
    nuevo->CBLetra->setCurrentText(QStringLiteral("B"));
    nuevo->AAceptarExecute();
    ASSERT_GT(nuevo->IdPago(), 0);
    EXPECT_EQ(impreso, nuevo->IdPago());
    EXPECT_EQ(letraImpresa, QString("B"));

    // The receipt module prints the letter chosen on the stored payment.
    RegistrarVentanasRecibos();
    auto detalle = Ventana('D', nuevo->IdPago());
    for (const char *letra : {"C", "X"}) {
        detalle->CBLetra->setCurrentText(QString::fromLatin1(letra));
        QStringList vista;
        Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
            for (const PaginaMaquetada &p : dynamic_cast<VistaPrevia &>(d).Paginas())
                vista << p.Textos();
            return int(QDialog::Rejected);
        });
        detalle->AVistaPrevia->trigger();
        ASSERT_FALSE(vista.isEmpty()) << letra;
        EXPECT_TRUE(vista.contains(QString::fromLatin1(letra))) << letra << " " << vista.join('|').toStdString();
        for (const char *otra : {"A", "B", "C"})
            if (qstrcmp(otra, letra) != 0)
                EXPECT_FALSE(vista.contains(QString::fromLatin1(otra))) << letra << " " << otra;
    }

    ParametrosEmpresa.cambiarLetraRecibo = false;
    EXPECT_TRUE(Ventana('A')->CBLetra->isHidden());
}

// A new payment shows the contract's active alarms (not the switched-off
// ones) before it is taken; with none active nothing is shown. A stored
// payment shows none.
TEST_F(LetraYAlarmasPagoAlquilerBD, AlarmasActivasAlProponerElPago)
{
    int vistas = 0;
    QStringList detalles;
    QString titulo;
    Modal::Enganchar("TFAlarmasDeAlquiler", [&](QDialog &d) {
        auto &a = dynamic_cast<TFAlarmasDeAlquiler &>(d);
        ++vistas;
        titulo = a.Panel3->text();
        for (a.qAlarmas.Primero(); !a.qAlarmas.Eof(); a.qAlarmas.Siguiente())
            detalles << LeerTexto(a.qAlarmas.Valor("descripcion"));
        return int(QDialog::Accepted);
    });

    Alarma("Pedir el recibo de luz", 0);
    Ventana('A');
    EXPECT_EQ(vistas, 0);

    Alarma("Renovar el seguro", 1);
    auto v = Ventana('A');
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(titulo.trimmed(), QString("Se activaron las siguientes alarmas"));
    EXPECT_EQ(detalles, QStringList{"Renovar el seguro"});

    v->AAceptarExecute();
    ASSERT_GT(v->IdPago(), 0);
    Ventana('D', v->IdPago());
    EXPECT_EQ(vistas, 1);
}

// The settings icon of a new payment opens the parameters; on OK the user
// is told and the receipt number is proposed again. A stored payment does
// not offer it, nor does a user who may not change the agency's settings.
TEST_F(LetraYAlarmasPagoAlquilerBD, IconoDeParametros)
{
    auto v = Ventana('A');
    ASSERT_FALSE(v->BParametros->isHidden());
    EXPECT_TRUE(v->BParametros->isEnabled());
    EXPECT_EQ(v->BParametros->toolTip(), QString("Configuración de parámetros"));

    con().Modificar("UPDATE Parametros SET NumSucursalInq = 7, NumReciboInq = 99 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    const auto avisado = [&] {
        return std::any_of(mensajes.begin(), mensajes.end(), [](const MensajeGrabado &m) {
            return m.texto == QString("¡Se actualizaron los parámetros con éxito!");
        });
    };
    Modal::Enganchar("TFParametrosProyecto", [](QDialog &) { return int(QDialog::Rejected); });
    v->BParametros->click();
    EXPECT_FALSE(avisado());
    EXPECT_FALSE(v->LNumRecibo->text().contains("0007-")) << v->LNumRecibo->text().toStdString();

    Modal::Enganchar("TFParametrosProyecto", [](QDialog &) { return int(QDialog::Accepted); });
    v->BParametros->click();
    EXPECT_TRUE(avisado());
    EXPECT_TRUE(v->LNumRecibo->text().contains("0007-00000100")) << v->LNumRecibo->text().toStdString();

    v->AAceptarExecute();
    ASSERT_GT(v->IdPago(), 0);
    EXPECT_TRUE(Ventana('D', v->IdPago())->BParametros->isHidden());

    UsuarioActual.idGrupo = 2;
    UsuarioActual.permiteModificacion = false;
    EXPECT_FALSE(Ventana('A')->BParametros->isEnabled());
}
