// Measures posting a tenant payment of ten lines on the embedded engine in an
// agency of 500 contracts and in one of 8 000: the cost must not grow with
// the agency. Each posting runs right after the bare insert of its rows, and
// both figures are printed side by side with their ratio.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <cstdio>
#include <memory>
#include <vector>

int MedirAsientoPorTamanio(const QString &carpeta)
{
    try {
        // Both agencies are filled first; then their runs alternate, so that
        // a busy moment of the machine falls on both alike.
        const int tamanios[] = {500, 8000};
        std::vector<std::unique_ptr<Conexion>> conexiones;
        std::vector<std::unique_ptr<CorridasDeAsiento>> corridas;
        for (int tamanio : tamanios) {
            const QString nombre = QStringLiteral("MedidasAsiento%1").arg(tamanio);
            conexiones.push_back(std::make_unique<Conexion>(nombre));
            Conexion &con = *conexiones.back();
            const int empresa = AbrirBaseDeMedidas(con, nombre, carpeta, nombre + QStringLiteral(".db"));
            UsuarioActual.idEmpresa = empresa;
            LlenarCobranzas(con, empresa, tamanio);
            EstadisticasAlDia(con);
            const int idAlquiler = ContratoDeDiezLineas(con, empresa);
            corridas.push_back(std::make_unique<CorridasDeAsiento>(con, empresa, idAlquiler));
        }
        for (int r = 0; r < 20; ++r)
            for (auto &c : corridas)
                c->Correr();
        FigurasAsiento f[2];
        for (int i = 0; i < 2; ++i) {
            f[i] = corridas[size_t(i)]->Figuras();
            if (f[i].asentados != 20) {
                std::fprintf(stderr, "Se esperaban 20 pagos asentados: hubo %d.\n", f[i].asentados);
                return 1;
            }
        }
        std::printf("\nAsentar un pago de 10 líneas (mediana de 20 corridas alternadas con la inserción sola)\n");
        for (int i = 0; i < 2; ++i) {
            std::printf(" %d contratos\n", tamanios[i]);
            std::printf("  insertar encabezado y 10 líneas    : %8.2f ms\n", f[i].asiento.Desnuda());
            ImprimirComparacion("asentar el pago                    ", f[i].asiento, 3);
        }
        std::printf("  8000 / 500 contratos               : %.2f\n", f[1].asiento.Programa() / f[0].asiento.Programa());
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
