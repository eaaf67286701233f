#pragma once
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

// Records the texts the controls would have shown in message boxes.
class MensajesAnotados : public ServicioMensajes
{
public:
    explicit MensajesAnotados(std::vector<QString> *textos) : m_textos(textos) {}
    int Mostrar(Tipo tipo, const QString &texto, const QString &) override
    {
        m_textos->push_back(texto);
        return tipo == Tipo::Pregunta ? Si : Aceptar;
    }

private:
    std::vector<QString> *m_textos;
};

// Controls in a shown, active window (so that focus changes happen), with the
// messages recorded.
class PruebaComponentes : public CarpetaDePrueba
{
protected:
    void SetUp() override
    {
        CarpetaDePrueba::SetUp();
        ServicioMensajes::Reemplazar(std::make_unique<MensajesAnotados>(&mensajes));
    }

    // Shows the window and makes it the active one.
    static bool Activar(QWidget &ventana)
    {
        ventana.show();
        ventana.activateWindow();
        QApplication::setActiveWindow(&ventana);
        return QTest::qWaitForWindowActive(&ventana);
    }
    // Lets the checks that run once a focus change is over happen.
    static void Procesar()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::vector<QString> mensajes;
};

// An in-memory dataset with the given fields and rows.
inline void LlenarDataset(Dataset &ds, const QStringList &campos, const QList<QVariantList> &filas)
{
    ds.DefinirCampos(campos);
    ds.CargarFilas(filas);
}

// The colour a control paints its background with (its palette's base).
inline QColor fondo(const QWidget &w)
{
    return w.palette().color(QPalette::Base);
}

// The ids of a dataset's rows (field "id"), in the dataset's order.
inline QList<int> ids(const Dataset &ds)
{
    QList<int> r;
    for (int f = 0; f < ds.CantidadFilas(); ++f)
        r << ds.Valor(f, "id").toInt();
    return r;
}
