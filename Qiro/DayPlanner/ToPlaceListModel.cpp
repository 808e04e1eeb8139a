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

    QList<Row> rows;
    QList<QList<TaskItem>> rowLists;
    std::vector<const TaskFields*> rowRecords;
    QList<QString> rowTexts;
    rows.reserve(first.size() + second.size() + 4);
    rowRecords.reserve(size_t(first.size() + second.size()));
    rowTexts.reserve(first.size() + second.size());
    // The rows before mostly come in the same order: a cursor over them finds
    // an unwritten task's words (one row added or gone keeps it in step).
    size_t cursor = 0;
    const auto wordsOf = [&](const TaskItem& task) {
        for (size_t ahead = cursor; ahead < std::min(cursor + 2, m_rowRecords.size()); ++ahead) {
            if (m_rowRecords[ahead] == &task.fields()) {
                cursor = ahead + 1;
                return m_rowTexts.at(qsizetype(ahead));
            }
        }
        return text::shownPart(task.content());
    };
    const auto section = [&](const QString& title, const QList<TaskItem>& tasks, bool overdue) {
        rows.append(Row{Row::Kind::section, title, {}, {}, overdue});
        rowLists.append(tasks);
        for (const TaskItem& task : tasks) {
            const QString words = wordsOf(task);
            rows.append(Row{Row::Kind::task, words, {}, task.id(), false});
            rowRecords.push_back(&task.fields());
            rowTexts.append(words);
        }
        rows.append(Row{Row::Kind::sectionEnd, {}, {}, {}, false});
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
        rows.append(Row{Row::Kind::calendarHeader, QStringLiteral("Calendar"), {}, {}, false});
        for (const CalendarEntry& entry : entries) {
            const QString when = entry.allDay
                ? QStringLiteral("All day")
                : DueFormat::timeText(entry.start, cal) + QStringLiteral(" – ") + DueFormat::timeText(entry.end, cal);
            rows.append(Row{Row::Kind::calendarEntry, entry.title, when, {}, false});
        }
    }
    int placed = 0;
    for (const DayBlock& block : plan.blocks)
        if (block.kind.isTask())
            ++placed;

    const int left = int(first.size() + second.size());
    const bool empty = first.isEmpty() && second.isEmpty();
    m_rowLists = std::move(rowLists);
    m_rowRecords = std::move(rowRecords);
    m_rowTexts = std::move(rowTexts);
    applyRows(std::move(rows));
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

void ToPlaceListModel::applyRows(QList<Row> next) {
    // Views are told the edits in turn (never a reset, so the list keeps its
    // scroll and its delegates); meanwhile the model answers what they know.
    const QList<Row> old = std::exchange(m_rows, std::move(next));
    const QList<Row>& now = std::as_const(m_rows);
    // Rows alike at both ends are left out of the matching: a change of a few
    // tasks costs a comparison of the rows, not a match of thousands.
    const qsizetype shorter = std::min(old.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && old.at(head) == now.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old.at(old.size() - 1 - tail) == now.at(now.size() - 1 - tail))
        ++tail;
    if (head == old.size() && head == now.size())
        return;
    QList<ListEdit> edits = planRowEdits(old.mid(head, old.size() - head - tail),
                                         now.mid(head, now.size() - head - tail), toPlaceKey);
    for (ListEdit& edit : edits) {
        edit.at += head;
        edit.from += head;
        edit.source += head;
    }
    tellListEdits(*this, edits, old, now, m_shown, m_telling);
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
    return int(m_telling ? m_shown.size() : m_rows.size());
}

QVariant ToPlaceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_telling ? *m_shown.at(index.row()) : m_rows.at(index.row());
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
