// The conversation's send and its waiting changes on their own: a store in
// memory, the real conversation state, palette, selection and completion,
// and the rest of the application stood in for by small players of its roles
// that record what they were asked, without the application model.

#include "app/support/UndoOverSelection.h"
#include "app/support/FieldsNavigator.h"
#include "app/support/ModelRig.h"
#include "app/support/CompletionReach.h"
#include "app/support/StoreAlone.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Roles/CapturePage.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/CommandBarPanes.h"
#include "Qiro/Roles/DayBlockWords.h"
#include "Qiro/Roles/DisplayCalendar.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/ModelConnectionState.h"
#include "Qiro/Roles/PageListingControl.h"
#include "Qiro/Roles/SavedFilterList.h"
#include "Qiro/Roles/TalkTurnRunner.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTurn.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <QHash>

namespace qiro {
namespace {

using Offer = TalkState::FailureOffer;

// Hand-off runs whose route the test sets.
class RouteRuns final : public HandoffRuns {
public:
    HandoffRoute now;
    bool toServer = false;
    HandoffRoute route() const override { return now; }
    bool sendsHandoffsToServer() const override { return toServer; }
};

// Remembered choices with the local model the test sets.
class ModelChoice final : public AssistantPreferences {
public:
    std::optional<QString> localModel;
    const std::optional<QString>& file() const override { return none; }
    const std::optional<QString>& localModelName() const override { return localModel; }
    void scheduleSave() override {}

private:
    std::optional<QString> none;
};

// A side pane with nothing open that opens nothing.
class QuietPane final : public TaskPaneOpener, public CommandBarPanes {
public:
    const std::optional<QUuid>& openTask() const override { return none; }
    const std::optional<SlashPane>& slashPane() const override { return noPane; }
    void openTaskInPane(const QUuid&) override {}
    void showSettingsPane() override {}
    void setSlashPane(const std::optional<SlashPane>&) override {}
    void leaveSettingsPane() override {}
    void activateSettingsCard(int) override {}
    void lowerSheet() override {}

private:
    std::optional<QUuid> none;
    std::optional<SlashPane> noPane;
};

// The model connection with the key and network path the test sets.
class Connection final : public ModelConnectionState {
public:
    std::optional<QString> key;
    bool online = true;
    const std::optional<QString>& routerKey() const override { return key; }
    bool routerOnline() const override { return online; }
    bool openRouterConnected() const override { return false; }
};

// The owner's saved filters: none.
class NoFilters final : public SavedFilterList {
public:
    const QList<SavedFilter>& savedFilters() const override { return none; }
    QList<SavedFilter> allSavedFilters() const override { return none; }

private:
    QList<SavedFilter> none;
};

// A list page that changes nothing when asked.
class ListPage final : public PageListingControl, public DisplayCalendar {
public:
    ProjectLayout pageLayout() const override { return ProjectLayout::list; }
    void setShownPageLayout(ProjectLayout) override {}
    void showEverythingOnPage() override {}
    void keepListedOnPage(const QUuid&) override {}
    const CivilCalendar& calendar() const override { return utc; }

private:
    CivilCalendar utc{QStringLiteral("UTC")};
};

// A day plan whose block command takes only the words the test names.
class DayBlocks final : public DayBlockWords {
public:
    QString taken;
    QStringList heard;
    bool placeDayBlock(const QString& words) override {
        heard << words;
        return !taken.isEmpty() && words == taken;
    }
};

// Records the turns it is asked to start.
class Turns final : public TalkTurnRunner {
public:
    QList<TalkTurnInputs> started;
    void startTurn(TalkTurnInputs inputs, CancelToken, quint64) override { started.append(std::move(inputs)); }
    void runActionIntent(const TalkIntent&, const OwnerRequest&) override {}
};

class SessionAlone : public test::StoreAlone {
public:
    SessionAlone() : StoreAlone(QStringLiteral("/talksession/store.json")) {}
    ~SessionAlone() {
        session.reset();
        completion.reset();
        capture.reset();
        window.reset();
        undo.reset();
        requests.reset();
        selection.reset();
        saving.reset();
        talk.reset();
    }

    // What the roles and the navigator answer.
    Destination page = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> order;
    test::FieldsNavigator navigator{page, order};
    Connection connection;
    NoFilters filters;
    ListPage listPage;
    DayBlocks dayBlocks;
    ModelChoice preferences;
    QuietPane pane;
    // What they were asked.
    int saves = 0;
    Turns turns;
    // A session made without its runner (the root always hands it over).
    bool withTurns = true;

