#pragma once
// The activity sheet's list: the rows of AppModel.activityScope, rebuilt whole
// (reset) when the scope or the store changes while the sheet shows. Titles
// and bodies are the owner's and the model's text; the delegate shows them as
// plain text.

#include "Qiro/Account/ActivityRows.h"
#include "Qiro/Model/ModelChangeWatch.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class ActivityListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Qiro/Model/AppModel.h")
    Q_PROPERTY(qiro::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)

public:
    enum Role { TaskIDRole = Qt::UserRole + 1, TitleRole, DetailRole, DateTextRole };

    explicit ActivityListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    int rowCountValue() const { return static_cast<int>(m_rows.size()); }

Q_SIGNALS:
    void modelChanged();
    void countChanged();

private:
    void refresh();

    QPointer<AppModel> m_model;
    QList<ActivityRow> m_rows;
    ModelChangeFollower m_follower;
};

}  // namespace qiro
