/*
 * Loads a property of one agency together with the records that hang from it, and answers
 * questions about its operations, address and fixed expenses. A load starts in Cargar, which reads
 * the main row and hands it to CargarDesdeQuery; that one then loads state, referrer, owner and
 * expenses from the ids just read. The connection and the agency are shared by these steps, so
 * both must be set before loading. The queries for the property, its expenses and its operations
 * filter by agency, and empresa() throws while none has been given.
 */
#include "shell/domain/ClassInmueble.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {
// Shared by both expense queries. TGastoFijo::CargarDesdeQuery reads each of these columns, so a
// column added there belongs here too. The month flags are left out because only one of the
// queries selects them.
const char *kColumnasGasto =
    "descripcion,entregaPagoAlProp,trasladaMontoAFactura,incluirEnComision,calculaPorcentaje,"
    "solicitarComprobante,porcentaje,monto,idGastoFijoGenerico";
}

// -------------------------------------------------------------- TGastoFijo

bool *TGastoFijo::AplicaEnMes(int mes)
{
    // The pointer leads into this object, so callers can read or write the flag through it, but
    // only while the object exists and stays in place.
    switch (mes) {
    case 1: return &aplicaEnero;
    case 2: return &aplicaFebrero;
    case 3: return &aplicaMarzo;
    case 4: return &aplicaAbril;
    case 5: return &aplicaMayo;
    case 6: return &aplicaJunio;
    case 7: return &aplicaJulio;
    case 8: return &aplicaAgosto;
    case 9: return &aplicaSeptiembre;
    case 10: return &aplicaOctubre;
    case 11: return &aplicaNoviembre;
    case 12: return &aplicaDiciembre;
    default: return nullptr;
    }
}

void TGastoFijo::CargarDesdeQuery(const Dataset &q)
{
    descripcion = LeerTextoRequerido(q, "descripcion");
    monto = LeerImporteRequerido(q, "monto");
    porcentaje = LeerImporte(q, "porcentaje");
    entregaPagoAlProp = LeerBooleanoRequerido(q, "entregaPagoAlProp");
    trasladaMontoAFactura = LeerBooleanoRequerido(q, "trasladaMontoAFactura");
    incluirEnComision = LeerBooleano(q, "incluirEnComision", false);
    calculaPorcentaje = LeerBooleano(q, "calculaPorcentaje", false);
    solicitarComprobante = LeerBooleano(q, "solicitarComprobante", false);
    // -1 stands for no generic kind, so a Null column and a new object look alike.
    idGastoFijoGenerico = LeerEntero(q, "idGastoFijoGenerico", -1);
    for (int mes = 1; mes <= 12; ++mes) {
        // The flag column of each month is named after it ("aplicaEnero").
        const QString columna = QStringLiteral("aplica") + NombreMes(mes);
        // GetGastosFijosDelMes selects no month columns, and without this test its rows would be
        // read for fields they lack. The pointer is never null here, as mes stays within 1 to 12.
        if (q.TieneCampo(columna))
            *AplicaEnMes(mes) = LeerBooleano(q, columna, false);
    }
}

// ---------------------------------------------------------------- TInmueble

TInmueble::TInmueble()
{
    Estado.SetIdEstado(EstadosInmueble.Disponible);
}

// Owner and referrer get the same connection and agency as the property, so their own later loads
// work in the same scope.
TInmueble::TInmueble(Conexion *conexion, int idEmpresa)
    : Propietario(conexion, idEmpresa), Derivador(conexion, idEmpresa), m_conexion(conexion), m_idEmpresa(idEmpresa)
{
    Estado.SetIdEstado(EstadosInmueble.Disponible);
}

void TInmueble::SetConexion(Conexion *conexion)
{
    // The owner and referrer keep their own connection, so a change has to be passed on to them or
    // they would go on using the earlier one.
    m_conexion = conexion;
    Propietario.SetConexion(conexion);
    Derivador.SetConexion(conexion);
}

int TInmueble::empresa() const
{
    // Called while the query parameters are being built, so an object without agency throws before
    // its query is opened. Zero and negative ids both count as none.
    if (m_idEmpresa <= 0)
        throw ErrorVardelia(QStringLiteral("No se indicó la inmobiliaria del inmueble."));
    return m_idEmpresa;
}

