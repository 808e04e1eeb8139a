#pragma once
// Opening links outside Qiro: only web pages and mail. Text from the owner,
// files, models or servers can hold any link; anything but https, http and
// mailto (file:, javascript:, custom schemes that start programs) is refused.
// Task links (kiv:) never leave the program; the shell handles them.
//
// Main thread.

#include <QUrl>

#include <memory>

namespace qiro {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    static bool isAllowed(const QUrl& url);
    // Opens an allowed link with the desktop's handler. False, logged, for a
    // refused link or when the desktop couldn't open it.
    bool open(const QUrl& url);

    // QDesktopServices (the desktop's default browser and mail program).
    static std::unique_ptr<UrlOpener> createDefault();

protected:
    virtual bool openAllowed(const QUrl& url) = 0;
};

}  // namespace qiro
