/*
 * Keeps the list of professions: the constructor hands the base form its query, write rules, grid
 * columns and one bound edit field, and AConfigurarABMExecute names the fields used for checking,
 * searching and identifying a row. Printing passes the form's own dataset on to a small report, so
 * the paper works from the rows the list already holds.
 */
#include "properties/windows/ProfesionesABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "properties/engine/CatalogosInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QFormLayout>
#include <QLabel>

TFProfesionesABM::TFProfesionesABM(QWidget *parent) : TFFormBaseABMSimpleMaxId(parent)
{
    setObjectName(QStringLiteral("FProfesionesABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Profesiones"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Profesiones"));
    LTitulo->setText(QStringLiteral("Profesión"));

    // The search marker stands alone before the AND, so whatever replaces it must be a complete
    // condition. The agency is a parameter of its own, which keeps the list to one agency whatever
    // is searched.
    QTabla->SetSQL(QStringLiteral("SELECT * FROM Profesiones\n"
                                  "WHERE __FILTRO_DE_BUSQUEDA__ AND (idEmpresa = :idEmpresa)\n"
                                  "ORDER BY Descripcion"));
    CatalogosInmuebles::DefinirEscrituraProfesiones(*QTabla);

    ColumnaModelo codigo;
    codigo.campo = QStringLiteral("idProfesion");
    codigo.titulo = QStringLiteral("Código");
    ColumnaModelo descripcion;
    descripcion.campo = QStringLiteral("descripcion");
    descripcion.titulo = QStringLiteral("Profesión");
    DBSG->Modelo()->DefinirColumnas({codigo, descripcion});
    OcultarColumna(QStringLiteral("idProfesion"));

    // The code is chosen by the program and not shown.
    SetCampoCodigo(QStringLiteral("idProfesion"));
    // Hiding the whole form row takes its label away together with the field.
    LayoutEdicion()->setRowVisible(dbeCodigo, false);
    dbeDescripcion = new TDBTarvoEdit(AreaEdicion);
    dbeDescripcion->setObjectName(QStringLiteral("dbeDescripcion"));
    dbeDescripcion->SetPermiteNulo(false);
    dbeDescripcion->setMaxLength(50);
    dbeDescripcion->setMinimumWidth(320);
    LayoutEdicion()->addRow(QStringLiteral("Profesión:"), dbeDescripcion);
    Enlace->Enlazar(dbeDescripcion, QStringLiteral("descripcion"));
}

void TFProfesionesABM::AConfigurarABMExecute()
{
    // The code is required too, although the user never sees it: the program has to supply it.
    CamposObligatorios = QStringList{QStringLiteral("idProfesion"), QStringLiteral("descripcion")};
    CamposBusqueda = QStringList{QStringLiteral("Descripcion")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Profesión")};
    SetCampoBusqueda(QStringLiteral("Descripcion"));
    SetNombreListado(QStringLiteral("Listado de profesiones"));
    SetTipoModulo(ModulosSistema.Personas);
    SetCampoClave(QStringLiteral("idProfesion"));
}

void TFProfesionesABM::AImprimirExecute()
{
    if (!HayFilas())
        return;
    TFImpresionProfesionesABM impresion(*QTabla);
    impresion.Previsualizar(QString(), this);
}

TFImpresionProfesionesABM::TFImpresionProfesionesABM(const Dataset &profesiones)
{
    SetTitulo(QStringLiteral("Profesiones"));
    QuickRep1.SetDataset(profesiones);
    // This report covers no period, so the date range of the base heading is hidden.
    QRLabelPeriodo->Visible(false);
    qrlFechaDesde->Visible(false);
    QRLabelSeparador->Visible(false);
    qrlFechaHasta->Visible(false);
    // The first column takes 25 from the left and the second the rest: with a usable width of 190
    // it starts at 25 and is 165 wide.
    AgregarColumna(0, 25, QStringLiteral("Código"), QStringLiteral("idProfesion"), {}, true);
    AgregarColumna(25, QuickRep1.AnchoUtil() - 25, QStringLiteral("Profesión"), QStringLiteral("descripcion"));
}
