#pragma once
// Where the store lives. The folder is the one of QIRO_STORE when that is set,
// else $XDG_DATA_HOME/Qiro when XDG_DATA_HOME is absolute, else
// "$HOME/.local/share/Qiro" (the XDG base directories, which the settings,
// the caches and the autostart entry follow too; the user database's home
// only without an absolute $HOME). kiv-mcp resolves it the same way.

#include <QString>

namespace qiro {

struct StoreLocation {
    QString folder;      // absolute folder path, no trailing slash
    QString storeFile;   // the file QIRO_STORE names, or "<folder>/store.json"
    bool isDefault = true;  // false when QIRO_STORE chose it
};

// Throws qiro::Error when there is no home folder to put the store in.
StoreLocation resolveStoreLocation();

// The per-user data folder whatever QIRO_STORE says: $XDG_DATA_HOME when it is
// absolute, else "<home>/.local/share". Throws qiro::Error when there is no
// home folder.
QString defaultDataFolder();

// $HOME when it is an absolute path, else the user database's home for the
// real user id; empty when neither gives one.
QString homeFolder();

}  // namespace qiro
