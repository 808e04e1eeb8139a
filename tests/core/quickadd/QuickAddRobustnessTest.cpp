// Bad input: random lines of emoji, combining marks, right-to-left text, other
// digit systems, lone surrogates and field words, and very long lines. The
// parser must give a sane result every time: ranges inside the text on
// character boundaries, no word claimed twice, a title made of exactly the
// unclaimed words, and the same answer twice.

#include "QuickAddTestSupport.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/QuickAdd/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>
#include <random>
#include <set>

namespace qiro {
namespace {

using Kind = QuickAddToken::Kind;

// Character boundaries by ICU's own break iterator, independent of the
// parser's segmentation.
std::set<qsizetype> icuBoundaries(const QString& s) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const icu::UnicodeString text(reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()));
    it->setText(text);
    std::set<qsizetype> out;
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next()) out.insert(p);
    return out;
}

class RandomLines {
public:
    explicit RandomLines(unsigned seed) : m_rng(seed) {}

    QString line(int pieces) {
        QString out;
        for (int i = 0; i < pieces; ++i) out += piece();
        return out;
    }

private:
    QString piece() {
        static const char* const words[] = {
            "remind", "tomorrow", "every", "for", "starts", "no", "date", "due", "reminder", "at", "before", "min",
            "90", "1h30", "p1", "P4", "!!2", "next", "friday", "9am", "may", "Jun", "sun", "the", "in", "2", "days",
            "#", "@", "/", "!", "p5", "#home", "@x", "/Calls", "!30", "!!", "-", "+", ",", "\"", "time", "mar 3",
        };
        static const char* const others[] = {
            "🎉", "👍🏽", "👨‍👩‍👧", "🇩🇪", "#️⃣", "e\u0301", "\u0301", "\u0308\u0301", "שלום", "مرحبا",
            "\u200F", "\u200D",
            "١٢", "５", "½", "Ⅻ", "\u00A0", "\u2028", "\t", "\r\n", "ß", "İ", "ﬀ", "\u3000", "ᄀ", "ᅡ", "각",
        };
        switch (uniform(0, 9)) {
        case 0:
        case 1:
        case 2: return QString::fromUtf8(words[uniform(0, std::size(words) - 1)]) + u' ';
        case 3:
        case 4: return QString::fromUtf8(others[uniform(0, std::size(others) - 1)]);
        case 5: return QStringLiteral(" ");
        case 6: return QString(QChar(static_cast<char16_t>(uniform(0xD800, 0xDFFF))));  // lone surrogate
        case 7: return QString(QChar(static_cast<char16_t>(uniform(0x20, 0x7E))));
        case 8: return QString(QChar(static_cast<char16_t>(uniform(0x80, 0xFFFF))));
        default: return QString::number(uniform(0, 3000));
        }
    }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    std::mt19937 m_rng;
};

class QuickAddRobustness : public ::testing::Test {
protected:
    QuickAddWorld world;
    const QStringList projects{QStringLiteral("Home"), QStringLiteral("Side Project"), QString::fromUtf8("בית")};
    const QuickAddParser::SectionTable sections{{QStringLiteral("home"), {QStringLiteral("Calls")}},
                                                {QStringLiteral("inbox"), {QStringLiteral("Later")}}};

    QuickAddResult parse(const QString& line, QuickAddMode mode, const QList<TextRange>& literal = {},
                         bool fixed = false) const {
        return world.parser.parse(line, projects, world.now, sections, QStringLiteral("Inbox"), mode, literal, fixed);
    }

    // Everything a sane result promises about the line it came from.
    void expectSane(const QString& line, const QuickAddResult& r) {
        const auto words = QuickAddParser::words(line);
        const std::set<qsizetype> boundaries = icuBoundaries(line);
        std::vector<bool> claimed(static_cast<size_t>(words.size()), false);
        qsizetype lastStart = -1;
        qsizetype lastEnd = 0;
        for (const QuickAddToken& t : r.tokens) {
            ASSERT_GE(t.range.start, 0);
            ASSERT_LT(t.range.start, t.range.end);
            ASSERT_LE(t.range.end, line.size());
            EXPECT_GE(t.range.start, lastStart) << "tokens ordered by start";
            EXPECT_GE(t.range.start, lastEnd) << "tokens do not overlap";
            EXPECT_TRUE(boundaries.count(t.range.start) && boundaries.count(t.range.end))
                << "token on character boundaries";
            lastStart = t.range.start;
            lastEnd = t.range.end;
            for (qsizetype i = 0; i < words.size(); ++i)
                if (words[i].range.overlaps(t.range)) {
                    EXPECT_TRUE(t.range.start <= words[i].range.start && words[i].range.end <= t.range.end)
                        << "tokens hold whole words";
                    claimed[static_cast<size_t>(i)] = true;
                }
        }
        QStringList title;
        for (qsizetype i = 0; i < words.size(); ++i)
            if (!claimed[static_cast<size_t>(i)]) title.append(words[i].text);
        EXPECT_EQ(r.content, title.join(u' ')) << "the title is exactly the unclaimed words";
        for (const QString& label : r.labels) EXPECT_FALSE(label.isEmpty());
        if (r.due) {
            EXPECT_FALSE(r.due->string.isEmpty());
        }
    }
};

