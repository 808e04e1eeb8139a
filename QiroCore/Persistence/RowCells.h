#pragma once
// The row encoders: each record kind of a snapshot becomes the cells of its row
// in the store file, one cell per column in the order of its Table (Table.h).
//
// Equal records give equal cells under one context, so an unchanged record never
// shows as changed. Records kept inside a row (results, questions, runs, note
// blocks, learned lines, reminder settings) and the label list are JSON texts
// with sorted keys and dates as seconds since 2001. Date-only values (an
// untimed due, a start date, a block's day) are a civil day number plus the
// offset within that day (CivilDays).
//
// Only the JSON texts can fail (a non-finite number inside a record): that
// JsonError is passed on unchanged. A non-finite date-only value throws qiro::Error.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/CivilDays.h"
#include "QiroCore/Persistence/Change.h"

#include <QString>

#include <array>

namespace qiro {

struct Comment;
struct CompletionRecord;
struct DayBlock;
struct Project;
struct ProjectSection;
struct Reminder;
struct Snapshot;
class TaskItem;

// What every encoder of one diff shares: the civil-day converter (over the store
// calendar's time zone) and the file's owner text.
struct RowContext {
    CivilDays& civilDays;
    const QString& owner;
};

namespace rowcells {

Row projectCells(const Project& project, RowContext& context);
Row sectionCells(const ProjectSection& section, RowContext& context);
Row taskCells(const TaskItem& task, RowContext& context);
Row commentCells(const Comment& comment, RowContext& context);
Row completionCells(const CompletionRecord& completion, RowContext& context);
Row reminderCells(const Reminder& reminder, RowContext& context);
Row dayBlockCells(const DayBlock& block, RowContext& context);
Row labelCells(const QString& label);
// The three settings rows (key, value), always "about_me", "reset_subtasks",
// "reminder_settings" in that order.
std::array<Row, 3> metaRows(const Snapshot& snapshot);

// A keyed JSON value as the text cell the file keeps.
Cell jsonCell(const Json& value);

}  // namespace rowcells

}  // namespace qiro
