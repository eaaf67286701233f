#pragma once
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QStringList>

class Conexion;
class TAlquiler;

// What changing a contract's due day did.
struct CambioDiaVto {
    QDate proxVtoAnterior; // the contract's next due date before the change
    QDate proxVtoNueva;    // the same month on the new due day
    int idPagoMovido = 0;  // the payment whose stored due date moved (0: none)
};

// Why the days cannot be stored, one line each: both go from 1 to 30; a
// contract that already falls due on the 31st may keep that day.
QStringList ValidarDiasDeVencimiento(const TAlquiler &alquiler, int diaVto, int diaInicioMora);

// Changes a running contract's due day and the day from which late fees run,
// in one transaction (joining the caller's). The next due date moves to the
// new day in the same month (a day the month lacks is its last day); it is
// stored on the contract's paid payment with the highest number, so that the
// next payment and its late fee use the new day at once. A contract without
// paid payments moves its first due date instead. Throws ErrorVardelia (nothing
// written) when the days are not valid or the contract is not the current
// agency's. The caller reloads the contract.
CambioDiaVto CambiarDiasDeVencimiento(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler, int diaVto,
                                      int diaInicioMora);
