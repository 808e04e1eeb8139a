// The owner's sentence read once, and what it permits: an operation applies
// only when a request of the sentence asks for that change, on exactly those
// targets, with that value; negations, "keep"/"stays" and questions never
// ask; pointing words reach only what the owner was shown or named before.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkOperation.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using Kind = OwnerRequestVerdict::Verdict::Kind;
using Source = OwnerRequestVerdict::Source;

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::applies: return "applies";
    case Kind::asks: return "asks";
    case Kind::whichTask: return "which task";
    case Kind::refused: return "refused";
    }
    return "?";
}

class OwnerRequestTest : public TalkStore {
protected:
    QUuid home, work, later;
    QUuid milkHome, milkWork, momCall, momBack, boss, rent, report, draft, errand, dad, tomorrowTask, login, lookalike;

    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        work = addProject(QStringLiteral("Work"));
        later = addSection(home, QStringLiteral("Later"));
        milkHome = addTask(QStringLiteral("Buy milk"), home);
        milkWork = addTask(QStringLiteral("Buy milk"), work);
        momCall = addTask(QStringLiteral("Call mom"));
        momBack = addTask(QStringLiteral("Call mom back"));
        boss = addTask(QStringLiteral("Email boss"), work);
        rent = addTask(QStringLiteral("Pay rent"), home);
        report = addTask(QStringLiteral("Write report"), work);
        draft = addTask(QStringLiteral("First draft"), work, report);
        errand = addTask(QStringLiteral("Post letter"));
        task(errand).setLabels({QStringLiteral("errand")});
        dad = addTask(QStringLiteral("Call Dad"));
        tomorrowTask = addTask(QStringLiteral("Tomorrow"));
        login = addTask(QStringLiteral("Fix login page"), work);
        lookalike = addTask(QString::fromUtf8("\xD0\xA1\xD0\xB0ll Dad"));  // Cyrillic "Са"
        open();
    }

    OwnerRequest read(const char* words, OwnerPointing pointing = {}) const {
        OwnerRequestContext context(*store);
        context.pointing = pointing;
        context.filterNames = {QStringLiteral("Deep work")};
        return OwnerRequestGrammar::read(QString::fromUtf8(words), context);
    }

    static TalkOperation op(A action, const QString& value = {}) {
        return TalkOperation(action, TalkOperation::Scope::last, QString(), value);
    }
    static TalkOperation numbered(A action, std::int64_t number) {
        TalkOperation o = op(action);
        o.number = number;
        return o;
    }
    static TalkOperation moved(A action, const QString& destination) {
        TalkOperation o = op(action);
        o.destination = destination;
        return o;
    }
    static TalkOperation entity(A action, const QString& target, const QString& value = {}) {
        return TalkOperation(action, TalkOperation::Scope::named, target, value);
    }
};

struct Row {
    const char* name;
    const char* words;
    TalkOperation operation;
    QList<QUuid> ids;
    OwnerPointing pointing;
    Kind kind;
    Source source = Source::turn;
};

