#include "Qiro/Platform/LinkOpener.h"

#include <QDesktopServices>

namespace qiro {

bool SystemLinkOpener::openExternal(const QUrl& url) {
    if (linkKind(url) != LinkKind::external)
        return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace qiro
