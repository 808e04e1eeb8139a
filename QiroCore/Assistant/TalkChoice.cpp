#include "QiroCore/Assistant/TalkChoice.h"

#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkChoice {

namespace {

using A = AppCommandRegistry::Action;

bool trimmedAway(QChar c) {
    return c.isSpace() || c.isPunct();
}

QString normalized(const QString& reply) {
    const QString lower = reply.toLower();
    qsizetype start = 0;
    qsizetype end = lower.size();
    while (start < end && trimmedAway(lower[start]))
        ++start;
    while (end > start && trimmedAway(lower[end - 1]))
        --end;
    return lower.mid(start, end - start);
}

bool hasWord(const QString& text, const char* word) {
    static thread_local QHash<const char*, Regex> kept;
    auto it = kept.constFind(word);
    if (it == kept.cend())
        it = kept.insert(word, Regex(QStringLiteral("(?<![\\p{L}\\p{N}_])") + QLatin1String(word) +
                                     QStringLiteral("(?![\\p{L}\\p{N}_])")));
    return it->hasMatch(text);
}

}  // namespace

const QString& questionText() {
    static const QString text = QStringLiteral("Which task do you mean?");
    return text;
}

const QString& changedText() {
    static const QString text = QStringLiteral("That choice changed; please ask again.");
    return text;
}

TalkPending makePick(const TalkIntent& intent, const QList<QUuid>& ids, const Store& store) {
    TalkPending pick;
    pick.intent = intent;
    pick.ids = ids;
    for (const QUuid& id : ids)
        if (const std::optional<TaskItem> task = store.task(id))
            pick.expected.append(*task);
    pick.confirmation = false;
    return pick;
}

Reply resolveChoiceReply(const TalkPending& pick, const TalkIntent& intent, const QString& reply, const Store& store) {
    if (pick.confirmation)
        return {};
    const QString c = normalized(reply);
    static const Regex ordinal(QStringLiteral("^(?:the )?(?:first|second|third|fourth|fifth|last)(?: one| task)?$"),
                               Regex::Case::sensitive);
    bool ok = false;
    const qlonglong number = c.trimmed().toLongLong(&ok);

    std::optional<qsizetype> titled;  // the expected task whose title the reply is
    for (qsizetype i = 0; i < pick.expected.size() && !titled; ++i) {
        const QString title = pick.expected[i].content().toLower();
        if (c == title || c == QStringLiteral("the ") + title + QStringLiteral(" one"))
            titled = i;
    }
    if (!titled && !ordinal.hasMatch(c) && !ok)
        return {};

    TalkIntent selecting = intent;
    auto byPosition = [&](qsizetype expectedIndex) {
        selecting.selection = TalkIntent::Selection::index;
        selecting.index = pick.ids.indexOf(pick.expected[expectedIndex].id()) + 1;
    };
    static const std::pair<const char*, int> numbered[] = {{"second", 2}, {"third", 3}, {"fourth", 4}, {"fifth", 5}};
    if (titled) {
        byPosition(*titled);
    } else if (hasWord(c, "first")) {
        selecting.selection = TalkIntent::Selection::first;
    } else if (const auto* n = std::find_if(std::begin(numbered), std::end(numbered),
                                            [&](const auto& e) { return hasWord(c, e.first); });
               n != std::end(numbered)) {
        selecting.selection = TalkIntent::Selection::index;
        selecting.index = n->second;
    } else if (hasWord(c, "last")) {
        selecting.selection = TalkIntent::Selection::last;
    } else {
        std::optional<qsizetype> inside;
        for (qsizetype i = 0; i < pick.expected.size() && !inside; ++i) {
            const QString title = pick.expected[i].content().toLower();
            if (!title.isEmpty() && c.contains(title))
                inside = i;
        }
        if (inside)
            byPosition(*inside);
        else if (ok && number > 0) {
            selecting.selection = TalkIntent::Selection::index;
            selecting.index = number;
        } else {
            return {};
        }
    }

    Reply changed;
    changed.kind = Reply::Kind::changed;
    QList<QUuid> selected;
    try {
        selected = selecting.selectedIDs(pick.ids);
    } catch (const TalkIntent::Failure&) {
        return changed;
    }
    if (selected.size() != 1)
        return changed;
    const QUuid id = selected.front();
    const auto expected = std::find_if(pick.expected.cbegin(), pick.expected.cend(),
                                       [&](const TaskItem& t) { return t.id() == id; });
    if (expected == pick.expected.cend())
        return changed;
    const std::optional<TaskItem> current = store.task(id);
    if (!current || !(*current == *expected))
        return changed;
    Reply chosen;
    chosen.kind = Reply::Kind::chosen;
    chosen.task = *expected;
    chosen.resultLine = QStringLiteral("Chosen: ") + expected->content();
    return chosen;
}

std::optional<QString> candidateReply(const TalkPending& pick, const QUuid& id) {
    if (pick.confirmation)
        return std::nullopt;
    const qsizetype at = pick.ids.indexOf(id);
    if (at < 0)
        return std::nullopt;
    return QString::number(at + 1);
}

Run runFor(const TalkPending& pick) {
    Run run;
    run.intent = pick.intent;
    run.intent.selection = TalkIntent::Selection::all;
    if (run.intent.kind != TalkIntent::Kind::action)
        return run;
    if (run.intent.action == TalkIntent::Action::open) {
        run.opens = true;
        return run;
    }
    A action = A::agentStart;
    if (run.intent.action == TalkIntent::Action::complete)
        action = A::taskComplete;
    else if (run.intent.action == TalkIntent::Action::reschedule)
        action = A::taskDue;
    run.intent.kind = TalkIntent::Kind::tools;
    run.intent.operations = {TalkOperation(action, TalkOperation::Scope::last, QString(), run.intent.date)};
    return run;
}

}  // namespace qiro::TalkChoice
