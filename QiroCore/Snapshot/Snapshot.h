#pragma once
// The whole store document as one value: every project, task, comment,
// reminder, completion, label, day block and section, the default reminder,
// the reset-subtasks setting and the owner's About me text.
//
// The lists are Qt's implicitly shared lists, so copying a Snapshot (undo keeps
// earlier ones, the writer queue gets one per save) copies a few pointers; tasks
// share their fields too. A Snapshot is a plain value: copies may be read on any
// thread, one variable is not written from two threads at once.
//
// Its own JSON form (keys equal to the field names) is written in the order
// "version", "projects", "tasks", "comments", "reminders", "completions",
// "labels", "dayBlocks", "sections", "reminderSettings", "resetSubtasks",
// "aboutMe"; every key is written ("aboutMe" only when present). Reading
// accepts a missing or null key as its reading default (note "version" 1, not
// the 5 of a new document); a wrongly typed value fails the whole read with the
// decoder's JsonError. The store file uses the compact store format instead.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Snapshot/CompletionRecord.h"
#include "QiroCore/Rules/DayPlan.h"
#include "QiroCore/Rules/ReminderSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qiro {

struct Snapshot {
    // The version of a document made or opened by this program.
    static constexpr std::int64_t kCurrentVersion = 5;
    // The version a document read without "version" is taken to have.
    static constexpr std::int64_t kUnversioned = 1;

    std::int64_t version = kCurrentVersion;
    QList<Project> projects;        // the Inbox among them
    QList<TaskItem> tasks;          // open and completed, subtasks included; new ones appended
    QList<Comment> comments;        // all tasks' comments, in the order added
    QList<Reminder> reminders;
    ReminderSettings reminderSettings;
    bool resetSubtasks = true;      // completing a repeating task reopens its subtasks
    QList<CompletionRecord> completions;  // oldest first
    QStringList labels;             // canonical form, each label once
    QList<DayBlock> dayBlocks;      // in the order placed
    QList<ProjectSection> sections;
    std::optional<QString> aboutMe; // absent rather than empty

    // A new document: version 5, lists empty, default reminder on at 30 minutes,
    // reset-subtasks on, no About me.
    Snapshot() = default;

    // The document with its day values (untimed due dates, start dates, day-block
    // days) re-anchored from `from`'s time zone to `to`'s so each keeps its
    // calendar day. With `keepTimeOfDay`, a value keeps its distance from the start
    // of its day, and equal zones return the document unchanged; without it every
    // day value moves to the start of its day in `to`. Unchanged tasks keep sharing
    // their fields. Pure.
    Snapshot rebasingDays(const CivilCalendar& from, const CivilCalendar& to, bool keepTimeOfDay) const;

    Json toJson() const;
    static Snapshot fromJson(const Json& value, const std::string& path = {});

    // All twelve fields in order, stopping at the first difference; tasks that
    // share their field storage compare equal without looking at their fields.
    friend bool operator==(const Snapshot& a, const Snapshot& b);
};

}  // namespace qiro
