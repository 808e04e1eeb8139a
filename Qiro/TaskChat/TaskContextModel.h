#pragma once
// What the reads line and the description hints show of one task: the layers
// Kiv reads (worked out again after every store or hand-off change, never
// kept between them) and the hint lines under a description being edited.
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class AppModel;

class TaskContextModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::AppModel* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString taskID READ taskIDText WRITE setTaskIDText NOTIFY taskIDChanged)
    // The description as it stands in the editor (for the hints).
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // [{kind, name, text, note, canOpen}] in the order Kiv reads them.
    Q_PROPERTY(QVariantList layers READ layers NOTIFY changed)
    // The read limit, then the line the description contradicts; each only when it applies.
    Q_PROPERTY(QStringList hints READ hints NOTIFY changed)

public:
    explicit TaskContextModel(QObject* parent = nullptr);

    AppModel* appModel() const { return m_appModel; }
    void setAppModel(AppModel* model);
    QString taskIDText() const;
    void setTaskIDText(const QString& id);
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QString& summary() const { return m_summary; }
    const QVariantList& layers() const { return m_layers; }
    const QStringList& hints() const { return m_hints; }

    // The brief's pane for "brief", else the settings pane where About me is written.
    Q_INVOKABLE void openLayer(const QString& kind) const;

Q_SIGNALS:
    void appModelChanged();
    void taskIDChanged();
    void textChanged();
    void changed();

private:
    void refresh();

    QPointer<AppModel> m_appModel;
    QList<QMetaObject::Connection> m_watch;
    std::optional<QUuid> m_taskID;
    QString m_text;
    QString m_summary;
    QVariantList m_layers;
    QStringList m_hints;
};

}  // namespace qiro
