// The domain objects loaded from the database: person, property, contract and
// dynamic attribute values.
#include "shell/DatosDePruebaProyecto.h"

#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ClassPersona.h"

// ------------------------------------------------------------------ persons

class PersonaBD : public BaseProyectoBD
{
protected:
    // monto is stored without a sign; tipo decides whether the balance adds or subtracts it. A
    // movement of a functional unit carries -1 as its contract, and one of a contract leaves the
    // unit Null.
    void Movimiento(int idPersona, const char *tipo, const char *monto, QVariant idAlquiler,
                    QVariant idUnidad = QVariant())
    {
        con().Modificar("INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, idUnidadFuncional, concepto, "
                        "monto, fecha, idEmpresa) VALUES (:t, :p, :a, :u, 'mov', :m, :f, :e)",
                        {{"t", QString::fromLatin1(tipo)},
                         {"p", idPersona},
                         {"a", idAlquiler},
                         {"u", idUnidad},
                         {"m", Dinero(monto)},
                         {"f", QDate(2024, 1, 1)},
                         {"e", idEmpresa}});
    }
};

// Null ids come back as -1 and a Null enteFiscal as false. Direccion is not in the helper's
// INSERT, so the object shows an empty text for it.
TEST_F(PersonaBD, CargaConLosValoresPorDefectoDeLaTabla)
{
    const int id = Persona("Ana Gómez", QVariant(), QVariant());
    TPersona p(&con(), idEmpresa);
    p.Cargar(id);
    EXPECT_EQ(p.idPersona, id);
    EXPECT_EQ(p.idPais, 1);
    EXPECT_EQ(p.idProvincia, -1);
    EXPECT_EQ(p.idLocalidad, -1);
    EXPECT_EQ(p.Nombre, "Ana Gómez");
    EXPECT_EQ(p.idCondIVA, "RI");
    EXPECT_EQ(p.CUIT, "20-12345678-6");
    EXPECT_TRUE(p.Direccion.isEmpty());
    EXPECT_FALSE(p.enteFiscal);
}

TEST_F(PersonaBD, UnaPersonaInexistenteODeOtraEmpresaNoSeCarga)
{
    // The row does exist, so it is the agency filter that hides it, and the message reports the id
    // as not found.
    const int ajena = Persona("Ajena", 1, 73, OtraEmpresa());
    TPersona p(&con(), idEmpresa);
    try {
        p.Cargar(ajena);
        FAIL() << "se cargó una persona de otra empresa";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), QString("No se encontró la persona %1.").arg(ajena));
    }
    EXPECT_THROW(p.Cargar(99999), ErrorVardelia);
}

// A person, property or contract reads the rows of the agency it was built
// with, whatever agency the session is on; built without one it reads
// nothing.
TEST_F(PersonaBD, ElObjetoLeeLaEmpresaConLaQueSeConstruyo)
{
    const int otra = OtraEmpresa();
    const int ajena = Persona("Ajena", 1, 73, otra);
    TPersona p(&con(), otra);
    p.Cargar(ajena);
    EXPECT_EQ(p.Nombre, "Ajena");
    EXPECT_EQ(p.GetEmpresa(), otra);

    // The id is a real one and the connection is set, so the missing agency is the one thing left
    // to stop the load.
    TPersona sinEmpresa;
    sinEmpresa.SetConexion(&con());
    EXPECT_THROW(sinEmpresa.Cargar(ajena), ErrorVardelia);
    TInmueble inmuebleSinEmpresa;
    inmuebleSinEmpresa.SetConexion(&con());
    EXPECT_THROW(inmuebleSinEmpresa.Cargar(1), ErrorVardelia);
    TAlquiler alquilerSinEmpresa;
    alquilerSinEmpresa.SetConexion(&con());
    EXPECT_THROW(alquilerSinEmpresa.Cargar(1), ErrorVardelia);
}

TEST_F(PersonaBD, CopiarDeNoComparteLosDatos)
{
    TPersona origen(&con(), idEmpresa);
    origen.Cargar(Persona("Origen"));
    TPersona copia;
    copia.CopiarDe(origen);
    EXPECT_EQ(copia.Nombre, "Origen");
    copia.Nombre = "Cambiado";
    EXPECT_EQ(origen.Nombre, "Origen");
}

