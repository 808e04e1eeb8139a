#pragma once
// The rows of the To place list: the task sections (OVERDUE, then DUE TODAY,
// DUE THIS DAY or NO DATE; or the page's groups when it is grouped), then on
// the Today page the Calendar group. The counter ("N left"), the footer
// ("N on your day"), the title ("To place" / "No date") and the empty text
// come with them.
//
// Main thread only.

#include "Qiro/Page/TodayPlan.h"
#include "QiroCore/Rules/CalendarEntry.h"

#include <QAbstractListModel>
#include <QHash>

#include <vector>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;

class ToPlaceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the day page")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int left READ left NOTIFY changed)
    Q_PROPERTY(int placed READ placed NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    enum Role { KindRole = Qt::UserRole + 1, TextRole, DetailRole, TaskIDRole, OverdueRole };
    struct Row {
        enum class Kind { section, task, sectionEnd, calendarHeader, calendarEntry } kind;
        QString text;
        QString detail;
        QUuid taskID;  // a task row's task
        bool overdue = false;
        friend bool operator==(const Row&, const Row&) = default;
    };
    // What tells rows apart when the list changes: a task row by its task,
    // any other by its kind and words.
    struct RowKey {
        Row::Kind kind;
        QUuid taskID;
        QString text;
        QString detail;
        friend bool operator==(const RowKey&, const RowKey&) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    // Recomputes from the plan of the shown day; `isToday` is about the page.
    void rebuild(PageViews& views, const TodayPlan& plan, Instant day, bool isToday,
                 const QList<CalendarEntry>& entries);

    const QList<Row>& rows() const { return m_rows; }
    // The tasks of the rows, top to bottom: the page's order while it shows.
    QList<QUuid> taskOrder() const;
    QString title() const { return m_undated ? QStringLiteral("No date") : QStringLiteral("To place"); }
    int left() const { return m_left; }
    int placed() const { return m_placed; }
    bool empty() const { return m_empty; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();

private:
    // Each row's task (none for a row of its own) and the rows that are not
    // tasks, by place: what a rebuild makes before it knows which rows changed.
    struct Layout {
        QList<QList<TaskItem>> lists;  // keeps the tasks pointed at alive
        std::vector<const TaskItem*> tasks;
        QHash<qsizetype, Row> others;
    };
    // Makes the rows those of `next`, telling the views the difference.
    void applyLayout(Layout next);
    const Row& rowAt(qsizetype index) const;

    QList<Row> m_rows;
    // Each row's task, from the lists the rows came from (kept, shared, so
    // no record named here is freed and its address taken by another): a row
    // whose task is the same record is the same row, words and all.
    QList<QList<TaskItem>> m_rowLists;
    std::vector<const TaskItem*> m_rowTasks;
    // While `applyLayout` tells the views its edits: the changed rows they
    // have been told of, from `m_tellHead` on; the rest are m_rows' own.
    QList<const Row*> m_shown;
    qsizetype m_tellHead = 0;
    qsizetype m_tellTail = 0;
    bool m_telling = false;
    bool m_undated = false;
    int m_left = 0;
    int m_placed = 0;
    bool m_empty = true;
};

}  // namespace qiro

Q_DECLARE_TYPEINFO(qiro::ToPlaceListModel::Row, Q_RELOCATABLE_TYPE);
