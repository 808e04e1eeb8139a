#pragma once
// The project spread the application benchmarks share: the inbox and fifty
// projects of one colour, in order.

#include "QiroCore/Model/Project.h"
#include "QiroCore/Store/Snapshot.h"

#include <QUuid>

namespace qiro::bench {

inline void addInboxAndFiftyProjects(Snapshot& s) {
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int p = 0; p < 50; ++p)
        s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p,
                                  false, false));
}

}  // namespace qiro::bench
