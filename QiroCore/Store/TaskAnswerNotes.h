#pragma once
// Turns the assistant's answer on a task into plain note lines and writes them
// into the task's notes: the first time by appending them, afterwards by
// replacing the stretch written before, which the task's KivNoteBlock records.
// Text the owner wrote before or after that stretch is never touched.
//
// Cleaning drops Markdown decoration (quote markers, heading marks, list
// bullets, bold stars, link targets), summary and details headings (after a
// details heading only list items are kept), remarks that something could not
// be confirmed, citation markers and repeated lines, and ends with one
// "Sources · " line naming the result's sources by host.
//
// Positions and counts are user-perceived characters (grapheme clusters).
// Pure functions of their arguments; nothing fails: when nothing is to be
// written, `notes` hands back the task's description and block unchanged. Any
// thread.

#include "QiroCore/Model/KivNoteBlock.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Model/TaskResult.h"

#include <QString>

#include <optional>

namespace qiro::TaskAnswerNotes {

// The ready detail of a hand-off when it is not empty, else the result's body.
QString answerText(const TaskResult& result);

// The note lines joined by line feeds; empty when nothing is worth keeping.
QString clean(const TaskResult& result);

// Whether `description` (quote markers at line starts ignored) already holds the
// answer's text before its sources, plain or cleaned.
bool alreadyIncluded(const TaskResult& result, const QString& description);

// Where a block's text stands in `description` now, as a range of UTF-16 units
// {start, length}: at its recorded offset, else its one occurrence; none when
// the text is empty, missing or occurs more than once away from the offset.
struct Range {
    qsizetype start = 0;
    qsizetype length = 0;
};
std::optional<Range> locate(const QString& text, std::int64_t offset, const QString& description);

struct Notes {
    QString description;
    std::optional<KivNoteBlock> block;
    friend bool operator==(const Notes&, const Notes&) = default;
};
// The task's new description and note block after keeping `result`.
Notes notes(const TaskItem& task, const TaskResult& result);

}  // namespace qiro::TaskAnswerNotes
