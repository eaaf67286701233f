// The cash books' and sales' keyed editors and row actions, for the table of
// the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/CuotasVenta.h"
#include "cash_sales/engine/Ventas.h"
#include "cash_sales/windows/AjustesPrecioVenta.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/CierreCaja.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/EscriturizacionABM.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "cash_sales/windows/ListaVentas.h"
#include "cash_sales/windows/PresupuestoABM.h"
#include "cash_sales/windows/SeguimientoDePagosVenta.h"
#include "cash_sales/windows/VentaABM.h"
#include "cash_sales/windows/VentanasBalance.h"
#include "collections/windows/DialogosContrato.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QRadioButton>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace {

// What the sales rows build their fixtures with.
struct VentaDePrueba {
    // Stays 0 until Ventas::GrabarVenta returns the id of the stored sale.
    int idVenta = 0;
    QVariantList cuotas; // its instalments' ids, by due date
};

// The row's sale in the sales list, every sale shown (cancelled ones too).
void MostrarVenta(TFVentas &lista, int idVenta)
{
    // click() also emits clicked(), which setChecked() does not, so the list reacts as it would to
    // the user. The test before it matters: a click on a box already ticked would hide the
    // cancelled sales again.
    if (!lista.CBVerCanceladas->isChecked())
        lista.CBVerCanceladas->click();
    // Runs before the search, so that the sale is looked for among the rows the list holds after
    // its filter was changed.
    lista.AProcesarExecute();
    // ASSERT_TRUE leaves the function it stands in when it fails, which is why this helper and
    // ElegirCuota return void. A test that needs the sale's data reads it from the list
    // afterwards.
    ASSERT_TRUE(lista.QTabla->Localizar(QStringLiteral("idVenta"), idVenta));
}

// The instalment `idCuota` chosen in the follow-up.
void ElegirCuota(TFSeguimientoDePagosVenta &s, const QVariant &idCuota)
{
    // Moves the current row of the follow-up's own query. The actions and the checks below read
    // that current row, so the instalment has to be located before either of them.
    ASSERT_TRUE(s.Modulo().qFormasDePago->Localizar(QStringLiteral("idFormaDePago"), idCuota));
    // Called by hand after the move, so that whatever it works out belongs to the instalment just
    // located and not to the one that was current before.
    s.ActualizarAcciones();
}

// The sales list's action `accion` on the sale `idVenta`, chosen again as
// the list shows it now.
void EnLaVenta(TFVentas &lista, int idVenta, void (TFVentas::*accion)())
{
    // The sale is located again at each press. A repeated press therefore acts on the row as it
    // stands after the first one, not on a position left over from an earlier reading.
    MostrarVenta(lista, idVenta);
    (lista.*accion)();
}

// The follow-up's action `accion` on the instalment `idCuota`, chosen again
// as the follow-up shows it now.
void EnLaCuota(TFSeguimientoDePagosVenta &s, const QVariant &idCuota, void (TFSeguimientoDePagosVenta::*accion)())
{
    // The follow-up's counterpart of EnLaVenta: the instalment is made current first, because the
    // action takes no argument and finds its instalment through the current row.
    ElegirCuota(s, idCuota);
    (s.*accion)();
}

// Whether the follow-up shows the instalment `idCuota` handed to the owner.
bool CuotaLiquidada(TFSeguimientoDePagosVenta &s, const QVariant &idCuota)
{
    // Valor reads the current row, so the instalment is chosen first. The settlement row uses this
    // result as it is, and the row that deletes a settlement uses it negated.
    ElegirCuota(s, idCuota);
    return LeerBooleano(s.Modulo().qFormasDePago->Valor(QStringLiteral("liquidado")), false);
}

// The fields `a` changes, then those of `b`.
CamposCambiados Unir(CamposCambiados a, const CamposCambiados &b)
{
    // `a` was taken by value, so the append changes this function's copy and leaves the caller's
    // list as it was.
    a.append(b);
    return a;
}

// The key a query over the desk's data gives (a person, an entity the
// fixtures made), for a choice changed in a window.
QVariant IdDe(const QString &sql)
{
    // Goes through ConexionPrincipal() because the changes that call it receive only the window,
    // not the fixture and its connection.
    return ConexionPrincipal()->Escalar(sql);
}
int IdDePersona(const QString &nombre)
{
    // MIN picks one person when several share the name, and the count queries of this table use
    // the same MIN, so both sides mean the same person. With no match MIN gives NULL, which
    // toInt() turns into 0. The name is pasted between single quotes, so it must not contain one.
    return IdDe(QStringLiteral("SELECT MIN(idPersona) FROM Personas WHERE Nombre = '%1'").arg(nombre)).toInt();
}
QVariant IdDeRecaudadora(const QString &nombre)
{
    // Returned as a QVariant, the form in which it is handed to SetKeyValue. It selects by MIN
    // like the checks on idRecaudadora, and the name must be free of single quotes here too.
    return IdDe(QStringLiteral("SELECT MIN(idRecaudadora) FROM EntidadesRecaudadoras WHERE Nombre = '%1'").arg(nombre));
}

// A property code of at most six characters (the column's width): the
// prefix, a "Y" no other row's codes have second, and the fixture's number
// and opening in base 36.
QString Codigo(QChar prefijo, int n, int k)
{
    // The opening takes the last decimal digit, so k has to stay below 10 for codes to be
    // distinct. Fixture 3 at opening 1 gives 31, "V" in base 36, so prefix E makes "EYV"; opening
    // 2 makes "EYW". Prefix and "Y" leave four places, enough for numbers up to 1 679 615.
    return prefijo + QStringLiteral("Y") + QString::number(qint64(n) * 10 + k, 36).toUpper();
}

// An instalment typed in a sale's or reservation's editor ("Agregar" of its
// payment plan): `descripcion`, `monto`.
void AgregarCuota(TFOperacionVentaABM &v, const QString &descripcion, int monto)
{
    // The answer is registered before the action that opens the dialog, since a modal dialog keeps
    // control until it is closed. The captures are copies, so the hook does not depend on the
    // caller's arguments. The cast is to a reference and throws std::bad_cast if another kind of
    // dialog arrives under this name.
    Modal::Enganchar("TFFormaDePagoVentaABM", [=](QDialog &d) {
        auto &cuota = dynamic_cast<TFFormaDePagoVentaABM &>(d);
        cuota.MEDescripcion->setText(descripcion);
        cuota.MFEMonto->SetImporte(Importe::DesdeEntero(monto));
        // Accepts through the dialog's own action, so its checks run as for the user, and the
        // result it ends with is what the hook gives back.
        cuota.AAceptarExecute();
        return cuota.result();
    });
    // Opens the dialog, which the hook above fills and accepts before this call returns.
    v.AAgregarFormaDePagoExecute();
    // Removed at once, because the same dialog class is opened by other rows of the table, which
    // give it other contents.
    Modal::Desenganchar("TFFormaDePagoVentaABM");
}

// The other property offered for sale that the operation's fixture made
// beside its own, for a change of property in the editor.
void CambiarInmueble(TFOperacionVentaABM &v)
{
    // `operacion` leaves the code in a dynamic property of the window. That is how this plain
    // function, which knows nothing of the fixture, learns which property to change to.
    v.ECodigoInm->setText(v.property("otroInmueble").toString());
    // Setting the text moves no focus, so the handler for leaving the field is called by hand.
    v.ECodigoInmExit();
}

// What the cancellation dialog of a sale is answered: set at each opening
// of the row, changed between two saves.
struct CancelacionTipeada {
    QDate fecha;
    QString motivo;
};
CancelacionTipeada &Cancelacion()
{
    // One value for the whole program. The dialog's answer in the cancellation row reads it each
    // time the dialog opens, and the changes of that row write to it, so a new date or reason
    // takes effect at the next press.
    static CancelacionTipeada c;
    return c;
}

} // namespace

