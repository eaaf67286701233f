#include "cash_sales/windows/CierreCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QLabel *etiquetaValor(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}

QString fechaYHora(const QDate &fecha, const QString &hora)
{
    return FormatearFecha(fecha) + QStringLiteral(" - ") + hora;
}
}

// ------------------------------------------------------------ the closing dialog

TFCierreCaja::TFCierreCaja(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FCierreCaja"));
    setWindowTitle(QStringLiteral("Cerrar caja"));
    Panel3->setText(QStringLiteral("Cerrar caja"));
    auto *g = new QGridLayout(AreaCliente());
    g->addWidget(new QLabel(QStringLiteral("Nro. de cierre:"), AreaCliente()), 0, 0);
    ME_NroCierre = new QLineEdit(AreaCliente());
    ME_NroCierre->setObjectName(QStringLiteral("ME_NroCierre"));
    ME_NroCierre->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")),
                                                               ME_NroCierre));
    g->addWidget(ME_NroCierre, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Inicio:"), AreaCliente()), 1, 0);
    LFechaIni = etiquetaValor(AreaCliente(), "LFechaIni");
    g->addWidget(LFechaIni, 1, 1);
    LHoraIni = etiquetaValor(AreaCliente(), "LHoraIni");
    g->addWidget(LHoraIni, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Fin:"), AreaCliente()), 2, 0);
    LFechaFin = etiquetaValor(AreaCliente(), "LFechaFin");
    g->addWidget(LFechaFin, 2, 1);
    LHoraFin = etiquetaValor(AreaCliente(), "LHoraFin");
    g->addWidget(LHoraFin, 2, 2);
    const QStringList rotulos{QStringLiteral("Saldo cierre ant.:"), QStringLiteral("Total ingresos:"),
                              QStringLiteral("Total egresos:"), QStringLiteral("Saldo:")};
    QLabel **valores[] = {&LSaldoAnterior, &LTotalIngresos, &LTotalEgresos, &LSaldo};
    const char *nombres[] = {"LSaldoAnterior", "LTotalIngresos", "LTotalEgresos", "LSaldo"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(rotulos[i], AreaCliente()), 3 + i, 0);
        *valores[i] = etiquetaValor(AreaCliente(), nombres[i]);
        (*valores[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(*valores[i], 3 + i, 1);
    }
    g->setColumnStretch(3, 1);
}

void TFCierreCaja::Inicializar(TFDMCaja &dm)
{
    m_dm = &dm;
    m_ultimo = CierresCaja::UltimoCierre(dm.Con(), UsuarioActual.idEmpresa);
    m_propuesta = CierresCaja::Proponer(dm.Con(), UsuarioActual.idEmpresa);
    if (!m_ultimo) {
        MensajeInformacion(QStringLiteral("Inicialización de cierres de caja: \nSe cerrarán todos los movimientos hasta "
                                          "la fecha generando la caja 0. Luego podrá ir cerrando sus cajas día a día "
                                          "correctamente."));
        setWindowTitle(QStringLiteral("Inicialización de cierres de caja"));
        Panel3->setText(QStringLiteral("Inicialización de cierres de caja"));
    }
    ME_NroCierre->setText(QString::number(m_propuesta.nro));
    ME_NroCierre->setReadOnly(!m_ultimo.has_value());
    LFechaIni->setText(FormatearFecha(m_propuesta.fechaIni));
    LHoraIni->setText(m_propuesta.horaIni);
    LFechaFin->setText(FormatearFecha(m_propuesta.fechaFin));
    LHoraFin->setText(m_propuesta.horaFin);
    LSaldoAnterior->setText(FormatearDinero(m_propuesta.saldoAnt));
    LTotalIngresos->setText(FormatearDinero(m_propuesta.totalIngresos));
    LTotalEgresos->setText(FormatearDinero(m_propuesta.totalEgresos));
    LSaldo->setText(FormatearDinero(m_propuesta.saldo));
}

QStringList TFCierreCaja::Validar() const
{
    return CierresCaja::Validar(ME_NroCierre->text(), m_ultimo);
}

void TFCierreCaja::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!m_dm || MostrarValidacion(Validar()))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea REALIZAR EL CIERRE DE CAJA ?")) != ServicioMensajes::Si)
        return;
    try {
        Derechos::ExigirAlta(ModulosSistema.Caja);
        m_cierre = CierresCaja::Cerrar(m_dm->Con(), UsuarioActual.idEmpresa, UsuarioActual.idUsuario,
                                       ME_NroCierre->text().toInt(), m_propuesta.fechaFin, m_propuesta.horaFin);
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto());
        return;
    }
    MensajeInformacion(QStringLiteral("La caja nro %1 fue cerrada correctamente").arg(m_cierre.nro));
    accept();
}

// ------------------------------------------------------------ the closing detail

