// The time zone on Linux is the zone /etc/localtime links to, unless TZ says
// otherwise. timedated (org.freedesktop.timedate1) replaces that link and then
// announces the new "Timezone"; other tools replace it silently, so the folder
// /etc is watched too (a replaced link breaks a watch on the file itself).
// Whatever wakes the watcher, the zone is read the one way the store reads it,
// CivilCalendar::systemTimeZoneId(), after clearing ICU's cached answer.

#include "Qiro/Platform/TimeZoneWatcher.h"

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Logging.h"

#include <QDBusConnection>
#include <QFileSystemWatcher>

#include <unicode/utypes.h>

// ICU keeps the zone it read from /etc/localtime for the life of the process;
// this exported function of libicuuc forgets it (TZ is read on every call anyway).
// (unicode/urename.h, through utypes.h, gives the name its version suffix.)
U_CAPI void U_EXPORT2 uprv_tzname_clear_cache();

namespace qiro {

namespace {

class LinuxTimeZoneWatcher final : public TimeZoneWatcher {
    Q_OBJECT

public:
    explicit LinuxTimeZoneWatcher(const QDBusConnection& systemBus) : m_zone(read()) {
        m_files.addPath(QStringLiteral("/etc"));
        connect(&m_files, &QFileSystemWatcher::directoryChanged, this, [this] { check(); });
        QDBusConnection bus = systemBus;
        if (bus.isConnected()) {
            bus.connect(QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                        SLOT(onPropertiesChanged()));
        }
    }

    QString zone() const override { return m_zone; }

    void check() override {
        const QString now = read();
        if (now == m_zone)
            return;
        qCInfo(lcGeneral) << "The time zone changed from" << m_zone << "to" << now;
        m_zone = now;
        Q_EMIT changed(now);
    }

private Q_SLOTS:
    // Any property: the zone is read again either way, and timedated sends
    // changed properties sometimes as names only (invalidated).
    void onPropertiesChanged() { check(); }

private:
    static QString read() {
        uprv_tzname_clear_cache();
        return CivilCalendar::systemTimeZoneId();
    }

    QFileSystemWatcher m_files;
    QString m_zone;
};

}  // namespace

std::unique_ptr<TimeZoneWatcher> TimeZoneWatcher::createDefault(const QDBusConnection& systemBus) {
    return std::make_unique<LinuxTimeZoneWatcher>(systemBus);
}

}  // namespace qiro

#include "LinuxTimeZoneWatcher.moc"
