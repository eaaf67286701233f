#pragma once
// The fixture of the property engine tests: a fresh database with the
// template agency as the current one, a user with every right and today
// fixed. The window tests add the main data module and the recorded messages
// (ApoyoInmuebles.h).
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <memory>

class BaseInmueblesMotorBD : public BaseProyectoBD
{
protected:
    void SetUp() override
    {
        BaseProyectoBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        Derechos(true, true, true);
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
    }

    // The session's work context as the fixture left it (rights included).
    static ContextoDeTrabajo Ctx() { return ContextoDeTrabajo::Actual(); }

    void Derechos(bool alta, bool modificacion, bool baja)
    {
        UsuarioActual.permiteAlta = alta;
        UsuarioActual.permiteModificacion = modificacion;
        UsuarioActual.permiteBaja = baja;
    }

    // Sets a type's running index (Null when `indice` is invalid).
    void IndiceTipo(const char *sigla, const QVariant &indice)
    {
        con().Modificar("UPDATE TiposDeInmuebles SET indice = :i WHERE Sigla = :s AND idEmpresa = :e",
                        {{"i", indice}, {"s", QString::fromLatin1(sigla)}, {"e", idEmpresa}});
    }
    QVariant IndiceDe(const char *sigla)
    {
        return con().Escalar("SELECT indice FROM TiposDeInmuebles WHERE Sigla = :s AND idEmpresa = :e",
                             {{"s", QString::fromLatin1(sigla)}, {"e", idEmpresa}});
    }
    int Contar(const QString &tabla)
    {
        return con().Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
    // A dynamic-attribute definition of a kind.
    int Atributo(int id, const QString &descripcion, int tipo)
    {
        con().Modificar("INSERT INTO AtributosDinamicos (idAtributoDinamico, descAtributo, idTipoAtributo, idEmpresa,"
                        " estado) VALUES (:i, :d, :t, :e, 'A')",
                        {{"i", id}, {"d", descripcion}, {"t", tipo}, {"e", idEmpresa}});
        return id;
    }
    // A house of another agency (with its type and owner), addressed `direccion`.
    int InmuebleDeOtraEmpresa(const QString &direccion = QStringLiteral("Ajena"))
    {
        const int otra = OtraEmpresa();
        const int tipo = con().Escalar("INSERT INTO TiposDeInmuebles (Nombre, Sigla, idEmpresa) VALUES ('Casa', 'CA',"
                                       " :e) RETURNING idTipo",
                                       {{"e", otra}})
                             .toInt();
        return con()
            .Escalar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, idLocalidad,"
                     " direccion, idPropietario, idEmpresa) VALUES (:f, 'CA43', :t, 1, 1, 73, :d, :p, :e)"
                     " RETURNING idInmueble",
                     {{"f", QDate(2024, 1, 1)},
                      {"t", tipo},
                      {"d", direccion},
                      {"p", Persona("Ajeno", 1, 73, otra)},
                      {"e", otra}})
            .toInt();
    }
};

// The re-entry tests' fixture on the engine's or the window's base: an
// archived rented house "DE7" with a rent operation.
template <class Base>
class BaseReIngresoInmuebleBD : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        dueno = this->Persona(QStringLiteral("Dueño"));
        DatosInmueble d;
        d.codigo = "DE7";
        d.idEstado = 3;
        d.archivado = 1;
        inmueble = this->Inmueble(dueno, d);
        this->OperacionAlquiler(inmueble, "1000");
    }
    QVariant Columna(const char *columna)
    {
        return this->con().Escalar(
            QStringLiteral("SELECT %1 FROM Inmuebles WHERE idInmueble = :i").arg(QLatin1String(columna)),
            {{"i", inmueble}});
    }
    int Operaciones() { return this->con().Escalar("SELECT COUNT(*) FROM OperacionesDeInmueble").toInt(); }

    int dueno = 0;
    int inmueble = 0;
};
