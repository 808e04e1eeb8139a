#pragma once
// The read-only calendar integration: the events of one day of the owner's
// calendar, for the day plan and the assistant's day tools. No system calendar
// is read yet: the integration starts switched off with no entries; a source
// (the tests' fixed list, later the desktop calendar) switches it on.
//
// Main thread only.

#include "QiroCore/Rules/CalendarEntry.h"

#include <QList>
#include <QString>

#include <memory>

namespace qiro {

class CalendarSource {
public:
    virtual ~CalendarSource() = default;
    // The events that overlap [from, to).
    virtual QList<CalendarEntry> events(Instant from, Instant to) const = 0;
};

// A source that hands out a fixed list (tests, demos).
class FixedCalendarSource final : public CalendarSource {
public:
    explicit FixedCalendarSource(QList<CalendarEntry> entries) : m_entries(std::move(entries)) {}
    QList<CalendarEntry> events(Instant from, Instant to) const override;

private:
    QList<CalendarEntry> m_entries;
};

class CalendarIntegration {
public:
    // Switched off until a source is set; none switches it off again.
    void setSource(std::shared_ptr<const CalendarSource> source);
    bool isOn() const { return m_source != nullptr; }
    // Loads the events of the day that starts at `dayStart` and ends at
    // `dayEnd`; nothing (no entries) while switched off.
    void reload(Instant dayStart, Instant dayEnd);
    const QList<CalendarEntry>& entries() const { return m_entries; }
    // "Calendar is off." while switched off, else "".
    QString statusText() const;

private:
    std::shared_ptr<const CalendarSource> m_source;
    QList<CalendarEntry> m_entries;
};

}  // namespace qiro
