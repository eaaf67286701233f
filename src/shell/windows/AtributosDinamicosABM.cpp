/*
 * Adapts the base list-and-edit form to a table whose rows can be added but not changed. The
 * constructor prepares the grid's query, a second dataset with the kinds and the two editors; the
 * kinds are opened later, in AConfigurarABMExecute. Adding passes through the base form and then
 * unlocks the kind, accepting copies the kind's description into the row, and hiding the panel
 * locks the kind again. Modifying and deleting stop at a message.
 */
#include "shell/windows/AtributosDinamicosABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "shell/engine/CatalogosGenerales.h"
#include "shell/interface/RegistroShell.h"

#include <QFormLayout>
#include <QLabel>

const QString TFAtributosDinamicosABM::MensajeNoPermitido =
    QStringLiteral("Operación No permitida, contáctese con el administrador.");

TFAtributosDinamicosABM::TFAtributosDinamicosABM(QWidget *parent) : TFFormBaseABMSimpleMaxId(parent)
{
    setObjectName(QStringLiteral("FAtributosDinamicosABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Atributos dinámicos"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Atributos dinámicos"));
    // No print of its own: "Imprimir" is not offered.
    AImprimir->setVisible(false);
    LTitulo->setText(QStringLiteral("Atributo"));

    // The definitions are shared by every agency: the agency condition is
    // always true. The kind's description comes from the join (only the one
    // column, so the kind's key is not read twice).
    QTabla->SetSQL(QStringLiteral("Select AD.*, TA.descTipoAtributo\n"
                                  "From AtributosDinamicos AD inner join TiposDeAtributo TA on (AD.idTipoAtributo = "
                                  "TA.idTipoAtributo)\n"
                                  "/*AtributosDinamicos ES MULTI EMPRESA*/\n"
                                  "where ((1 = 1) or (idEmpresa = :idEmpresa))  and __FILTRO_DE_BUSQUEDA__\n"
                                  "Order by descAtributo"));
    // Only inserts: a definition is never modified nor deleted from here.
    CatalogosGenerales::DefinirEscrituraAtributosDinamicos(*QTabla);

    // Both columns read from the joined query: the second is the kind's description, which is not
    // a column of the definitions' own table.
    ColumnaModelo atributo;
    atributo.campo = QStringLiteral("descAtributo");
    atributo.titulo = QStringLiteral("Atributo");
    ColumnaModelo tipo;
    tipo.campo = QStringLiteral("descTipoAtributo");
    tipo.titulo = QStringLiteral("Tipo de atributo");
    DBSG->Modelo()->DefinirColumnas({atributo, tipo});

    qTiposDeAtributo.setObjectName(QStringLiteral("qTiposDeAtributo"));
    // The limit applies only to what can be chosen for a new row; the grid's query has none, so a
    // definition of a higher kind would still be listed.
    qTiposDeAtributo.SetSQL(QStringLiteral("Select  *\n"
                                           "from TiposDeAtributo\n"
                                           "where idTipoAtributo <= 6\n"
                                           "order by idTipoAtributo"));

    SetCampoCodigo(QStringLiteral("idAtributoDinamico"));
    DBLTipo = new TDBTarvoLookupComboBox(AreaEdicion);
    DBLTipo->setObjectName(QStringLiteral("DBLTipo"));
    // The combo shows descTipoAtributo but works with idTipoAtributo, the field it is tied to
    // below.
    DBLTipo->SetLista(&qTiposDeAtributo, QStringLiteral("idTipoAtributo"), QStringLiteral("descTipoAtributo"));
    DBLTipo->SetPermiteNulo(false);
    // Locked from the start; AAgregarExecute is the only place in this class that unlocks it.
    DBLTipo->setEnabled(false);
    LayoutEdicion()->addRow(QStringLiteral("Tipo:"), DBLTipo);
    DBLTipo->Enlazar(Enlace, QStringLiteral("idTipoAtributo"));
    dbeAtributo = new TDBTarvoEdit(AreaEdicion);
    dbeAtributo->setObjectName(QStringLiteral("dbeAtributo"));
    dbeAtributo->SetPermiteNulo(false);
    dbeAtributo->setMaxLength(50);
    dbeAtributo->setMinimumWidth(320);
    LayoutEdicion()->addRow(QStringLiteral("Atributo:"), dbeAtributo);
    Enlace->Enlazar(dbeAtributo, QStringLiteral("descAtributo"));
}

void TFAtributosDinamicosABM::AConfigurarABMExecute()
{
    CamposObligatorios = QStringList{QStringLiteral("idTipoAtributo"), QStringLiteral("descAtributo")};
    CamposBusqueda = QStringList{QStringLiteral("descAtributo")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Atributo")};
    SetCampoBusqueda(QStringLiteral("descAtributo"));
    SetNombreListado(QStringLiteral("Listado de atributos dinámicos"));
    SetCampoClave(QStringLiteral("idAtributoDinamico"));
    // The constructor only sets the query's text. It is opened here, on the form's data
    // connection, and until then the combo has no kinds to offer.
    qTiposDeAtributo.Abrir(ConexionDatos());
}

void TFAtributosDinamicosABM::AAgregarExecute()
{
    if (!DBSG->isEnabled())
        return;
    TFFormBaseABMSimpleMaxId::AAgregarExecute();
    // The panel is checked after the base call because the base form decides whether it opens; if
    // it did not, the kind stays locked.
    if (PanelVisible())
        DBLTipo->setEnabled(true);
}

void TFAtributosDinamicosABM::AModificarExecute()
{
    if (!DBSG->isEnabled())
        return;
    // The base action is not called, so the row is left untouched and no edit begins.
    MensajeInformacion(MensajeNoPermitido);
}

void TFAtributosDinamicosABM::AEliminarExecute()
{
    if (!DBSG->isEnabled())
        return;
    MensajeInformacion(MensajeNoPermitido);
}

void TFAtributosDinamicosABM::AAceptarPanelABMExecute()
{
    // Cleared before the early return, so a call without a visible panel does not leave an earlier
    // "saved" mark standing.
    SetGuardado(false);
    if (!PanelVisible())
        return;
    // The grid shows the kind of the new row at once, before any reload.
    if (QTabla->Estado() == EstadoDataset::Insertando || QTabla->Estado() == EstadoDataset::Editando)
        QTabla->SetValor(QStringLiteral("descTipoAtributo"), DBLTipo->Texto());
    // Runs last so that the description set above is already in the row when the base form accepts
    // it. The combo is tied only to the key idTipoAtributo, and without that step the joined
    // column would keep its old content.
    TFFormBaseABMSimpleMaxId::AAceptarPanelABMExecute();
}

// The lock is tied to hiding the panel rather than to one button, so it is restored whichever
// action led here.
void TFAtributosDinamicosABM::OcultarPanelEdicion()
{
    TFFormBaseABMSimpleMaxId::OcultarPanelEdicion();
    DBLTipo->setEnabled(false);
}
