#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"

#include <QImage>

class DescargadorImagenes;
class EnlaceCampos;
class QTabWidget;
class QToolButton;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;
class TDM_Inmuebles;
class TTarvoFloatEdit;
class TVisorImagen;

// A property compared with the one under appraisal: where it is, what it
// measures and is worth, who gave the information and a reference picture.
// It edits the current row of the property data module's comparables in
// place: "A" appends a row (in the agency's place), "M" edits the current
// one, "D" shows it read only. After OK the caller stores GetRutaImagen in
// `rutaImagen`, stamps and posts the row; on any other result it cancels the
// edit.
//
// A picture loaded here is written on "Aceptar", re-encoded (JPEG quality
// 50), into the property's picture folder under a name no other picture
// uses; the row keeps that copy's name. A picture that cannot be written
// keeps the dialog open.
class TFInmuebleComparableABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFInmuebleComparableABM(QWidget *parent = nullptr);

    // `codigo`: the property's code (its picture folder).
    void Inicializar(const QString &modo, TDM_Inmuebles &modulo, const QString &codigo);
    // The picture name to store in `rutaImagen` (empty: none).
    QString GetRutaImagen() const { return m_rutaImagen; }

    Dataset qLocalidades; // of the row's province

    // Design
    QTabWidget *PCPaginas = nullptr;
    TDBTarvoEdit *DBEDireccion = nullptr;       // "Ubicación:"
    TDBTarvoEdit *DBEPiso = nullptr;            // "Piso:"
    TDBTarvoEdit *DBEDepto = nullptr;           // "Depto:"
    TDBTarvoLookupComboBox *DBLLocalidad = nullptr; // "Localidad:"
    TDBTarvoEdit *DBEMedidas = nullptr;         // "Medidas:"
    TDBTarvoEdit *DBESuperficie = nullptr;      // "Superficie:"
    TDBTarvoMemo *DBMDescripcion = nullptr;     // "Descripción:"
    TTarvoFloatEdit *DBEValor = nullptr;        // "Valor Comparable:"
    TDBTarvoEdit *DBENombreFuente = nullptr;    // "Nombre:"
    TDBTarvoEdit *DBETelefonoFuente = nullptr;  // "Teléfono:"
    TDBTarvoEdit *DBELinkFuente = nullptr;      // "Link:"
    TVisorImagen *IImagen = nullptr;            // "Sin imagen de referencia"
    QToolButton *BCargarImagen = nullptr;       // "Cargar Imagen"
    QToolButton *BEliminarImagen = nullptr;     // "Eliminar"
    DescargadorImagenes *Descargas = nullptr;

public slots:
    void ACargarImagenExecute();
    void AEliminarImagenExecute();
    void AAceptarExecute() override;

private:
    TDM_Inmuebles *m_modulo = nullptr;
    EnlaceCampos *m_enlace = nullptr;
    QString m_modo;
    QString m_codigo;
    QString m_rutaImagen;
    QImage m_imagen;          // loaded while the dialog is open
    QString m_nombreElegido;
};
