#include "FrameWork/Componentes/EdicionNumerica.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/FormatoNumerico.h"
#include "FrameWork/Componentes/PegadoEnCampo.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <cmath>

ReglaSigno ReglaDelSigno(const QString &resto, int inicio, bool admiteNegativos)
{
    if (!admiteNegativos)
        return ReglaSigno::NoAdmitido;
    if (resto.contains(QLatin1Char('-')))
        return ReglaSigno::YaNegativo;
    return inicio <= 0 ? ReglaSigno::Insertar : ReglaSigno::AlFrente;
}

void AvisarNegativoNoAdmitido()
{
    MostrarAdvertencia(TextoNoAdmiteNegativos);
}

TEdicionNumerica::TEdicionNumerica(int digits, const QString &errorMessage, QWidget *parent)
    : QLineEdit(parent), m_digits(digits), m_errorMessage(errorMessage)
{
    escribirDecimal("0", false);
    // Keys go through ReglaTecla; a negative number that arrives otherwise (pasted, dropped) into a
    // field that takes none is refused at once, so that it is never read later as Min.
    m_textoSinSigno = text();
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_min < 0 || !t.contains(QLatin1Char('-')))
            m_textoSinSigno = t;
        if (!m_enTecla || !t.contains(m_separador))
            m_puntoEsComa = false;
    });
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_min >= 0 && t.contains(QLatin1Char('-'))) {
            setText(m_textoSinSigno);
            AvisarNegativoNoAdmitido();
        }
    });
    // Text dropped with the mouse would skip the reading of pasted numbers:
    // numbers are typed or pasted.
    setAcceptDrops(false);
}

// ------------------------------------------------------------------ value

bool TEdicionNumerica::LeerTexto(QString *decimal) const
{
    return LeerDecimalEs(text(), decimal);
}

QString TEdicionNumerica::decimalActual() const
{
    QString decimal;
    if (!LeerTexto(&decimal))
        return DecimalCorto(m_min);
    const double d = decimal.toDouble();
    if (d < m_min)
        return DecimalCorto(m_min);
    if (d > m_max)
        return DecimalCorto(m_max);
    return decimal;
}

double TEdicionNumerica::GetValue() const
{
    return decimalActual().toDouble();
}

Importe TEdicionNumerica::GetImporte() const
{
    const QString decimal = decimalActual();
    bool ok = false;
    const Importe i = Importe::DesdeTexto(decimal, &ok);
    if (ok)
        return i;
    try {
        return Importe::DesdeDouble(decimal.toDouble(), ModoRedondeo::MitadLejosDeCero);
    } catch (const ErrorVardelia &) {
        return Importe();
    }
}

void TEdicionNumerica::avisar()
{
    if (m_errorMessage != SinTexto)
        MostrarInformacion(m_errorMessage);
}

void TEdicionNumerica::escribirDecimal(const QString &decimal, bool conAviso)
{
    QString d = decimal;
    const double v = d.toDouble();
    if (v > m_max) {
        if (conAviso)
            avisar();
        d = DecimalCorto(m_max);
    } else if (v < m_min) {
        if (conAviso)
            avisar();
        d = DecimalCorto(m_min);
    }
    const QString texto = DecimalATextoEs(RedondearDecimal(d, m_digits), false);
    if (texto != text())
        setText(texto);
}

void TEdicionNumerica::SetValue(double valor)
{
    if (std::isnan(valor)) {
        avisar();
        escribirDecimal(DecimalCorto(m_min), false);
        return;
    }
    if (valor > m_max) {
        avisar();
        valor = m_max;
    } else if (valor < m_min) {
        avisar();
        valor = m_min;
    }
    escribirDecimal(DecimalCorto(valor), false);
}

void TEdicionNumerica::SetImporte(const Importe &importe)
{
    escribirDecimal(importe.ATexto(), true);
}

void TEdicionNumerica::CargarValor(double valor)
{
    escribirDecimal(std::isnan(valor) ? DecimalCorto(m_min) : DecimalCorto(std::clamp(valor, m_min, m_max)), false);
}

