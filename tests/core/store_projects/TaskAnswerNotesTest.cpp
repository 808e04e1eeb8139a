// Turning an answer into note lines, and writing them into a task's notes.

#include "StoreOpsSupport.h"

#include "QiroCore/Store/TaskAnswerNotes.h"

#include <QUrl>

namespace qiro {
namespace {

using namespace opstest;

TaskResult answer(const QString& body, OpenRouterSources sources = {}) {
    TaskResult r = result(body);
    if (!sources.isEmpty())
        r.sources = std::move(sources);
    return r;
}

TEST(TaskAnswerNotesCleanTest, Cases) {
    struct Case {
        const char* name;
        QString body;
        QString expected;
    };
    const Case cases[] = {
        {"headings only", QStringLiteral("## Summary\n\n**Details:**\n\n"), QString()},
        {"markers removed", QStringLiteral("# Plan\n> quoted line\n- **bold** item\n2) second"),
         QStringLiteral("Plan\nquoted line\nbold item\nsecond")},
        {"sources heading ends the answer", QStringLiteral("One sentence.\nSources:\n- [a](https://a.example)"),
         QStringLiteral("One sentence.")},
        {"blank line then Sources cuts", QStringLiteral("Kept.\n\nSources are listed"), QStringLiteral("Kept.")},
        {"details keep list items only",
         QStringLiteral("Intro.\nDetails\nA plain sentence.\n- first point\n3) third point"),
         QStringLiteral("Intro.\nfirst point\nthird point")},
        {"link keeps its text", QStringLiteral("See [the menu](https://x.example/m) now [1]."),
         QStringLiteral("See the menu now.")},
        {"unconfirmed remark dropped", QStringLiteral("Open until 9. I couldn't verify the hours today."),
         QStringLiteral("Open until 9.")},
        {"please confirm line dropped", QStringLiteral("Good pick.\nPlease confirm current prices first."),
         QStringLiteral("Good pick.")},
        {"repeated lines once", QStringLiteral("Same.\nSame.\n  Same.  "), QStringLiteral("Same.")},
        {"crlf gives empty lines", QStringLiteral("A\r\nB"), QStringLiteral("A\nB")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskAnswerNotes::clean(answer(c.body)), c.expected) << c.name;
}

TEST(TaskAnswerNotesCleanTest, SourcesLineNamesHostsOnce) {
    const TaskResult r = answer(QStringLiteral("Answer."),
                                {OpenRouterSource(QUrl(QStringLiteral("https://www.example.com/a")), QStringLiteral("A")),
                                 OpenRouterSource(QUrl(QStringLiteral("https://example.com/b")), QStringLiteral("B")),
                                 OpenRouterSource(QUrl(QStringLiteral("file:notes")), QStringLiteral("My notes"))});
    EXPECT_EQ(TaskAnswerNotes::clean(r), QStringLiteral("Answer.\nSources \u00B7 example.com \u00B7 My notes"));
    // No lines, no sources line.
    EXPECT_EQ(TaskAnswerNotes::clean(answer(QStringLiteral("## Summary"), *r.sources)), QString());
}

TEST(TaskAnswerNotesCleanTest, ReadyDetailIsTheAnswer) {
    TaskResult r = answer(QStringLiteral("body"));
    r.handoff = AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("detail"));
    EXPECT_EQ(TaskAnswerNotes::answerText(r), QStringLiteral("detail"));
    r.handoff = AgentHandoff::Outcome::ready(QStringLiteral("Send"), QString());
    EXPECT_EQ(TaskAnswerNotes::answerText(r), QStringLiteral("body"));
}

TaskItem withNotes(const QString& description, std::optional<KivNoteBlock> block = std::nullopt) {
    TaskItem t = task(QUuid::createUuid(), QStringLiteral("T"));
    t.setDescription(description);
    t.setKivNoteBlock(std::move(block));
    return t;
}

TEST(TaskAnswerNotesWriteTest, AppendsAfterTheRightSeparator) {
    struct Case {
        const char* name;
        QString description;
        QString expected;
        std::int64_t offset;
    };
    const Case cases[] = {
        {"empty notes", QString(), QStringLiteral("Answer."), 0},
        {"no line break", QStringLiteral("Nine char"), QStringLiteral("Nine char\n\nAnswer."), 11},
        {"one line break", QStringLiteral("Notes\n"), QStringLiteral("Notes\n\nAnswer."), 7},
        {"blank line", QStringLiteral("Notes\n\n"), QStringLiteral("Notes\n\nAnswer."), 7},
        {"graphemes counted once", QStringLiteral("\U0001F44D\U0001F3FD\U0001F1E9\U0001F1EA"),
         QStringLiteral("\U0001F44D\U0001F3FD\U0001F1E9\U0001F1EA\n\nAnswer."), 4},
    };
    for (const Case& c : cases) {
        const TaskAnswerNotes::Notes n = TaskAnswerNotes::notes(withNotes(c.description), answer("Answer."));
        EXPECT_EQ(n.description, c.expected) << c.name;
        EXPECT_EQ(n.block, KivNoteBlock(QStringLiteral("Answer."), c.offset)) << c.name;
    }
}

TEST(TaskAnswerNotesWriteTest, ReplacesItsBlockWhereverItIs) {
    const KivNoteBlock block(QStringLiteral("Old."), 7);
    // At its offset.
    TaskAnswerNotes::Notes n =
        TaskAnswerNotes::notes(withNotes(QStringLiteral("Mine.\n\nOld.\nAfter"), block), answer("New."));
    EXPECT_EQ(n.description, QStringLiteral("Mine.\n\nNew.\nAfter"));
    EXPECT_EQ(n.block, KivNoteBlock(QStringLiteral("New."), 7));
    // Moved by the owner's typing: found by search.
    n = TaskAnswerNotes::notes(withNotes(QStringLiteral("More. Mine.\n\nOld."), block), answer("New."));
    EXPECT_EQ(n.description, QStringLiteral("More. Mine.\n\nNew."));
    EXPECT_EQ(n.block, KivNoteBlock(QStringLiteral("New."), 13));
}

TEST(TaskAnswerNotesWriteTest, LeavesNotesAloneWhenUnsure) {
    const KivNoteBlock block(QStringLiteral("Old."), 0);
    const struct {
        const char* name;
        TaskItem task;
    } cases[] = {
        {"block edited away", withNotes(QStringLiteral("Owner text"), block)},
        {"block twice, not at offset", withNotes(QStringLiteral("x Old. Old."), block)},
        {"answer already there behind quotes", withNotes(QStringLiteral("Mine\n> Answer.\n"))},
    };
    for (const auto& c : cases) {
        const TaskAnswerNotes::Notes n = TaskAnswerNotes::notes(c.task, answer("Answer."));
        EXPECT_EQ(n.description, c.task.description()) << c.name;
        EXPECT_EQ(n.block, c.task.kivNoteBlock()) << c.name;
    }
}

}  // namespace
}  // namespace qiro
