/*
 * Supplies the agenda windows with shared helpers: state icons, opening of queries, error
 * messages, user and month selectors, and deletion of an event. Event and derivation states are
 * first reduced to an icon kind, which a single routine draws, so both lists share their colours.
 * Nothing is kept between calls: the caller passes the connection, and the working context is read
 * again whenever it is needed.
 */
#include "agenda/windows/ApoyoAgenda.h"

#include "FrameWork/windows/FormBase.h"
#include "agenda/engine/DerivacionesAgenda.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QComboBox>
#include <QSpinBox>
#include "FrameWork/functions/FuncionesFecha.h"
#include <QSignalBlocker>

#include <QPainter>
#include <QPixmap>

QIcon IconoDeEstado(IconoEstadoAgenda icono)
{
    QColor color;
    switch (icono) {
    case IconoEstadoAgenda::Pendiente:
        color = QColor(0x2E, 0x9E, 0x44);
        break;
    case IconoEstadoAgenda::Vencido:
        color = ColorVencido;
        break;
    case IconoEstadoAgenda::Finalizado:
        color = QColor(0x30, 0x60, 0xC0);
        break;
    case IconoEstadoAgenda::CanceladoODerivado:
        color = QColor(0x90, 0x90, 0x90);
        break;
    case IconoEstadoAgenda::Otro:
        color = QColor(0x20, 0x20, 0x20);
        break;
    }
    QPixmap p(16, 16);
    // A new pixmap has undefined contents, so it is cleared before painting; otherwise the area
    // outside the rounded corners could show garbage.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(color.darker(140));
    pintor.setBrush(color);
    // The half-pixel offset keeps the one-pixel border sharp: edges at 1.5 and 14.5 leave a
    // transparent pixel all round the 16-pixel icon.
    pintor.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    return QIcon(p);
}

QIcon IconoDeEvento(int idEstado, const QString &descEstado)
{
    switch (idEstado) {
    case EstadoEvento::Pendiente:
        // Overdue has no state id here: it is a pending event whose description is exactly
        // "Vencido", so changing that text in a query loses the icon.
        return IconoDeEstado(descEstado == QLatin1String("Vencido") ? IconoEstadoAgenda::Vencido
                                                                    : IconoEstadoAgenda::Pendiente);
    case EstadoEvento::Finalizado:
        return IconoDeEstado(IconoEstadoAgenda::Finalizado);
    case EstadoEvento::Cancelado:
    case EstadoEvento::Derivada:
        return IconoDeEstado(IconoEstadoAgenda::CanceladoODerivado);
    default:
        return IconoDeEstado(IconoEstadoAgenda::Otro);
    }
}

QIcon IconoDeDerivacion(int idEstado)
{
    switch (idEstado) {
    case EstadoDerivacion::Pendiente:
        return IconoDeEstado(IconoEstadoAgenda::Pendiente);
    case EstadoDerivacion::Finalizado:
        return IconoDeEstado(IconoEstadoAgenda::Finalizado);
    case 3:
    case 4:
    case EstadoDerivacion::Devuelta:
        return IconoDeEstado(IconoEstadoAgenda::CanceladoODerivado);
    default:
        return IconoDeEstado(IconoEstadoAgenda::Otro);
    }
}

void AbrirConsultaAgenda(Dataset &q, Conexion &c, const ConsultaAgenda &consulta)
{
    q.Cerrar();
    q.SetSQL(consulta.sql);
    // The whole parameter set is replaced, so no value from an earlier query survives.
    q.ParametrosConsulta() = consulta.parametros;
    q.Abrir(c);
}

void MostrarErrorDeAgenda(const std::exception &e)
{
    const auto *v = dynamic_cast<const ErrorVardelia *>(&e);
    // Only a non-database error starting with "- " counts as a validation list: "- A\n- B" is
    // shown as two entries.
    if (v && !dynamic_cast<const ErrorBaseDatos *>(&e) && v->Mensaje().startsWith(QLatin1String("- "))) {
        MostrarValidacion(v->Mensaje().split(QLatin1Char('\n')));
        return;
    }
    MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
}

void AvisarCambioDeAgenda()
{
    if (IVentanaPrincipal *principal = VentanaPrincipal())
        principal->ActualizarAvisos();
}

void CargarUsuariosAgenda(QComboBox *combo, Conexion &c)
{
    // Filling and selecting would emit index changes; with signals blocked, the caller must
    // refresh whatever depends on the chosen user.
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    combo->addItem(QStringLiteral(" -- TODOS -- "), -1);
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    for (const auto &[id, nombre] : UsuariosDeEmpresa(c, ctx))
        combo->addItem(nombre, id);
    const int actual = combo->findData(ctx.usuario.idUsuario);
    combo->setCurrentIndex(actual >= 0 ? actual : 0);
}

// False means either that the user declined or that an error was already shown.
bool EliminarEventoConfirmado(Conexion &c, int idEvento)
{
    try {
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        if (CantidadDerivaciones(c, ctx, idEvento) > 0
            && !Preguntar(QStringLiteral("El evento fue derivado a otros usuarios: se eliminarán también las "
                                         "derivaciones y sus respuestas. ¿Desea continuar?")))
            return false;
        EliminarEvento(c, ctx, idEvento);
    } catch (const std::exception &e) {
        MostrarErrorDeAgenda(e);
        return false;
    }
    AvisarCambioDeAgenda();
    return true;
}

void CrearSelectorMesAnio(QWidget *padre, QComboBox *&mes, QSpinBox *&anio)
{
    mes = new QComboBox(padre);
    mes->setObjectName(QStringLiteral("CBMes"));
    // Items carry no data, so the month is the index plus one: March is at index 2.
    for (int m = 1; m <= 12; ++m)
        mes->addItem(NombreMes(m));
    anio = new QSpinBox(padre);
    anio->setObjectName(QStringLiteral("SEAnio"));
    // The default maximum of 99 would clamp any present-day year.
    anio->setRange(1900, 9999);
}
