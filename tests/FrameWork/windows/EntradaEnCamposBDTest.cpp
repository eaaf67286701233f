// Every kind of value field (amount, whole number, spin box, percentage,
// date, time), entered every way a user enters it, typed into, and read
// back: what was typed is what the field shows, or the field says why not;
// through real windows, what the field showed is what is stored.
#include "apoyo/MouseDePrueba.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/EdicionHora.h"
#include "FrameWork/Componentes/FlEdit.h"
#include "FrameWork/Componentes/PegadoEnCampo.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/DialogoBase.h"
#include "agenda/windows/EventoAgendaABM.h"
#include "agenda/windows/PanelEvento.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "cash_sales/windows/VentaABM.h"
#include "collections/interface/RegistroCobranzas.h"
#include "collections/windows/ModificarNumerosRecibos.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosACuenta.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "consortia/windows/UnidadFuncionalABM.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/windows/ItemFacturaABM.h"
#include "invoicing/windows/SucursalABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace {

// How the user gets into the field.
enum class Entrada {
    ClicIzquierda,  // a click at the left end of its text, coming from another field
    ClicMedio,      // ... in the middle
    ClicDerecha,    // ... at the right end, after the figures
    DobleClic0,     // a double-click on its first group of figures (from another field)
    DobleClic1,     // ... on its second group (the decimals, the month, the minutes)
    AlAbrir,        // the window opens with the focus on the field
    Tab,            // Tab from the field before it
    ShiftTab,       // Shift+Tab from the field after it
    TabYClic,       // Tab, then a click at the right end of its text
    SegundoClic,    // a click into it, then a second one at the left end: the caret before its figures
};

// A dialog with the kit's value fields, in this tab order.
class DialogoDeCamposEnBase : public TFDialogoBase
{
public:
    DialogoDeCamposEnBase()
    {
        auto *l = new QVBoxLayout(AreaCliente());
        l->addWidget(new QLineEdit);
        auto *importe = new TTarvoFloatEdit;
        importe->CargarImporte(Importe::DesdeTexto("442845.67"));
        auto *entero = new TFloatEdit;
        entero->CargarValor(250);
        auto *cantidad = new TTarvoSpinEdit;
        cantidad->setRange(0, 999);
        cantidad->setValue(1);
        auto *numero = new QLineEdit("25");
        numero->setValidator(new QIntValidator(1, 99999999, numero));
        auto *porcentaje = new TTarvoFloatEdit;
        porcentaje->SetMax(100);
        porcentaje->CargarImporte(Importe::DesdeTexto("21"));
        auto *fecha = new TEdicionFecha(QDate(2024, 5, 17));
        auto *hora = new TEdicionHora;
        hora->setText("09:45");
        const std::pair<const char *, QWidget *> campos[] = {
            {"importe", importe},       {"entero", entero}, {"cantidad", cantidad}, {"numero", numero},
            {"porcentaje", porcentaje}, {"fecha", fecha},   {"hora", hora}};
        for (const auto &[nombre, campo] : campos) {
            campo->setObjectName(nombre);
            l->addWidget(campo);
        }
        l->addWidget(new QLineEdit);
        resize(360, 420);
    }
};

struct Fila {
    const char *campo; // a field of DialogoDeCamposEnBase, or "window › field"
    Entrada entrada;
    // Typed key by key through the window, as X11 sends them (":" and "/"
    // after Shift pressed alone); "[Supr]" is Delete (with its text U+007F),
    // "[Ret]" Backspace, "[Ini]" Home, "[Fin]" End, "[Tab]" Tab, "[AtrasTab]"
    // Shift+Tab, "[Pegar:…]" the text pasted with Ctrl+V, "[Insertar:…]"
    // with Shift+Insert, "[Menu:…]" with
    // the right button's menu and its "Pegar", "[Medio:…]" the text
    // selected elsewhere pasted with the middle button at the left end of
    // the field's text (beside its figures).
    const char *tecleo;
    const char *muestra; // the field's text once typed
    QString aviso = {};  // what the field or a message said (empty: nothing)
    const char *guardado = nullptr; // what the window stores, when it stores
};

// The middle of the `grupo`-th group of figures of the field's text (the
// last when there are fewer).
QPoint EnLasCifras(QLineEdit *le, int grupo)
{
    QList<QPair<int, int>> grupos;
    const QString t = le->text();
    for (int i = 0; i < t.size();) {
        if (!t[i].isDigit()) {
            ++i;
            continue;
        }
        int fin = i;
        while (fin < t.size() && t[fin].isDigit())
            ++fin;
        grupos.append({i, fin});
        i = fin;
    }
    const auto [inicio, fin] = grupos.value(std::min(grupo, int(grupos.size()) - 1));
    const int medio = (inicio + fin - 1) / 2;
    const int y = le->height() / 2;
    for (int x = 0; x < le->width(); ++x)
        if (le->cursorPositionAt(QPoint(x, y)) > medio)
            return QPoint(x - 1, y);
    return QPoint(le->width() - 3, y);
}

// The field before or after `campo` in its window's tab chain.
QWidget *Vecino(QWidget *campo, bool siguiente)
{
    QWidget *w = campo;
    do {
        w = siguiente ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w->window() == campo->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !w->isAncestorOf(campo) && !campo->isAncestorOf(w) && w != w->window())
            return w;
    } while (w != campo);
    return nullptr;
}

// The text selected elsewhere, which the middle button pastes.
void Seleccionar(const QString &texto)
{
    QClipboard *portapapeles = QGuiApplication::clipboard();
    if (portapapeles->supportsSelection())
        portapapeles->setText(texto, QClipboard::Selection);
    else
        PegadoEnCampo::FijarLecturaDeSeleccion([texto]() -> std::optional<QString> { return texto; });
}

// A click of `boton` as the window system gives it, at `punto` of `w`.
void ClicCon(Qt::MouseButton boton, QWidget *w, QPoint punto)
{
    QWindow *ventana = w->window()->windowHandle();
    QTest::mouseClick(ventana, boton, {}, ventana->mapFromGlobal(w->mapToGlobal(punto)), 2000);
}

