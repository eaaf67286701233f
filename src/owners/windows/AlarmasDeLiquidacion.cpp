/*
 * Keeps the settlement alarms of one owner in an in-memory list, edits them through a modal editor
 * and saves them together, or shows those that fire as a read-only notice. The list window loads
 * its rows into qAlarmas. Adding or changing opens the editor, and after OK the list reads the
 * editor's controls back into a row. The database is written when the list is accepted, from
 * whatever rows qAlarmas then holds. Inicializar has to run first on either window: it stores the
 * owner that the list's later queries use, and it fills the combos that the editor's getters read.
 */
#include "owners/windows/AlarmasDeLiquidacion.h"
#include "FrameWork/windows/BarraBotones.h"
#include "FrameWork/windows/GrabacionConClave.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/engine/AlarmasLiquidacion.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The first string of a column is the dataset field it shows, so it must match a field or alias
// selected in abrir. With conActiva the "Activa" flag goes between the detail and the contract;
// the notice leaves it out.
QList<ColumnaModelo> columnasAlarmas(bool conActiva)
{
    QList<ColumnaModelo> c{{"alarma", "Alarma", true, 180, FormatoColumna::Texto},
                           {"descripcion", "Detalle", true, 260, FormatoColumna::Texto}};
    if (conActiva)
        c << ColumnaModelo{"activa", "Activa", true, 50, FormatoColumna::Bandera};
    c << ColumnaModelo{"DescAlquiler", "Alquiler", true, 300, FormatoColumna::Texto};
    return c;
}

// Shared by TextoAlquilerDeAlarma and the editor's DescAlquiler, so a row reads the same whether
// it was loaded or just edited.
const QString TodosLosAlquileres = QStringLiteral("Aplica a todos los alquileres");
}

QString TextoAlquilerDeAlarma(int idAlquiler, const QString &codigo, const QString &direccion)
{
    if (idAlquiler == -1)
        return TodosLosAlquileres;
    // Code "A12" and address "Centro 100" give "( A12)Centro 100". Trimming comes before the cut,
    // so leading blanks do not use up the 59 characters kept of the address.
    return "( " + codigo.trimmed() + ")" + direccion.trimmed().left(59);
}

// ================================================================ the list

TFAlarmasDeLiquidacion::TFAlarmasDeLiquidacion(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAlarmasDeLiquidacion"));
    Panel3->setText(QStringLiteral("Alarmas"));
    resize(860, 460);

    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(10, 8, 10, 8);
    LPropietario = new QLabel(AreaCliente());
    LPropietario->setObjectName(QStringLiteral("LPropietario"));
    v->addWidget(LPropietario);
    LAlarmasActivadas = new QLabel(QStringLiteral("ALARMAS ACTIVADAS"), AreaCliente());
    LAlarmasActivadas->setObjectName(QStringLiteral("LAlarmasActivadas"));
    LAlarmasActivadas->setAlignment(Qt::AlignCenter);
    LAlarmasActivadas->setStyleSheet(
        QStringLiteral("background:#c00000; color:white; font-weight:bold; font-size:14pt; padding:4px;"));
    // Stays hidden while the window is used for editing; MostrarAlarmasActivas shows it.
    LAlarmasActivadas->hide();
    v->addWidget(LAlarmasActivadas);

    TBEdicion = new TBarraBotones(AreaCliente());
    TBEdicion->setObjectName(QStringLiteral("TBEdicion"));
    TBEdicion->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AAgregar = TBEdicion->addAction(QStringLiteral("Agregar"));
    AModificar = TBEdicion->addAction(QStringLiteral("Modificar"));
    AEliminar = TBEdicion->addAction(QStringLiteral("Eliminar"));
    connect(AAgregar, &QAction::triggered, this, &TFAlarmasDeLiquidacion::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFAlarmasDeLiquidacion::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFAlarmasDeLiquidacion::AEliminarExecute);
    v->addWidget(TBEdicion);

    DBGAlarmas = new TDBSortGrid(AreaCliente());
    DBGAlarmas->setObjectName(QStringLiteral("DBGAlarmas"));
    DBGAlarmas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is given the address of the member dataset, so the rows that abrir loads later need
    // no new binding.
    DBGAlarmas->SetDataset(&qAlarmas);
    DBGAlarmas->Modelo()->DefinirColumnas(columnasAlarmas(true));
    v->addWidget(DBGAlarmas, 1);
    connect(DBGAlarmas, &QAbstractItemView::doubleClicked, this, [this] {
        // The slot is called directly and not through its action, so a disabled action would not
        // stop it. Without this test a double click would open the editor for a user who may not
        // modify, or with no row to change.
        if (AModificar->isVisible() && AModificar->isEnabled())
            AModificarExecute();
    });

    LSinRegistros = new QLabel(QStringLiteral("No se encontraron registros"), AreaCliente());
    LSinRegistros->setObjectName(QStringLiteral("LSinRegistros"));
    LSinRegistros->setAlignment(Qt::AlignCenter);
    v->addWidget(LSinRegistros);

    PrepararListaAlarmasDeLiquidacion(qAlarmas);
    // AModificarExecute does not refresh the buttons itself and leaves that to this signal; adding
    // and removing also call actualizarBotones directly.
    connect(&qAlarmas, &Dataset::DatosCambiados, this, &TFAlarmasDeLiquidacion::actualizarBotones);
}

