/*
 * Exercises two cooperating windows: the dialog that edits one note, and the list that holds a
 * property's notes. The dialog is first tested alone, filled from its mode letter and an optional
 * source row. In the list's tests a modal hook plays the user, feeding the dialog from a queue of
 * texts. The list keeps additions, changes and deletions in its own dataset and writes them
 * together when they are applied, so the tests compare that dataset with the rows stored in the
 * table.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "properties/windows/SeguimientoABM.h"
#include "properties/windows/SeguimientosDeInmueble.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>
#include <QStackedWidget>
#include <deque>

namespace {

// ------------------------------------------------------------ note dialog

class SeguimientoABMTest : public VentanasDePrueba
{
protected:
    // Flattens the lines of all recorded reports into one list, so an exact comparison also fails
    // when an extra line or a second report turns up.
    QStringList LineasReportes() const
    {
        QStringList r;
        for (const ReporteMensajes &rep : reportes)
            r << rep.lineas;
        return r;
    }
};

TEST_F(SeguimientoABMTest, TextoObligatorioYContador)
{
    // The clock has to be fixed before the dialog is initialised, because a new note takes its
    // date from it: 5 June 2024 is what Fecha() must return below.
    Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(9, 0)));
    TFSeguimientoABM d;
    d.Inicializar(QStringLiteral("A"), QStringLiteral("Persona:"), QStringLiteral("Juan Pérez"));
    EXPECT_EQ(d.Panel3->text(), QStringLiteral("Nuevo Seguimiento"));
    EXPECT_EQ(d.LEntidad->text(), QStringLiteral("Persona:"));
    EXPECT_EQ(d.LDescripcion->text(), QStringLiteral("Juan Pérez"));
    EXPECT_EQ(d.Fecha(), QDate(2024, 6, 5));
    EXPECT_EQ(d.IdEstado(), 1);
    EXPECT_EQ(d.LCaracteres->text(), QStringLiteral("Escribió 0 caracteres de 255 disponibles."));

    // Spaces and a line break count as no text at all, so accepting is refused with one report
    // line and the dialog does not end as Accepted.
    d.MDetalles->setPlainText(QStringLiteral("   \n  "));
    d.AAceptarExecute();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(LineasReportes(), QStringList{QStringLiteral("- Falta indicar el detalle del seguimiento.")});

    d.MDetalles->setPlainText(QStringLiteral("Hola"));
    EXPECT_EQ(d.LCaracteres->text(), QStringLiteral("Escribió 4 caracteres de 255 disponibles."));
    // Text set from code is cut as well: of 300 characters LargoMaximo, that is 250, stay, and the
    // counter shows what was kept rather than what was put in.
    d.MDetalles->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(d.MDetalles->toPlainText().size(), TFSeguimientoABM::LargoMaximo);
    EXPECT_EQ(d.LCaracteres->text(), QStringLiteral("Escribió 250 caracteres de 255 disponibles."));
    d.AAceptarExecute();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SeguimientoABMTest, ModificarYVerLeenLaFilaDelOrigen)
{
    Dataset origen;
    origen.DefinirCampos({"fecha", "detalle", "idEstado"});
    // The date arrives as ISO text and must come out of Fecha() as a QDate; the third value is a
    // Null state.
    origen.CargarFilas({{QStringLiteral("2024-03-02"), QStringLiteral("Reclamo por humedad"), QVariant()}});
    origen.Primero();

    TFSeguimientoABM m;
    m.Inicializar(QStringLiteral("M"), QStringLiteral("Inmueble:"), QStringLiteral("DE12"), &origen);
    EXPECT_EQ(m.Panel3->text(), QStringLiteral("Modificación del Seguimiento"));
    EXPECT_EQ(m.Fecha(), QDate(2024, 3, 2));
    EXPECT_EQ(m.Detalle(), QStringLiteral("Reclamo por humedad"));
    EXPECT_EQ(m.IdEstado(), 1); // a Null state reads as "Activo"
    EXPECT_TRUE(m.DTPFecha->isEnabled());

    TFSeguimientoABM d;
    // Mode "D" shows the same row without letting it change: the date and state are disabled, the
    // text is read-only, and even a direct call to accept does not end the dialog as Accepted.
    d.Inicializar(QStringLiteral("D"), QStringLiteral("Inmueble:"), QStringLiteral("DE12"), &origen);
    EXPECT_EQ(d.Panel3->text(), QStringLiteral("Detalle del Seguimiento"));
    EXPECT_FALSE(d.DTPFecha->isEnabled());
    EXPECT_TRUE(d.MDetalles->isReadOnly());
    EXPECT_FALSE(d.DBLEstados->isEnabled());
    EXPECT_TRUE(d.SoloLecturaVisible());
    d.AAceptarExecute();
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// ------------------------------------------------------ property's notes

class SeguimientosDeInmuebleBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    // The base fixture comes first, since the inserts below need its connection. A fatal failure
    // or a skip there does not leave this method by itself, hence the explicit return.
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(9, 0)));
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        idInmueble = Inmueble(Persona(QStringLiteral("Dueño")));
        // Stands in for the user each time the note dialog opens. It takes the next text from the
        // queue, sets the state and accepts; with the queue empty it cancels. Because it captures
        // the fixture, textos and estado are read when the dialog opens, so a test can change them
        // between two calls.
        Modal::Enganchar(QStringLiteral("TFSeguimientoABM"), [this](QDialog &d) {
            auto &s = dynamic_cast<TFSeguimientoABM &>(d);
            if (textos.empty())
                return int(QDialog::Rejected);
            s.MDetalles->setPlainText(textos.front());
            textos.pop_front();
            s.DBLEstados->SetKeyValue(estado);
            s.AAceptarExecute();
            // Returns the dialog's own result instead of assuming Accepted, so a text that the
            // dialog refuses also reaches the list as a refusal.
            return s.result();
        });
    }

    // Stores a note straight in the table, without the window. Call it before Ventana() so that
    // the row exists when the list is loaded. The argument estado goes to the column idEstado; the
    // column named estado gets 'A' in each row.
    void Nota(const QDate &fecha, const QString &detalle, int estado)
    {
        con().Modificar("INSERT INTO SeguimientosDeInmueble (idInmueble, fecha, detalle, idEstado, idEmpresa, estado)"
                        " VALUES (:i, :f, :d, :s, :e, 'A')",
                        {{"i", idInmueble}, {"f", fecha}, {"d", detalle}, {"s", estado}, {"e", idEmpresa}});
    }

    std::unique_ptr<TFSeguimientosDeInmueble> Ventana()
    {
        auto v = std::make_unique<TFSeguimientosDeInmueble>();
        // The connection has to be set before Inicializar, which loads the property's notes.
        v->SetConexion(&con());
        v->Inicializar(idInmueble, QStringLiteral("DE12 - Calle 7 1234"));
        return v;
    }

    // Keeps the dataset's row order, so comparing the result also checks how the window sorts its
    // notes.
    static QStringList Detalles(const Dataset &q)
    {
        QStringList r;
        for (int f = 0; f < q.CantidadFilas(); ++f)
            r << q.Valor(f, "detalle").toString();
        return r;
    }

    // Reads the table and not the window's dataset, which is how the tests tell pending changes
    // from applied ones. Rows come out as detail/state, such as "Vieja/1", sorted by detail so
    // that the order of insertion does not matter.
    QStringList Guardados()
    {
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT detalle, idEstado FROM SeguimientosDeInmueble ORDER BY detalle");
        while (q.next())
            r << q.value(0).toString() + "/" + q.value(1).toString();
        return r;
    }

    int idInmueble = 0;
    // Texts for the coming openings of the note dialog, used from the front, one for each opening.
    std::deque<QString> textos;
    int estado = 1;
};

TEST_F(SeguimientosDeInmuebleBD, ListaNuevasPrimeroYFiltraActivas)
{
    // Stored as January, March, February on purpose: the expected March, February, January matches
    // neither the order of insertion nor its reverse, so it has to come from sorting by date.
    Nota(QDate(2024, 1, 10), QStringLiteral("Enero activo"), 1);
    Nota(QDate(2024, 3, 10), QStringLiteral("Marzo archivado"), 3);
    Nota(QDate(2024, 2, 10), QStringLiteral("Febrero activo"), 1);
    auto v = Ventana();
    EXPECT_EQ(v->LInmueble->text(), QStringLiteral("DE12 - Calle 7 1234"));
    EXPECT_EQ(Detalles(v->qSeguimientos), (QStringList{"Marzo archivado", "Febrero activo", "Enero activo"}));
    EXPECT_EQ(v->qSeguimientos.Valor(0, "EstadoSeg").toString(), QStringLiteral("Archivado"));
    v->CBSoloActivos->setChecked(true);
    EXPECT_EQ(Detalles(v->qSeguimientos), (QStringList{"Febrero activo", "Enero activo"}));
}

TEST_F(SeguimientosDeInmuebleBD, SinNotasMuestraElAviso)
{
    auto v = Ventana();
    EXPECT_EQ(v->PContenedor->currentWidget(), v->PSinSeguimientos);
    EXPECT_FALSE(v->AModificar->isVisible());
    EXPECT_FALSE(v->AEliminar->isVisible());
    textos = {QStringLiteral("Primera")};
    v->AAgregarExecute();
    EXPECT_NE(v->PContenedor->currentWidget(), v->PSinSeguimientos);
    EXPECT_TRUE(v->AModificar->isVisible());
}

TEST_F(SeguimientosDeInmuebleBD, CambiosSeAplicanJuntosOSeDescartanConConfirmacion)
{
    Nota(QDate(2024, 1, 10), QStringLiteral("Vieja"), 1);
    Nota(QDate(2024, 1, 11), QStringLiteral("A borrar"), 1);
    auto v = Ventana();
    textos = {QStringLiteral("Nueva uno"), QStringLiteral("Nueva dos")};
    v->AAgregarExecute();
    v->AAgregarExecute();
    EXPECT_TRUE(v->HayCambiosPendientes());
    // Both additions are still pending, so the table holds just the two notes stored at the start.
    EXPECT_EQ(Guardados(), (QStringList{"A borrar/1", "Vieja/1"}));

    // Closing asks; No keeps the window with both notes.
    respuesta = ServicioMensajes::No;
    // The recorder is installed anew after respuesta changes, so that the next question gets the
    // new answer; it goes on writing to the same mensajes and reportes.
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    // The window must be shown first, or the later check that it is still visible after the
    // refused close could not pass.
    v->show();
    v->ACerrrarExecute();
    EXPECT_EQ(mensajes.back().texto, QStringLiteral("¡ATENCIÓN! ¿ Desea salir sin aplicar los cambios realizados ?"));
    EXPECT_TRUE(v->isVisible());
    // Two stored notes plus two pending ones make 4.
    EXPECT_EQ(v->qSeguimientos.CantidadFilas(), 4);
    // Changing the filter would drop them: refused, the box goes back.
    v->CBSoloActivos->setChecked(true);
    EXPECT_FALSE(v->CBSoloActivos->isChecked());
    EXPECT_EQ(v->qSeguimientos.CantidadFilas(), 4);

    ASSERT_TRUE(v->qSeguimientos.Localizar("detalle", QStringLiteral("Vieja")));
    textos = {QStringLiteral("Vieja corregida")};
    estado = 2;
    v->AModificarExecute();
    // Modifying and deleting act on the dataset's current row, so each is preceded by a Localizar,
    // and ASSERT stops the test before a wrong row is touched.
    ASSERT_TRUE(v->qSeguimientos.Localizar("detalle", QStringLiteral("A borrar")));
    respuesta = ServicioMensajes::Si;
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    v->AEliminarExecute();
    v->AAplicarCambiosExecute();
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_FALSE(v->HayCambiosPendientes());
    // Two stored, two added, one deleted leaves three; the modified note carries state 2 because
    // estado was changed just before it was edited.
    EXPECT_EQ(Guardados(), (QStringList{"Nueva dos/1", "Nueva uno/1", "Vieja corregida/2"}));
    // Counting by agency and property shows that the notes added through the window were stored
    // with both keys.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM SeguimientosDeInmueble WHERE idEmpresa = :e AND idInmueble = :i",
                            {{"e", idEmpresa}, {"i", idInmueble}})
                  .toInt(),
              3);
}

TEST_F(SeguimientosDeInmuebleBD, DerechosDelModuloInmuebles)
{
    Nota(QDate(2024, 1, 10), QStringLiteral("Vieja"), 1);
    UsuarioActual.permiteBaja = false;
    auto v = Ventana();
    EXPECT_TRUE(v->AAgregar->isEnabled());
    EXPECT_TRUE(v->AModificar->isEnabled());
    EXPECT_FALSE(v->AEliminar->isEnabled());
    // Calls the handler directly, passing by the disabled action, to check that the handler
    // refuses by itself.
    v->AEliminarExecute();
    EXPECT_EQ(v->qSeguimientos.CantidadFilas(), 1);

    // A delete cached before the right was taken away is refused when applied.
    UsuarioActual.permiteBaja = true;
    auto w = Ventana();
    w->AEliminarExecute();
    UsuarioActual.permiteBaja = false;
    w->AAplicarCambiosExecute();
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(mensajes.back().texto.startsWith(QStringLiteral("No se pudo realizar la operación.")));
    EXPECT_EQ(Guardados(), QStringList{"Vieja/1"});
}
}
