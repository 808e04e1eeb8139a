#include "Qiro/Lists/CompletedListModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Lists/ViewBodyTimer.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/DueFormat.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QHash>
#include <QVariant>

namespace qiro {

CompletedListModel::CompletedListModel(QObject* parent)
    : QAbstractListModel(parent), m_calendar(CivilCalendar::systemTimeZoneId()) {}

int CompletedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CompletedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind == Row::Kind::day ? QStringLiteral("day")
               : row.kind == Row::Kind::record ? QStringLiteral("record") : QStringLiteral("gap");
    case TitleRole: return row.record ? row.record->content : row.title;
    case RecordIDRole: return row.record ? idText(row.record->id) : QString();
    case TaskIDRole: return row.record ? idText(row.record->taskID) : QString();
    case TimeRole: return row.time;
    case ProjectNameRole: return row.project;
    case CanUncompleteRole: return row.canUncomplete;
    default: return {};
    }
}

QHash<int, QByteArray> CompletedListModel::roleNames() const {
    return {{KindRole, "kind"},   {TitleRole, "title"},           {RecordIDRole, "recordID"},
            {TaskIDRole, "taskID"}, {TimeRole, "time"},           {ProjectNameRole, "projectName"},
            {CanUncompleteRole, "canUncomplete"}};
}

PageViews* CompletedListModel::views() const { return m_views; }

void CompletedListModel::setViews(PageViews* views) {
    const bool changed = assignInput(*this, m_views, views, &CompletedListModel::viewsChanged, [&] {
        disconnect(m_watch);
        if (views)
            m_watch = connect(&views->store(), &Store::snapshotChanged, this, &CompletedListModel::refresh);
    });
    if (!changed)
        return;
    refresh();
}

void CompletedListModel::setCalendar(const CivilCalendar& calendar) {
    m_calendar = calendar;
    refresh();
}

QString CompletedListModel::subtitle() const {
    if (m_recordCount == 0)
        return {};
    return plural::counted(m_recordCount, u"task", u"tasks");
}

void CompletedListModel::refresh() {
    QList<Row> rows;
    int count = 0;
    ViewBodyTimer::measure([&] {
        if (!m_views)
            return;
        const Store& store = m_views->store();
        QList<CompletionRecord> records = store.completionHistory();
        std::stable_sort(records.begin(), records.end(),
                         [](const CompletionRecord& a, const CompletionRecord& b) { return a.at > b.at; });
        count = static_cast<int>(records.size());
        std::optional<Instant> day;
        for (const CompletionRecord& record : records) {
            const Instant start = m_calendar.startOfDay(record.at);
            if (start != day) {
                if (day)
                    rows.append(Row{Row::Kind::gap, {}, {}, {}, {}, false});
                day = start;
                rows.append(Row{Row::Kind::day, formatDate(start, m_calendar, u"EEEEdMMMM", u"EEEE d MMMM"), {},
                                {}, {}, false});
            }
            const std::optional<TaskItem> task = store.task(record.taskID);
            const std::optional<Project> project = store.project(record.projectID);
            rows.append(Row{Row::Kind::record, {}, record, DueFormat::timeText(record.at, m_calendar),
                            project ? project->name : QString(), task && task->isCompleted()});
        }
        if (day)
            rows.append(Row{Row::Kind::gap, {}, {}, {}, {}, false});
    });
    beginResetModel();
    m_rows = std::move(rows);
    m_recordCount = count;
    endResetModel();
    Q_EMIT changed();
}

void CompletedListModel::uncomplete(int row) {
    if (!m_views || row < 0 || row >= m_rows.size() || !m_rows.at(row).record)
        return;
    m_views->pageEdits().uncompleteTask(m_rows.at(row).record->taskID);
}

void CompletedListModel::open(int row) {
    if (!m_views || row < 0 || row >= m_rows.size() || !m_rows.at(row).record)
        return;
    m_views->pageEdits().openCompletedTask(*m_rows.at(row).record);
}

}  // namespace qiro
