#pragma once

// Registers the windows of rental contracts under their class names.
void RegistrarVentanasAlquileres();
