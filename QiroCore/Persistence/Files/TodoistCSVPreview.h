#pragma once
// A Todoist project CSV read into a document that the import treats exactly
// like a decoded export: one project named after the file, its sections, tasks
// with subtasks, and notes as comments.
//
// Columns (by header name, any letter case): TYPE ("task", "section" or
// "note"), CONTENT (a task's name with its @labels, a section's name or a
// note's text), DESCRIPTION, PRIORITY (1 = p1, the highest, to 4 = p4),
// INDENT (1 = top level, 2 and more = subtask depth), AUTHOR, RESPONSIBLE,
// DATE (words such as "every monday" or "Jan 5 2026 10:00"), DATE_LANG,
// TIMEZONE, and optionally DURATION with DURATION_UNIT ("minute" or "day").
// A note belongs to the task above it.
//
// What has no field of its own is kept in the task's notes (the responsible
// person, a duration, a date Kiv cannot read); what is skipped or changed is
// listed in `warnings`. Pure: reads no clock and touches no file.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace qiro {

struct TodoistCSVPreview {
    Snapshot snapshot;
    QStringList warnings;  // at most a screenful; further ones are counted in the last line

    // Throws CsvError with one sentence for the owner when the file cannot be
    // read: not UTF-8 text, cut off inside a quote, or without the TYPE and
    // CONTENT columns. `name` is the file name without its extension.
    static TodoistCSVPreview parse(const QByteArray& bytes, const QString& name, Instant now,
                                   const CivilCalendar& calendar);
    // The same, calling `onRecord` with the bytes read so far before each
    // record is taken (for a progress figure); an exception it throws ends
    // the reading and passes through.
    static TodoistCSVPreview parse(const QByteArray& bytes, const QString& name, Instant now,
                                   const CivilCalendar& calendar,
                                   const std::function<void(qsizetype bytesRead)>& onRecord);
};

}  // namespace qiro
