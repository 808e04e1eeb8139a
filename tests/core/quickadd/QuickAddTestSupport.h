#pragma once
// A pinned world for the quick-add tests: the calendar of Europe/Berlin (weeks
// from Monday), "now" on Wednesday 12 March 2025 at 15:00 local time, and a
// parser on that calendar; plus readable printing of the values under test.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace qiro {

inline std::ostream& operator<<(std::ostream& os, QuickAddToken::Kind kind) {
    static const char* const names[] = {"project", "label", "priority", "date",
                                        "section", "reminder", "start", "duration"};
    return os << names[static_cast<int>(kind)];
}

inline void PrintTo(const QuickAddToken& t, std::ostream* os) {
    *os << t.kind << "[" << t.range.start << "," << t.range.end << ")";
}

inline void PrintTo(const Reminder::Kind& k, std::ostream* os) {
    if (const auto* r = k.asRelative())
        *os << "relative(" << r->minutesBefore << ")";
    else
        *os << "absolute(" << k.asAbsolute()->at.isoString().toStdString() << ")";
}

inline void PrintTo(const Due& d, std::ostream* os) {
    *os << "Due(" << d.date.isoString().toStdString() << (d.hasTime ? ", time" : "") << ", \""
        << d.string.toStdString() << "\"" << (d.isRecurring ? ", recurring" : "") << ")";
}

struct QuickAddWorld {
    CivilCalendar calendar{QStringLiteral("Europe/Berlin"), 2};
    Instant now = calendar.instant(CivilDate{2025, 3, 12}, 15, 0);
    QuickAddParser parser{DateParser(calendar)};

    Instant at(int year, int month, int day, int hour = 0, int minute = 0) const {
        return calendar.instant(CivilDate{year, month, day}, hour, minute);
    }

    QuickAddResult parse(const QString& line, QuickAddMode mode = QuickAddMode::task,
                         const QStringList& projects = {}, const QuickAddParser::SectionTable& sections = {},
                         const std::optional<QString>& defaultProject = std::nullopt,
                         const QList<TextRange>& literal = {}, bool fixedSchedule = false) const {
        return parser.parse(line, projects, now, sections, defaultProject, mode, literal, fixedSchedule);
    }
};

}  // namespace qiro
