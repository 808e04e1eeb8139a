#pragma once
// What the start page shows beside its flow, recomputed once per burst of
// model changes: the three stones, the start task, whether it can still be
// given to Kiv and the hint lines under it. QML hands it the page's views,
// the hand-offs, the remembered values and the connection; it shows nothing
// until all four are set.

#include "Qiro/PageViews/PageChangeWatch.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace qiro {

class Handoffs;
class PageViews;
class Preferences;
class RouterConnection;

class StartPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Qiro/Handoffs/Handoffs.h")
    Q_MOC_INCLUDE("Qiro/RouterConnection/RouterConnection.h")
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    Q_MOC_INCLUDE("Qiro/Preferences/Preferences.h")
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY inputsChanged)
    Q_PROPERTY(qiro::Handoffs* handoffs READ handoffs WRITE setHandoffs NOTIFY inputsChanged)
    Q_PROPERTY(qiro::Preferences* preferences READ preferences WRITE setPreferences NOTIFY inputsChanged)
    Q_PROPERTY(qiro::RouterConnection* connection READ connection WRITE setConnection NOTIFY inputsChanged)
    // Three Booleans: base, middle, top.
    Q_PROPERTY(QVariantList solid READ solid NOTIFY changed)
    // "" when there is no start task.
    Q_PROPERTY(QString taskID READ taskID NOTIFY changed)
    Q_PROPERTY(bool giveable READ giveable NOTIFY changed)
    Q_PROPERTY(QStringList hints READ hints NOTIFY changed)

public:
    explicit StartPageModel(QObject* parent = nullptr);

    PageViews* views() const { return m_views; }
    void setViews(PageViews* views);
    Handoffs* handoffs() const { return m_handoffs; }
    void setHandoffs(Handoffs* handoffs);
    Preferences* preferences() const { return m_preferences; }
    void setPreferences(Preferences* preferences);
    RouterConnection* connection() const { return m_connection; }
    void setConnection(RouterConnection* connection);
    QVariantList solid() const;
    const QString& taskID() const { return m_taskID; }
    bool giveable() const { return m_giveable; }
    const QStringList& hints() const { return m_hints; }

    // Recomputes now (also run on the turn after model changes).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    // Rewires to the inputs and recomputes.
    void follow();
    void rewire();

    QPointer<PageViews> m_views;
    QPointer<Handoffs> m_handoffs;
    QPointer<Preferences> m_preferences;
    QPointer<RouterConnection> m_connection;
    PageChangeFollower m_follower;
    QList<QMetaObject::Connection> m_extra;
    std::array<bool, 3> m_solid{};
    QString m_taskID;
    bool m_giveable = false;
    QStringList m_hints;
};

}  // namespace qiro
