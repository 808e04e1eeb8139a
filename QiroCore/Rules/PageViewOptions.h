#pragma once
// How one page shows its tasks: layout, grouping, sort, whether completed tasks
// appear, and the filters that narrow it. Kept per page in the view preferences.
//
// JSON: one object keyed by the field names; on reading every key is optional
// (absent or null gives the default) and unknown keys are ignored, but a present
// key of the wrong type or an unknown raw value fails the whole object. All eleven
// keys are always written; sets as arrays in ascending order. The raw values of
// the enumerations are the words the interface shows and are stored: they must
// not change.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/Project.h"

#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <set>
#include <string_view>

namespace qiro {

struct PageViewOptions {
    enum class Sort { manual, date, priority, name, added };
    enum class Grouping { none, date, priority, project, label, who };
    enum class Who { all, mine, kiv, work };
    enum class Mark { any, needsYou, waiting };
    enum class DateFilter { all, overdue, today, week, undated };

    // The choices the pickers offer, in this order.
    static constexpr std::array<Sort, 5> allSorts{Sort::manual, Sort::date, Sort::priority, Sort::name, Sort::added};
    static constexpr std::array<Grouping, 6> allGroupings{Grouping::none,    Grouping::date,  Grouping::priority,
                                                          Grouping::project, Grouping::label, Grouping::who};
    static constexpr std::array<DateFilter, 5> allDateFilters{DateFilter::all, DateFilter::overdue, DateFilter::today,
                                                              DateFilter::week, DateFilter::undated};

    Grouping grouping = Grouping::none;
    ProjectLayout layout = ProjectLayout::list;
    bool completed = false;            // completed tasks are shown
    Sort sort = Sort::manual;
    bool descending = false;           // reverses the chosen sort, never the manual order
    DateFilter date = DateFilter::all;
    std::set<Priority> priorities;     // empty keeps every priority
    std::set<QString> labels;          // empty keeps every label
    std::set<QUuid> projects;          // empty keeps every project
    Who who = Who::all;
    Mark mark = Mark::any;

    // `who` mine or kiv, or any counted filter.
    bool hasActiveFilters() const;
    // 0 to 8: grouping (except while `who` is work), completed, mark, sort, date and
    // the three sets. Layout, descending and who never count.
    int activeFilterCount() const;

    // Every field back to its default except `layout`.
    void reset();
    // Choosing `mine` drops a `waiting` mark: the owner's own tasks never wait on Kiv.
    void setWho(Who value);
    void togglePriority(Priority p);
    void toggleDate(DateFilter value);  // the same filter again returns to `all`
    void toggleMark(Mark value);        // the same mark again returns to `any`

    Json toJson() const;
    // Throws JsonError naming the key path and the problem.
    static PageViewOptions fromJson(const Json& value, const std::string& path = {});

    friend bool operator==(const PageViewOptions& a, const PageViewOptions& b) = default;
};

std::size_t qHash(const PageViewOptions& options, std::size_t seed = 0);

// Raw values: "Manual", "Date", "Priority", "Name", "Date added"; "None", "Date",
// "Priority", "Project", "Label", "Who has it"; "All", "Mine", "Kiv", "Kiv's work";
// "Any", "Needs you", "Waiting"; "All", "Overdue", "Today", "This week", "No date".
std::string_view rawValue(PageViewOptions::Sort v);
std::string_view rawValue(PageViewOptions::Grouping v);
std::string_view rawValue(PageViewOptions::Who v);
std::string_view rawValue(PageViewOptions::Mark v);
std::string_view rawValue(PageViewOptions::DateFilter v);

// Exactly the raw values (case and spaces included); anything else gives none.
std::optional<PageViewOptions::Sort> sortFromRaw(std::string_view raw);
std::optional<PageViewOptions::Grouping> groupingFromRaw(std::string_view raw);
std::optional<PageViewOptions::Who> whoFromRaw(std::string_view raw);
std::optional<PageViewOptions::Mark> markFromRaw(std::string_view raw);
std::optional<PageViewOptions::DateFilter> dateFilterFromRaw(std::string_view raw);

}  // namespace qiro
