#pragma once
// The Labels page's rows: every label the store knows, in its order, with
// the number of open tasks carrying it (0 when none). Rebuilt on every store
// change. Main thread only.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class LabelListModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, CountRole };

    explicit LabelListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    AppModel* model() const;
    void setModel(AppModel* model);
    int count() const { return static_cast<int>(m_names.size()); }
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void modelChanged();
    void countChanged();

private:
    QPointer<AppModel> m_model;
    QMetaObject::Connection m_watch;
    QStringList m_names;
    QHash<QString, int> m_counts;
};

}  // namespace qiro
