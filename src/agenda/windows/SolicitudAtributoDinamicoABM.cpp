/*
 * Lets the user choose one of an agency's attribute definitions for a client request and give it a
 * value, on top of a shared attribute dialog. The constructor only sets the query text;
 * Inicializar binds the agency, opens the list and starts either a new value or one read from a
 * dataset row. Both are held in m_atributo, which the base class reaches through Valor().
 */
#include "agenda/windows/SolicitudAtributoDinamicoABM.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "agenda/engine/SolicitudesCoincidencias.h"
#include "plataforma/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QToolButton>
#include <QLabel>

TFAtributoDinamicoDeSolicitudABM::TFAtributoDinamicoDeSolicitudABM(QWidget *parent) : TFDialogoAtributoDinamico(parent)
{
    setObjectName(QStringLiteral("FAtributoDinamicoDeSolicitudABM"));
    Panel3->setText(QStringLiteral("Nuevo Atributo"));
    qAtributos.SetSQL(QStringLiteral("SELECT idAtributoDinamico, descAtributo FROM AtributosDinamicos"
                                     " WHERE idEmpresa = :idEmpresa ORDER BY descAtributo, idAtributoDinamico"));
}

void TFAtributoDinamicoDeSolicitudABM::Inicializar(const QString &modo, const Dataset *origen)
{
    // Editing needs a current row as well as mode "M": with a null origen, or a FilaActual() of
    // -1, the dialog starts a new value instead.
    const bool modificar = modo.trimmed().toUpper() == QLatin1String("M") && origen && origen->FilaActual() >= 0;
    m_atributo = TAtributoDinamicoDeSolicitud();
    try {
        qAtributos.SetParametro(QStringLiteral("idEmpresa"), m_idEmpresa > 0 ? m_idEmpresa : UsuarioActual.idEmpresa);
        AbrirAtributos();
        if (!modificar) {
            // The agency's first definition, in the order listed.
            IniciarAlta(QStringLiteral("Nuevo Atributo"),
                        qAtributos.Vacio() ? QVariant() : qAtributos.Valor(0, QStringLiteral("idAtributoDinamico")));
        } else {
            m_atributo = ValorDeAtributoEnFila(*origen, origen->FilaActual(), ConexionDatos());
            IniciarModificacion(QStringLiteral("Modificación del Atributo"));
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el atributo"), e);
    }
    // Set outside the try, so the permission decides the button even when opening the attribute
    // failed.
    BNuevoAtributo->setVisible(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
}

void TFAtributoDinamicoDeSolicitudABM::MostrarValor()
{
    TFDialogoAtributoDinamico::MostrarValor();
    // An id above 0 means a definition is chosen, and the base class's page stands.
    if (m_atributo.GetAtributoDinamico().GetIdAtributoDinamico() > 0)
        return;
    PCValores->MostrarAviso(qAtributos.Vacio()
                                ? QStringLiteral("La inmobiliaria no tiene atributos definidos: cree uno con el"
                                                 " botón \"+\".")
                                : QStringLiteral("Elija un atributo."));
}
