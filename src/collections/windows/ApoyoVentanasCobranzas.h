#pragma once
#include "FrameWork/Componentes/DatasetModelo.h"

#include <QString>

#include <exception>

class Conexion;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QVBoxLayout;
class QLabel;
class QSpinBox;
class QWidget;
class TFFormBase;
class TTarvoFloatEdit;

// Pieces shared by the windows of tenant collections.

// "No se pudo realizar la operación." and, on the next line, the error; a
// lost connection to the server in words (TFFormBase::AvisarFallo).
void AvisarOperacionFallida(TFFormBase &ventana, const std::exception &e);

// A label in bold (names and descriptions shown next to a caption).
QLabel *EtiquetaNegrita(QWidget *padre, const QString &nombre);
// An amount with two decimals from -99999999 to 999999999 ("¡Valor mal
// ingresado!" outside).
TTarvoFloatEdit *EdicionMonto(QWidget *padre, const QString &nombre);
// A year from 1900 to 9999.
QSpinBox *EdicionAnio(QWidget *padre, const QString &nombre);

// The agency's collecting entities by name, after an empty first choice (no
// entity); without the consortium-only ones when asked.
void LlenarRecaudadoras(QComboBox *combo, Conexion &c, bool sinExclusivasDeConsorcios);
// The chosen entity, 0 for none.
int RecaudadoraElegida(const QComboBox *combo);
void ElegirRecaudadora(QComboBox *combo, int idRecaudadora);

// The boxes that say how an extra line travels to the owner's settlement:
// "Trasladar el gasto a la liquidación del propietario." shows the group
// "Cómo se traslada el gasto a la liquidación ?" and checks "Trasladar monto
// a liquidación del propietario" (unless the line is handed over paid);
// checking "Se entrega pagado al propietario" hides and clears "Trasladar
// monto ...", clearing it shows and checks it again.
struct CasillasDeTraslado {
    QCheckBox *trasladar = nullptr;
    QGroupBox *grupo = nullptr;
    QCheckBox *entregaPagado = nullptr;
    QCheckBox *trasladaMonto = nullptr;
    QCheckBox *incluirComision = nullptr;
};
CasillasDeTraslado CrearCasillasDeTraslado(QWidget *padre, QVBoxLayout *layout);
