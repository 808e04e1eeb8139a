#pragma once
// What the quick-add parser gives back: the title, the fields it found, and a
// token for every recognised phrase with its place in the typed line.
// Positions are UTF-16 offsets into the text that was parsed.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace qiro {

class Hasher;

// `task`: a whole task line, title and field words mixed. `fields`: only the
// field words of an existing task (its field line).
enum class QuickAddMode { task, fields };

// One recognised phrase, from the start of its first word to the end of its last.
struct QuickAddToken {
    enum class Kind { project, label, priority, date, section, reminder, start, duration };

    Kind kind = Kind::project;
    TextRange range;

    friend constexpr bool operator==(const QuickAddToken&, const QuickAddToken&) = default;
};

std::size_t qHash(const QuickAddToken& token, std::size_t seed = 0);

// One word of the line: a maximal run of non-white-space characters.
struct QuickAddWord {
    QString text;
    TextRange range;

    friend bool operator==(const QuickAddWord&, const QuickAddWord&) = default;
};

struct QuickAddResult {
    QString content;                        // the unclaimed words joined by single spaces
    std::optional<QString> projectName;     // "#name": as stored, or as typed for a new project
    QStringList labels;                     // "@name", first appearance, no repeats
    std::optional<Priority> priority;
    std::optional<Due> due;
    bool explicitNoDate = false;            // "no date" / "no due date"
    QList<QuickAddToken> tokens;            // ordered by start
    std::optional<QString> sectionName;     // "/name", as stored
    QList<Reminder::Kind> reminders;        // in order of appearance, no repeats
    bool explicitNoReminder = false;        // "no reminder" / "no reminders"
    std::optional<Instant> startDate;       // after "starts"
    std::optional<std::int64_t> duration;   // minutes

    void hashInto(Hasher& h) const;
    // All twelve fields; text by canonical equivalence, lists element by element.
    friend bool operator==(const QuickAddResult& a, const QuickAddResult& b);
};

std::size_t qHash(const QuickAddResult& result, std::size_t seed = 0);

}  // namespace qiro
