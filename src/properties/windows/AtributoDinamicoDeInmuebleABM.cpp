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

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

TTarvoFloatEdit *crearNumero(QWidget *padre, const QString &nombre, int decimales)
{
    auto *e = new TTarvoFloatEdit(padre);
    e->setObjectName(nombre);
    e->SetDigits(decimales);
    e->SetMin(-99999999);
    e->SetMax(999999999);
    return e;
}

// A page of one kind of value: a frame titled with the kind, its controls in a form.
QFormLayout *crearPagina(QStackedWidget *pila, const QString &titulo)
{
    auto *grupo = new QGroupBox(titulo, pila);
    auto *forma = new QFormLayout(grupo);
    pila->addWidget(grupo);
    return forma;
}

int enteroDe(const TTarvoFloatEdit *e)
{
    return int(std::llround(e->GetValue()));
}

} // namespace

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

    PCValores = new QStackedWidget(AreaCliente());
    PCValores->setObjectName(QStringLiteral("PCValores"));
    raiz->addWidget(PCValores, 1);

    ETexto = new TTarvoEdit;
    ETexto->setObjectName(QStringLiteral("ETexto"));
    ETexto->setMaxLength(50);
    ETexto->SetPermiteNulo(false);
    crearPagina(PCValores, QStringLiteral("Valor Texto"))->addRow(QStringLiteral("Valor :"), ETexto);

    ENumero = crearNumero(nullptr, QStringLiteral("ENumero"), 0);
    crearPagina(PCValores, QStringLiteral("Valor Numérico"))->addRow(QStringLiteral("Valor :"), ENumero);

    EImporte = crearNumero(nullptr, QStringLiteral("EImporte"), 2);
    crearPagina(PCValores, QStringLiteral("Valor Importe"))->addRow(QStringLiteral("Valor :"), EImporte);

    RBSi = new QRadioButton(QStringLiteral("Si"));
    RBSi->setObjectName(QStringLiteral("RBSi"));
    RBNo = new QRadioButton(QStringLiteral("No"));
    RBNo->setObjectName(QStringLiteral("RBNo"));
    {
        QFormLayout *forma = crearPagina(PCValores, QStringLiteral("Valor Si - No"));
        forma->addRow(RBSi);
        forma->addRow(RBNo);
    }

    ENumeroDesde = crearNumero(nullptr, QStringLiteral("ENumeroDesde"), 0);
    ENumeroHasta = crearNumero(nullptr, QStringLiteral("ENumeroHasta"), 0);
    {
        QFormLayout *forma = crearPagina(PCValores, QStringLiteral("Valor Rango Numérico"));
        forma->addRow(QStringLiteral("Desde :"), ENumeroDesde);
        forma->addRow(QStringLiteral("Hasta :"), ENumeroHasta);
    }
    EImporteDesde = crearNumero(nullptr, QStringLiteral("EImporteDesde"), 2);
    EImporteHasta = crearNumero(nullptr, QStringLiteral("EImporteHasta"), 2);
    {
        QFormLayout *forma = crearPagina(PCValores, QStringLiteral("Valor Rango Importes"));
        forma->addRow(QStringLiteral("Desde :"), EImporteDesde);
        forma->addRow(QStringLiteral("Hasta :"), EImporteHasta);
    }
    auto *noSoportado = new QLabel(QStringLiteral("Tipo no soportado."), PCValores);
    noSoportado->setObjectName(QStringLiteral("LTipoNoSoportado"));
    noSoportado->setAlignment(Qt::AlignCenter);
    PCValores->addWidget(noSoportado);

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
    const int t = tipo();
    PCValores->setCurrentIndex(t >= 1 && t <= 6 ? t - 1 : 6);
    ETexto->setText(m_atributo.GetValorTexto());
    ENumero->CargarValor(m_atributo.GetValorNumerico());
    EImporte->CargarImporte(m_atributo.GetValorImporte());
    if (m_modo == QLatin1String("M")) {
        RBSi->setChecked(m_atributo.GetValorBoolean());
        RBNo->setChecked(!m_atributo.GetValorBoolean());
    }
    ENumeroDesde->CargarValor(m_atributo.GetValorNumericoRangoDesde());
    ENumeroHasta->CargarValor(m_atributo.GetValorNumericoRangoHasta());
    EImporteDesde->CargarImporte(m_atributo.GetValorImporteRangoDesde());
    EImporteHasta->CargarImporte(m_atributo.GetValorImporteRangoHasta());
    EDescValor->setText(m_atributo.GetDescValor());
}

void TFAtributoDinamicoDeInmuebleABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    const int t = tipo();
    for (TTarvoFloatEdit *e : {ENumero, EImporte, ENumeroDesde, ENumeroHasta, EImporteDesde, EImporteHasta})
        if (e->isVisibleTo(this) && !e->ValidarSalida())
            return;
    const bool completo = t == 1 ? !ETexto->text().trimmed().isEmpty() : (t >= 2 && t <= 6);
    if (!completo) {
        MensajeInformacion(QStringLiteral("Por favor complete los campos obligarotios"));
        return;
    }
    switch (t) {
    case 1: m_atributo.SetValorTexto(ETexto->text().trimmed()); break;
    case 2: m_atributo.SetValorNumerico(enteroDe(ENumero)); break;
    case 3: m_atributo.SetValorImporte(EImporte->GetImporte()); break;
    case 4: m_atributo.SetValorBoolean(RBSi->isChecked()); break;
    case 5:
        // A range is kept as typed, even with its ends reversed.
        m_atributo.SetValorNumericoRangoDesde(enteroDe(ENumeroDesde));
        m_atributo.SetValorNumericoRangoHasta(enteroDe(ENumeroHasta));
        break;
    case 6:
        m_atributo.SetValorImporteRangoDesde(EImporteDesde->GetImporte());
        m_atributo.SetValorImporteRangoHasta(EImporteHasta->GetImporte());
        break;
    }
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
