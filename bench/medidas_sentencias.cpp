// The statements each everyday operation sends to the database, counted by
// the connection itself, in an agency of 500 contracts and in one of 2 000
// (consortia of 125 and of 500 units): on a server every statement is a round
// trip, so an operation whose count follows the agency's size (one statement
// per contract, unit or row) is slow there however fast the embedded engine
// runs it. Each operation is printed with its count at both sizes, its time
// at the larger one and whether the count stays the same, grows only by
// whole parts of a hundred rows, or grows.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/DeudaAlquiler.h"
#include "collections/windows/PagosAlquiler.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/windows/InformesConsorcios.h"
#include "owners/engine/DeudaPropietario.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/DeudaPorAlquiler.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/DatosDashboard.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Chica = 500;
constexpr int Grande = 2000;
constexpr int Consorcios = 4;
// Rows per statement of the writes done in parts.
constexpr int FilasPorLote = 100;

// One agency of `contratos` contracts: the collections' data (24 paid
// months each, none paid to the owner), one contract in ten of a second
// owner with the agency's commission on it, and `Consorcios` consortia
// sharing `contratos` units, with expenses to settle in January 2025.
struct Agencia {
    int contratos = 0;
    int empresa = 0;
    int contratoDiezLineas = 0;
    int contratoConsola = 0;
    int propietario = 0;
    QList<int> rentasDelPropietario; // his rents of the 24th month
    int consorcio = 0;
    int unidadesDelConsorcio = 0;
};

void llenar(Conexion &c, Agencia &a)
{
    LlenarCobranzas(c, a.empresa, a.contratos);
    a.contratoDiezLineas = ContratoDeDiezLineas(c, a.empresa);
    const Parametros pe{{"e", a.empresa}};
    {
        Transaccion t(c);
        a.propietario = c.Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, idEmpresa) "
                                  "VALUES ('Dueño de la décima parte', 1, 'RI', :e) RETURNING idPersona",
                                  pe)
                            .toInt();
        c.Modificar("UPDATE Inmuebles SET idPropietario = :p WHERE idEmpresa = :e AND idInmueble % 10 = 0",
                    {{"p", a.propietario}, {"e", a.empresa}});
        c.Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, porcComisionInmo, "
                    "porcComisionFacturable, topeFacturable, idEmpresa) "
                    "SELECT idInmueble, 1, 10000000, 1, 50000, 25000, 0, :e FROM Inmuebles WHERE idEmpresa = :e",
                    pe);
        t.Confirmar();
    }
    QSqlQuery q = c.Ejecutar("SELECT P.idPago FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON "
                             "(A.idAlquiler = P.idAlquiler) INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                             "WHERE I.idPropietario = :p AND P.nroPago = 24 ORDER BY P.idPago",
                             {{"p", a.propietario}});
    while (q.next())
        a.rentasDelPropietario << q.value(0).toInt();
    a.contratoConsola = c.Escalar("SELECT MIN(idAlquiler) FROM Alquileres WHERE idEmpresa = :e", pe).toInt();

    a.unidadesDelConsorcio = a.contratos / Consorcios;
    LlenarConsorcios(c, a.empresa, Consorcios, a.unidadesDelConsorcio);
    a.consorcio = c.Escalar("SELECT MIN(idConsorcio) FROM CO_Consorcios WHERE idEmpresa = :e", pe).toInt();
    Transaccion t(c);
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) "
                "INSERT INTO CO_Egresos (idConsorcio, fecha, hora, concepto, montoComunes, montoExtra, montoFondo, "
                "montoOtros, idEmpresa) SELECT :c, " +
                    SqlFechaMasDias("2025-01-01", "i") +
                    ", '10:00', 'Gasto ' || i, (1000 + i) * 10000, 0, 0, 0, :e FROM n",
                {{"c", a.consorcio}, {"e", a.empresa}});
    // One unit in five has a credit in its current account.
    c.Modificar("INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, idConsorcio, idUnidadFuncional, fecha, "
                "hora, concepto, monto, idMoneda, idEmpresa) SELECT 'E', idPropietario, -1, idConsorcio, "
                "idUnidadFuncional, '2024-12-20', '10:00', 'Saldo a favor', 20000000, 1, :e "
                "FROM CO_UnidadFuncional WHERE idConsorcio = :c AND numero % 5 = 0",
                {{"c", a.consorcio}, {"e", a.empresa}});
    t.Confirmar();
}

