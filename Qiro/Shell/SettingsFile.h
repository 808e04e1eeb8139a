#pragma once
// The program's QSettings file ("~/.config/fernwick.com/Qiro.conf": the
// calendar folder, the login choice). Qt writes it through QSaveFile, which
// makes a new file as the umask allows but keeps the mode of a file it
// replaces: the file is therefore made owner-only (0600) before Qt writes it,
// in folders made owner-only (0700), whatever the umask.

namespace qiro {

// Makes the file's missing folders 0700 and the file, when missing, empty and
// 0600; an existing file of this user is set to 0600, and so is its own
// folder to 0700 (not the folders above it). Failures are logged.
// Call before the first write of a setting.
void ensurePrivateSettingsFile();

}  // namespace qiro
