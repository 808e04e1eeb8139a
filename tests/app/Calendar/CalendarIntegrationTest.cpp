// The calendar integration's states with a fake source (pending, failing,
// denied), its preference file, the clipping to 08:00-18:00, the order of
// entries, and the reads that leave the loaded day alone.

#include "Qiro/Calendar/CalendarIntegration.h"
#include "QiroCore/Foundation/Error.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro {
namespace {

const QString kOff = QStringLiteral("Calendar off");
const QString kLoaded = QStringLiteral("Calendar files · Read only");

// A source whose access, answers and failures the test sets.
struct FakeState {
    CalendarAccess access = CalendarAccess::granted;
    QList<CalendarEntry> entries;
    bool fails = false;
    std::function<void(std::optional<bool>)> pending;  // the request in flight
    int requests = 0;
    QStringList cut;  // what the source says it cut
};

class FakeSource final : public CalendarEventSource {
public:
    explicit FakeSource(std::shared_ptr<FakeState> state) : m_state(std::move(state)) {}
    CalendarAccess access() const override { return m_state->access; }
    void requestAccess(std::function<void(std::optional<bool>)> done) override {
        ++m_state->requests;
        m_state->pending = std::move(done);
    }
    QList<CalendarEntry> events(Instant from, Instant to, const CivilCalendar&) override {
        if (m_state->fails)
            throw Error(QStringLiteral("Can't read."));
        QList<CalendarEntry> out;
        for (const CalendarEntry& e : m_state->entries)
            if (e.start < to && from < e.end)
                out << e;
        return out;
    }

    QStringList filesCut() const override { return m_state->cut; }

private:
    std::shared_ptr<FakeState> m_state;
};

class Integration : public ::testing::Test {
protected:
    std::shared_ptr<FakeState> state = std::make_shared<FakeState>();
    CivilCalendar store{QStringLiteral("America/New_York")};
    Instant today = store.instant(CivilDate{2026, 5, 5});
    QTemporaryDir folder;
    QString preference = folder.filePath(QStringLiteral("deeper/store.views.calendar.json"));
    CalendarIntegration calendar{[this] { return std::make_unique<FakeSource>(state); },
                                 [this]() -> const CivilCalendar& { return store; }, today};

    Instant at(int hour, int minute = 0, int dayOffset = 0) {
        return store.instant(CivilDate{2026, 5, 5 + dayOffset}, hour, minute);
    }
    CalendarEntry entry(const QString& id, Instant start, Instant end, bool allDay = false) {
        return CalendarEntry{id, id, start, end, allDay};
    }
    QString read() {
        QFile file(preference);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Waits for the read of the loaded day, which runs on the calendar's own thread.
    void settle() { ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.loading(); }, 5000)); }
};

TEST_F(Integration, OffUntilAttachedAndTheFileDecides) {
    EXPECT_FALSE(calendar.enabled());
    EXPECT_EQ(calendar.message(), kOff);
    for (const QByteArray& stored : {QByteArray("{\"on\":true}"), QByteArray("1"), QByteArray("")}) {
        QDir().mkpath(QFileInfo(preference).absolutePath());
        QFile file(preference);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
        file.close();
        calendar.attach(preference, today);
        EXPECT_FALSE(calendar.enabled()) << stored.constData();
        EXPECT_EQ(calendar.message(), kOff);
    }
    QFile file(preference);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("true");
    file.close();
    calendar.attach(preference, today);
    settle();
    EXPECT_TRUE(calendar.enabled());
    EXPECT_EQ(calendar.message(), QStringLiteral("No calendar events today."));
}

TEST_F(Integration, TheStateTable) {
    calendar.attach(preference, today);
    // Turned on with access never asked: the chooser is open.
    state->access = CalendarAccess::notDetermined;
    calendar.setEnabled(true, today);
    EXPECT_EQ(read(), QStringLiteral("true")) << "the folder is made and the Boolean written";
    EXPECT_TRUE(calendar.requesting());
    EXPECT_EQ(calendar.message(), QStringLiteral("Choose your calendar folder…"));
    // Granted: the day loads.
    state->access = CalendarAccess::granted;
    state->entries = {entry(QStringLiteral("a"), at(9), at(10))};
    state->pending(true);
    settle();
    EXPECT_FALSE(calendar.requesting());
    EXPECT_EQ(calendar.message(), kLoaded);
    EXPECT_EQ(calendar.entries().size(), 1);

    struct Case {
        CalendarAccess access;
        bool fails;
        QString message;
    };
    const Case cases[] = {
        {CalendarAccess::notDetermined, false, QStringLiteral("Choose a calendar folder in Settings to show events.")},
        {CalendarAccess::denied, false, QStringLiteral("Can't read your calendar folder. Choose it again in Settings.")},
        {CalendarAccess::granted, true, QStringLiteral("Couldn't load calendar events. Refresh calendars in Settings to retry.")},
    };
    for (const Case& c : cases) {
        state->access = c.access;
        state->fails = c.fails;
        calendar.reload(today);
        settle();
        EXPECT_EQ(calendar.message(), c.message);
        EXPECT_TRUE(calendar.entries().isEmpty());
        EXPECT_TRUE(calendar.events().isEmpty());
    }
    EXPECT_EQ(state->requests, 1) << "a reload never asks";
}

