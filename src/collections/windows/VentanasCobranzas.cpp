/*
 * Ties the windows of tenant collections to the names they are opened by, and offers the payment
 * engine to other subsystems behind the ITFDMPagoAlquiler interface. One call to
 * RegistrarVentanasCobranzas fills the window registry and then hands over a factory. The adapter
 * in the unnamed namespace holds an engine of its own and forwards the interface calls to it, so a
 * caller can compute a tenant's debt and read the resulting datasets without including the
 * engine's header.
 */
#include "collections/windows/VentanasCobranzas.h"

#include "collections/windows/ConceptosProgramados.h"
#include "collections/windows/CtaCteInquilino.h"
#include "collections/windows/DialogosContrato.h"
#include "collections/windows/MovimientoABM.h"
#include "collections/windows/PagosACuenta.h"
#include "collections/windows/PagosAlquiler.h"
#include "collections/windows/AdelantosAlquiler.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/windows/ModificarNumerosRecibos.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"

namespace {
// The engine as the windows of other subsystems see it.
class DMPagoAlquilerRegistrado : public ITFDMPagoAlquiler
{
public:
    // The work context is the one current when the factory runs, not when it was registered.
    explicit DMPagoAlquilerRegistrado(QObject *duenio) : m_dm(ContextoDeTrabajo::Actual(), nullptr, duenio) {}
    void SetAlquiler(TAlquiler *alquiler) override { m_dm.SetAlquiler(alquiler); }
    void GenerarDeuda(const QDate &fechaCalculo) override { m_dm.GenerarDeuda(fechaCalculo); }
    // The reference points into the engine held by this object, so it must not be used after the
    // wrapper is destroyed.
    Dataset &CDSDeuda() override { return m_dm.CDSDeuda; }
    Dataset &CDSMesesConSaldo() override { return m_dm.CDSMesesConSaldo; }

private:
    TFDMPagoAlquiler m_dm;
};
}

void RegistrarVentanasCobranzas()
{
    RegistroVentanas::RegistrarClase<TFPagosAlquiler>(Ventanas::TFPagosAlquiler);
    // A name given as a literal must be repeated letter by letter wherever the window is
    // requested; the Ventanas constants are checked by the compiler.
    RegistroVentanas::RegistrarClase<TFPagoAlquilerABM>("TFPagoAlquilerABM");
    RegistroVentanas::RegistrarClase<TFPagosACuenta>("TFPagosACuenta");
    RegistroVentanas::RegistrarClase<TFCtaCteInquilino>(Ventanas::TFCtaCteInquilino);
    RegistroVentanas::RegistrarClase<TFBuscarCtaCteInquilino>(Ventanas::TFBuscarCtaCteInquilino);
    RegistroVentanas::RegistrarClase<TFMovimientoABM>("TFMovimientoABM");
    RegistroVentanas::RegistrarClase<TFModificarNumerosRecibos>(Ventanas::TFModificarNumerosRecibos);
    RegistroVentanas::RegistrarClase<TFConceptosProgramadosParaInquilino>("TFConceptosProgramadosParaInquilino");
    RegistroVentanas::RegistrarClase<TFConceptosProgramadosParaPropietario>("TFConceptosProgramadosParaPropietario");
    RegistroVentanas::RegistrarClase<TFConceptoProgramadoABM>("TFConceptoProgramadoABM");
    RegistroVentanas::RegistrarClase<TFGastoDeAlquilerABM>(Ventanas::TFGastoDeAlquilerABM);
    RegistroVentanas::RegistrarClase<TFPagoAdelantoAlquiler>("TFPagoAdelantoAlquiler");
    RegistroVentanas::RegistrarClase<TFAdelantosDeAlquiler>("TFAdelantosDeAlquiler");
    RegistroVentanas::RegistrarClase<TFCancelarContrato>(Ventanas::TFCancelarContrato);
    RegistroVentanas::RegistrarClase<TFRescisionesABM>("TFRescisionesABM");
    RegistroVentanas::RegistrarClase<TFCambiarPersonasContrato>("TFCambiarPersonasContrato");
    RegistroVentanas::RegistrarClase<TFActualizarComision>("TFActualizarComision");
    // A new wrapper is built on each call, so two callers do not share debt datasets; the
    // unique_ptr leaves its ownership with the caller.
    RegistrarDMPagoAlquiler([](QObject *duenio) { return std::make_unique<DMPagoAlquilerRegistrado>(duenio); });
}
