#pragma once
// Small verbs for the view-rule tests: readable ids, tasks and projects, and
// pinned calendars (Europe/Berlin, Monday- or Sunday-first) and locale.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/TaskItem.h"

#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

namespace rulestest {

using namespace qiro;

// "00000000-0000-4000-8000-0000000000nn": ids whose text order is their number order.
inline QUuid uid(int n) {
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kProject = uid(900);

inline CivilCalendar berlin(int firstWeekday = 2) { return CivilCalendar(QStringLiteral("Europe/Berlin"), firstWeekday); }

// A wall time in Berlin.
inline Instant at(int y, int mo, int d, int h = 0, int mi = 0) {
    return berlin().instant(CivilDate{y, mo, d}, h, mi);
}

inline TaskItem task(int n, QString content = {}) {
    TaskFields f;
    f.id = uid(n);
    f.content = content.isEmpty() ? QStringLiteral("Task %1").arg(n) : content;
    f.projectID = kProject;
    f.createdAt = Instant{static_cast<double>(n)};
    return TaskItem(std::move(f));
}

inline TaskItem dueTask(int n, Instant due, bool hasTime = false) {
    TaskItem t = task(n);
    t.setDue(Due(due, hasTime, QString(), false));
    return t;
}

inline Project project(int n, QString name, double childOrder = 0, std::optional<QUuid> parent = std::nullopt) {
    return Project(uid(n), std::move(name), ProjectColor::sage, childOrder, false, false, parent);
}

inline QList<QUuid> ids(const QList<TaskItem>& tasks) {
    QList<QUuid> out;
    for (const TaskItem& t : tasks)
        out.append(t.id());
    return out;
}

inline QList<QUuid> uids(std::initializer_list<int> ns) {
    QList<QUuid> out;
    for (int n : ns)
        out.append(uid(n));
    return out;
}

// Pins the collation and formatting locale for every test of the binary.
class PinnedLocale : public ::testing::Environment {
public:
    void SetUp() override { text::setCollationLocale(QStringLiteral("en_US")); }
};

}  // namespace rulestest
