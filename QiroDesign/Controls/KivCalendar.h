#pragma once
// The calendar the kit's date controls work in: the app's time zone, first
// weekday and locale. The app model sets them; controls bind to them, so a
// changed first weekday reaches every open month grid.
//
// Main thread only; the QML engine makes one per engine.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class KivCalendar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // IANA zone id; empty: the system's zone.
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY changed)
    // 1 = Sunday ... 7 = Saturday; 0: the locale's.
    Q_PROPERTY(int firstWeekday READ firstWeekday WRITE setFirstWeekday NOTIFY changed)
    // ICU locale id; empty: the app's collation locale.
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY changed)

public:
    using QObject::QObject;

    QString timeZone() const { return m_timeZone; }
    void setTimeZone(const QString& zone) {
        if (m_timeZone == zone)
            return;
        m_timeZone = zone;
        Q_EMIT changed();
    }
    int firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(int weekday) {
        if (m_firstWeekday == weekday || weekday < 0 || weekday > 7)
            return;
        m_firstWeekday = weekday;
        Q_EMIT changed();
    }
    QString locale() const { return m_locale; }
    void setLocale(const QString& locale) {
        if (m_locale == locale)
            return;
        m_locale = locale;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    QString m_timeZone;
    int m_firstWeekday = 0;
    QString m_locale;
};

}  // namespace qiro
