#pragma once
// A change that waits for the owner: a confirmation (`confirmation` true: a
// bulk, destructive or whole-list change, or a proposed rewrite) or a pick of
// one task among candidates (`confirmation` false, "Which task do you mean?").
// Confirming re-checks it against the store before anything runs: every task,
// project and section it was shown with, and the whole document when it keeps
// one.
//
// JSON: {"id", "intent", "ids", "expected": [task], "confirmation", "entities",
// "projects", "sections", "expectedStore"?, "proposal"?, "recordCommentID"?};
// the optional keys are left out when absent. Tasks, projects, sections, the
// document and the intent are written in their own JSON forms. A task's direct
// run has no place in its JSON form, so a task with one reads back unequal to
// the store's: such a confirmation turns stale after a restart, never wrongly
// applies.
// A plain value; any thread.

#include "QiroCore/Assistant/InstructionEdit.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/Snapshot.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace qiro {

struct TalkPending {
    QUuid id = QUuid::createUuid();
    TalkIntent intent;
    QList<QUuid> ids;           // the tasks the change acts on, in order (the candidates of a pick)
    QList<TaskItem> expected;   // those tasks as they were when asked
    bool confirmation = true;
    QList<TalkEntityRow> entities;
    QList<Project> projects;
    QList<ProjectSection> sections;
    std::optional<Snapshot> expectedStore;
    std::optional<InstructionEdit> proposal;
    std::optional<QUuid> recordCommentID;

    Json toJson() const;
    // The stored id is kept, never a new one.
    static TalkPending fromJson(const Json& value, const std::string& path = {});
};

}  // namespace qiro
