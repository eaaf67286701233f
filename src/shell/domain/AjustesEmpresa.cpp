/*
 * Describes the agency's editable settings as data. Five small builders, one for each kind of
 * control, turn a group, a column and a caption into an AjusteEmpresa and fill the fields their
 * kind does not use with neutral values. AjustesDeAdministracion lists the results once and keeps
 * them for the life of the program, GruposDeAjustes gives the headings in page order, and
 * ColumnasDeAjustes picks the columns of one table out of the same list. No value is read or saved
 * here: an entry says only where a setting is kept and how it is edited.
 */
#include "shell/domain/AjustesEmpresa.h"

#include <QStringList>

namespace {
// The group names serve both as the headings in GruposDeAjustes and as the grupo of the entries,
// so rewording one here changes both sides together, while a literal typed into an entry could
// drift from its heading. They are built during static initialisation and copied into the two
// lists when those are first requested. Neither list may therefore be requested from another
// source file's static initialiser, which could run before these strings exist.
const QString Inmuebles = QStringLiteral("Inmuebles y personas");
const QString Alquileres = QStringLiteral("Alquileres");
const QString Cobranzas = QStringLiteral("Cobranzas y recibos de inquilinos");
const QString Propietarios = QStringLiteral("Liquidaciones y recibos de propietarios");
const QString Caja = QStringLiteral("Caja, balance y ventas");
const QString Consorcios = QStringLiteral("Consorcios");
const QString Agenda = QStringLiteral("Agenda y solicitudes");
const QString Sistema = QStringLiteral("Sistema");

using T = AjusteEmpresa::Tipo;

// A check box needs no range and no choices, so minimo and maximo stay 0 and the list stays empty.
// The table defaults to Parametros; a flag kept elsewhere names its table as the last argument, as
// verOrientacionConsumidor does with Empresa.
AjusteEmpresa marca(const QString &grupo, const char *columna, const char *caption,
                    const QString &tabla = QStringLiteral("Parametros"))
{
    // The braces fill AjusteEmpresa by position. Its first four fields are all QString, so
    // reordering them in the struct would still compile here and would silently put captions where
    // columns belong. Column names are plain ASCII and can go through QLatin1String, but captions
    // carry accents and are decoded as UTF-8, which requires the source to stay in that encoding.
    return {tabla, QLatin1String(columna), grupo, QString::fromUtf8(caption), T::Bandera, 0, 0, {}};
}

// The limits travel with the entry for the control to apply; nothing here checks a stored value
// against them. The lower limit can be a value with a meaning of its own:
// tamanioFuenteClienteRecibo runs from 0 to 30, and its caption gives 0 as the size set by the
// format. There is no table argument, so a number kept outside Parametros would need one added, as
// marca and texto have.
AjusteEmpresa numero(const QString &grupo, const char *columna, const char *caption, int minimo, int maximo)
{
    return {QStringLiteral("Parametros"), QLatin1String(columna), grupo, QString::fromUtf8(caption), T::Entero,
            minimo, maximo, {}};
}

// For a text the range fields change meaning: minimo stays 0 and maximo carries largo, a count of
// characters and not a value. For example, letraReciboFija passes 1 and so admits a single letter,
// while textoItemHonorarios passes 100. An empty text can be a meaningful setting, as the captions
// of letraReciboFija and etiquetaTotalRecibo explain, so it should not be treated as a missing
// value.
AjusteEmpresa texto(const QString &grupo, const char *columna, const char *caption, int largo,
                    const QString &tabla = QStringLiteral("Parametros"))
{
    return {tabla, QLatin1String(columna), grupo, QString::fromUtf8(caption), T::Texto, 0, largo, {}};
}

// The entry carries no choices: the entities belong to the agency's data, so opciones stays empty
// and the code that edits the setting has to obtain them itself. The zeros in minimo and maximo
// are fillers and not limits, since the value for no entity, -1, lies outside them.
AjusteEmpresa recaudadora(const QString &grupo, const char *columna, const char *caption)
{
    return {QStringLiteral("Parametros"), QLatin1String(columna), grupo, QString::fromUtf8(caption),
            T::Recaudadora, 0, 0, {}};
}

// Each pair holds the number stored in the column and the caption shown for it. Saved settings
// refer to the number, so a caption can be reworded freely but a number already in use must keep
// its meaning. The number is not the position in the list either: idFormatoFichaInmueble starts at
// 1, so its first choice, at index 0, stores 1.
AjusteEmpresa opciones(const QString &grupo, const char *columna, const char *caption,
                       QList<QPair<int, QString>> lista)
{
    // The list was received by value, so it can be moved into the entry without a second copy.
    return {QStringLiteral("Parametros"), QLatin1String(columna), grupo, QString::fromUtf8(caption), T::Opciones,
            0, 0, std::move(lista)};
}
}