TEST_F(QuickAddRobustness, GraphemeCountsAgreeWithIcu) {
    RandomLines lines(7);
    for (int i = 0; i < 2000; ++i) {
        const QString s = lines.line(12);
        ASSERT_EQ(graphemes::count(s), text::graphemeCount(s)) << i;
        const std::set<qsizetype> boundaries = icuBoundaries(s);
        for (qsizetype p = 0; p < s.size(); p = graphemes::nextBoundary(s, p))
            ASSERT_TRUE(boundaries.count(p)) << "case " << i << " offset " << p;
    }
}

TEST_F(QuickAddRobustness, RandomLinesGiveSaneResults) {
    RandomLines lines(20250312);
    for (int i = 0; i < 3000; ++i) {
        const QString line = lines.line(1 + i % 40);
        SCOPED_TRACE(::testing::Message() << "case " << i);
        for (const QuickAddMode mode : {QuickAddMode::task, QuickAddMode::fields}) {
            const QuickAddResult r = parse(line, mode);
            expectSane(line, r);
            EXPECT_EQ(r, parse(line, mode)) << "same line, same result";
        }
        if (i % 10 == 0) {
            const QuickAddResult fixed = parse(line, QuickAddMode::task, {}, true);
            expectSane(line, fixed);
            for (const QuickAddToken& t : fixed.tokens)
                EXPECT_TRUE(t.kind != Kind::date && t.kind != Kind::start && t.kind != Kind::duration);
            // Literal ranges anywhere, even past the end or reversed, are harmless.
            const QList<TextRange> literal{{3, 9}, {line.size() - 2, line.size() + 5}, {7, 2}, {-4, 1}};
            const QuickAddResult marked = parse(line, QuickAddMode::task, literal);
            expectSane(line, marked);
            for (const QuickAddWord& w : QuickAddParser::words(line)) {
                const bool isLiteral = std::any_of(literal.begin(), literal.end(),
                                                   [&](const TextRange& l) { return l.overlaps(w.range); });
                if (!isLiteral) continue;
                for (const QuickAddToken& t : marked.tokens)
                    EXPECT_FALSE(t.range.overlaps(w.range)) << "a literal word is never claimed";
            }
        }
    }
}

TEST_F(QuickAddRobustness, LoneSymbolsStayInTheTitle) {
    for (const char* line : {"#", "@", "/", "!", "p5", "!!", "# @ / !", "##", "@@", "//", "-", "+", ",", "\""}) {
        const QString text = QString::fromLatin1(line);
        const QuickAddResult r = parse(text, QuickAddMode::task);
        expectSane(text, r);
        EXPECT_EQ(r.tokens.isEmpty(), r.content == text) << line;
    }
    EXPECT_EQ(parse(QStringLiteral("# @ / ! p5"), QuickAddMode::task).content, QStringLiteral("# @ / ! p5"));
    EXPECT_EQ(parse(QStringLiteral("@@"), QuickAddMode::task).labels, QStringList{QStringLiteral("@")});
}

TEST_F(QuickAddRobustness, VeryLongLines) {
    RandomLines lines(99);
    QString noise = lines.line(4000).left(10000);
    QString dates;
    while (dates.size() < 10000) dates += QStringLiteral("tomorrow at 9am for 90 min remind 1h before @x ");
    QString oneWord(10000, u'a');
    QString spaces(10000, u' ');
    for (const QString& line : {noise, dates, oneWord, spaces}) {
        const QuickAddResult r = parse(line, QuickAddMode::task);
        expectSane(line, r);
        const QuickAddResult f = parse(line, QuickAddMode::fields);
        expectSane(line, f);
        const QuickAddResult fixed = parse(line, QuickAddMode::task, {}, true);
        expectSane(line, fixed);
        EXPECT_FALSE(fixed.due);
    }
    const QuickAddResult r = parse(dates, QuickAddMode::task);
    EXPECT_TRUE(r.due);
    EXPECT_EQ(r.duration, 90);
    EXPECT_EQ(r.reminders, QList<Reminder::Kind>{Reminder::Kind::relative(60)});
}

TEST_F(QuickAddRobustness, RightToLeftText) {
    // Hebrew title, a right-to-left mark and Arabic digits around field words.
    const QString line = QString::fromUtf8("\u200Fלקנות חלב tomorrow #בית @דחוף ٣ p1");
    const QuickAddResult r = parse(line, QuickAddMode::task);
    expectSane(line, r);
    EXPECT_EQ(r.content, QString::fromUtf8("\u200Fלקנות חלב ٣"));
    EXPECT_EQ(r.projectName, QString::fromUtf8("בית"));
    EXPECT_EQ(r.labels, QStringList{QString::fromUtf8("דחוף")});
    EXPECT_EQ(r.priority, Priority::p1);
    EXPECT_TRUE(r.due);
}

}  // namespace
}  // namespace qiro
