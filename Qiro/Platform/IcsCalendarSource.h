#pragma once
// The owner's calendar as .ics files: every *.ics file in a chosen folder and
// in its subfolders two levels down (one file per event, as synced calendar
// folders keep them, or whole calendars). libical reads them, recurrence rules
// (RRULE, RDATE, EXDATE, RECURRENCE-ID overrides) and VTIMEZONE rules included.
//
// Files are parsed once and kept by path, size and modification time; a file
// over 8 MiB or one that cannot be read or parsed is skipped with a log line.
// Cancelled events and events without a start are left out. The folder list is
// walked again only after `invalidate` (the integration's folder watcher).
//
// Access: not determined while no folder is chosen, granted while the chosen
// folder is readable, denied when it is missing or unreadable. Requesting
// access opens the folder chooser; the choice is kept by `rememberFolder`.
//
// Main thread only.

#include "Qiro/Platform/CalendarEventSource.h"

#include <QDateTime>
#include <QHash>

#include <memory>
#include <vector>

namespace qiro {

class IcsCalendarSource final : public CalendarEventSource {
public:
    static constexpr qint64 maxFileSize = 8 * 1024 * 1024;

    struct Options {
        QString folder;                                            // empty: none chosen yet
        std::function<std::optional<QString>()> chooseFolder;      // none: the request fails
        std::function<void(const QString& folder)> rememberFolder; // none: kept only here
    };

    explicit IcsCalendarSource(Options options);
    ~IcsCalendarSource() override;

    CalendarAccess access() const override;
    void requestAccess(std::function<void(std::optional<bool>)> done) override;
    QList<CalendarEntry> events(Instant from, Instant to, const CivilCalendar& calendar) override;
    QStringList watchedFolders() const override;
    void invalidate() override { m_stale = true; }

    const QString& folder() const { return m_options.folder; }
    void setFolder(const QString& folder);
    // The events of one file's text (tests, fuzzing): what a query over
    // [from, to) would take from a file holding it.
    static QList<CalendarEntry> eventsOfText(const QByteArray& text, Instant from, Instant to,
                                             const CivilCalendar& calendar, const QString& name = {});

    struct ParsedFile;

private:
    void rescan();

    Options m_options;
    bool m_stale = true;
    QStringList m_files;
    QHash<QString, std::shared_ptr<ParsedFile>> m_cache;
};

// "<uid>:" and the start in seconds since 1970 as the shortest decimal that
// reads back to the same value, always with a fraction ("…:1700000000.0").
QString calendarEntryID(const QString& uid, Instant start);

}  // namespace qiro
