#pragma once
// The question before a step that waits for the owner's yes as a whole: it
// names everything the step would change or remove, counted, so that the yes
// covers exactly what happens. "Apply this change to 1 task and delete the
// project Work with its 7 tasks?" — never "Apply this change to 1 task?" for a
// step that also removes a project.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkOperation.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qiro {

class Store;

namespace TalkStepQuestion {

// What one destructive operation removes or sends out, as a clause that starts
// in lower case ("delete the project Work with its 7 tasks"). `rows` are the
// operation's preview rows (the project, section, label or filter it names).
QString destructiveClause(const TalkOperation& operation, const QList<TalkEntityRow>& rows, const Store& store);

// What one operation that touches no task changes ("rename the project Home
// to House", "change the setting Time zone"); empty for task operations (they
// are counted) and for destructive ones (destructiveClause).
QString changeClause(const TalkOperation& operation);

// What one operation would do, from its own values (never from the store's
// current state, which the held change has not touched yet), as a clause in
// lower case: "complete “Call Dad” in Inbox", "rename “Call Dad” in Home to
// “Done by Kiv”", "turn open at login off". Tasks are named with their
// project; with `request`, a title that differs from the owner's words for it
// carries them ("“Саll Dad” in Inbox (its title only looks like “Call Dad”)").
// Destructive operations: destructiveClause.
QString proposedClause(const TalkOperation& operation, const QList<TalkEntityRow>& rows, const Store& store,
                       const OwnerRequest* request = nullptr);

// The tasks deleting a project (with its subprojects) or a section takes
// with it, subtasks included.
qsizetype projectTaskCount(const QUuid& projectID, const Store& store);
qsizetype sectionTaskCount(const QUuid& sectionID, const Store& store);

// "Apply this change to N task(s)" (left out when N is 0 and there are
// clauses) joined with the clauses as a list, capitalised, with a question mark.
QString question(qsizetype changedTasks, const QStringList& clauses);

}  // namespace TalkStepQuestion

}  // namespace qiro
