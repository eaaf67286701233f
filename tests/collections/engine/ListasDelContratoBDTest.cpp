// The writes of a contract's small lists and of the receipt counters by
// hand, run on the work context they are given (its agency, user and
// read-only mode), never on the session's.
#include "apoyo/ClaveDeGrabacion.h"
#include "collections/DatosDeCobro.h"

#include "collections/engine/ListasDelContrato.h"
#include "plataforma/Errores.h"

class ListasDelContratoBD : public BaseCobranzasBD
{
protected:
    ContextoDeTrabajo Contexto(int empresa, int usuario = 1, bool soloLectura = false)
    {
        ContextoDeTrabajo c = ContextoDeTrabajo::Actual();
        c.idEmpresa = empresa;
        c.usuario.idEmpresa = empresa;
        c.usuario.idUsuario = usuario;
        c.usuario.permiteAlta = c.usuario.permiteModificacion = c.usuario.permiteBaja = true;
        c.soloLectura = soloLectura;
        return c;
    }

    int Contar(const char *sql, const Parametros &p = {}) { return con().Escalar(sql, p).toInt(); }
};

// An advance is written for a contract of the context's agency only, stamped
// with the context's user; a read-only context or one without the right to
// add writes nothing.
TEST_F(ListasDelContratoBD, AdelantoConElContextoDado)
{
    const int idAlquiler = ContratoCompleto();
    const AdelantoAlquiler a{idAlquiler, QDate(2024, 2, 1), "Adelanto", I("100"), 3, 2024, false};

    EXPECT_THROW(GrabarAdelanto(con(), Contexto(OtraEmpresa()), a, UnaClave()), ErrorVardelia);
    EXPECT_THROW(GrabarAdelanto(con(), Contexto(idEmpresa, 1, true), a, UnaClave()), ErrorVardelia);
    ContextoDeTrabajo sinDerecho = Contexto(idEmpresa);
    sinDerecho.usuario.idGrupo = 2;
    sinDerecho.usuario.permiteAlta = false;
    EXPECT_THROW(GrabarAdelanto(con(), sinDerecho, a, UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AdelantosAlquiler"), 0);

    const int id = GrabarAdelanto(con(), Contexto(idEmpresa, 7), a, UnaClave());
    EXPECT_EQ(Contar("SELECT idUsuario FROM AdelantosAlquiler WHERE idAdelanto = :a", {{"a", id}}), 7);
}

// "Aplicar cambios" of the concepts: inserts with their cash exit linked to
// the concept, and the deletion of an unapplied concept, in one
// transaction; a concept another desk applied meanwhile is not deleted and
// nothing of the save stays.
TEST_F(ListasDelContratoBD, ConceptosConSuCajaEnUnaTransaccion)
{
    const int idAlquiler = ContratoCompleto();
    const int viejo = Concepto(idAlquiler, "Pintura", "40", 3, 2024);
    Dataset q;
    q.SetSQL("SELECT C.idConcepto, C.idAlquiler, C.descripcion, C.monto, C.mes, C.anio, C.idPagoAplicado, "
             "C.incluirEnCaja, C.idRecaudadora, C.idEntradaSalida, C.entregaPagoAlProp, C.trasladaMontoAFactura, "
             "C.incluirEnComision FROM ConceptosProgramadosInquilinos C WHERE C.idAlquiler = :a");
    q.SetParametro("a", idAlquiler);
    PrepararListaConceptosProgramados(q, true);
    q.Abrir(con());
    ASSERT_TRUE(q.Localizar("idConcepto", viejo));
    q.Borrar();
    q.Agregar();
    q.SetValor("idAlquiler", idAlquiler);
    q.SetValor("descripcion", "Arreglo");
    q.SetValor("monto", Dinero("80"));
    q.SetValor("mes", 4);
    q.SetValor("anio", 2024);
    q.SetValor("incluirEnCaja", 1);
    q.Publicar();
    CambiosConceptos cambios;
    cambios.titulo = "Contrato: ";
    cambios.huboBajas = true;
    cambios.cajas.insert(q.Marca(), 0);

    // Applied by another desk meanwhile: the whole save is refused.
    const int pago = PagoCompleto(idAlquiler, DatosPago());
    con().Modificar("UPDATE ConceptosProgramadosInquilinos SET idPagoAplicado = :p WHERE idConcepto = :c",
                    {{"p", pago}, {"c", viejo}});
    EXPECT_THROW(AplicarCambiosConceptos(con(), Contexto(idEmpresa), q, cambios, UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ConceptosProgramadosInquilinos"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA"), 0);

    con().Modificar("UPDATE ConceptosProgramadosInquilinos SET idPagoAplicado = NULL WHERE idConcepto = :c",
                    {{"c", viejo}});
    AplicarCambiosConceptos(con(), Contexto(idEmpresa, 5), q, cambios, UnaClave());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ConceptosProgramadosInquilinos WHERE idConcepto = :c", {{"c", viejo}}), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA E JOIN ConceptosProgramadosInquilinos C ON "
                     "C.idEntradaSalida = E.idEntradaSalida WHERE E.Concepto = 'Contrato: Arreglo' "
                     "AND E.idUsuario = 5 AND C.incluirEnCaja = 1"),
              1);
}

// The counters by hand are written only while they hold what was read: a
// receipt issued meanwhile refuses the save; without the right to change the
// agency's settings nothing is written.
TEST_F(ListasDelContratoBD, NumerosDeRecibosSoloSobreLoLeido)
{
    con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41, NumSucursalProp = NULL, "
                    "NumReciboProp = NULL WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    const int idParametro = Contar("SELECT idParametro FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}});
    const NumerosDeRecibos leidos{3, 41, QVariant(), QVariant()};
    const NumerosDeRecibos nuevos{3, 50, 2, 7};
    const auto numero = [&] {
        return Contar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}});
    };

    ContextoDeTrabajo sinDerecho = Contexto(idEmpresa);
    sinDerecho.usuario.idGrupo = 2;
    sinDerecho.usuario.permiteModificacion = false;
    EXPECT_THROW(GrabarNumerosDeRecibos(con(), sinDerecho, 0, idParametro, nuevos, leidos, UnaClave()), ErrorVardelia);

    con().Modificar("UPDATE Parametros SET NumReciboInq = 42 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    EXPECT_THROW(GrabarNumerosDeRecibos(con(), Contexto(idEmpresa), 0, idParametro, nuevos, leidos, UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(numero(), 42);

    GrabarNumerosDeRecibos(con(), Contexto(idEmpresa), 0, idParametro, nuevos, {3, 42, QVariant(), QVariant()}, UnaClave());
    EXPECT_EQ(numero(), 50);
    EXPECT_EQ(Contar("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}), 7);
}
