#pragma once
// How a page's tasks fall under headings (by due day, priority, project, label or
// who holds each task), and the page's counts by holder.
//
// Pure functions of their arguments; any thread with a calendar of its own. The
// date headings use a per-thread ICU formatter in the locale of
// text::collationLocale() and the calendar's time zone.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace qiro {

// One heading of a page and the tasks under it, in page order.
struct TaskGroup {
    QString id;     // unique within one result
    QString title;  // the heading shown
    QList<TaskItem> tasks;

    friend bool operator==(const TaskGroup& a, const TaskGroup& b) = default;
};

// Who holds a task. The raw value is the heading and the id of its group, and the
// order of kAllHolders is the order of the groups.
enum class Holder { needsYou, working, waiting, yours };

inline constexpr std::array<Holder, 4> kAllHolders{Holder::needsYou, Holder::working, Holder::waiting, Holder::yours};

// "Needs you", "Working", "Waiting", "Yours".
std::string_view rawValue(Holder h);
// Exactly those four strings; anything else gives none.
std::optional<Holder> holderFromRaw(std::string_view raw);

// A page's tasks counted by holder; the four counts add up to the task count.
struct PageTally {
    std::int64_t mine = 0;
    std::int64_t needsYou = 0;
    std::int64_t working = 0;
    std::int64_t waiting = 0;

    // Counts one task: `yours` in mine; `needsYou` in needsYou only when the task
    // is Kiv's work (isKivWork), else in mine; working and waiting as themselves.
    void add(Holder holder, bool isKivWork);

    friend bool operator==(const PageTally&, const PageTally&) = default;
};

namespace PageViewRules {

// Splits `tasks` (already chosen and ordered) into groups.
//   none     - one group "all" with an empty title, also when there are no tasks;
//   date     - by the start of the due's day ("Today" or the full date), undated
//              last under "No date";
//   priority - "Priority 1" ... "Priority 4";
//   project  - by project id, headed by the first matching project's name
//              ("Project" when unknown), in localized order of the headings;
//   label    - one group per label as written (a task may appear in several),
//              unlabelled last under "No label";
//   who      - by `holder(task)` in the order of kAllHolders.
// Groups are never empty and tasks keep their input order inside each.
QList<TaskGroup> groups(const QList<TaskItem>& tasks, PageViewOptions::Grouping grouping,
                        const QList<Project>& projects, Instant now, const CivilCalendar& calendar,
                        const std::function<Holder(const TaskItem&)>& holder);

// The heading of a day that is not today: full weekday, abbreviated month, day
// and year in the locale of text::collationLocale() ("Friday, Jun 14, 2024").
QString dayHeading(Instant day, const CivilCalendar& calendar);

}  // namespace PageViewRules

}  // namespace qiro
