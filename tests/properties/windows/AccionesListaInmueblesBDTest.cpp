#include "apoyo/ServiciosGrabados.h"
#include "shell/ApoyoShell.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/AccionesListaInmuebles.h"
#include "properties/prints/ImpresionesInmuebles.h"
#include "properties/windows/InmueblesABM.h"
#include "plataforma/Reloj.h"
#include "properties/windows/ReIngresoInmueble.h"
#include "properties/windows/SeguimientosDeInmueble.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Saves where the test says and remembers the name offered.
class GuardarListaEn : public ServicioArchivos
{
public:
    GuardarListaEn(QString ruta, QString *propuesto) : m_ruta(std::move(ruta)), m_propuesto(propuesto) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &propuesto, const QString &,
                              const QString &) override
    {
        *m_propuesto = QFileInfo(propuesto).fileName(); // proposed in the documents folder
        return m_ruta;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QString m_ruta;
    QString *m_propuesto;
};

class AccionesListaInmueblesBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        SoloLectura = false;
        propietario = Persona("Dueño Lista");
    }
    int Estado(int id) { return con().Escalar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", id}}).toInt(); }
    int Archivado(int id)
    {
        return con().Escalar("SELECT archivado FROM Inmuebles WHERE idInmueble = :i", {{"i", id}}).toInt();
    }
    int propietario = 0;
};

// The list's own "Eliminar" asks and deletes the row's property.
TEST_F(AccionesListaInmueblesBD, EliminarDesdeLaLista)
{
    DatosInmueble di;
    di.codigo = "EL03";
    const int desdeLista = Inmueble(propietario, di);
    TFInmueblesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    EXPECT_TRUE(lista.AEliminar->isVisible());
    ASSERT_TRUE(lista.QTabla->Localizar("idInmueble", desdeLista));
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    lista.AEliminarExecute();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Inmuebles WHERE idInmueble = :i", {{"i", desdeLista}}).toInt(), 0);
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, "Se eliminó correctamente el Inmueble.");
}

