#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "plataforma/Dataset.h"

#include <QDate>
#include <QString>

class Conexion;

// "Solicitud de Inmueble": one client request with its applicant
// ("Solicitante:"), date, general characteristics ("Características
// Generales:"), details ("Detalles:"), the attributes it wants
// ("Características especiales del inmueble", left out when there is none)
// and, when asked, its follow-ups ("Seguimientos", left out when there is
// none). The request editor fills the texts it shows.
class TFImpresionSolicitud : public TQBaseImp
{
public:
    TFImpresionSolicitud();

    // Reads the request's attributes and follow-ups (of the current agency).
    void CargarSolicitud(int idSolicitud, bool conSeguimientos, Conexion *conexion = nullptr);
    void SetFecha(const QDate &fecha);
    void SetSolicitante(const QString &nombre, const QString &direccion, const QString &email, const QString &telefono);
    void SetCaracteristicas(const QString &tipo, const QString &pais, const QString &operacion,
                            const QString &localidad, const QString &provincia);
    void SetDetalles(const QString &obs);

    Dataset qAtributos;
    Dataset qSeguimientos;

private:
    void fijar(const char *nombre, const QString &texto);
    bool m_conSeguimientos = true;
};

// "Solicitudes": the agency's requests of a period (only the active ones when
// asked), newest first, one line each ("Fecha", "Solicitante", "Teléfonos",
// "Inmueble", "Operación") followed by its follow-ups ("Seguimientos").
class TFImpresionSolicitudes : public TQBaseImpInformes
{
public:
    TFImpresionSolicitudes();
    // Reads the requests (of the current agency) and sets the period.
    void Inicializar(bool soloActivas, const QDate &desde, const QDate &hasta, Conexion *conexion = nullptr);

    Dataset qSolicitudes;
};

// "Alarmas Activas de Seguimientos": the rows of the alarm window ("Fecha",
// "Solicitante", "Detalle", "Inmueble", "Atendido por").
class TFImpresionAlarmasActivasSeguimientos : public TQBaseImpInformes
{
public:
    // `alarmas` must outlive the print.
    explicit TFImpresionAlarmasActivasSeguimientos(const Dataset &alarmas);
};
