#include "plataforma/Ini.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

// How the file is kept in memory: the decoded text is split at each '\n', and
// every piece is one line. A line of a CRLF file keeps its '\r' at the end of
// `texto`, so that writing the lines back joined by '\n' gives the same bytes
// whatever mix of line ends the file had. A UTF-8 byte order mark stays as
// U+FEFF at the start of the first line for the same reason.

namespace {

const QChar kBom(0xFEFF);

// Windows-1252 characters 0x80..0x9F. The five bytes the code page leaves
// undefined map to the control character of the same number, so that they
// come back unchanged.
const char16_t kCp1252Altos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodificarCp1252(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            texto.append(QChar(kCp1252Altos[b - 0x80]));
        else
            texto.append(QChar(b));
    }
    return texto;
}

// The Windows-1252 byte of a character; -1 when the code page has none.
int byteCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252Altos[i] == u)
            return 0x80 + i;
    return -1;
}

bool representableEnCp1252(const QString &texto)
{
    for (QChar c : texto)
        if (byteCp1252(c) < 0)
            return false;
    return true;
}

QByteArray codificarCp1252(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) {
        const int b = byteCp1252(c);
        bytes.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return bytes;
}

bool igual(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The line without its '\r' and without a byte order mark.
QString contenido(const QString &texto)
{
    QString t = texto;
    if (t.endsWith('\r'))
        t.chop(1);
    if (t.startsWith(kBom))
        t.remove(0, 1);
    return t;
}

// The value of a key line: the text after the first '=', trimmed, and without
// a pair of double quotes around it.
QString valorDeLinea(const QString &texto)
{
    const QString t = contenido(texto);
    QString valor = t.mid(t.indexOf('=') + 1).trimmed();
    if (valor.size() >= 2 && valor.startsWith('"') && valor.endsWith('"'))
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

// The value as written to the file: quoted when reading it back would
// otherwise lose its surrounding blanks or its own quotes.
QString valorParaEscribir(const QString &valor)
{
    const bool entreComillas = valor.size() >= 2 && valor.startsWith('"') && valor.endsWith('"');
    if (valor != valor.trimmed() || entreComillas)
        return '"' + valor + '"';
    return valor;
}

bool tieneSaltoOCero(const QString &texto)
{
    return texto.contains('\n') || texto.contains('\r') || texto.contains(QChar(0));
}
}

ArchivoIni::ArchivoIni(const QString &ruta)
    : m_ruta(ruta)
{
    cargar();
}

bool ArchivoIni::Existe() const
{
    return m_existe;
}

void ArchivoIni::Recargar()
{
    cargar();
}

void ArchivoIni::cargar()
{
    m_lineas.clear();
    m_existe = false;
    m_ansi = false;
    m_finLinea = "\n";
    m_finalConSalto = true;

    QFile archivo(m_ruta);
    if (!QFileInfo(m_ruta).isFile() || !archivo.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = archivo.readAll();
    m_existe = true;

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString texto = utf8(bytes);
    if (utf8.hasError()) {
        texto = decodificarCp1252(bytes);
        m_ansi = true;
    }
    if (texto.isEmpty())
        return;

    const qsizetype primerSalto = texto.indexOf('\n');
    if (primerSalto > 0 && texto.at(primerSalto - 1) == '\r')
        m_finLinea = "\r\n";

    QStringList partes = texto.split('\n');
    if (partes.last().isEmpty()) {
        partes.removeLast();
        m_finalConSalto = true;
    } else {
        m_finalConSalto = false;
    }

    // Key lines also carry the name of the section they belong to; lines
    // before the first section belong to the section "".
    QString seccionActual;
    m_lineas.reserve(partes.size());
    for (const QString &parte : partes) {
        Linea linea;
        linea.texto = parte;
        const QString t = contenido(parte).trimmed();
        if (t.isEmpty() || t.startsWith(';') || t.startsWith('#')) {
            // blank line or comment
        } else if (t.startsWith('[')) {
            const qsizetype cierre = t.indexOf(']');
            seccionActual = (cierre < 0 ? t.mid(1) : t.mid(1, cierre - 1)).trimmed();
            linea.esSeccion = true;
            linea.seccion = seccionActual;
        } else {
            const qsizetype igualdad = t.indexOf('=');
            if (igualdad > 0) {
                linea.clave = t.left(igualdad).trimmed();
                linea.esClave = !linea.clave.isEmpty();
                linea.seccion = seccionActual;
            }
        }
        m_lineas.push_back(std::move(linea));
    }
}

int ArchivoIni::buscarClave(const QString &seccion, const QString &clave) const
{
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        const Linea &l = m_lineas[i];
        if (l.esClave && igual(l.seccion, seccion) && igual(l.clave, clave))
            return static_cast<int>(i);
    }
    return -1;
}

// Where a new key of the section goes: right after the last key of the first
// section with that name (after its header when it has no keys yet), so that
// comments and blank lines leading into the next section stay with it.
// -1 when the section is missing.
int ArchivoIni::finDeSeccion(const QString &seccion) const
{
    int fin = -1;
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        const Linea &l = m_lineas[i];
        if (l.esSeccion) {
            if (fin >= 0)
                break;
            if (igual(l.seccion, seccion))
                fin = static_cast<int>(i) + 1;
        } else if (fin >= 0 && l.esClave) {
            fin = static_cast<int>(i) + 1;
        }
    }
    return fin;
}

