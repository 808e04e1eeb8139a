#pragma once
// What the reads line and the description hints show of one task: the layers
// Kiv reads (worked out again after every store or hand-off change, never
// kept between them) and the hint lines under a description being edited.
// QML makes it over the store, the rows' inputs, the hand-offs and the side
// pane; it reads nothing until all are set. Main thread only.

#include "Qiro/TaskDetail/TaskReadingModel.h"

#include <QStringList>
#include <QVariantList>

namespace qiro {

class SidePane;

class TaskContextModel : public TaskReadingModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    QML_ELEMENT

    // Where Open of a layer goes.
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane WRITE setSidePane NOTIFY sidePaneChanged)

    // The description as it stands in the editor (for the hints).
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // [{kind, name, text, note, canOpen}] in the order Kiv reads them.
    Q_PROPERTY(QVariantList layers READ layers NOTIFY changed)
    // The read limit, then the line the description contradicts; each only when it applies.
    Q_PROPERTY(QStringList hints READ hints NOTIFY changed)

public:
    explicit TaskContextModel(QObject* parent = nullptr);

    SidePane* sidePane() const;
    void setSidePane(SidePane* sidePane);
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QString& summary() const { return m_summary; }
    const QVariantList& layers() const { return m_layers; }
    const QStringList& hints() const { return m_hints; }

    // The brief's pane for "brief", else the settings pane where About me is written.
    Q_INVOKABLE void openLayer(const QString& kind) const;

Q_SIGNALS:
    void sidePaneChanged();
    void textChanged();
    void changed();

private:
    bool hasInputs() const override;
    void refresh() override;

    QPointer<SidePane> m_sidePane;
    QString m_text;
    QString m_summary;
    QVariantList m_layers;
    QStringList m_hints;
};

}  // namespace qiro
