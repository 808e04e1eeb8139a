// The continuous clock on Linux: CLOCK_BOOTTIME, which keeps counting through
// a suspend (CLOCK_MONOTONIC, and with it QTimer, stops). One timerfd on that
// clock is armed for the earliest deadline with an absolute time, so it fires
// at the deadline, or right after a resume that passed it, and the queue is
// checked against the clock each time it fires.
//
// Should the kernel refuse a boot-time timerfd, a QTimer stands in: it checks
// the clock when it fires and re-arms for what is left, which is right while
// the machine is awake and late by the length of a suspend otherwise.

#include "Qiro/Platform/DelayScheduler.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace qiro {

namespace {

Q_LOGGING_CATEGORY(lcScheduler, "com.fernwick.qiro.scheduler")

double bootTime() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

class BootTimeScheduler final : public DelayScheduler {
public:
    BootTimeScheduler() {
        m_fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
                std::uint64_t expirations = 0;
                while (::read(m_fd, &expirations, sizeof expirations) < 0 && errno == EINTR) {
                }
                fire();
            });
        } else {
            qCWarning(lcScheduler) << "no boot-time timer; delays will not count a suspend:" << strerror(errno);
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            m_timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { fire(); });
        }
    }
    ~BootTimeScheduler() override {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    double now() const override { return bootTime(); }

protected:
    void deadlinesChanged() override { arm(); }

private:
    void fire() {
        // Each job runs on its own; one that schedules another re-arms the
        // timer, and the loop below picks up anything already due.
        while (runNextDue(now())) {
        }
        arm();
    }

    void arm() {
        const std::optional<double> next = nextDeadline();
        if (m_fd >= 0) {
            itimerspec spec{};
            if (next) {
                // Zero would disarm: a deadline already passed fires at once.
                const double at = std::max(*next, 1e-9);
                spec.it_value.tv_sec = static_cast<time_t>(std::floor(at));
                spec.it_value.tv_nsec = static_cast<long>((at - std::floor(at)) * 1e9);
                if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
                    spec.it_value.tv_nsec = 1;
            }
            if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
                qCWarning(lcScheduler) << "couldn't arm the timer:" << strerror(errno);
            return;
        }
        if (!next) {
            m_timer->stop();
            return;
        }
        const double wait = std::max(0.0, *next - now());
        m_timer->start(static_cast<int>(std::ceil(wait * 1000)));
    }

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_timer;
};

}  // namespace

std::shared_ptr<DelayScheduler> DelayScheduler::createDefault() {
    return std::make_shared<BootTimeScheduler>();
}

}  // namespace qiro
