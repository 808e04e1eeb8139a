#include "Qiro/Model/CurrentPageTasks.h"

namespace qiro {

bool CurrentPageTasks::shows(const QUuid&) const {
    return false;
}

QList<QUuid> CurrentPageTasks::taskOrder() const {
    return {};
}

void CurrentPageTasks::updatePageMark(const QUuid&) {}

}  // namespace qiro
