// Which words may form a date phrase, and which phrases are worth reading as dates.

#include "QuickAddTestSupport.h"

#include <QSet>

namespace qiro {
namespace {

using WordList = QuickAddParser::WordList;

TEST(DateWordVocabulary, ListsHaveTheirWords) {
    const QStringList& start = QuickAddParser::dateStartWords();
    EXPECT_EQ(start.size(), 97);
    EXPECT_EQ(QSet<QString>(start.begin(), start.end()).size(), 97) << "no word twice";
    for (const char* w : {"today", "tmrw", "bi", "sept", "thurs", "sun", "every", "a"})
        EXPECT_TRUE(start.contains(QString::fromLatin1(w))) << w;

    const QStringList& more = QuickAddParser::dateWords();
    for (const QString& w : start) EXPECT_TRUE(more.contains(w)) << w.toStdString();
    for (const char* w : {"days", "before", "until", "th", "s", "weekends", "am", "m"})
        EXPECT_TRUE(more.contains(QString::fromLatin1(w))) << w;
    EXPECT_FALSE(start.contains(QStringLiteral("days")));

    EXPECT_EQ(QuickAddParser::ambiguousDateWords(),
              (QStringList{QStringLiteral("may"), QStringLiteral("march"), QStringLiteral("sun"),
                           QStringLiteral("sat"), QStringLiteral("mar")}));
    EXPECT_EQ(QuickAddParser::recurrenceWords().size(), 9);
}

TEST(DateWordVocabulary, IsDateWord) {
    struct Case {
        const char* name;
        QString word;
        WordList list;
        bool expected;
    };
    const Case cases[] = {
        {"start word", QStringLiteral("tomorrow"), WordList::dateStart, true},
        {"capital and comma", QStringLiteral("Tomorrow,"), WordList::dateStart, true},
        {"weekday with full stop", QStringLiteral("Mon."), WordList::dateStart, true},
        {"digit first", QStringLiteral("5pm"), WordList::dateStart, true},
        {"plus", QStringLiteral("+3"), WordList::dateStart, true},
        {"minus alone", QStringLiteral("-"), WordList::dateStart, true},
        {"at sign", QStringLiteral("@"), WordList::dateStart, true},
        {"comma", QStringLiteral(","), WordList::dateStart, true},
        {"quote", QStringLiteral("\"fri"), WordList::dateStart, true},
        {"continuation word does not start", QStringLiteral("days"), WordList::dateStart, false},
        {"ordinary word", QStringLiteral("lunch"), WordList::dateStart, false},
        {"empty", QString(), WordList::dateStart, false},
        {"continuation", QStringLiteral("days"), WordList::date, true},
        {"before", QStringLiteral("before"), WordList::date, true},
        {"ordinal digits", QStringLiteral("3rd"), WordList::date, true},
        {"suffix alone", QStringLiteral("th"), WordList::date, true},
        {"weeks", QStringLiteral("weeks"), WordList::date, true},
        {"ordinary word continuing", QStringLiteral("lunch"), WordList::date, false},
        // Other scripts: a numeric first character counts, any digit system.
        {"arabic-indic digit", QString::fromUtf8("٣pm"), WordList::dateStart, true},
        {"fullwidth digit", QString::fromUtf8("５"), WordList::dateStart, true},
        {"vulgar fraction", QString::fromUtf8("½"), WordList::dateStart, true},
        // The leading letters are one run of characters: an accent joins them.
        {"accented start word", QString::fromUtf8("mon\u0301"), WordList::dateStart, false},
        {"emoji first", QString::fromUtf8("🎉tomorrow"), WordList::dateStart, false},
        {"hebrew", QString::fromUtf8("מחר"), WordList::dateStart, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickAddParser::isDateWord(c.word, c.list), c.expected) << c.name;
}

TEST(DateWordVocabulary, IsDateCandidate) {
    struct Case {
        const char* name;
        QString phrase;
        bool strict;   // due date (not lenient)
        bool lenient;  // after "remind" and "starts"
    };
    const Case cases[] = {
        {"bare year", QStringLiteral("2024"), false, false},
        {"bare number", QStringLiteral("5"), false, false},
        {"empty", QString(), false, false},
        {"duration", QStringLiteral("30 min"), false, false},
        {"duration then words", QStringLiteral("30 min call"), false, false},
        {"an hour", QStringLiteral("an hour"), false, false},
        {"one word duration", QStringLiteral("2h"), false, false},
        {"number word duration", QStringLiteral("ten minutes late"), false, false},
        {"capital duration", QStringLiteral("2 HOURS"), false, false},
        {"ambiguous alone", QStringLiteral("may"), false, true},
        {"ambiguous capitalised", QStringLiteral("Sun"), false, true},
        {"march alone", QStringLiteral("march"), false, true},
        {"ambiguous with day", QStringLiteral("may 5"), true, true},
        {"ambiguous with time", QStringLiteral("sun 6pm"), true, true},
        {"date word", QStringLiteral("tomorrow"), true, true},
        {"hours and minutes is no duration pattern", QStringLiteral("1h30"), true, true},
        {"days are not a duration", QStringLiteral("3 days"), true, true},
        {"a time and a length", QStringLiteral("2pm 1h"), false, false},
        {"a day, a time and a length", QStringLiteral("mon 9am 1h30"), false, false},
        {"a length in minutes", QStringLiteral("tomorrow 45m"), false, false},
        {"an offset after in", QStringLiteral("in 2h"), true, true},
        {"a day and an offset after in", QStringLiteral("tomorrow in 2h"), true, true},
        {"a length that is no one-word duration", QStringLiteral("2pm 25h"), true, true},
        {"arabic-indic number", QString::fromUtf8("١٢"), false, false},
        {"arabic-indic duration", QString::fromUtf8("٣ min"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickAddParser::isDateCandidate(c.phrase, false), c.strict) << c.name;
        EXPECT_EQ(QuickAddParser::isDateCandidate(c.phrase, true), c.lenient) << c.name << " (lenient)";
    }
}

}  // namespace
}  // namespace qiro
