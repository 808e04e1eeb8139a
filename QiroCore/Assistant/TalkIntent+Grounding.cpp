// Correcting a decoded intent against the owner's own message: the stages in
// their order, each reading the copy as the earlier ones left it. No model, no
// tasks: the message, the date, the project and label names, fixed words.

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Foundation/Text.h"

#include <QSet>

#include <charconv>

namespace qiro {

namespace {

using Words = QStringList;

bool hasAny(const Words& words, std::initializer_list<const char*> list) {
    for (const char* w : list)
        if (words.contains(QLatin1String(w))) return true;
    return false;
}

bool isOneOf(const QString& word, std::initializer_list<const char*> list) {
    for (const char* w : list)
        if (word == QLatin1String(w)) return true;
    return false;
}

const char* const kLabelMark = "(?<![\\p{L}\\p{N}_])@([\\p{L}\\p{N}_-]+)";
const char* const kLabelWord = "\\blabel\\s+[\\\"']?([\\p{L}\\p{N}_-]+)";
const char* const kShowProject =
    "^(?:please\\s+)?(?:show|list)\\s+(?:me\\s+)?(?:the\\s+)?(.+?)\\s+project(?:\\s+tasks?)?[.!?]?$";
const char* const kFindText =
    "^(?:find|search(?:\\s+for)?)\\s+(?:tasks?\\s+(?:mentioning|containing|matching|titled|called|named)\\s+)?"
    "(.+?)[.!?]?$";
const char* const kGenericTasks = "^(?:(?:my|the|all)\\s+)*(?:(?:open|completed|done|finished|closed)\\s+)?tasks?$";
const char* const kTextKeyword = "\\b(?:mentioning|containing|matching|titled|called|named)\\b";
const char* const kPriority = "\\b(?:priority\\s*|p)([1-4])\\b";

QString firstCapture(const char* pattern, const QString& message) {
    const QStringList found = SystemWords::captures(QString::fromLatin1(pattern), message);
    return found.isEmpty() ? QString() : found.front();
}

bool matchesWhole(const char* pattern, const QString& text) {
    const Regex& regex = SystemWords::regexFor(QString::fromLatin1(pattern));
    const auto m = regex.firstMatch(text);
    return m && m->start() == 0 && m->end() == text.size();
}

bool searchFinds(const char* pattern, const QString& text) {
    return SystemWords::regexFor(QString::fromLatin1(pattern)).hasMatch(text);
}

std::optional<std::int64_t> wholeNumber(const QString& word) {
    const QByteArray utf8 = word.toUtf8();
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(utf8.constData(), utf8.constData() + utf8.size(), value);
    if (ec != std::errc() || ptr != utf8.constData() + utf8.size()) return std::nullopt;
    return value;
}

QString dayOffset(const CivilDate& day, int offset) {
    return TalkIntent::dayText(CivilDate::fromDayNumber(day.dayNumber() + offset));
}

}  // namespace

TalkIntent TalkIntent::grounded(const QString& message, Instant now, const CivilCalendar& calendar,
                                const QStringList& projectNames, const QStringList& labels) const {
    // Stage 0.
    if (kind == Kind::tools) return *this;
    TalkIntent copy = *this;

    const QString lower = message.toLower();
    const Words messageWords = SystemWords::wordList(lower);
    Words words = messageWords;
    while (!words.isEmpty() && isOneOf(words.front(), {"please", "can", "could", "would", "you", "kiv"}))
        words.removeFirst();
    const QString lead = words.isEmpty() ? QString() : words.front();
    const bool queryLike = isOneOf(lead, {"show", "list", "find", "search", "what", "which", "any", "anything",
                                          "completed", "done", "finished", "overdue", "upcoming"});
    bool isQuery = kind == Kind::query;
    const auto makeQuery = [&] {
        copy.kind = Kind::query;
        copy.action = Action::none;
        isQuery = true;
    };

    // Stage 1: filters a query-like message names.
    if (queryLike) {
        QString found = firstCapture(kLabelMark, message);
        if (found.isEmpty()) found = firstCapture(kLabelWord, message);
        if (!found.isEmpty()) copy.label = found;

        const QString shown = firstCapture(kShowProject, message);
        if (!shown.isEmpty() && text::graphemeCount(shown) <= 500) {
            copy.project = shown;
        } else if (lead != QLatin1String("find") && lead != QLatin1String("search")) {
            QStringList named;
            for (const QString& name : projectNames)
                if (SystemWords::containsWord(name, message)) named.append(name);
            if (named.size() == 1) copy.project = named.front();
        }

        if (copy.text.isEmpty()) {
            const QString sought = firstCapture(kFindText, message);
            if (!sought.isEmpty() && text::graphemeCount(sought) <= 500 &&
                (!matchesWhole(kGenericTasks, sought) || searchFinds(kTextKeyword, message)))
                copy.text = sought;
        }
        if (!copy.project.isEmpty() || !copy.label.isEmpty() || !copy.text.isEmpty()) makeQuery();
    }

    // Stage 2: completion words.
    if (queryLike &&
        (lower.contains(QLatin1String("did i do")) ||
         hasAny(words, {"complete", "finish", "completed", "done", "finished", "closed"})) &&
        copy.status != Status::ready) {
        if (isQuery || hasAny(words, {"tasks", "task"})) {
            makeQuery();
            copy.status = hasAny(words, {"including", "include"})                     ? Status::any
                          : hasAny(words, {"not", "without", "exclude", "excluding"}) ? Status::open
                                                                                      : Status::done;
        } else {
            isQuery = false;
        }
    }

    if (isQuery) {
        // Stage 3: a tagged request means the label, not a project of the same name.
        const bool tags = message.contains(QLatin1Char('@')) ||
                          hasAny(words, {"tag", "tags", "tagged", "label", "labels", "labeled", "labelled"});
        if (tags) {
            if (copy.label.isEmpty()) {
                for (const QString& l : labels) {
                    if (equalNames(l, copy.project)) {
                        copy.label = l;
                        break;
                    }
                }
            }
            if (equalNames(copy.label, copy.project)) copy.project.clear();
        }

        // Stage 4: due and priority.
        if (copy.due == DateFilter::any && words.contains(QLatin1String("due")) && !copy.from.isEmpty() &&
            !copy.to.isEmpty())
            copy.due = DateFilter::range;

        QSet<std::int64_t> priorities;
        for (const QString& digit : SystemWords::captures(QString::fromLatin1(kPriority), message))
            priorities.insert(digit.toLongLong());
        static const QStringList numberWords{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                             QStringLiteral("four")};
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (words[i] != QLatin1String("priority")) continue;
            const qsizetype n = numberWords.indexOf(words[i + 1]);
            if (n >= 0) priorities.insert(n + 1);
        }
        if (priorities.size() == 1 && !hasAny(words, {"except", "not"})) copy.priority = *priorities.begin();

        QStringList dayWords;
        for (const char* w : {"today", "tomorrow", "yesterday"})
            if (words.contains(QLatin1String(w))) dayWords.append(QLatin1String(w));
        const bool rangeWord = hasAny(words, {"from", "through", "until", "between", "before", "after", "since", "by",
                                              "next", "week", "month", "and", "or"});
        if (dayWords.size() == 1 && !rangeWord) {
            if (dayWords.front() == QLatin1String("today")) {
                if (!(words.contains(QLatin1String("overdue")) && copy.due == DateFilter::overdue)) {
                    copy.due =
                        hasAny(words, {"only", "exclude", "excluding"}) ? DateFilter::todayOnly : DateFilter::today;
                    copy.from.clear();
                    copy.to.clear();
                }
            } else {
                const int offset = dayWords.front() == QLatin1String("tomorrow") ? 1 : -1;
                copy.due = DateFilter::range;
                copy.from = copy.to = dayOffset(calendar.date(now), offset);
            }
        }

        // Stage 5: when the work was finished, not when it was due.
        if (copy.status == Status::done && queryLike &&
            (hasAny(words, {"finish", "finished", "complete", "completed", "done"}) ||
             lower.contains(QLatin1String("did i do")))) {
            copy.status = Status::done;
            if (!words.contains(QLatin1String("due"))) {
                const Instant base = calendar.startOfDay(now);
                QList<int> offsets;
                if (words.contains(QLatin1String("today"))) offsets.append(0);
                if (words.contains(QLatin1String("yesterday"))) offsets.append(-1);
                if (offsets.size() == 1) {
                    copy.completedFrom = copy.completedTo = dayOffset(calendar.date(base), offsets.front());
                } else if (lower.contains(QLatin1String("this week")) || lower.contains(QLatin1String("last week"))) {
                    const Instant shifted =
                        words.contains(QLatin1String("last")) ? calendar.addingDays(base, -7) : base;
                    const CivilDate first = calendar.date(calendar.startOfWeek(shifted));
                    copy.completedFrom = dayOffset(first, 0);
                    copy.completedTo = dayOffset(first, 6);
                } else if (copy.completedFrom.isEmpty() && copy.completedTo.isEmpty() &&
                           copy.due == DateFilter::range) {
                    copy.completedFrom = copy.from;
                    copy.completedTo = copy.to;
                }
                if (!copy.completedFrom.isEmpty() && !copy.completedTo.isEmpty()) {
                    copy.due = DateFilter::any;
                    copy.from.clear();
                    copy.to.clear();
                }
            }
        }
    }