    TalkServices services;
    RouteRuns runs;
    HandoffInputs handoffInputs;
    std::unique_ptr<TalkState> talk = std::make_unique<TalkState>(clock, nullptr);
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<Selection> selection = std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<ViewRequests> requests = std::make_unique<ViewRequests>(scheduler, nullptr);
    std::unique_ptr<UndoToasts> undo = test::undoOverSelection(*store, scheduler, *saving, *selection);
    std::unique_ptr<WindowState> window = std::make_unique<WindowState>(scheduler, nullptr);
    CapturePage noPage;
    std::unique_ptr<CapturePalette> capture = std::make_unique<CapturePalette>(
        *store, *talk, navigator, pane, *requests, *window, *undo, noPage, nullptr);
    test::FakeHandoffs handoffs;
    test::CompletionReach completionReach{*store, scheduler, [](const QUuid&) { return true; }};
    std::unique_ptr<Completion> completion = makeCompletion();
    std::unique_ptr<TalkSession> session;

    // Made once the test has set the services.
    TalkSession& made() {
        if (!session) {
            session = makeSession();
            QObject::connect(session.get(), &TalkSession::archiveChanged, [this] { ++saves; });
        }
        return *session;
    }

private:
    std::unique_ptr<Completion> makeCompletion() {
        return std::make_unique<Completion>(*store, scheduler, *undo, handoffs, completionReach.drafts, *selection,
                                            completionReach.onPage(), nullptr);
    }
    std::unique_ptr<TalkSession> makeSession() {
        auto built = std::make_unique<TalkSession>(
            *store, *talk, *capture, services, runs, handoffInputs, completionReach.drafts, *completion, preferences,
            pane, *selection, *requests, navigator,
            TalkSession::Features{connection, filters, listPage, listPage, dayBlocks}, nullptr);
        if (withTurns)
            built->setTurns(turns);
        return built;
    }
};

// MARK: The send's refusals and the route it hands on

enum class Route { none, key, local, link };

struct SendCase {
    const char* name;
    QString words;
    std::optional<QString> key;
    bool online;
    std::optional<QString> localModel;
    bool serverLink;  // hand-offs go to the server, which holds a link
    const char* failure;  // "" when the words go to a turn
    Offer offer;          // when refused
    Route route;          // the one route value the turn was given
};

const QString kWords = QStringLiteral("tidy the garage list");
const QString kKey = QStringLiteral("sk-or-v1-test");

class SendTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendTest, RefusesKeepingTheWordsOrHandsOnExactlyOneRoute) {
    const SendCase& c = GetParam();
    SessionAlone t;
    t.connection.key = c.key;
    t.connection.online = c.online;
    t.preferences.localModel = c.localModel;
    if (c.serverLink) {
        t.runs.toServer = true;
        t.runs.now.openRouterConnected = true;
        t.runs.now.hasAgentLink = true;
        t.services.link = [](QString, CancelToken) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    }
    TalkSession& session = t.made();
    session.setCommandBarText(c.words);
    session.sendTalk();

