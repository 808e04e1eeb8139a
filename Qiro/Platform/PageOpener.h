#pragma once
// Shows a web page in the owner's browser: the OpenRouter sign-in page, which
// the model client hands over through its `PageOpener` callback. Only https
// pages are opened; anything else is refused, whoever asks.

#include <QUrl>

#include <memory>

namespace qiro {

class PageOpener {
public:
    virtual ~PageOpener() = default;

    // Opens `page` when its scheme is https. False (nothing opened) for any other
    // scheme, or when the desktop has no way to open it. Main thread.
    virtual bool open(const QUrl& page) = 0;

    // The implementation for the platform the program was built for.
    static std::unique_ptr<PageOpener> createDefault();
};

}  // namespace qiro
