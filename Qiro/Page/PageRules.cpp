// The page view rules: for the page shown, its layout, the options
// that take effect, its title and saved filter, and the hand-off sets its
// marks select. Nothing here is cached; every call reads the page anew.

#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Page/PageProjection.h"
#include "Qiro/Base/PageStorage.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

using Kind = Destination::Kind;

bool pageListsOnly(Kind kind) {
    return kind == Kind::labels || kind == Kind::completed;
}

}  // namespace

// MARK: Stored and effective options

PageViewOptions Page::storedViewOptions() const {
    const QString key = pageStorageKey(m_destination);
    if (isKivWorkPage()) {
        PageViewOptions options = m_viewOptions.value(key);
        options.grouping = SavedFilter::kivWork().options.grouping;
        options.who = SavedFilter::kivWork().options.who;
        return options;
    }
    if (m_destination.kind() == Kind::savedFilter) {
        for (const SavedFilter& filter : m_savedFilters) {
            if (filter.id == m_destination.id())
                return filter.options;
        }
    }
    PageViewOptions options;
    if (m_destination.kind() == Kind::today)
        options.layout = ProjectLayout::calendar;
    if (const auto it = m_viewOptions.constFind(key); it != m_viewOptions.cend())
        options = *it;
    options.who = m_pageWho;
    options.mark = m_pageMark;
    return options;
}

bool Page::allowsGroupingIn(ProjectLayout layout) const {
    switch (layout) {
    case ProjectLayout::list:
    case ProjectLayout::calendar:
        return !pageListsOnly(m_destination.kind());
    case ProjectLayout::board:
        // The board of a project or the Inbox has the sections as columns.
        return !pageProject() && !pageListsOnly(m_destination.kind());
    case ProjectLayout::roadmap:
        return false;
    }
    return false;
}

Page::Rules Page::rules() const {
    Rules rules;
    rules.stored = storedViewOptions();
    rules.layout = pageLayout();
    rules.allowsGrouping = allowsGroupingIn(rules.layout);
    const Kind kind = m_destination.kind();
    if (kind == Kind::savedFilter)
        rules.allowsSorting = true;
    else if (rules.allowsGrouping && rules.stored.grouping != PageViewOptions::Grouping::none)
        rules.allowsSorting = true;
    else if (kind == Kind::project)
        rules.allowsSorting = rules.layout == ProjectLayout::list;
    else
        rules.allowsSorting = kind == Kind::inbox || kind == Kind::label;

    PageViewOptions& e = rules.effective;
    e = rules.stored;
    if (!rules.allowsGrouping)
        e.grouping = PageViewOptions::Grouping::none;
    if (!rules.allowsSorting) {
        e.sort = PageViewOptions::Sort::manual;
        e.descending = false;
    }
    if (!pageAllowsDateFilter())
        e.date = PageViewOptions::DateFilter::all;
    if (!pageAllowsProjectFilter())
        e.projects.clear();
    if (isKivWorkPage())
        e.completed = false;
    return rules;
}

PageViewOptions Page::effectiveViewOptions() const {
    return rules().effective;
}

bool Page::rowsReorderable() const {
    if (savedFilterForDestination() || effectiveViewOptions().hasActiveFilters())
        return false;
    return m_destination.kind() != Kind::start;
}

// MARK: Layout

ProjectLayout Page::pageLayout() const {
    const Kind kind = m_destination.kind();
    if (kind == Kind::project) {
        const std::optional<Project> project = m_store.project(m_destination.id());
        return project ? project->effectiveLayout() : ProjectLayout::list;
    }
    ProjectLayout layout = ProjectLayout::list;
    if (kind == Kind::savedFilter && !isKivWorkPage()) {
        for (const SavedFilter& filter : m_savedFilters) {
            if (filter.id == m_destination.id()) {
                layout = filter.options.layout;
                break;
            }
        }
    } else if (const auto it = m_viewOptions.constFind(pageStorageKey(m_destination)); it != m_viewOptions.cend()) {
        layout = it->layout;
    } else if (kind == Kind::today) {
        layout = ProjectLayout::calendar;
    }
    return layoutChoices(m_destination).contains(layout) ? layout : ProjectLayout::list;
}

