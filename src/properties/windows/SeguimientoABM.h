#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"

#include <QDate>

class QDateEdit;
class QLabel;
class TDBTarvoLookupComboBox;
class TTarvoMemo;

// The follow-up note dialog: one dated note with a state, about a person or
// a property. It edits nothing by itself: the caller reads the date, the
// text and the state after OK and writes them into its own dataset.
class TFSeguimientoABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFSeguimientoABM(QWidget *parent = nullptr);

    // The note's text holds at most this many characters.
    static constexpr int LargoMaximo = 250;

    // Design
    QLabel *LEntidad = nullptr;      // "Entidad:", then the label given ("Persona:", "Inmueble:")
    QLabel *LDescripcion = nullptr;  // the owner's name or description
    QDateEdit *DTPFecha = nullptr;
    TTarvoMemo *MDetalles = nullptr;
    QLabel *LCaracteres = nullptr;   // "Escribió n caracteres de 255 disponibles."
    TDBTarvoLookupComboBox *DBLEstados = nullptr;
    Dataset qEstados;                // idEstado, DescEstado: 1 Activo, 2 Finalizado, 3 Archivado

    // modo "A" new (today, state 1), "M" modify, "D" read only; for "M" and
    // "D" the values come from the current row of `origen` (columns fecha,
    // detalle, idEstado; a Null state reads as 1).
    void Inicializar(const QString &modo, const QString &rotulo, const QString &descripcion,
                     const Dataset *origen = nullptr);

    // Results, read after OK.
    QDate Fecha() const;
    QString Detalle() const;     // trimmed
    int IdEstado() const;
    QString DescEstado() const;  // "Activo", "Finalizado" or "Archivado"
    QString Modo() const { return m_modo; }

    // The state's text of an id (empty for an unknown one).
    static QString TextoEstado(int idEstado);

public slots:
    // The trimmed text must not be empty; then OK.
    void AAceptarExecute() override;

private:
    void actualizarContador(const QString &plantilla);

    QString m_modo;
};
