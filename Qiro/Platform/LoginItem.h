#pragma once
// Opening Qiro at login: the desktop's autostart entry and the owner's choice
// ("openAtLogin" in the settings, on unless the owner turned it off).
//
// Main thread.

#include <QString>

#include <memory>

class QSettings;

namespace qiro {

class LoginItem {
public:
    virtual ~LoginItem() = default;
    // Whether the entry is in place as this program would write it.
    virtual bool isRegistered() const = 0;
    // Writes or removes the entry. Returns whether it is now in the wanted
    // state; a failure is logged.
    virtual bool setRegistered(bool on) = 0;

    // The XDG autostart file "$XDG_CONFIG_HOME/autostart/com.fernwick.qiro.desktop"
    // starting this program's absolute path with "--background".
    static std::unique_ptr<LoginItem> createDefault();
};

// The owner's choice stored under "openAtLogin": true when the key is absent
// or holds no Boolean.
bool openAtLoginPreference(const QSettings& settings);

// Brings the login item in line with `on`. Does nothing under test-data
// isolation. Returns whether the entry now matches `on`, so a settings switch
// never shows "on" when nothing was written.
bool setOpenAtLogin(LoginItem& item, bool on);

}  // namespace qiro
