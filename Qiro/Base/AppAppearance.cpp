#include "Qiro/Base/AppAppearance.h"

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

}  // namespace qiro