Conexion &TFAlarmasDeLiquidacion::con() const
{
    // Resolved at each call and not kept, so a connection set after construction is used from the
    // next query on.
    return ConexionDeTrabajo(m_conexion);
}

// Loads the alarms of m_idPropietario, then narrows them in memory when filtroIds holds a
// comma-separated list of idAlarmaLiquidacion. The join with Personas ties the owner to the
// working company, so an owner of another company yields no rows. Alarms for every contract carry
// idAlquiler -1 and match no contract; the left joins keep them too.
void TFAlarmasDeLiquidacion::abrir(const QString &filtroIds)
{
    // The contract text comes through a left join: an alarm of a contract
    // that has ended since is still listed.
    AbrirConsulta(qAlarmas, con(),
                  "SELECT AL.idAlarmaLiquidacion, AL.idAlarma, A.descripcion AS alarma, AL.descripcion, "
                  "AL.idPropietario, AL.idAlquiler, AL.mesInicial, AL.anioInicial, AL.repetir, AL.activa, "
                  "I.codigo, I.direccion, '' AS DescAlquiler "
                  "FROM AlarmasDeLiquidacion AL INNER JOIN Personas P ON (P.idPersona = AL.idPropietario) "
                  "INNER JOIN Alarmas A ON (A.idAlarma = AL.idAlarma) "
                  "LEFT JOIN Alquileres Q ON (Q.idAlquiler = AL.idAlquiler) "
                  "LEFT JOIN Inmuebles I ON (I.idInmueble = Q.idInmueble) "
                  "WHERE AL.idPropietario = :idPropietario AND P.idEmpresa = :idEmpresa "
                  "ORDER BY A.descripcion, AL.idAlarmaLiquidacion",
                  {{"idPropietario", m_idPropietario}, {"idEmpresa", EmpresaDeTrabajo()}});
    // The contract text of each row, kept as a plain field so that rows
    // added or changed here show theirs too.
    for (int i = 0; i < qAlarmas.CantidadFilas(); ++i) {
        qAlarmas.IrA(i);
        // A null contract reads as 0, not -1, so it does not get the text for every contract.
        qAlarmas.SetValorGuardado("DescAlquiler",
                                  TextoAlquilerDeAlarma(LeerEntero(qAlarmas.Valor("idAlquiler"), 0),
                                                        qAlarmas.Valor("codigo").toString(),
                                                        qAlarmas.Valor("direccion").toString()));
    }
    // An empty filter means all alarms, not none; a caller that wants an empty list has to pass an
    // id that matches no row.
    if (!filtroIds.isEmpty()) {
        const QStringList ids = filtroIds.split(',');
        // Runs from the last row to the first because removing a row shifts the ones after it.
        // With three rows of which only row 1 is wanted, row 2 goes, row 1 stays and row 0 goes;
        // counting upwards would skip the row that moves into a freed place.
        for (int i = qAlarmas.CantidadFilas() - 1; i >= 0; --i) {
            qAlarmas.IrA(i);
            // The ids are compared as text, so the filter must hold plain numbers without blanks:
            // "3,7" keeps alarm 7, while "3, 7" would drop it.
            if (!ids.contains(QString::number(LeerEntero(qAlarmas.Valor("idAlarmaLiquidacion"), 0))))
                qAlarmas.Borrar();
        }
    }
    // Both loops move the current row, and the editor and the removal act on the current row, so
    // the list starts again from the first.
    qAlarmas.Primero();
    actualizarBotones();
}

