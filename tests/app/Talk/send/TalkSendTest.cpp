// Sending from the command bar, the failure report, saved and slash commands,
// revealing a task, and the transcript's own file.

#include "app/TalkAgentLoop/TalkRig.h"
#include "Qiro/Platform/NetworkReachability.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/RouterSettings/RouterSettings.h"

#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Talk/TalkTurn.h"
#include "app/support/OwnerSaid.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "Qiro/Page/Page.h"
#include "Qiro/WindowState/WindowState.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;
using Offer = TalkState::FailureOffer;

// A rig whose route values the test sets.
struct Route {
    std::optional<QString> key;
    bool online = true;
    bool link = false;
};

// A hand-off link exists (the server route's), hand-offs aside.
struct LinkRuns final : HandoffRuns {
    HandoffRoute route() const override {
        HandoffRoute route;
        route.hasAgentLink = true;
        return route;
    }
};

std::unique_ptr<TalkRig> rigWith(std::shared_ptr<Route> route) {
    return std::make_unique<TalkRig>([route](ModelRig::Options& options) {
        options.talk.routerKey = [route] { return route->key; };
        options.talk.routerOnline = [route] { return route->online; };
        if (route->link) {
            options.runs = std::make_shared<LinkRuns>();
            options.talk.link = [](QString, CancelToken) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
        }
    });
}

// A network path the test switches (reported while the card watches it).
struct SwitchedNetwork final : NetworkReachability {
    std::function<void(bool)> update;
    void start(std::function<void(bool)> u) override { update = std::move(u); }
    void stop() override { update = nullptr; }
};

// Without stand-ins for the route values, the send reads the model connection
// itself: its key, kept in a scratch file, and the network path its card watches.
TEST(TalkSendRoute, ReadsTheModelConnectionsKeyAndNetwork) {
    auto network = std::make_shared<SwitchedNetwork>();
    TalkRig t([network](ModelRig::Options& options) {
        options.talk.routerKey = nullptr;
        options.talk.routerOnline = nullptr;
        options.router.network = network;
    });
    QTemporaryDir folder;
    RouterConnection& connection = *t.model().routerConnection();
    connection.setCredentialFile(OpenRouterKeyFile{folder.filePath(QStringLiteral("openrouter-key")), nullptr, {}});
    const auto sendWords = [&] {
        t.model().talkSession()->setCommandBarText(QStringLiteral("what is due"));
        t.model().talkSession()->sendTalk();
    };

    sendWords();
    EXPECT_EQ(t.talk().failure(), std::optional<QString>(QStringLiteral("Kiv isn't connected yet.")));
    EXPECT_TRUE(t.steps->calls.isEmpty());

    connection.connectRouterKey(QStringLiteral("sk-or-v1-0123456789abcdef"));
    ASSERT_TRUE(spinUntil([&] { return connection.keyJobsPending() == 0; }, 5000));
    ASSERT_TRUE(connection.hasRouterKey());
    t.model().routerSettings()->watchRouter(RouterSettings::Watcher::settingsCards);
    ASSERT_TRUE(network->update) << "the card watches the network path";
    RouterSettings& card = *t.model().routerSettings();
    network->update(false);
    ASSERT_TRUE(spinUntil([&] { return !card.routerOnline(); }, 5000));
    sendWords();
    EXPECT_EQ(t.talk().failure(), std::optional<QString>(QStringLiteral("You're offline. Your words stay here.")));
    EXPECT_TRUE(t.steps->calls.isEmpty());

    network->update(true);
    ASSERT_TRUE(spinUntil([&] { return card.routerOnline(); }, 5000));
    t.steps->reply(chatReply(QStringLiteral("Nothing is due.")));
    sendWords();
    t.finish();
    EXPECT_FALSE(t.talk().failure().has_value());
    EXPECT_EQ(t.steps->calls.size(), 1) << "the words went to the model on the key";
}

