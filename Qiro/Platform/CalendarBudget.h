#pragma once
// What reading the owner's calendar may cost, counted in occurrences (each
// occurrence a recurrence rule or date list yields, kept or not), so that no
// calendar file can hold the calendar's thread or its memory for more than a
// small fixed amount: a rule that repeats every second for ever, a count of a
// billion, ten thousand exception dates or rules. The day plan shows at most a
// few dozen events a day, so the limits are far above any real calendar.
//
//   perEventPerDay  occurrences of one event kept on one day
//   perEventWindow  occurrences one event's rules may yield for one query
//                   (the stretch of days it expands at once)
//   perFolder       occurrences every event of the folder together may yield
//                   for one query
//   perFile         occurrences every event of one file together may yield
//                   for one query
//
// A file is cut by its own limit first, so a runaway file cuts only itself;
// the folder's limit bounds a folder of many runaway files, and the files
// that cost least are read first, so what it cuts is the costliest files.
// What a limit cuts is left out of the answer and logged once per event (and
// once for the folder); the files cut are named in the query's spend.

#include <QStringList>

#include <cstdint>

namespace qiro {

struct CalendarBudget {
    int perEventPerDay = 100;
    int perEventWindow = 5'000;
    std::int64_t perFolder = 50'000;
    std::int64_t perFile = 20'000;
};

// What one query spent: the occurrences yielded, whether a limit cut, and the
// files (as the source names them) that lost events to a limit, in the
// order they were read.
struct CalendarSpend {
    std::int64_t occurrences = 0;
    int eventsCut = 0;
    bool folderCut = false;
    QStringList filesCut;
};

}  // namespace qiro