TFDetallesCierre::TFDetallesCierre(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDetallesCierre"));
    setWindowTitle(QStringLiteral("Detalles del cierre de caja"));
    Panel3->setText(QStringLiteral("Detalles del cierre de caja"));
    resize(1000, 600);
    auto *principal = new QVBoxLayout(AreaCliente());
    auto *encabezado = new QGridLayout;
    const QStringList rotulos{QStringLiteral("NRO:"),          QStringLiteral("INICIO:"),        QStringLiteral("FIN:"),
                              QStringLiteral("SALDO ANTERIOR:"), QStringLiteral("TOTAL INGRESOS:"),
                              QStringLiteral("TOTAL EGRESOS:"), QStringLiteral("SALDO:")};
    QLabel **valores[] = {&LNumero, &LInicio, &LFin, &LSaldoAnterior, &LTotalIngresos, &LTotalEgresos, &LSaldo};
    const char *nombres[] = {"LNumero", "LInicio", "LFin", "LSaldoAnterior", "LTotalIngresos", "LTotalEgresos", "LSaldo"};
    for (int i = 0; i < 7; ++i) {
        auto *r = new QLabel(rotulos[i], AreaCliente());
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
        encabezado->addWidget(r, i / 4 * 2, i % 4);
        *valores[i] = etiquetaValor(AreaCliente(), nombres[i]);
        encabezado->addWidget(*valores[i], i / 4 * 2 + 1, i % 4);
    }
    principal->addLayout(encabezado);

    auto *grillas = new QHBoxLayout;
    auto grilla = [&](TDBSortGrid *&g, QLabel *&vacio, const QString &titulo, const QString &textoVacio,
                      const char *nombre) {
        auto *columna = new QVBoxLayout;
        g = new TDBSortGrid(AreaCliente());
        g->setObjectName(QLatin1String(nombre));
        vacio = new QLabel(textoVacio, AreaCliente());
        vacio->setAlignment(Qt::AlignCenter);
        columna->addWidget(g, 1);
        columna->addWidget(vacio, 1);
        grillas->addLayout(columna, 1);
        ColumnaModelo fecha{QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha};
        ColumnaModelo hora{QStringLiteral("Hora"), QStringLiteral("Hora"), true, 50};
        ColumnaModelo detalle{QStringLiteral("Detalle"), titulo, true, 260};
        ColumnaModelo total{QStringLiteral("Total"), QStringLiteral("Total"), true, 95, FormatoColumna::Importe};
        ColumnaModelo usuario{QStringLiteral("Usuario"), QStringLiteral("Usuario"), true, 90};
        g->Modelo()->DefinirColumnas({fecha, hora, detalle, total, usuario});
    };
    grilla(DBGIngresos, LSinIngresos, QStringLiteral("Ingreso"), QStringLiteral("No se registran ingresos"),
           "DBGIngresos");
    grilla(DBGEgresos, LSinEgresos, QStringLiteral("Egreso"), QStringLiteral("No se registran egresos"), "DBGEgresos");
    principal->addLayout(grillas, 1);

    AImprimir = new QAction(QStringLiteral("Imprimir"), this);
    AImprimir->setObjectName(QStringLiteral("AImprimir"));
    AExportar = new QAction(QStringLiteral("Exportar"), this);
    AExportar->setObjectName(QStringLiteral("AExportar"));
    connect(AImprimir, &QAction::triggered, this, &TFDetallesCierre::AImprimirExecute);
    connect(AExportar, &QAction::triggered, this, &TFDetallesCierre::AExportarExecute);
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBImpresion"));
    barra->addAction(AImprimir);
    barra->addAction(AExportar);
    LayoutBotonera()->insertWidget(0, barra);
    MostrarSoloLectura(true);
}

void TFDetallesCierre::InicializarCierreGeneral(TFDMCaja &dm, int idCierre)
{
    m_dm = &dm;
    dm.AbrirMovimientosCierre(idCierre);
    DBGIngresos->SetDataset(dm.CDS_AllMovs_Entradas_Cierre);
    DBGEgresos->SetDataset(dm.CDS_AllMovs_Salidas_Cierre);
    const bool hayIngresos = !dm.CDS_AllMovs_Entradas_Cierre->Vacio();
    const bool hayEgresos = !dm.CDS_AllMovs_Salidas_Cierre->Vacio();
    DBGIngresos->setVisible(hayIngresos);
    LSinIngresos->setVisible(!hayIngresos);
    DBGEgresos->setVisible(hayEgresos);
    LSinEgresos->setVisible(!hayEgresos);
}

void TFDetallesCierre::SetEncabezado(const QString &inicio, const QString &fin, const QString &saldoAnterior,
                                     const QString &totalIngresos, const QString &totalEgresos, const QString &saldo,
                                     const QString &numero)
{
    LInicio->setText(inicio);
    LFin->setText(fin);
    LSaldoAnterior->setText(saldoAnterior);
    LTotalIngresos->setText(totalIngresos);
    LTotalEgresos->setText(totalEgresos);
    LSaldo->setText(saldo);
    LNumero->setText(numero);
}

void TFDetallesCierre::SetEncabezado(const CierresCaja::DatosCierre &c)
{
    SetEncabezado(fechaYHora(c.fechaIni, c.horaIni), fechaYHora(c.fechaFin, c.horaFin), FormatearDinero(c.saldoAnt),
                  FormatearDinero(c.totalIngresos), FormatearDinero(c.totalEgresos), FormatearDinero(c.saldo),
                  FormatearEntero(c.nro));
}

void TFDetallesCierre::AImprimirExecute()
{
    if (!m_dm)
        return;
    m_dm->ArmarImpresionMovimientosCierre();
    TFImpresionAllMovsCierreCaja impresion(*m_dm->CDS_AllMovs_Impresion_Cierre);
    impresion.SetDatos(LInicio->text(), LFin->text(), LSaldo->text(), LTotalEgresos->text(), LTotalIngresos->text(),
                       LSaldoAnterior->text(), LNumero->text());
    impresion.Previsualizar(QString(), this);
}

void TFDetallesCierre::AExportarExecute()
{
    MensajeInformacion(QStringLiteral("Para exportar los movimientos guarde el documento en el formato deseado "
                                      "( Excel, PDF, Word, etc )"));
    AImprimirExecute();
}
