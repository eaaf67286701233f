#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"

#include <QDate>

class Conexion;
class Dataset;
class QDateEdit;
class QLineEdit;
class TDBSortGrid;

// "Disponibilidad del Inmueble": night by night, whether a property is free
// for the stay being entered, and which stay holds each night that is not.
// It only informs (the stay's save checks the overlap itself).
//
// Calling order: SetEstadia, SetInmueble, CalcularDisponibilidad, show it
// modally.
class TFDisponibilidadAlquileresTemporales : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDisponibilidadAlquileresTemporales(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void SetEstadia(const QString &horaIngreso, const QString &horaEgreso, const QDate &fechaIngreso,
                    const QDate &fechaEgreso);
    // -1: every property of the agency.
    void SetInmueble(int idInmueble) { m_idInmueble = idInmueble; }
    // Fills the day list, one row per night, and stands on the first.
    void CalcularDisponibilidad();

    // Design
    QDateEdit *DTPFechaIngreso = nullptr;
    QLineEdit *EHoraIngreso = nullptr;
    QDateEdit *DTPFechaEgreso = nullptr;
    QLineEdit *EHoraEgreso = nullptr;
    TDBSortGrid *DBSGDisponibilidad = nullptr;
    // dia, mes, anio, NombreMes, estado, idEstado, inmueble
    Dataset *CDSDisponibilidad = nullptr;

private:
    Conexion *m_conexion = nullptr;
    int m_idInmueble = -1;
};