TEST_F(PersonaBD, SaldoDeCuentaCorrientePorContratoYPorUnidad)
{
    const int id = Persona("Inquilino");
    const int otra = Persona("Otro");
    TPersona p(&con(), idEmpresa);
    p.Cargar(id);
    EXPECT_EQ(p.SaldoCtaCteAlquiler(5), I("0")); // no movement
    Movimiento(id, "E", "1000", 5);
    Movimiento(id, "S", "300", 5);
    Movimiento(id, "E", "400", 6);     // another contract
    Movimiento(otra, "E", "800", 5);   // another person
    // The movements are summed at the time of the call, so p needs no reload after the inserts:
    // 1000 - 300 = 700 for contract 5. The 400 belongs to contract 6 and the 800 to another
    // person.
    EXPECT_EQ(p.SaldoCtaCteAlquiler(5), I("700"));
    EXPECT_EQ(p.SaldoCtaCteAlquiler(6), I("400"));

    Movimiento(id, "E", "1000", -1, 12);
    Movimiento(otra, "X", "250.5", -1, 12); // any tipo but "E" subtracts
    Movimiento(otra, "E", "90", -1, 13);
    // The unit's balance takes in the movements of other persons too: 1000 of this one less 250.5
    // of the other gives 749.5, although p holds only the first. The 90 is on unit 13 and stays
    // out.
    EXPECT_EQ(p.SaldoCtaCteUnidadFuncional(12), I("749.5"));
    EXPECT_EQ(p.SaldoCtaCteUnidadFuncional(14), I("0"));
}

// --------------------------------------------------------------- properties

class InmuebleBD : public BaseProyectoBD
{
};

TEST_F(InmuebleBD, CargaTipoDuenioEstadoYGastos)
{
    const int prop = Persona("Dueño");
    const int inm = Inmueble(prop);
    con().Modificar("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, monto, entregaPagoAlProp, "
                    "trasladaMontoAFactura, idGastoFijoGenerico, aplicaMarzo, solicitarComprobante) "
                    "VALUES (:i, 'Tasa', :m, 1, 0, NULL, 1, NULL)",
                    {{"i", inm}, {"m", Dinero("1200")}});
    con().Modificar("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, monto, entregaPagoAlProp, "
                    "trasladaMontoAFactura, idGastoFijoGenerico, aplicaMarzo, porcentaje, calculaPorcentaje) "
                    "VALUES (:i, 'Expensas', :m, 0, 1, 1, 1, :p, 1)",
                    {{"i", inm}, {"m", Dinero("800")}, {"p", Dinero("2.5")}});

    TInmueble i(&con(), idEmpresa);
    i.Cargar(inm);
    EXPECT_EQ(i.GetIdInmueble(), inm);
    EXPECT_EQ(i.TipoInmueble, "Departamento");
    // The helper's INSERT leaves out this day and the bathrooms, so 1 and 0 are the values a
    // property gets when nobody sets them.
    EXPECT_EQ(i.diaInicialCalculoMora, 1);
    EXPECT_EQ(i.cantDormitorios, 2);
    EXPECT_EQ(i.cantBanios, 0);
    EXPECT_EQ(i.fechaIngreso, QDate(2020, 1, 10));
    EXPECT_EQ(i.GetPropietario().Nombre, "Dueño");
    EXPECT_EQ(i.GetEstado().GetIdEstado(), 1);
    EXPECT_EQ(i.GetEstado().GetDescripcion(), "Disponible");
    EXPECT_TRUE(i.EstaDisponible());
    EXPECT_EQ(i.GetNombreTipo(), "Departamento");
    // The number shows twice because direccion already ends in 1234 and numero is appended after
    // it.
    EXPECT_EQ(i.GetDireccionCompleta(), "(DE12) Departamento En Calle 7 1234 - Nro:1234 Piso:3 Dto:B");
    // Without referrer.
    EXPECT_EQ(i.idDerivador, -1);
    EXPECT_FALSE(i.TieneDerivador());
    // Without a referrer GetDerivador still gives an object. Its idPersona is 0 while idDerivador
    // holds -1, so TieneDerivador is the simpler thing to ask.
    EXPECT_EQ(i.GetDerivador().idPersona, 0);
    // Expenses in the order they were stored, with their defaults.
    ASSERT_EQ(i.GastosFijos.size(), 2);
    const TGastoFijo &tasa = i.GastosFijos[0];
    EXPECT_EQ(tasa.descripcion, "Tasa");
    EXPECT_EQ(tasa.idGastoFijoGenerico, -1);
    EXPECT_TRUE(tasa.entregaPagoAlProp);
    EXPECT_FALSE(tasa.solicitarComprobante);
    EXPECT_TRUE(tasa.porcentaje.EsCero());
    EXPECT_TRUE(tasa.aplicaMarzo);
    EXPECT_FALSE(tasa.aplicaAbril);
    EXPECT_EQ(i.GastosFijos[1].idGastoFijoGenerico, 1);
    EXPECT_EQ(i.GastosFijos[1].porcentaje, I("2.5"));
    // Both expenses apply in March: 1200 + 800 = 2000. The 2.5 percent of the second does not
    // change the sum.
    EXPECT_EQ(i.TotalGastosFijosDelMes(3), I("2000"));

    // Only the stored expenses of the named month, their month flags left off.
    const TGastosFijos marzo = i.GetGastosFijosDelMes("Marzo");
    ASSERT_EQ(marzo.size(), 2);
    EXPECT_FALSE(marzo[0].aplicaMarzo);
    EXPECT_TRUE(i.GetGastosFijosDelMes("Abril").isEmpty());
    // A text that only starts with a month's name is refused with an exception, not answered with
    // an empty list.
    EXPECT_THROW(i.GetGastosFijosDelMes("Marzo = 1 or 1"), ErrorVardelia);
}

