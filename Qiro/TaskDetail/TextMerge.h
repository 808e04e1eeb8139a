#pragma once
// Merging two edits of one text: the owner's (base -> mine) and another
// writer's (base -> theirs). Each edit is taken as the one stretch between the
// common head and the common tail of its two texts. Pure; any thread.

#include <QString>

#include <optional>

namespace qiro {

struct TextStretch {
    qsizetype start = 0;     // in the base text
    qsizetype end = 0;       // exclusive, in the base text
    QString replacement;     // what the edit put there
};

// The one changed stretch between `base` and `edited` (empty when equal).
TextStretch changedStretch(const QString& base, const QString& edited);
// Both edits applied when they touch different stretches of `base`; none when
// they overlap (or insert at the same place).
std::optional<QString> mergeEdits(const QString& base, const QString& mine, const QString& theirs);

}  // namespace qiro
