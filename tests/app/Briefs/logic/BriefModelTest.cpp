// The brief views' model: money and access texts, the corner note, asking
// Kiv about a brief through a controllable route, accepting and refusing its
// edits, learned lines, About me, the instruction file and the settings the
// page writes.

#include "app/support/AppTestSupport.h"
#include "Qiro/Preferences/Preferences.h"
#include "app/support/ModelRig.h"

#include "Qiro/Briefs/AboutMeEditor.h"
#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Platform/LoginItem.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Settings/SettingsPage.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Foundation/Awaiting.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Handoff/AgentReply.h"
#include "support/TaskRunner.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <QHash>
#include <QVariantMap>
#include <QVariant>

namespace qiro {
namespace {

using test::ModelRig;

// MARK: Texts

TEST(BriefTexts, DollarTextIgnoresTheLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        double amount;
        const char* text;
    };
    for (const Case& c : {Case{5, "$5"}, Case{10, "$10"}, Case{0.5, "$0.50"}, Case{1.5, "$1.50"}, Case{4.999, "$5.00"},
                          Case{1.234, "$1.23"}, Case{0, "$0"}})
        EXPECT_EQ(BriefTexts::dollarText(c.amount), QString::fromUtf8(c.text)) << c.amount;
    EXPECT_EQ(BriefTexts::spendLimitPhrases(),
              (QStringList{QStringLiteral("$0.50 a task"), QStringLiteral("$5 a day"), QStringLiteral("$10 a month")}));
    QLocale::setDefault(before);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(BriefTexts, AccessGroupsByRoute) {
    const auto headers = [](BriefTexts::Route route) {
        QStringList list;
        for (const BriefTexts::AccessGroup& g : BriefTexts::briefAccessGroups(route))
            list << g.header + QStringLiteral(":") + QString::number(g.rows.size());
        return list;
    };
    using R = BriefTexts::Route;
    EXPECT_EQ(BriefTexts::route(true, true), R::openRouter);
    EXPECT_EQ(BriefTexts::route(false, true), R::localModel);
    EXPECT_EQ(headers(R::openRouter), (QStringList{QStringLiteral("Connections:1"), QStringLiteral("How much Kiv does:1"),
                                                   QStringLiteral("Web:3"), QStringLiteral("Limits:1")}));
    EXPECT_EQ(headers(R::localModel), (QStringList{QStringLiteral("Connections:1"), QStringLiteral("How much Kiv does:1"),
                                                   QStringLiteral("Local model:1"), QStringLiteral("Limits:1")}));
    EXPECT_EQ(headers(R::none), (QStringList{QStringLiteral("Connections:1"), QStringLiteral("How much Kiv does:1"),
                                             QStringLiteral("Limits:4")}));
    EXPECT_EQ(BriefTexts::briefAccessGroups(R::localModel).last().rows.first().text, QStringLiteral("Runs on this computer."));
    EXPECT_EQ(BriefTexts::accessFooterLines(R::none).first(),
              QStringLiteral("Limits shared by every project: $0.50 a task, $5 a day, $10 a month. This is what Kiv's "
                             "work costs. It can't spend your money."));
    EXPECT_EQ(BriefTexts::accessFooterLines(R::openRouter).size(), 4);
}

TEST(BriefTexts, CornerNoteAndCounter) {
    EXPECT_EQ(BriefTexts::briefCornerNote(QString(7500, u'a')), std::nullopt);
    EXPECT_EQ(BriefTexts::briefCornerNote(QString(7501, u'a')), QStringLiteral("7501 of 8000"));
    // 8,000 characters of two UTF-8 bytes pass the 8,000-byte read budget.
    const std::optional<QString> cut = BriefTexts::briefCornerNote(QString(4100, QChar(0x00E9)));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->startsWith(QStringLiteral("Kiv reads the first "))) << cut->toStdString();
    EXPECT_EQ(BriefTexts::aboutMeCounter(QStringLiteral("Hello")), QStringLiteral("5 of 500"));
    // 500 characters outside the basic plane are 1,000 UTF-16 units: more than About me's layer takes.
    EXPECT_TRUE(BriefTexts::aboutMeCounter(QStringLiteral("\U0001F600").repeated(500))
                    .startsWith(QStringLiteral("Kiv reads the first ")));
}

// MARK: Asking about a brief

struct LinkScript {
    int calls = 0;
    QList<Later<std::optional<BriefEdit>>> answers;
    QStringList said;
    QStringList briefs;
};

QCoro::Task<BriefEdit> scriptedLink(std::shared_ptr<LinkScript> script, QString said, QString brief,
                                    CancelToken cancel) {
    ++script->calls;
    script->said << said;
    script->briefs << brief;
    Later<std::optional<BriefEdit>> answer;
    script->answers << answer;
    const std::optional<BriefEdit> edit = co_await answer;
    cancel.throwIfCancelled();
    if (!edit)
        throw std::runtime_error("no edit");
    co_return *edit;
}

class BriefAskTest : public ::testing::Test {
protected:
    std::shared_ptr<LinkScript> script = std::make_shared<LinkScript>();
    std::unique_ptr<ModelRig> rig;
    QUuid home;
    QUuid work;

