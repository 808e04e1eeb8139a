// Notices told from answers, and the shared word utilities.

#include "QiroCore/Assistant/SystemWords.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

Comment comment(const QString& body, Comment::Author author, std::optional<bool> system = std::nullopt) {
    Comment c(QUuid::createUuid(), QUuid::createUuid(), body, author, Instant{});
    c.system = system;
    return c;
}

TEST(SystemWords, StopTexts) {
    struct Row {
        const char* text;
        bool stop;
    };
    const Row rows[] = {
        {"  Couldn't reach OpenRouter. You can try again.\n", true},
        {"Couldn't reach OpenRouter. You can try again", false},  // service notices only exactly
        {"OpenRouter needs credits before it can continue.", true},
        {"This task reached its time limit", true},  // run notices with or without the full stop
        {"This task reached its time limit.", true},
        {"This task is too long for Orlo to read. Shorten it and hold again.", true},
        {"Couldn't save this hand-off. Please try again", true},
        {"I've used today's $2.00 limit.", true},
        {"I've used this task's $0.50 limit.", true},
        {"Close to this task's $0.50 limit: $0.45 spent.", true},  // a refusal saying what was spent
        {"Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in case earlier tries are billed.", true},
        {"Close to this task's deadline, so I moved it.", false},
        {"I've used today's $2.00 limit", false},
        {"I have used today's $2.00 limit.", false},
        {"Here is your summary.", false},
        {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(SystemWords::isStopText(QString::fromUtf8(r.text)), r.stop) << r.text;
    EXPECT_EQ(SystemWords::runNotices().size(), 8);
    EXPECT_EQ(SystemWords::spendLimitPrefixes().size(), 4);
}

TEST(SystemWords, LimitStopComments) {
    const QString notice = QStringLiteral("The task or monthly budget is used up.");
    EXPECT_FALSE(SystemWords::isLimitStop(comment(notice, Comment::Author::user)));
    EXPECT_TRUE(SystemWords::isLimitStop(comment(notice, Comment::Author::agent)));
    EXPECT_TRUE(SystemWords::isLimitStop(comment(QStringLiteral("Anything"), Comment::Author::agent, true)));
    EXPECT_FALSE(SystemWords::isLimitStop(comment(QStringLiteral("Anything"), Comment::Author::agent, false)));
    EXPECT_FALSE(SystemWords::isLimitStop(comment(QStringLiteral("Done."), Comment::Author::agent)));
}

TEST(SystemWords, Words) {
    const QString text = QStringLiteral("Buy milk #home 6pm, p2!");
    QStringList got;
    for (QStringView w : SystemWords::words(text)) got.append(w.toString());
    EXPECT_EQ(got, (QStringList{"Buy", "milk", "home", "6pm", "p2"}));
    // A combining mark stays in its word; an astral letter is a letter.
    EXPECT_EQ(SystemWords::wordList(QStringLiteral("cafe\u0301 \U0001D400x_y")),
              (QStringList{QStringLiteral("cafe\u0301"), QStringLiteral("\U0001D400x"), QStringLiteral("y")}));
    EXPECT_TRUE(SystemWords::wordList(QStringLiteral(" ,.! ")).isEmpty());
}

TEST(SystemWords, CapturesAndWholeWords) {
    EXPECT_EQ(SystemWords::captures(QStringLiteral("@(\\w+)"), QStringLiteral("a @Home b @work")),
              (QStringList{"Home", "work"}));
    EXPECT_EQ(SystemWords::captures(QStringLiteral("x(y)?"), QStringLiteral("x xy")), QStringList{"y"});
    EXPECT_EQ(SystemWords::captures(QStringLiteral("label\\s+(.+)"), QStringLiteral("label   spaced  ")),
              QStringList{"spaced"});
    EXPECT_TRUE(SystemWords::captures(QStringLiteral("(unclosed"), QStringLiteral("unclosed")).isEmpty());

    EXPECT_TRUE(SystemWords::containsWord(QStringLiteral("work"), QStringLiteral("Show my Work tasks")));
    EXPECT_FALSE(SystemWords::containsWord(QStringLiteral("work"), QStringLiteral("Show my workout tasks")));
    EXPECT_FALSE(SystemWords::containsWord(QStringLiteral("work"), QStringLiteral("Show my work_tasks")));
    EXPECT_FALSE(SystemWords::containsWord(QString(), QStringLiteral("anything")));
    // Pattern characters in the word are taken literally.
    EXPECT_TRUE(SystemWords::containsWord(QStringLiteral("c++ (v2)"), QStringLiteral("learn c++ (v2) now")));
    EXPECT_FALSE(SystemWords::containsWord(QStringLiteral("a.c"), QStringLiteral("abc")));
    EXPECT_TRUE(SystemWords::containsWord(QStringLiteral("Q4 roadmap"), QStringLiteral("the q4 roadmap.")));
}

}  // namespace
}  // namespace qiro
