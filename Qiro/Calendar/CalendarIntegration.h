#pragma once
// The owner's calendar beside the day plan, read only: the events of one day,
// the owner's on/off choice (the one JSON Boolean of the preference file
// "store.views.calendar.json"), the request for access and one status line.
//
// States by `message`: "Calendar off"; "Couldn't save the calendar
// preference. Try again."; "Choose a calendar folder in Settings to show
// events." (no folder chosen); "Choose your calendar folder…" (the chooser is
// open, `requesting`); "Couldn't open the folder chooser. Turn calendar events
// off and on to retry."; "Can't read your calendar folder. Choose it again in
// Settings." (denied); "Couldn't load calendar events. Refresh calendars in
// Settings to retry."; "No calendar events today."; "Calendar files · Read
// only". Only the last has entries.
//
// Every day boundary and minute comes from the store calendar, which
// Store::setTimeZone can move. The day page's `reload` moves the loaded day;
// the assistant and the block command ask `entriesOn`/`eventSpansOn`, which
// leave the loaded day alone. A watcher on the source's folders reloads the
// loaded day (coalesced).
//
// Threading: the integration lives on the main thread; the source's files are
// read and expanded on the calendar's own serial queue ("qiro.calendar").
// `reload` hands the day to the queue and returns; the entries, the events
// and the message follow when the read is done (a later reload makes an
// earlier read stale). The same day's entries stay on show meanwhile; another
// day's go at once. The main thread never waits for the queue: `entriesOn`
// answers at once with what was last read of that day (nothing when it was
// never read) and has the day read again when that is missing or older than
// the latest change of the files; `dayRead` says when such a read is done.
// Each load also reads the store's today and tomorrow ahead, the days the
// assistant and the block command ask about most.
//
// Files the source cut (events repeating beyond its budget) are named once a
// run through `filesCutFirstTime`; the application posts one notice.
//
// With a store folder of its own (QIRO_STORE) the application leaves the
// integration unattached for the whole run and says so (`setUnavailable`):
// the switch and the folder button then do nothing and `message` says why.

#include "Qiro/Platform/CalendarEventSource.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class CalendarIntegration final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool requesting READ requesting NOTIFY requestingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY entriesChanged)
    // The folder the events come from ("~/…" under the home folder), "" until
    // one is chosen.
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)

public:
    using SourceFactory = std::function<std::unique_ptr<CalendarEventSource>()>;
    using CalendarReader = std::function<const CivilCalendar&()>;

    // Off, reading nothing, until `attach`.
    CalendarIntegration(SourceFactory makeSource, CalendarReader calendar, Instant today, QObject* parent = nullptr);
    ~CalendarIntegration() override;

    // The preference file beside the view preferences ("store.views.json" ->
    // "store.views.calendar.json"); none without view preferences.
    static std::optional<QString> preferencesFileFor(const std::optional<QString>& viewPreferencesFile);

    // After the first frame: reads the preference, then loads `day`.
    void attach(const std::optional<QString>& preferencesFile, Instant day);
    // Instead of `attach`: off for the whole run, `message` saying why.
    void setUnavailable(const QString& reason);
    // Loads the day of `day`; never asks for access.
    void reload(Instant day);
    // Records and writes the owner's choice, asks for access the first time,
    // and loads `day`.
    void setEnabled(bool enabled, Instant day);
    // The settings page's switch, folder button and refresh, for the store
    // clock's current date.
    Q_INVOKABLE void setEnabledToday(bool enabled);
    Q_INVOKABLE void chooseFolderToday();
    Q_INVOKABLE void refreshToday();
    void setToday(std::function<Instant()> today) { m_today = std::move(today); }
    // Replaces the source (tests); the next use makes it.
    void setSourceFactory(SourceFactory makeSource);
    // The settings page's "Choose calendar folder…": asks again even when a
    // folder was chosen before, then loads `day`.
    void chooseFolder(Instant day);

    // The shell's folder chooser, which the file source opens for access.
    using FolderChooser = std::function<std::optional<QString>()>;
    const FolderChooser& folderChooser() const { return m_folderChooser; }
    void setFolderChooser(FolderChooser chooser) { m_folderChooser = std::move(chooser); }

    bool available() const { return m_unavailable.isEmpty(); }
    bool enabled() const { return m_enabled; }
    bool requesting() const { return m_requesting; }
    const QString& message() const { return m_message; }
    const QList<CalendarEntry>& entries() const { return m_entries; }
    const QList<DayEvent>& events() const { return m_events; }
    int entryCount() const { return int(m_entries.size()); }
    Instant day() const { return m_day; }
    int generation() const { return m_generation; }
    // A read of the loaded day is on its way.
    bool loading() const { return m_loading; }
    // Reads of other days are on their way.
    bool readingAhead() const { return !m_pendingReads.isEmpty(); }
    // The source's folder, as chosen ("" until one is).
    const QString& folder() const { return m_folder; }
    QString folderText() const;

    // The entries and the clipped timed events of any day, without changing
    // what is loaded and without waiting (empty unless on with access; see
    // Threading).
    QList<CalendarEntry> entriesOn(Instant day);
    QList<DayEvent> eventsOn(Instant day);
    QList<DaySpan> eventSpansOn(Instant day);

    // The timed entries clipped to 08:00-18:00 of `dayStart`'s day.
    static QList<DayEvent> clippedEvents(const QList<CalendarEntry>& entries, Instant dayStart,
                                         const CivilCalendar& calendar);
    // The owner's sentence for files whose events were cut.
    static QString cutSentence(const QStringList& files);

