/*
 * Turns the verdict of VerificarCUIT into a message for the user and a yes or no; where the CUIT
 * is typed, the same check runs and the refusal it throws is shown too.
 */
#include "FrameWork/windows/ValidacionesVentana.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

bool ValidarCUIT(const QString &cuit)
{
    const ResultadoCUIT r = VerificarCUIT(cuit);
    switch (r.estado) {
    case ResultadoCUIT::Estado::Valido:
        return true;
    case ResultadoCUIT::Estado::LongitudIncorrecta:
        MostrarInformacion(QStringLiteral("La longitud del CUIT es incorrecta. Debe ser de 13 caracteres."));
        return false;
    case ResultadoCUIT::Estado::DigitosIncorrectos:
        throw ErrorVardelia(QStringLiteral("¡Error en el número de C.U.I.T.!"));
    case ResultadoCUIT::Estado::DigitoVerificador:
        MostrarAdvertencia(QStringLiteral("Error en el número de CUIT. El dígito verificador debería ser: ")
                           + QString::number(r.digitoEsperado));
        return false;
    }
    return false;
}

bool ComprobarCUITEscrito(const QString &cuit)
{
    const QString t = cuit.trimmed();
    try {
        // Only a text of exactly 11 characters gets its dashes here; one of any other length goes
        // on just trimmed, so that its length is judged as typed.
        return ValidarCUIT(t.size() == 11 ? FormatearCUIT(t) : t);
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia(e.Mensaje());
        return false;
    }
}
