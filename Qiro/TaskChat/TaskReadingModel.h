#pragma once
// The common ground of the views that read what Kiv reads or used for one
// task: the application model and the task, and a fresh reading after every
// store, hand-off draft or hand-off state change (nothing kept between them).
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class AppModel;

class TaskReadingModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(qiro::AppModel* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString taskID READ taskIDText WRITE setTaskIDText NOTIFY taskIDChanged)

public:
    AppModel* appModel() const { return m_appModel; }
    void setAppModel(AppModel* model);
    QString taskIDText() const;
    void setTaskIDText(const QString& id);

Q_SIGNALS:
    void appModelChanged();
    void taskIDChanged();

protected:
    explicit TaskReadingModel(QObject* parent = nullptr);
    // Works the reading out again from the model's present state.
    virtual void refresh() {}

    QPointer<AppModel> m_appModel;
    std::optional<QUuid> m_taskID;

private:
    QList<QMetaObject::Connection> m_watch;
};

}  // namespace qiro