Q_SIGNALS:
    void availableChanged();
    void enabledChanged();
    void requestingChanged();
    void messageChanged();
    void entriesChanged();
    void eventsChanged();
    void folderChanged();
    // A read `entriesOn` asked for is done: asking again gets it.
    void dayRead();
    // Files a read cut that no read cut before in this run.
    void filesCutFirstTime(const QStringList& files);

private:
    struct Link;
    struct Read;
    static Read readDay(CalendarEventSource& source, Instant dayStart, Instant dayEnd, const CivilCalendar& calendar);
    CalendarEventSource& source();
    void finishLoad(quint64 ticket, Instant dayStart, const CivilCalendar& calendar, const Read& read);
    void readAhead(Instant dayStart, const CivilCalendar& calendar);
    void finishReadAhead(const QString& key, quint64 generation, const Read& read);
    void keepRead(const QString& key, const QList<CalendarEntry>& entries);
    void noteCuts(const QStringList& files);
    void filesChanged();
    void updateFolder();
    void follow();
    void setEnabledValue(bool enabled);
    void setRequesting(bool requesting);
    void setMessage(const QString& message);
    void setLists(QList<CalendarEntry> entries, QList<DayEvent> events);
    bool writePreference(bool enabled);
    void askForAccess(Instant day);

    SourceFactory m_makeSource;
    FolderChooser m_folderChooser;
    std::function<Instant()> m_today;
    CalendarReader m_calendar;
    // Shared with the reads on the calendar's queue.
    std::shared_ptr<CalendarEventSource> m_source;
    std::shared_ptr<Link> m_link;
    quint64 m_loadTicket = 0;
    bool m_loading = false;
    std::optional<Instant> m_shownDay;  // the day whose read the lists hold
    std::optional<QString> m_preferencesFile;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer m_changed;
    QString m_unavailable;  // why the integration is off for the run, "" when it is not
    QString m_folder;
    // What was read of days other than the loaded one, by day and zone (the
    // last few), and which of them are on their way. A read started before
    // the files last changed (an older generation) is kept but read again.
    QHash<QString, std::pair<quint64, QList<CalendarEntry>>> m_reads;
    QStringList m_readOrder;
    QSet<QString> m_pendingReads;
    quint64 m_filesGeneration = 0;
    QSet<QString> m_toldCuts;
    bool m_enabled = false;
    bool m_requesting = false;
    QList<CalendarEntry> m_entries;
    QList<DayEvent> m_events;
    QString m_message;
    Instant m_day;
    int m_generation = 0;
};

}  // namespace qiro