// "Indicar re-ingreso" from the list: enabled only for sold, archived or
// rented-without-contract properties; a property with a sale not finished
// asks first (No stops); the re-entry window gets the row's code and the
// property comes back available.
TEST_F(AccionesListaInmueblesBD, IndicarReingresoDesdeLaLista)
{
    const TEstadosInmueble &E = EstadosInmueble;
    struct Caso {
        int estado;
        bool habilitado;
    };
    const std::vector<Caso> casos = {{E.Disponible, false}, {E.Alquilado, false}, {E.ReservadoAlquiler, false},
                                     {E.Vendido, true},     {E.Archivado, true},  {E.AlquiladoSinContrato, true}};
    std::vector<int> ids;
    int n = 0;
    for (const Caso &c : casos) {
        DatosInmueble di;
        di.codigo = QStringLiteral("RI%1").arg(++n);
        di.idEstado = c.estado;
        ids.push_back(Inmueble(propietario, di));
    }
    TFInmueblesABM lista;
    lista.SetConexion(&con());
    TFiltroInmuebles filtro = lista.Filtro();
    filtro.idEstado = -1;
    filtro.archivado = true;
    lista.SetFiltro(filtro);
    lista.ensurePolished();
    lista.AProcesarExecute();
    for (size_t i = 0; i < casos.size(); ++i) {
        ASSERT_TRUE(lista.QTabla->Localizar("idInmueble", ids[i]));
        lista.Acciones->Actualizar();
        EXPECT_EQ(lista.Acciones->AIndicarReingreso->isEnabled(), casos[i].habilitado) << casos[i].estado;
    }
    UsuarioActual.permiteModificacion = false;
    lista.Acciones->Actualizar();
    EXPECT_FALSE(lista.Acciones->AIndicarReingreso->isEnabled()) << "needs the modify right";
    UsuarioActual.permiteModificacion = true;

    // The sold property has a sale without deed.
    const int vendido = ids[3];
    const int comprador = Persona("Comprador");
    con().Modificar("INSERT INTO Ventas (fecha, idComprador, idMartillero, idInmueble, montoTotalVenta, idMoneda, "
                    "idEmpresa) VALUES (:f, :c, :c, :i, :m, (SELECT MIN(idMoneda) FROM Monedas), :e)",
                    {{"f", QDate(2024, 3, 1)}, {"c", comprador}, {"i", vendido},
                     {"m", Importe::DesdeTexto("1000").AVariant()}, {"e", idEmpresa}});
    QString codigoRecibido;
    Modal::Enganchar("TFReIngresoInmueble", [&](QDialog &d) {
        auto &v = dynamic_cast<TFReIngresoInmueble &>(d);
        codigoRecibido = v.GetIdInmueble() > 0 ? QString::number(v.GetIdInmueble()) : QString();
        v.AAceptarExecute();
        return v.result();
    });
    const QString pregunta = "¡Atención! El inmueble registra Ventas sin finalizar. ¿Desea continuar de todos modos?";
    const auto dijo = [&](const QString &texto) {
        for (const auto &m : mensajes)
            if (m.texto == texto)
                return true;
        return false;
    };
    ASSERT_TRUE(lista.QTabla->Localizar("idInmueble", vendido));
    // Answering No stops before the window.
    mensajes.clear();
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::No));
    lista.Acciones->AIndicarReingresoExecute();
    EXPECT_TRUE(dijo(pregunta));
    EXPECT_TRUE(codigoRecibido.isEmpty());
    EXPECT_EQ(Estado(vendido), E.Vendido);

    // Yes goes on: the window has the row's property and re-enters it.
    mensajes.clear();
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    lista.Acciones->AIndicarReingresoExecute();
    EXPECT_TRUE(dijo(pregunta));
    EXPECT_EQ(codigoRecibido, QString::number(vendido));
    EXPECT_EQ(Estado(vendido), E.Disponible);
    EXPECT_TRUE(dijo("El inmueble ha sido re ingresado correctamente"));

    // The archived one has no sale: no question, straight to the window.
    mensajes.clear();
    ASSERT_TRUE(lista.QTabla->Localizar("idInmueble", ids[4]));
    lista.Acciones->AIndicarReingresoExecute();
    EXPECT_FALSE(dijo(pregunta));
    EXPECT_EQ(Estado(ids[4]), E.Disponible);
    EXPECT_EQ(Archivado(ids[4]), 0);
    Modal::Desenganchar("TFReIngresoInmueble");
}

// "Descargar como PDF" writes the list with descriptions where the user
// says, offering "ListadoDeInmuebles.pdf"; a cancelled dialog writes nothing.
TEST_F(AccionesListaInmueblesBD, DescargarListadoComoPdf)
{
    DatosInmueble di;
    di.codigo = "PD01";
    OperacionAlquiler(Inmueble(propietario, di), "75000");
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ruta = carpeta.filePath("lista.pdf");
    QString propuesto;
    TFInmueblesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    lista.AProcesarExecute();

    ServicioArchivos::Reemplazar(std::make_unique<GuardarListaEn>(QString(), &propuesto));
    lista.Acciones->ADescargarPDFExecute();
    EXPECT_EQ(propuesto, "ListadoDeInmuebles.pdf");
    EXPECT_FALSE(QFile::exists(ruta));

    ServicioArchivos::Reemplazar(std::make_unique<GuardarListaEn>(ruta, &propuesto));
    lista.Acciones->ADescargarPDFExecute();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    ServicioArchivos::Reemplazar(nullptr);

    // Both prints are in the popup.
    const QStringList entradas = [&] {
        QStringList t;
        for (QAction *a : lista.PopupMenu->actions())
            t << a->text();
        return t;
    }();
    EXPECT_TRUE(entradas.contains("Descargar como PDF"));
    EXPECT_TRUE(entradas.contains("Imprimir ( incluye descripciones )"));
    EXPECT_TRUE(entradas.contains("Indicar re-ingreso"));
}

