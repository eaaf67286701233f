// The properties' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/AltaGeografia.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/windows/ListaDePreciosInmuebles.h"
#include "properties/windows/NuevaLocalidad.h"
#include "properties/windows/NuevaProvincia.h"
#include "properties/windows/NuevoAtributoDinamico.h"
#include "properties/windows/PersonaABM.h"
#include "properties/windows/ReIngresoInmueble.h"
#include "properties/windows/SeguimientoABM.h"
#include "properties/windows/SeguimientosDeInmueble.h"
#include "properties/windows/TiposInmueblesABM.h"

namespace {

// As the user choosing the row with that text in a list.
void ElegirEnLista(TDBTarvoLookupComboBox *lista, const QString &texto)
{
    const int i = lista->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

// A province or a locality typed in its dialog, under the first country or
// province.
template <class Dialogo> void AltaGeografica(EditoresDelPuesto &f, const QString &nombre, const ConVentana &conVentana)
{
    Dialogo d;
    d.SetConexion(&f.con());
    d.Inicializar(QStringLiteral("A"), 1);
    d.MENombre->setText(nombre);
    conVentana([&] {
        EditoresDelPuesto::ComoElUsuario([&] { d.AAceptarExecute(); });
        // Not saved: the dialog stays open with what was typed.
        if (d.result() != QDialog::Accepted)
            EXPECT_EQ(d.MENombre->text(), nombre);
    });
    f.resultado = d.result() == QDialog::Accepted && d.IdNuevo() > 0 ? 1 : 0;
}

} // namespace

QList<EditorConClave> EditoresDeInmuebles()
{
    return {
        // A property type of "Tipos de Inmuebles", typed in the list's panel
        // after "Agregar" with a sigla of its own (its sigla free is checked
        // in the save's step) and saved with the panel's "Aceptar".
        {"tipo de inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             static int siglas = 0;
             const int k = siglas++;
             const QString sigla = QString(QChar('Z' - k / 26 % 26)) + QChar('A' + k % 26);
             TFTiposInmueblesABM lista;
             lista.SetConexion(&f.con());
             lista.show();
             lista.AAgregarExecute();
             ASSERT_TRUE(lista.PanelVisible());
             lista.dbeNombre->setText(QStringLiteral("Tipo %1").arg(n));
             lista.dbeSigla->setText(sigla);
             conVentana([&] {
                 f.ComoElUsuario([&] { lista.AAceptarPanelABMExecute(); });
                 // Not saved: the panel stays open with what was typed.
                 if (lista.PanelVisible())
                     EXPECT_EQ(lista.dbeSigla->text(), sigla);
             });
             f.resultado = lista.PanelVisible() ? 0 : 1;
         },
         "SELECT COUNT(*) FROM TiposDeInmuebles", "El registro ya había quedado guardado"},

        // A person typed in the persons' editor ("Nueva persona").
        {"persona",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             TFPersonaABM e;
             e.SetConexion(&f.con());
             e.Inicializar("A", -1, "Propietario");
             e.DBENombre->setText(QStringLiteral("Persona %1").arg(n));
             conVentana([&] { f.ComoElUsuario([&] { e.AAceptarExecute(); }); });
             f.resultado = e.result() == QDialog::Accepted ? 1 : 0;
         },
         "SELECT COUNT(*) FROM Personas", "La persona ya había quedado registrada"},