    const TalkArchive& archive = t.talk->archive();
    if (QString::fromUtf8(c.failure).isEmpty()) {
        EXPECT_FALSE(t.talk->failure().has_value());
        ASSERT_EQ(t.turns.started.size(), 1);
        const TalkTurnInputs& turn = t.turns.started.first();
        EXPECT_EQ(turn.words, c.words.trimmed());
        EXPECT_EQ(turn.routerKey.has_value(), c.route == Route::key);
        EXPECT_EQ(turn.localModelName.has_value(), c.route == Route::local);
        EXPECT_EQ(static_cast<bool>(turn.link), c.route == Route::link);
        if (c.route == Route::key) {
            EXPECT_EQ(turn.routerKey, c.key);
        }
        if (c.route == Route::local) {
            EXPECT_EQ(turn.localModelName, c.localModel);
        }
        EXPECT_TRUE(t.talk->reading());
        EXPECT_EQ(session.commandBarText(), QString()) << "the bar empties for the next words";
        ASSERT_EQ(archive.messages.size(), 1);
        EXPECT_TRUE(archive.messages.first().owner);
        EXPECT_EQ(archive.messages.first().text, c.words.trimmed());
        EXPECT_EQ(t.saves, 1);
    } else {
        EXPECT_EQ(t.talk->failure(), std::optional<QString>(QString::fromUtf8(c.failure)));
        EXPECT_EQ(t.talk->failureOffer(), c.offer);
        EXPECT_EQ(t.talk->failedWords(), c.words);
        EXPECT_EQ(session.commandBarText(), c.words) << "the words stay";
        EXPECT_TRUE(t.turns.started.isEmpty());
        EXPECT_TRUE(archive.messages.isEmpty()) << "nothing is recorded of refused words";
        EXPECT_FALSE(t.talk->reading());
    }
}

const char kTooLong[] = "This message is too long. Your words stay here.";
const char kNotConnected[] = "Kiv isn't connected yet.";
const char kOffline[] = "You're offline. Your words stay here.";
const std::optional<QString> kLlama = QStringLiteral("llama3.2");

INSTANTIATE_TEST_SUITE_P(
    Cases, SendTest,
    ::testing::Values(
        SendCase{"too long", QString(4001, u'a'), kKey, true, std::nullopt, false, kTooLong, Offer::none, Route::none},
        SendCase{"no connection", kWords, std::nullopt, true, std::nullopt, false, kNotConnected, Offer::connect,
                 Route::none},
        SendCase{"key offline", kWords, kKey, false, std::nullopt, false, kOffline, Offer::retry, Route::none},
        SendCase{"link offline", kWords, std::nullopt, false, std::nullopt, true, kOffline, Offer::retry,
                 Route::none},
        SendCase{"key online", kWords, kKey, true, std::nullopt, false, "", Offer::none, Route::key},
        SendCase{"key before the local model", kWords, kKey, true, kLlama, true, "", Offer::none, Route::key},
        SendCase{"local model needs no network", kWords, std::nullopt, false, kLlama, false, "", Offer::none,
                 Route::local},
        SendCase{"local model before the link", kWords, std::nullopt, true, kLlama, true, "", Offer::none,
                 Route::local},
        SendCase{"server link online", QStringLiteral("  ") + kWords + QStringLiteral("  "), std::nullopt, true,
                 std::nullopt, true, "", Offer::none, Route::link},
        // Reachable through the server, words the bar could read alone still go to the turn.
        SendCase{"server link takes a phrase read alone offline", QStringLiteral("add bread"), std::nullopt, true,
                 std::nullopt, true, "", Offer::none, Route::link}),
    [](const ::testing::TestParamInfo<SendCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The day plan's block command takes its words before any model hears them;
// other words go on to the turn.
TEST(SendDayBlock, TakenWordsStartNoTurn) {
    const QString block = QStringLiteral("block 2-3pm for write report");
    for (const QString& words : {block, kWords}) {
        const bool taken = words == block;
        SessionAlone t;
        t.connection.key = kKey;
        t.dayBlocks.taken = block;
        TalkSession& session = t.made();
        session.setCommandBarText(words);
        session.sendTalk();
        EXPECT_EQ(t.dayBlocks.heard, QStringList{words}) << words.toStdString();
        EXPECT_EQ(t.turns.started.size(), taken ? 0 : 1) << words.toStdString();
        EXPECT_EQ(t.talk->archive().messages.size(), taken ? 0 : 1) << "the command's reply is its own";
    }
}

// A session sending without its turn runner stops at once, in every build,
// instead of the owner's words going nowhere.
TEST(TalkSessionDeathTest, StopsWithoutItsTurnRunner) {
    EXPECT_DEATH(
        {
            SessionAlone t;
            t.withTurns = false;
            t.connection.key = kKey;
            TalkSession& session = t.made();
            session.setCommandBarText(kWords);
            session.sendTalk();
        },
        "before its turn runner was handed over");
}

// MARK: Waiting changes of the conversation and of task chats

enum class Target { conversation, taskA, taskB };
enum class Op { set, clear, settle };

struct Step {
    Op op;
    Target target;
    const char* word;  // set: the change's tag; settle: the result
};

struct WaitCase {
    const char* name;
    QList<Step> steps;
    const char* conversation;                   // the tag waiting there, "" for none
    std::map<std::string, std::string> chats;   // "A"/"B" -> tag; empty: no task chat entry is kept at all
    std::map<std::string, std::string> outcomes;  // tag -> how its question ended ("" for still open)
    int saves;
};

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTest, ArchiveHoldsWhatWaits) {
    const WaitCase& c = GetParam();
    SessionAlone t;
    TalkSession& session = t.made();
    const QUuid a = t.addTask(QStringLiteral("A"));
    const QUuid b = t.addTask(QStringLiteral("B"));
    const auto taskOf = [&](Target target) -> std::optional<QUuid> {
        switch (target) {
        case Target::conversation: return std::nullopt;
        case Target::taskA: return a;
        case Target::taskB: return b;
        }
        return std::nullopt;
    };
    QHash<QString, QUuid> ids;  // tag -> the change's id
    for (const Step& step : c.steps) {
        const QString word = QString::fromUtf8(step.word);
        switch (step.op) {
        case Op::set: {
            TalkPending pending;
            ids.insert(word, pending.id);
            // The question the change asks in the transcript.
            if (step.target == Target::conversation) {
                TalkMessage asks = TalkMessage::reply(QStringLiteral("Change it?"));
                asks.confirmation = pending.id;
                t.talk->modifyArchive([&](TalkArchive& archive) { archive.messages.append(asks); });
            }
            session.setTaskToolPending(pending, taskOf(step.target));
            break;
        }
        case Op::clear: session.setTaskToolPending(std::nullopt, taskOf(step.target)); break;
        case Op::settle: session.clearTaskToolPending(word, taskOf(step.target)); break;
        }
    }

    const TalkArchive& archive = t.talk->archive();
    const QString conversation = QString::fromUtf8(c.conversation);
    if (conversation.isEmpty()) {
        EXPECT_FALSE(archive.pending().has_value());
        EXPECT_FALSE(session.taskToolPending(std::nullopt).has_value());
    } else {
        ASSERT_TRUE(archive.pending().has_value());
        EXPECT_EQ(archive.pending()->id, ids.value(conversation));
        EXPECT_EQ(session.taskToolPending(std::nullopt)->id, ids.value(conversation));
    }
    if (c.chats.empty()) {
        EXPECT_FALSE(archive.taskToolPending.has_value()) << "no empty map is kept";
    } else {
        ASSERT_TRUE(archive.taskToolPending.has_value());
        EXPECT_EQ(archive.taskToolPending->size(), qsizetype(c.chats.size()));
    }
    for (const auto& [name, target] : {std::pair{std::string("A"), Target::taskA}, {std::string("B"), Target::taskB}}) {
        const auto expected = c.chats.find(name);
        const std::optional<TalkPending> waiting = session.taskToolPending(taskOf(target));
        if (expected == c.chats.end()) {
            EXPECT_FALSE(waiting.has_value()) << name;
        } else {
            ASSERT_TRUE(waiting.has_value()) << name;
            EXPECT_EQ(waiting->id, ids.value(QString::fromStdString(expected->second))) << name;
        }
    }
    for (const auto& [tag, outcome] : c.outcomes) {
        const QUuid id = ids.value(QString::fromStdString(tag));
        const auto asked = std::find_if(archive.messages.cbegin(), archive.messages.cend(),
                                        [&](const TalkMessage& m) { return m.confirmation == id; });
        ASSERT_NE(asked, archive.messages.cend()) << tag;
        EXPECT_EQ(asked->outcome.value_or(QString()), QString::fromStdString(outcome)) << tag;
    }
    EXPECT_EQ(t.saves, c.saves) << "each change that alters what waits is saved once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTest,
    ::testing::Values(
        WaitCase{"conversation_set", {{Op::set, Target::conversation, "p1"}}, "p1", {}, {{"p1", ""}}, 1},
        WaitCase{"conversation_replaced",
                 {{Op::set, Target::conversation, "p1"}, {Op::set, Target::conversation, "p2"}},
                 "p2",
                 {},
                 {{"p1", "Cancelled"}, {"p2", ""}},
                 2},
        WaitCase{"conversation_settled",
                 {{Op::set, Target::conversation, "p1"}, {Op::settle, Target::conversation, "Done"}},
                 "",
                 {},
                 {{"p1", "Done"}},
                 2},
        WaitCase{"conversation_settled_with_nothing_waiting",
                 {{Op::settle, Target::conversation, "Done"}},
                 "",
                 {},
                 {},
                 0},
        WaitCase{"task_chat_set", {{Op::set, Target::taskA, "p1"}}, "", {{"A", "p1"}}, {}, 1},
        WaitCase{"task_chat_replaced",
                 {{Op::set, Target::taskA, "p1"}, {Op::set, Target::taskA, "p2"}},
                 "",
                 {{"A", "p2"}},
                 {},
                 2},
        WaitCase{"task_chat_cleared_beside_another",
                 {{Op::set, Target::taskA, "p1"}, {Op::set, Target::taskB, "p2"}, {Op::clear, Target::taskA, ""}},
                 "",
                 {{"B", "p2"}},
                 {},
                 3},
        WaitCase{"task_chat_last_cleared",
                 {{Op::set, Target::taskA, "p1"}, {Op::clear, Target::taskA, ""}},
                 "",
                 {},
                 {},
                 2},
        WaitCase{"task_chat_settled_leaves_the_conversation",
                 {{Op::set, Target::conversation, "p1"},
                  {Op::set, Target::taskA, "p2"},
                  {Op::settle, Target::taskA, "Done"}},
                 "p1",
                 {},
                 {{"p1", ""}},
                 3},
        WaitCase{"conversation_settled_leaves_the_task_chat",
                 {{Op::set, Target::taskA, "p1"},
                  {Op::set, Target::conversation, "p2"},
                  {Op::settle, Target::conversation, "Done"}},
                 "",
                 {{"A", "p1"}},
                 {{"p2", "Done"}},
                 3}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