void TInmueble::SetEmpresa(int idEmpresa)
{
    m_idEmpresa = idEmpresa;
    Propietario.SetEmpresa(idEmpresa);
    Derivador.SetEmpresa(idEmpresa);
}

void TInmueble::Cargar(int id, const ContextoDeTrabajo &ctx)
{
    // The agency must be set first, because the load below filters by it and gives it to the owner
    // and referrer it creates.
    SetEmpresa(ctx.idEmpresa);
    Cargar(id);
}

void TInmueble::Cargar(int id)
{
    Dataset q;
    // The inner join means a property whose type has no row is reported as not found, and so is
    // one of another agency. A Null idDerivador arrives as -1, the value TieneDerivador tests for.
    AbrirConsulta(q, ConexionDeTrabajo(m_conexion),
                  "select I.idInmueble, I.idTipoInmueble, I.idPais, I.idProvincia, I.idLocalidad, I.cantBanios, "
                  "I.codPostal, I.idPropietario, I.idEstado, I.fechaIngreso, I.direccion, I.codigo, I.calle, "
                  "I.numero, I.piso, I.dpto, I.cantDormitorios, I.descripcion, TI.Nombre as TipoInmueble, "
                  "TI.diaInicialCalculoMora, COALESCE(I.idDerivador, -1) as idDerivador "
                  "from Inmuebles I inner join TiposDeInmuebles TI on (I.idTipoInmueble = TI.idTipo) "
                  "where I.idInmueble = :idInmueble and I.idEmpresa = :idEmpresa",
                  {{"idInmueble", id}, {"idEmpresa", empresa()}});
    if (q.Vacio())
        throw ErrorVardelia(QString("No se encontró el inmueble %1.").arg(id));
    CargarDesdeQuery(q);
}

void TInmueble::CargarDesdeQuery(const Dataset &q)
{
    idTipoInmueble = LeerEnteroRequerido(q, "idTipoInmueble");
    idPais = LeerEnteroRequerido(q, "idPais");
    idProvincia = LeerEnteroRequerido(q, "idProvincia");
    idLocalidad = LeerEnteroRequerido(q, "idLocalidad");
    cantDormitorios = LeerEntero(q, "cantDormitorios", 0);
    // Late fees run from day 1 when the type sets no day.
    diaInicialCalculoMora = LeerEntero(q, "diaInicialCalculoMora", 1);
    idDerivador = LeerEntero(q, "idDerivador", -1);
    cantBanios = LeerEntero(q, "cantBanios", 0);
    descripcion = LeerTexto(q, "descripcion");
    TipoInmueble = LeerTexto(q, "TipoInmueble");
    codPostal = LeerTexto(q, "codPostal");
    idInmueble = LeerEnteroRequerido(q, "idInmueble");
    idPropietario = LeerEnteroRequerido(q, "idPropietario");
    idEstado = LeerEnteroRequerido(q, "idEstado");
    fechaIngreso = LeerFechaRequerida(q, "fechaIngreso");
    direccion = LeerTextoRequerido(q, "direccion");
    Codigo = LeerTextoRequerido(q, "codigo");
    calle = LeerTexto(q, "calle");
    numero = LeerTexto(q, "numero");
    piso = LeerTexto(q, "piso");
    dpto = LeerTexto(q, "dpto");

    // The related records come last because they need the ids read above: idEstado, idDerivador,
    // idPropietario, and idInmueble for the expenses.
    Estado = TEstadoInmueble(idEstado, m_conexion);
    // A new person replaces the old one even when there is no referrer to load; otherwise reusing
    // the object would keep the previous property's referrer.
    Derivador = TPersona(m_conexion, m_idEmpresa);
    // A referrer id that is not a person (the -1 "none", or a 0 left by old
    // data) loads no referrer.
    if (idDerivador > 0)
        Derivador.Cargar(idDerivador);
    Propietario = TPersona(m_conexion, m_idEmpresa);
    Propietario.Cargar(idPropietario);
    CargarGastosFijos();
}

