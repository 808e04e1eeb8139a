#include "Qiro/Lists/PageHeaderState.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Lists/PageRows.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QTimer>

namespace qiro {

namespace {

// Labels and Completed have their own view in every layout.
QString bodyFor(ListPage listPage, ProjectLayout layout) {
    if (listPage == ListPage::labels || listPage == ListPage::completed)
        return PageRows::pageName(listPage);
    switch (layout) {
    case ProjectLayout::board: return QStringLiteral("board");
    case ProjectLayout::roadmap: return QStringLiteral("roadmap");
    case ProjectLayout::calendar: return QStringLiteral("day");
    case ProjectLayout::list: break;
    }
    return QStringLiteral("list");
}

QString ownerWordFor(PageViewOptions::Who who) {
    switch (who) {
    case PageViewOptions::Who::all: return {};
    case PageViewOptions::Who::mine: return QStringLiteral("Mine");
    case PageViewOptions::Who::kiv: return QStringLiteral("Kiv");
    case PageViewOptions::Who::work: return QStringLiteral("Kiv's work");
    }
    return {};
}

}  // namespace

PageHeaderState::PageHeaderState(QObject* parent) : QObject(parent) {
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &PageHeaderState::refresh);
}

PageViews* PageHeaderState::views() const { return m_views; }

void PageHeaderState::setViews(PageViews* views) {
    const bool changed = assignInput(*this, m_views, views, &PageHeaderState::viewsChanged, [&] {
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            disconnect(c);
        m_connections.clear();
        if (views) {
            for (auto signal : {&Page::destinationChanged, &Page::viewOptionsChanged, &Page::savedFiltersChanged,
                                &Page::pageRetainedChanged, &Page::pageWhoChanged, &Page::pageMarkChanged,
                                &Page::planHiddenChanged})
                m_connections.append(connect(&views->page(), signal, this, &PageHeaderState::schedule));
            m_connections.append(
                connect(&views->rows(), &RowInputs::agentRevisionChanged, this, &PageHeaderState::schedule));
            m_connections.append(
                connect(&views->projector(), &PageProjector::clockMinuteChanged, this, &PageHeaderState::schedule));
            m_connections.append(connect(&views->completion(), &Completion::pendingCompletionsChanged, this,
                                         &PageHeaderState::schedule));
            m_connections.append(connect(&views->store(), &Store::snapshotChanged, this, &PageHeaderState::schedule));
        }
    });
    if (!changed)
        return;
    refresh();
}

void PageHeaderState::schedule() {
    if (m_posted)
        return;
    m_posted = true;
    QTimer::singleShot(0, this, [this] {
        m_posted = false;
        refresh();
    });
}

void PageHeaderState::refresh() {
    if (!m_views)
        return;
    PageViews& views = *m_views;
    // A change of many tasks at once (an import): the page's own view makes
    // the projection on a turn of its own; the header reads it after, a
    // timer's turn later, rather than making it beside the other views.
    if (m_later.isActive())
        return;
    const qsizetype stored = views.store().snapshot().tasks.size();
    if (!m_waited && m_sinceRefresh.since(stored) &&
        !views.projector().currentProjectionMade()) {
        m_waited = true;
        m_later.start();
        return;
    }
    m_waited = false;
    m_sinceRefresh.note(stored);
    const PageViewOptions options = views.page().effectiveViewOptions();
    const ListPage listPage = PageRows::pageFor(views.sources());
    m_listPage = PageRows::pageName(listPage);
    const std::string_view layout = rawValue(views.page().pageLayout());
    m_layout = QString::fromLatin1(layout.data(), qsizetype(layout.size()));
    m_body = bodyFor(listPage, views.page().pageLayout());
    m_title = views.page().pageTitle();
    m_countText = views.projector().currentProjection()->countText();
    m_ownerValue = ownerWordFor(options.who);
    m_ownerWord =
        options.who != PageViewOptions::Who::all && views.page().pageShowsOwnerFilter() ? m_ownerValue : QString();
    m_filterCount = options.activeFilterCount();
    m_showsPlanToggle = views.page().pageLayout() == ProjectLayout::calendar && views.page().planHidden();
    m_hasActiveFilters = options.hasActiveFilters();
    const std::optional<Page::PageEmptyText> empty = views.page().pageEmptyText();
    m_emptyShown = empty.has_value();
    m_emptyTitle = empty ? empty->title : QString();
    m_emptyDetail = empty ? empty->message : QString();
    m_emptyShowsAll = empty && empty->filtered;
    Q_EMIT changed();
}

QString PageHeaderState::bodyNow() const {
    if (!m_views)
        return m_body;
    const Page& page = m_views->page();
    switch (page.destination().kind()) {
    case Destination::Kind::start: return QStringLiteral("start");
    case Destination::Kind::search: return QStringLiteral("search");
    default: return bodyFor(PageRows::pageFor(m_views->sources()), page.pageLayout());
    }
}

void PageHeaderState::toggleFilters() {
    if (m_views)
        m_views->page().setFiltersPresented(!m_views->page().filtersPresented());
}

}  // namespace qiro
