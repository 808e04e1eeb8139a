#pragma once
// The text a drag of the day plan carries: "day-block:" and a block's UUID
// (upper case; 46 characters in all) for a task block of the day grid, a bare
// UUID for a task row. One parser for both, used by every drop target.

#include <QString>
#include <QUuid>

#include <optional>

namespace qiro::DayBlockDragText {

inline const QString prefix = QStringLiteral("day-block:");

QString forBlock(const QUuid& blockID);

struct Parsed {
    enum class Kind { block, task } kind;
    QUuid id;
};
// A "day-block:" text with a valid UUID names a block; else a text that is
// one whole UUID names a task; else none.
std::optional<Parsed> parse(const QString& text);

}  // namespace qiro::DayBlockDragText
