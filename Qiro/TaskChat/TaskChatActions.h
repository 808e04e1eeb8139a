#pragma once
// What the task detail's chat pieces ask of the application beyond the
// model's own members: answering a description proposal on its card. QML
// reaches them through the singleton `TaskChatActions`, which acts on the
// engine's application model. Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class AppModel;

class TaskChatActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TaskChatActions(AppModel* model, QObject* parent = nullptr);
    static TaskChatActions* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The proposal kept under the reply with this comment id (answerTaskChatProposal).
    Q_INVOKABLE void acceptProposal(const QString& commentID);
    Q_INVOKABLE void declineProposal(const QString& commentID);

private:
    QPointer<AppModel> m_model;
};

}  // namespace qiro
