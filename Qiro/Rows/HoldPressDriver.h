#pragma once
// The least press driver of a completion box: a press released within the
// hold time is a click (`complete`); a press held for `holdSeconds` commits a
// hold at that moment (`handOff`, or `takeBack` when begun in taking-back
// mode); a cancelled press does nothing. Time runs on the model's scheduler,
// so tests advance it. The hand-off surfaces replace this with the full
// driver and its animations. Main thread only.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AppModel;

class HoldPressDriver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qiro::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool pressing READ pressing NOTIFY pressingChanged)

public:
    static constexpr double holdSeconds = 0.6;

    using QObject::QObject;

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    bool pressing() const { return m_pressing; }

    Q_INVOKABLE void begin(bool takingBack);
    Q_INVOKABLE void release();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void modelChanged();
    void pressingChanged();
    // "complete", "handOff" or "takeBack"
    void effect(const QString& kind);

private:
    void setPressing(bool pressing);

    QPointer<AppModel> m_model;
    ScheduledJob m_hold;
    bool m_pressing = false;
    bool m_committed = false;
    bool m_takingBack = false;
};

}  // namespace qiro
