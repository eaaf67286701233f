/*
 * Lays out and feeds three agenda reports: one client request, the requests of a period, and the
 * active follow-up alarms. The constructors place labels and columns, and the data is attached to
 * the layout afterwards, except for the alarms, whose rows arrive with the constructor. The single
 * request joins two datasets into one run of rows, attributes first and follow-ups after, and a
 * "seccion" field computed per row drives the group headings. Its header texts are found by
 * element name, so the names given in the constructor must match those used by the setters. The
 * period report instead reads one dataset and groups it by request.
 */
#include "agenda/prints/SolicitudesImpresiones.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "agenda/engine/SolicitudDatos.h"
#include "agenda/engine/SolicitudesLista.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace SolicitudesImpresionesInterno {

// The fields of the rows of the one-request print: "seccion" (1 attributes,
// 2 follow-ups) and the fields of each section.
enum Seccion { Atributos = 1, Seguimientos = 2 };

QString fecha(const QVariant &v)
{
    return FormatearFechaDeColumna(v);
}

// A label followed by its value, one beside the other; a long value wraps.
ElementoInforme *par(Banda &b, double x, double y, double anchoEtiqueta, double anchoValor, const QString &etiqueta,
                     const char *nombre)
{
    // The value begins where the label ends: with x = 100, a label width of 22 and a value width
    // of ancho - 122, the label covers 100 to 122 and the value runs to the right edge. The value
    // starts empty and gets a name, through which fijar fills it later.
    b.Etiqueta({x, y, anchoEtiqueta, 6}, etiqueta).Negrita();
    return &b.Etiqueta({x + anchoEtiqueta, y, anchoValor, 6}, QString()).Nombre(QLatin1String(nombre)).Envolver();
}

// A text of a section: shown only on the rows of that section.
ExpresionValor deSeccion(int seccion, const QString &texto)
{
    // Both values are captured by copy because the function is evaluated long after deSeccion has
    // returned. On rows of the other section it yields an empty QVariant, which lets two sets of
    // titles share the same place.
    return [seccion, texto](const ContextoInforme &c) -> QVariant {
        return c.Valor(QStringLiteral("seccion")).toInt() == seccion ? QVariant(texto) : QVariant();
    };
}

} // namespace SolicitudesImpresionesInterno

// ------------------------------------------------------------ one request

