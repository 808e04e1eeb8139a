#pragma once
// A scratch folder of .ics files and the source that reads it, with the
// helpers the calendar file tests share.

#include "Qiro/Platform/IcsCalendarSource.h"
#include "QiroCore/Foundation/CivilCalendar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qiro::test {

// A calendar file's text holding these events.
inline QByteArray calendar(const QByteArray& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

class IcsFolderTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // `name` may name subfolders, which are made.
    void write(const QString& name, const QByteArray& text) {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    IcsCalendarSource source() { return IcsCalendarSource({folder.path(), {}, {}}); }
    QList<CalendarEntry> day(IcsCalendarSource& src, const CivilDate& date, const CivilCalendar& cal) {
        const Instant start = cal.instant(date);
        return src.events(start, cal.startOfNextDay(start), cal);
    }
    Instant wall(const CivilCalendar& cal, int y, int m, int d, int h, int min = 0) {
        return cal.instant(CivilDate{y, m, d}, h, min);
    }
};

}  // namespace qiro::test