// The list has one row per operation with its price, currency and
// operation, and the exclusivity and its situation as of today; an operation
// condition of the filter keeps only the operations that meet it. The list
// print reads those columns.
TEST_F(AccionesListaInmueblesBD, UnaFilaPorOperacionConPrecioYExclusividad)
{
    Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    DatosInmueble di;
    di.codigo = "OP01";
    const int dos = Inmueble(propietario, di);
    OperacionAlquiler(dos, "75000");
    con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, idEmpresa) "
                    "VALUES (:i, 2, :p, 1, :e)",
                    {{"i", dos}, {"p", Importe::DesdeTexto("120000").AVariant()}, {"e", idEmpresa}});
    di.codigo = "OP02";
    const int ninguna = Inmueble(propietario, di);
    di.codigo = "OP03";
    const int vencida = Inmueble(propietario, di);
    di.codigo = "OP04";
    const int activa = Inmueble(propietario, di);
    const auto exclusiva = [&](int id, const QDate &vto) {
        con().Modificar("UPDATE Inmuebles SET tipoNegocio = 2, fechaVtoNegocio = :v WHERE idInmueble = :i",
                        {{"v", vto}, {"i", id}});
    };
    exclusiva(vencida, QDate(2024, 6, 9));
    exclusiva(activa, QDate(2024, 6, 10));

    TFInmueblesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    lista.AProcesarExecute();
    struct Fila {
        QString codigo, operacion, precio, exclusividad, situacion;
    };
    const auto filas = [&] {
        std::vector<Fila> v;
        for (int i = 0; i < lista.QTabla->CantidadFilas(); ++i) {
            const QVariant p = lista.QTabla->Valor(i, "precio");
            v.push_back({lista.QTabla->Valor(i, "codigo").toString().trimmed(),
                         lista.QTabla->Valor(i, "operacion").toString().trimmed(),
                         p.isNull() ? QString() : Importe::DesdeVariant(p).ATexto(),
                         lista.QTabla->Valor(i, "Exclusividad").toString(),
                         lista.QTabla->Valor(i, "SituacionExc").toString()});
        }
        return v;
    };
    std::vector<Fila> v = filas();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].codigo, "OP01");
    EXPECT_FALSE(v[0].operacion.isEmpty());
    EXPECT_EQ(v[0].precio, Importe::DesdeTexto("75000").ATexto());
    EXPECT_EQ(v[1].codigo, "OP01");
    EXPECT_EQ(v[1].precio, Importe::DesdeTexto("120000").ATexto());
    EXPECT_NE(v[0].operacion, v[1].operacion);
    EXPECT_EQ(v[2].codigo, "OP02");
    EXPECT_TRUE(v[2].precio.isEmpty()) << "no operation: one row without price";
    EXPECT_EQ(v[2].exclusividad, "No");
    EXPECT_EQ(v[2].situacion, "Sin Exclusividad");
    EXPECT_EQ(v[3].exclusividad, "Sí");
    EXPECT_EQ(v[3].situacion, "Vencida");
    EXPECT_EQ(v[4].situacion, "Activa") << "the due day itself is still active";
    EXPECT_EQ(lista.QTabla->Valor(0, "moneda").toString().isEmpty(), false);

    // Only the rent operation of the property with two.
    TFiltroInmuebles f = lista.Filtro();
    f.idOperacion = 1;
    lista.SetFiltro(f);
    v = filas();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].codigo, "OP01");
    EXPECT_EQ(v[0].precio, Importe::DesdeTexto("75000").ATexto());

    // The print of the list shows the operation's price.
    f.idOperacion = -1;
    lista.SetFiltro(f);
    TFInmueblesABMImp impresion(*lista.QTabla);
    QStringList textos;
    for (const PaginaMaquetada &pagina : impresion.Maquetar())
        textos += pagina.Textos();
    EXPECT_TRUE(textos.contains("120.000,00")) << textos.join('|').toStdString();
    (void)ninguna;
}

