#pragma once
#include <QString>

// Names of the files the contract desk generates from data (a tenant's name,
// a name the user typed).

// `texto` made fit for a file name on any system: characters a file system
// refuses or reads as a path (/ \ : * ? " < > | and control characters) become
// "_", leading and trailing blanks and dots are dropped; "archivo" when
// nothing is left.
QString NombreDeArchivoSeguro(const QString &texto);

// `ruta` ending in ".pdf" exactly once (any case of an existing ending kept).
QString ConExtensionPdf(const QString &ruta);
