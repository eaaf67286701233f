#include "properties/windows/NuevoAtributoDinamico.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QFormLayout>
#include <QLabel>

TFNuevoAtributoDinamico::TFNuevoAtributoDinamico(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FNuevoAtributoDinamico"));
    Panel3->setText(QStringLiteral("Nuevo Atributo Dinámico"));
    resize(420, 170);
    qTiposDeAtributo.SetSQL(QStringLiteral("Select idTipoAtributo, descTipoAtributo from TiposDeAtributo"
                                           " where idTipoAtributo <= 6 order by idTipoAtributo"));
    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(12, 10, 12, 10);
    EDescripcion = new TTarvoEdit(AreaCliente());
    EDescripcion->setObjectName(QStringLiteral("EDescripcion"));
    EDescripcion->setMaxLength(50);
    EDescripcion->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Descripción :"), EDescripcion);
    DBLTipo = new TDBTarvoLookupComboBox(AreaCliente());
    DBLTipo->setObjectName(QStringLiteral("DBLTipo"));
    DBLTipo->SetLista(&qTiposDeAtributo, QStringLiteral("idTipoAtributo"), QStringLiteral("descTipoAtributo"));
    DBLTipo->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Tipo :"), DBLTipo);
}

void TFNuevoAtributoDinamico::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    try {
        qTiposDeAtributo.Abrir(ConexionDeTrabajo(m_conexion));
        DBLTipo->SetKeyValue(1);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los tipos de atributo"), e);
    }
}

int TFNuevoAtributoDinamico::Insertar(Conexion &c, const QString &descripcion, int idTipoAtributo)
{
    Derechos::ExigirAlta(ModulosSistema.Inmuebles);
    Transaccion t(c);
    const qint64 id = c.NuevaClave(QStringLiteral("AtributosDinamicos"), QStringLiteral("idAtributoDinamico"));
    c.Modificar(QStringLiteral("INSERT INTO AtributosDinamicos (idAtributoDinamico, descAtributo, idTipoAtributo,"
                               " fechaAlta, fechaMod, idUsuario, idEmpresa, estado) VALUES (:id, :descAtributo,"
                               " :idTipoAtributo, :fechaAlta, NULL, :idUsuario, :idEmpresa, 'A')"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("descAtributo"), descripcion},
                 {QStringLiteral("idTipoAtributo"), idTipoAtributo},
                 {QStringLiteral("fechaAlta"), Reloj::Hoy()},
                 {QStringLiteral("idUsuario"), UsuarioActual.idUsuario},
                 {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}});
    t.Confirmar();
    return int(id);
}

void TFNuevoAtributoDinamico::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    const QString descripcion = EDescripcion->text().trimmed();
    if (descripcion.isEmpty()) {
        MensajeInformacion(QStringLiteral("Debe ingresar la descripción al nuevo atributo."));
        return;
    }
    if (DBLTipo->KeyValue().isNull()) {
        MensajeInformacion(QStringLiteral("Debe indicar el tipo del nuevo atributo."));
        return;
    }
    try {
        m_idAtributo = Insertar(ConexionDeTrabajo(m_conexion), descripcion, DBLTipo->KeyValue().toInt());
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("guardar el nuevo atributo"), e);
        return;
    }
    accept();
}
