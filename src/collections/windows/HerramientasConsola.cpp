/*
 * Opens each of the contract's tools as a local object that lives for one call, handing over the
 * connection before the contract, and turns the outcome of the modal windows into a bool.
 */
#include "collections/windows/HerramientasConsola.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "collections/windows/GeneradorDePagos.h"
#include "collections/prints/ImpresionPagosAlq.h"
#include "collections/windows/ModificarDiaVto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ClassAlquiler.h"

#include <QCheckBox>

bool EjecutarGeneradorDePagos(QWidget *padre, Conexion *c, TAlquiler &alquiler,
                              const std::function<void(const QList<int> &)> &generarLiquidaciones)
{
    TFGeneradorDePagos v(padre);
    v.SetConexion(c);
    v.Inicializar(&alquiler);
    // An empty std::function converts to false. The hidden box remains ticked by default, which is
    // why the test after the dialog asks for the function as well as the box.
    v.CBGenerarLiquidaciones->setVisible(bool(generarLiquidaciones));
    if (Modal::Ejecutar(v) != QDialog::Accepted)
        return false;
    // PagosGrabados() is a reference into the window, valid only until this function returns; a
    // receiver that needs the list for longer must copy it.
    if (generarLiquidaciones && v.GenerarLiquidaciones())
        generarLiquidaciones(v.PagosGrabados());
    return true;
}

bool EjecutarModificarDiaVto(QWidget *padre, Conexion *c, TAlquiler &alquiler)
{
    TFModificarDiaVtoContrato v(padre);
    v.SetConexion(c);
    v.Inicializar(&alquiler);
    return Modal::Ejecutar(v) == QDialog::Accepted;
}

void VistaPreviaPagosRegistrados(QWidget *padre, Conexion *c, const TAlquiler &alquiler)
{
    // The printing object is created inside the try, so a failure in its constructor is reported
    // like one in the preview.
    try {
        TFImpresionPagosAlq p(c);
        p.Inicializar(alquiler.idAlquiler);
        const QString sinLimite = QStringLiteral("Sin límite");
        // A contract with no limit shows the same text as end date and as duration, and
        // FechaFinContrato is not called for it.
        p.SetEncabezado(FormatearFecha(alquiler.fecha),
                        alquiler.sinLimite ? sinLimite : FormatearFecha(alquiler.FechaFinContrato(true)),
                        alquiler.GetDescripcionInmueble(), alquiler.Inquilino.Nombre, alquiler.GetNombrePropietario(),
                        alquiler.sinLimite ? sinLimite : QString::number(alquiler.duracionContrato));
        p.Previsualizar(QStringLiteral("PagosDelAlquiler"), padre);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir los pagos registrados"), e);
    }
}
