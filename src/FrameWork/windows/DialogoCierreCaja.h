#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "cash_sales/engine/CierresCaja.h"
#include "plataforma/ContenidoDeGrabacion.h"

#include <functional>
#include <optional>

class GrabacionUnica;

class QLabel;
class QLineEdit;

// The form the closing dialogs of both cash books share ("Cerrar caja"): the
// closing number (digits only), the start and end dates and times, the
// previous balance and the three totals, every field but the number read
// only. The descendant proposes the closing and saves it.
class TFDialogoCierreCajaBase : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    // `rotuloNumero`: the caption of the number ("Nro. de cierre:", "Nro:").
    TFDialogoCierreCajaBase(QWidget *parent, const QString &rotuloNumero);

    QLineEdit *ME_NroCierre = nullptr;
    QLabel *LFechaIni = nullptr;
    QLabel *LHoraIni = nullptr;
    QLabel *LFechaFin = nullptr;
    QLabel *LHoraFin = nullptr;
    QLabel *LSaldoAnterior = nullptr; // "Saldo cierre ant.:"
    QLabel *LTotalIngresos = nullptr; // "Total ingresos:"
    QLabel *LTotalEgresos = nullptr;  // "Total egresos:"
    QLabel *LSaldo = nullptr;         // "Saldo:"

    // True after the closing was refused because another desk made or
    // deleted a closing meanwhile: the cash window must be read again.
    bool CajaDesactualizada() const { return m_cajaDesactualizada; }
    // What a closing that failed did not do, as a lost connection says it.
    static QString CierreNoRealizado() { return QStringLiteral("el cierre de caja no se realizó"); }

protected:
    // Shows the proposal. The first closing of a series (`inicializacion`)
    // tells the user it starts the series with closing 0, is titled
    // "Inicialización de cierres de caja" and keeps its number read only.
    void MostrarPropuesta(const CierresCaja::DatosCierre &propuesta, bool inicializacion);
    // Shows the `problemas` of the number, if any, and otherwise asks "¿
    // Realmente desea REALIZAR EL CIERRE DE CAJA ?": true to go on.
    bool ConfirmarCierre(const QStringList &problemas);
    // Shows the totals of a closing as stored.
    void MostrarTotales(const CierresCaja::DatosCierre &cierre);
    // Makes the closing through the window kit's keyed step (GrabarConClave):
    // `cerrar(datos..., grabacion)` runs the engine's closing of `datos` (number,
    // end, last closing seen) under the key prepared for their content,
    // returning the closing made, or the one an earlier attempt made. A
    // closing made now is told (TextoCierreRealizado); one found done only in
    // the step's words ("El cierre de caja nro N ya había quedado
    // registrado"), and so is one an attempt of unknown outcome had made with
    // another number, renumbered now (N the number it has now, "… se grabó
    // el cambio."); each shows its stored totals;
    // any other failure as AvisarCierreNoRealizado tells it. Returns the
    // closing once it is done; nothing when it was not (the key is kept).
    template <typename Cerrar, typename... Datos>
    std::optional<CierresCaja::DatosCierre> CerrarConClave(GrabacionUnica &grabacion,
                                                           const CierresCaja::DatosCierre &propuesta, Cerrar &&cerrar,
                                                           Datos &&...datos)
    {
        return cerrarConClave(grabacion, ContenidoDe(datos...), propuesta,
                              [&](GrabacionUnica &g) { return cerrar(datos..., g); });
    }
    // "La caja nro N fue cerrada correctamente"; when movements recorded
    // meanwhile by another desk went into it, with its stored totals.
    static QString TextoCierreRealizado(const CierresCaja::DatosCierre &propuesta,
                                        const CierresCaja::DatosCierre &cierre);
    // Tells why the closing was not made. Refused because another desk made
    // or deleted a closing meanwhile (CierresCaja::ErrorCierresCambiados),
    // the dialog closes so that the cash window is read again. The failures
    // of CerrarConClave other than a lost connection are told so.
    void AvisarCierreNoRealizado(const std::exception &e);

private:
    std::optional<CierresCaja::DatosCierre>
    cerrarConClave(GrabacionUnica &grabacion, const QString &contenido, const CierresCaja::DatosCierre &propuesta,
                   const std::function<CierresCaja::DatosCierre(GrabacionUnica &)> &cerrar);

    bool m_cajaDesactualizada = false;
};