// What the assistant reads of the rest: the page's saved filters (the built-in
// one first) and what a task chat's latest reply listed, while it is still
// the latest and only for the task's subtasks.
TEST(TalkContext, ReadsThePagesSavedFiltersAndTheTaskChatsLatestReferences) {
    TalkRig t;
    ASSERT_TRUE(t.model().page()->addSavedFilter(QStringLiteral("Errands"), PageViewOptions()));
    const QStringList names = t.model().talkSession()->talkFilterNames();
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names.first(), SavedFilter::withKivWork({}).first().name);
    EXPECT_EQ(names.last(), QStringLiteral("Errands"));
    ASSERT_EQ(t.model().talkSession()->talkToolContext().savedFilters.size(), 1);

    const QUuid parent = t.rig->addTask(QStringLiteral("Plan trip"));
    const QUuid child = t.rig->addTask(QStringLiteral("Book train"), parent);
    const QUuid elsewhere = t.rig->addTask(QStringLiteral("Water plants"));
    const QUuid reply = QUuid::createUuid();
    t.store().addComment(QStringLiteral("Book train first."), parent, reply, Comment::Author::agent);
    t.talk().modifyArchive([&](TalkArchive& a) {
        a.taskToolReferences = QMap<QUuid, TaskToolReference>{{parent, TaskToolReference{reply, {child, elsewhere}}}};
    });
    EXPECT_EQ(t.model().talkSession()->talkToolContext().taskChatReferences.value(parent), QList<QUuid>{child});
    t.store().addComment(QStringLiteral("Done."), parent, std::nullopt, Comment::Author::agent);
    EXPECT_TRUE(t.model().talkSession()->talkToolContext().taskChatReferences.value(parent).isEmpty())
        << "a newer reply ends what the older one listed";
}

struct SendRow {
    const char* name;
    QString text;
    std::function<void(TalkRig&, Route&)> setup;
    bool turn;             // a model turn started
    QString failure;       // "" for none
    QString barAfter;      // the bar's text afterwards
    int localActions = 0;  // intents run at once
};

TEST(TalkSend, TheStepsInOrder) {
    const QString tooLong = QStringLiteral("This message is too long. Your words stay here.");
    const QString face = QStringLiteral("\U0001F600");
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    const auto busy = [](TalkRig& t, Route&) { t.talk().setReading(true); };
    const auto confirmationWaits = [](bool confirmation) {
        return [confirmation](TalkRig& t, Route&) {
            TalkPending pending;
            pending.confirmation = confirmation;
            t.model().talkSession()->setTaskToolPending(pending, std::nullopt);
        };
    };
    const auto noRoute = [](TalkRig&, Route& r) { r.key.reset(); };
    const auto offline = [](TalkRig&, Route& r) { r.online = false; };
    const SendRow rows[] = {
        {"a slash command acts while busy", QStringLiteral("/commands"), busy, false, {}, QStringLiteral("/commands")},
        {"4,000 characters are sent", QString(4000, u'a'), {}, true, {}, {}},
        {"4,001 characters are refused", QString(4001, u'a'), {}, false, tooLong, QString(4001, u'a')},
        {"16,000 bytes are sent", face.repeated(4000), {}, true, {}, {}},
        {"16,008 bytes are refused", flag.repeated(2001), {}, false, tooLong, flag.repeated(2001)},
        {"too long is refused even while busy", QString(4001, u'a'), busy, false, tooLong, QString(4001, u'a')},
        {"leading spaces make a slash an ordinary message", QStringLiteral("  /settings"), {}, true, {}, {}},
        {"white space only opens the sheet", QStringLiteral(" \n\t "), {}, false, {}, QStringLiteral(" \n\t ")},
        {"busy ignores the words", QStringLiteral("tidy the garage list"), busy, false, {}, QStringLiteral("tidy the garage list")},
        {"the owner's yes confirms a waiting change at once", QStringLiteral("yes"), confirmationWaits(true), false, {},
         {}, 1},
        {"a waiting choice is no confirmation", QStringLiteral("yes"), confirmationWaits(false), true, {}, {}},
        {"no connection: a plain add runs here", QStringLiteral("add buy milk"), noRoute, false, {}, {}, 1},
        {"no connection: other words are refused", QStringLiteral("blorp the zorp"), noRoute, false,
         QStringLiteral("Kiv isn't connected yet."), QStringLiteral("blorp the zorp")},
        {"offline with a key: a page opens here", QStringLiteral("go to upcoming"), offline, false, {}, {}, 1},
        {"offline with a key: other words are refused", QStringLiteral("blorp the zorp"), offline, false,
         QStringLiteral("You're offline. Your words stay here."), QStringLiteral("blorp the zorp")},
        {"a local model needs no network", QStringLiteral("blorp the zorp"),
         [](TalkRig& t, Route& r) {
             r.key.reset();
             r.online = false;
             t.model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
         },
         true, {}, {}},
    };
    for (const SendRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto route = std::make_shared<Route>();
        route->key = QStringLiteral("sk-or-test");
        auto t = rigWith(route);
        if (row.setup)
            row.setup(*t, *route);
        t->steps->reply(chatReply("Hi"));
        const bool wasReading = t->talk().reading();
        const qsizetype before = t->talk().archive().messages.size();
        t->model().talkSession()->setCommandBarText(row.text);
        t->model().talkSession()->sendTalk();
        if (!wasReading)
            t->finish();
        EXPECT_EQ(t->steps->calls.size(), row.turn ? 1 : 0);
        EXPECT_EQ(t->talk().failure().value_or(QString()), row.failure);
        if (!row.failure.isEmpty()) {
            EXPECT_EQ(t->talk().failedWords(), row.text);
            EXPECT_EQ(t->talk().archive().messages.size(), before) << "a refusal adds no message";
        }
        EXPECT_EQ(t->model().talkSession()->commandBarText(), row.barAfter);
        EXPECT_EQ(t->tools->actions.size(), row.localActions + (row.turn ? 1 : 0));
        if (row.localActions) {
            EXPECT_EQ(t->tools->actions[0].origin, TalkIntent::Origin::app);
        }
        if (!row.text.trimmed().isEmpty() && (row.turn || row.localActions)) {
            EXPECT_TRUE(t->talk().expanded());
        }
    }
}

