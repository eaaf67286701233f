#include "collections/windows/ModificarNumerosRecibos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {
QLineEdit *edicionNumeroRecibo(QWidget *padre, const QString &nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setValidator(new QIntValidator(0, 99999999, e));
    return e;
}

QVariant valorDe(const QLineEdit *e)
{
    return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed().toInt());
}

void mostrar(QLineEdit *e, const QVariant &v)
{
    e->setText(v.isNull() || v.toInt() < 0 ? QString() : QString::number(v.toInt()));
}
}

TFModificarNumerosRecibos::TFModificarNumerosRecibos(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FModificarNumerosRecibos"));
    Panel3->setText(QStringLiteral("Números de Recibos"));
    resize(420, 300);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    GBRecibos = new QGroupBox(QStringLiteral("Último número generado de Recibo X"), AreaCliente());
    auto *f1 = new QFormLayout(GBRecibos);
    ESucursalInq = edicionNumeroRecibo(GBRecibos, QStringLiteral("ESucursalInq"));
    EReciboInq = edicionNumeroRecibo(GBRecibos, QStringLiteral("EReciboInq"));
    f1->addRow(QStringLiteral("Número de Sucursal:"), ESucursalInq);
    f1->addRow(QStringLiteral("Número de Recibo:"), EReciboInq);
    raiz->addWidget(GBRecibos);
    GBLiquidaciones = new QGroupBox(QStringLiteral("Último número generado de Liquidación X"), AreaCliente());
    auto *f2 = new QFormLayout(GBLiquidaciones);
    ESucursalProp = edicionNumeroRecibo(GBLiquidaciones, QStringLiteral("ESucursalProp"));
    EReciboProp = edicionNumeroRecibo(GBLiquidaciones, QStringLiteral("EReciboProp"));
    f2->addRow(QStringLiteral("Número de Sucursal:"), ESucursalProp);
    f2->addRow(QStringLiteral("Nro de Liquidación:"), EReciboProp);
    raiz->addWidget(GBLiquidaciones);
    raiz->addStretch(1);
}

Conexion &TFModificarNumerosRecibos::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFModificarNumerosRecibos::cargar(const QString &sql, const Parametros &p)
{
    try {
        QSqlQuery q = conexion().Ejecutar(sql, p);
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontraron los números de recibo a modificar."));
        m_idParametro = m_idRecaudadora > 0 ? 0 : q.value(4).toInt();
        m_leidos = {q.value(0), q.value(1), q.value(2), q.value(3)};
        mostrar(ESucursalInq, q.value(0));
        mostrar(EReciboInq, q.value(1));
        mostrar(ESucursalProp, q.value(2));
        mostrar(EReciboProp, q.value(3));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los números de recibo"), e);
    }
}

void TFModificarNumerosRecibos::EditarNumerosEmpresa()
{
    m_idRecaudadora = 0;
    cargar("SELECT NumSucursalInq, NumReciboInq, NumSucursalProp, NumReciboProp, idParametro FROM Parametros "
           "WHERE idEmpresa = :idEmpresa",
           {{"idEmpresa", EmpresaDeTrabajo()}});
}

void TFModificarNumerosRecibos::EditarNumerosRecaudadora(int idRecaudadora)
{
    m_idRecaudadora = idRecaudadora;
    cargar("SELECT NumSucursalInq, NumReciboInq, NumSucursalProp, NumReciboProp, idRecaudadora FROM "
           "EntidadesRecaudadoras WHERE idRecaudadora = :id AND idEmpresa = :idEmpresa",
           {{"id", idRecaudadora}, {"idEmpresa", EmpresaDeTrabajo()}});
}

qint64 TFModificarNumerosRecibos::UltimoNumeroEmitido(Conexion &c, bool inquilinos, int sucursal, int idRecaudadora)
{
    return ::UltimoNumeroEmitido(c, ContextoDeTrabajo::Actual(), inquilinos, sucursal, idRecaudadora);
}

void TFModificarNumerosRecibos::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    Conexion &c = conexion();
    try {
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        ctx.ExigirEscritura(Derechos::ModuloGeneral, Derechos::Accion::Modificacion);
        struct Serie {
            bool inquilinos;
            QLineEdit *sucursal;
            QLineEdit *numero;
        };
        for (const Serie &s : {Serie{true, ESucursalInq, EReciboInq}, Serie{false, ESucursalProp, EReciboProp}}) {
            const QVariant sucursal = valorDe(s.sucursal);
            const QVariant numero = valorDe(s.numero);
            if (sucursal.isNull() || numero.isNull())
                continue;
            const qint64 emitido = ::UltimoNumeroEmitido(c, ctx, s.inquilinos, sucursal.toInt(), m_idRecaudadora);
            if (numero.toLongLong() < emitido
                && MensajeConfirmacion(QString("¡Atención! El número indicado (%1) es menor al último número ya "
                                               "emitido en esa serie (%2), por lo que se repetirán números de "
                                               "recibo.\n¿ Desea grabarlo igualmente ?")
                                           .arg(numero.toLongLong())
                                           .arg(emitido))
                       != ServicioMensajes::Si)
                return;
        }
        const NumerosDeRecibos nuevos{valorDe(ESucursalInq), valorDe(EReciboInq), valorDe(ESucursalProp),
                                      valorDe(EReciboProp)};
        m_grabacion.Preparar(QStringList{QString::number(m_idRecaudadora), nuevos.sucursalInq.toString(),
                                         nuevos.reciboInq.toString(), nuevos.sucursalProp.toString(),
                                         nuevos.reciboProp.toString()}
                                 .join(QChar(0x1F)));
        GrabarNumerosDeRecibos(c, ctx, m_idRecaudadora, m_idParametro, nuevos, m_leidos, m_grabacion);
    } catch (const std::exception &e) {
        AvisarFallo(e, QStringLiteral("los números de recibo no se registraron"));
        return;
    }
    if (m_grabacion.YaHecha())
        MensajeInformacion(
            GrabacionUnica::Texto(QStringLiteral("Los números de recibo ya habían quedado registrados")));
    m_grabacion.Olvidar();
    if (EsConexionPrincipal(c))
        CargarParametros(c);
    accept();
}