TEST_F(Integration, ALateAnswerAfterTurningOffChangesNothing) {
    calendar.attach(preference, today);
    state->access = CalendarAccess::notDetermined;
    calendar.setEnabled(true, today);
    calendar.setEnabled(false, today);
    state->access = CalendarAccess::granted;
    state->pending(true);
    EXPECT_FALSE(calendar.enabled());
    EXPECT_EQ(calendar.message(), kOff);
    EXPECT_FALSE(calendar.requesting());
}

TEST_F(Integration, AFailedRequestAndAFailedSave) {
    calendar.attach(preference, today);
    state->access = CalendarAccess::notDetermined;
    calendar.setEnabled(true, today);
    state->pending(std::nullopt);
    EXPECT_EQ(calendar.message(),
              QStringLiteral("Couldn't open the folder chooser. Turn calendar events off and on to retry."));

    // A file where the folder should be: the preference cannot be written.
    QFile blocker(folder.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CalendarIntegration other([this] { return std::make_unique<FakeSource>(state); },
                              [this]() -> const CivilCalendar& { return store; }, today);
    other.attach(folder.filePath(QStringLiteral("blocked/store.views.calendar.json")), today);
    state->access = CalendarAccess::granted;
    other.setEnabled(true, today);
    EXPECT_FALSE(other.enabled());
    EXPECT_EQ(other.message(), QStringLiteral("Couldn't save the calendar preference. Try again."));
}

TEST_F(Integration, EntriesSortedAndEventsClippedToTheGrid) {
    state->entries = {
        entry(QStringLiteral("b"), at(7), at(9, 30)),
        entry(QStringLiteral("a"), at(7), at(8)),             // 07:00-08:00: none on the grid
        entry(QStringLiteral("c"), at(17, 30), at(20)),
        entry(QStringLiteral("d"), at(18), at(19)),            // after the grid
        entry(QStringLiteral("e"), at(22, 0, -1), at(9)),      // from last night
        entry(QStringLiteral("f"), at(0), at(0, 0, 1), true),  // all day
        entry(QStringLiteral("g"), at(20, 0, -1), at(0)),      // ends at the day's start
    };
    calendar.setEnabled(true, today);
    settle();
    QStringList ids;
    for (const CalendarEntry& e : calendar.entries())
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"e", "f", "a", "b", "c", "d"}));
    QList<std::pair<QString, DaySpan>> events;
    for (const DayEvent& e : calendar.events())
        events.append({*e.identifier, e.span});
    EXPECT_EQ(events, (QList<std::pair<QString, DaySpan>>{
                          {"e", {480, 540}}, {"b", {480, 570}}, {"c", {1050, 1080}}}));
}

TEST_F(Integration, ReadsOfAnotherDayLeaveTheLoadedDay) {
    state->entries = {entry(QStringLiteral("today"), at(9), at(10)),
                      entry(QStringLiteral("tomorrow"), at(11, 0, 1), at(12, 0, 1))};
    calendar.setEnabled(true, today);
    settle();
    // Never read: nothing at once, and the day is read behind.
    EXPECT_TRUE(calendar.eventSpansOn(at(0, 0, 1)).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.readingAhead(); }, 5000));
    const QList<DaySpan> tomorrow = calendar.eventSpansOn(at(0, 0, 1));
    EXPECT_EQ(tomorrow, (QList<DaySpan>{{660, 720}}));
    EXPECT_EQ(calendar.entriesOn(at(0, 0, 1)).first().id, QStringLiteral("tomorrow"));
    ASSERT_EQ(calendar.entries().size(), 1);
    EXPECT_EQ(calendar.entries().first().id, QStringLiteral("today"));
    EXPECT_EQ(calendar.day(), today);
}