// `texto` on the clipboard, then a right click on the field with the focus
// and "Pegar" chosen in the menu it opens (which may run its own loop until
// closed, or just open).
void PegarConElMenu(const QString &texto)
{
    QGuiApplication::clipboard()->setText(texto);
    QLineEdit *le = MouseDePrueba::LineaDe(QApplication::focusWidget());
    bool elegido = false;
    QTimer elegir;
    elegir.setInterval(10);
    QObject::connect(&elegir, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Chosen once the window system made the menu the active window, as
        // a user's click finds it (the window that had it gets it back).
        if (elegido || !menu || !menu->isVisible() || QGuiApplication::focusWindow() != menu->windowHandle())
            return;
        for (QAction *a : menu->actions()) {
            const QString t = a->text().remove('&').section('\t', 0, 0);
            if (t == "Pegar" || t == "Paste") {
                elegido = true;
                EXPECT_TRUE(a->isEnabled());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        }
    });
    elegir.start();
    ClicCon(Qt::RightButton, le, QPoint(le->width() / 2, le->height() / 2));
    // Closed, the menu gives the focus back to the window.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return elegido && !QApplication::activePopupWidget() && QApplication::focusWidget(); }, 5000))
        << "\"Pegar\" was not chosen in the field's menu";
}

// A key as the window system gives it: to the window that has the focus.
void Tecla(Qt::Key k, const QString &texto, Qt::KeyboardModifiers m = {})
{
    QWindow *ventana = QApplication::focusWidget()->window()->windowHandle();
    QTest::sendKeyEvent(QTest::Press, ventana, k, texto, m);
    QTest::sendKeyEvent(QTest::Release, ventana, k, texto, m);
}

void Teclear(const QString &tecleo)
{
    for (int i = 0; i < tecleo.size(); ++i) {
        const char c = tecleo[i].toLatin1();
        if (c == ':' || c == '/') {
            // As X11 sends them from a Spanish keyboard: Shift pressed alone first.
            QWindow *ventana = QApplication::focusWidget()->window()->windowHandle();
            QTest::sendKeyEvent(QTest::Press, ventana, Qt::Key_Shift, QString(), Qt::ShiftModifier);
            Tecla(QTest::asciiToKey(c), QString(QLatin1Char(c)), Qt::ShiftModifier);
            QTest::sendKeyEvent(QTest::Release, ventana, Qt::Key_Shift, QString(), {});
            continue;
        }
        if (c != '[') {
            Tecla(QTest::asciiToKey(c), QString(QLatin1Char(c)));
            continue;
        }
        const int fin = int(tecleo.indexOf(']', i));
        const QString orden = tecleo.mid(i + 1, fin - i - 1);
        i = fin;
        if (orden == "Supr")
            Tecla(Qt::Key_Delete, QStringLiteral("\x7f"));
        else if (orden == "Ret")
            Tecla(Qt::Key_Backspace, QStringLiteral("\b"));
        else if (orden == "Ini")
            Tecla(Qt::Key_Home, {});
        else if (orden == "Fin")
            Tecla(Qt::Key_End, {});
        else if (orden == "Tab")
            Tecla(Qt::Key_Tab, QStringLiteral("\t"));
        else if (orden == "AtrasTab")
            Tecla(Qt::Key_Backtab, {}, Qt::ShiftModifier);
        else if (orden.startsWith("Pegar:")) {
            QGuiApplication::clipboard()->setText(orden.mid(6));
            Tecla(Qt::Key_V, {}, Qt::ControlModifier);
        } else if (orden.startsWith("Insertar:")) {
            QGuiApplication::clipboard()->setText(orden.mid(9));
            Tecla(Qt::Key_Insert, {}, Qt::ShiftModifier);
        } else if (orden.startsWith("Menu:")) {
            PegarConElMenu(orden.mid(5));
        } else if (orden.startsWith("Medio:")) {
            Seleccionar(orden.mid(6));
            QLineEdit *le = MouseDePrueba::LineaDe(QApplication::focusWidget());
            ClicCon(Qt::MiddleButton, le, QPoint(3, le->height() / 2));
        }
    }
}

class EntradaEnCamposBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->idCondIva = QStringLiteral("RI");
        EmpresaActual = empresa;
        RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
        // As the program starts: in Spanish (Argentina), where a line edit's
        // validator for whole numbers takes "." between thousands.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        PegadoEnCampo::FijarLecturaDeSeleccion(nullptr);
        RegistrarImpresionReciboInquilino(nullptr);
        EmpresaActual.reset();
        Reloj::Fijar(QDateTime());
        VentanasDeCobroBD::TearDown();
    }

    static bool Activar(QWidget &v)
    {
        v.show();
        QApplication::setActiveWindow(&v);
        return QTest::qWaitForWindowActive(&v);
    }

    // What the field or a message last said.
    QString Aviso(QWidget *campo) const
    {
        if (QLabel *nota = AvisoDeCampoVisible(campo->window()))
            return nota->text();
        return mensajes.empty() ? QString() : mensajes.back().texto;
    }

    // The way in, the typing, and what the field shows and says.
    void Usar(const Fila &f, QWidget *campo)
    {
        QLineEdit *le = MouseDePrueba::LineaDe(campo);
        QWidget *antes = Vecino(campo, false), *despues = Vecino(campo, true);
        ASSERT_TRUE(antes && despues);
        const int y = le->height() / 2;
        switch (f.entrada) {
        case Entrada::AlAbrir:
            break;
        case Entrada::ClicIzquierda:
        case Entrada::ClicMedio:
        case Entrada::ClicDerecha: {
            antes->setFocus(Qt::TabFocusReason);
            const int x = f.entrada == Entrada::ClicIzquierda ? 3
                          : f.entrada == Entrada::ClicMedio  ? le->width() / 2
                                                              : le->width() - 3;
            MouseDePrueba::ClicPorLaVentana(le, QPoint(x, y));
            break;
        }
        case Entrada::DobleClic0:
        case Entrada::DobleClic1:
            antes->setFocus(Qt::TabFocusReason);
            MouseDePrueba::DobleClicPorLaVentana(le, EnLasCifras(le, f.entrada == Entrada::DobleClic0 ? 0 : 1));
            break;
        case Entrada::Tab:
        case Entrada::TabYClic:
            antes->setFocus(Qt::TabFocusReason);
            Tecla(Qt::Key_Tab, QStringLiteral("\t"));
            if (f.entrada == Entrada::TabYClic)
                MouseDePrueba::ClicPorLaVentana(le, QPoint(le->width() - 3, y));
            break;
        case Entrada::ShiftTab:
            despues->setFocus(Qt::TabFocusReason);
            Tecla(Qt::Key_Backtab, {}, Qt::ShiftModifier);
            break;
        case Entrada::SegundoClic:
            antes->setFocus(Qt::TabFocusReason);
            MouseDePrueba::ClicPorLaVentana(le, QPoint(le->width() / 2, y));
            MouseDePrueba::ClicPorLaVentana(le, QPoint(3, y));
            EXPECT_FALSE(le->hasSelectedText());
            EXPECT_EQ(le->cursorPosition(), 0);
            break;
        }
        ASSERT_TRUE(campo->hasFocus()) << QApplication::focusWidget();
        mensajes.clear();
        const QString tecleo = QString::fromUtf8(f.tecleo);
        Teclear(tecleo);
        EXPECT_EQ(le->text(), QString::fromUtf8(f.muestra));
        EXPECT_EQ(Aviso(campo), f.aviso);
        // Tab and Shift+Tab leave the field, whatever it is.
        if (tecleo.endsWith("[Tab]"))
            EXPECT_EQ(QApplication::focusWidget(), despues);
        else if (tecleo.endsWith("[AtrasTab]"))
            EXPECT_EQ(QApplication::focusWidget(), antes);
        else
            EXPECT_EQ(QApplication::focusWidget(), campo);
    }

    // Opens the window of a row, lets `usar` enter and type into its field,
    // then stores as the user would; returns what was stored (empty for the
    // kit's dialog, which stores nothing).
    using Usa = std::function<void(QWidget *campo)>;
    using Abrir = std::function<QString(Entrada entrada, const Usa &usar)>;

    std::map<QString, Abrir> Ventanas()
    {
        std::map<QString, Abrir> v;
        for (const char *nombre : {"importe", "entero", "cantidad", "numero", "porcentaje", "fecha", "hora"})
            v[nombre] = [nombre](Entrada entrada, const Usa &usar) {
                DialogoDeCamposEnBase d;
                QWidget *campo = d.findChild<QWidget *>(nombre);
                EXPECT_TRUE(Activar(d));
                // Given by the window once open, as most windows do.
                if (entrada == Entrada::AlAbrir)
                    campo->setFocus();
                usar(campo);
                return QString();
            };

        // "Nuevo Pago" of a contract of 139500 with 380,67 of other charges.
        v["Nuevo Pago › Pagado:"] = [this](Entrada, const Usa &usar) {
            Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0))); // before the due day: no late fee
            DatosContrato d;
            d.fecha = QDate(2024, 1, 1);
            d.fechaPrimerVto = QDate(2024, 1, 10);
            d.monto = "139500";
            // One property for each row of the table.
            const int id = ContratoCompleto(d, {.codigo = QStringLiteral("PA%1").arg(++m_contratos)});
            GastoFijo(id, {});                            // 300
            Concepto(id, "Reparación", "80.67", 1, 2024); // 139500 + 300 + 80,67 = 139880,67
            TAlquiler a(&con(), idEmpresa);
            a.Cargar(id);
            TFPagoAlquilerABM p;
            p.SetConexion(&con());
            p.Inicializar('A', 0, &a);
            EXPECT_TRUE(Activar(p));
            EXPECT_EQ(p.EPagado->text(), "139880,67");
            usar(p.EPagado);
            p.AAceptar->trigger(); // "Asentar pago"
            return LeerImporte(con().Escalar("SELECT aCuenta FROM PagosAlquilerEnc WHERE idAlquiler = :a",
                                             {{"a", id}}))
                .ATexto(2);
        };

        // January paid with 600 of 1000: "Nuevo" proposes the 400 left and
        // its late fee, with the focus on "Monto a cuenta".
        v["Pagos a Cuenta › Monto a cuenta"] = [this](Entrada, const Usa &usar) {
            Reloj::Fijar(QDateTime(QDate(2024, 1, 20), QTime(10, 0)));
            DatosContrato d;
            d.fecha = QDate(2024, 1, 1);
            d.fechaPrimerVto = QDate(2024, 1, 10);
            d.monto = "1000";
            const int id = ContratoCompleto(d, {.codigo = "PC01"});
            const int pago = PagoCompleto(id, {.fecha = QDate(2024, 1, 10), .aCuenta = "600"});
            TAlquiler a(&con(), idEmpresa);
            a.Cargar(id);
            TFPagosACuenta p;
            p.SetConexion(&con());
            p.Inicializar(&a, pago);
            p.SetDatosPago("Enero", "Pesos", QDate(2024, 2, 10), QDate(2024, 1, 10), I("400"), I("600"), I("1000"));
            EXPECT_TRUE(Activar(p));
            p.ANuevoExecute();
            usar(p.EACuenta);
            p.AAceptarNuevoExecute();
            return LeerImporte(con().Escalar("SELECT aCuenta FROM PagosACuentaDePagoAlquiler")).ATexto(2);
        };

        // Cuentas › "Entradas y salidas de caja", "Agregar" an exit.
        v["Entradas y Salidas › Monto:"] = [this](Entrada, const Usa &usar) {
            TFEntradaSalida lista;
            lista.SetConexion(&con());
            lista.show();
            Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &dialogo) {
                auto &e = static_cast<TFEntradaSalidaABM &>(dialogo);
                EXPECT_TRUE(Activar(e));
                e.MConcepto->setPlainText("Pago de luz");
                usar(e.FEMonto);
                e.AAceptarExecute();
                return e.result();
            });
            lista.AAgregarSExecute();
            return LeerImporte(
                       con().Escalar("SELECT Monto FROM ENTRADA_SALIDA ORDER BY idEntradaSalida DESC LIMIT 1"))
                .ATexto(2);
        };

        // A consortium's expenses, "Agregar".
        v["Nuevo gasto › Fondo:"] = [this](Entrada, const Usa &usar) {
            const int consorcio =
                con()
                    .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad,"
                             " decimalesCoef, idEmpresa) VALUES ('Edificio Rivadavia', 'Rivadavia 1200', 1, 1, 73,"
                             " 2, :e) RETURNING idConsorcio",
                             {{"e", idEmpresa}})
                    .toInt();
            TFEgresosConsorciosABM gastos;
            gastos.SetConexion(&con());
            gastos.Inicializar("A", consorcio, true);
            Modal::Enganchar("TFEgresoConsorcioABM", [&](QDialog &dialogo) {
                auto &e = static_cast<TFEgresoConsorcioABM &>(dialogo);
                EXPECT_EQ(e.Panel3->text(), "Nuevo gasto");
                EXPECT_TRUE(Activar(e));
                e.EConcepto->setText("Limpieza");
                usar(e.FEFondo);
                e.AAceptarExecute();
                return e.result();
            });
            gastos.AAgregarExecute();
            return LeerImporte(con().Escalar("SELECT montoFondo FROM CO_Egresos ORDER BY idEgreso DESC LIMIT 1"))
                .ATexto(2);
        };

        // A consortium's extra movements, "Agregar".
        v["Nuevo movimiento › Monto:"] = [this](Entrada, const Usa &usar) {
            const int consorcio =
                con()
                    .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad,"
                             " decimalesCoef, idEmpresa) VALUES ('Edificio Belgrano', 'Belgrano 300', 1, 1, 73,"
                             " 2, :e) RETURNING idConsorcio",
                             {{"e", idEmpresa}})
                    .toInt();
            TFGastosExtrasConsorciosABM extras;
            extras.SetConexion(&con());
            extras.Inicializar("A", consorcio, true);
            Modal::Enganchar("TFGastoExtraConsorcioABM", [&](QDialog &dialogo) {
                auto &e = static_cast<TFGastoExtraConsorcioABM &>(dialogo);
                EXPECT_EQ(e.Panel3->text(), "Nuevo movimiento");
                EXPECT_TRUE(Activar(e));
                e.EConcepto->setText("Reintegro");
                usar(e.FEMonto);
                e.AAceptarExecute();
                return e.result();
            });
            extras.AAgregarExecute();
            return LeerImporte(
                       con().Escalar("SELECT monto FROM CO_GastosExtrasConsorcio ORDER BY idGastoExtra DESC LIMIT 1"))
                .ATexto(2);
        };

        // A line of the voucher editor: what it keeps is what the voucher stores.
        v["Nuevo ítem › Pcio. Unit:"] = [](Entrada, const Usa &usar) {
            TFItemFacturaABM item;
            item.Inicializar("A");
            item.SetLetra("B");
            item.EDescripcion->setText("Honorarios");
            EXPECT_TRUE(Activar(item));
            usar(item.FEPcioUnit);
            item.AAceptarExecute();
            EXPECT_EQ(item.result(), QDialog::Accepted);
            return item.Item().PcioConIVA.ATexto(2);
        };

        // The line's quantity: what the voucher gets is that many at its price.
        v["Nuevo ítem › Cantidad:"] = [](Entrada, const Usa &usar) {
            TFItemFacturaABM item;
            item.Inicializar("A");
            item.SetLetra("B");
            item.EDescripcion->setText("Honorarios");
            item.FEPcioUnit->setText("121");
            emit item.FEPcioUnit->textEdited("121");
            EXPECT_TRUE(Activar(item));
            usar(item.SECantidad);
            item.AAceptarExecute();
            EXPECT_EQ(item.result(), QDialog::Accepted);
            const TItemFactura linea = item.Item();
            return QStringLiteral("%1 × %2 = %3")
                .arg(linea.cantidad)
                .arg(linea.PcioConIVA.ATexto(2), Facturacion::ImporteMostrado(linea, "B").ATexto(2));
        };

        // "Generar cuotas" of a new sale of 1 200 000: instalments of 100 000
        // numbered up to the count given; what the sale stores.
        v["Nueva venta › Generar cuotas › Cantidad total de cuotas:"] = [this](Entrada, const Usa &usar) {
            FijarConexionPrincipal([this] { return &con(); });
            EntrarComoUsuaria();
            DatosInmueble di;
            di.codigo = QStringLiteral("V%1").arg(++m_ventas);
            const int inmueble = Inmueble(Persona("Dueño"), di);
            con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda,"
                            " porcComisionInmo, porcComComprador, obs, idEmpresa) VALUES (:i, 2, :p, 1, 0, 0, '', :e)",
                            {{"i", inmueble}, {"p", Importe::DesdeEntero(1200000).AVariant()}, {"e", idEmpresa}});
            TFVentaABM venta;
            venta.Inicializar("A", 0);
            venta.ECodigoInm->setText(di.codigo);
            venta.ECodigoInmExit();
            venta.PonerParte(venta.ParteDe("Comprador"), Persona("Compradora"));
            venta.PonerParte(venta.ParteDe("Martillero"), Persona("Martillero"));
            Modal::Enganchar("TFGeneradorCuotasVenta", [&](QDialog &d) {
                auto &g = static_cast<TFGeneradorCuotasVenta &>(d);
                g.MFEMonto->SetImporte(Importe::DesdeEntero(100000));
                EXPECT_TRUE(Activar(g));
                usar(g.seCantCuotas);
                g.SeNroCuotaFin->setValue(g.seCantCuotas->value());
                g.AAceptarExecute();
                return d.result();
            });
            venta.AGenerarCuotasExecute();
            venta.AAceptarExecute();
            EXPECT_EQ(venta.result(), QDialog::Accepted);
            FijarConexionPrincipal({});
            const Parametros p{{"v", venta.Venta().idVenta}};
            return QStringLiteral("%1 × %2, «%3»")
                .arg(con().Escalar("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :v", p).toInt())
                .arg(LeerImporte(con().Escalar("SELECT MAX(monto) FROM FormasDePagoVentas WHERE idVenta = :v", p))
                         .ATexto(2),
                     con()
                         .Escalar("SELECT descripcion FROM FormasDePagoVentas WHERE idVenta = :v"
                                  " ORDER BY idFormaDePago DESC LIMIT 1",
                                  p)
                         .toString());
        };

        // A point of sale's next number of its B invoices, at 12.
        v["Punto de venta › Prox. Nro FA B :"] = [this](Entrada, const Usa &usar) {
            const int sucursal =
                con()
                    .Escalar("INSERT INTO Sucursales (NroPuntoVenta, Descripcion, ProxNroFacA, ProxNroFacB,"
                             " ProxNroFacC, ProxNroNCA, ProxNroNCB, ProxNroNCC, ProxNroNDA, ProxNroNDB, ProxNroNDC,"
                             " ProxNroRecA, ProxNroRecB, ProxNroRecC, ProxNroPresup, FacturaE, CUITSuc, EnProduccion,"
                             " idEmpresa, estado) VALUES (:n, 'Central', 1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,"
                             " '30-71234567-1', 0, :e, 'A') RETURNING idSucursal",
                             {{"n", ++m_sucursales}, {"e", idEmpresa}})
                    .toInt();
            TFSucursalABM s;
            s.SetConexion(&con());
            s.Inicializar("M", sucursal);
            EXPECT_TRUE(Activar(s));
            usar(s.DBEContadores.at(1));
            s.AAceptarExecute();
            alAceptar(s, s.DBEContadores.at(1));
            return con()
                .Escalar("SELECT ProxNroFacB FROM Sucursales WHERE idSucursal = :s", {{"s", sucursal}})
                .toString();
        };

        // The agency's receipt counter, at 3-41: the last receipt number issued.
        v["Números de Recibos › Número de Recibo:"] = [this](Entrada, const Usa &usar) {
            con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                            {{"e", idEmpresa}});
            TFModificarNumerosRecibos n;
            n.SetConexion(&con());
            n.EditarNumerosEmpresa();
            EXPECT_TRUE(Activar(n));
            usar(n.EReciboInq);
            n.AAceptarExecute();
            alAceptar(n, n.EReciboInq);
            return con()
                .Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}})
                .toString();
        };

        // The line's VAT rate, at the editor's right edge.
        v["Nuevo ítem › IVA:"] = [](Entrada, const Usa &usar) {
            TFItemFacturaABM item;
            item.Inicializar("A");
            item.SetLetra("B");
            item.EDescripcion->setText("Honorarios");
            item.FEPcioUnit->setText("121");
            emit item.FEPcioUnit->textEdited("121");
            EXPECT_TRUE(Activar(item));
            usar(item.FEIva);
            item.AAceptarExecute();
            EXPECT_EQ(item.result(), QDialog::Accepted);
            return item.Item().netoUnit.ATexto(2);
        };

        // A narrow dialog with an amount at its right edge.
        v["Diálogo angosto › Importe"] = [](Entrada, const Usa &usar) {
            TFDialogoBase d;
            auto *fila = new QHBoxLayout(d.AreaCliente());
            fila->addWidget(new QLineEdit);
            fila->addStretch(1);
            auto *importe = new TTarvoFloatEdit;
            importe->setFixedWidth(90);
            fila->addWidget(importe);
            d.resize(d.minimumSizeHint().width(), 280);
            EXPECT_TRUE(Activar(d));
            usar(importe);
            return QString();
        };

        // A consortium's "Agregar" unit opens with the focus on "Orden".
        v["Nueva Unidad Funcional › Orden:"] = [this](Entrada, const Usa &usar) {
            TFUnidadFuncionalABM u;
            u.SetConexion(&con());
            u.Inicializar("A", nullptr, 2);
            u.SetNumero(1);
            EXPECT_TRUE(Activar(u));
            usar(u.SENumero);
            return QString::number(u.Orden());
        };

        // A new event of the agenda, its "Hora".
        v["Nuevo evento › Hora:"] = [this](Entrada, const Usa &usar) {
            EntrarComoUsuaria();
            TFEventoAgendaABM e;
            e.SetConexion(&con());
            e.Inicializar("A", 0);
            e.PDetalles->EDescripcion->setText("Llamar a Gómez");
            EXPECT_TRUE(Activar(e));
            usar(e.PDetalles->MEHora);
            e.AAceptarExecute();
            return con().Escalar("SELECT hora FROM Eventos ORDER BY idEvento DESC LIMIT 1").toString();
        };
        return v;
    }

    // A user of the agency works from now on (what is saved names her).
    void EntrarComoUsuaria()
    {
        UsuarioActual.idUsuario =
            con()
                .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) VALUES ('Ana',"
                         " :alias, 'x', 1, :e) RETURNING idUsuario",
                         {{"alias", QStringLiteral("ana%1@x.com").arg(++m_usuarios)}, {"e", idEmpresa}})
                .toInt();
    }

    // What a window said beside its field on "Aceptar", and the field's
    // text then; a window that said nothing must have accepted.
    void alAceptar(QDialog &ventana, QLineEdit *campo)
    {
        QLabel *nota = AvisoDeCampoVisible(&ventana);
        m_notaAlAceptar = nota ? nota->text() : QString();
        m_textoAlAceptar = campo->text();
        if (!nota)
            EXPECT_EQ(ventana.result(), QDialog::Accepted);
        else
            EXPECT_NE(ventana.result(), QDialog::Accepted);
    }

    QLocale m_locale;
    QString m_notaAlAceptar, m_textoAlAceptar;
    int m_contratos = 0;
    int m_usuarios = 0;
    int m_ventas = 0;
    int m_sucursales = 0;
};

