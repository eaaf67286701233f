#pragma once
#include "FrameWork/windows/FormBaseBuscar.h"
#include "agenda/engine/SolicitudesCoincidencias.h"
#include "agenda/interface/RegistroAgenda.h"

class QMenu;

// "Solicitudes de Inmuebles con coincidencias": the agency's active client
// requests that a property satisfies (the rule of SolicitudesCoincidencias),
// opened by the property editor's "Chequear solicitudes" with the property
// as it stands there. From the list the user opens a request in detail or
// for modification, or sends the applicant a notice through the computer's
// mail program.
class TFBuscarSolicitudes : public TFFormBaseBuscar, public ITFBuscarSolicitudes
{
    Q_OBJECT
public:
    explicit TFBuscarSolicitudes(QWidget *parent = nullptr);

    // ITFBuscarSolicitudes
    void SetCodigoInmueble(const QString &codigo) override { m_codigo = codigo.trimmed(); }
    void AplicarFiltro(const TFiltroInmuebles &filtro) override;
    void SetOfertasInmueble(const QList<OfertaDeInmueble> &ofertas) override;
    QString GetCodigoInmueble() const { return m_codigo; }
    // The property the list is for (tests set it directly).
    void SetInmueble(const InmuebleParaSolicitudes &inmueble) { m_inmueble = inmueble; }
    const InmuebleParaSolicitudes &Inmueble() const { return m_inmueble; }

    // Opens the computer's mail program with a notice of the property to the
    // applicant: subject the agency's name + " | " + the setting EmailSubject,
    // body with the property's web page (setting LinkFichaInmueble + code)
    // and the agency's site (setting WebSite); every value percent-encoded.
    void EnviarAvisoPorMail(const QString &email, const QString &nombre);
    // The "mailto:" address of that notice.
    QString EnlaceAvisoPorMail(const QString &email, const QString &nombre) const;

    QMenu *PopupMenu = nullptr;
    QAction *AVerDetalles = nullptr;       // "Ver detalles" (double click)
    QAction *AModificarSolicitud = nullptr; // "Modificar Solicitud"
    QAction *AEnviarAviso = nullptr;       // "Enviar Aviso al solicitante por mail"

public slots:
    // Enter on a row: its details (the list picks nothing).
    void AAceptarExecute() override;
    void AConfigurarBusquedaExecute() override;
    void AbrirTabla(const CondicionSql &filtro) override;
    void AVerDetallesExecute();
    void AModificarSolicitudExecute();
    void AEnviarAvisoExecute();

private:
    bool editar(const QString &modo);

    QString m_sql; // the list's query with its markers
    QString m_codigo;
    InmuebleParaSolicitudes m_inmueble;
};
