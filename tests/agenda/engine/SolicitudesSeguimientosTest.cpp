/*
 * Tests the reminders of follow-ups on three levels: the date rule SeguimientoVence alone, the
 * query that loads a user's due reminders for a day, and the call that switches one off. The rule
 * needs no database and gets a fixed day; the others use the fixture's tables and the day from
 * Reloj. Alarmas() runs the query and returns the ids in its order, so the tests can ask about any
 * day without moving the clock.
 */
#include "agenda/ApoyoSolicitudes.h"

#include "agenda/engine/SolicitudesSeguimientos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <gtest/gtest.h>

namespace {

TEST(ReglaRecordatorio, MultiplosDeDiasDesdeLaFecha)
{
    const QDate hoy(2024, 3, 2);
    struct Caso {
        const char *nombre;
        QDate fecha;
        int dias;
        bool vence;
    };
    // A follow-up is due when the days since its date are zero or a positive multiple of dias, and
    // dias is above zero. From 31/1 to 2/3 there are 31 days, so a reminder every 30 is not due.
    // Seven days ahead gives -7, which divides evenly by 7 and still must not count.
    const Caso casos[] = {
        {"el mismo día", hoy, 7, true},
        {"cada 7: a los 7", hoy.addDays(-7), 7, true},
        {"cada 7: a los 14", hoy.addDays(-14), 7, true},
        {"cada 7: a los 8", hoy.addDays(-8), 7, false},
        {"hace 10 cada 5", hoy.addDays(-10), 5, true},
        {"hace 7 cada 5", hoy.addDays(-7), 5, false},
        // 2024 is a leap year: 28/2 to 2/3 is 3 days, 27/1 to 2/3 is 35.
        {"cruzando fin de mes (3 días)", QDate(2024, 2, 28), 3, true},
        {"cruzando fin de mes, no múltiplo", QDate(2024, 2, 28), 2, false},
        {"cruzando dos fines de mes", QDate(2024, 1, 27), 7, true},
        {"a fin de mes sin ser múltiplo", QDate(2024, 1, 31), 30, false},
        {"fechada mañana", hoy.addDays(1), 1, false},
        {"fechada dentro de n días", hoy.addDays(7), 7, false},
        {"fechada dentro de 2n días", hoy.addDays(14), 7, false},
        {"sin recordatorio", hoy, 0, false},
        {"recordatorio negativo", hoy.addDays(-4), -2, false},
        {"sin fecha", QDate(), 7, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SeguimientoVence(c.fecha, c.dias, hoy), c.vence) << c.nombre;
}

class AlarmasSeguimientosBD : public BaseSolicitudesBD
{
protected:
    QList<int> Alarmas(const QDate &dia)
    {
        Dataset q;
        CargarAlarmasSeguimientos(q, con(), Ctx(), dia);
        QList<int> ids;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            ids << q.Valor(i, QStringLiteral("idSeguimiento")).toInt();
        return ids;
    }
};

TEST_F(AlarmasSeguimientosBD, DelUsuarioDeSolicitudesActivasDeLaAgencia)
{
    const QDate hoy = Reloj::Hoy();
    const int activa = Solicitud();
    DatosSolicitud d;
    d.activa = false;
    const int inactiva = Solicitud(d);
    const int otroUsuario = Usuario(QStringLiteral("Beto"));

    // Two reminders that are due today; each of the rows after them misses one condition of the
    // query.
    const int hoyCada7 = Seguimiento(activa, hoy, idUsuario, 7);
    const int haceCatorce = Seguimiento(activa, hoy.addDays(-14), idUsuario, 7);
    Seguimiento(activa, hoy.addDays(-8), idUsuario, 7);          // not today
    Seguimiento(activa, hoy.addDays(7), idUsuario, 7);           // in the future
    Seguimiento(activa, hoy, idUsuario, 0);                      // no reminder
    Seguimiento(activa, hoy, otroUsuario, 1);                    // someone else's
    Seguimiento(inactiva, hoy, idUsuario, 1);                    // of an inactive request
    const int otra = OtraEmpresa();
    DatosSolicitud ajena;
    ajena.empresa = otra;
    Seguimiento(Solicitud(ajena), hoy, idUsuario, 1);            // of another agency

    // The older follow-up comes first, although it was inserted second.
    EXPECT_EQ(Alarmas(hoy), (QList<int>{haceCatorce, hoyCada7}));
    // A week later both are due again; in between neither.
    EXPECT_EQ(Alarmas(hoy.addDays(7)).size(), 3); // with the one dated then
    // Three days on, this user's weekly reminders are 3, 17 and 11 days old and one is still 4
    // days ahead; none of these is a multiple of 7.
    EXPECT_TRUE(Alarmas(hoy.addDays(3)).isEmpty());

    Dataset q;
    CargarAlarmasSeguimientos(q, con(), Ctx(), hoy);
    // Places the current row on the follow-up, which the reads below without a row number use.
    ASSERT_TRUE(q.Localizar(QStringLiteral("idSeguimiento"), hoyCada7));
    EXPECT_EQ(q.Valor(QStringLiteral("Solicitante")).toString(), QStringLiteral("Julia Sosa"));
    EXPECT_EQ(q.Valor(QStringLiteral("RecordandoCada")).toString(), QStringLiteral("7 días"));
    EXPECT_EQ(q.Valor(QStringLiteral("Nombre")).toString(), QStringLiteral("Ana Operadora"));
    EXPECT_EQ(q.Valor(QStringLiteral("descripcion")).toString(), QStringLiteral("Pendiente"));
}

TEST_F(AlarmasSeguimientosBD, DesactivarPideDerechosYNoVuelveAVencer)
{
    const QDate hoy = Reloj::Hoy();
    const int seguimiento = Seguimiento(Solicitud(), hoy.addDays(-7), idUsuario, 7);
    ASSERT_EQ(Alarmas(hoy), QList<int>{seguimiento});

    // Only the second right is missing, the one for modifying, and that is enough for a refusal.
    Derechos(true, false, true);
    EXPECT_THROW(DesactivarAlarmaSeguimiento(con(), Ctx(), seguimiento, 7), ErrorVardelia);
    Derechos(true, true, true);
    SoloLectura = true;
    EXPECT_THROW(DesactivarAlarmaSeguimiento(con(), Ctx(), seguimiento, 7), ErrorVardelia);
    // SoloLectura is global and Ctx() is built anew for each call, so it must be off again before
    // the deactivation that has to succeed.
    SoloLectura = false;
    EXPECT_EQ(Alarmas(hoy), QList<int>{seguimiento});

    // The 7 is the interval the caller has read. The call works only while the stored value is
    // still that, which is why repeating it with 7 ends in ErrorConcurrencia.
    DesactivarAlarmaSeguimiento(con(), Ctx(), seguimiento, 7);
    EXPECT_TRUE(Alarmas(hoy).isEmpty());
    EXPECT_TRUE(Alarmas(hoy.addDays(7)).isEmpty());
    // Another desk that read the reminder before is told, not silently obeyed.
    EXPECT_THROW(DesactivarAlarmaSeguimiento(con(), Ctx(), seguimiento, 7), ErrorConcurrencia);
    // Another agency's follow-up is out of reach.
    const int otra = OtraEmpresa();
    DatosSolicitud ajena;
    ajena.empresa = otra;
    const int suyo = Seguimiento(Solicitud(ajena), hoy, idUsuario, 3);
    // The interval passed is the stored one, so the agency is the only reason left for the
    // refusal.
    EXPECT_THROW(DesactivarAlarmaSeguimiento(con(), Ctx(), suyo, 3), ErrorConcurrencia);
    EXPECT_EQ(Contar("SELECT diasRecordatorio FROM SL_SeguimientosDeSolicitud WHERE idSeguimiento = :i", {{"i", suyo}}),
              3);
}

} // namespace
