#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Text.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace qiro;

namespace {

// Pins the app's locale for one test and puts the suite's back after it.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : m_saved(text::collationLocale()) {
        text::setCollationLocale(QString::fromLatin1(name));
    }
    ~LocaleScope() { text::setCollationLocale(m_saved); }

private:
    QString m_saved;
};

struct Count {
    qint64 n;
    const char* task;      // counted(n, "task", "tasks")
    const char* needsYou;  // counted(n, "needs you", "need you")
};

// 21 and 1000 are the counts other languages file under "one" or "many";
// in English only 1 takes the singular.
const Count kCounts[] = {
    {0, "0 tasks", "0 need you"},     {1, "1 task", "1 needs you"},     {2, "2 tasks", "2 need you"},
    {5, "5 tasks", "5 need you"},     {21, "21 tasks", "21 need you"}, {1000, "1,000 tasks", "1,000 need you"},
};

}  // namespace

TEST(Plural, CountsTakeTheFormOfTheirCategoryInEveryLocale) {
    // English locales use their own rules; the others fall back to English's,
    // because the words are English (Russian files 21 under "one", Polish 5
    // under "many", French 0 under "one").
    for (const char* locale : {"en_US", "en_GB", "ru_RU", "pl_PL", "fr_FR", "ja_JP"}) {
        const LocaleScope scope(locale);
        for (const Count& c : kCounts) {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.n));
            EXPECT_EQ(plural::counted(c.n, u"task", u"tasks"), QString::fromUtf8(c.task));
            EXPECT_EQ(plural::counted(c.n, u"needs you", u"need you"), QString::fromUtf8(c.needsYou));
            EXPECT_EQ(plural::form(c.n, u"is", u"are"), c.n == 1 ? QStringLiteral("is") : QStringLiteral("are"));
            EXPECT_EQ(plural::category(c.n), c.n == 1 ? QStringLiteral("one") : QStringLiteral("other"));
        }
    }
}

// A count groups its digits by the program's locale, as English does when
// none is chosen (C), the words being English.
TEST(Plural, CountsGroupTheirDigitsByTheLocale) {
    struct DefaultLocale {
        QLocale before;
        explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
        ~DefaultLocale() { QLocale::setDefault(before); }
    };
    struct Case {
        QLocale locale;
        qint64 n;
        QString number;
    };
    const Case cases[] = {
        {QLocale::c(), 1443, QStringLiteral("1,443")},
        {QLocale::c(), 999, QStringLiteral("999")},
        {QLocale(QLocale::English, QLocale::UnitedStates), 10000, QStringLiteral("10,000")},
        {QLocale(QLocale::German, QLocale::Germany), 1443, QStringLiteral("1.443")},
        {QLocale(QLocale::English, QLocale::UnitedStates), -2500, QStringLiteral("-2,500")},
    };
    for (const Case& c : cases) {
        const DefaultLocale scope(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString() + " " + std::to_string(c.n));
        EXPECT_EQ(plural::number(c.n), c.number);
        EXPECT_EQ(plural::counted(c.n, u"task", u"tasks"), c.number + QStringLiteral(" tasks"));
    }
}
