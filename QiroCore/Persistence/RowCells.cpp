#include "QiroCore/Persistence/RowCells.h"

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/Model/RecordJson.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Snapshot/CompletionRecord.h"
#include "QiroCore/Rules/DayPlan.h"
#include "QiroCore/Snapshot/Snapshot.h"

namespace qiro::rowcells {

namespace {

Cell rawCell(std::string_view raw) { return Cell::ofText(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()))); }

// std::optional or SharedOptional of a record.
template <typename Optional>
Cell optionalJsonCell(const Optional& record) {
    return record ? jsonCell(record->toJson()) : Cell::null();
}

}  // namespace

Cell jsonCell(const Json& value) { return Cell::ofText(QString::fromStdString(writeSortedJson(value))); }

Row projectCells(const Project& p, RowContext&) {
    return {Cell::ofId(p.id),
            Cell::ofText(p.name),
            rawCell(rawValue(p.color)),
            Cell::ofReal(p.childOrder),
            Cell::of(p.parentID),
            Cell::of(p.collapsed),
            Cell::ofBool(p.isInbox),
            Cell::ofBool(p.isFavorite),
            Cell::of(p.archived),
            Cell::of(p.boardView),
            p.layout ? rawCell(rawValue(*p.layout)) : Cell::null(),
            Cell::of(p.brief)};
}

Row sectionCells(const ProjectSection& s, RowContext&) {
    return {Cell::ofId(s.id),         Cell::ofId(s.projectID), Cell::ofText(s.name), Cell::ofReal(s.order),
            Cell::of(s.collapsed),    Cell::of(s.archived),    Cell::ofBool(s.isDone)};
}

Row taskCells(const TaskItem& task, RowContext& context) {
    const TaskFields& f = task.fields();
    const bool timed = f.due && f.due->hasTime;
    const bool untimed = f.due && !f.due->hasTime;
    CivilDays& days = context.civilDays;
    return {Cell::ofId(f.id),
            Cell::ofId(f.projectID),
            Cell::of(f.parentID),
            Cell::of(f.sectionID),
            Cell::ofText(f.content),
            Cell::ofText(f.description),
            Cell::ofInt(rawValue(f.priority)),
            f.labels.isEmpty() ? Cell::null() : jsonCell(recordjson::stringList(f.labels)),
            timed ? Cell::ofDate(f.due->date) : Cell::null(),
            untimed ? Cell::ofInt(days.dayNumber(f.due->date)) : Cell::null(),
            f.due ? Cell::ofText(f.due->string) : Cell::ofText(QString()),
            Cell::ofBool(f.due && f.due->isRecurring),
            f.startDate ? Cell::ofInt(days.dayNumber(*f.startDate)) : Cell::null(),
            Cell::ofDate(f.createdAt),
            Cell::of(f.completedAt),
            Cell::of(f.completedByOrlo),
            Cell::of(f.unread),
            Cell::ofReal(f.childOrder),
            Cell::ofReal(f.dayOrder),
            Cell::ofBool(f.isCollapsed),
            rawCell(rawValue(f.status)),
            optionalJsonCell(f.result()),
            optionalJsonCell(f.question()),
            Cell::of(f.assignee()),
            Cell::of(f.origin()),
            untimed ? days.offsetCell(f.due->date) : Cell::null(),
            days.offsetCell(f.startDate),
            optionalJsonCell(f.directRun()),
            optionalJsonCell(f.kivNoteBlock())};
}

Row commentCells(const Comment& c, RowContext& context) {
    const bool byAssistant = c.author == Comment::Author::agent;
    return {Cell::ofId(c.id),
            Cell::ofId(c.taskID),
            Cell::ofText(c.body),
            rawCell(rawValue(c.author)),
            // Who wrote it, kept for the record; never read back.
            Cell::ofText(byAssistant ? QStringLiteral("kiv") : context.owner),
            Cell::ofDate(c.at),
            Cell::of(c.draft),
            Cell::of(c.draftTo),
            Cell::of(c.system),
            optionalJsonCell(c.learned),
            Cell::of(c.actor),
            optionalJsonCell(c.resultReceipt)};
}

Row completionCells(const CompletionRecord& c, RowContext&) {
    return {Cell::ofId(c.id), Cell::ofId(c.taskID), Cell::ofText(c.content), Cell::ofId(c.projectID),
            Cell::ofDate(c.at)};
}

Row reminderCells(const Reminder& r, RowContext&) {
    const Reminder::Kind::Absolute* absolute = r.kind.asAbsolute();
    const Reminder::Kind::Relative* relative = r.kind.asRelative();
    return {Cell::ofId(r.id), Cell::ofId(r.taskID), absolute ? Cell::ofDate(absolute->at) : Cell::null(),
            relative ? Cell::ofInt(relative->minutesBefore) : Cell::null(), Cell::of(r.isSnooze)};
}

Row dayBlockCells(const DayBlock& b, RowContext& context) {
    return {Cell::ofId(b.id),
            Cell::ofInt(context.civilDays.dayNumber(b.day)),
            Cell::ofInt(b.span.start),
            Cell::ofInt(b.span.end),
            Cell::of(b.taskID()),
            Cell::of(b.ghostText()),
            context.civilDays.offsetCell(b.day)};
}

Row labelCells(const QString& label) { return {Cell::ofText(label)}; }

std::array<Row, 3> metaRows(const Snapshot& s) {
    return {Row{Cell::ofText(QStringLiteral("about_me")), Cell::of(s.aboutMe)},
            Row{Cell::ofText(QStringLiteral("reset_subtasks")), Cell::ofBool(s.resetSubtasks)},
            Row{Cell::ofText(QStringLiteral("reminder_settings")), jsonCell(s.reminderSettings.toJson())}};
}

}  // namespace qiro::rowcells
