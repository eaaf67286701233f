#include "properties/VentanasPersonas.h"

#include "plataforma/ServiciosUI.h"
#include "properties/BuscarPersona.h"
#include "properties/NuevaLocalidad.h"
#include "properties/NuevaProvincia.h"
#include "properties/PersonaABM.h"
#include "properties/SeguimientoABM.h"
#include "properties/SeguimientosDeInmueble.h"
#include "shell/SendMail.h"
#include "shell/SendWhatsApp.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {
template <class Ventana>
void registrar(const char *clase)
{
    RegistroVentanas::Registrar(QString::fromLatin1(clase), [](QWidget *padre) -> QWidget * { return new Ventana(padre); });
}
}

void RegistrarVentanasPersonas()
{
    registrar<TFPersonaABM>("TFPersonaABM");
    registrar<TFBuscarPersona>("TFBuscarPersona");
    registrar<TFSeguimientoABM>("TFSeguimientoABM");
    registrar<TFSeguimientosDeInmueble>("TFSeguimientosDeInmueble");
    registrar<TFNuevaProvincia>("TFNuevaProvincia");
    registrar<TFNuevaLocalidad>("TFNuevaLocalidad");
    registrar<TFSendMail>("TFSendMail");
    registrar<TFSendWhatsApp>("TFSendWhatsApp");
}

void LimitarTexto(QPlainTextEdit *memo, int largo)
{
    if (!memo || memo->toPlainText().size() <= largo)
        return;
    memo->setPlainText(memo->toPlainText().left(largo));
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
}
