#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Informe.h"
#include "shell/kit/VentanasRegistradas.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QDate>
#include <QVariantList>

#include <array>

class Conexion;
class DescargadorImagenes;
class EnlaceCampos;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDBSortGrid;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;
class TDM_Inmuebles;
class TFImagenABM;
class TTarvoEdit;
class TTarvoFloatEdit;
class TTarvoLabelButton;
class TVisorImagen;

// The one window where a property is created, modified, cloned and looked
// at, with everything around it: address and features, owners and the
// persons who refer or share it, fixed expenses, dynamic attributes and the
// agenda events that name it. The caller creates it with itself as parent,
// calls Inicializar (and ClonarInmueble to start from another property),
// shows it through Modal::Ejecutar and frees it. OK means the property was
// saved; in mode "D", "Modificar" ends it with ResultadoModal::Reintentar and
// the caller opens the same property again in mode "M".
//
// Modes: "A" new (id ignored), "M" modify, "C" modify while the property is
// in a contract (its type cannot change), "D" read only. A property that is
// not the agency's, or does not exist, is not opened: the window says so and
// closes as soon as it is shown.
//
// Everything typed stays in the window's own TDM_Inmuebles until "Aceptar",
// which writes the property with all its sub-records in one transaction
// (rights asked again; a new property's code is allocated there). A failed
// save keeps everything as typed and can be tried again.
//
// The window's pages are built in separate source files (data pages and
// features, persons and fixed expenses and attributes here; operations,
// pictures, publications and appraisal in their own): each page is one tab of
// PCSolapas, at the index given by Solapa.
class TFInmuebleABM : public TFDialogoBaseMDI, public ITFInmuebleABM
{
    Q_OBJECT
public:
    explicit TFInmuebleABM(QWidget *parent = nullptr);
    ~TFInmuebleABM() override;

    // The connection the window reads and writes (the main one unless set);
    // set it before Inicializar.
    void SetConexion(Conexion *conexion);
    Conexion &ConexionDatos() const;
    TDM_Inmuebles &DMInmuebles() const { return *m_dm; }

    // Opens the property in the mode (once, before showing).
    void Inicializar(const QString &modo, int idInmueble) override;
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    // After Inicializar("A", 0): starts the new property from the basic data
    // of another one (type and its new code, place and address, description,
    // bathrooms and bedrooms, owner); nothing else is copied.
    void ClonarInmueble(int idInmueble);

    // The code of a new property: proposed when a type is chosen, the one
    // stored after OK.
    QString GetCodigo() const override { return m_codigo; }
    // Whether the operations may be modified and deleted (adding stays as the
    // mode allows); the contract editor turns it off while it renegotiates.
    void PermitirEditarOperaciones(bool permitir) override;
    // Makes the operation row with that code the current one; whether it exists.
    bool LocalizarOperacion(int idOperacion);
    // The address as read by the last validation.
    QString GetDireccion() const { return m_direccion; }
    // After OK: the property's key (a new property's too).
    int GetIdInmueble() const { return m_idInmueble; }
    // The page of PCSolapas shown (ITFInmuebleABM::Solapa).
    void SetSolapa(int indice) override;
    QString Modo() const { return m_modo; }
    bool InmuebleEncontrado() const { return m_encontrado; }
    // Whether the property is available (a Null state counts as available).
    bool EstaDisponible() const;
    // The feature group of the chosen type (0 when none).
    int GrupoDelTipo() const;

    // The thirty label and value pairs of the feature block of the data
    // sheet and appraisal prints, from the property as it stands.
    void ArmarCaracteristicas(QVariantList &rotulos, QVariantList &valores) const;

    // Edits not saved: a field typed into, or a row of the pages' lists
    // (pictures, operations, fixed expenses, attributes, links, comparables)
    // added, changed or deleted through its own dialog; "Cancelar" and Esc
    // then ask before discarding them.
    bool HayCambiosSinGuardar() const override;

    // --- own lists
    Dataset qPaises, qProvincias, qLocalidades, qBarrios, qUsuarios, qMonedas;

    // --- design: header
    QFrame *PEncabezado = nullptr;
    TDBTarvoLookupComboBox *DBMLCBTipo = nullptr; // "Tipo:"
    QLabel *DBTCodigo = nullptr;                  // "CÓDIGO:"
    QDateEdit *DTPFecha = nullptr;                // "Fecha Ingreso:"
    QFrame *PEstado = nullptr;
    QLabel *PInternoEstado = nullptr;             // the state's name
    QTabWidget *PCSolapas = nullptr;