// The portal page of the agency: its id and encoded name on the configured
// portal; without a portal, or with one that is not a web address, nothing
// opens and the user is told.
TEST_F(AccionesListaInmueblesBD, RedVardeliaConElNombreCodificado)
{
    EXPECT_EQ(AccionesInmuebles::DireccionRedVardelia("https://red.example.com/", 7, "Núñez & Hijos #1"),
              "https://red.example.com/propiedades.aspx?idEmpresa=7&inmobiliaria=N%C3%BA%C3%B1ez%20%26%20Hijos%20%231"
              "&idProvincia=-1&idTipoInmueble=-1");
    EXPECT_TRUE(AccionesInmuebles::DireccionRedVardelia("  ", 7, "X").isEmpty());

    TFInmueblesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    lista.Acciones->ARedVardeliaExecute();
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_FALSE(mensajes.empty()) << "no portal configured";
    EscribirInstalacion("PortalVardelia", "file:///etc");
    lista.Acciones->ARedVardeliaExecute();
    EXPECT_TRUE(abiertas.isEmpty());
    EscribirInstalacion("PortalVardelia", "https://red.example.com");
    lista.Acciones->ARedVardeliaExecute();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].host(), "red.example.com");
    EXPECT_EQ(abiertas[0].path(), "/propiedades.aspx");
    EXPECT_TRUE(abiertas[0].query(QUrl::FullyEncoded).startsWith(QStringLiteral("idEmpresa=%1&").arg(idEmpresa)));

    // "¡Quiero mi Web!": the offer page when it is a web address, else the
    // user is told.
    abiertas.clear();
    mensajes.clear();
    EscribirInstalacion("OfertaWebVardelia", "javascript:alert(1)");
    lista.Acciones->AQuieroMiWebExecute();
    EXPECT_TRUE(abiertas.isEmpty());
    ASSERT_FALSE(mensajes.empty());
    EXPECT_TRUE(mensajes.back().texto.startsWith("No fue posible acceder al link relacionado"));
    EscribirInstalacion("OfertaWebVardelia", "https://oferta.example.com/web");
    lista.Acciones->AQuieroMiWebExecute();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].toString(), "https://oferta.example.com/web");
}

// The composed address keeps 4 characters of the number, 2 of the floor and
// 3 of the flat, and the street alone without a floor; the days since entry
// are not counted for operations 6 and 7.
TEST(ListaInmuebles, DireccionYDiasDeAlta)
{
    struct CasoDireccion {
        const char *direccion, *numero, *piso, *dpto, *esperado;
    };
    const CasoDireccion direcciones[] = {
        {"Mitre", "1234", "", "B", "Mitre"},
        {"Mitre", "1234", "  ", "B", "Mitre"},
        {"Mitre", "123456", "105", "ABCD", "Mitre - Nro:1234 Piso:10 Dto:ABC"},
        {"Mitre", "", "3", "", "Mitre - Nro: Piso:3 Dto:"},
    };
    for (const auto &c : direcciones)
        EXPECT_EQ(TFInmueblesABM::DireccionCompuesta(c.direccion, c.numero, c.piso, c.dpto), c.esperado) << c.esperado;
    EXPECT_EQ(TFInmueblesABM::DireccionCompuesta(QString(90, 'x'), "1", "2", "3").size(), 79);

    const QDate hoy(2024, 6, 10);
    struct CasoDias {
        QVariant operacion, ingreso;
        int dias;
    };
    const CasoDias dias[] = {
        {1, QDate(2024, 6, 1), 9}, {2, QDate(2023, 6, 10), 366}, {6, QDate(2024, 1, 1), 0},
        {7, QDate(2024, 1, 1), 0}, {QVariant(), QDate(2024, 6, 9), 1}, {1, QVariant(), 0},
    };
    for (const auto &c : dias)
        EXPECT_EQ(TFInmueblesABM::DiasDeAlta(c.operacion, c.ingreso, hoy).toInt(), c.dias) << c.operacion.toInt();

    // Three distinct state icons.
    const qint64 disponible = TFInmueblesABM::IconoEstado(EstadosInmueble.Disponible).cacheKey();
    const qint64 archivado = TFInmueblesABM::IconoEstado(EstadosInmueble.Archivado).cacheKey();
    const qint64 otro = TFInmueblesABM::IconoEstado(EstadosInmueble.Vendido).cacheKey();
    EXPECT_NE(disponible, archivado);
    EXPECT_NE(disponible, otro);
    EXPECT_NE(archivado, otro);
    EXPECT_EQ(TFInmueblesABM::IconoEstado(EstadosInmueble.Alquilado).cacheKey(), otro);
}