TEST_F(InmuebleBD, ReferenteYCopia)
{
    const int prop = Persona("Dueño");
    const int ref = Persona("Referente");
    DatosInmueble d;
    d.idDerivador = ref;
    d.idEstado = 3;
    const int inm = Inmueble(prop, d);
    TInmueble i(&con(), idEmpresa);
    i.Cargar(inm);
    EXPECT_TRUE(i.TieneDerivador());
    EXPECT_EQ(i.GetDerivador().Nombre, "Referente");
    EXPECT_FALSE(i.EstaDisponible());

    TInmueble copia(&con(), idEmpresa);
    copia.CopiarDe(i);
    EXPECT_EQ(copia.GetEstado().GetDescripcion(), "Alquilado");
    EXPECT_EQ(copia.GetDerivador().Nombre, "Referente");
    // The copy's nested persons are its own: renaming its owner must leave the original alone,
    // which shared data would break.
    copia.Propietario.Nombre = "Otro";
    EXPECT_EQ(i.Propietario.Nombre, "Dueño");
}

TEST_F(InmuebleBD, OperacionesDelInmueble)
{
    const int inm = Inmueble(Persona("Dueño"));
    OperacionAlquiler(inm, "150000", "120000");
    TInmueble i(&con(), idEmpresa);
    i.Cargar(inm);
    EXPECT_TRUE(i.TieneOperacion(1));
    EXPECT_FALSE(i.TieneOperacion(2));
    TOperacion op;
    i.GetOperacionAlquiler(op);
    EXPECT_EQ(op.idInmueble, inm);
    EXPECT_EQ(op.idOperacion, 1);
    EXPECT_EQ(op.idMoneda, 1);
    EXPECT_EQ(op.precio, I("150000"));
    EXPECT_EQ(op.topeFacturable, I("120000"));
    EXPECT_EQ(op.porcComisionInmo, I("5"));
    EXPECT_TRUE(op.porcComComprador.EsCero());
    EXPECT_EQ(op.Obs, "obs");
    TOperacion temporal;
    EXPECT_THROW(i.GetOperacionAlquilerTemporal(temporal), ErrorVardelia);
    // The operation's number is written to the caller's object before the lookup fails, so
    // temporal is already changed when the exception arrives.
    EXPECT_EQ(temporal.idOperacion, 8);
}

