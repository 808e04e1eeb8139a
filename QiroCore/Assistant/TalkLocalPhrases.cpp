#include "QiroCore/Assistant/TalkLocalPhrases.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/OwnerNames.h"
#include "QiroCore/Assistant/OwnerWords.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro::TalkLocalPhrases {

namespace {

using Action = AppCommandRegistry::Action;

const QStringList& politeWords() {
    static const QStringList words{QStringLiteral("please"), QStringLiteral("can"), QStringLiteral("could"),
                                   QStringLiteral("would"),  QStringLiteral("you"), QStringLiteral("kiv")};
    return words;
}

QString trimSpacesAndTabs(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start).toString();
}

// White space, line breaks, "." and "!" off both ends.
QString trimPhrase(const QString& words) {
    qsizetype start = 0;
    qsizetype end = words.size();
    const auto trimmed = [](QChar c) { return c.isSpace() || c == u'.' || c == u'!'; };
    while (start < end && trimmed(words[start]))
        ++start;
    while (end > start && trimmed(words[end - 1]))
        --end;
    return words.mid(start, end - start);
}

QStringList letterWords(const QString& text) {
    QStringList words;
    QString current;
    const QString lower = text.toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const char32_t c = lower.at(i).isHighSurrogate() && i + 1 < lower.size()
                               ? QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1))
                               : lower.at(i).unicode();
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (QChar::isLetter(c)) {
            current += lower.mid(i, width);
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
        i += width - 1;
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

TalkIntent openIntent(const QString& target) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {TalkOperation(Action::viewOpen, TalkOperation::Scope::last, target, QString())};
    return intent;
}

bool isShownProject(const Project& project) {
    return !project.isArchived();
}

}  // namespace

const QStringList& addPrefixes() {
    static const QStringList list{QStringLiteral("add a task "), QStringLiteral("add task "),
                                  QStringLiteral("new task "), QStringLiteral("add ")};
    return list;
}

const QStringList& searchPrefixes() {
    static const QStringList list{QStringLiteral("search for "), QStringLiteral("search "), QStringLiteral("find ")};
    return list;
}

const QStringList& openPrefixes() {
    static const QStringList list{QStringLiteral("go to the "), QStringLiteral("go to "), QStringLiteral("go "),
                                  QStringLiteral("open the "), QStringLiteral("open ")};
    return list;
}

const QStringList& showPrefixes() {
    static const QStringList list{QStringLiteral("show me the "), QStringLiteral("show me "),
                                  QStringLiteral("show the "), QStringLiteral("show ")};
    return list;
}

const QStringList& pageWords() {
    static const QStringList list{QStringLiteral("inbox"),     QStringLiteral("today"),  QStringLiteral("upcoming"),
                                  QStringLiteral("completed"), QStringLiteral("labels"), QStringLiteral("kiv"),
                                  QStringLiteral("search"),    QStringLiteral("start"),  QStringLiteral("settings")};
    return list;
}

std::optional<QString> stripLeadingPhrase(const QStringList& prefixes, const QString& text) {
    const QString lower = text.toLower();
    for (const QString& prefix : prefixes) {
        // Lower-casing can change the length (a few letters expand); cut by
        // the prefix's length only where it keeps the text aligned.
        if (!lower.startsWith(prefix) || lower.size() != text.size())
            continue;
        const QString rest = trimSpacesAndTabs(QStringView(text).mid(prefix.size()));
        if (rest.isEmpty())
            return std::nullopt;
        return rest;
    }
    return std::nullopt;
}

bool leadingWordMatches(const QString& text, const QStringList& words) {
    const QStringList all = letterWords(text);
    qsizetype first = 0;
    while (first < all.size() && politeWords().contains(all[first]))
        ++first;
    return first < all.size() && words.contains(all[first]);
}

