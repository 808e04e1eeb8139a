#include "Qiro/Handoffs/HoldWakeClip.h"

#include "QiroDesign/Marks/CubicBezierTiming.h"

#include <algorithm>

namespace qiro {

namespace {

// Eases a press that began mid-drain back up toward the raised pose.
constexpr CubicBezierTiming resumeCurve(0.35, 0, 0.65, 1);
// The platform's standard ease-out, for drains.
constexpr CubicBezierTiming drainCurve(0, 0, 0.58, 1);

}  // namespace

HoldWakeClip::HoldWakeClip(std::shared_ptr<DelayScheduler> scheduler, QObject* parent)
    : QObject(parent), m_scheduler(std::move(scheduler)) {}

void HoldWakeClip::press(bool takingBack, double now) {
    if (m_mode == Mode::wake || m_mode == Mode::sleep)
        return;
    const std::optional<RobotWakePose> current = pose(now);
    setResumingDrain(m_mode == Mode::drain);
    m_ending.cancel();
    setTakingBack(takingBack);
    m_from = current ? *current : RobotWakePose::at(0, takingBack, m_reduced);
    m_started = now;
    setMode(Mode::press);
}

void HoldWakeClip::release(bool committed, double now) {
    if (m_mode != Mode::press && m_mode != Mode::held)
        return;
    if (committed) {
        setMode(Mode::held);
    } else {
        drain(now);
    }
}

void HoldWakeClip::drain(double now) {
    const std::optional<RobotWakePose> current = pose(now);
    if (!current)
        return;
    m_from = *current;
    m_target = RobotWakePose::at(0, m_takingBack, m_reduced);
    const double fraction = m_takingBack ? 1 - current->sweep / raisedSweep : current->sweep / raisedSweep;
    m_duration = m_reduced ? shortestDrain : std::max(drainPerRaise * fraction, shortestDrain);
    m_started = now;
    setMode(Mode::drain);
    endAfter(m_duration);
}

void HoldWakeClip::wake(double now) {
    setTakingBack(false);
    m_started = now;
    setMode(Mode::wake);
    endAfter(m_reduced ? reducedWakeLength : wakeLength);
}

void HoldWakeClip::sleep(double now) {
    m_started = now;
    setMode(Mode::sleep);
    endAfter(m_reduced ? reducedSleepLength : sleepLength);
}

void HoldWakeClip::setReduced(bool reduced) {
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    Q_EMIT reducedChanged();
}

std::optional<RobotWakePose> HoldWakeClip::pose(double now) const {
    const double elapsed = now - m_started;
    switch (m_mode) {
    case Mode::idle:
        return std::nullopt;
    case Mode::press: {
        const double e = std::min(elapsed, commitPoint);
        if (m_resumingDrain) {
            const RobotWakePose raised = RobotWakePose::at(commitPoint, m_takingBack, m_reduced);
            return m_from.interpolated(raised, resumeCurve.value(std::max(e / commitPoint, 0.0)));
        }
        RobotWakePose p = RobotWakePose::at(e, m_takingBack, m_reduced);
        const RobotWakePose p0 = RobotWakePose::at(0, m_takingBack, m_reduced);
        const double k = std::max(1 - e / commitPoint, 0.0);
        p.sweep += k * (m_from.sweep - p0.sweep);
        p.dip += k * (m_from.dip - p0.dip);
        p.blue += k * (m_from.blue - p0.blue);
        return p;
    }
    case Mode::held:
        return RobotWakePose::at(commitPoint, m_takingBack, m_reduced);
    case Mode::wake:
        return RobotWakePose::at(elapsed + commitPoint, false, m_reduced);
    case Mode::sleep:
        return RobotWakePose::at(elapsed + commitPoint, true, m_reduced);
    case Mode::drain: {
        const double f = m_duration > 0 ? std::clamp(elapsed / m_duration, 0.0, 1.0) : 1.0;
        return m_from.interpolated(m_target, drainCurve.value(f));
    }
    }
    return std::nullopt;
}

QVariant HoldWakeClip::poseAt(double now) const {
    const std::optional<RobotWakePose> p = pose(now);
    return p ? QVariant::fromValue(*p) : QVariant();
}

QString HoldWakeClip::modeName() const {
    switch (m_mode) {
    case Mode::idle: return QStringLiteral("idle");
    case Mode::press: return QStringLiteral("press");
    case Mode::held: return QStringLiteral("held");
    case Mode::wake: return QStringLiteral("wake");
    case Mode::sleep: return QStringLiteral("sleep");
    case Mode::drain: return QStringLiteral("drain");
    }
    return {};
}

void HoldWakeClip::setMode(Mode mode) {
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void HoldWakeClip::setTakingBack(bool takingBack) {
    m_takingBack = takingBack;
}

void HoldWakeClip::setResumingDrain(bool resuming) {
    m_resumingDrain = resuming;
}

void HoldWakeClip::endAfter(double seconds) {
    m_ending.cancel();
    m_ending = m_scheduler->schedule(seconds, this, [this] { setMode(Mode::idle); });
}

}  // namespace qiro
