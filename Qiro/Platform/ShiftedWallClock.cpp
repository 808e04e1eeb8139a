#include "Qiro/Platform/ShiftedWallClock.h"

#include <QFile>

#include <cmath>

namespace qiro {

// A timer of the base clock armed for the shifted moment.
class ShiftedWallClock::Timer final : public WallTimer {
public:
    Timer(ShiftedWallClock& clock, std::unique_ptr<WallTimer> base) : m_clock(clock), m_base(std::move(base)) {
        connect(m_base.get(), &WallTimer::fired, this, [this] {
            m_armed = false;
            Q_EMIT fired();
        });
    }
    void arm(Instant at) override {
        m_at = at;
        m_armed = true;
        rearm();
    }
    void cancel() override {
        m_armed = false;
        m_base->cancel();
    }
    void rearm() {
        if (m_armed)
            m_base->arm(m_at.adding(-m_clock.shift()));
    }

private:
    ShiftedWallClock& m_clock;
    std::unique_ptr<WallTimer> m_base;
    Instant m_at;
    bool m_armed = false;
};

ShiftedWallClock::ShiftedWallClock(std::unique_ptr<WallClock> base, QString shiftFile)
    : m_base(std::move(base)), m_file(std::move(shiftFile)) {
    connect(m_base.get(), &WallClock::jumped, this, &WallClock::jumped);
    m_poll.setInterval(250);
    connect(&m_poll, &QTimer::timeout, this, &ShiftedWallClock::readShift);
    m_poll.start();
    QFile file(m_file);
    if (file.open(QIODevice::ReadOnly))
        m_shift = file.readAll().trimmed().toDouble();
}

ShiftedWallClock::~ShiftedWallClock() = default;

Instant ShiftedWallClock::now() const {
    return m_base->now().adding(m_shift);
}

std::unique_ptr<WallTimer> ShiftedWallClock::createTimer() {
    auto timer = std::make_unique<Timer>(*this, m_base->createTimer());
    m_timers.append(timer.get());
    return timer;
}

void ShiftedWallClock::readShift() {
    QFile file(m_file);
    bool ok = false;
    const double shift = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toDouble(&ok) : 0.0;
    const double next = ok && std::isfinite(shift) ? shift : 0.0;
    if (next == m_shift)
        return;
    m_shift = next;
    m_timers.removeAll(nullptr);
    for (const QPointer<Timer>& timer : std::as_const(m_timers))
        timer->rearm();
    Q_EMIT jumped();
}

}  // namespace qiro