    // --- "Datos Públicos"
    TDBTarvoLookupComboBox *DBLPais = nullptr;
    TDBTarvoLookupComboBox *DBLProvincia = nullptr;
    TDBTarvoLookupComboBox *DBLLocalidad = nullptr;
    TDBTarvoLookupComboBox *DBLBarrio = nullptr;
    QToolButton *BNuevoPais = nullptr;
    QToolButton *BNuevaProvincia = nullptr;
    QToolButton *BNuevaLocalidad = nullptr;
    QToolButton *BNuevoBarrio = nullptr;
    TDBTarvoEdit *DBEDireccion = nullptr;
    TDBTarvoEdit *DBECalle = nullptr;
    TDBTarvoEdit *DBENumero = nullptr;
    TDBTarvoEdit *DBEPiso = nullptr;
    TDBTarvoEdit *DBEDpto = nullptr;
    TDBTarvoEdit *DBECodPostal = nullptr;
    TDBTarvoEdit *DBEEntreCalles = nullptr;
    QLabel *LEntreCalles = nullptr;
    QStackedWidget *PCDetalles = nullptr;         // one feature page per group, without tabs
    QTabWidget *PCDeptos = nullptr;               // the sub-pages of flats
    QLabel *LTitulo = nullptr;
    TDBTarvoEdit *DBETitulo = nullptr;            // "Título:"
    TDBTarvoMemo *DBMDescripcion = nullptr;       // the free description

    // --- "Datos Privados"
    QLabel *DBECodigoInterno = nullptr;           // "Cod. Interno:"
    QToolButton *BBuscarPropietario = nullptr;    // "Buscar "
    QToolButton *BAgregarPropietario = nullptr;
    QToolButton *BModificarPropietario = nullptr;
    TTarvoLabelButton *LNombrePropietario = nullptr;
    TTarvoLabelButton *LDireccionPropietario = nullptr;
    TTarvoLabelButton *LTelefonosPropietario = nullptr;
    TTarvoLabelButton *LCelularPropietario = nullptr;
    TDBTarvoMemo *DBMObsPrivadas = nullptr;       // "Observaciones privadas:"
    TDBTarvoLookupComboBox *DBLTomador = nullptr; // "Tomado por:"
    TDBTarvoLookupComboBox *DBLEstadoPropiedad = nullptr; // "Estado propiedad:"
    TDBTarvoEdit *DBENomenclatura = nullptr;
    TDBTarvoEdit *DBEPartida = nullptr;
    TDBTarvoLookupComboBox *DBMLTipoNegocio = nullptr;    // "Tipo Negocio:"
    QLabel *LVigenciaNegocio = nullptr;
    QDateEdit *DTPIniNegocio = nullptr;
    QDateEdit *DTPFinNegocio = nullptr;
    TDBTarvoLookupComboBox *DBLTipoVendedor = nullptr;    // "Tipo vendedor:"
    QCheckBox *DBCBCartel = nullptr;              // "Tiene cartel publicado en la calle"

    // The persons around the property besides its owner, in this order.
    enum Relacionado { CoPropietario1 = 0, CoPropietario2 = 1, Derivador = 2, Colega = 3 };
    struct PersonaRelacionada {
        TTarvoLabelButton *nombre = nullptr;
        QToolButton *buscar = nullptr;
        QToolButton *quitar = nullptr;
    };
    std::array<PersonaRelacionada, 4> Relacionados{};

    // --- "Operaciones", "Gastos Fijos", "Atributos Dinámicos", "Eventos"
    TDBSortGrid *DBGOperaciones = nullptr;
    QToolButton *BAgregarOperacion = nullptr;
    QToolButton *BModificarOperacion = nullptr;
    QToolButton *BEliminarOperacion = nullptr;
    QToolButton *BVerDetalleOperacion = nullptr;  // "ver detalle operación"
    QLabel *LAyudaFacturar = nullptr;             // "Total a Facturar:" and its explanation
    TDBSortGrid *DBGGastos = nullptr;
    QToolButton *BAgregarGasto = nullptr;
    QToolButton *BModificarGasto = nullptr;
    QToolButton *BEliminarGasto = nullptr;
    QToolButton *BVerDetalleGasto = nullptr;      // "ver detalle gasto"
    TDBSortGrid *DBGAtributos = nullptr;
    QToolButton *BAgregarAtributo = nullptr;
    QToolButton *BModificarAtributo = nullptr;
    QToolButton *BEliminarAtributo = nullptr;
    QStackedWidget *PEventos = nullptr;           // "Sin eventos registrados" or the grid
    TDBSortGrid *DBGEventos = nullptr;

