#include "Qiro/Lists/TaskListModel.h"
#include "QiroCore/Foundation/Instant.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Qiro/Completion/Completion.h"
#include "Qiro/Base/ListModelEdits.h"
#include "Qiro/Lists/ListPageTasks.h"
#include "Qiro/Lists/PlainRowsPatch.h"
#include "Qiro/Lists/ViewBodyTimer.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Page/PageProjection.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Text.h"

#include <QHash>
#include <QTimer>
#include <QSet>
#include <QVariant>

namespace qiro {

namespace {

// Past this many rows out of place, or this many edits in all, the changed
// part of the list is replaced as one removal and one insertion.
constexpr qsizetype kMaxMoves = 64;
constexpr qsizetype kMaxEdits = 512;

QString kindName(PageRow::Kind kind) {
    switch (kind) {
    case PageRow::Kind::task: return QStringLiteral("task");
    case PageRow::Kind::context: return QStringLiteral("context");
    case PageRow::Kind::dayHeader: return QStringLiteral("day");
    case PageRow::Kind::sectionHeader: return QStringLiteral("section");
    case PageRow::Kind::groupHeader: return QStringLiteral("group");
    case PageRow::Kind::divider: return QStringLiteral("divider");
    case PageRow::Kind::inlineAdd: return QStringLiteral("add");
    case PageRow::Kind::gap: return QStringLiteral("gap");
    }
    return {};
}

QString keyText(const PageRow& row) {
    return kindName(row.kind) + QLatin1Char(':') + idText(row.id) + QLatin1Char(':') +
           QString::number(row.slot, 'f', 0) + QLatin1Char(':') + row.group;
}

QDateTime dateTimeOf(Instant t) {
    return t.toDateTime();
}

// Every row of Upcoming carries its day in its key, no other page's row a
// day at all: rows of Upcoming and rows of another page never share a key.
// Then the change is every old row going and every new one coming, told
// without hashing thousands of keys to find that none match.
std::optional<QList<ListEdit>> unrelatedEdits(const QList<PageRow>& old, const QList<PageRow>& next) {
    const auto dated = [](const PageRow& row) { return row.slot != 0; };
    const auto allDated = [&](const QList<PageRow>& rows) { return std::all_of(rows.cbegin(), rows.cend(), dated); };
    const auto noneDated = [&](const QList<PageRow>& rows) { return std::none_of(rows.cbegin(), rows.cend(), dated); };
    if (!(allDated(old) && noneDated(next)) && !(noneDated(old) && allDated(next)))
        return std::nullopt;
    QList<ListEdit> edits;
    if (!old.isEmpty())
        edits.append(ListEdit{ListEdit::Kind::remove, 0, old.size(), 0, 0});
    if (!next.isEmpty())
        edits.append(ListEdit{ListEdit::Kind::insert, 0, next.size(), 0, 0});
    return edits;
}

// A row's key as the difference is worked out: the rows' own fields compared
// in place (no key copied per row, no group text hashed when it is empty),
// the same equality as PageRow::Key.
struct RowKey {
    const PageRow* row;
    friend bool operator==(const RowKey& a, const RowKey& b) { return sameKey(*a.row, *b.row); }
};

size_t qHash(const RowKey& key, size_t seed = 0) {
    const PageRow& row = *key.row;
    quint64 tail = 0;
    static_assert(sizeof(row.id.data4) == sizeof(tail));
    std::memcpy(&tail, row.id.data4, sizeof(tail));
    const quint64 head = (quint64(row.id.data1) << 32) | (quint64(row.id.data2) << 16) | row.id.data3;
    quint64 slot = 0;
    std::memcpy(&slot, &row.slot, sizeof(slot));
    // Ids made by hand (in order, mostly zeros) spread as well as random ones:
    // every word is mixed in by multiplication, then the bits are folded down.
    quint64 h = seed ^ (head * 0x9E3779B97F4A7C15ULL);
    h = (h ^ tail) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ slot ^ quint64(row.kind)) * 0x94D049BB133111EBULL;
    if (!row.group.isEmpty())
        h ^= qHash(row.group);
    return size_t(h ^ (h >> 31));
}

QList<RowKey> rowKeys(const QList<PageRow>& rows) {
    QList<RowKey> keys;
    keys.reserve(rows.size());
    for (const PageRow& row : rows)
        keys.append(RowKey{&row});
    return keys;
}

// The roles whose values differ between two rows of one key (the kind, key
// and task id are the key's). A task's other fields reach its row through
// the row inputs, not through a role: a row whose task changed only there
// needs no signal at all.
std::optional<QList<int>> changedRoles(const PageRow& a, const PageRow& b) {
    using R = TaskListModel::Role;
    QList<int> roles;
    const auto note = [&](bool differs, R role) {
        if (differs)
            roles.append(role);
    };
    const bool tasks = a.task && b.task;
    note(tasks ? a.task->content() != b.task->content() : a.title != b.title || bool(a.task) != bool(b.task),
         R::TitleRole);
    note(a.depth != b.depth, R::DepthRole);
    note(a.detail != b.detail, R::DetailRole);
    note(a.accent != b.accent, R::AccentRole);
    note(a.collapsed != b.collapsed, R::CollapsedRole);
    note(a.archived != b.archived, R::ArchivedRole);
    note(a.position != b.position, R::PositionRole);
    note(a.addSection != b.addSection, R::SectionIDRole);
    note(tasks ? a.task->projectID() != b.task->projectID() : a.addProject != b.addProject || bool(a.task) != bool(b.task),
         R::ProjectIDRole);
    note(a.addDay != b.addDay, R::AddDayRole);
    note(a.addDayWords != b.addDayWords, R::AddDayWordsRole);
    note(a.gap != b.gap, R::GapRole);
    return roles;
}

}  // namespace

