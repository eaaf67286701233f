/*
 * Edits one alarm in memory: its type, picked from the agency's list, a detail text and an active
 * flag. Inicializar loads the list of types on its first call and sets the fields for the mode. OK
 * closes the dialog only with a type chosen, and the caller then reads the result through the
 * getters and stores it. The connection has to be set before Inicializar, which uses it for the
 * query.
 */
#include "rentals/windows/AlarmasAlquilerABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The longest detail, in characters, applied both while typing and when the text is read.
constexpr int kLargoDetalle = 255;
}

TFAlarmaAlquilerABM::TFAlarmaAlquilerABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAlarmaAlquilerABM"));
    Panel3->setText(QStringLiteral("Nueva Alarma"));
    resize(460, 320);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *forma = new QFormLayout;
    DBLTipoAlarma = new TDBTarvoLookupComboBox(AreaCliente());
    DBLTipoAlarma->setObjectName(QStringLiteral("DBLTipoAlarma"));
    DBLTipoAlarma->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Tipo de Alarma:"), DBLTipoAlarma);
    raiz->addLayout(forma);
    raiz->addWidget(new QLabel(QStringLiteral("Detalle:"), AreaCliente()));
    MDetalle = new TTarvoMemo(AreaCliente());
    MDetalle->setObjectName(QStringLiteral("MDetalle"));
    raiz->addWidget(MDetalle, 1);
    // Cuts a text that is typed or pasted too long: 300 characters become 255. setPlainText fires
    // this signal again, but the second pass finds 255 and stops, so the recursion ends.
    connect(MDetalle, &QPlainTextEdit::textChanged, this, [this] {
        if (MDetalle->toPlainText().size() > kLargoDetalle)
            MDetalle->setPlainText(MDetalle->toPlainText().left(kLargoDetalle));
    });
    CBActiva = new QCheckBox(QStringLiteral("Activa"), AreaCliente());
    CBActiva->setObjectName(QStringLiteral("CBActiva"));
    raiz->addWidget(CBActiva);
}

void TFAlarmaAlquilerABM::Inicializar(const QString &modo, int idAlarmaGenerica, bool activa,
                                      const QString &descripcion)
{
    // The list is read once per dialog; a later call of Inicializar reuses it.
    if (!qAlarmas.Abierto()) {
        AbrirConsulta(qAlarmas, ConexionDeTrabajo(m_conexion),
                      QStringLiteral("Select idAlarma, descripcion From Alarmas where idEmpresa = :idEmpresa"
                                     " order by descripcion"),
                      {{QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
        DBLTipoAlarma->SetLista(&qAlarmas, QStringLiteral("idAlarma"), QStringLiteral("descripcion"));
    }
    const QString m = modo.trimmed().toUpper();
    // A new alarm ignores the type and detail passed in but takes the active flag. The fields are
    // cleared so that nothing remains from an earlier call.
    if (m == QLatin1String("A")) {
        Panel3->setText(QStringLiteral("Nueva Alarma"));
        DBLTipoAlarma->SetKeyValue(QVariant());
        DBLTipoAlarma->ActualizarColor();
        MDetalle->clear();
        CBActiva->setChecked(activa);
        return;
    }
    // Any mode other than "A" and "D" is treated as a modification.
    Panel3->setText(m == QLatin1String("D") ? QStringLiteral("Detalle de la Alarma")
                                            : QStringLiteral("Modificación de la Alarma"));
    DBLTipoAlarma->SetKeyValue(idAlarmaGenerica);
    MDetalle->setPlainText(descripcion);
    CBActiva->setChecked(activa);
    if (m == QLatin1String("D")) {
        DBLTipoAlarma->setEnabled(false);
        MDetalle->setReadOnly(true);
        CBActiva->setEnabled(false);
        MostrarSoloLectura(true);
    }
}

int TFAlarmaAlquilerABM::IdAlarmaGenerica() const
{
    // -1 stands for no type chosen; AAceptarExecute refuses it along with zero and other
    // negatives.
    return LeerEntero(DBLTipoAlarma->KeyValue(), -1);
}

QString TFAlarmaAlquilerABM::DescAlarmaGenerica() const
{
    return DBLTipoAlarma->Texto();
}

QString TFAlarmaAlquilerABM::Detalle() const
{
    // Cut here as well, so the limit on the result doesn't depend on the signal handler.
    return MDetalle->toPlainText().left(kLargoDetalle);
}

bool TFAlarmaAlquilerABM::Activa() const
{
    return CBActiva->isChecked();
}

void TFAlarmaAlquilerABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The message also tells the user where types are defined, as the list may be empty.
    if (IdAlarmaGenerica() <= 0) {
        MostrarInformacion(QStringLiteral("Debe seleccionar un tipo de alarma.\nPara definir un tipo de alarma debe "
                                          "ingresar en el menú Alquileres -> Alarmas genéricas."));
        return;
    }
    accept();
}
