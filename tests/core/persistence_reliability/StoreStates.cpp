#include "StoreStates.h"

#include "PersistenceTestSupport.h"

namespace qiro::testing {

namespace {

void advance(Snapshot& s, int step) {
    const CivilCalendar calendar = berlin();
    switch (step % 5) {
    case 0: s.tasks[step % s.tasks.size()].setContent(QStringLiteral("Edited in step %1").arg(step)); break;
    case 1: s.tasks.append(sampleTask(1000 + step, s.projects[step % s.projects.size()].id, calendar)); break;
    case 2: s.tasks.removeAt((step * 7) % s.tasks.size()); break;
    case 3: s.tasks[(step * 3) % s.tasks.size()].setChildOrder(step * 0.5); break;
    default:
        s.labels.append(QStringLiteral("label_%1").arg(step));
        s.resetSubtasks = !s.resetSubtasks;
        break;
    }
    s.aboutMe = QStringLiteral("state %1").arg(step);
}

}  // namespace

Snapshot storeState(int number) {
    Snapshot s = sampleSnapshot(30);
    s.aboutMe = QStringLiteral("state 0");
    for (int step = 1; step <= number; ++step) advance(s, step);
    return s;
}

std::optional<int> stateNumber(const Snapshot& snapshot) {
    if (!snapshot.aboutMe || !snapshot.aboutMe->startsWith(QStringLiteral("state "))) return std::nullopt;
    bool ok = false;
    const int number = snapshot.aboutMe->mid(6).toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

}  // namespace qiro::testing