TaskListModel::TaskListModel(QObject* parent) : QAbstractListModel(parent) {}

TaskListModel::~TaskListModel() = default;

int TaskListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(m_telling ? m_shown.size() : m_rows.size());
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PageRow& row = m_telling ? *m_shown.at(index.row()) : m_rows.at(index.row());
    switch (role) {
    case KindRole: return kindName(row.kind);
    case KeyRole: return keyText(row);
    case TaskIDRole: return row.task ? idText(row.id) : QString();
    case DepthRole: return row.depth;
    case TitleRole: return row.task ? text::shownPart(row.task->content()) : row.title;
    case DetailRole: return row.detail;
    case AccentRole: return row.accent;
    case CollapsedRole: return row.collapsed;
    case ArchivedRole: return row.archived;
    case PositionRole: return row.position;
    case SectionIDRole:
        if (row.kind == PageRow::Kind::sectionHeader || row.kind == PageRow::Kind::divider)
            return idText(row.id);
        return idText(row.addSection);
    case ProjectIDRole:
        if (row.task)
            return idText(row.task->projectID());
        return idText(row.addProject);
    case AddDayRole: return row.addDay ? QVariant(dateTimeOf(*row.addDay)) : QVariant();
    case AddDayWordsRole: return row.addDayWords;
    case GapRole: return row.gap;
    default: return {};
    }
}

QHash<int, QByteArray> TaskListModel::roleNames() const {
    return {
        {KindRole, "kind"},
        {KeyRole, "rowKey"},
        {TaskIDRole, "taskID"},
        {DepthRole, "depth"},
        {TitleRole, "title"},
        {DetailRole, "detail"},
        {AccentRole, "accent"},
        {CollapsedRole, "collapsed"},
        {ArchivedRole, "archived"},
        {PositionRole, "position"},
        {SectionIDRole, "sectionID"},
        {ProjectIDRole, "projectID"},
        {AddDayRole, "addDay"},
        {AddDayWordsRole, "addDayWords"},
        {GapRole, "gap"},
    };
}

// MARK: Inputs

PageViews* TaskListModel::views() const { return m_views; }

void TaskListModel::setViews(PageViews* views) {
    if (m_views == views)
        return;
    detach();
    m_views = views;
    m_builtFrom.reset();
    attach();
    Q_EMIT viewsChanged();
    scheduleRefresh();
}

QString TaskListModel::pageName() const {
    return PageRows::pageName(m_input.page);
}

