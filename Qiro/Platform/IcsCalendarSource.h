#pragma once
// The owner's calendar as .ics files: every *.ics file in a chosen folder and
// in its subfolders two levels down (one file per event, as synced calendar
// folders keep them, or whole calendars). libical reads them, recurrence rules
// (RRULE, RDATE, EXDATE, RECURRENCE-ID overrides) and VTIMEZONE rules included.
//
// Files are parsed once and kept by path, device, inode, size and
// modification time. Each real file and folder is read once, whatever links
// lead to it (a link back up the folder is no loop). Only regular files are
// opened: a name that leads to a pipe, a device or a socket is skipped with a
// log line, and a file is opened without waiting and read only when the open
// file is still the regular file the scan found, 8 MiB and one byte at most.
// A file over 8 MiB or one that cannot be read or parsed is skipped with a
// log line. Cancelled events and events without a start are left out. A
// DTEND before DTSTART is invalid (RFC 5545): the event gets DTSTART's
// default length, as without one. A time zone whose rules change more often
// than once a year loses those rules (its first offset stands). The folder
// list is walked again only after `invalidate` (the integration's folder
// watcher).
//
// Cost: repeating events are expanded within a CalendarBudget (occurrences per
// event and day, per event and query, per file and query, per folder and
// query; the files that cost least first); what a limit cuts is left out,
// logged once and named in `filesCut`, so no file can cost more than the
// budget and a runaway file cuts only itself.
//
// Access: not determined while no folder is chosen, granted while the chosen
// folder is readable, denied when it is missing or unreadable. Requesting
// access opens the folder chooser; the choice is kept by `rememberFolder`.
//
// Threading: `requestAccess` and `setFolder` run on the main thread; `events`
// and `filesCut` run on the calendar's own thread (CalendarIntegration). The
// chosen folder has a lock of its own, held only to read or write it, so the
// main thread never waits for a query; the parsed files are the query's,
// under a second lock held for the whole of a query (`lastSpend` waits for it:
// tests only).

#include "Qiro/Platform/CalendarBudget.h"
#include "Qiro/Platform/CalendarEventSource.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace qiro {

class IcsCalendarSource final : public CalendarEventSource {
public:
    static constexpr qint64 maxFileSize = 8 * 1024 * 1024;

    struct Options {
        QString folder;                                            // empty: none chosen yet
        std::function<std::optional<QString>()> chooseFolder;      // none: the request fails
        std::function<void(const QString& folder)> rememberFolder; // none: kept only here
        CalendarBudget budget = {};
    };

    explicit IcsCalendarSource(Options options);
    ~IcsCalendarSource() override;

    CalendarAccess access() const override;
    void requestAccess(std::function<void(std::optional<bool>)> done) override;
    QList<CalendarEntry> events(Instant from, Instant to, const CivilCalendar& calendar) override;
    QStringList filesCut() const override;
    QString location() const override;
    QStringList watchedFolders() const override;
    void invalidate() override;

    QString folder() const;
    void setFolder(const QString& folder);
    // What the latest query spent.
    CalendarSpend lastSpend() const;
    // The events of one file's text (tests, fuzzing): what a query over
    // [from, to) would take from a file holding it, within `budget`; `spend`
    // tells what it cost.
    static QList<CalendarEntry> eventsOfText(const QByteArray& text, Instant from, Instant to,
                                             const CivilCalendar& calendar, const QString& name = {},
                                             CalendarSpend* spend = nullptr, const CalendarBudget& budget = {});

    struct ParsedFile;

private:
    void rescan(const QString& folder);

    Options m_options;  // the folder in it under m_folderMutex
    mutable std::mutex m_folderMutex;
    std::atomic<bool> m_stale{true};
    // The query's own, under m_queryMutex.
    mutable std::mutex m_queryMutex;
    QString m_scannedFolder;
    QStringList m_files;
    // The files' parsed forms in `m_files` order, for the day queries (no
    // lookup by path per file per query).
    QList<std::shared_ptr<ParsedFile>> m_parsed;
    QHash<QString, std::shared_ptr<ParsedFile>> m_cache;
    CalendarSpend m_lastSpend;
    QSet<QString> m_loggedCuts;  // events whose cut was logged already
    QSet<QString> m_loggedOddFiles;  // names of what is not a regular file, logged already
    bool m_loggedFolderCut = false;
};

// "<uid>:" and the start in seconds since 1970 as the shortest decimal that
// reads back to the same value, always with a fraction ("…:1700000000.0").
QString calendarEntryID(const QString& uid, Instant start);

}  // namespace qiro
