#include "QiroCore/Assistant/OwnerValues.h"

#include "QiroCore/Assistant/OwnerWords.h"
#include "QiroCore/Store/Store.h"

#include <QHash>

namespace qiro::OwnerValues {

namespace {

QStringList foldedWords(const QString& text) {
    QStringList out;
    for (const OwnerWords::Token& t : OwnerWords::tokenize(text).tokens) {
        if (t.kind == OwnerWords::Token::Kind::word)
            out.append(t.text);
        else if (t.kind == OwnerWords::Token::Kind::quoted)
            out += t.text.split(u' ', Qt::SkipEmptyParts);
    }
    return out;
}

std::optional<int> smallNumber(const QString& word) {
    static const QHash<QString, int> words{{QStringLiteral("one"), 1},   {QStringLiteral("two"), 2},
                                           {QStringLiteral("three"), 3}, {QStringLiteral("four"), 4},
                                           {QStringLiteral("a"), 1},     {QStringLiteral("an"), 1}};
    bool ok = false;
    const int n = word.toInt(&ok);
    if (ok)
        return n;
    const auto it = words.constFind(word);
    return it == words.cend() ? std::nullopt : std::optional<int>(*it);
}

}  // namespace

bool sameDate(const QString& a, const QString& b, const Store& store) {
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    const DateParser& parser = store.dateParser();
    const Instant now = store.now();
    const std::optional<ParsedDate> x = parser.parse(a, now);
    const std::optional<ParsedDate> y = parser.parse(b, now);
    if (!x || !y)
        return false;
    if (x->isRecurring || y->isRecurring)
        return x->isRecurring == y->isRecurring &&
               DateParser::normalize(a).trimmed() == DateParser::normalize(b).trimmed();
    if (x->hasTime != y->hasTime)
        return false;
    if (!x->hasTime)
        return store.calendar().date(x->date) == store.calendar().date(y->date);
    return x->date == y->date;
}

std::optional<int> priority(const QString& words) {
    const QStringList w = foldedWords(words);
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QString& word = w[i];
        if (word.size() == 2 && word[0] == u'p' && word[1] >= u'1' && word[1] <= u'4')
            return word[1].unicode() - u'0';
        if (word == u"priority" && i + 1 < w.size())
            if (const std::optional<int> n = smallNumber(w[i + 1]); n && *n >= 1 && *n <= 4)
                return n;
    }
    return std::nullopt;
}

bool onlyPriority(const QString& words) {
    if (!priority(words))
        return false;
    for (const QString& w : foldedWords(words)) {
        const bool pn = w.size() == 2 && w[0] == u'p' && w[1] >= u'1' && w[1] <= u'4';
        if (!pn && !smallNumber(w) && w != u"priority" && w != u"to" && w != u"as" && w != u"the" && w != u"level")
            return false;
    }
    return true;
}

std::optional<bool> onOff(const QString& words) {
    std::optional<bool> found;
    for (const QString& w : foldedWords(words)) {
        std::optional<bool> v;
        if (w == u"on" || w == u"true" || w == u"enabled" || w == u"enable" || w == u"yes")
            v = true;
        else if (w == u"off" || w == u"false" || w == u"disabled" || w == u"disable" || w == u"no")
            v = false;
        if (!v)
            continue;
        if (found && *found != *v)
            return std::nullopt;  // both: the words do not say
        found = v;
    }
    return found;
}

