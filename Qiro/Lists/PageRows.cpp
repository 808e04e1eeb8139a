#include "Qiro/Lists/PageRows.h"

#include "Qiro/Lists/TaskList.h"
#include "Qiro/PageViews/PageSources.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Page/BoardColumnTasks.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Rules/PageViewRules.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Text.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <algorithm>
#include <QSet>

namespace qiro {

namespace {

using Kind = Destination::Kind;

constexpr double kGapEmptyDay = 14;
constexpr double kGapSection = 24;
constexpr int kUpcomingDays = 14;

void appendEntries(QList<PageRow>& rows, const QList<TaskListEntry>& entries, double slot, const QString& group = {}) {
    // Rows are made in place: a row is large, and a page lists thousands.
    // Room grows at least twofold, so pages of many sections add in linear time.
    const qsizetype needed = rows.size() + entries.size() + 1;
    if (rows.capacity() < needed)
        rows.reserve(std::max(needed, 2 * rows.capacity()));
    for (const TaskListEntry& entry : entries) {
        PageRow& row = rows.emplaceBack();
        row.kind = entry.match ? PageRow::Kind::task : PageRow::Kind::context;
        row.id = entry.task.id();
        row.slot = slot;
        if (!group.isEmpty())
            row.group = group;
        row.depth = entry.depth;
        if (!entry.match)
            row.title = text::shownPart(entry.task.content());
        row.task = entry.task;
    }
}

PageRow gapRow(double height, const QUuid& id, double slot, const QString& group = {}) {
    PageRow row;
    row.kind = PageRow::Kind::gap;
    row.id = id;
    row.slot = slot;
    row.group = group;
    row.gap = height;
    return row;
}

void buildCollection(const PageSources& sources, QList<PageRow>& rows) {
    const std::shared_ptr<PageProjection> projection = sources.projector.currentProjection();
    const PageViewOptions options = sources.page.effectiveViewOptions();
    if (options.grouping == PageViewOptions::Grouping::none) {
        QList<TaskItem> tasks = projection->visible();
        // The Inbox lists its tasks in stored order; its manual order is the
        // child order that reordering writes (as in a project's sections).
        if (sources.page.destination().kind() == Kind::inbox && options.sort == PageViewOptions::Sort::manual)
            std::stable_sort(tasks.begin(), tasks.end(),
                             [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
        appendEntries(rows, TaskList::shownEntries(sources, tasks), 0);
    } else {
        const Store& store = sources.store;
        const QList<TaskGroup> groups = PageViewRules::groups(
            projection->visible(), options.grouping, store.snapshot().projects, store.now(),
            sources.projector.calendar(), [&](const TaskItem& task) { return projection->holder(task); });
        const bool counted = options.grouping == PageViewOptions::Grouping::who;
        for (const TaskGroup& group : groups) {
            PageRow header;
            header.kind = PageRow::Kind::groupHeader;
            header.group = group.id;
            header.title = group.title;
            if (counted) {
                header.detail = plural::number(group.tasks.size());
                header.accent = group.id == QString::fromUtf8(rawValue(Holder::needsYou).data());
            }
            rows.append(header);
            for (const TaskItem& task : group.tasks) {
                PageRow row;
                row.kind = PageRow::Kind::task;
                row.id = task.id();
                row.group = group.id;
                row.task = task;
                rows.append(std::move(row));
            }
            rows.append(gapRow(kGapSection, {}, 0, group.id));
        }
    }

    PageRow add;
    add.kind = PageRow::Kind::inlineAdd;
    const Destination& destination = sources.page.destination();
    if (destination.kind() == Kind::project)
        add.addProject = destination.id();
    if (destination.kind() == Kind::today) {
        add.addDay = sources.store.now();
        add.addDayWords = QStringLiteral("today");
    }
    rows.append(add);
}

void buildLabel(const PageSources& sources, const QString& label, QList<PageRow>& rows) {
    const std::shared_ptr<PageProjection> projection = sources.projector.currentProjection();
    appendEntries(rows,
                  TaskList::entries(sources, sources.store.labelTasks(label), projection->matches(),
                                    projection->display()),
                  0);
}

void buildUpcoming(const PageSources& sources, const std::optional<Instant>& selectedDay, QList<PageRow>& rows) {
    const UpcomingWindow window = PageRows::upcomingWindow(sources, selectedDay);
    const std::shared_ptr<PageProjection> projection = sources.projector.currentProjection();
    const bool filtered = sources.page.effectiveViewOptions().hasActiveFilters();
    const CivilCalendar& calendar = sources.store.calendar();
    // Only the fortnight shown: the page's scope runs months ahead.
    const Instant end = calendar.startOfDay(calendar.addingDays(window.start, kUpcomingDays));
    const QMap<Instant, QList<TaskItem>> completedByDay = projection->completedByDayIn(window.start, end);
    const QMap<Instant, QSet<QUuid>> matchesByDay = projection->matchesByDayIn(window.start, end);

    const QList<Store::UpcomingDay> days = sources.store.upcomingDays(kUpcomingDays, window.start);
    // Room for every day's rows at once (its tasks, a heading, an add line and
    // a gap): thousands of rows on a large store, never moved by a growth.
    qsizetype room = rows.size();
    for (const Store::UpcomingDay& day : days)
        room += day.tasks.size() + 3;
    rows.reserve(room);
    for (const Store::UpcomingDay& day : days) {
        QList<TaskItem> tasks = day.tasks;
        tasks += completedByDay.value(day.day);
        if (filtered && sources.projector.shownTasks(tasks).isEmpty())
            continue;
        const double slot = day.day.secondsSince2001;

        PageRow header;
        header.kind = PageRow::Kind::dayHeader;
        header.slot = slot;
        header.title = PageRows::daySectionTitle(day.day, window.tomorrow, sources);
        rows.append(header);

        const QSet<QUuid> matches = matchesByDay.value(day.day);
        appendEntries(rows, TaskList::entries(sources, tasks, matches, projection->displaySet(matches)), slot);

        PageRow add;
        add.kind = PageRow::Kind::inlineAdd;
        add.slot = slot;
        add.addDay = day.day;
        add.addDayWords = formatDate(day.day, calendar, u"MMMd", u"MMM d");
        rows.append(add);
        rows.append(gapRow(tasks.isEmpty() ? kGapEmptyDay : kGapSection, {}, slot));
    }
}

void buildProject(const PageSources& sources, const QUuid& projectID, QList<PageRow>& rows) {
    const PageViewOptions options = sources.page.effectiveViewOptions();
    const std::shared_ptr<PageProjection> projection = sources.projector.currentProjection();
    const QList<ProjectSection> sections = sources.store.sectionsIncludingNone(projectID, options.completed);
    const bool filtered = options.hasActiveFilters();

    const auto group = [&](const ProjectSection& section) {
        const bool placeholder = section.id == section.projectID;
        const BoardColumnTasks column = sources.projector.boardColumn(section);
        const bool collapsed = !placeholder && section.collapsed.value_or(false);
        const bool archived = section.archived.value_or(false);
        if (!placeholder) {
            PageRow header;
            header.kind = PageRow::Kind::sectionHeader;
            header.id = section.id;
            header.title = section.name;
            header.detail = plural::number(column.shown().size());
            header.collapsed = collapsed;
            header.archived = archived;
            // The header's project (its projectID role).
            header.addProject = section.projectID;
            rows.append(header);
        }
        if (collapsed)
            return;
        appendEntries(rows,
                      TaskList::entries(sources, column.all(), projection->matches(), projection->display()), 0);
        if (!archived) {
            PageRow add;
            add.kind = PageRow::Kind::inlineAdd;
            add.id = section.id;
            add.addProject = section.projectID;
            if (!placeholder)
                add.addSection = section.id;
            rows.append(add);
        }
    };

    if (sections.isEmpty())
        return;
    group(sections.first());
    // The store inserts a new section among the unarchived ones, so a
    // divider's position counts only those above it.
    int unarchivedAbove = 0;
    const auto divider = [&](const QUuid& below) {
        PageRow row;
        row.kind = PageRow::Kind::divider;
        row.id = below;
        row.position = unarchivedAbove;
        rows.append(row);
    };
    for (qsizetype i = 1; i < sections.size(); ++i) {
        const ProjectSection& section = sections.at(i);
        divider(section.id);
        bool shown = true;
        if (filtered) {
            const QList<TaskItem> listed = sources.projector.boardColumn(section).all();
            shown = std::any_of(listed.cbegin(), listed.cend(),
                                [&](const TaskItem& task) { return projection->matches().contains(task.id()); });
        }
        if (shown)
            group(section);
        if (!section.archived.value_or(false))
            ++unarchivedAbove;
    }
    divider({});
}

}  // namespace

ListPage PageRows::pageFor(const PageSources& sources) {
    if (sources.page.isGroupedList())
        return ListPage::collection;
    switch (sources.page.destination().kind()) {
    case Kind::upcoming:
        return ListPage::upcoming;
    case Kind::project:
        return ListPage::project;
    case Kind::label:
        return ListPage::label;
    case Kind::labels:
        return ListPage::labels;
    case Kind::completed:
        return ListPage::completed;
    default:
        return ListPage::collection;
    }
}

QString PageRows::pageName(ListPage page) {
    switch (page) {
    case ListPage::collection: return QStringLiteral("collection");
    case ListPage::upcoming: return QStringLiteral("upcoming");
    case ListPage::project: return QStringLiteral("project");
    case ListPage::label: return QStringLiteral("label");
    case ListPage::labels: return QStringLiteral("labels");
    case ListPage::completed: return QStringLiteral("completed");
    }
    return {};
}

ListPage PageRows::pageNamed(const QString& name) {
    for (ListPage page : {ListPage::collection, ListPage::upcoming, ListPage::project, ListPage::label,
                          ListPage::labels, ListPage::completed}) {
        if (pageName(page) == name)
            return page;
    }
    return ListPage::collection;
}

PageRowsInput PageRows::inputFor(const PageSources& sources) {
    PageRowsInput input;
    input.page = pageFor(sources);
    input.label = sources.page.destination().label();
    input.projectID = sources.page.destination().id();
    return input;
}

UpcomingWindow PageRows::upcomingWindow(const PageSources& sources, const std::optional<Instant>& selectedDay) {
    // Tomorrow and the days both come from the store's clock and calendar, so
    // the "Tomorrow" mark and the day sections agree around midnight and in
    // another zone.
    const Store& store = sources.store;
    const CivilCalendar& calendar = store.calendar();
    const Instant tomorrow = calendar.addingDays(calendar.startOfDay(store.now()), 1);
    Instant start = selectedDay ? calendar.startOfDay(*selectedDay) : tomorrow;
    if (start < tomorrow)
        start = tomorrow;
    return UpcomingWindow{tomorrow, start};
}

QString PageRows::daySectionTitle(Instant day, Instant tomorrow, const PageSources& sources) {
    const CivilCalendar& calendar = sources.store.calendar();
    const bool isTomorrow = calendar.startOfDay(day) == tomorrow;
    return formatDate(day, calendar, u"dMMM", u"d MMM") +
           (isTomorrow ? QStringLiteral(" · Tomorrow · ") : QStringLiteral(" · ")) +
           formatDate(day, calendar, u"EEEE", u"EEEE");
}

QList<PageRow> PageRows::build(const PageSources& sources, const PageRowsInput& input) {
    QList<PageRow> rows;
    switch (input.page) {
    case ListPage::collection:
        buildCollection(sources, rows);
        break;
    case ListPage::upcoming:
        buildUpcoming(sources, input.upcomingDay, rows);
        break;
    case ListPage::project:
        buildProject(sources, input.projectID, rows);
        break;
    case ListPage::label:
        buildLabel(sources, input.label, rows);
        break;
    case ListPage::labels:
    case ListPage::completed:
        break;
    }
    return rows;
}

QList<QUuid> PageRows::taskOrder(const QList<PageRow>& rows) {
    QList<QUuid> order;
    QSet<QUuid> seen;
    for (const PageRow& row : rows) {
        if (row.kind == PageRow::Kind::task && !seen.contains(row.id)) {
            seen.insert(row.id);
            order.append(row.id);
        }
    }
    return order;
}

}  // namespace qiro