TEST_F(InmuebleBD, UnInmuebleDeOtraEmpresaNoSeCarga)
{
    TInmueble i(&con(), idEmpresa);
    EXPECT_THROW(i.Cargar(12345), ErrorVardelia);
    const int inm = Inmueble(Persona("Dueño"));
    i.SetEmpresa(OtraEmpresa());
    EXPECT_THROW(i.Cargar(inm), ErrorVardelia);
}

// ---------------------------------------------------------------- contracts

class AlquilerBD : public BaseProyectoBD
{
};

TEST_F(AlquilerBD, CargaElContratoConSusRelaciones)
{
    DatosContrato d;
    d.diaInicialCalculoMora = 11;
    const int id = ContratoCompleto(d);
    // The later step is stored first, so the checks on Ajustes can tell storage order from month
    // order.
    Ajuste(id, 13, 24, "1500", "95000");
    Ajuste(id, 1, 12, "0", "0");

    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);
    EXPECT_EQ(a.idAlquiler, id);
    EXPECT_EQ(a.duracionContrato, 24);
    // This id, the rescission and the cancellation date are not written by the helper; missing ids
    // load as -1 and the missing date as an invalid QDate.
    EXPECT_EQ(a.idRecaudadora, -1);
    EXPECT_EQ(a.diaVto, 10);
    EXPECT_EQ(a.diaVtoPropietario, 10); // Null: the tenant's due day
    EXPECT_EQ(a.diaInicialCalculoMora, 11);
    EXPECT_EQ(a.numCarpeta, 77);
    EXPECT_EQ(a.idRescision, -1);
    EXPECT_FALSE(a.TieneRescision());
    EXPECT_EQ(a.GetFecha(), QDate(2024, 1, 31));
    EXPECT_FALSE(a.fechaCancelacion.isValid());
    EXPECT_EQ(a.porcMoraDiario, I("0.2"));
    EXPECT_EQ(a.importeMoraDiario, I("150"));
    EXPECT_TRUE(a.activo);
    EXPECT_FALSE(a.GetCancelado());
    EXPECT_EQ(a.Operacion.precio, I("100000"));
    EXPECT_EQ(a.GetMoneda(), "Pesos");
    EXPECT_EQ(a.GetIdMoneda(), 1);
    EXPECT_EQ(a.GetPorcComisionInmo(), I("5"));
    EXPECT_EQ(a.GetPorcComisionFacturable(), I("2.5"));
    EXPECT_EQ(a.GetAjusteComision(), I("100"));
    EXPECT_EQ(a.Inquilino.Nombre, "Inquilino");
    // The owner comes from the property's live row; the contract's frozen NombrePropietario,
    // 'Dueño anterior', would give another name.
    EXPECT_EQ(a.Inmueble.Propietario.Nombre, "Dueño");
    EXPECT_EQ(a.GetTitulo(), "Alquiler ( DE12 - 77 ) ");
    // Steps in the order they were stored.
    ASSERT_EQ(a.Ajustes.size(), 2);
    EXPECT_EQ(a.Ajustes[0].NroMesDesde, 13);
    // Month 13 opens the step of 1500, so the rent is 100000 + 1500. Month 25 lies beyond both
    // steps and falls back to the base rent.
    EXPECT_EQ(a.MontoAlquilerDelMes(13), I("101500"));
    EXPECT_EQ(a.MontoAlquilerDelMes(25), I("100000"));
    // No paid payment yet.
    EXPECT_EQ(a.GetFechaProxVto(), QDate(2024, 2, 10));
    EXPECT_EQ(a.ProximoNroPago(true), 1);
    EXPECT_EQ(a.UltimoNroPago(true), 0);
    EXPECT_EQ(a.UltimoNroPago(false), 0);
    EXPECT_FALSE(a.TienePagosRegistrados());
}

