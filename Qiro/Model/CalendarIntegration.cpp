#include "Qiro/Model/CalendarIntegration.h"

namespace qiro {

QList<CalendarEntry> FixedCalendarSource::events(Instant from, Instant to) const {
    QList<CalendarEntry> out;
    for (const CalendarEntry& entry : m_entries)
        if (entry.start < to && from < entry.end)
            out << entry;
    return out;
}

void CalendarIntegration::setSource(std::shared_ptr<const CalendarSource> source) {
    m_source = std::move(source);
    if (!m_source)
        m_entries.clear();
}

void CalendarIntegration::reload(Instant dayStart, Instant dayEnd) {
    m_entries = m_source ? m_source->events(dayStart, dayEnd) : QList<CalendarEntry>{};
}

QString CalendarIntegration::statusText() const {
    return m_source ? QString() : QStringLiteral("Calendar is off.");
}

}  // namespace qiro