void TEdicionNumerica::CargarImporte(const Importe &importe)
{
    escribirDecimal(importe.ATexto(), false);
}

Importe TEdicionNumerica::ImporteConservando(const Importe &cargado) const
{
    const Importe v = GetImporte();
    return Importe::DesdeTexto(cargado.ATexto(std::min(m_digits, 4))) == v ? cargado : v;
}

void TEdicionNumerica::SetDigits(int digits)
{
    digits = std::clamp(digits, 0, 18);
    if (digits == m_digits)
        return;
    const QString actual = decimalActual();
    m_digits = digits;
    escribirDecimal(actual, false);
}

void TEdicionNumerica::SetMin(double minimo)
{
    if (minimo > m_max) {
        MostrarInformacion("¡El valor mínimo debe ser menor o igual al valor máximo!");
        minimo = m_max;
    }
    m_min = minimo;
    escribirDecimal(decimalActual(), false);
}

void TEdicionNumerica::SetMax(double maximo)
{
    if (maximo < m_min) {
        MostrarInformacion("¡El valor máximo debe ser mayor o igual al valor mínimo!");
        maximo = m_min;
    }
    m_max = maximo;
    escribirDecimal(decimalActual(), false);
}

// ------------------------------------------------------------------- keys

namespace {
// Whether every character of `texto` is a zero (true for the empty text).
bool soloCeros(QStringView texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}
}

ResultadoTecla TEdicionNumerica::ReglaTecla(const QString &texto, int cursor, int selInicio, int selLargo, QChar tecla,
                                            int digits, double minimo, QChar separador)
{
    ResultadoTecla r;
    if (tecla == '.' || tecla == ',')
        tecla = separador;
    r.caracter = tecla;
    // Control characters (Enter, Backspace, Tab; Delete, which X11 sends as
    // the text U+007F) are the edit's own keys.
    if (tecla.unicode() < 0x20 || tecla.unicode() == 0x7f) {
        r.accion = ResultadoTecla::Accion::Pasar;
        return r;
    }
    const bool haySeleccion = selLargo > 0 && selInicio >= 0;
    const int inicio = std::clamp(haySeleccion ? selInicio : cursor, 0, int(texto.size()));
    QString resto = texto;
    if (haySeleccion)
        resto.remove(inicio, selLargo);

    r.accion = ResultadoTecla::Accion::Rechazar;
    const bool digito = tecla >= '0' && tecla <= '9';
    if (!digito && tecla != separador && tecla != '-') {
        r.motivo = digits == 0 ? MotivosDeTecla::SoloNumeros : MotivosDeTecla::SoloNumerosYComa;
        return r;
    }
    if (tecla == separador && digits == 0) {
        r.motivo = MotivosDeTecla::SinDecimales;
        return r;
    }
    bool reescrito = false; // the separator typed changes more than its place
    if (tecla == separador && resto.contains(separador)) {
        // Before a separator with only zeros after it (the decimals the field
        // wrote itself), the typed one takes its place.
        const int anterior = int(resto.indexOf(separador));
        if (inicio > anterior || !soloCeros(QStringView(resto).mid(anterior + 1))) {
            r.motivo = MotivosDeTecla::YaTieneComa;
            return r;
        }
        resto.truncate(anterior);
        reescrito = true;
    }
    if (tecla == '-') {
        switch (ReglaDelSigno(resto, inicio, minimo < 0)) {
        case ReglaSigno::NoAdmitido:
            r.aviso = TextoNoAdmiteNegativos;
            return r;
        case ReglaSigno::YaNegativo:
            r.motivo = MotivosDeTecla::YaEsNegativo;
            return r;
        case ReglaSigno::AlFrente:
            r.accion = ResultadoTecla::Accion::Reemplazar;
            r.texto = QLatin1Char('-') + resto;
            r.selInicio = inicio + 1;
            r.selLargo = 0;
            return r;
        case ReglaSigno::Insertar:
            break;
        }
    }
    QString nuevo = resto;
    nuevo.insert(inicio, tecla);
    const int posSeparador = int(nuevo.indexOf(separador));
    if (posSeparador >= 0 && nuevo.size() - posSeparador - 1 > digits) {
        // A separator typed into the digits: decimals past Digits that are
        // zeros carry nothing and go.
        const int finDecimales = posSeparador + 1 + digits;
        if (tecla != separador || !soloCeros(QStringView(nuevo).mid(finDecimales))) {
            r.motivo = MotivosDeTecla::HastaDecimales(digits);
            return r;
        }
        nuevo.truncate(finDecimales);
        reescrito = true;
    }
    if (nuevo == "-") {
        r.accion = ResultadoTecla::Accion::Reemplazar;
        r.texto = "-0";
        r.selInicio = 1;
        r.selLargo = 1;
        return r;
    }
    if (nuevo == QString(separador)) {
        r.accion = ResultadoTecla::Accion::Reemplazar;
        r.texto = "0";
        r.selInicio = 1;
        r.selLargo = 0;
        return r;
    }
    if (reescrito) {
        r.accion = ResultadoTecla::Accion::Reemplazar;
        r.texto = nuevo;
        r.selInicio = inicio + 1;
        r.selLargo = 0;
        return r;
    }
    r.accion = ResultadoTecla::Accion::Aceptar;
    return r;
}

