#pragma once
// Where the calendar integration reads the owner's events. On Linux the
// events are the .ics files of a folder the owner chooses (IcsCalendarSource);
// choosing the folder is the grant. Tests and the assistant's tests hand in a
// fixed list.
//
// Main thread, except `events` and `filesCut`, which the integration calls on
// the calendar's own thread.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Rules/CalendarEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qiro {

enum class CalendarAccess { notDetermined, granted, denied, restricted };

class CalendarEventSource {
public:
    virtual ~CalendarEventSource() = default;

    virtual CalendarAccess access() const = 0;
    // Asks for access; `done` runs later on the main thread with whether access
    // was granted, or none when the request itself failed.
    virtual void requestAccess(std::function<void(std::optional<bool> granted)> done) = 0;
    // The events overlapping [from, to), in the source's order. Floating times
    // and all-day dates are read in `calendar`'s zone. Throws Error when the
    // events cannot be read.
    virtual QList<CalendarEntry> events(Instant from, Instant to, const CivilCalendar& calendar) = 0;
    // The files the latest `events` left events out of, because they repeat
    // more than the source's budget allows; named for the owner (a path
    // under the chosen folder). Call on the thread that called `events`.
    virtual QStringList filesCut() const { return {}; }
    // Where the events come from, for the owner to read ("" when unknown).
    virtual QString location() const { return {}; }
    // Folders whose changes should reload the day (none: nothing to watch).
    virtual QStringList watchedFolders() const { return {}; }
    // Something in a watched folder changed: read it again at the next query.
    virtual void invalidate() {}
};

// Every entry of a fixed list, access granted (tests, the assistant's tests).
class FixedCalendarSource final : public CalendarEventSource {
public:
    explicit FixedCalendarSource(QList<CalendarEntry> entries) : m_entries(std::move(entries)) {}
    CalendarAccess access() const override { return CalendarAccess::granted; }
    void requestAccess(std::function<void(std::optional<bool>)> done) override { done(true); }
    QList<CalendarEntry> events(Instant from, Instant to, const CivilCalendar&) override {
        QList<CalendarEntry> out;
        for (const CalendarEntry& entry : m_entries)
            if (entry.start < to && from < entry.end)
                out << entry;
        return out;
    }

private:
    QList<CalendarEntry> m_entries;
};

}  // namespace qiro
