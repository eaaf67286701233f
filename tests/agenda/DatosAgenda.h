/*
 * Gives agenda tests three users and a fixed morning, and lets them act as any user through a
 * context passed by value, without touching the global UsuarioActual. Events are saved through the
 * engine's GuardarEvento(), whereas Estado() reads the table directly and so checks the stored
 * result independently.
 */
#pragma once
// Users, events and delegations the agenda's tests build on.
#include "apoyo/ClaveDeGrabacion.h"
#include "shell/DatosDePruebaProyecto.h"

#include "agenda/engine/AgendaEventos.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDateTime>

class BaseAgendaBD : public BaseProyectoBD
{
protected:
    void SetUp() override
    {
        BaseProyectoBD::SetUp();
        // Stops here when the base failed or skipped, since the users below need its connection
        // and agency.
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(hoy, QTime(9, 30)));
        ana = Usuario("Ana Agenda", "ana");
        bruno = Usuario("Bruno Bravo", "bruno");
        carla = Usuario("Carla Castro", "carla");
        // Sets just the id; the other fields of the global stay as they were.
        UsuarioActual.idUsuario = ana;
    }
    void TearDown() override
    {
        Reloj::Fijar(QDateTime());
        BaseProyectoBD::TearDown();
    }

    int Usuario(const QString &nombre, const QString &alias, int empresa = 0)
    {
        return con()
            .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) VALUES (:n, :a, 'x', 1, :e) "
                     "RETURNING idUsuario",
                     {{"n", nombre}, {"a", alias}, {"e", empresa ? empresa : idEmpresa}})
            .toInt();
    }

    // The work context of a user of the agency.
    ContextoDeTrabajo Contexto(int idUsuario, bool modificar = false, bool soloLectura = false) const
    {
        ContextoDeTrabajo c;
        c.idEmpresa = idEmpresa;
        c.usuario.idUsuario = idUsuario;
        c.usuario.idEmpresa = idEmpresa;
        c.usuario.permiteAlta = true;
        c.usuario.permiteBaja = true;
        // Adding and deleting are always granted, but changing must be asked for, so a test about
        // that right states it openly.
        c.usuario.permiteModificacion = modificar;
        c.soloLectura = soloLectura;
        return c;
    }

    int Evento(int idUsuario, const QDate &fecha, const QString &hora, const QString &descripcion = "Visita",
               int estado = 1)
    {
        DatosEvento e;
        e.fecha = fecha;
        // An empty time makes the event last all day; "10:00" would make it a timed one.
        e.todoElDia = hora.isEmpty();
        e.hora = hora;
        e.descripcion = descripcion;
        e.idEstado = estado;
        e.idUsuario = idUsuario;
        // The event's owner is also the user who saves it, under a context without the right to
        // change.
        return GuardarEvento(con(), Contexto(idUsuario), e, nullptr, UnaClave());
    }

    int Estado(int idEvento)
    {
        return con().Escalar("SELECT idEstado FROM Eventos WHERE idEvento = :i", {{"i", idEvento}}).toInt();
    }

    // Initialised with the object, so it is ready when SetUp() fixes the clock, and dates counted
    // from it agree with the clock.
    const QDate hoy{2024, 3, 13}; // a Wednesday
    int ana = 0;
    int bruno = 0;
    int carla = 0;
};