TEST(TalkSend, TheHistoryIsTheLastEightMessagesBeforeThisOne) {
    TalkRig t;
    t.talk().modifyArchive([](TalkArchive& a) {
        for (int i = 0; i < 10; ++i)
            a.messages.append(i % 2 ? TalkMessage::reply(QStringLiteral("reply %1").arg(i))
                                    : TalkMessage::fromOwner(QString(2500, QChar(u'a' + i))));
    });
    t.steps->reply(chatReply("Hi"));
    t.send(QStringLiteral("and now?"));
    ASSERT_EQ(t.steps->calls.size(), 1);
    const Json request = parseJson(t.steps->calls[0].input.toStdString());
    const Json& history = request["history"];
    ASSERT_EQ(history.size(), 8u);
    EXPECT_EQ(history[0]["role"], "user");
    EXPECT_EQ(history[0]["text"].get<std::string>(), std::string(2000, 'c')) << "messages 2 to 9, cut to 2,000";
    EXPECT_EQ(history[7]["role"], "assistant");
    EXPECT_EQ(request["message"], "and now?");
    EXPECT_EQ(request["version"], 2);
    EXPECT_EQ(request["timeZone"], "UTC");
    EXPECT_EQ(request["today"], "2026-05-09");
    EXPECT_EQ(request["currentTime"], "2026-05-09T06:13:20Z");
    EXPECT_EQ(t.talk().archive().messages[10].text, QStringLiteral("and now?")) << "appended before the turn";
}

struct FailureRow {
    const char* name;
    bool local;
    bool link;
    std::function<void(ScriptedSteps&)> fail;
    QString sentence;
    Offer offer;
};

