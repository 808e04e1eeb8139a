// Any text gives a date or nothing, quickly, and never crashes; the dates it
// gives keep the result's promises. A fixed-seed stand-in for a fuzzer.

#include "ParsingTestSupport.h"
#include "PhraseCorpus.h"

namespace qiro {
namespace {

using testing_support::PhraseGenerator;
using testing_support::ZonedParser;

class BadInput : public ::testing::Test {
protected:
    ZonedParser z{QStringLiteral("Europe/Berlin")};
    const Instant now = z.local(2025, 3, 12, 15, 0);

    // A date without a time is a start of day, within the supported years;
    // parsing twice gives the same answer.
    void checkParse(const QString& text) {
        const auto parsed = z.parser.parse(text, now);
        ASSERT_EQ(parsed, z.parser.parse(text, now)) << text.toStdString();
        if (!parsed) return;
        const CivilDateTime c = z.calendar.components(parsed->date);
        EXPECT_GE(c.date.year, DateParser::kMinYear) << text.toStdString();
        EXPECT_LE(c.date.year, DateParser::kMaxYear) << text.toStdString();
        if (!parsed->hasTime) {
            EXPECT_EQ(z.parser.at(std::nullopt, parsed->date), parsed->date) << text.toStdString();
        }
    }

    // A next occurrence is recurring and never earlier than the day of completion.
    void checkNext(const QString& text) {
        const Instant due = z.local(2025, 3, 10, 9, 0);
        const Instant completed = z.local(2025, 3, 12, 15, 0);
        const auto next = z.parser.nextOccurrence(text, due, completed);
        if (!next) return;
        EXPECT_TRUE(next->isRecurring) << text.toStdString();
        EXPECT_GE(next->date, *z.parser.at(std::nullopt, completed)) << text.toStdString();
    }
};

TEST_F(BadInput, EdgeTextsGiveNothing) {
    const QString cases[] = {
        QString(),
        QStringLiteral("     "),
        QString(10000, u'a'),
        QString(10000, u'7'),
        QStringLiteral("every ").repeated(1700),
        QStringLiteral("in ") + QString(5000, u'9') + QStringLiteral(" days"),
        QString(10000, QChar(0xD800)),
        QStringLiteral("\u0661\u0662/\u0663"),
        QStringLiteral("every 99999999999999999999999 weeks on mon"),
        QStringLiteral("1 day before ").repeated(700) + QStringLiteral("friday"),
    };
    for (const QString& text : cases) {
        EXPECT_FALSE(z.parser.parse(text, now)) << text.left(40).toStdString();
        EXPECT_FALSE(z.parser.nextOccurrence(text, now, now)) << text.left(40).toStdString();
    }
}

TEST_F(BadInput, LongTextsAroundARealPhrase) {
    // A real phrase padded to 10,000 characters is either read or refused, and reading it stays correct.
    const QString padded = QStringLiteral("next friday") + QString(9989, u' ');
    EXPECT_EQ(z.show(z.parser.parse(padded, now)), QStringLiteral("2025-03-21 00:00"));
    const QString wordy = QStringLiteral("every mon ") + QStringLiteral("and mon ").repeated(1240);
    checkParse(wordy);
    checkNext(wordy);
}

TEST_F(BadInput, RandomGrammarPhrases) {
    PhraseGenerator generator(1);
    for (int i = 0; i < 20000; ++i) {
        const QString text = i % 2 == 0 ? generator.grammarPhrase() : generator.structuredPhrase();
        checkParse(text);
        checkNext(text);
    }
}

TEST_F(BadInput, RandomUnicodeIncludingUnpairedSurrogates) {
    PhraseGenerator generator(2);
    for (int i = 0; i < 5000; ++i) {
        const QString text = generator.anyText(60);
        checkParse(text);
        checkNext(text);
    }
    for (int i = 0; i < 20; ++i) {
        const QString text = generator.anyText(10000);
        checkParse(text);
        checkNext(text);
    }
}

TEST_F(BadInput, DigitsOnly) {
    PhraseGenerator generator(3);
    for (int length = 1; length <= 40; ++length) {
        const QString text = generator.digits(length);
        checkParse(text);
        checkParse(QStringLiteral("in ") + text + QStringLiteral(" w"));
        checkParse(QStringLiteral("every ") + text + QStringLiteral(" days for ") + text + QStringLiteral(" weeks"));
        checkNext(QStringLiteral("every ") + text + QStringLiteral(" weeks on tue"));
        checkNext(QStringLiteral("every ") + text + QStringLiteral(" workdays"));
    }
}

}  // namespace
}  // namespace qiro
