// Every editor that saves under a save-once key, saved as the user saves it
// while the server's answer to the COMMIT is lost: on the embedded database
// the answer taken as lost once the COMMIT is written; on a server the
// desk's session ended before the COMMIT is sent, once it is written, or
// (when the test server names one) while the COMMIT waits for a synchronous
// standby. The window says the save may or may not have been recorded and
// keeps what was typed; "Aceptar" again in the same window stores it exactly
// once, says so in the step's words when the first had been written, and
// ends as after a save. And two openings of the same editor saving the same
// thing on purpose store it twice. A field changed in the window after the
// lost answer is saved on the same record: one record, with the change, and
// words that say what happened; another desk's change of that record since is
// not overwritten. After the step's words nothing more is said, by the editor
// or by the window that opened it.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include <QRegularExpression>

#include <optional>

namespace {

class EditoresConClaveBD : public EditoresDelPuesto
{
protected:
    enum class Corte { AntesDelCommit, DespuesDelCommit, EsperandoLaReplica };
    struct ModoDeCorte {
        Corte corte;
        const char *nombre;
        bool grabada; // the cut save was written
    };
    // The ways the engine of the run loses the answer to a save.
    QList<ModoDeCorte> Cortes()
    {
        QList<ModoDeCorte> cortes{{Corte::DespuesDelCommit, ", después del COMMIT", true}};
        if (EsPostgres()) {
            cortes.prepend({Corte::AntesDelCommit, ", antes del COMMIT", false});
            if (CorteDeSesion::ServidorConReplicaSincronica(observador))
                cortes.append({Corte::EsperandoLaReplica, ", esperando la réplica", true});
        }
        return cortes;
    }
    // The editor's save `grabar`, with its answer lost as `corte` loses it.
    void GrabarSinRespuesta(const ModoDeCorte &corte, const std::function<void()> &grabar)
    {
        if (corte.corte == Corte::EsperandoLaReplica) {
            const qint64 sesion = CorteDeSesion::Sesion(con());
            con().Modificar("SET synchronous_commit = on");
            CorteDeSesion::CorteAlConfirmar espera(Perfil(), UsuarioPg(), sesion,
                                                   CorteDeSesion::CorteAlConfirmar::Espera::Replica);
            grabar();
            const auto r = espera.Esperar();
            EXPECT_TRUE(r.cortada) << r.error.toStdString();
        } else {
            CortarAlConfirmar(corte.corte != Corte::AntesDelCommit);
            grabar();
        }
    }
    static bool DiceConexionPerdida(const QStringList &lineas)
    {
        return !lineas.filter(QRegularExpression("^Se perdió la conexión")).isEmpty();
    }
    // What the step says of a save found done ("… ya había quedado
    // registrado", "… ya habían quedado registrados").
    static bool DiceYaHecha(const QString &texto)
    {
        static const QRegularExpression yaHecha(QStringLiteral("ya hab[íi]an? quedad[oa]s?"));
        return texto.contains(yaHecha);
    }
    // The lines of what was said that tell a save of unknown outcome.
    static bool DiceQuePuedeHaberQuedado(const QStringList &lineas)
    {
        return lineas.contains(ErrorConexionPerdida::TextoAlConfirmar())
               || lineas.contains(ErrorConexionPerdida::TextoSinConfirmacion());
    }
    // The titles of the reports that told a save of unknown outcome.
    QStringList TitulosDeQuePuedeHaberQuedado() const
    {
        QStringList titulos;
        for (const ReporteMensajes &r : reportes)
            if (DiceQuePuedeHaberQuedado(r.lineas))
                titulos << r.titulo;
        return titulos;
    }
    // The information and warnings said but for the save found done, and
    // what was asked after it (a success message asking whether to print the
    // receipt is one more) but the editor's offer `ofrece`, once; the
    // window's confirmations before its save are asked at every press. While
    // the editor is still open (`abierto`), the offer may be yet to come from
    // the window that opened it.
    QStringList OtrosAvisos(const QString &yaRegistrada, const QString &ofrece, bool abierto = false) const
    {
        QStringList otros;
        bool dichaYaHecha = false;
        bool ofrecido = false;
        for (const MensajeGrabado &m : mensajes) {
            if (m.texto.startsWith(yaRegistrada) && DiceYaHecha(m.texto))
                dichaYaHecha = true;
            else if (dichaYaHecha && !ofrecido && !ofrece.isEmpty() && m.tipo == ServicioMensajes::Tipo::Pregunta
                     && m.texto.startsWith(ofrece))
                ofrecido = true;
            else if (m.tipo != ServicioMensajes::Tipo::Pregunta || dichaYaHecha)
                otros << m.texto;
        }
        if (!ofrece.isEmpty() && !ofrecido && !abierto)
            otros << QStringLiteral("(not offered) ") + ofrece;
        for (const ReporteMensajes &r : reportes)
            otros << r.lineas.join('\n');
        return otros;
    }
};

} // namespace

