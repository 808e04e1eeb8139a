#pragma once
// The few view preferences read while the application model is built: the
// display values, the local model's name and whether the owner ever handed a
// task to Kiv. The rest of the view-preferences file (page options, saved
// filters, recent tasks, the transcript) is read after the first frame by the
// page preferences, which also write the file.
//
// The file is one JSON object ("store.views.json" beside the store file),
// decoded by the view preferences' own reader: each key is read on its own, a
// missing, mistyped or unknown value takes its default (logged) and the others
// still count, so one bad value never resets the owner's other settings.

#include "Qiro/Base/AppAppearance.h"
#include "QiroCore/Foundation/Json.h"

#include <QString>

#include <optional>

namespace qiro {

struct LaunchPreferences {
    bool planHidden = false;
    AppAppearance appearance = AppAppearance::system;
    int textSizeStep = 0;    // 0 to 3
    int firstDayOfWeek = 0;  // 1 (Sunday) to 7; 0 = the system's
    std::optional<QString> localModelName;
    // "handedTask" true, or onboarding progress that says a task was given.
    bool hasHandedTaskToKiv = false;
    // The onboarding progress ("start") as stored; kept whole until the
    // onboarding reads it.
    std::optional<Json> startProgress;

    friend bool operator==(const LaunchPreferences&, const LaunchPreferences&) = default;
};

// The view-preferences file of a store file: its last extension replaced by
// "views.json" ("/x/store.json" -> "/x/store.views.json").
QString viewPreferencesFileFor(const QString& storeFile);

// Reads `file`; a missing or unreadable file, or one that is not a JSON
// object, gives the defaults. Never throws. The caller checks test isolation.
LaunchPreferences loadLaunchPreferences(const QString& file);

}  // namespace qiro