    // --- "Imágenes": one sub-page per kind of picture, each showing the
    // pictures of its kind (a filter of qImagenes, TDM_Inmuebles::
    // FiltrarImagenes), then "Ayuda".
    enum TipoImagen { ImagenPrincipal = 0, ImagenesPublicas = 1, ImagenesPrivadas = 2, ImagenMapa = 3 };
    struct VistaImagenes {
        QWidget *pagina = nullptr;            // the sub-page
        TVisorImagen *imagen = nullptr;       // the picture ("Sin Imágenes")
        QToolButton *agregar = nullptr;
        QToolButton *modificar = nullptr;
        QToolButton *eliminar = nullptr;
        QToolButton *agregarVarias = nullptr; // public pictures only
        TDBSortGrid *grilla = nullptr;        // titles: public and private pictures
    };
    std::array<VistaImagenes, 4> Imagenes{};
    QTabWidget *PCImagenes = nullptr;
    QToolButton *BAltaMultipleImagenes = nullptr; // "Agregar varias imágenes", above the sub-pages
    QMenu *PopupImagenesPublicas = nullptr;
    TTarvoFloatEdit *DBELatitud = nullptr;        // "Latitud:"
    TTarvoFloatEdit *DBELongitud = nullptr;       // "Longitud:"
    QToolButton *BVerMapa = nullptr;              // "ver x coordenadas "
    QToolButton *BVerMapaUbicacion = nullptr;     // "ver por dirección"
    QLabel *IVerMapa = nullptr;                   // "Ver en el mapa"
    QLabel *LVerExplicacion = nullptr;            // "Ver explicación recomendada"
    DescargadorImagenes *Descargas = nullptr;     // pictures not on this computer

    // --- "Internet"
    QTabWidget *PCInternet = nullptr;
    QCheckBox *DBCBPublicarEnWeb = nullptr;
    QCheckBox *DBCBDestacado = nullptr;
    QCheckBox *DBCBOportunidad = nullptr;
    QCheckBox *DBCBForzarPublicacion = nullptr;
    QToolButton *BRedVardelia = nullptr;
    QToolButton *BQuieroMiWeb = nullptr;          // "¡Quiero mi Web! "
    TDBSortGrid *DBGPublicaciones = nullptr;
    QToolButton *BAgregarPublicacion = nullptr;
    QToolButton *BEliminarPublicacion = nullptr;
    QToolButton *BIrALaPublicacion = nullptr;     // "Ir a la publicación"
    TDBTarvoMemo *DBMAviso = nullptr;             // "Aviso:"
    QCheckBox *DBCBPublicarEnDiario = nullptr;

    // The kind shown on "Imágenes" (-1 on "Ayuda").
    int TipoImagenVisible() const;
    // Whether the agency lets pictures of that kind be added here (the
    // agency parameters); when not, the notice that sends the user to the web
    // application is shown first.
    bool PermiteImagenesPublicas();
    bool PermiteImagenesPrivadas();

    // --- "Tasación": comparables, applicant, location picture, values and
    // the appraisal outputs (mode "D").
    TDBSortGrid *DBGComparables = nullptr;
    QToolButton *BAgregarComparable = nullptr;
    QToolButton *BModificarComparable = nullptr;
    QToolButton *BEliminarComparable = nullptr;
    QToolButton *BImprimirTasacion = nullptr;     // " Imprimir tasación  "
    QToolButton *BDescargarTasacion = nullptr;    // "Descargar tasación"
    QToolButton *BEnviarTasacion = nullptr;       // "    Enviar por mail    "
    TTarvoEdit *DBMIdSolicitante = nullptr;       // "Código:"
    QToolButton *BBuscarSolicitante = nullptr;    // "(F7)"
    QLabel *LSolicitanteNombre = nullptr, *LSolicitanteDireccion = nullptr, *LSolicitanteTelefonos = nullptr,
           *LSolicitanteMail = nullptr;
    TVisorImagen *IUbicacionTasacion = nullptr;   // "Sin imagen de referencia"
    QToolButton *BCargarUbicacion = nullptr;
    QToolButton *BEliminarUbicacion = nullptr;
    QDateEdit *DTPFechaTasacion = nullptr;

