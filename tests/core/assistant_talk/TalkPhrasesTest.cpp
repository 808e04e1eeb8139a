// Local phrases, message and command limits, and the agent loop's pure steps.

#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkLimits.h"
#include "QiroCore/Assistant/TalkLocalPhrases.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/OwnerNames.h"
#include "QiroCore/Assistant/OwnerWords.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "support/TalkStoreFixture.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace TalkLocalPhrases;
using talktest::failureOf;
using Action = AppCommandRegistry::Action;
using Read = AppCommandRegistry::Read;

class TalkPhrases : public talktest::TalkStore {};

struct PhraseRow {
    const char* words;
    const char* kind;  // "add", "search", "open", "none"
    const char* value;
};

TEST_F(TalkPhrases, AddSearchAndOpenPhrases) {
    const QUuid groceries = addProject(QStringLiteral("Groceries"));
    addTask(QStringLiteral("milk"), groceries);
    addProject(QStringLiteral("Old"), std::nullopt, true);
    open();
    const PhraseRow rows[] = {
        {"Add task Buy milk.", "add", "Buy milk"},
        {"add milk to groceries", "none", ""},           // an edit: task and project named
        {"add it to today", "none", ""},                 // field word and pronoun
        {"add a task to call the bank", "add", "to call the bank"},
        {"add bread", "add", "bread"},
        {"add   ", "none", ""},                          // falls through, nothing to open
        {"Open Inbox", "open", "inbox"},
        {"inbox", "open", "inbox"},
        {"show inbox", "open", "inbox"},
        {"open groceries", "open", "Groceries"},
        {"open xyz", "open", "xyz"},
        {"show xyz", "none", ""},
        {"open old", "open", "old"},                      // an archived project is no name
        {"find dentist", "search", "dentist"},
        {"search for tax forms!", "search", "tax forms"},
    };
    for (const PhraseRow& row : rows) {
        SCOPED_TRACE(row.words);
        const std::optional<TalkIntent> intent = localPhraseIntent(QString::fromUtf8(row.words), *store, {});
        const std::string kind = row.kind;
        if (kind == "none") {
            EXPECT_FALSE(intent);
            continue;
        }
        ASSERT_TRUE(intent);
        if (kind == "search") {
            EXPECT_TRUE(intent->operations.isEmpty());
            EXPECT_EQ(intent->text, QString::fromUtf8(row.value));
            continue;
        }
        ASSERT_EQ(intent->operations.size(), 1);
        EXPECT_EQ(intent->kind, TalkIntent::Kind::tools);
        const TalkOperation& op = intent->operations.first();
        EXPECT_EQ(op.action, kind == "add" ? Action::taskCreate : Action::viewOpen);
        EXPECT_EQ(kind == "add" ? op.value : op.target, QString::fromUtf8(row.value));
    }
    // Without the task milk the same words are a plain add.
    EXPECT_FALSE(isAddEditPhrase(QStringLiteral("add eggs to groceries"), *store));
    EXPECT_TRUE(localNavigationIntent(QStringLiteral("find dentist"), *store, {}));
    EXPECT_FALSE(localNavigationIntent(QStringLiteral("add bread"), *store, {}));
    EXPECT_TRUE(localPhraseIntent(QStringLiteral("open errands"), *store, {QStringLiteral("Errands")}));
}

// A project named that no live project is named: read as quick add reads
// "#name" where the words make it a project's name, left as title words
// where they do not.
TEST_F(TalkPhrases, ANewProjectNamedAtTheEndIsReadAsItsQuickAddWord) {
    addProject(QStringLiteral("Home (imported)"));
    addProject(QStringLiteral("Garden"));
    addTask(QStringLiteral("paint"));
    open();
    const struct {
        const char* words;
        const char* value;  // the new task's line
        const char* project;
    } rows[] = {
        {"add milk to Home", "milk #Home", ""},                  // the start of "Home (imported)"
        {"add milk to the home project", "milk #home", ""},      // said to be a project
        {"add reply to Anna", "reply to Anna", ""},              // no project's word
        {"add seeds to Garden", "seeds", "Garden"},              // a project of that name
        {"add paint to Home", "", ""},                           // a task already: the model's to read
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        const std::optional<TalkIntent> intent = localPhraseIntent(QString::fromUtf8(row.words), *store, {});
        if (!*row.value) {
            EXPECT_FALSE(intent && !intent->operations.isEmpty() &&
                         intent->operations.first().value.contains(u'#'));
            continue;
        }
        ASSERT_TRUE(intent);
        ASSERT_EQ(intent->operations.size(), 1);
        EXPECT_EQ(intent->operations.first().action, Action::taskCreate);
        EXPECT_EQ(intent->operations.first().value, QString::fromUtf8(row.value));
        EXPECT_EQ(intent->operations.first().project, QString::fromUtf8(row.project));
    }
}