TEST(TalkFailureReport, SentencesAndOffersByRoute) {
    const QString back = QStringLiteral(" Your words are back in the box.");
    const FailureRow rows[] = {
        {"local, not running", true, false, [](ScriptedSteps& s) { s.fail(OllamaError(OllamaClient::Failure::notRunning)); },
         QStringLiteral("Ollama isn't running. Start it, then try again.") + back, Offer::retry},
        {"local, slow", true, false, [](ScriptedSteps& s) { s.fail(OllamaError(OllamaClient::Failure::slow)); },
         QStringLiteral("Ollama took too long.") + back, Offer::retry},
        {"local, an OpenRouter error", true, false,
         [](ScriptedSteps& s) { s.fail(OpenRouterError(OpenRouterFailure::authentication)); },
         QStringLiteral("I couldn't read the local model's reply.") + back, Offer::retry},
        {"hand-off 401", false, true, [](ScriptedSteps& s) { s.fail(AgentRefused(401)); },
         QStringLiteral("Reconnect Kiv in Settings.") + back, Offer::reconnect},
        {"hand-off 500", false, true, [](ScriptedSteps& s) { s.fail(AgentRefused(500)); },
         QStringLiteral("Kiv couldn't answer right now.") + back, Offer::retry},
        {"hand-off sign-in needed", false, true,
         [](ScriptedSteps& s) { s.fail(AgentError(AgentError::Code::userAuthenticationRequired)); },
         QStringLiteral("Reconnect Kiv in Settings.") + back, Offer::reconnect},
        {"credits", false, false, [](ScriptedSteps& s) { s.fail(OpenRouterError(OpenRouterFailure::credits)); },
         QStringLiteral("OpenRouter is out of credit."), Offer::settings},
        {"network", false, false, [](ScriptedSteps& s) { s.fail(OpenRouterError(OpenRouterFailure::network)); },
         QStringLiteral("Not sent.") + back, Offer::retry},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto route = std::make_shared<Route>();
        route->link = row.link;
        if (!row.link && !row.local)
            route->key = QStringLiteral("sk-or-test");
        auto t = rigWith(route);
        if (row.local)
            t->model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
        row.fail(*t->steps);
        t->send(QStringLiteral("tidy the garage list"));
        EXPECT_EQ(t->talk().failure().value_or(QString()), row.sentence);
        EXPECT_EQ(t->talk().failureOffer(), row.offer);
        EXPECT_EQ(t->model().talkSession()->commandBarText(), QStringLiteral("tidy the garage list")) << "the words are back";
        EXPECT_EQ(t->talk().failedWords(), QStringLiteral("tidy the garage list"));
    }
}

TEST(TalkFailureReport, WordsGoBackAboveWhatWasTypedMeanwhile) {
    struct Row {
        QString typedMeanwhile;
        QString bar;
    } rows[] = {{QString(), QStringLiteral("tidy the garage list")},
                {QStringLiteral("tidy the garage list"), QStringLiteral("tidy the garage list")},
                {QStringLiteral("buy milk"), QStringLiteral("tidy the garage list\nbuy milk")}};
    for (const Row& row : rows) {
        TalkRig t;
        t.steps->entries.push_back([&t, typed = row.typedMeanwhile]() -> QByteArray {
            t.model().talkSession()->setCommandBarText(typed);
            throw OpenRouterError(OpenRouterFailure::timeout);
        });
        t.send(QStringLiteral("tidy the garage list"));
        EXPECT_EQ(t.model().talkSession()->commandBarText(), row.bar);
        EXPECT_EQ(t.talk().failedWords(), row.bar);
    }
    // A cancelled turn shows nothing and leaves the bar alone, but stops reading.
    TalkRig t;
    t.steps->entries.push_back([&t]() -> QByteArray {
        t.model().talkSession()->setCommandBarText(QStringLiteral("typing"));
        t.talk().cancelTurn();
        throw Cancelled();
    });
    t.send(QStringLiteral("tidy the garage list"));
    EXPECT_FALSE(t.talk().failure());
    EXPECT_EQ(t.model().talkSession()->commandBarText(), QStringLiteral("typing"));
    EXPECT_FALSE(t.talk().reading()) << "a later send is not ignored";
    t.steps->reply(chatReply("Hi"));
    t.send(QStringLiteral("again"));
    EXPECT_EQ(t.steps->calls.size(), 2);
}

TEST(TalkFailureReport, WordsAskingForAPageOpenItInstead) {
    TalkRig t;
    t.steps->fail(OpenRouterError(OpenRouterFailure::timeout));
    t.send(QStringLiteral("go to upcoming"));
    EXPECT_FALSE(t.talk().failure());
    ASSERT_EQ(t.tools->actions.size(), 1);
    EXPECT_EQ(t.tools->actions[0].operations[0].action, Action::viewOpen);
    EXPECT_EQ(t.model().talkSession()->commandBarText(), QString());
    // A runner that fails there still leaves one sentence and the words back.
    TalkRig failing;
    failing.tools->failAction = [] { talkToolFailure(QStringLiteral("No such page.")); };
    failing.steps->fail(OpenRouterError(OpenRouterFailure::timeout));
    failing.send(QStringLiteral("go to upcoming"));
    EXPECT_EQ(failing.talk().failure().value_or(QString()), QStringLiteral("Not sent. Your words are back in the box."));
    EXPECT_EQ(failing.model().talkSession()->commandBarText(), QStringLiteral("go to upcoming"));
}

