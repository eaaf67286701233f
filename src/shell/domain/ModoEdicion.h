#pragma once
#include <QChar>
#include <QStringView>
#include <initializer_list>
#include <optional>

// How an editor opens a record. Callers name the mode by its letter (the
// program's windows are opened with "A", "M", "D" and so on); the letter is
// read once, with ModoEdicionDeLetra, and the editor and its data work on
// the value from then on.
enum class ModoEdicion {
    Alta,         // "A": a new record
    Modificacion, // "M": modify a stored record
    Consulta,     // "D": read only
    Cambio,       // "C": a restricted change (a short stay's change of state)
    Gastos,       // "X": a contract's expenses only
    Ajustes,      // "Y": a contract's rent steps only
};

// The mode a letter names (spaces and case ignored); none for any other text.
std::optional<ModoEdicion> ModoEdicionDeLetra(QStringView letra);
// The letter of a mode, as the audit stamp and the callers know it.
QChar LetraDeModo(ModoEdicion modo);
// `modo` when it is one of `admitidos`, otherwise read only: an editor that
// does not know a mode shows the record without changing it.
ModoEdicion ModoAdmitido(std::optional<ModoEdicion> modo, std::initializer_list<ModoEdicion> admitidos);
