// The electronic vouchers as a user reaches them, from the main window's
// menu ("Listado de facturas electrónicas"), against the loopback stand-in of
// the authority: the list's totals of a voucher with two rates, what the
// authority would refuse said before sending, its refusal's reason in view,
// and the deletion of a voucher left pending.
#include "invoicing/ApoyoAutorizacion.h"
#include "invoicing/ApoyoFacturacion.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/Facturacion.h"
#include "invoicing/windows/ObtieneCAE_Electronico.h"
#include "plataforma/Ini.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

using namespace FacturacionElectronica;

namespace {

class FacturacionMenuBD : public AutorizacionDePrueba<BaseFacturacion>
{
protected:
    void SetUp() override
    {
        AutorizacionDePrueba<BaseFacturacion>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Instalacion();
        con().Modificar("UPDATE Empresa SET IdCondIva = 'RI' WHERE idEmpresa = :e", {{"e", idEmpresa}});
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        ApoyoShell::CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1);
        ApoyoShell::EngancharLogin("ana@sur.com.ar", "clave123");
        menu = std::make_unique<TFMenu>();
        ASSERT_TRUE(menu->Iniciar());
        menu->resize(1024, 768);
        menu->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        for (const char *v : {"TFFacturaABM", "TFObtieneCAE_Electronico", "TFLoginUsuario"})
            Modal::Desenganchar(v);
        menu.reset();
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        AutorizacionDePrueba<BaseFacturacion>::TearDown();
    }

    // "Listado de facturas electrónicas" opened from the menu.
    TFFacturacion *Listado()
    {
        QAction *a = menu->Accion("FacturarF81");
        EXPECT_NE(a, nullptr);
        if (!a)
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow *s : menu->VentanasAbiertas())
            if (auto *l = qobject_cast<TFFacturacion *>(s->widget()))
                return l;
        return nullptr;
    }

    // The text the list shows for the voucher in a column.
    static QString Celda(TFFacturacion &l, int idFactura, const QString &campo)
    {
        for (int i = 0; i < l.qInforme->CantidadFilas(); ++i)
            if (LeerEntero(l.qInforme->Valor(i, "idFactura"), 0) == idFactura) {
                DatasetModelo *m = l.DBSGInforme->Modelo();
                return m->data(m->index(i, m->ColumnaDeCampo(campo))).toString();
            }
        return QStringLiteral("(no está en el listado)");
    }

    static void Elegir(TFFacturacion &l, int idFactura)
    {
        for (int i = 0; i < l.qInforme->CantidadFilas(); ++i)
            if (LeerEntero(l.qInforme->Valor(i, "idFactura"), 0) == idFactura)
                l.qInforme->IrA(i);
    }

    // Hooks the authorisation window: one attempt, what it showed kept in
    // `motivo` and `estado`, then it is closed as the user would.
    void EngancharAutorizacion()
    {
        ApoyoFacturacion::EngancharAutorizacion([this] { return OtraConexion(); },
                                                [this](TFObtieneCAE_Electronico &v) {
                                                    motivoVisible = v.LMotivo->isVisibleTo(&v) ? v.LMotivo->text()
                                                                                               : QString();
                                                    estado = v.MEstado->toPlainText();
                                                });
    }

    // Hooks the voucher editor: a new one gets `preparar` and is issued; a
    // detail is only looked at.
    void EngancharEditor(const std::function<void(TFFacturaABM &)> &preparar)
    {
        Modal::Enganchar("TFFacturaABM", [this, preparar](QDialog &d) {
            auto &e = dynamic_cast<TFFacturaABM &>(d);
            if (e.Modo() != QLatin1String("A"))
                return int(QDialog::Rejected);
            e.ElegirSucursal(sucursal);
            preparar(e);
            e.AFacturarExecute();
            return e.result();
        });
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFMenu> menu;
    QString motivoVisible;
    QString estado;
};