// The report over the model's own reach: the words go back into a bar it makes
// when none was made yet, and the sentence goes on the failure line.
TEST(TalkFailureReport, TheWordsGoBackIntoABarMadeForThem) {
    TalkRig t;
    ASSERT_EQ(t.model().talkSession()->commandBar(), nullptr);
    const QString words = QStringLiteral("tidy the garage list");
    TalkFailureInputs inputs{words, ownerSaid(t.model(), words)};
    QList<TalkIntent> ran;
    reportTurnFailure(
        talkReach(t.model()).failureReport, [&](const TalkIntent& intent, const OwnerRequest&) { ran.append(intent); },
        std::make_exception_ptr(OpenRouterError(OpenRouterFailure::timeout)), inputs);
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_NE(t.model().talkSession()->commandBar(), nullptr);
    EXPECT_EQ(t.model().talkSession()->commandBarText(), words);
    EXPECT_EQ(t.talk().failedWords(), words);
    EXPECT_EQ(t.talk().failure().value_or(QString()), QStringLiteral("Not sent. Your words are back in the box."));
}

TEST(TalkFailureReport, AnUnreadableVoiceFileIsNamed) {
    QTemporaryDir folder;
    TalkRig t([&](ModelRig::Options& options) { options.viewsFile = folder.filePath(QStringLiteral("store.views.json")); });
    QFile voice(folder.filePath(QStringLiteral("talk-instructions.md")));
    ASSERT_TRUE(voice.open(QIODevice::WriteOnly));
    voice.write(QByteArray(32'001, 'a'));
    voice.close();
    t.send(QStringLiteral("tidy the garage list"));
    EXPECT_EQ(t.steps->calls.size(), 0) << "nothing was sent";
    EXPECT_EQ(t.talk().failure().value_or(QString()),
              QStringLiteral("Kiv's voice file can't be read: talk-instructions.md must be UTF-8 text under 32,000 "
                             "bytes. Your words are back in the box."));
    EXPECT_EQ(t.talk().failureOffer(), Offer::retry);
    t.rig->model->preferences()->finish();
}

TEST(TalkLocalIntent, ARunnerFailureIsAnsweredInTheTranscript) {
    for (const bool toolFailure : {true, false}) {
        TalkRig t;
        t.tools->failAction = [toolFailure] {
            if (toolFailure)
                talkToolFailure(QStringLiteral("Those tasks are gone."));
            throw std::runtime_error("broken");
        };
        t.model().talkSession()->setCommandBarText(QStringLiteral("yes"));
        TalkPending pending;
        t.model().talkSession()->setTaskToolPending(pending, std::nullopt);
        t.model().talkSession()->sendTalk();
        const QList<TalkMessage> replies = t.replies();
        ASSERT_EQ(replies.size(), 1);
        EXPECT_EQ(replies[0].text, toolFailure ? QStringLiteral("Those tasks are gone.")
                                               : TalkAgentSteps::stepFailedText());
    }
}

TEST(TalkCommands, SavingChecksTheNameAndTheSentence) {
    struct Row {
        QString name;
        QString sentence;
        std::optional<QString> saved;  // the stored name, none when refused
    } rows[] = {
        {QStringLiteral("Weekly Review!"), QStringLiteral("review my week"), QStringLiteral("weeklyreview")},
        {QStringLiteral("plan-day"), QStringLiteral("plan my day"), QStringLiteral("plan-day")},
        {QStringLiteral("?!"), QStringLiteral("x"), std::nullopt},
        {QString(32, u'a'), QStringLiteral("x"), QString(32, u'a')},
        {QString(33, u'a'), QStringLiteral("x"), std::nullopt},
        {QStringLiteral("Settings"), QStringLiteral("x"), std::nullopt},
        {QStringLiteral("COMMANDS"), QStringLiteral("x"), std::nullopt},
        {QStringLiteral("n"), QString(4000, u'x'), QStringLiteral("n")},
        {QStringLiteral("n"), QString(4001, u'x'), std::nullopt},
        {QStringLiteral("n"), QStringLiteral("\U0001F1E9\U0001F1EA").repeated(2001), std::nullopt},
        {QStringLiteral("n"), QStringLiteral("   "), std::nullopt},
        {QStringLiteral("n"), QStringLiteral("/settings"), std::nullopt},
        {QStringLiteral("n"), QStringLiteral("  /settings"), QStringLiteral("n")},
        {QStringLiteral("n"), QStringLiteral(" plan my day\n"), QStringLiteral("n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.left(40).toStdString());
        TalkRig t;
        t.talk().setCommandName(row.name);
        t.talk().setCommandSentence(row.sentence);
        t.model().talkSession()->saveTalkCommand();
        const QList<TalkCommand>& commands = t.talk().archive().commands;
        EXPECT_EQ(commands.size(), row.saved ? 1 : 0);
        if (row.saved) {
            EXPECT_EQ(commands[0].name, *row.saved);
            EXPECT_EQ(commands[0].sentence, row.sentence) << "kept as typed";
            EXPECT_TRUE(t.talk().commandName().isEmpty());
        } else {
            EXPECT_EQ(t.talk().commandName(), row.name) << "the fields stay as typed";
        }
    }
}

TEST(TalkCommands, EditingKeepsThePlaceAndNamesStayUnique) {
    TalkRig t;
    const auto save = [&](const QString& name, const QString& sentence, std::optional<QUuid> editing = {}) {
        t.talk().setCommandName(name);
        t.talk().setCommandSentence(sentence);
        t.talk().setEditingCommand(editing);
        t.model().talkSession()->saveTalkCommand();
    };
    save(QStringLiteral("plan"), QStringLiteral("plan my day"));
    save(QStringLiteral("review"), QStringLiteral("review my week"));
    save(QStringLiteral("plan"), QStringLiteral("another"));
    ASSERT_EQ(t.talk().archive().commands.size(), 2) << "a second command of the same name is refused";
    const QUuid first = t.talk().archive().commands[0].id;
    save(QStringLiteral("plan"), QStringLiteral("plan my whole day"), first);
    ASSERT_EQ(t.talk().archive().commands.size(), 2);
    EXPECT_EQ(t.talk().archive().commands[0].sentence, QStringLiteral("plan my whole day"));
    EXPECT_EQ(t.talk().archive().commands[0].id, first);

    const auto names = [&](const QString& text) {
        t.model().talkSession()->setCommandBarText(text);
        QStringList out;
        for (const TalkCommand& c : t.model().talkSession()->slashCommands())
            out.append(c.name);
        return out;
    };
    EXPECT_EQ(names(QStringLiteral("/")),
              (QStringList{QStringLiteral("settings"), QStringLiteral("commands"), QStringLiteral("plan"),
                           QStringLiteral("review")}));
    EXPECT_EQ(names(QStringLiteral("/RE")), QStringList{QStringLiteral("review")});
    EXPECT_EQ(names(QStringLiteral("/se")), QStringList{QStringLiteral("settings")});
    EXPECT_TRUE(names(QStringLiteral("plan")).isEmpty());

    // Running a saved command sends its sentence as typed words.
    t.steps->reply(chatReply("Hi"));
    t.model().talkSession()->setCommandBarText(QStringLiteral("/review"));
    t.model().talkSession()->sendTalk();
    t.finish();
    ASSERT_EQ(t.steps->calls.size(), 1);
    EXPECT_EQ(parseJson(t.steps->calls[0].input.toStdString())["message"], "review my week");
    t.model().talkSession()->setCommandBarText(QStringLiteral("/settings"));
    t.model().talkSession()->sendTalk();
    EXPECT_EQ(t.model().sidePane()->slashPane(), SlashPane::settings);
}

TEST(TalkState, ObservedFieldsNotifyOnlyOnChangeButTheArchiveAlways) {
    TalkState talk;
    int preview = 0, showAll = 0, archive = 0;
    QObject::connect(&talk, &TalkState::previewChanged, [&] { ++preview; });
    QObject::connect(&talk, &TalkState::showAllChanged, [&] { ++showAll; });
    QObject::connect(&talk, &TalkState::archiveChanged, [&] { ++archive; });
    const QUuid id = QUuid::createUuid();
    talk.setPreview(id);
    talk.setPreview(id);
    EXPECT_EQ(preview, 1);
    talk.setShowAll({});
    talk.setShowAll({id});
    talk.setShowAll({id});
    EXPECT_EQ(showAll, 1);
    talk.setArchive(talk.archive());
    talk.setArchive(talk.archive());
    EXPECT_EQ(archive, 2);
    EXPECT_EQ(talk.failureOffer(), TalkState::FailureOffer::retry);
    EXPECT_TRUE(talk.useLocalLookups);
    EXPECT_NE(talk.cacheSession(), TalkState().cacheSession());
    EXPECT_EQ(TalkState::title(TalkState::FailureOffer::reconnect), QStringLiteral("Reconnect…"));
}

TEST(TalkState, TheLastResultFollowsTheLatestReply) {
    TalkState talk;
    const QList<QUuid> ids{QUuid::createUuid()};
    EXPECT_FALSE(talk.hasLastResultFlag());
    talk.modifyArchive([&](TalkArchive& a) {
        TalkMessage m = TalkMessage::reply(QStringLiteral("x"));
        m.resultKind = QStringLiteral("outcome");
        m.tasks = ids;
        a.messages.append(m);
    });
    EXPECT_EQ(talk.lastResultTaskIDs(), ids) << "an outcome without a stored last result";
    talk.modifyArchive([&](TalkArchive& a) {
        TalkMessage m = TalkMessage::reply(QStringLiteral("y"));
        m.resultKind = QStringLiteral("query");
        m.tasks = ids;
        a.messages.append(m);
        a.lastResult = ids;
    });
    EXPECT_TRUE(talk.hasLastResultFlag());
    talk.modifyArchive([&](TalkArchive& a) { a.lastResult = QList<QUuid>{}; });
    EXPECT_FALSE(talk.hasLastResultFlag()) << "the query's tasks no longer are the last result";
}

TEST(TalkReveal, ATaskOnThePageKeepsThePageAndOthersMoveToTheirs) {
    TalkRig t;
    const QUuid project = t.rig->addProject(QStringLiteral("Home"));
    const QUuid parent = t.rig->addTask(QStringLiteral("Parent"), std::nullopt, project);
    const QUuid child = t.rig->addTask(QStringLiteral("Child"), parent);
    const QUuid grandchild = t.rig->addTask(QStringLiteral("Grandchild"), child);
    t.store().update(parent, [](TaskItem& task) { task.setIsCollapsed(true); });
    t.store().update(child, [](TaskItem& task) { task.setIsCollapsed(true); });
    const QUuid listed = t.rig->addTask(QStringLiteral("Listed"));
    t.rig->page->order = {listed};
    t.model().page()->setDestination(Destination::fixed(Destination::Kind::today));

    t.model().talkSession()->revealTalkTask(t.rig->task(listed));
    EXPECT_EQ(t.model().page()->destination(), Destination::fixed(Destination::Kind::today));
    EXPECT_TRUE(t.model().page()->pageRetained().isEmpty());
    EXPECT_EQ(t.model().selection()->selectedTask(), listed);
    const QUuid firstRequest = t.model().requests()->taskReveal()->request;
    t.model().talkSession()->revealTalkTask(t.rig->task(listed));
    EXPECT_NE(t.model().requests()->taskReveal()->request, firstRequest) << "two requests differ";

    t.model().talkSession()->revealTalkTask(t.rig->task(grandchild));
    EXPECT_EQ(t.model().page()->destination(), Destination::project(project));
    EXPECT_TRUE(t.model().page()->pageRetained().contains(grandchild));
    EXPECT_FALSE(t.rig->task(parent).isCollapsed());
    EXPECT_FALSE(t.rig->task(child).isCollapsed());
    EXPECT_EQ(t.model().selection()->selectedTask(), grandchild);
    EXPECT_EQ(t.model().requests()->taskReveal()->id, grandchild);
    EXPECT_TRUE(t.model().selection()->selectedTasks().isEmpty());
    EXPECT_FALSE(t.model().talkSession()->revealingTalkTask());

    const QUuid inboxTask = t.rig->addTask(QStringLiteral("In the inbox"));
    t.model().talkSession()->revealTalkTask(t.rig->task(inboxTask));
    EXPECT_EQ(t.model().page()->destination(), Destination::fixed(Destination::Kind::inbox));
}

// On a roadmap, a task without dates has no bar: the page turns to its list.
// A task of an archived section is listed once the page shows everything.
TEST(TalkReveal, ARoadmapTurnsToTheListForAnUndatedTaskAndAnArchivedSectionShowsEverything) {
    using Who = PageViewOptions::Who;
    const struct {
        const char* name;
        bool dated;
        bool archived;
        ProjectLayout layout;
        bool everything;
    } cases[] = {
        {"undated", false, false, ProjectLayout::list, false},
        {"dated", true, false, ProjectLayout::roadmap, false},
        {"dated, archived section", true, true, ProjectLayout::roadmap, true},
    };
    for (const auto& c : cases) {
        TalkRig t;
        const QUuid project = t.rig->addProject(QStringLiteral("Garden"));
        const std::optional<ProjectSection> section = t.store().addSection(project, QStringLiteral("Old beds"));
        ASSERT_TRUE(section) << c.name;
        const QUuid task = t.rig->addTask(QStringLiteral("Dig"), [&](TaskItem& item) {
            item.setProjectID(project);
            item.setSectionID(section->id);
            if (c.dated)
                item.setStartDate(t.rig->clock);
        });
        if (c.archived)
            t.store().setSectionArchived(section->id, true);
        Page& page = *t.model().page();
        page.setDestination(Destination::project(project));
        page.setPageLayout(ProjectLayout::roadmap);
        page.setPageWho(Who::mine);
        ASSERT_EQ(page.pageLayout(), ProjectLayout::roadmap) << c.name;

        t.model().talkSession()->revealTalkTask(t.rig->task(task));
        EXPECT_EQ(page.destination(), Destination::project(project)) << c.name;
        EXPECT_EQ(page.pageLayout(), c.layout) << c.name;
        EXPECT_EQ(page.pageWho(), c.everything ? Who::all : Who::mine) << c.name;
        EXPECT_EQ(page.storedViewOptions().completed, c.everything) << c.name;
        EXPECT_TRUE(page.pageRetained().contains(task)) << c.name;
        EXPECT_EQ(t.model().selection()->selectedTask(), task) << c.name;
    }
}

TEST(TalkTranscript, ItsOwnFileOwnerOnlyAndRestoredByMessage) {
    QTemporaryDir folder;
    const QString views = folder.filePath(QStringLiteral("store.views.json"));
    {
        TalkRig t([&](ModelRig::Options& options) { options.viewsFile = views; });
        t.model().windowState()->noteFirstFrame();
        t.rig->advance(0.1);
        t.talk().modifyArchive([](TalkArchive& a) { a.messages.append(TalkMessage::fromOwner(QStringLiteral("kept"))); });
        t.model().preferences()->scheduleSave();
        t.model().preferences()->finish();
    }
    const QString transcript = views + QStringLiteral(".talk.json");
    ASSERT_TRUE(QFile::exists(transcript));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(transcript).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    QFile main(views);
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    EXPECT_FALSE(main.readAll().contains("\"talk\"")) << "the main file never carries the transcript";

    TalkRig again([&](ModelRig::Options& options) { options.viewsFile = views; });
    again.talk().modifyArchive([](TalkArchive& a) { a.messages.append(TalkMessage::fromOwner(QStringLiteral("live"))); });
    again.model().windowState()->noteFirstFrame();
    again.rig->advance(0.1);
    again.model().preferences()->finish();
    ASSERT_TRUE(spinUntil([&] { return again.talk().archive().messages.size() == 2; }, 5000));
    EXPECT_EQ(again.talk().archive().messages[0].text, QStringLiteral("kept"));
    EXPECT_EQ(again.talk().archive().messages[1].text, QStringLiteral("live"));
}

}  // namespace
}  // namespace qiro::test
