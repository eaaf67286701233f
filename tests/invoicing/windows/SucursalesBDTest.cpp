/*
 * Drives the point-of-sale editor and list through their widgets and actions, then checks the
 * result of the dialog, the messages shown and the rows left in Sucursales. File dialogs are
 * answered from a queue: a test adds paths to elegidos, and each action that chooses a file takes
 * the one at the front. Editor opens a dialog on the test connection, Completar fills in a valid
 * point of sale, and AAceptarExecute validates and stores. Paths must therefore be queued in the
 * order in which the actions will ask for them.
 */
#include "invoicing/ApoyoCertificados.h"
#include "invoicing/ApoyoFacturacion.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "invoicing/engine/CertificadosAFIP.h"
#include "invoicing/windows/SucursalABM.h"
#include "invoicing/windows/SucursalesABM.h"
#include "invoicing/interface/RegistroFacturacion.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTemporaryDir>

namespace {

// Answers the file dialogs with the files the test put there.
class ArchivosElegidos : public ServicioArchivos
{
public:
    // Keeps a pointer and not a copy, so paths queued after the service is installed are still
    // found. The list belongs to the caller and must outlive the calls made here.
    explicit ArchivosElegidos(QStringList *cola) : m_cola(cola) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        // takeFirst needs a non-empty list, hence the check. With nothing queued the answer is a
        // null string, which is also what QFileDialog returns when the user cancels.
        return m_cola->isEmpty() ? QString() : m_cola->takeFirst();
    }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        // Choosing several files, a save name or a folder gives an empty answer and leaves the
        // queue untouched.
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QStringList *m_cola;
};

class SucursalesBD : public BaseFacturacion
{
protected:
    void SetUp() override
    {
        BaseFacturacion::SetUp();
        // Installed after the base set-up, so this service is the one in place when the test body
        // starts.
        ServicioArchivos::Reemplazar(std::make_unique<ArchivosElegidos>(&elegidos));
    }

    // The connection is set before Inicializar, which receives the mode and the id. Mode "A" is
    // used without an id, leaving it at -1; mode "M" needs the id of the row to modify.
    std::unique_ptr<TFSucursalABM> Editor(const QString &modo, int id = -1)
    {
        auto e = std::make_unique<TFSucursalABM>();
        e->SetConexion(&con());
        e->Inicializar(modo, id);
        return e;
    }

    void Completar(TFSucursalABM &e)
    {
        e.DBENroPuntoVenta->setText("3");
        e.DBEDescripcion->setText("Casa central");
        e.DBECuit->setText("30-71234567-1");
        // Certificate first, key second: the two actions below take from the front in that order,
        // and swapping either pair would hand the key to the certificate field.
        elegidos << ApoyoCertificados::Escribir(origen.filePath("agencia.crt"), par.certificado)
                 << ApoyoCertificados::Escribir(origen.filePath("agencia.key"), par.clave);
        e.ACertificadoExecute();
        e.AClavePrivExecute();
    }

    QStringList elegidos;
    QTemporaryDir origen;
    // GoogleTest builds a new fixture for each test, so the keys, the folder and the empty queue
    // are never shared between tests.
    ApoyoCertificados::Par par = ApoyoCertificados::Crear();
};

