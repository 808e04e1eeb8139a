// What is remembered between runs, built alone over a store in memory with a
// real page, display settings and conversation: the record a save writes, the
// merge of a restored record, the recent tasks, the handed-task mark and a
// run without a file.

#include "app/support/StoreAlone.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Preferences/LaunchPreferences.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/StartProgressRecord.h"
#include "Qiro/Saving/WindowNotices.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Assistant/TalkArchive.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qiro {
namespace {

QList<QUuid> someIDs(int count) {
    QList<QUuid> out;
    for (int i = 0; i < count; ++i)
        out << QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i + 1, 12, 10, QLatin1Char('0')));
    return out;
}

TalkMessage message(const QString& text) {
    TalkMessage m;
    m.text = text;
    return m;
}

// The start flow's progress as it would be stored.
struct StartRecord final : StartProgressRecord {
    std::optional<Json> startProgressRecord() const override { return progress; }
    std::optional<Json> progress;
};

class PreferencesAlone : public test::StoreAlone, public ::testing::Test {
public:
    PreferencesAlone() : StoreAlone(QStringLiteral("/preferences/store.json")) {}
    ~PreferencesAlone() {
        if (preferences)
            preferences->finish();
        preferences.reset();
    }

    // Made on demand, so a test can choose a file or none.
    Preferences& make(std::optional<QString> file) {
        page = std::make_unique<Page>(*store, noHandoffs, window, nullptr);
        preferences = std::make_unique<Preferences>(*store, *page, display, talk, std::move(file), nullptr, nullptr);
        // The start flow and the notices come later in the model and are handed over.
        preferences->setStartProgress(start);
        windowNotices = std::make_unique<WindowNotices>(nullptr);
        preferences->setNotices(*windowNotices);
        return *preferences;
    }
    // The notices shown, as "key|text".
    QStringList notices() const {
        QStringList shown;
        for (int row = 0; row < windowNotices->rowCount(); ++row) {
            const QModelIndex index = windowNotices->index(row);
            shown << windowNotices->data(index, WindowNotices::KeyRole).toString() + QLatin1Char('|') +
                         windowNotices->data(index, WindowNotices::TextRole).toString();
        }
        return shown;
    }
    Preferences& withFile() { return make(folder.filePath(QStringLiteral("store.views.json"))); }

    QTemporaryDir folder;
    DisplaySettings display{nullptr};
    TalkState talk{Instant(800'000'000)};
    StartRecord start;
    std::unique_ptr<WindowNotices> windowNotices;
    HandoffInputs noHandoffs;
    WindowState window{scheduler, nullptr};
    std::unique_ptr<Page> page;
    std::unique_ptr<Preferences> preferences;
};

// MARK: The record a save writes

TEST_F(PreferencesAlone, TheSnapshotWritesOnlyWhatDiffersFromTheDefaults) {
    Preferences& p = withFile();
    const ViewPreferences plain = p.snapshot();
    EXPECT_FALSE(plain.planHidden);
    EXPECT_FALSE(plain.appearance);
    EXPECT_FALSE(plain.textSize);
    EXPECT_FALSE(plain.firstDay);
    EXPECT_FALSE(plain.recentTasks);
    EXPECT_FALSE(plain.start);
    EXPECT_FALSE(plain.localModel);
    EXPECT_FALSE(plain.handedTask);

    const QList<QUuid> recent = someIDs(2);
    page->setPlanHidden(true);
    display.setAppearance(AppAppearance::dark);
    display.setTextSizeStep(2);
    display.setFirstDayOfWeek(2);
    p.setRecentTaskIDs(recent);
    start.progress = Json{{"step", 3}};
    p.setLocalModelName(QStringLiteral("llama3.2"));
    p.setHasHandedTaskToKiv(true);
    const ViewPreferences all = p.snapshot();
    EXPECT_EQ(all.planHidden, true);
    EXPECT_EQ(all.appearance, AppAppearance::dark);
    EXPECT_EQ(all.textSize, 2);
    EXPECT_EQ(all.firstDay, 2);
    EXPECT_EQ(all.recentTasks, recent);
    EXPECT_EQ(all.start, start.progress);
    EXPECT_EQ(all.localModel, QStringLiteral("llama3.2"));
    EXPECT_EQ(all.handedTask, true);
}

// MARK: Merging a restored record

TEST_F(PreferencesAlone, ARestoredRecordJoinsTheLiveStateAndLiveValuesWin) {
    Preferences& p = withFile();
    const QList<QUuid> ids = someIDs(10);
    p.setRecentTaskIDs({ids[0], ids[1]});
    PageViewOptions liveToday;
    liveToday.completed = true;
    page->setViewOptions({{QStringLiteral("today"), liveToday}});
    const std::optional<SavedFilter> live = page->addSavedFilter(QStringLiteral("Errands"), {});
    ASSERT_TRUE(live);

    ViewPreferences restored;
    restored.recentTasks = ids.mid(1);  // B..J
    PageViewOptions fileToday;
    PageViewOptions fileInbox;
    fileInbox.completed = true;
    restored.options = {{QStringLiteral("today"), fileToday}, {QStringLiteral("inbox"), fileInbox}};
    SavedFilter stale = *live;
    stale.name = QStringLiteral("Old name");
    SavedFilter other;
    other.id = QUuid::createUuid();
    other.name = QStringLiteral("Reading");
    restored.filters = {stale, other};
    p.applyRestored(restored);

    EXPECT_EQ(p.recentTaskIDs(), ids.mid(0, 8)) << "the live ones first, each once, at most 8";
    EXPECT_TRUE(page->viewOptions().value(QStringLiteral("today")).completed) << "the live page wins";
    EXPECT_TRUE(page->viewOptions().value(QStringLiteral("inbox")).completed) << "the file's new page joins";
    ASSERT_EQ(page->savedFilters().size(), 2);
    EXPECT_EQ(page->savedFilters()[0].name, QStringLiteral("Errands")) << "the live filter keeps its name";
    EXPECT_EQ(page->savedFilters()[1].id, other.id);
    EXPECT_FALSE(p.idle()) << "no transcript restored: both files are written again in the current form";
}

