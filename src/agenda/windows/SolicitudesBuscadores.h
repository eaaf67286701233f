#pragma once
#include <QString>
#include <optional>

class Conexion;
class QWidget;
struct TFiltroInmuebles;

// The pickers the client-request windows use, through the window registry:
// the property search and look-up by code, the read-only property editor.
namespace SolicitudesBuscadores {

// A property as the request windows show it.
struct InmuebleElegido {
    int idInmueble = 0;
    QString codigo;
    QString descripcion; // TInmueble::GetDireccionCompleta
};

// The property search shown with the default filter (or `filtro`); the
// chosen property, or nothing when the user cancels (or the search is not
// available). With `nombreWhatsApp` the list offers to send the property's
// web page to that person.
std::optional<InmuebleElegido> ElegirInmueble(QWidget *padre, const TFiltroInmuebles *filtro = nullptr,
                                              const QString &nombreWhatsApp = {}, const QString &celularWhatsApp = {});
// The property of the agency with that code, looked up without showing the
// search (mode "A" looks among available properties only, any other mode in
// every state); when not found the search opens (with `abrirBusqueda`).
std::optional<InmuebleElegido> InmueblePorCodigo(QWidget *padre, const QString &codigo, const QString &modo,
                                                 bool abrirBusqueda = true);
// The property editor, read only.
void VerInmueble(QWidget *padre, int idInmueble);

} // namespace SolicitudesBuscadores
