#pragma once

// Registers the windows of tenant receipts (receipt messages).
void RegistrarVentanasRecibos();
