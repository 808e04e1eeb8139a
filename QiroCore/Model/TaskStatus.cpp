#include "QiroCore/Model/TaskStatus.h"

namespace qiro {

std::string_view rawValue(TaskStatus s) {
    switch (s) {
    case TaskStatus::open: return "open";
    case TaskStatus::working: return "working";
    case TaskStatus::needsApproval: return "needs_approval";
    case TaskStatus::blocked: return "blocked";
    case TaskStatus::done: return "done";
    }
    return "open";
}

std::optional<TaskStatus> taskStatusFromRaw(std::string_view raw) {
    for (TaskStatus s : {TaskStatus::open, TaskStatus::working, TaskStatus::needsApproval, TaskStatus::blocked,
                         TaskStatus::done})
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

std::optional<TaskStatus> taskStatusFromRaw(const QString& raw) {
    const QByteArray utf8 = raw.toUtf8();
    return taskStatusFromRaw(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace qiro
