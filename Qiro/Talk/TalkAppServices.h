#pragma once
// What the assistant's entity tools need of parts of the application that are
// reached through the shell or are not built yet: the data-file dialogs, the
// project Markdown export, opening at login, the activity page and the
// conversation archive's time zone. Each is a hook the shell sets; an unset
// hook falls back to the least visible effect the application has today (the
// model's own value), and the data hooks do nothing under test-data isolation
// whatever is set.
//
// Main thread only.

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace qiro {

// Whose activity the activity page shows: everything, a project's or a task's.
struct TalkActivityScope {
    enum class Kind { all, project, task };
    Kind kind = Kind::all;
    QUuid id;
    friend bool operator==(const TalkActivityScope&, const TalkActivityScope&) = default;
};

struct TalkAppServices {
    // The data-file flows (each opens its dialog and continues there).
    std::function<void()> exportData;
    std::function<void()> importData;
    std::function<void()> restoreBackup;
    // The save panel for the project's Markdown file.
    std::function<void(const QUuid& projectID)> exportProjectMarkdown;
    // The owner's "open at login" choice with the desktop's autostart entry;
    // unset: the model's value only.
    std::function<void(bool on)> applyOpenAtLogin;
    // Shows the activity page for the scope; the last scope is kept below either way.
    std::function<void(const TalkActivityScope& scope)> showActivity;
    // The conversation archive takes the new zone id (one observed change);
    // unset: the model's conversation archive takes it and is saved.
    std::function<void(const QString& zoneID)> setArchiveTimeZone;

    // The scope the activity page was last asked to show.
    std::optional<TalkActivityScope> activityScope;
};

}  // namespace qiro
