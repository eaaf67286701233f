/*
 * Holds the main menu as a tree of NodoMenu and answers two questions from it: whether an entry
 * belongs to the session, and which entries make a given opening. Short builders create the nodes,
 * and two wrappers mark a node and hand it back, so that the whole menu reads as one nested
 * expression. Each lookup walks the tree on its first use and keeps the result in an index, so the
 * catalogue is the only place to edit when an entry or its marks change.
 */
#include "shell/domain/CatalogoMenu.h"

#include <QHash>
#include <QSet>

#include <functional>


namespace {
// A plain entry: no children, and the fields left out of the braces keep their defaults, so it is
// neither a session entry nor marked as opening anything until DeLaSesion or Abre wraps it.
NodoMenu E(const char *nombre, const QString &caption) { return {QString::fromLatin1(nombre), caption, false, {}}; }
// The separators are numbered through the whole catalogue, N1 to N6, and do not restart in each
// menu, so no two share a name.
NodoMenu S(const char *nombre) { return {QString::fromLatin1(nombre), QStringLiteral("-"), true, {}}; }
// The children may themselves be menus, to any depth: Liquidaciones1 sits inside Alquileres2 this
// way.
NodoMenu M(const char *nombre, const QString &caption, QList<NodoMenu> hijos)
{
    return {QString::fromLatin1(nombre), caption, false, std::move(hijos)};
}
// One of the session's own entries, shown to every user.
NodoMenu DeLaSesion(NodoMenu n)
{
    // Only this node is marked, not its children. Datosgenerales1 is a session entry while
    // Parametros1 inside it is not, which is why the password, close and exit entries are each
    // wrapped again.
    n.deLaSesion = true;
    return n;
}
// An entry that opens what other windows open too.
NodoMenu Abre(NodoMenu n, std::initializer_list<AperturaDelMenu> aperturas)
{
    // Replaces the node's list instead of adding to it, so an entry with several openings has to
    // name them in a single call, as EnviarMail1 does with Mail and MailOWhatsApp.
    n.abre = aperturas;
    return n;
}
using A = AperturaDelMenu;
// Adds to the caller's set, so one set gathers the names from every level of the recursion.
void juntarDeLaSesion(const QList<NodoMenu> &nodos, QSet<QString> &nombres)
{
    for (const NodoMenu &n : nodos) {
        if (n.deLaSesion)
            nombres.insert(n.nombre.toLower());
        // The descent does not depend on the node's own mark, so a session entry placed under an
        // ordinary menu is found too.
        juntarDeLaSesion(n.hijos, nombres);
    }
}
}

