#include "QiroCore/Assistant/TalkToolContext.h"

namespace qiro {

QList<SavedFilter> TalkToolContext::allSavedFilters() const {
    return SavedFilter::withKivWork(savedFilters);
}

bool TalkToolContext::taskNeedsYou(const TaskItem& task) const {
    return needsYou ? needsYou(task) : defaultNeedsYou(task);
}

bool TalkToolContext::defaultNeedsYou(const TaskItem& task) const {
    return task.needsYou() || handoffAwaitsOwner(task.id());
}

const TalkHandoff* TalkToolContext::draft(const QUuid& taskID) const {
    const auto it = handoffDrafts.constFind(taskID);
    return it == handoffDrafts.cend() ? nullptr : &it.value();
}

bool TalkToolContext::hasOpenHandoff(const QUuid& taskID) const {
    const TalkHandoff* d = draft(taskID);
    return d && d->isOpen();
}

bool TalkToolContext::handoffAwaitsOwner(const QUuid& taskID) const {
    const TalkHandoff* d = draft(taskID);
    return d && d->awaitsOwner();
}

}  // namespace qiro