TFImpresionSolicitud::TFImpresionSolicitud()
{
    using namespace SolicitudesImpresionesInterno;
    SetTitulo(QStringLiteral("Solicitud de Inmueble"));
    // The rightmost columns and values take what is left of this width, so they follow the page
    // size while the other positions stay fixed.
    const double ancho = QuickRep1.AnchoUtil();
    Banda &t = QRBand1;
    t.Etiqueta({0, 27, 60, 6}, QStringLiteral("Solicitante:")).Negrita().Subrayado();
    par(t, ancho - 45, 27, 15, 30, QStringLiteral("Fecha:"), "QRLFecha");
    par(t, 0, 33, 20, 78, QStringLiteral("Nombre: "), "QRLNombre");
    par(t, 100, 33, 22, ancho - 122, QStringLiteral("Dirección: "), "QRLDireccion");
    par(t, 0, 39, 20, 78, QStringLiteral("Teléfono: "), "QRLTelefono");
    // An address has no blanks to wrap at: it takes a smaller font instead.
    ElementoInforme *email = par(t, 100, 39, 22, ancho - 122, QStringLiteral("E-mail:"), "QRLEmail");
    // par has set this value to wrap, so its type goes back to a plain label before it is told to
    // shrink.
    email->tipo = TipoElemento::Etiqueta;
    email->Encoger();
    t.Etiqueta({0, 47, 80, 6}, QStringLiteral("Características Generales:")).Negrita().Subrayado();
    par(t, 0, 53, 20, 78, QStringLiteral("Tipo: "), "QRLTipo");
    par(t, 100, 53, 22, ancho - 122, QStringLiteral("País:"), "QRLPais");
    par(t, 0, 59, 20, 78, QStringLiteral("Provincia:"), "QRLProvincia");
    par(t, 100, 59, 22, ancho - 122, QStringLiteral("Localidad:"), "QRLLocalidad");
    par(t, 0, 65, 20, 78, QStringLiteral("Operación:"), "QRLOperacion");
    t.Etiqueta({0, 73, 60, 6}, QStringLiteral("Detalles:")).Negrita().Subrayado();
    t.Memo({0, 79, ancho, 6}, QString()).Nombre(QStringLiteral("QRMDetalles"));
    // The memo starts at 79 and is 6 high, so it ends at 85 and leaves 2 below it before the first
    // section.
    t.alto = 87;

    // One group per section: its title and column titles, then its rows.
    GrupoInforme &g = QuickRep1.AgregarGrupo(QStringLiteral("seccion"));
    Banda &h = g.encabezado;
    h.alto = 14;
    // The title is computed for each group because one header band serves both sections.
    h.Calculado({0, 1, ancho, 6}, [](const ContextoInforme &c) -> QVariant {
         return c.Valor(QStringLiteral("seccion")).toInt() == Atributos
                    ? QStringLiteral("Características especiales del inmueble")
                    : QStringLiteral("Seguimientos");
     }).Negrita().Subrayado().Nombre(QStringLiteral("QRLSeccion"));
    struct Columna {
        int seccion;
        double x, ancho;
        const char *titulo;
        const char *campo;
    };
    // Columns of both sections in one table; the prefix of the field, a_ or s_, tells which
    // dataset serves it. Columns of a section are 1 apart: "Atributo" covers 0 to 60 and "Valor"
    // starts at 61.
    const Columna columnas[] = {
        {Atributos, 0, 60, "Atributo", "a_descAtributo"},
        {Atributos, 61, 50, "Valor", "a_Valor"},
        {Atributos, 112, ancho - 112, "Descripción", "a_descValor"},
        {Seguimientos, 0, 18, "Fecha", "s_fecha"},
        {Seguimientos, 19, 50, "Detalle", "s_detalle"},
        {Seguimientos, 70, 38, "Inmueble", "s_inmueble"},
        {Seguimientos, 109, 35, "Respuesta", "s_respuesta"},
        {Seguimientos, 145, 20, "Estado", "s_estado"},
        {Seguimientos, 166, ancho - 166, "Atendido por", "s_usuario"},
    };
    Banda &d = QuickRep1.Detalle();
    d.alto = 6;
    // The columns of both sections are laid over each other on the same two bands. They don't
    // collide in print because deSeccion blanks the foreign titles and the row source returns an
    // empty value for fields of the other section.
    for (const Columna &c : columnas) {
        h.Calculado({c.x, 8, c.ancho, 6}, deSeccion(c.seccion, QString::fromUtf8(c.titulo))).Negrita().Puntos(9);
        // Every text wraps in its column and the row grows.
        d.Campo({c.x, 0, c.ancho, 5}, QLatin1String(c.campo)).Puntos(9).Envolver();
    }

    // Gives the report a source with no rows until CargarSolicitud installs the real one.
    QuickRep1.SetFuente(0, [](int, const QString &) { return QVariant(); });
    // The calculated field is what the "a_Valor" column reads once its prefix is removed.
    qAtributos.AgregarCampoCalculado(QStringLiteral("Valor"), ValorDeAtributo);
}

void TFImpresionSolicitud::fijar(const char *nombre, const QString &texto)
{
    // A name that matches no element is ignored without notice, so a renamed label in the
    // constructor just stays blank in print.
    if (ElementoInforme *e = QuickRep1.Elemento(QLatin1String(nombre)))
        e->texto = texto;
}