bool isAddEditPhrase(const QString& words, const Store& store) {
    if (!leadingWordMatches(words, {QStringLiteral("add")}))
        return false;
    const QString phrase = words.toLower().trimmed();
    if (phrase.startsWith(QLatin1String("add a task ")) || phrase.startsWith(QLatin1String("add task ")))
        return false;
    static const Regex fieldWords(
        QStringLiteral("\\b(?:label|tag|priority|p[1-4]|due date|date|reminder|move|project|section|today|tomorrow|"
                       "monday|tuesday|wednesday|thursday|friday|saturday|sunday)\\b"),
        Regex::Case::sensitive);
    static const Regex linkWords(QStringLiteral("\\b(?:to|on|for)\\b"), Regex::Case::sensitive);
    static const Regex pronouns(QStringLiteral("\\b(?:it|its|them|those|these|existing)\\b"), Regex::Case::sensitive);
    static const Regex addReference(QStringLiteral("^add\\s+(?:it|them|those|these|this|that)\\b"),
                                    Regex::Case::sensitive);
    const bool links = linkWords.hasMatch(phrase);
    if (fieldWords.hasMatch(phrase))
        return links || pronouns.hasMatch(phrase);
    if (!links)
        return false;
    if (addReference.hasMatch(phrase))
        return true;
    // Names are looked up among the words' own phrases, folded on both sides:
    // no pattern per name, and one length test per task.
    const OwnerWords::Line line = OwnerWords::tokenize(words);
    const OwnerRequestContext context(store);
    const OwnerNames::Finder names(line, context);
    return names.holdsProjectName() && names.holdsTaskTitle();
}

std::optional<AddedTask> addedTask(const QString& phrase, const Store& store) {
    const OwnerWords::Line line = OwnerWords::tokenize(phrase);
    const OwnerRequestContext context(store);
    const OwnerNames::Finder names(line, context);
    const QList<OwnerWords::Token>& tokens = line.tokens;
    qsizetype end = tokens.size();
    // "… to the Home project", "… to my Home list"
    if (end > 0 && tokens[end - 1].isAnyOf({"project", "list"}) && !names.covering(end - 1))
        --end;
    const OwnerNames::Mention* project = end > 0 ? names.covering(end - 1) : nullptr;
    if (!project || project->last != end || project->projects.size() != 1)
        return std::nullopt;
    qsizetype link = project->first - 1;
    if (link >= 0 && tokens[link].isAnyOf({"the", "my"}))
        --link;
    if (link < 1 || !tokens[link].isAnyOf({"to", "in", "into", "under", "on"}) || names.covering(link))
        return std::nullopt;
    const QString title = line.typedSpan(0, link).trimmed();
    if (title.isEmpty())
        return std::nullopt;
    const OwnerNames::Mention* whole = names.covering(0);
    const bool titleIsTask = whole && whole->first == 0 && whole->last == link && !whole->tasks.isEmpty();
    return AddedTask{title, project->projects.front(), titleIsTask};
}

std::optional<QString> newProjectLine(const QString& phrase, const Store& store) {
    const OwnerWords::Line line = OwnerWords::tokenize(phrase);
    const QList<OwnerWords::Token>& tokens = line.tokens;
    qsizetype name = tokens.size() - 1;
    // "… to the Home project", "… to my Home list": the word says it is a project.
    const bool saysProject = name > 0 && tokens[name].isAnyOf({"project", "list"});
    if (saysProject)
        --name;
    if (name < 2 || tokens[name].kind != OwnerWords::Token::Kind::word)
        return std::nullopt;
    const QString typed = line.typedSpan(name, name + 1);
    if (!std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isLetter(); }))
        return std::nullopt;
    qsizetype link = name - 1;
    if (tokens[link].isAnyOf({"the", "my"}))
        --link;
    if (link < 1 || !tokens[link].isAnyOf({"to", "in", "into", "under"}))
        return std::nullopt;
    const QString title = line.typedSpan(0, link).trimmed();
    if (title.isEmpty())
        return std::nullopt;
    // Only where the name is a project's word: said so, or the start of a
    // live project's longer name ("Home (imported)") while none is named it.
    bool nearMatch = false;
    for (const Project& project : store.activeProjects()) {
        if (project.isArchived())
            continue;
        if (sameNameIgnoringCase(project.name, typed))
            return std::nullopt;
        const QString rest = project.name.mid(typed.size());
        nearMatch = nearMatch || (sameNameIgnoringCase(project.name.left(typed.size()), typed) &&
                                  (rest.startsWith(u' ') || rest.startsWith(u'(')));
    }
    if (!saysProject && !nearMatch)
        return std::nullopt;
    // A title that is a live task's already may mean moving it: a model's to read.
    for (const TaskItem& task : store.snapshot().tasks) {
        if (!task.isCompleted() && sameNameIgnoringCase(task.content(), title))
            return std::nullopt;
    }
    return title + QStringLiteral(" #") + typed;
}

