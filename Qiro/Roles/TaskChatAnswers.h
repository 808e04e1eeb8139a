#pragma once
// Recording the assistant's answer in a task's own chat, as a turn started
// from that chat ends. The task detail plays it; the root puts it in the
// assistant's reach. Main thread only.

#include "QiroCore/Assistant/TalkEffect.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class TaskChatAnswers {
public:
    virtual ~TaskChatAnswers() = default;

    // Records a task chat's change as Kiv's comment on the task; its id.
    // `system` marks a notice; `appWide` references that are not the task's subtasks.
    virtual QUuid recordTaskChatChange(const QString& text, const QUuid& taskID,
                                       const std::optional<TalkEffect>& effect, bool system,
                                       const QList<QUuid>& listed, bool appWide) = 0;
};

}  // namespace qiro
