#pragma once
// What the task detail's chat pieces ask of the application beyond the
// model's own members: answering a proposal on its card. QML reaches them
// through the singleton `TaskChatActions`, which the model's wiring makes
// (Qiro/Model/TaskChatWiring) to answer on the engine's model. Main thread only.

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class TaskChatActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The owner's yes or no to the proposal kept under the comment (answerTaskChatProposal).
    using Answer = std::function<void(const QUuid& commentID, bool yes)>;

    explicit TaskChatActions(Answer answer, QObject* parent = nullptr);
    static TaskChatActions* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The proposal kept under the reply with this comment id.
    Q_INVOKABLE void acceptProposal(const QString& commentID);
    Q_INVOKABLE void declineProposal(const QString& commentID);

private:
    Answer m_answer;
};

}  // namespace qiro