// The tree is built on the first call and stays unchanged, so the reference remains valid until
// the program ends. Names must differ by more than their case, because EsEntradaDeLaSesion
// compares them in lower case. A new entry that opens a window listed in AperturaDelMenu needs its
// Abre mark, or EntradasQueAbren will not return it.
const QList<NodoMenu> &CatalogoMenuPrincipal()
{
    static const QList<NodoMenu> catalogo = {
        DeLaSesion(M("Datosgenerales1", "Datos generales",
          {M("Pesonas1", "Personas",
             {Abre(E("Altasbajasymodificaciones1", "Altas, bajas y modificaciones de personas"), {A::Personas}),
              E("Profesiones1", "Profesiones"),
              E("Listadodeseguimientosdepersonas1", "Listado de seguimientos de personas")}),
           E("Verpaneldecontrol1", "Ver pantalla inicial"),
           Abre(E("Parametros1", "Parámetros"), {A::Parametros}),
           DeLaSesion(E("CambiarMiContrasea1", "Cambiar contraseña")),
           DeLaSesion(E("CerrarSesin1", "Cerrar sesión")),
           S("N1"),
           DeLaSesion(E("Salir1", "Salir"))})),
        M("Inmuebles1", "Inmuebles",
          {Abre(E("Altasbajasymodificaciones2", "Altas, bajas y modificaciones de inmuebles"), {A::Inmuebles}),
           E("Listadodeseguimientosdeinmuebles1", "Listado de seguimientos de inmuebles"),
           E("Listadepreciosdeinmuebles1", "Lista de precios de inmuebles"),
           E("iposdeInmuebles1", "Tipos de inmuebles"),
           E("Gastosfijosgenricos1", "Gastos fijos genéricos"),
           E("Atributosdinmicos1", "Atributos dinámicos")}),
        M("Alquileres2", "Alquileres",
          {Abre(E("ListadodeAlquileres1", "Listado de todos los alquileres"), {A::Contratos}),
           E("ReservasdeAlquiler1", "Listado de reservas de alquileres"),
           E("BuscarAlquiler1", "Buscar alquiler por inquilino"),
           E("CtaCteDeInquilino1", "Cuenta corriente de inquilino"),
           Abre(E("NuevoContrato1", "Nuevo contrato de alquiler"), {A::Contratos}),
           M("Liquidaciones1", "Liquidaciones",
             {Abre(E("LIquidacionesaPropietarios1", "Todas las liquidaciones"), {A::Liquidaciones}),
              Abre(E("AAgendaLiquidaciones1", "Liquidaciones por propietarios"),
                   {A::Liquidaciones, A::DeudaAlPropietario}),
              Abre(E("GenerarNuevoPago1", "Generar Nuevo Pago"), {A::PagosAlPropietario}),
              E("LiquidaciondeHonorarios1", "Liquidación de honorarios")}),
           S("N2"),
           Abre(E("Listadodealquilerescondeuda1", "Listado de alquileres con deuda de inquilinos"),
                {A::Contratos, A::DeudaDelInquilino}),
           Abre(E("Detallededeudaporalquiler1", "Listado de deuda por alquiler"), {A::DeudaDelInquilino}),
           E("ListadeInquilinosporpropietario1", "Listado de inquilinos por propietario"),
           E("DDetallededepsitosadevolver1", "Listado de depósitos a devolver"),
           E("Listadodeconceptosprogramados1", "Listado de conceptos programados"),
           Abre(E("ListadodeAlarmasdeAlquilerActivas1", "Listado de alarmas de alquiler activas"),
                {A::AlarmasDeAlquiler}),
           E("Listadodelosmejorespropietarios1", "Listado de los mejores propietarios"),
           E("Listadodegastosextrascobrados1", "Listado de gastos extras cobrados"),
           E("Listadodegastosextrasacobrar1", "Listado de gastos extras a cobrar"),
           E("Mensajesmasivosenrecibos1", "Mensajes masivos en recibos"),
           E("Alarmas1", "Alarmas genéricas"),
           S("N3"),
           E("Alquilerestemporales1", "Alquileres temporales ( por día )"),
           E("Liquidacionesdealquilerestemporarios1", "Liquidaciones de alquileres temporales")}),
        M("Ventas1", "Ventas",
          {E("NuevaReserva1", "Nueva reserva"),
           E("Reservas1", "Listado de reservas de ventas"),
           E("NuevaVenta1", "Nueva venta"),
           E("Ventas2", "Listado de ventas")}),
        M("Solicitudes1", "Solicitudes",
          {E("Listadodesolicitudesdeinmuebles1", "Listado de solicitudes de inmuebles"),
           E("Nuevasolicituddeinmueble1", "Nueva solicitud de inmueble"),
           E("AVerAlarmasActivasSolicitudes1", "Ver alarmas activas de seguimientos ")}),
        M("Internet1", "Internet",
          {Abre(E("ListadodeinmueblespublicadosenlaWeb1", "Listado de inmuebles publicados en la Web"), {A::Inmuebles}),
           E("ListadodeimgenesapublicarenWeb1", "Listado de imágenes a publicar en la Web"),
           E("VermispublicacionesenRedVardelia1", "Ver mis publicaciones en Red Vardelia"),
           E("MiWeb1", "Ingresar a mi Web"),
           E("IngresaraVardeliaWebApp41", "Ingresar a Vardelia Web App")}),
        M("Consorcios1", "Consorcios",
          {E("AConsorciosABM1", "Altas, bajas y modificaciones de consorcios"),
           E("Liquidacionesdeconsorcios1", "Liquidaciones de consorcios"),
           E("Altasbajasymodificacionesdeproveedores1", "Altas, bajas y modificaciones de proveedores"),
           E("Altasbajasymodificacionesderdenesdepago1", "Altas, bajas y modificaciones de órdenes de pago"),
           E("Entradasysalidasdecajaconsorcios1", "Entradas y salidas de caja consorcios"),
           E("Informedemovimientosdecajaenmonedalocal1", "Informe de movimientos de caja en moneda local"),
           E("ADetalleDePagos1", "Detalle de pagos registrados"),
           E("Detallededuedasdeconsorcios1", "Detalle de deudas de consorcios"),
           E("Detalledegastosporconsorcio1", "Detalle de gastos por consorcio")}),
        M("Cuentas1", "Cuentas",
          {E("Gastosfijosinmobiliaria1", "Gastos fijos inmobiliaria"),
           E("EntradasySalidas1", "Entradas y salidas de caja"),
           E("EntidadesRecaudadoras2", "Entidades recaudadoras"),
           E("CajaGeneral1", "Informe de movimientos de caja en moneda local"),
           E("CajaAlquileres1", "Caja Alquileres"),
           E("CajaVentas1", "Informe de ventas por moneda"),
           E("Listadodepresupuestostasacionesycobros1", "Listado de presupuestos"),
           E("Listadodesaldosdemovimientosextrasdepersonas1", "Listado de saldos de movimientos extras de personas"),
           E("Puntosdeventafacturaelectrnica1", "Puntos de venta AFIP"),
           Abre(E("FacturarF81", "Listado de comprobantes electrónicos AFIP"), {A::Comprobantes})}),
        M("Usuarios1", "Usuarios",
          {E("Listadodeusuariosdelsistema1", "Listado de usuarios del sistema"),
           E("Perfilesypermisos1", "Perfiles y permisos")}),
        M("tiles1", "Útiles",
          {E("Agendadeeventos3", "Agenda de eventos"),
           E("AgendadeEventos1", "Agenda de Eventos"),
           Abre(E("Generadordecomprobantes1", "Generador de comprobantes"), {A::ComprobanteGenerico}),
           Abre(E("Generadordepagars1", "Generador de pagarés"), {A::Pagares}),
           Abre(E("EnviarMail1", "Enviar Mail"), {A::Mail, A::MailOWhatsApp}),
           Abre(E("EnviarWhatsApp1", "Enviar WhatsApp"), {A::WhatsApp, A::MailOWhatsApp}),
           E("Vermailsenviados1", "Listado de mails enviados desde Vardelia "),
           S("N4"),
           E("Calendario1", "Calendario"),
           E("Calculadoradewindows1", "Calculadora de windows"),
           E("Modelosdecontratos1", "Modelos de contratos"),
           E("ChequearvelocidaddeInternet1", "Chequear velocidad de Internet"),
           E("AcercadeBelvanto", "Acerca de Vardelia")}),
        M("Ayuda1", "Ayuda",
          {E("CentrodeayudaVardelia1", "Centro de ayuda Vardelia"),
           E("Vervideosdeayuda1", "Ver videos de ayuda"),
           E("IraWebVardelia1", "Web Vardelia"),
           E("BienbenidaaVardelia1", "Ver pantalla de bienvenida a Vardelia"),
           E("Contcteseconnosotros1", "Contáctese con nosotros"),
           E("Estadodelosservicios1", "Estado de los servicios"),
           S("N5"),
           E("CaractersticasgeneralesdeVardelia1", "Todas las características"),
           E("GestindeInmuebles1", "Gestión de Inmuebles"),
           E("GestindeAlquileres1", "Gestión de Alquileres"),
           E("odaslasliquidaciones1", "Liquidaciones a propietarios"),
           S("N6"),
           E("Solicitarsoportetcnico1", "Solicitar soporte técnico"),
           E("Desgargarherramientadeaccesoremoto1", "Descargar herramienta de acceso remoto"),
           E("DescargarltimaversindeVardelia1", "Descargar última versión de Vardelia"),
           E("ForzarActualizacin1", "Forzar actualización"),
           E("AbrircarpetainslalacinVardelia1", "Abrir carpeta instalación Vardelia"),
           E("rminosycondicionesdeuso1", "Términos y condiciones de uso")}),
    };
    return catalogo;
}

