#pragma once
// The system-wide key that brings Qiro forward with the capture palette:
// Alt+Space, or Ctrl+Alt+Space when the desktop already holds Alt+Space.
//
// Main thread.

#include <QObject>
#include <QString>

#include <memory>

namespace qiro {

class GlobalHotKey : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes the key. Returns the key now held ("Alt+Space", "Ctrl+Alt+Space"),
    // or empty when the session lets no program take a global key (Wayland) or
    // both are taken. Call once.
    virtual QString registerKey() = 0;

    // An X11 key grab on the root window of $DISPLAY through its own xcb
    // connection; nothing under Wayland.
    static std::unique_ptr<GlobalHotKey> createDefault();

Q_SIGNALS:
    void activated();
};

}  // namespace qiro
