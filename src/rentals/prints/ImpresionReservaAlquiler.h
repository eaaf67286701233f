#pragma once
#include "FrameWork/windows/BaseImp.h"

#include <QDate>
#include <QString>

class Conexion;

// The receipt of a rental reservation: the agency's name, phones and logo;
// the tenant's data; the deposit received in words ("Sin adelanto" without
// one); the property reserved, its rent, the agreed contract expenses with
// their amounts, the reservation's notes, the total to pay and the signature
// line.
class TFImpresionReservaAlqGenerico : public TQBaseImp
{
public:
    TFImpresionReservaAlqGenerico();

    // Reads the stored reservation of the current agency with its expense
    // lines and property. An unknown id throws ErrorVardelia.
    void CargarReserva(int idReserva, Conexion *conexion = nullptr);
    // The total to pay as the reservation window shows it.
    void SetTotal(const QString &total);
    void SetDatosCliente(const QString &senior, const QString &domicilio, const QDate &fecha,
                         const QString &localidad, const QString &cuit, const QString &categoriaIva);

    ElementoInforme *QRLTelefono = nullptr;     // "Tel: " + the agency's phones
    ElementoInforme *QRLFecha = nullptr;
    ElementoInforme *QRLSenior = nullptr;
    ElementoInforme *QRLDomicilio = nullptr;
    ElementoInforme *QRLCuit = nullptr;
    ElementoInforme *QRLLocalidad = nullptr;
    ElementoInforme *QRLCategoriaIva = nullptr;
    ElementoInforme *QRLImporteLetras = nullptr;  // the deposit in words
    ElementoInforme *QRLConcepto = nullptr;       // "Reserva de " + the address
    ElementoInforme *QRLCostoAlquiler = nullptr;  // the rent, 2 decimals
    ElementoInforme *QRMGastos = nullptr;         // one expense per line
    ElementoInforme *QRMImportes = nullptr;       // their amounts, same lines
    ElementoInforme *QRMDetalles = nullptr;       // the reservation's notes
    ElementoInforme *QRLTotal = nullptr;
};
