#pragma once
#include "FrameWork/Componentes/TarvoMemo.h" // LimitarTexto

// Registers, under their class names, the windows of persons and their
// follow-ups, the geography dialogs of the main data module and the mail and
// WhatsApp senders: TFPersonaABM, TFBuscarPersona, TFSeguimientoABM,
// TFSeguimientosDeInmueble, TFNuevaProvincia, TFNuevaLocalidad, TFSendMail
// and TFSendWhatsApp. Runs by itself when the program starts; safe to call
// again (tests do, after replacing a window).
void RegistrarVentanasPersonas();