QString ArchivoIni::Leer(const QString &seccion, const QString &clave, const QString &defecto) const
{
    const int i = buscarClave(seccion, clave);
    if (i < 0)
        return defecto;
    return valorDeLinea(m_lineas[i].texto);
}

bool ArchivoIni::TieneSeccion(const QString &seccion) const
{
    for (const Linea &l : m_lineas)
        if (l.esSeccion && igual(l.seccion, seccion))
            return true;
    return false;
}

bool ArchivoIni::TieneClave(const QString &seccion, const QString &clave) const
{
    return buscarClave(seccion, clave) >= 0;
}

QStringList ArchivoIni::Secciones() const
{
    QStringList nombres;
    for (const Linea &l : m_lineas)
        if (l.esSeccion && !nombres.contains(l.seccion, Qt::CaseInsensitive))
            nombres.append(l.seccion);
    return nombres;
}

QStringList ArchivoIni::Claves(const QString &seccion) const
{
    QStringList nombres;
    for (const Linea &l : m_lineas)
        if (l.esClave && igual(l.seccion, seccion) && !nombres.contains(l.clave, Qt::CaseInsensitive))
            nombres.append(l.clave);
    return nombres;
}

void ArchivoIni::Escribir(const QString &seccion, const QString &clave, const QString &valor)
{
    const QString seccionLimpia = seccion.trimmed();
    const QString claveLimpia = clave.trimmed();
    if (seccionLimpia.isEmpty() || claveLimpia.isEmpty() || tieneSaltoOCero(seccion)
        || tieneSaltoOCero(clave) || seccion.contains(']') || clave.contains('=')
        || claveLimpia.startsWith(';') || claveLimpia.startsWith('#') || claveLimpia.startsWith('['))
        throw ErrorArchivo(QString("No se puede guardar la clave \"%1\" de la sección \"%2\" en el "
                                   "archivo de configuración \"%3\": el nombre no es válido.")
                               .arg(clave, seccion, m_ruta));
    if (tieneSaltoOCero(valor))
        throw ErrorArchivo(QString("No se puede guardar la clave \"%1\" en el archivo de configuración "
                                   "\"%2\": el valor no puede tener saltos de línea.")
                               .arg(claveLimpia, m_ruta));

    // Start from what is on disk now, so that changes made by someone else
    // since this object read the file are not lost.
    cargar();
    if (!m_existe && QFileInfo::exists(m_ruta))
        throw ErrorArchivo(QString("No se pudo leer el archivo de configuración \"%1\".").arg(m_ruta));

    const QString escrito = valorParaEscribir(valor);
    if (m_ansi && !representableEnCp1252(seccionLimpia + claveLimpia + escrito))
        throw ErrorArchivo(QString("No se puede guardar la clave \"%1\" en el archivo de configuración "
                                   "\"%2\": el valor tiene caracteres que la codificación del archivo "
                                   "(Windows-1252) no admite.")
                               .arg(claveLimpia, m_ruta));

    const QString retorno = m_finLinea == "\r\n" ? QString("\r") : QString();
    const int existente = buscarClave(seccionLimpia, claveLimpia);
    if (existente >= 0) {
        // Keep the line's own spelling of the key and its spacing around '='.
        Linea &l = m_lineas[existente];
        const qsizetype igualdad = l.texto.indexOf('=');
        qsizetype inicioValor = igualdad + 1;
        while (inicioValor < l.texto.size()
               && (l.texto.at(inicioValor) == ' ' || l.texto.at(inicioValor) == '\t'))
            ++inicioValor;
        const QString nuevo = l.texto.left(inicioValor) + escrito + (l.texto.endsWith('\r') ? "\r" : "");
        if (nuevo == l.texto)
            return;
        l.texto = nuevo;
    } else {
        Linea lineaClave;
        lineaClave.texto = claveLimpia + '=' + escrito + retorno;
        lineaClave.clave = claveLimpia;
        lineaClave.seccion = seccionLimpia;
        lineaClave.esClave = true;

        int posicion = finDeSeccion(seccionLimpia);
        std::vector<Linea> nuevas;
        if (posicion < 0) {
            Linea cabecera;
            cabecera.texto = '[' + seccionLimpia + ']' + retorno;
            cabecera.seccion = seccionLimpia;
            cabecera.esSeccion = true;
            nuevas.push_back(std::move(cabecera));
            posicion = static_cast<int>(m_lineas.size());
        }
        nuevas.push_back(std::move(lineaClave));

        if (posicion == static_cast<int>(m_lineas.size()) && !m_finalConSalto && !m_lineas.empty()) {
            // The last line had no line end: give it one before adding lines.
            m_lineas.back().texto += retorno;
        }
        if (posicion == static_cast<int>(m_lineas.size()))
            m_finalConSalto = true;
        m_lineas.insert(m_lineas.begin() + posicion, std::make_move_iterator(nuevas.begin()),
                        std::make_move_iterator(nuevas.end()));
    }
    guardar();
    m_existe = true;
}

