#pragma once
// The robot's rise, wake, return and drain in a completion box, as a small
// model the glyph asks for a pose on each frame. Everything is computed from
// the mode, its start time and two stored poses, so the clip keeps no
// per-frame state and runs no frame timer: the glyph's timeline runs only
// while `animating` is true. The one timer it schedules is the end of a wake,
// sleep or drain (back to idle), held weakly through the scheduler.
//
// Times are seconds on the press driver's clock. Main thread only.

#include "Qiro/Platform/DelayScheduler.h"
#include "QiroDesign/Marks/RobotWakePose.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace qiro {

class HoldWakeClip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A clip belongs to its press driver.")
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY modeChanged)
    Q_PROPERTY(bool takingBack READ takingBack)
    Q_PROPERTY(bool reduced READ reduced WRITE setReduced NOTIFY reducedChanged)

public:
    enum class Mode { idle, press, held, wake, sleep, drain };

    static constexpr double commitPoint = 0.6;
    static constexpr double wakeLength = 0.9;
    static constexpr double reducedWakeLength = 0.2;
    static constexpr double sleepLength = 0.3;
    static constexpr double reducedSleepLength = 0.2;
    static constexpr double drainPerRaise = 0.3;  // a drain of a fully raised robot
    static constexpr double shortestDrain = 0.14;
    static constexpr double raisedSweep = 1.12;

    // `scheduler` times the end of a mode; it must outlive nothing (held shared).
    explicit HoldWakeClip(std::shared_ptr<DelayScheduler> scheduler, QObject* parent = nullptr);

    void press(bool takingBack, double now);
    void release(bool committed, double now);
    Q_INVOKABLE void wake(double now);
    Q_INVOKABLE void sleep(double now);
    Q_INVOKABLE void drain(double now);
    void setReduced(bool reduced);

    // The pose to draw at `now`; none while idle.
    std::optional<RobotWakePose> pose(double now) const;
    // The pose for QML: a robotWakePose, or undefined while idle.
    Q_INVOKABLE QVariant poseAt(double now) const;

    Mode mode() const { return m_mode; }
    QString modeName() const;
    bool isAnimating() const { return m_mode != Mode::idle && m_mode != Mode::held; }
    bool takingBack() const { return m_takingBack; }
    bool reduced() const { return m_reduced; }
    bool resumingDrain() const { return m_resumingDrain; }
    double started() const { return m_started; }
    double duration() const { return m_duration; }
    const RobotWakePose& from() const { return m_from; }
    const RobotWakePose& target() const { return m_target; }
    // A mode's end is scheduled and has not run.
    bool hasEnding() const { return m_ending.isPending(); }

Q_SIGNALS:
    void modeChanged();
    void reducedChanged();

private:
    void setMode(Mode mode);
    void setTakingBack(bool takingBack);
    void setResumingDrain(bool resuming);
    void endAfter(double seconds);

    Mode m_mode = Mode::idle;
    bool m_takingBack = false;
    bool m_reduced = false;
    bool m_resumingDrain = false;
    double m_started = 0;
    RobotWakePose m_from;
    RobotWakePose m_target;
    double m_duration = 0;
    ScheduledJob m_ending;
    std::shared_ptr<DelayScheduler> m_scheduler;
};

}  // namespace qiro
