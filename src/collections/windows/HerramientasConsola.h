#pragma once
#include <QList>

#include <functional>

class Conexion;
class QWidget;
class TAlquiler;

// The payments console's tools of one contract. Each shows its own errors;
// `c` is the console's connection (the program's main one when null).

// "Generar pagos previos del inquilino ( meses que el inquilino ya pagó )":
// the generator window, modal. True when payments were stored; then, when
// its box was ticked, `generarLiquidaciones` gets the stored payments (the
// box is not offered while no such function is given).
bool EjecutarGeneradorDePagos(QWidget *padre, Conexion *c, TAlquiler &alquiler,
                              const std::function<void(const QList<int> &)> &generarLiquidaciones = {});

// "Modificar día de vencimiento": true when the days were stored (the caller
// reloads the contract).
bool EjecutarModificarDiaVto(QWidget *padre, Conexion *c, TAlquiler &alquiler);

// "Imprimir pagos registrados": the preview of the contract's payments with
// the contract's header as the console shows it.
void VistaPreviaPagosRegistrados(QWidget *padre, Conexion *c, const TAlquiler &alquiler);

