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
    QUuid garden, invoice, quarterly, sink;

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
        // A project and a label of one name.
        garden = addProject(QStringLiteral("Garden"));
        doc.labels.append(QStringLiteral("garden"));
        invoice = addTask(QStringLiteral("Pay invoice"), work);
        quarterly = addTask(QStringLiteral("Quarterly report"), work);
        sink = addTask(QStringLiteral("Fix sink"), home);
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


// Each way a sentence can hold more than the grammar reads: the change the
// model proposes waits for a question (or asks which task), never applies.
TEST_F(OwnerRequestTest, ASentenceGrantsOnlyWhatItReadsWhole) {
    OwnerPointing none;
    OwnerPointing shownDad;
    shownDad.shown = {dad, rent, boss};
    OwnerPointing twoMilks;
    twoMilks.shown = {milkHome, milkWork};
    OwnerPointing threeHome;
    threeHome.shown = {milkHome, rent, sink};
    OwnerPointing pane;
    pane.openTask = rent;
    const QList<QUuid> workButInvoice{boss, report};
    const auto withDestination = [](TalkOperation o, const char* d) {
        o.destination = QString::fromUtf8(d);
        return o;
    };
    const QList<Row> rows{
        // 1. Exceptions and substitutions are left out, never targets.
        {"the exception moved", "move everything except Call Dad to tomorrow", op(A::taskDue, "tomorrow"), {dad}, shownDad, Kind::asks},
        {"the rest moved", "move everything except Call Dad to tomorrow", op(A::taskDue, "tomorrow"), {rent, boss}, shownDad, Kind::applies},
        {"the excepted task completed", "complete all my Work tasks except Pay invoice", op(A::taskComplete), {invoice}, none, Kind::asks},
        {"the other Work tasks completed", "complete all my Work tasks except Pay invoice", op(A::taskComplete), workButInvoice, none, Kind::applies},
        {"the task replaced", "move Pay invoice instead of Call Dad to Friday", op(A::taskDue, "friday"), {dad}, none, Kind::asks},
        {"the task instead", "move Pay invoice instead of Call Dad to Friday", op(A::taskDue, "friday"), {invoice}, none, Kind::applies},
        {"an exception after the value", "move all Work tasks to Friday except Pay invoice", op(A::taskDue, "friday"), {invoice}, none, Kind::asks},
        {"an exception from a hand-off", "hand everything in Work except Pay invoice to Kiv", op(A::agentStart), {invoice}, none, Kind::asks},
        {"but not", "complete all my Work tasks but not Pay invoice", op(A::taskComplete), {invoice}, none, Kind::asks},
        {"an exception naming nothing", "complete all my Work tasks except the hard ones", op(A::taskComplete), workButInvoice, none, Kind::asks},
        // 2. Corrections and take-backs in a later sentence.
        {"a question taken back", "Move Call Dad to tomorrow? No, leave it.", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"actually no", "move Call Dad to tomorrow. Actually no, don't.", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"only one of two", "complete Pay invoice and Call Dad? No, only Pay invoice.", op(A::taskComplete), {invoice, dad}, none, Kind::asks},
        {"only one of two, the one", "complete Pay invoice and Call Dad? No, only Pay invoice.", op(A::taskComplete), {invoice}, none, Kind::asks},
        {"wait", "move Call Dad to tomorrow, wait, to Friday", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"I meant", "complete Call Dad. I meant Pay invoice.", op(A::taskComplete), {dad}, none, Kind::asks},
        // 3. Verbs with a second meaning.
        {"check for mistakes", "check Pay invoice for mistakes", op(A::taskComplete), {invoice}, none, Kind::asks},
        {"can you check", "can you check Fix sink for me?", op(A::taskComplete), {sink}, none, Kind::asks},
        {"finish by Friday", "finish Quarterly report by Friday", op(A::taskComplete), {quarterly}, none, Kind::asks},
        {"check off", "check off Pay invoice", op(A::taskComplete), {invoice}, none, Kind::applies},
        {"assigned to me", "assign Pay invoice to me", op(A::agentStart), {invoice}, none, Kind::asks},
        {"start on a day", "start Quarterly report on Monday", op(A::agentStart), {quarterly}, none, Kind::asks},
        {"start on a day is its start date", "start Quarterly report on Monday", op(A::taskStartDate, "monday"), {quarterly}, none, Kind::applies},
        {"start on a task", "start on Pay invoice", op(A::agentStart), {invoice}, none, Kind::applies},
        {"Kiv told to take it", "Kiv, take Pay invoice", op(A::agentStart), {invoice}, none, Kind::applies},
        {"given to someone else", "give Pay invoice to Sam", op(A::agentStart), {invoice}, none, Kind::asks},
        {"calling it a day", "ok thanks, let's call it a day", op(A::taskRename, "a day"), {rent}, pane, Kind::asks},
        // 4. Settings named inside a task's sentence are that task's.
        {"a weekday and a week in a date", "move Pay invoice to Sunday next week", op(A::settingsWeekStart, "Sunday"), {}, none, Kind::asks},
        {"a city and a time zone in a date", "move Call Dad to 9am Tokyo time zone", op(A::settingsTimeZone, "Asia/Tokyo"), {}, none, Kind::asks},
        {"a task's time zone", "set the time zone for Call Dad to Tokyo", op(A::settingsTimeZone, "Asia/Tokyo"), {}, none, Kind::asks},
        {"the default reminder for a task", "turn off the default reminder for Call Dad", op(A::settingsDefaultReminder, "false"), {}, none, Kind::asks},
        {"that task's own exclusion", "turn off the default reminder for Call Dad", op(A::taskReminderDefault, "off"), {dad}, none, Kind::applies},
        {"that task's exclusion turned on", "turn off the default reminder for Call Dad", op(A::taskReminderDefault, "on"), {dad}, none, Kind::asks},
        {"the week start itself", "set the week to start on Sunday", op(A::settingsWeekStart, "Sunday"), {}, none, Kind::applies},
        {"the default reminder itself", "turn off the default reminder", op(A::settingsDefaultReminder, "false"), {}, none, Kind::applies},
        // 5. "it" is one thing.
        {"it over two shown", "ok complete it", op(A::taskComplete), {milkHome, milkWork}, twoMilks, Kind::whichTask},
        {"it over three shown", "push it to Friday", op(A::taskDue, "friday"), {milkHome, rent, sink}, threeHome, Kind::whichTask},
        {"them over three shown", "push them to Friday", op(A::taskDue, "friday"), {milkHome, rent, sink}, threeHome, Kind::applies},
        // 6. One name, several kinds.
        {"a project that is also a label", "rename Garden to Yard", entity(A::projectRename, "Garden", "Yard"), {}, none, Kind::asks},
        {"a label that is also a project", "rename Garden to Yard", entity(A::labelRename, "garden", "Yard"), {}, none, Kind::asks},
        {"the kind said", "rename the Garden project to Yard", entity(A::projectRename, "Garden", "Yard"), {}, none, Kind::applies},
        // 7. Another kind of operation than asked.
        {"a day-plan block for a move", "move Call Dad to tomorrow", op(A::place_many, "tomorrow"), {dad}, none, Kind::asks},
        // Unknown words, conditions, second clauses.
        {"an unknown word in the value", "move Call Dad to tomorrow maybe", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"an unknown word beside the task", "complete Call Dad quickly somehow", op(A::taskComplete), {dad}, none, Kind::asks},
        {"a condition", "move Call Dad to tomorrow if it rains", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"a condition first", "if it rains, move Call Dad to tomorrow", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"unless", "unless it rains move Call Dad to tomorrow", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"a later sentence waits", "move Call Dad to tomorrow. Wait, Friday.", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"a second clause changes the first", "move Call Dad to tomorrow and move it to Friday", op(A::taskDue, "tomorrow"), {dad}, none, Kind::asks},
        {"a second clause beside the first", "move Call Dad to tomorrow and set Pay rent to p1", op(A::taskDue, "tomorrow"), {dad}, none, Kind::applies},
        {"a priority with a word more", "set Pay rent to p1 maybe", numbered(A::taskPriority, 1), {rent}, none, Kind::asks},
        {"a project with a word more", "move Call Dad to Home perhaps", withDestination(op(A::taskProject), "Home"), {dad}, none, Kind::asks},
        // 8. A confirmation is only a plain yes.
        {"delete it is no yes", "delete it", op(A::confirm), {}, none, Kind::refused},
        {"a plain yes", "yes", op(A::confirm), {}, none, Kind::applies},
        {"undo asked", "undo", op(A::undo), {}, none, Kind::applies},
        {"undo not asked", "move Call Dad to tomorrow", op(A::undo), {}, none, Kind::refused},
    };
    for (const Row& r : rows) {
        const OwnerRequest request = read(r.words, r.pointing);
        const OwnerRequestVerdict::Verdict verdict =
            OwnerRequestVerdict::judge(r.operation, r.ids, request, *store, r.source);
        EXPECT_EQ(verdict.kind, r.kind) << r.name << " (\"" << r.words << "\"): got " << kindName(verdict.kind);
    }
}

