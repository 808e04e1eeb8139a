#pragma once
// The cache folders Qt writes for the program: its own cache folder
// (QStandardPaths' CacheLocation, "~/.cache/Qiro", where compiled QML goes)
// and Qt's shader cache ("~/.cache/qtshadercache-<ABI>", which Qt shares
// between programs and fills with files the umask opens to others). Both are
// owner-only (0700) like the data folder, whatever the umask, so what Qt puts
// in them is the owner's alone.

namespace qiro {

// Makes each folder, and every missing folder above it, 0700; an existing one
// that belongs to this user is set to 0700. Failures are logged: Qt then
// works without its cache. Call before the first QML engine.
void ensurePrivateCacheFolder();

}  // namespace qiro
