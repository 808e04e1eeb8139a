#pragma once
// The store the persistence benchmarks share: realistic tasks made from a fixed
// seed (titles, notes on a third, labels on a fifth, dues of both kinds, start
// dates, subtasks, sections, completions, a few questions), 40 projects with
// 120 sections, four labels, and comments and reminders on some tasks.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Snapshot.h"

#include <QByteArray>
#include <QUuid>

#include <cstdint>
#include <cstring>
#include <random>

namespace qiro::bench {

inline const CivilCalendar& berlin() {
    static const CivilCalendar calendar(QStringLiteral("Europe/Berlin"));
    return calendar;
}

inline QUuid uuidFrom(std::mt19937_64& rng) {
    QByteArray bytes(16, Qt::Uninitialized);
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t v = rng();
        std::memcpy(bytes.data() + i, &v, 8);
    }
    bytes[6] = static_cast<char>(0x40 | (bytes[6] & 0x0F));
    bytes[8] = static_cast<char>(0x80 | (bytes[8] & 0x3F));
    return QUuid::fromRfc4122(bytes);
}

// Dues fall on the 120 days from `pastDays` before `at` (a fixed day in 2025 by default).
inline Snapshot makeRealisticStore(int taskCount, Instant at = Instant{763300800.0}, int pastDays = 30) {
    std::mt19937_64 rng(20250310);
    Snapshot s;
    const double now = at.secondsSince2001;
    for (int p = 0; p < 40; ++p)
        s.projects.append(Project(p == 0 ? Project::inboxID() : uuidFrom(rng), QStringLiteral("Project %1").arg(p),
                                  kAllProjectColors[p % 6], p, p == 0, p % 7 == 1));
    for (int k = 0; k < 120; ++k)
        s.sections.append(ProjectSection(uuidFrom(rng), s.projects[1 + k % 39].id, QStringLiteral("Section %1").arg(k), k,
                                         false));
    s.labels = {QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("errand"), QStringLiteral("waiting")};
    for (int n = 0; n < taskCount; ++n) {
        TaskFields f;
        f.id = uuidFrom(rng);
        f.content = QStringLiteral("Task number %1 with a realistic title").arg(n);
        if (n % 3 == 0) f.description = QStringLiteral("Some notes about task %1.\nA second line.").arg(n);
        f.priority = static_cast<Priority>(1 + rng() % 4);
        f.projectID = s.projects[static_cast<qsizetype>(rng() % 40)].id;
        if (n % 8 == 3 && n > 0) f.parentID = s.tasks[n - 1].id();
        if (n % 5 == 0) f.labels = {s.labels[n % 4]};
        const Instant day = berlin().startOfDay(Instant{now + 86400.0 * static_cast<double>(rng() % 120) - 86400.0 * pastDays});
        if (n % 5 == 1) f.due = Due(day, false, QStringLiteral("friday"), n % 10 == 1);
        if (n % 5 == 2) f.due = Due(day.adding(9 * 3600), true, QStringLiteral("friday 9am"), false);
        if (n % 9 == 0) f.startDate = day;
        if (n % 6 == 0) f.sectionID = s.sections[n % 120].id;
        f.createdAt = Instant{now - 86400.0 * 200 + n * 60.0};
        if (n % 4 == 0) f.completedAt = Instant{now - 3600.0 * (n % 100)};
        f.childOrder = n;
        f.dayOrder = n % 50;
        if (n % 500 == 7)
            f.setQuestion(AgentQuestion(QStringLiteral("Which option?"), {QStringLiteral("a"), QStringLiteral("b")}, true,
                                       std::nullopt));
        s.tasks.append(TaskItem(std::move(f)));
    }
    for (int n = 0; n < taskCount / 20; ++n)
        s.comments.append(Comment(uuidFrom(rng), s.tasks[n * 20].id(), QStringLiteral("A comment"),
                                  Comment::Author::user, Instant{now - n}));
    for (int n = 0; n < taskCount / 50; ++n)
        s.reminders.append(Reminder(uuidFrom(rng), s.tasks[n * 50].id(), Reminder::Kind::relative(30)));
    return s;
}

}  // namespace qiro::bench