    // Stage 6: selection words.
    if (kind != Kind::create && isOneOf(lead, {"open", "show", "list"})) {
        const bool shows = lead != QLatin1String("open");
        if (shows && copy.action == Action::open) {
            copy.kind = scope == Scope::last ? Kind::reference : Kind::query;
            copy.action = Action::none;
        }
        Words rest = words.mid(1);
        if (!rest.isEmpty() && rest.front() == QLatin1String("me")) rest.removeFirst();
        if (!rest.isEmpty() && rest.front() == QLatin1String("the")) rest.removeFirst();
        if (!rest.isEmpty() && (rest.back() == QLatin1String("one") || rest.back() == QLatin1String("task")))
            rest.removeLast();

        if (rest.size() == 1) {
            static const QStringList ordinals{
                QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),   QStringLiteral("fourth"),
                QStringLiteral("fifth"), QStringLiteral("sixth"),  QStringLiteral("seventh"), QStringLiteral("eighth"),
                QStringLiteral("ninth"), QStringLiteral("tenth")};
            const QString& word = rest.front();
            bool read = true;
            if (word == QLatin1String("last")) {
                copy.selection = Selection::last;
            } else if (const qsizetype i = ordinals.indexOf(word); i >= 0) {
                copy.index = i + 1;
                copy.selection = i == 0 ? Selection::first : Selection::index;
            } else if (const auto n = wholeNumber(word); n && *n >= 1) {
                copy.selection = Selection::index;
                copy.index = *n;
            } else if (isOneOf(word, {"those", "them", "these", "it"})) {
                copy.selection = Selection::all;
            } else {
                read = false;
            }
            if (read) {
                copy.kind = shows ? Kind::reference : Kind::action;
                copy.action = shows ? Action::none : Action::open;
                copy.scope = Scope::last;
            }
        } else if (rest.isEmpty() && shows && messageWords.contains(QLatin1String("me"))) {
            copy.kind = Kind::reference;
            copy.action = Action::none;
            copy.scope = Scope::last;
            copy.selection = Selection::all;
        }
    }
    return copy;
}

}  // namespace qiro
