#pragma once

// Registers the windows of tenant collections by class name, and the payment
// engine's factory for the windows of other subsystems.
void RegistrarVentanasCobranzas();
