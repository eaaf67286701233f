#pragma once

// Registers the windows of owner payments and settlements by class name.
void RegistrarVentanasPropietarios();
