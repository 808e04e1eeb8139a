#pragma once
// The two files of the view preferences: the main file ("store.views.json")
// and the transcript beside it (the main file's name + ".talk.json").
//
// Both are written whole through StoreFileSystem::writeFile: a temporary file
// created owner-only (0600), flushed, renamed into place and the folder
// synced, so a crash leaves the old file or the new one and the transcript is
// never readable by others. Failures are logged ("com.fernwick.qiro.views")
// and never thrown: the owner's values stay in the model and the next change
// writes again.
//
// Run off the main thread, one job at a time (ViewPreferenceJobs).

#include "Qiro/Platform/FileBeside.h"
#include "Qiro/Preferences/ViewPreferences.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qiro {

class StoreFileSystem;

QString transcriptFileFor(const QString& mainFile);


// The full read after the first frame. A missing or unreadable main file
// gives the empty record. A main file that is not a JSON object is first
// copied aside as "<main file>.unreadable-<fileStamp()>", so the save that
// follows never destroys what the owner had. The transcript is read from the
// transcript file (it takes precedence), else from an older main file's
// "talk"; one that is there but does not decode (a file cut short) is copied
// aside the same way, before any write, and named in `unreadableTranscript`.
ViewPreferences readViewPreferences(const QString& mainFile, StoreFileSystem& files);

// Writes the record to the main file (creating missing folders) and, when
// given, the encoded transcript to the transcript file.
void writeViewPreferences(const ViewPreferences& record, const std::optional<QByteArray>& transcript,
                          const QString& mainFile, StoreFileSystem& files);

}  // namespace qiro
