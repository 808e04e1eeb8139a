// What the owner's words permit, read once by the request grammar and judged
// by its verdict: a yes, a no, undo and redo by their own phrases; a
// completion only from completing words; a stop never beside a completion; a
// question permits only views and navigation; a quoted title is no
// instruction; settings, hand-offs and file actions only when the sentence
// names them as its object. The model's refusals are read from its reply.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkPermissions.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using Kind = OwnerRequestVerdict::Verdict::Kind;

class OwnerWordsReading : public TalkStore {
protected:
    QUuid report;
    void SetUp() override {
        report = addTask(QStringLiteral("the report"));
        addTask(QStringLiteral("Pay invoice"));
        open();
    }
    OwnerRequest read(const QString& words) const {
        return OwnerRequestGrammar::read(words, OwnerRequestContext(*store));
    }
    // The operation applies on the owner's words alone.
    bool permits(A action, const QString& words, const QList<QUuid>& ids = {}) const {
        TalkOperation op(action, TalkOperation::Scope::last, QString(), QString());
        if (!ids.isEmpty())
            op.ids = ids;
        return OwnerRequestVerdict::judge(op, ids, read(words), *store, OwnerRequestVerdict::Source::turn).kind ==
               Kind::applies;
    }
};

TEST_F(OwnerWordsReading, YesNoUndoAndRedoByTheirOwnPhrases) {
    struct Row {
        A action;
        const char* words;
        bool asks;
    };
    const Row rows[] = {
        {A::confirm, "Yes!", true},
        {A::confirm, "yes please", true},
        {A::confirm, "Yes please, do it", false},
        {A::confirm, "delete it", false},
        {A::confirm, "add milk", false},
        {A::undo, "bring back the task I just deleted", true},
        {A::undo, "Undo that", true},
        {A::undo, "please undo", true},
        {A::undo, "undo the due date", false},
        {A::redo, "redo", true},
        {A::cancel, "never mind", true},
        {A::cancel, "no", true},
        {A::cancel, "no, move it to Friday", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(permits(r.action, QString::fromUtf8(r.words)), r.asks) << r.words;
    // "yes, delete it" confirms a deletion only.
    EXPECT_EQ(read(QStringLiteral("yes, delete it.")).reply, OwnerRequest::Reply::yesDelete);
}

TEST_F(OwnerWordsReading, CompletionAndStop) {
    struct Row {
        const char* words;
        bool complete;
        bool stop;
    };
    const Row rows[] = {
        {"mark the report done", true, false},
        {"it's not done yet", false, false},
        {"it isn\u2019t finished", false, false},
        {"cross the report off", true, false},
        {"please tick the report off", true, false},
        {"check the report for typos", false, false},
        {"stop", false, true},
        {"take the report back", false, true},
        {"stop working on the report and mark it done", true, false},
        {"please halt the report", false, true},
        {"take a look", false, false},
    };
    for (const Row& r : rows) {
        const OwnerRequest request = read(QString::fromUtf8(r.words));
        EXPECT_EQ(request.asksFor(OwnerRequest::Change::complete) && !request.grantsNothing(), r.complete) << r.words;
        EXPECT_EQ(request.stops, r.stop) << r.words;
    }
    EXPECT_TRUE(permits(A::taskComplete, QStringLiteral("mark the report done"), {report}));
    EXPECT_FALSE(permits(A::taskComplete, QStringLiteral("move the report to friday"), {report}));
}

TEST_F(OwnerWordsReading, QuestionsPermitOnlyViewsAndNavigation) {
    for (const char* words : {"what's due today?", "show me p1 tasks", "is the report done", "tell me about the report"})
        EXPECT_TRUE(read(QString::fromUtf8(words)).onlyAsks()) << words;
    for (const char* words : {"what's due today and move the report to friday", "add milk"})
        EXPECT_FALSE(read(QString::fromUtf8(words)).onlyAsks()) << words;
    const QString words = QStringLiteral("what's due today?");
    for (A action : {A::viewOpen, A::viewSort, A::viewFilter, A::taskCollapse, A::projectLayout, A::activityOpen})
        EXPECT_TRUE(permits(action, words)) << AppCommandRegistry::rawValue(action);
    for (A action : {A::taskComplete, A::taskDue, A::taskDelete, A::projectRename, A::dataExport})
        EXPECT_FALSE(permits(action, words, {report})) << AppCommandRegistry::rawValue(action);
    EXPECT_FALSE(permits(A::taskCreate, QStringLiteral("   \n")));
}

TEST_F(OwnerWordsReading, QuotedTitlesAreNoInstructions) {
    EXPECT_FALSE(permits(A::taskDelete, QStringLiteral("add a task called \u201CDelete old files\u201D"), {report}));
    EXPECT_FALSE(permits(A::taskDelete, QStringLiteral("add \"Delete the report\" to my list"), {report}));
    EXPECT_TRUE(permits(A::taskDelete, QStringLiteral("delete \u201Cthe report\u201D"), {report}));
}

// A verb the settings share with everything else ("open", "turn", "set",
// "start", "use", "make") names no setting: the sentence's object must be the
// setting (or Kiv, or the file action's own noun).
TEST_F(OwnerWordsReading, SettingsAgentAndFileActionsNeedTheirOwnName) {
    struct Row {
        A action;
        const char* words;
        const char* value;
        bool permitted;
    };
    const Row rows[] = {
        {A::settingsOpenAtLogin, "open the Work project", "false", false},
        {A::dataImport, "open the Work project", "", false},
        {A::backupOpen, "open the Work project", "", false},
        {A::settingsAppearance, "turn on dark mode", "Dark", true},
        {A::settingsOpenAtLogin, "turn on dark mode", "true", false},
        {A::settingsTimeZone, "set Pay invoice to p2", "Asia/Tokyo", false},
        {A::settingsWeekStart, "set Pay invoice to p2", "Monday", false},
        {A::settingsWeekStart, "start with the first step", "Monday", false},
        {A::settingsAppearance, "make it look nicer", "Dark", false},
        {A::settingsOpenAtLogin, "use the blue one", "true", false},
        {A::agentStart, "ask Mom about the dates", "", false},
        {A::agentStart, "give Pay invoice a due date", "", false},
        {A::settingsTimeZone, "set my time zone to Berlin", "Europe/Berlin", true},
        {A::settingsWeekStart, "start my week on Monday", "Monday", true},
        {A::settingsOpenAtLogin, "turn off open at login", "false", true},
        {A::agentStart, "start on the report", "", true},
        {A::agentStart, "give the report to Kiv", "", true},
        {A::dataImport, "import my Todoist file", "", true},
        {A::backupOpen, "restore a backup", "", true},
        {A::backupOpen, "show my backups", "", true},
    };
    for (const Row& r : rows) {
        TalkOperation op(r.action, TalkOperation::Scope::last, QString(), QString::fromUtf8(r.value));
        const bool taskAction = r.action == A::agentStart;
        const QList<QUuid> ids = taskAction ? QList<QUuid>{report} : QList<QUuid>{};
        const Kind kind = OwnerRequestVerdict::judge(op, ids, read(QString::fromUtf8(r.words)), *store,
                                                     OwnerRequestVerdict::Source::turn)
                              .kind;
        EXPECT_EQ(kind == Kind::applies, r.permitted) << r.words << " / " << AppCommandRegistry::rawValue(r.action);
    }
}

TEST(ModelReplies, Refusals) {
    EXPECT_TRUE(TalkPermissions::replyRefuses(QStringLiteral("I can\u2019t access your calendar")));
    EXPECT_TRUE(TalkPermissions::replyRefuses(QStringLiteral("That is NOT SUPPORTED here.")));
    EXPECT_FALSE(TalkPermissions::replyRefuses(QStringLiteral("Done: moved it to Friday.")));
}

}  // namespace
}  // namespace qiro::talktest
