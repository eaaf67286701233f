/*
 * Edits one dynamic attribute value of a property on top of a shared attribute dialog. Inicializar
 * resets m_atributo, opens the attribute list and starts either a new value or a change of the
 * origin's current row; the base class reaches the same object through Valor().
 */
#include "properties/windows/AtributoDinamicoDeInmuebleABM.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QToolButton>
#include <QLabel>

TFAtributoDinamicoDeInmuebleABM::TFAtributoDinamicoDeInmuebleABM(QWidget *parent) : TFDialogoAtributoDinamico(parent)
{
    setObjectName(QStringLiteral("FAtributoDinamicoDeInmuebleABM"));
    Panel3->setText(QStringLiteral("Atributo Dinámico"));
    qAtributos.SetSQL(QStringLiteral("Select idAtributoDinamico, descAtributo From AtributosDinamicos"
                                     " Order by descAtributo"));
    // Shortcuts to controls that belong to PCValores; nothing is created here.
    ETexto = PCValores->ETexto;
    ENumero = PCValores->ENumero;
    EImporte = PCValores->EImporte;
    RBSi = PCValores->RBSi;
    RBNo = PCValores->RBNo;
    ENumeroDesde = PCValores->ENumeroDesde;
    ENumeroHasta = PCValores->ENumeroHasta;
    EImporteDesde = PCValores->EImporteDesde;
    EImporteHasta = PCValores->EImporteHasta;
}

void TFAtributoDinamicoDeInmuebleABM::Inicializar(const QString &modo, const Dataset *origen)
{
    // Mode "M" without an origin or a current row falls back to a new value.
    const bool modificar = modo.trimmed().toUpper() == QLatin1String("M") && origen && origen->FilaActual() >= 0;
    m_atributo = TAtributoDinamicoDeInmueble();
    try {
        AbrirAtributos();
        if (!modificar) {
            // When no definition has id 1, the null QVariant starts the dialog with no attribute
            // chosen.
            IniciarAlta(QStringLiteral("Nuevo Atributo Dinámico"),
                        qAtributos.Localizar(QStringLiteral("idAtributoDinamico"), 1) ? QVariant(1) : QVariant());
        } else {
            m_atributo.CargarDesdeQuery(*origen, &ConexionDatos());
            IniciarModificacion(QStringLiteral("Modificación del Atributo Dinámico"));
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el atributo"), e);
    }
    // Outside the try, so the right to add is applied even when opening failed.
    BNuevoAtributo->setVisible(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
}