void TaskListModel::setPageName(const QString& name) {
    // Labels and Completed have list models of their own.
    ListPage page = PageRows::pageNamed(name);
    if (page == ListPage::labels || page == ListPage::completed)
        page = ListPage::collection;
    if (page == m_input.page)
        return;
    m_input.page = page;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void TaskListModel::setLabel(const QString& label) {
    if (label == m_input.label)
        return;
    m_input.label = label;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

QString TaskListModel::projectIDText() const {
    return m_input.projectID.isNull() ? QString() : idText(m_input.projectID);
}

void TaskListModel::setProjectIDText(const QString& text) {
    const QUuid id = idFromText(text).value_or(QUuid());
    if (id == m_input.projectID)
        return;
    m_input.projectID = id;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void TaskListModel::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    registerWithPage();
    Q_EMIT activeChanged();
}

void TaskListModel::setResting(bool resting) {
    if (m_resting == resting)
        return;
    m_resting = resting;
    Q_EMIT restingChanged();
    // Shown again: the rows it missed, at the end of the turn, once the
    // page has given it the inputs of where it shows now.
    if (!resting && m_dirty)
        scheduleRefresh();
}

bool TaskListModel::describes(const PageRowsInput& input) const {
    if (input.page != m_input.page)
        return false;
    if (input.page == ListPage::label)
        return input.label == m_input.label;
    if (input.page == ListPage::project)
        return input.projectID == m_input.projectID;
    return true;
}

void TaskListModel::registerWithPage() {
    if (!m_views)
        return;
    if (auto* page = dynamic_cast<ListPageTasks*>(&m_views->pageTasks())) {
        if (m_active)
            page->setList(this);
        else if (page->list() == this)
            page->setList(nullptr);
    }
}

// MARK: Upcoming window

QDateTime TaskListModel::windowStart() const {
    return dateTimeOf(m_window.start);
}

QDateTime TaskListModel::tomorrow() const {
    return dateTimeOf(m_window.tomorrow);
}

bool TaskListModel::canGoBack() const {
    return m_window.start > m_window.tomorrow;
}

void TaskListModel::step(int days) {
    if (!m_views)
        return;
    const UpcomingWindow window = PageRows::upcomingWindow(m_views->sources(), m_input.upcomingDay);
    m_input.upcomingDay = m_views->store().calendar().addingDays(window.start, days);
    refreshNow();
}

void TaskListModel::showTomorrow() {
    m_input.upcomingDay.reset();
    m_dirty = true;
    refreshNow();
}

void TaskListModel::goToDate(const QDateTime& day) {
    if (!day.isValid())
        return;
    m_input.upcomingDay = Instant::fromDateTime(day);
    m_dirty = true;
    refreshNow();
}

// MARK: Changes from the rows

QString TaskListModel::addTask(int row, const QString& text) {
    if (!m_views || row < 0 || row >= m_rows.size() || m_rows.at(row).kind != PageRow::Kind::inlineAdd)
        return {};
    const PageRow line = m_rows.at(row);
    std::optional<Due> due;
    if (line.addDay)
        due = Due(*line.addDay, false, line.addDayWords, false);
    const PageEdits::InlineAddResult result =
        m_views->pageEdits().addTaskInline(text, line.addProject, line.addSection, due);
    refreshNow();
    if (result == PageEdits::InlineAddResult::fieldsOnly)
        return QStringLiteral("Every word there is a date, project or label. Add a few words for the task itself.");
    return {};
}

bool TaskListModel::addSection(int row, const QString& name) {
    if (!m_views || row < 0 || row >= m_rows.size() || m_rows.at(row).kind != PageRow::Kind::divider)
        return false;
    const bool added = m_views->pageEdits().addSection(m_input.projectID, name, m_rows.at(row).position).has_value();
    refreshNow();
    return added;
}

std::optional<ProjectSection> TaskListModel::sectionOfRow(int row) const {
    if (!m_views || m_input.page != ListPage::project || row < 0 || row >= m_rows.size())
        return std::nullopt;
    const PageRow& r = m_rows.at(row);
    QUuid id;
    switch (r.kind) {
    case PageRow::Kind::sectionHeader:
    case PageRow::Kind::inlineAdd:
        id = r.id;
        break;
    case PageRow::Kind::task:
    case PageRow::Kind::context:
        id = r.task->sectionID().value_or(r.task->projectID());
        break;
    default:
        return std::nullopt;
    }
    for (const ProjectSection& section : m_views->store().sectionsIncludingNone(m_input.projectID, true)) {
        if (section.id == id)
            return section;
    }
    return std::nullopt;
}

bool TaskListModel::canDrop(int row) {
    const std::optional<ProjectSection> section = sectionOfRow(row);
    return section && m_views->pageEdits().acceptsSectionDrop(*section);
}

bool TaskListModel::drop(int row) {
    const std::optional<ProjectSection> section = sectionOfRow(row);
    const bool dropped = section && m_views->pageEdits().dropOnSection(*section);
    if (dropped)
        refreshNow();
    return dropped;
}

// MARK: Rows

int TaskListModel::rowOfTask(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return -1;
    const QList<PageRow>& current = rows();
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (current.at(i).kind == PageRow::Kind::task && current.at(i).id == *id)
            return static_cast<int>(i);
    }
    return -1;
}

int TaskListModel::addRowFrom(int row) {
    const QList<PageRow>& current = rows();
    const auto isAdd = [](const PageRow& r) { return r.kind == PageRow::Kind::inlineAdd; };
    const auto from = current.cbegin() + std::clamp<qsizetype>(row, 0, current.size());
    auto found = std::find_if(from, current.cend(), isAdd);
    if (found == current.cend())
        found = std::find_if(current.cbegin(), from, isAdd);
    return found == current.cend() ? -1 : static_cast<int>(found - current.cbegin());
}

QString TaskListModel::rowKey(int row) {
    const QList<PageRow>& current = rows();
    return row >= 0 && row < current.size() ? keyText(current.at(row)) : QString();
}

int TaskListModel::rowOfKey(const QString& key) {
    // The rows are brought up to date even when no key is asked for: the
    // list asks so before it takes them.
    const QList<PageRow>& current = rows();
    if (key.isEmpty())
        return -1;
    // A key's second part is its row's id: rows of other ids are passed over
    // without writing their keys (thousands of them on a large page).
    const QList<QStringView> parts = QStringView(key).split(u':');
    if (parts.size() < 4)
        return -1;
    const QUuid id = idFromText(parts.at(1).toString()).value_or(QUuid());
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (current.at(i).id == id && keyText(current.at(i)) == key)
            return static_cast<int>(i);
    }
    return -1;
}

