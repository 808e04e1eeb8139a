#pragma once
// Opening links outside Qiro: only web pages and mail. Text from the owner,
// files, models or servers can hold any link; anything but https, http and
// mailto (file:, javascript:, custom schemes that start programs) is refused.
// Task links (kiv:) never leave the program; the shell handles them. The one
// local place it opens is a folder the program itself wrote a file into (an
// export's), never a file: a file would be run by whatever claims its type.
//
// Main thread.

#include <QString>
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
    // Shows an existing local folder (given by its absolute path) in the
    // desktop's file manager, as a file:// link of the folder only. False,
    // logged, for anything that is not such a folder or when the desktop
    // couldn't show it.
    bool openFolder(const QString& folder);

    // QDesktopServices (the desktop's default browser and mail program).
    static std::unique_ptr<UrlOpener> createDefault();

protected:
    virtual bool openAllowed(const QUrl& url) = 0;
};

}  // namespace qiro
