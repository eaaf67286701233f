// The rentals' lists after an editor whose save's answer was lost is closed
// without saving again: what that save stored is in the list.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "rentals/windows/AlquilerABM.h"
#include "rentals/windows/Alquileres.h"

namespace {

using ListaTrasGrabacionInciertaBD = EditoresDelPuesto;

} // namespace

// "Nuevo contrato": the contract saved with its answer lost (stored), then
// "Cerrar": the list reads again and shows it; no payments console opens.
TEST_F(ListaTrasGrabacionInciertaBD, ElContratoSinRespuestaApareceAlCerrarSuEditor)
{
    Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
    DatosInmueble d;
    d.codigo = QStringLiteral("LT1");
    const int inmueble = Inmueble(propietario, d);
    OperacionAlquiler(inmueble, "90000");
    const int inquilino = Persona(QStringLiteral("Inquilina LT"));
    TFAlquileres lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    lista.AProcesarExecute();
    bool consola = false;
    Modal::Enganchar(QStringLiteral("TFPagosAlquiler"), [&](QDialog &) {
        consola = true;
        return int(QDialog::Rejected);
    });
    bool abierto = false;
    Modal::Enganchar(QStringLiteral("TFAlquilerABM"), [&](QDialog &v) {
        abierto = true;
        auto &e = dynamic_cast<TFAlquilerABM &>(v);
        e.SetCodigoInmueble(QStringLiteral("LT1"));
        e.SetInquilino(inquilino);
        e.Datos().qAlquiler.SetValor("duracionContrato", 24);
        CortarAlConfirmar(true);
        e.AAceptarExecute();
        EXPECT_TRUE(e.IntentoSinConfirmar());
        return int(QDialog::Rejected);
    });
    ComoElUsuario([&] { lista.ANuevoContratoExecute(); });
    ASSERT_TRUE(abierto);
    const QVariant id = observador.Escalar("SELECT idAlquiler FROM Alquileres WHERE idInmueble = :i", {{"i", inmueble}});
    ASSERT_FALSE(id.isNull()) << "the save was stored";
    EXPECT_TRUE(lista.qInforme->Localizar("idAlquiler", id)) << "the list shows what is stored";
    EXPECT_FALSE(consola);
}
