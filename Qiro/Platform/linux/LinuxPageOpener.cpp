// Linux page opening: QDesktopServices hands the address to the desktop's
// default browser (xdg-open, or the portal inside a sandbox).

#include "Qiro/Platform/PageOpener.h"

#include <QDesktopServices>

namespace qiro {

namespace {

class LinuxPageOpener final : public PageOpener {
public:
    bool open(const QUrl& page) override {
        if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty())
            return false;
        return QDesktopServices::openUrl(page);
    }
};

}  // namespace

std::unique_ptr<PageOpener> PageOpener::createDefault() {
    return std::make_unique<LinuxPageOpener>();
}

}  // namespace qiro
