#pragma once
// The Labels page's rows: every label the store knows, in its order, with
// the number of open tasks carrying it (0 when none). Rebuilt on every store
// change. Main thread only.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;

class LabelListModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, CountRole };

    explicit LabelListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageViews* views() const;
    void setViews(PageViews* views);
    int count() const { return static_cast<int>(m_names.size()); }
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void viewsChanged();
    void countChanged();

private:
    QPointer<PageViews> m_views;
    QMetaObject::Connection m_watch;
    QStringList m_names;
    QHash<QString, int> m_counts;
};

}  // namespace qiro