QStringList TaskListModel::peersOf(int row) {
    const QList<PageRow>& current = rows();
    if (row < 0 || row >= current.size() || current.at(row).kind != PageRow::Kind::task)
        return {};
    const std::optional<QUuid> parent = current.at(row).task->parentID();
    const auto inBlock = [](const PageRow& r) { return r.kind == PageRow::Kind::task || r.kind == PageRow::Kind::context; };
    qsizetype first = row;
    while (first > 0 && inBlock(current.at(first - 1)))
        --first;
    QStringList peers;
    for (qsizetype i = first; i < current.size() && inBlock(current.at(i)); ++i) {
        const PageRow& r = current.at(i);
        if (r.kind == PageRow::Kind::task && r.task->parentID() == parent)
            peers.append(idText(r.id));
    }
    return peers;
}

const QList<PageRow>& TaskListModel::rows() {
    if (m_dirty)
        refreshNow();
    return m_rows;
}

QList<QUuid> TaskListModel::taskOrder() {
    return PageRows::taskOrder(rows());
}

void TaskListModel::attach() {
    if (!m_views)
        return;
    PageViews* views = m_views;
    const auto watchPage = [&](auto signal) {
        m_connections.append(connect(&views->page(), signal, this, &TaskListModel::scheduleRefresh));
    };
    watchPage(&Page::destinationChanged);
    watchPage(&Page::viewOptionsChanged);
    watchPage(&Page::savedFiltersChanged);
    m_connections.append(connect(&views->completion(), &Completion::pendingCompletionsChanged, this,
                                 &TaskListModel::scheduleRefresh));
    watchPage(&Page::pageRetainedChanged);
    watchPage(&Page::pageWhoChanged);
    watchPage(&Page::pageMarkChanged);
    m_connections.append(connect(&views->display(), &DisplaySettings::firstDayOfWeekChanged, this,
                                 &TaskListModel::scheduleRefresh));
    // The rest of the page key: hand-off changes and the clock's minute.
    m_connections.append(
        connect(&views->rows(), &RowInputs::agentRevisionChanged, this, &TaskListModel::scheduleRefresh));
    m_connections.append(connect(&views->projector(), &PageProjector::clockMinuteChanged, this,
                                 &TaskListModel::scheduleRefresh));
    m_connections.append(
        connect(&views->store(), &Store::snapshotChanged, this, &TaskListModel::scheduleRefresh));
    registerWithPage();
}