        // A house typed in "Carga de un nuevo Inmueble": its type, address and
        // owner, without operations (the question about them answered No).
        // Each one takes the type's next code.
        {"inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             TFInmuebleABM e;
             e.SetConexion(&f.con());
             e.Inicializar(QStringLiteral("A"), 0);
             ElegirEnLista(e.DBMLCBTipo, QStringLiteral("Casa"));
             e.DBEDireccion->setText(QStringLiteral("Belgrano %1").arg(n));
             e.DMInmuebles().SetIdPropietario(f.propietario);
             ServicioMensajes::Reemplazar(
                 std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, ServicioMensajes::No));
             conVentana([&] { f.ComoElUsuario([&] { e.AAceptarExecute(); }); });
             ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, f.respuesta));
             f.resultado = e.result() == QDialog::Accepted ? 1 : 0;
         },
         "SELECT COUNT(*) FROM Inmuebles WHERE direccion LIKE 'Belgrano %'", "El inmueble ya había quedado registrado"},

        // A dynamic attribute made on the spot from a property's attributes.
        {"atributo dinámico",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             TFNuevoAtributoDinamico e;
             e.SetConexion(&f.con());
             e.ensurePolished(); // its kinds of value are read
             e.EDescripcion->setText(QStringLiteral("Cochera %1").arg(n));
             conVentana([&] { f.ComoElUsuario([&] { e.AAceptarExecute(); }); });
             f.resultado = e.result() == QDialog::Accepted && e.GetIdAtributo() > 0 ? 1 : 0;
         },
         "SELECT COUNT(*) FROM AtributosDinamicos", "El atributo ya había quedado registrado"},

        // A note added to a property's follow-ups and applied.
        {"seguimientos de inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int inmueble = f.UnaVez(QStringLiteral("inmueble SG%1").arg(n), [&] {
                                       DatosInmueble d;
                                       d.codigo = QStringLiteral("SG%1").arg(n);
                                       return f.Inmueble(f.propietario, d);
                                   }).toInt();
             Modal::Enganchar(QStringLiteral("TFSeguimientoABM"), [n](QDialog &d) {
                 auto &s = dynamic_cast<TFSeguimientoABM &>(d);
                 s.MDetalles->setPlainText(QStringLiteral("Visita de tasación %1").arg(n));
                 s.AAceptarExecute();
                 return s.result();
             });
             TFSeguimientosDeInmueble v;
             v.SetConexion(&f.con());
             v.Inicializar(inmueble, QStringLiteral("SG%1").arg(n));
             v.AAgregarExecute();
             Modal::Desenganchar(QStringLiteral("TFSeguimientoABM"));
             ASSERT_TRUE(v.HayCambiosPendientes());
             conVentana([&] { f.ComoElUsuario([&] { v.AAplicarCambiosExecute(); }); });
             f.resultado = v.result() == QDialog::Accepted ? 1 : 0;
         },
         "SELECT COUNT(*) FROM SeguimientosDeInmueble",
         "Los seguimientos ya habían quedado registrados"},

        // "Ajuste masivo de precios": 10 % on the current price of the
        // available properties of one owner (one house, rented at 1000), and
        // "Confirmar Ajustes de precios". A second opening raises the price
        // it left.
        {"ajuste masivo de precios",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int dueno = f.UnaVez(QStringLiteral("inmueble AP%1").arg(n), [&] {
                                    const int id = f.Persona(QStringLiteral("Dueña %1").arg(n));
                                    DatosInmueble d;
                                    d.codigo = QStringLiteral("AP%1").arg(n);
                                    f.OperacionAlquiler(f.Inmueble(id, d), "1000");
                                    return id;
                                }).toInt();
             TFiltroInmuebles filtro;
             filtro.idPropietario = dueno;
             TFAjustesPreciosInmuebles v;
             v.SetConexion(&f.con());
             v.SetFiltro(filtro);
             ASSERT_EQ(v.qAjustes.CantidadFilas(), 1);
             v.FEAjuste->SetImporte(Importe::DesdeEntero(10));
             v.AAplicarAjusteExecute();
             conVentana([&] { f.ComoElUsuario([&] { v.AAceptarExecute(); }); });
             f.resultado = v.result() == QDialog::Accepted ? 1 : 0;
         },
         // each raise of 10 % of one of those prices, from 1000
         "SELECT COALESCE(SUM(CASE O.precio WHEN 11000000 THEN 1 WHEN 12100000 THEN 2 WHEN 13310000 THEN 3"
         " WHEN 14641000 THEN 4 ELSE 0 END), 0) FROM OperacionesDeInmueble O"
         " JOIN Inmuebles I ON I.idInmueble = O.idInmueble WHERE I.codigo LIKE 'AP%'",
         "El ajuste de precios ya había quedado registrado"},

        // An archived house re-entered by its code ("Re ingreso de inmueble").
        {"re ingreso de inmueble",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const QString codigo = QStringLiteral("RI%1").arg(n);
             f.UnaVez(QStringLiteral("inmueble ") + codigo, [&] {
                 DatosInmueble d;
                 d.codigo = codigo;
                 d.idEstado = 3;
                 d.archivado = 1;
                 return f.Inmueble(f.propietario, d);
             });
             TFReIngresoInmueble v;
             v.SetConexion(&f.con());
             v.SetCodigo(codigo);
             ASSERT_GT(v.GetIdInmueble(), 0);
             v.MObservaciones->setPlainText(QStringLiteral("Vuelve a la cartera"));
             conVentana([&] { f.ComoElUsuario([&] { v.AAceptarExecute(); }); });
             f.resultado = v.result() == QDialog::Accepted ? 1 : 0;
         },
         "SELECT COUNT(*) FROM ReingresosDeInmuebles", "El re ingreso ya había quedado registrado"},

        // A province added from an editor's location lists ("Nueva Provincia").
        {"provincia",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             AltaGeografica<TFNuevaProvincia>(f, QStringLiteral("Provincia %1").arg(n), conVentana);
         },
         "SELECT COUNT(*) FROM Provincias", "La provincia Provincia "},
        // A locality likewise ("Nueva Localidad").
        {"localidad",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             AltaGeografica<TFNuevaLocalidad>(f, QStringLiteral("Villa %1").arg(n), conVentana);
         },
         "SELECT COUNT(*) FROM Localidades", "La localidad Villa "},
    };
}