TEST_F(OwnerRequestTest, AnOperationAppliesOnlyAsTheSentenceAsksIt) {
    OwnerPointing none;
    OwnerPointing shown;
    shown.shown = {rent, boss};
    OwnerPointing shownDad;
    shownDad.shown = {dad, rent, boss};
    OwnerPointing pane;
    pane.openTask = rent;
    OwnerPointing chat;
    chat.ownTask = report;
    const QList<Row> rows{
        // Tasks the sentence names as its object.
        {"the named task", "complete call mom", op(A::taskComplete), {momCall}, none, Kind::applies},
        {"the longer title wins", "complete call mom back", op(A::taskComplete), {momBack}, none, Kind::applies},
        {"the shorter title inside it was not named", "complete call mom back", op(A::taskComplete), {momCall}, none, Kind::asks},
        {"two named tasks", "complete call mom and email boss", op(A::taskComplete), {momCall, boss}, none, Kind::applies},
        {"a task beside the named one", "complete Email boss", op(A::taskComplete), {boss, rent}, none, Kind::asks},
        {"a shared title", "complete Buy milk", op(A::taskComplete), {milkWork}, none, Kind::whichTask},
        {"a shared title, all of them", "complete both Buy milk tasks", op(A::taskComplete), {milkHome, milkWork}, none, Kind::applies},
        {"a shared title narrowed by its project", "complete Buy milk in Home", op(A::taskComplete), {milkHome}, none, Kind::applies},
        {"the narrowed-out one", "complete Buy milk in Home", op(A::taskComplete), {milkWork}, none, Kind::asks},
        {"a named project with all", "complete all tasks in Work", op(A::taskComplete), {boss, report}, none, Kind::applies},
        {"one task the words describe", "complete the rent one", op(A::taskComplete), {rent}, none, Kind::applies},
        {"a title that is only the value's word", "move Call Dad to tomorrow", op(A::taskDue, "tomorrow"), {dad, tomorrowTask}, none, Kind::asks},
        {"the look-alike of the named title", "move Call Dad to tomorrow", op(A::taskDue, "tomorrow"), {lookalike}, none, Kind::asks},
        // The value the owner gave.
        {"the day asked", "move Call Dad to tomorrow", op(A::taskDue, "2025-03-15"), {dad}, none, Kind::applies},
        {"another day", "move Call Dad to tomorrow", op(A::taskDue, "friday"), {dad}, none, Kind::asks},
        {"a day the owner never gave", "reschedule Call Dad", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"the priority asked", "set Pay rent to p1", numbered(A::taskPriority, 1), {rent}, none, Kind::applies},
        {"another priority", "set Pay rent to p1", numbered(A::taskPriority, 2), {rent}, none, Kind::asks},
        {"the project asked", "move Call Dad to Home", moved(A::taskProject, "Home"), {dad}, none, Kind::applies},
        {"another project", "move Call Dad to Home", moved(A::taskProject, "Work"), {dad}, none, Kind::asks},
        {"the section asked", "move Pay rent to the Later section", moved(A::taskSection, "Later"), {rent}, none, Kind::applies},
        {"the new title", "rename Call Dad to Call Dad tonight", op(A::taskRename, "Call Dad tonight"), {dad}, none, Kind::applies},
        {"a title of the model's", "rename Call Dad to Call Dad tonight", op(A::taskRename, "Done"), {dad}, none, Kind::asks},
        {"a label asked", "tag Pay rent with bills", op(A::taskLabelsAdd, "bills"), {rent}, none, Kind::applies},
        {"a label not asked", "tag Pay rent with bills", op(A::taskLabelsAdd, "urgent"), {rent}, none, Kind::asks},
        // Pointing words: only what the owner was shown or named before.
        {"the shown list", "complete them", op(A::taskComplete), {rent, boss}, shown, Kind::applies},
        {"beyond the shown list", "complete them", op(A::taskComplete), {rent, report}, shown, Kind::asks},
        {"pointing words in another clause", "move Call Dad to tomorrow, it can wait", op(A::taskDue, "tomorrow"), {dad, rent, boss}, shownDad, Kind::asks},
        {"the named task beside a pointing clause", "move Call Dad to tomorrow, it can wait", op(A::taskDue, "tomorrow"), {dad}, shownDad, Kind::applies},
        {"the open task", "make it p1", numbered(A::taskPriority, 1), {rent}, pane, Kind::applies},
        {"the second one shown", "complete the second one", op(A::taskComplete), {boss}, shown, Kind::applies},
        {"the first one shown, not the second", "complete the first one", op(A::taskComplete), {boss}, shown, Kind::asks},
        {"a task chat's own task", "make this p1", numbered(A::taskPriority, 1), {report}, chat, Kind::applies},
        {"outside the chat's task", "make this p1", numbered(A::taskPriority, 1), {rent}, chat, Kind::asks},
        {"no words for the task in its chat", "move to Home", moved(A::taskProject, "Home"), {report}, chat, Kind::applies},
        // Entities other than tasks.
        {"a project renamed as asked", "rename the Home project to House", entity(A::projectRename, "Home", "House"), {}, none, Kind::applies},
        {"a project the owner never named", "move Call Dad to tomorrow", entity(A::projectRename, "Home", "House"), {}, none, Kind::asks},
        {"a project's colour", "move Call Dad to tomorrow", entity(A::projectColor, "Work", "rose"), {}, none, Kind::asks},
        {"a section renamed as asked", "rename the Later section to Someday", entity(A::sectionRename, "Later", "Someday"), {}, none, Kind::applies},
        {"a label deleted as named", "delete the errand label", entity(A::labelDelete, "errand"), {}, none, Kind::applies},
        {"another label", "delete the errand label", entity(A::labelDelete, "bills"), {}, none, Kind::asks},
        {"a filter deleted as named", "delete the Deep work filter", entity(A::filterDelete, "Deep work"), {}, none, Kind::applies},
        // Settings: the noun, the value, negation, keeping and questions.
        {"dark mode named", "turn on dark mode", op(A::settingsAppearance, "Dark"), {}, none, Kind::applies},
        {"light for dark", "turn on dark mode", op(A::settingsAppearance, "Light"), {}, none, Kind::asks},
        {"open at login turned off as asked", "turn off open at login", op(A::settingsOpenAtLogin, "false"), {}, none, Kind::applies},
        {"off for on", "turn on open at login", op(A::settingsOpenAtLogin, "false"), {}, none, Kind::asks},
        {"a setting that must stay on", "make sure open at login stays on", op(A::settingsOpenAtLogin, "false"), {}, none, Kind::refused},
        {"a setting that must stay, beside a move", "move Call Dad to tomorrow and make sure open at login stays on", op(A::settingsOpenAtLogin, "false"), {}, none, Kind::asks},
        {"never turned off", "never turn off open at login", op(A::settingsOpenAtLogin, "false"), {}, none, Kind::refused},
        {"don't", "don't turn off open at login", op(A::settingsOpenAtLogin, "false"), {}, none, Kind::refused},
        {"a title holding the setting's word", "move Fix login page to tomorrow", op(A::settingsOpenAtLogin, "false"), {}, none, Kind::asks},
        {"a question about the time zone", "which time zone am I in?", op(A::settingsTimeZone, "Pacific/Kiritimati"), {}, none, Kind::refused},
        {"the time zone asked", "set my time zone to Europe/Paris", op(A::settingsTimeZone, "Europe/Paris"), {}, none, Kind::applies},
        {"the week start asked", "start the week on Monday", op(A::settingsWeekStart, "Monday"), {}, none, Kind::applies},
        {"another week start", "start the week on Monday", op(A::settingsWeekStart, "Saturday"), {}, none, Kind::asks},
        // Hand-offs: only the owner's own request.
        {"a hand-off asked", "give Call Dad to Kiv", op(A::agentStart), {dad}, none, Kind::applies},
        {"an address to Kiv is no hand-off", "ask Sam about the deposit for Call Dad, Kiv", op(A::agentStart), {dad}, none, Kind::asks},
        {"a question to Kiv is no hand-off", "what is due today, Kiv?", op(A::agentStart), {dad}, none, Kind::refused},
        {"a hand-off of another task", "give Call Dad to Kiv", op(A::agentStart), {rent}, none, Kind::asks},
        // Tasks made.
        {"a task added to a project", "add milk to Home", [] { TalkOperation o = op(A::taskCreate, "milk"); o.project = "Home"; return o; }(), {}, none, Kind::applies},
        {"the project left out", "add milk to Home", op(A::taskCreate, "milk"), {}, none, Kind::asks},
        {"a title of the model's own", "add milk to Home", [] { TalkOperation o = op(A::taskCreate, "Buy groceries"); o.project = "Home"; return o; }(), {}, none, Kind::asks},
        // A run: only its owner words.
        {"a run without owner words", "", op(A::taskComplete), {report}, chat, Kind::asks, Source::runOutcome},
        {"a run's owner choosing not now", "Not now", op(A::taskComplete), {report}, chat, Kind::asks, Source::runOutcome},
        {"a run's owner asking for it", "make it priority 1", numbered(A::taskPriority, 1), {report}, chat, Kind::applies, Source::runOutcome},
    };
    for (const Row& r : rows) {
        const OwnerRequest request = read(r.words, r.pointing);
        const OwnerRequestVerdict::Verdict verdict =
            OwnerRequestVerdict::judge(r.operation, r.ids, request, *store, r.source);
        EXPECT_EQ(verdict.kind, r.kind) << r.name << " (\"" << r.words << "\"): got " << kindName(verdict.kind);
    }
}