ProjectLayout Page::upcomingLayout() const {
    const auto it = m_viewOptions.constFind(pageStorageKey(Destination::fixed(Kind::upcoming)));
    return it == m_viewOptions.cend() ? ProjectLayout::list : it->layout;
}

// MARK: What the page honours

bool Page::pageAllowsGrouping() const {
    return allowsGroupingIn(pageLayout());
}

bool Page::pageAllowsSorting() const {
    return rules().allowsSorting;
}

bool Page::pageAllowsDateFilter() const {
    const Kind kind = m_destination.kind();
    return kind == Kind::savedFilter || kind == Kind::project || kind == Kind::inbox || kind == Kind::label;
}

bool Page::pageAllowsProjectFilter() const {
    const Kind kind = m_destination.kind();
    return kind == Kind::savedFilter || kind == Kind::today || kind == Kind::upcoming;
}

bool Page::isKivWorkPage() const {
    return m_destination == Destination::savedFilter(SavedFilter::kivWork().id);
}

bool Page::isGroupedList() const {
    const Rules current = rules();
    return current.layout == ProjectLayout::list && current.effective.grouping != PageViewOptions::Grouping::none;
}

// MARK: Title and saved filter

QString Page::pageTitle() const {
    switch (m_destination.kind()) {
    case Kind::savedFilter: {
        const std::optional<SavedFilter> filter = savedFilterForDestination();
        return filter ? filter->name : QStringLiteral("Filter");
    }
    case Kind::project: {
        const std::optional<Project> project = m_store.project(m_destination.id());
        return project ? project->name : QStringLiteral("Project");
    }
    case Kind::label:
        return QStringLiteral("@") + m_destination.label();
    case Kind::inbox:
        return QStringLiteral("Inbox");
    case Kind::today:
        return QStringLiteral("Today");
    case Kind::upcoming:
        return QStringLiteral("Upcoming");
    case Kind::labels:
    case Kind::completed:
    case Kind::search:
    case Kind::start:
        return QStringLiteral("Tasks");
    }
    return QStringLiteral("Tasks");
}

std::optional<SavedFilter> Page::savedFilterForDestination() const {
    if (m_destination.kind() != Kind::savedFilter)
        return std::nullopt;
    if (m_destination.id() == SavedFilter::kivWork().id)
        return SavedFilter::kivWork();
    for (const SavedFilter& filter : m_savedFilters) {
        if (filter.id == m_destination.id())
            return filter;
    }
    return std::nullopt;
}

QList<SavedFilter> Page::allSavedFilters() const {
    return SavedFilter::withKivWork(m_savedFilters);
}

// MARK: Owner filter and marks

bool Page::pageShowsOwnerFilter() const {
    if (isKivWorkPage())
        return false;
    const PageViewOptions effective = effectiveViewOptions();
    return m_projector->currentProjection()->hasAgents() || effective.who != PageViewOptions::Who::all ||
           effective.mark != PageViewOptions::Mark::any;
}

QSet<QUuid> Page::markTaskIDs(PageViewOptions::Mark mark) const {
    switch (mark) {
    case PageViewOptions::Mark::any:
        return {};
    case PageViewOptions::Mark::needsYou: {
        QSet<QUuid> ids;
        for (const TaskItem& task : m_handoffInputs.needsYouTasks(m_store))
            ids.insert(task.id());
        return ids;
    }
    case PageViewOptions::Mark::waiting:
        return m_handoffInputs.asleepTaskIDs();
    }
    return {};
}

std::optional<QUuid> Page::pageProject() const {
    switch (m_destination.kind()) {
    case Destination::Kind::project:
        return m_destination.id();
    case Destination::Kind::inbox:
        return m_store.inbox().id;
    default:
        return std::nullopt;
    }
}

QString Page::pageProjectID() const {
    return idText(pageProject());
}

}  // namespace qiro
