#include "QiroCore/Parsing/Grammar.h"

#include "QiroCore/Parsing/CheckedNumber.h"

#include <QChar>

namespace qiro::Grammar {

std::optional<int> weekdayNumber(QStringView word) {
    static constexpr QStringView kKeys[] = {u"mo", u"tu", u"we", u"th", u"fr", u"sa", u"su"};
    if (word.size() < 2) return std::nullopt;
    const QStringView head = word.first(2);
    for (int i = 0; i < 7; ++i) {
        if (head == kKeys[i]) return i + 1;
    }
    return std::nullopt;
}

std::optional<int> monthNumber(QStringView word) {
    static constexpr QStringView kKeys[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                            u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
    if (word.size() < 3) return std::nullopt;
    const QStringView head = word.first(3);
    for (int i = 0; i < 12; ++i) {
        if (head == kKeys[i]) return i + 1;
    }
    return std::nullopt;
}

std::optional<long long> ordinal(QStringView word) {
    static constexpr struct {
        QStringView word;
        int value;
    } kWords[] = {{u"first", 1}, {u"second", 2}, {u"third", 3}, {u"fourth", 4}, {u"fifth", 5}, {u"last", -1}};
    for (const auto& entry : kWords) {
        if (word == entry.word) return entry.value;
    }
    // The leading run of numeric characters (by code point, any script); only
    // ASCII digits read as a number, so "١٢th" is no ordinal.
    qsizetype end = 0;
    while (end < word.size()) {
        char32_t cp = word[end].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(cp) && end + 1 < word.size() && word[end + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(word[end], word[end + 1]);
            width = 2;
        }
        if (!QChar::isNumber(cp)) break;
        end += width;
    }
    if (end == 0) return std::nullopt;
    return checked::readDecimal(word.first(end));
}

std::optional<Unit> unit(QStringView word) {
    if (word.startsWith(u"mi")) return Unit::minute;
    if (word.startsWith(u"mo")) return Unit::month;
    if (word.isEmpty()) return std::nullopt;
    switch (word.front().unicode()) {
    case u'h': return Unit::hour;
    case u'd': return Unit::day;
    case u'w': return Unit::week;
    case u'y': return Unit::year;
    default: return std::nullopt;
    }
}

QString unitName(Unit unit) {
    switch (unit) {
    case Unit::minute: return QStringLiteral("minute");
    case Unit::hour: return QStringLiteral("hour");
    case Unit::day: return QStringLiteral("day");
    case Unit::week: return QStringLiteral("week");
    case Unit::month: return QStringLiteral("month");
    case Unit::year: return QStringLiteral("year");
    }
    return {};
}

}  // namespace qiro::Grammar
