/*
 * Sets up a list-and-edit form for alarms on top of the base form, which supplies the behaviour.
 * The constructor fixes the query, the grid column and the edit box, and AConfigurarABMExecute
 * hands the base form the names of the key, mandatory and search fields. The field names tie these
 * parts together, so a renamed column has to change in all of them.
 */
#include "shell/windows/AlarmasABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "shell/engine/CatalogosGenerales.h"
#include "shell/interface/RegistroShell.h"

#include <QFormLayout>
#include <QLabel>

TFAlarmasABM::TFAlarmasABM(QWidget *parent) : TFFormBaseABMSimpleMaxId(parent)
{
    setObjectName(QStringLiteral("FAlarmasABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de alarmas"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de alarmas"));
    // No print of its own: "Imprimir" is not offered.
    AImprimir->setVisible(false);
    LTitulo->setText(QStringLiteral("Alarma"));

    // The :idEmpresa condition limits the list to one agency's alarms.
    QTabla->SetSQL(QStringLiteral("Select *\n"
                                  "From Alarmas\n"
                                  "where idEmpresa = :idEmpresa and  __FILTRO_DE_BUSQUEDA__\n"
                                  "Order By Descripcion"));
    // The key is chosen by the program (TFFormBaseABMSimpleMaxId); changes
    // and deletes are generated, keyed by the row's key and agency.
    CatalogosGenerales::DefinirEscrituraAlarmas(*QTabla);

    // The grid shows the description alone; the key is not given a column.
    ColumnaModelo descripcion;
    descripcion.campo = QStringLiteral("descripcion");
    descripcion.titulo = QStringLiteral("Descripción");
    DBSG->Modelo()->DefinirColumnas({descripcion});

    SetCampoCodigo(QStringLiteral("idAlarma"));
    dbeDescripcion = new TDBTarvoEdit(AreaEdicion);
    dbeDescripcion->setObjectName(QStringLiteral("dbeDescripcion"));
    // The edit box refuses an empty value by itself, besides the check on the mandatory fields set
    // in AConfigurarABMExecute.
    dbeDescripcion->SetPermiteNulo(false);
    dbeDescripcion->setMaxLength(50);
    dbeDescripcion->setMinimumWidth(320);
    LayoutEdicion()->addRow(QStringLiteral("Descripción:"), dbeDescripcion);
    // Ties the box to the field of the current row, so the text is not copied by hand anywhere in
    // this class.
    Enlace->Enlazar(dbeDescripcion, QStringLiteral("descripcion"));
}

void TFAlarmasABM::AConfigurarABMExecute()
{
    // The key is required as well as the description, so a row without idAlarma does not count as
    // complete.
    CamposObligatorios = QStringList{QStringLiteral("idAlarma"), QStringLiteral("descripcion")};
    CamposBusqueda = QStringList{QStringLiteral("descripcion")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Descripción")};
    SetCampoBusqueda(QStringLiteral("descripcion"));
    SetNombreListado(QStringLiteral("Listado de alarmas"));
    SetTipoModulo(ModulosSistema.Alquileres);
    SetCampoClave(QStringLiteral("idAlarma"));
}
