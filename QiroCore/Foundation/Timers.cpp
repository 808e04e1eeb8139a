#include "QiroCore/Foundation/Timers.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qiro {
namespace {

// Qt timers take whole milliseconds in an int; longer waits fire at the limit
// and start again for the rest.
constexpr double kLongestQtWaitMs = 2'000'000'000.0;

// The QObject behind a timer is deleted later, never inside its own signal.
void dispose(QObject* object) {
    if (!object)
        return;
    QObject::disconnect(object, nullptr, nullptr, nullptr);
    object->deleteLater();
}

class QtTimer final : public Timer {
public:
    QtTimer(double seconds, std::function<void()> fire) : m_fire(std::move(fire)) {
        m_timer = new QTimer;
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_remainingMs = std::max(0.0, std::ceil(seconds * 1000.0));
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { step(); });
        arm();
    }
    ~QtTimer() override { dispose(m_timer); }

private:
    void arm() {
        const double slice = std::min(m_remainingMs, kLongestQtWaitMs);
        m_remainingMs -= slice;
        m_timer->start(static_cast<int>(slice));
    }
    void step() {
        if (m_remainingMs > 0) {
            arm();
            return;
        }
        if (auto fire = std::exchange(m_fire, {}))
            fire();  // may destroy this timer
    }

    QPointer<QTimer> m_timer;
    double m_remainingMs = 0;
    std::function<void()> m_fire;
};

class MonotonicTimers final : public TimerSource {
public:
    std::unique_ptr<Timer> start(double seconds, std::function<void()> fire) override {
        return std::make_unique<QtTimer>(seconds, std::move(fire));
    }
};

// A timerfd on CLOCK_BOOTTIME watched by a socket notifier; owns the descriptor.
class BootTimerNotifier final : public QSocketNotifier {
public:
    BootTimerNotifier(int fd) : QSocketNotifier(fd, QSocketNotifier::Read), m_fd(fd) {}
    ~BootTimerNotifier() override { ::close(m_fd); }

private:
    int m_fd;
};

class BootTimer final : public Timer {
public:
    BootTimer(int fd, double seconds, std::function<void()> fire) : m_fire(std::move(fire)) {
        m_notifier = new BootTimerNotifier(fd);
        QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this, fd] {
            std::uint64_t expirations = 0;
            if (::read(fd, &expirations, sizeof expirations) != sizeof expirations)
                return;  // spurious wake-up; the timer is still armed
            m_notifier->setEnabled(false);
            if (auto fire = std::exchange(m_fire, {}))
                fire();  // may destroy this timer
        });
        itimerspec spec{};
        // A zero value disarms a timerfd; the shortest wait is one nanosecond.
        const double clamped = std::clamp(seconds, 1e-9, static_cast<double>(std::numeric_limits<time_t>::max() / 2));
        spec.it_value.tv_sec = static_cast<time_t>(clamped);
        spec.it_value.tv_nsec = static_cast<long>((clamped - std::floor(clamped)) * 1e9);
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
            spec.it_value.tv_nsec = 1;
        ::timerfd_settime(fd, 0, &spec, nullptr);
    }
    ~BootTimer() override { dispose(m_notifier); }

private:
    QPointer<BootTimerNotifier> m_notifier;
    std::function<void()> m_fire;
};

class ContinuousTimers final : public TimerSource {
public:
    std::unique_ptr<Timer> start(double seconds, std::function<void()> fire) override {
        const int fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0)  // no timerfd (very old kernels): the monotonic clock is the nearest
            return std::make_unique<QtTimer>(seconds, std::move(fire));
        return std::make_unique<BootTimer>(fd, seconds, std::move(fire));
    }
};

}  // namespace

std::shared_ptr<TimerSource> monotonicTimers() {
    static const auto timers = std::make_shared<MonotonicTimers>();
    return timers;
}

std::shared_ptr<TimerSource> continuousTimers() {
    static const auto timers = std::make_shared<ContinuousTimers>();
    return timers;
}

}  // namespace qiro