// A new point of sale starts with every counter at 1, electronic, in testing
// mode, showing its logo; choosing its files copies them and stores their
// names only.
TEST_F(SucursalesBD, AltaDePuntoDeVenta)
{
    auto e = Editor("A");
    EXPECT_TRUE(e->CBFacturaE->isChecked());
    EXPECT_TRUE(e->CBMostrarLogo->isChecked());
    EXPECT_FALSE(e->CBProduccion->isChecked());
    EXPECT_EQ(e->DTPVtoCert->date(), QDate(2024, 6, 5));
    for (TDBTarvoEdit *c : e->DBEContadores)
        EXPECT_EQ(c->text(), "1");
    Completar(*e);
    // Differs from the initial date checked above, so the stored value can only come from this
    // edit.
    e->DTPVtoCert->setDate(QDate(2026, 3, 1));
    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted) << Textos().join("|").toStdString();
    const int id = e->GetIdSucursal();
    // The query and the numbering check below depend on this id, so the test stops here without a
    // valid one.
    ASSERT_GT(id, 0);
    QSqlQuery q = con().Ejecutar("SELECT NroPuntoVenta, Descripcion, Certificado, clavePriv, CUITSuc, fechaVtoCert,"
                                 " FacturaE, EnProduccion, ProxNroRecC, ProxNroPresup, idEmpresa, estado"
                                 " FROM Sucursales WHERE idSucursal = :s",
                                 {{"s", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toString(), "Casa central");
    EXPECT_EQ(q.value(2).toString(), "agencia.crt");
    EXPECT_EQ(q.value(3).toString(), "agencia.key");
    EXPECT_EQ(q.value(4).toString(), "30-71234567-1");
    EXPECT_EQ(q.value(5).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toInt(), 0);
    EXPECT_EQ(q.value(8).toInt(), 1);
    EXPECT_EQ(q.value(9).toInt(), 1);
    EXPECT_EQ(q.value(10).toInt(), idEmpresa);
    EXPECT_EQ(q.value(11).toString(), "A");
    // Ruta gives the full path for a stored name; the file chosen was in origen, so finding it
    // here proves the copy.
    EXPECT_TRUE(QFileInfo::exists(CertificadosAFIP::Ruta("agencia.key")));
    // Its first A invoice is numbered under its own point-of-sale number.
    EXPECT_EQ(Facturacion::CargarProximoNumero(con(), id, "FA", "A"), "0003-00000001");
}

// Every missing value is listed at once; a CUIT without dashes is refused.
TEST_F(SucursalesBD, Validacion)
{
    auto e = Editor("A");
    // The counters start at 1 and would pass validation if they were not cleared.
    for (TDBTarvoEdit *c : e->DBEContadores)
        c->clear();
    // The same digits as the valid 30-71234567-1, so only the missing dashes can cause the
    // refusal.
    e->DBECuit->setText("30712345671");
    e->AAceptarExecute();
    EXPECT_NE(e->result(), QDialog::Accepted);
    const QStringList esperado = {
        "- Debe ingresar el Nro. de Punto de Venta.",
        "- Ingrese la descripción.",
        "- Falta ingresar el próximo Nro. de Factura A",
        "- Falta ingresar el próximo Nro. de Factura B",
        "- Falta ingresar el próximo Nro. de Factura C",
        "- Falta ingresar el próximo Nro. de Nota de Crédito A",
        "- Falta ingresar el próximo Nro. de Nota de Crédito B",
        "- Falta ingresar el próximo Nro. de Nota de Crédito C",
        "- Falta ingresar el próximo Nro. de Nota de Débito A",
        "- Falta ingresar el próximo Nro. de Nota de Débito B",
        "- Falta ingresar el próximo Nro. de Nota de Débito C",
        "- Falta indicar el Certificado Digital",
        "- Falta indicar la Clave Privada",
        "- Error en el CUIT del Punto de Venta. El Formato debe ser XX-XXXXXXXX-X ( con guiones ).",
    };
    // The whole list is compared, so an extra, missing or reordered message fails. The counters
    // give nine lines: three kinds of voucher by three letters.
    EXPECT_EQ(LineasReportes(), esperado);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Sucursales").toInt(), 0);

    // A point of sale that does not authorise electronically needs no files.
    auto manual = Editor("A");
    manual->DBENroPuntoVenta->setText("5");
    manual->DBEDescripcion->setText("Mostrador");
    manual->DBECuit->setText("30-71234567-1");
    // The certificate and key stay empty; unticking this is what lets the dialog accept without
    // them.
    manual->CBFacturaE->setChecked(false);
    manual->AAceptarExecute();
    EXPECT_EQ(manual->result(), QDialog::Accepted);
}

// An encrypted key is refused when chosen and nothing is stored.
TEST_F(SucursalesBD, ClaveCifradaRechazada)
{
    auto e = Editor("A");
    elegidos << ApoyoCertificados::Escribir(origen.filePath("cifrada.key"), par.claveCifrada);
    e->AClavePrivExecute();
    EXPECT_TRUE(e->DBEClavePriv->text().isEmpty());
    // last() must not be called on an empty list, so the test stops here if no message was shown.
    ASSERT_FALSE(Textos().isEmpty());
    EXPECT_TRUE(Textos().last().contains("protegida con contraseña"));
}

// Modify keeps what was not changed; the list refuses to delete a point of
// sale with vouchers and deletes one without them.
TEST_F(SucursalesBD, ModificarYEliminar)
{
    const int conFacturas = Sucursal(1, false, false, 1, "Con facturas");
    const int sinFacturas = Sucursal(2, false, false, 1, "Sin facturas");
    Grabar(Encabezado(conFacturas), Lineas());

    auto m = Editor("M", sinFacturas);
    // Index 1 is the counter of invoice B; the checks below also confirm that its neighbour,
    // invoice A, stays at 1.
    m->DBEContadores[1]->setText("77");
    m->CBFacturaE->setChecked(false);
    m->AAceptarExecute();
    ASSERT_EQ(m->result(), QDialog::Accepted) << LineasReportes().join("|").toStdString();
    EXPECT_EQ(Contador(sinFacturas, "ProxNroFacB"), 77);
    EXPECT_EQ(Contador(sinFacturas, "ProxNroFacA"), 1);

    TFSucursalesABM lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 2);
    EXPECT_EQ(lista.QTabla->Valor(0, "NroPuntoVenta").toInt(), 1);
    // Answers the confirmation question, and stays in force for both deletions.
    respuesta = ServicioMensajes::Si;
    // Deleting acts on the current row, so the list must be positioned first.
    lista.QTabla->Localizar("idSucursal", conFacturas);
    lista.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("No se puede eliminar el punto de venta ya que tiene facturas relacionadas."));
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 2);
    lista.QTabla->Localizar("idSucursal", sinFacturas);
    lista.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("¿ Realmente desea ELIMINAR el punto de venta ?"));
    EXPECT_TRUE(Textos().contains("Se eliminó correctamente el punto de venta."));
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);

    // Only group 1 deletes.
    UsuarioActual.idGrupo = 8;
    mensajes.clear();
    lista.AEliminarExecute();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Sucursales").toInt(), 1);
}

