#pragma once
// The launch switches and arguments of the program.

#include <QStringList>

namespace qiro {

struct LaunchOptions {
    // "--background": open the main window without taking the focus from the
    // application in use (started at login, or by kiv-mcp).
    bool background = false;
    // "--measure-launch": a launch measurement run: prints the launch timing,
    // keeps no view preferences and skips the start-up work after the first
    // frame. The window opens without taking the focus.
    bool measureLaunch = false;
    // "--toggle-palette": bring Qiro forward with the capture palette, or put
    // the palette away (what the global key does; for desktops where Qiro
    // cannot take the key itself).
    bool togglePalette = false;
    // The other arguments as given: task links ("kiv://task/<id>", the desktop
    // passes them through the .desktop file's %u). Checked where they are used.
    QStringList links;

    // Whether the window should come forward and take the keyboard focus.
    bool activates() const { return !background && !measureLaunch; }

    // Reads the switches from the program's arguments (arguments[0] is the
    // program, as in QCoreApplication::arguments(); Qt's own options are gone
    // by then). Throws qiro::Error naming an unknown option.
    static LaunchOptions parse(const QStringList& arguments);
};

}  // namespace qiro