// Returns the table in which each row holds a name, the function that opens its window, a count
// query, the words expected when a repeat finds the work done and, where given, field changes with
// their own counts, prompts and another desk's change. The helpers come first and are captured by
// value, since the rows outlive this call. Names in the second list given to ConSinCambios have to
// match those of the first. The order of the rows matters: the closings come last.
QList<EditorConClave> EditoresDeCajaYVentas()
{
    // A sale of two instalments of 1 000,00 due on 10 April and 10 May 2024,
    // of a property of its own coded `codigo`, described `descripcion`
    // (what the counts of its rows look for).
    const auto venta = [](EditoresDelPuesto &f, const QString &codigo, const QString &descripcion) {
        DatosInmueble di;
        di.codigo = codigo;
        Ventas::DatosVenta v;
        v.fecha = QDate(2024, 3, 1);
        // The owner is named after the code, as are the buyer and auctioneer below, so sales with
        // different codes share no people.
        v.idInmueble = f.Inmueble(f.Persona(QStringLiteral("Dueña ") + codigo), di);
        v.descripcionInternaInmueble = descripcion;
        v.idComprador = f.Persona(QStringLiteral("Comprador ") + codigo);
        v.idMartillero = f.Persona(QStringLiteral("Martillero ") + codigo);
        // Has to equal what the generator below produces: two instalments of 1 000 make 2 000. The
        // price adjustment row starts its arithmetic from this total.
        v.montoTotalVenta = Importe::DesdeEntero(2000);
        v.idMoneda = 1;
        CuotasVenta::Generador g;
        g.monto = Importe::DesdeEntero(1000);
        g.idMoneda = 1;
        // Both the number of instalments and the last one to generate are 2. Rows that open a
        // window twice on one sale take one instalment per opening and rely on there being two.
        g.cantidad = g.hasta = 2;
        g.conVencimiento = true;
        g.primerVencimiento = QDate(2024, 4, 10);
        std::vector<CuotasVenta::Cuota> cuotas = CuotasVenta::Generar(g);
        VentaDePrueba r;
        r.idVenta = Ventas::GrabarVenta(f.con(), ContextoDeTrabajo::Actual(), v, cuotas, {}, UnaClave());
        // GrabarVenta returns only the id of the sale, so the instalments' ids are read back. The
        // order by due date fixes their positions: index 0 is the one of 10 April, index 1 the one
        // of 10 May.
        QSqlQuery q = f.con().Ejecutar("SELECT idFormaDePago FROM FormasDePagoVentas WHERE idVenta = :v "
                                       "ORDER BY fechaVto",
                                       {{"v", r.idVenta}});
        while (q.next())
            r.cuotas << q.value(0);
        return r;
    };
    // The instalments of sale `v` paid: 1 000,00 on 10 April, or `pagado`.
    const auto pagar = [](EditoresDelPuesto &f, const VentaDePrueba &v,
                          const Importe &pagado = Importe::DesdeEntero(1000)) {
        // Written straight to the table, for both instalments of the sale at once, so a second
        // opening also finds a paid one. No receipt number is set here. With `pagado` at 400 the
        // instalment is paid in part, and 600 of its 1 000 remain.
        f.con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = :p WHERE idVenta = :v",
                          {{"f", QDate(2024, 4, 10)}, {"p", pagado.AVariant()}, {"v", v.idVenta}});
    };
    // Two sales for fixture `clave` (two openings of it act on one each,
    // the k-th on the k-th), made by `crear`; the one of this opening.
    const auto ventaDeLaApertura = [](EditoresDelPuesto &f, const QString &clave,
                                      const std::function<QVariant(int k)> &crear) {
        // Both sales are made under one key at the first opening, crear(1) before crear(2), since
        // a braced list is evaluated from left to right. Later openings get the stored list back
        // and make nothing new.
        const QVariantList ventas = f.UnaVez(clave, [&] { return QVariantList{crear(1), crear(2)}; }).toList();
        // Openings count from 1. Openings 1, 2 and 3 take positions 0, 1 and 1: min keeps any
        // further opening on the last sale instead of reading past the end of the list.
        const int k = std::min<int>(f.Apertura(clave), ventas.size());
        return ventas.at(k - 1);
    };
    // UnaVez keeps a QVariant, so the struct travels as a list of two elements, the id and then
    // the list of instalments as a single element. deVariante reads them back by position, so the
    // two must change together.
    const auto comoVariante = [](const VentaDePrueba &v) { return QVariantList{v.idVenta, v.cuotas}; };
    const auto deVariante = [](const QVariant &x) {
        const QVariantList l = x.toList();
        return VentaDePrueba{l.at(0).toInt(), l.at(1).toList()};
    };
    // The sales' receipts numbered: the buyer's series 0003, the owner's 0002.
    const auto recibosNumerados = [](EditoresDelPuesto &f) {
        // Turns numbering on for the company. The rows that use it look for a receipt number that
        // is not empty in their counts.
        f.con().Modificar("UPDATE Parametros SET generarNroReciboVentas = 1 WHERE idEmpresa = :e",
                          {{"e", f.idEmpresa}});
        // Sets a starting point only where there is none: COALESCE turns a missing number into -1,
        // which passes the test below zero. A series already running, 42 for instance, is left
        // alone, so a second row calling this does not send it back to 41.
        f.con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 "
                          "WHERE idEmpresa = :e AND COALESCE(NumReciboInq, -1) < 0",
                          {{"e", f.idEmpresa}});
        f.con().Modificar("UPDATE Parametros SET NumSucursalProp = 2, NumReciboProp = 7 "
                          "WHERE idEmpresa = :e AND COALESCE(NumReciboProp, -1) < 0",
                          {{"e", f.idEmpresa}});
        // Comes after the three updates, so that the parameters loaded include them.
        CargarParametros(f.con());
    };
    // A property offered for sale at 85 000,00, coded `codigo`.
    const auto inmuebleEnVenta = [](EditoresDelPuesto &f, const QString &codigo) {
        DatosInmueble di;
        di.codigo = codigo;
        const int id = f.Inmueble(f.Persona(QStringLiteral("Dueño ") + codigo), di);
        // The offer carries the price, currency 1 and the commission. `operacion` types none of
        // these in the editor, although an empty editor asks for a price and a currency.
        f.con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                          "porcComisionInmo, idEmpresa) VALUES (:i, 2, :p, 1, :c, :e)",
                          {{"i", id},
                           {"p", Importe::DesdeEntero(85000).AVariant()},
                           {"c", Importe::DesdeEntero(3).AVariant()},
                           {"e", f.idEmpresa}});
        return id;
    };
    // The people a change of party in a sale's or reservation's editor
    // chooses, made once.
    const auto otrasPersonas = [](EditoresDelPuesto &f) {
        f.UnaVez(QStringLiteral("otras personas de venta"), [&] {
            // The changes find these people by name through IdDePersona, and the counts by the
            // same name in SQL, so the spelling has to agree in all three places.
            for (const char *nombre :
                 {"Otra compradora", "Otro martillero", "Escribana Ruiz", "Cónyuge Díaz", "Asesora Gómez"})
                f.Persona(QString::fromUtf8(nombre));
            // The function given to UnaVez has to return a value to keep. Nothing reads this one.
            return QVariant(true);
        });
    };
    // The property, buyer and auctioneer of a sale or reservation typed in
    // its editor, with an instalment of 1 000,00: a property of its own at
    // each opening (coded `prefijo`, the fixture and the opening), and
    // another one beside it (coded `otro` likewise) for a change of property.
    const auto operacion = [inmuebleEnVenta, otrasPersonas](EditoresDelPuesto &f, QChar prefijo, QChar otro, int n,
                                                             TFOperacionVentaABM &v) {
        // The key joins prefix and fixture number, "R7" for reservation fixture 7. Buyer and
        // auctioneer are made once under it and serve each opening of that fixture.
        const QString clave = prefijo + QString::number(n);
        const QVariantList personas = f.UnaVez(clave, [&] {
                                           return QVariantList{f.Persona(QStringLiteral("Compradora ") + clave),
                                                               f.Persona(QStringLiteral("Martillero ") + clave)};
                                       }).toList();
        otrasPersonas(f);
        // Unlike the people, the property is new at each opening, because k goes into its code.
        // For fixture 3 with R and S, the first opening uses "RYV" and "SYV", the second "RYW" and
        // "SYW".
        const int k = f.Apertura(clave);
        const QString codigo = Codigo(prefijo, n, k);
        inmuebleEnVenta(f, codigo);
        // The two codes differ only in their first letter. The count for a change of property
        // depends on it: it swaps that letter to find the property given up.
        inmuebleEnVenta(f, Codigo(otro, n, k));
        // Stored on the window for CambiarInmueble, which may run after this helper has returned.
        v.setProperty("otroInmueble", Codigo(otro, n, k));
        v.ECodigoInm->setText(codigo);
        v.ECodigoInmExit();
        // The party is found by its label and given the person's id. The buyer and the auctioneer
        // are the two people an empty editor asks for; the notary and others stay unset until a
        // change chooses them.
        v.PonerParte(v.ParteDe(QStringLiteral("Comprador")), personas.at(0).toInt());
        v.PonerParte(v.ParteDe(QStringLiteral("Martillero")), personas.at(1).toInt());
        // Exactly one instalment is typed. The change that adds "Anticipo" expects two afterwards,
        // so one more here would break its count.
        AgregarCuota(v, QStringLiteral("Cuota inicial"), 1000);
    };
    // A collecting entity counted as income, made once.
    const auto recaudadora = [](EditoresDelPuesto &f, const QString &nombre) {
        // The entity's name is part of the key, so each name is inserted once however many rows
        // ask for it. RETURNING hands back the new id, which is what UnaVez keeps.
        f.UnaVez(QStringLiteral("recaudadora ") + nombre, [&] {
            return f.con().Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, sumaComoEntrada, idEmpresa, estado) "
                                   "VALUES (:n, 1, :e, 'A') RETURNING idRecaudadora",
                                   {{"n", nombre}, {"e", f.idEmpresa}});
        });
    };

    // The general cash's closing dialog ("Cerrar caja" of its window), over
    // the movements left open and an entry of its own.
    const auto cierre = [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
        // The clock is fixed before the window is opened, so that dates taken from it are known.
        // The entry below is of the same day at 09:00, an hour before this moment.
        Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
        // An entry of 100 of its own, with no closing set, so there is an open movement to close
        // even when the earlier rows left none.
        f.con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idUsuario, "
                          "idEmpresa, estado) VALUES (:f, '09:00', 'E', :c, :m, :u, :e, 'A')",
                          {{"f", QDate(2024, 5, 8)},
                           {"c", QStringLiteral("Cobro %1").arg(n)},
                           {"m", Importe::DesdeEntero(100).AVariant()},
                           {"u", UsuarioActual.idUsuario},
                           {"e", f.idEmpresa}});
        // The general cash window is prepared first, then its action opens the closing dialog, and
        // `conVentana` is given that dialog to work with.
        f.DesdeLaVentana<TFCajaGeneral, TFCierreCaja>(
            "TFCierreCaja", conVentana,
            [](TFCajaGeneral &caja) {
                caja.show();
                QCoreApplication::processEvents(); // its first reading
                caja.QuitarFiltros();              // a period that shows every open movement
            },
            &TFCajaGeneral::ACerrarCajaExecute);
    };

    // A closing after the first one: that one made first when the agency has
    // none (the closing that starts the series keeps its number 0).
    const auto otroCierre = [cierre](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
        // The engine makes the initial closing directly, without a window. It runs before `cierre`
        // inserts its own entry, so that entry is still open for the closing under test. When the
        // company already has a closing, this step is skipped and the series simply goes on.
        if (f.con().Escalar("SELECT COUNT(*) FROM CierresDeCaja WHERE idEmpresa = :e", {{"e", f.idEmpresa}}).toInt() == 0)
            CierresCaja::Cerrar(f.con(), f.idEmpresa, UsuarioActual.idUsuario, 0, QDate(2024, 5, 1),
                                QStringLiteral("09:00"), UnaClave());
        cierre(f, n, conVentana);
    };

    // A movement of the cash book's list, its concept (with the fixture's
    // number) and amount typed in the editor its `agregar` opens.
    const auto movimientoDeCaja = [recaudadora](const QString &concepto, int monto, void (TFEntradaSalida::*agregar)()) {
        // Returns the opening function of a row. It captures the texts, the amount and the member
        // pointer by copy, because it is run long after movimientoDeCaja has returned. Entry and
        // exit differ only in these arguments.
        return [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
            // Not used while the movement is typed. It has to exist for the change of entity,
            // which looks it up by this name.
            recaudadora(f, QStringLiteral("Caja de aportes"));
            Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
            f.DesdeLaVentana<TFEntradaSalida, TFEntradaSalidaABM>(
                "TFEntradaSalidaABM", conVentana, [](TFEntradaSalida &lista) { lista.show(); }, agregar,
                {.llenar = [&](TFEntradaSalidaABM &e) {
                    // The %1 of the concept becomes the fixture's number: "Aporte de socio %1"
                    // with n = 4 is stored as "Aporte de socio 4". The counts then look for LIKE
                    // 'Aporte de socio %', which takes in the movements of each fixture.
                    e.MConcepto->setPlainText(concepto.arg(n));
                    e.FEMonto->SetImporte(Importe::DesdeEntero(monto));
                }});
        };
    };

    // The fields of a cash movement (`movimiento` 'E' or 'S') changed in its
    // editor: concept, date, time, amount (`monto`, counted among the rows of
    // concepts like `concepto`) and entity.
    const auto cambiosDeMovimiento = [](const QString &movimiento, const QString &concepto,
                                        const QString &conceptoCambiado, int monto) -> CamposCambiados {
        // Ends in "AND " so that each change can add its own condition. Limiting it to one kind of
        // movement keeps the entry row and the exit row from counting each other's results.
        const QString de =
            QStringLiteral("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = '%1' AND ").arg(movimiento);
        using E = TFEntradaSalidaABM;
        // Each change pairs what is typed with a count that only the changed movement meets. The
        // amount brings a third argument: the row's own count asks for Monto = 50000000, which an
        // entry changed to 5 250 no longer meets, so its records are counted by concept instead.
        // The date is combined with the concept, because other movements may fall on that day.
        return {
            CambioEn<E>([=](E &e) { e.MConcepto->setPlainText(conceptoCambiado); },
                        de + QStringLiteral("Concepto = '%1'").arg(conceptoCambiado)),
            CambioEn<E>([](E &e) { e.DTPFecha->setDate(QDate(2024, 5, 7)); },
                        de + QStringLiteral("Fecha = '2024-05-07' AND Concepto LIKE '%1'").arg(concepto)),
            CambioEn<E>([](E &e) { e.MEHora->setText(QStringLiteral("11:45")); },
                        de + QStringLiteral("Hora = '11:45'")),
            CambioEn<E>([=](E &e) { e.FEMonto->SetImporte(Importe::DesdeEntero(monto)); },
                        de + QStringLiteral("Monto = %1").arg(Importe::DesdeEntero(monto).Crudo()),
                        de + QStringLiteral("Concepto LIKE '%1'").arg(concepto)),
            CambioEn<E>([](E &e) { e.DBLRecaudadora->SetKeyValue(IdDeRecaudadora(QStringLiteral("Caja de aportes"))); },
                        de + QStringLiteral("idRecaudadora = (SELECT MIN(idRecaudadora) FROM EntidadesRecaudadoras "
                                            "WHERE Nombre = 'Caja de aportes')")),
        };
    };
    // The fields a sale's and a reservation's editors share, changed: the
    // property (the other one the fixture made, `otro` coded: the first one
    // back to available, the other one `estado`), the date, the parties, the
    // price, currency and commissions, the notes, the deed terms and an
    // instalment added. `tabla` and `clave` name the operation's table and
    // key, `cuotas` its instalments' table; `observaciones` the column of
    // the page "Observaciones".
    const auto cambiosDeOperacion = [](const QString &tabla, const QString &clave, const QString &cuotas,
                                       QChar prefijo, QChar otro, int estado,
                                       const QString &observaciones) -> CamposCambiados {
        using V = TFOperacionVentaABM;
        // The operation's table gets the alias X, which the conditions below rely on, so the same
        // text serves reservations and sales.
        const QString de = QStringLiteral("SELECT COUNT(*) FROM %1 X WHERE ").arg(tabla);
        // A sale also hands the property to the buyer, so for the table Ventas the owner must be
        // the buyer. For a reservation the condition is empty, and ownership of the chosen
        // property is not looked at.
        const QString vendido = tabla == QLatin1String("Ventas")
                                    ? QStringLiteral(" AND I.idPropietario = X.idComprador")
                                    : QString();
        // Builds the change for one party. The person is looked up when the change is made and not
        // when the table is built, since the people do not exist at that point. Only pointers to
        // string literals are captured, and these last as long as the program.
        const auto parte = [](const char *rotulo, const char *nombre) {
            return [=](V &v) { v.PonerParte(v.ParteDe(QString::fromUtf8(rotulo)), IdDePersona(QString::fromUtf8(nombre))); };
        };
        // The matching count. It picks the person by MIN(idPersona) as IdDePersona does, so a
        // repeated name cannot make the two disagree.
        const auto dePersona = [de](const char *columna, const char *nombre) {
            return de + QStringLiteral("X.%1 = (SELECT MIN(idPersona) FROM Personas WHERE Nombre = '%2')")
                            .arg(QLatin1String(columna), QString::fromUtf8(nombre));
        };
        // The change of property is checked from both sides. With prefix R and other S, the
        // operation must point to a code such as "SYV" in state `estado`, while 'R' joined to the
        // rest of that code, "RYV", must be back in state 1 and not belong to the buyer. The
        // arguments fill %1 to %5 in that order, with `vendido` in %4. Amounts and percentages are
        // compared in stored form: 2,5 is 25000.
        return {
            CambioEn<V>(CambiarInmueble,
                        QStringLiteral("SELECT COUNT(*) FROM %1 X INNER JOIN Inmuebles I ON I.idInmueble = X.idInmueble "
                                       "WHERE I.codigo LIKE '%2%' AND I.idEstado = %3%4 AND EXISTS (SELECT 1 FROM "
                                       "Inmuebles O WHERE O.codigo = '%5' || SUBSTR(I.codigo, 2) AND O.idEstado = 1 "
                                       "AND O.idPropietario <> X.idComprador)")
                            .arg(tabla, otro)
                            .arg(estado)
                            .arg(vendido, prefijo)),
            CambioEn<V>([](V &v) { v.DTPFecha->setDate(QDate(2024, 5, 6)); }, de + "X.fecha = '2024-05-06'"),
            CambioEn<V>(parte("Comprador", "Otra compradora"),
                        dePersona("idComprador", "Otra compradora") + (vendido.isEmpty() ? QString() :
                            QStringLiteral(" AND EXISTS (SELECT 1 FROM Inmuebles I WHERE I.idInmueble = X.idInmueble") +
                            vendido + QStringLiteral(")"))),
            CambioEn<V>(parte("Martillero", "Otro martillero"), dePersona("idMartillero", "Otro martillero")),
            CambioEn<V>(parte("Escribano", "Escribana Ruiz"), dePersona("idEscribano", "Escribana Ruiz")),
            // 90 000,00; 4 %; 2,5 % (× 10 000)
            CambioEn<V>([](V &v) { v.MFEPrecio->SetImporte(Importe::DesdeEntero(90000)); },
                        de + "X.montoTotalVenta = 900000000"),
            CambioEn<V>([](V &v) { v.DBLMoneda->setCurrentIndex(v.DBLMoneda->findData(2)); }, de + "X.idMoneda = 2"),
            CambioEn<V>([](V &v) { v.MFEPorcVendedor->SetImporte(Importe::DesdeEntero(4)); },
                        de + "X.porcComisionInmo = 40000"),
            CambioEn<V>([](V &v) { v.MFEPorcComprador->SetImporte(Importe::DesdeTexto("2,5")); },
                        de + "X.porcComComprador = 25000"),
            CambioEn<V>([](V &v) { v.MObsOperacion->setPlainText(QStringLiteral("Negociado en mayo")); },
                        de + "X.obsOperacion = 'Negociado en mayo'"),
            CambioEn<V>([](V &v) { v.MObservaciones->setPlainText(QStringLiteral("Con llaves")); },
                        de + QStringLiteral("X.%1 = 'Con llaves'").arg(observaciones)),
            CambioEn<V>([](V &v) { v.SEPlazoDesde->setValue(30); }, de + "X.plazoEscriturizacionDesde = 30"),
            CambioEn<V>([](V &v) { v.SEPlazoHasta->setValue(60); }, de + "X.plazoEscriturizacionHasta = 60"),
            // The instalment the first attempt stored is not stored twice.
            CambioEn<V>([](V &v) { AgregarCuota(v, QStringLiteral("Anticipo"), 500); },
                        de + QStringLiteral("(SELECT COUNT(*) FROM %1 F WHERE F.%2 = X.%2) = 2 AND EXISTS (SELECT 1 "
                                            "FROM %1 F WHERE F.%2 = X.%2 AND F.descripcion = 'Anticipo')")
                                 .arg(cuotas, clave)),
        };
    };

    // The fields of an instalment changed in its dialog, counted by `de`
    // (a count ending in "AND ") and `registros`: description, amount,
    // currency, fee, and the payment (its date and amount); the change of an
    // unpaid instalment (`modificacion`) its due date and late charge too,
    // and the payment typed there.
    const auto cambiosDePago = [](const QString &de, const QString &registros, bool modificacion) {
        using P = TFFormaDePagoVentaABM;
        // `registros` goes with each change because some of them alter what a row counts by. The
        // row that renames an instalment counts 'Cuota cambiada', and the first change here
        // replaces that very description.
        CamposCambiados cambios{
            CambioEn<P>([](P &p) { p.MEDescripcion->setText(QStringLiteral("Cuota renombrada")); },
                        de + "F.descripcion = 'Cuota renombrada'", registros),
            // 1 200,00; 40,00; 0,10 (× 10 000)
            CambioEn<P>([](P &p) { p.MFEMonto->SetImporte(Importe::DesdeEntero(1200)); }, de + "F.monto = 12000000",
                        registros),
            CambioEn<P>([](P &p) { p.DBLMoneda->setCurrentIndex(p.DBLMoneda->findData(2)); }, de + "F.idMoneda = 2",
                        registros),
            CambioEn<P>([](P &p) { p.MFEHonorarios->SetImporte(Importe::DesdeEntero(40)); },
                        de + "F.honorariosInmo = 400000", registros),
        };
        // An instalment still unpaid can have its due date and late charge changed, and can be
        // paid from the same dialog. When the dialog is opened to post a payment, only the
        // payment's own date and amount are added.
        if (modificacion) {
            cambios << CambioEn<P>([](P &p) { p.DTPFechaVto->setDate(QDate(2024, 4, 20)); },
                                   de + "F.fechaVto = '2024-04-20'", registros)
                    << CambioEn<P>([](P &p) { p.MFEInteres->SetImporte(Importe::DesdeTexto("0,1")); },
                                   de + "F.interesMoraDiario = 1000", registros)
                    << CambioEn<P>([](P &p) { p.CBTipoInteres->setCurrentIndex(1); }, de + "F.tipoInteres = 1",
                                   registros)
                    << CambioEn<P>(
                           [](P &p) {
                               // Ticking the box in code emits no clicked(), so its handler is
                               // called next. The date and the amount come after the handler, so
                               // that nothing it does to those fields replaces what is typed here.
                               p.CBPagado->setChecked(true);
                               p.CBPagadoClick();
                               p.DTPFechaPago->setDate(QDate(2024, 5, 3));
                               p.MFEMontoPagado->SetImporte(Importe::DesdeEntero(1000));
                           },
                           de + "F.fechaPago = '2024-05-03' AND F.pagado = 10000000", registros);
        } else {
            // 5 May differs from the fixed day, 8 May, and 900 from the instalment's 1 000, so
            // neither count can be met by a payment left as proposed.
            cambios << CambioEn<P>([](P &p) { p.DTPFechaPago->setDate(QDate(2024, 5, 5)); },
                                   de + "F.fechaPago = '2024-05-05'", registros)
                    << CambioEn<P>([](P &p) { p.MFEMontoPagado->SetImporte(Importe::DesdeEntero(900)); },
                                   de + "F.pagado = 9000000", registros);
        }
        return cambios;
    };

    // Another desk's change of the cash movement stored last.
    const CambioDeOtroPuesto movimientoDeOtroPuesto{
        "UPDATE ENTRADA_SALIDA SET Concepto = 'Cambiado en otro puesto' "
        "WHERE idEntradaSalida = (SELECT MAX(idEntradaSalida) FROM ENTRADA_SALIDA)",
        "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Cambiado en otro puesto'"};

    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // A cash entry of 5 000,00 typed in Cuentas › "Entradas y salidas de
        // caja" › "Agregar", saved with the editor's "Aceptar".
        {"entrada de caja",
         movimientoDeCaja(QStringLiteral("Aporte de socio %1"), 5000, &TFEntradaSalida::AAgregarExecute),
         // 5 000,00 = 50 000 000 / 10 000
         "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'E' AND Monto = 50000000",
         "La entrada ya había quedado registrada",
         // 5 250,00 = 52 500 000 / 10 000
         cambiosDeMovimiento("E", "Aporte de socio %", "Aporte cambiado", 5250), {}, movimientoDeOtroPuesto},

        // A cash exit of 3 000,00 of the same list's "Agregar" of exits.
        {"salida de caja", movimientoDeCaja(QStringLiteral("Pago de luz %1"), 3000, &TFEntradaSalida::AAgregarSExecute),
         "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Monto = 30000000",
         "La salida ya había quedado registrada",
         cambiosDeMovimiento("S", "Pago de luz %", "Pago de gas", 3250), {}, movimientoDeOtroPuesto},

        // A quote of 2 500,00 for a client, from "Presupuestos" › "Agregar".
        {"presupuesto",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             // One client per fixture, because the number is in the key: fixture 2 has "Cliente
             // 2". A second opening of the same fixture finds that client again.
             const int cliente = f.UnaVez(QStringLiteral("cliente PR%1").arg(n), [&] {
                                      return f.Persona(QStringLiteral("Cliente %1").arg(n));
                                  }).toInt();
             // Shared by the fixtures, since its key has no number. The change of client finds it
             // by this name.
             f.UnaVez(QStringLiteral("otro cliente"), [&] { return f.Persona(QStringLiteral("Cliente alternativo")); });
             recaudadora(f, QStringLiteral("Caja de aportes"));
             // The print offered after the save, declined.
             ServicioMensajes::Reemplazar(
                 std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, ServicioMensajes::No));
             // Opens the quote editor from the list's own action. Client and total are the two
             // things an empty editor asks for; the detail is typed as well, so that the quotes
             // can be told apart.
             f.DesdeLaVentana<TFPresupuestosABM, TFPresupuestoABM>(
                 "TFPresupuestoABM", conVentana, [](TFPresupuestosABM &lista) { lista.show(); },
                 &TFPresupuestosABM::AAgregarExecute, {.llenar = [&](TFPresupuestoABM &p) {
                     p.SetCliente(cliente);
                     p.MDetalle->setPlainText(QStringLiteral("Tasación %1").arg(n));
                     p.FETotal->SetImporte(Importe::DesdeEntero(2500));
                 }});
             // The answer "No" was set for the whole message service, not just for this window.
             // The fixture's own answer is put back here, so that the next row does not inherit
             // it.
             ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&f.mensajes, &f.reportes, f.respuesta));
         },
         "SELECT COUNT(*) FROM Presupuestos", "El presupuesto ya había quedado guardado",
         {CambioEn<TFPresupuestoABM>(
              [](TFPresupuestoABM &p) { p.MDetalle->setPlainText(QStringLiteral("Tasación cambiada")); },
              "SELECT COUNT(*) FROM Presupuestos WHERE detalle = 'Tasación cambiada'"),
          CambioEn<TFPresupuestoABM>([](TFPresupuestoABM &p) { p.DTPFecha->setDate(QDate(2024, 5, 2)); },
                                     "SELECT COUNT(*) FROM Presupuestos WHERE fecha = '2024-05-02'"),
          CambioEn<TFPresupuestoABM>(
              [](TFPresupuestoABM &p) { p.SetCliente(IdDePersona(QStringLiteral("Cliente alternativo"))); },
              "SELECT COUNT(*) FROM Presupuestos P INNER JOIN Personas C ON C.idPersona = P.idPersona "
              "WHERE C.Nombre = 'Cliente alternativo'"),
          CambioEn<TFPresupuestoABM>(
              [](TFPresupuestoABM &p) { p.MImportes->setPlainText(QStringLiteral("Honorarios: 2.750")); },
              "SELECT COUNT(*) FROM Presupuestos WHERE detalleImportes = 'Honorarios: 2.750'"),
          // 2 750,00 = 27 500 000 / 10 000
          CambioEn<TFPresupuestoABM>(
              [](TFPresupuestoABM &p) { p.FETotal->SetImporte(Importe::DesdeEntero(2750)); },
              "SELECT COUNT(*) FROM Presupuestos WHERE total = 27500000"),
          CambioEn<TFPresupuestoABM>([](TFPresupuestoABM &p) { p.CBIncluirEnCaja->setChecked(true); },
                                     "SELECT COUNT(*) FROM Presupuestos WHERE incluirEnCaja = 1"),
          CambioEn<TFPresupuestoABM>(
              [](TFPresupuestoABM &p) {
                  // Looked up when the change is made, by which time the opening function has
                  // created the entity.
                  p.DBLRecaudadora->SetKeyValue(IdDeRecaudadora(QStringLiteral("Caja de aportes")));
              },
              "SELECT COUNT(*) FROM Presupuestos P INNER JOIN EntidadesRecaudadoras R "
              "ON R.idRecaudadora = P.idRecaudadora WHERE R.Nombre = 'Caja de aportes'")},
         {},
         {"UPDATE Presupuestos SET detalleImportes = 'Del otro puesto' "
          "WHERE idPresupuesto = (SELECT MAX(idPresupuesto) FROM Presupuestos)",
          "SELECT COUNT(*) FROM Presupuestos WHERE detalleImportes = 'Del otro puesto'"},
         "¿Desea imprimir el presupuesto con el cambio?"},

        // An adjustment of the business units' shares (40/20/20/10 from 1 May)
        // in the cash window's "Balance de caja ( análisis de ganancias )" ›
        // "Agregar ajuste", saved with the panel's "Aceptar".
        {"ajuste de unidades de negocio",
         [](EditoresDelPuesto &f, int, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             // The adjustment is typed in a panel of the cash window and not in a dialog, so the
             // row works on that window itself. It therefore says on its own how to save and how
             // to tell that it was saved.
             f.EnLaVentana<TFCajaGeneral>(
                 conVentana,
                 [](TFCajaGeneral &caja) {
                     caja.show();
                     QCoreApplication::processEvents(); // its first reading
                     // Opens the panel only once the window has been shown and its pending events
                     // handled, so that the first reading does not run over what is typed
                     // afterwards.
                     caja.TSUnidadesNegocio->AAgregarAjusteExecute();
                 },
                 {.llenar =
                      [](TFCajaGeneral &caja) {
                          TFPanelUnidadesNegocio &u = *caja.TSUnidadesNegocio;
                          u.dtpAjusteDesde->setDate(QDate(2024, 5, 1));
                          // The four shares by position: i = 0 gives 40, i = 1 and i = 2 give 20,
                          // and i = 3 gives 10. Each change below replaces one position, and its
                          // count reads the column numbered one higher, so FEPorcentajes[0] goes
                          // with porcUN1.
                          for (int i = 0; i < 4; ++i)
                              u.FEPorcentajes[i]->SetImporte(Importe::DesdeEntero(i == 0 ? 40 : i == 3 ? 10 : 20));
                      },
                  .grabar = [](TFCajaGeneral &caja) { caja.TSUnidadesNegocio->AAceptarAjusteExecute(); },
                  // Saved: the panel closes.
                  .grabada =
                      [](TFCajaGeneral &caja) {
                          TFPanelUnidadesNegocio &u = *caja.TSUnidadesNegocio;
                          // isVisibleTo asks whether the panel would show if its parent did. The
                          // answer depends on the panel alone, and not on which page of the cash
                          // window is in front.
                          return !u.PAjuste->isVisibleTo(&u);
                      }});
         },
         "SELECT COUNT(*) FROM AjustesUnidadDeNegocios", "El ajuste ya había quedado registrado",
         {CambioEn<TFCajaGeneral>(
              [](TFCajaGeneral &c) { c.TSUnidadesNegocio->dtpAjusteDesde->setDate(QDate(2024, 4, 1)); },
              "SELECT COUNT(*) FROM AjustesUnidadDeNegocios WHERE fechaDesde = '2024-04-01'"),
          CambioEn<TFCajaGeneral>(
              [](TFCajaGeneral &c) { c.TSUnidadesNegocio->dtpAjusteHasta->setDate(QDate(2024, 6, 30)); },
              "SELECT COUNT(*) FROM AjustesUnidadDeNegocios WHERE fechaHasta = '2024-06-30'"),
          // Each unit's share: 45, 15, 25 and 5 % (× 10 000).
          CambioEn<TFCajaGeneral>(
              [](TFCajaGeneral &c) { c.TSUnidadesNegocio->FEPorcentajes[0]->SetImporte(Importe::DesdeEntero(45)); },
              "SELECT COUNT(*) FROM AjustesUnidadDeNegocios WHERE porcUN1 = 450000"),
          CambioEn<TFCajaGeneral>(
              [](TFCajaGeneral &c) { c.TSUnidadesNegocio->FEPorcentajes[1]->SetImporte(Importe::DesdeEntero(15)); },
              "SELECT COUNT(*) FROM AjustesUnidadDeNegocios WHERE porcUN2 = 150000"),
          CambioEn<TFCajaGeneral>(
              [](TFCajaGeneral &c) { c.TSUnidadesNegocio->FEPorcentajes[2]->SetImporte(Importe::DesdeEntero(25)); },
              "SELECT COUNT(*) FROM AjustesUnidadDeNegocios WHERE porcUN3 = 250000"),
          CambioEn<TFCajaGeneral>(
              [](TFCajaGeneral &c) { c.TSUnidadesNegocio->FEPorcentajes[3]->SetImporte(Importe::DesdeEntero(5)); },
              "SELECT COUNT(*) FROM AjustesUnidadDeNegocios WHERE porcUN4 = 50000")}},

        // A reservation of a property offered for sale, from "Reservas de
        // venta" › "Agregar": the property's code, the buyer, the auctioneer.
        {"reserva de venta",
         [operacion](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             // R marks the property reserved and S the spare one. The same two letters are passed
             // to cambiosDeOperacion below; if they differed, the count for a change of property
             // would look for codes that do not exist.
             f.DesdeLaVentana<TFReservasDeVenta, TFReservaDeVentaABM>(
                 "TFReservaDeVentaABM", conVentana, [](TFReservasDeVenta &lista) { lista.show(); },
                 &TFReservasDeVenta::AAgregarExecute,
                 {.llenar = [&](TFReservaDeVentaABM &r) { operacion(f, 'R', 'S', n, r); }});
         },
         "SELECT COUNT(*) FROM ReservasDeVenta", "La reserva ya había quedado registrada",
         Unir(cambiosDeOperacion(QStringLiteral("ReservasDeVenta"), QStringLiteral("idReserva"),
                                 QStringLiteral("FormasDePagoReservasVenta"), 'R', 'S', Ventas::ReservadoVenta,
                                 QStringLiteral("obsReserva")),
              {
                 // The signing of the sale agreement: date, time, place; the
                 // term to accept the offer.
                 CambioEn<TFReservaDeVentaABM>(
                     [](TFReservaDeVentaABM &r) {
                         // The box is ticked and its handler called before the field is filled.
                         // Each of the three signing changes does this for itself, so none depends
                         // on another having been made first.
                         r.CBActivarDatosFirmaBoleto->setChecked(true);
                         r.CBActivarDatosFirmaBoletoClick();
                         r.DTPFirmaBoleto->setDate(QDate(2024, 5, 20));
                     },
                     "SELECT COUNT(*) FROM ReservasDeVenta WHERE fechaFirmaBoleto = '2024-05-20'"),
                 CambioEn<TFReservaDeVentaABM>(
                     [](TFReservaDeVentaABM &r) {
                         r.CBActivarDatosFirmaBoleto->setChecked(true);
                         r.CBActivarDatosFirmaBoletoClick();
                         // The hour is text, stored and compared as '18:30', while the date above
                         // is compared in ISO form.
                         r.MEHoraFirmaBoleto->setText(QStringLiteral("18:30"));
                     },
                     "SELECT COUNT(*) FROM ReservasDeVenta WHERE horaFirmaBoleto = '18:30'"),
                 CambioEn<TFReservaDeVentaABM>(
                     [](TFReservaDeVentaABM &r) {
                         r.CBActivarDatosFirmaBoleto->setChecked(true);
                         r.CBActivarDatosFirmaBoletoClick();
                         r.ELugarFirmaBoleto->setText(QStringLiteral("Escribanía Centro"));
                     },
                     "SELECT COUNT(*) FROM ReservasDeVenta WHERE lugarFirmaBoleto = 'Escribanía Centro'"),
                 CambioEn<TFReservaDeVentaABM>([](TFReservaDeVentaABM &r) { r.SEPlazoAceptacion->setValue(15); },
                                               "SELECT COUNT(*) FROM ReservasDeVenta WHERE plazoAceptacionOferta = 15")}),
         {},
         {"UPDATE ReservasDeVenta SET obsReserva = 'Del otro puesto' "
          "WHERE idReserva = (SELECT MAX(idReserva) FROM ReservasDeVenta)",
          "SELECT COUNT(*) FROM ReservasDeVenta WHERE obsReserva = 'Del otro puesto'"}},

        // A sale, from "Listado de ventas" › "Agregar", typed likewise.
        {"venta",
         [operacion](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             // Follows the same path as the reservation through `operacion`, with letters V and W.
             // The differences are in the changes: the state is Ventas::Vendido, so the buyer must
             // also become the owner of the property, and a change of buyer has to carry the
             // ownership along.
             f.DesdeLaVentana<TFVentas, TFVentaABM>(
                 "TFVentaABM", conVentana, [](TFVentas &lista) { lista.show(); }, &TFVentas::AAgregarExecute,
                 {.llenar = [&](TFVentaABM &v) { operacion(f, 'V', 'W', n, v); }});
         },
         "SELECT COUNT(*) FROM Ventas", "La venta ya había quedado registrada",
         Unir(cambiosDeOperacion(QStringLiteral("Ventas"), QStringLiteral("idVenta"),
                                 QStringLiteral("FormasDePagoVentas"), 'V', 'W', Ventas::Vendido,
                                 QStringLiteral("obsVenta")),
              {
                 CambioEn<TFVentaABM>(
                     [](TFVentaABM &v) {
                         // The party is found by the label exactly as written here, which is not
                         // the spelling used in the person's name. Both strings have to stay as
                         // they are for the lookup and the count to work.
                         v.PonerParte(v.ParteDe(QStringLiteral("Cónyugue")), IdDePersona(QStringLiteral("Cónyuge Díaz")));
                     },
                     "SELECT COUNT(*) FROM Ventas WHERE idConyugueVendedor = (SELECT MIN(idPersona) FROM Personas "
                     "WHERE Nombre = 'Cónyuge Díaz')"),
                 CambioEn<TFVentaABM>(
                     [](TFVentaABM &v) {
                         v.PonerParte(v.ParteDe(QStringLiteral("Asesor")), IdDePersona(QStringLiteral("Asesora Gómez")));
                     },
                     "SELECT COUNT(*) FROM Ventas WHERE idAsesorVenta = (SELECT MIN(idPersona) FROM Personas "
                     "WHERE Nombre = 'Asesora Gómez')"),
                 // 0,5 % a day (× 10 000)
                 CambioEn<TFVentaABM>([](TFVentaABM &v) { v.MFEMultaDiaria->SetImporte(Importe::DesdeTexto("0,5")); },
                                      "SELECT COUNT(*) FROM Ventas WHERE multaDiariaEscriturizacion = 5000")}),
         {},
         {"UPDATE Ventas SET obsVenta = 'Del otro puesto' WHERE idVenta = (SELECT MAX(idVenta) FROM Ventas)",
          "SELECT COUNT(*) FROM Ventas WHERE obsVenta = 'Del otro puesto'"}},

        // The deed of a sale, from the sales list's "Escriturización" ›
        // "Asentar": a sale of its own at each opening.
        {"escriturización",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             // A deed uses up its sale, so a second opening needs another one. ventaDeLaApertura
             // makes two, coded with k = 1 and k = 2, and gives this opening its own.
             const int idVenta = ventaDeLaApertura(f, QStringLiteral("ventas ES%1").arg(n), [&](int k) {
                                     const QString codigo = Codigo('E', n, k);
                                     return venta(f, codigo, codigo).idVenta;
                                 }).toInt();
             f.DesdeLaVentana<TFVentas, TFEscriturizacionABM>(
                 "TFEscriturizacionABM", conVentana,
                 [=](TFVentas &lista) {
                     lista.show();
                     // The action works on the list's current sale, so the sale is located after
                     // the window is shown and before the action runs.
                     MostrarVenta(lista, idVenta);
                 },
                 &TFVentas::AAsentarEscriturizacionExecute,
                 {.llenar = [](TFEscriturizacionABM &e) {
                     // 250 is typed so that the later change to 300 is a real one: its count looks
                     // for 3000000, which the first save cannot have stored.
                     e.MFEMultaComprador->SetImporte(Importe::DesdeEntero(250));
                 }});
         },
         "SELECT COUNT(*) FROM EscriturizacionesVentas", "La escriturización ya había quedado registrada",
         {CambioEn<TFEscriturizacionABM>([](TFEscriturizacionABM &e) { e.DTPFecha->setDate(QDate(2024, 6, 3)); },
                                         "SELECT COUNT(*) FROM EscriturizacionesVentas WHERE fecha = '2024-06-03'"),
          // 300,00 and 120,00 (× 10 000)
          CambioEn<TFEscriturizacionABM>(
              [](TFEscriturizacionABM &e) { e.MFEMultaComprador->SetImporte(Importe::DesdeEntero(300)); },
              "SELECT COUNT(*) FROM EscriturizacionesVentas WHERE multaComprador = 3000000"),
          CambioEn<TFEscriturizacionABM>(
              [](TFEscriturizacionABM &e) { e.MFEMultaVendedor->SetImporte(Importe::DesdeEntero(120)); },
              "SELECT COUNT(*) FROM EscriturizacionesVentas WHERE multaVendedor = 1200000"),
          CambioEn<TFEscriturizacionABM>(
              [](TFEscriturizacionABM &e) { e.MObs->setPlainText(QStringLiteral("Firmada en la escribanía")); },
              "SELECT COUNT(*) FROM EscriturizacionesVentas WHERE obs = 'Firmada en la escribanía'")},
         {},
         {"UPDATE EscriturizacionesVentas SET obs = 'Del otro puesto' "
          "WHERE idEscriturizacion = (SELECT MAX(idEscriturizacion) FROM EscriturizacionesVentas)",
          "SELECT COUNT(*) FROM EscriturizacionesVentas WHERE obs = 'Del otro puesto'"}},

        // The sales list's "Cancelar Venta" of a sale, with its reason; the
        // list shows the cancelled sales, so that the sale is there to be
        // chosen again after an answer lost.
        {"cancelación de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta = ventaDeLaApertura(f, QStringLiteral("ventas CV%1").arg(n), [&](int k) {
                                     const QString codigo = Codigo('C', n, k);
                                     // The description starts with "Cancelada ", which the row's
                                     // count looks for together with cancelado = 1. Cancelled
                                     // sales of other rows therefore do not enter it.
                                     return venta(f, codigo, QStringLiteral("Cancelada ") + codigo).idVenta;
                                 }).toInt();
             // Set again at each opening, because the value is shared by the whole program and a
             // change made in the previous opening would otherwise still be in it.
             Cancelacion() = {Reloj::Hoy(), QStringLiteral("Desistió %1").arg(n)};
             // Has to stay in scope until EnLaVentana returns, since the dialog is opened from
             // inside that call, once for each press.
             RespuestasDeLaFila respuestas;
             respuestas.Aceptar<TFCancelarContrato>("TFCancelarContrato", [](TFCancelarContrato &c) {
                 // Reads the shared value when the dialog opens instead of capturing it earlier. A
                 // date or reason changed between two presses therefore reaches the second one.
                 c.EFecha->setDate(Cancelacion().fecha);
                 c.EMotivo->setPlainText(Cancelacion().motivo);
             });
             // There is no editor to fill: the save is the list's action itself, run through
             // EnLaVenta so that the sale is located again each time.
             f.EnLaVentana<TFVentas>(
                 conVentana, [](TFVentas &lista) { lista.show(); },
                 {.grabar = [=](TFVentas &lista) { EnLaVenta(lista, idVenta, &TFVentas::ACancelarVentaExecute); },
                  .grabada = [=](TFVentas &lista) {
                      // Reads the result from a list processed again. MostrarVenta keeps the
                      // cancelled sales in view; without them the sale would no longer be found
                      // once it is cancelled.
                      MostrarVenta(lista, idVenta);
                      return lista.VentaActualCancelada();
                  }});
         },
         "SELECT COUNT(*) FROM Ventas WHERE cancelado = 1 AND descripcionInternaInmueble LIKE 'Cancelada %'",
         "La cancelación de la venta ya había quedado registrada",
         // What the cancellation dialog is answered at the next press.
         {CambioEn<TFVentas>([](TFVentas &) { Cancelacion().fecha = QDate(2024, 5, 2); },
                             "SELECT COUNT(*) FROM Ventas WHERE cancelado = 1 AND fechaCancelacion = '2024-05-02'"),
          CambioEn<TFVentas>([](TFVentas &) { Cancelacion().motivo = QStringLiteral("Compró otra"); },
                             "SELECT COUNT(*) FROM Ventas WHERE cancelado = 1 AND motivoCancelacion = 'Compró otra'")},
         {},
         {"UPDATE Ventas SET obsVenta = 'Del otro puesto' WHERE idVenta = (SELECT MAX(idVenta) FROM Ventas "
          "WHERE cancelado = 1 AND descripcionInternaInmueble LIKE 'Cancelada %')",
          "SELECT COUNT(*) FROM Ventas WHERE obsVenta = 'Del otro puesto'"}},

        // "Re habilitar Venta" of a cancelled sale.
        {"rehabilitación de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta = ventaDeLaApertura(f, QStringLiteral("ventas RH%1").arg(n), [&](int k) {
                                     const QString codigo = Codigo('H', n, k);
                                     const int id = venta(f, codigo, QStringLiteral("Rehabilitada ") + codigo).idVenta;
                                     // Both sales are cancelled through the engine as part of the
                                     // fixture, so the row's count starts without them. Enabling
                                     // one adds exactly that sale. The count uses COALESCE because
                                     // a sale not cancelled may hold either 0 or NULL.
                                     Ventas::CancelarVenta(f.con(), ContextoDeTrabajo::Actual(), id, Reloj::Hoy(),
                                                           QStringLiteral("Sin crédito"), UnaClave());
                                     return id;
                                 }).toInt();
             f.EnLaVentana<TFVentas>(
                 conVentana, [](TFVentas &lista) { lista.show(); },
                 {.grabar = [=](TFVentas &lista) { EnLaVenta(lista, idVenta, &TFVentas::AReHabilitarVentaExecute); },
                  .grabada = [=](TFVentas &lista) {
                      // The mirror of the cancellation row: the same fresh reading, with the test
                      // negated.
                      MostrarVenta(lista, idVenta);
                      return !lista.VentaActualCancelada();
                  }});
         },
         "SELECT COUNT(*) FROM Ventas WHERE COALESCE(cancelado, 0) = 0 "
         "AND descripcionInternaInmueble LIKE 'Rehabilitada %'",
         "La venta ya había quedado re habilitada"},

        // "Escriturización" › "Cancelar" of a sale with its deed.
        {"cancelación de escriturización",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const int idVenta =
                 ventaDeLaApertura(f, QStringLiteral("ventas CE%1").arg(n), [&](int k) {
                     // D is used because the deed row has E and the cancellation row C. Codes
                     // share the number part, so a repeated letter would give two rows the same
                     // property code.
                     const QString codigo = Codigo('D', n, k);
                     const int id = venta(f, codigo, QStringLiteral("Escritura cancelada ") + codigo).idVenta;
                     Ventas::DatosEscritura d;
                     // Only the date is filled in; the other data of the deed keep their initial
                     // values, which is enough for a deed that is about to be cancelled.
                     d.fecha = Reloj::Hoy();
                     Ventas::GrabarEscritura(f.con(), ContextoDeTrabajo::Actual(), id, {}, d, UnaClave());
                     return id;
                 }).toInt();
             f.EnLaVentana<TFVentas>(
                 conVentana, [](TFVentas &lista) { lista.show(); },
                 {.grabar =
                      [=](TFVentas &lista) { EnLaVenta(lista, idVenta, &TFVentas::ACancelarEscriturizacionExecute); },
                  .grabada = [=](TFVentas &lista) {
                      // The sale is located again so that the test reads the state after the
                      // press. The count in the database checks the same from the other side, with
                      // idEscriturizacion back to NULL.
                      MostrarVenta(lista, idVenta);
                      return !lista.VentaActualEscriturada();
                  }});
         },
         "SELECT COUNT(*) FROM Ventas WHERE idEscriturizacion IS NULL "
         "AND descripcionInternaInmueble LIKE 'Escritura cancelada %'",
         "La cancelación de la escriturización ya había quedado registrada"},

        // "Asentar Pago" of an instalment in the sale's "Seguimiento de
        // Pagos": the amount it proposes; the receipt offered, not printed,
        // by the follow-up once the dialog has closed: after a repeat found
        // done, that of the payment recorded then, after a change, that of
        // the payment changed. A second opening pays the next instalment.
        {"pago de cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta PV%1").arg(n);
             // One sale serves the openings of the fixture, each taking one of its instalments. It
             // is packed as a QVariant to be kept by UnaVez and unpacked here at each opening.
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 // Needed before the payment: the changes of this row count only payments whose
                 // nroRecibo is not empty.
                 recibosNumerados(f);
                 // k is 0 because the fixture has a single sale. Fixtures with two sales use 1 and
                 // 2, so 0 cannot clash with them.
                 return comoVariante(venta(f, Codigo('P', n, 0), QStringLiteral("Cuota pagada %1").arg(n)));
             }));
             RespuestasDeLaFila respuestas;
             // Declines the print that follows the payment. The object has to live until
             // DesdeLaVentana returns, because the offer comes after the dialog has closed.
             respuestas.Rechazar("TFImpresionGenerica");
             f.DesdeLaVentana<TFSeguimientoDePagosVenta, TFFormaDePagoVentaABM>(
                 "TFFormaDePagoVentaABM", conVentana,
                 [&](TFSeguimientoDePagosVenta &s) {
                     s.Inicializar(v.idVenta);
                     // Opening 1 takes position 0, due on 10 April, and opening 2 position 1, due
                     // on 10 May. A third would stay on position 1, since min keeps the index
                     // within the list.
                     ElegirCuota(s, v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1));
                 },
                 &TFSeguimientoDePagosVenta::AAsentarPagoExecute);
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE F.fechaPago IS NOT NULL AND V.descripcionInternaInmueble LIKE 'Cuota pagada %'",
         "El pago ya había quedado registrado",
         cambiosDePago(QStringLiteral("SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON "
                                      "V.idVenta = F.idVenta WHERE F.fechaPago IS NOT NULL AND F.nroRecibo <> '' "
                                      "AND V.descripcionInternaInmueble LIKE 'Cuota pagada %' AND "),
                       QString(), false),
         "¿Desea imprimir el comprobante de ese pago?",
         // The owner's hand-over, by another desk.
         {"UPDATE FormasDePagoVentas SET liquidado = 1 WHERE idFormaDePago = (SELECT MAX(F.idFormaDePago) "
          "FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta WHERE F.fechaPago IS NOT NULL "
          "AND V.descripcionInternaInmueble LIKE 'Cuota pagada %')",
          "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
          "WHERE F.liquidado = 1 AND V.descripcionInternaInmueble LIKE 'Cuota pagada %'"},
         "¿Desea imprimir el comprobante del pago con el cambio?"},

        // "Modificar" of an unpaid instalment in the follow-up: its
        // description changed.
        {"cambio de cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta MC%1").arg(n);
             // The sale is left unpaid, since this row changes an instalment through "Modificar"
             // and types a payment only as one of its changes.
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 return comoVariante(venta(f, Codigo('M', n, 0), QStringLiteral("M%1").arg(n)));
             }));
             f.DesdeLaVentana<TFSeguimientoDePagosVenta, TFFormaDePagoVentaABM>(
                 "TFFormaDePagoVentaABM", conVentana,
                 [&](TFSeguimientoDePagosVenta &s) {
                     s.Inicializar(v.idVenta);
                     ElegirCuota(s, v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1));
                 },
                 &TFSeguimientoDePagosVenta::AModificarPagoExecute,
                 {.llenar = [](TFFormaDePagoVentaABM &p) {
                     // The row's count looks for this exact description, which the generated
                     // instalments do not have, so it counts only what this dialog saved.
                     p.MEDescripcion->setText(QStringLiteral("Cuota cambiada"));
                 }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas WHERE descripcion = 'Cuota cambiada'",
         "El cambio de la cuota ya había quedado registrado",
         // Each change counted among the instalments changed, whatever their
         // description.
         cambiosDePago(QStringLiteral("SELECT COUNT(*) FROM FormasDePagoVentas F WHERE F.estado = 'M' AND "),
                       QStringLiteral("SELECT COUNT(*) FROM FormasDePagoVentas WHERE estado = 'M'"), true),
         {},
         {"UPDATE FormasDePagoVentas SET nroReciboProp = 'Otro puesto' "
          "WHERE idFormaDePago = (SELECT MAX(idFormaDePago) FROM FormasDePagoVentas WHERE estado = 'M')",
          "SELECT COUNT(*) FROM FormasDePagoVentas WHERE nroReciboProp = 'Otro puesto'"}},

        // A payment on account of 100,00 of an instalment paid in part (400
        // of 1 000), from the follow-up's "Pagos a cuenta": "Nuevo pago", the
        // amount, "Aceptar".
        {"pago a cuenta de una cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const VentaDePrueba v = deVariante(f.UnaVez(QStringLiteral("venta PC%1").arg(n), [&] {
                 const VentaDePrueba nueva = venta(f, Codigo('A', n, 0), QStringLiteral("A%1").arg(n));
                 // Leaves a balance of 600 on the instalment, and the checks below depend on it:
                 // 400 is what was paid before, and it must not be mixed with the payments on
                 // account made here.
                 pagar(f, nueva, Importe::DesdeEntero(400));
                 return comoVariante(nueva);
             }));
             f.DesdeLaVentana<TFSeguimientoDePagosVenta, TFPagosACuentaVenta>(
                 "TFPagosACuentaVenta", conVentana,
                 [&](TFSeguimientoDePagosVenta &s) {
                     s.Inicializar(v.idVenta);
                     // The first instalment whatever the opening. A payment of 100 leaves part of
                     // the 600 still due, so the same instalment can take another payment.
                     ElegirCuota(s, v.cuotas.at(0));
                 },
                 &TFSeguimientoDePagosVenta::APagosACuentaExecute,
                 {.llenar =
                      [](TFPagosACuentaVenta &p) {
                          // Opens the panel before the amount is typed, so that what it proposes
                          // is replaced and not the other way round.
                          p.ANuevoPagoExecute();
                          // The changes start from this 100 on a balance of 600. With 150 in its
                          // place, 600 - 150 leaves 450, stored as 4500000. With a late charge of
                          // 20 added, 600 + 20 - 100 leaves 520, stored as 5200000.
                          p.MFEACuenta->SetImporte(Importe::DesdeEntero(100));
                      },
                  .grabar =
                      [&f](TFPagosACuentaVenta &p) {
                          // When nothing is to be typed, the panel is opened here, because
                          // accepting needs one open. It then goes in with the amount it proposes.
                          if (f.sinCambios) // the new payment's panel, nothing typed
                              p.ANuevoPagoExecute();
                          p.AAceptarNuevoPagoExecute();
                      },
                  // Saved: the panel of the new payment closes.
                  .grabada = [](TFPagosACuentaVenta &p) { return !p.PNuevo->isVisibleTo(&p); }});
         },
         "SELECT COUNT(*) FROM PagosACuentaDePagoVenta", "El pago a cuenta ya había quedado registrado",
         // The balance it was made on stays 600,00 (1 000 less 400): the
         // payment stored first is not counted in it.
         {CambioEn<TFPagosACuentaVenta>(
              [](TFPagosACuentaVenta &p) { p.MFEACuenta->SetImporte(Importe::DesdeEntero(150)); },
              "SELECT COUNT(*) FROM PagosACuentaDePagoVenta WHERE aCuenta = 1500000 AND saldoAlafecha = 6000000 "
              "AND saldoUnificado = 4500000"),
          CambioEn<TFPagosACuentaVenta>(
              [](TFPagosACuentaVenta &p) { p.MFEMora->SetImporte(Importe::DesdeEntero(20)); },
              "SELECT COUNT(*) FROM PagosACuentaDePagoVenta WHERE moraAlafecha = 200000 AND saldoAlafecha = 6000000 "
              "AND saldoUnificado = 5200000"),
          CambioEn<TFPagosACuentaVenta>([](TFPagosACuentaVenta &p) { p.DTPFecha->setDate(QDate(2024, 5, 7)); },
                                        "SELECT COUNT(*) FROM PagosACuentaDePagoVenta WHERE fecha = '2024-05-07' "
                                        "AND saldoAlafecha = 6000000"),
          CambioEn<TFPagosACuentaVenta>([](TFPagosACuentaVenta &p) { p.CBDepositado->setChecked(true); },
                                        "SELECT COUNT(*) FROM PagosACuentaDePagoVenta WHERE depositadoEnBanco = 1")},
         {},
         {"UPDATE PagosACuentaDePagoVenta SET nroRecibo = 'Otro puesto' "
          "WHERE idDetalle = (SELECT MAX(idDetalle) FROM PagosACuentaDePagoVenta)",
          "SELECT COUNT(*) FROM PagosACuentaDePagoVenta WHERE nroRecibo = 'Otro puesto'"}},

        // "Eliminar pagos" of a paid instalment in the follow-up.
        {"pagos de una cuota de venta eliminados",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta EP%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 const VentaDePrueba nueva =
                     venta(f, Codigo('X', n, 0), QStringLiteral("Pagos eliminados %1").arg(n));
                 // Both instalments are paid, so the row's count of unpaid ones starts at zero for
                 // this sale, and each opening has a payment to delete.
                 pagar(f, nueva);
                 return comoVariante(nueva);
             }));
             // Worked out once, outside the window's functions, and captured by copy. The save and
             // the check are then certain to speak of the same instalment.
             const QVariant cuota = v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1);
             f.EnLaVentana<TFSeguimientoDePagosVenta>(
                 conVentana, [&](TFSeguimientoDePagosVenta &s) { s.Inicializar(v.idVenta); },
                 {.grabar = [=](TFSeguimientoDePagosVenta &s) {
                      // Goes through EnLaCuota, so a second press finds the instalment as the
                      // first one left it.
                      EnLaCuota(s, cuota, &TFSeguimientoDePagosVenta::AEliminarPagosCuotaExecute);
                  },
                  .grabada = [=](TFSeguimientoDePagosVenta &s) {
                      ElegirCuota(s, cuota);
                      // The payment counts as gone when the date is NULL in the follow-up's own
                      // row, the same condition the count query tests in the table.
                      return s.Modulo().qFormasDePago->Valor(QStringLiteral("fechaPago")).isNull();
                  }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE F.fechaPago IS NULL AND V.descripcionInternaInmueble LIKE 'Pagos eliminados %'",
         "Los pagos de la cuota ya habían quedado eliminados"},

        // "Liquidar al propietario" of a paid instalment, its owner receipt
        // numbered; the receipt offered, not printed.
        {"liquidación de una cuota de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta LC%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 // The owner's receipt must come out numbered, because the count also asks for
                 // nroReciboProp not to be empty.
                 recibosNumerados(f);
                 const VentaDePrueba nueva =
                     venta(f, Codigo('L', n, 0), QStringLiteral("Cuota liquidada %1").arg(n));
                 // The payment comes before the settlement: what is handed to the owner is an
                 // instalment already collected.
                 pagar(f, nueva);
                 return comoVariante(nueva);
             }));
             const QVariant cuota = v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1);
             RespuestasDeLaFila respuestas;
             respuestas.Rechazar("TFImpresionGenerica");
             f.EnLaVentana<TFSeguimientoDePagosVenta>(
                 conVentana, [&](TFSeguimientoDePagosVenta &s) { s.Inicializar(v.idVenta); },
                 {.grabar = [=](TFSeguimientoDePagosVenta &s) {
                      // One press settles the instalment and may offer its receipt, which the
                      // answer registered above turns down.
                      EnLaCuota(s, cuota, &TFSeguimientoDePagosVenta::ALiquidarAlPropExecute);
                  },
                  .grabada = [=](TFSeguimientoDePagosVenta &s) { return CuotaLiquidada(s, cuota); }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE F.liquidado = 1 AND F.nroReciboProp <> '' AND V.descripcionInternaInmueble LIKE 'Cuota liquidada %'",
         "La liquidación al propietario ya había quedado registrada", {}, "¿Desea imprimir el comprobante de esa liquidación?"},

        // "Borrar liquidación" of an instalment handed to the owner.
        {"liquidación de una cuota de venta borrada",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             const QString clave = QStringLiteral("venta BL%1").arg(n);
             const VentaDePrueba v = deVariante(f.UnaVez(clave, [&] {
                 const VentaDePrueba nueva =
                     venta(f, Codigo('B', n, 0), QStringLiteral("Liquidación borrada %1").arg(n));
                 pagar(f, nueva);
                 // Puts both instalments in the settled state directly, with an owner's receipt
                 // number, so this row does not depend on the settlement action working. The
                 // payment is stored first, as it would be in use.
                 f.con().Modificar("UPDATE FormasDePagoVentas SET liquidado = 1, nroReciboProp = '0002-00000001' "
                                   "WHERE idVenta = :v",
                                   {{"v", nueva.idVenta}});
                 return comoVariante(nueva);
             }));
             const QVariant cuota = v.cuotas.at(std::min<int>(f.Apertura(clave), v.cuotas.size()) - 1);
             f.EnLaVentana<TFSeguimientoDePagosVenta>(
                 conVentana, [&](TFSeguimientoDePagosVenta &s) { s.Inicializar(v.idVenta); },
                 {.grabar = [=](TFSeguimientoDePagosVenta &s) {
                      // The check that follows is CuotaLiquidada negated, and the count accepts 0
                      // or NULL in `liquidado`, so either way of clearing the mark is recognised.
                      EnLaCuota(s, cuota, &TFSeguimientoDePagosVenta::ABorrarLiquidacionExecute);
                  },
                  .grabada = [=](TFSeguimientoDePagosVenta &s) { return !CuotaLiquidada(s, cuota); }});
         },
         "SELECT COUNT(*) FROM FormasDePagoVentas F INNER JOIN Ventas V ON V.idVenta = F.idVenta "
         "WHERE COALESCE(F.liquidado, 0) = 0 AND V.descripcionInternaInmueble LIKE 'Liquidación borrada %'",
         "La liquidación al propietario ya había quedado eliminada"},

        // A price adjustment of 10 % of a sale's pending instalments: the
        // follow-up's adjustment editor, a step, "Generar Ajuste",
        // "Confirmar ajuste de precios".
        {"ajuste de precio de venta",
         [=](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
             // One sale for the fixture with no choice by opening: the adjustment works on the
             // sale as a whole and not on a chosen instalment.
             const int idVenta =
                 f.UnaVez(QStringLiteral("venta AP%1").arg(n), [&] {
                      return venta(f, Codigo('J', n, 0), QStringLiteral("J%1").arg(n)).idVenta;
                  }).toInt();
             // This follow-up is not shown. It is here for its module, which the editor receives
             // by address, so it has to be declared outside EnLaVentana and outlast the editor.
             TFSeguimientoDePagosVenta s;
             s.Inicializar(idVenta);
             RespuestasDeLaFila respuestas;
             // Answers each step dialog the editor opens, so the same 10 % is used for the first
             // step and for the second one that a later change adds.
             respuestas.Aceptar<TFAjustePrecioVentaDetABM>("TFAjustePrecioVentaDetABM",
                                                           [](TFAjustePrecioVentaDetABM &paso) {
                                                               paso.MEConcepto->setText(QStringLiteral("Inflación"));
                                                               paso.MFEPorcentaje->SetImporte(Importe::DesdeEntero(10));
                                                               // Called by hand after the percentage is set, so
                                                               // that the step's figures follow from 10 and not
                                                               // from what the dialog opened with.
                                                               paso.Recalcular();
                                                           });
             f.EnLaVentana<TFAjustePrecioVentaABM>(
                 conVentana,
                 [&](TFAjustePrecioVentaABM &a) {
                     // The module is set before Inicializar, so that the editor has it when it
                     // takes up the sale.
                     a.SetModulo(&s.Modulo());
                     a.Inicializar(QStringLiteral("A"), -1, idVenta);
                     if (f.sinCambios)
                         return; // no step, nothing generated
                     // The order matters: the step has to exist before the adjustment is
                     // generated, and the adjustment before it can be confirmed. One step of 10 %
                     // takes the 2 000 pending to 2 200.
                     a.AAgregarPaso->trigger();
                     a.AGenerarAjuste->trigger();
                     // Confirms that the generation produced its preview before the save is tried.
                     // A failure leaves only this function, but it marks the test as failed.
                     ASSERT_TRUE(a.VistaPreviaVisible());
                 },
                 {.grabar = [](TFAjustePrecioVentaABM &a) { a.AConfirmarAjusteExecute(); }});
         },
         "SELECT COUNT(*) FROM AjustesPrecioVenta", "El ajuste de precios ya había quedado registrado",
         {// A final value of 2 500,00: each of the two instalments 1 250,00,
          // the shares of the value stored first undone.
          CambioEn<TFAjustePrecioVentaABM>(
              [](TFAjustePrecioVentaABM &a) {
                  a.MFEValorFinal->SetImporte(Importe::DesdeEntero(2500));
                  // The instalments' shares come from the generation, so it runs again after the
                  // value is typed: 2 500 over two instalments is 1 250 each, stored as 12500000.
                  a.AGenerarAjuste->trigger();
              },
              "SELECT COUNT(*) FROM AjustesPrecioVenta A WHERE A.saldoGenerado = 25000000 AND (SELECT COUNT(*) "
              "FROM FormasDePagoVentas F WHERE F.idVenta = A.idVenta AND F.monto = 12500000) = 2"),
          // A second step: the steps stored first are not stored twice.
          CambioEn<TFAjustePrecioVentaABM>(
              [](TFAjustePrecioVentaABM &a) {
                  // The answer registered for the step dialog is still in force, so this adds a
                  // second 10 % on top of the first: 2 000 becomes 2 200 and then 2 420, stored as
                  // 24200000. The same count requires exactly two step records for the adjustment.
                  a.AAgregarPaso->trigger();
                  a.AGenerarAjuste->trigger();
              },
              "SELECT COUNT(*) FROM AjustesPrecioVenta A WHERE (SELECT COUNT(*) FROM AjustesPrecioVentaDet D "
              "WHERE D.idAjuste = A.idAjuste) = 2 AND A.saldoGenerado = 24200000"),
          CambioEn<TFAjustePrecioVentaABM>([](TFAjustePrecioVentaABM &a) { a.DTPFecha->setDate(QDate(2024, 5, 9)); },
                                           "SELECT COUNT(*) FROM AjustesPrecioVenta WHERE fecha = '2024-05-09'"),
          CambioEn<TFAjustePrecioVentaABM>(
              [](TFAjustePrecioVentaABM &a) { a.MFEValorOrigen->SetImporte(Importe::DesdeEntero(2100)); },
              "SELECT COUNT(*) FROM AjustesPrecioVenta WHERE saldoAlaFecha = 21000000"),
          CambioEn<TFAjustePrecioVentaABM>(
              [](TFAjustePrecioVentaABM &a) { a.DBLMonedaRef->setCurrentIndex(a.DBLMonedaRef->findData(1)); },
              "SELECT COUNT(*) FROM AjustesPrecioVenta WHERE idMonedaRef = 1"),
          CambioEn<TFAjustePrecioVentaABM>(
              [](TFAjustePrecioVentaABM &a) { a.MFECotizacion->SetImporte(Importe::DesdeEntero(950)); },
              "SELECT COUNT(*) FROM AjustesPrecioVenta WHERE cotizacionRef = 9500000"),
          CambioEn<TFAjustePrecioVentaABM>(
              [](TFAjustePrecioVentaABM &a) { a.MObs->setPlainText(QStringLiteral("Según índice")); },
              "SELECT COUNT(*) FROM AjustesPrecioVenta WHERE obs = 'Según índice'")}},

        // Last: the closings take the cash movements the rows before left.
        // The first one, on a database of its own, makes the agency's first
        // closing (number 0, "Inicialización de cierres de caja"); the
        // second, the next one.
        {"primer cierre de caja", cierre, "SELECT COUNT(*) FROM CierresDeCaja", "El cierre de caja nro"},
        {"cierre de caja", otroCierre, "SELECT COUNT(*) FROM CierresDeCaja", "El cierre de caja nro",
         // Its number, five above the one proposed: a closing that skips
         // numbers, with the movements and totals it closed.
         CambioEn<TFCierreCaja>(
             [](TFCierreCaja &c) { c.ME_NroCierre->setText(QString::number(c.ME_NroCierre->text().toInt() + 5)); },
             "SELECT COUNT(*) FROM CierresDeCaja C WHERE C.nro > 1 + (SELECT MAX(P.nro) FROM CierresDeCaja P "
             "WHERE P.idEmpresa = C.idEmpresa AND P.nro < C.nro) AND C.totalIngresos = (SELECT SUM(E.Monto) "
             "FROM ENTRADA_SALIDA E WHERE E.idCierre = C.idCierre AND E.Movimiento = 'E')",
             // The closing after the first one (which its fixture may make).
             "SELECT COUNT(*) FROM CierresDeCaja WHERE nro > 0")},
    }, {
        {"entrada de caja", {0, {"- Falta indicar el concepto."}}},
        {"salida de caja", {0, {"- Falta indicar el concepto."}}},
        {"presupuesto", {0, {"- Debe indicar el Cliente.", "- Falta indicar el Total."}}},
        {"ajuste de unidades de negocio", {1, {}, "the split the panel proposes (the default one) is added"}},
        {"reserva de venta", {0, {"- Debe indicar el inmueble a reservar.", "- Debe indicar un precio de venta mayor a cero.", "- Debe indicar el comprador del inmueble.", "- Debe indicar el Martillero que interviene en la operación.", "- Debe indicar la moneda de la operación."}}},
        {"venta", {0, {"- Debe indicar el inmueble a vender.", "- Debe indicar un precio de venta mayor a cero.", "- Debe indicar el comprador del inmueble.", "- Debe indicar el Martillero que interviene en la operación.", "- Debe indicar la moneda de la operación."}}},
        {"escriturización", {1, {"Se asentó correctamente la Escriturización."}, "the deed the dialog proposes is recorded"}},
        {"cancelación de venta", {1, {"¿ Realmente desea CANCELAR el contrato ?", "Se canceló correctamente la venta."}, "the sale chosen is cancelled"}},
        {"rehabilitación de venta", {1, {"¿ Realmente desea RE HABILITAR la venta ?", "Se habilitó correctamente la venta."}, "the sale chosen is enabled again"}},
        {"cancelación de escriturización", {1, {"¿ Realmente desea CANCELAR la escriturización de la venta ?", "Se canceló correctamente la escriturización"}, "the deed of the sale chosen is cancelled"}},
        {"pago de cuota de venta", {1, {"Se generó correctamente el pago, desea imprimir un comprobante?"}, "the payment the dialog proposes is posted"}},
        {"pago a cuenta de una cuota de venta", {1, {}, "the amount the panel proposes (the instalment's balance) is paid"}},
        {"pagos de una cuota de venta eliminados", {1, {"¿ Realmente desea ELIMINAR los pagos relacionados a la cuota seleccionada ?"}, "the instalment chosen loses its payments"}},
        {"liquidación de una cuota de venta", {1, {"Se generó correctamente la liquidación, desea imprimir un comprobante?"}, "the instalment chosen is handed to the owner"}},
        {"liquidación de una cuota de venta borrada", {1, {"¿Confirma eliminar la liquidación al propietario?"}, "the hand-over of the instalment chosen is deleted"}},
        {"ajuste de precio de venta", {0, {}}},
        {"primer cierre de caja", {1, {"¿ Realmente desea REALIZAR EL CIERRE DE CAJA ?", "La caja nro 0 fue cerrada correctamente"}, "the open movements are closed"}},
        {"cierre de caja", {1, {"¿ Realmente desea REALIZAR EL CIERRE DE CAJA ?", "La caja nro 1 fue cerrada correctamente"}, "the open movements are closed"}}
    });
}