// The agency's stored layout of the list: the user's own rows (not another
// user's), visible ones only, columns of the query only, after the state
// icon; the stored search column when it is one of the list's. Without rows
// the design stays.
TEST_F(AccionesListaInmueblesBD, ColumnasYBuscadorConfigurados)
{
    const int yo = ApoyoShell::CrearUsuario(con(), idEmpresa, "yo@sur.com.ar", "clave123", 1);
    const int otro = ApoyoShell::CrearUsuario(con(), idEmpresa, "otro@sur.com.ar", "clave123", 1);
    UsuarioActual.idUsuario = yo;
    DatosInmueble di;
    di.codigo = "CC01";
    Inmueble(propietario, di);
    const auto fila = [&](int usuario, const char *campo, const char *titulo, int posicion, int ancho,
                          QVariant visible) {
        con().Modificar("INSERT INTO ConfiguracionColumnasEntidad (columna, nombreColumna, nombreVisible, posicion, "
                        "idEntidad, idUsuario, ancho, visible, idEmpresa) VALUES (0, :c, :t, :p, 2, :u, :a, :v, :e)",
                        {{"c", campo}, {"t", titulo}, {"p", posicion}, {"u", usuario}, {"a", ancho}, {"v", visible},
                         {"e", idEmpresa}});
    };
    const auto columnas = [](TFInmueblesABM &l) {
        QStringList t;
        for (const ColumnaModelo &c : l.DBSG->Modelo()->Columnas())
            t << c.campo + "=" + c.titulo;
        return t;
    };
    const auto abrir = [&](TFInmueblesABM &l) {
        l.SetConexion(&con());
        l.ensurePolished();
    };
    ParametrosInterfaz.configurarColumnasEntidad = true;
    ParametrosInterfaz.configurarBuscadorEntidad = true;
    {
        TFInmueblesABM sinFilas;
        abrir(sinFilas);
        EXPECT_EQ(columnas(sinFilas).size(), TFInmueblesABM::ColumnasDeDisenio().size()) << "no rows: design";
        EXPECT_EQ(sinFilas.CampoBusqueda, "I.direccion");
        EXPECT_TRUE(sinFilas.CamposBusqueda.contains("T.nombre"));
    }
    fila(yo, "precio", "Valor", 2, 120, 1);
    fila(yo, "Propietario", "Dueño", 1, 0, 1);
    fila(yo, "titulo", "Título", 3, 0, 0);
    fila(yo, "titulo", "Título", 4, 0, QVariant());
    fila(yo, "1; DROP TABLE Inmuebles", "Mal", 5, 0, 1);
    fila(yo, "DiasDeAlta", "Días", 6, 0, 1);
    fila(otro, "Vendedor", "Vendedor", 0, 0, 1);
    con().Modificar("INSERT INTO ConfiguracionBuscadorEntidad (campoDeBusqueda, idUsuario, idEntidad, idEmpresa) "
                    "VALUES ('i.CODIGO', :u, 2, :e)",
                    {{"u", yo}, {"e", idEmpresa}});
    {
        TFInmueblesABM lista;
        abrir(lista);
        EXPECT_EQ(columnas(lista), (QStringList{"flag= ", "Propietario=Dueño", "precio=Valor", "DiasDeAlta=Días"}));
        const ColumnaModelo precio = lista.DBSG->Modelo()->Columna(2);
        EXPECT_EQ(precio.ancho, 120);
        EXPECT_TRUE(precio.anchoDelUsuario);
        EXPECT_EQ(precio.formato, FormatoColumna::Importe) << "keeps the design column's format";
        EXPECT_EQ(lista.CampoBusqueda, "I.codigo");
        EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);
    }
    // A stored search column the list does not offer is ignored; with the
    // setting off, the owner is a search column again and the design stays.
    con().Modificar("UPDATE ConfiguracionBuscadorEntidad SET campoDeBusqueda = 'I.aviso' WHERE idUsuario = :u",
                    {{"u", yo}});
    {
        TFInmueblesABM lista;
        abrir(lista);
        EXPECT_EQ(lista.CampoBusqueda, "I.direccion");
    }
    ParametrosInterfaz.configurarColumnasEntidad = false;
    ParametrosInterfaz.configurarBuscadorEntidad = false;
    TFInmueblesABM lista;
    abrir(lista);
    EXPECT_EQ(columnas(lista).size(), TFInmueblesABM::ColumnasDeDisenio().size());
    EXPECT_TRUE(lista.CamposBusqueda.contains("P.nombre"));
    EXPECT_FALSE(lista.CamposBusqueda.contains("T.nombre"));
}

