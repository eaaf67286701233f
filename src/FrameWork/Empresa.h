#pragma once
#include <QString>

class Dataset;

// The current agency, as read from its Empresa row.
class TEmpresa
{
public:
    int idEmpresa = 0;
    QString nombre;

    // Fills the fields from the dataset's current row.
    void CargarDesdeQuery(const Dataset &q);
};