void TFImpresionSolicitud::CargarSolicitud(int idSolicitud, bool conSeguimientos, Conexion *conexion)
{
    using namespace SolicitudesImpresionesInterno;
    Conexion &c = ConexionDeTrabajo(conexion);
    // Both queries take the same parameters, so attributes and follow-ups are tied to the same
    // request and agency.
    const Parametros p{{QStringLiteral("idSolicitud"), idSolicitud}, {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}};
    AbrirConsulta(qAtributos, c, ConsultaAtributosSolicitud(), p);
    m_conSeguimientos = conSeguimientos;
    // Closing the dataset in the other case matters when the same object is loaded twice:
    // follow-ups of the earlier request would otherwise still be open and be counted below.
    if (conSeguimientos)
        AbrirConsulta(qSeguimientos, c, ConsultaSeguimientosSolicitud(), p);
    else
        qSeguimientos.Cerrar();

    const int atributos = qAtributos.CantidadFilas();
    const int seguimientos = qSeguimientos.Abierto() ? qSeguimientos.CantidadFilas() : 0;
    // Rows are numbered across both datasets: with 3 attributes and 2 follow-ups there are 5 rows,
    // 0 to 2 being attributes and 3 to 4 follow-ups. The attribute count is frozen here while the
    // datasets are read through this object at print time, so reopening either one requires
    // setting the source again.
    QuickRep1.SetFuente(atributos + seguimientos, [this, atributos](int fila, const QString &campo) -> QVariant {
        const bool esAtributo = fila < atributos;
        if (campo == QLatin1String("seccion"))
            return esAtributo ? Atributos : Seguimientos;
        // "a_descAtributo" becomes the column "descAtributo". An s_ field asked for on an
        // attribute row gets an empty value, which keeps the overlaid follow-up columns blank.
        if (esAtributo) {
            if (campo.startsWith(QLatin1String("a_")))
                return qAtributos.Valor(fila, campo.mid(2));
            return {};
        }
        // Back to the numbering of qSeguimientos: with 3 attributes, row 3 is its row 0.
        const int s = fila - atributos;
        // The fields that need formatting, or whose column has another name, such as "s_estado"
        // for "descripcion", must be tested before the general s_ rule below, which would look for
        // a column with the bare name.
        if (campo == QLatin1String("s_fecha"))
            return fecha(qSeguimientos.Valor(s, QStringLiteral("fecha")));
        if (campo == QLatin1String("s_inmueble"))
            return TextoInmuebleSeguimiento(LeerTexto(qSeguimientos.Valor(s, QStringLiteral("codigo"))),
                                            LeerTexto(qSeguimientos.Valor(s, QStringLiteral("direccion"))));
        if (campo == QLatin1String("s_estado"))
            return qSeguimientos.Valor(s, QStringLiteral("descripcion"));
        if (campo == QLatin1String("s_usuario"))
            return qSeguimientos.Valor(s, QStringLiteral("Nombre"));
        // Serves "s_detalle" and "s_respuesta" from the columns of the same name; a_ fields fall
        // through to the empty value.
        if (campo.startsWith(QLatin1String("s_")))
            return qSeguimientos.Valor(s, campo.mid(2));
        return {};
    });
}

void TFImpresionSolicitud::SetFecha(const QDate &f)
{
    fijar("QRLFecha", FormatearFecha(f));
}

void TFImpresionSolicitud::SetSolicitante(const QString &nombre, const QString &direccion, const QString &email,
                                          const QString &telefono)
{
    fijar("QRLNombre", nombre);
    fijar("QRLDireccion", direccion);
    fijar("QRLEmail", email);
    fijar("QRLTelefono", telefono);
}

void TFImpresionSolicitud::SetCaracteristicas(const QString &tipo, const QString &pais, const QString &operacion,
                                              const QString &localidad, const QString &provincia)
{
    // Blanks around the texts are cut here, whereas SetSolicitante prints its texts as given.
    fijar("QRLTipo", tipo.trimmed());
    fijar("QRLPais", pais.trimmed());
    fijar("QRLOperacion", operacion.trimmed());
    fijar("QRLLocalidad", localidad.trimmed());
    fijar("QRLProvincia", provincia.trimmed());
}

void TFImpresionSolicitud::SetDetalles(const QString &obs)
{
    fijar("QRMDetalles", obs.trimmed());
}

// ------------------------------------------------------------ a period

