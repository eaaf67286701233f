#include "properties/windows/AtributoDinamicoDeInmuebleABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/NuevoAtributoDinamico.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/kit/EditorValorAtributo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>


TFAtributoDinamicoDeInmuebleABM::TFAtributoDinamicoDeInmuebleABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAtributoDinamicoDeInmuebleABM"));
    Panel3->setText(QStringLiteral("Atributo Dinámico"));
    resize(460, 300);
    qAtributos.SetSQL(QStringLiteral("Select idAtributoDinamico, descAtributo From AtributosDinamicos"
                                     " Order by descAtributo"));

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
    ETexto = PCValores->ETexto;
    ENumero = PCValores->ENumero;
    EImporte = PCValores->EImporte;
    RBSi = PCValores->RBSi;
    RBNo = PCValores->RBNo;
    ENumeroDesde = PCValores->ENumeroDesde;
    ENumeroHasta = PCValores->ENumeroHasta;
    EImporteDesde = PCValores->EImporteDesde;
    EImporteHasta = PCValores->EImporteHasta;

    auto *desc = new QFormLayout;
    EDescValor = new TTarvoEdit(AreaCliente());
    EDescValor->setObjectName(QStringLiteral("EDescValor"));
    EDescValor->setMaxLength(50);
    desc->addRow(QStringLiteral("Desc.:"), EDescValor);
    raiz->addLayout(desc);

    connect(DBLAtributo, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this](const QVariant &id) { elegirDefinicion(id); });
    connect(BNuevoAtributo, &QToolButton::clicked, this, &TFAtributoDinamicoDeInmuebleABM::ANuevoAtributoExecute);
}

void TFAtributoDinamicoDeInmuebleABM::abrirAtributos()
{
    qAtributos.Abrir(ConexionDeTrabajo(m_conexion));
}

void TFAtributoDinamicoDeInmuebleABM::Inicializar(const QString &modo, const Dataset *origen)
{
    m_modo = modo.trimmed().toUpper() == QLatin1String("M") && origen && origen->FilaActual() >= 0
                 ? QStringLiteral("M")
                 : QStringLiteral("A");
    m_atributo = TAtributoDinamicoDeInmueble();
    try {
        abrirAtributos();
        if (m_modo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Nuevo Atributo Dinámico"));
            RBSi->setChecked(true);
            elegirDefinicion(qAtributos.Localizar(QStringLiteral("idAtributoDinamico"), 1) ? QVariant(1)
                                                                                           : QVariant());
        } else {
            Panel3->setText(QStringLiteral("Modificación del Atributo Dinámico"));
            m_atributo.CargarDesdeQuery(*origen, &ConexionDeTrabajo(m_conexion));
            DBLAtributo->setEnabled(false);
            BNuevoAtributo->setEnabled(false);
            DBLAtributo->SetKeyValue(m_atributo.GetAtributoDinamico().GetIdAtributoDinamico());
            mostrarValor();
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el atributo"), e);
    }
    BNuevoAtributo->setVisible(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
}

int TFAtributoDinamicoDeInmuebleABM::tipo() const
{
    return m_atributo.GetAtributoDinamico().GetTipoDeAtributo().GetIdTipoAtributo();
}

void TFAtributoDinamicoDeInmuebleABM::elegirDefinicion(const QVariant &id)
{
    DBLAtributo->SetKeyValue(id);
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
    mostrarValor();
}

void TFAtributoDinamicoDeInmuebleABM::mostrarValor()
{
    PCValores->Mostrar(m_atributo, m_modo == QLatin1String("M"));
    EDescValor->setText(m_atributo.GetDescValor());
}

void TFAtributoDinamicoDeInmuebleABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    const int t = tipo();
    if (!PCValores->Confirmar(t))
        return;
    PCValores->Guardar(t, m_atributo);
    m_atributo.SetDescValor(EDescValor->text().trimmed());
    accept();
}

void TFAtributoDinamicoDeInmuebleABM::ANuevoAtributoExecute()
{
    if (m_modo == QLatin1String("M") || !BNuevoAtributo->isEnabled())
        return;
    TFNuevoAtributoDinamico nuevo(this);
    nuevo.SetConexion(m_conexion);
    if (Modal::Ejecutar(nuevo) != QDialog::Accepted)
        return;
    try {
        abrirAtributos();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los atributos"), e);
        return;
    }
    elegirDefinicion(nuevo.GetIdAtributo());
}
