// Measures the debt to owners on the embedded engine: 500 running contracts
// with 24 collected payments each that no owner payment has taken, so every
// month is owed and valued as its one-month settlement. Prints medians in
// milliseconds beside the bare query of the contracts and their payments.

#include "medidas_comun.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "owners/windows/DetalleDeudaPropietario.h"
#include "owners/engine/DeudaPropietario.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Migraciones.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "owners/interface/RegistroPropietarios.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Contratos = 500;
constexpr int MesesPorContrato = 24;

void llenarPropietarios(Conexion &c, int empresa)
{
    const Parametros p{{"e", empresa}, {"n", Contratos}, {"k", MesesPorContrato}};
    Transaccion t(c);
    const int tipo = c.Escalar("SELECT idTipo FROM TiposDeInmuebles WHERE Sigla = 'DE' AND idEmpresa = :e", p).toInt();
    const int persona = c.Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, idEmpresa) "
                                  "VALUES ('Dueño de medida', 1, 'RI', :e) RETURNING idPersona",
                                  p)
                            .toInt();
    Parametros q = p;
    q.Set("t", tipo);
    q.Set("p", persona);
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :n) "
                "INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, idLocalidad, "
                "direccion, idEstado, idPropietario, idEmpresa) "
                "SELECT '2020-01-01', 'P' || i, :t, 1, 1, 73, 'Calle ' || i, 3, :p, :e FROM n",
                q);
    c.Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, porcComisionInmo, "
                "porcComisionFacturable, topeFacturable, idEmpresa) "
                "SELECT idInmueble, 1, 10000000, 1, 50000, 25000, 0, :e FROM Inmuebles WHERE idEmpresa = :e",
                p);
    c.Modificar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, fechaPrimerVto, "
                "porcMoraDiario, tipoMora, montoAlquiler, idMoneda, porcComisionInmo, diaVto, activo, idEmpresa) "
                "SELECT idInmueble, :p, '2023-01-01', 24, '2023-01-10', 1000, 0, 10000000, 1, 50000, 10, 1, :e "
                "FROM Inmuebles WHERE idEmpresa = :e",
                q);
    c.Modificar("WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < :k) "
                "INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroMesPagado, AnioPagado, "
                "montoMora, total, pagado, montoAlquiler, montoAlquilerConDesctos, porcComisionInmo, "
                "porcComisionFacturable, ajusteComision, topeFacturable, idMoneda, saldoUsadoCtaCte, aCuenta, "
                "idEmpresa) "
                "SELECT A.idAlquiler, date('2023-01-05', '+' || (k.j - 1) || ' months'), "
                "date('2023-02-10', '+' || (k.j - 1) || ' months'), k.j, ((k.j - 1) % 12) + 1, 2023 + (k.j - 1) / 12, "
                "0, 10000000, 1, 10000000, 10000000, 50000, 25000, 0, 0, 1, 0, 10000000, :e "
                "FROM Alquileres A, k WHERE A.idEmpresa = :e",
                p);
    t.Confirmar();
}

} // namespace

// Called from the main of the measurements with the folder for its database.
int MedirDeudaPropietarios(const QString &carpeta)
{
    try {
        Conexion con("MedidasPropietarios");
        const int empresa = AbrirBaseDeMedidas(con, "MedidasPropietarios", carpeta, "propietarios.db");
        UsuarioActual.idEmpresa = empresa;
        llenarPropietarios(con, empresa);
        Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));

        const Parametros pe{{"e", empresa}};
        QList<int> ids;
        int propietario = 0;
        {
            QSqlQuery q = con.Ejecutar("SELECT A.idAlquiler, I.idPropietario FROM Alquileres A INNER JOIN Inmuebles I "
                                       "ON (I.idInmueble = A.idInmueble) WHERE A.idEmpresa = :e ORDER BY A.idAlquiler",
                                       pe);
            while (q.next()) {
                ids << q.value(0).toInt();
                propietario = q.value(1).toInt();
            }
        }
        std::vector<double> bare, motor, ventana;
        Importe totalMotor, totalVentana;
        int meses = 0;
        for (int r = 0; r < 3; ++r) {
            bare.push_back(MedirMs([&] {
                for (const char *sql : {"SELECT * FROM Alquileres WHERE idEmpresa = :e",
                                        "SELECT P.* FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON "
                                        "(A.idAlquiler = P.idAlquiler) WHERE A.idEmpresa = :e"}) {
                    QSqlQuery q = con.Ejecutar(QString::fromLatin1(sql), pe);
                    const int columnas = q.record().count();
                    QVariant v;
                    while (q.next())
                        for (int i = 0; i < columnas; ++i)
                            v = q.value(i);
                }
            }));
            motor.push_back(MedirMs([&] {
                totalMotor = Importe();
                meses = 0;
                for (int id : ids) {
                    TAlquiler a(&con);
                    a.Cargar(id);
                    TDeudaPropietario d(&con);
                    d.Calcular(a);
                    totalMotor += d.Total();
                    for (const MesDeudaPropietario &m : d.Meses())
                        meses += m.mostrar ? 1 : 0;
                }
            }));
            // The way the contract list reads it: the window, never shown.
            ventana.push_back(MedirMs([&] {
                totalVentana = Importe();
                for (int id : ids) {
                    TFDetalleDuedaPropietario v;
                    v.SetConexion(&con);
                    v.Inicializar(propietario, "Dueño de medida");
                    v.SetIdAlquiler(id);
                    totalVentana += v.GetDeudaTotal();
                }
            }));
        }
        std::sort(bare.begin(), bare.end());
        std::sort(motor.begin(), motor.end());
        std::sort(ventana.begin(), ventana.end());
        if (meses != Contratos * MesesPorContrato || totalMotor != totalVentana || !(totalMotor > Importe())) {
            std::fprintf(stderr, "Deuda a propietarios: %d meses adeudados, se esperaban %d.\n", meses,
                         Contratos * MesesPorContrato);
            return 1;
        }
        std::printf("Deuda a propietarios de %d contratos con %d meses cobrados (mediana de 3 corridas)\n", Contratos,
                    MesesPorContrato);
        std::printf("  consulta sola de contratos y pagos : %8.1f ms\n", bare[1]);
        std::printf("  deuda de cada contrato (cálculo)   : %8.1f ms  (presupuesto: menos de 3000 ms)\n", motor[1]);
        std::printf("  deuda de cada contrato (ventana)   : %8.1f ms  (presupuesto: menos de 3000 ms)\n", ventana[1]);
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
