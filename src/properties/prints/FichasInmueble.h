#pragma once
#include "FrameWork/windows/BaseImp.h"

#include <QDate>
#include <QImage>
#include <QStringList>
#include <QVariantList>

class Conexion;

// The property data sheets: format 1 (TFImpresionInmueble) with its annex of
// public pictures (TFImpresionImagenesInmueble), and format 2
// (TFImpresionInmuebleF2). Each reads the property of the current agency
// itself and never writes. Pictures are taken from this computer's picture
// folder or, when missing there, from the agency's web image store; they are
// all fetched before the layout (at once, on worker threads, with short time
// limits, no event loop run meanwhile). A picture that cannot be had leaves
// its box empty; a Null locality or province prints empty.

// The pictures of a print, fetched before the layout: `nombres` are stored
// picture names of the property with code `codigo`. The result has one
// image per name (null when neither here nor on the web store).
std::vector<QImage> ImagenesParaImpresion(const QString &codigo, const QStringList &nombres);

// What the sheets print of a property.
struct DatosFicha {
    int idInmueble = 0;
    QString codigo, tipo, direccion, numero, piso, dpto, calle, barrio, localidad, provincia, descripcion, titulo,
        estado;
    int idEstado = 0;
    QString fotoPrincipal, mapa; // stored picture names
    struct Operacion {
        int idOperacion = 0;
        QString operacion, moneda;
        QVariant precio;
        bool aptoBanco = false;
    };
    std::vector<Operacion> operaciones;
    struct Atributo {
        QString descripcion, valor, descValor;
    };
    std::vector<Atributo> atributos;

    // Reads the property of the current agency; false when there is none.
    bool Leer(int idInmueble, Conexion *conexion = nullptr);
    // "(" + code + ") " + type + " En " + address, and " - Nro:..." when
    // there is a floor.
    QString DescripcionCompleta() const;
    bool TieneOperacion(int idOperacion) const;
};

// Format 1: the title with the full description, "Inmueble disponible para:"
// with the operations of an available property, the location, the main
// photo, the 30 feature pairs, the description, the dynamic attributes and
// the operations; the agency's data and the maker's line at the foot.
class TFImpresionInmueble : public TQBaseImp
{
public:
    TFImpresionInmueble();
    // `rotulos` and `valores`: the 30 feature pairs (ArmarCaracteristicas).
    // Raises ErrorVardelia when the property is not the agency's.
    void Preparar(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                  Conexion *conexion = nullptr);
    const DatosFicha &Datos() const { return m_datos; }

private:
    DatosFicha m_datos;
};

// Format 2: title, location, type, operations text, description, main photo
// and map, prices of sale and rent, "USTED FUE ATENDIDO POR:" and the
// feature pairs; the agency's web and address at the foot.
class TFImpresionInmuebleF2 : public TQBaseImp
{
public:
    TFImpresionInmuebleF2();
    void Preparar(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                  Conexion *conexion = nullptr);
    // The operations text: for an available property "Alquiler ", " Venta ",
    // " Pre Venta " for the operations it offers; else " Inmueble " + state.
    static QString TextoOperaciones(const DatosFicha &d);

private:
    DatosFicha m_datos;
};

// The annex of up to 16 public pictures, 8 per band.
class TFImpresionImagenesInmueble : public TQBaseImp
{
public:
    TFImpresionImagenesInmueble();
    void Preparar(int idInmueble, const QString &codigo, Conexion *conexion = nullptr);
    bool HayImagenes() const { return m_cantidad > 0; }
    int Cantidad() const { return m_cantidad; }

private:
    int m_cantidad = 0;
};

// The sheet of the agency's format (idFormatoFichaInmueble): format 1 with
// its annex when the property has public pictures, or format 2, laid out as
// one document. Raises ErrorVardelia with "No tiene configurado un formato
// de impresión de ficha" for any other format.
PaginasInforme MaquetarFichaInmueble(int idInmueble, const QString &codigo, const QVariantList &rotulos,
                                     const QVariantList &valores, Conexion *conexion = nullptr);

// The file name of a property's data sheet: "FichaInmueble" + code + ".pdf",
// the code's characters that cannot be in a file name replaced by "_".
QString NombrePdfFicha(const QString &codigo, const QString &prefijo = QStringLiteral("FichaInmueble"));

// What the appraisal reports print besides the data sheet's data.
struct DatosTasacion {
    DatosFicha ficha;
    QString entreCalles, solicitante, emailSolicitante, telefonosSolicitante, tasador, moneda, obs, ubicacion;
    QVariant valor, valorRapido;
    QDate fecha;
    struct Comparable {
        QString direccion, localidad, descripcion, nombreFuente, telefonoFuente, linkFuente, imagen;
        QVariant valor;
    };
    std::vector<Comparable> comparables;
    QStringList publicas; // public pictures, for the annex of format 2
    bool Leer(int idInmueble, Conexion *conexion = nullptr);
};

// The appraisal report, format 1 ("Informe tasación"): the property, its
// main photo and location picture, the applicant, the feature pairs, the
// values with the appraiser, and one block per comparable with its picture.
class TFImpresionTasacion : public TQBaseImp
{
public:
    TFImpresionTasacion();
    void Preparar(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                  Conexion *conexion = nullptr);
    const DatosTasacion &Datos() const { return m_datos; }

protected:
    bool m_formato2 = false;
    DatosTasacion m_datos;
    std::vector<QImage> m_imagenesComparables;
};

// Format 2 ("Informe tasación F2"): sections in capitals, comparables
// numbered without pictures, and an annex of up to 6 public pictures.
class TFImpresionTasacionF2 : public TFImpresionTasacion
{
public:
    TFImpresionTasacionF2();
    void SetAnchoDescripcion(int) {}
};

// The appraisal of the agency's format laid out; ErrorVardelia for a format
// other than 1 or 2.
PaginasInforme MaquetarTasacion(int idInmueble, const QVariantList &rotulos, const QVariantList &valores,
                                Conexion *conexion = nullptr);