void TaskListModel::detach() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_views) {
        if (auto* page = dynamic_cast<ListPageTasks*>(&m_views->pageTasks()); page && page->list() == this)
            page->setList(nullptr);
    }
}

void TaskListModel::scheduleRefresh() {
    m_dirty = true;
    if (m_posted || m_resting)
        return;
    m_posted = true;
    QTimer::singleShot(0, this, [this] {
        m_posted = false;
        if (m_dirty && !m_resting)
            refreshNow();
    });
}

void TaskListModel::refreshNow() {
    m_dirty = false;
    if (!m_views) {
        apply({});
        return;
    }
    // A completion's hold starting leaves a plain list's rows as they are
    // (the row draws the hold): no rebuild of thousands of rows.
    std::optional<PlainFrom> from = plainFrom();
    const bool sameFrame = from && m_builtFrom && PlainFrom::sameFrame(*from, *m_builtFrom);
    const bool same = sameFrame && sameInputs(*from, *m_builtFrom);
    // A store change of a few lone tasks moves only their rows.
    std::optional<PlainRowsPatch::Splice> splice;
    if (!same && sameFrame && from->carriesRows())
        splice = PlainRowsPatch::splice(m_rows, {m_builtFrom->stored, m_builtFrom->visible},
                                        {from->stored, from->visible}, m_views->store().index());
    m_builtFrom = std::move(from);
    std::optional<QList<PageRow>> next;
    if (splice && !takeInPlace(*splice))
        next = PlainRowsPatch::spliced(m_rows, *splice, m_views->store().now());
    else if (!same && !splice)
        next = ViewBodyTimer::measure([&] { return PageRows::build(m_views->sources(), m_input); });

    const UpcomingWindow window = PageRows::upcomingWindow(m_views->sources(), m_input.upcomingDay);
    const bool windowMoved = window.start != m_window.start || window.tomorrow != m_window.tomorrow;
    m_window = window;
    // A day that has become today or earlier counts as none.
    if (m_input.upcomingDay && *m_input.upcomingDay < window.tomorrow)
        m_input.upcomingDay.reset();
    const bool sourceEmpty =
        m_input.page == ListPage::label && m_views->store().labelTasks(m_input.label).isEmpty();

    if (next) {
        apply(std::move(*next));
    } else if (!m_rows.isEmpty() && m_rows.last().kind == PageRow::Kind::inlineAdd && m_rows.last().addDay) {
        // Only Today's add line reads the clock.
        const Instant now = m_views->store().now();
        if (*m_rows.last().addDay != now) {
            m_rows.last().addDay = now;
            const QModelIndex at = index(int(m_rows.size() - 1), 0);
            Q_EMIT dataChanged(at, at, {AddDayRole});
        }
    }
    if (windowMoved)
        Q_EMIT windowChanged();
    if (sourceEmpty != m_sourceEmpty) {
        m_sourceEmpty = sourceEmpty;
        Q_EMIT sourceEmptyChanged();
    }
}

std::optional<TaskListModel::PlainFrom> TaskListModel::plainFrom() const {
    // A plain list: no groups, no sections, no days (their headings count
    // what completions in their hold change).
    if (!m_views || m_input.page != ListPage::collection ||
        m_views->page().effectiveViewOptions().grouping != PageViewOptions::Grouping::none)
        return std::nullopt;
    const std::shared_ptr<PageProjection> projection = m_views->projector().currentProjection();
    const CivilCalendar& calendar = m_views->projector().calendar();
    return PlainFrom{m_input,
                     projection->key(),
                     m_views->page().listOrderOptions(),
                     projection->visible(),
                     m_views->store().snapshot().tasks,
                     calendar.timeZoneId(),
                     calendar.firstWeekday()};
}

