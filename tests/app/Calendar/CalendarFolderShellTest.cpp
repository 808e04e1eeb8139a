// A calendar folder holding a link to a named pipe and one to /dev/zero
// beside an ordinary event, under the real shell: the owner turns calendar
// events on and asks Kiv "block 3pm-4pm for Focus time". The window never
// waits for the calendar's reader, the reader never opens the pipe nor reads
// the device, and the ordinary event counts once its read is done.
//
// The scenario runs in a process of its own whose address space the test
// bounds, so a reader that reads the device for ever fails it instead of
// filling the machine; a helper thread opens the pipe's other end whenever a
// reader waits on it, so a reader stuck there is seen and let go.

#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {
namespace {

constexpr int kCalendarPatience = 10000;
// Enough for the window's own work after it has warmed up; far less than
// reading a device until the address space runs out.
constexpr qint64 kLongestStallMs = 600;
constexpr qint64 kMiB = 1024 * 1024;

// A line of /proc/self/status in bytes ("VmHWM:  1234 kB").
qint64 statusBytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// The longest time the main thread went without running its timers.
class Heartbeat {
public:
    Heartbeat() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_since.restart());
        });
    }
    void start() {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    qint64 longestMs() const { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

class CalendarFolderShell : public test::ShellFixture {
protected:
    QString calendars = scratch.filePath(QStringLiteral("calendars"));
    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;

    void makeFolder() {
        QDir().mkpath(calendars);
        const QByteArray pipe = QFile::encodeName(calendars + QStringLiteral("/pipe"));
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        ASSERT_EQ(::symlink(pipe.constData(), QFile::encodeName(calendars + QStringLiteral("/fifo-link.ics")).constData()), 0);
        ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(calendars + QStringLiteral("/zero.ics")).constData()), 0);
        QFile ordinary(calendars + QStringLiteral("/review.ics"));
        ASSERT_TRUE(ordinary.open(QIODevice::WriteOnly));
        // The shell's day: 2025-03-14, UTC.
        ordinary.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:review\r\n"
                       "SUMMARY:Review\r\nDTSTART:20250314T140000Z\r\nDTEND:20250314T150000Z\r\nEND:VEVENT\r\n"
                       "END:VCALENDAR\r\n");
    }
    bool focusIsIn(const QString& objectName) {
        QQuickItem* target = findItem(*window, objectName);
        for (QQuickItem* focused = window->activeFocusItem(); focused && target; focused = focused->parentItem())
            if (focused == target)
                return true;
        return false;
    }
    // Types the words into the command bar (Ctrl+K opens it); Return is the caller's.
    void typeInTalk(const QString& words) {
        AppModel& model = *shell->model();
        if (!model.capture()->palettePresented() || !focusIsIn(QStringLiteral("commandBarField")))
            QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return model.capture()->palettePresented() && focusIsIn(QStringLiteral("commandBarField")); }, kCalendarPatience));
        for (const QChar c : words)
            QTest::keyClick(window, c.toLatin1());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.talkSession()->commandBarText() == words; }, kCalendarPatience));
    }
    QString lastReply() {
        const QList<TalkMessage>& messages = shell->model()->talk()->archive().messages;
        return messages.isEmpty() ? QString() : messages.last().text;
    }
    QList<DaySpan> blocksToday() {
        const Store& store = *shell->store();
        QList<DaySpan> spans;
        for (const DayBlock& block : store.dayBlocks(store.calendar().startOfDay(store.now())))
            spans << block.span;
        return spans;
    }

    void scenario() {
        makeFolder();
        // Whenever a reader waits on the pipe, its other end opens (and closes
        // again, so the reader sees an empty file): a reader that opens the
        // pipe is seen and never left stuck.
        std::atomic<bool> done{false};
        std::atomic<bool> pipeOpened{false};
        std::thread pipeWatch([&, pipe = QFile::encodeName(calendars + QStringLiteral("/pipe"))] {
            while (!done) {
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    pipeOpened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        const auto stopWatch = qScopeGuard([&] {
            done = true;
            pipeWatch.join();
        });

        shell = startReturningShell();
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }, kCalendarPatience));
        // The calendar as a launch with the owner's own store attaches it.
        QSettings().setValue(QStringLiteral("calendar/folder"), calendars);
        shell->steps().attachCalendar();
        CalendarIntegration& calendar = *shell->model()->dayPlanner()->calendar();

        // A first command, calendar off, warms the command bar and its sheet.
        typeInTalk(QStringLiteral("block 9am-10am for Warm up"));
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return blocksToday().size() == 1; }, kCalendarPatience));
        typeInTalk(QStringLiteral("block 3pm-4pm for Focus time"));
        QTest::qWait(100);

        // From here the address space is bounded: a reader that never stops
        // runs out of it rather than out of the machine's memory.
        const qint64 peakBefore = statusBytes("VmHWM:");
        const rlimit bound{rlim_t(statusBytes("VmSize:") + 1024 * kMiB), rlim_t(statusBytes("VmSize:") + 1024 * kMiB)};
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &bound), 0);
        Heartbeat heartbeat;
        heartbeat.start();
        calendar.setEnabledToday(true);  // the settings toggle
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.loading() && !calendar.readingAhead(); }, kCalendarPatience));
        const qint64 stall = heartbeat.longestMs();
        const qint64 grown = statusBytes("VmHWM:") - peakBefore;
        // The child's own report: only what it writes to standard error is shown.
        std::fprintf(stderr, "longest stall %lld ms, peak memory grew %lld MiB, the pipe %s\n", (long long)stall,
                     (long long)(grown / kMiB), pipeOpened ? "was opened" : "stayed shut");

        EXPECT_FALSE(pipeOpened) << "the reader opened the named pipe";
        EXPECT_LT(stall, kLongestStallMs) << "the main thread stalled";
        EXPECT_LT(grown, 128 * kMiB) << "the peak memory grew by " << grown / kMiB << " MiB";
        EXPECT_EQ(lastReply(), QStringLiteral("Placeholder added to your day."));
        EXPECT_EQ(blocksToday(), (QList<DaySpan>{{540, 600}, {900, 960}}));

        // The read is done: the ordinary event shows and its hour is taken.
        ASSERT_EQ(calendar.events().size(), 1);
        EXPECT_EQ(calendar.events().first().title, QStringLiteral("Review"));
        EXPECT_EQ(calendar.events().first().span, (DaySpan{840, 900}));
        typeInTalk(QStringLiteral("block 2pm-3pm for Overlap"));
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(lastReply(), QStringLiteral("That time overlaps another block or falls outside 08:00\u201318:00; "
                                              "choose another time."));
        EXPECT_EQ(blocksToday().size(), 2);
    }
};