TEST_F(PreferencesAlone, ARestoredTranscriptGoesBeforeTheLiveOneAndLendsItsTimeZone) {
    Preferences& p = withFile();
    const TalkMessage shared = message(QStringLiteral("both"));
    talk.modifyArchive([&](TalkArchive& a) { a.messages = {shared, message(QStringLiteral("live"))}; });
    TalkArchive restored(Instant(700'000'000));
    restored.messages = {message(QStringLiteral("earlier")), shared};
    restored.timeZone = QStringLiteral("Asia/Tokyo");

    ViewPreferences record;
    record.transcript = std::make_shared<TalkArchive>(restored);
    p.applyRestored(record);

    QStringList texts;
    for (const TalkMessage& m : talk.archive().messages)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("earlier"), QStringLiteral("both"), QStringLiteral("live")}));
    EXPECT_EQ(talk.archive().firstUse, Instant(700'000'000)) << "the earlier first use";
    EXPECT_EQ(store->calendar().timeZoneId(), QStringLiteral("Asia/Tokyo"));
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(PreferencesAlone, AnUnreadableTranscriptIsToldOnceWithWhereItsCopyIs) {
    struct Case {
        const char* name;
        QString copy;
        const char* expected;
    };
    const Case cases[] = {
        {"kept aside", QStringLiteral("/data/store.views.json.talk.json.bad"),
         "unreadableConversation|Qiro couldn't read your conversation with Kiv, so it starts a new one; the "
         "unreadable file was kept as /data/store.views.json.talk.json.bad."},
        {"no copy", QString(),
         "unreadableConversation|Qiro couldn't read your conversation with Kiv or keep a copy of it, so it leaves "
         "the file as it is (/data/store.views.json.talk.json) and won't save this conversation over it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences& p = withFile();
        ViewPreferences record;
        record.unreadableTranscript = ViewPreferences::Unreadable{QStringLiteral("/data/store.views.json.talk.json"),
                                                                  c.copy};
        p.applyRestored(record);
        EXPECT_EQ(notices(), QStringList{QString::fromUtf8(c.expected)});
        p.finish();
    }
}

// MARK: Recent tasks and the handed-task mark

TEST_F(PreferencesAlone, OpeningATaskPutsItFirstOnceAndKeepsEight) {
    Preferences& p = withFile();
    const QList<QUuid> ids = someIDs(9);
    for (const QUuid& id : ids)
        p.noteRecentTask(id);
    EXPECT_EQ(p.recentTaskIDs().size(), 8);
    EXPECT_EQ(p.recentTaskIDs().first(), ids[8]);
    EXPECT_FALSE(p.recentTaskIDs().contains(ids[0])) << "the ninth pushes out the oldest";
    p.noteRecentTask(ids[4]);
    EXPECT_EQ(p.recentTaskIDs().first(), ids[4]);
    EXPECT_EQ(p.recentTaskIDs().count(ids[4]), 1);
    EXPECT_FALSE(p.idle()) << "each opening saves";
}

TEST_F(PreferencesAlone, TheHandedTaskMarkFollowsTheStoreWhenTheFileIsSilent) {
    struct Case {
        const char* name;
        bool markedBefore;
        std::function<void(TaskItem&)> change;
        bool expected;
    };
    const Case cases[] = {
        {"plain tasks", false, [](TaskItem&) {}, false},
        {"a working task", false, [](TaskItem& t) { t.setStatus(TaskStatus::working); }, true},
        {"already marked", true, [](TaskItem&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid task = addTask(QString::fromUtf8(c.name));
        store->update(task, c.change);
        Preferences& p = make(std::nullopt);
        p.setHasHandedTaskToKiv(c.markedBefore);
        QSignalSpy changed(&p, &Preferences::hasHandedTaskToKivChanged);
        p.decideHandedTask();
        EXPECT_EQ(p.hasHandedTaskToKiv(), c.expected);
        EXPECT_EQ(changed.count(), c.expected != c.markedBefore ? 1 : 0);
        store->update(task, [](TaskItem& t) { t.setStatus(TaskStatus::open); });
    }
}

TEST_F(PreferencesAlone, TheLocalModelNotifiesOnlyWhenItChanges) {
    Preferences& p = make(std::nullopt);
    QSignalSpy changed(&p, &Preferences::localModelNameChanged);
    p.setLocalModelName(QStringLiteral("llama3.2"));
    p.setLocalModelName(QStringLiteral("llama3.2"));
    p.setLocalModelName(std::nullopt);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(p.localModelName());
}

// MARK: Without a file

TEST_F(PreferencesAlone, WithoutAFileNothingIsReadOrWritten) {
    Preferences& p = make(std::nullopt);
    p.noteRecentTask(someIDs(1).first());
    p.restore();
    EXPECT_TRUE(p.idle());
    EXPECT_EQ(p.readLaunchValues(), LaunchPreferences{});
    EXPECT_EQ(p.recentTaskIDs().size(), 1) << "the list still lives for this run";
}

}  // namespace
}  // namespace qiro
