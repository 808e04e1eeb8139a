// One edit applied to many selected tasks, each task through the single-task
// operations so it keeps their rules. The outcome says what happened to each
// task: a due that cannot move (its span or blocks find no room) leaves that
// task as it was, and the caller can say so instead of reporting success.

#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

Store::BulkEditOutcome Store::bulkEdit(const QSet<QUuid>& ids, const BulkEdit& edit) {
    requireMainThread();
    BulkEditOutcome outcome;

    if (const auto* date = std::get_if<BulkEdit::Date>(&edit.edit)) {
        const QString phrase = date->words.trimmed();
        if (phrase.toLower() != QStringLiteral("no date") && !quickAddParser().dateParser.parse(phrase, now())) {
            outcome.dateUnderstood = false;
            return outcome;
        }
    }

    // Storage order, so the result does not depend on the set's order.
    const QList<TaskItem> tasks = tasksInPageOrder(QList<QUuid>(ids.cbegin(), ids.cend()));
    QSet<QUuid> found;
    for (const TaskItem& t : tasks)
        found.insert(t.id());
    for (const QUuid& id : ids) {
        if (!found.contains(id))
            outcome.missing.append(id);
    }

    // One observed change: the views update once, by the difference.
    asOneChange([&] { applyBulkEdit(tasks, edit, outcome); });
    return outcome;
}

void Store::applyBulkEdit(const QList<TaskItem>& tasks, const BulkEdit& edit, BulkEditOutcome& outcome) {
    for (const TaskItem& t : tasks) {
        bool applied = false;
        if (const auto* date = std::get_if<BulkEdit::Date>(&edit.edit)) {
            applied = applyDue(t.id(), date->words.trimmed());
        } else if (const auto* priority = std::get_if<BulkEdit::SetPriority>(&edit.edit)) {
            applied = update(t.id(), [&](TaskItem& x) { x.setPriority(priority->priority); });
        } else if (const auto* add = std::get_if<BulkEdit::AddLabel>(&edit.edit)) {
            QString name = add->label.trimmed();
            name.replace(QLatin1Char(' '), QLatin1Char('_'));
            applied = update(t.id(), [&](TaskItem& x) {
                if (!name.isEmpty() && !x.labels().contains(name))
                    x.setLabels(x.labels() + QStringList{name});
            });
        } else if (const auto* remove = std::get_if<BulkEdit::RemoveLabel>(&edit.edit)) {
            const QString key = labelKeyOf(remove->label);
            applied = update(t.id(), [&](TaskItem& x) {
                QStringList labels = x.labels();
                labels.removeIf([&](const QString& l) { return labelKeyOf(l) == key; });
                x.setLabels(labels);
            });
        } else {
            applied = update(t.id(), [](TaskItem& x) { x.setLabels({}); });
        }
        (applied ? outcome.changed : outcome.refused).append(t.id());
    }
}

}  // namespace qiro