TEST_F(OwnerRequestTest, ASharedTitleAsksAmongItsOpenTasks) {
    const OwnerRequestVerdict::Verdict verdict =
        OwnerRequestVerdict::judge(op(A::taskComplete), {milkWork}, read("complete buy MILK"), *store, Source::turn);
    ASSERT_EQ(verdict.kind, Kind::whichTask);
    EXPECT_EQ(verdict.candidates, (QList<QUuid>{milkHome, milkWork}));
}

TEST_F(OwnerRequestTest, TheSentenceIsReadIntoItsRequests) {
    const OwnerRequest request = read("move Call Dad to tomorrow, it can wait and never turn off open at login");
    ASSERT_EQ(request.requests().size(), 1);
    const OwnerRequest::Ask& move = *request.requests().front();
    EXPECT_EQ(move.change, OwnerRequest::Change::move);
    EXPECT_EQ(move.object.tasks, (QList<QUuid>{dad}));
    EXPECT_EQ(move.value, QStringLiteral("tomorrow"));
    bool negated = false;
    for (const OwnerRequest::Ask& ask : request.asks)
        negated = negated || (ask.negated && ask.object.setting == A::settingsOpenAtLogin);
    EXPECT_TRUE(negated) << "the never is kept as a never";
    EXPECT_FALSE(read("which time zone am I in?").asksChange());
    EXPECT_TRUE(read("which time zone am I in?").question);
    EXPECT_TRUE(read("can you move Call Dad to tomorrow?").asksChange()) << "a request asked politely";
    EXPECT_EQ(read("what's due for Call Dad?").mentioned, (QList<QUuid>{dad})) << "a question names its task";
}

TEST_F(OwnerRequestTest, TheOwnersWordsStandBesideATitleThatDiffers) {
    const OwnerRequest request = read("move Call Dad to tomorrow");
    const TalkOperation due = op(A::taskDue, "tomorrow");
    EXPECT_EQ(OwnerRequestVerdict::ownerWordsFor(due, lookalike, request, *store), QStringLiteral("Call Dad"));
    EXPECT_FALSE(OwnerRequestVerdict::ownerWordsFor(due, dad, request, *store)) << "the title as written";
    EXPECT_TRUE(OwnerRequestVerdict::looksAlike(QString::fromUtf8("\xD0\xA1\xD0\xB0ll Dad"), QStringLiteral("Call Dad")));
    EXPECT_FALSE(OwnerRequestVerdict::looksAlike(QStringLiteral("Call Mom"), QStringLiteral("Call Dad")));
    EXPECT_FALSE(OwnerRequestVerdict::ownerWordsFor(op(A::taskComplete), rent, read("complete it"), *store))
        << "pointing words are not a title";
}

}  // namespace
}  // namespace qiro::talktest