TEST_F(EditoresConClaveBD, UnaGrabacionSinRespuestaQuedaUnaVezAlRepetirla)
{
    const QList<EditorConClave> editores = EditoresConClave();
    int n = 0;
    for (const ModoDeCorte &corte : Cortes()) {
        for (const EditorConClave &editor : editores) {
            SCOPED_TRACE(std::string(editor.nombre) + corte.nombre);
            const int antes = Contar(editor.cuenta);
            resultado = -1;
            bool grabo = false;
            editor.abrir(*this, ++n, [&](const std::function<void()> &grabar) {
                grabo = true;
                Olvidar();
                GrabarSinRespuesta(corte, grabar);
                QStringList lineas = Dicho();
                EXPECT_TRUE(DiceQuePuedeHaberQuedado(lineas)) << lineas.join('\n').toStdString();
                // Titled as an outcome not known, not as errors found.
                EXPECT_EQ(TitulosDeQuePuedeHaberQuedado().join('|'), TituloResultadoDesconocido())
                    << lineas.join('\n').toStdString();
                EXPECT_EQ(Contar(editor.cuenta), antes + (corte.grabada ? 1 : 0));

                // "Aceptar" again, once the server answers.
                Olvidar();
                grabar();
                lineas = Dicho();
                EXPECT_FALSE(DiceConexionPerdida(lineas)) << lineas.join('\n').toStdString();
                const bool dichoYaRegistrada = std::any_of(lineas.begin(), lineas.end(), [&](const QString &l) {
                    return l.startsWith(editor.yaRegistrada) && DiceYaHecha(l)
                           && l.endsWith(QStringLiteral("no se volvió a grabar."));
                });
                EXPECT_EQ(dichoYaRegistrada, corte.grabada) << lineas.join('\n').toStdString();
                if (corte.grabada) {
                    // The step's words and nothing more, but the offer of the
                    // receipt of what was recorded then (the editor's, or
                    // its opener's once it has closed).
                    const QStringList otros = OtrosAvisos(editor.yaRegistrada, editor.ofreceTrasYaHecha, true);
                    EXPECT_TRUE(otros.isEmpty()) << otros.join("\n--\n").toStdString();
                }
            });
            EXPECT_TRUE(grabo) << "the editor did not open";
            if (grabo && corte.grabada) {
                // Nor does the window that opened the editor (a list, the
                // payments console) say more once the editor has closed.
                const QStringList otros = OtrosAvisos(editor.yaRegistrada, editor.ofreceTrasYaHecha);
                EXPECT_TRUE(otros.isEmpty()) << "said after the editor closed:\n"
                                             << otros.join("\n--\n").toStdString();
            }
            EXPECT_EQ(Contar(editor.cuenta), antes + 1) << "stored once";
            EXPECT_EQ(resultado, 1) << "the editor ends as after a save";
        }
    }
}

TEST_F(EditoresConClaveBD, DosGrabacionesQueridasQuedanDos)
{
    int n = 1000;
    for (const EditorConClave &editor : EditoresConClave()) {
        SCOPED_TRACE(editor.nombre);
        const int antes = Contar(editor.cuenta);
        ++n;
        for (int vez = 1; vez <= 2; ++vez) {
            resultado = -1;
            bool grabo = false;
            editor.abrir(*this, n, [&](const std::function<void()> &grabar) {
                grabo = true;
                Olvidar();
                grabar();
                const QStringList lineas = Dicho();
                EXPECT_FALSE(DiceYaHecha(lineas.join('\n'))) << lineas.join('\n').toStdString();
            });
            EXPECT_TRUE(grabo) << "the editor did not open at opening " << vez;
            EXPECT_EQ(resultado, 1) << "opening " << vez;
        }
        EXPECT_EQ(Contar(editor.cuenta), antes + 2) << "each save meant is stored";
    }
}

