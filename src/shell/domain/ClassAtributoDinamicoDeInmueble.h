#pragma once
#include "plataforma/Importe.h"
#include "shell/domain/ClassAtributoDinamico.h"

#include <QString>

class Conexion;
class Dataset;

// The value an owner (a property, or a client request) has for a dynamic
// attribute. Only the fields of the attribute's kind matter. A new value has
// every number 0, every text empty and valorBoolean false.
class TValorAtributoDinamico
{
public:
    int GetIdDetalle() const { return idDetalle; }
    void SetIdDetalle(int valor) { idDetalle = valor; }
    const TAtributoDinamico &GetAtributoDinamico() const { return AtributoDinamico; }
    void SetAtributoDinamico(const TAtributoDinamico &valor) { AtributoDinamico = valor; }
    const QString &GetDescValor() const { return descValor; }
    void SetDescValor(const QString &valor) { descValor = valor; }
    const QString &GetValorTexto() const { return valorTexto; }
    void SetValorTexto(const QString &valor) { valorTexto = valor; }
    int GetValorNumerico() const { return valorNumerico; }
    void SetValorNumerico(int valor) { valorNumerico = valor; }
    int GetValorNumericoRangoDesde() const { return valorNumericoRangoDesde; }
    void SetValorNumericoRangoDesde(int valor) { valorNumericoRangoDesde = valor; }
    int GetValorNumericoRangoHasta() const { return valorNumericoRangoHasta; }
    void SetValorNumericoRangoHasta(int valor) { valorNumericoRangoHasta = valor; }
    const Importe &GetValorImporte() const { return valorImporte; }
    void SetValorImporte(const Importe &valor) { valorImporte = valor; }
    const Importe &GetValorImporteRangoDesde() const { return valorImporteRangoDesde; }
    void SetValorImporteRangoDesde(const Importe &valor) { valorImporteRangoDesde = valor; }
    const Importe &GetValorImporteRangoHasta() const { return valorImporteRangoHasta; }
    void SetValorImporteRangoHasta(const Importe &valor) { valorImporteRangoHasta = valor; }
    bool GetValorBoolean() const { return valorBoolean; }
    void SetValorBoolean(bool valor) { valorBoolean = valor; }

    // The value as text, by the attribute's kind: 1 the text; 2 the number
    // with "#,##0"; 3 the amount with two decimals; 4 "Si" or "No"; 5 and 6
    // "Desde " + start + " Hasta " + end (numbers with "#,##0", amounts with
    // two decimals); any other kind the empty text.
    QString GetValorComoTexto() const;

protected:
    // Reads idDetalle and the owner column (both required), loads the
    // attribute definition of idAtributoDinamico (required) and its kind,
    // reads descValor, then each value column only when it is not Null (the
    // end of a range is read together with its start).
    void cargarDesdeQuery(const Dataset &q, const QString &columnaDuenio, int &idDuenio, Conexion *conexion);

    int idDetalle = 0;
    TAtributoDinamico AtributoDinamico;
    QString descValor;
    QString valorTexto;
    int valorNumerico = 0;
    int valorNumericoRangoDesde = 0;
    int valorNumericoRangoHasta = 0;
    Importe valorImporte;
    Importe valorImporteRangoDesde;
    Importe valorImporteRangoHasta;
    bool valorBoolean = false;
};

// A property's value for a dynamic attribute: one row of
// AtributosDinamicosDeInmueble.
class TAtributoDinamicoDeInmueble : public TValorAtributoDinamico
{
public:
    TAtributoDinamicoDeInmueble() = default;

    int GetIdInmueble() const { return idInmueble; }
    void SetIdInmueble(int valor) { idInmueble = valor; }

    // Fills the value from the current row of a query on
    // AtributosDinamicosDeInmueble; the attribute definition is read on the
    // given connection (the main one when none).
    void CargarDesdeQuery(const Dataset &q, Conexion *conexion = nullptr);

private:
    int idInmueble = 0;
};