bool TaskListModel::PlainFrom::sameFrame(const PlainFrom& a, const PlainFrom& b) {
    const PageKey& x = a.key;
    const PageKey& y = b.key;
    const bool sameKey = x.destination == y.destination && x.options == y.options && x.sorts == y.sorts &&
                         x.agents == y.agents && x.roadmap == y.roadmap && x.minute == y.minute;
    const bool sameInput = a.input.page == b.input.page && a.input.upcomingDay == b.input.upcomingDay &&
                           a.input.label == b.input.label && a.input.projectID == b.input.projectID;
    return sameKey && sameInput && a.order == b.order && a.zone == b.zone && a.firstWeekday == b.firstWeekday;
}

bool TaskListModel::PlainFrom::carriesRows() const {
    // The top level in the order of the tasks shown: no sort but the manual
    // order, and not the Inbox (its manual order is the child order).
    const bool sorted = key.sorts && order.sort != PageViewOptions::Sort::manual;
    return !sorted && key.destination.kind() != Destination::Kind::inbox;
}

bool TaskListModel::sameInputs(const PlainFrom& a, const PlainFrom& b) {
    if (a.key.revision != b.key.revision || a.visible.size() != b.visible.size())
        return false;
    for (qsizetype i = 0; i < a.visible.size(); ++i) {
        if (!a.visible.at(i).sharesFieldsWith(b.visible.at(i)))
            return false;
    }
    return true;
}

bool TaskListModel::takeInPlace(const PlainRowsPatch::Splice& splice) {
    const qsizetype added = splice.inserted.size();
    const auto sameKeyAt = [&](qsizetype k) { return sameKey(m_rows.at(splice.at + k), splice.inserted.at(k)); };
    bool pairwise = splice.removed == added;
    for (qsizetype k = 0; pairwise && k < added; ++k)
        pairwise = sameKeyAt(k);
    if (pairwise) {
        // The same rows drawn anew: their delegates (and focus) stay, told
        // the roles that changed as a whole build's edits tell them.
        for (qsizetype k = 0; k < added; ++k) {
            PageRow& row = m_rows[splice.at + k];
            const std::optional<QList<int>> roles = changedRoles(row, splice.inserted.at(k));
            row = splice.inserted.at(k);
            if (roles && roles->isEmpty())
                continue;
            const QModelIndex at = index(int(splice.at + k), 0);
            Q_EMIT dataChanged(at, at, roles.value_or(QList<int>()));
        }
        return true;
    }
    // Rows that only leave and rows that only come; a row in both is a move
    // or a change, which `apply` works out.
    for (qsizetype o = 0; o < splice.removed; ++o) {
        for (const PageRow& row : splice.inserted) {
            if (sameKey(m_rows.at(splice.at + o), row))
                return false;
        }
    }
    if (splice.removed > 0) {
        beginRemoveRows({}, int(splice.at), int(splice.at + splice.removed - 1));
        m_rows.remove(splice.at, splice.removed);
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, int(splice.at), int(splice.at + added - 1));
        m_rows.insert(splice.at, added, PageRow{});
        std::copy(splice.inserted.cbegin(), splice.inserted.cend(), m_rows.begin() + splice.at);
        endInsertRows();
    }
    if (splice.removed != added)
        Q_EMIT countChanged();
    return true;
}

void TaskListModel::apply(QList<PageRow> next) {
    const qsizetype before = m_rows.size();
    // The views are told the edits in turn; meanwhile rowCount and data
    // answer what they have been told so far.
    const QList<PageRow> old = std::exchange(m_rows, std::move(next));
    std::optional<QList<ListEdit>> edits = unrelatedEdits(old, m_rows);
    if (!edits)
        edits = planListEdits(rowKeys(old), rowKeys(m_rows),
                              [&](qsizetype o, qsizetype n) { return old.at(o) == m_rows.at(n); },
                              ListEditLimits{kMaxMoves, kMaxEdits});
    tellListEdits(*this, *edits, old, std::as_const(m_rows), m_shown, m_telling, changedRoles);
    if (before != m_rows.size())
        Q_EMIT countChanged();
}

}  // namespace qiro