TEST_F(AlquilerBD, ContratoInexistenteODatosObligatoriosFaltantes)
{
    TAlquiler a(&con(), idEmpresa);
    EXPECT_THROW(a.Cargar(4242), ErrorVardelia);
    DatosContrato d;
    // The table accepts a Null duration; the check is made on load, and the error names the
    // column.
    d.duracion = QVariant();
    const int id = ContratoCompleto(d);
    try {
        a.Cargar(id);
        FAIL() << "se cargó un contrato sin duración";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), "Falta el dato obligatorio \"duracionContrato\".");
    }
}

TEST_F(AlquilerBD, PagosProximoVencimientoYAlquilerActual)
{
    const int id = ContratoCompleto();
    Ajuste(id, 13, 24, "1500");
    Pago(id, 1, 1, QDate(2024, 3, 10));
    Pago(id, 2, 1, QDate(2024, 4, 10));
    Pago(id, 3, 0, QDate(2024, 5, 10)); // guaranteed, not paid by the tenant
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);
    // Only paid payments move the due date: payment 2 sets 10 April, and the unpaid payment 3 does
    // not push it to 10 May.
    EXPECT_EQ(a.GetFechaProxVto(), QDate(2024, 4, 10));
    EXPECT_EQ(a.CalcularFechaProxVto(), QDate(2024, 4, 10));
    EXPECT_TRUE(a.TienePagosRegistrados());
    // The argument limits the count to paid payments: true sees 1 and 2 and gives 3 as the next,
    // false also sees 3 and gives 4.
    EXPECT_EQ(a.ProximoNroPago(true), 3);
    EXPECT_EQ(a.ProximoNroPago(false), 4);
    EXPECT_EQ(a.UltimoNroPago(true), 2);
    EXPECT_EQ(a.UltimoNroPago(false), 3);
    EXPECT_EQ(a.MontoAlquilerActual(), I("100000"));

    // 30 payments recorded on a 24-month contract: the rent of month 24.
    for (int n = 4; n <= 30; ++n)
        Pago(id, n, 1, QDate(2024, 3, 10).addMonths(n - 1));
    // The next month would be 31, which is cut to the contract's 24 and so falls in the step of
    // months 13 to 24: 100000 + 1500. The payments were added after Cargar, so they are read at
    // the time of the call.
    EXPECT_EQ(a.MontoAlquilerActual(), I("101500"));
    // With a length of 0 the cut does not apply; month 31 has no step, which leaves the base rent.
    a.duracionContrato = 0; // no fixed length: month 31
    EXPECT_EQ(a.MontoAlquilerActual(), I("100000"));
}