namespace {

// Each subsystem's keyed editors, a test of their own.
struct ListaDeEditores {
    const char *nombre;
    QList<EditorConClave> (*editores)();
};
const ListaDeEditores ListasDeEditores[] = {
    {"Catalogos", EditoresDeCatalogos},     {"Inicio", EditoresDeInicio},
    {"Inmuebles", EditoresDeInmuebles},     {"Alquileres", EditoresDeAlquileres},
    {"Cobranzas", EditoresDeCobranzas},     {"Propietarios", EditoresDePropietarios},
    {"Facturacion", EditoresDeFacturacion}, {"Consorcios", EditoresDeConsorcios},
    {"Agenda", EditoresDeAgenda},           {"CajaYVentas", EditoresDeCajaYVentas},
};

class EditoresCambiadosBD : public EditoresConClaveBD, public ::testing::WithParamInterface<int>
{
protected:
    QList<EditorConClave> Editores() const { return ListasDeEditores[GetParam()].editores(); }
    // The fixtures of this list's openings, apart from every other list's.
    int PrimeraApertura() const { return 1000 * (GetParam() + 1); }
    // What the step says of a save whose change went over what an earlier
    // attempt had stored.
    static bool DiceCambioGrabado(const QStringList &lineas, const QString &yaRegistrada)
    {
        return std::any_of(lineas.begin(), lineas.end(), [&](const QString &l) {
            return l.startsWith(yaRegistrada) && DiceYaHecha(l) && l.endsWith(QStringLiteral("se grabó el cambio."));
        });
    }
    // The questions asked.
    QStringList Preguntas() const
    {
        QStringList p;
        for (const MensajeGrabado &m : mensajes)
            if (m.tipo == ServicioMensajes::Tipo::Pregunta)
                p << m.texto;
        return p;
    }
    static bool CulpaAOtroPuesto(const QStringList &lineas)
    {
        return std::any_of(lineas.begin(), lineas.end(), [](const QString &l) {
            return l.contains(QStringLiteral("desde otro puesto"), Qt::CaseInsensitive);
        });
    }
};

} // namespace

// After a save whose answer was lost, each stored field changed in the window
// in turn and saved again: the record is stored once, with the change. When
// the first attempt had been stored the step says so and that the change was
// saved, and nothing more is said but the offer of what was saved with the
// change; when it had not, the save is a first one. No desk is blamed.
TEST_P(EditoresCambiadosBD, UnCampoCambiadoTrasUnaGrabacionSinRespuestaQuedaEnElMismoRegistro)
{
    int n = PrimeraApertura();
    for (const EditorConClave &editor : Editores()) {
        for (qsizetype i = 0; i < editor.cambios.size(); ++i) {
            const CampoCambiado &cambio = editor.cambios.at(i);
            // Every field after a stored attempt; the first also after the
            // other cuts.
            QList<ModoDeCorte> cortes = Cortes();
            if (i > 0)
                cortes.removeIf([](const ModoDeCorte &c) { return c.corte != Corte::DespuesDelCommit; });
            for (const ModoDeCorte &corte : cortes) {
                SCOPED_TRACE(std::string(editor.nombre) + ", campo " + std::to_string(i + 1) + corte.nombre);
                const QString registros = cambio.registros.isEmpty() ? editor.cuenta : cambio.registros;
                const int antes = Contar(registros);
                const int cambiadosAntes = Contar(cambio.cuenta);
                resultado = -1;
                cambiado = false;
                bool grabo = false;
                editor.abrir(*this, ++n, [&](const std::function<void()> &grabar) {
                    grabo = true;
                    Olvidar();
                    GrabarSinRespuesta(corte, grabar);
                    QStringList lineas = Dicho();
                    EXPECT_TRUE(DiceQuePuedeHaberQuedado(lineas)) << lineas.join('\n').toStdString();
                    std::optional<QString> alCortar;
                    if (corte.grabada && !cambio.igualQueAlCortar.isEmpty()) {
                        alCortar = observador.Escalar(cambio.igualQueAlCortar).toString();
                        EXPECT_FALSE(alCortar->isEmpty()) << "nothing stored to compare";
                    }
                    ASSERT_NE(ventana, nullptr);
                    cambio.cambiar(*ventana);
                    cambiado = true;

                    Olvidar();
                    grabar();
                    cambiado = false;
                    if (alCortar)
                        EXPECT_EQ(observador.Escalar(cambio.igualQueAlCortar).toString(), *alCortar)
                            << "left as the save whose answer was lost stored it";
                    lineas = Dicho();
                    const std::string dicho = lineas.join('\n').toStdString();
                    EXPECT_FALSE(DiceConexionPerdida(lineas)) << dicho;
                    EXPECT_FALSE(CulpaAOtroPuesto(lineas)) << dicho;
                    EXPECT_EQ(DiceCambioGrabado(lineas, editor.yaRegistrada), corte.grabada) << dicho;
                    EXPECT_FALSE(lineas.join('\n').contains(QStringLiteral("no se volvió a grabar")))
                        << "the change taken for the repeat:\n" << dicho;
                });
                EXPECT_TRUE(grabo) << "the editor did not open";
                // What was saved is offered as what it is, by the editor or
                // by the window that opened it once the editor has closed:
                // the record changed, not a new one.
                if (grabo) {
                    const QStringList preguntas = Preguntas();
                    if (corte.grabada)
                        EXPECT_TRUE(preguntas.filter(QStringLiteral("Se generó correctamente")).isEmpty())
                            << preguntas.join('\n').toStdString();
                    if (corte.grabada && !editor.ofreceTrasCambio.isEmpty())
                        EXPECT_TRUE(std::any_of(preguntas.begin(), preguntas.end(), [&](const QString &p) {
                            return p.startsWith(editor.ofreceTrasCambio);
                        })) << preguntas.join('\n').toStdString();
                    // A first save is offered as one.
                    if (!corte.grabada)
                        EXPECT_TRUE(preguntas.filter(QStringLiteral("con el cambio")).isEmpty())
                            << preguntas.join('\n').toStdString();
                }
                if (grabo && corte.grabada) {
                    // After the step's words nothing more is said ("Se
                    // generó … correctamente", "Se agregó …"), but that
                    // offer.
                    const QStringList otros = OtrosAvisos(editor.yaRegistrada, editor.ofreceTrasCambio);
                    EXPECT_TRUE(otros.isEmpty()) << "said after the change was saved:\n"
                                                 << otros.join("\n--\n").toStdString();
                }
                EXPECT_EQ(resultado, 1) << "the editor ends as after a save";
                EXPECT_EQ(Contar(cambio.cuenta), cambiadosAntes + 1) << "the change stored, once";
                EXPECT_EQ(Contar(registros), antes + 1) << "one record";
            }
        }
    }
}

