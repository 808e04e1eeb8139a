// Calendar events as a person turns them on in the real program: Settings,
// "Show calendar events", the folder chooser walked into the folder that
// holds the calendar files (which has a subfolder of its own), Choose. The
// folder walked into is the one kept, and its event shows on Today's day
// plan, read from the file.
//
// Qiro keeps its store where a person's does here: with QIRO_STORE set,
// calendar events are off.

#include "JourneyFixture.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace qiro::e2e {
namespace {

const QString kCalendarButton = QStringLiteral("push button");

class CalendarJourneys : public JourneyFixture {
protected:
    // One event of today, in the machine's local time as calendars write it.
    static void writeEvent(const QString& file, const QString& uid, const QString& title, int startHour) {
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Journey//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                                 "DTSTART:%2T%3\r\nDTEND:%2T%4\r\nSUMMARY:%5\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                      .arg(uid, day, QStringLiteral("%1").arg(startHour * 10000, 6, 10, QChar(u'0')),
                           QStringLiteral("%1").arg((startHour + 1) * 10000, 6, 10, QChar(u'0')), title)
                      .toUtf8());
    }
    QString keptFolder() const {
        return QSettings(scratchPath() + QStringLiteral("/config/fernwick.com/Qiro.conf"), QSettings::IniFormat)
            .value(QStringLiteral("calendar/folder"))
            .toString();
    }
};

// The folder chooser keeps the folder it was walked into, not the subfolder
// listed first in it; the event of a file there shows on Today, named with
// its time, and stays after a restart.
TEST_F(CalendarJourneys, TheFolderWalkedIntoIsKeptAndItsEventsShowOnTheDayPlan) {
    useDefaultStoreFolder();
    const QString calendars = QDir(scratchPath()).filePath(QStringLiteral("home/Calendars"));
    ASSERT_TRUE(QDir().mkpath(calendars + QStringLiteral("/Archive")));
    writeEvent(calendars + QStringLiteral("/work.ics"), QStringLiteral("dentist@journey"), QStringLiteral("Dentist"), 11);
    writeEvent(calendars + QStringLiteral("/Archive/old.ics"), QStringLiteral("review@journey"),
               QStringLiteral("Old review"), 14);

    // Qiro's clock at 10:30 of today: the day plan opens on the morning.
    const QDateTime now = QDateTime::currentDateTime();
    shiftClock(double(now.msecsTo(QDateTime(now.date(), QTime(10, 30)))) / 1000.0);
    start();
    leaveStartPage();
    key("comma", {"Control_L"});
    const Element settings = find(QStringLiteral("frame"), QStringLiteral("Settings"));
    // Further down Settings.
    click(scrollTo(settings, [](const Element& e) { return e.name == QLatin1String("Show calendar events"); },
                   QStringLiteral("Settings' Show calendar events")));

    // The chooser: home, then into Calendars, whose first entry is Archive.
    click(find(kCalendarButton, QStringLiteral("home")));
    desktop().doubleClick(find(QStringLiteral("label"), QStringLiteral("Calendars")).middle());
    find(kCalendarButton, QStringLiteral("Calendars"));
    find(QStringLiteral("label"), QStringLiteral("Archive"));
    shoot(QStringLiteral("calendar-chooser"));
    click(kCalendarButton, QStringLiteral("Choose"));

    waitForStore([&](const StoreFile&) { return keptFolder() == calendars; },
                 QStringLiteral("the Calendars folder kept (not its subfolder)"));
    scrollTo(settings, [](const Element& e) { return e.name == QLatin1String("Folder: ~/Calendars"); },
             QStringLiteral("Settings' line of the folder in use"));
    shoot(QStringLiteral("calendar-settings"));
    key("Escape");
    waitGone(named(QStringLiteral("frame"), QStringLiteral("Settings")), QStringLiteral("the settings window"));

    // Today's day plan names the event with its time; so does the next start.
    // (ICU may put a narrow space before AM and PM.)
    const auto dentist = [](const Element& e) {
        QString name = e.name;
        name.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
        return name == QStringLiteral("Dentist, 11:00 AM to 12:00 PM \u00B7 60 min, calendar event");
    };
    click(kCalendarButton, QStringLiteral("Today"));
    find(QStringLiteral("heading"), QStringLiteral("Today"));
    find(dentist, QStringLiteral("the Dentist event on the day plan"));
    shoot(QStringLiteral("calendar-today"));
    expectAlive(QStringLiteral("calendar events"));

    quitAndRestart();
    click(kCalendarButton, QStringLiteral("Today"));
    find(dentist, QStringLiteral("the Dentist event after a restart"));
    EXPECT_EQ(keptFolder(), calendars);
    quit();
}

}  // namespace
}  // namespace qiro::e2e