// Moving a point of sale with a voucher pending authorisation to production
// is refused, naming the voucher; nothing is stored.
TEST_F(SucursalesBD, PaseAProduccionConPendientes)
{
    const int id = Sucursal(4, true);
    // With both names in the row, missing files cannot be the reason for the refusal, which leaves
    // the pending voucher.
    con().Modificar("UPDATE Sucursales SET Certificado = 'agencia.crt', clavePriv = 'agencia.key'"
                    " WHERE idSucursal = :s",
                    {{"s", id}});
    const TDatosEncFac pendiente = Grabar(Encabezado(id), Lineas());
    auto m = Editor("M", id);
    m->CBProduccion->setChecked(true);
    m->AAceptarExecute();
    EXPECT_NE(m->result(), QDialog::Accepted);
    EXPECT_EQ(Contador(id, "EnProduccion"), 0);
    const QString todo = Textos().join("|");
    EXPECT_TRUE(todo.contains("pendientes de autorización en AFIP: " + pendiente.nro)) << todo.toStdString();

    con().Modificar("UPDATE FacturasEnc SET estadoAFIP = 'R' WHERE idFactura = :f", {{"f", pendiente.idFactura}});
    // The same dialog accepts once the voucher's state has changed, so pending vouchers are looked
    // up at each attempt and not just on opening.
    m->AAceptarExecute();
    EXPECT_EQ(m->result(), QDialog::Accepted) << Textos().join("|").toStdString();
    EXPECT_EQ(Contador(id, "EnProduccion"), 1);
}
}