TEST_F(AlquilerBD, RescisionGastosYConceptosDelContrato)
{
    const int id = ContratoCompleto();
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);
    // Without a rescission the two questions differ: the date throws, while the payment number
    // answers 0. TieneRescision has to come before asking for the date.
    EXPECT_THROW(a.FechaRescision(), ErrorVardelia);
    EXPECT_EQ(a.NroPagoRescision(), 0);

    con().Modificar("INSERT INTO RescisionesAlquilerEnc (idAlquiler, fecha, motivo, nroPago) "
                    "VALUES (:a, :f, 'mudanza', 7)",
                    {{"a", id}, {"f", QDate(2024, 8, 20)}});
    const auto gasto = [&](int tipo, const char *monto, QVariant pagado, int nroPago) {
        con().Modificar("INSERT INTO GastosNuevoAlquiler (idAlquiler, idTipoGastoContrato, descripcion, monto, "
                        "montoPagado, cobrarEnNroPago, idEmpresa) VALUES (:a, :t, 'gasto', :m, :p, :n, :e)",
                        {{"a", id}, {"t", tipo}, {"m", Dinero(monto)}, {"p", pagado}, {"n", nroPago}, {"e", idEmpresa}});
    };
    gasto(1, "5000", QVariant(), 1);
    gasto(1, "2000", Dinero("500"), 1);
    gasto(7, "100000", QVariant(), 0); // the security deposit never counts in the balance
    gasto(2, "300", QVariant(), 2);
    const auto concepto = [&](const char *monto, int mes, int anio, QVariant aplicado) {
        con().Modificar("INSERT INTO ConceptosProgramadosInquilinos (idAlquiler, descripcion, monto, mes, anio, "
                        "idPagoAplicado) VALUES (:a, 'concepto', :m, :mes, :anio, :p)",
                        {{"a", id}, {"m", Dinero(monto)}, {"mes", mes}, {"anio", anio}, {"p", aplicado}});
    };
    concepto("150", 3, 2024, QVariant());
    concepto("50", 3, 2024, QVariant());
    // The concept points to a real payment through idPagoAplicado, which marks it as charged; the
    // 999 therefore stays out of the pending sum.
    concepto("999", 3, 2024, Pago(id, 1, 1, QDate(2024, 3, 10)));
    concepto("70", 4, 2024, QVariant());

    // The rows above were written after the first load, so the object is brought up to date before
    // it is asked about them.
    a.Recargar();
    EXPECT_TRUE(a.TieneRescision());
    EXPECT_EQ(a.NroPagoRescision(), 7);
    EXPECT_EQ(a.FechaRescision(), QDate(2024, 8, 20));
    // The charge of a payment is the full amount, 5000 + 2000, whatever has been paid of it.
    EXPECT_EQ(a.GastosDeContratoEnPago(1), I("7000"));
    EXPECT_EQ(a.GastosDeContratoEnPago(5), I("0"));
    // The balance does subtract what was paid: 5000 + (2000 - 500) + 300 = 6800.
    EXPECT_EQ(a.SaldoGastosDeContrato(), I("6800"));
    EXPECT_EQ(a.ConceptosProgramadosPendientes(3, 2024), I("200"));
    EXPECT_EQ(a.ConceptosProgramadosPendientes(5, 2024), I("0"));
}

TEST_F(AlquilerBD, CargarSinRelacionesNoLeeInmuebleNiInquilino)
{
    DatosContrato d;
    // Stored as 1 so that a loaded 0 proves the column was skipped; with the default 0 both cases
    // would look alike.
    d.tipoMora = 1;
    const int id = ContratoCompleto(d);
    Ajuste(id, 1, 6, "10");
    TAlquiler a(&con(), idEmpresa);
    a.CargarSinRelaciones(id);
    EXPECT_EQ(a.idAlquiler, id);
    EXPECT_EQ(a.tipoMora, 0);                  // not read
    EXPECT_TRUE(a.importeMoraDiario.EsCero()); // not read
    EXPECT_TRUE(a.GetMoneda().isEmpty());      // not read
    EXPECT_EQ(a.porcMoraDiario, I("0.2"));
    EXPECT_TRUE(a.Inquilino.Nombre.isEmpty());
    // The tenant's id comes from the contract's own row, so it is known even though the person is
    // not loaded.
    EXPECT_GT(a.Inquilino.idPersona, 0);
    EXPECT_TRUE(a.Inmueble.Codigo.isEmpty());
    EXPECT_EQ(a.Ajustes.size(), 1);
    EXPECT_EQ(a.GetFechaProxVto(), QDate(2024, 2, 10));

    con().Modificar("UPDATE Alquileres SET porcMoraDiario = NULL WHERE idAlquiler = :a", {{"a", id}});
    // The light load demands a percentage and throws on Null, so the two loads are not
    // interchangeable for such a contract.
    EXPECT_THROW(a.CargarSinRelaciones(id), ErrorVardelia);
    a.Cargar(id); // the full load takes a Null percentage as 0
    EXPECT_TRUE(a.porcMoraDiario.EsCero());
    EXPECT_EQ(a.importeMoraDiario, I("150"));
}

TEST_F(AlquilerBD, ElContratoDeOtraEmpresaNoSeCarga)
{
    const int id = ContratoCompleto();
    TAlquiler a(&con(), OtraEmpresa());
    EXPECT_THROW(a.Cargar(id), ErrorVardelia);
    // Cargar has thrown, so the id is set by hand to reach the payment queries, which must filter
    // by agency on their own. The payment is stored under the fixture's agency, so the next number
    // remains 1, not 2.
    a.idAlquiler = id; // its payments are not read either
    Pago(id, 1, 1, QDate(2024, 3, 10));
    EXPECT_FALSE(a.TienePagosRegistrados());
    EXPECT_EQ(a.ProximoNroPago(false), 1);
}

