#pragma once
#include "apoyo/ChoquesInforme.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "plataforma/Informe.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The longest values the prints hold, to lay every print out at its fullest
// and check it with ChoquesInforme: eight-digit amounts with their sign, full
// dates, long names, addresses and descriptions (texts that wrap), a detail
// of several lines, full receipt numbers and the longest state texts.
namespace ValoresLargos {

inline const QString kEmpresa = QStringLiteral("Inmobiliaria Fernández Ballesteros");
inline const QString kNombre = QStringLiteral("Fernández Ballesteros, María Guadalupe");
inline const QString kDireccion = QStringLiteral("Avenida Presidente Perón 12345 Piso 10 Dto B");
inline const QString kLocalidad = QStringLiteral("San Fernando del Valle de Catamarca");
inline const QString kTelefonos = QStringLiteral("(0221) 455-1234 / 15-4455-6677");
inline const QString kEmail = QStringLiteral("administracion.central@fernandezballesteros.com.ar");
inline const QString kDescripcion =
    QStringLiteral("Reparación de la instalación eléctrica del departamento, cambio del tablero y de los "
                   "tomacorrientes de la cocina");
inline const QString kVariasLineas = QStringLiteral("Presupuesto de pintura del frente\nMateriales incluidos\n"
                                                    "Mano de obra a cargo del propietario");
inline const QString kRecibo = QStringLiteral("9999-99999999");
inline const QString kCuit = QStringLiteral("20-12345679-8");
inline const QString kMoneda = QStringLiteral("Dólares");
inline const QString kMontoTexto = QStringLiteral("-12.345.678,90");
inline const QString kFechaTexto = QStringLiteral("28/12/2024");
inline const QString kFechaHoraTexto = QStringLiteral("28/12/2024 - 23:59");
inline const QDate kFecha = QDate(2024, 12, 28);

inline QVariant Monto()
{
    return QVariant::fromValue(Importe::DesdeTexto(QStringLiteral("-12345678.90")));
}

// Fills a data set with `filas` equal rows of the fields and values given.
inline void Llenar(Dataset &ds, const QList<QPair<QString, QVariant>> &campos, int filas = 3)
{
    QStringList nombres;
    QVariantList valores;
    for (const auto &[campo, valor] : campos) {
        nombres << campo;
        valores << valor;
    }
    ds.DefinirCampos(nombres);
    QList<QVariantList> todas;
    for (int i = 0; i < filas; ++i)
        todas << valores;
    ds.CargarFilas(todas);
}

// The fields the report's elements print that the data set does not have,
// so that a check never passes on empty columns.
inline QStringList CamposFaltantes(Informe &inf, const Dataset &ds)
{
    QList<Banda *> bandas{&inf.EncabezadoPagina(), &inf.Titulo(), &inf.EncabezadoColumnas(),
                          &inf.Detalle(),          &inf.Resumen(), &inf.PiePagina()};
    for (int g = 0; g < inf.CantidadGrupos(); ++g)
        bandas << &inf.Grupo(g).encabezado << &inf.Grupo(g).pie;
    QStringList faltan;
    for (Banda *b : bandas)
        for (const ElementoInforme &e : b->elementos)
            if (!e.campo.isEmpty() && !ds.TieneCampo(e.campo))
                faltan << e.campo;
    faltan.removeDuplicates();
    return faltan;
}

// The current agency with its longest data while it lives; the one before
// comes back after.
class EmpresaConDatosLargos
{
public:
    EmpresaConDatosLargos() : m_antes(EmpresaActual)
    {
        auto e = m_antes ? std::make_shared<TEmpresa>(*m_antes) : std::make_shared<TEmpresa>();
        e->Nombre = kEmpresa;
        e->direccion = QStringLiteral("Avenida 7 nro 1234 piso 3 oficina B");
        e->telefonos = kTelefonos;
        e->email = kEmail;
        e->web = QStringLiteral("www.fernandezballesteros.com.ar");
        e->codPostal = QStringLiteral("B1900");
        e->localidad = QStringLiteral("La Plata");
        e->provincia = QStringLiteral("Buenos Aires");
        e->CUIT = QStringLiteral("30-71234567-9");
        e->ingBrutos = QStringLiteral("30-71234567-9");
        e->inicioActividad = QStringLiteral("01/03/2010");
        e->condicionIva = QStringLiteral("IVA Responsable Inscripto");
        EmpresaActual = e;
    }
    ~EmpresaConDatosLargos() { EmpresaActual = m_antes; }
    EmpresaConDatosLargos(const EmpresaConDatosLargos &) = delete;
    EmpresaConDatosLargos &operator=(const EmpresaConDatosLargos &) = delete;

private:
    std::shared_ptr<TEmpresa> m_antes;
};

// Texts every print may cut by design: the agency's data line at the foot.
inline QRegularExpression Libres(const QString &mas = {})
{
    return QRegularExpression(QStringLiteral("^(QRLEmpresaFooter") + (mas.isEmpty() ? QString() : "|" + mas)
                              + QStringLiteral(")$"));
}

// One print laid out with the longest values.
struct CasoImpresion {
    const char *nombre;
    std::function<PaginasInforme()> maquetar;
    QString libres = {}; // names of texts this print may cut by design, besides Libres()'s
    // The gap texts on the same line keep; a table whose amounts end where
    // the next column's text begins asks for a gutter its reader can see.
    double separacion = ChoquesInforme::kSeparacion;
};

// Lays each print out, with the agency's longest data, and checks that no
// text runs into another, across a line or out of its box.
inline void Revisar(const QList<CasoImpresion> &casos)
{
    EmpresaConDatosLargos empresa;
    for (const CasoImpresion &c : casos) {
        SCOPED_TRACE(c.nombre);
        const PaginasInforme paginas = c.maquetar();
        ASSERT_FALSE(paginas.empty());
        const QStringList choques = ChoquesInforme::EnPaginas(paginas, Libres(c.libres), c.separacion);
        EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
    }
}

// Fills the data set `ds` a print reads and lays the print out; fails when
// the print names a field the data set lacks.
template <class T>
PaginasInforme ConFilas(T &impresion, Dataset &ds, const QList<QPair<QString, QVariant>> &campos, int filas = 3)
{
    Llenar(ds, campos, filas);
    const QStringList faltan = CamposFaltantes(impresion.QuickRep1, ds);
    EXPECT_TRUE(faltan.isEmpty()) << faltan.join(", ").toStdString();
    return impresion.Maquetar();
}

} // namespace ValoresLargos