void TEdicionNumerica::keyPressEvent(QKeyEvent *e)
{
    if (isReadOnly()) {
        // The text is the window's: the line edit lets the user move, select
        // and copy, and takes no key, paste or deletion. Esc goes on to the
        // window without bringing back any value.
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Back to the value held on entry; Esc then goes on to the window.
        escribirDecimal(m_valorEntrada, true);
        selectAll();
        e->ignore();
        return;
    }
    if (PegadoEnCampo::Tecla(e, [this](const QString &t) { Pegar(t); }))
        return;
    const QString t = e->text();
    if (t.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const ResultadoTecla r = ReglaTecla(text(), cursorPosition(), selectionStart(), int(selectedText().size()), t[0],
                                        m_digits, m_min, m_separador);
    const QScopedValueRollback enTecla(m_enTecla, true);
    switch (r.accion) {
    case ResultadoTecla::Accion::Pasar:
        QLineEdit::keyPressEvent(e);
        return;
    case ResultadoTecla::Accion::Rechazar:
        e->accept();
        if (!r.aviso.isEmpty())
            MostrarAdvertencia(r.aviso);
        else if (m_puntoEsComa && r.motivo == MotivosDeTecla::HastaDecimales(m_digits))
            AvisarTeclaRechazada(this, r.motivo + QLatin1Char('\n') + MotivosDeTecla::PuntoEsComa);
        else
            AvisarTeclaRechazada(this, r.motivo);
        return;
    case ResultadoTecla::Accion::Aceptar:
        insert(QString(r.caracter));
        break;
    case ResultadoTecla::Accion::Reemplazar:
        setText(r.texto);
        if (r.selLargo > 0)
            setSelection(r.selInicio, r.selLargo);
        else
            setCursorPosition(r.selInicio);
        break;
    }
    e->accept();
    // The comma typed as "." (the numeric keypad): said when it is what
    // refuses the digits that follow ("150.000").
    if (r.caracter == m_separador && text().contains(m_separador))
        m_puntoEsComa = t[0] == QLatin1Char('.');
}

// ------------------------------------------------------------------ paste

QString TEdicionNumerica::motivoContraTexto(const QString &nuevo) const
{
    const int signo = int(nuevo.indexOf(QLatin1Char('-')));
    if (signo > 0 || nuevo.count(QLatin1Char('-')) > 1)
        return MotivosDeTecla::SignoAlComienzo;
    const int coma = int(nuevo.indexOf(m_separador));
    if (coma >= 0 && m_digits == 0)
        return MotivosDeTecla::SinDecimales;
    if (coma >= 0 && nuevo.indexOf(m_separador, coma + 1) >= 0)
        return MotivosDeTecla::YaTieneComa;
    if (coma >= 0 && nuevo.size() - coma - 1 > m_digits)
        return MotivosDeTecla::HastaDecimales(m_digits);
    QString decimal;
    if (!LeerDecimalEs(nuevo, &decimal))
        return m_digits == 0 ? MotivosDeTecla::SoloNumeros : MotivosDeTecla::SoloNumerosYComa;
    return {};
}

void TEdicionNumerica::Pegar(const QString &pegado)
{
    if (isReadOnly() || pegado.trimmed().isEmpty())
        return;
    QString decimal;
    if (!LeerNumeroPegado(pegado, &decimal)) {
        AvisarTeclaRechazada(this, m_digits == 0 ? MotivosDeTecla::EnteroPegadoIlegible(pegado)
                                                 : MotivosDeTecla::NumeroPegadoIlegible(pegado));
        return;
    }
    QString escrito = DecimalATextoEs(decimal, false);
    const int coma = int(escrito.indexOf(QLatin1Char(',')));
    if (coma >= 0) {
        // Decimals past Digits that are zeros carry nothing ("1.500,00" into a whole number).
        int fin = int(escrito.size());
        while (fin > coma + 1 + m_digits && escrito[fin - 1] == QLatin1Char('0'))
            --fin;
        escrito.truncate(fin == coma + 1 ? coma : fin);
    }
    escrito.replace(QLatin1Char(','), m_separador);
    // It replaces the part selected or, with nothing selected, the whole
    // value: never joined with the figures beside the caret ("25" pasted
    // before "0,00" is 25, not 250,00).
    const bool parte = hasSelectedText();
    QString nuevo = escrito;
    if (parte) {
        nuevo = text();
        nuevo.replace(selectionStart(), selectedText().size(), escrito);
    }
    if (m_min >= 0 && nuevo.contains(QLatin1Char('-'))) {
        AvisarNegativoNoAdmitido();
        return;
    }
    const QString motivo = motivoContraTexto(nuevo);
    if (!motivo.isEmpty()) {
        AvisarTeclaRechazada(this, motivo);
        return;
    }
    if (!parte)
        selectAll();
    insert(escrito);
}

void TEdicionNumerica::contextMenuEvent(QContextMenuEvent *e)
{
    PegadoEnCampo::Menu(this, e, [this](const QString &t) { Pegar(t); });
}

void TEdicionNumerica::mouseReleaseEvent(QMouseEvent *e)
{
    if (!PegadoEnCampo::BotonMedio(this, e, [this](const QString &t) { Pegar(t); }))
        QLineEdit::mouseReleaseEvent(e);
}

// ------------------------------------------------------------------ focus

void TEdicionNumerica::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (!m_dentro) {
        m_valorEntrada = decimalActual();
        m_dentro = true;
    }
}

