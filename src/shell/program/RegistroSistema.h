#pragma once

// Registers every window of the system under its class name, so that the
// menu, the editors and the main data module can create them by name. Called
// once at start-up (and by the tests before each test).
void RegistrarVentanasDelSistema();
