#pragma once

// Registers, under their class names, the small catalogue windows that the
// main menu and the main data module open: TFAlarmasABM,
// TFGastosFijosGenericosABM, TFAtributosDinamicosABM and the dialog
// TFNuevoBarrio (TDM::AgregarBarrio). Called once at start-up; safe to call
// again.
void RegistrarVentanasCatalogos();
