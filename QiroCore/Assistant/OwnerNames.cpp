#include "QiroCore/Assistant/OwnerNames.h"

#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <vector>

namespace qiro::OwnerNames {

namespace {

using OwnerWords::Token;
using Kind = Token::Kind;

constexpr qsizetype kLongestName = 16;    // tokens
constexpr qsizetype kLongestChars = 240;  // folded characters

bool hasEdgeSpace(const QString& s) {
    return !s.isEmpty() && (s.front().isSpace() || s.back().isSpace());
}

const QSet<QString>& determiners() {
    static const QSet<QString> words{QStringLiteral("the"), QStringLiteral("my"),  QStringLiteral("a"),
                                     QStringLiteral("an"),  QStringLiteral("our"), QStringLiteral("your")};
    return words;
}

const QSet<QString>& trailingFillers() {
    static const QSet<QString> words{QStringLiteral("task"),  QStringLiteral("tasks"), QStringLiteral("todo"),
                                     QStringLiteral("todos"), QStringLiteral("item"),  QStringLiteral("items"),
                                     QStringLiteral("please"), QStringLiteral("too"),  QStringLiteral("now")};
    return words;
}

// Words an item may hold beside its names: kind words and the small words of a set.
const QSet<QString>& itemWords() {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w : {"project", "projects", "list", "section", "sections", "column", "heading", "label",
                              "labels", "tag", "tags", "labelled", "labeled", "tagged", "with", "filter", "filters",
                              "of", "in", "from", "under", "one", "ones", "these", "those", "them", "task", "tasks",
                              "saved", "view"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

// The values a setting's own words may carry ("dark mode on", "the text larger").
const QSet<QString>& settingValueWords() {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w : {"on", "off", "mode", "theme", "larger", "large", "largest", "bigger", "big", "smaller",
                              "small", "standard", "normal", "default", "regular", "extra", "biggest", "maximum",
                              "dark", "light", "system", "auto", "automatic", "setting", "settings", "option",
                              "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "first",
                              "day", "starts", "start", "minutes", "minute", "min", "mins", "hour", "hours", "before",
                              "to", "at", "qiro", "my", "zone", "0", "1", "2", "3"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

const QSet<QString>& quantifiers() {
    static const QSet<QString> words{QStringLiteral("all"), QStringLiteral("every"), QStringLiteral("each"),
                                     QStringLiteral("everything"), QStringLiteral("both")};
    return words;
}

// Pointing phrases: their ordinal (0-based; -1 the last; none: all).
struct Pointer {
    bool singular = false;
    std::optional<int> ordinal;
};

std::optional<Pointer> pointerOf(const QString& phrase) {
    static const QHash<QString, Pointer> table = [] {
        QHash<QString, Pointer> t;
        for (const char* w : {"it", "this", "that", "this task", "that task", "the task", "this one", "that one",
                              "the same", "the same task", "the same one", "it too"})
            t.insert(QString::fromLatin1(w), Pointer{true, std::nullopt});
        for (const char* w : {"them", "those", "these", "both", "all", "all of them", "all of these", "all of those",
                              "both of them", "these tasks", "those tasks", "the tasks", "them all", "each of them",
                              "every one of them", "everything", "all those", "all these", "all the tasks",
                              "all tasks", "them too"})
            t.insert(QString::fromLatin1(w), Pointer{false, std::nullopt});
        const char* ordinals[] = {"first", "second", "third", "fourth", "fifth"};
        for (int i = 0; i < 5; ++i) {
            const QString o = QString::fromLatin1(ordinals[i]);
            for (const QString& form : {o, QStringLiteral("the ") + o, QStringLiteral("the ") + o + QStringLiteral(" one"),
                                        o + QStringLiteral(" one"), QStringLiteral("the ") + o + QStringLiteral(" task")})
                t.insert(form, Pointer{true, i});
        }
        for (const char* w : {"the last", "the last one", "last one", "the last task"})
            t.insert(QString::fromLatin1(w), Pointer{true, -1});
        return t;
    }();
    const auto it = table.constFind(phrase);
    if (it == table.cend())
        return std::nullopt;
    return *it;
}

bool isSingular(const QString& phrase) {
    const std::optional<Pointer> pointer = pointerOf(phrase);
    return pointer && pointer->singular && !pointer->ordinal;
}

// The folded words of tokens, joined by single spaces (marks and quoted names left out).
QString wordsOf(const OwnerWords::Line& line, qsizetype first, qsizetype last) {
    QStringList out;
    for (qsizetype i = first; i < last; ++i)
        if (line.tokens[i].kind == Kind::word)
            out.append(line.tokens[i].text);
    return out.join(u' ');
}

// Settings by the phrases that name them, longest first.
struct SettingPhrase {
    const char* phrase;
    AppCommandRegistry::Action action;
};

const QList<SettingPhrase>& settingPhrases() {
    using A = AppCommandRegistry::Action;
    static const QList<SettingPhrase> list{
        {"open qiro at login", A::settingsOpenAtLogin},  {"launch at login", A::settingsOpenAtLogin},
        {"start at login", A::settingsOpenAtLogin},      {"open at login", A::settingsOpenAtLogin},
        {"opens at login", A::settingsOpenAtLogin},      {"open at startup", A::settingsOpenAtLogin},
        {"login item", A::settingsOpenAtLogin},          {"autostart", A::settingsOpenAtLogin},
        {"start up", A::settingsOpenAtLogin},            {"startup", A::settingsOpenAtLogin},
        {"at login", A::settingsOpenAtLogin},            {"first day of the week", A::settingsWeekStart},
        {"first day of my week", A::settingsWeekStart},  {"start of the week", A::settingsWeekStart},
        {"week start", A::settingsWeekStart},            {"week starts", A::settingsWeekStart},
        {"the week", A::settingsWeekStart},              {"my week", A::settingsWeekStart},
        {"default reminder", A::settingsDefaultReminder}, {"usual reminder", A::settingsDefaultReminder},
        {"standard reminder", A::settingsDefaultReminder}, {"subtask reset", A::settingsResetSubtasks},
        {"reset subtasks", A::settingsResetSubtasks},    {"resetting subtasks", A::settingsResetSubtasks},
        {"time zone", A::settingsTimeZone},              {"timezone", A::settingsTimeZone},
        {"text size", A::settingsTextSize},              {"font size", A::settingsTextSize},
        {"type size", A::settingsTextSize},              {"the text", A::settingsTextSize},
        {"text", A::settingsTextSize},                   {"font", A::settingsTextSize},
        {"zoom", A::settingsTextSize},                   {"dark mode", A::settingsAppearance},
        {"light mode", A::settingsAppearance},           {"night mode", A::settingsAppearance},
        {"dark theme", A::settingsAppearance},           {"light theme", A::settingsAppearance},
        {"appearance", A::settingsAppearance},           {"theme", A::settingsAppearance},
        {"colour scheme", A::settingsAppearance},        {"color scheme", A::settingsAppearance},
        {"dark", A::settingsAppearance},                 {"light", A::settingsAppearance},
        {"about me", A::settingsAbout},                  {"week", A::settingsWeekStart},
    };
    return list;
}

// A title no phrase can be: a space at an end (it is named only as written,
// by "start on", which compares it as typed), or nothing at all.
constexpr std::int32_t kNeverNamed = -2;
// A title whose folded length only folding can tell.
constexpr std::int32_t kUnknownLength = -1;

// The folded length of every title of the store's tasks, kept with the store
// for its revision: a store that changed, or another store, makes them anew.
// Holding nothing of the task list, it never makes the store copy it.
class TitleLengths final : public QObject {
public:
    static constexpr const char* kName = "ownerTitleLengths";
    explicit TitleLengths(QObject* store) : QObject(store) { setObjectName(QLatin1String(kName)); }
    quint64 revision = 0;
    qsizetype count = -1;
    std::vector<std::int32_t> lengths;
};

const std::vector<std::int32_t>& foldedTitleLengths(const Store& store) {
    const QList<TaskItem>& tasks = store.snapshot().tasks;
    // The store is the main thread's; its derived lengths are kept beside it.
    auto* kept = static_cast<TitleLengths*>(
        store.findChild<QObject*>(QLatin1String(TitleLengths::kName), Qt::FindDirectChildrenOnly));
    if (!kept)
        kept = new TitleLengths(const_cast<Store*>(&store));
    if (kept->revision == store.revision() && kept->count == tasks.size())
        return kept->lengths;
    kept->lengths.assign(std::size_t(tasks.size()), kNeverNamed);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QString& title = tasks[i].content();
        if (title.isEmpty() || hasEdgeSpace(title))
            continue;
        const std::optional<qsizetype> length =
            QtPrivate::isAscii(QStringView(title)) ? std::optional<qsizetype>(title.size()) : TalkMatch::foldedLength(title);
        kept->lengths[std::size_t(i)] = length ? std::int32_t(std::min<qsizetype>(*length, kLongestChars + 1))
                                               : kUnknownLength;
    }
    kept->revision = store.revision();
    kept->count = tasks.size();
    return kept->lengths;
}

}  // namespace

QString nameKey(const QString& name) {
    return OwnerWords::straightened(TalkMatch::folded(name)).trimmed();
}

bool Mention::isEmpty() const {
    return tasks.isEmpty() && projects.isEmpty() && sections.isEmpty() && labels.isEmpty() && filters.isEmpty();
}

Finder::Finder(const OwnerWords::Line& line, const OwnerRequestContext& context) : m_line(line), m_context(context) {
    findMentions();
}

void Finder::findMentions() {
    const QList<Token>& tokens = m_line.tokens;
    // The line's phrases: a quoted name alone, or a run of tokens holding a
    // word (marks at its ends belong to titles such as "Call Dad!").
    QHash<QString, QList<QPair<qsizetype, qsizetype>>> phrases;
    std::vector<bool> lengths(kLongestChars + 1, false);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Kind::quoted) {
            if (tokens[i].text.size() <= kLongestChars) {
                phrases[tokens[i].text].append({i, i + 1});
                lengths[tokens[i].text.size()] = true;
            }
            continue;
        }
        bool holdsWord = false;
        for (qsizetype j = i; j < tokens.size() && j - i < kLongestName; ++j) {
            if (tokens[j].kind == Kind::quoted)
                break;
            holdsWord = holdsWord || tokens[j].kind == Kind::word;
            if (!holdsWord)
                continue;
            const QString key = m_line.foldedSpan(i, j + 1);
            if (key.size() > kLongestChars)
                break;
            phrases[key].append({i, j + 1});
            lengths[key.size()] = true;
        }
    }
    if (phrases.isEmpty())
        return;

    QHash<QPair<qsizetype, qsizetype>, Mention> found;
    const auto at = [&](const QPair<qsizetype, qsizetype>& range) -> Mention& {
        Mention& m = found[range];
        m.first = range.first;
        m.last = range.second;
        return m;
    };
    const auto lookup = [&](const QString& key) -> const QList<QPair<qsizetype, qsizetype>>* {
        const auto it = phrases.constFind(key);
        return it == phrases.cend() ? nullptr : &it.value();
    };
    // Only a title whose folded length some phrase has is folded and looked
    // up; the lengths are kept for the task list, so most titles cost one
    // comparison of a number.
    const auto holdsLength = [&](qsizetype n) { return n > 0 && n <= kLongestChars && lengths[n]; };

    const Store& store = m_context.store;
    const Snapshot& snapshot = store.snapshot();
    QSet<QUuid> archived;
    for (const Project& p : snapshot.projects)
        if (p.isArchived())
            archived.insert(p.id);
    const std::vector<std::int32_t>& titleLengths = foldedTitleLengths(store);
    for (qsizetype i = 0; i < snapshot.tasks.size(); ++i) {
        const std::int32_t length = titleLengths[std::size_t(i)];
        if (length == kNeverNamed || (length >= 0 && !holdsLength(length)))
            continue;
        const TaskItem& task = snapshot.tasks[i];
        const QString& title = task.content();
        const QString key = QtPrivate::isAscii(QStringView(title)) ? title.toLower() : nameKey(title);
        if (key.isEmpty() || (length < 0 && !holdsLength(key.size())))
            continue;
        const auto* ranges = lookup(key);
        if (!ranges || archived.contains(task.projectID()))
            continue;
        m_anyTask = true;
        for (const auto& range : *ranges)
            at(range).tasks.append(task.id());
    }
    for (const Project& p : snapshot.projects) {
        if (archived.contains(p.id))
            continue;
        if (const auto* ranges = lookup(nameKey(p.name))) {
            m_anyProject = true;
            for (const auto& range : *ranges)
                at(range).projects.append(p.name);
        }
    }
    for (const ProjectSection& s : snapshot.sections) {
        if (s.isPlaceholder() || archived.contains(s.projectID))
            continue;
        if (const auto* ranges = lookup(nameKey(s.name)))
            for (const auto& range : *ranges)
                if (!at(range).sections.contains(s.name))
                    at(range).sections.append(s.name);
    }
    for (const QString& label : store.labels()) {
        QString bare = label;
        while (bare.startsWith(u'@'))
            bare.remove(0, 1);
        if (const auto* ranges = lookup(nameKey(bare)))
            for (const auto& range : *ranges)
                at(range).labels.append(bare);
    }
    for (const QString& filter : m_context.filterNames)
        if (const auto* ranges = lookup(nameKey(filter)))
            for (const auto& range : *ranges)
                at(range).filters.append(filter);

    // The longest first, then the leftmost; none overlapping.
    QList<Mention> all = found.values();
    std::sort(all.begin(), all.end(), [](const Mention& a, const Mention& b) {
        const qsizetype la = a.last - a.first;
        const qsizetype lb = b.last - b.first;
        return la != lb ? la > lb : a.first < b.first;
    });
    QSet<qsizetype> taken;
    for (const Mention& m : std::as_const(all)) {
        bool free = true;
        for (qsizetype i = m.first; i < m.last && free; ++i)
            free = !taken.contains(i);
        if (!free)
            continue;
        for (qsizetype i = m.first; i < m.last; ++i)
            taken.insert(i);
        m_mentions.append(m);
    }
    std::sort(m_mentions.begin(), m_mentions.end(), [](const Mention& a, const Mention& b) { return a.first < b.first; });
    for (qsizetype k = 0; k < m_mentions.size(); ++k)
        for (qsizetype i = m_mentions[k].first; i < m_mentions[k].last; ++i)
            m_mentionOf.insert(i, k);
}

const Mention* Finder::covering(qsizetype token) const {
    const auto it = m_mentionOf.constFind(token);
    return it == m_mentionOf.cend() ? nullptr : &m_mentions[*it];
}

bool Finder::inside(qsizetype token) const {
    const Mention* m = covering(token);
    return m && token > m->first;
}

QList<QUuid> Finder::tasksOf(const QStringList& projects, const QStringList& labels) const {
    const Snapshot& snapshot = m_context.store.snapshot();
    QSet<QUuid> projectIDs;
    for (const Project& p : snapshot.projects)
        for (const QString& name : projects)
            if (p.name == name && !p.isArchived())
                projectIDs.unite(ProjectTree::descendantIDs(p.id, snapshot.projects));
    QList<QUuid> out;
    for (const TaskItem& t : snapshot.tasks) {
        if (m_context.store.isProjectArchived(t.projectID()))
            continue;
        bool hit = projectIDs.contains(t.projectID());
        for (const QString& label : labels)
            for (const QString& have : t.labels())
                hit = hit || nameKey(have) == nameKey(label);
        if (hit)
            out.append(t.id());
    }
    return out;
}

QList<QUuid> Finder::pointedTasks(qsizetype first, qsizetype last, bool own) const {
    const std::optional<Pointer> pointer = pointerOf(wordsOf(m_line, first, last));
    if (!pointer)
        return {};
    const OwnerPointing& pointing = m_context.pointing;
    QList<QUuid> base;
    if (own && pointing.ownTask) {
        if (pointer->singular && !pointer->ordinal)
            base = {*pointing.ownTask};
        else
            base = pointing.ownReferences.isEmpty() ? QList<QUuid>{*pointing.ownTask} : pointing.ownReferences;
    } else if (!m_namedEarlier.isEmpty()) {
        base = m_namedEarlier;
    } else {
        base = pointing.shown;
        if (!m_namedBefore)
            m_namedBefore = pointing.namedBefore ? pointing.namedBefore() : QList<QUuid>();
        for (const QUuid& id : *m_namedBefore)
            if (!base.contains(id))
                base.append(id);
        if (base.isEmpty() && pointer->singular && !pointer->ordinal && pointing.openTask)
            base = {*pointing.openTask};
    }
    if (!pointer->ordinal)
        return base;
    const int n = *pointer->ordinal;
    if (base.isEmpty())
        return {};
    if (n < 0)
        return {base.last()};
    return n < base.size() ? QList<QUuid>{base[n]} : QList<QUuid>();
}

qsizetype Finder::exceptionAt(qsizetype token, qsizetype last) const {
    const QList<Token>& tokens = m_line.tokens;
    const auto word = [&](qsizetype i, const char* w) {
        return i < last && tokens[i].is(w) && !covering(i);
    };
    if (word(token, "except"))
        return word(token + 1, "for") ? 2 : 1;
    if (word(token, "excluding") || word(token, "excepting"))
        return 1;
    if ((word(token, "but") && word(token + 1, "not")) || (word(token, "other") && word(token + 1, "than")) ||
        (word(token, "apart") && word(token + 1, "from")) || (word(token, "instead") && word(token + 1, "of")) ||
        (word(token, "rather") && word(token + 1, "than")))
        return 2;
    if (word(token, "not") && word(token + 1, "including"))
        return 2;
    return 0;
}

OwnerRequest::Names Finder::resolve(qsizetype first, qsizetype last, bool own, bool describes,
                                    QStringList* unread) const {
    OwnerRequest::Names names;
    const QList<Token>& tokens = m_line.tokens;
    // Marks at either end go.
    while (first < last && tokens[first].kind == Kind::mark && !tokens[first].isMark(u'@') &&
           !tokens[first].isMark(u'#'))
        ++first;
    while (last > first && tokens[last - 1].kind == Kind::mark)
        --last;
    // "all Work tasks except Pay invoice": the exception's tasks are left out,
    // never targets; an exception that names nothing stays unread.
    for (qsizetype i = first; i < last; ++i) {
        const qsizetype marker = exceptionAt(i, last);
        if (marker == 0)
            continue;
        OwnerRequest::Names left;
        QStringList leftUnread;
        resolveList(i + marker, last, false, false, left, &leftUnread);
        if (unread && (left.tasks.isEmpty() || !leftUnread.isEmpty()))
            *unread << m_line.typedSpan(i, last);
        names = resolve(first, i, own, describes, unread);
        names.except = left.tasks;
        for (const QUuid& id : left.tasks) {
            names.tasks.removeAll(id);
            names.oneOf.removeAll(id);
            for (QList<QUuid>& group : names.sharedTitles)
                group.removeAll(id);
        }
        names.sharedTitles.removeIf([](const QList<QUuid>& group) { return group.size() < 2; });
        return names;
    }
    names.words = m_line.typedSpan(first, last);
    if (first >= last) {
        if (own && m_context.pointing.ownTask) {
            names.own = true;
            names.tasks = {*m_context.pointing.ownTask};
        }
        return names;
    }
    resolveList(first, last, own, describes, names, unread);
    return names;
}

void Finder::resolveList(qsizetype first, qsizetype last, bool own, bool describes, OwnerRequest::Names& into,
                         QStringList* unread) const {
    const QList<Token>& tokens = m_line.tokens;
    // The items of a list: cut at commas, "and", "&" and "plus" outside names.
    qsizetype start = first;
    for (qsizetype i = first; i <= last; ++i) {
        const bool cut = i == last || ((tokens[i].isMark(u',') || tokens[i].isAnyOf({"and", "plus"}) ||
                                        tokens[i].isMark(u'&')) &&
                                       !inside(i) && !covering(i));
        if (!cut)
            continue;
        if (i > start)
            resolveItem(start, i, own, describes, into, unread);
        start = i + 1;
    }
}

void Finder::resolveItem(qsizetype first, qsizetype last, bool own, bool describes, OwnerRequest::Names& into,
                         QStringList* unread) const {
    const QList<Token>& tokens = m_line.tokens;
    into.items.append(m_line.typedSpan(first, last));

    // Pointing words, as a whole item.
    if (pointerOf(wordsOf(m_line, first, last))) {
        into.points = true;
        const QList<QUuid> pointed = pointedTasks(first, last, own);
        if (own && m_context.pointing.ownTask && pointed == QList<QUuid>{*m_context.pointing.ownTask})
            into.own = true;
        // "it" is one thing: over a list of more than one it asks which.
        if (pointed.size() >= 2 && isSingular(wordsOf(m_line, first, last)))
            into.oneOf = pointed;
        for (const QUuid& id : pointed)
            if (!into.tasks.contains(id))
                into.tasks.append(id);
        return;
    }
    // A quoted title, alone.
    if (last - first == 1 && tokens[first].kind == Kind::quoted) {
        const QString key = tokens[first].text;
        if (const Mention* m = covering(first)) {
            into.tasks += m->tasks;
            into.projects += m->projects;
            into.sections += m->sections;
            into.labels += m->labels;
            into.filters += m->filters;
            if (m->tasks.size() >= 2)
                into.sharedTitles.append(m->tasks);
        }
        Q_UNUSED(key);
        return;
    }

    // The kind words around the names and the quantifiers.
    bool projectWord = false, sectionWord = false, labelWord = false, filterWord = false, quantified = false;
    qsizetype a = first, b = last;
    for (qsizetype i = first; i < last; ++i) {
        const Token& t = tokens[i];
        if (covering(i))
            continue;
        projectWord = projectWord || t.isAnyOf({"project", "projects", "list"}) || t.isMark(u'#');
        sectionWord = sectionWord || t.isAnyOf({"section", "sections", "column", "heading"});
        labelWord = labelWord || t.isAnyOf({"label", "labels", "tag", "tags", "labelled", "labeled", "tagged"}) ||
                    t.isMark(u'@');
        filterWord = filterWord || t.isAnyOf({"filter", "filters"});
        quantified = quantified || (t.kind == Kind::word && quantifiers().contains(t.text));
    }
    while (a < b && tokens[a].kind == Kind::word && determiners().contains(tokens[a].text) && !covering(a))
        ++a;
    while (b > a && tokens[b - 1].kind == Kind::word && trailingFillers().contains(tokens[b - 1].text) &&
           !covering(b - 1))
        --b;

    QList<const Mention*> inItem;
    for (qsizetype i = a; i < b; ++i)
        if (const Mention* m = covering(i); m && m->first == i && m->last <= b)
            inItem.append(m);

    // A setting, named outside any title.
    const SettingPhrase* settingNamed = nullptr;
    {
        QStringList outside;
        for (qsizetype i = a; i < b; ++i)
            if (tokens[i].kind == Kind::word && !covering(i))
                outside.append(tokens[i].text);
        const QString phrase = u' ' + outside.join(u' ') + u' ';
        for (const SettingPhrase& s : settingPhrases()) {
            if (phrase.contains(u' ' + QLatin1String(s.phrase) + u' ')) {
                into.setting = s.action;
                settingNamed = &s;
                break;
            }
        }
    }

    // Words no part of the item places: the item is not read whole.
    if (unread && (!inItem.isEmpty() || settingNamed)) {
        QStringList settingWords;
        if (settingNamed)
            settingWords = QString::fromLatin1(settingNamed->phrase).split(u' ');
        QStringList leftover;
        for (qsizetype i = a; i < b; ++i) {
            const Token& t = tokens[i];
            if (covering(i) || t.kind != Kind::word)
                continue;
            if (itemWords().contains(t.text) || quantifiers().contains(t.text) || determiners().contains(t.text) ||
                trailingFillers().contains(t.text) || settingWords.contains(t.text))
                continue;
            if (settingNamed && (settingValueWords().contains(t.text) ||
                                 (!inItem.isEmpty() && t.isAnyOf({"for", "on", "of"}))))
                continue;
            leftover << t.text;
        }
        *unread += leftover;
    }

    // "all tasks in Home", "every @errand task": what the set holds.
    if (quantified) {
        QStringList projects, labels;
        for (const Mention* m : inItem) {
            if (!labelWord || projectWord)
                projects += m->projects;
            if (labelWord || m->projects.isEmpty())
                labels += m->labels;
        }
        if (!projects.isEmpty() || !labels.isEmpty()) {
            into.everything = true;
            into.projects += projects;
            into.labels += labels;
            for (const QUuid& id : tasksOf(projects, labels))
                if (!into.tasks.contains(id))
                    into.tasks.append(id);
            return;
        }
    }

    // "Buy milk in Home": a title narrowed to a project's tasks.
    if (inItem.size() == 2 && !inItem[0]->tasks.isEmpty() && !inItem[1]->projects.isEmpty()) {
        const qsizetype between = inItem[0]->last;
        if (between + 1 == inItem[1]->first && tokens[between].isAnyOf({"in", "from", "under", "of"})) {
            const QList<QUuid> of = tasksOf(inItem[1]->projects, {});
            QList<QUuid> narrowed;
            for (const QUuid& id : inItem[0]->tasks)
                if (of.contains(id))
                    narrowed.append(id);
            if (!narrowed.isEmpty()) {
                into.tasks += narrowed;
                if (narrowed.size() >= 2)
                    into.sharedTitles.append(narrowed);
                return;
            }
        }
    }

    for (const Mention* m : inItem) {
        const bool kinded = projectWord || sectionWord || labelWord || filterWord;
        // One name, several kinds, and no word to say which.
        if (!kinded && int(!m->tasks.isEmpty()) + int(!m->projects.isEmpty()) + int(!m->sections.isEmpty()) +
                               int(!m->labels.isEmpty()) + int(!m->filters.isEmpty()) >= 2)
            into.severalKinds = true;
        if (!kinded || projectWord)
            into.projects += m->projects;
        if (!kinded || sectionWord)
            into.sections += m->sections;
        if (!kinded || labelWord)
            into.labels += m->labels;
        if (!kinded || filterWord)
            into.filters += m->filters;
        const bool onlyTitle =
            m->projects.isEmpty() && m->sections.isEmpty() && m->labels.isEmpty() && m->filters.isEmpty();
        if (!kinded || onlyTitle) {
            QList<QUuid> open;
            for (const QUuid& id : m->tasks)
                if (const std::optional<TaskItem> t = m_context.store.task(id); t && !t->isCompleted())
                    open.append(id);
            for (const QUuid& id : m->tasks)
                if (!into.tasks.contains(id))
                    into.tasks.append(id);
            const QList<QUuid>& group = open.size() >= 2 ? open : (open.isEmpty() ? m->tasks : QList<QUuid>());
            if (group.size() >= 2)
                into.sharedTitles.append(group);
        }
    }
    // "both Buy milk tasks": every task of the title, the owner said so.
    if (quantified && !inItem.isEmpty())
        into.everything = true;
    if (!inItem.isEmpty() || into.setting)
        return;

    // One open task the words describe and no other does.
    if (!describes || a >= b || quantified)
        return;
    const QString itemWords = wordsOf(m_line, a, b);
    if (itemWords.isEmpty())
        return;
    bool allStop = true;
    for (const QString& w : itemWords.split(u' '))
        allStop = allStop && TalkMatch::stopWords().contains(w);
    if (allStop)
        return;
    const TalkMatch::WordMatcher matcher(TalkMatch::significantWords(itemWords));
    std::optional<QUuid> only;
    const Store& store = m_context.store;
    for (const TaskItem& task : store.snapshot().tasks) {
        if (task.isCompleted() || store.isProjectArchived(task.projectID()))
            continue;
        if (!matcher.matches({&task.content()}))
            continue;
        if (only)
            return;  // two tasks fit: the words name neither
        only = task.id();
    }
    if (only && !into.tasks.contains(*only))
        into.tasks.append(*only);
}

}  // namespace qiro::OwnerNames
