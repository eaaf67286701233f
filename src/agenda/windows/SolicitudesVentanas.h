#pragma once

// Registers the windows of the client requests under their class names:
// TFSolicitudesABM, TFSolicitudABM, TFBuscarSolicitudes,
// TFAlarmasActivasSeguimientos, TFAtributoDinamicoDeSolicitudABM,
// TFSeguimientoDeSolicitudABM and TFFiltrosSolicitudes. Safe to call again.
void RegistrarVentanasSolicitudes();
