#pragma once
// The launch switches of the program.

#include <QStringList>

namespace qiro {

struct LaunchOptions {
    // "--background": open the main window without taking the focus from the
    // application in use (started at login, or by kiv-mcp).
    bool background = false;
    // "--measure-launch": a launch measurement run. Accepted; it opens the
    // window without taking the focus, as a background start does.
    bool measureLaunch = false;

    // Whether the window should come forward and take the keyboard focus.
    bool activates() const { return !background && !measureLaunch; }

    // Reads the switches from the program's arguments (arguments[0] is the
    // program, as in QCoreApplication::arguments(); Qt's own options are gone
    // by then). Arguments that are not options are left for later features
    // (task links). Throws qiro::Error naming an unknown option.
    static LaunchOptions parse(const QStringList& arguments);
};

}  // namespace qiro
