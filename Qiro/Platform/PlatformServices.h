#pragma once
// The desktop facilities the shell uses, one object each. Tests hand in fakes;
// a member left empty is made with the real implementation when the shell
// first needs it, so the D-Bus ones are never touched before the first frame.

#include "Qiro/Platform/FileChooser.h"
#include "Qiro/Platform/GlobalHotKey.h"
#include "Qiro/Platform/LauncherBadge.h"
#include "Qiro/Platform/LoginItem.h"
#include "Qiro/Platform/NotificationCenter.h"
#include "Qiro/Platform/TimeZoneWatcher.h"
#include "Qiro/Platform/TrayIcon.h"
#include "Qiro/Platform/UrlOpener.h"
#include "Qiro/Platform/WallClock.h"
#include "Qiro/Platform/WindowPresenter.h"

#include <memory>

namespace qiro {

struct PlatformServices {
    std::unique_ptr<WindowPresenter> presenter;
    std::unique_ptr<WallClock> clock;
    std::unique_ptr<NotificationCenter> notifications;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<GlobalHotKey> hotKey;
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<LauncherBadge> badge;
    std::unique_ptr<TimeZoneWatcher> timeZone;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<FileChooser> files;  // made with the window's engine
};

}  // namespace qiro