    // --- bottom bar
    QAction *AModificarInmueble = nullptr;        // "Modificar" (mode "D")
    QAction *ASeguimientos = nullptr;             // "Ver seguimientos"
    // The data sheet (mode "D"; WhatsApp and the web sheet only when the
    // property is published) and the matching client requests.
    QAction *AImprimir = nullptr;                 // "Imprimir"
    QAction *AGuardarComoPDF = nullptr;           // "Guardar"
    QAction *AEnviarPorMail = nullptr;            // "Enviar por Mail"
    QAction *AEnviarXWhatsApp = nullptr;          // "Enviar por WhatsApp"
    QAction *AVerFichaWeb = nullptr;              // "Ver ficha Web"
    QAction *ABuscarSolicitudes = nullptr;        // "Chequear solicitudes"

    // The two printed outputs of the editor.
    enum class Salida { Ficha, Tasacion };
    // The WhatsApp message of the web sheet's link.
    QString MensajeWhatsAppFicha() const;
    // The mail's subject and body lines of the data sheet of the format.
    QString AsuntoMailFicha() const;
    QStringList CuerpoMailFicha(int formato) const;

public slots:
    // Validates and saves; OK on success.
    void AAceptarExecute() override;
    // A type was chosen: proposes its next code and shows its feature page.
    void AGenerarCodigoExecute();
    void AModificarInmuebleExecute();
    void ASeguimientosExecute();
    void ANuevoPaisExecute();
    void ANuevaProvinciaExecute();
    void ANuevaLocalidadExecute();
    void ANuevoBarrioExecute();
    void ABuscarPropietarioExecute();
    void AAgregarPropietarioExecute();
    void AModificarPropietarioExecute();
    void ABuscarRelacionadoExecute(int cual);
    void AQuitarRelacionadoExecute(int cual);
    void AAbrirRelacionadoExecute(int cual);
    void AAgregarOperacionExecute();
    void AModificarOperacionExecute();
    void AEliminarOperacionExecute();
    void AVerDetalleOperacionInmuebleExecute();
    void AAgregarGastoFijoExecute();
    void AModificarGastoFijoExecute();
    void AEliminarGastoFijoExecute();
    void AVerDetallesGastoExecute();
    void AAgregarAtributoDinamicoExecute();
    void AModificarAtributoDinamicoExecute();
    void AEliminarAtributoDinamicoExecute();
    // Pictures, by kind.
    void AAgregarImagenPrincipalExecute();
    void AModificarImagenPrincipalExecute();
    void AElimnarImagenPrincipalExecute();
    void AAgregarImagenPublicaExecute();
    void AModificarImagenPublicaExecute();
    void AEliminarImagenPublicaExecute();
    void AAgregarImagenPrivadaExecute();
    void AModificarImagenPrivadaExecute();
    void AEliminarImagenPrivadaExecute();
    void AAgregarMapaExecute();
    void AModificarMapaExecute();
    void AEliminarMapaExecute();
    // "Agregar varias imágenes": public pictures titled "Imagen 0", "Imagen 1" ...
    void AAltaMultipleImagenesExecute();
    // The data sheet in the agency's format.
    void AImprimirExecute();
    void AGuardarComoPDFExecute();
    void AEnviarPorMailExecute();
    void AEnviarXWhatsAppExecute();
    void AVerFichaWebExecute();
    void ABuscarSolicitudesExecute();
    // The appraisal.
    void ABuscarSolicitanteExecute();
    void DBMIdSolicitanteExit();
    void ACargarUbicacionExecute();
    void AEliminarUbicacionExecute();
    void AAgregarInmuebleComparableExecute();
    void AModificarInmuebleComparableExecute();
    void AEliminarInmuebleComparableExecute();
    void AVerDetallesInmuebleComparableExecute();
    void AImprimirTasacionExecute();
    void ADescargarTasacionExecute();
    void AEnviarTasacionPorMailExecute();
    // The picture of the kind's current row, large.
    void IImagenDblClick();
    void AVerMapaExecute();
    void AVerMapaUbicacionExecute();
    void AAgregarPublicacionExecute();
    void AEliminarPublicacionExecute();
    void AIrAlaPublicacionExecute();
    void AIrARedVardeliaExecute();
    void AQuieroMiWebExecute();
    void Label131Click(); // "Ver explicación recomendada"

protected:
    void showEvent(QShowEvent *e) override;

private:
    // --- building (one function per page)
    void construirEncabezado();
    void construirDatosPublicos(QWidget *pagina);
    void construirDetalles(QWidget *pagina);
    void construirDatosPrivados(QWidget *pagina);
    void construirOperaciones(QWidget *pagina);
    void construirGastosFijos(QWidget *pagina);
    void construirAtributos(QWidget *pagina);
    void construirEventos(QWidget *pagina);
    void construirImagenes(QWidget *pagina);
    void construirVistaImagenes(TipoImagen tipo, QWidget *pagina);
    void construirMapa(QWidget *pagina);
    void construirAyudaImagenes(QWidget *pagina);
    void construirInternet(QWidget *pagina);
    void construirFicha(QToolBar *barra);
    void construirTasacion(QWidget *pagina);
    void HabilitarTasacion(bool habilitar);
    void MostrarUbicacionTasacion();
    void mostrarSolicitante(int idPersona);
    void editarComparable(const QString &modo);
    void mostrarBotonesFicha();
    // The data sheet (format 1 with its annex, or format 2) or the appraisal,
    // in the agency's format: laid out (false after telling the user why
    // not), previewed, saved where the user says, or written for a mail to
    // the "Fichas" folder (its file; empty after telling why not).
    bool maquetarSalida(Salida salida, PaginasInforme &paginas);
    void previsualizarSalida(Salida salida);
    void guardarSalida(Salida salida, const QString &tituloDialogo);
    QString pdfParaMail(Salida salida);
    QString tituloSalida(Salida salida) const;

