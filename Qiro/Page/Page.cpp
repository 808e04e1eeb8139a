// The page's fields, their setters and QML faces, and the change of page.

#include "Qiro/Page/Page.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ModelLogging.h"
#include "Qiro/Base/NameTable.h"
#include "Qiro/Roles/HeldCompletions.h"

#include <utility>

namespace qiro {

namespace {

// The case names QML uses (the stored raw values are the page header's words).
constexpr NameTable<PageViewOptions::Who, 4> kPageWhoNames{{
    {PageViewOptions::Who::all, "all"},
    {PageViewOptions::Who::mine, "mine"},
    {PageViewOptions::Who::kiv, "kiv"},
    {PageViewOptions::Who::work, "work"},
}};
constexpr NameTable<PageViewOptions::Mark, 3> kPageMarkNames{{
    {PageViewOptions::Mark::any, "any"},
    {PageViewOptions::Mark::needsYou, "needsYou"},
    {PageViewOptions::Mark::waiting, "waiting"},
}};

}  // namespace

Page::Page(Store& store, const HandoffInputs& handoffs, WindowState& window, QObject* parent)
    : QObject(parent), m_store(store), m_handoffInputs(handoffs), m_window(window) {}

QSet<QUuid> Page::pendingCompletions() const {
    return m_completions ? m_completions->pendingCompletions() : QSet<QUuid>();
}

// MARK: The page shown

void Page::setDestination(const Destination& destination) {
    const bool leavesStart = m_destination.kind() == Destination::Kind::start;
    const bool changed = assign(m_destination, destination, &Page::destinationChanged);
    // Every assignment, also one that keeps the page, says so to the start flow.
    if (leavesStart)
        Q_EMIT startPageLeft();
    if (destination.kind() == Destination::Kind::start)
        Q_EMIT startPageShown();
    if (!changed)
        return;
    // A new page starts without a mark and keeps no rows of the last one.
    setPageMark(PageViewOptions::Mark::any);
    if (!m_pageRetained.isEmpty())
        setPageRetained({});
    Q_EMIT pageLeft();
}

void Page::showPage(const QString& kindName) {
    if (const std::optional<Destination> d = Destination::fixedNamed(kindName))
        setDestination(*d);
    else
        qCWarning(lcModel) << "no page named" << kindName;
}

void Page::showProject(const QString& projectID) {
    if (const std::optional<QUuid> id = idFromText(projectID))
        setDestination(Destination::project(*id));
}

void Page::showLabel(const QString& name) {
    setDestination(Destination::labelPage(name));
}

void Page::showSavedFilter(const QString& filterID) {
    if (const std::optional<QUuid> id = idFromText(filterID))
        setDestination(Destination::savedFilter(*id));
}

// MARK: Setters

void Page::setPageWho(PageViewOptions::Who who) {
    assign(m_pageWho, who, &Page::pageWhoChanged);
}

void Page::setPageMark(PageViewOptions::Mark mark) {
    assign(m_pageMark, mark, &Page::pageMarkChanged);
}

void Page::setFiltersPresented(bool presented) {
    assign(m_filtersPresented, presented, &Page::filtersPresentedChanged);
}

void Page::setFiltersAnchor(const QRectF& anchor) {
    assign(m_filtersAnchor, anchor, &Page::filtersAnchorChanged);
}

void Page::setPageRetained(const QSet<QUuid>& ids) {
    assign(m_pageRetained, ids, &Page::pageRetainedChanged);
}

void Page::setSavedFilters(const QList<SavedFilter>& filters) {
    assign(m_savedFilters, filters, &Page::savedFiltersChanged);
}

void Page::setViewOptions(const QHash<QString, PageViewOptions>& options) {
    assign(m_viewOptions, options, &Page::viewOptionsChanged);
}

void Page::setPlanHidden(bool hidden) {
    assign(m_planHidden, hidden, &Page::planHiddenChanged);
}

// MARK: QML faces

QString Page::pageWhoName() const {
    return nameInTable(kPageWhoNames, m_pageWho);
}

void Page::setPageWhoName(const QString& name) {
    if (const std::optional<PageViewOptions::Who> who = valueInTable(kPageWhoNames, name))
        setPageWho(*who);
}

QString Page::pageMarkName() const {
    return nameInTable(kPageMarkNames, m_pageMark);
}

void Page::setPageMarkName(const QString& name) {
    if (const std::optional<PageViewOptions::Mark> mark = valueInTable(kPageMarkNames, name))
        setPageMark(*mark);
}

}  // namespace qiro