void TEdicionNumerica::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Another window took the focus (a message box, a popup): the control has
    // not been left.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason || m_comprobando)
        return;
    // Checked once the focus change is over: a message box shown inside the
    // focus change would start it again.
    QTimer::singleShot(0, this, &TEdicionNumerica::comprobarSalida);
}

void TEdicionNumerica::comprobarSalida()
{
    // A check already saying ErrorMessage (the window's own, as it accepts,
    // with this one posted by the focus it moved away) says it once: its
    // message lets this run while it is shown.
    if (m_comprobando || hasFocus() || !m_dentro)
        return;
    if (!window()->isVisible()) {
        m_dentro = false;
        return;
    }
    QWidget *destino = QApplication::focusWidget();
    if (destino && destino->property("omitirValidacion").toBool())
        return;
    emit Salida();
    if (isReadOnly() || !isEnabled() || ValidarSalida())
        m_dentro = false;
}

bool TEdicionNumerica::ValidarSalida()
{
    QString decimal;
    bool ok = LeerTexto(&decimal);
    if (ok) {
        const double v = decimal.toDouble();
        ok = v >= m_min && v <= m_max;
    }
    if (!ok) {
        m_comprobando = true;
        avisar();
        escribirDecimal(m_valorEntrada, false);
        selectAll();
        setFocus(Qt::OtherFocusReason);
        m_comprobando = false;
        return false;
    }
    const QString texto = DecimalATextoEs(RedondearDecimal(decimal, m_digits), false);
    if (texto != text())
        setText(texto);
    return true;
}
