// Measures posting a tenant payment of ten lines on the embedded engine in an
// agency of 500 contracts and in one of 8 000: the cost must not grow with
// the agency. Each posting runs right after the bare insert of its rows, and
// both figures are printed side by side with their ratio.

#include "medidas_comun.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <cstdio>

int MedirAsientoPorTamanio(const QString &carpeta)
{
    try {
        const int tamanios[] = {500, 8000};
        FigurasAsiento f[2];
        for (int i = 0; i < 2; ++i) {
            const QString nombre = QStringLiteral("MedidasAsiento%1").arg(tamanios[i]);
            Conexion con(nombre);
            const int empresa = AbrirBaseDeMedidas(con, nombre, carpeta, nombre + QStringLiteral(".db"));
            UsuarioActual.idEmpresa = empresa;
            LlenarCobranzas(con, empresa, tamanios[i]);
            const int idAlquiler = ContratoDeDiezLineas(con, empresa);
            f[i] = MedirAsientos(con, empresa, idAlquiler, 20);
            if (f[i].asentados != 20) {
                std::fprintf(stderr, "Se esperaban 20 pagos asentados: hubo %d.\n", f[i].asentados);
                return 1;
            }
        }
        std::printf("\nAsentar un pago de 10 líneas (mediana de 20 corridas)\n");
        std::printf("                                          500 contratos          8000 contratos\n");
        std::printf("  insertar encabezado y 10 líneas    : %8.2f ms            %8.2f ms\n", f[0].bare, f[1].bare);
        std::printf("  asentar el pago                    : %8.2f ms (%5.2f x)   %8.2f ms (%5.2f x)  "
                    "(8000 / 500: %.2f)\n",
                    f[0].asiento, f[0].asiento / f[0].bare, f[1].asiento, f[1].asiento / f[1].bare,
                    f[1].asiento / f[0].asiento);
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