TEST_F(Integration, MinutesComeFromTheStoreCalendar) {
    // The process may run in another zone; 09:00 in New York is 540 here.
    state->entries = {entry(QStringLiteral("ny"), at(9), at(10))};
    calendar.setEnabled(true, today);
    settle();
    ASSERT_EQ(calendar.events().size(), 1);
    EXPECT_EQ(calendar.events().first().span, (DaySpan{540, 600}));
}

// A source whose reads wait until the test lets them go, on whatever thread
// they run, and say which thread that was.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int waiting = 0;
    Qt::HANDLE readOn = nullptr;
};

class GatedSource final : public CalendarEventSource {
public:
    GatedSource(std::shared_ptr<Gate> gate, QList<CalendarEntry> entries)
        : m_gate(std::move(gate)), m_entries(std::move(entries)) {}
    CalendarAccess access() const override { return CalendarAccess::granted; }
    void requestAccess(std::function<void(std::optional<bool>)> done) override { done(true); }
    QList<CalendarEntry> events(Instant from, Instant to, const CivilCalendar&) override {
        std::unique_lock lock(m_gate->mutex);
        m_gate->readOn = QThread::currentThreadId();
        ++m_gate->waiting;
        m_gate->changed.notify_all();
        m_gate->changed.wait(lock, [&] { return m_gate->open; });
        --m_gate->waiting;
        QList<CalendarEntry> out;
        for (const CalendarEntry& e : m_entries)
            if (e.start < to && from < e.end)
                out << e;
        return out;
    }

private:
    std::shared_ptr<Gate> m_gate;
    QList<CalendarEntry> m_entries;
};

TEST_F(Integration, ADayIsReadOffTheMainThreadAndALaterReloadWins) {
    auto gate = std::make_shared<Gate>();
    const QList<CalendarEntry> entries{entry(QStringLiteral("today"), at(9), at(10)),
                                       entry(QStringLiteral("tomorrow"), at(11, 0, 1), at(12, 0, 1))};
    CalendarIntegration slow([&] { return std::make_unique<GatedSource>(gate, entries); },
                             [this]() -> const CivilCalendar& { return store; }, today);
    slow.setEnabled(true, today);
    // The read waits, and the main thread goes on meanwhile.
    {
        std::unique_lock lock(gate->mutex);
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->waiting == 1; }));
    }
    EXPECT_TRUE(slow.loading());
    EXPECT_NE(gate->readOn, QThread::currentThreadId()) << "files are read on the calendar's own thread";
    EXPECT_TRUE(slow.entries().isEmpty());
    // The owner moves on to tomorrow before today's read is done: today's
    // answer, when it comes, is stale.
    slow.reload(at(0, 0, 1));
    {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->changed.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slow.loading(); }, 5000));
    ASSERT_EQ(slow.entries().size(), 1);
    EXPECT_EQ(slow.entries().first().id, QStringLiteral("tomorrow"));
    EXPECT_EQ(slow.message(), kLoaded);
}

// The reader is held by the test: every way the window asks about a day must
// come back while it is held. Should a call wait for it anyway, the gate opens
// by itself after a while so the test fails rather than hangs.
TEST_F(Integration, AskingAboutAnyDayNeverWaitsForTheReader) {
    auto gate = std::make_shared<Gate>();
    const QList<CalendarEntry> entries{entry(QStringLiteral("today"), at(9), at(10)),
                                       entry(QStringLiteral("tomorrow"), at(11, 0, 1), at(12, 0, 1))};
    CalendarIntegration held([&] { return std::make_unique<GatedSource>(gate, entries); },
                             [this]() -> const CivilCalendar& { return store; }, today);
    std::mutex finishing;
    std::condition_variable finished;
    bool over = false;
    std::thread rescue([&] {
        std::unique_lock lock(finishing);
        if (!finished.wait_for(lock, std::chrono::seconds(3), [&] { return over; })) {
            std::lock_guard open(gate->mutex);
            gate->open = true;
            gate->changed.notify_all();
        }
    });
    const auto release = [&] {
        {
            std::lock_guard lock(finishing);
            over = true;
        }
        finished.notify_all();
        rescue.join();
        std::lock_guard open(gate->mutex);
        gate->open = true;
        gate->changed.notify_all();
    };

    held.setEnabled(true, today);
    {
        std::unique_lock lock(gate->mutex);
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->waiting == 1; }));
    }
    const QList<CalendarEntry> loadedDay = held.entriesOn(today);
    const QList<CalendarEntry> nextDay = held.entriesOn(at(0, 0, 1));
    const QList<DaySpan> spans = held.eventSpansOn(at(0, 0, 2));
    {
        std::lock_guard lock(gate->mutex);
        EXPECT_FALSE(gate->open) << "a call waited until the gate opened by itself";
    }
    EXPECT_TRUE(loadedDay.isEmpty());
    EXPECT_TRUE(nextDay.isEmpty());
    EXPECT_TRUE(spans.isEmpty());

    // Once the reads are done, the days asked about are there.
    QSignalSpy read(&held, &CalendarIntegration::dayRead);
    release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !held.loading() && !held.readingAhead(); }, 5000));
    EXPECT_GE(read.count(), 1);
    ASSERT_EQ(held.entriesOn(today).size(), 1);
    ASSERT_EQ(held.entriesOn(at(0, 0, 1)).size(), 1);
    EXPECT_EQ(held.entriesOn(at(0, 0, 1)).first().id, QStringLiteral("tomorrow"));
}

