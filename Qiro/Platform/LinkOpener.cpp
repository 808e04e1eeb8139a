#include "Qiro/Platform/LinkOpener.h"

namespace qiro {

LinkKind linkKind(const QUrl& url) {
    if (!url.isValid())
        return LinkKind::refused;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto"))
        return LinkKind::external;
    if (scheme == QLatin1String("kiv"))
        return LinkKind::inApp;
    return LinkKind::refused;
}

}  // namespace qiro
