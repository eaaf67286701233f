/*
 * Checks how INI files are read and rewritten, using real files in the folder the fixture
 * provides. A test usually lays down raw bytes with Grabar, works through an ArchivoIni, and
 * compares either the values from Leer or the bytes from Contenido. Comparing bytes is what shows
 * that encoding, line ends, comments and untouched lines survive a write. Several tests build each
 * write on the result of the one before, so the order of their steps matters.
 */
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"

#include <QDir>
#include <QFile>

namespace {

class IniTest : public CarpetaDePrueba
{
protected:
    QString Ruta(const QString &nombre = "prueba.ini") const { return QDir(Raiz()).filePath(nombre); }

    // Returns void because ASSERT_TRUE needs it; a failed open leaves only this helper, and the
    // test itself goes on.
    void Grabar(const QByteArray &bytes, const QString &nombre = "prueba.ini") const
    {
        // Opened without the text flag, so line ends reach the disk exactly as given. The file
        // closes when `f` goes out of scope, before the caller opens it through ArchivoIni.
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A file that cannot be opened gives the same empty result as an empty file.
    QByteArray Contenido(const QString &nombre = "prueba.ini") const
    {
        QFile f(Ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniTest, ArchivoInexistenteDaLosValoresPorDefecto)
{
    ArchivoIni ini(Ruta("no-existe.ini"));
    EXPECT_FALSE(ini.Existe());
    EXPECT_EQ(ini.Leer("Miradorium", "BaseRemota", "0"), "0");
    EXPECT_EQ(ini.Leer("Miradorium", "Alias"), "");
    EXPECT_FALSE(ini.TieneSeccion("Miradorium"));
    EXPECT_TRUE(ini.Secciones().isEmpty());
    EXPECT_FALSE(QFile::exists(Ruta("no-existe.ini"))); // reading never creates it
}

TEST_F(IniTest, LecturaDeValores)
{
    // The order of these lines matters: the repeated Alias comes after the first, and the last
    // header reopens the first section with other case and inner blanks. The key above any header
    // belongs to the section with the empty name.
    Grabar("inicial=antes de secciones\n"
           "; comentario=no\n"
           "[Miradorium]\n"
           "  Alias =  Vardelia Central  \n"
           "Comillas=\"  con blancos  \"\n"
           "ComillaSola=\"abierta\n"
           "Vacia=\n"
           "#Oculta=1\n"
           "SinIgual\n"
           "=sin clave\n"
           "Alias=Segunda\n"
           "Url=http://x/?a=b\n"
           "[Otra]\n"
           "Alias=de otra\n"
           "[ miradorium ]\n"
           "Tardia=1\n");
    ArchivoIni ini(Ruta());
    ASSERT_TRUE(ini.Existe());

    struct Caso { const char *seccion, *clave, *esperado; };
    const Caso casos[] = {
        {"Miradorium", "Alias", "Vardelia Central"},   // trimmed; the first of two wins
        {"MIRADORIUM", "alias", "Vardelia Central"},   // names without regard to case
        {"Miradorium", "Comillas", "  con blancos  "}, // quotes removed, inside kept
        {"Miradorium", "ComillaSola", "\"abierta"},    // unmatched quote stays
        {"Miradorium", "Vacia", ""},                   // present but empty: not the default
        {"Miradorium", "Oculta", "def"},               // '#' comment
        {"Miradorium", "SinIgual", "def"},             // a line without '=' is no key
        {"Miradorium", "Url", "http://x/?a=b"},        // split at the first '='
        {"Otra", "Alias", "de otra"},
        {"Miradorium", "Tardia", "1"},                 // a repeated section is read too
        {"", "inicial", "antes de secciones"},
        {"Falta", "Alias", "def"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ini.Leer(c.seccion, c.clave, "def"), QString::fromUtf8(c.esperado))
            << c.seccion << "/" << c.clave;

    EXPECT_TRUE(ini.TieneClave("miradorium", "VACIA"));
    EXPECT_FALSE(ini.TieneClave("Miradorium", "Oculta"));
    // A reopened section is listed once, under its first spelling, and the nameless part at the
    // top is left out.
    EXPECT_EQ(ini.Secciones(), QStringList({"Miradorium", "Otra"}));
    // Keys from both stretches of the section come in file order, with the repeated Alias once.
    EXPECT_EQ(ini.Claves("Miradorium"),
              QStringList({"Alias", "Comillas", "ComillaSola", "Vacia", "Url", "Tardia"}));
}

TEST_F(IniTest, EscribirConservaElRestoByteAByte)
{
    // CRLF, Windows-1252 ("Configuración" with ó = 0xF3), comments, blank lines,
    // a repeated key and text before the first section.
    const QByteArray original = "; archivo de la agencia\r\n"
                                "suelto=1\r\n"
                                "\r\n"
                                "[Miradorium]\r\n"
                                "Alias = Vardelia\r\n"
                                "  # comentario=  raro  \r\n"
                                "Alias=duplicada\r\n"
                                "\r\n"
                                "[Configuraci\xF3n]\r\n"
                                "EmailSubject=Novedades \x80 ofertas\r\n"
                                "WebSite=www.ejemplo.com.ar\r\n";
    Grabar(original);

    ArchivoIni ini(Ruta());
    // In Windows-1252 the byte 0x80 is the euro sign, so this value comes out right only if the
    // file is decoded with that encoding.
    EXPECT_EQ(ini.Leer("Configuración", "EmailSubject"), QString::fromUtf8("Novedades € ofertas"));
    // Ignoring case has to work for accented letters too, not just for ASCII.
    EXPECT_EQ(ini.Leer("CONFIGURACIÓN", "WebSite"), "www.ejemplo.com.ar");

    // Changes the first of the two Alias lines, the one Leer returns, and keeps its spelling and
    // the blanks around '='.
    ini.Escribir("Miradorium", "alias", "Vardelia Norte");
    QByteArray esperado = original;
    esperado.replace("Alias = Vardelia\r\n", "Alias = Vardelia Norte\r\n");
    EXPECT_EQ(Contenido(), esperado);

    // A new key goes after the last key of its section, a new section at the end;
    // the file stays Windows-1252 with CRLF.
    ini.Escribir("Configuración", "LinkFichaInmueble", "http://ejemplo/ficha?id=");
    ini.Escribir("Miradorium", "user", "Peña");
    ini.Escribir("Nueva", "Clave", " con blancos ");
    // The new line goes before the blank line that ends the section. The literal is split after
    // \xF1 because the following "a" would otherwise be taken as part of the hexadecimal escape.
    esperado.replace("Alias=duplicada\r\n", "Alias=duplicada\r\nuser=Pe\xF1" "a\r\n");
    // The value with outer blanks is written in quotes, since reading trims blanks that are not
    // quoted.
    esperado += "LinkFichaInmueble=http://ejemplo/ficha?id=\r\n"
                "[Nueva]\r\n"
                "Clave=\" con blancos \"\r\n";
    EXPECT_EQ(Contenido(), esperado);

    // A new object has to read from disk, so these checks do not rest on what `ini` holds in
    // memory.
    ArchivoIni otra(Ruta());
    EXPECT_EQ(otra.Leer("nueva", "clave"), " con blancos ");
    EXPECT_EQ(otra.Leer("Miradorium", "user"), QString::fromUtf8("Peña"));

    // Writing the value it already has leaves the file alone.
    otra.Escribir("Miradorium", "Alias", "Vardelia Norte");
    EXPECT_EQ(Contenido(), esperado);
}

TEST_F(IniTest, ArchivoUtf8ConBomYSinSaltoFinal)
{
    const QByteArray original = "\xEF\xBB\xBF[Configuración]\nWebSite=año\n[Miradorium]\nAlias=X";
    Grabar(original);
    ArchivoIni ini(Ruta());
    EXPECT_EQ(ini.Leer("Configuración", "WebSite"), QString::fromUtf8("año"));

    // The last line has no line end, so one must be added first; without it the file would read
    // "Alias=Xuser=José". The BOM stays, and the new line ends in a plain \n like the others.
    ini.Escribir("Miradorium", "user", "José");
    EXPECT_EQ(Contenido(), original + "\nuser=José\n");
}

TEST_F(IniTest, ArchivoNuevoEnUtf8ConCarpeta)
{
    // Neither folder exists yet, so the first write has to create both. The third write returns to
    // the first section and must land inside it, not at the end of the file.
    ArchivoIni ini(Ruta("sub/carpeta/nuevo.ini"));
    ini.Escribir("Configuración", "EmailSubject", "Señas");
    ini.Escribir("Miradorium", "Alias", "Vardelia");
    ini.Escribir("Configuración", "WebSite", "w");
    EXPECT_TRUE(ini.Existe());
    EXPECT_EQ(Contenido("sub/carpeta/nuevo.ini"),
              QByteArray("[Configuración]\nEmailSubject=Señas\nWebSite=w\n[Miradorium]\nAlias=Vardelia\n"));
}

TEST_F(IniTest, EscribirNoPierdeCambiosHechosPorOtro)
{
    Grabar("[A]\nuno=1\n");
    // Both objects are created before either writes. If `primero` saved the content it knew at
    // that point, the key `dos` would vanish; a write must start from what is on disk at that
    // moment.
    ArchivoIni primero(Ruta());
    ArchivoIni segundo(Ruta());
    segundo.Escribir("A", "dos", "2");
    primero.Escribir("A", "tres", "3");
    EXPECT_EQ(Contenido(), QByteArray("[A]\nuno=1\ndos=2\ntres=3\n"));
}

TEST_F(IniTest, BorrarClave)
{
    Grabar("[A]\nuno=1\nUNO=otra\ndos=2\n");
    ArchivoIni ini(Ruta());
    // Every line with that key goes, whatever its case. Removing only the first would uncover
    // "UNO=otra", and the key would still exist with another value.
    ini.BorrarClave("a", "uno");
    EXPECT_FALSE(ini.TieneClave("A", "uno"));
    EXPECT_EQ(Contenido(), QByteArray("[A]\ndos=2\n"));
    ini.BorrarClave("A", "falta"); // nothing to do
    EXPECT_EQ(Contenido(), QByteArray("[A]\ndos=2\n"));
}

TEST_F(IniTest, ArchivoQueNoSePuedeEscribirLanzaErrorConSuNombre)
{
    // A folder where the file should be: no user, root included, can write it.
    ASSERT_TRUE(QDir(Raiz()).mkdir("carpeta.ini"));
    ArchivoIni ini(Ruta("carpeta.ini"));
    // Written as try and catch, not EXPECT_THROW, because the message must be examined for the
    // path.
    try {
        ini.Escribir("A", "b", "c");
        FAIL() << "se esperaba ErrorArchivo";
    } catch (const ErrorArchivo &e) {
        EXPECT_TRUE(e.Mensaje().contains(Ruta("carpeta.ini"))) << e.Mensaje().toStdString();
    }

    // A file standing where the folder should be.
    Grabar("x", "archivo");
    ArchivoIni debajo(Ruta("archivo/vardelia.ini"));
    EXPECT_THROW(debajo.Escribir("A", "b", "c"), ErrorArchivo);
}

TEST_F(IniTest, TextosQueRomperianElArchivoSeRechazanSinTocarlo)
{
    Grabar("[A]\nb=1\n");
    ArchivoIni ini(Ruta());
    struct Caso { const char *seccion, *clave, *valor; };
    // Each row would read back as something else: a line break in the value could start a section
    // of its own, "]" would close the name early, "b=c" would split at its first "=", and ";b"
    // would become a comment. The empty section is refused for writing although keys above the
    // first header can be read.
    const Caso casos[] = {
        {"A", "b", "2\n[Instalacion]\nCifradoSumando=1"},
        {"A", "b", "2\r3"},
        {"A]x", "b", "1"},
        {"A", "b=c", "1"},
        {"A", "", "1"},
        {"", "b", "1"},
        {"A", ";b", "1"},
    };
    for (const Caso &c : casos)
        EXPECT_THROW(ini.Escribir(c.seccion, c.clave, c.valor), ErrorArchivo) << c.seccion << "/" << c.clave;
    // One check after the loop is enough, because a change made by any row would still be in the
    // file.
    EXPECT_EQ(Contenido(), QByteArray("[A]\nb=1\n"));
}

TEST_F(IniTest, ArchivoAnsiRechazaCaracteresQueNoPuedeGuardar)
{
    // 0xF3 followed by "n" is not valid UTF-8, so the file is taken as Windows-1252, which has no
    // code for Ω. The write must throw and leave the bytes alone, neither storing a substitute
    // character nor changing the encoding of the file.
    const QByteArray original = "[Configuraci\xF3n]\r\nWebSite=a\r\n";
    Grabar(original);
    ArchivoIni ini(Ruta());
    EXPECT_THROW(ini.Escribir("Configuración", "WebSite", "Ω"), ErrorArchivo);
    EXPECT_EQ(Contenido(), original);
}
}
