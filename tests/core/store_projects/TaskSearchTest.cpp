// Task search: folding, the three result bands, whole words for completed
// tasks, and which tasks are searchable at all.

#include "StoreOpsSupport.h"

#include "QiroCore/Store/TaskSearch.h"

namespace qiro {
namespace {

using namespace opstest;

class TaskSearchTest : public ::testing::Test {
protected:
    Project home = project(QStringLiteral("Home"));
    Project planning = project(QStringLiteral("Planning board"));
    QList<TaskItem> tasks;
    QList<Comment> comments;

    TaskItem& add(const QString& title, const QString& notes = {}, const QStringList& labels = {}) {
        TaskItem t = task(home.id, title);
        t.setDescription(notes);
        t.setLabels(labels);
        tasks.append(t);
        return tasks.last();
    }
    QStringList find(const QString& query, bool includeCompleted = false) const {
        QStringList out;
        const TaskSearch search = TaskSearch::build(tasks, {home, planning}, comments);
        for (const TaskSearch::Result& r : search.search(query, includeCompleted))
            out.append(r.task() ? r.task()->content() : QStringLiteral("project ") + r.project()->name);
        return out;
    }
};

TEST_F(TaskSearchTest, FoldingIgnoresCaseAccentsAndWidth) {
    add(QStringLiteral("Café"));
    add(QStringLiteral("CAFÉ au lait"));
    add(QStringLiteral("\uFF23\uFF41\uFF46\uFF45 wide"));  // full-width "Cafe"
    add(QStringLiteral("Crème brûlée"));
    add(QStringLiteral("Party \U0001F389 tonight"));
    add(QStringLiteral("Straße"));
    struct Case {
        const char* name;
        QString query;
        QStringList expected;
    };
    const Case cases[] = {
        {"plain query finds accented, upper case and wide", QStringLiteral("cafe"),
         {"Café", "CAFÉ au lait", "\uFF23\uFF41\uFF46\uFF45 wide"}},
        {"accented query", QStringLiteral("CRÈME"), {"Crème brûlée"}},
        {"wide query", QStringLiteral("\uFF42\uFF52\uFF55"), {"Crème brûlée"}},
        {"emoji", QStringLiteral("\U0001F389"), {"Party \U0001F389 tonight"}},
        {"case folding expands", QStringLiteral("strasse"), {"Straße"}},
        {"only spaces", QStringLiteral("   "), {}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.query), c.expected) << c.name;
}

// The same folding wherever the word is: in the title, the notes, a label or
// a comment, of an open task and (as a whole word) of a completed one, with
// the odd form stored and the plain one typed, and the other way round.
TEST_F(TaskSearchTest, FoldingHoldsInEveryFieldBothWays) {
    enum class Field { title, notes, label, comment };
    const std::pair<Field, const char*> fields[] = {
        {Field::title, "title"}, {Field::notes, "notes"}, {Field::label, "label"}, {Field::comment, "comment"}};
    struct Form {
        const char* name;
        QString odd;
        QString plain;
    };
    const Form forms[] = {
        {"capitals", QStringLiteral("INVOICE"), QStringLiteral("invoice")},
        {"accents", QStringLiteral("Crème"), QStringLiteral("creme")},
        {"full width", QStringLiteral("\uFF29\uFF4E\uFF56\uFF4F\uFF49\uFF43\uFF45"), QStringLiteral("invoice")},
    };
    for (const auto& [field, fieldName] : fields) {
        for (const Form& form : forms) {
            for (const bool oddStored : {true, false}) {
                for (const bool done : {false, true}) {
                    const QString stored = oddStored ? form.odd : form.plain;
                    const QString typed = oddStored ? form.plain : form.odd;
                    SCOPED_TRACE(::testing::Message()
                                 << fieldName << ", " << form.name << ", stored " << ::testing::PrintToString(stored)
                                 << ", typed " << ::testing::PrintToString(typed) << (done ? ", completed" : ", open"));
                    tasks.clear();
                    comments.clear();
                    const QString title = field == Field::title ? QStringLiteral("Pay the ") + stored
                                                                : QStringLiteral("Pay the bill");
                    TaskItem& t = add(title, field == Field::notes ? QStringLiteral("the ") + stored + u'!' : QString(),
                                      field == Field::label ? QStringList{stored} : QStringList{});
                    if (field == Field::comment)
                        comments.append(comment(t.id(), QStringLiteral("about the ") + stored, at(2025, 3, 2)));
                    if (done)
                        t = completed(t, at(2025, 3, 2));
                    add(QStringLiteral("Pay the rent"), QStringLiteral("the landlord"), {QStringLiteral("home")});
                    EXPECT_EQ(find(typed, done), QStringList{title});
                }
            }
        }
    }
}

TEST_F(TaskSearchTest, BandsTitleThenNotesThenCompleted) {
    add(QStringLiteral("Milk run"), QString(), {QStringLiteral("errand")});
    add(QStringLiteral("Errand and milk"));
    TaskItem& done = add(QStringLiteral("Milk errand"));
    done = completed(done, at(2025, 3, 2));
    add(QStringLiteral("Bread"), QStringLiteral("milk too"));
    EXPECT_EQ(find(QStringLiteral("milk errand"), true),
              (QStringList{"Errand and milk", "Milk run", "Milk errand"}));
    EXPECT_EQ(find(QStringLiteral("milk")), (QStringList{"Milk run", "Errand and milk", "Bread"}));
}

TEST_F(TaskSearchTest, CompletedTasksNeedWholeWords) {
    add(QStringLiteral("Planning"));
    TaskItem& done = add(QStringLiteral("Planning review"));
    done = completed(done, at(2025, 3, 2));
    EXPECT_EQ(find(QStringLiteral("pla")), (QStringList{"project Planning board", "Planning"}));
    EXPECT_EQ(find(QStringLiteral("pla"), true), (QStringList{"project Planning board", "Planning"}));
    EXPECT_EQ(find(QStringLiteral("planning"), false), (QStringList{"project Planning board", "Planning"}));
    EXPECT_EQ(find(QStringLiteral("planning"), true),
              (QStringList{"project Planning board", "Planning", "Planning review"}));
}

TEST_F(TaskSearchTest, PunctuationInsideAQueryWord) {
    add(QStringLiteral("Send e-mail"));
    add(QStringLiteral("Send email"));
    TaskItem& done = add(QStringLiteral("Mail to E"));
    done = completed(done, at(2025, 3, 2));
    EXPECT_EQ(find(QStringLiteral("e-mail"), true), (QStringList{"Send e-mail", "Mail to E"}));
}

TEST_F(TaskSearchTest, CommentsAreSearchableForTheirTaskOnly) {
    TaskItem& call = add(QStringLiteral("Call"));
    comments.append(comment(call.id(), QStringLiteral("ask about the invoice"), at(2025, 3, 2)));
    TaskItem outside = task(QUuid::createUuid(), QStringLiteral("Outside"));
    tasks.append(outside);
    comments.append(comment(outside.id(), QStringLiteral("invoice copy"), at(2025, 3, 2)));
    EXPECT_EQ(find(QStringLiteral("invoice")), QStringList{"Call"});
    EXPECT_TRUE(find(QStringLiteral("outside")).isEmpty());
}

TEST_F(TaskSearchTest, ProjectsComeBeforeTaskTitles) {
    add(QStringLiteral("Home repairs"));
    EXPECT_EQ(find(QStringLiteral("home")), (QStringList{"project Home", "Home repairs"}));
}

TEST(TaskSearchWordsTest, WordSetSplitsAtSpacesAndPunctuation) {
    EXPECT_EQ(TaskSearch::wordSet(QStringLiteral("E-mail, CAFÉ!\nnew\tline \U0001F389")),
              (QSet<QString>{"e", "mail", "cafe", "new", "line", "\U0001F389"}));
}

}  // namespace
}  // namespace qiro