    void SetUp() override {
        ModelRig::Options options;
        auto s = script;
        options.linkBriefEdit = [s](QString said, QString, QString brief, CancelToken cancel) {
            return scriptedLink(s, std::move(said), std::move(brief), std::move(cancel));
        };
        rig = std::make_unique<ModelRig>(std::move(options));
        home = rig->addProject(QStringLiteral("Home"));
        work = rig->addProject(QStringLiteral("Work"));
        rig->store->setBrief(QStringLiteral("## How to work\nBe brief."), home);
        rig->model->preferences()->setLocalModelName(QStringLiteral("llama3.2"));  // a connection, no key
        rig->model->sidePane()->openBrief(idText(home));
    }
    AppModel& model() { return *rig->model; }
    Briefs& briefs() { return *rig->model->briefs(); }
    QString homeText() { return idText(home); }
    void answer(int index, std::optional<BriefEdit> edit) {
        script->answers.at(index).set(std::move(edit));
        test::spinUntil([] { return false; }, 50);
    }
};

TEST_F(BriefAskTest, WithoutAConnectionTheOwnerIsToldToType) {
    model().preferences()->setLocalModelName(std::nullopt);
    briefs().askAboutBrief(QStringLiteral("Shorter"), homeText());
    EXPECT_EQ(briefs().briefReply(), QStringLiteral("Kiv isn't connected, so type this into the Brief."));
    EXPECT_EQ(script->calls, 0);
}

TEST_F(BriefAskTest, TheAccessBlockNamesTheLocalModelWhileItIsChosen) {
    const auto third = [&] {
        return briefs().briefAccessGroups().value(2).toMap().value(QStringLiteral("header")).toString();
    };
    EXPECT_EQ(third(), QStringLiteral("Local model"));
    model().preferences()->setLocalModelName(std::nullopt);
    EXPECT_EQ(third(), QStringLiteral("Limits"));
}

TEST_F(BriefAskTest, AProposalAndARepliedSentence) {
    int flushes = 0;
    briefs().setFlushBrief([&] { ++flushes; });
    briefs().askAboutBrief(QString(2100, u'w'), homeText());
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(briefs().briefReading());
    ASSERT_EQ(script->calls, 1);
    EXPECT_EQ(script->said.first().size(), 2000);
    answer(0, BriefEdit{QStringLiteral("Shorter"), QStringLiteral("Be brief."), QStringLiteral("Be very brief."), {}});
    EXPECT_FALSE(briefs().briefReading());
    ASSERT_TRUE(briefs().briefEdit());
    EXPECT_EQ(briefs().briefEdit()->add, QStringLiteral("Be very brief."));

    briefs().askAboutBrief(QStringLiteral("Anything?"), homeText());
    EXPECT_EQ(briefs().briefEdit(), std::nullopt) << "a new message clears the proposal";
    answer(1, BriefEdit{QStringLiteral("Nothing to change."), {}, {}, {}});
    EXPECT_EQ(briefs().briefReply(), QStringLiteral("Nothing to change."));

    briefs().askAboutBrief(QStringLiteral("Fail"), homeText());
    answer(2, std::nullopt);
    EXPECT_EQ(briefs().briefReply(), QStringLiteral("Kiv couldn't do that just now. You can type it into the Brief."));
}

TEST_F(BriefAskTest, ALaterMessageOrAnotherBriefDropsTheEarlierResult) {
    briefs().askAboutBrief(QStringLiteral("First"), homeText());
    briefs().askAboutBrief(QStringLiteral("Second"), homeText());
    answer(0, BriefEdit{QStringLiteral("late"), {}, QStringLiteral("first"), {}});
    EXPECT_EQ(briefs().briefEdit(), std::nullopt);
    EXPECT_TRUE(briefs().briefReading());
    answer(1, BriefEdit{QStringLiteral("second"), {}, QStringLiteral("second"), {}});
    ASSERT_TRUE(briefs().briefEdit());
    EXPECT_EQ(briefs().briefEdit()->add, QStringLiteral("second"));

    briefs().askAboutBrief(QStringLiteral("Third"), homeText());
    model().sidePane()->openBrief(idText(work));
    EXPECT_FALSE(briefs().briefReading());
    answer(2, BriefEdit{QStringLiteral("late"), {}, QStringLiteral("third"), {}});
    EXPECT_EQ(briefs().briefEdit(), std::nullopt);
    EXPECT_EQ(briefs().briefReply(), std::nullopt);
}

TEST_F(BriefAskTest, OnlyALocalModelGivesNoResult) {
    ModelRig plain;
    const QUuid project = plain.addProject(QStringLiteral("P"));
    plain.model->preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    plain.model->sidePane()->openBrief(idText(project));
    plain.model->briefs()->askAboutBrief(QStringLiteral("Hi"), idText(project));
    test::spinUntil([&] { return !plain.model->briefs()->briefReading(); }, 2000);
    EXPECT_EQ(plain.model->briefs()->briefReply(),
              QStringLiteral("Kiv couldn't do that just now. You can type it into the Brief."));
}

TEST_F(BriefAskTest, AcceptingAppliesOrSaysWhyNot) {
    const auto propose = [&](BriefEdit edit) {
        briefs().askAboutBrief(QStringLiteral("x"), homeText());
        answer(script->calls - 1, std::move(edit));
        ASSERT_TRUE(briefs().briefEdit());
    };
    propose({QStringLiteral("w"), QStringLiteral("Be brief."), QStringLiteral("Be kind."), {}});
    briefs().submitBriefMessage(QStringLiteral("  \n"), homeText());  // Return in an empty composer
    EXPECT_EQ(rig->store->project(home)->brief, QStringLiteral("## How to work\nBe kind."));
    EXPECT_EQ(briefs().briefEdit(), std::nullopt);

    propose({QStringLiteral("w"), QStringLiteral("Be brief."), QStringLiteral("x"), {}});
    briefs().acceptBriefEdit();
    EXPECT_EQ(briefs().briefReply(), QStringLiteral("That part of the Brief changed, so I didn't change it."));

    rig->store->setBrief(QString(7990, u'a'), home);
    propose({QStringLiteral("w"), {}, QString(20, u'b'), {}});
    briefs().acceptBriefEdit();
    EXPECT_EQ(briefs().briefReply(), QStringLiteral("This brief is full, so I didn't add that."));

    propose({QStringLiteral("w"), {}, QStringLiteral("b"), {}});
    briefs().declineBriefEdit();
    EXPECT_EQ(briefs().briefEdit(), std::nullopt);
    EXPECT_EQ(rig->store->project(home)->brief->size(), 7990);
}

TEST_F(BriefAskTest, TheBriefSentIsCutToSixteenThousandBytes) {
    rig->store->setBrief(QString(6000, QChar(0x20AC)), home);  // 18,000 bytes of three-byte characters
    briefs().askAboutBrief(QStringLiteral("x"), homeText());
    ASSERT_EQ(script->calls, 1);
    EXPECT_EQ(script->briefs.first(), QString(5333, QChar(0x20AC))) << "cut between characters";
}

// MARK: Learned lines

TEST(LearnedLines, ProposalsAreCheckedBeforeTheyAreOffered) {
    ModelRig rig;
    const QUuid task = rig.addTask(QStringLiteral("Book"));
    const auto propose = [&](std::optional<QString> line, std::optional<QString> section, std::optional<QString> scope) {
        AgentReply reply;
        reply.kind = QStringLiteral("done");
        reply.text = QStringLiteral("Booked.");
        reply.line = std::move(line);
        reply.section = std::move(section);
        reply.scope = std::move(scope);
        rig.model->briefs()->proposeLearnedLine(reply, task);
        const QList<Comment> comments = rig.store->comments(task);
        return comments.isEmpty() ? std::optional<Comment>() : std::optional<Comment>(comments.last());
    };
    std::optional<Comment> c = propose(QStringLiteral("  Prefer mornings "), QStringLiteral("Notes"), QStringLiteral("About"));
    ASSERT_TRUE(c && c->learned);
    EXPECT_EQ(c->learned->line, QStringLiteral("Prefer mornings"));
    EXPECT_EQ(c->learned->section, QStringLiteral("What Kiv learned"));
    EXPECT_EQ(c->learned->home, LearnedLine::Home::brief) << "only exactly \"about\" is About me";
    EXPECT_EQ(c->author, Comment::Author::agent);

    c = propose(QStringLiteral("Aisle seats"), QStringLiteral("How to work"), QStringLiteral("about"));
    EXPECT_EQ(c->learned->section, QStringLiteral("How to work"));
    EXPECT_EQ(c->learned->home, LearnedLine::Home::about);

    const qsizetype before = rig.store->comments(task).size();
    propose(QStringLiteral("Prefer mornings"), {}, {});              // already offered
    propose(QString(201, u'x'), {}, {});                             // too long
    propose(QStringLiteral("two\nlines"), {}, {});                   // spans lines
    EXPECT_EQ(rig.store->comments(task).size(), before);
    propose(QString(200, u'y'), {}, {});
    EXPECT_EQ(rig.store->comments(task).size(), before + 1);
}

TEST(LearnedLines, ChoicesNotesAndARefusalPostedOnce) {
    ModelRig rig;
    const QUuid project = rig.addProject(QStringLiteral("Trips"));
    const QUuid inProject = rig.addTask(QStringLiteral("Fly"), std::nullopt, project);
    const QUuid inInbox = rig.addTask(QStringLiteral("Pack"));
    const auto offer = [&](const QUuid& task, LearnedLine::Home home) {
        const QUuid comment = QUuid::createUuid();
        rig.store->addComment(QStringLiteral("Noted."), task, comment, Comment::Author::agent, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt,
                              LearnedLine(QStringLiteral("Window seat"), QStringLiteral("How to work"), home,
                                          LearnedLine::State::asked, std::nullopt));
        return idText(comment);
    };
    const auto titles = [](const QVariantMap& block) {
        QStringList list;
        for (const QVariant& v : block.value(QStringLiteral("choices")).toList())
            list << v.toMap().value(QStringLiteral("title")).toString() + QStringLiteral("/") +
                        v.toMap().value(QStringLiteral("kind")).toString();
        return list;
    };
    const QString taskText = idText(inProject);
    const QString first = offer(inProject, LearnedLine::Home::brief);
    const QString second = offer(inProject, LearnedLine::Home::about);
    QVariantMap block = rig.model->briefs()->learnedLineBlock(first, taskText);
    EXPECT_EQ(titles(block), (QStringList{QStringLiteral("Add to brief/plain"), QStringLiteral("Just this once/plain")}));
    EXPECT_EQ(block.value(QStringLiteral("note")).toString(), QStringLiteral("How to work · Trips"));
    block = rig.model->briefs()->learnedLineBlock(second, taskText);
    EXPECT_EQ(titles(block), (QStringList{QStringLiteral("About me/recommended"), QStringLiteral("Just Trips/plain"),
                                          QStringLiteral("Just this once/plain")}));
    EXPECT_EQ(block.value(QStringLiteral("note")).toString(), QStringLiteral("Every project starts here"));

    const QString inboxOffer = offer(inInbox, LearnedLine::Home::brief);
    block = rig.model->briefs()->learnedLineBlock(inboxOffer, idText(inInbox));
    EXPECT_EQ(titles(block), (QStringList{QStringLiteral("About me/recommended"), QStringLiteral("Just this once/plain")}));

    // Add to the brief, Undo, then decline.
    rig.model->briefs()->chooseLearnedLine(first, taskText, QStringLiteral("brief"));
    EXPECT_TRUE(rig.store->project(project)->brief->contains(QStringLiteral("Window seat")));
    block = rig.model->briefs()->learnedLineBlock(first, taskText);
    EXPECT_EQ(block.value(QStringLiteral("note")).toString(), QStringLiteral("Added to the Trips brief"));
    rig.model->briefs()->chooseLearnedLine(first, taskText, QStringLiteral("undo"));
    EXPECT_EQ(rig.model->briefs()->learnedLineBlock(first, taskText).value(QStringLiteral("state")).toString(),
              QStringLiteral("asked"));
    rig.model->briefs()->chooseLearnedLine(first, taskText, QStringLiteral("decline"));
    EXPECT_EQ(rig.model->briefs()->learnedLineBlock(first, taskText).value(QStringLiteral("note")).toString(),
              QStringLiteral("Not added"));

    // A full About me: the refusal is posted once.
    rig.store->setAboutMe(QString(495, u'a'));
    const qsizetype before = rig.store->comments(inProject).size();
    rig.model->briefs()->chooseLearnedLine(second, taskText, QStringLiteral("about"));
    rig.model->briefs()->chooseLearnedLine(second, taskText, QStringLiteral("about"));
    const QList<Comment> after = rig.store->comments(inProject);
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.last().body, QStringLiteral("About me is full, so I didn't add that. Make room in Settings."));
}

