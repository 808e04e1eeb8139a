// The page option setters. Each reads the current page's stored options,
// changes its copy and hands it to writePageOptions, the one write-back that
// decides where the page keeps its options:
// - the owner's saved filter: the filter's options, replaced whole, always
//   notified and saved; pageWho and pageMark stay;
// - the page of Kiv's work: the page's entry in viewOptions with grouping
//   none, who all and mark any (the built-in filter supplies grouping and who);
// - every other page: who and mark go to pageWho and pageMark, and the entry
//   is stored with who all and mark any, only when it differs from the stored one.

#include "Qiro/Page/Page.h"

#include "Qiro/Base/PageStorage.h"

#include <QThread>

namespace qiro {

void Page::writePageOptions(PageViewOptions options) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_destination.kind() == Destination::Kind::savedFilter) {
        for (qsizetype i = 0; i < m_savedFilters.size(); ++i) {
            if (m_savedFilters.at(i).id != m_destination.id())
                continue;
            modifySavedFilters([&](QList<SavedFilter>& filters) { filters[i].options = options; });
            Q_EMIT viewPreferencesEdited();
            return;
        }
    }
    if (isKivWorkPage()) {
        options.grouping = PageViewOptions::Grouping::none;
    } else {
        setPageWho(options.who);
        setPageMark(options.mark);
    }
    options.who = PageViewOptions::Who::all;
    options.mark = PageViewOptions::Mark::any;
    const QString key = pageStorageKey(m_destination);
    if (const auto it = m_viewOptions.constFind(key); it != m_viewOptions.cend() && *it == options)
        return;
    modifyViewOptions([&](QHash<QString, PageViewOptions>& stored) { stored.insert(key, options); });
    Q_EMIT viewPreferencesEdited();
}

void Page::updatePageOptions(const std::function<void(PageViewOptions&)>& edit) {
    PageViewOptions options = storedViewOptions();
    edit(options);
    writePageOptions(std::move(options));
}

void Page::showEverythingOnPage() {
    updatePageOptions([](PageViewOptions& o) {
        o.completed = true;
        o.who = PageViewOptions::Who::all;
        o.mark = PageViewOptions::Mark::any;
    });
    setPageWho(PageViewOptions::Who::all);
    setPageMark(PageViewOptions::Mark::any);
}

void Page::setPageGrouping(PageViewOptions::Grouping grouping) {
    updatePageOptions([&](PageViewOptions& o) { o.grouping = grouping; });
}

void Page::setPageSort(PageViewOptions::Sort sort) {
    updatePageOptions([&](PageViewOptions& o) { o.sort = sort; });
}

void Page::setPageDescending(bool descending) {
    updatePageOptions([&](PageViewOptions& o) { o.descending = descending; });
}

void Page::togglePageDescending() {
    updatePageOptions([](PageViewOptions& o) { o.descending = !o.descending; });
}

void Page::setPageCompleted(bool completed) {
    updatePageOptions([&](PageViewOptions& o) { o.completed = completed; });
}

void Page::setPageDateFilter(PageViewOptions::DateFilter date) {
    updatePageOptions([&](PageViewOptions& o) { o.date = date; });
}

void Page::togglePageDateFilter(PageViewOptions::DateFilter date) {
    updatePageOptions([&](PageViewOptions& o) { o.toggleDate(date); });
}

void Page::setPagePriorities(const QList<Priority>& priorities) {
    updatePageOptions([&](PageViewOptions& o) { o.priorities = std::set<Priority>(priorities.begin(), priorities.end()); });
}

void Page::togglePagePriority(Priority priority) {
    updatePageOptions([&](PageViewOptions& o) { o.togglePriority(priority); });
}

void Page::setPageLabels(const QStringList& labels) {
    updatePageOptions([&](PageViewOptions& o) { o.labels = std::set<QString>(labels.begin(), labels.end()); });
}

void Page::setPageProjects(const QList<QUuid>& projects) {
    updatePageOptions([&](PageViewOptions& o) { o.projects = std::set<QUuid>(projects.begin(), projects.end()); });
}

void Page::clearPageChoice(FiltersPanelChoice choice) {
    updatePageOptions([&](PageViewOptions& o) {
        switch (choice) {
        case FiltersPanelChoice::label:
            o.labels.clear();
            break;
        case FiltersPanelChoice::project:
            o.projects.clear();
            break;
        case FiltersPanelChoice::group:
        case FiltersPanelChoice::sort:
            break;  // nothing to clear; the write-back still runs
        }
    });
}

void Page::setPageWhoFilter(PageViewOptions::Who who) {
    updatePageOptions([&](PageViewOptions& o) { o.setWho(who); });
}

void Page::setPageMarkFilter(PageViewOptions::Mark mark) {
    updatePageOptions([&](PageViewOptions& o) { o.mark = mark; });
}

void Page::togglePageMarkFilter(PageViewOptions::Mark mark) {
    updatePageOptions([&](PageViewOptions& o) { o.toggleMark(mark); });
}

void Page::resetPageFilters() {
    updatePageOptions([](PageViewOptions& o) { o.reset(); });
}

}  // namespace qiro
