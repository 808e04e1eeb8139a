// The owner's saved filters: adding, renaming, favourites, deleting, and the
// counts of tasks needing the owner that the sidebar shows beside each one.
// The built-in filter of Kiv's work is listed first but never stored, renamed
// or deleted.

#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Base/PageStorage.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

std::optional<SavedFilter> Page::addSavedFilter(const QString& name, const PageViewOptions& options) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    SavedFilter filter;
    filter.id = QUuid::createUuid();
    filter.name = trimmed;
    filter.options = options;
    filter.isFavorite = false;
    modifySavedFilters([&](QList<SavedFilter>& filters) { filters.append(filter); });
    Q_EMIT viewPreferencesEdited();
    setDestination(Destination::savedFilter(filter.id));
    return filter;
}

void Page::renameSavedFilter(const QUuid& filterID, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    for (qsizetype i = 0; i < m_savedFilters.size(); ++i) {
        if (m_savedFilters.at(i).id != filterID)
            continue;
        modifySavedFilters([&](QList<SavedFilter>& filters) { filters[i].name = trimmed; });
        Q_EMIT viewPreferencesEdited();
        return;
    }
}

void Page::toggleSavedFilterFavorite(const QUuid& filterID) {
    for (qsizetype i = 0; i < m_savedFilters.size(); ++i) {
        if (m_savedFilters.at(i).id != filterID)
            continue;
        modifySavedFilters([&](QList<SavedFilter>& filters) { filters[i].isFavorite = !filters[i].isFavorite; });
        Q_EMIT viewPreferencesEdited();
        return;
    }
}

void Page::deleteSavedFilter(const QUuid& filterID) {
    if (filterID == SavedFilter::kivWork().id)
        return;
    modifySavedFilters([&](QList<SavedFilter>& filters) {
        filters.removeIf([&](const SavedFilter& f) { return f.id == filterID; });
    });
    const Destination page = Destination::savedFilter(filterID);
    const QString key = pageStorageKey(page);
    if (m_viewOptions.contains(key))
        modifyViewOptions([&](QHash<QString, PageViewOptions>& options) { options.remove(key); });
    if (m_destination == page)
        setDestination(Destination::fixed(Destination::Kind::inbox));
    Q_EMIT viewPreferencesEdited();
}

std::optional<PageViewOptions> Page::ownPageOptions(const Destination& page) const {
    const auto found = m_viewOptions.constFind(pageStorageKey(page));
    return found == m_viewOptions.cend() ? std::nullopt : std::optional(*found);
}

void Page::restoreSavedFilter(const SavedFilter& filter, qsizetype index,
                              const std::optional<PageViewOptions>& pageOptions) {
    modifySavedFilters(
        [&](QList<SavedFilter>& filters) { filters.insert(std::min(index, filters.size()), filter); });
    if (pageOptions) {
        const QString key = pageStorageKey(Destination::savedFilter(filter.id));
        modifyViewOptions([&](QHash<QString, PageViewOptions>& options) { options.insert(key, *pageOptions); });
    }
    Q_EMIT viewPreferencesEdited();
}

QHash<QUuid, int> Page::savedFilterAttentionCounts() const {
    QHash<QUuid, int> counts;
    const QList<TaskItem> needsYou = m_handoffInputs.needsYouTasks(m_store);
    if (needsYou.isEmpty())
        return counts;
    PageViewRules::TaskIDs ids;
    for (const TaskItem& task : needsYou)
        ids.needsYouIDs.insert(task.id());
    ids.agentIDs = m_handoffInputs.agentTaskIDs();
    ids.ownerIDs = m_handoffInputs.ownerTaskIDs();
    ids.pending = pendingCompletions();
    const Instant now = m_store.now();
    const QSet<QUuid> asleep = m_handoffInputs.asleepTaskIDs();
    for (const SavedFilter& filter : allSavedFilters()) {
        PageViewRules::TaskIDs filterIDs = ids;
        switch (filter.options.mark) {
        case PageViewOptions::Mark::any:
            break;
        case PageViewOptions::Mark::needsYou:
            filterIDs.markedIDs = ids.needsYouIDs;
            break;
        case PageViewOptions::Mark::waiting:
            filterIDs.markedIDs = asleep;
            break;
        }
        const qsizetype shown =
            PageViewRules::tasks(needsYou, filter.options, filterIDs, now, m_projector->calendar(), false).size();
        if (shown > 0)
            counts.insert(filter.id, static_cast<int>(shown));
    }
    return counts;
}

// MARK: QML faces

void Page::renameSavedFilter(const QString& filterID, const QString& name) {
    if (const std::optional<QUuid> id = idFromText(filterID))
        renameSavedFilter(*id, name);
}

void Page::toggleSavedFilterFavorite(const QString& filterID) {
    if (const std::optional<QUuid> id = idFromText(filterID))
        toggleSavedFilterFavorite(*id);
}

}  // namespace qiro