// A day read before the files changed is given at once and read again; the
// new read replaces it when it is done.
TEST_F(Integration, AfterTheFilesChangeAKeptDayIsGivenAndReadAgain) {
    state->entries = {entry(QStringLiteral("old"), at(11, 0, 1), at(12, 0, 1))};
    calendar.setEnabled(true, today);
    settle();
    (void)calendar.entriesOn(at(0, 0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.readingAhead(); }, 5000));
    ASSERT_EQ(calendar.entriesOn(at(0, 0, 1)).value(0).id, QStringLiteral("old"));

    state->entries = {entry(QStringLiteral("new"), at(11, 0, 1), at(12, 0, 1))};
    calendar.refreshToday();
    settle();
    EXPECT_EQ(calendar.entriesOn(at(0, 0, 1)).value(0).id, QStringLiteral("old")) << "what was read, meanwhile";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar.readingAhead(); }, 5000));
    EXPECT_EQ(calendar.entriesOn(at(0, 0, 1)).value(0).id, QStringLiteral("new"));
}

// Files the source cut are told once a run each, in one sentence naming them.
TEST_F(Integration, FilesCutAreToldOnceEach) {
    QSignalSpy told(&calendar, &CalendarIntegration::filesCutFirstTime);
    state->cut = {QStringLiteral("ticks.ics")};
    calendar.setEnabled(true, today);
    settle();
    calendar.refreshToday();
    settle();
    state->cut = {QStringLiteral("ticks.ics"), QStringLiteral("work/minutes.ics")};
    calendar.refreshToday();
    settle();
    ASSERT_EQ(told.count(), 2);
    EXPECT_EQ(told.at(0).at(0).toStringList(), QStringList{QStringLiteral("ticks.ics")});
    EXPECT_EQ(told.at(1).at(0).toStringList(), QStringList{QStringLiteral("work/minutes.ics")});

    struct Case {
        QStringList files;
        QString sentence;
    };
    const Case cases[] = {
        {{QStringLiteral("ticks.ics")},
         QStringLiteral("Some events of \u201Cticks.ics\u201D aren't shown: they repeat too often to list them all.")},
        {{QStringLiteral("a.ics"), QStringLiteral("b.ics")},
         QStringLiteral("Some events of \u201Ca.ics\u201D and one other calendar file aren't shown: they repeat too "
                        "often to list them all.")},
        {{QStringLiteral("a.ics"), QStringLiteral("b.ics"), QStringLiteral("c.ics")},
         QStringLiteral("Some events of \u201Ca.ics\u201D and 2 other calendar files aren't shown: they repeat too "
                        "often to list them all.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarIntegration::cutSentence(c.files), c.sentence);
}

// With a store folder of its own the integration stays off and says why;
// the switch and the folder button do nothing.
TEST_F(Integration, UnavailableForTheRunSaysWhyAndIgnoresTheSwitch) {
    const QString why = QStringLiteral("Calendar events are off while Qiro uses the store folder set by QIRO_STORE.");
    calendar.attach(preference, today);
    calendar.setUnavailable(why);
    EXPECT_FALSE(calendar.available());
    EXPECT_EQ(calendar.message(), why);
    calendar.setEnabled(true, today);
    calendar.chooseFolder(today);
    calendar.reload(today);
    EXPECT_FALSE(calendar.enabled());
    EXPECT_FALSE(calendar.requesting());
    EXPECT_EQ(calendar.message(), why);
    EXPECT_EQ(read(), QString()) << "no preference written";
    EXPECT_EQ(state->requests, 0);
}

TEST(CalendarPreference, FileBesideTheViewPreferences) {
    EXPECT_EQ(CalendarIntegration::preferencesFileFor(QStringLiteral("/a/store.views.json")),
              QStringLiteral("/a/store.views.calendar.json"));
    EXPECT_FALSE(CalendarIntegration::preferencesFileFor(std::nullopt));
}

}  // namespace
}  // namespace qiro
