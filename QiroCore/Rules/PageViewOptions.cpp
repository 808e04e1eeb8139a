#include "QiroCore/Rules/PageViewOptions.h"

#include "QiroCore/Model/RecordJson.h"

#include "QiroCore/Model/Hasher.h"

namespace qiro {

namespace {

template <typename E, std::size_t N>
std::optional<E> fromRawIn(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view raw) {
    for (const auto& [value, text] : table)
        if (text == raw)
            return value;
    return std::nullopt;
}

template <typename E, std::size_t N>
std::string_view rawIn(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [v, text] : table)
        if (v == value)
            return text;
    return {};
}

using O = PageViewOptions;

constexpr std::array<std::pair<O::Sort, std::string_view>, 5> kSorts{{
    {O::Sort::manual, "Manual"},
    {O::Sort::date, "Date"},
    {O::Sort::priority, "Priority"},
    {O::Sort::name, "Name"},
    {O::Sort::added, "Date added"},
}};
constexpr std::array<std::pair<O::Grouping, std::string_view>, 6> kGroupings{{
    {O::Grouping::none, "None"},
    {O::Grouping::date, "Date"},
    {O::Grouping::priority, "Priority"},
    {O::Grouping::project, "Project"},
    {O::Grouping::label, "Label"},
    {O::Grouping::who, "Who has it"},
}};
constexpr std::array<std::pair<O::Who, std::string_view>, 4> kWhos{{
    {O::Who::all, "All"},
    {O::Who::mine, "Mine"},
    {O::Who::kiv, "Kiv"},
    {O::Who::work, "Kiv's work"},
}};
constexpr std::array<std::pair<O::Mark, std::string_view>, 3> kMarks{{
    {O::Mark::any, "Any"},
    {O::Mark::needsYou, "Needs you"},
    {O::Mark::waiting, "Waiting"},
}};
constexpr std::array<std::pair<O::DateFilter, std::string_view>, 5> kDateFilters{{
    {O::DateFilter::all, "All"},
    {O::DateFilter::overdue, "Overdue"},
    {O::DateFilter::today, "Today"},
    {O::DateFilter::week, "This week"},
    {O::DateFilter::undated, "No date"},
}};

template <typename T, typename Read>
std::set<T> setFrom(const JsonObject& o, std::string_view key, Read read) {
    std::set<T> out;
    const Json* array = o.optArray(key);
    if (!array)
        return out;
    const std::string path = o.pathOf(key);
    std::size_t i = 0;
    for (const Json& element : *array)
        out.insert(read(element, indexPath(path, i++)));
    return out;
}

}  // namespace

std::string_view rawValue(O::Sort v) { return rawIn(kSorts, v); }
std::string_view rawValue(O::Grouping v) { return rawIn(kGroupings, v); }
std::string_view rawValue(O::Who v) { return rawIn(kWhos, v); }
std::string_view rawValue(O::Mark v) { return rawIn(kMarks, v); }
std::string_view rawValue(O::DateFilter v) { return rawIn(kDateFilters, v); }

std::optional<O::Sort> sortFromRaw(std::string_view raw) { return fromRawIn(kSorts, raw); }
std::optional<O::Grouping> groupingFromRaw(std::string_view raw) { return fromRawIn(kGroupings, raw); }
std::optional<O::Who> whoFromRaw(std::string_view raw) { return fromRawIn(kWhos, raw); }
std::optional<O::Mark> markFromRaw(std::string_view raw) { return fromRawIn(kMarks, raw); }
std::optional<O::DateFilter> dateFilterFromRaw(std::string_view raw) { return fromRawIn(kDateFilters, raw); }

int PageViewOptions::activeFilterCount() const {
    int count = 0;
    if (grouping != Grouping::none && who != Who::work) ++count;
    if (completed) ++count;
    if (mark != Mark::any) ++count;
    if (sort != Sort::manual) ++count;
    if (date != DateFilter::all) ++count;
    if (!priorities.empty()) ++count;
    if (!labels.empty()) ++count;
    if (!projects.empty()) ++count;
    return count;
}

