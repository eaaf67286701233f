/*
 * Holds the small pieces the collection windows share: failure notices, labels, amount and year
 * fields, a combo of collecting entities and the boxes that pass an expense on to the owner's
 * settlement. The widgets created here belong to the parent they are given, so callers need not
 * delete them. The combo's functions share one rule: row 0 is blank and stands for no entity.
 */
#include "collections/windows/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/windows/FormBase.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

void AvisarOperacionFallida(TFFormBase &ventana, const std::exception &e)
{
    ventana.AvisarFallo(e);
}

QLabel *EtiquetaNegrita(QWidget *padre, const QString &nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

TTarvoFloatEdit *EdicionMonto(QWidget *padre, const QString &nombre)
{
    auto *e = new TTarvoFloatEdit(padre);
    e->setObjectName(nombre);
    e->SetDigits(2);
    e->SetMin(-99999999);
    e->SetMax(999999999);
    e->SetErrorMessage(QStringLiteral("¡Valor mal ingresado!"));
    return e;
}

QSpinBox *EdicionAnio(QWidget *padre, const QString &nombre)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(nombre);
    // A QSpinBox stops at 99 by default, which would cut 2024 down to 99; the range has to precede
    // any setValue.
    s->setRange(1900, 9999);
    return s;
}

void LlenarRecaudadoras(QComboBox *combo, Conexion &c, bool sinExclusivasDeConsorcios)
{
    // Emptied first, so filling it again does not duplicate rows.
    combo->clear();
    combo->addItem(QString(), 0);
    // Only fixed text replaces %1; the company travels as a bound value. A null
    // exclusivoConsorcios counts as 0, so that entity stays.
    QSqlQuery q = c.Ejecutar(QString("SELECT idRecaudadora, Nombre FROM EntidadesRecaudadoras WHERE idEmpresa = :e%1 "
                                     "ORDER BY Nombre")
                                 .arg(sinExclusivasDeConsorcios ? " AND COALESCE(exclusivoConsorcios, 0) = 0" : ""),
                             {{"e", EmpresaDeTrabajo()}});
    while (q.next())
        combo->addItem(LeerTexto(q.value(1)), q.value(0).toInt());
}

int RecaudadoraElegida(const QComboBox *combo)
{
    // Both the blank row and an empty selection (-1) give 0.
    return combo->currentIndex() > 0 ? combo->currentData().toInt() : 0;
}

void ElegirRecaudadora(QComboBox *combo, int idRecaudadora)
{
    const int i = combo->findData(idRecaudadora);
    // An id not in the list, such as one the filter left out, falls back to the blank row.
    combo->setCurrentIndex(idRecaudadora > 0 && i >= 0 ? i : 0);
}

CasillasDeTraslado CrearCasillasDeTraslado(QWidget *padre, QVBoxLayout *layout)
{
    CasillasDeTraslado c;
    c.trasladar = new QCheckBox(QStringLiteral("Trasladar el gasto a la liquidación del propietario."), padre);
    c.trasladar->setObjectName(QStringLiteral("CBTrasladar"));
    layout->addWidget(c.trasladar);
    c.grupo = new QGroupBox(QStringLiteral("¿ Cómo se traslada el gasto a la liquidación ?"), padre);
    c.grupo->setObjectName(QStringLiteral("GBTraslado"));
    auto *lg = new QVBoxLayout(c.grupo);
    c.entregaPagado = new QCheckBox(QStringLiteral("Se entrega pagado al propietario"), c.grupo);
    c.entregaPagado->setObjectName(QStringLiteral("CBEntregaPagado"));
    c.trasladaMonto = new QCheckBox(QStringLiteral("Trasladar monto a liquidación del propietario"), c.grupo);
    c.trasladaMonto->setObjectName(QStringLiteral("CBTrasladaMonto"));
    c.incluirComision = new QCheckBox(QStringLiteral("Incluir al calcular la comisión"), c.grupo);
    c.incluirComision->setObjectName(QStringLiteral("CBIncluirComision"));
    lg->addWidget(c.entregaPagado);
    lg->addWidget(c.trasladaMonto);
    lg->addWidget(c.incluirComision);
    c.grupo->hide();
    layout->addWidget(c.grupo);
    // The struct is captured by value: its pointers stay usable after this function returns.
    QObject::connect(c.trasladar, &QCheckBox::toggled, c.grupo, [c](bool marcado) {
        c.grupo->setVisible(marcado);
        if (marcado && !c.entregaPagado->isChecked())
            c.trasladaMonto->setChecked(true);
    });
    // Handing it over paid and passing on the amount exclude each other: ticking one hides and
    // clears the other, unticking brings it back ticked.
    QObject::connect(c.entregaPagado, &QCheckBox::toggled, c.grupo, [c](bool pagado) {
        c.trasladaMonto->setVisible(!pagado);
        c.trasladaMonto->setChecked(!pagado);
    });
    return c;
}
