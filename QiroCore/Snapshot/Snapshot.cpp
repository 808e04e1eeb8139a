#include "QiroCore/Snapshot/Snapshot.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

#include <QHash>
#include <cmath>

namespace qiro {

namespace {

// A missing or null key gives an empty list.
template <typename T>
QList<T> listFrom(const JsonObject& o, std::string_view key) {
    const Json* a = o.optArray(key);
    return a ? recordjson::recordListFrom<T>(*a, o.pathOf(key)) : QList<T>();
}

}  // namespace

Json Snapshot::toJson() const {
    Json o = Json::object();
    o["version"] = version;
    o["projects"] = recordjson::recordList(projects);
    o["tasks"] = recordjson::recordList(tasks);
    o["comments"] = recordjson::recordList(comments);
    o["reminders"] = recordjson::recordList(reminders);
    o["completions"] = recordjson::recordList(completions);
    o["labels"] = recordjson::stringList(labels);
    o["dayBlocks"] = recordjson::recordList(dayBlocks);
    o["sections"] = recordjson::recordList(sections);
    o["reminderSettings"] = reminderSettings.toJson();
    o["resetSubtasks"] = resetSubtasks;
    if (aboutMe)
        o["aboutMe"] = qiro::toJson(*aboutMe);
    return o;
}

Snapshot Snapshot::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    Snapshot s;
    s.version = o.optInteger("version").value_or(kUnversioned);
    s.projects = listFrom<Project>(o, "projects");
    s.tasks = listFrom<TaskItem>(o, "tasks");
    s.comments = listFrom<Comment>(o, "comments");
    s.reminders = listFrom<Reminder>(o, "reminders");
    if (const Json* settings = o.find("reminderSettings"))
        s.reminderSettings = ReminderSettings::fromJson(*settings, o.pathOf("reminderSettings"));
    s.resetSubtasks = o.boolean("resetSubtasks", true);
    s.completions = listFrom<CompletionRecord>(o, "completions");
    if (const Json* labels = o.find("labels"))
        s.labels = recordjson::stringListFrom(*labels, o.pathOf("labels"));
    s.dayBlocks = listFrom<DayBlock>(o, "dayBlocks");
    s.sections = listFrom<ProjectSection>(o, "sections");
    s.aboutMe = o.optString("aboutMe");
    return s;
}

Snapshot Snapshot::rebasingDays(const CivilCalendar& from, const CivilCalendar& to, bool keepTimeOfDay) const {
    if (keepTimeOfDay && from.timeZoneId() == to.timeZoneId())
        return *this;
    // Many tasks share a day: convert each distinct instant once.
    QHash<double, double> memo;
    auto rebase = [&](Instant d) -> Instant {
        const auto it = memo.constFind(d.secondsSince2001);
        if (it != memo.constEnd())
            return Instant{it.value()};
        if (!std::isfinite(d.secondsSince2001))
            return d;
        const Instant base = to.startOfDay(from.date(d));
        Instant result = base;
        if (keepTimeOfDay)
            result = base.adding(d.secondsSince(from.startOfDay(d)));
        memo.insert(d.secondsSince2001, result.secondsSince2001);
        return result;
    };
    Snapshot out = *this;
    for (qsizetype i = 0; i < out.tasks.size(); ++i) {
        const TaskItem& task = out.tasks.at(i);
        std::optional<Due> due = task.due();
        bool dueMoved = false;
        if (due && !due->hasTime) {
            const Instant moved = rebase(due->date);
            if (moved != due->date) {
                due->date = moved;
                dueMoved = true;
            }
        }
        std::optional<Instant> start = task.startDate();
        bool startMoved = false;
        if (start) {
            const Instant moved = rebase(*start);
            if (moved != *start) {
                start = moved;
                startMoved = true;
            }
        }
        if (!dueMoved && !startMoved)
            continue;
        TaskItem& writable = out.tasks[i];
        if (dueMoved)
            writable.setDue(std::move(due));
        if (startMoved)
            writable.setStartDate(start);
    }
    for (qsizetype i = 0; i < out.dayBlocks.size(); ++i) {
        const Instant moved = rebase(out.dayBlocks.at(i).day);
        if (moved != out.dayBlocks.at(i).day)
            out.dayBlocks[i].day = moved;
    }
    return out;
}

bool operator==(const Snapshot& a, const Snapshot& b) {
    // QList's == compares sizes first and shortcuts on shared storage.
    return a.version == b.version && a.projects == b.projects && a.tasks == b.tasks &&
           a.comments == b.comments && a.reminders == b.reminders && a.reminderSettings == b.reminderSettings &&
           a.resetSubtasks == b.resetSubtasks && a.completions == b.completions &&
           sameTexts(a.labels, b.labels) && a.dayBlocks == b.dayBlocks && a.sections == b.sections &&
           sameText(a.aboutMe, b.aboutMe);
}

}  // namespace qiro