TEST(TalkPhraseWords, LeadingWordSkipsPoliteWords) {
    EXPECT_TRUE(leadingWordMatches(QStringLiteral("Could you please add bread"), {QStringLiteral("add")}));
    EXPECT_TRUE(leadingWordMatches(QStringLiteral("add-ons"), {QStringLiteral("add")}));
    EXPECT_FALSE(leadingWordMatches(QStringLiteral("please"), {QStringLiteral("add")}));
    EXPECT_EQ(stripLeadingPhrase(searchPrefixes(), QStringLiteral("Search For  Tax \t")), QStringLiteral("Tax"));
    EXPECT_FALSE(stripLeadingPhrase(searchPrefixes(), QStringLiteral("search   ")));
}

TEST(TalkMessageLimits, CountCharactersAndBytes) {
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");  // 8 bytes, one character
    const QString face = QStringLiteral("\U0001F600");            // 4 bytes
    struct Row {
        QString text;
        bool fits;
    } rows[] = {
        {QString(4000, u'a'), true},
        {QString(4001, u'a'), false},
        {face.repeated(4000), true},   // 16,000 bytes
        {flag.repeated(2001), false},  // 16,008 bytes, 2,001 characters
        {QStringLiteral("e\u0301").repeated(4000), true},  // 8,000 units, 4,000 characters
    };
    for (const Row& row : rows)
        EXPECT_EQ(TalkLimits::fitsMessage(row.text), row.fits) << row.text.size();
    EXPECT_EQ(TalkLimits::cleanCommandName(QStringLiteral("Weekly Review!")), QStringLiteral("weeklyreview"));
    EXPECT_EQ(TalkLimits::cleanCommandName(QStringLiteral("plan-day")), QStringLiteral("plan-day"));
    EXPECT_EQ(TalkLimits::cleanCommandName(QStringLiteral("?!.")), QString());
    EXPECT_TRUE(TalkLimits::isReservedCommandName(TalkLimits::cleanCommandName(QStringLiteral("SETTINGS"))));
}

TEST(TalkAgentStepsPure, ExpectedReadTools) {
    const std::pair<const char*, Read> rows[] = {
        {"What's on my calendar today", Read::free_time},
        {"WHAT\u2019S ON MY CALENDAR today", Read::free_time},
        {"list calendar events", Read::free_time},
        {"Time for my weekly review", Read::find_tasks},
        {"what should I do next?", Read::find_tasks},
        {"How is it going", Read::agent_status},
        {"how much have I spent", Read::agent_status},
        {"how long will it take", Read::get_task},
        {"when did I create the report task", Read::get_task},
        {"what reminders are on it", Read::get_task},
        {"add bread", Read::none},
    };
    for (const auto& [words, read] : rows)
        EXPECT_EQ(TalkAgentSteps::expectedReadTool(QString::fromUtf8(words)), read) << words;
}

TEST(TalkAgentStepsPure, TypedChangesNeedATaskActionAndIds) {
    TalkIntent intent;
    TalkOperation edit(Action::edit_many, TalkOperation::Scope::last, QStringLiteral("taskDue"), QStringLiteral("2025-03-20"));
    edit.ids = QList<QUuid>{QUuid::createUuid()};
    intent.operations = {edit, TalkOperation(Action::taskComplete, TalkOperation::Scope::last, {}, {})};
    const TalkIntent typed = TalkAgentSteps::typedChangeOperations(intent);
    EXPECT_EQ(typed.operations[0].action, Action::taskDue);
    EXPECT_TRUE(typed.operations[0].target.isEmpty());
    EXPECT_EQ(typed.operations[1].action, Action::taskComplete);

    for (const char* target : {"projectRename", "taskCreate", "nothing"}) {
        TalkIntent bad = intent;
        bad.operations[0].target = QString::fromUtf8(target);
        EXPECT_EQ(failureOf([&] { TalkAgentSteps::typedChangeOperations(bad); }), TalkAgentSteps::typedChangeText())
            << target;
    }
    TalkIntent noIDs = intent;
    noIDs.operations[0].ids.reset();
    EXPECT_EQ(failureOf([&] { TalkAgentSteps::typedChangeOperations(noIDs); }), TalkAgentSteps::typedChangeText());
}

