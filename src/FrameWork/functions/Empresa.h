#pragma once
#include "plataforma/Importe.h"

#include <QString>
#include <QStringList>

class Dataset;

// One agency (company), as read from its Empresa row. The current one is
// EmpresaActual (VarGlobales_Framework), replaced by a new object at every
// CargarEmpresa. Every string defaults to empty.
class TEmpresa
{
public:
    int idEmpresa = 0;           // the row's key
    QString Nombre;              // the agency's name (captions, status bar, print headings)
    QString CUIT;
    QString codPostal;
    QString telefonos;
    QString fax;
    QString email;
    QString idCondIva;           // VAT condition code (two letters), column idcondIva
    QString rutaLogo;            // the logo file on this computer, column rutalogo
    QString rutaLogoWeb;         // web image store + idEmpresa + "/Logo/" + file name of rutaLogo
    QString direccion;
    QString horarios;            // opening hours
    QString dias;                // opening days
    QString web;                 // the agency's web site
    QString ingBrutos;           // gross-income tax number
    QString inicioActividad;     // start of activities, as text
    QString legajoMunicipal;
    QString pais;                // always empty
    QString provincia;           // name of idProvincia
    QString localidad;           // name of idLocalidad
    QString condicionIva;        // description of idCondIva
    int idProvincia = -1;
    int idPais = -1;
    int idLocalidad = -1;
    bool mostrarBienvenida = false;        // show the welcome window
    bool facturaIva = false;               // the agency invoices VAT
    bool verOrientacionConsumidor = false; // tenant receipts carry the consumer-guidance legend
    Importe porcIva;                       // the agency's VAT rate, percent

    // Fills the fields from the dataset's current row (the columns of Empresa);
    // a dataset without rows leaves every field at its default. The names of
    // province, locality and VAT condition are looked up on the dataset's
    // connection (the main connection when the dataset was filled by hand;
    // empty when there is none).
    // rutaLogoWeb is built from the installation's web image store
    // (UrlImagenesEmpresas() of VarGlobales_Proyecto); it stays empty when no
    // store is configured or there is no logo file.
    void CargarDesdeQuery(const Dataset &q);
};

// The public address of an agency's logo: base + idEmpresa + "/Logo/" + the
// file name of rutaLogo (the last part of the path, after "/" or "\").
// Empty when the base or the file name is empty.
// The columns of Empresa the agency object is loaded from.
QStringList ColumnasLeidasDeEmpresa();

QString DireccionWebLogo(const QString &base, int idEmpresa, const QString &rutaLogo);
