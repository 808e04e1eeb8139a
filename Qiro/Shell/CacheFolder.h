#pragma once
// The program's cache folder (QStandardPaths' CacheLocation, "~/.cache/Qiro"),
// where Qt keeps compiled QML and shaders the program later loads: owner-only
// (0700) like the data folder, whatever the umask.

namespace qiro {

// Makes the folder, and every missing folder above it, 0700; an existing one
// that belongs to this user is set to 0700. Failures are logged: Qt then
// works without its cache. Call before the first QML engine.
void ensurePrivateCacheFolder();

}  // namespace qiro
