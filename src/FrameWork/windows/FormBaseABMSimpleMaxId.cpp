/*
 * Gives each new row of a simple list a code and keeps that code unique. Adding puts the next
 * number in the row and remembers it; on accept, a code that still equals the remembered one skips
 * the duplicate query and is replaced by a fresh key inside the save's transaction, while a typed
 * one is looked up in the table first. The code column must be named before rows are added, since
 * the queries and the comparison depend on it.
 */
#include "FrameWork/windows/FormBaseABMSimpleMaxId.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <QFormLayout>
#include <QToolBar>

TFFormBaseABMSimpleMaxId::TFFormBaseABMSimpleMaxId(QWidget *parent) : TFFormBaseABMSimple(parent) {}

void TFFormBaseABMSimpleMaxId::SetCampoCodigo(const QString &campo)
{
    // The name is pasted into the SQL text below, where a bound parameter cannot stand for a
    // column, so only a plain identifier may pass.
    if (!EsIdentificadorSQL(campo))
        throw ErrorVardelia(QStringLiteral("El campo de código no es válido."),
                            QStringLiteral("\"%1\" no es un nombre de columna.").arg(campo));
    m_campoCodigo = campo;
    Enlace->Enlazar(dbeCodigo, campo);
    LayoutEdicion()->setRowVisible(dbeCodigo, true);
}

QString TFFormBaseABMSimpleMaxId::campoCodigoValido() const
{
    if (!EsIdentificadorSQL(m_campoCodigo))
        throw ErrorVardelia(QStringLiteral("El listado no indica su campo de código."));
    return m_campoCodigo;
}

void TFFormBaseABMSimpleMaxId::AAgregarExecute()
{
    if (!DBSG->isEnabled())
        return;
    dbeCodigo->setEnabled(true);
    TFFormBaseABMSimple::AAgregarExecute();
    // Forgotten before the state is tested: if the base started no insert, an earlier row's
    // proposal must not remain.
    m_codigoPropuesto = QVariant();
    if (QTabla->Estado() == EstadoDataset::Insertando) {
        m_codigoPropuesto = SiguienteCodigo();
        QTabla->SetValor(campoCodigoValido(), m_codigoPropuesto);
    }
}

bool TFFormBaseABMSimpleMaxId::codigoPropuesto() const
{
    const QVariant actual = QTabla->Valor(m_campoCodigo);
    // Compared as trimmed text, so a proposed 15 and a field holding "15 " match whatever their
    // types. An emptied code never counts as proposed.
    return !m_codigoPropuesto.isNull() && !EsNuloOVacio(actual)
           && actual.toString().trimmed() == m_codigoPropuesto.toString().trimmed();
}

void TFFormBaseABMSimpleMaxId::AntesDeAplicar(Conexion &c, bool esAlta)
{
    if (!esAlta || !codigoPropuesto())
        return;
    // Another desk may have taken the proposed code since it was shown.
    m_codigoPropuesto = c.NuevaClave(NombreTabla(), campoCodigoValido());
    QTabla->SetValor(m_campoCodigo, m_codigoPropuesto);
    QTabla->Publicar();
}

QStringList TFFormBaseABMSimpleMaxId::CamposQueLlenaLaGrabacion() const
{
    // A retry may take 16 where the first attempt took 15; leaving the code out keeps both the
    // same content for the save-once key. A typed code stays part of the content.
    return codigoPropuesto() ? QStringList{m_campoCodigo} : QStringList{};
}

void TFFormBaseABMSimpleMaxId::AModificarExecute()
{
    if (!DBSG->isEnabled())
        return;
    dbeCodigo->setEnabled(false);
    TFFormBaseABMSimple::AModificarExecute();
}

void TFFormBaseABMSimpleMaxId::AAceptarPanelABMExecute()
{
    SetGuardado(false);
    if (!PanelVisible())
        return;
    if (QTabla->Estado() == EstadoDataset::Insertando && ChequearDuplicados) {
        TBBotonesABM->setFocus(Qt::OtherFocusReason);
        // The checks below read QTabla's row, not the edits, so what was typed must reach the row
        // first.
        if (!Enlace->ConfirmarTodo())
            return;
        // A proposed code is taken afresh when the row is written.
        if (!codigoPropuesto() && CodigoExistente()) {
            MensajeInformacion(MensajeDuplicado);
            return;
        }
    }
    TFFormBaseABMSimple::AAceptarPanelABMExecute();
}

bool TFFormBaseABMSimpleMaxId::CodigoExistente()
{
    const QString campo = campoCodigoValido();
    const QVariant codigo = QTabla->Valor(campo);
    if (EsNuloOVacio(codigo))
        return false;
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE (%2 = :id) LIMIT 1").arg(NombreTabla(), campo);
    // The query selects the constant 1, so a null result can only mean that no row has the code.
    return !ConexionDatos().Escalar(sql, {{QStringLiteral("id"), codigo}}).isNull();
}

QVariant TFFormBaseABMSimpleMaxId::SiguienteCodigo()
{
    const QString campo = campoCodigoValido();
    const QString sql = QStringLiteral("SELECT MAX(%1) + 1 AS MaxID FROM %2").arg(campo, NombreTabla());
    // With a largest code of 41 this gives 42, and gaps below it are not reused. MAX over no rows
    // is NULL, and so is NULL + 1, hence the default of 1.
    return ValorODefecto(ConexionDatos().Escalar(sql), 1);
}
