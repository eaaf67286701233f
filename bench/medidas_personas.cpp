// Measures the persons list on the embedded engine over 100 000 persons:
// (a) the same list written with joins, read to the end, (b) opening the
// persons list window on it (offscreen); and what a catalogue function costs
// against the same expression written into the query, over those rows and
// over 2 000 contracts. Bare and program runs alternate; medians in
// milliseconds with their ratios.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/FuncionesBase.h"
#include "properties/windows/ListadoPersonasABM.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

// Loads the persons and, beside them, a set of contracts that only the second catalogue function
// needs, then runs three comparisons in alternating rounds. The first sets the list window against
// a handwritten query with joins; the other two set a call to a catalogue function against its own
// body pasted into the query. The data and the query texts are prepared before the loop, so the
// rounds time only reading and opening. Both the joined query and the window must show every
// person, or no figure is printed.
constexpr int Personas = 100000;
constexpr int ContratosFechaFin = 2000;
constexpr int Corridas = 5;

// The outer joins keep persons who lack a related row: the load sets no profession, and an inner
// join there would return nothing. Sorting uses the normalized name first and the plain name to
// settle ties, so the database must know the function normalizar.
const char *ListaConJoins =
    "SELECT P.idPersona, P.Nombre AS NombrePersona, P.telefonos, P.celular, P.Direccion, P.Email, "
    "PV.Nombre AS Provincia, L.Nombre AS Localidad, PR.descripcion AS profesion FROM Personas P "
    "LEFT OUTER JOIN Provincias PV ON (PV.idProvincia = P.idProvincia) "
    "LEFT OUTER JOIN Localidades L ON (P.idLocalidad = L.idLocalidad) "
    "LEFT OUTER JOIN Profesiones PR ON (P.idProfesion1 = PR.idProfesion AND PR.idEmpresa = P.idEmpresa) "
    "WHERE P.idEmpresa = :e ORDER BY normalizar(P.Nombre), P.Nombre";

// The body of catalogue function `nombre` (one argument) written into a
// query over `tabla` for its column `columna`.
QString cuerpoEnLaConsulta(const QString &nombre, const QString &tabla, const QString &columna)
{
    // The body is copied before the replacement because replace changes the string in place and
    // the catalogue must stay as it is. With idProvincia as the column, each $1 becomes
    // X.idProvincia, X being the alias given to the table. Both texts go into one arg call, which
    // fills the two places in a single pass: a percent sign followed by a digit inside the body is
    // not taken for a placeholder.
    for (const FuncionSQL &f : FuncionesBase::Catalogo())
        if (f.nombre == nombre)
            return QStringLiteral("SELECT (%1) FROM %2 X")
                .arg(QString(f.cuerpo).replace(QStringLiteral("$1"), QStringLiteral("X.") + columna), tabla);
    // A name that is not in the catalogue gives an empty text, which the callers would run as it
    // is, so the names they pass must match the catalogue exactly.
    return {};
}

} // namespace