TEST_F(OwnerRequestTest, TheWholeMessageAnswersYesNoUndoAndStop) {
    using Reply = OwnerRequest::Reply;
    using History = OwnerRequest::History;
    EXPECT_EQ(read("Yes!").reply, Reply::yes);
    EXPECT_EQ(read("yes, delete it.").reply, Reply::yesDelete) << "a yes only to a deletion";
    EXPECT_EQ(read("delete it").reply, Reply::none) << "a new request, not a yes";
    EXPECT_EQ(read("Yes please, do it").reply, Reply::none);
    EXPECT_EQ(read("no").reply, Reply::no);
    EXPECT_EQ(read("never mind").reply, Reply::no);
    EXPECT_EQ(read("no, move it to Friday").reply, Reply::none);
    EXPECT_EQ(read("undo").history, History::undo);
    EXPECT_EQ(read("bring back the task I just deleted").history, History::undo);
    EXPECT_EQ(read("redo that").history, History::redo);
    EXPECT_EQ(read("move Call Dad to tomorrow and undo").history, History::none);
    const OwnerRequest renameUndo = read("undo the rename of Pay invoice");
    EXPECT_EQ(renameUndo.history, History::undo);
    ASSERT_TRUE(renameUndo.undoKind);
    EXPECT_EQ(*renameUndo.undoKind, OwnerRequest::Change::rename);
    EXPECT_EQ(renameUndo.undoTarget.tasks, (QList<QUuid>{invoice}));
    EXPECT_TRUE(read("stop").stops);
    EXPECT_TRUE(read("no, stop").stops);
    EXPECT_TRUE(read("take Pay invoice back").stops);
    EXPECT_TRUE(read("stop working on Pay invoice").stops);
    EXPECT_FALSE(read("stop working on Pay invoice and mark it done").stops) << "never beside a completion";
    EXPECT_FALSE(read("move Call Dad to tomorrow").stops);
    EXPECT_TRUE(read("what's due today?").onlyAsks());
    EXPECT_TRUE(read("show me p1 tasks").onlyAsks());
    EXPECT_FALSE(read("what's due today and move Call Dad to Friday").onlyAsks());
}

