#pragma once
// What the start page shows beside its flow, recomputed once per burst of
// model changes: the three stones, the start task, whether it can still be
// given to Kiv and the hint lines under it.

#include "Qiro/Model/ModelChangeWatch.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace qiro {

class AppModel;

class StartPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qiro::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // Three Booleans: base, middle, top.
    Q_PROPERTY(QVariantList solid READ solid NOTIFY changed)
    // "" when there is no start task.
    Q_PROPERTY(QString taskID READ taskID NOTIFY changed)
    Q_PROPERTY(bool giveable READ giveable NOTIFY changed)
    Q_PROPERTY(QStringList hints READ hints NOTIFY changed)

public:
    explicit StartPageModel(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    QVariantList solid() const;
    const QString& taskID() const { return m_taskID; }
    bool giveable() const { return m_giveable; }
    const QStringList& hints() const { return m_hints; }

    // Recomputes now (also run on the turn after model changes).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void modelChanged();
    void changed();

private:
    QPointer<AppModel> m_model;
    ModelChangeFollower m_follower;
    QList<QMetaObject::Connection> m_extra;
    std::array<bool, 3> m_solid{};
    QString m_taskID;
    bool m_giveable = false;
    QStringList m_hints;
};

}  // namespace qiro
