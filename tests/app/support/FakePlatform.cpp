#include "app/support/FakePlatform.h"

#include "app/support/AppTestSupport.h"

#include <algorithm>

namespace qiro::test {

std::unique_ptr<WallTimer> FakeWallClock::createTimer() {
    return std::make_unique<FakeWallTimer>(*this);
}

void FakeWallClock::advanceTo(Instant t) {
    for (;;) {
        // The soonest armed timer due by `t`.
        auto due = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second <= t && (due == m_timers.end() || it->second < due->second))
                due = it;
        }
        if (due == m_timers.end())
            break;
        FakeWallTimer* timer = due->first;
        m_now = std::max(m_now, due->second);
        m_timers.erase(due);
        timer->fire();
    }
    m_now = t;
}

void FakeWallClock::jumpTo(Instant t) {
    m_now = t;
    Q_EMIT jumped();
}

std::vector<Instant> FakeWallClock::armed() const {
    std::vector<Instant> moments;
    for (const auto& [timer, at] : m_timers)
        moments.push_back(at);
    std::sort(moments.begin(), moments.end());
    return moments;
}

FakeWallTimer::~FakeWallTimer() {
    m_clock->m_timers.erase(this);
}

void FakeWallTimer::arm(Instant at) {
    ++m_clock->arms;
    m_clock->m_timers[this] = at;
}

void FakeWallTimer::cancel() {
    m_clock->m_timers.erase(this);
}

PlatformServices FakePlatform::services(Instant now, bool trayAvailable, const QString& zone) {
    PlatformServices s;
    s.presenter = std::make_unique<RecordingPresenter>(presented, activationTokens);
    auto c = std::make_unique<FakeWallClock>(now);
    clock = c.get();
    s.clock = std::move(c);
    auto n = std::make_unique<FakeNotificationCenter>();
    notifications = n.get();
    s.notifications = std::move(n);
    auto t = std::make_unique<FakeTrayIcon>(trayAvailable, events);
    tray = t.get();
    s.tray = std::move(t);
    auto h = std::make_unique<FakeHotKey>(events);
    hotKey = h.get();
    s.hotKey = std::move(h);
    auto l = std::make_unique<FakeLoginItem>(events);
    loginItem = l.get();
    s.loginItem = std::move(l);
    auto b = std::make_unique<FakeBadge>(events);
    badge = b.get();
    s.badge = std::move(b);
    auto z = std::make_unique<FakeTimeZoneWatcher>(zone);
    timeZone = z.get();
    s.timeZone = std::move(z);
    auto u = std::make_unique<FakeUrlOpener>();
    urls = u.get();
    s.urls = std::move(u);
    auto f = std::make_unique<FakeFileChooser>();
    files = f.get();
    s.files = std::move(f);
    return s;
}

}  // namespace qiro::test