// The menu's presets: the title, the portal bar, the web-only rule (a
// property not available shows there only when its publication is forced),
// the operation preset; rows ordered by owner; the state icon in the first
// column and the composed address.
TEST_F(AccionesListaInmueblesBD, PresetsTituloYPublicados)
{
    Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    const int alvarez = Persona("Álvarez Dueña"); // before "Dueño Lista" in Spanish order
    DatosInmueble di;
    di.codigo = "PW01"; // available, published
    const int disponible = Inmueble(alvarez, di);
    OperacionAlquiler(disponible, "1000");
    di.codigo = "PW02"; // rented, published, not forced
    di.idEstado = EstadosInmueble.Alquilado;
    const int alquilado = Inmueble(propietario, di);
    di.codigo = "PW03"; // rented, published and forced
    const int forzado = Inmueble(propietario, di);
    di.codigo = "PW04"; // available, not published
    di.idEstado = EstadosInmueble.Disponible;
    const int oculto = Inmueble(propietario, di);
    con().Modificar("UPDATE Inmuebles SET publicarEnWeb = 1, forzarPublicacion = 0 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    con().Modificar("UPDATE Inmuebles SET forzarPublicacion = 1 WHERE idInmueble = :i", {{"i", forzado}});
    con().Modificar("UPDATE Inmuebles SET publicarEnWeb = 0 WHERE idInmueble = :i", {{"i", oculto}});
    const auto codigos = [](TFInmueblesABM &l) {
        QStringList t;
        for (int i = 0; i < l.QTabla->CantidadFilas(); ++i)
            t << l.QTabla->Valor(i, "codigo").toString().trimmed();
        return t;
    };
    struct Caso {
        const char *nombre;
        int estado, operacion;
        bool publicados;
        QStringList filas;
        const char *titulo;
    };
    const std::vector<Caso> casos = {
        {"todos", -1, -1, false, {"PW01", "PW02", "PW03", "PW04"}, "Listado de inmuebles"},
        {"publicados", -1, -1, true, {"PW01", "PW03"}, "Listado de inmuebles publicados en Internet"},
        {"disponibles publicados", EstadosInmueble.Disponible, -1, true, {"PW01"}, "Listado de inmuebles disponibles"},
        {"alquiler", -1, 1, false, {"PW01"}, "Listado de inmuebles"},
    };
    for (const Caso &c : casos) {
        FiltroEstadoInmuebles = c.estado;
        FiltroInmueblesExtra = c.operacion;
        VerInmueblesPublicados = c.publicados;
        TFInmueblesABM lista;
        lista.SetConexion(&con());
        lista.ensurePolished();
        EXPECT_EQ(codigos(lista), c.filas) << c.nombre;
        EXPECT_EQ(lista.Panel3->text(), c.titulo) << c.nombre;
        EXPECT_EQ(lista.TBRedVardelia->isVisibleTo(&lista), c.publicados) << c.nombre;
    }
    FiltroEstadoInmuebles = FiltroInmueblesExtra = -1;
    VerInmueblesPublicados = false;

    TFInmueblesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    ASSERT_TRUE(lista.QTabla->Localizar("idInmueble", disponible));
    EXPECT_EQ(lista.QTabla->Valor("Direccion").toString(), "Calle 7 1234 - Nro:1234 Piso:3 Dto:B");
    EXPECT_EQ(lista.QTabla->Valor("DiasDeAlta").toInt(), QDate(2020, 1, 10).daysTo(QDate(2024, 6, 10)));
    // A sort the user asks for stays; reading the rows again goes back to
    // the owners' order.
    const QStringList porDuenio{"PW01", "PW02", "PW03", "PW04"};
    ASSERT_EQ(codigos(lista), porDuenio);
    lista.DBSG->TitleClick(lista.DBSG->Modelo()->ColumnaDeCampo("Estado"));
    const QStringList porEstado = codigos(lista);
    EXPECT_NE(porEstado, porDuenio);
    EXPECT_TRUE(porEstado.indexOf("PW02") / 2 == porEstado.indexOf("PW03") / 2) << porEstado.join(',').toStdString();
    lista.AProcesarExecute();
    EXPECT_EQ(codigos(lista), porDuenio);
    // The first column paints the row's state icon; the code is bold.
    EXPECT_EQ(lista.DBSG->Modelo()->CampoDeColumna(0), "flag");
    EXPECT_EQ(lista.DBSG->Modelo()->CampoDeColumna(2), "codigo");
    (void)alquilado;
}

// "Ver seguimientos": an empty list says so; otherwise the follow-ups open
// on the row's property with its code and address, and after OK the list is
// read again on the same row.
TEST_F(AccionesListaInmueblesBD, VerSeguimientosDelInmueble)
{
    TFInmueblesABM vacia;
    vacia.SetConexion(&con());
    vacia.ensurePolished();
    vacia.Acciones->AVerSeguimientosExecute();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, "No se seleccionó ningún inmueble.");

    DatosInmueble di;
    di.codigo = "SG01";
    Inmueble(propietario, di);
    di.codigo = "SG02";
    di.direccion = "Mitre 50";
    const int segundo = Inmueble(propietario, di);
    TFInmueblesABM lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    ASSERT_TRUE(lista.QTabla->Localizar("idInmueble", segundo));
    int recibido = 0;
    QString descripcion;
    Modal::Enganchar("TFSeguimientosDeInmueble", [&](QDialog &d) {
        auto &v = dynamic_cast<TFSeguimientosDeInmueble &>(d);
        recibido = v.IdInmueble();
        descripcion = v.LInmueble->text();
        return int(QDialog::Accepted);
    });
    lista.Acciones->AVerSeguimientosExecute();
    Modal::Desenganchar("TFSeguimientosDeInmueble");
    EXPECT_EQ(recibido, segundo);
    EXPECT_EQ(descripcion, "SG02 - Mitre 50");
    EXPECT_EQ(lista.QTabla->Valor("idInmueble").toInt(), segundo);
    const QList<QAction *> entradas = lista.PopupMenu->actions();
    EXPECT_LT(entradas.indexOf(lista.Acciones->AVerSeguimientos), entradas.indexOf(lista.Acciones->AAlquilar));
}


