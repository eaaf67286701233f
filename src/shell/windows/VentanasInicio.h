#pragma once

// Registers the about box, the calendar, the welcome window and the maker
// messages window (and the start screen) under their class names.
void RegistrarVentanasInicio();