int MedirListaPersonas(const QString &carpeta)
{
    try {
        Conexion con(QStringLiteral("MedidasPersonas"));
        const int empresa = AbrirBaseDeMedidas(con, QStringLiteral("MedidasPersonas"), carpeta,
                                               QStringLiteral("personas.db"));
        UsuarioActual.idEmpresa = empresa;
        {
            Transaccion t(con);
            // The provinces cycle through keys 1 to 24: person 23 gets 24 and person 24 gets 1.
            // The lookup by province therefore meets changing keys from row to row instead of one
            // repeated value.
            con.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :n) "
                          "INSERT INTO Personas (Nombre, Direccion, telefonos, celular, Email, idPais, idProvincia, "
                          "idLocalidad, idEmpresa) SELECT 'Persona ' || i, 'Calle ' || (i % 977), '387-' || i, "
                          "'387-15-' || i, 'p' || i || '@correo.com', 1, 1 + i % 24, 73, :e FROM n",
                          {{"n", Personas}, {"e", empresa}});
            // Any person would do; the lowest key is taken to be both the owner of the property
            // and the tenant of the contracts.
            const int persona = con.Escalar("SELECT MIN(idPersona) FROM Personas WHERE idEmpresa = :e",
                                            {{"e", empresa}})
                                    .toInt();
            // MIN without GROUP BY returns exactly one row, so exactly one property is inserted
            // however many types the company has. RETURNING hands its key back for the contracts.
            const int inmueble =
                con.Escalar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, "
                            "idLocalidad, direccion, idEstado, idPropietario, idEmpresa) SELECT '2020-01-01', 'F1', "
                            "MIN(idTipo), 1, 1, 73, 'Calle 1', 3, :p, :e FROM TiposDeInmuebles WHERE idEmpresa = :e "
                            "RETURNING idInmueble",
                            {{"p", persona}, {"e", empresa}})
                    .toInt();
            // All the contracts hang from the same property, which is enough for a function that
            // is called with the contract's key. The start dates cycle over 400 days and the
            // durations run from 12 to 36 months: contract 24 lasts 36 and contract 25 lasts 12.
            con.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :n) "
                          "INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, fechaPrimerVto, "
                          "montoAlquiler, idMoneda, porcComisionInmo, diaVto, idEmpresa) "
                          "SELECT :i, :p, " + SqlFechaMasDias("2023-01-01", "i % 400") + ", 12 + i % 25, '2023-02-10', "
                          "10000000, 1, 50000, 10, :e FROM n",
                          {{"n", ContratosFechaFin}, {"i", inmueble}, {"p", persona}, {"e", empresa}});
            t.Confirmar();
        }
        EstadisticasAlDia(con);
        const Parametros pe{{"e", empresa}};
        // Built once here, so searching the catalogue and replacing text do not enter the timings.
        const QString provinciaEnLaConsulta = cuerpoEnLaConsulta("f_nombreProvincia", "Personas", "idProvincia");
        const QString finEnLaConsulta = cuerpoEnLaConsulta("f_getFechaFinContrato", "Alquileres", "idAlquiler");
        Comparacion ventana, provincia, fin;
        int filasJoins = 0, filasVentana = 0;
        for (int r = 0; r < Corridas; ++r) {
            // Reading to the last row matters, because a query that is only opened may not have
            // produced its rows yet. The cost is kept in a variable to be paired with the window's
            // in this round.
            const Costo joins = MedirEn(con, [&] { filasJoins = LeerTodasLasFilas(con.Ejecutar(ListaConJoins, pe)); });
            // Declared outside the timed block so that the window outlives it: its rows are
            // counted and it is destroyed afterwards, neither of which belongs to the cost of
            // opening.
            TFListadoPersonasABM *lista = nullptr;
            ventana.Agregar(joins, MedirEn(con, [&] {
                lista = new TFListadoPersonasABM;
                lista->SetConexion(&con);
                lista->resize(1200, 800);
                lista->show();
                // Handles the events that show left pending, so that their work is counted as part
                // of opening the window.
                QCoreApplication::processEvents();
            }));
            filasVentana = lista->QTabla->CantidadFilas();
            delete lista;
            // Both queries read the same table with no filter or sorting, so what separates their
            // times is calling the function instead of evaluating its expression in place.
            provincia.Agregar(MedirEn(con, [&] { LeerTodasLasFilas(con.Ejecutar(provinciaEnLaConsulta)); }),
                              MedirEn(con, [&] {
                                  LeerTodasLasFilas(
                                      con.Ejecutar("SELECT f_nombreProvincia(X.idProvincia) FROM Personas X"));
                              }));
            // The same pairing over the contracts, where the function receives the contract's key
            // and the pasted body gets X.idAlquiler.
            fin.Agregar(MedirEn(con, [&] { LeerTodasLasFilas(con.Ejecutar(finEnLaConsulta)); }), MedirEn(con, [&] {
                            LeerTodasLasFilas(
                                con.Ejecutar("SELECT f_getFechaFinContrato(X.idAlquiler) FROM Alquileres X"));
                        }));
        }
        // Both counts come from the last round. They must equal the persons loaded, since the
        // ratio means something only if both sides delivered the whole list.
        if (filasJoins != Personas || filasVentana != Personas) {
            std::fprintf(stderr, "Lista de personas: se esperaban %d filas; la consulta leyó %d y la lista %d.\n",
                         Personas, filasJoins, filasVentana);
            return 1;
        }
        std::printf("\nLista de %d personas en %s (mediana de %d corridas alternadas con la misma lista con "
                    "joins)\n",
                    Personas, NombreMotor(), Corridas);
        // The bare side of the window's comparison is the joined list itself, so its median serves
        // as figure (a).
        std::printf("  (a) la misma lista con joins      : %8.1f ms\n", ventana.Desnuda());
        ImprimirComparacion("(b) abrir la lista de personas    ", ventana, 1.5);
        std::printf("Funciones del catálogo contra su cuerpo escrito en la consulta\n");
        std::printf("  f_nombreProvincia, %d filas, cuerpo en la consulta : %8.1f ms\n", Personas,
                    provincia.Desnuda());
        ImprimirComparacion("f_nombreProvincia, la función                   ", provincia, 0);
        std::printf("  f_getFechaFinContrato, %d filas, cuerpo en la consulta: %8.1f ms\n", ContratosFechaFin,
                    fin.Desnuda());
        ImprimirComparacion("f_getFechaFinContrato, la función                  ", fin, 0);
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
