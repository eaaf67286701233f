/*
 * Edits a single expense line: description, amount, printing exclusion and how it transfers to the
 * owner's settlement. It stores nothing itself; the caller fills it with Inicializar, the setters
 * or CargarDesdeLinea, runs it, and reads the result through the getters. The three transfer
 * details count only while the transfer box is ticked, whatever their own boxes show. Giving it a
 * contract with SetAlquiler switches the transfer off and can offer the programming of a concept
 * for the owner instead.
 */
#include "collections/windows/GastoDeAlquilerABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/ConceptosProgramados.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TFGastoDeAlquilerABM::TFGastoDeAlquilerABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGastoDeAlquilerABM"));
    Panel3->setText(QStringLiteral("Nuevo Gasto"));
    resize(470, 200);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *grilla = new QGridLayout;
    grilla->addWidget(new QLabel(QStringLiteral("Descripción:"), AreaCliente()), 0, 0);
    EDescripcion = new TTarvoEdit(AreaCliente());
    EDescripcion->setObjectName(QStringLiteral("EDescripcion"));
    // The methods that fill this field cut their text to the same 50 characters; change the limits
    // together.
    EDescripcion->setMaxLength(50);
    grilla->addWidget(EDescripcion, 0, 1, 1, 2);
    grilla->addWidget(new QLabel(QStringLiteral("Monto:"), AreaCliente()), 1, 0);
    EMonto = EdicionMonto(AreaCliente(), QStringLiteral("EMonto"));
    EMonto->SetPermiteNulo(false);
    grilla->addWidget(EMonto, 1, 1);
    CBExcluirImpresion = new QCheckBox(QStringLiteral("Excluir de impresión"), AreaCliente());
    CBExcluirImpresion->setObjectName(QStringLiteral("CBExcluirImpresion"));
    // A hidden box keeps its state, so ExcluirDeImpresion() still returns the value loaded from a
    // line.
    CBExcluirImpresion->setVisible(ParametrosEmpresa.permiteExcluirGastos);
    grilla->addWidget(CBExcluirImpresion, 1, 2);
    raiz->addLayout(grilla);

    const CasillasDeTraslado casillas = CrearCasillasDeTraslado(AreaCliente(), raiz);
    CBTrasladar = casillas.trasladar;
    GBTraslado = casillas.grupo;
    CBEntregaPagado = casillas.entregaPagado;
    CBTrasladaMonto = casillas.trasladaMonto;
    CBIncluirComision = casillas.incluirComision;

    PAviso = new QWidget(AreaCliente());
    PAviso->setObjectName(QStringLiteral("PAviso"));
    auto *aviso = new QVBoxLayout(PAviso);
    for (const char *texto : {"Este concepto no se incluirá en la impresión de la factura para el propietario.",
                              "Este concepto se mantiene al margen como un cobro o descuento que no se factura.",
                              "Para imprimir un concepto en la factura, haga clic derecho sobre la factura generada e "
                              "ingrese a Items extra de la Factura."}) {
        // Decoded as UTF-8 because the texts hold accented letters, which a Latin-1 conversion
        // would garble.
        auto *l = new QLabel(QString::fromUtf8(texto), PAviso);
        l->setWordWrap(true);
        aviso->addWidget(l);
    }
    PAviso->hide();
    raiz->addWidget(PAviso);

    BProgramarConcepto = new QToolButton(AreaCliente());
    BProgramarConcepto->setObjectName(QStringLiteral("BProgramarConcepto"));
    BProgramarConcepto->setText(QStringLiteral("Programar concepto para el propietario"));
    // Stays hidden until SetAlquiler supplies a contract, without which the button has nothing to
    // act on.
    BProgramarConcepto->hide();
    raiz->addWidget(BProgramarConcepto);
    raiz->addStretch(1);

    connect(BProgramarConcepto, &QToolButton::clicked, this, &TFGastoDeAlquilerABM::AProgramarConceptoExecute);
}

// 'A' opens a new line and ignores pagado, clearing both transfer details; any other mode is a
// modification, which applies pagado and leaves CBTrasladaMonto as it was.
void TFGastoDeAlquilerABM::Inicializar(QChar modo, const QString &descripcion, const Importe &monto, bool pagado)
{
    if (modo == 'A') {
        // A new line opens with what the caller proposes (the late fee to
        // transfer comes as "Mora" and its amount; a blank line as nothing).
        Panel3->setText(QStringLiteral("Nuevo Gasto"));
        EDescripcion->setText(descripcion.left(50));
        EMonto->SetImporte(monto);
        CBEntregaPagado->setChecked(false);
        CBTrasladaMonto->setChecked(false);
    } else {
        Panel3->setText(QStringLiteral("Modificación del Gasto"));
        EDescripcion->setText(descripcion.left(50));
        EMonto->SetImporte(monto);
        CBEntregaPagado->setChecked(pagado);
    }
}

void TFGastoDeAlquilerABM::SetTitulo(const QString &texto)
{
    Panel3->setText(texto);
}