// An operation and what it cost at each size.
struct Operacion {
    const char *nombre;
    // The rows its size follows at each size (contracts, units...), to tell
    // a growth by parts from one by rows.
    int filasChica = 0, filasGrande = 0;
    std::function<void(Conexion &, Agencia &)> hacer;
    // What to count when it is not all of `hacer` (the posting, not the bare
    // insert run beside it).
    std::function<Costo(Conexion &, Agencia &)> medir;
    Costo chica, grande;
};

ContextoDeTrabajo contexto(int empresa)
{
    UsuarioActual.idEmpresa = empresa;
    UsuarioActual.idUsuario = 1;
    UsuarioActual.idGrupo = 1;
    UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
    ParametrosEmpresa.verSaldoCtaCteConsorcios = true;
    return ContextoDeTrabajo::Actual();
}

std::vector<Operacion> operaciones()
{
    const QDate hoy(2024, 6, 15);
    std::vector<Operacion> o;
    o.push_back({"abrir la lista de contratos", Chica, Grande, [](Conexion &c, Agencia &) {
                     TFAlquileres lista;
                     lista.SetConexion(&c);
                     lista.ensurePolished();
                     lista.AProcesarExecute();
                 }});
    o.push_back({"consola de pagos de un contrato", Chica, Grande, [](Conexion &c, Agencia &a) {
                     TFPagosAlquiler consola;
                     consola.SetConexion(&c);
                     consola.Inicializar(a.contratoConsola);
                 }});
    o.push_back({"componer un mes de 10 líneas", Chica, Grande, [](Conexion &c, Agencia &a) {
                     TAlquiler alquiler(&c, a.empresa);
                     alquiler.Cargar(a.contratoDiezLineas);
                     TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
                     dm.SetAlquiler(&alquiler);
                     dm.ProponerPagoNuevo(QDate(2024, 4, 20));
                 }});
    o.push_back({"asentar un pago de 10 líneas", Chica, Grande, {}, [](Conexion &c, Agencia &a) {
                     CorridasDeAsiento corrida(c, a.empresa, a.contratoDiezLineas);
                     corrida.Correr();
                     const Comparacion asiento = corrida.Figuras().asiento;
                     return Costo{asiento.Programa(), asiento.SentenciasPrograma()};
                 }});
    o.push_back({"deuda de todos los contratos (fin de mes)", Chica, Grande, [hoy](Conexion &c, Agencia &) {
                     DeudaDeAlquileres(c, ContextoDeTrabajo::Actual(), hoy);
                 }});
    o.push_back({"ventana de deuda por alquiler", Chica, Grande, [](Conexion &c, Agencia &) {
                     TFiltroAlquileres filtro;
                     filtro.activo = true;
                     AnalisisDeudaPorAlquiler analisis(&c);
                     analisis.Preparar(filtro, true, true);
                     analisis.CalcularTodo();
                 }});
    o.push_back({"deuda con los propietarios (fin de mes)", Chica, Grande, [](Conexion &c, Agencia &) {
                     CalcularDeudasAPropietarios(c, ContextoDeTrabajo::Actual());
                 }});
    o.push_back({"liquidar a un propietario (1 de cada 10 contratos)", Chica / 10, Grande / 10,
                 [](Conexion &c, Agencia &a) {
                     TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &c);
                     l.Rentas().AgregarPagosElegidos(a.rentasDelPropietario);
                     TLiquidacionPropietario::DatosGeneracion d;
                     d.idPropietario = a.propietario;
                     d.idCondIVA = "RI";
                     d.periodo = {12, 2023, 0, 0};
                     d.fecha = Reloj::Hoy();
                     l.Generar(d);
                     GrabacionUnica clave;
                     clave.Preparar(QString());
                     l.Asentar({}, clave);
                 }});
    o.push_back({"liquidar un consorcio", Chica / Consorcios, Grande / Consorcios, [](Conexion &c, Agencia &a) {
                     LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
                     l.Preparar(c, a.consorcio, 1, 2025, QDate(2025, 1, 31), QDate(2025, 1, 1), QDate(2025, 1, 31),
                                QDate(2025, 2, 10), QDate(), true);
                     l.GenerarLineas(c, QDate(2025, 1, 31));
                     l.Asentar(c, QDate(2025, 1, 31));
                 }});
    o.push_back({"deudas de consorcios (informe)", Chica, Grande, [](Conexion &c, Agencia &) {
                     TFDeudasDeConsorcios ventana;
                     ventana.SetConexion(&c);
                     ventana.Analizar();
                     while (ventana.EnCurso())
                         QCoreApplication::processEvents();
                 }});
    o.push_back({"pantalla de inicio", Chica, Grande, [hoy](Conexion &c, Agencia &) {
                     f_getDatosDashboard(c, ContextoDeTrabajo::Actual(), hoy);
                 }});
    return o;
}