void TInmueble::CargarGastosFijos()
{
    // Emptied before the query, so a reload does not append to the earlier entries.
    GastosFijos.clear();
    Dataset q;
    // The expenses are filtered by agency through the property they belong to. Ordering by
    // idGastoFijo keeps the list the same from one load to the next.
    AbrirConsulta(q, ConexionDeTrabajo(m_conexion),
                  QString("Select %1,aplicaEnero,aplicaFebrero,aplicaMarzo,aplicaAbril,aplicaMayo,aplicaJunio,"
                          "aplicaJulio,aplicaAgosto,aplicaSeptiembre,aplicaOctubre,aplicaNoviembre,aplicaDiciembre "
                          "from GastosFijosDeInmueble where idInmueble = :idInmueble "
                          "and idInmueble in (select idInmueble from Inmuebles where idEmpresa = :idEmpresa) "
                          "order by idGastoFijo")
                      .arg(QLatin1String(kColumnasGasto)),
                  {{"idInmueble", idInmueble}, {"idEmpresa", empresa()}});
    for (bool hay = q.Primero(); hay; hay = q.Siguiente()) {
        TGastoFijo g;
        g.CargarDesdeQuery(q);
        GastosFijos.append(g);
    }
}

void TInmueble::CopiarDe(const TInmueble &otro)
{
    // Copying onto itself would only repeat the state query.
    if (&otro == this)
        return;
    idTipoInmueble = otro.idTipoInmueble;
    idPais = otro.idPais;
    idProvincia = otro.idProvincia;
    idLocalidad = otro.idLocalidad;
    cantDormitorios = otro.cantDormitorios;
    diaInicialCalculoMora = otro.diaInicialCalculoMora;
    idDerivador = otro.idDerivador;
    cantBanios = otro.cantBanios;
    descripcion = otro.descripcion;
    TipoInmueble = otro.TipoInmueble;
    codPostal = otro.codPostal;
    idInmueble = otro.idInmueble;
    idPropietario = otro.idPropietario;
    idEstado = otro.idEstado;
    fechaIngreso = otro.fechaIngreso;
    direccion = otro.direccion;
    Codigo = otro.Codigo;
    calle = otro.calle;
    numero = otro.numero;
    piso = otro.piso;
    dpto = otro.dpto;
    // The connection and agency are not copied: this object keeps its own, and the state is read
    // on its own connection.
    Estado = TEstadoInmueble(otro.idEstado, m_conexion);
    Propietario.CopiarDe(otro.Propietario);
    Derivador.CopiarDe(otro.Derivador);
    GastosFijos = otro.GastosFijos;
}

void TInmueble::GetOperacion(int idOperacion, TOperacion &operacion) const
{
    operacion.idInmueble = idInmueble;
    operacion.idOperacion = idOperacion;
    Dataset q;
    // The operation is looked up by property and operation id, with the agency checked through
    // Inmuebles.
    AbrirConsulta(q, ConexionDeTrabajo(m_conexion),
                  "select * from OperacionesDeInmueble where idInmueble = :idInmueble and idOperacion = :idOperacion "
                  "and idInmueble in (select idInmueble from Inmuebles where idEmpresa = :idEmpresa)",
                  {{"idInmueble", idInmueble}, {"idOperacion", idOperacion}, {"idEmpresa", empresa()}});
    // Both ids are already in operacion at this point, the other fields are not. The message names
    // the property by its code, or by idInmueble when the code is empty: code "A12" and operation
    // 2 give "El inmueble A12 no tiene la operación 2."
    if (q.Vacio())
        throw ErrorVardelia(
            QString("El inmueble %1 no tiene la operación %2.").arg(Codigo.isEmpty() ? QString::number(idInmueble) : Codigo)
                .arg(idOperacion));
    // Currency and price are required; the fields below them may be Null. The currency's name,
    // moneda, is not touched here.
    operacion.idMoneda = LeerEnteroRequerido(q, "idMoneda");
    operacion.precio = LeerImporteRequerido(q, "precio");
    operacion.ajuste = LeerImporte(q, "ajuste");
    operacion.porcComisionInmo = LeerImporte(q, "porcComisionInmo");
    operacion.porcComisionFacturable = LeerImporte(q, "porcComisionFacturable");
    operacion.topeFacturable = LeerImporte(q, "topeFacturable");
    operacion.porcComComprador = LeerImporte(q, "porcComComprador");
    operacion.Obs = LeerTexto(q, "obs");
    operacion.precioAConsultarEnWeb = LeerBooleano(q, "precioAConsultarEnWeb", false);
}

