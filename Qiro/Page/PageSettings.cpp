// The page settings kept beside the data: page layouts, saving a page as a
// filter, the rows a filtered page keeps after a change, the day plan's
// visibility, and three small functions the list pages and the page header
// share.

#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/WindowState/WindowState.h"

#include "Qiro/Page/PageProjection.h"
#include "Qiro/Base/PageStorage.h"
#include "QiroCore/Rules/EmptyPageMessage.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <vector>

namespace qiro {

namespace {

using Kind = Destination::Kind;

// How long toggling the plan holds the window still while the columns move.
constexpr double kPlanToggleHold = 0.3;

}  // namespace

// MARK: In-place changes

void Page::modifyViewOptions(const std::function<void(QHash<QString, PageViewOptions>&)>& edit) {
    edit(m_viewOptions);
    Q_EMIT viewOptionsChanged();
}

void Page::modifySavedFilters(const std::function<void(QList<SavedFilter>&)>& edit) {
    edit(m_savedFilters);
    Q_EMIT savedFiltersChanged();
}

// MARK: Layout

void Page::setPageLayout(ProjectLayout layout, const std::optional<Destination>& page) {
    const Destination target = page.value_or(m_destination);
    if (!layoutChoices(target).contains(layout))
        return;
    if (target.kind() == Kind::project) {
        // A project keeps its layout; the store records and saves the change.
        m_store.updateProject(target.id(), [layout](Project& p) { p.layout = layout; });
        return;
    }
    if (target.kind() == Kind::savedFilter) {
        const auto it = std::find_if(m_savedFilters.cbegin(), m_savedFilters.cend(),
                                     [&](const SavedFilter& f) { return f.id == target.id(); });
        if (it != m_savedFilters.cend()) {
            const qsizetype index = it - m_savedFilters.cbegin();
            modifySavedFilters([&](QList<SavedFilter>& filters) { filters[index].options.layout = layout; });
            Q_EMIT viewPreferencesEdited();
            return;
        }
    }
    const QString key = pageStorageKey(target);
    modifyViewOptions([&](QHash<QString, PageViewOptions>& options) {
        PageViewOptions stored = options.value(key);
        stored.layout = layout;
        options.insert(key, stored);
    });
    Q_EMIT viewPreferencesEdited();
}

// MARK: Saving a page as a filter

std::optional<SavedFilter> Page::saveFilterFromPage(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    PageViewOptions options = effectiveViewOptions();
    switch (m_destination.kind()) {
    case Kind::project:
        options.projects = {m_destination.id()};
        break;
    case Kind::inbox:
        options.projects = {m_store.inbox().id};
        break;
    case Kind::label:
        options.labels = {m_destination.label()};
        break;
    case Kind::today:
        options.date = PageViewOptions::DateFilter::today;
        break;
    default:
        break;
    }
    const ProjectLayout layout = pageLayout();
    options.layout = layout == ProjectLayout::roadmap ? ProjectLayout::list : layout;
    return addSavedFilter(trimmed, options);
}

// MARK: Rows a page keeps

void Page::retainAddedTask(const TaskItem& task) {
    if (!m_projector->currentPageShows(task) || !effectiveViewOptions().hasActiveFilters())
        return;
    m_pageRetained.insert(task.id());
    Q_EMIT pageRetainedChanged();
}

void Page::retainShownTask(const QUuid& taskID) {
    if (!effectiveViewOptions().hasActiveFilters() && !isKivWorkPage())
        return;
    if (!m_projector->currentProjection()->matches().contains(taskID))
        return;
    m_pageRetained.insert(taskID);
    Q_EMIT pageRetainedChanged();
}

void Page::keepListedOnPage(const QUuid& taskID) {
    QSet<QUuid> retained = m_pageRetained;
    retained.insert(taskID);
    setPageRetained(retained);
}

// MARK: Plan

void Page::togglePlanHidden() {
    m_window.holdWindowStill(kPlanToggleHold);
    m_planHidden = !m_planHidden;
    Q_EMIT planHiddenChanged();
    Q_EMIT viewPreferencesEdited();
}

// MARK: Shared page functions

QList<TaskItem> Page::rootTasks(const QList<TaskItem>& tasks) const {
    QList<TaskItem> roots;
    roots.reserve(tasks.size());
    QSet<QUuid> seen;
    seen.reserve(tasks.size());
    // The ids met on one climb (outlines are shallow: a short list, no hashing).
    std::vector<QUuid> visited;
    for (const TaskItem& task : tasks) {
        if (!task.parentID()) {
            if (!seen.contains(task.id())) {
                seen.insert(task.id());
                roots.append(task);
            }
            continue;
        }
        // Climbs through the store's own list: no task is copied on the way.
        const TaskItem* root = &task;
        visited.assign(1, task.id());
        while (const std::optional<QUuid> parent = root->parentID()) {
            if (std::find(visited.cbegin(), visited.cend(), *parent) != visited.cend())
                break;  // a cycle: stop at the last task before the repeat
            const std::optional<qsizetype> up = m_store.index().positionOf(*parent);
            if (!up)
                break;
            visited.push_back(*parent);
            root = &m_store.snapshot().tasks.at(*up);
        }
        if (!seen.contains(root->id())) {
            seen.insert(root->id());
            roots.append(*root);
        }
    }
    return roots;
}

PageViewOptions Page::listOrderOptions() const {
    const PageViewOptions effective = effectiveViewOptions();
    PageViewOptions options;
    options.completed = true;
    options.sort = effective.sort;
    options.descending = effective.descending;
    return options;
}

std::optional<Page::PageEmptyText> Page::pageEmptyText() const {
    const std::shared_ptr<PageProjection> projection = m_projector->currentProjection();
    if (!projection->visible().isEmpty())
        return std::nullopt;
    const PageViewOptions effective = effectiveViewOptions();
    const auto fixed = [](PageViewRules::EmptyPage page) {
        const EmptyPageMessage m = PageViewRules::emptyText(page);
        return PageEmptyText{m.title, m.detail.value_or(QString()), false};
    };
    if (effective.hasActiveFilters() || isKivWorkPage()) {
        const EmptyPageMessage m =
            PageViewRules::filteredEmptyText(projection->build().options, projection->tally());
        return PageEmptyText{m.title, m.detail.value_or(QString()), effective.hasActiveFilters()};
    }
    switch (m_destination.kind()) {
    case Kind::inbox:
        return fixed(PageViewRules::EmptyPage::inbox);
    case Kind::today:
        return fixed(PageViewRules::EmptyPage::today);
    case Kind::upcoming:
        if (upcomingLayout() == ProjectLayout::list)
            return fixed(PageViewRules::EmptyPage::upcoming);
        return std::nullopt;
    case Kind::project: {
        const std::optional<Project> project = m_store.project(m_destination.id());
        if (!project || project->effectiveLayout() == ProjectLayout::list)
            return fixed(PageViewRules::EmptyPage::project);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace qiro