    // --- frame
    void abrirListas();
    void abrirProvincias();
    void abrirLocalidades();
    void abrirBarrios();
    void cargarValoresPorDefecto();
    void cargarInmueble();
    bool validarDatos();
    // The values the form sets on the property row before it is saved.
    void prepararInmueble();
    void aplicarParametros();
    void aplicarPermisos();
    void aplicarSoloLectura();
    void limitarSiNoDisponible();
    void habilitarDatosPublicos(bool habilitar);
    void habilitarDatosPrivados(bool habilitar);
    void habilitarOperaciones(bool habilitar);
    void aplicarComisionFacturable();
    void habilitarGastosFijos(bool habilitar);
    void habilitarAtributosDinamicos(bool habilitar);
    void HabilitarImagenes(bool habilitar);
    void HabilitarPublicaciones(bool habilitar);
    void mostrarGrupoDetalles(int grupo);
    void mostrarVigenciaNegocio();
    void mostrarEstado();
    void mostrarEventos();
    void actualizarBotonesSubRegistros();
    bool puedeGuardar() const;
    bool editable() const;
    QVariant valor(const QString &campo) const;
    void setValor(const QString &campo, const QVariant &v);
    QString textoLista(const QString &columna) const;
    // --- pictures and publications
    // Shows the picture of the kind's current row (its filter applied).
    void MostrarImagen(TipoImagen tipo);
    // Applies the kind's filter and makes a row of that kind the current one
    // (the first when the current one is of another kind); -1 when none.
    int filaDeTipo(TipoImagen tipo);
    void ocultarFilasDeOtroTipo();
    bool hayTipoElegido();
    void agregarImagen(TipoImagen tipo);
    void modificarImagen(TipoImagen tipo);
    void eliminarImagen(TipoImagen tipo);
    void prepararDialogoImagen(TFImagenABM &dialogo, TipoImagen tipo) const;
    void escribirImagen(TipoImagen tipo, const TFImagenABM &dialogo, QChar modo);
    void actualizarBotonesImagenes();
    // --- operations
    bool tieneOperacion(int idOperacion) const;
    bool aplicaTope();
    bool abrirOperacion(const QString &modo, bool &aceptada);

    // --- persons
    bool buscarPersona(const QString &titulo, int &idPersona, QString &nombre);
    bool editarPersona(const QString &modo, int idPersona, const QString &rotulo, int &idGuardado);
    void buscarPropietarioPorId();
    void mostrarPropietario(const QVariant &id);
    void mostrarRelacionados();
    QString nombrePersona(const QVariant &id) const;

    Conexion *m_conexion = nullptr;
    TDM_Inmuebles *m_dm = nullptr;
    EnlaceCampos *m_enlace = nullptr;
    QString m_modo;
    int m_idInmueble = 0;
    // Kept while a save's outcome is unknown: the property is not stored twice.
    GrabacionUnica m_grabacion;
    QString m_codigo;
    QString m_direccion;
    QDate m_fechaTasacion;
    bool m_encontrado = true;
    bool m_inicializado = false;
    bool m_editarOperaciones = true;      // "Modificar" and "Eliminar" of the operations
    bool m_dobleClicOperaciones = true;   // a double click modifies an operation
    bool m_editarImagenes = true;         // HabilitarImagenes
};
