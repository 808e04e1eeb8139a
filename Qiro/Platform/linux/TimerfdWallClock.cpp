// The wall clock on Linux: timerfd on CLOCK_REALTIME with absolute expiry.
// Such a timer fires when the real clock reaches its moment, also right after a
// resume when the moment passed during the sleep. TFD_TIMER_CANCEL_ON_SET makes
// a read fail with ECANCELED whenever the clock is set (by hand, by NTP steps
// and on resume), which is how the clock notices jumps.

#include "Qiro/Platform/WallClock.h"

#include "Qiro/Platform/ShiftedWallClock.h"
#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sys/timerfd.h>
#include <unistd.h>

namespace qiro {

namespace {

itimerspec expiryAt(Instant at) {
    const double unix = std::max(at.unixSeconds(), 1.0);  // 0 would disarm the timer
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(std::floor(unix));
    spec.it_value.tv_nsec = static_cast<long>((unix - std::floor(unix)) * 1e9);
    return spec;
}

// One timerfd with a notifier. `onEvent` gets true for an expiry and false
// when the clock was set meanwhile; a timer cancelled that way stays disarmed
// until its owner arms it again.
class TimerFd : public QObject {
public:
    explicit TimerFd(std::function<void(bool expired)> onEvent, QObject* parent = nullptr)
        : QObject(parent), m_onEvent(std::move(onEvent)) {
        m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd < 0) {
            qCWarning(lcGeneral) << "timerfd_create failed:" << std::strerror(errno);
            return;
        }
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvent(); });
    }
    ~TimerFd() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0; }

    void arm(Instant at) {
        if (m_fd < 0)
            return;
        const itimerspec spec = expiryAt(at);
        if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0)
            qCWarning(lcGeneral) << "timerfd_settime failed:" << std::strerror(errno);
    }
    void disarm() {
        if (m_fd < 0)
            return;
        const itimerspec off{};
        ::timerfd_settime(m_fd, 0, &off, nullptr);
    }

private:
    void readEvent() {
        std::uint64_t expirations = 0;
        const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
        if (n == sizeof expirations)
            m_onEvent(true);
        else if (n < 0 && errno == ECANCELED)
            m_onEvent(false);
        // EAGAIN: a spurious wake-up, nothing to do.
    }

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void(bool)> m_onEvent;
};

class LinuxWallTimer final : public WallTimer {
public:
    explicit LinuxWallTimer(QObject* parent = nullptr)
        : WallTimer(parent), m_fd([this](bool expired) { onEvent(expired); }, this) {}

    void arm(Instant at) override {
        m_at = at;
        m_armed = true;
        m_fd.arm(at);
    }
    void cancel() override {
        m_armed = false;
        m_fd.disarm();
    }

private:
    void onEvent(bool expired) {
        if (!m_armed)
            return;
        // A set clock cancels the timer; it fires only if its moment has come.
        if (expired || SystemClock().now() >= m_at) {
            m_armed = false;
            Q_EMIT fired();
        } else {
            m_fd.arm(m_at);
        }
    }

    TimerFd m_fd;
    Instant m_at;
    bool m_armed = false;
};

class LinuxWallClock final : public WallClock {
public:
    LinuxWallClock() : m_watch([this](bool) { onJump(); }, this) { armWatch(); }

    Instant now() const override { return SystemClock().now(); }
    std::unique_ptr<WallTimer> createTimer() override { return std::make_unique<LinuxWallTimer>(); }

private:
    // A timer armed far ahead that only ever wakes up when the clock is set.
    void armWatch() { m_watch.arm(Instant::fromUnix(4102444800.0)); }  // 2100-01-01
    void onJump() {
        armWatch();
        qCInfo(lcGeneral) << "The wall clock was set or the machine woke up";
        Q_EMIT jumped();
    }

    TimerFd m_watch;
};

}  // namespace

std::unique_ptr<WallClock> WallClock::createDefault() {
    auto system = std::make_unique<LinuxWallClock>();
    // The journeys of the real program move its clock through a file.
    const QString shiftFile = qEnvironmentVariable("QIRO_TEST_CLOCK_SHIFT");
    if (!shiftFile.isEmpty())
        return std::make_unique<ShiftedWallClock>(std::move(system), shiftFile);
    return system;
}

}  // namespace qiro
