/*
 * Maintains the receipt messages on top of the simple ABM base form, which provides the list, the
 * edit panel and the saving. Each message has two destinations, tenants and owners, and each
 * destination is one nullable field: NULL means not shown there, -1 means everyone, and another
 * value is one person's id. The ticks on screen are not linked to any field; they are worked out
 * from those values when editing starts and turned back into them on accept. The overrides run the
 * base action first when opening the panel and last when accepting it.
 */
#include "collections/windows/MensajesDeRecibos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/engine/ListasDelContrato.h"
#include "collections/interface/RegistroCobranzas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>

TFMensajesDeRecibos::TFMensajesDeRecibos(QWidget *parent) : TFFormBaseABMSimple(parent)
{
    setObjectName(QStringLiteral("FMensajesDeRecibos"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de mensajes en recibos"));
    Panel3->setText(QStringLiteral("Desde aquí podrá definir mensajes que luego se visualizarán en los recibos de cobro "
                                   "a inquilinos y pagos a propietarios."));
    LTitulo->setText(QStringLiteral("Mensaje"));

    // MsjActivo is calculated by the query for the grid; the stored value is activo.
    QTabla->SetSQL(QStringLiteral("SELECT M.*, (CASE WHEN M.activo = 1 THEN 'Sí' ELSE 'No' END) AS MsjActivo "
                                  "FROM MensajesEnRecibos M WHERE M.idEmpresa = :idEmpresa AND __FILTRO_DE_BUSQUEDA__ "
                                  "ORDER BY M.idMensajeRecibo"));
    PrepararListaMensajesDeRecibos(*QTabla);

    ColumnaModelo activo;
    activo.campo = QStringLiteral("MsjActivo");
    activo.titulo = QStringLiteral("Activo");
    activo.ancho = 60;
    ColumnaModelo mensaje;
    mensaje.campo = QStringLiteral("mensaje");
    mensaje.titulo = QStringLiteral("Mensaje");
    mensaje.ancho = 600;
    DBSG->Modelo()->DefinirColumnas({activo, mensaje});

    m_tipos = new Dataset(this);
    m_inquilinos = new Dataset(this);
    m_propietarios = new Dataset(this);

    // Unlike the other edit controls, the memo is not tied to Enlace here. Adding clears it,
    // modifying fills it and accepting writes it to the field, each by hand.
    mMensaje = new TDBTarvoMemo(AreaEdicion);
    mMensaje->setObjectName(QStringLiteral("mMensaje"));
    mMensaje->setMinimumSize(420, 70);
    LayoutEdicion()->addRow(QStringLiteral("Mensaje:"), mMensaje);
    chkActivo = new QCheckBox(QStringLiteral("Activo"), AreaEdicion);
    chkActivo->setObjectName(QStringLiteral("chkActivo"));
    LayoutEdicion()->addRow(QString(), chkActivo);
    Enlace->Enlazar(chkActivo, QStringLiteral("activo"), EnlaceCampos::Tipo::Bandera);
    cbTipoInmueble = new TDBTarvoLookupComboBox(AreaEdicion);
    cbTipoInmueble->setObjectName(QStringLiteral("cbTipoInmueble"));
    LayoutEdicion()->addRow(QStringLiteral("Aplica para:"), cbTipoInmueble);
    cbTipoInmueble->Enlazar(Enlace, QStringLiteral("idTipoInmueble"));

    chkInquilinos = new QCheckBox(QStringLiteral("Mostrar en recibos de inquilinos"), AreaEdicion);
    chkInquilinos->setObjectName(QStringLiteral("chkInquilinos"));
    LayoutEdicion()->addRow(QString(), chkInquilinos);
    lInquilino = new QLabel(QStringLiteral("Inquilino:"), AreaEdicion);
    cbInquilino = new TDBTarvoLookupComboBox(AreaEdicion);
    cbInquilino->setObjectName(QStringLiteral("cbInquilino"));
    LayoutEdicion()->addRow(lInquilino, cbInquilino);
    cbInquilino->Enlazar(Enlace, QStringLiteral("idInquilino"));

    chkPropietarios = new QCheckBox(QStringLiteral("Mostrar en recibos de propietarios"), AreaEdicion);
    chkPropietarios->setObjectName(QStringLiteral("chkPropietarios"));
    LayoutEdicion()->addRow(QString(), chkPropietarios);
    lPropietario = new QLabel(QStringLiteral("Propietario:"), AreaEdicion);
    cbPropietario = new TDBTarvoLookupComboBox(AreaEdicion);
    cbPropietario->setObjectName(QStringLiteral("cbPropietario"));
    LayoutEdicion()->addRow(lPropietario, cbPropietario);
    cbPropietario->Enlazar(Enlace, QStringLiteral("idPropietario"));

    // Uses clicked and not toggled: Qt emits clicked for the user's action but not for setChecked.
    // With toggled, the setChecked in mostrarDestino could come back through alMarcar while a row
    // is being loaded and replace the chosen person with -1.
    connect(chkInquilinos, &QCheckBox::clicked, this,
            [this] { alMarcar(chkInquilinos, lInquilino, cbInquilino, "idInquilino"); });
    connect(chkPropietarios, &QCheckBox::clicked, this,
            [this] { alMarcar(chkPropietarios, lPropietario, cbPropietario, "idPropietario"); });
}

TFMensajesDeRecibos::~TFMensajesDeRecibos() = default;

void TFMensajesDeRecibos::AConfigurarABMExecute()
{
    CamposBusqueda = QStringList{QStringLiteral("M.mensaje")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Mensaje")};
    SetCampoBusqueda(QStringLiteral("M.mensaje"));
    SetNombreListado(QStringLiteral("Listado de mensajes en recibos"));
    SetTipoModulo(ModulosSistema.Alquileres);
    SetCampoClave(QStringLiteral("idMensajeRecibo"));
}

void TFMensajesDeRecibos::FormCreate()
{
    TFFormBaseABMSimple::FormCreate();
    AImprimir->setVisible(false);
    // The lists are opened here, once the base has finished its own setup, and not in the
    // constructor.
    cargarListas();
}

void TFMensajesDeRecibos::cargarListas()
{
    // Puts a fixed "all" entry ahead of the real rows. It has id -1 and orden 0 while the rows
    // have orden 1, so it comes first whatever the names are. In a UNION the column names come
    // from the first SELECT, so id and nombre serve for all three queries.
    auto abrir = [this](Dataset *d, TDBTarvoLookupComboBox *combo, const QString &primero, const QString &sql) {
        d->SetSQL(QStringLiteral("SELECT -1 AS id, '%1' AS nombre, 0 AS orden ").arg(primero) +
                  QStringLiteral("UNION ALL ") + sql + QStringLiteral(" ORDER BY orden, nombre"));
        // The query carries the :idEmpresa parameter, so it must get its value before the dataset
        // is opened.
        AsignarIdEmpresa(*d);
        d->Abrir(ConexionDatos());
        combo->SetLista(d, QStringLiteral("id"), QStringLiteral("nombre"));
    };
    // One try covers the three lists: if one fails, those after it are not opened, and the user
    // sees a single message.
    try {
        abrir(m_tipos, cbTipoInmueble, QStringLiteral(" -- TODOS LOS TIPOS DE INMUEBLES --"),
              QStringLiteral("SELECT idTipo, Nombre, 1 FROM TiposDeInmuebles WHERE idEmpresa = :idEmpresa"));
        abrir(m_inquilinos, cbInquilino, QStringLiteral("  -- TODOS --"),
              QStringLiteral("SELECT idInquilino, Nombre, 1 FROM V_Inquilinos WHERE idEmpresa = :idEmpresa"));
        abrir(m_propietarios, cbPropietario, QStringLiteral("  -- TODOS --"),
              QStringLiteral("SELECT idPropietario, Nombre, 1 FROM V_Propietarios WHERE idEmpresa = :idEmpresa"));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer las listas de los mensajes"), e);
    }
}

void TFMensajesDeRecibos::mostrarDestino(QCheckBox *check, QLabel *etiqueta, TDBTarvoLookupComboBox *combo,
                                         bool visible)
{
    // Setting the tick here lets the add and modify actions use this method for the whole state.
    // When it comes from a click, the tick already has that value and nothing changes.
    check->setChecked(visible);
    // Hides the whole form row, so that no gap is left where the combo was.
    LayoutEdicion()->setRowVisible(combo, visible);
    etiqueta->setVisible(visible);
    combo->setVisible(visible);
}

void TFMensajesDeRecibos::alMarcar(QCheckBox *check, QLabel *etiqueta, TDBTarvoLookupComboBox *combo,
                                   const char *campo)
{
    // By the time clicked arrives the box already has its new state.
    const bool marcado = check->isChecked();
    mostrarDestino(check, etiqueta, combo, marcado);
    // Ticking starts again from everyone: if person 12 was chosen, unticking and ticking gives -1,
    // not 12. Unticking leaves the field alone, and the NULL is written only on accept. Outside an
    // edit the row must not be touched.
    if (marcado && QTabla->EnEdicion()) {
        QTabla->SetValor(QLatin1String(campo), -1);
        combo->SetKeyValue(-1);
    }
}

void TFMensajesDeRecibos::AAgregarExecute()
{
    TFFormBaseABMSimple::AAgregarExecute();
    // The base decides whether an edit starts; if it did not, there is no row to fill.
    if (!QTabla->EnEdicion())
        return;
    mMensaje->clear();
    // A new message starts active, for all property types and for all tenants and owners.
    QTabla->SetValor(QStringLiteral("activo"), 1);
    QTabla->SetValor(QStringLiteral("idTipoInmueble"), -1);
    QTabla->SetValor(QStringLiteral("idInquilino"), -1);
    QTabla->SetValor(QStringLiteral("idPropietario"), -1);
    // Loaded after the values are set, so that the linked controls start from them.
    Enlace->Cargar();
    // Both ticks go on to agree with the -1 just written in the two fields.
    mostrarDestino(chkInquilinos, lInquilino, cbInquilino, true);
    mostrarDestino(chkPropietarios, lPropietario, cbPropietario, true);
}

void TFMensajesDeRecibos::AModificarExecute()
{
    TFFormBaseABMSimple::AModificarExecute();
    if (!QTabla->EnEdicion())
        return;
    mMensaje->setPlainText(LeerTexto(QTabla->Valor(QStringLiteral("mensaje"))));
    // Only NULL counts as not shown. A -1 is a value like any other here, so a message for
    // everyone opens with its box ticked.
    mostrarDestino(chkInquilinos, lInquilino, cbInquilino, !QTabla->Valor(QStringLiteral("idInquilino")).isNull());
    mostrarDestino(chkPropietarios, lPropietario, cbPropietario,
                   !QTabla->Valor(QStringLiteral("idPropietario")).isNull());
}

void TFMensajesDeRecibos::AAceptarPanelABMExecute()
{
    // Cleared first, so each early return below leaves the form marked as not saved.
    SetGuardado(false);
    if (!PanelVisible())
        return;
    const QString texto = mMensaje->toPlainText().trimmed();
    if (texto.isEmpty()) {
        MensajeInformacion(QStringLiteral("Por favor indique el mensaje a mostrar en los recibos"));
        return;
    }
    // The limit applies to the trimmed text: 255 characters pass and 256 do not. Both numbers are
    // shown so the user knows how much to cut.
    if (texto.size() > LargoMaximo) {
        MensajeInformacion(QStringLiteral("El mensaje puede tener hasta %1 caracteres; tiene %2.")
                               .arg(LargoMaximo)
                               .arg(texto.size()));
        return;
    }
    QTabla->SetValor(QStringLiteral("mensaje"), texto);
    // Keeps the calculated column in step with the tick, since the query's CASE is not evaluated
    // again for a value changed in the row.
    QTabla->SetValor(QStringLiteral("MsjActivo"),
                     chkActivo->isChecked() ? QStringLiteral("Sí") : QStringLiteral("No"));
    // This is where an unticked destination becomes NULL, whatever the hidden combo still holds.
    // AModificarExecute relies on it to open the message with the box unticked.
    if (!chkInquilinos->isChecked())
        QTabla->SetValor(QStringLiteral("idInquilino"), QVariant());
    if (!chkPropietarios->isChecked())
        QTabla->SetValor(QStringLiteral("idPropietario"), QVariant());
    // Called last, when the row already has the text and both destinations.
    TFFormBaseABMSimple::AAceptarPanelABMExecute();
}