// This order has to be kept by hand in step with the blocks of AjustesDeAdministracion, because
// nothing compares the two lists. A new group needs its constant above, its place here and its
// block of entries at the same position below.
const QStringList &GruposDeAjustes()
{
    static const QStringList grupos = {Inmuebles, Alquileres, Cobranzas, Propietarios,
                                       Caja,      Consorcios, Agenda,    Sistema};
    return grupos;
}

// The list is built on the first call and never changes afterwards, so callers may keep the
// reference, or pointers to its entries, until the program ends. The order of the entries is the
// order on the page, which means that moving a line moves its control. Captions may be reworded at
// will, but each column string has to match the real column of its table exactly as the database
// knows it, since the compiler cannot check it.
const QList<AjusteEmpresa> &AjustesDeAdministracion()
{
    // The comments between the entries only mark the blocks for the reader. What places an entry
    // in a group is its first argument, so a line moved to another block must have that argument
    // changed as well.
    static const QList<AjusteEmpresa> ajustes = {
        // Inmuebles y personas
        marca(Inmuebles, "BuscarSolicitudesAltaInmueble",
              "Buscar las solicitudes que coinciden con el inmueble (botón \"Chequear solicitudes\" de la ficha)"),
        marca(Inmuebles, "verAtributosDinamicos",
              "Habilitar atributos dinámicos (página de la ficha del inmueble y menú \"Atributos dinámicos\")"),
        marca(Inmuebles, "verTituloInmueble", "Mostrar el título del inmueble en su ficha"),
        marca(Inmuebles, "verDatosExtrasInmueble", "Mostrar \"Entre calles\" en la ficha del inmueble"),
        marca(Inmuebles, "permiteAltaZona",
              "Permitir agregar países y provincias desde las fichas de inmuebles y personas"),
        marca(Inmuebles, "bloquearAltaLocalidad", "No permitir agregar localidades desde la ficha del inmueble"),
        marca(Inmuebles, "permiteAltaImagenesPublicas", "Permitir agregar imágenes públicas a los inmuebles"),
        marca(Inmuebles, "permiteAltaImagenesPrivadas", "Permitir agregar imágenes privadas a los inmuebles"),
        marca(Inmuebles, "verImagenesPrivadas", "Mostrar las imágenes privadas en la ficha del inmueble"),
        marca(Inmuebles, "webPropia", "Las fichas web de los inmuebles están en la web propia de la inmobiliaria"),
        marca(Inmuebles, "incluirImagenesEnMail",
              "Ofrecer incluir todas las imágenes del inmueble al enviarlo por mail"),
        marca(Inmuebles, "configurarColumnasEntidad",
              "Usar las columnas configuradas en los listados de inmuebles y alquileres"),
        marca(Inmuebles, "configurarBuscadorEntidad",
              "Usar los campos de búsqueda configurados en los listados de inmuebles y alquileres"),
        opciones(Inmuebles, "idFormatoFichaInmueble", "Formato de la ficha y de la tasación de inmuebles:",
                 {{1, QStringLiteral("Formato 1 (con las imágenes en hojas aparte)")},
                  {2, QStringLiteral("Formato 2")}}),

        // Alquileres
        marca(Alquileres, "comisionFacturable",
              "Manejar un porcentaje de comisión a facturar distinto de la comisión cobrada"),
        numero(Alquileres, "decimalesComision", "Decimales de los porcentajes de comisión:", 0, 4),
        marca(Alquileres, "obsLargaAlquileres", "Usar observaciones extensas en los contratos de alquiler"),
        marca(Alquileres, "activarCalculosAjusteDePrecios",
              "Prorratear en el pago los ajustes de precio que empiezan dentro del mes"),
        marca(Alquileres, "verCajaAlquileres", "Ver acceso directo a caja de alquileres desde el sector de cuentas"),
        recaudadora(Alquileres, "idRecaudadoraGastosContrato",
                    "Entidad recaudadora que numera los recibos de gastos de contrato:"),

        // Cobranzas y recibos de inquilinos
        marca(Cobranzas, "verPropImpInquilino", "Imprimir el propietario en los recibos del inquilino"),
        marca(Cobranzas, "cambiarLetraRecibo", "Permitir elegir la letra del recibo al registrar los pagos"),
        marca(Cobranzas, "verCtosProgEnPagos", "Mostrar los botones de conceptos programados en los pagos"),
        marca(Cobranzas, "permiteExcluirGastos", "Permitir excluir gastos extras del recibo impreso"),
        marca(Cobranzas, "ocultarDuedaPagosAlquiler", "Ocultar la deuda del contrato en la consola de pagos"),
        marca(Cobranzas, "ocultarFacturacionPagosInquilino",
              "No ofrecer la factura electrónica a nombre del propietario en los pagos de inquilinos"),
        marca(Cobranzas, "excluirDepositosBancariosDeCaja",
              "Excluir de la caja los depósitos bancarios de las cuentas corrientes"),
        recaudadora(Cobranzas, "idRecaudadoraDepositosBancarios",
                    "Entidad recaudadora de los movimientos inversos de depósitos bancarios:"),
        marca(Cobranzas, "reciboInqFormaDePago", "Recibo: mostrar la forma de pago (efectivo y depósito)"),
        marca(Cobranzas, "reciboInqLetraB", "Recibo: letra B, sin la leyenda \"DOCUMENTO NO VALIDO COMO FACTURA\""),
        marca(Cobranzas, "reciboInqSinIdentificacion", "Recibo: sin título, número ni letra"),
        marca(Cobranzas, "reciboInqMonedaRD", "Recibo: importes en RD$"),
        marca(Cobranzas, "reciboInqPreimpreso", "Recibo: impresión sobre papel preimpreso"),
        marca(Cobranzas, "reciboInqOcultarPropietario", "Recibo: ocultar el propietario"),
        marca(Cobranzas, "reciboInqOcultarLeyendaTerceros",
              "Recibo: ocultar la leyenda de cobro por cuenta y orden de terceros"),
        marca(Cobranzas, "reciboInqInquilinoDestacado", "Recibo: nombre del inquilino destacado"),
        marca(Cobranzas, "reciboInqLeyendaPropietario", "Recibo: leyenda de cobro por cuenta y orden del propietario"),
        marca(Cobranzas, "reciboInqCuitPropietario", "Recibo: CUIT del propietario junto a su nombre"),
        marca(Cobranzas, "verOrientacionConsumidor", "Recibo: leyenda de orientación al consumidor",
              QStringLiteral("Empresa")),
        texto(Cobranzas, "telefonoOrientacionConsumidor", "Teléfono de orientación al consumidor:", 50),
        texto(Cobranzas, "legajoMunicipal", "Legajo municipal (se imprime en los recibos):", 50,
              QStringLiteral("Empresa")),

        // Liquidaciones y recibos de propietarios
        marca(Propietarios, "imprimirResumenLiquidacion", "Imprimir el resumen al liquidar al propietario"),
        marca(Propietarios, "confirmarLiquidacion", "Pedir confirmación antes de generar una liquidación"),
        marca(Propietarios, "permitirLiquidacionNegativa", "Permitir liquidaciones con total negativo"),
        marca(Propietarios, "preguntarFacturarHonorarios",
              "Preguntar si se facturan los honorarios al abrir un pago al propietario sin facturar"),
        opciones(Propietarios, "formatoDescInmueble", "Descripción del inmueble en los recibos:",
                 {{0, QStringLiteral("Descripción interna")},
                  {1, QStringLiteral("Descripción interna + inquilino")},
                  {2, QStringLiteral("Tipo + Dirección")},
                  {3, QStringLiteral("Descripción interna + nro de carpeta")},
                  {4, QStringLiteral("Descripción interna + inquilino + nro de carpeta")},
                  {5, QStringLiteral("Descripción interna + inquilino + nro de carpeta + nro recibo")}}),
        texto(Propietarios, "textoItemHonorarios", "Texto del renglón de honorarios:", 100),
        texto(Propietarios, "etiquetaTotalRecibo", "Texto del total del recibo (vacío: \"TOTAL\"):", 50),
        marca(Propietarios, "reciboSinLetra", "Recibo: sin letra ni leyenda"),
        marca(Propietarios, "reciboPropConRecuadros", "Recibo: con recuadros"),
        marca(Propietarios, "reciboPropCobradoYAbonado", "Recibo: \"Se cobró y se abonó\" en los gastos entregados"),
        marca(Propietarios, "reciboPropSinComprobantesEntregados", "Recibo: sin la lista de comprobantes entregados"),
        marca(Propietarios, "reciboPreimpreso", "Recibo: impresión sobre papel preimpreso"),
        texto(Propietarios, "letraReciboFija", "Letra fija del recibo (vacío: la elegida en el pago):", 1),
        numero(Propietarios, "tamanioFuenteClienteRecibo",
               "Tamaño de letra del propietario en el recibo (0: el del formato):", 0, 30),
        numero(Propietarios, "MargenTopFactProp", "Margen superior de la factura de honorarios (milímetros):", 0,
               999),
        numero(Propietarios, "MargenleftFactProp", "Margen izquierdo de la factura de honorarios (milímetros):", 0,
               999),

        // Caja, balance y ventas
        marca(Caja, "verCajaGeneral",
              "Ver acceso directo a informe de movimientos de caja desde el sector de cuentas"),
        marca(Caja, "verCGAllMov", "Informe de caja: mostrar la página de todos los movimientos"),
        marca(Caja, "verCGBalance", "Informe de caja: mostrar la página de balance"),
        marca(Caja, "restringirBalanceCaja",
              "Informe de caja: balance solo para los perfiles con el permiso \"Ver el balance de caja\""),
        marca(Caja, "balanceCajaConFiltroDepositos",
              "Informe de caja: abrir en el balance, con la opción de incluir los cobros vía depósitos en banco"),
        marca(Caja, "usaDivisionHonorarios", "Balance: división de honorarios entre socios"),
        recaudadora(Caja, "recaudadoraMitadComisiones",
                    "División de honorarios: entidad que recibe la mitad de las comisiones:"),
        marca(Caja, "usaUnidadesDeNegocio", "Balance: análisis por unidades de negocio"),
        recaudadora(Caja, "recaudadoraUnidadIAP", "Unidades de negocio: entidad de ingresos de Administración:"),
        recaudadora(Caja, "recaudadoraUnidadIT", "Unidades de negocio: entidad de ingresos de Locación:"),
        recaudadora(Caja, "recaudadoraUnidadIV", "Unidades de negocio: entidad de ingresos de Compra y Venta:"),
        recaudadora(Caja, "recaudadoraUnidadEC",
                    "Unidades de negocio: entidad de ingresos de Proyecto y dirección de obra:"),
        recaudadora(Caja, "recaudadoraUnidadGF", "Unidades de negocio: entidad de egresos:"),
        recaudadora(Caja, "recaudadoraUnidadSE", "Unidades de negocio: segunda entidad de egresos:"),
        marca(Caja, "verMovimientosExcluidos", "Separar en la caja los movimientos formales de los excluidos"),
        recaudadora(Caja, "idRecaudadoraMovInversos", "Entidad recaudadora de los movimientos inversos:"),
        marca(Caja, "generarNroReciboVentas", "Numerar los recibos de los pagos de ventas"),
        marca(Caja, "ventasComoProyectos",
              "Presentar las ventas como proyectos (\"Nuevo proyecto\", \"Proyecto y dirección de obra\")"),
        recaudadora(Caja, "idRecaudadoraComprobanteGenerico",
                    "Generador de comprobantes: entidad recaudadora propuesta:"),
        opciones(Caja, "detalleComprobanteGenerico", "Comprobantes genéricos dobles: detalle impreso:",
                 {{0, QStringLiteral("Sin detalle")},
                  {1, QStringLiteral("El detalle del comprobante")},
                  {2, QStringLiteral("El detalle y el detalle adicional")}}),

        // Consorcios
        marca(Consorcios, "permiteImportarConsorcios",
              "Permitir importar unidades funcionales y liquidaciones desde planillas"),
        marca(Consorcios, "verSaldoAHoyCO", "Mostrar \"Saldo a hoy\" en las liquidaciones y gastos de consorcios"),
        marca(Consorcios, "verEdicionCalculoIntereseCO",
              "Permitir elegir sobre qué movimientos se calculan intereses (columna \"Capital\")"),
        marca(Consorcios, "fuenteGrandeLiqCO", "Recibos de expensas con letra grande"),
        marca(Consorcios, "rotuloSenorCO", "Recibos de expensas con el rótulo \"Señor/a:\""),
        marca(Consorcios, "ocultarTotalConDeudaCO", "Recibos de expensas: ocultar el total de las unidades con deuda"),

        // Agenda y solicitudes
        marca(Agenda, "verTareasDerivadas", "Habilitar la derivación de tareas entre usuarios en la agenda comercial"),

        // Sistema
        marca(Sistema, "buscarConClic", "Buscar en los listados al presionar el botón de búsqueda (no con cada tecla)"),
        marca(Sistema, "ocultarDashborad", "No cargar la pantalla inicial"),
    };
    return ajustes;
}

// Derives the columns from the settings list, so a new entry is included without a second list to
// maintain. They come out in page order: for "Empresa" the result is verOrientacionConsumidor
// followed by legajoMunicipal, the two entries that name that table. A table that no entry uses
// gives an empty list, so a caller that builds a statement from the result must allow for having
// no columns.
QStringList ColumnasDeAjustes(const QString &tabla)
{
    QStringList r;
    // The table name is compared without regard to case, so "parametros" finds the same entries as
    // "Parametros". The columns are returned with the spelling of their entry.
    for (const AjusteEmpresa &a : AjustesDeAdministracion())
        if (a.tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            r << a.columna;
    return r;
}
