/*
 * Edits the last branch and receipt numbers of two series, tenant receipts and owner settlements,
 * for the working company or for one collecting entity. One of the two Editar methods picks the
 * row, and cargar shows its four counters and keeps them as read. Accepting turns the fields back
 * into values, asks for confirmation when a number would fall below one already issued, and saves
 * the new values together with those read. m_idRecaudadora ties load, check and save to the same
 * row, with 0 standing for the company.
 */
#include "collections/windows/ModificarNumerosRecibos.h"

#include "FrameWork/Componentes/CampoEntero.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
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
// The upper limit of eight digits fits in an int, so the narrowing in valorDe loses nothing for a
// number within the range. The validator is a child of the field and is destroyed with it.
QLineEdit *edicionNumeroRecibo(QWidget *padre, const QString &nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setValidator(new QIntValidator(0, 99999999, e));
    return e;
}

// Text that holds no number gives a null QVariant, the same result as a blank field. That is why
// AAceptarExecute runs CampoEntero::Confirmar over the fields first: a mistyped counter would
// otherwise be taken for an empty one.
QVariant valorDe(const QLineEdit *e)
{
    const std::optional<qint64> n = CampoEntero::LeerNumero(e->text().trimmed());
    return n ? QVariant(int(*n)) : QVariant();
}

// Null and negative counters both show as blank, while 0 shows as "0". A stored -1 therefore comes
// back from valorDe as null when the user accepts without touching the field.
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

// Resolved at each call, so a connection given through SetConexion counts from the next load or
// save on.
Conexion &TFModificarNumerosRecibos::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Expects the branch and number of tenant receipts in columns 0 and 1, those of owner settlements
// in 2 and 3, and the row's id in 4; both callers must keep that order. m_idRecaudadora must
// already be set, because it decides how column 4 is read.
void TFModificarNumerosRecibos::cargar(const QString &sql, const Parametros &p)
{
    try {
        QSqlQuery q = conexion().Ejecutar(sql, p);
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontraron los números de recibo a modificar."));
        // For a collecting entity column 4 repeats idRecaudadora, which is no idParametro, so 0 is
        // stored instead.
        m_idParametro = m_idRecaudadora > 0 ? 0 : q.value(4).toInt();
        // The raw values are kept, nulls and negatives included, not the text shown for them: the
        // save compares against what the database held.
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
    // The company is part of the condition, so an entity belonging to another company is reported
    // as not found.
    cargar("SELECT NumSucursalInq, NumReciboInq, NumSucursalProp, NumReciboProp, idRecaudadora FROM "
           "EntidadesRecaudadoras WHERE idRecaudadora = :id AND idEmpresa = :idEmpresa",
           {{"id", idRecaudadora}, {"idEmpresa", EmpresaDeTrabajo()}});
}

qint64 TFModificarNumerosRecibos::UltimoNumeroEmitido(Conexion &c, bool inquilinos, int sucursal, int idRecaudadora)
{
    // The leading :: is needed: inside the class the plain name would find this member, which
    // takes no working context.
    return ::UltimoNumeroEmitido(c, ContextoDeTrabajo::Actual(), inquilinos, sucursal, idRecaudadora);
}

void TFModificarNumerosRecibos::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // "2.500", as the validator takes it, is 2500; a text that reads as no
    // number is said beside its field, and nothing is stored.
    for (QLineEdit *e : {ESucursalInq, EReciboInq, ESucursalProp, EReciboProp})
        if (!CampoEntero::Confirmar(e))
            return;
    Conexion &c = conexion();
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    // Taken once, after the fields were confirmed, so the check against issued numbers and the
    // save work on the same values.
    const NumerosDeRecibos nuevos{valorDe(ESucursalInq), valorDe(EReciboInq), valorDe(ESucursalProp),
                                  valorDe(EReciboProp)};
    const bool hecho = GrabarConClave(
        m_grabacion,
        {.queNoSeHizo = QStringLiteral("los números de recibo no se registraron"),
         .yaRegistrado = QStringLiteral("Los números de recibo ya habían quedado registrados"),
         .comprobar = [&] {
             // The right is demanded before the counters are compared, so a user who lacks it is
             // not asked to confirm anything.
             ctx.ExigirEscritura(Derechos::ModuloGeneral, Derechos::Accion::Modificacion);
             struct Serie {
                 bool inquilinos;
                 const QVariant &sucursal;
                 const QVariant &numero;
             };
             for (const Serie &s : {Serie{true, nuevos.sucursalInq, nuevos.reciboInq},
                                    Serie{false, nuevos.sucursalProp, nuevos.reciboProp}}) {
                 // A series with a blank branch or number has nothing to compare and raises no
                 // question; the other one is still checked.
                 if (s.sucursal.isNull() || s.numero.isNull())
                     continue;
                 const qint64 emitido =
                     ::UltimoNumeroEmitido(c, ctx, s.inquilinos, s.sucursal.toInt(), m_idRecaudadora);
                 // Only a strictly lower number asks. With 1500 as the highest issued, 1500 passes
                 // silently, while 1499 asks because 1500 would be handed out again. Any answer
                 // but yes ends the check at once, without looking at the next series.
                 if (s.numero.toLongLong() < emitido
                     && MensajeConfirmacion(QString("¡Atención! El número indicado (%1) es menor al último número "
                                                    "ya emitido en esa serie (%2), por lo que se repetirán números "
                                                    "de recibo.\n¿ Desea grabarlo igualmente ?")
                                                .arg(s.numero.toLongLong())
                                                .arg(emitido))
                            != ServicioMensajes::Si)
                     return false;
             }
             return true;
         }},
        [&](int idRecaudadora, int idParametro, const NumerosDeRecibos &n, const auto &leidos, GrabacionUnica &g) {
            // The arguments listed after this lambda arrive as its parameters in the same order;
            // leidos carries the counters as they were loaded.
            GrabarNumerosDeRecibos(c, ctx, idRecaudadora, idParametro, n, leidos, g);
        },
        m_idRecaudadora, m_idParametro, nuevos, m_leidos);
    if (!hecho)
        return;
    // The parameters are reloaded only when the save went through the main connection, whether it
    // changed the company's counters or an entity's.
    if (EsConexionPrincipal(c))
        CargarParametros(c);
    accept();
}