TEST_F(EntradaEnCamposBD, LoTecleadoEsLoQueSeMuestraYLoQueSeGuarda)
{
    const QString ilegible = MotivosDeTecla::NumeroPegadoIlegible("150.5");
    const QString puntoComoComa = MotivosDeTecla::HastaDecimales(2) + "\n" + MotivosDeTecla::PuntoEsComa;
    const QString horaImposible =
        QStringLiteral("La hora 25:70 no es válida.\nEscriba la hora y los minutos, por ejemplo 1030 o 10:30.");
    const QString fechaImposible = QStringLiteral(
        "La fecha 31/02/2026 no es válida.\nEscriba el día, el mes y el año, por ejemplo 01112026 o 01/11/2026.");
    using E = Entrada;
    const Fila filas[] = {
        // An amount showing 442845,67.
        {"importe", E::ClicIzquierda, "150000", "150000"},
        {"importe", E::ClicMedio, "150000", "150000"},
        {"importe", E::ClicDerecha, "150000", "150000"},
        {"importe", E::DobleClic0, "150000", "150000"},
        {"importe", E::DobleClic1, "200000", "200000"},
        {"importe", E::AlAbrir, "150000", "150000"},
        {"importe", E::Tab, "150000", "150000"},
        {"importe", E::ShiftTab, "150000", "150000"},
        {"importe", E::TabYClic, "150000", "150000"},
        {"importe", E::Tab, "[Pegar:150.000]", "150000"},
        {"importe", E::Tab, "[Pegar:1.500.000]", "1500000"},
        {"importe", E::Tab, "[Pegar:1.234,56]", "1234,56"},
        {"importe", E::Tab, "[Pegar:150.5]", "442845,67", ilegible},
        {"importe", E::Tab, "150.000", "150,00", puntoComoComa},
        {"importe", E::Tab, "[Ini][Supr]", "42845,67"},
        {"importe", E::Tab, "[Fin][Ret]", "442845,6"},
        {"importe", E::Tab, "[Supr]75", "75"},
        {"importe", E::Tab, "[Ret]75", "75"},
        // Pasted from the menu or with the middle button, or at a caret: read
        // as the keys' paste reads it, and the whole value.
        {"importe", E::Tab, "[Menu:150.000]", "150000"},
        {"importe", E::Tab, "[Menu:150.5]", "442845,67", ilegible},
        {"importe", E::SegundoClic, "[Menu:1.234,56]", "1234,56"},
        {"importe", E::SegundoClic, "[Pegar:150.000]", "150000"},
        {"importe", E::SegundoClic, "[Medio:25]", "25"},
        {"importe", E::Tab, "[Medio:150.5]", "442845,67", ilegible},
        // A whole number showing 250.
        {"entero", E::DobleClic0, "75", "75"},
        {"entero", E::AlAbrir, "2", "2"},
        {"entero", E::TabYClic, "75", "75"},
        {"entero", E::Tab, "[Pegar:1.500]", "1500"},
        {"entero", E::Tab, "[Pegar:1,5]", "250", MotivosDeTecla::SinDecimales},
        {"entero", E::SegundoClic, "[Menu:1.500]", "1500"},
        {"entero", E::SegundoClic, "[Medio:75]", "75"},
        {"entero", E::Tab, "[Pegar:150.5]", "250", MotivosDeTecla::EnteroPegadoIlegible("150.5")},
        // A spin box showing 1 (0 to 999).
        {"cantidad", E::AlAbrir, "2", "2"},
        {"cantidad", E::DobleClic0, "7", "7"},
        {"cantidad", E::ShiftTab, "7", "7"},
        {"cantidad", E::TabYClic, "7", "7"},
        // Pasted at the caret, over its selection, by keys, menu or the
        // middle button: the whole value, never joined with the 1 there.
        {"cantidad", E::SegundoClic, "[Pegar:3]", "3"},
        {"cantidad", E::SegundoClic, "[Insertar:3]", "3"},
        {"cantidad", E::SegundoClic, "[Menu:2]", "2"},
        {"cantidad", E::SegundoClic, "[Medio:4]", "4"},
        {"cantidad", E::Tab, "[Medio:4]", "4"},
        {"cantidad", E::Tab, "[Pegar:1.500]", "1", MotivosDeTecla::EnteroFueraDeRango("1.500", 0, 999)},
        {"cantidad", E::Tab, "[Menu:1,5]", "1", MotivosDeTecla::SinDecimales},
        {"cantidad", E::SegundoClic, "[Medio:tres]", "1", MotivosDeTecla::EnteroPegadoIlegible("tres")},
        // A line edit for whole numbers showing 25 (1 to 99.999.999).
        {"numero", E::SegundoClic, "[Pegar:1.500]", "1500"},
        {"numero", E::SegundoClic, "[Menu:3]", "3"},
        {"numero", E::SegundoClic, "[Medio:3]", "3"},
        {"numero", E::Tab, "[Insertar:150.5]", "25", MotivosDeTecla::EnteroPegadoIlegible("150.5")},
        {"numero", E::Tab, "[Menu:0]", "25", MotivosDeTecla::EnteroFueraDeRango("0", 1, 99999999)},
        // A percentage showing 21,00.
        {"porcentaje", E::DobleClic1, "10,5", "10,5"},
        {"porcentaje", E::AlAbrir, "10,5", "10,5"},
        {"porcentaje", E::Tab, "[Pegar:10,50]", "10,50"},
        // A date showing 17/05/2024.
        {"fecha", E::ClicMedio, "01112026", "01/11/2026"},
        {"fecha", E::DobleClic1, "01112026", "01/11/2026"},
        {"fecha", E::AlAbrir, "01112026", "01/11/2026"},
        {"fecha", E::ShiftTab, "01/11/2026", "01/11/2026"},
        {"fecha", E::Tab, "0111[Tab]", "01/11/2024"},
        {"fecha", E::ShiftTab, "0111[AtrasTab]", "01/11/2024"},
        {"fecha", E::Tab, "[Pegar:01/11/2026]", "01/11/2026"},
        {"fecha", E::SegundoClic, "[Pegar:01/11/2026]", "01/11/2026"},
        {"fecha", E::SegundoClic, "[Menu:1/11/2026]", "01/11/2026"},
        {"fecha", E::SegundoClic, "[Medio:01112026]", "01/11/2026"},
        {"fecha", E::Tab, "[Pegar:31/02/2026]", "17/05/2024", fechaImposible},
        {"fecha", E::SegundoClic, "[Medio:mañana]", "17/05/2024", MotivosDeTecla::FechaConNumeros},
        // A time showing 09:45.
        {"hora", E::ClicIzquierda, "1030", "10:30"},
        {"hora", E::ClicDerecha, "10:30", "10:30"},
        {"hora", E::DobleClic1, "1030", "10:30"},
        {"hora", E::AlAbrir, "1030", "10:30"},
        {"hora", E::Tab, "[Pegar:10:30]", "10:30"},
        {"hora", E::Tab, "2570", "09:45", horaImposible},
        {"hora", E::Tab, "[Menu:10:30]", "10:30"},
        {"hora", E::Tab, "[Menu:25:70]", "09:45", horaImposible},
        {"hora", E::SegundoClic, "[Pegar:1030]", "10:30"},
        {"hora", E::SegundoClic, "[Medio:10:30]", "10:30"},
        // Real windows: what they store.
        {"Nuevo Pago › Pagado:", E::DobleClic0, "100000", "100000", {}, "100000.00"},
        {"Pagos a Cuenta › Monto a cuenta", E::AlAbrir, "200", "200", {}, "200.00"},
        {"Entradas y Salidas › Monto:", E::Tab, "[Pegar:150.000]", "150000", {}, "150000.00"},
        {"Entradas y Salidas › Monto:", E::ClicDerecha, "1500,75[Ini][Supr]", "500,75", {}, "500.75"},
        {"Entradas y Salidas › Monto:", E::Tab, "[Menu:150.000]", "150000", {}, "150000.00"},
        {"Entradas y Salidas › Monto:", E::SegundoClic, "[Pegar:150.000]", "150000", {}, "150000.00"},
        {"Entradas y Salidas › Monto:", E::SegundoClic, "[Medio:25]", "25", {}, "25.00"},
        {"Nuevo gasto › Fondo:", E::DobleClic1, "2000", "2000", {}, "2000.00"},
        {"Nuevo gasto › Fondo:", E::Tab, "[Menu:150.000]", "150000", {}, "150000.00"},
        {"Nuevo gasto › Fondo:", E::SegundoClic, "[Medio:150.000]", "150000", {}, "150000.00"},
        {"Nuevo Pago › Pagado:", E::Tab, "[Menu:100.000]", "100000", {}, "100000.00"},
        {"Nuevo Pago › Pagado:", E::SegundoClic, "[Medio:100.000]", "100000", {}, "100000.00"},
        {"Nuevo ítem › Pcio. Unit:", E::TabYClic, "121", "121", {}, "121.00"},
        {"Nuevo ítem › Pcio. Unit:", E::Tab, "[Menu:1.210]", "1210", {}, "1210.00"},
        {"Nuevo ítem › Pcio. Unit:", E::SegundoClic, "[Medio:121]", "121", {}, "121.00"},
        {"Nueva Unidad Funcional › Orden:", E::AlAbrir, "2", "2", {}, "2"},
        {"Nuevo ítem › Cantidad:", E::SegundoClic, "[Medio:3]", "3", {}, "3 × 121.00 = 363.00"},
        {"Nuevo ítem › Cantidad:", E::SegundoClic, "[Pegar:2]", "2", {}, "2 × 121.00 = 242.00"},
        {"Nuevo ítem › Cantidad:", E::SegundoClic, "[Menu:2]", "2", {}, "2 × 121.00 = 242.00"},
        {"Nuevo ítem › Cantidad:", E::Tab, "[Medio:4]", "4", {}, "4 × 121.00 = 484.00"},
        {"Nuevo ítem › Cantidad:", E::Tab, "[Pegar:0]", "1", MotivosDeTecla::EnteroFueraDeRango("0", 1, 999999),
         "1 × 121.00 = 121.00"},
        {"Nueva venta › Generar cuotas › Cantidad total de cuotas:", E::SegundoClic, "[Pegar:6]", "6", {},
         "6 × 100000.00, «Cuota 6 de 6»"},
        {"Nueva venta › Generar cuotas › Cantidad total de cuotas:", E::SegundoClic, "[Medio:6]", "6", {},
         "6 × 100000.00, «Cuota 6 de 6»"},
        {"Nueva venta › Generar cuotas › Cantidad total de cuotas:", E::Tab, "[Menu:1.000]", "12",
         MotivosDeTecla::EnteroFueraDeRango("1.000", 1, 999), "12 × 100000.00, «Cuota 12 de 12»"},
        {"Punto de venta › Prox. Nro FA B :", E::SegundoClic, "[Pegar:1.500]", "1500", {}, "1500"},
        {"Punto de venta › Prox. Nro FA B :", E::SegundoClic, "[Medio:7]", "7", {}, "7"},
        {"Punto de venta › Prox. Nro FA B :", E::Tab, "[Menu:123.456.789]", "12",
         MotivosDeTecla::EnteroFueraDeRango("123.456.789", 0, 99999999), "12"},
        // A whole number typed with the dot between its thousands, as the
        // field's validator takes it, is that number.
        {"Punto de venta › Prox. Nro FA B :", E::Tab, "2.500", "2.500", {}, "2500"},
        {"Punto de venta › Prox. Nro FA B :", E::Tab, "2500", "2500", {}, "2500"},
        {"Números de Recibos › Número de Recibo:", E::Tab, "2.500", "2.500", {}, "2500"},
        {"Números de Recibos › Número de Recibo:", E::Tab, "1.234.567", "1.234.567", {}, "1234567"},
        {"Números de Recibos › Número de Recibo:", E::Tab, "2500", "2500", {}, "2500"},
        {"Nuevo evento › Hora:", E::ClicIzquierda, "1030", "10:30", {}, "10:30"},
        {"Nuevo evento › Hora:", E::Tab, "[Menu:10:30]", "10:30", {}, "10:30"},
    };
    const std::map<QString, Abrir> ventanas = Ventanas();
    for (const Fila &f : filas) {
        SCOPED_TRACE(QString("%1, entrada %2, \"%3\"")
                         .arg(QString::fromUtf8(f.campo))
                         .arg(int(f.entrada))
                         .arg(QString::fromUtf8(f.tecleo))
                         .toStdString());
        ASSERT_TRUE(ventanas.count(QString::fromUtf8(f.campo)));
        const QString guardado =
            ventanas.at(QString::fromUtf8(f.campo))(f.entrada, [&](QWidget *campo) { Usar(f, campo); });
        if (f.guardado)
            EXPECT_EQ(guardado, QString::fromUtf8(f.guardado));
        for (const auto &r : reportes)
            ADD_FAILURE() << r.lineas.join('\n').toStdString();
        reportes.clear();
    }
}