// After a save whose answer was lost and that had been stored, another desk
// changes what it stored; the window's save of a changed field is then
// refused, in words, and the other desk's change stays.
TEST_P(EditoresCambiadosBD, ElCambioDeOtroPuestoNoSePisa)
{
    int n = PrimeraApertura() + 500;
    const ModoDeCorte corte{Corte::DespuesDelCommit, ", después del COMMIT", true};
    for (const EditorConClave &editor : Editores()) {
        if (editor.otroPuesto.sentencia.isEmpty() || editor.cambios.isEmpty())
            continue;
        SCOPED_TRACE(editor.nombre);
        const CampoCambiado &cambio = editor.cambios.first();
        const int cambiadosAntes = Contar(cambio.cuenta);
        const int delOtroAntes = Contar(editor.otroPuesto.cuenta);
        cambiado = false;
        bool grabo = false;
        editor.abrir(*this, ++n, [&](const std::function<void()> &grabar) {
            grabo = true;
            Olvidar();
            GrabarSinRespuesta(corte, grabar);
            EXPECT_GT(observador.Modificar(editor.otroPuesto.sentencia), 0) << "the other desk changed nothing";
            ASSERT_NE(ventana, nullptr);
            cambio.cambiar(*ventana);
            cambiado = true;

            Olvidar();
            grabar();
            cambiado = false;
            const QStringList lineas = Dicho();
            const std::string dicho = lineas.join('\n').toStdString();
            EXPECT_FALSE(DiceCambioGrabado(lineas, editor.yaRegistrada)) << dicho;
            EXPECT_FALSE(lineas.join('\n').contains(QStringLiteral("no se volvió a grabar"))) << dicho;
            if (editor.otroPuesto.dice.isEmpty())
                EXPECT_TRUE(CulpaAOtroPuesto(lineas)) << "refused in words:\n" << dicho;
            else
                EXPECT_TRUE(lineas.contains(editor.otroPuesto.dice)) << "refused in words:\n" << dicho;
            // The other desk's change, not a fault of what was typed, and
            // never another user's: the two desks may share one.
            EXPECT_FALSE(lineas.join('\n').contains(QStringLiteral("Verifique que los datos"))) << dicho;
            EXPECT_FALSE(lineas.join('\n').contains(QStringLiteral("otro usuario"), Qt::CaseInsensitive)) << dicho;
        });
        EXPECT_TRUE(grabo) << "the editor did not open";
        EXPECT_EQ(Contar(editor.otroPuesto.cuenta), delOtroAntes + 1) << "the other desk's change stays";
        EXPECT_EQ(Contar(cambio.cuenta), cambiadosAntes) << "the window's change is not written over it";
    }
}

