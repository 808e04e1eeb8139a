#pragma once
// Fakes of the platform services for application tests, and a helper that
// hands a shell all of them while the test keeps pointers to each.

#include "Qiro/Platform/PlatformServices.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace qiro::test {

class FakeWallTimer;

// A wall clock that stands still until the test moves it. Moving it fires the
// timers whose moment has come, soonest first.
class FakeWallClock final : public WallClock {
    Q_OBJECT

public:
    explicit FakeWallClock(Instant start) : m_now(start) {}
    Instant now() const override { return m_now; }
    std::unique_ptr<WallTimer> createTimer() override;

    // Moves the clock and fires what is due. Timers armed by the fired ones
    // fire too when they are due by then.
    void advanceTo(Instant t);
    void advance(double seconds) { advanceTo(m_now.adding(seconds)); }
    // Sets the clock without firing timers, then says the clock jumped (a
    // wake-up from sleep, or the owner setting the clock).
    void jumpTo(Instant t);
    // The moment each armed timer waits for.
    std::vector<Instant> armed() const;
    // How often any timer was armed.
    int arms = 0;

private:
    friend class FakeWallTimer;
    Instant m_now;
    std::map<FakeWallTimer*, Instant> m_timers;
};

class FakeWallTimer final : public WallTimer {
    Q_OBJECT

public:
    explicit FakeWallTimer(FakeWallClock& clock) : m_clock(&clock) {}
    ~FakeWallTimer() override;
    void arm(Instant at) override;
    void cancel() override;
    void fire() { Q_EMIT fired(); }

private:
    FakeWallClock* m_clock;
};

class FakeNotificationCenter final : public NotificationCenter {
    Q_OBJECT

public:
    void post(const Notification& n) override { posted.push_back(n); }
    void withdraw(const QString& key) override { withdrawn << key; }
    void invoke(const QString& key, const QString& action) { Q_EMIT actionInvoked(key, action); }

    std::vector<Notification> posted;
    QStringList withdrawn;
};

class FakeTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    FakeTrayIcon(bool available, std::shared_ptr<QStringList> events)
        : m_available(available), m_events(std::move(events)) {}
    bool show(QQmlEngine&) override {
        *m_events << QStringLiteral("tray");
        ++shows;
        m_shown = m_available;
        return m_shown;
    }
    bool isShown() const override { return m_shown; }
    void setConnectionName(const QString& name) override { connectionName = name; }
    void chooseShow() { Q_EMIT showChosen(); }
    void chooseQuickAdd() { Q_EMIT quickAddChosen(); }
    void chooseQuit() { Q_EMIT quitChosen(); }

    int shows = 0;
    QString connectionName;

private:
    bool m_available;
    bool m_shown = false;
    std::shared_ptr<QStringList> m_events;
};

class FakeHotKey final : public GlobalHotKey {
    Q_OBJECT

public:
    explicit FakeHotKey(std::shared_ptr<QStringList> events) : m_events(std::move(events)) {}
    QString registerKey() override {
        *m_events << QStringLiteral("hotKey");
        ++registrations;
        return key;
    }
    void press() { Q_EMIT activated(); }

    QString key = QStringLiteral("Alt+Space");
    int registrations = 0;

private:
    std::shared_ptr<QStringList> m_events;
};

class FakeLoginItem final : public LoginItem {
public:
    explicit FakeLoginItem(std::shared_ptr<QStringList> events) : m_events(std::move(events)) {}
    bool isRegistered() const override { return registered; }
    bool setRegistered(bool on) override {
        *m_events << QStringLiteral("loginItem");
        calls.push_back(on);
        if (!failWrites)
            registered = on;
        return registered == on;
    }
    bool registered = false;
    bool failWrites = false;
    std::vector<bool> calls;

private:
    std::shared_ptr<QStringList> m_events;
};

class FakeBadge final : public LauncherBadge {
public:
    explicit FakeBadge(std::shared_ptr<QStringList> events) : m_events(std::move(events)) {}
    void setCount(int count) override {
        *m_events << QStringLiteral("badge");
        counts.push_back(count);
    }
    std::vector<int> counts;

private:
    std::shared_ptr<QStringList> m_events;
};

class FakeTimeZoneWatcher final : public TimeZoneWatcher {
    Q_OBJECT

public:
    explicit FakeTimeZoneWatcher(QString zone) : m_zone(std::move(zone)), m_system(m_zone) {}
    QString zone() const override { return m_zone; }
    void check() override {
        ++checks;
        if (m_system != m_zone) {
            m_zone = m_system;
            Q_EMIT changed(m_zone);
        }
    }
    // What the system says from now on; seen at the next check.
    void setSystemZone(const QString& zone) { m_system = zone; }
    int checks = 0;

private:
    QString m_zone;
    QString m_system;
};

class FakeUrlOpener final : public UrlOpener {
public:
    std::vector<QUrl> opened;
    bool succeeds = true;  // false: no desktop handler took the link

protected:
    bool openAllowed(const QUrl& url) override {
        opened.push_back(url);
        return succeeds;
    }
};

// Every service faked, and the test's view of each.
// Hands out the paths queued by the test (none: the owner cancelled) and
// records what it was asked.
class FakeFileChooser final : public FileChooser {
public:
    QStringList answers;  // an empty path: the owner cancelled
    QList<Request> opened;
    QList<Request> saved;
    QList<Request> folders;

    std::optional<QString> chooseFileToOpen(const Request& request) override {
        opened << request;
        return next();
    }
    std::optional<QString> chooseFileToSave(const Request& request) override {
        saved << request;
        return next();
    }
    std::optional<QString> chooseFolder(const Request& request) override {
        folders << request;
        return next();
    }

private:
    std::optional<QString> next() {
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    }
};

struct FakePlatform {
    FakeWallClock* clock = nullptr;
    FakeNotificationCenter* notifications = nullptr;
    FakeTrayIcon* tray = nullptr;
    FakeHotKey* hotKey = nullptr;
    FakeLoginItem* loginItem = nullptr;
    FakeBadge* badge = nullptr;
    FakeTimeZoneWatcher* timeZone = nullptr;
    FakeUrlOpener* urls = nullptr;
    FakeFileChooser* files = nullptr;
    std::shared_ptr<std::vector<bool>> presented = std::make_shared<std::vector<bool>>();
    std::shared_ptr<QStringList> activationTokens = std::make_shared<QStringList>();
    // What the tray, global key, login item and badge were asked, in order.
    std::shared_ptr<QStringList> events = std::make_shared<QStringList>();

    // Services for one shell; the pointers above then point into them.
    PlatformServices services(Instant now, bool trayAvailable = false, const QString& zone = QStringLiteral("UTC"));
};

}  // namespace qiro::test
