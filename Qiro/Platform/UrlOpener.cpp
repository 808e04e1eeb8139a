#include "Qiro/Platform/UrlOpener.h"

#include "QiroCore/Foundation/Logging.h"

namespace qiro {

bool UrlOpener::isAllowed(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

bool UrlOpener::open(const QUrl& url) {
    if (!isAllowed(url)) {
        qCWarning(lcGeneral) << "Refused to open a link that is not a web or mail address; scheme:" << url.scheme();
        return false;
    }
    if (!openAllowed(url)) {
        qCWarning(lcGeneral) << "The desktop couldn't open a" << url.scheme() << "link";
        return false;
    }
    return true;
}

}  // namespace qiro
