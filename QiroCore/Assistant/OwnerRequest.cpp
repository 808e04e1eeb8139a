#include "QiroCore/Assistant/OwnerRequest.h"

#include "QiroCore/Assistant/OwnerNames.h"
#include "QiroCore/Assistant/OwnerWords.h"
#include "QiroCore/Assistant/TalkRequestRecovery.h"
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

OwnerRequest OwnerRequest::settled(const QString& words) {
    OwnerRequest request;
    request.words = words;
    return request;
}

bool OwnerRequest::asksFor(Change change) const {
    for (const Ask& ask : asks)
        if (ask.isRequest() && ask.change == change)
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
        put(Change::takeBack, {"take", "stop", "cancel", "withdraw", "halt"});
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
        readWholeMessage();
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
        weighTheWhole();
        return m_request;
    }

private:
    const Token& tok(qsizetype i) const { return m_line.tokens[i]; }
    bool word(qsizetype i, const char* w, qsizetype last) const { return i < last && tok(i).is(w); }

    void doubt(OwnerRequest::Doubt d) {
        if (!m_request.doubts.contains(d))
            m_request.doubts.append(d);
    }
    void unreadWords(const QStringList& words) {
        if (words.isEmpty())
            return;
        m_request.unread += words;
        doubt(OwnerRequest::Doubt::unread);
    }
    void unreadSpan(qsizetype first, qsizetype last) {
        QStringList words;
        for (qsizetype i = first; i < last; ++i)
            if (tok(i).kind != Kind::mark)
                words << tok(i).text;
        unreadWords(words);
    }

    // MARK: The whole message

    // The message's words, folded, without courtesy and address words at its ends.
    QStringList plainWords() const {
        QStringList w;
        for (const Token& t : m_line.tokens)
            if (t.kind == Kind::word)
                w << OwnerWords::straightened(t.text);
        static const QSet<QString> courtesy{QStringLiteral("please"), QStringLiteral("kiv"), QStringLiteral("pls"),
                                            QStringLiteral("thanks"), QStringLiteral("now"), QStringLiteral("hey")};
        while (!w.isEmpty() && courtesy.contains(w.front()))
            w.removeFirst();
        while (!w.isEmpty() && courtesy.contains(w.back()))
            w.removeLast();
        return w;
    }

    // A plain yes or no, undo or redo, a bare stop: read from the whole message.
    void readWholeMessage() {
        const QStringList w = plainWords();
        const QString joined = w.join(u' ');
        static const QSet<QString> yes{QStringLiteral("yes"), QStringLiteral("yes please"), QStringLiteral("yes confirm"),
                                       QStringLiteral("confirm"), QStringLiteral("do it"), QStringLiteral("yes do it")};
        static const QSet<QString> yesDelete{QStringLiteral("confirm delete"), QStringLiteral("yes delete it"),
                                             QStringLiteral("yes delete"), QStringLiteral("yes delete them")};
        static const QSet<QString> no{QStringLiteral("no"), QStringLiteral("nope"), QStringLiteral("no thanks"),
                                      QStringLiteral("no thank you"), QStringLiteral("cancel"),
                                      QStringLiteral("cancel it"), QStringLiteral("cancel that"),
                                      QStringLiteral("never mind"), QStringLiteral("nevermind"),
                                      QStringLiteral("no don't"), QStringLiteral("don't"), QStringLiteral("never"),
                                      QStringLiteral("no cancel"), QStringLiteral("don't do it")};
        if (yes.contains(joined))
            m_request.reply = OwnerRequest::Reply::yes;
        else if (yesDelete.contains(joined))
            m_request.reply = OwnerRequest::Reply::yesDelete;
        else if (no.contains(joined))
            m_request.reply = OwnerRequest::Reply::no;

        static const QSet<QString> undo{QStringLiteral("undo"), QStringLiteral("undo it"), QStringLiteral("undo that"),
                                        QStringLiteral("undo this"), QStringLiteral("undo the last change"),
                                        QStringLiteral("undo last change"), QStringLiteral("undo the last one"),
                                        QStringLiteral("undo your last change"), QStringLiteral("undo what you did"),
                                        QStringLiteral("undo that change"), QStringLiteral("undo the change")};
        static const QSet<QString> redo{QStringLiteral("redo"), QStringLiteral("redo it"), QStringLiteral("redo that"),
                                        QStringLiteral("redo this")};
        if (undo.contains(joined) || TalkRequestRecovery::asksToRestoreLastDeletion(m_request.words))
            m_request.history = OwnerRequest::History::undo;
        else if (redo.contains(joined))
            m_request.history = OwnerRequest::History::redo;
        else
            readUndoOf();

        // "stop", "cancel", "no, stop", "wait": a turn or a run ends; nothing is left to send.
        static const QSet<QString> stopWords{QStringLiteral("stop"), QStringLiteral("cancel"), QStringLiteral("halt"),
                                             QStringLiteral("quit"), QStringLiteral("wait")};
        static const QSet<QString> stopFillers{QStringLiteral("no"), QStringLiteral("it"), QStringLiteral("that"),
                                               QStringLiteral("please"), QStringLiteral("kiv"),
                                               QStringLiteral("now")};
        bool anyStop = false, onlyStop = !w.isEmpty();
        for (const QString& word : w) {
            anyStop = anyStop || stopWords.contains(word);
            onlyStop = onlyStop && (stopWords.contains(word) || stopFillers.contains(word));
        }
        m_request.onlyStops = anyStop && onlyStop;
        m_request.stops = m_request.onlyStops;
    }

    // "undo the rename of X", "undo renaming X", "undo the move of X": which change to take back.
    void readUndoOf() {
        const QList<Token>& t = m_line.tokens;
        qsizetype i = 0;
        while (i < t.size() && (t[i].kind == Kind::mark || t[i].isAnyOf({"please", "kiv", "just", "ok", "okay"})))
            ++i;
        if (!(i < t.size() && t[i].is("undo")))
            return;
        ++i;
        qsizetype last = t.size();
        while (last > i && (t[last - 1].kind == Kind::mark || t[last - 1].isAnyOf({"please", "kiv", "thanks"})))
            --last;
        while (i < last && t[i].isAnyOf({"the", "my", "your", "last"}))
            ++i;
        static const QHash<QString, Change> kinds{
            {QStringLiteral("rename"), Change::rename},       {QStringLiteral("renaming"), Change::rename},
            {QStringLiteral("move"), Change::move},           {QStringLiteral("moving"), Change::move},
            {QStringLiteral("reschedule"), Change::move},     {QStringLiteral("rescheduling"), Change::move},
            {QStringLiteral("completion"), Change::complete}, {QStringLiteral("completing"), Change::complete},
            {QStringLiteral("deletion"), Change::remove},     {QStringLiteral("deleting"), Change::remove},
            {QStringLiteral("delete"), Change::remove},       {QStringLiteral("priority"), Change::set},
            {QStringLiteral("hand-off"), Change::handOff},    {QStringLiteral("handoff"), Change::handOff},
            {QStringLiteral("label"), Change::label},         {QStringLiteral("labelling"), Change::label},
            {QStringLiteral("labeling"), Change::label},
        };
        if (i >= last || !kinds.contains(t[i].text) || m_names.covering(i))
            return;
        const Change kind = kinds.value(t[i].text);
        ++i;
        if (i < last && t[i].isAnyOf({"change"}))
            ++i;
        if (i < last && t[i].isAnyOf({"of", "on", "to", "for"}))
            ++i;
        if (i >= last)
            return;
        QStringList unread;
        OwnerRequest::Names target = m_names.resolve(i, last, m_own, true, &unread);
        m_request.history = OwnerRequest::History::undo;
        m_request.undoKind = kind;
        if (!unread.isEmpty())
            target.tasks.clear();  // a target not read whole names nothing
        m_request.undoTarget = target;
    }

    // After every clause: what the clauses say together.
    void weighTheWhole() {
        const QList<const OwnerRequest::Ask*> requests = m_request.requests();
        if (requests.isEmpty()) {
            m_request.stops = m_request.stops && !m_request.asksFor(Change::complete);
            return;
        }
        // "don't", "never", "keep", "leave" beside a request.
        for (const OwnerRequest::Ask& ask : m_request.asks)
            if (ask.negated || ask.keeps)
                doubt(OwnerRequest::Doubt::negation);
        // A later clause that changes what an earlier one asked of the same targets.
        for (qsizetype i = 0; i < requests.size(); ++i)
            for (qsizetype j = i + 1; j < requests.size(); ++j)
                if (changesEarlier(*requests[i], *requests[j]))
                    doubt(OwnerRequest::Doubt::secondClause);
        bool takesBack = false;
        for (const OwnerRequest::Ask* ask : requests)
            takesBack = takesBack || ask->change == Change::takeBack;
        m_request.stops = (m_request.stops || takesBack) && !m_request.asksFor(Change::complete);
    }

    bool changesEarlier(const OwnerRequest::Ask& earlier, const OwnerRequest::Ask& later) const {
        // "turn off open at login and turn it back on": the same setting, or the same change pointed back at.
        if (earlier.object.setting && (later.object.setting == earlier.object.setting ||
                                       (later.object.points && later.change == earlier.change)))
            return true;
        bool shared = false;
        for (const QUuid& id : later.object.tasks)
            shared = shared || earlier.object.tasks.contains(id);
        if (!shared)
            return false;
        // Taking a task back from Kiv and then doing something with it yourself changes nothing asked before.
        if (earlier.change == Change::takeBack && later.change != Change::takeBack)
            return false;
        const auto final = [](Change c) {
            return c == Change::complete || c == Change::remove || c == Change::handOff || c == Change::takeBack ||
                   c == Change::reopen;
        };
        if (earlier.change == later.change || final(earlier.change) || final(later.change))
            return true;
        // Two changes of the same field by different verbs ("move ... to Friday and set it to Monday").
        return fieldOf(earlier) != 0 && fieldOf(earlier) == fieldOf(later);
    }

    // The field a move or set changes: 1 a date, 2 a priority, 3 a place; 0 another or none.
    int fieldOf(const OwnerRequest::Ask& ask) const {
        if (ask.change != Change::move && ask.change != Change::set && ask.change != Change::prioritize)
            return 0;
        if (!ask.valueNames.projects.isEmpty() || !ask.valueNames.sections.isEmpty())
            return 3;
        const QString value = ask.value.trimmed();
        if (value.isEmpty())
            return 0;
        if (m_context.store.dateParser().parse(value, m_context.store.now()))
            return 1;
        const QString folded = value.toLower();
        if (folded.contains(QLatin1String("priority")) ||
            (folded.size() == 2 && folded[0] == u'p' && folded[1] >= u'1' && folded[1] <= u'4'))
            return 2;
        return 0;
    }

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
        bool addressed = false;
        while (first < last && (tok(first).kind == Kind::mark ||
                                (tok(first).kind == Kind::word && leadFillers().contains(tok(first).text) &&
                                 !m_names.covering(first)))) {
            addressed = addressed || tok(first).is("kiv");
            ++first;
        }
        while (last > first && ((tok(last - 1).kind == Kind::mark && !tok(last - 1).isMark(u'"')) ||
                                (tok(last - 1).kind == Kind::word && trailFillers().contains(tok(last - 1).text) &&
                                 !m_names.covering(last - 1) && !kivAsValue(first, last - 1))))
            --last;
        if (last - first >= 2 && tok(last - 2).is("for") && tok(last - 1).is("me"))
            last -= 2;
        if (last - first >= 2 && tok(last - 2).is("thank") && tok(last - 1).is("you"))
            last -= 2;
        if (first >= last) {
            m_addressedMessage = m_addressedMessage || addressed;  // "Kiv, ..." alone
            return;
        }
        // "thanks a lot", "great": courtesy, placed as such.
        {
            bool polite = true;
            for (qsizetype i = first; i < last && polite; ++i)
                polite = tok(i).kind == Kind::mark ||
                         (!m_names.covering(i) && tok(i).isAnyOf({"thanks", "thank", "you", "cheers", "great", "cool",
                                                                  "perfect", "nice", "awesome", "a", "lot", "so",
                                                                  "much", "very", "ok", "okay", "good", "sure"}));
            if (polite)
                return;
        }
        const QString clauseWords = m_line.typedSpan(first, last);
        const bool later = m_clauses++ > 0;

        // "no", "actually", "wait", "only X", "I mean X": a take-back or a correction.
        if (!m_names.covering(first) &&
            (tok(first).isAnyOf({"no", "nope", "nah", "actually", "wait", "sorry", "oops", "scratch", "instead",
                                 "rather", "only", "hmm", "correction", "mean", "meant"}) ||
             (tok(first).is("hold") && last - first >= 2 && tok(first + 1).is("on")) ||
             (tok(first).isAnyOf({"i", "i'd"}) && last - first >= 2 && tok(first + 1).isAnyOf({"mean", "meant"})))) {
            if (later || last - first > 1)
                doubt(OwnerRequest::Doubt::correction);
            if (tok(first).isAnyOf({"no", "nope", "nah", "actually", "wait", "sorry", "oops", "hmm"})) {
                // What follows it in the same clause is read on its own ("no, leave it").
                clause(first + 1, last, asked);
                --m_clauses;
            }
            return;
        }
        // A condition: nothing asked under it applies by itself.
        for (qsizetype i = first; i < last; ++i) {
            if (m_names.covering(i) || tok(i).kind != Kind::word)
                continue;
            if (tok(i).isAnyOf({"if", "unless", "provided", "assuming", "whenever", "otherwise"}) ||
                (i > first && tok(i).is("when")) ||
                (tok(i).is("in") && i + 1 < last && tok(i + 1).is("case")) ||
                (tok(i).is("once") && i + 1 < last && subjects().contains(tok(i + 1).text)))
                doubt(OwnerRequest::Doubt::condition);
        }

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
        // "call it a day": a way of saying goodbye, never a rename.
        if (last - first == 4 && tok(first).is("call") && tok(first + 1).is("it") && tok(first + 2).is("a") &&
            tok(first + 3).isAnyOf({"day", "night"}))
            return;
        if (last - first == 3 && tok(first).is("call") && tok(first + 1).is("it") && tok(first + 2).is("quits"))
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
        // Only a question, or a request to see something.
        const bool reads = lead == u"show" || lead == u"find" || lead == u"list" || lead == u"search" ||
                           lead == u"read" || lead == u"look" || lead == u"display" ||
                           (lead == u"tell" && first + 1 < last && tok(first + 1).is("me"));
        if (!courteous && !ask.negated && !ask.keeps &&
            ((questionLeads().contains(lead) && !(lead == u"have" && last - first >= 2 && tok(first + 1).is("kiv"))) ||
             (asked && !leadIsVerb) || (reads && (!leadIsVerb || lead == u"tell")))) {
            m_request.question = true;
            for (const OwnerNames::Mention& m : m_names.mentions())
                if (m.first >= first && m.last <= last)
                    for (const QUuid& id : m.tasks)
                        if (!m_request.mentioned.contains(id))
                            m_request.mentioned.append(id);
            return;
        }
        // A request that ends in a question mark asks rather than tells.
        if (asked && !courteous && !ask.negated && !ask.keeps)
            doubt(OwnerRequest::Doubt::question);

        // "I finished Call Dad", "Call Dad is done".
        if (completedStatement(first, last, ask))
            return;
        if (subjects().contains(lead)) {
            if (ask.negated || ask.keeps)
                m_request.asks.append(ask);
            // "it's Pay invoice I meant": a statement that names something takes part in the request.
            else if (later && namesSomething(first, last))
                doubt(OwnerRequest::Doubt::correction);
            return;  // a statement, not a request
        }
        if (!leadIsVerb) {
            // A list of names after an ask continues it.
            if (!ask.negated && !ask.keeps && onlyNames(first, last) && !m_request.asks.isEmpty() &&
                m_request.asks.last().isRequest()) {
                OwnerRequest::Ask& previous = m_request.asks.last();
                QStringList unread;
                const OwnerRequest::Names more = m_names.resolve(first, last, m_own, true, &unread);
                unreadWords(unread);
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
            else
                unreadSpan(first, last);  // words no part of the grammar places
            return;
        }
        m_addressed = addressed || m_addressedMessage;
        m_request.commands = m_request.commands || (!ask.negated && !ask.keeps);
        verbClause(first, last, ask);
    }

    bool namesSomething(qsizetype first, qsizetype last) const {
        for (qsizetype i = first; i < last; ++i)
            if (const OwnerNames::Mention* m = m_names.covering(i); m && !m->isEmpty())
                return true;
        return false;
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
                unreadWords(ask.object.unread);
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
                unreadWords(ask.object.unread);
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
                // "Kiv, take Pay invoice": Kiv is told to take it.
                if (!m_addressed || objFirst >= last) {
                    unreadSpan(first, last);
                    return;
                }
                change = Change::handOff;
            }
        } else if (verb == u"get") {
            return;
        } else if (verb == u"check" || verb == u"tick" || verb == u"cross") {
            // Completes only as "check X off" or "check off X": "check X for mistakes" looks at it.
            if (!hasWord(objFirst, last, "off")) {
                unreadSpan(first, last);
                return;
            }
        } else if (verb == u"start") {
            if (hasWord(first, last, "week")) {
                change = Change::turn;  // "start the week on Monday"
            } else if (objFirst < last && tok(objFirst).isAnyOf({"on", "working"})) {
                // "start on X", "start working on X": Kiv is told to start.
                objFirst += tok(objFirst).is("working") && objFirst + 1 < last && tok(objFirst + 1).is("on") ? 2 : 1;
            } else if (hasWord(objFirst, last, "on") || hasWord(objFirst, last, "tomorrow") ||
                       hasWord(objFirst, last, "today") || hasWord(objFirst, last, "next")) {
                // "start Quarterly report on Monday": the day it starts.
                change = Change::set;
                ask.nouns << QStringLiteral("start");
            } else if (objFirst >= last || tok(objFirst).isAnyOf({"with", "by", "from", "at"})) {
                unreadSpan(first, last);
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
            if (objFirst >= last) {
                m_request.stops = true;
                return;  // a bare "stop" ends a turn; it changes nothing
            }
            if (!hasWord(objFirst, last, "repeating") && !hasWord(objFirst, last, "recurring"))
                change = Change::takeBack;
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
            // A hand-off only to Kiv: "assign Pay invoice to me" hands nothing to Kiv.
            if (!(last - 1 > objFirst && tok(last - 1).isAnyOf({"kiv", "you"}) && tok(last - 2).is("to"))) {
                unreadSpan(first, last);
                return;
            }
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
        // The value of a hand-off is Kiv, and only Kiv.
        if (ask.change == Change::handOff && !ask.value.isEmpty()) {
            const QString receiver = ask.value.trimmed().toLower();
            if (receiver != u"kiv" && receiver != u"you") {
                if (verb == u"give" || verb == u"send") {
                    ask.change = Change::set;
                } else {
                    unreadSpan(first, last);
                    return;
                }
            }
        }
        // A setting's words beside a task are about that task ("the default
        // reminder for Call Dad", "9am Tokyo time zone"), never the setting.
        const auto namesTarget = [](const OwnerRequest::Names& n) {
            return !n.tasks.isEmpty() || !n.projects.isEmpty() || !n.sections.isEmpty() || !n.labels.isEmpty() ||
                   !n.filters.isEmpty() || n.points;
        };
        if (namesTarget(ask.object) || namesTarget(ask.valueNames)) {
            ask.object.setting.reset();
            ask.valueNames.setting.reset();
        }
        // An exception after the value ("move all Work tasks to Friday except Pay invoice").
        if (!ask.value.isEmpty())
            takeExceptionFromValue(ask);
        if (ask.isRequest())
            unreadWords(ask.object.unread);
        m_request.asks.append(ask);
    }

    void takeExceptionFromValue(OwnerRequest::Ask& ask) {
        for (qsizetype i = m_valueFirst; i < m_valueLast; ++i) {
            const qsizetype marker = m_names.exceptionAt(i, m_valueLast);
            if (marker == 0)
                continue;
            QStringList unread;
            const OwnerRequest::Names left = m_names.resolve(i + marker, m_valueLast, false, false, &unread);
            if (left.tasks.isEmpty() || !unread.isEmpty())
                unreadSpan(i, m_valueLast);
            ask.value = m_line.typedSpan(m_valueFirst, i);
            ask.valueNames = m_names.resolve(m_valueFirst, i, false, false, &ask.valueNames.unread);
            ask.object.except += left.tasks;
            for (const QUuid& id : left.tasks) {
                ask.object.tasks.removeAll(id);
                ask.object.oneOf.removeAll(id);
            }
            return;
        }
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
        const bool objectIsNew = ask.change == Change::add || ask.change == Change::describe ||
                                 ask.change == Change::comment || ask.change == Change::message ||
                                 ask.change == Change::answer || ask.change == Change::remember;
        QStringList objectUnread;
        ask.object = m_names.resolve(objFirst, objLast, m_own, !objectIsNew, objectIsNew ? nullptr : &objectUnread);
        ask.object.unread = objectUnread;
        m_valueFirst = valueFirst;
        m_valueLast = valueLast;
        if (valueFirst < valueLast) {
            ask.value = m_line.typedSpan(valueFirst, valueLast);
            QStringList valueUnread;
            ask.valueNames = m_names.resolve(valueFirst, valueLast, false, false, &valueUnread);
            ask.valueNames.unread = valueUnread;
        }
        if (!ask.object.points && !ask.object.tasks.isEmpty() && !ask.negated && !ask.keeps)
            m_names.setNamedEarlier(ask.object.tasks);
    }

    OwnerWords::Line m_line;
    const OwnerRequestContext& m_context;
    OwnerNames::Finder m_names;
    bool m_own;
    OwnerRequest m_request;
    int m_clauses = 0;               // clauses with words, read so far
    qsizetype m_valueFirst = 0;      // the tokens of the value being read
    qsizetype m_valueLast = 0;
    bool m_addressedMessage = false; // the message opened with "Kiv," alone
    bool m_addressed = false;        // the clause being read is addressed to Kiv
};

}  // namespace

OwnerRequest read(const QString& words, const OwnerRequestContext& context) {
    return Reader(words, context).read();
}

}  // namespace OwnerRequestGrammar

}  // namespace qiro