void TFGastoDeAlquilerABM::SetDescripcion(const QString &texto)
{
    EDescripcion->setText(texto.left(50));
}

void TFGastoDeAlquilerABM::SetMonto(const Importe &monto)
{
    EMonto->SetImporte(monto);
}

// Changes only what is visible. Hiding the box does not untick it, so Trasladar() keeps answering
// according to its state.
void TFGastoDeAlquilerABM::MostrarTrasladoALiquidacion(bool visible)
{
    CBTrasladar->setVisible(visible);
    GBTraslado->setVisible(visible && CBTrasladar->isChecked());
    resize(width(), 200);
}

// Shows and ticks the transfer together with its amount, or hides and unticks both.
// CBEntregaPagado is not touched.
void TFGastoDeAlquilerABM::SetTrasladarALiquidacion(bool valor)
{
    CBTrasladar->setVisible(valor);
    CBTrasladar->setChecked(valor);
    CBTrasladaMonto->setChecked(valor);
    aplicarTraslado();
}

void TFGastoDeAlquilerABM::MostrarAviso()
{
    PAviso->show();
}

// Shows the details only for a ticked transfer. If the line is not delivered as paid it also ticks
// the amount, so the transfer does not start with neither of the two chosen.
void TFGastoDeAlquilerABM::aplicarTraslado()
{
    GBTraslado->setVisible(CBTrasladar->isChecked());
    if (CBTrasladar->isChecked() && !CBEntregaPagado->isChecked())
        CBTrasladaMonto->setChecked(true);
}

void TFGastoDeAlquilerABM::CargarDesdeLinea(const Dataset &linea)
{
    Panel3->setText(QStringLiteral("Modificación del Gasto"));
    EDescripcion->setText(LeerTexto(linea, QStringLiteral("descripcion")).trimmed().left(50));
    EMonto->SetImporte(LeerImporte(linea, QStringLiteral("monto")));
    CBExcluirImpresion->setChecked(LeerBooleano(linea, QStringLiteral("imprimible"), false));
    const bool entrega = LeerBooleano(linea, QStringLiteral("entregaPagoAlProp"), false);
    const bool traslada = LeerBooleano(linea, QStringLiteral("trasladaMontoAFactura"), false);
    const bool comision = LeerBooleano(linea, QStringLiteral("incluirEnComision"), false);
    // The line has no transfer column read here; the box is deduced, and one of the three details
    // is enough to tick it.
    CBTrasladar->setChecked(entrega || traslada || comision);
    // Must run before the stored details are set, because it may tick CBTrasladaMonto. For a line
    // with only incluirEnComision it does so, and the assignment below restores the stored false.
    aplicarTraslado();
    CBEntregaPagado->setChecked(entrega);
    CBTrasladaMonto->setChecked(traslada);
    CBIncluirComision->setChecked(comision);
}

// Unticking the transfer makes its three dependent getters return false. This happens with a null
// contract too; only the button depends on having one.
void TFGastoDeAlquilerABM::SetAlquiler(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    CBTrasladar->setChecked(false);
    CBTrasladar->hide();
    GBTraslado->hide();
    BProgramarConcepto->setVisible(alquiler && ParametrosEmpresa.verCtosProgEnPagos);
}

QString TFGastoDeAlquilerABM::Descripcion() const
{
    return EDescripcion->text().trimmed();
}

Importe TFGastoDeAlquilerABM::Monto() const
{
    return EMonto->GetImporte();
}

bool TFGastoDeAlquilerABM::ExcluirDeImpresion() const
{
    return CBExcluirImpresion->isChecked();
}

bool TFGastoDeAlquilerABM::Trasladar() const
{
    return CBTrasladar->isChecked();
}

// Needs the transfer as well, so a tick left in a hidden group does not reach the caller. The next
// two getters follow the same rule.
bool TFGastoDeAlquilerABM::EntregaPagadoAlPropietario() const
{
    return Trasladar() && CBEntregaPagado->isChecked();
}

bool TFGastoDeAlquilerABM::TrasladaMontoAFactura() const
{
    return Trasladar() && CBTrasladaMonto->isChecked();
}

bool TFGastoDeAlquilerABM::IncluirEnComision() const
{
    return Trasladar() && CBIncluirComision->isChecked();
}

void TFGastoDeAlquilerABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The description is compared after trimming, so blanks alone count as empty. Only a zero
    // amount is refused here; a negative one passes this test.
    if (Descripcion().isEmpty() || Monto().EsCero()) {
        MensajeInformacion(QStringLiteral("Debe Completar ambos Campos."));
        return;
    }
    accept();
}

void TFGastoDeAlquilerABM::AProgramarConceptoExecute()
{
    if (!m_alquiler)
        return;
    TFConceptosProgramadosParaPropietario lista(this);
    lista.Inicializar(m_alquiler);
    // Starts the new concept before the list's own modal run, so the user goes straight to adding
    // and then sees the list.
    lista.AgregarConcepto();
    Modal::Ejecutar(lista);
}
