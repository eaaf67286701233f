#pragma once

// Registers, under their class names, the windows of client requests, the
// agenda and the follow-up reports. Runs when the program starts; safe to
// call again (tests do).
void RegistrarVentanasAgenda();
