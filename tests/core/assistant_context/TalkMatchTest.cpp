// Which projects and tasks the owner's words name.

#include "AssistantStoreSupport.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Foundation/Text.h"

#include <QRandomGenerator>

namespace qiro::assistanttest {
namespace {

TEST(TalkMatchWords, ContainsWord) {
    EXPECT_TRUE(TalkMatch::containsWord(QStringLiteral("call"), QStringLiteral("Call Mom")));
    EXPECT_TRUE(TalkMatch::containsWord(QStringLiteral("call"), QStringLiteral("call, then email")));
    EXPECT_FALSE(TalkMatch::containsWord(QStringLiteral("call"), QStringLiteral("recall")));
    EXPECT_FALSE(TalkMatch::containsWord(QStringLiteral("call"), QStringLiteral("call_back")));
    EXPECT_TRUE(TalkMatch::containsWord(QStringLiteral("caf\u00E9"), QStringLiteral("CAFE opening hours")));
    EXPECT_TRUE(TalkMatch::containsWord(QStringLiteral("q4 roadmap"), QStringLiteral("Draft Q4 Roadmap")));
    EXPECT_FALSE(TalkMatch::containsWord(QString(), QStringLiteral("anything")));
}

TEST(TalkMatchWords, SignificantWordsAndPrefixes) {
    EXPECT_EQ(TalkMatch::significantWords(QStringLiteral("The renovation TASKS for Caf\u00E9")),
              (QStringList{"renovation", "cafe"}));
    EXPECT_EQ(TalkMatch::significantWords(QStringLiteral("the things")), (QStringList{"the", "things"}));
    EXPECT_EQ(TalkMatch::significantWords(QStringLiteral("a a b b")), (QStringList{"b", "b"}));
    EXPECT_TRUE(TalkMatch::significantWords(QStringLiteral("!!")).isEmpty());

    EXPECT_FALSE(TalkMatch::matchesAll({}, {QStringLiteral("x")}));
    EXPECT_FALSE(TalkMatch::matchesAll({QStringLiteral("x")}, {}));
    EXPECT_FALSE(TalkMatch::matchesAll({QStringLiteral("x")}, {QString()}));
    EXPECT_TRUE(TalkMatch::matchesAll({QStringLiteral("tasks")}, {QStringLiteral("Task list")}));
    EXPECT_TRUE(TalkMatch::matchesAll({QStringLiteral("bills")}, {QStringLiteral("Pay the bill")}));
    EXPECT_FALSE(TalkMatch::matchesAll({QStringLiteral("bus")}, {QStringLiteral("Bu stop")}));
    EXPECT_TRUE(TalkMatch::matchesAll({QStringLiteral("the"), QStringLiteral("things")},
                                      {QStringLiteral("Thing one"), QStringLiteral("there")}));
    EXPECT_TRUE(TalkMatch::matchesAll({QStringLiteral("cafe"), QStringLiteral("stra")},
                                      {QStringLiteral("Caf\u00E9 on the Stra\u00DFe")}));
    EXPECT_FALSE(TalkMatch::matchesAll({QStringLiteral("Milk")}, {QStringLiteral("milk")}));  // tokens come folded
    EXPECT_FALSE(TalkMatch::matchesAll({QStringLiteral("c++")}, {QStringLiteral("c++ book")}));
    EXPECT_TRUE(TalkMatch::wordBegins(QStringLiteral("\u4E2D"), QStringLiteral("\u4E2D\u6587 words")));
}

// The byte-wise path and the folded path agree on every input.
TEST(TalkMatchWords, AsciiFastPathAnswersAsTheFoldedPath) {
    QRandomGenerator rng(7);
    const QString letters = QStringLiteral("abAB01 _-.s\u00E9\u00C9\uFF41");
    const auto randomText = [&](int maxLength, bool asciiOnly) {
        QString s;
        const int n = rng.bounded(maxLength + 1);
        const int range = asciiOnly ? 11 : int(letters.size());
        for (int i = 0; i < n; ++i) s += letters[rng.bounded(range)];
        return s;
    };
    int found = 0;
    for (int round = 0; round < 20000; ++round) {
        const bool ascii = round % 2 == 0;
        const QString token = randomText(3, true).toLower();
        const QString text = randomText(12, ascii);
        const bool fast = TalkMatch::wordBegins(token, text);
        EXPECT_EQ(fast, TalkMatch::wordBeginsFolded(token, text))
            << token.toStdString() << " in " << text.toStdString();
        found += fast ? 1 : 0;
    }
    EXPECT_GT(found, 500);
}

// The table fold of Latin text is ICU's fold of the whole text.
TEST(TalkMatchWords, LatinTableFoldsAsIcu) {
    QRandomGenerator rng(11);
    for (int round = 0; round < 5000; ++round) {
        QString s;
        const int n = rng.bounded(16);
        for (int i = 0; i < n; ++i) s += QChar(char16_t(rng.bounded(round % 3 == 0 ? 0x0360 : 0x0250)));
        EXPECT_EQ(TalkMatch::folded(s), text::fold(s)) << s.toStdString();
    }
    EXPECT_EQ(TalkMatch::folded(QStringLiteral("Straße İ ǆ")), QStringLiteral("strasse i dz"));
}

TEST(TalkMatchWords, EqualNames) {
    EXPECT_TRUE(equalNames(QStringLiteral("Errand"), QStringLiteral("\u00E9rrand")));
    EXPECT_TRUE(equalNames(QStringLiteral("STRASSE"), QStringLiteral("stra\u00DFe")));  // full case folding
    EXPECT_TRUE(equalNames(QStringLiteral("Cafe\u0301"), QStringLiteral("caf\u00E9")));
    EXPECT_FALSE(equalNames(QStringLiteral("\uFF37ork"), QStringLiteral("Work")));  // widths count
    EXPECT_FALSE(equalNames(QStringLiteral("Work "), QStringLiteral("Work")));      // no trimming
    EXPECT_TRUE(equalNames(QStringLiteral("\u0130stanbul"), QStringLiteral("istanbul")));
}

class TalkMatchStore : public AssistantStore {};

TEST_F(TalkMatchStore, ProjectIDs) {
    const QUuid work = addProject("Work");
    const QUuid client = addProject("Client", work);
    const QUuid oldClient = addProject("Old", work, true);
    addProject("Work", std::nullopt, true);
    project(Project::inboxID()).archived = true;
    open();
    EXPECT_EQ(TalkMatch::projectIDs(QStringLiteral("work"), *store), (QSet<QUuid>{work, client}));
    EXPECT_EQ(TalkMatch::projectIDs(QStringLiteral("Work "), *store), QSet<QUuid>{});
    EXPECT_EQ(TalkMatch::projectIDs(QStringLiteral("Inbox"), *store), QSet<QUuid>{Project::inboxID()});
    EXPECT_EQ(TalkMatch::projectIDs(QStringLiteral("Old"), *store), QSet<QUuid>{});
    (void)oldClient;
}

TEST_F(TalkMatchStore, TaskPasses) {
    const QUuid errands = addProject("Errands");
    const QUuid shop = addSection(errands, "Groceries");
    const QUuid home = addProject("Home renovation");
    const QStringList titles{"Buy milk",
                             "Milkshake",
                             "milk",
                             "buy milk and eggs",
                             "Call the dentist",
                             "Dentist: call back",
                             "Home renovation plan",
                             "Recall dentist",
                             "The thing list"};
    for (const QString& t : titles) addTask(t, home);
    const QUuid notes = addTask("Plain title", errands);
    task(notes).setDescription("Ask about oat drink");
    task(notes).setSectionID(shop);
    open();
    const QList<TaskItem> all = store->snapshot().tasks;
    const auto named = [&](const char* words) {
        return this->titles(TalkMatch::tasks(QString::fromUtf8(words), all, *store));
    };

    EXPECT_EQ(named("milk"), (QStringList{"Buy milk", "milk", "buy milk and eggs"}));
    EXPECT_EQ(named("mil"), QStringList{});  // one word: the phrase pass decides
    EXPECT_EQ(named(" buy milk "), QStringList{"Buy milk"});
    EXPECT_EQ(named("dentist call"), (QStringList{"Call the dentist", "Dentist: call back"}));
    EXPECT_EQ(named("renovation tasks"), QStringList{"Home renovation plan"});
    EXPECT_EQ(named("oat drink"), QStringList{"Plain title"});          // the description
    EXPECT_EQ(named("groceries errands"), QStringList{"Plain title"});  // the place text
    EXPECT_EQ(named("the things"), QStringList{"The thing list"});      // stop words kept, "s" dropped
    EXPECT_EQ(named("   "), QStringList{});
    EXPECT_EQ(named("nothing like this"), QStringList{});

    EXPECT_EQ(TalkMatch::placeText(store->task(notes).value(), *store), QStringLiteral("Errands\nGroceries"));
    EXPECT_EQ(TalkMatch::sectionName(shop, *store), QStringLiteral("Groceries"));
    EXPECT_EQ(TalkMatch::sectionName(QUuid::createUuid(), *store), std::nullopt);
    EXPECT_EQ(TalkMatch::placeText(store->snapshot().tasks.front(), *store), QStringLiteral("Home renovation\n"));
}

}  // namespace
}  // namespace qiro::assistanttest
