#pragma once
// The spread the application benchmarks share: the inbox and fifty projects
// of one colour, in order, and plain tasks scattered over them.

#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/Snapshot.h"

#include <QList>
#include <QUuid>

#include <random>

namespace qiro::bench {

inline void addInboxAndFiftyProjects(Snapshot& s) {
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int p = 0; p < 50; ++p)
        s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p,
                                  false, false));
}

// `count` open tasks "Errand number N" over the snapshot's projects (seeded,
// so every run spreads them alike); returns their ids in order.
inline QList<QUuid> addErrands(Snapshot& s, int count) {
    std::mt19937 rng(20260509);
    QList<QUuid> ids;
    const Instant created{790'000'000};
    for (int i = 0; i < count; ++i) {
        const Project& project = s.projects.at(static_cast<qsizetype>(rng() % s.projects.size()));
        TaskItem t(QUuid::createUuid(), QStringLiteral("Errand number %1").arg(i), QString(), Priority::p4,
                   project.id, std::nullopt, {}, std::nullopt, created, i, i);
        s.tasks.append(t);
        ids.append(t.id());
    }
    return ids;
}

}  // namespace qiro::bench
