#pragma once

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

// The server's driver reads a query's rows as they are asked for; a second
// statement sent on the same connection before they are all read throws the
// rest away, and the driver only says so in a warning. A routine (or a test)
// that loops over one result while it writes would pass on the server with
// rows missing: the warning fails the test that caused it.
inline void FallarSiSePierdenFilas()
{
    static QtMessageHandler anterior = nullptr;
    anterior = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
        if (texto.contains(QLatin1String("Query results lost")))
            ADD_FAILURE() << "rows of a query were thrown away by another statement on its connection: "
                          << texto.toStdString();
        if (anterior)
            anterior(tipo, contexto, texto);
    });
}