// MARK: About me

TEST(AboutMe, SavesTheOwnersEditsOnlyAndFollowsTheStore) {
    ModelRig rig;
    AboutMeEditor editor;
    editor.setBriefs(rig.model->briefs());
    int writes = 0;
    QObject::connect(rig.store.get(), &Store::snapshotChanged, [&] { ++writes; });
    editor.setText(QStringLiteral("I"));
    rig.advance(0.2);
    editor.setText(QStringLiteral("I like "));
    rig.advance(0.39);
    EXPECT_EQ(writes, 0);
    rig.advance(0.02);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(rig.store->aboutMe(), QStringLiteral("I like"));
    EXPECT_EQ(editor.text(), QStringLiteral("I like ")) << "the owner's trailing space stays";

    // A line kept from a task meanwhile is taken in, and hiding writes nothing stale.
    rig.store->setAboutMe(QStringLiteral("I like mornings"));
    EXPECT_EQ(editor.text(), QStringLiteral("I like mornings"));
    editor.hidden();
    EXPECT_EQ(rig.store->aboutMe(), QStringLiteral("I like mornings"));

    editor.setText(QString(600, u'x'));
    EXPECT_EQ(text::graphemeCount(editor.text()), 500);
    EXPECT_EQ(editor.counterText(), QStringLiteral("500 of 500"));
    editor.hidden();  // saved at once
    EXPECT_EQ(rig.store->aboutMe(), QString(500, u'x'));
    editor.setText(QString());
    editor.saveNow();
    EXPECT_EQ(rig.store->aboutMe(), QString());
}

