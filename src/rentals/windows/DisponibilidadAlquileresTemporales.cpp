/*
 * Shows the dates and times of a stay in disabled fields and, below them, a grid with one coloured
 * row per night. The two date fields also hold the query range: SetEstadia writes them and
 * CalcularDisponibilidad reads them back, so the stay has to be set before the calculation. The
 * nights found go into one in-memory dataset, which feeds both the grid and the function that
 * colours its cells.
 */
#include "rentals/windows/DisponibilidadAlquileresTemporales.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/Dataset.h"
#include "rentals/engine/Temporarios.h"
#include "shell/domain/AccesoProyecto.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
QDateEdit *fechaFija(QWidget *padre, const char *nombre)
{
    auto *d = new TEdicionFecha(padre);
    d->setObjectName(QLatin1String(nombre));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Disabling stops the user only; SetEstadia can still set the date from code.
    d->setEnabled(false);
    return d;
}

QLineEdit *horaFija(QWidget *padre, const char *nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    // Four digits around a fixed colon; the part after the semicolon makes an underscore mark each
    // digit still missing.
    e->setInputMask(QStringLiteral("99:99;_"));
    e->setMaximumWidth(70);
    e->setEnabled(false);
    return e;
}
}

TFDisponibilidadAlquileresTemporales::TFDisponibilidadAlquileresTemporales(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDisponibilidadAlquileresTemporales"));
    Panel3->setText(QStringLiteral("Disponibilidad del Inmueble"));
    resize(640, 520);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *estadia = new QGridLayout;
    estadia->addWidget(new QLabel(QStringLiteral("Fecha ingreso:"), AreaCliente()), 0, 0);
    DTPFechaIngreso = fechaFija(AreaCliente(), "DTPFechaIngreso");
    estadia->addWidget(DTPFechaIngreso, 0, 1);
    estadia->addWidget(new QLabel(QStringLiteral("Hora:"), AreaCliente()), 0, 2);
    EHoraIngreso = horaFija(AreaCliente(), "EHoraIngreso");
    estadia->addWidget(EHoraIngreso, 0, 3);
    estadia->addWidget(new QLabel(QStringLiteral("Fecha egreso:"), AreaCliente()), 1, 0);
    DTPFechaEgreso = fechaFija(AreaCliente(), "DTPFechaEgreso");
    estadia->addWidget(DTPFechaEgreso, 1, 1);
    estadia->addWidget(new QLabel(QStringLiteral("Hora:"), AreaCliente()), 1, 2);
    EHoraEgreso = horaFija(AreaCliente(), "EHoraEgreso");
    estadia->addWidget(EHoraEgreso, 1, 3);
    estadia->setColumnStretch(4, 1);
    raiz->addLayout(estadia);

    CDSDisponibilidad = new Dataset(this);
    // CalcularDisponibilidad fills its rows by position, so this order and the order of the values
    // there must change together.
    CDSDisponibilidad->DefinirCampos(
        {"dia", "mes", "anio", "NombreMes", "estado", "idEstado", "inmueble"});
    CDSDisponibilidad->CargarFilas({});
    DBSGDisponibilidad = new TDBSortGrid(AreaCliente());
    DBSGDisponibilidad->setObjectName(QStringLiteral("DBSGDisponibilidad"));
    DBSGDisponibilidad->SetDataset(CDSDisponibilidad);
    // Four of the seven fields are shown. The others stay in the dataset, where the painter below
    // needs idEstado.
    DBSGDisponibilidad->Modelo()->DefinirColumnas({
        {"dia", "Día", true, 45, FormatoColumna::Entero},
        {"NombreMes", "Mes", true, 90, FormatoColumna::Texto},
        {"anio", "Año", true, 55, FormatoColumna::Texto},
        {"estado", "Estado", true, 380, FormatoColumna::Texto},
    });
    // Reserved and occupied nights in red; free, finished and cancelled in green.
    DBSGDisponibilidad->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        // The colour depends on the numeric state, not on the text shown, so rewording "estado"
        // does not affect it; -1 is the fallback when there is no number to read.
        const int estado = LeerEntero(CDSDisponibilidad->Valor(indice.row(), QStringLiteral("idEstado")), -1);
        estilo.fondo = ColoresSkin.DBGRID_FONDO;
        estilo.texto = Temporarios::OcupaNoches(estado) ? QColor(Qt::red) : QColor(0, 128, 0);
    });
    raiz->addWidget(DBSGDisponibilidad, 1);
    MostrarSoloLectura(true);
}

// The times come before the dates in the parameters. An invalid QDate leaves its field as it was,
// because QDateEdit ignores it. The grid keeps its old rows until CalcularDisponibilidad runs.
void TFDisponibilidadAlquileresTemporales::SetEstadia(const QString &horaIngreso, const QString &horaEgreso,
                                                       const QDate &fechaIngreso, const QDate &fechaEgreso)
{
    EHoraIngreso->setText(horaIngreso);
    EHoraEgreso->setText(horaEgreso);
    DTPFechaIngreso->setDate(fechaIngreso);
    DTPFechaEgreso->setDate(fechaEgreso);
}

void TFDisponibilidadAlquileresTemporales::CalcularDisponibilidad()
{
    // The range comes from the fields on screen, so what the user sees is what is queried. An
    // m_idInmueble of -1 is passed on unchanged.
    const auto noches = Temporarios::Disponibilidad(ConexionDeTrabajo(m_conexion), EmpresaDeTrabajo(), m_idInmueble,
                                                    DTPFechaIngreso->date(), DTPFechaEgreso->date());
    QList<QVariantList> filas;
    for (const auto &n : noches)
        filas.append({n.dia.day(), n.dia.month(), n.dia.year(), NombreMes(n.dia.month()), n.estado, n.idEstado,
                      n.inmueble});
    // The list is built anew on each call. A night of 5 March 2024 gives 5, 3, 2024 and the name
    // of month 3, followed by its state, state id and property.
    CDSDisponibilidad->CargarFilas(filas);
    CDSDisponibilidad->Primero();
}
