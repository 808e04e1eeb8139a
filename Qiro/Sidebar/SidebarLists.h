#pragma once
// The sidebar's lists: project rows (favourites, the tree, the archived tree)
// and saved-filter rows (favourites, all). Each list is refreshed whole by
// SidebarModel and tells its view only what changed: rows that stay give
// dataChanged where they differ, rows gone are removed and new rows inserted
// in place; rows in another order reset the list (the sidebar's lists are
// short). Once filled, a list takes in at most kRowsPerTurn new rows a turn
// of the event loop and the rest on the following turns: each row is a
// delegate made at once, and an import can bring dozens of projects.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

struct SidebarProjectEntry {
    QString projectID;
    QString name;
    QString colorName;  // "sage", ...
    int count = 0;
    QString countText;  // with the locale's grouping; "" below 1
    int depth = 0;      // capped at 4
    bool hasChildren = false;
    bool collapsed = false;
    bool isFavorite = false;
    bool archived = false;
    bool hasParent = false;
    friend bool operator==(const SidebarProjectEntry&, const SidebarProjectEntry&) = default;
};

struct SidebarFilterEntry {
    QString filterID;
    QString name;
    QString countText;      // "" when nothing needs the owner here
    QString needsYouValue;  // "1 needs you", "3 need you"; "" without a count
    bool isKivWork = false;
    bool isFavorite = false;
    friend bool operator==(const SidebarFilterEntry&, const SidebarFilterEntry&) = default;
};

template <typename Entry>
class SidebarList : public QAbstractListModel {
public:
    static constexpr int kRowsPerTurn = 12;

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_shown.size()); }
    // The rows the list holds once every new row is in.
    const QList<Entry>& rows() const { return m_rows; }
    // The rows the view has now.
    const QList<Entry>& shownRows() const { return m_shown; }

    void replace(QList<Entry> rows);

protected:
    virtual QString idOf(const Entry& entry) const = 0;
    QList<Entry> m_shown;

private:
    void catchUp();

    QList<Entry> m_rows;
    bool m_filled = false;
    bool m_catchUpAsked = false;
};

class SidebarProjectList : public SidebarList<SidebarProjectEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SidebarModel.")
public:
    enum Role {
        ProjectIDRole = Qt::UserRole + 1, NameRole, ColorNameRole, CountRole, CountTextRole, DepthRole,
        HasChildrenRole, CollapsedRole, IsFavoriteRole, ArchivedRole, HasParentRole
    };
    using SidebarList::SidebarList;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString idOf(const SidebarProjectEntry& entry) const override { return entry.projectID; }
};

class SidebarFilterList : public SidebarList<SidebarFilterEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SidebarModel.")
public:
    enum Role { FilterIDRole = Qt::UserRole + 1, NameRole, CountTextRole, NeedsYouValueRole, IsKivWorkRole, IsFavoriteRole };
    using SidebarList::SidebarList;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString idOf(const SidebarFilterEntry& entry) const override { return entry.filterID; }
};

}  // namespace qiro
