#pragma once

// Registers the short-stay windows under their class names.
void RegistrarVentanasTemporarios();
