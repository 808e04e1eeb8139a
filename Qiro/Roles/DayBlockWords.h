#pragma once
// The day planner's block command as the conversation hands it the owner's
// words ("block 2-3pm for write report") before any model hears them. The
// root plays it over the day planner, which it makes on first use.
// Main thread only.

#include <QString>

namespace qiro {

class DayBlockWords {
public:
    virtual ~DayBlockWords() = default;

    // False when the words are not the command; otherwise the day plan, the
    // reply and the conversation show the result.
    virtual bool placeDayBlock(const QString& words) = 0;
};

}  // namespace qiro