bool TInmueble::TieneOperacion(int idOperacion) const
{
    // Only the presence of a value matters: a null result means the property lacks the operation,
    // so this asks without the exception GetOperacion would throw.
    return !ConexionDeTrabajo(m_conexion)
                .Escalar("select idOperacion from OperacionesDeInmueble where idInmueble = :idInmueble "
                         "and idOperacion = :idOperacion "
                         "and idInmueble in (select idInmueble from Inmuebles where idEmpresa = :idEmpresa)",
                         {{"idInmueble", idInmueble}, {"idOperacion", idOperacion}, {"idEmpresa", empresa()}})
                .isNull();
}

QString TInmueble::GetDireccionCompleta() const
{
    return DireccionCompleta(Codigo, TipoInmueble, direccion, numero, piso, dpto);
}

QString TInmueble::DireccionCompleta(const QString &codigo, const QString &tipo, const QString &direccion,
                                     const QString &numero, const QString &piso, const QString &dpto)
{
    QString r = "(" + codigo + ") " + tipo + " En " + direccion;
    // The floor decides for the whole tail, number and apartment included. With code "A12", type
    // "Casa" and address "Mitre", a blank floor gives "(A12) Casa En Mitre"; number 100, floor 3
    // and apartment B add " - Nro:100 Piso:3 Dto:B".
    if (!piso.trimmed().isEmpty())
        r += " - Nro:" + numero + " Piso:" + piso + " Dto:" + dpto;
    return r;
}

QString TInmueble::GetTipoYDireccion() const
{
    return TipoInmueble + " En " + direccion;
}

QString TInmueble::GetNombreTipo() const
{
    // Looks the name up by idTipoInmueble each time and leaves the TipoInmueble member unchanged.
    return LeerTexto(ConexionDeTrabajo(m_conexion)
                         .Escalar("select Nombre from TiposDeInmuebles where idTipo = :idTipo and idEmpresa = :idEmpresa",
                                  {{"idTipo", idTipoInmueble}, {"idEmpresa", empresa()}}));
}

bool TInmueble::GastoFijoAplicaEnMes(const TGastoFijo &gasto, int mes)
{
    // AplicaEnMes is not const because it hands out a writable flag; the cast is only for reading
    // it. An invalid month gives a null pointer, hence the test before the dereference.
    bool *flag = const_cast<TGastoFijo &>(gasto).AplicaEnMes(mes);
    return flag && *flag;
}

Importe TInmueble::TotalGastosFijosDelMes(int mes) const
{
    Importe total;
    // Works on the list in memory, without a query. With 100 and 50 applying in January, the 50
    // asking for its voucher, and 30 only in February, month 1 gives 100. A month outside 1 to 12
    // matches nothing.
    for (const TGastoFijo &g : GastosFijos)
        if (GastoFijoAplicaEnMes(g, mes) && !g.solicitarComprobante)
            total += g.monto;
    return total;
}

TGastosFijos TInmueble::GetGastosFijosDelMes(const QString &nombreMes) const
{
    // The column is chosen from the fixed list of month names, never built
    // from the text received.
    QString columna;
    // Case and outer blanks are ignored, so " enero " matches month 1 and selects aplicaEnero.
    for (int m = 1; m <= 12; ++m)
        if (nombreMes.trimmed().compare(NombreMes(m), Qt::CaseInsensitive) == 0)
            columna = QStringLiteral("aplica") + NombreMes(m);
    if (columna.isEmpty())
        throw ErrorVardelia(QString("\"%1\" no es el nombre de un mes.").arg(nombreMes));
    Dataset q;
    // A column name cannot be a bound parameter, so it goes in as text, while the ids are bound.
    AbrirConsulta(q, ConexionDeTrabajo(m_conexion),
                  QString("Select %1 from GastosFijosDeInmueble where %2 = 1 and idInmueble = :idInmueble "
                          "and idInmueble in (select idInmueble from Inmuebles where idEmpresa = :idEmpresa) "
                          "order by idGastoFijo")
                      .arg(QLatin1String(kColumnasGasto), columna),
                  {{"idInmueble", idInmueble}, {"idEmpresa", empresa()}});
    // Built from the stored rows; the object's own GastosFijos list is neither used nor changed.
    TGastosFijos lista;
    for (bool hay = q.Primero(); hay; hay = q.Siguiente()) {
        TGastoFijo g;
        g.CargarDesdeQuery(q);
        lista.append(g);
    }
    return lista;
}

bool TInmueble::EstaDisponible() const
{
    return idEstado == EstadosInmueble.Disponible;
}