void ArchivoIni::BorrarClave(const QString &seccion, const QString &clave)
{
    cargar();
    if (!m_existe && QFileInfo::exists(m_ruta))
        throw ErrorArchivo(QString("No se pudo leer el archivo de configuración \"%1\".").arg(m_ruta));

    bool borrada = false;
    for (int i = buscarClave(seccion.trimmed(), clave.trimmed()); i >= 0;
         i = buscarClave(seccion.trimmed(), clave.trimmed())) {
        m_lineas.erase(m_lineas.begin() + i);
        borrada = true;
    }
    if (borrada)
        guardar();
}

void ArchivoIni::guardar() const
{
    QString texto;
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        if (i > 0)
            texto += '\n';
        texto += m_lineas[i].texto;
    }
    if (!m_lineas.empty() && m_finalConSalto)
        texto += '\n';
    const QByteArray bytes = m_ansi ? codificarCp1252(texto) : texto.toUtf8();

    const QString mensaje = QString("No se pudo guardar el archivo de configuración \"%1\".").arg(m_ruta);
    const QString carpeta = QFileInfo(m_ruta).absolutePath();
    if (!Carpetas::Asegurar(carpeta))
        throw ErrorArchivo(mensaje, QString("No se pudo crear la carpeta \"%1\".").arg(carpeta));

    QSaveFile archivo(m_ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        throw ErrorArchivo(mensaje, archivo.errorString());
    if (archivo.write(bytes) != bytes.size()) {
        const QString detalle = archivo.errorString();
        archivo.cancelWriting();
        throw ErrorArchivo(mensaje, detalle);
    }
    if (!archivo.commit())
        throw ErrorArchivo(mensaje, archivo.errorString());
}
