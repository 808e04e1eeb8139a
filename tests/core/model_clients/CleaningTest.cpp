// Cleaning an answer's text, and what a reply keeps when its text is replaced.

#include "QiroCore/ModelClients/OpenRouterReply.h"
#include "QiroCore/Parsing/ReplyCleaning.h"

#include "QiroCore/Parsing/Regex.h"

#include <gtest/gtest.h>

#include <random>

using namespace qiro;

namespace {

TEST(CleanMarkdownLinks, TakesLinksAddressesAndSourceListsOut) {
    const std::pair<const char*, const char*> cases[] = {
        {"See [the guide](guide) now.", "See the guide now."},
        {"See [the guide](https://x.org/a?b=c#d e) now.", "See the guide now."},
        {"Answer.\n\nSources:\n1. https://a.org\n2. https://b.org", "Answer."},
        {"Answer with Sources inside a line.", "Answer with Sources inside a line."},
        {"Text\n[1]: https://a.org/x\nMore", "Text\n\nMore"},
        {"Text\n\n  \n[1]: https://a.org/x\nMore", "Text\n\nMore"},  // blank lines before a definition go too
        {"Go to https://a.org/path?q=1 today", "Go to  today"},
        {"Write to mailto:me@x.org or call tel:+123", "Write to  or call"},
        {"A <b>bold</b> move", "A bold move"},
        {"a < b and c > d", "a  d"},
        {"a < b\nand c > d", "a < b\nand c > d"},  // no ">" before the end of the line
        {"  \n padded \n ", "padded"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(cleanMarkdownLinks(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// The four patterns applied to the whole text, as written.
QString referenceClean(const QString& text) {
    QString out = text.section(QStringLiteral("\n\nSources"), 0, 0);
    out = Regex(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))")).replaceAllTemplate(out, u"$1");
    out = Regex(QStringLiteral(R"((?im)^\s*\[[^\]]+\]:[^\n]*)")).replaceAll(out, u"");
    out = Regex(QStringLiteral(R"((?i)(?:[a-z][a-z0-9+.-]*://|mailto:|tel:|sms:)[^\s<>]+)")).replaceAll(out, u"");
    out = Regex(QStringLiteral(R"(<[^>\n]*>)")).replaceAll(out, u"");
    return out.trimmed();
}

TEST(CleanMarkdownLinks, SameAsThePatternsOverTheWholeTextOnRandomTexts) {
    const QStringList pieces{QStringLiteral("a"), QStringLiteral("Z9"), QStringLiteral(":"), QStringLiteral("//"),
                             QStringLiteral("://"), QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("\t"),
                             QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("mailto:"), QStringLiteral("TEL:"),
                             QStringLiteral("sms:"), QStringLiteral("x+y.z-"), QStringLiteral("1"), QStringLiteral("["),
                             QStringLiteral("]"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("\u00a0"),
                             QStringLiteral("\u2028"), QStringLiteral("\u017f"), QStringLiteral("\u212a"),
                             QStringLiteral("é"), QStringLiteral("https://a.org/x"), QStringLiteral("\n\nSources")};
    std::mt19937 rng(42);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = static_cast<int>(rng() % 40);
        for (int i = 0; i < length; ++i)
            text += pieces[static_cast<qsizetype>(rng() % pieces.size())];
        ASSERT_EQ(cleanMarkdownLinks(text), referenceClean(text)) << text.toStdString();
    }
}

TEST(KeepValidCitations, KeepsOnlyMarksThatNameASource) {
    const struct {
        const char* text;
        qsizetype sources;
        const char* out;
    } cases[] = {
        {"Fact [1] and [2] and [3].", 2, "Fact [1] and [2] and."},
        {"Fact [1] and [2].", 0, "Fact and."},
        {"Zero [0] stays out.", 5, "Zero stays out."},
        {"Leading zero [01] counts as one.", 1, "Leading zero [01] counts as one."},
        {"Too long [99999999999999999999999] goes.", 3, "Too long goes."},
        {"[1] at the start", 1, "[1] at the start"},
        {"[2] at the start", 1, "at the start"},
        {"Two spaces  [3] keep one.", 1, "Two spaces  keep one."},
        {"Not a mark [a] or [ 1].", 1, "Not a mark [a] or [ 1]."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepValidCitations(QString::fromUtf8(c.text), c.sources), QString::fromUtf8(c.out)) << c.text;
}

TEST(YoursReply, ReasonIsTheFirstNonEmptyLineCutTo240Characters) {
    EXPECT_EQ(OpenRouterReply::yoursReply(QStringLiteral("\n\nThird line\nfourth")).outcome,
              AgentHandoff::Outcome::yours(QStringLiteral("Third line")));
    EXPECT_EQ(OpenRouterReply::yoursReply(QStringLiteral("   \nnext")).outcome,
              AgentHandoff::Outcome::yours(QStringLiteral("   ")));
    EXPECT_EQ(OpenRouterReply::yoursReply(QStringLiteral("\r\n\u2028Para")).outcome,
              AgentHandoff::Outcome::yours(QStringLiteral("Para")));
    EXPECT_EQ(OpenRouterReply::yoursReply(QStringLiteral("\n\n")).outcome,
              AgentHandoff::Outcome::yours(QStringLiteral("This needs your help.")));
    const QString longLine(300, u'x');
    const OpenRouterReply reply = OpenRouterReply::yoursReply(longLine + QStringLiteral("\nrest"));
    EXPECT_EQ(reply.outcome, AgentHandoff::Outcome::yours(QString(240, u'x')));
    EXPECT_EQ(reply.text, longLine + QStringLiteral("\nrest"));
    EXPECT_TRUE(reply.sources.isEmpty());
    EXPECT_FALSE(reply.costMicros || reply.searches || reply.outcomeCostMicros || reply.taskIntent);
}

TEST(ReplacingText, KeepsTheOutcomeConsistentAndDropsSourcesAndCosts) {
    OpenRouterReply base;
    base.text = QStringLiteral("old");
    base.sources = {OpenRouterSource(QUrl(QStringLiteral("https://a.org/")), QStringLiteral("A"))};
    base.searches = 2;
    base.costMicros = 2000;
    base.outcomeCostMicros = 800;

    using Outcome = AgentHandoff::Outcome;
    const QString fresh = QStringLiteral("New first line\nmore");
    const struct {
        const char* name;
        Outcome before;
        Outcome after;
    } cases[] = {
        {"ready keeps its action", Outcome::ready(QStringLiteral("Send"), QStringLiteral("old")),
         Outcome::ready(QStringLiteral("Send"), fresh)},
        {"yours takes the first line", Outcome::yours(QStringLiteral("old")), Outcome::yours(QStringLiteral("New first line"))},
        {"question keeps its options",
         Outcome::question({QStringLiteral("old?"), {QStringLiteral("A"), QStringLiteral("B")}, 1}),
         Outcome::question({fresh, {QStringLiteral("A"), QStringLiteral("B")}, 1})},
        {"done stays", Outcome::done(), Outcome::done()},
        {"suggest stays", Outcome::suggest({QStringLiteral("t")}), Outcome::suggest({QStringLiteral("t")})},
    };
    for (const auto& c : cases) {
        OpenRouterReply reply = base;
        reply.outcome = c.before;
        const OpenRouterReply replaced = reply.replacingText(fresh);
        EXPECT_EQ(replaced.outcome, c.after) << c.name;
        EXPECT_EQ(replaced.text, fresh) << c.name;
        EXPECT_TRUE(replaced.sources.isEmpty()) << c.name;
        EXPECT_FALSE(replaced.searches || replaced.costMicros || replaced.outcomeCostMicros) << c.name;
    }
}

}  // namespace
