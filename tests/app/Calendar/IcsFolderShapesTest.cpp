// What a calendar folder holds besides plain files, and what one file may
// cost the others: links back up the folder and several names of one file
// count once; a file that repeats beyond the budget cuts only itself, also
// when several such files outgrow the folder's limit, and the source names
// the files it cut.

#include "IcsFolderTest.h"

#include <QFile>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

namespace qiro {
namespace {

using test::calendar;

class IcsFolderShapes : public test::IcsFolderTest {
protected:
    CivilCalendar utc{QStringLiteral("UTC")};

    void link(const QString& target, const QString& name) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(folder.filePath(name)).constData()),
                  0)
            << name.toStdString();
    }
    static QByteArray event(const QByteArray& uid, const QByteArray& start, const QByteArray& rule = {}) {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + uid + "\r\nDTSTART:" + start +
               "\r\nDURATION:PT1H\r\n" + rule + "END:VEVENT\r\n";
    }
    QStringList titles(const QList<CalendarEntry>& entries) {
        QStringList out;
        for (const CalendarEntry& e : entries)
            out << e.title;
        return out;
    }
};

TEST_F(IcsFolderShapes, EveryRealFileAndFolderIsReadOnceWhateverLeadsToIt) {
    write(QStringLiteral("work/standup.ics"), calendar(event("standup", "20260505T090000Z")));
    link(folder.path(), QStringLiteral("loop"));            // the folder inside itself
    link(QStringLiteral(".."), QStringLiteral("work/up"));  // a subfolder leading back up
    link(QStringLiteral("work/standup.ics"), QStringLiteral("again.ics"));
    ASSERT_EQ(::link(QFile::encodeName(folder.filePath(QStringLiteral("work/standup.ics"))).constData(),
                     QFile::encodeName(folder.filePath(QStringLiteral("work/hard.ics"))).constData()),
              0);
    IcsCalendarSource src = source();
    EXPECT_THAT(titles(day(src, {2026, 5, 5}, utc)), ::testing::ElementsAre("standup"));
    EXPECT_EQ(src.watchedFolders().size(), 2) << src.watchedFolders().join(u' ').toStdString();
}

// Two hundred events every second cost more than the whole folder may; the
// ordinary daily event sorts after them and must still show, and the source
// says which files it cut. With four such files the folder's own limit is
// reached as well, and still only they lose events.
TEST_F(IcsFolderShapes, ARunawayFileCutsOnlyItselfAndIsNamed) {
    QByteArray ticks;
    for (int i = 0; i < 200; ++i)
        ticks += event("tick-" + QByteArray::number(i), "20200101T000000Z", "RRULE:FREQ=SECONDLY\r\n");
    struct Case {
        const char* name;
        int runaways;
    };
    const Case cases[] = {{"one runaway file", 1}, {"runaway files beyond the folder's limit", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        QStringList runaways;
        for (int i = 0; i < c.runaways; ++i) {
            runaways << QStringLiteral("a-runaway-%1.ics").arg(i);
            write(runaways.last(), calendar(ticks));
        }
        write(QStringLiteral("b-daily.ics"), calendar(event("daily", "20260101T110000Z", "RRULE:FREQ=DAILY\r\n")));
        IcsCalendarSource src = source();
        const QList<CalendarEntry> entries = day(src, {2026, 5, 5}, utc);
        const CalendarSpend spend = src.lastSpend();
        const auto daily = std::find_if(entries.begin(), entries.end(),
                                        [](const CalendarEntry& e) { return e.title == QLatin1String("daily"); });
        ASSERT_NE(daily, entries.end()) << "the ordinary event is missing";
        EXPECT_EQ(daily->start, utc.instant(CivilDate{2026, 5, 5}, 11));
        EXPECT_EQ(spend.filesCut, runaways);
        EXPECT_EQ(src.filesCut(), runaways);
        const CalendarBudget budget;
        EXPECT_LE(spend.occurrences, budget.perFolder);
        EXPECT_EQ(spend.folderCut, c.runaways > 2) << "each file spends its own limit, " << budget.perFile;
    }
}

}  // namespace
}  // namespace qiro