// A whole number that reads as none, or as one the field does not take,
// left for "Aceptar": the window says so beside the field, naming it, keeps
// what was typed and stores nothing.
TEST_F(EntradaEnCamposBD, UnEnteroQueNoSeLeeSeDiceAlAceptar)
{
    struct Caso {
        const char *ventana, *rotulo, *tecleo, *antes;
    };
    const Caso casos[] = {
        {"Punto de venta › Prox. Nro FA B :", "Prox. Nro FA B", "2.50", "12"},
        {"Punto de venta › Prox. Nro FA B :", "Prox. Nro FA B", "1.2.3", "12"},
        {"Números de Recibos › Número de Recibo:", "Número de Recibo", "2.50", "41"},
    };
    const std::map<QString, Abrir> ventanas = Ventanas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.tecleo);
        const QString tecleo = QString::fromUtf8(c.tecleo);
        const QString guardado = ventanas.at(QString::fromUtf8(c.ventana))(Entrada::Tab, [&](QWidget *campo) {
            Usar({c.ventana, Entrada::Tab, c.tecleo, c.tecleo}, campo);
        });
        EXPECT_EQ(m_notaAlAceptar, MotivosDeTecla::EnteroIlegible(QString::fromUtf8(c.rotulo), tecleo));
        EXPECT_EQ(m_textoAlAceptar, tecleo);
        EXPECT_EQ(guardado, QString::fromUtf8(c.antes));
        EXPECT_TRUE(mensajes.empty());
    }
}

