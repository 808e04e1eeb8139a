#pragma once
// Notices when the system's time zone changes while Qiro runs.
//
// Main thread.

#include <QObject>
#include <QString>

#include <memory>

class QDBusConnection;

namespace qiro {

class TimeZoneWatcher : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // The system's zone as last seen.
    virtual QString zone() const = 0;
    // Looks again now (the minute check calls this); emits `changed` when the
    // zone differs from the last one seen.
    virtual void check() = 0;

    // Watches /etc/localtime and, on `systemBus`, org.freedesktop.timedate1's
    // "Timezone" property.
    static std::unique_ptr<TimeZoneWatcher> createDefault(const QDBusConnection& systemBus);

Q_SIGNALS:
    void changed(const QString& zone);
};

}  // namespace qiro
