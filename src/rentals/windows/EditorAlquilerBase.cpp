/*
 * Carries the steps that rental editors have in common and leaves the data to virtual methods that
 * each editor implements. A typed code goes from the field to ECodigoInmExit, then to the property
 * picker, and ends in tomarInmueble or olvidarInmueble. The picker opened directly by
 * elegirYTomarInmueble ends in tomarInmueble too, but changes nothing when cancelled. The
 * connection has to be set before a record is opened, and code look-ups are ignored until
 * abrirRegistro has found its data.
 */
#include "rentals/windows/EditorAlquilerBase.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"

#include <QLabel>
#include <memory>

TFEditorAlquilerBase::TFEditorAlquilerBase(QWidget *parent, const QString &nombre, const QString &titulo,
                                           QSize tamano)
    : TFDialogoBaseMDI(parent)
{
    setObjectName(nombre);
    Panel3->setText(titulo);
    resize(tamano);
}

// The window and its data module must work on the same connection, so both receive it here. The
// call is virtual, so it belongs after construction, not in this class's constructor.
void TFEditorAlquilerBase::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    conexionDeDatos(conexion);
}

void TFEditorAlquilerBase::abrirRegistro(const QString &letra, int id, const TitulosDeModo &titulos)
{
    // Cleared first so that leaving the code field during the opening starts no look-up.
    m_inicializada = false;
    m_cargando = true;
    try {
        abrirDatos(ModoEdicionDeLetra(letra).value_or(ModoEdicion::Consulta), id);
    } catch (const std::exception &e) {
        // A failed opening is reported but does not end the method: the title is still set, and
        // datosEncontrados decides whether the window counts as initialised.
        MostrarErrorInesperado(titulos.alAbrir, e);
    }
    m_inicializada = datosEncontrados();
    const ModoEdicion modo = Modo();
    // The general title is the default and an entry for the current mode replaces it. With id 12,
    // a detalle of "Ficha %1" gives "Ficha 12" unless porModo lists the mode; if it is listed
    // twice, the last entry wins.
    QString titulo = titulos.detalle.arg(id);
    for (const auto &[m, texto] : titulos.porModo)
        if (m == modo)
            titulo = texto;
    Panel3->setText(titulo);
    // A new record has nothing stored to find, so its absence is reported in the other modes only.
    if (!m_inicializada && modo != ModoEdicion::Alta)
        MensajeInformacion(titulos.noEncontrado);
}

void TFEditorAlquilerBase::crearCodigoInmueble(QWidget *padre, int largo, int ancho)
{
    auto *codigo = new TTarvoEdit(padre);
    ECodigoInm = codigo;
    codigo->setObjectName(QStringLiteral("ECodigoInm"));
    codigo->setMaxLength(largo);
    codigo->SetPermiteNulo(false);
    codigo->setMaximumWidth(ancho);
    // textEdited is emitted for the user's typing and not for setText, so this handler does not
    // call itself. setText sends the cursor to the end, hence the saved position: without it,
    // typing in the middle of a code would jump.
    connect(codigo, &QLineEdit::textEdited, this, [codigo](const QString &t) {
        const int cursor = codigo->cursorPosition();
        codigo->setText(t.toUpper());
        codigo->setCursorPosition(cursor);
    });
    connect(codigo, &QLineEdit::editingFinished, this, &TFEditorAlquilerBase::ECodigoInmExit);
}

