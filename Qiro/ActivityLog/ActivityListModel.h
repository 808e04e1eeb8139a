#pragma once
// The activity sheet's list: the rows of its log's scope, rebuilt whole
// (reset) at once when the scope changes and on the next turn after the
// store changes. Titles and bodies are the owner's and the model's text; the
// delegate shows them as plain text.

#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/ActivityLog/ActivityRows.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class ActivityListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qiro::ActivityLog* log READ log WRITE setLog NOTIFY logChanged)
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)

public:
    enum Role { TaskIDRole = Qt::UserRole + 1, TitleRole, DetailRole, DateTextRole };

    explicit ActivityListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    ActivityLog* log() const { return m_log; }
    void setLog(ActivityLog* log);
    int rowCountValue() const { return static_cast<int>(m_rows.size()); }

Q_SIGNALS:
    void logChanged();
    void countChanged();

private:
    void refresh();
    // One refresh on the next turn, however many store changes come first.
    void scheduleRefresh();

    QPointer<ActivityLog> m_log;
    QList<ActivityRow> m_rows;
    QList<QMetaObject::Connection> m_connections;
    bool m_refreshPending = false;
};

}  // namespace qiro
