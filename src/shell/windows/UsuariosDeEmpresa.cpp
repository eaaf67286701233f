#include "shell/windows/UsuariosDeEmpresa.h"

#include "shell/windows/MensajesDeVardelia.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/SendMail.h"
#include "shell/interface/RegistroShell.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Cuentas {

QString TextoUltimoAcceso(const QVariant &fecha, const QVariant &hora, const QVariant &mac)
{
    if (fecha.isNull() || !fecha.isValid())
        return QString();
    QDate dia;
    if (fecha.metaType() == QMetaType::fromType<QDate>())
        dia = fecha.toDate();
    else if (fecha.metaType() == QMetaType::fromType<QDateTime>())
        dia = fecha.toDateTime().date();
    else {
        const QString texto = fecha.toString().trimmed();
        dia = QDate::fromString(texto.left(10), Qt::ISODate);
    }
    if (!dia.isValid())
        return QString();
    return dia.toString("dd/MM/yyyy") + " - " + hora.toString().trimmed() + " - " + mac.toString().trimmed();
}

QStringList CuerpoSolicitudCambios(const QString &empresa, const QString &email)
{
    return {"Contacto con Vardelia desde el Sistema,",
            QString(),
            "Empresa: " + empresa,
            "Email: " + email,
            QString(),
            "<< INDIQUE AQUÍ SU NECESIDAD >>",
            QString(),
            QString()};
}

QString PaginaPerfiles()
{
    return LeerIniInstalacion("Instalacion", "PerfilesVardelia", QString()).trimmed();
}
}

TFUsuariosDeEmpresa::TFUsuariosDeEmpresa(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName("FUsuariosDeEmpresa");
    setWindowTitle("Listado de usuarios del sistema");
    Panel3->setText("Listado de usuarios del sistema");
    SetNombreListado("Listado de usuarios del sistema");

    // The last login of each user (largest idLogin) comes with the row; its
    // text is put together here.
    qInforme->SetSQL("select * from ("
                     " select U.idUsuario, U.Nombre, U.Alias, U.idGrupo, G.Grupo as grupo, U.estado,"
                     " case when U.estado = 'B' then 'Desactivado' else 'Activo' end as estadousuario,"
                     " L.fecha as fechaAcceso, L.hora as horaAcceso, L.mac as macAcceso"
                     " from Usuarios U"
                     " left join Grupos G on (G.idGrupo = U.idGrupo)"
                     " left join LoginInfo L on (L.idLogin = (select max(L2.idLogin) from LoginInfo L2"
                     "   where L2.idUsuario = U.idUsuario and L2.idEmpresa = U.idEmpresa))"
                     " where U.idEmpresa = :idEmpresa) X"
                     " where __FILTRO_DE_BUSQUEDA__"
                     " order by Nombre");
    qInforme->AgregarCampoCalculado("ultimoAcceso", [](const Dataset &q) {
        return QVariant(Cuentas::TextoUltimoAcceso(q.Valor("fechaAcceso"), q.Valor("horaAcceso"),
                                                   q.Valor("macAcceso")));
    });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"Nombre", "Nombre", true, 220, FormatoColumna::Texto},
        {"Alias", "Usuario", true, 220, FormatoColumna::Texto},
        {"grupo", "Perfil asociado", true, 160, FormatoColumna::Texto},
        {"ultimoAcceso", "Ultimo acceso", true, 260, FormatoColumna::Texto},
        {"estadousuario", "Estado", true, 100, FormatoColumna::Texto},
    });
    // Removed users in red, the rest in black, on the skin's grid colour.
    DBSGInforme->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        estilo.fondo = ColoresSkin.DBGRID_FONDO;
        const QString estado = qInforme->Valor(indice.row(), "estado").toString().trimmed();
        estilo.texto = estado == QLatin1String("B") ? QColor(Qt::red) : QColor(Qt::black);
    });

    // No date range and no totals in this list.
    GBFiltroFechas->hide();
    PTotales->hide();

    // The information line with the request for changes and the profiles page.
    auto *barra = new QWidget(AreaCliente());
    barra->setObjectName("PInfo");
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(8, 4, 8, 4);
    LInfo = new QLabel("Si necesita realizar cambios en sus cuentas de usuario, por favor comuníquese con "
                       "Vardelia desde aquí: ",
                       barra);
    LInfo->setObjectName("LInfo");
    fila->addWidget(LInfo);
    ASolicitarCambios = new QAction("Solicitar cambios", this);
    ASolicitarCambios->setObjectName("ASolicitarCambios");
    APerfiles = new QAction("¿Qué perfiles tengo disponibles?", this);
    APerfiles->setObjectName("APerfiles");
    for (QAction *a : {ASolicitarCambios, APerfiles}) {
        auto *b = new QToolButton(barra);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        fila->addWidget(b);
    }
    fila->addStretch();
    if (auto *v = qobject_cast<QVBoxLayout *>(AreaCliente()->layout()))
        v->insertWidget(0, barra);
    connect(ASolicitarCambios, &QAction::triggered, this, &TFUsuariosDeEmpresa::ASolicitarCambiosExecute);
    connect(APerfiles, &QAction::triggered, this, &TFUsuariosDeEmpresa::APerfilesExecute);
}

void TFUsuariosDeEmpresa::AConfigurarInformeExecute()
{
    CamposBusqueda = {"Nombre", "Alias", "grupo", "estadousuario"};
    DescripcionesBusqueda = {"Nombre", "Usuario", "Perfil asociado", "Estado"};
    SetCampoBusqueda("Nombre");
    SetNombreListado("Listado de usuarios del sistema");
}

void TFUsuariosDeEmpresa::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

void TFUsuariosDeEmpresa::ASolicitarCambiosExecute()
{
    if (!HayMailSoporteVardelia())
        return;
    const QString empresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString email = EmpresaActual ? EmpresaActual->email : QString();
    TFSendMail mail(this);
    mail.SetConexion(&ConexionDatos());
    mail.SetDatos(PaginasVardelia::MailsSoporte(), empresa + " | Solicitud de cambios en usuarios del sistema ",
                  Cuentas::CuerpoSolicitudCambios(empresa, email));
    mail.SetTitulo("Contacto con Vardelia");
    mail.ModoSoporte();
    if (Modal::Ejecutar(mail) == QDialog::Accepted)
        MostrarInformacion("¡Gracias por contactarnos!\nA la brevedad le enviaremos una respuesta al mail : " + email);
}

void TFUsuariosDeEmpresa::APerfilesExecute()
{
    if (!AbrirDireccion(Cuentas::PaginaPerfiles(), EsquemasWeb))
        MostrarInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
}
