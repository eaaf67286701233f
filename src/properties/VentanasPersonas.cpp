/*
 * Enters the person-related windows, with the mail and WhatsApp ones, in the window registry under
 * their class names, and gives memo fields a length limit. The two functions are independent of
 * each other.
 */
#include "properties/VentanasPersonas.h"

#include "plataforma/ServiciosUI.h"
#include "properties/BuscarPersona.h"
#include "properties/ListadoPersonasABM.h"
#include "properties/NuevaLocalidad.h"
#include "properties/NuevaProvincia.h"
#include "properties/PersonaABM.h"
#include "properties/ProfesionesABM.h"
#include "properties/SeguimientoABM.h"
#include "properties/SeguimientosDeInmueble.h"
#include "shell/SendMail.h"
#include "shell/SendWhatsApp.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void RegistrarVentanasPersonas()
{
    RegistroVentanas::RegistrarClase<TFPersonaABM>("TFPersonaABM");
    RegistroVentanas::RegistrarClase<TFBuscarPersona>("TFBuscarPersona");
    RegistroVentanas::RegistrarClase<TFListadoPersonasABM>("TFListadoPersonasABM");
    RegistroVentanas::RegistrarClase<TFProfesionesABM>("TFProfesionesABM");
    RegistroVentanas::RegistrarClase<TFSeguimientoABM>("TFSeguimientoABM");
    RegistroVentanas::RegistrarClase<TFSeguimientosDeInmueble>("TFSeguimientosDeInmueble");
    RegistroVentanas::RegistrarClase<TFNuevaProvincia>("TFNuevaProvincia");
    RegistroVentanas::RegistrarClase<TFNuevaLocalidad>("TFNuevaLocalidad");
    RegistroVentanas::RegistrarClase<TFSendMail>("TFSendMail");
    RegistroVentanas::RegistrarClase<TFSendWhatsApp>("TFSendWhatsApp");
}

// Cuts the memo to its first largo characters. A null memo or a text within the limit returns at
// once, leaving text, cursor and undo history alone. That return also ends the recursion if this
// runs from textChanged: the signal sent by setPlainText finds the size equal to largo.
void LimitarTexto(QPlainTextEdit *memo, int largo)
{
    if (!memo || memo->toPlainText().size() <= largo)
        return;
    memo->setPlainText(memo->toPlainText().left(largo));
    // setPlainText leaves the cursor at the start, so without this the next typed character would
    // go in before the text.
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
}