// Adding depends on the user's right alone, while changing and removing also need a row. The
// rights are those of the contracts module.
void TFAlarmasDeLiquidacion::actualizarBotones()
{
    const bool hay = !qAlarmas.Vacio();
    const int modulo = ModulosSistema.Alquileres;
    AAgregar->setEnabled(Derechos::PuedeAgregar(modulo));
    AModificar->setEnabled(hay && Derechos::PuedeModificar(modulo));
    AEliminar->setEnabled(hay && Derechos::PuedeEliminar(modulo));
    LSinRegistros->setVisible(!hay);
}

void TFAlarmasDeLiquidacion::Inicializar(int idPropietario, const QString &nombre)
{
    // Must be set before abrir, whose query takes the owner from this field.
    m_idPropietario = idPropietario;
    LPropietario->setText("Propietario: " + nombre);
    abrir();
}

// The answer comes from AlarmasActivas for the stored owner and does not look at qAlarmas, so the
// rows on screen play no part in it.
bool TFAlarmasDeLiquidacion::HayAlarmasActivas(int mes, int anio, const QList<int> &alquileres)
{
    return !AlarmasActivas(con(), ContextoDeTrabajo::Actual(), m_idPropietario, mes, anio, alquileres).isEmpty();
}

// Asks AlarmasActivas which alarms apply, reloads the list with just those ids and turns the
// window into a notice. Nothing here brings back the toolbar or the "Activa" column, so an
// instance used this way remains a notice.
void TFAlarmasDeLiquidacion::MostrarAlarmasActivas(int mes, int anio, const QList<int> &alquileres)
{
    QStringList ids;
    for (const AlarmaLiquidacion &a :
         AlarmasActivas(con(), ContextoDeTrabajo::Actual(), m_idPropietario, mes, anio, alquileres))
        ids << QString::number(a.idAlarmaLiquidacion);
    // With no alarm to show, the joined text would be empty and abrir would list them all; "0" is
    // passed so that the filter still applies.
    abrir(ids.isEmpty() ? QStringLiteral("0") : ids.join(','));
    Panel3->setText(QStringLiteral(" Se activaron las siguientes alarmas"));
    LAlarmasActivadas->show();
    DBGAlarmas->Modelo()->DefinirColumnas(columnasAlarmas(false));
    TBEdicion->hide();
    // Has to follow abrir, which refreshes the buttons and shows this label again when the list is
    // empty.
    LSinRegistros->hide();
    MostrarSoloLectura(true);
}

void TFAlarmasDeLiquidacion::AAgregarExecute()
{
    TFAlarmaLiquidacionABM editor(this);
    editor.SetConexion(m_conexion);
    // In mode "A" the editor does not read the list it receives, so the current row has no effect
    // on a new alarm.
    editor.Inicializar(QLatin1Char('A'), m_idPropietario, qAlarmas);
    if (Modal::Ejecutar(editor) != ResultadoModal::OK)
        return;
    // The row is created only after OK, so cancelling the editor leaves no blank row behind.
    qAlarmas.Agregar();
    // The editor does not hand back the owner, so a new row gets it here; a changed row keeps the
    // one it has.
    qAlarmas.SetValor("idPropietario", m_idPropietario);
    copiarDelEditor(editor);
    actualizarBotones();
}

