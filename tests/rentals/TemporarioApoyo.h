/*
 * Sets up a base for stays and adds helpers that write rows straight into the tables, so a test
 * can start from stored stays, payments or a cash closing without going through any window. SetUp
 * creates the people, the property and its daily offer, and leaves their keys in members that the
 * helpers use as defaults. The inserting helpers for stays, payments and closings return the new
 * key, which links one row to the next: a stay's key is what PagoEstadia expects.
 */
#pragma once
// The fixture of the short-stay tests: an owner, a client and a property
// offered by the day (code TM01, 50 000 a night, 10 % commission), the clock
// at 5 June 2024 and every right granted.
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"

#include <QDate>

// Builds an amount from text, avoiding the rounding of a floating-point literal.
inline Importe ImporteTmp(const char *texto)
{
    return Importe::DesdeTexto(QString::fromLatin1(texto));
}

class BaseTemporarioBD : public BaseProyectoBD
{
protected:
    // The order matters: the property needs its owner's key, and the offer needs the property's.
    // The user's rights and SoloLectura are globals, so they are set again for each test.
    void SetUp() override
    {
        BaseProyectoBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 30)));
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        UsuarioActual.idGrupo = 1;
        SoloLectura = false;
        propietario = Persona("Dueño Temporario");
        cliente = Persona("Huésped");
        DatosInmueble di;
        di.codigo = "TM01";
        di.direccion = "Costanera 100";
        inmueble = Inmueble(propietario, di);
        OperacionTemporal(inmueble, "50000", "10");
    }

    // Kept apart from SetUp so that a test can also price a second property. Price and commission
    // are given as text, the commission as a percentage: "10" means 10 %.
    void OperacionTemporal(int idInmueble, const char *precio, const char *comision)
    {
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                        "porcComisionInmo, idEmpresa) VALUES (:i, 8, :p, 1, :c, :e)",
                        {{"i", idInmueble}, {"p", Dinero(precio)}, {"c", Dinero(comision)}, {"e", idEmpresa}});
    }

    // A stored stay of the fixture's property (another one with `idInm`).
    int Estadia(const QDate &inicio, const QDate &fin, int estado = 1, int idInm = 0, int empresa = 0)
    {
        // A zero idInm or empresa falls back to the fixture's own. Client, owner, price and
        // commission stay the same even for another property, and both the booking date and the
        // last state date are 1 May 2024.
        return con()
            .Escalar("INSERT INTO AlquilerTemporalEnc (idInmueble, idInquilino, idPropietario, idEstado, "
                     "fechaUltimoEstado, fechaReserva, fechaInicio, fechaFin, horaInicio, horaFin, precioDia, "
                     "idMoneda, porcComisionInmo, idEmpresa) VALUES (:i, :c, :p, :es, :fr, :fr, :fi, :ff, '10:00', "
                     "'10:00', :precio, 1, :com, :e) RETURNING idAlquiler",
                     {{"i", idInm ? idInm : inmueble},
                      {"c", cliente},
                      {"p", propietario},
                      {"es", estado},
                      {"fr", QDate(2024, 5, 1)},
                      {"fi", inicio},
                      {"ff", fin},
                      {"precio", Dinero("50000")},
                      {"com", Dinero("10")},
                      {"e", empresa ? empresa : idEmpresa}})
            .toInt();
    }

    // A stored payment line of a stay.
    int PagoEstadia(int idAlquiler, const char *monto, const char *comision, int liquidar = 1,
                    const QDate &fecha = QDate(2024, 6, 1))
    {
        // Nothing is calculated here: comision is the amount to store, so 10 % of a "50000"
        // payment must be passed as "5000". The date fills both fecha and fechaAlta.
        return con()
            .Escalar("INSERT INTO AlquilerTemporalDet (idAlquilerTmp, fecha, hora, descripcion, monto, liquidar, "
                     "comision, fechaAlta, idEmpresa, estado) VALUES (:a, :f, '09:00', 'Pago', :m, :l, :c, :f, :e, "
                     "'A') RETURNING idDetalle",
                     {{"a", idAlquiler},
                      {"f", fecha},
                      {"m", Dinero(monto)},
                      {"l", liquidar},
                      {"c", Dinero(comision)},
                      {"e", idEmpresa}})
            .toInt();
    }

    int CierreDeCaja()
    {
        return con()
            .Escalar("INSERT INTO CierresDeCaja (nro, idEmpresa) VALUES (1, :e) RETURNING idCierre", {{"e", idEmpresa}})
            .toInt();
    }

    QVariant Dato(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p); }
    int Cuenta(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toInt(); }

    // Keys filled in by SetUp; they stay 0 if the base fixture failed or skipped the test.
    int propietario = 0;
    int cliente = 0;
    int inmueble = 0;
};
