#pragma once
#include "plataforma/Dataset.h"
#include "shell/domain/ClassAtributoDinamicoDeSolicitud.h"
#include "shell/kit/DialogoAtributoDinamico.h"

// "Nuevo Atributo": a dynamic attribute a client request wants, edited as a
// TAtributoDinamicoDeSolicitud: the attribute ("Atributo:", the agency's own
// definitions by name, with a button that creates a definition on the spot),
// its value on the page of its kind and a free description ("Desc.:"). The
// caller reads GetAtributo after OK and writes it into its own rows.
class TFAtributoDinamicoDeSolicitudABM : public TFDialogoAtributoDinamico
{
    Q_OBJECT
public:
    explicit TFAtributoDinamicoDeSolicitudABM(QWidget *parent = nullptr);

    // The agency whose definitions are listed (the current one unless set).
    void SetEmpresa(int idEmpresa) { m_idEmpresa = idEmpresa; }

    // "A": a new value of the first of the agency's definitions (none when it
    // has none: only a new definition can be chosen). "M": the value of the
    // current row of `origen` (the request's attribute rows); the attribute can
    // no longer be changed, only its value and description.
    void Inicializar(const QString &modo, const Dataset *origen = nullptr);
    const TAtributoDinamicoDeSolicitud &GetAtributo() const { return m_atributo; }

protected:
    TValorAtributoDinamico &Valor() override { return m_atributo; }
    // Without a definition chosen: what to do instead.
    void MostrarValor() override;

private:
    int m_idEmpresa = 0;
    TAtributoDinamicoDeSolicitud m_atributo;
};