// Needs a row already opened by Agregar or Editar, and ends by posting it.
void TFAlarmasDeLiquidacion::copiarDelEditor(const TFAlarmaLiquidacionABM &editor)
{
    qAlarmas.SetValor("idAlarma", editor.IdAlarma());
    // The alarm name and the contract text are written next to their ids because the grid shows
    // these fields and no query runs again after an edit.
    qAlarmas.SetValor("alarma", editor.NombreAlarma());
    qAlarmas.SetValor("descripcion", editor.Detalle());
    qAlarmas.SetValor("idAlquiler", editor.IdAlquiler());
    qAlarmas.SetValor("DescAlquiler", editor.DescAlquiler());
    qAlarmas.SetValor("mesInicial", editor.MesInicial());
    qAlarmas.SetValor("anioInicial", editor.AnioInicial());
    // Flags are stored as 1 or 0; the editor reads any non-zero value back as checked.
    qAlarmas.SetValor("repetir", editor.Repetir() ? 1 : 0);
    qAlarmas.SetValor("activa", editor.Activa() ? 1 : 0);
    qAlarmas.Publicar();
}

void TFAlarmasDeLiquidacion::AModificarExecute()
{
    if (qAlarmas.Vacio())
        return;
    TFAlarmaLiquidacionABM editor(this);
    editor.SetConexion(m_conexion);
    editor.Inicializar(QLatin1Char('M'), m_idPropietario, qAlarmas);
    if (Modal::Ejecutar(editor) != ResultadoModal::OK)
        return;
    // Editing starts after OK, on the same current row that Inicializar read, so a cancelled
    // editor leaves the row untouched.
    qAlarmas.Editar();
    copiarDelEditor(editor);
}

void TFAlarmasDeLiquidacion::AEliminarExecute()
{
    if (qAlarmas.Vacio())
        return;
    // Takes the row out of the list without asking; the stored alarm is not touched until the list
    // is accepted.
    qAlarmas.Borrar();
    actualizarBotones();
}

// Saves the whole list and closes only when GrabarConClave reports success. Otherwise the window
// stays open with its rows, and m_grabacion, being a member, lasts from one attempt to the next.
void TFAlarmasDeLiquidacion::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // What is saved: the alarms the list holds, for its owner.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("las alarmas no se guardaron"),
                         .yaRegistrado = QStringLiteral("Las alarmas ya habían quedado registradas"),
                         .otroFallo = [this](const std::exception &e) { MensajeAdvertencia(TextoDeError(e)); }},
                        [this](int idPropietario, Dataset &alarmas, GrabacionUnica &g) {
                            GuardarAlarmasDeLiquidacion(con(), ContextoDeTrabajo::Actual(), idPropietario, alarmas, g);
                        },
                        m_idPropietario, qAlarmas))
        return;
    accept();
}

// ============================================================== the editor