std::optional<std::int64_t> minutes(const QString& words) {
    const QStringList w = foldedWords(words);
    std::int64_t total = 0;
    bool any = false;
    for (qsizetype i = 0; i < w.size(); ++i) {
        QString word = w[i];
        // "30min", "1h", "90m"
        qsizetype digits = 0;
        while (digits < word.size() && word[digits].isDigit())
            ++digits;
        std::optional<double> amount;
        QString unit;
        if (digits > 0 && digits < word.size()) {
            amount = word.left(digits).toDouble();
            unit = word.mid(digits);
        } else if (word == u"half" && i + 2 < w.size() && w[i + 1] == u"an" && w[i + 2] == u"hour") {
            total += 30;
            any = true;
            i += 2;
            continue;
        } else if (const std::optional<int> n = smallNumber(word); n && i + 1 < w.size()) {
            amount = *n;
            unit = w[i + 1];
            ++i;
        } else {
            bool ok = false;
            const double d = word.toDouble(&ok);
            if (ok && i + 1 < w.size()) {
                amount = d;
                unit = w[i + 1];
                ++i;
            }
        }
        if (!amount)
            continue;
        if (unit == u"m" || unit == u"min" || unit == u"mins" || unit == u"minute" || unit == u"minutes") {
            total += static_cast<std::int64_t>(*amount);
            any = true;
        } else if (unit == u"h" || unit == u"hr" || unit == u"hrs" || unit == u"hour" || unit == u"hours") {
            total += static_cast<std::int64_t>(*amount * 60);
            any = true;
        } else if (unit == u"d" || unit == u"day" || unit == u"days") {
            total += static_cast<std::int64_t>(*amount * 1440);
            any = true;
        }
        if (i + 3 < w.size() && w[i + 1] == u"and" && w[i + 2] == u"a" && w[i + 3] == u"half" &&
            (unit == u"hour" || unit == u"hours")) {
            total += 30;
            i += 3;
        }
    }
    return any ? std::optional<std::int64_t>(total) : std::nullopt;
}

QStringList nameWords(const QString& name) {
    QStringList w = foldedWords(name);
    if (!w.isEmpty() && w.front() == u"the")
        w.removeFirst();
    return w;
}

bool sameName(const QString& a, const QString& b) {
    const QStringList x = nameWords(a);
    return !x.isEmpty() && x == nameWords(b);
}

std::optional<QString> appearance(const QString& words, bool turnsOff) {
    const QStringList w = foldedWords(words);
    const bool dark = w.contains(QStringLiteral("dark")) || w.contains(QStringLiteral("night"));
    const bool light = w.contains(QStringLiteral("light"));
    const bool system = w.contains(QStringLiteral("system")) || w.contains(QStringLiteral("automatic")) ||
                        w.contains(QStringLiteral("auto"));
    if (int(dark) + int(light) + int(system) != 1)
        return std::nullopt;
    if (system)
        return QStringLiteral("System");
    if (turnsOff)
        return dark ? QStringLiteral("Light") : QStringLiteral("Dark");
    return dark ? QStringLiteral("Dark") : QStringLiteral("Light");
}

std::optional<std::int64_t> textSize(const QString& words) {
    const QString text = u' ' + foldedWords(words).join(u' ') + u' ';
    if (text.contains(QLatin1String(" extra large ")) || text.contains(QLatin1String(" extra-large ")))
        return 2;
    if (text.contains(QLatin1String(" largest ")) || text.contains(QLatin1String(" biggest ")) ||
        text.contains(QLatin1String(" maximum ")))
        return 3;
    if (text.contains(QLatin1String(" larger ")) || text.contains(QLatin1String(" large ")))
        return 1;
    if (text.contains(QLatin1String(" standard ")) || text.contains(QLatin1String(" normal ")) ||
        text.contains(QLatin1String(" default ")) || text.contains(QLatin1String(" regular ")))
        return 0;
    for (const QString& w : foldedWords(words)) {
        bool ok = false;
        const int n = w.toInt(&ok);
        if (ok && n >= 0 && n <= 3)
            return n;
    }
    return std::nullopt;
}

std::optional<QString> weekday(const QString& words) {
    static const QStringList days{QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
                                  QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday"),
                                  QStringLiteral("sunday")};
    std::optional<QString> found;
    for (const QString& w : foldedWords(words)) {
        QString day;
        if (days.contains(w))
            day = w;
        else if (w == u"system")
            day = w;
        if (day.isEmpty())
            continue;
        if (found && *found != day)
            return std::nullopt;
        found = day;
    }
    if (!found)
        return std::nullopt;
    QString out = *found;
    out[0] = out[0].toUpper();
    return out;
}

bool sameZone(const QString& words, const QString& zoneID) {
    const QString id = zoneID.trimmed().toLower();
    if (id.isEmpty())
        return false;
    const QStringList w = foldedWords(words);
    if (w.contains(id))
        return true;
    QString city = id.section(u'/', -1);
    city.replace(u'_', u' ');
    const QString said = u' ' + w.join(u' ') + u' ';
    return said.contains(u' ' + city + u' ') || said.contains(u' ' + id + u' ');
}

}  // namespace qiro::OwnerValues