// ------------------------------------------------------- dynamic attributes

class AtributosDinamicosBD : public BaseProyectoBD
{
protected:
    // tipo selects the kind of value: 1 text, 2 number, 3 amount, 4 yes or no, 5 range of numbers,
    // 6 range of amounts. The name is read as UTF-8 because it may hold accents, as in "Metros de
    // jardín".
    void Atributo(int id, const char *nombre, int tipo)
    {
        con().Modificar("INSERT INTO AtributosDinamicos (idAtributoDinamico, descAtributo, idTipoAtributo) "
                        "VALUES (:i, :d, :t)",
                        {{"i", id}, {"d", QString::fromUtf8(nombre)}, {"t", tipo}});
    }
};

TEST_F(AtributosDinamicosBD, ValorDeInmuebleLeeSoloLasColumnasConDato)
{
    Atributo(1, "Metros de jardín", 5);
    Atributo(2, "Con vista", 4);
    Atributo(3, "Expensas", 6);
    const int inm = Inmueble(Persona("Dueño"));
    const auto valor = [&](int atributo, QVariant desde, QVariant hasta, QVariant boolean, QVariant impDesde,
                           QVariant impHasta) {
        con().Modificar("INSERT INTO AtributosDinamicosDeInmueble (idInmueble, idAtributoDinamico, descValor, "
                        "valorNumericoRangoDesde, valorNumericoRangoHasta, valorBoolean, valorImporteRangoDesde, "
                        "valorImporteRangoHasta) VALUES (:i, :a, NULL, :d, :h, :b, :id, :ih)",
                        {{"i", inm}, {"a", atributo}, {"d", desde}, {"h", hasta}, {"b", boolean}, {"id", impDesde},
                         {"ih", impHasta}});
    };
    valor(1, QVariant(), 40, QVariant(), QVariant(), QVariant());
    valor(2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
    valor(3, QVariant(), QVariant(), QVariant(), Dinero("100000"), Dinero("250000"));

    Dataset q;
    // The order by attribute fixes which row each Siguiente reaches: first the range, then the yes
    // or no, then the amounts.
    q.SetSQL("SELECT * FROM AtributosDinamicosDeInmueble WHERE idInmueble = :i ORDER BY idAtributoDinamico");
    q.SetParametro("i", inm);
    q.Abrir(con());
    ASSERT_EQ(q.CantidadFilas(), 3);

    TAtributoDinamicoDeInmueble rango;
    // The load does not reset the object first, so a value left from earlier use survives where
    // the columns are skipped. The 7 makes that visible.
    rango.SetValorNumericoRangoDesde(7);
    rango.CargarDesdeQuery(q, &con());
    EXPECT_EQ(rango.GetIdInmueble(), inm);
    EXPECT_EQ(rango.GetAtributoDinamico().GetDescAtributo(), "Metros de jardín");
    EXPECT_EQ(rango.GetAtributoDinamico().GetTipoDeAtributo().GetDescTipoAtributo(), "Rango de números");
    // The start is Null: neither end is read, so the value set before stays.
    EXPECT_EQ(rango.GetValorNumericoRangoDesde(), 7);
    // 0 although the row holds 40, because the Null start skips the end too.
    EXPECT_EQ(rango.GetValorNumericoRangoHasta(), 0);
    EXPECT_TRUE(rango.GetDescValor().isEmpty());

    q.Siguiente();
    TAtributoDinamicoDeInmueble siNo;
    siNo.CargarDesdeQuery(q, &con());
    // The row has no value at all; a yes-or-no attribute then reads as No, not as an empty text.
    EXPECT_EQ(siNo.GetValorComoTexto(), "No");

    q.Siguiente();
    TAtributoDinamicoDeInmueble importes;
    importes.CargarDesdeQuery(q, &con());
    EXPECT_EQ(importes.GetValorComoTexto(), "Desde 100.000,00 Hasta 250.000,00");
}

TEST_F(AtributosDinamicosBD, ValorDeSolicitudDesdeFilasEnMemoria)
{
    Atributo(4, "Ambientes", 2);
    // The value's row comes from a Dataset in memory, but the attribute's kind is still looked up
    // through the connection, so attribute 4 must exist in the table.
    Dataset filas;
    filas.DefinirCampos({"idDetalle", "idSolicitud", "idAtributoDinamico", "descValor", "valorTexto",
                         "valorNumerico", "valorImporte", "valorBoolean", "valorNumericoRangoDesde",
                         "valorNumericoRangoHasta", "valorImporteRangoDesde", "valorImporteRangoHasta"});
    // Values go by position in the order given to DefinirCampos. Attribute 4 is a number, so the
    // text comes from valorNumerico, 1234567, and not from descValor.
    filas.CargarFilas({{-1, 9, 4, "tres o más", QVariant(), 1234567, QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant(), QVariant()}});
    TAtributoDinamicoDeSolicitud s;
    s.CargarDesdeQuery(filas, &con());
    EXPECT_EQ(s.GetIdSolicitud(), 9);
    EXPECT_EQ(s.GetIdDetalle(), -1);
    EXPECT_EQ(s.GetDescValor(), "tres o más");
    EXPECT_EQ(s.GetValorComoTexto(), "1.234.567");

    filas.CargarFilas({{1, 9, 99, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant(), QVariant(), QVariant()}});
    EXPECT_THROW(s.CargarDesdeQuery(filas, &con()), ErrorVardelia); // no such attribute
}

TEST(ValorAtributoDinamico, TextoSegunElTipo)
{
    struct Caso { int tipo; const char *texto; };
    // Kinds 0 and 7 lie on either side of the range 1 to 6: outside it the text is empty and
    // nothing is thrown.
    const Caso casos[] = {
        {1, "Al frente"},
        {2, "12.345"},
        {3, "1.234,57"},
        {4, "Si"},
        {5, "Desde 1.000 Hasta 20.000"},
        {6, "Desde 0,50 Hasta 1.000.000,00"},
        {7, ""}, // not a kind
        {0, ""},
    };
    // Every value is filled in on each pass, so the kind alone decides which one becomes the text.
    for (const Caso &c : casos) {
        TAtributoDinamicoDeInmueble v;
        TTipoDeAtributo tipo;
        tipo.SetIdTipoAtributo(c.tipo);
        TAtributoDinamico atributo;
        atributo.SetTipoDeAtributo(tipo);
        v.SetAtributoDinamico(atributo);
        v.SetValorTexto("Al frente");
        v.SetValorNumerico(12345);
        // Amounts are shown with two decimals and a half is rounded up: 1234.565 gives 1.234,57,
        // where rounding to even would give 1.234,56.
        v.SetValorImporte(Importe::DesdeTexto("1234.565"));
        v.SetValorBoolean(true);
        v.SetValorNumericoRangoDesde(1000);
        v.SetValorNumericoRangoHasta(20000);
        v.SetValorImporteRangoDesde(Importe::DesdeTexto("0.5"));
        v.SetValorImporteRangoHasta(Importe::DesdeEntero(1000000));
        EXPECT_EQ(v.GetValorComoTexto(), QString::fromUtf8(c.texto)) << c.tipo;
    }
}

// The phones a window shows: the mobile alone when there is no other, both
// when there are.
TEST(TelefonosDePersona, ElCelularYLosOtrosQueHay)
{
    TPersona p;
    EXPECT_EQ(p.TodosLosTelefonos(), "");
    p.celular = "15-4455-6677";
    EXPECT_EQ(p.TodosLosTelefonos(), "15-4455-6677");
    p.Telefonos = "221 455-1234";
    EXPECT_EQ(p.TodosLosTelefonos(), "15-4455-6677 / 221 455-1234");
    // A mobile of blanks counts as none, so no stray separator is left in front.
    p.celular = " ";
    EXPECT_EQ(p.TodosLosTelefonos(), "221 455-1234");
}