// A message box lets the events posted before it run while it is shown, as
// the real one does with its own loop.
class MensajesEnCaja : public MensajesGrabados
{
public:
    using MensajesGrabados::MensajesGrabados;
    int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
    {
        const int r = MensajesGrabados::Mostrar(tipo, texto, titulo);
        QCoreApplication::processEvents();
        return r;
    }
};

// An amount out of range, left for the window's "Aceptar", says its message
// once, however the window checks it.
TEST_F(EntradaEnCamposBD, UnImporteFueraDeRangoSeDiceUnaVez)
{
    ServicioMensajes::Reemplazar(std::make_unique<MensajesEnCaja>(&mensajes, &reportes, respuesta));
    const std::map<QString, Abrir> ventanas = Ventanas();
    for (const char *nombre : {"Nuevo gasto › Fondo:", "Nuevo movimiento › Monto:", "Entradas y Salidas › Monto:"}) {
        SCOPED_TRACE(nombre);
        QString fueraDeRango;
        ventanas.at(QString::fromUtf8(nombre))(Entrada::Tab, [&](QWidget *campo) {
            Usar({nombre, Entrada::Tab, "2000000000", "2000000000"}, campo);
            fueraDeRango = static_cast<TEdicionNumerica *>(campo)->ErrorMessage();
        });
        ASSERT_FALSE(fueraDeRango.isEmpty());
        const auto dichos = std::count_if(mensajes.begin(), mensajes.end(),
                                          [&](const MensajeGrabado &m) { return m.texto == fueraDeRango; });
        EXPECT_EQ(dichos, 1);
        mensajes.clear();
    }
}

