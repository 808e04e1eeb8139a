#include "Qiro/DayPlanner/ToPlaceListModel.h"

#include "Qiro/Base/ListModelEdits.h"

#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/DueFormat.h"
#include "QiroCore/Rules/PageGrouping.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QHash>
#include <QVariant>

#include <algorithm>

namespace qiro {

void ToPlaceListModel::rebuild(PageViews& views, const TodayPlan& plan, Instant day, bool isToday,
                               const QList<CalendarEntry>& entries) {
    const Store& store = views.store();
    const CivilCalendar& cal = store.calendar();
    DayPlanner& planner = views.dayPlanner();
    const bool undated = planner.planShowsUndated();
    const QList<TaskItem> first = undated ? QList<TaskItem>{} : plan.overdue;
    const QList<TaskItem> second = undated ? planner.undatedToPlace(day) : plan.due;

    Layout next;
    next.tasks.reserve(size_t(first.size() + second.size() + 4));
    const auto other = [&](Row row) {
        next.others.insert(qsizetype(next.tasks.size()), std::move(row));
        next.tasks.push_back(nullptr);
    };
    const auto section = [&](const QString& title, const QList<TaskItem>& tasks, bool overdue) {
        other(Row{Row::Kind::section, title, {}, {}, overdue});
        next.lists.append(tasks);
        for (const TaskItem& task : std::as_const(next.lists).last())
            next.tasks.push_back(&task);
        other(Row{Row::Kind::sectionEnd, {}, {}, {}, false});
    };
    const PageViewOptions options = views.page().effectiveViewOptions();
    if (options.grouping == PageViewOptions::Grouping::none) {
        if (!first.isEmpty())
            section(QStringLiteral("OVERDUE"), first, true);
        if (!second.isEmpty()) {
            const QString title = undated ? QStringLiteral("NO DATE")
                : cal.isSameDay(day, store.now()) ? QStringLiteral("DUE TODAY")
                                                  : QStringLiteral("DUE THIS DAY");
            section(title, second, false);
        }
    } else {
        const std::shared_ptr<PageProjection> projection = views.projector().currentProjection();
        const QList<TaskGroup> groups = PageViewRules::groups(
            first + second, options.grouping, store.snapshot().projects, store.now(), views.projector().calendar(),
            [&](const TaskItem& task) { return projection->holder(task); });
        for (const TaskGroup& group : groups)
            section(group.title, group.tasks, false);
    }
    if (isToday && !entries.isEmpty()) {
        other(Row{Row::Kind::calendarHeader, QStringLiteral("Calendar"), {}, {}, false});
        for (const CalendarEntry& entry : entries) {
            const QString when = entry.allDay
                ? QStringLiteral("All day")
                : DueFormat::timeText(entry.start, cal) + QStringLiteral(" – ") + DueFormat::timeText(entry.end, cal);
            other(Row{Row::Kind::calendarEntry, entry.title, when, {}, false});
        }
    }
    int placed = 0;
    for (const DayBlock& block : plan.blocks)
        if (block.kind.isTask())
            ++placed;

    const int left = int(first.size() + second.size());
    const bool empty = first.isEmpty() && second.isEmpty();
    applyLayout(std::move(next));
    if (undated != m_undated || left != m_left || placed != m_placed || empty != m_empty) {
        m_undated = undated;
        m_left = left;
        m_placed = placed;
        m_empty = empty;
        Q_EMIT changed();
    }
}

size_t qHash(const ToPlaceListModel::RowKey& key, size_t seed = 0) {
    return qHashMulti(seed, int(key.kind), key.taskID, key.text, key.detail);
}

namespace {

ToPlaceListModel::RowKey toPlaceKey(const ToPlaceListModel::Row& row) {
    using Kind = ToPlaceListModel::Row::Kind;
    if (row.kind == Kind::task)
        return {row.kind, row.taskID, {}, {}};
    return {row.kind, {}, row.text, row.kind == Kind::calendarEntry ? row.detail : QString()};
}

}  // namespace

void ToPlaceListModel::applyLayout(Layout next) {
    // Rows alike at both ends are left out: a row whose task is the same
    // record is the same row, so a change of a few tasks among thousands
    // compares addresses, and only the rows between are made and matched.
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = qsizetype(next.tasks.size());
    const auto same = [&](qsizetype o, qsizetype n) {
        const TaskItem* before = m_rowTasks[size_t(o)];
        const TaskItem* after = next.tasks[size_t(n)];
        if (before || after)
            return before && after && &before->fields() == &after->fields();
        return m_rows.at(o) == next.others.value(n);
    };
    const qsizetype shorter = std::min(oldCount, newCount);
    qsizetype head = 0;
    while (head < shorter && same(head, head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && same(oldCount - 1 - tail, newCount - 1 - tail))
        ++tail;

    const QList<Row> oldMiddle = m_rows.mid(head, oldCount - head - tail);
    QList<Row> newMiddle;
    newMiddle.reserve(newCount - head - tail);
    // The rows between mostly come in the same order: a cursor over the old
    // ones finds an unwritten task's words (one row added or gone keeps it in step).
    qsizetype cursor = head;
    for (qsizetype n = head; n < newCount - tail; ++n) {
        const TaskItem* task = next.tasks[size_t(n)];
        if (!task) {
            newMiddle.append(next.others.value(n));
            continue;
        }
        QString words;
        for (qsizetype ahead = cursor; ahead < std::min(cursor + 2, oldCount - tail); ++ahead) {
            const TaskItem* before = m_rowTasks[size_t(ahead)];
            if (before && &before->fields() == &task->fields()) {
                words = m_rows.at(ahead).text;
                cursor = ahead + 1;
                break;
            }
        }
        if (words.isNull())
            words = text::shownPart(task->content());
        newMiddle.append(Row{Row::Kind::task, words, {}, task->id(), false});
    }

    if (oldMiddle != newMiddle) {
        // Views are told the edits in turn (never a reset, so the list keeps
        // its scroll and its delegates); meanwhile the model answers what
        // they know: the rows at both ends as they are, the middle as told.
        const QList<ListEdit> edits = planRowEdits(oldMiddle, newMiddle, toPlaceKey);
        m_tellHead = head;
        m_tellTail = tail;
        tellListEditsFrom(*this, head, edits, oldMiddle, newMiddle, m_shown, m_telling, everyRole);
    }
    if (oldMiddle.size() + newMiddle.size() <= 64) {
        m_rows.remove(head, oldMiddle.size());
        for (qsizetype k = 0; k < newMiddle.size(); ++k)
            m_rows.insert(head + k, newMiddle.at(k));
    } else {
        QList<Row> rows;
        rows.reserve(newCount);
        rows.append(m_rows.first(head));
        rows.append(newMiddle);
        rows.append(m_rows.last(tail));
        m_rows = std::move(rows);
    }
    // The new lists are taken only now: the old rows' tasks stayed alive for the comparing.
    m_rowTasks = std::move(next.tasks);
    m_rowLists = std::move(next.lists);
}

const ToPlaceListModel::Row& ToPlaceListModel::rowAt(qsizetype index) const {
    if (!m_telling || index < m_tellHead)
        return m_rows.at(index);
    const qsizetype inMiddle = index - m_tellHead;
    if (inMiddle < m_shown.size())
        return *m_shown.at(inMiddle);
    return m_rows.at(m_rows.size() - m_tellTail + (inMiddle - m_shown.size()));
}

QList<QUuid> ToPlaceListModel::taskOrder() const {
    QList<QUuid> order;
    for (const Row& row : m_rows) {
        if (row.kind == Row::Kind::task)
            order.append(row.taskID);
    }
    return order;
}

int ToPlaceListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(m_telling ? m_tellHead + m_shown.size() + m_tellTail : m_rows.size());
}

QVariant ToPlaceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rowAt(index.row());
    switch (role) {
    case KindRole:
        switch (row.kind) {
        case Row::Kind::section: return QStringLiteral("section");
        case Row::Kind::task: return QStringLiteral("task");
        case Row::Kind::sectionEnd: return QStringLiteral("sectionEnd");
        case Row::Kind::calendarHeader: return QStringLiteral("calendarHeader");
        case Row::Kind::calendarEntry: return QStringLiteral("calendarEntry");
        }
        return {};
    case TextRole: return row.text;
    case DetailRole: return row.detail;
    case TaskIDRole: return row.kind == Row::Kind::task ? idText(row.taskID) : QString();
    case OverdueRole: return row.overdue;
    default: return {};
    }
}

QHash<int, QByteArray> ToPlaceListModel::roleNames() const {
    return {{KindRole, "kind"}, {TextRole, "text"}, {DetailRole, "detail"}, {TaskIDRole, "taskID"},
            {OverdueRole, "overdue"}};
}

}  // namespace qiro