TFImpresionSolicitudes::TFImpresionSolicitudes()
{
    SetTitulo(QStringLiteral("Solicitudes"));
    const double ancho = QuickRep1.AnchoUtil();
    struct Columna {
        double x, ancho;
        const char *titulo;
        const char *campo;
    };
    // Each column starts where the previous one ends, and the texts are set in by 1 on both sides:
    // "Fecha" covers 0 to 20 but its text runs from 1 to 19.
    const Columna columnas[] = {{0, 20, "Fecha", "fecha"},
                                {20, 50, "Solicitante", "Solicitante"},
                                {70, 40, "Teléfonos", "Telefonos"},
                                {110, 50, "Inmueble", "Inmueble"},
                                {160, ancho - 160, "Operación", "operacion"}};
    // The request: its line opens its group.
    GrupoInforme &solicitud = QuickRep1.AgregarGrupo(QStringLiteral("idSolicitud"));
    solicitud.encabezado.alto = 6;
    solicitud.encabezado.bordes = BordesBanda::Laterales();
    for (const Columna &c : columnas) {
        QRBand2.Etiqueta({c.x + 1, 0.5, c.ancho - 2, 6}, QString::fromUtf8(c.titulo)).Negrita().Envolver();
        // Only the date column gets a formatter; the others pass an empty one.
        solicitud.encabezado
            .Campo({c.x + 1, 0, c.ancho - 2, 6}, QLatin1String(c.campo),
                   QLatin1String(c.campo) == QLatin1String("fecha") ? FormatoValor(FormatearFechaDeColumna)
                                                                    : FormatoValor())
            .Envolver();
    }
    // Its follow-ups, under their own titles, when it has any.
    GrupoInforme &seguimientos = QuickRep1.AgregarGrupo(QStringLiteral("idSolicitud"));
    Banda &titulos = seguimientos.encabezado;
    titulos.alto = 5;
    titulos.bordes = BordesBanda::Laterales();
    // A row with a null "idSeguimiento" stands for a request without follow-ups. The same test on
    // QRBand3 suppresses the detail line, so such a request prints its own line alone.
    titulos.imprimir = [](const ContextoInforme &c) { return !c.Valor(QStringLiteral("idSeguimiento")).isNull(); };
    struct ColumnaSeguimiento {
        double x, ancho;
        const char *titulo;
        const char *campo;
    };
    // "Seg." takes 1 to 8, hence the first column at 8; the last one ends 1 short of the right
    // edge.
    const ColumnaSeguimiento deSeguimiento[] = {
        {8, 18, "Fecha", "fechaSeguimiento"},       {26, 50, "Detalle", "detalle"},
        {76, 38, "Inmueble", "InmuebleSeguimiento"}, {114, 34, "Respuesta", "respuesta"},
        {148, 18, "Estado", "Estado"},               {166, ancho - 167, "Atendido por", "Usuario"}};
    titulos.Etiqueta({1, 0, 7, 5}, QStringLiteral("Seg.")).Puntos(8).Cursiva();
    QRBand3.alto = 5;
    QRBand3.imprimir = [](const ContextoInforme &c) { return !c.Valor(QStringLiteral("idSeguimiento")).isNull(); };
    for (const ColumnaSeguimiento &c : deSeguimiento) {
        titulos.Etiqueta({c.x, 0, c.ancho, 5}, QString::fromUtf8(c.titulo)).Puntos(8).Negrita().Cursiva();
        QRBand3
            .Campo({c.x, 0, c.ancho, 5}, QLatin1String(c.campo),
                   QLatin1String(c.campo) == QLatin1String("fechaSeguimiento") ? FormatoValor(FormatearFechaDeColumna)
                                                                               : FormatoValor())
            .Puntos(8)
            .Envolver();
    }
    // A line closes the list.
    QRBand4.alto = 1;
    QRBand4.bordes = BordesBanda{true, false, false, false};
}

void TFImpresionSolicitudes::Inicializar(bool soloActivas, const QDate &desde, const QDate &hasta,
                                         Conexion *conexion)
{
    // The dataset is opened before it is handed to the report, and the same two dates go to the
    // query and to the printed period, so the heading matches the rows.
    AbrirSolicitudesDelPeriodo(qSolicitudes, ConexionDeTrabajo(conexion), ContextoDeTrabajo::Actual(), soloActivas,
                               desde, hasta);
    QuickRep1.SetDataset(qSolicitudes);
    SetRangoFechas(desde, hasta);
}

// ------------------------------------------------------------ alarms

TFImpresionAlarmasActivasSeguimientos::TFImpresionAlarmasActivasSeguimientos(const Dataset &alarmas)
{
    SetTitulo(QStringLiteral("Alarmas Activas de Seguimientos"));
    // This list is not bound to a period, so the period labels of the base report are hidden.
    for (ElementoInforme *e : {QRLabelPeriodo, qrlFechaDesde, QRLabelSeparador, qrlFechaHasta})
        e->Visible(false);
    QuickRep1.SetDataset(alarmas);
    const double ancho = QuickRep1.AnchoUtil();
    // Each position is the sum of the widths before it: 22, then 22 + 45 = 67, 67 + 65 = 132 and
    // 132 + 33 = 165. Changing one width means moving the columns after it.
    AgregarColumna(0, 22, QStringLiteral("Fecha"), QStringLiteral("fecha"), FormatearFechaDeColumna);
    AgregarColumna(22, 45, QStringLiteral("Solicitante"), QStringLiteral("Solicitante"));
    AgregarColumna(67, 65, QStringLiteral("Detalle"), QStringLiteral("detalle"));
    AgregarColumna(132, 33, QStringLiteral("Inmueble"), QStringLiteral("Inmueble"));
    AgregarColumna(165, ancho - 165, QStringLiteral("Atendido por"), QStringLiteral("Nombre"));
    // A line closes the list.
    QRBand4.alto = 1;
    QRBand4.bordes = BordesBanda{true, false, false, false};
}
