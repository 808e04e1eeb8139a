// The owner-word tests: literal lead words, fixed phrases and patterns, never
// meaning; and the rule that a write-like message permits only what it names
// for the actions that reach outside, change settings or drive the agent.

#include "QiroCore/Assistant/TalkPermissions.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using A = AppCommandRegistry::Action;
using namespace TalkPermissions;

TEST(OwnerWords, LeadWordsSkipCourtesyAndSplitAtApostrophes) {
    EXPECT_TRUE(startsWithWord(QStringLiteral("Could you please delete the old list"), {QStringLiteral("delete")}));
    EXPECT_TRUE(startsWithWord(QStringLiteral("Kiv, can you move it"), {QStringLiteral("move")}));
    EXPECT_FALSE(startsWithWord(QStringLiteral("please"), {QStringLiteral("please")}));
    EXPECT_TRUE(startsWithWord(QStringLiteral("don't move it"), {QStringLiteral("don")}));
    EXPECT_EQ(clauses(QStringLiteral("Milk AND eggs; bread and")),
              (QStringList{QStringLiteral("milk"), QStringLiteral("eggs"), QStringLiteral(" bread and")}));
}

TEST(OwnerWords, AskForActionsByTheirVerbs) {
    struct Row {
        A action;
        const char* words;
        bool asks;
    };
    const Row rows[] = {
        {A::taskDelete, "Could you please delete the old list", true},
        {A::taskDelete, "milk and delete the old list", true},
        {A::taskDelete, "deleted items", false},
        {A::confirm, "Yes!", true},
        {A::confirm, "yes, delete it.", true},
        {A::confirm, "Yes please, do it", false},
        {A::confirm, "yes please", true},
        {A::undo, "bring back the task I just deleted", true},
        {A::undo, "Undo that", true},
        {A::redo, "redo", true},
        {A::cancel, "never mind", true},
        {A::daySchedule, "plcace my tasks", true},
        {A::taskLabelsAdd, "tag it urgent", true},
        {A::agentStart, "give it to Kiv", true},
        {A::agentStart, "add milk", false},
        {A::settingsOpenAtLogin, "turn on open at login", true},
        {A::taskCreate, "", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(wordsAskFor(r.action, QString::fromUtf8(r.words)), r.asks) << r.words;
    EXPECT_TRUE(wordsAskForAnyAction(QStringLiteral("please archive Home")));
    EXPECT_FALSE(wordsAskForAnyAction(QStringLiteral("what is due today")));
    // The shortcut over all actions answers as asking each action in turn.
    const char* messages[] = {"please archive Home", "what is due today", "Yes please", "yes, delete it.",
                              "bring back the task I just deleted", "milk and eggs; then tag it", "never mind",
                              "Kiv, could you plcace my tasks", "it's done", "", "don't", "thanks and forget it"};
    for (const char* m : messages) {
        const QString words = QString::fromUtf8(m);
        bool any = false;
        for (A action : AppCommandRegistry::allActions())
            any = any || wordsAskFor(action, words);
        EXPECT_EQ(wordsAskForAnyAction(words), any) << m;
    }
}

TEST(OwnerWords, CompletionAndStop) {
    struct Row {
        const char* words;
        bool complete;
        bool stop;
    };
    const Row rows[] = {
        {"mark it done", true, false},
        {"it's not done yet", false, false},
        {"it isn\u2019t finished", false, false},
        {"that's undone", false, false},
        {"never completed", false, false},
        {"cross the report off", true, false},
        {"please tick the report", true, false},
        {"check the report and the invoice off", true, false},
        {"stop", false, true},
        {"take the report back", false, true},
        {"stop and mark it done", true, false},
        {"stop working on the report and mark it done", true, false},
        {"please halt the agent", false, true},
        {"take a look", false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(wordsAskToComplete(QString::fromUtf8(r.words)), r.complete) << r.words;
        EXPECT_EQ(wordsAskToStop(QString::fromUtf8(r.words)), r.stop) << r.words;
    }
}

TEST(OwnerWords, ReadOnlyRequests) {
    struct Row {
        const char* words;
        bool readOnly;
    };
    const Row rows[] = {
        {"what's due today?", true},
        {"what's due today and move the dentist to friday", false},
        {"show me p1 tasks", true},
        {"p1 tasks due this week", true},
        {"  Weekly review please", true},
        {"tell me about the report", true},
        {"find the report then delete it", false},
        {"add milk", false},
        {"is the report done", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isReadOnlyRequest(QString::fromUtf8(r.words)), r.readOnly) << r.words;
}

TEST(OwnerWords, RefusalsInModelReplies) {
    EXPECT_TRUE(replyRefuses(QStringLiteral("I can\u2019t access your calendar")));
    EXPECT_TRUE(replyRefuses(QStringLiteral("That is NOT SUPPORTED here.")));
    EXPECT_FALSE(replyRefuses(QStringLiteral("Done: moved it to Friday.")));
}

TEST(OwnerAsked, QuestionsPermitOnlyViewsAndNavigation) {
    const QString words = QStringLiteral("what's due today?");
    for (A action : {A::viewOpen, A::viewSort, A::viewFilter, A::taskCollapse, A::projectLayout, A::activityOpen})
        EXPECT_TRUE(ownerAsked(action, words)) << AppCommandRegistry::rawValue(action);
    for (A action : {A::taskComplete, A::taskDue, A::taskDelete, A::projectRename, A::dataExport})
        EXPECT_FALSE(ownerAsked(action, words)) << AppCommandRegistry::rawValue(action);
    EXPECT_FALSE(ownerAsked(A::taskCreate, QStringLiteral("   \n")));
}

TEST(OwnerAsked, QuotedTitlesAreNoInstructions) {
    EXPECT_TRUE(ownerAsked(A::taskCreate, QStringLiteral("add a task called \u201CDelete old files\u201D")));
    EXPECT_FALSE(ownerAsked(A::taskDelete, QStringLiteral("add a task called \u201CDelete old files\u201D")));
    EXPECT_FALSE(ownerAsked(A::taskDelete, QStringLiteral("add \"Delete backups\" to my list")));
    EXPECT_TRUE(ownerAsked(A::taskDelete, QStringLiteral("delete \u201COld files\u201D")));
    // An apostrophe inside a word starts no quote.
    EXPECT_TRUE(quotedNames(QStringLiteral("don't delete 'Old files' yet")) == QStringList{QStringLiteral("Old files")});
    EXPECT_TRUE(ownerAsked(A::taskDue, QStringLiteral("don't forget to move it")));
}

TEST(OwnerAsked, CompletionNeedsCompletionWordsAndStartNeedsNoStop) {
    EXPECT_TRUE(ownerAsked(A::taskComplete, QStringLiteral("mark it done")));
    EXPECT_FALSE(ownerAsked(A::taskComplete, QStringLiteral("move it to friday")));
    EXPECT_FALSE(ownerAsked(A::taskCompleteForever, QStringLiteral("it's not done yet, move it")));
    EXPECT_FALSE(ownerAsked(A::agentRetry, QStringLiteral("stop trying the report")));
}

TEST(OwnerAsked, HarmlessWordsNeverPermitOutsideSettingsOrAgentActions) {
    // A write-like message would permit any action; these need the owner's own words.
    for (const char* words : {"add milk", "move the report to Friday", "rename it to Budget"}) {
        for (A action : {A::settingsOpenAtLogin, A::settingsTimeZone, A::agentStart, A::agent_message, A::dataExport,
                         A::dataImport, A::exportProject, A::taskCopyLink, A::agentCopyDraft})
            EXPECT_FALSE(ownerAsked(action, QString::fromUtf8(words)))
                << words << " / " << AppCommandRegistry::rawValue(action);
    }
    EXPECT_TRUE(ownerAsked(A::agentStart, QStringLiteral("give the report to Kiv")));
    EXPECT_TRUE(ownerAsked(A::settingsOpenAtLogin, QStringLiteral("turn on open at login")));
    EXPECT_TRUE(ownerAsked(A::dataExport, QStringLiteral("export everything")));
    EXPECT_FALSE(ownerAsked(A::agentStart, QStringLiteral("add \u201CStart the agent\u201D")));
    // Confirmation, cancel, undo and redo answer to their own phrases only.
    EXPECT_FALSE(ownerAsked(A::confirm, QStringLiteral("add milk")));
    EXPECT_TRUE(ownerAsked(A::confirm, QStringLiteral("Yes, delete it")));
    EXPECT_TRUE(requiresOwnWords(A::agent_message));
    EXPECT_FALSE(requiresOwnWords(A::taskDue));
}

// A verb the settings share with everything else ("open", "turn", "set",
// "start", "use", "make") names no setting: the words must hold the setting's
// (or Kiv's, or the file action's) own noun.
TEST(OwnerAsked, SettingsAgentAndFileActionsNeedTheirOwnName) {
    struct Row {
        A action;
        const char* words;
        bool permitted;
    };
    const Row rows[] = {
        {A::settingsOpenAtLogin, "open the Work project", false},
        {A::settingsAppearance, "open the Work project", false},
        {A::dataImport, "open the Work project", false},
        {A::dataExport, "open the Work project", false},
        {A::backupOpen, "open the Work project", false},
        {A::settingsAppearance, "turn on dark mode", true},
        {A::settingsOpenAtLogin, "turn on dark mode", false},
        {A::settingsTimeZone, "set Pay invoice to p2", false},
        {A::settingsTextSize, "set Pay invoice to p2", false},
        {A::settingsWeekStart, "set Pay invoice to p2", false},
        {A::settingsDefaultReminder, "set Pay invoice to p2", false},
        {A::settingsWeekStart, "start with the first step", false},
        {A::settingsAppearance, "make it look nicer", false},
        {A::settingsOpenAtLogin, "use the blue one", false},
        {A::agentStart, "ask Mom about the dates", false},
        {A::agentStart, "give Pay invoice a due date", false},
        {A::agentAccept, "use the blue one", false},
        {A::settingsTimeZone, "set my time zone to Berlin", true},
        {A::settingsTextSize, "make the text bigger", true},
        {A::settingsWeekStart, "start my week on Monday", true},
        {A::settingsOpenAtLogin, "turn off open at login", true},
        {A::settingsDefaultReminder, "set my default reminder to 30 minutes", true},
        {A::agentStart, "start on the report", true},
        {A::agentStart, "Kiv, start research flights", true},
        {A::agentStart, "hand the report off", true},
        {A::agentStart, "ask Kiv to book the flights", true},
        {A::agentAccept, "accept Kiv's draft", true},
        {A::dataImport, "import my Todoist file", true},
        {A::backupOpen, "restore a backup", true},
        {A::backupOpen, "show my backups", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ownerAsked(r.action, QString::fromUtf8(r.words)), r.permitted)
            << r.words << " / " << AppCommandRegistry::rawValue(r.action);
}

}  // namespace
}  // namespace qiro
