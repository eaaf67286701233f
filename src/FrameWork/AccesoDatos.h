#pragma once

class Dataset;
class Parametros;

// Sets the statement's :idEmpresa to the current agency.
void AsignarIdEmpresa(Dataset &q);
void AsignarIdEmpresa(Parametros &p);