TEST_F(CalendarFolderShell, APipeOrADeviceInTheFolderNeverHoldsTheWindowNorFillsMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            scenario();
            std::fflush(stderr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the scenario's own messages are above";
}

// A file of events repeating every second beside an ordinary one: the
// ordinary event still shows, and the window says once which file was cut;
// closed, the sentence does not come back with the next read.
TEST_F(CalendarFolderShell, ARunawayFileIsNamedOnceInTheWindowAndHidesNothingElse) {
    QDir().mkpath(calendars);
    QByteArray ticks = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    for (int i = 0; i < 20; ++i)
        ticks += "BEGIN:VEVENT\r\nUID:tick-" + QByteArray::number(i) +
                 "\r\nSUMMARY:Tick\r\nDTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n";
    ticks += "END:VCALENDAR\r\n";
    for (const auto& [name, text] :
         {std::pair{QStringLiteral("a-ticks.ics"), ticks},
          std::pair{QStringLiteral("b-daily.ics"),
                    QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:daily\r\n"
                               "SUMMARY:Daily review\r\nDTSTART:20250101T110000Z\r\nDTEND:20250101T120000Z\r\n"
                               "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")}}) {
        QFile file(calendars + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    shell = startReturningShell();
    ASSERT_NE(shell, nullptr);
    window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }, kCalendarPatience));
    QSettings().setValue(QStringLiteral("calendar/folder"), calendars);
    shell->steps().attachCalendar();
    CalendarIntegration& calendar = *shell->model()->dayPlanner()->calendar();
    calendar.setEnabledToday(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.loading() && !calendar.readingAhead(); }, kCalendarPatience));

    QStringList titles;
    for (const DayEvent& event : calendar.events())
        titles << event.title;
    EXPECT_TRUE(titles.contains(QStringLiteral("Daily review"))) << titles.join(u',').toStdString();
    QQuickItem* strip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        strip = findItem(*window, QStringLiteral("notice.calendarCut"));
        return strip && strip->isVisible() && strip->height() > 0;
    }, kCalendarPatience));
    QQuickItem* text = test::findItem(strip, QStringLiteral("noticeText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(),
              QStringLiteral("Some events of \u201Ca-ticks.ics\u201D aren't shown: they repeat too often to list them all."));
    shoot(*shell, QStringLiteral("calendar-cut-notice"));

    QQuickItem* close = test::findItem(strip, QStringLiteral("noticeClose"));
    ASSERT_NE(close, nullptr);
    const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findItem(*window, QStringLiteral("notice.calendarCut")); }, kCalendarPatience));
    calendar.refreshToday();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.loading() && !calendar.readingAhead(); }, kCalendarPatience));
    QTest::qWait(50);
    EXPECT_EQ(findItem(*window, QStringLiteral("notice.calendarCut")), nullptr) << "said once";
}

}  // namespace
}  // namespace qiro
