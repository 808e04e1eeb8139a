#pragma once
// The Completed page's rows: the store's completion history, newest first,
// under one heading per day of the owner's own calendar (the system zone, not
// the store's), each day followed by a gap. Rebuilt on every store change.
// Main thread only.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/CompletionRecord.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class PageViews;

class CompletedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    // "1 task", "3 tasks"; "" without records.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(int recordCount READ recordCount NOTIFY changed)

public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, RecordIDRole, TaskIDRole, TimeRole, ProjectNameRole, CanUncompleteRole };

    explicit CompletedListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageViews* views() const;
    void setViews(PageViews* views);
    QString subtitle() const;
    int recordCount() const { return m_recordCount; }
    // The calendar whose days group the records; the system's by default.
    void setCalendar(const CivilCalendar& calendar);

    // The checkmark and "Uncomplete": takes the record's completion back when
    // its task exists and is completed.
    Q_INVOKABLE void uncomplete(int row);
    // The row's text and "Open task": opens an existing task.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void viewsChanged();
    void changed();

private:
    struct Row {
        enum class Kind { day, record, gap } kind;
        QString title;
        std::optional<CompletionRecord> record;
        QString time;
        QString project;
        bool canUncomplete = false;
    };

    QPointer<PageViews> m_views;
    QMetaObject::Connection m_watch;
    CivilCalendar m_calendar;
    QList<Row> m_rows;
    int m_recordCount = 0;
};

}  // namespace qiro