std::optional<TalkIntent> startOnIntent(const QString& words, const Store& store) {
    const QString trimmed = words.trimmed();
    if (!trimmed.toLower().startsWith(QLatin1String("start on ")))
        return std::nullopt;
    const QString name = trimmed.mid(9);
    std::optional<QString> found;
    for (const TaskItem& task : store.snapshot().tasks) {
        if (task.isCompleted() || store.isProjectArchived(task.projectID()))
            continue;
        if (!text::localizedEqualIgnoringCase(task.content(), name))
            continue;
        if (found)
            return std::nullopt;
        found = task.content();
    }
    if (!found)
        return std::nullopt;
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {TalkOperation(Action::agentStart, TalkOperation::Scope::named, *found, QString())};
    return intent;
}

std::optional<TalkIntent> localPhraseIntent(const QString& words, const Store& store,
                                            const QStringList& savedFilterNames) {
    const QString phrase = trimPhrase(words);
    if (const std::optional<QString> title = stripLeadingPhrase(addPrefixes(), phrase)) {
        TalkOperation create(Action::taskCreate, TalkOperation::Scope::last, QString(), *title);
        // "add milk to Home": milk, in the project Home, unless milk is a task
        // already (then the words may mean moving it: a model's to read).
        const std::optional<AddedTask> added = addedTask(*title, store);
        const bool newTitle = added && !added->titleIsTask;
        if (newTitle) {
            create.value = added->title;
            create.project = added->project;
        } else if (const std::optional<QString> line = !added ? newProjectLine(*title, store) : std::nullopt) {
            // A project no one has yet, read as quick add reads "#name": made.
            create.value = *line;
        } else if (isAddEditPhrase(words, store)) {
            return std::nullopt;
        }
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations = {create};
        return intent;
    }
    if (const std::optional<QString> rest = stripLeadingPhrase(searchPrefixes(), phrase)) {
        TalkIntent intent;
        intent.text = *rest;
        return intent;
    }
    bool explicitOpen = false;
    QString target = phrase;
    if (const std::optional<QString> rest = stripLeadingPhrase(openPrefixes(), phrase)) {
        explicitOpen = true;
        target = *rest;
    } else if (const std::optional<QString> shown = stripLeadingPhrase(showPrefixes(), phrase)) {
        target = *shown;
    }
    const QString lower = target.toLower();
    for (const QString& page : pageWords()) {
        if (lower == page)
            return openIntent(page);
    }
    QStringList names;
    for (const Project& project : store.activeProjects()) {
        if (isShownProject(project))
            names.append(project.name);
    }
    names += savedFilterNames;
    names += store.labels();
    for (const QString& name : names) {
        if (sameNameIgnoringCase(name, target))
            return openIntent(name);
    }
    if (explicitOpen && !target.isEmpty())
        return openIntent(target);
    return std::nullopt;
}

std::optional<TalkIntent> localNavigationIntent(const QString& words, const Store& store,
                                                const QStringList& savedFilterNames) {
    std::optional<TalkIntent> intent = localPhraseIntent(words, store, savedFilterNames);
    if (!intent)
        return std::nullopt;
    if (!intent->operations.isEmpty()) {
        for (const TalkOperation& operation : intent->operations) {
            if (operation.action != Action::viewOpen)
                return std::nullopt;
        }
        return intent;
    }
    return intent->text.isEmpty() ? std::nullopt : intent;
}

}  // namespace qiro::TalkLocalPhrases
