/*
 * Lets the user change the day a rental contract falls due and the day late fees start counting.
 * Inicializar has to run first: it keeps a pointer to the caller's contract and fills both spin
 * boxes from it. Accepting validates the two days against that contract, demands the right to
 * modify rentals and then passes contract and days to CambiarDiasDeVencimiento; the dialog closes
 * only if nothing was rejected or thrown.
 */
#include "collections/windows/ModificarDiaVto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/engine/DiaDeVencimiento.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TFModificarDiaVtoContrato::TFModificarDiaVtoContrato(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FModificarDiaVtoContrato"));
    setWindowTitle(QStringLiteral("Modificar día de vencimiento"));
    Panel3->setText(QStringLiteral("Modificar día de vencimiento"));
    resize(520, 330);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *g = new QGridLayout;
    const auto dia = [&](int fila, const char *antes, const char *despues, const char *nombre) {
        g->addWidget(new QLabel(QString::fromUtf8(antes), AreaCliente()), fila, 0);
        auto *s = new QSpinBox(AreaCliente());
        s->setObjectName(QString::fromLatin1(nombre));
        s->setRange(1, 30);
        g->addWidget(s, fila, 1);
        g->addWidget(new QLabel(QString::fromUtf8(despues), AreaCliente()), fila, 2);
        return s;
    };
    SEDiaVto = dia(0, "El alquiler vigente vence los días", "de cada mes.", "SEDiaVto");
    SEDiaMora = dia(1, "Día inicial para el cálculo de mora", "(Inclusive)", "SEDiaMora");
    g->setColumnStretch(2, 1);
    raiz->addLayout(g);

    auto *ejemplos = new QGroupBox(AreaCliente());
    auto *le = new QVBoxLayout(ejemplos);
    // Both the starting day and the payment day count: 11 - 1 + 1 = 11 days in the first example,
    // 11 - 10 + 1 = 2 in the second.
    for (const char *texto : {"Ejemplo 1:", "Día vto: 10 - Día Inicio Cálculo mora: 1",
                              "Si el inquilino paga el día 11, el sistema contabiliza 11 días de mora.", "",
                              "Ejemplo 2:", "Día vto: 10 - Día Inicio Cálculo mora: 10",
                              "Si el inquilino paga el día 11, el sistema contabiliza 2 días de mora."}) {
        auto *l = new QLabel(QString::fromUtf8(texto), ejemplos);
        l->setWordWrap(true);
        le->addWidget(l);
    }
    raiz->addWidget(ejemplos);
    raiz->addStretch(1);
}

void TFModificarDiaVtoContrato::Inicializar(TAlquiler *alquiler)
{
    // The contract is not owned and is read again on accept, so it must outlive the dialog's use;
    // null is not accepted here.
    m_alquiler = alquiler;
    // A contract that already falls due on the 31st shows and may keep it.
    SEDiaVto->setMaximum(alquiler->diaVto == 31 ? 31 : 30);
    // The maximum has to be raised before this: QSpinBox clamps to its range, so 31 against a
    // maximum of 30 would become 30.
    SEDiaVto->setValue(alquiler->diaVto);
    SEDiaMora->setValue(alquiler->GetDiaInicialCalculoMora());
}

void TFModificarDiaVtoContrato::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!m_alquiler)
        return;
    const QStringList errores = ValidarDiasDeVencimiento(*m_alquiler, SEDiaVto->value(), SEDiaMora->value());
    if (!errores.isEmpty()) {
        MostrarValidacion(errores);
        return;
    }
    try {
        // Inside the try, so a refused right is reported like a failed save and the dialog stays
        // open with the days as typed.
        Derechos::ExigirModificacion(ModulosSistema.Alquileres);
        CambiarDiasDeVencimiento(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), *m_alquiler,
                                 SEDiaVto->value(), SEDiaMora->value());
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    accept();
}
