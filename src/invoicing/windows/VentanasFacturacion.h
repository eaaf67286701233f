#pragma once

// Registers the windows of electronic invoicing under their class names.
void RegistrarVentanasFacturacion();
