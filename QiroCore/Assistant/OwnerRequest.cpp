#include "QiroCore/Assistant/OwnerRequest.h"

#include "QiroCore/Assistant/OwnerNames.h"
#include "QiroCore/Assistant/OwnerWords.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QSet>

namespace qiro {

using OwnerWords::Token;
using Change = OwnerRequest::Change;
using Kind = Token::Kind;

bool OwnerRequest::asksChange() const {
    for (const Ask& ask : asks)
        if (ask.isRequest())
            return true;
    return false;
}

QList<const OwnerRequest::Ask*> OwnerRequest::requests() const {
    QList<const Ask*> out;
    for (const Ask& ask : asks)
        if (ask.isRequest())
            out.append(&ask);
    return out;
}

namespace OwnerRequestGrammar {

namespace {

const QHash<QString, Change>& verbs() {
    static const QHash<QString, Change> table = [] {
        QHash<QString, Change> t;
        const auto put = [&](Change c, std::initializer_list<const char*> words) {
            for (const char* w : words)
                t.insert(QString::fromLatin1(w), c);
        };
        put(Change::complete, {"complete", "finish", "check", "tick", "cross", "close", "mark", "done"});
        put(Change::reopen, {"reopen", "uncomplete", "uncheck", "untick", "unfinish"});
        put(Change::move, {"move", "reschedule", "postpone", "push", "defer", "bump", "shift", "delay", "put",
                           "schedule", "place", "send"});
        put(Change::set, {"set", "change", "make", "update", "adjust", "give"});
        put(Change::prioritize, {"prioritize", "prioritise", "deprioritize", "deprioritise"});
        put(Change::rename, {"rename", "retitle", "call", "name"});
        put(Change::remove, {"delete", "remove", "trash", "erase", "drop"});
        put(Change::clear, {"clear", "unschedule", "unset", "wipe", "unplace"});
        put(Change::label, {"label", "tag"});
        put(Change::unlabel, {"untag", "unlabel"});
        put(Change::add, {"add", "create", "new", "jot", "capture"});
        put(Change::remind, {"remind"});
        put(Change::comment, {"comment", "note", "annotate"});
        put(Change::duplicate, {"duplicate", "copy", "clone"});
        put(Change::handOff, {"hand", "delegate", "pass", "assign", "start", "let", "have"});
        put(Change::takeBack, {"take", "stop", "cancel", "withdraw"});
        put(Change::retry, {"retry", "restart", "try", "rerun"});
        put(Change::accept, {"accept", "approve"});
        put(Change::dismiss, {"dismiss", "reject", "discard"});
        put(Change::answer, {"answer", "reply", "respond", "choose", "pick"});
        put(Change::hold, {"hold", "skip"});
        put(Change::message, {"tell", "message", "steer"});
        put(Change::indent, {"indent", "nest"});
        put(Change::outdent, {"outdent", "unnest", "promote"});
        put(Change::archive, {"archive"});
        put(Change::unarchive, {"unarchive", "restore"});
        put(Change::favorite, {"favorite", "favourite", "star", "pin"});
        put(Change::unfavorite, {"unfavorite", "unfavourite", "unstar", "unpin"});
        put(Change::color, {"color", "colour", "paint", "recolor", "recolour"});
        put(Change::plan, {"plan"});
        put(Change::exportData, {"export"});
        put(Change::importData, {"import"});
        put(Change::turn, {"turn", "switch", "enable", "disable", "use", "activate", "deactivate"});
        put(Change::remember, {"remember", "learn"});
        put(Change::forget, {"forget"});
        put(Change::decline, {"decline"});
        put(Change::repeat, {"repeat"});
        put(Change::collapse, {"collapse", "expand", "fold", "unfold"});
        put(Change::describe, {"edit", "write", "describe", "rewrite"});
        return t;
    }();
    return table;
}

// The words that come before a change's value.
QSet<QString> linksOf(Change change) {
    const auto set = [](std::initializer_list<const char*> words) {
        QSet<QString> s;
        for (const char* w : words)
            s.insert(QString::fromLatin1(w));
        return s;
    };
    switch (change) {
    case Change::move: return set({"to", "into", "onto", "until", "till", "for", "on", "in", "under", "by", "at"});
    case Change::set: return set({"to", "as", "due", "for", "at", "on", "into"});
    case Change::prioritize: return set({"to", "as"});
    case Change::rename: return set({"to", "as", "into"});
    case Change::remove:
    case Change::clear:
    case Change::unlabel: return set({"from", "on", "of", "off"});
    case Change::label: return set({"as", "with"});
    case Change::add: return set({"to", "in", "into", "under", "on", "onto", "for"});
    case Change::remind: return set({"at", "in", "on", "before", "by", "tomorrow", "today", "tonight", "next", "every"});
    case Change::comment:
    case Change::answer:
    case Change::message: return set({"saying", "that", "with", "to"});
    case Change::duplicate: return set({"to", "into", "in"});
    case Change::indent: return set({"under", "into", "below"});
    case Change::handOff: return set({"to"});
    case Change::color: return set({"to", "as"});
    case Change::turn: return set({"to", "into"});
    case Change::plan: return set({"for"});
    case Change::describe: return set({"to", "as", "saying"});
    case Change::repeat: return set({"every", "each", "daily", "weekly", "monthly", "yearly", "on"});
    default: return {};
    }
}

const QSet<QString>& questionLeads() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {"what", "what's", "whats", "which", "when", "when's", "where", "where's", "who", "who's",
                              "why", "how", "how's", "is", "isn't", "are", "aren't", "am", "was", "were", "do", "does",
                              "did", "didn't", "doesn't", "have", "has", "had", "should", "shall", "any", "anything",
                              "whose", "will", "would", "could", "can", "may", "might"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

const QSet<QString>& subjects() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {"i", "i'm", "i'll", "i've", "i'd", "we", "we're", "we'll", "it", "it's", "its", "that",
                              "that's", "this", "they", "they're", "he", "she", "there", "there's", "you", "you're",
                              "nothing", "everything", "something", "someone"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

const QSet<QString>& leadFillers() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {"and", "then", "also", "but", "so", "ok", "okay", "hey", "hi", "hello", "please", "pls",
                              "plz", "just", "kiv", "now", "oh", "yes", "alright", "right", "kindly", "quickly"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

const QSet<QString>& trailFillers() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {"please", "pls", "plz", "kiv", "thanks", "thx", "asap", "ok", "okay", "too"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

QString singular(const QString& noun) {
    if (noun.endsWith(u's') && noun.size() > 3 && !noun.endsWith(QLatin1String("ss")))
        return noun.chopped(1);
    return noun;
}

const QSet<QString>& fieldNouns() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {"date", "due", "deadline", "start", "priority", "label", "tag", "reminder", "subtask",
                              "comment", "note", "description", "duration", "calendar", "section", "project",
                              "filter", "link", "draft", "result", "suggestion", "answer", "brief", "color", "colour",
                              "layout", "board", "time", "recurrence", "schedule", "handoff", "hand-off", "title",
                              "name", "favorite", "favourite", "backup", "option", "question", "watching", "day",
                              "week", "everything", "data", "task", "line"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

class Reader {
public:
    Reader(const QString& words, const OwnerRequestContext& context)
        : m_line(OwnerWords::tokenize(words)), m_context(context), m_names(m_line, context),
          m_own(context.pointing.ownTask.has_value()) {
        m_request.words = words;
    }

    OwnerRequest read() {
        const QList<Token>& t = m_line.tokens;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= t.size(); ++i) {
            const bool end = i == t.size() ||
                             (t[i].kind == Kind::mark && (t[i].isMark(u'.') || t[i].isMark(u'!') || t[i].isMark(u'?') ||
                                                          t[i].isMark(u';')) &&
                              !m_names.inside(i));
            if (!end)
                continue;
            // A sentence that ends in "?" (several marks: the last).
            qsizetype stop = i;
            while (stop < t.size() && t[stop].kind == Kind::mark &&
                   (t[stop].isMark(u'?') || t[stop].isMark(u'!') || t[stop].isMark(u'.')))
                ++stop;
            bool asked = false;
            for (qsizetype k = i; k < stop; ++k)
                asked = asked || t[k].isMark(u'?');
            if (i > start)
                sentence(start, i, asked);
            start = stop > i ? stop : i + 1;
            i = std::max(i, stop - 1);
        }
        for (const OwnerRequest::Ask& ask : m_request.asks) {
            if (ask.negated)
                continue;
            for (const QUuid& id : ask.object.tasks + ask.valueNames.tasks)
                if (!ask.object.points && !m_request.mentioned.contains(id))
                    m_request.mentioned.append(id);
        }
        return m_request;
    }

private:
    const Token& tok(qsizetype i) const { return m_line.tokens[i]; }
    bool word(qsizetype i, const char* w, qsizetype last) const { return i < last && tok(i).is(w); }

    // Whether a new clause starts at token i.
    bool startsClause(qsizetype i, qsizetype last) const {
        while (i < last && (tok(i).isAnyOf({"and", "then", "also", "please", "kiv", "so", "but"}) || tok(i).isMark(u',')))
            ++i;
        if (i >= last || tok(i).kind != Kind::word || m_names.covering(i))
            return false;
        const QString& w = tok(i).text;
        if (w == u"keep" || w == u"leave" || w == u"ensure" || w == u"never" || w == u"don't" || w == u"dont" ||
            w == u"not" || w == u"let's" || w == u"lets")
            return true;
        if (w == u"call" || w == u"name")  // "call" only renames as "call it ..."
            return i + 1 < last && tok(i + 1).isAnyOf({"it", "this", "that"});
        return verbs().contains(w) || questionLeads().contains(w) || subjects().contains(w);
    }

    void sentence(qsizetype first, qsizetype last, bool asked) {
        qsizetype start = first;
        for (qsizetype i = first; i <= last; ++i) {
            bool cut = i == last;
            if (!cut && !m_names.covering(i) &&
                (tok(i).isMark(u',') || tok(i).isAnyOf({"and", "then", "but", "plus"})) && i > start)
                cut = startsClause(i + 1, last) || (tok(i).isMark(u',') && i + 1 < last && tok(i + 1).isAnyOf({"and", "then", "but"}) && startsClause(i + 2, last));
            if (!cut)
                continue;
            if (i > start)
                clause(start, i, asked);
            start = i + 1;
        }
    }

    // "… to Kiv": Kiv as the value of a verb, not an address.
    bool kivAsValue(qsizetype first, qsizetype at) const {
        return tok(at).is("kiv") && at > first && tok(at - 1).isAnyOf({"to", "for", "with", "from", "over"});
    }

    // Words that only list names: a continuation of the ask before ("complete A, then B").
    bool onlyNames(qsizetype first, qsizetype last) const {
        bool any = false;
        for (qsizetype i = first; i < last; ++i) {
            if (m_names.covering(i) || tok(i).kind == Kind::quoted) {
                any = true;
                continue;
            }
            if (tok(i).kind == Kind::mark || tok(i).isAnyOf({"and", "the", "my", "then", "also", "too", "a", "an"}))
                continue;
            return false;
        }
        return any;
    }

    void clause(qsizetype first, qsizetype last, bool asked) {
        // Fillers and an address to Kiv at both ends.
        while (first < last && (tok(first).kind == Kind::mark ||
                                (tok(first).kind == Kind::word && leadFillers().contains(tok(first).text) &&
                                 !m_names.covering(first))))
            ++first;
        while (last > first && ((tok(last - 1).kind == Kind::mark && !tok(last - 1).isMark(u'"')) ||
                                (tok(last - 1).kind == Kind::word && trailFillers().contains(tok(last - 1).text) &&
                                 !m_names.covering(last - 1) && !kivAsValue(first, last - 1))))
            --last;
        if (last - first >= 2 && tok(last - 2).is("for") && tok(last - 1).is("me"))
            last -= 2;
        if (last - first >= 2 && tok(last - 2).is("thank") && tok(last - 1).is("you"))
            last -= 2;
        if (first >= last)
            return;
        const QString clauseWords = m_line.typedSpan(first, last);

        // "can you ...", "I'd like you to ...": a request, question mark or not.
        bool courteous = false;
        if (last - first >= 2 && tok(first).isAnyOf({"can", "could", "would", "will"}) && tok(first + 1).is("you")) {
            courteous = true;
            first += 2;
        } else if (tok(first).isAnyOf({"i", "i'd"})) {
            qsizetype k = first + 1;
            while (k < last && tok(k).isAnyOf({"want", "would", "like", "need", "you", "to"}))
                ++k;
            if (k > first + 2 && tok(k - 1).is("to") && tok(k - 2).is("you")) {
                courteous = true;
                first = k;
            }
        } else if (tok(first).isAnyOf({"let's", "lets"})) {
            courteous = true;
            ++first;
        } else if (last - first >= 2 && tok(first).is("let") && tok(first + 1).is("us")) {
            courteous = true;
            first += 2;
        } else if (last - first >= 2 && tok(first).is("go") && tok(first + 1).is("ahead")) {
            first += 2;
            if (first < last && tok(first).is("and"))
                ++first;
        }
        while (first < last && tok(first).isAnyOf({"please", "kindly", "just", "also"}))
            ++first;
        if (first >= last)
            return;

        OwnerRequest::Ask ask;
        ask.clause = clauseWords;
        // Never a request: "don't", "never", "not", "no need to"; "keep", "leave", "make sure".
        if (tok(first).isAnyOf({"don't", "dont", "never", "not"})) {
            ask.negated = true;
            ++first;
        } else if (last - first >= 2 && tok(first).is("do") && tok(first + 1).is("not")) {
            ask.negated = true;
            first += 2;
        } else if (last - first >= 3 && tok(first).is("no") && tok(first + 1).is("need") && tok(first + 2).is("to")) {
            ask.negated = true;
            first += 3;
        } else if ((tok(first).is("make") || tok(first).is("be")) && last - first >= 2 && tok(first + 1).is("sure")) {
            ask.keeps = true;
            first += 2;
        } else if (tok(first).isAnyOf({"ensure"})) {
            ask.keeps = true;
            ++first;
        } else if (tok(first).isAnyOf({"keep", "leave"}) && !(last - first >= 2 && tok(first + 1).is("watching"))) {
            ask.keeps = true;
            ++first;
        }
        while (first < last && tok(first).isAnyOf({"ever", "please", "to", "that", "you"}) && (ask.negated || ask.keeps))
            ++first;
        for (qsizetype i = first; i < last; ++i)
            if (!m_names.covering(i) &&
                tok(i).isAnyOf({"stays", "stay", "remains", "remain", "staying", "remaining", "unchanged", "alone"}))
                ask.keeps = true;
        if (first >= last) {
            if (ask.negated || ask.keeps)
                m_request.asks.append(ask);
            return;
        }

        const QString lead = tok(first).kind == Kind::word && !m_names.covering(first) ? tok(first).text : QString();
        const bool leadIsVerb =
            verbs().contains(lead) ||
            ((lead == u"open" || lead == u"show") && (hasWord(first, last, "backup") || hasWord(first, last, "backups"))) ||
            (lead == u"keep" && last - first >= 2 && tok(first + 1).is("watching"));
        // Only a question.
        if (!courteous && !ask.negated && !ask.keeps &&
            ((questionLeads().contains(lead) && !(lead == u"have" && last - first >= 2 && tok(first + 1).is("kiv"))) ||
             (asked && !leadIsVerb))) {
            m_request.question = true;
            for (const OwnerNames::Mention& m : m_names.mentions())
                if (m.first >= first && m.last <= last)
                    for (const QUuid& id : m.tasks)
                        if (!m_request.mentioned.contains(id))
                            m_request.mentioned.append(id);
            return;
        }

        // "I finished Call Dad", "Call Dad is done".
        if (completedStatement(first, last, ask))
            return;
        if (subjects().contains(lead)) {
            if (ask.negated || ask.keeps)
                m_request.asks.append(ask);
            return;  // a statement, not a request
        }
        if (!leadIsVerb) {
            // A list of names after an ask continues it.
            if (!ask.negated && !ask.keeps && onlyNames(first, last) && !m_request.asks.isEmpty() &&
                m_request.asks.last().isRequest()) {
                OwnerRequest::Ask& previous = m_request.asks.last();
                const OwnerRequest::Names more = m_names.resolve(first, last, m_own, true);
                for (const QUuid& id : more.tasks)
                    if (!previous.object.tasks.contains(id))
                        previous.object.tasks.append(id);
                previous.object.projects += more.projects;
                previous.object.sections += more.sections;
                previous.object.labels += more.labels;
                previous.object.filters += more.filters;
                previous.object.sharedTitles += more.sharedTitles;
                previous.object.items += more.items;
                return;
            }
            if (ask.negated || ask.keeps)
                m_request.asks.append(ask);
            return;
        }
        verbClause(first, last, ask);
    }

    bool completedStatement(qsizetype first, qsizetype last, OwnerRequest::Ask& ask) {
        // "I (just) finished X", "I've done X", "I did X".
        if (tok(first).isAnyOf({"i", "i've", "we", "we've"})) {
            qsizetype k = first + 1;
            while (k < last && tok(k).isAnyOf({"just", "have", "already", "finally"}))
                ++k;
            if (k < last && tok(k).isAnyOf({"finished", "completed", "did", "done"}) && !m_names.covering(k) && k + 1 < last) {
                ask.change = Change::complete;
                ask.verb = tok(k).text;
                fill(ask, k + 1, last, k + 1, last);
                m_request.asks.append(ask);
                return true;
            }
            return false;
        }
        // "X is done", "X and Y are finished".
        if (last - first >= 3 && tok(last - 1).isAnyOf({"done", "finished", "complete", "completed"}) &&
            !m_names.covering(last - 1)) {
            qsizetype k = last - 2;
            if (k > first && tok(k).isAnyOf({"now", "all"}))
                --k;
            if (k > first && tok(k).isAnyOf({"is", "are", "was", "were", "'s"}) && !m_names.covering(k)) {
                ask.change = Change::complete;
                ask.verb = tok(last - 1).text;
                fill(ask, first, k, k, k);
                m_request.asks.append(ask);
                return true;
            }
        }
        return false;
    }

    void verbClause(qsizetype first, qsizetype last, OwnerRequest::Ask& ask) {
        const QString verb = tok(first).text;
        Change change = verbs().value(verb);
        qsizetype objFirst = first + 1;

        // The verb's own forms.
        if (verb == u"take") {
            if (objFirst < last && tok(objFirst).is("back")) {
                ++objFirst;
                ask.particles << QStringLiteral("back");
            } else if (!(last - 1 > objFirst && tok(last - 1).is("back"))) {
                return;
            }
        } else if (verb == u"get") {
            return;
        } else if (verb == u"start") {
            if (hasWord(first, last, "week")) {
                change = Change::turn;  // "start the week on Monday"
            } else if (objFirst < last && tok(objFirst).isAnyOf({"on", "working"})) {
                objFirst += tok(objFirst).is("working") && objFirst + 1 < last && tok(objFirst + 1).is("on") ? 2 : 1;
            } else if (objFirst >= last || tok(objFirst).isAnyOf({"with", "by", "from", "at"})) {
                return;  // "start with the first step": no task to hand off
            }
        } else if (verb == u"let" || verb == u"have") {
            if (!(objFirst < last && tok(objFirst).is("kiv")))
                return;
            ++objFirst;
            while (objFirst < last && tok(objFirst).isAnyOf({"do", "handle", "take", "work", "on", "care", "of", "to"}))
                ++objFirst;
        } else if (verb == u"stop") {
            while (objFirst < last && tok(objFirst).isAnyOf({"working", "work", "doing", "on", "with"}))
                ++objFirst;
            if (objFirst >= last)
                return;  // a bare "stop" ends a turn; it changes nothing
        } else if (verb == u"cancel") {
            if (objFirst >= last)
                return;
        } else if (verb == u"try") {
            if (!(last - 1 > objFirst && tok(last - 1).is("again")))
                return;
            --last;
        } else if (verb == u"call" || verb == u"name") {
            if (!(objFirst < last && tok(objFirst).isAnyOf({"it", "this", "that"})))
                return;
            ask.change = Change::rename;
            ask.verb = verb;
            ask.link = QStringLiteral("to");
            fill(ask, objFirst, objFirst + 1, objFirst + 1, last);
            m_request.asks.append(ask);
            return;
        } else if (verb == u"mark") {
            const QString rest = m_line.foldedSpan(objFirst, last);
            const bool undone = rest.contains(QLatin1String("not done")) || rest.contains(QLatin1String("undone")) ||
                                rest.contains(QLatin1String("incomplete")) || rest.contains(QLatin1String("not complete")) ||
                                rest.contains(QLatin1String("unfinished")) || rest.contains(QLatin1String("not finished"));
            const bool done = !undone && (hasWord(objFirst, last, "done") || hasWord(objFirst, last, "complete") ||
                                          hasWord(objFirst, last, "completed") || hasWord(objFirst, last, "finished"));
            change = undone ? Change::reopen : done ? Change::complete : Change::set;
        } else if (verb == u"done") {
            if (objFirst < last && tok(objFirst).is("with"))
                ++objFirst;
        } else if (verb == u"keep") {
            change = Change::keepWatching;
            ++objFirst;
        } else if (verb == u"open" || verb == u"show") {
            change = Change::backups;
        } else if (verb == u"remind") {
            if (objFirst < last && tok(objFirst).is("me"))
                ++objFirst;
            if (objFirst < last && tok(objFirst).is("to")) {
                // "remind me to call Dad tomorrow": a new task.
                change = Change::add;
                ++objFirst;
                ask.nouns << QStringLiteral("reminder");
            } else if (objFirst < last && tok(objFirst).isAnyOf({"about", "of"})) {
                ++objFirst;
            }
        } else if (verb == u"give" || verb == u"send") {
            // "give Call Dad to Kiv": a hand-off.
            if (last - 1 > objFirst && tok(last - 1).is("kiv") && tok(last - 2).is("to")) {
                change = Change::handOff;
            }
        } else if (verb == u"hand" || verb == u"pass" || verb == u"assign" || verb == u"delegate") {
            change = Change::handOff;
        } else if (verb == u"use" || verb == u"switch") {
            if (hasWord(objFirst, last, "draft") || hasWord(objFirst, last, "result") || hasWord(objFirst, last, "answer"))
                change = verb == u"use" ? Change::accept : change;
        } else if (verb == u"restore" || verb == u"open" || verb == u"show") {
            if (hasWord(objFirst, last, "backup") || hasWord(objFirst, last, "backups"))
                change = Change::backups;
        } else if (verb == u"comment" || verb == u"note") {
            if (objFirst < last && tok(objFirst).isAnyOf({"on", "to"}))
                ++objFirst;
        }
        ask.change = change;
        ask.verb = verb;

        // Particles right after the verb and at the end.
        static const QSet<QString> leading{QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("back"),
                                           QStringLiteral("over"), QStringLiteral("up"), QStringLiteral("down"),
                                           QStringLiteral("out")};
        static const QSet<QString> trailing{
            QStringLiteral("off"),      QStringLiteral("on"),        QStringLiteral("back"),   QStringLiteral("over"),
            QStringLiteral("up"),       QStringLiteral("down"),      QStringLiteral("again"),  QStringLiteral("forever"),
            QStringLiteral("done"),     QStringLiteral("complete"),  QStringLiteral("completed"), QStringLiteral("finished"),
            QStringLiteral("undone"),   QStringLiteral("incomplete"), QStringLiteral("as"),    QStringLiteral("not"),
            QStringLiteral("good"),     QStringLiteral("for"),       QStringLiteral("reset"), QStringLiteral("now")};
        while (objFirst < last && tok(objFirst).kind == Kind::word && leading.contains(tok(objFirst).text) &&
               !m_names.covering(objFirst) && !(tok(objFirst).is("on") && change != Change::turn &&
                                                change != Change::handOff && change != Change::comment)) {
            ask.particles << tok(objFirst).text;
            ++objFirst;
        }
        qsizetype end = last;
        while (end > objFirst && tok(end - 1).kind == Kind::word && trailing.contains(tok(end - 1).text) &&
               !m_names.covering(end - 1)) {
            // "for" and "as" only as part of "for good" / "as done".
            const QString& w = tok(end - 1).text;
            if ((w == u"for" || w == u"as" || w == u"not") && ask.particles.isEmpty())
                break;
            if (w == u"on" && change != Change::turn)
                break;
            ask.particles.prepend(w);
            --end;
        }
        if (ask.particles.contains(QStringLiteral("good")) && !ask.particles.contains(QStringLiteral("for")))
            ask.particles.removeAll(QStringLiteral("good"));

        // Field nouns.
        for (qsizetype i = first + 1; i < last; ++i)
            if (tok(i).kind == Kind::word && !m_names.covering(i)) {
                const QString noun = singular(tok(i).text);
                if (fieldNouns().contains(noun) && !ask.nouns.contains(noun))
                    ask.nouns << noun;
            }

        // The value after the first link word outside a name.
        const QSet<QString> links = linksOf(change);
        qsizetype link = -1;
        for (qsizetype i = objFirst; i < end; ++i) {
            if (m_names.covering(i) || tok(i).kind != Kind::word)
                continue;
            if (links.contains(tok(i).text)) {
                link = i;
                break;
            }
        }
        // "comment on X: text", "answer: yes"
        if (link < 0 && (change == Change::comment || change == Change::answer || change == Change::message ||
                         change == Change::describe))
            for (qsizetype i = objFirst; i < end; ++i)
                if (tok(i).isMark(u':') && !m_names.covering(i)) {
                    link = i;
                    break;
                }
        if (link >= 0) {
            ask.link = tok(link).kind == Kind::word ? tok(link).text : QStringLiteral(":");
            // "due" stays part of the date ("due friday"); "tomorrow", "next" and "every" are the value's own.
            const bool keepsLink = ask.link == u"tomorrow" || ask.link == u"today" || ask.link == u"tonight" ||
                                   ask.link == u"next" || ask.link == u"every" || ask.link == u"each" ||
                                   ask.link == u"daily" || ask.link == u"weekly" || ask.link == u"monthly" ||
                                   ask.link == u"yearly";
            fill(ask, objFirst, link, keepsLink ? link : link + 1, end);
        } else {
            qsizetype valueFirst = end;
            if (change == Change::set || change == Change::color || change == Change::prioritize ||
                change == Change::label || change == Change::turn || change == Change::move)
                valueFirst = trailingValue(objFirst, end, change);
            fill(ask, objFirst, valueFirst, valueFirst, end);
        }
        m_request.asks.append(ask);
    }

    bool hasWord(qsizetype first, qsizetype last, const char* w) const {
        for (qsizetype i = first; i < last; ++i)
            if (tok(i).is(w) && !m_names.covering(i))
                return true;
        return false;
    }

    // Where a value written without a link word begins ("make Call Dad p1",
    // "colour Home red", "label it errand"); `last` when none does.
    qsizetype trailingValue(qsizetype first, qsizetype last, Change change) const {
        if (last - first < 2)
            return last;
        const Token& end = tok(last - 1);
        if (m_names.covering(last - 1) && change != Change::label)
            return last;
        static const QSet<QString> colors{QStringLiteral("red"),    QStringLiteral("orange"), QStringLiteral("yellow"),
                                          QStringLiteral("green"),  QStringLiteral("blue"),   QStringLiteral("purple"),
                                          QStringLiteral("pink"),   QStringLiteral("grey"),   QStringLiteral("gray"),
                                          QStringLiteral("teal"),   QStringLiteral("mint"),   QStringLiteral("lavender"),
                                          QStringLiteral("slate"),  QStringLiteral("olive"),  QStringLiteral("brown"),
                                          QStringLiteral("violet"), QStringLiteral("magenta"), QStringLiteral("charcoal"),
                                          QStringLiteral("sky"),    QStringLiteral("lime"),   QStringLiteral("berry"),
                                          QStringLiteral("sage"),   QStringLiteral("sand"),   QStringLiteral("lilac"),
                                          QStringLiteral("rose")};
        const QString& w = end.text;
        if (w.size() == 2 && w[0] == u'p' && w[1] >= u'1' && w[1] <= u'4')
            return last - 1;
        if (last - first >= 3 && tok(last - 2).is("priority"))
            return last - 2;
        if (colors.contains(w) && (change == Change::set || change == Change::color))
            return last - 1;
        if (change == Change::label && last - first >= 2)
            return last - 1;
        if (change == Change::set || change == Change::move) {
            // A date at the end ("move Call Dad tomorrow", "set it due friday").
            for (qsizetype k = std::max(first + 1, last - 4); k < last; ++k) {
                if (m_names.covering(k) && !m_names.covering(k)->tasks.isEmpty())
                    continue;
                if (tok(k).is("due")) return k;
                const QString phrase = m_line.typedSpan(k, last);
                if (m_context.store.dateParser().parse(phrase, m_context.store.now()))
                    return k;
            }
        }
        return last;
    }

    void fill(OwnerRequest::Ask& ask, qsizetype objFirst, qsizetype objLast, qsizetype valueFirst, qsizetype valueLast) {
        // New names (a new task, a new title, a comment) are never looked up loosely.
        // Values are read only as stored names.
        const bool objectIsNew = ask.change == Change::add || ask.change == Change::describe;
        ask.object = m_names.resolve(objFirst, objLast, m_own, !objectIsNew);
        if (valueFirst < valueLast) {
            ask.value = m_line.typedSpan(valueFirst, valueLast);
            ask.valueNames = m_names.resolve(valueFirst, valueLast, false, false);
        }
        if (!ask.object.points && !ask.object.tasks.isEmpty() && !ask.negated && !ask.keeps)
            m_names.setNamedEarlier(ask.object.tasks);
    }

    OwnerWords::Line m_line;
    const OwnerRequestContext& m_context;
    OwnerNames::Finder m_names;
    bool m_own;
    OwnerRequest m_request;
};

}  // namespace

OwnerRequest read(const QString& words, const OwnerRequestContext& context) {
    return Reader(words, context).read();
}

}  // namespace OwnerRequestGrammar

}  // namespace qiro
