// The rental reservations list as a user opens it from Alquileres ›
// "Listado de reservas de alquileres": the cells show the deposit as an
// amount and the dates as day/month/year.
#include "apoyo/ClaveDeGrabacion.h"
#include "shell/DatosDePruebaProyecto.h"
#include "shell/MenuDePrueba.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "plataforma/Reloj.h"
#include "rentals/engine/ReservasAlquiler.h"
#include "rentals/windows/ReservasDeAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {

// Joins the project's database fixture with the menu helpers, so that a test can write data, log
// in and open a window by its menu entry.
class ListadoReservasMenuBD : public ConMenu<BaseProyectoBD>
{
};

TEST_F(ListadoReservasMenuBD, MuestraElDepositoComoImporteYLasFechasDiaMesAnio)
{
    // Fixes today on the reservation's own date, so the result doesn't depend on the day the test
    // is run.
    Reloj::Fijar(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    const int propietario = Persona("Dueño Reserva");
    const int inquilino = Persona("Futuro Inquilino");
    DatosInmueble di;
    di.codigo = "RL01";
    const int inmueble = Inmueble(propietario, di);
    OperacionAlquiler(inmueble, "90000");
    UsuarioActual.idGrupo = 1;
    UsuarioActual.permiteAlta = true;
    ReservasAlquiler::Reserva r;
    r.fecha = QDate(2026, 12, 16);
    r.fechaFirmaContrato = QDate(2027, 1, 5);
    r.idPersona = inquilino;
    r.idInmueble = inmueble;
    r.montoReserva = Importe::DesdeTexto("20000"); // stored as 20 000 × 10 000 = 200000000
    r.incluirEnCaja = false;
    // Saved through the engine before the login, so the row already exists when the list opens. An
    // id of 0 or less would mean that there is nothing to show.
    ASSERT_GT(ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), r, "x", UnaClave()), 0);

    Usuario("ana@sur.com.ar", "Ana");
    Iniciar("ana@sur.com.ar");
    auto *lista = ElegirVentana<TFReservasDeAlquiler>("ReservasdeAlquiler1");
    ASSERT_NE(lista, nullptr);
    DatasetModelo *m = lista->DBSG->Modelo();
    ASSERT_EQ(m->rowCount(), 1);
    // Reads the model's display text, the one a cell paints, and not the stored value. A missing
    // column fails the check and gives an empty text.
    const auto texto = [m](const char *campo) {
        const int col = m->ColumnaDeCampo(QString::fromLatin1(campo));
        EXPECT_GE(col, 0) << campo;
        return col < 0 ? QString() : m->data(m->index(0, col)).toString();
    };
    EXPECT_EQ(texto("montoReserva"), "20.000,00");
    EXPECT_EQ(texto("fecha"), "16/12/2026");
    // A day and a month of one digit show that both are padded with a zero.
    EXPECT_EQ(texto("fechaFirmaContrato"), "05/01/2027");
    EXPECT_EQ(texto("codigo"), "RL01");
}

} // namespace
