/*
 * Shows one follow-up note for adding, changing or reading. Inicializar fills the controls from
 * the mode and, when there is one, the current row of the caller's dataset; from then on the
 * controls hold the values, and the result getters read them directly. The caller's row is never
 * written here, so cancelling leaves it as it was. TextoEstado is the one source of state names,
 * for the drop-down list, for DescEstado and for recognising an unknown state.
 */
#include "properties/windows/SeguimientoABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTextCursor>

// The empty text for an unknown id is relied on: Inicializar uses it to tell whether a stored
// state is one of the list.
QString TFSeguimientoABM::TextoEstado(int idEstado)
{
    switch (idEstado) {
    case 1:
        return QStringLiteral("Activo");
    case 2:
        return QStringLiteral("Finalizado");
    case 3:
        return QStringLiteral("Archivado");
    default:
        return {};
    }
}

TFSeguimientoABM::TFSeguimientoABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FSeguimientoABM"));
    Panel3->setText(QStringLiteral("Nuevo Seguimiento"));
    resize(520, 360);

    qEstados.DefinirCampos({QStringLiteral("idEstado"), QStringLiteral("DescEstado")});
    // The names come from TextoEstado, so the text chosen in the list and the one DescEstado
    // returns cannot differ.
    qEstados.CargarFilas({{1, TextoEstado(1)}, {2, TextoEstado(2)}, {3, TextoEstado(3)}});

    auto *grilla = new QGridLayout(AreaCliente());
    grilla->setContentsMargins(12, 10, 12, 10);
    LEntidad = new QLabel(QStringLiteral("Entidad:"), AreaCliente());
    LEntidad->setObjectName(QStringLiteral("LEntidad"));
    LDescripcion = new QLabel(AreaCliente());
    LDescripcion->setObjectName(QStringLiteral("LDescripcion"));
    QFont negrita = LDescripcion->font();
    negrita.setBold(true);
    LDescripcion->setFont(negrita);
    grilla->addWidget(LEntidad, 0, 0);
    grilla->addWidget(LDescripcion, 0, 1, 1, 3);

    grilla->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 1, 0);
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFecha->setDate(Reloj::Hoy());
    grilla->addWidget(DTPFecha, 1, 1);

    grilla->addWidget(new QLabel(QStringLiteral("Estado:"), AreaCliente()), 1, 2);
    DBLEstados = new TDBTarvoLookupComboBox(AreaCliente());
    DBLEstados->setObjectName(QStringLiteral("DBLEstados"));
    DBLEstados->SetLista(&qEstados, QStringLiteral("idEstado"), QStringLiteral("DescEstado"));
    DBLEstados->SetPermiteNulo(false);
    DBLEstados->SetKeyValue(1);
    grilla->addWidget(DBLEstados, 1, 3);

    grilla->addWidget(new QLabel(QStringLiteral("Detalle:"), AreaCliente()), 2, 0, Qt::AlignTop);
    MDetalles = new TTarvoMemo(AreaCliente());
    MDetalles->setObjectName(QStringLiteral("MDetalles"));
    grilla->addWidget(MDetalles, 2, 1, 1, 3);
    LCaracteres = new QLabel(AreaCliente());
    LCaracteres->setObjectName(QStringLiteral("LCaracteres"));
    grilla->addWidget(LCaracteres, 3, 1, 1, 3);
    grilla->setRowStretch(2, 1);
    grilla->setColumnStretch(3, 1);

    // The limit is applied before counting, so the counter speaks of the text that remains.
    connect(MDetalles, &QPlainTextEdit::textChanged, this, [this] {
        LimitarTexto(MDetalles, LargoMaximo);
        actualizarContador(QStringLiteral("Escribió %1 caracteres de 255 disponibles."));
    });
    // Nothing has changed the text yet, so the first count, 0, is written by hand.
    actualizarContador(QStringLiteral("Escribió %1 caracteres de 255 disponibles."));
}

// Counts the text as typed, blanks and line breaks included, while Detalle trims it: "  ab "
// counts as 5 and is returned as 2 characters.
void TFSeguimientoABM::actualizarContador(const QString &plantilla)
{
    LCaracteres->setText(plantilla.arg(MDetalles->toPlainText().size()));
}

void TFSeguimientoABM::Inicializar(const QString &modo, const QString &rotulo, const QString &descripcion,
                                   const Dataset *origen)
{
    m_modo = modo.trimmed().toUpper();
    LEntidad->setText(rotulo);
    LDescripcion->setText(descripcion);
    // Filling the text must not run the typing handler. That is why the stored text is cut to
    // LargoMaximo below and the counter is refreshed once at the end.
    const QSignalBlocker bloqueo(MDetalles);
    // Without a dataset or a current row there is nothing to read, so the form is filled as for a
    // new note whatever the mode.
    if (m_modo == QLatin1String("A") || !origen || origen->FilaActual() < 0) {
        Panel3->setText(QStringLiteral("Nuevo Seguimiento"));
        DTPFecha->setDate(Reloj::Hoy());
        MDetalles->clear();
        DBLEstados->SetKeyValue(1);
    } else {
        DTPFecha->setDate(LeerFecha(*origen, QStringLiteral("fecha"), Reloj::Hoy()));
        MDetalles->setPlainText(LeerTexto(*origen, QStringLiteral("detalle")).left(LargoMaximo));
        const int estado = LeerEntero(*origen, QStringLiteral("idEstado"), 1);
        // A state outside the list would leave the drop-down without a matching row, so it becomes
        // 1: a stored 7 is shown as "Activo", while a stored 3 stays 3.
        DBLEstados->SetKeyValue(TextoEstado(estado).isEmpty() ? 1 : estado);
        if (m_modo == QLatin1String("D")) {
            Panel3->setText(QStringLiteral("Detalle del Seguimiento"));
            DTPFecha->setEnabled(false);
            MDetalles->setReadOnly(true);
            DBLEstados->setEnabled(false);
            MostrarSoloLectura(true);
        } else {
            Panel3->setText(QStringLiteral("Modificación del Seguimiento"));
        }
    }
    actualizarContador(QStringLiteral("Escribió %1 caracteres de 255 disponibles."));
}

QDate TFSeguimientoABM::Fecha() const
{
    return DTPFecha->date();
}

QString TFSeguimientoABM::Detalle() const
{
    return MDetalles->toPlainText().trimmed();
}

int TFSeguimientoABM::IdEstado() const
{
    // A drop-down with no value counts as state 1, the same default a new note gets.
    return LeerEntero(DBLEstados->KeyValue(), 1);
}

QString TFSeguimientoABM::DescEstado() const
{
    return TextoEstado(IdEstado());
}

void TFSeguimientoABM::AAceptarExecute()
{
    // A note opened for reading has nothing to hand back, so OK does not accept the dialog.
    if (m_modo == QLatin1String("D"))
        return;
    Validacion v;
    // Detalle is trimmed, so a text of blanks or empty lines alone is refused as well.
    if (Detalle().isEmpty())
        v.Agregar(QStringLiteral("- Falta indicar el detalle del seguimiento."));
    if (!v.Comprobar())
        return;
    accept();
}