// MARK: Settings

TEST(SettingsModel, InstructionFileIsMadeOpenedAndReset) {
    QTemporaryDir folder;
    ModelRig::Options options;
    options.viewsFile = folder.filePath(QStringLiteral("store.views.json"));
    ModelRig rig(std::move(options));
    QStringList opened;
    QStringList errors;
    rig.model->settings()->setLocalFileOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    rig.model->settings()->setFileErrorPresenter([&](const QString& detail) { errors << detail; });
    const QString file = folder.filePath(QStringLiteral("talk-instructions.md"));
    rig.model->settings()->editTalkInstructions();
    ASSERT_EQ(opened, QStringList{file});
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(made.readAll()), TalkInstructions::defaultVoiceText());
    made.close();

    ASSERT_TRUE(made.open(QIODevice::WriteOnly | QIODevice::Truncate));
    made.write(QByteArray(32001, 'a'));
    made.close();
    rig.model->settings()->editTalkInstructions();
    EXPECT_EQ(opened.size(), 1) << "a file too large is refused";
    EXPECT_EQ(errors.size(), 1);
    rig.model->settings()->resetTalkInstructions();
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(made.readAll()), TalkInstructions::defaultVoiceText());
}

TEST(SettingsModel, ARefusedLoginItemPutsTheToggleBack) {
    QTemporaryDir config;
    test::ScopedEnv env("XDG_CONFIG_HOME", config.path().toUtf8());
    // A file where the autostart folder should be: no entry can be written (even as root).
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::unique_ptr<LoginItem> item = LoginItem::createDefault();
    ModelRig rig;
    QHash<QString, QVariant> stored;
    SettingsPage& settings = *rig.model->settings();
    settings.setStoredSetting([&](const QString& key, const QVariant& value) { stored.insert(key, value); });
    settings.setLoginItemHandler([&](bool on) { return item->setRegistered(on) ? on : item->isRegistered(); });
    settings.display().setOpenAtLogin(false);
    settings.changeOpenAtLogin(true);
    EXPECT_FALSE(settings.display().openAtLogin());
    EXPECT_EQ(stored.value(QStringLiteral("openAtLogin")), QVariant(false));
    EXPECT_EQ(settings.openAtLoginError(), QStringLiteral("Couldn't change the autostart entry."));

    ASSERT_TRUE(QFile::remove(config.filePath(QStringLiteral("autostart"))));
    settings.changeOpenAtLogin(true);
    EXPECT_TRUE(settings.display().openAtLogin());
    EXPECT_EQ(stored.value(QStringLiteral("openAtLogin")), QVariant(true));
    EXPECT_EQ(settings.openAtLoginError(), QString());
    EXPECT_TRUE(item->isRegistered());
}

TEST(SettingsModel, ReminderMinutesTakeWholeNumbersOnly) {
    ModelRig rig;
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"45", "45"}, Case{"-5", "0"}, Case{"abc", "0"}, Case{" 1500 ", "1500"}, Case{"2.5", "1500"}})
        EXPECT_EQ(rig.model->settings()->commitReminderMinutes(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown))
            << c.typed;
    EXPECT_EQ(rig.store->snapshot().reminderSettings.minutesBefore, 1500);
    rig.model->settings()->setRemindersEnabled(false);
    EXPECT_FALSE(rig.store->snapshot().reminderSettings.isEnabled);
    EXPECT_EQ(rig.store->snapshot().reminderSettings.minutesBefore, 1500);
}

}  // namespace
}  // namespace qiro