// After a save whose answer was lost and that had been stored, a field
// changed in the window and its save cut before the commit, as it records
// its key (its last write): the window says that the change was not stored
// and the record stands as it was, never that the record itself was not
// saved (a user who believed it would type it again in a new window); the
// record is there once, without the change. The next save stores the
// change, once, on that record.
TEST_P(EditoresCambiadosBD, UnCambioCortadoAntesDelCommitDejaElRegistroComoEstaba)
{
    int n = PrimeraApertura() + 700;
    const ModoDeCorte corte{Corte::DespuesDelCommit, ", después del COMMIT", true};
    static const QRegularExpression soloElCambio(
        QStringLiteral("^Se perdió la conexión con el servidor: el cambio no se guardó, y .+ siguen? .+ como "
                       "estaban?\\. Vuelva a intentarlo\\.$"));
    // The record's own words of a save not done ("el pago no se registró");
    // not those of a list that could not be read again while the server did
    // not answer.
    static const QRegularExpression registroNoGuardado(
        QStringLiteral("^Se perdió la conexión con el servidor: (el|la|los|las) (?!operación no se realizó|acción no "
                       "se completó)[^,]+ no se [^ ]+\\. Vuelva"));
    for (const EditorConClave &editor : Editores()) {
        if (editor.cambios.isEmpty())
            continue;
        SCOPED_TRACE(editor.nombre);
        const CampoCambiado &cambio = editor.cambios.first();
        const QString registros = cambio.registros.isEmpty() ? editor.cuenta : cambio.registros;
        // The record as the words name it ("la entrada"; "el cierre", of
        // "El cierre de caja nro 3").
        QString nombre = editor.yaRegistrada.section(QStringLiteral(" ya hab"), 0, 0).section(' ', 0, 1);
        nombre[0] = nombre.at(0).toLower();
        const int antes = Contar(registros);
        const int cambiadosAntes = Contar(cambio.cuenta);
        resultado = -1;
        cambiado = false;
        bool grabo = false;
        editor.abrir(*this, ++n, [&](const std::function<void()> &grabar) {
            grabo = true;
            Olvidar();
            GrabarSinRespuesta(corte, grabar);
            ASSERT_EQ(Contar(registros), antes + 1) << "the first attempt stored";
            ASSERT_NE(ventana, nullptr);
            cambio.cambiar(*ventana);
            cambiado = true;

            Olvidar();
            CortarAlEscribir(QStringLiteral("GrabacionesHechas"), grabar);
            QStringList lineas = Dicho();
            std::string dicho = lineas.join('\n').toStdString();
            EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [&](const QString &l) {
                return soloElCambio.match(l).hasMatch() && l.contains(nombre);
            })) << dicho;
            EXPECT_TRUE(lineas.filter(registroNoGuardado).isEmpty()) << dicho;
            EXPECT_FALSE(DiceQuePuedeHaberQuedado(lineas)) << dicho;
            EXPECT_FALSE(lineas.join('\n').contains(QStringLiteral("Verifique"))) << dicho;
            EXPECT_EQ(Contar(registros), antes + 1) << "the record stays, once";
            EXPECT_EQ(Contar(cambio.cuenta), cambiadosAntes) << "without the change";

            // The server answers: "Aceptar" again in the same window.
            Olvidar();
            grabar();
            cambiado = false;
            lineas = Dicho();
            dicho = lineas.join('\n').toStdString();
            EXPECT_FALSE(DiceConexionPerdida(lineas)) << dicho;
            EXPECT_TRUE(DiceCambioGrabado(lineas, editor.yaRegistrada)) << dicho;
        });
        EXPECT_TRUE(grabo) << "the editor did not open";
        EXPECT_EQ(resultado, 1) << "the editor ends as after a save";
        EXPECT_EQ(Contar(cambio.cuenta), cambiadosAntes + 1) << "the change stored, once";
        EXPECT_EQ(Contar(registros), antes + 1) << "one record";
    }
}

INSTANTIATE_TEST_SUITE_P(Subsistemas, EditoresCambiadosBD,
                         ::testing::Range(0, int(std::size(ListasDeEditores))),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(ListasDeEditores[i.param].nombre);
                         });