TEST(TalkAgentStepsPure, RequestsAddResultsAndStepsRemainingSorted) {
    Json base = Json::object();
    base["version"] = 2;
    base["message"] = "hi";
    EXPECT_EQ(TalkAgentSteps::stepRequest(base, {}, 0), QStringLiteral(R"({"message":"hi","version":2})"));
    Json result = Json::object();
    result["b"] = 1;
    result["a"] = 2;
    EXPECT_EQ(TalkAgentSteps::stepRequest(base, {result}, 1),
              QStringLiteral(R"({"message":"hi","stepsRemaining":5,"toolResults":[{"a":2,"b":1}],"version":2})"));
    EXPECT_FALSE(TalkAgentSteps::exceedsRequestLimit(QString(120'000, u'a')));
    EXPECT_TRUE(TalkAgentSteps::exceedsRequestLimit(QString(120'001, u'a')));
    EXPECT_TRUE(TalkAgentSteps::exceedsRequestLimit(QString(40'001, QChar(0x20AC))));
    EXPECT_FALSE(TalkAgentSteps::exceedsRequestLimit(QString(40'000, QChar(0x20AC))));
}

TEST(TalkAgentStepsPure, ParseFailuresAreTheDecodingOnes) {
    const auto classify = [](auto error) { return TalkAgentSteps::isParseFailure(std::make_exception_ptr(error)); };
    EXPECT_TRUE(classify(JsonError("x", "bad")));
    EXPECT_TRUE(classify(TalkIntent::FormatFailure(QStringLiteral("why"))));
    EXPECT_TRUE(classify(TalkIntent::Failure(TalkIntent::Failure::Case::missingReference)));
    EXPECT_TRUE(classify(OpenRouterError(OpenRouterFailure::malformed)));
    EXPECT_FALSE(classify(OpenRouterError(OpenRouterFailure::authentication)));
    EXPECT_FALSE(classify(OpenRouterError(OpenRouterFailure::credits)));
    EXPECT_FALSE(classify(TalkToolFailure(QStringLiteral("no"))));
    EXPECT_TRUE(TalkAgentSteps::wordsCoverEverything(QStringLiteral("complete all of them")));
    EXPECT_FALSE(TalkAgentSteps::wordsCoverEverything(QStringLiteral("complete them, ball")));
}

}  // namespace
}  // namespace qiro

namespace qiro {
namespace {

// The owner's line looked up among the titles from its own phrases gives the
// answer of testing every title in it, also after titles change and for long
// lines.
class TitlesInText : public talktest::TalkStore {};

TEST_F(TitlesInText, AnswersAsTestingEveryTitle) {
    addTask(QStringLiteral("Call mom"));
    addTask(QStringLiteral("Errand number 12"));
    addTask(QStringLiteral("Caf\u00E9 order!"));
    addTask(QStringLiteral("\U0001F600 party"));
    addTask(QString());
    open();
    const auto everyTitle = [&](const QString& text) {
        const QString folded = TalkMatch::folded(text);
        for (const QString& title : TalkQueries::foldedTitles(*store))
            if (TalkQueries::containsWholePhrase(folded, title))
                return true;
        return false;
    };
    const auto looked = [&](const QString& text) {
        const OwnerWords::Line line = OwnerWords::tokenize(text);
        const OwnerRequestContext context(*store);
        return OwnerNames::Finder(line, context).holdsTaskTitle();
    };
    const QStringList texts{
        QStringLiteral("please call mom today"),  QStringLiteral("recall mom"),
        QStringLiteral("call mommy"),             QStringLiteral("Errand number 12, then more"),
        QStringLiteral("errand number 123"),      QStringLiteral("the cafe order! now"),
        QStringLiteral("\U0001F600 party time"),  QStringLiteral(""),
        QStringLiteral("call_mom"),               QStringLiteral("x call mom") + QString(3000, u' ') + u'y',
        QStringLiteral("CALL MOM!"),              QStringLiteral("errand-number 12"),
    };
    for (const QString& text : texts)
        EXPECT_EQ(looked(text), everyTitle(text)) << text.left(40).toStdString();
    EXPECT_TRUE(looked(QStringLiteral("please call mom")));

    // A renamed task: the old title is gone, the new one found.
    store->update(store->snapshot().tasks.last().id(), [](TaskItem& t) { t.setContent(QStringLiteral("Buy milk")); });
    for (const QString& text : texts + QStringList{QStringLiteral("buy milk now")})
        EXPECT_EQ(looked(text), everyTitle(text)) << text.left(40).toStdString();
    EXPECT_TRUE(looked(QStringLiteral("buy milk now")));
}

}  // namespace
}  // namespace qiro