bool PageViewOptions::hasActiveFilters() const {
    if (who == Who::mine || who == Who::kiv)
        return true;
    return activeFilterCount() != 0;
}

void PageViewOptions::reset() {
    const ProjectLayout keep = layout;
    *this = PageViewOptions{};
    layout = keep;
}

void PageViewOptions::setWho(Who value) {
    who = value;
    if (value == Who::mine && mark == Mark::waiting)
        mark = Mark::any;
}

void PageViewOptions::togglePriority(Priority p) {
    if (!priorities.erase(p))
        priorities.insert(p);
}

void PageViewOptions::toggleDate(DateFilter value) { date = date == value ? DateFilter::all : value; }

void PageViewOptions::toggleMark(Mark value) { mark = mark == value ? Mark::any : value; }

Json PageViewOptions::toJson() const {
    Json o = Json::object();
    o["grouping"] = recordjson::rawJson(rawValue(grouping));
    o["layout"] = recordjson::rawJson(rawValue(layout));
    o["completed"] = completed;
    o["sort"] = recordjson::rawJson(rawValue(sort));
    o["descending"] = descending;
    o["date"] = recordjson::rawJson(rawValue(date));
    Json ps = Json::array();
    for (Priority p : priorities)
        ps.push_back(rawValue(p));
    o["priorities"] = std::move(ps);
    Json ls = Json::array();
    for (const QString& l : labels)
        ls.push_back(l.toStdString());
    o["labels"] = std::move(ls);
    Json js = Json::array();
    for (const QUuid& id : projects)
        js.push_back(uuidToJson(id));
    o["projects"] = std::move(js);
    o["who"] = recordjson::rawJson(rawValue(who));
    o["mark"] = recordjson::rawJson(rawValue(mark));
    return o;
}

PageViewOptions PageViewOptions::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    PageViewOptions out;
    out.grouping = recordjson::optEnumAt<Grouping>(o, "grouping", groupingFromRaw).value_or(Grouping::none);
    out.layout = recordjson::optEnumAt<ProjectLayout>(o, "layout", projectLayoutFromRaw).value_or(ProjectLayout::list);
    out.completed = o.optBoolean("completed").value_or(false);
    out.sort = recordjson::optEnumAt<Sort>(o, "sort", sortFromRaw).value_or(Sort::manual);
    out.descending = o.optBoolean("descending").value_or(false);
    out.date = recordjson::optEnumAt<DateFilter>(o, "date", dateFilterFromRaw).value_or(DateFilter::all);
    out.priorities = setFrom<Priority>(o, "priorities", [](const Json& e, const std::string& at) {
        const std::optional<Priority> p = priorityFromRaw(jsonInteger(e, at));
        if (!p)
            throw JsonError(at, "expected a priority from 1 to 4");
        return *p;
    });
    out.labels = setFrom<QString>(o, "labels", [](const Json& e, const std::string& at) { return jsonString(e, at); });
    out.projects = setFrom<QUuid>(o, "projects", [](const Json& e, const std::string& at) { return jsonUuid(e, at); });
    out.who = recordjson::optEnumAt<Who>(o, "who", whoFromRaw).value_or(Who::all);
    out.mark = recordjson::optEnumAt<Mark>(o, "mark", markFromRaw).value_or(Mark::any);
    return out;
}

std::size_t qHash(const PageViewOptions& o, std::size_t seed) {
    Hasher h(seed);
    h.add(rawValue(o.grouping));
    h.add(rawValue(o.layout));
    h.add(o.completed);
    h.add(rawValue(o.sort));
    h.add(o.descending);
    h.add(rawValue(o.date));
    h.addWord(o.priorities.size());
    for (Priority p : o.priorities)
        h.add(std::int64_t(rawValue(p)));
    h.addWord(o.labels.size());
    for (const QString& l : o.labels)
        h.add(l);
    h.addWord(o.projects.size());
    for (const QUuid& id : o.projects)
        h.add(id);
    h.add(rawValue(o.who));
    h.add(rawValue(o.mark));
    return h.finish();
}

}  // namespace qiro
