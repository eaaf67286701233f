#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The notice shown at login while the installation is not working on its
// default database server: the user may go on reading the data or end the
// program and wait.
class TFAvisoMantenimientoServer : public QDialog
{
    Q_OBJECT
public:
    explicit TFAvisoMantenimientoServer(QWidget *parent = nullptr);

    // The user chose "Gracias, prefiero esperar que se normalice el servicio":
    // the program must end.
    bool EligioEsperar() const { return m_esperar; }

    // "Entendido, ingresar en modo lectura": closes with OK.
    void ATrabajarReadOnlyExecute();
    // "Gracias, prefiero esperar ...": closes and asks the program to end.
    void AEsperarExecute();
    // "ver detalles del problema": the maker's service-status page.
    void LAyudaPersonasClick();

    QPushButton *BotonLectura() const { return m_botonLectura; }
    QPushButton *BotonEsperar() const { return m_botonEsperar; }

private:
    bool m_esperar = false;
    QPushButton *m_botonLectura = nullptr;
    QPushButton *m_botonEsperar = nullptr;
};
