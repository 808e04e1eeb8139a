#pragma once
// Random phrases for the randomized tests: grammar words, numbers of any
// length, punctuation, Spanish words and, on request, characters from all over
// Unicode including unpaired surrogates. Fixed seeds keep failures repeatable.

#include <QString>
#include <QStringList>

#include <random>

namespace qiro::testing_support {

inline const QStringList& grammarWords() {
    static const QStringList words = {
        "every", "every!", "next", "this", "on", "in", "at", "@", "the", "of", "and", "last", "other", "starting",
        "until", "ending", "for", "before", "after", "each", "ev", "a", "an", "no", "date", "due",
        "today", "tod", "tomorrow", "tmrw", "yesterday", "tonight", "noon", "midnight", "morning", "evening", "night",
        "week", "weeks", "month", "months", "year", "years", "day", "days", "d", "w", "h", "min", "mins", "hours",
        "weekend", "weekday", "workday", "workdays", "end", "mon", "monday", "tue", "tues", "wed", "thursday", "fri",
        "friday", "sat", "sunday", "mondays", "jan", "january", "feb", "march", "apr", "may", "june", "sept", "dec.",
        "1st", "2nd", "3rd", "5th", "15th", "31st", "45th", "first", "fifth", "one", "two", "ten", "daily", "weekly",
        "hourly", "annually", "9am", "5pm", "12am", "9.15am", "14:30", "24:00", "7", "0", "29", "2025", "2/29",
        "3/4", "13/4/26", "2025-03-04", "2025-03-04T09:30Z", "+1w", "-1d", "+", "-", "/", ",", ".", "!", "\"",
        "mañana", "pasado mañana", "hoy", "lunes", "sábado", "por la noche",
    };
    return words;
}

class PhraseGenerator {
public:
    explicit PhraseGenerator(unsigned seed) : m_random(seed) {}

    // One to six grammar words, sometimes with a long number or odd case.
    QString grammarPhrase() {
        const int count = pick(1, 6);
        QStringList parts;
        for (int i = 0; i < count; ++i) {
            const int kind = pick(0, 9);
            if (kind == 0) {
                parts << digits(pick(1, 25));
            } else {
                QString w = grammarWords()[pick(0, static_cast<int>(grammarWords().size()) - 1)];
                if (kind == 1) w = w.toUpper();
                parts << w;
            }
        }
        return parts.join(pick(0, 8) == 0 ? QStringLiteral("  ") : QStringLiteral(" "));
    }

    // A phrase built like a real one: a day with a time, or a recurrence with
    // a time and modifiers, with random numbers in the slots.
    QString structuredPhrase() {
        static const char* const days[] = {
            "today", "tomorrow", "next friday", "friday", "in # days", "# weeks before friday", "jan #", "#/#",
            "the #th", "last day of the month", "#nd tuesday of june", "next week", "weekend", "march", "+#w",
            "in # hours", "#/#/#", "on april #", "# dec", "last workday of the month", "next month"};
        static const char* const times[] = {"", "", "9am", "at 5:30pm", "noon", "#:30", "at #", "evening", "#pm"};
        static const char* const rules[] = {
            "day", "# days", "other week on tue and thu", "weekday", "# workdays", "#rd workday", "last workday",
            "1st and #th", "mon,wed", "last fri in dec", "feb #", "#th of month", "# hours", "# minutes", "month",
            "year", "mondays in june", "# weeks on sat", "#th friday", "month on the #th", "last day of feb", "#/#"};
        static const char* const modifiers[] = {"", "", "", "starting tomorrow", "until dec 31", "for # weeks",
                                                "starting mon and ending fri", "ending #/#", "for # days"};
        QString phrase;
        if (pick(0, 1) == 0) {
            phrase = QString::fromLatin1(days[pick(0, static_cast<int>(std::size(days)) - 1)]) + u' ' +
                     QString::fromLatin1(times[pick(0, static_cast<int>(std::size(times)) - 1)]);
        } else {
            phrase = QStringLiteral("every") + (pick(0, 4) == 0 ? QStringLiteral("! ") : QStringLiteral(" ")) +
                     QString::fromLatin1(rules[pick(0, static_cast<int>(std::size(rules)) - 1)]) + u' ' +
                     QString::fromLatin1(times[pick(0, static_cast<int>(std::size(times)) - 1)]) + u' ' +
                     QString::fromLatin1(modifiers[pick(0, static_cast<int>(std::size(modifiers)) - 1)]);
        }
        QString out;
        for (const QChar c : phrase) {
            if (c == u'#') {
                out += pick(0, 15) == 0 ? digits(pick(3, 22)) : QString::number(pick(0, 40));
            } else {
                out += c;
            }
        }
        return out.simplified();
    }

    // Any UTF-16 code units: letters of several scripts, marks, spaces of
    // every kind, digits of other scripts, emoji, and unpaired surrogates.
    QString anyText(int maxLength) {
        static const char16_t pool[] = {
            u'a', u'Z', u'9', u' ', u'\t', u'\n', 0x00A0, 0x2028, 0x0085, 0x3000, u'.', u',', u'!', u'@', u':',
            0x0301, 0x0663, 0x0966, 0x05D0, 0x0627, 0x4E00, 0x00F1, 0x00E9, 0x0130, 0x017F, 0x212A, 0xFB00,
            0x200D, 0xFEFF, 0xFFFD, 0xFF11, 0xD800, 0xDBFF, 0xDC00, 0xDFFF,
        };
        QString out;
        const int length = pick(0, maxLength);
        for (int i = 0; i < length; ++i) {
            if (pick(0, 5) == 0) {
                out += grammarWords()[pick(0, static_cast<int>(grammarWords().size()) - 1)];
            } else if (pick(0, 20) == 0) {
                out += QString::fromUtf8("😀");
            } else {
                out += QChar(pool[pick(0, static_cast<int>(std::size(pool)) - 1)]);
            }
        }
        return out;
    }

    QString digits(int length) {
        QString out;
        for (int i = 0; i < length; ++i) out += QChar(u'0' + pick(0, 9));
        return out;
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

private:
    std::mt19937 m_random;
};

}  // namespace qiro::testing_support
