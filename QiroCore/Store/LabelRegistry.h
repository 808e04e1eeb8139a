#pragma once
// The one canonical form of label names. A label is written as its words
// (split at white space) joined with "_"; two labels are the same label when
// their written forms fold to the same key (letter case only, locale
// "en_US_POSIX": accents and widths still count). The first written form met
// for a key is the one kept. Used by the store whenever names enter its label
// list or a task's labels.
//
// A plain value; not shared between threads while it is being changed.

#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qiro {

// The maximal runs of characters that are not white space, in order; no empty words.
QStringList splitWords(const QString& text);
// The words joined with "_"; empty for an empty or blank text.
QString labelForm(const QString& text);
// The form folded case-insensitively (full Unicode case folding, no locale tailoring).
QString labelKey(const QString& form);
// The key of any written label: its form, folded. Two labels match when their keys are equal.
QString labelKeyOf(const QString& label);

struct LabelRegistry {
    QStringList names;               // canonical names, in the order first registered
    QHash<QString, QString> byKey;   // label key -> canonical name

    // Returns the canonical names of `labels` in their order: blanks dropped,
    // repeats within this call dropped, known keys giving the registered name;
    // new keys are registered and appended to `names`.
    QStringList merge(const QStringList& labels);
};

// Gives every task of `tasks` its labels in canonical form (`registry.merge`),
// registering new names in the order the tasks carry them. Tasks repeat a few
// label lists, so each distinct list is merged once: its names are registered
// then, and a later merge of it would give the same list. Only tasks whose
// labels change are written (and stop sharing their fields).
void canonicalizeTaskLabels(LabelRegistry& registry, QList<TaskItem>& tasks);

}  // namespace qiro
