#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"

class TTarvoEdit;

// One ad of the property on an outside web portal: the portal's name and the
// ad's address, both required; the address must be a web address (http or
// https; one typed without a scheme is taken as http). The caller reads the
// two fields after OK and appends the publication row.
class TFPublicacionInmuebleABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPublicacionInmuebleABM(QWidget *parent = nullptr);

    // Keeps the mode; the property editor only adds publications ("A").
    void Inicializar(const QString &modo);
    QString Modo() const { return m_modo; }

    QString GetPortal() const;
    QString GetLink() const;

    // Design
    TTarvoEdit *EPortal = nullptr; // "Portal Web:"
    TTarvoEdit *ELink = nullptr;   // "Link:"

public slots:
    void AAceptarExecute() override;

private:
    QString m_modo = QStringLiteral("A");
};