// The note that refuses a paste fits inside its window, wrapped when the
// window is narrower than its text, for a field at the window's right edge.
TEST_F(EntradaEnCamposBD, ElAvisoDeUnCampoCabeEnSuVentana)
{
    const std::map<QString, Abrir> ventanas = Ventanas();
    for (const char *nombre : {"Diálogo angosto › Importe", "Nuevo gasto › Fondo:", "Nuevo ítem › IVA:",
                               "Nuevo ítem › Cantidad:", "numero"}) {
        SCOPED_TRACE(nombre);
        bool visto = false;
        ventanas.at(QString::fromUtf8(nombre))(Entrada::Tab, [&](QWidget *campo) {
            QWidget *ventana = campo->window();
            campo->setFocus(Qt::TabFocusReason);
            Teclear(QStringLiteral("[Pegar:150.5]"));
            QLabel *nota = AvisoDeCampoVisible(ventana);
            ASSERT_TRUE(nota);
            visto = true;
            EXPECT_TRUE(nota->text().startsWith(QStringLiteral("No se puede pegar «150.5»")));
            EXPECT_TRUE(QRect(QPoint(0, 0), ventana->size()).contains(nota->geometry()))
                << nota->geometry().x() << "," << nota->geometry().y() << " " << nota->width() << "x"
                << nota->height() << " in " << ventana->width() << "x" << ventana->height();
            // All of its text shows.
            if (nota->wordWrap())
                EXPECT_GE(nota->height(), nota->heightForWidth(nota->width()));
            else
                EXPECT_GE(nota->width(), nota->sizeHint().width());
            // Under the field or above it, never over it.
            const QRect lugarCampo(campo->mapTo(ventana, QPoint(0, 0)), campo->size());
            EXPECT_FALSE(lugarCampo.intersects(nota->geometry()));
        });
        EXPECT_TRUE(visto);
        mensajes.clear();
    }
}

} // namespace
