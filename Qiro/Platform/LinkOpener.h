#pragma once
// The one way out of the app for links found in task text: only https, http
// and mailto leave (through the desktop's handler); kiv links stay in the app
// (the caller hands them to TaskActions::openTaskLink); every other scheme is
// refused. Main thread only. `SystemLinkOpener` is QDesktopServices'.

#include <QUrl>

namespace qiro {

enum class LinkKind { external, inApp, refused };

// Case-insensitive scheme check: https, http, mailto -> external; kiv -> inApp.
LinkKind linkKind(const QUrl& url);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens an external link; answers whether the desktop took it.
    virtual bool openExternal(const QUrl& url) = 0;
};

class SystemLinkOpener final : public LinkOpener {
public:
    bool openExternal(const QUrl& url) override;
};

}  // namespace qiro
