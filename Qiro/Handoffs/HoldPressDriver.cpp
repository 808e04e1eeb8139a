#include "Qiro/Handoffs/HoldPressDriver.h"

#include "Qiro/Handoffs/HoldWakeClip.h"
#include "Qiro/Platform/DelayScheduler.h"

#include <QHash>
#include <QQmlEngine>

#include <algorithm>

namespace qiro {

namespace {

// One scheduler on the system's continuous clock for drivers outside a model.
std::shared_ptr<DelayScheduler> systemScheduler() {
    static const std::shared_ptr<DelayScheduler> shared = DelayScheduler::createDefault();
    return shared;
}

// The scheduler each engine's drivers use. Engines are made and dropped on the main thread.
QHash<QQmlEngine*, std::weak_ptr<DelayScheduler>>& engineSchedulers() {
    static QHash<QQmlEngine*, std::weak_ptr<DelayScheduler>> schedulers;
    return schedulers;
}

}  // namespace

HoldPressDriver::HoldPressDriver(QObject* parent) : QObject(parent) {}

HoldPressDriver::HoldPressDriver(std::shared_ptr<DelayScheduler> scheduler, QObject* parent)
    : QObject(parent), m_scheduler(std::move(scheduler)) {}

HoldPressDriver::~HoldPressDriver() {
    m_job.cancel();
}

DelayScheduler& HoldPressDriver::scheduler() {
    if (!m_scheduler) {
        // The engine's (the application model's) scheduler, so the app (and
        // its tests) run every timer of a press on one clock.
        if (QQmlEngine* engine = qmlEngine(this))
            m_scheduler = engineSchedulers().value(engine).lock();
        if (!m_scheduler)
            m_scheduler = systemScheduler();
    }
    return *m_scheduler;
}

HoldWakeClip* HoldPressDriver::clip() {
    if (!m_clip) {
        scheduler();
        m_clip = new HoldWakeClip(m_scheduler, this);
        connect(m_clip, &HoldWakeClip::modeChanged, this, &HoldPressDriver::updateActive);
    }
    return m_clip;
}

double HoldPressDriver::now() {
    return m_now ? m_now() : scheduler().now();
}

void HoldPressDriver::setMachine(const HoldHandoff& machine) {
    if (m_machine == machine)
        return;
    m_machine = machine;
    Q_EMIT machineChanged();
    updateActive();
}

void HoldPressDriver::updateActive() {
    const bool active = isPressing() || (m_clip && m_clip->mode() != HoldWakeClip::Mode::idle);
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void HoldPressDriver::begin(bool robot, EffectCallback effect) {
    if (m_machine.startedAt)
        return;
    m_effect = std::move(effect);
    HoldHandoff next = m_machine;
    next.press(now(), robot);
    setMachine(next);
    clip()->press(robot, now());
    m_job.cancel();
    // Two steps on the two thresholds; each holds the driver weakly (the
    // scheduler drops a job whose owner is gone).
    m_job = scheduler().schedule(HoldHandoff::riseDelay, this, [this] {
        tick();
        // The commit step is due at the press's start plus 0.6 s, measured
        // from the start itself so both land on the same clock reading.
        if (!m_machine.startedAt)
            return;
        const double due = *m_machine.startedAt + HoldHandoff::commitDelay;
        m_job = scheduler().schedule(std::max(due - now(), 0.0), this, [this] { tick(); });
    });
}

void HoldPressDriver::begin(bool robot) {
    begin(robot, nullptr);
}

void HoldPressDriver::tick() {
    HoldHandoff next = m_machine;
    const std::optional<Effect> effect = next.update(now());
    setMachine(next);
    if (effect)
        deliver(effect);
}

void HoldPressDriver::release() {
    m_job.cancel();
    m_job = {};
    const bool committed = m_machine.phase == HoldHandoff::Phase::committed ||
                           now() - clip()->started() >= HoldHandoff::commitDelay;
    clip()->release(committed, now());
    HoldHandoff next = m_machine;
    const std::optional<Effect> effect = next.release(now());
    setMachine(next);
    deliver(effect);
}

void HoldPressDriver::cancel() {
    m_job.cancel();
    m_job = {};
    if (m_machine.startedAt)
        clip()->release(m_machine.phase == HoldHandoff::Phase::committed, now());
    HoldHandoff next = m_machine;
    next.startedAt.reset();
    next.phase = HoldHandoff::Phase::rest;
    setMachine(next);
    m_effect = nullptr;
}

void HoldPressDriver::deliver(std::optional<Effect> effect) {
    // The slot is emptied before the callback runs: one effect per press, even
    // when the callback starts another press.
    EffectCallback taken = std::exchange(m_effect, nullptr);
    if (!effect)
        return;
    QPointer<HoldPressDriver> self(this);
    if (taken)
        taken(*effect);
    if (self)
        Q_EMIT self->effect(effectName(*effect));
}

QString HoldPressDriver::phaseName() const {
    switch (m_machine.phase) {
    case HoldHandoff::Phase::rest: return QStringLiteral("rest");
    case HoldHandoff::Phase::pressed: return QStringLiteral("pressed");
    case HoldHandoff::Phase::rising: return QStringLiteral("rising");
    case HoldHandoff::Phase::committed: return QStringLiteral("committed");
    }
    return {};
}

void HoldPressDriver::useScheduler(QQmlEngine& engine, const std::shared_ptr<DelayScheduler>& scheduler) {
    QQmlEngine* key = &engine;
    engineSchedulers().insert(key, scheduler);
    QObject::connect(&engine, &QObject::destroyed, [key] { engineSchedulers().remove(key); });
}

QString HoldPressDriver::effectName(Effect effect) {
    switch (effect) {
    case Effect::complete: return QStringLiteral("complete");
    case Effect::handOff: return QStringLiteral("handOff");
    case Effect::takeBack: return QStringLiteral("takeBack");
    }
    return {};
}

}  // namespace qiro