TFAlarmaLiquidacionABM::TFAlarmaLiquidacionABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAlarmaLiquidacionABM"));
    resize(620, 300);
    auto *f = new QFormLayout(AreaCliente());
    f->setContentsMargins(12, 10, 12, 10);
    CBAlarma = new QComboBox(AreaCliente());
    CBAlarma->setObjectName(QStringLiteral("CBAlarma"));
    f->addRow(QStringLiteral("Alarma:"), CBAlarma);
    EDetalle = new QLineEdit(AreaCliente());
    EDetalle->setObjectName(QStringLiteral("EDetalle"));
    EDetalle->setMaxLength(255);
    f->addRow(QStringLiteral("Detalle:"), EDetalle);
    CBActiva = new QCheckBox(QStringLiteral("Activa"), AreaCliente());
    CBActiva->setObjectName(QStringLiteral("CBActiva"));
    f->addRow(QString(), CBActiva);
    CBAlquiler = new QComboBox(AreaCliente());
    CBAlquiler->setObjectName(QStringLiteral("CBAlquiler"));
    f->addRow(QStringLiteral("Alquiler:"), CBAlquiler);
    CBMes = new QComboBox(AreaCliente());
    CBMes->setObjectName(QStringLiteral("CBMes"));
    // Months are added in order, so an item's index is the month minus one; Inicializar and
    // MesInicial both count on that.
    for (int m = 1; m <= 12; ++m)
        CBMes->addItem(NombreMes(m));
    f->addRow(QStringLiteral("Mes Inicial:"), CBMes);
    SEAnio = new QSpinBox(AreaCliente());
    SEAnio->setObjectName(QStringLiteral("SEAnio"));
    // A spin box goes from 0 to 99 by default and clamps what it is given, so the range must be
    // set before Inicializar puts a year in it.
    SEAnio->setRange(1900, 9999);
    f->addRow(QStringLiteral("Año Inicial:"), SEAnio);
    CBRepetir = new QCheckBox(QStringLiteral("Repetir todos los meses a partir de acá"), AreaCliente());
    CBRepetir->setObjectName(QStringLiteral("CBRepetir"));
    f->addRow(QString(), CBRepetir);
}

Conexion &TFAlarmaLiquidacionABM::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Fills both combos before choosing anything, since the choices are found by the id stored with
// each item. Mode "A" sets the defaults and returns; any other mode loads the current row of
// lista, which must therefore have one.
void TFAlarmaLiquidacionABM::Inicializar(QChar modo, int idPropietario, const Dataset &lista)
{
    CBAlarma->clear();
    QSqlQuery q = con().Ejecutar("SELECT idAlarma, descripcion FROM Alarmas WHERE idEmpresa = :e ORDER BY descripcion",
                                 {{"e", EmpresaDeTrabajo()}});
    while (q.next())
        CBAlarma->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());

    CBAlquiler->clear();
    // Goes in first, so index 0 means every contract; the selections below rely on that position.
    CBAlquiler->addItem(QStringLiteral("  -- APLICA A TODOS SUS ALQUILERES --"), -1);
    // Offers only active contracts on this owner's properties, in the working company. The type
    // comes through a left join, so a property without one is still offered.
    QSqlQuery a = con().Ejecutar(
        "SELECT Q.idAlquiler, I.codigo, I.direccion, T.Nombre AS tipo FROM Alquileres Q "
        "INNER JOIN Inmuebles I ON (I.idInmueble = Q.idInmueble) "
        "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
        "WHERE I.idPropietario = :p AND Q.activo = 1 AND Q.idEmpresa = :e ORDER BY I.codigo, Q.idAlquiler",
        {{"p", idPropietario}, {"e", EmpresaDeTrabajo()}});
    // DescAlquiler cuts this text apart at ") " and " En ", so the format must change in both
    // places together.
    while (a.next())
        CBAlquiler->addItem("( " + a.value(1).toString().trimmed() + ") " + a.value(3).toString().trimmed() +
                                " En " + a.value(2).toString().trimmed(),
                            a.value(0).toInt());

    if (modo == QLatin1Char('A')) {
        Panel3->setText(QStringLiteral("Nueva Alarma"));
        // No type is preselected: IdAlarma then gives 0 and AAceptarExecute refuses until the user
        // picks one.
        CBAlarma->setCurrentIndex(-1);
        CBAlquiler->setCurrentIndex(0);
        EDetalle->clear();
        CBActiva->setChecked(true);
        CBMes->setCurrentIndex(Reloj::Hoy().month() - 1);
        SEAnio->setValue(Reloj::Hoy().year());
        CBRepetir->setChecked(false);
        return;
    }
    Panel3->setText(QStringLiteral("Modificación de la Alarma"));
    // A type missing from the combo gives index -1, which leaves none chosen, so the user has to
    // pick one before accepting.
    CBAlarma->setCurrentIndex(CBAlarma->findData(LeerEntero(lista.Valor("idAlarma"), 0)));
    EDetalle->setText(lista.Valor("descripcion").toString());
    CBActiva->setChecked(LeerEntero(lista.Valor("activa"), 0) != 0);
    const int idAlquiler = LeerEntero(lista.Valor("idAlquiler"), -1);
    // For -1 this finds item 0, the entry for every contract.
    int i = CBAlquiler->findData(idAlquiler);
    if (i < 0 && idAlquiler > 0) {
        // A contract that has ended since stays chosen as it was.
        CBAlquiler->addItem(lista.Valor("DescAlquiler").toString(), idAlquiler);
        i = CBAlquiler->count() - 1;
    }
    // An id that is neither found nor positive, such as 0, leaves i at -1 and falls back to item
    // 0, every contract.
    CBAlquiler->setCurrentIndex(qMax(i, 0));
    // The stored month is held within 1 to 12 before it becomes an index: 0 selects January (index
    // 0) and 15 selects December (index 11).
    CBMes->setCurrentIndex(qBound(1, LeerEntero(lista.Valor("mesInicial"), 1), 12) - 1);
    SEAnio->setValue(LeerEntero(lista.Valor("anioInicial"), Reloj::Hoy().year()));
    CBRepetir->setChecked(LeerEntero(lista.Valor("repetir"), 0) != 0);
}

