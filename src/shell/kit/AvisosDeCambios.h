#pragma once
#include <QList>
#include <QObject>

// Tells the open windows of this program that records changed, so that a
// list showing them reads them again: a contract saved in one window puts
// its property in another state, and every property list open shows it.
// A window announces a change after its save is committed; lists connect
// to the signal. Changes made at other desks are seen at the next read.
class AvisosDeCambios : public QObject
{
    Q_OBJECT
public:
    static AvisosDeCambios &Instancia();
    // The properties changed (their state, or what a list shows of them).
    static void InmueblesCambiados(const QList<int> &idsInmuebles);
    // The tenant payments of these contracts changed what a list shows of
    // them (an owner payment or a settlement handed them to the owner).
    static void PagosDeAlquileresCambiados(const QList<int> &idsAlquileres);

signals:
    void Inmuebles(const QList<int> &idsInmuebles);
    void PagosDeAlquileres(const QList<int> &idsAlquileres);

private:
    AvisosDeCambios() = default;
};
