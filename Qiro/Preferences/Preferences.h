#pragma once
// What the program remembers between runs outside the store, and the jobs
// that keep it in the view-preferences file ("store.views.json" beside the
// store file, with the transcript beside it).
//
// Owns the file's name, the chain of save and restore jobs, the recent tasks,
// the local model's name and whether the owner ever handed a task to Kiv.
// The rest of what the file holds belongs to its features and is read through
// them: the page's options, saved filters and plan (Page), the display
// settings, the start flow's progress and the transcript (TalkState).
//
// Used by every feature that changes a remembered value (each calls
// `scheduleSave`, or says so by a signal the model connects to it), the shell
// (restore after the first frame, finish at quit), the access settings and
// briefs (`AppModel.preferences.localModelName`), and the hand-offs, Talk and
// the account menu that read the local model.
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store, the page, the display settings and the
// conversation outlive it.

#include "Qiro/Preferences/ViewPreferences.h"
#include "Qiro/Roles/AssistantPreferences.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace qiro {

class DisplayChoices;
class Page;
class Store;
class StartProgressRecord;
class StoreFileSystem;
class TalkState;
class ViewPreferenceJobs;
class WindowNotices;
struct LaunchPreferences;

class Preferences final : public QObject, public AssistantPreferences {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(bool hasHandedTaskToKiv READ hasHandedTaskToKiv WRITE setHasHandedTaskToKiv NOTIFY
                   hasHandedTaskToKivChanged)
    Q_PROPERTY(QString localModelName READ localModelNameText NOTIFY localModelNameChanged)

public:
    // With a file (which must pass test-data isolation) saves and restores run
    // on it; none (a launch measurement run) reads and writes nothing. No
    // `files`: the real file system.
    Preferences(Store& store, Page& page, const DisplayChoices& display, TalkState& talk, std::optional<QString> file,
                std::shared_ptr<StoreFileSystem> files, QObject* parent);
    ~Preferences() override;

    // Made after the preferences, each handed over once it exists: the start
    // flow whose progress a save writes, and the window's notices a restore
    // tells of a conversation it could not read. Until then a save writes no
    // progress and a restore tells nothing.
    void setStartProgress(const StartProgressRecord& start) { m_start = &start; }
    void setNotices(WindowNotices& notices) { m_notices = &notices; }

    const std::optional<QString>& file() const override { return m_file; }
    // The launch values of the file, read while the model is built; the
    // default record without a file.
    LaunchPreferences readLaunchValues() const;

    // Writes the file after every change of a remembered value: one job per
    // call, each after the one before. Nothing without a file.
    void scheduleSave() override;
    // Starts the full read of the file and merges it into the live state
    // (live values win). Runs once per process: the model calls it when it
    // becomes interactive; an earlier save starts it first.
    void restore();
    // For quitting: finishes the running and waiting jobs before it returns,
    // so the file holds the state of this moment.
    void finish();
    // No job running or waiting.
    bool idle() const;
    // The record a save writes now.
    ViewPreferences snapshot() const;
    // Merges a restored record into the live state.
    void applyRestored(const ViewPreferences& record);
    void mergeRestoredTranscript(TalkArchive restored);

    // The tasks opened last, newest first (at most 8).
    const QList<QUuid>& recentTaskIDs() const { return m_recentTaskIDs; }
    void setRecentTaskIDs(const QList<QUuid>& ids) { m_recentTaskIDs = ids; }
    // Moves the task to the front of the recent tasks and saves.
    void noteRecentTask(const QUuid& taskID);

    bool hasHandedTaskToKiv() const { return m_hasHandedTaskToKiv; }
    void setHasHandedTaskToKiv(bool handed);
    // A task is being handed over: remembered (and saved) the first time.
    void noteHandedTask();
    // Whether the owner ever handed a task over, when the file does not say so:
    // a direct run, a handed-off result or a working task in the store.
    void decideHandedTask();
    const std::optional<QString>& localModelName() const override { return m_localModelName; }
    void setLocalModelName(const std::optional<QString>& name);

Q_SIGNALS:
    void hasHandedTaskToKivChanged();
    void localModelNameChanged();

private:
    QString localModelNameText() const { return m_localModelName.value_or(QString()); }

    Store& m_store;
    Page& m_page;
    const DisplayChoices& m_display;
    TalkState& m_talk;
    const StartProgressRecord* m_start = nullptr;
    WindowNotices* m_notices = nullptr;
    std::optional<QString> m_file;
    ViewPreferenceJobs* m_jobs = nullptr;  // a child; none without a file
    QList<QUuid> m_recentTaskIDs;
    bool m_hasHandedTaskToKiv = false;
    std::optional<QString> m_localModelName;
};

}  // namespace qiro
