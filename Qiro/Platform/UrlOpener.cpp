#include "Qiro/Platform/UrlOpener.h"

#include "QiroCore/Foundation/Logging.h"

#include <QDir>
#include <QFileInfo>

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

bool UrlOpener::openFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !info.isDir()) {
        qCWarning(lcGeneral) << "Refused to show something that is not a local folder";
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()));
    if (!openAllowed(url)) {
        qCWarning(lcGeneral) << "The desktop couldn't show a folder";
        return false;
    }
    return true;
}

}  // namespace qiro
