#pragma once
// What this thread's connections are about to run, seen by a test while an
// object of this class lives (AntesDeCadaSentenciaParaPruebas).
#include "plataforma/Conexion.h"
#include "plataforma/SentenciasParaPruebas.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

class SentenciasVistas
{
public:
    // `ademas`, when given, is also called with each statement.
    explicit SentenciasVistas(VistaDeSentencia ademas = {})
        : m_anterior(AntesDeCadaSentenciaParaPruebas(
              [this, ademas = std::move(ademas)](Conexion &c, const QString &sql) {
                  if (EsEscritura(sql))
                      m_escrituras << sql.simplified();
                  if (ademas)
                      ademas(c, sql);
              }))
    {
    }
    ~SentenciasVistas() { AntesDeCadaSentenciaParaPruebas(std::move(m_anterior)); }
    SentenciasVistas(const SentenciasVistas &) = delete;
    SentenciasVistas &operator=(const SentenciasVistas &) = delete;

    // The inserts, updates and deletes seen, in order.
    const QStringList &Escrituras() const { return m_escrituras; }

    static bool EsEscritura(const QString &sql)
    {
        static const QRegularExpression escritura(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        return escritura.match(sql).hasMatch();
    }
    // Whether `sql` writes the table `tabla` (INSERT INTO, UPDATE or DELETE
    // FROM it).
    static bool Escribe(const QString &sql, const QString &tabla)
    {
        const QRegularExpression en(QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+%1\\b")
                                        .arg(QRegularExpression::escape(tabla)),
                                    QRegularExpression::CaseInsensitiveOption);
        return en.match(sql).hasMatch();
    }

private:
    QStringList m_escrituras;
    VistaDeSentencia m_anterior;
};
