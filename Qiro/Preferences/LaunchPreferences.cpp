// The launch read of the view preferences, key by key.

#include "Qiro/Preferences/LaunchPreferences.h"

#include "Qiro/Preferences/ViewPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qiro {

QString viewPreferencesFileFor(const QString& storeFile) {
    const QFileInfo info(storeFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".views.json"));
}

LaunchPreferences loadLaunchPreferences(const QString& file) {
    LaunchPreferences prefs;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return prefs;  // no file yet: every default
    const std::optional<DecodedViewPreferences> decoded = decodeViewPreferences(f.readAll());
    if (!decoded)
        return prefs;  // logged by the reader
    const ViewPreferences& record = decoded->record;
    prefs.planHidden = record.planHidden.value_or(false);
    prefs.appearance = record.appearance.value_or(AppAppearance::system);
    prefs.textSizeStep = static_cast<int>(std::clamp<std::int64_t>(record.textSize.value_or(0), 0, 3));
    const std::int64_t day = record.firstDay.value_or(0);
    prefs.firstDayOfWeek = day >= 1 && day <= 7 ? static_cast<int>(day) : 0;
    prefs.localModelName = record.localModel;
    prefs.startProgress = record.start;
    prefs.hasHandedTaskToKiv = record.handedTask.value_or(false);
    if (record.start) {
        const auto gave = record.start->find("gave");
        if (gave != record.start->end() && gave->is_boolean() && gave->get<bool>())
            prefs.hasHandedTaskToKiv = true;
    }
    return prefs;
}

}  // namespace qiro
