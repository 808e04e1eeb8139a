// The launch read of the view preferences, key by key.

#include "Qiro/Model/LaunchPreferences.h"

#include "Qiro/Model/ModelLogging.h"
#include "QiroCore/Foundation/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qiro {

QString rawValue(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::system:
        return QStringLiteral("System");
    case AppAppearance::light:
        return QStringLiteral("Light");
    case AppAppearance::dark:
        return QStringLiteral("Dark");
    }
    return QStringLiteral("System");
}

std::optional<AppAppearance> appearanceFromRaw(const QString& raw) {
    for (AppAppearance a : {AppAppearance::system, AppAppearance::light, AppAppearance::dark}) {
        if (raw == rawValue(a))
            return a;
    }
    return std::nullopt;
}

QString viewPreferencesFileFor(const QString& storeFile) {
    const QFileInfo info(storeFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".views.json"));
}

namespace {

// The value under `key` when it has the type `accept` checks, else none (a
// present value of the wrong type is logged).
const Json* valueOf(const Json& object, const char* key, bool (Json::*accept)() const) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    if (!((*it).*accept)()) {
        qCWarning(lcModel) << "view preferences: ignoring" << key << "of the wrong type";
        return nullptr;
    }
    return &*it;
}

}  // namespace

LaunchPreferences loadLaunchPreferences(const QString& file) {
    LaunchPreferences prefs;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return prefs;  // no file yet: every default
    Json root;
    try {
        const QByteArray data = f.readAll();
        root = parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    } catch (const JsonError& e) {
        qCWarning(lcModel) << "view preferences unreadable:" << e.what();
        return prefs;
    }
    if (!root.is_object()) {
        qCWarning(lcModel) << "view preferences are not a JSON object";
        return prefs;
    }

    if (const Json* v = valueOf(root, "planHidden", &Json::is_boolean))
        prefs.planHidden = v->get<bool>();
    if (const Json* v = valueOf(root, "appearance", &Json::is_string)) {
        const QString raw = QString::fromStdString(v->get<std::string>());
        if (const std::optional<AppAppearance> a = appearanceFromRaw(raw))
            prefs.appearance = *a;
        else
            qCWarning(lcModel) << "view preferences: unknown appearance" << raw;
    }
    if (const Json* v = valueOf(root, "textSize", &Json::is_number_integer))
        prefs.textSizeStep = static_cast<int>(std::clamp<std::int64_t>(v->get<std::int64_t>(), 0, 3));
    if (const Json* v = valueOf(root, "firstDay", &Json::is_number_integer)) {
        const std::int64_t day = v->get<std::int64_t>();
        prefs.firstDayOfWeek = day >= 1 && day <= 7 ? static_cast<int>(day) : 0;
    }
    if (const Json* v = valueOf(root, "localModel", &Json::is_string))
        prefs.localModelName = QString::fromStdString(v->get<std::string>());
    if (const Json* v = valueOf(root, "handedTask", &Json::is_boolean))
        prefs.hasHandedTaskToKiv = v->get<bool>();
    if (const Json* start = valueOf(root, "start", &Json::is_object)) {
        if (const Json* gave = valueOf(*start, "gave", &Json::is_boolean); gave && gave->get<bool>())
            prefs.hasHandedTaskToKiv = true;
    }
    return prefs;
}

}  // namespace qiro
