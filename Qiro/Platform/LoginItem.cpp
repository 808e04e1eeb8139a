#include "Qiro/Platform/LoginItem.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QSettings>

namespace qiro {

bool openAtLoginPreference(const QSettings& settings) {
    const QVariant value = settings.value(QStringLiteral("openAtLogin"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // INI files keep every value as text; only the words a Boolean is written as count.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("false"))
            return false;
        if (text == QLatin1String("true"))
            return true;
    }
    return true;
}

bool setOpenAtLogin(LoginItem& item, bool on) {
    if (TestDataIsolation::isolation())
        return item.isRegistered() == on;
    if (item.isRegistered() == on)
        return true;
    const bool matches = item.setRegistered(on);
    if (!matches)
        qCWarning(lcGeneral) << (on ? "Couldn't register Qiro to open at login"
                                    : "Couldn't stop Qiro from opening at login");
    return matches;
}

}  // namespace qiro
