#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class Conexion;
class ContenidoDeGrabacion;
class GrabacionUnica;
class TAtributoDinamicoDeSolicitud;

// The module code whose rights the client requests follow: a request is the
// business of the persons module (its applicant is a person).
int ModuloSolicitudes();

// The SELECT of a request's wanted attributes (:idSolicitud, :idEmpresa), with
// the definition's descAtributo and idTipoAtributo, in the order they were
// added; and that of its follow-ups with the state's `descripcion`, the
// attending user's `Nombre` and the property's `codigo` and `direccion` (Null
// without a property), by date.
QString ConsultaAtributosSolicitud();
QString ConsultaSeguimientosSolicitud();
// The text of an attribute row's value, by the kind of its definition:
// 1 the text; 2 the number; 3 the amount; 4 "Si", "No", or "No Definido"
// when empty; 5 and 6 "Desde " + from + " Hasta " + to; any other kind
// "No Definido".
QVariant ValorDeAtributo(const Dataset &q);

// One follow-up of a request as the follow-up dialog gives it and the
// editor's grid shows it.
struct SeguimientoSolicitud {
    QDate fecha;
    QString detalle;
    int idInmueble = 0;        // 0: about no property
    QString codigoInmueble;
    int idUsuario = 0;         // the user who attended
    QString nombreUsuario;
    int idEstado = 1;
    QString descEstado;
    QString respuesta;
    int diasRecordatorio = 0;  // 0: no reminder
};

// The client request of the request editor (TFSolicitudABM) with its wanted
// attributes and its follow-ups, read and written through cached datasets:
// nothing reaches the database until GrabarSolicitud writes it all in one
// transaction. Every read is limited to the agency of its work context.
class TFDMSolicitudABM : public QObject
{
    Q_OBJECT
public:
    // Works for the agency and user of `contexto` (windows pass
    // ContextoDeTrabajo::Actual()).
    explicit TFDMSolicitudABM(const ContextoDeTrabajo &contexto, QObject *parent = nullptr);

    // The connection (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }

    // --- datasets
    Dataset qSolicitud;     // the SL_Solicitudes row
    Dataset qAtributos;     // wanted attributes, with descAtributo, idTipoAtributo and Valor
    Dataset qSeguimientos;  // follow-ups, with descripcion, Nombre, codigo and direccion
    // Look-ups, each headed by its "any" row.
    Dataset qTipos;             // idTipo, Nombre: " -- SIN DEFINIR --" (-1) and the agency's types
    Dataset qTiposAlternativos; // the same with -2 for " -- SIN DEFINIR --"
    Dataset qPaises;            // " -- TODOS LOS PAISES -- " (-1)
    Dataset qProvincias;        // of the country, " -- TODAS LAS PROVINCIAS -- " (-1)
    Dataset qLocalidades;       // of the province, " -- TODAS LAS LOCALIDADES -- " (-1)
    Dataset qOperaciones;       // " -- TODAS LAS OPERACIONES -- " (-1), " -- Venta y Pre Venta -- " (-2)
    Dataset qMonedas;           // " -- TODAS -- " (-1)

    // "A" new, "M" modify, "D" read only.
    void SetModo(const QString &modo, int idSolicitud);
    QString GetModo() const { return m_modo; }
    int IdSolicitud() const { return m_idSolicitud; }

    // Opens the look-ups, the request (no row for a new one, or when it is not
    // one of the agency's), its attributes and its follow-ups.
    void AbrirSolicitud(int idSolicitud);
    // The provinces of a country and the towns of a province.
    void AbrirProvincias(int idPais);
    void AbrirLocalidades(int idProvincia);
    // A new request row (mode "A"), with SetValoresIniciales and
    // ValoresPorDefecto applied and dated `fecha`.
    void NuevaSolicitud(const QDate &fecha);

    // While the row is being inserted or edited: type, country, province, town,
    // operation and currency any (-1), the alternatives none (-2).
    void SetValoresIniciales();
    // Country, province and town the agency's; active; every feature off.
    void ValoresPorDefecto();
    void AsignarSolicitante(int idPersona);
    void QuitarSolicitante();
    int IdSolicitante() const;

    // --- wanted attributes (cached)
    void AgregarAtributoDinamico(const TAtributoDinamicoDeSolicitud &atributo);
    // Writes the value into the current attribute row.
    void CargarAtributoDinamico(const TAtributoDinamicoDeSolicitud &atributo);
    void EliminarAtributoDinamico();

    // --- follow-ups (cached)
    void AgregarSeguimiento(const SeguimientoSolicitud &s);
    void ModificarSeguimiento(const SeguimientoSolicitud &s);
    void EliminarSeguimiento();
    SeguimientoSolicitud LeerSeguimiento() const;

    // The "- " lines that refuse the save: no applicant, no type, a price
    // range whose start is above its end.
    QStringList Validar(bool rangoDePrecios, const Importe &precioHasta, const Importe &precioDesde) const;

    // Writes the request, its attributes and its follow-ups in one transaction
    // on the module's connection, after asking the rights module ("A" needs
    // the right to add, "M" to modify; any other mode writes nothing). The
    // request's date, price range and audit stamp are set from the arguments
    // and the context; a new request's key comes back from its insert and the
    // new child rows are written under it. On any failure everything is rolled
    // back and the caches stay as they were, so the same save can be tried
    // again. Returns the request's key; the module is then in mode "M". A
    // save whose key an earlier attempt recorded writes nothing, returns the
    // request written then and grabacion.YaHecha() tells it (GrabacionUnica).
    int GrabarSolicitud(bool rangoDePrecios, const Importe &precioHasta, const Importe &precioDesde,
                        const QDate &fecha, GrabacionUnica &grabacion);
    // What GrabarSolicitud writes besides its arguments, as the content of
    // a save-once key (ContenidoDe): the mode, the request's row (without
    // the columns it sets from the arguments), its attributes and notes.
    friend void AgregarAlContenido(ContenidoDeGrabacion &contenido, const TFDMSolicitudABM &solicitud);

private:
    // The request's columns GrabarSolicitud writes from its arguments: one
    // list for the save and for its content, which holds them as handed.
    static ValoresDeLaGrabacion valoresDeLosArgumentos(bool rangoDePrecios, const Importe &precioHasta,
                                                       const Importe &precioDesde, const QDate &fecha);
    void abrirLista(Dataset &q, const QString &sql, const Parametros &p);
    void escribirSeguimiento(const SeguimientoSolicitud &s);
    bool editable() const;

    Conexion *m_conexion = nullptr;
    ContextoDeTrabajo m_ctx;
    QString m_modo = QStringLiteral("A");
    int m_idSolicitud = -1;
};
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const TFDMSolicitudABM &solicitud);