int lotes(int filas)
{
    return (filas + FilasPorLote - 1) / FilasPorLote;
}

// "igual", "por partes" (a few statements more per hundred rows more) or
// "CRECE".
const char *veredicto(const Operacion &op)
{
    const qint64 diferencia = op.grande.sentencias - op.chica.sentencias;
    if (diferencia <= 0)
        return "igual";
    const int masLotes = lotes(op.filasGrande) - lotes(op.filasChica);
    if (masLotes > 0 && diferencia % masLotes == 0 && diferencia / masLotes <= 10)
        return "por partes de 100 filas";
    return "CRECE CON LA INMOBILIARIA";
}

} // namespace

int MedirSentencias(const QString &carpeta)
{
    try {
        std::vector<Operacion> ops = operaciones();
        for (const int tamanio : {Chica, Grande}) {
            Conexion con(QStringLiteral("MedidasSentencias%1").arg(tamanio));
            Agencia a;
            a.contratos = tamanio;
            a.empresa = AbrirBaseDeMedidas(con, QStringLiteral("MedidasSentencias%1").arg(tamanio), carpeta,
                                           QStringLiteral("sentencias%1.db").arg(tamanio));
            Reloj::Fijar(QDateTime(QDate(2025, 1, 31), QTime(10, 0)));
            contexto(a.empresa);
            llenar(con, a);
            EstadisticasAlDia(con);
            FijarConexionPrincipal([&con]() -> Conexion * { return &con; });
            for (Operacion &op : ops) {
                const auto medir = [&] {
                    return op.medir ? op.medir(con, a) : MedirEn(con, [&] { op.hacer(con, a); });
                };
                // A first run warms the caches and the second one is counted,
                // except for a settlement, which runs once.
                const bool repetible = std::string(op.nombre).rfind("liquidar", 0) != 0;
                if (repetible)
                    medir();
                (tamanio == Chica ? op.chica : op.grande) = medir();
            }
            FijarConexionPrincipal({});
            Reloj::Fijar({});
        }
        std::printf("\nSentencias por operación en %s (inmobiliarias de %d y de %d contratos; consorcios de %d y de %d "
                    "unidades)\n",
                    NombreMotor(), Chica, Grande, Chica / Consorcios, Grande / Consorcios);
        std::printf("  %-52s %8s %8s %10s  %s\n", "operación", "chica", "grande", "ms grande", "");
        int crecen = 0;
        for (const Operacion &op : ops) {
            const char *v = veredicto(op);
            crecen += v[0] == 'C' ? 1 : 0;
            std::printf("  %-52s %8lld %8lld %10.1f  %s\n", op.nombre, static_cast<long long>(op.chica.sentencias),
                        static_cast<long long>(op.grande.sentencias), op.grande.ms, v);
        }
        if (crecen > 0)
            std::printf("  %d operaciones envían más sentencias en la inmobiliaria grande.\n", crecen);
        return 0;
    } catch (const ErrorVardelia &e) {
        FijarConexionPrincipal({});
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
