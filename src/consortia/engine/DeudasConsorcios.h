#pragma once
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

class Conexion;

// "Deudas de consorcios": every unit listed in the last settlement of its
// consortium (retired consortia left out) whose account, computed at a date
// exactly as the unit's account window computes it, owes money. A unit that
// is not in its consortium's last settlement is not listed.
//
// The lines of the last settlements and every debit of the agency's units
// with their payments are read in two queries; the accounts are then
// computed in memory, a few at a time, so that a window can show its
// progress and stop between two units.

struct FilaDeudaConsorcio {
    int idConsorcio = 0;
    QString consorcio;
    int idUnidadFuncional = 0;
    QString unidad;      // the unit's location
    QString propietario; // the owner on the settlement line
    int mes = 0;
    int anio = 0;
    QString nombreMes;
    Importe deuda;       // the balance, negative
};

class AnalisisDeudasConsorcios
{
public:
    // Reads what the analysis needs for one consortium (-1: all of them) at
    // `fecha`.
    void Preparar(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const QDate &fecha);
    // Analyses up to `cuantas` more units; false once every unit was analysed.
    bool Avanzar(int cuantas);
    int Cantidad() const { return int(m_lineas.size()); }
    int Analizadas() const { return m_siguiente; }
    bool Terminado() const { return m_siguiente >= Cantidad(); }
    const std::vector<FilaDeudaConsorcio> &Filas() const { return m_filas; }
    Importe Total() const { return m_total; }

    // The query of the settlement lines (parameters idEmpresa, idConsorcio).
    static QString ConsultaLineas();

private:
    struct Linea {
        FilaDeudaConsorcio fila;
        bool porDia = false;
    };
    std::vector<Linea> m_lineas;
    std::map<int, std::vector<DebitoUnidad>> m_debitos;
    QDate m_fecha;
    int m_siguiente = 0;
    std::vector<FilaDeudaConsorcio> m_filas;
    Importe m_total;
};

// The whole analysis at once.
std::vector<FilaDeudaConsorcio> DeudasDeConsorcios(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                                   const QDate &fecha);
