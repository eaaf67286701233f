#include "plataforma/Errores.h"

#include <algorithm>
#include <vector>

namespace RechazosDeConcurrencia {

namespace {
// Each thread's listeners: a desk's refusal is raised on the thread that
// saves, where its windows listen.
std::vector<Escucha *> &escuchas()
{
    thread_local std::vector<Escucha *> lista;
    return lista;
}
}

Escucha::Escucha(std::function<void()> alRechazar) : m_alRechazar(std::move(alRechazar))
{
    escuchas().push_back(this);
}

Escucha::~Escucha()
{
    auto &lista = escuchas();
    lista.erase(std::remove(lista.begin(), lista.end(), this), lista.end());
}

void Avisar()
{
    // Over a copy, each one called only while it still listens: a listener
    // may start or end others while it is called.
    const std::vector<Escucha *> lista = escuchas();
    for (Escucha *e : lista) {
        const auto &vivas = escuchas();
        if (std::find(vivas.begin(), vivas.end(), e) != vivas.end() && e->m_alRechazar)
            e->m_alRechazar();
    }
}

}
