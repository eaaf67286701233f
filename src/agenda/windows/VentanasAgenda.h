#pragma once

// Registers the windows of the client requests, the agenda and the follow-up
// reports under their class names. Safe to call again.
void RegistrarVentanasAgenda();