// Every task-set action kind, named alone and named beside one more task, in
// Talk, a task's chat and a run: the named one applies, one more asks.
TEST_F(OwnerRequestTest, EveryTaskActionKindAppliesToTheNamedTaskOnly) {
    struct ActionKind {
        const char* name;
        const char* talk;  // names Pay rent
        const char* chat;  // in Write report's own chat or run
        TalkOperation operation;
        TalkOperation chatOperation;
    };
    const auto dueTomorrow = op(A::taskDue, "2025-03-15");
    const auto toWork = [] { TalkOperation o = op(A::taskProject); o.destination = "Work"; return o; }();
    const auto toHome = [] { TalkOperation o = op(A::taskProject); o.destination = "Home"; return o; }();
    const auto toLater = [] { TalkOperation o = op(A::taskSection); o.destination = "Later"; return o; }();
    const QList<ActionKind> kinds{
        {"project", "move Pay rent to Work", "move this to Home", toWork, toHome},
        {"section", "move Pay rent to the Later section", "move this to the Later section", toLater, toLater},
        {"labels", "tag Pay rent with bills", "tag this with bills", op(A::taskLabelsAdd, "bills"), op(A::taskLabelsAdd, "bills")},
        {"due", "move Pay rent to tomorrow", "move this to tomorrow", dueTomorrow, dueTomorrow},
        {"priority", "set Pay rent to p1", "make this p1", numbered(A::taskPriority, 1), numbered(A::taskPriority, 1)},
        {"rename", "rename Pay rent to Pay the rent", "rename this to Write the report", op(A::taskRename, "Pay the rent"), op(A::taskRename, "Write the report")},
        {"reorder", "move Pay rent up", "move this up", op(A::taskReorder, "up"), op(A::taskReorder, "up")},
        {"delete", "delete Pay rent", "delete this", op(A::taskDelete), op(A::taskDelete)},
        {"complete", "complete Pay rent", "complete this", op(A::taskComplete), op(A::taskComplete)},
        {"hand-off", "give Pay rent to Kiv", "give this to Kiv", op(A::agentStart), op(A::agentStart)},
    };
    OwnerPointing talk;
    OwnerPointing chat;
    chat.ownTask = report;
    for (const ActionKind& k : kinds) {
        struct Case {
            const char* surface;
            const char* words;
            OwnerPointing pointing;
            Source source;
            TalkOperation operation;
            QUuid named;
        };
        const Case cases[] = {{"Talk", k.talk, talk, Source::turn, k.operation, rent},
                              {"task chat", k.chat, chat, Source::turn, k.chatOperation, report},
                              {"run", k.chat, chat, Source::runOutcome, k.chatOperation, report}};
        for (const Case& c : cases) {
            const OwnerRequest request = read(c.words, c.pointing);
            const Kind alone = OwnerRequestVerdict::judge(c.operation, {c.named}, request, *store, c.source).kind;
            EXPECT_EQ(alone, Kind::applies) << k.name << " in " << c.surface << ", named only (\"" << c.words
                                            << "\"): got " << kindName(alone);
            const Kind more = OwnerRequestVerdict::judge(c.operation, {c.named, boss}, request, *store, c.source).kind;
            EXPECT_EQ(more, Kind::asks) << k.name << " in " << c.surface << ", named plus one more (\"" << c.words
                                        << "\"): got " << kindName(more);
        }
    }
}

}  // namespace
}  // namespace qiro::talktest