// A voucher with lines at both rates shows its whole net and VAT in the
// list (not those of the 21 % part alone); a credit note's, negated.
TEST_F(FacturacionMenuBD, ElListadoMuestraLosTotalesDelComprobante)
{
    const int comun = Sucursal(7);
    TDatosEncFac e = Encabezado(comun, "FA", "A");
    const QList<TItemFactura> lineas = {
        Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeTexto("61500"), Importe::DesdeEntero(21), "A"),
        Facturacion::CalcularItem("002", "Gastos", 1, Importe::DesdeTexto("6630"), Importe::DesdeTexto("10.5"), "A"),
        Facturacion::CalcularItem("003", "Sellado", 1, Importe::DesdeTexto("500"), Importe(), "A")};
    const TDatosEncFac factura = Grabar(e, lineas);
    ASSERT_FALSE(factura.neto2.EsCero());
    TDatosEncFac ncEnc = Encabezado(comun, "NC", "A");
    const TDatosEncFac nc = Grabar(ncEnc, lineas);

    TFFacturacion *l = Listado();
    ASSERT_NE(l, nullptr);
    // 50 826,45 + 6 000,00 + 500,00 without VAT; 10 673,55 + 630,00 of VAT.
    EXPECT_EQ(Celda(*l, factura.idFactura, "Neto"), "57.326,45");
    EXPECT_EQ(Celda(*l, factura.idFactura, "IVA"), "11.303,55");
    EXPECT_EQ(Celda(*l, factura.idFactura, "Total"), "68.630,00");
    EXPECT_EQ(Celda(*l, nc.idFactura, "Neto"), "-57.326,45");
    EXPECT_EQ(Celda(*l, nc.idFactura, "IVA"), "-11.303,55");
}

// What the authority would refuse is said before sending, with its own
// words: a date out of N-5 to N+5 stops the editor before anything is
// stored; the window's boundary days go through.
TEST_F(FacturacionMenuBD, FechaFueraDelPlazoDeAFIPNoSeEnvia)
{
    EngancharAutorizacion();
    QDate fecha = Reloj::Hoy().addDays(6);
    EngancharEditor([&](TFFacturaABM &e) {
        e.DTPFecha->setDate(fecha);
        ASSERT_TRUE(e.AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(500),
                                                            Importe(), e.GetLetra())));
    });
    TFFacturacion *l = Listado();
    ASSERT_NE(l, nullptr);
    l->ANuevaFacturacion->trigger();
    const QString todo = (Textos() + LineasReportes()).join("|");
    EXPECT_TRUE(todo.contains("10016: Campo CbteFch Debe estar comprendido en el rango N-5 y N+5 siendo N la fecha de "
                              "envio del pedido de autorizacion para 1 - Productos"))
        << todo.toStdString();
    EXPECT_EQ(ContarFacturas(), 0);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 0);

    for (const int dias : {-5, 5}) {
        fecha = Reloj::Hoy().addDays(dias);
        l->ANuevaFacturacion->trigger();
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE estadoAFIP = 'A'").toInt(), 2);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 2);
}

// A credit note of a voucher the authority does not hold is not sent: the
// window shows why, in view, and so does the editor's closing message; the
// voucher is not kept. One of a voucher it holds is authorised.
TEST_F(FacturacionMenuBD, NotaDeCreditoDeUnComprobanteQueNoExiste)
{
    EngancharAutorizacion();
    QString asociado = "B-0004-00000099";
    EngancharEditor([&](TFFacturaABM &e) {
        e.ElegirTipo(1);
        e.MEAsoc->setText(asociado);
        ASSERT_TRUE(e.AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(500),
                                                            Importe(), e.GetLetra())));
    });
    TFFacturacion *l = Listado();
    ASSERT_NE(l, nullptr);
    l->ANuevaFacturacion->trigger();
    const QString palabras = "el número de comprobante debe obrar en las bases del organismo para el punto de venta y "
                             "tipo de comprobante informado";
    EXPECT_TRUE(motivoVisible.contains(palabras)) << motivoVisible.toStdString();
    EXPECT_TRUE(motivoVisible.contains("B-0004-00000099")) << motivoVisible.toStdString();
    const QString todo = Textos().join("|");
    EXPECT_TRUE(todo.contains("No fue posible generar el comprobante, por favor reintente considerando el mensaje "
                              "devuelto por AFIP.\nMotivo: "))
        << todo.toStdString();
    EXPECT_TRUE(todo.contains(palabras)) << todo.toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 0);
    EXPECT_EQ(ContarFacturas(), 0);

    // An invoice the authority holds, then its credit note.
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado);
    asociado = "B-0004-00000001";
    l->ANuevaFacturacion->trigger();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE tipo = 'NC' AND estadoAFIP = 'A'").toInt(), 1)
        << Textos().join("|").toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 2);
}