// While the property editor opens (add, modify, detail, clone) the list's
// progress strip goes through its four steps, and it is gone when the
// editor shows.
TEST_F(AccionesListaInmueblesBD, ProgresoMientrasAbreElEditor)
{
    DatosInmueble di;
    di.codigo = "PR01";
    Inmueble(propietario, di);
    TFInmueblesABM lista;
    lista.SetConexion(&con());
    lista.show();
    QList<int> valores;
    QObject::connect(lista.gProgreso, &QProgressBar::valueChanged, &lista, [&](int v) { valores << v; });
    bool ocultoAlMostrar = false;
    Modal::Enganchar("TFInmuebleABM", [&](QDialog &) {
        ocultoAlMostrar = lista.PProcesando->isHidden();
        return int(QDialog::Rejected);
    });
    for (const auto &[nombre, accion] :
         std::vector<std::pair<const char *, std::function<void()>>>{
             {"agregar", [&] { lista.AAgregarExecute(); }},
             {"modificar", [&] { lista.AModificarExecute(); }},
             {"detalle", [&] { lista.AVerDetallesExecute(); }},
             {"clonar", [&] { lista.AClonarExecute(); }}}) {
        valores.clear();
        ocultoAlMostrar = false;
        accion();
        EXPECT_EQ(valores, QList<int>({25, 50, 75, 100, 0})) << nombre;
        EXPECT_TRUE(ocultoAlMostrar) << nombre;
    }
    Modal::Desenganchar("TFInmuebleABM");
}
}