int TFAlarmaLiquidacionABM::IdAlarma() const
{
    // 0 stands for no type chosen, the value AAceptarExecute tests for.
    return CBAlarma->currentIndex() < 0 ? 0 : CBAlarma->currentData().toInt();
}
QString TFAlarmaLiquidacionABM::NombreAlarma() const
{
    return CBAlarma->currentText();
}
QString TFAlarmaLiquidacionABM::Detalle() const
{
    return EDetalle->text();
}
bool TFAlarmaLiquidacionABM::Activa() const
{
    return CBActiva->isChecked();
}
int TFAlarmaLiquidacionABM::IdAlquiler() const
{
    return CBAlquiler->currentData().toInt();
}
QString TFAlarmaLiquidacionABM::DescAlquiler() const
{
    if (IdAlquiler() == -1)
        return TodosLosAlquileres;
    // "( code) type En address" as the list shows it: "( code)address".
    const QString t = CBAlquiler->currentText();
    // For "( A12) Casa En Centro 100", cierre is 5 and en is 11. The first 6 characters, "( A12)",
    // are joined to the text from position 15, "Centro 100", giving "( A12)Centro 100", just as
    // TextoAlquilerDeAlarma would.
    const int cierre = t.indexOf(QLatin1String(") "));
    const int en = t.indexOf(QLatin1String(" En "));
    // The item added for an ended contract already has the list's form, with no blank after the
    // parenthesis, so it is returned unchanged.
    if (cierre < 0 || en < 0)
        return t;
    return t.left(cierre + 1) + t.mid(en + 4).left(59);
}
int TFAlarmaLiquidacionABM::MesInicial() const
{
    return CBMes->currentIndex() + 1;
}
int TFAlarmaLiquidacionABM::AnioInicial() const
{
    return SEAnio->value();
}
bool TFAlarmaLiquidacionABM::Repetir() const
{
    return CBRepetir->isChecked();
}

void TFAlarmaLiquidacionABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Only the alarm type is checked, and without one the window stays open. The detail may be
    // empty, and the other controls start with a value.
    if (IdAlarma() <= 0) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar un tipo de alarma.\nPara definir un tipo de alarma debe "
                                          "ingresar en el menú Alquileres -> Alarmas genéricas."));
        return;
    }
    accept();
}