void TFEditorAlquilerBase::ECodigoInmExit()
{
    if (!m_inicializada || !cambiaInmueble())
        return;
    const QString codigo = ECodigoInm->text().trimmed().toUpper();
    if (codigo.isEmpty()) {
        olvidarInmueble();
        return;
    }
    // QLineEdit signals editingFinished on Enter and again on losing focus, so an unchanged code
    // must not be looked up twice. A taken "AB12 " and a typed "ab12" count as equal.
    if (const TInmueble *actual = inmuebleTomado();
        actual && actual->Codigo.trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
        return;
    TInmueble encontrado(m_conexion, EmpresaDeTrabajo());
    if (buscarInmueblePorCodigo(codigo, encontrado))
        tomarInmueble(encontrado);
    else
        olvidarInmueble();
}

bool TFEditorAlquilerBase::buscarInmueblePorCodigo(const QString &codigo, TInmueble &encontrado)
{
    try {
        std::unique_ptr<QWidget> ventana(RegistroVentanas::Crear(Ventanas::TFBuscarInmueble, this));
        prepararBuscador(ventana.get());
        // The cast also gives null for a null window, so both a missing picker and one of another
        // type lead to the look-up by code alone.
        auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
        if (!buscar)
            return buscarSinBuscador(codigo, encontrado);
        buscar->AplicarFiltroPorDefecto();
        buscar->SetOperacion(operacionBuscada());
        buscar->SetEstado(-1);
        bool hallado = buscar->BuscarPorCodigo(codigo, -1, QStringLiteral("X"));
        // The picker is shown only when the code by itself found nothing; otherwise the user never
        // sees it.
        if (!hallado) {
            auto *dialogo = qobject_cast<QDialog *>(ventana.get());
            hallado = dialogo && Modal::Ejecutar(*dialogo) == QDialog::Accepted;
        }
        // The chosen property is read from the picker, which is destroyed on return, so it is
        // copied out first.
        if (hallado)
            encontrado.CopiarDe(buscar->InmuebleElegido());
        return hallado;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("buscar el inmueble"), e);
        // For ECodigoInmExit an error is the same as not found: the property is let go.
        return false;
    }
}

void TFEditorAlquilerBase::elegirYTomarInmueble()
{
    TInmueble elegido(m_conexion, EmpresaDeTrabajo());
    if (elegirInmueble(elegido))
        tomarInmueble(elegido);
}

// Returns its own condition, so a caller can test, explain and leave in a single if.
bool TFEditorAlquilerBase::rechazarInmueble(bool rechazado, const QString &motivo)
{
    if (!rechazado)
        return false;
    MensajeInformacion(motivo);
    olvidarInmueble();
    return true;
}

// With no property taken nothing is touched, so clearing the old texts is left to
// limpiarDatosInmueble.
bool TFEditorAlquilerBase::mostrarDatosInmueble(QLabel *tipo, QLabel *direccion, QLabel *propietario)
{
    const TInmueble *i = inmuebleTomado();
    if (!i)
        return false;
    ECodigoInm->setText(i->Codigo.trimmed());
    tipo->setText(i->GetNombreTipo());
    direccion->setText(i->GetDireccion());
    propietario->setText(i->Propietario.Nombre);
    return true;
}

void TFEditorAlquilerBase::limpiarDatosInmueble(std::initializer_list<QLabel *> etiquetas, int puntos)
{
    ECodigoInm->clear();
    for (QLabel *l : etiquetas)
        l->setText(LineaDePuntos(puntos));
}

// Unlike buscarInmueblePorCodigo, this starts from no code, always shows the picker when there is
// one, and has no fallback without it.
bool TFEditorAlquilerBase::elegirInmueble(TInmueble &elegido)
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFBuscarInmueble, this));
    prepararBuscador(ventana.get());
    auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
    if (!buscar)
        return false;
    buscar->AplicarFiltroPorDefecto();
    buscar->SetOperacion(operacionBuscada());
    buscar->SetEstado(-1);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return false;
    elegido.CopiarDe(buscar->InmuebleElegido());
    return true;
}

std::optional<TPersona> TFEditorAlquilerBase::personaPorId(int idPersona)
{
    // Without a valid id the user is not asked at all.
    if (idPersona <= 0)
        return std::nullopt;
    std::optional<TPersona> persona =
        BuscarOElegirPersona(this, idPersona, QStringLiteral("Buscar Persona"), m_conexion, TiposPersona.Todos);
    if (persona && persona->idPersona > 0)
        return persona;
    return std::nullopt;
}