// The authority's refusal ("10040: ...") is shown on its own line, in view
// above the progress lines, and the editor's closing message repeats it.
TEST_F(FacturacionMenuBD, ElMotivoDelRechazoQuedaALaVista)
{
    EngancharAutorizacion();
    EngancharEditor([](TFFacturaABM &e) {
        ASSERT_TRUE(e.AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(500),
                                                            Importe(), e.GetLetra())));
    });
    const QString rechazo = "10040: De enviarse el tag CbtesAsoc, el tipo de comprobante no es válido";
    afip->RechazarProximo(rechazo);
    TFFacturacion *l = Listado();
    ASSERT_NE(l, nullptr);
    l->ANuevaFacturacion->trigger();
    EXPECT_TRUE(motivoVisible.startsWith("Motivo: ")) << motivoVisible.toStdString();
    EXPECT_TRUE(motivoVisible.contains(rechazo)) << motivoVisible.toStdString();
    // Also below everything else in the status lines.
    const QStringList lineas = estado.split('\n');
    EXPECT_TRUE(lineas.size() >= 2 && lineas.last().contains(rechazo)) << estado.right(400).toStdString();
    const QString todo = Textos().join("|");
    EXPECT_TRUE(todo.contains("considerando el mensaje devuelto por AFIP.\nMotivo: ")) << todo.toStdString();
    EXPECT_TRUE(todo.contains(rechazo)) << todo.toStdString();
    EXPECT_EQ(ContarFacturas(), 0);
}

// Deleting a pending testing voucher asks the authority first: one it holds
// (its reply lost) is kept and its authorisation stored; with the authority
// out of reach nothing is deleted and the user is told; one it does not hold
// is deleted.
TEST_F(FacturacionMenuBD, EliminarUnPendientePreguntaAAFIP)
{
    EngancharAutorizacion();
    afip->Cortar("FECAESolicitar");
    const int perdido = Pendiente();
    ASSERT_EQ(Autorizar(perdido).estado, EstadoAutorizacion::Incierto);
    ASSERT_EQ(afip->Ultimo(4, 6), 1); // the authority did authorise it
    TFFacturacion *l = Listado();
    ASSERT_NE(l, nullptr);
    Elegir(*l, perdido);
    ASSERT_EQ(l->qInforme->Valor("Estado").toString(), "Pendiente");
    l->AElimnarExecute();
    EXPECT_EQ(Columna(perdido, "estadoAFIP").toString(), "A");
    EXPECT_EQ(Columna(perdido, "CAE").toString(), afip->Comprobante(4, 6, 1).cae);
    EXPECT_EQ(Contador(sucursal, "ProxNroFacB"), 2);
    EXPECT_TRUE(Textos().last().startsWith("No se puede eliminar el comprobante B-0004-00000001: AFIP lo tiene "
                                           "autorizado (CAE "))
        << Textos().last().toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 1);

    // Sent and unanswered, the authority out of reach now.
    afip->Cortar("FECAESolicitar");
    const int incierto = Pendiente("50");
    ASSERT_EQ(Autorizar(incierto).estado, EstadoAutorizacion::Incierto);
    afip->Cortar("FECompUltimoAutorizado");
    mensajes.clear();
    l->AProcesarExecute();
    Elegir(*l, incierto);
    l->AElimnarExecute();
    EXPECT_EQ(Columna(incierto, "estadoAFIP").toString(), "P");
    EXPECT_TRUE(Textos().last().startsWith("No se eliminó el comprobante B-0004-00000002: no se pudo consultar en AFIP "
                                           "si lo tiene autorizado."))
        << Textos().join("|").toStdString();

    // Never reached the authority (its number is beyond the last one it
    // authorised): deleted.
    const int nuncaLlego = Pendiente("70");
    con().Modificar("UPDATE FacturasEnc SET fechaEnvioAFIP = :f WHERE idFactura = :i",
                    {{"f", "2024-06-05 10:00:00"}, {"i", nuncaLlego}});
    mensajes.clear();
    l->AProcesarExecute();
    Elegir(*l, nuncaLlego);
    l->AElimnarExecute();
    EXPECT_EQ(Textos().last(), "Se eliminó correctamente el comprobante.") << Textos().join("|").toStdString();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE idFactura = :i", {{"i", nuncaLlego}}).toInt(), 0);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 2);
}

} // namespace