// The marks make four names: Datosgenerales1, CambiarMiContrasea1, CerrarSesin1 and Salir1.
// "SALIR1" is lowered to "salir1" and gives true; "Parametros1" gives false although its parent
// menu is marked, and so does an unknown name.
bool EsEntradaDeLaSesion(const QString &nombre)
{
    // The lambda is called on the spot, so the set is filled once, when the function is first
    // used, and later calls only look up.
    static const QSet<QString> nombres = [] {
        QSet<QString> r;
        juntarDeLaSesion(CatalogoMenuPrincipal(), r);
        return r;
    }();
    return nombres.contains(nombre.toLower());
}

// Names keep the catalogue's spelling and order, a parent before its children. Contratos, for
// instance, gives ListadodeAlquileres1, NuevoContrato1 and Listadodealquilerescondeuda1.
const QStringList &EntradasQueAbren(AperturaDelMenu apertura)
{
    static const QHash<AperturaDelMenu, QStringList> entradas = [] {
        QHash<AperturaDelMenu, QStringList> r;
        // A std::function, because the lambda calls itself by name and a variable declared auto
        // cannot be used inside its own initialiser.
        const std::function<void(const QList<NodoMenu> &)> juntar = [&](const QList<NodoMenu> &nodos) {
            for (const NodoMenu &n : nodos) {
                // An entry goes into the list of each opening it names: AAgendaLiquidaciones1 ends
                // up under both Liquidaciones and DeudaAlPropietario.
                for (const AperturaDelMenu a : n.abre)
                    r[a] << n.nombre;
                juntar(n.hijos);
            }
        };
        juntar(CatalogoMenuPrincipal());
        return r;
    }();
    // The result is a reference, so an opening that no entry makes needs a lasting empty list to
    // refer to; a temporary would be gone on return.
    static const QStringList ninguna;
    const auto it = entradas.constFind(apertura);
    // Both branches are const QStringList objects that outlive the call, so the conditional yields
    // a reference to one of them and copies nothing.
    return it == entradas.cend() ? ninguna : it.value();
}
