#pragma once
// Turns one press of a completion box (pointer or key) into at most one
// effect: a click (released before 0.2 s) completes, a hold of 0.6 s hands
// the task to the assistant (or takes it back when the assistant has it), a
// release in between does nothing. It keeps the press machine, runs the
// press's timing job (two single-shot steps at 0.2 and 0.6 s on the
// scheduler, holding the driver weakly), drives the box's wake clip, and
// hands the effect to the callback the press began with.
//
// Every completion box has its own driver. In QML the driver reports the
// effect through `effect(name)` as well ("complete", "handOff", "takeBack").
// The clock and the scheduler default to the one given to the driver's QML
// engine (the application model's continuous clock, see `useScheduler`);
// tests inject a manual one. Main thread only.

#include "Qiro/Handoffs/HoldWakeClip.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Assistant/HoldHandoff.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;

namespace qiro {

class HoldPressDriver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qiro::HoldWakeClip* clip READ clip CONSTANT)
    Q_PROPERTY(QString phase READ phaseName NOTIFY machineChanged)
    Q_PROPERTY(bool pressing READ isPressing NOTIFY machineChanged)
    Q_PROPERTY(bool robot READ robot NOTIFY machineChanged)
    // A press runs or the clip plays (or holds the robot up): the box draws
    // the moving glyph only then.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged FINAL)

public:
    using Effect = HoldHandoff::Effect;
    using EffectCallback = std::function<void(Effect)>;

    // Without a scheduler the driver takes its engine's when it lives in an
    // engine that was given one, else the system's.
    explicit HoldPressDriver(QObject* parent = nullptr);
    HoldPressDriver(std::shared_ptr<DelayScheduler> scheduler, QObject* parent = nullptr);
    ~HoldPressDriver() override;

    const HoldHandoff& machine() const { return m_machine; }
    HoldWakeClip* clip();
    // Seconds on the driver's clock (the clip's times too).
    Q_INVOKABLE double now();
    void setNow(std::function<double()> now) { m_now = std::move(now); }

    // Starts a press; ignored while one runs. `robot`: the press takes the task back.
    void begin(bool robot, EffectCallback effect);
    // The same for QML: the effect arrives through the `effect` signal.
    Q_INVOKABLE void begin(bool robot);
    // Ends the press normally (pointer up inside, key up).
    Q_INVOKABLE void release();
    // Abandons the press; delivers nothing.
    Q_INVOKABLE void cancel();

    QString phaseName() const;
    bool isPressing() const { return m_machine.startedAt.has_value(); }
    bool robot() const { return m_machine.robot; }
    bool isActive() const { return m_active; }
    // The timing job of the current press is pending.
    bool hasJob() const { return m_job.isPending(); }

    static QString effectName(Effect effect);
    // The scheduler of the drivers QML makes in `engine` (held weakly, until the engine goes).
    static void useScheduler(QQmlEngine& engine, const std::shared_ptr<DelayScheduler>& scheduler);

Q_SIGNALS:
    void machineChanged();
    void activeChanged();
    // The press's effect, after the callback given to begin (if any) ran.
    void effect(const QString& name);

private:
    DelayScheduler& scheduler();
    void tick();
    void deliver(std::optional<Effect> effect);
    void setMachine(const HoldHandoff& machine);
    void updateActive();

    HoldHandoff m_machine;
    std::shared_ptr<DelayScheduler> m_scheduler;
    HoldWakeClip* m_clip = nullptr;
    ScheduledJob m_job;
    EffectCallback m_effect;
    std::function<double()> m_now;
    bool m_active = false;
};

}  // namespace qiro
