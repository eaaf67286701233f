#include "agenda/windows/SolicitudAtributoDinamicoABM.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "agenda/engine/SolicitudesCoincidencias.h"
#include "plataforma/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/kit/EditorValorAtributo.h"
#include "shell/kit/MensajesShell.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TFAtributoDinamicoDeSolicitudABM::TFAtributoDinamicoDeSolicitudABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAtributoDinamicoDeSolicitudABM"));
    Panel3->setText(QStringLiteral("Nuevo Atributo"));
    resize(460, 300);
    qAtributos.SetSQL(QStringLiteral("SELECT idAtributoDinamico, descAtributo FROM AtributosDinamicos"
                                     " WHERE idEmpresa = :idEmpresa ORDER BY descAtributo, idAtributoDinamico"));

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Atributo:"), AreaCliente()));
    DBLAtributo = new TDBTarvoLookupComboBox(AreaCliente());
    DBLAtributo->setObjectName(QStringLiteral("DBLAtributo"));
    DBLAtributo->SetLista(&qAtributos, QStringLiteral("idAtributoDinamico"), QStringLiteral("descAtributo"));
    DBLAtributo->SetPermiteNulo(false);
    fila->addWidget(DBLAtributo, 1);
    BNuevoAtributo = new QToolButton(AreaCliente());
    BNuevoAtributo->setObjectName(QStringLiteral("BNuevoAtributo"));
    BNuevoAtributo->setText(QStringLiteral("+"));
    BNuevoAtributo->setToolTip(QStringLiteral("Nuevo atributo"));
    fila->addWidget(BNuevoAtributo);
    raiz->addLayout(fila);

    PCValores = new TEditorValorAtributo(AreaCliente());
    raiz->addWidget(PCValores, 1);

    auto *desc = new QFormLayout;
    EDescValor = new TTarvoEdit(AreaCliente());
    EDescValor->setObjectName(QStringLiteral("EDescValor"));
    EDescValor->setMaxLength(50);
    desc->addRow(QStringLiteral("Desc.:"), EDescValor);
    raiz->addLayout(desc);

    connect(DBLAtributo, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this](const QVariant &id) { CambiarAtributo(id); });
    connect(BNuevoAtributo, &QToolButton::clicked, this, &TFAtributoDinamicoDeSolicitudABM::ANuevoAtributoExecute);
}

void TFAtributoDinamicoDeSolicitudABM::abrirAtributos()
{
    qAtributos.SetParametro(QStringLiteral("idEmpresa"), m_idEmpresa > 0 ? m_idEmpresa : UsuarioActual.idEmpresa);
    qAtributos.Abrir(ConexionDeTrabajo(m_conexion));
}

void TFAtributoDinamicoDeSolicitudABM::Inicializar(const QString &modo, const Dataset *origen)
{
    m_modo = modo.trimmed().toUpper() == QLatin1String("M") && origen && origen->FilaActual() >= 0
                 ? QStringLiteral("M")
                 : QStringLiteral("A");
    m_atributo = TAtributoDinamicoDeSolicitud();
    try {
        abrirAtributos();
        if (m_modo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Nuevo Atributo"));
            PCValores->RBSi->setChecked(true);
            // The agency's first definition, in the order listed.
            CambiarAtributo(qAtributos.Vacio() ? QVariant() : qAtributos.Valor(0, QStringLiteral("idAtributoDinamico")));
        } else {
            Panel3->setText(QStringLiteral("Modificación del Atributo"));
            m_atributo = ValorDeAtributoEnFila(*origen, origen->FilaActual(), ConexionDeTrabajo(m_conexion));
            DBLAtributo->setEnabled(false);
            BNuevoAtributo->setEnabled(false);
            MostrarValor();
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el atributo"), e);
    }
    BNuevoAtributo->setVisible(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
}

int TFAtributoDinamicoDeSolicitudABM::tipo() const
{
    return m_atributo.GetAtributoDinamico().GetTipoDeAtributo().GetIdTipoAtributo();
}

void TFAtributoDinamicoDeSolicitudABM::CambiarAtributo(const QVariant &id)
{
    if (id.isNull()) {
        m_atributo.SetAtributoDinamico(TAtributoDinamico());
    } else {
        try {
            m_atributo.SetAtributoDinamico(TAtributoDinamico(id.toInt(), &ConexionDeTrabajo(m_conexion)));
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el atributo"), e);
            m_atributo.SetAtributoDinamico(TAtributoDinamico());
        }
    }
    MostrarValor();
}

void TFAtributoDinamicoDeSolicitudABM::MostrarValor()
{
    const int id = m_atributo.GetAtributoDinamico().GetIdAtributoDinamico();
    DBLAtributo->SetKeyValue(id > 0 ? QVariant(id) : QVariant());
    PCValores->Mostrar(m_atributo, m_modo == QLatin1String("M"));
    if (id <= 0)
        PCValores->MostrarAviso(qAtributos.Vacio() ? QStringLiteral("La inmobiliaria no tiene atributos definidos: cree"
                                                                    " uno con el botón \"+\".")
                                                   : QStringLiteral("Elija un atributo."));
    EDescValor->setText(m_atributo.GetDescValor());
}

void TFAtributoDinamicoDeSolicitudABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    const int t = tipo();
    if (!PCValores->Confirmar(t))
        return;
    PCValores->Guardar(t, m_atributo);
    m_atributo.SetDescValor(EDescValor->text().trimmed());
    accept();
}

void TFAtributoDinamicoDeSolicitudABM::ANuevoAtributoExecute()
{
    if (m_modo == QLatin1String("M") || !BNuevoAtributo->isEnabled() || BNuevoAtributo->isHidden())
        return;
    std::unique_ptr<QDialog> nuevo(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFNuevoAtributoDinamico), this));
    auto *definicion = dynamic_cast<ITFNuevoAtributoDinamico *>(nuevo.get());
    if (!definicion || Modal::Ejecutar(*nuevo) != QDialog::Accepted)
        return;
    const int id = definicion->GetIdAtributo();
    try {
        abrirAtributos();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los atributos"), e);
        return;
    }
    CambiarAtributo(id);
}
