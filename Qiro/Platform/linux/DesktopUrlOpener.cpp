// Links open with the desktop's handler through QDesktopServices (xdg-open,
// or the OpenURI portal inside a sandbox).

#include "Qiro/Platform/UrlOpener.h"

#include <QDesktopServices>

namespace qiro {

namespace {

class DesktopUrlOpener final : public UrlOpener {
protected:
    bool openAllowed(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

}  // namespace

std::unique_ptr<UrlOpener> UrlOpener::createDefault() {
    return std::make_unique<DesktopUrlOpener>();
}

}  // namespace qiro
