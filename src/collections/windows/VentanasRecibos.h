#pragma once

// Registers the windows of tenant receipts (receipt messages) and the
// receipt print the payment window uses.
void RegistrarVentanasRecibos();
