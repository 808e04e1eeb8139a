#pragma once
// The transcript file's text, written and read without the general JSON tree
// for the messages, which are nearly all of a long conversation's bytes.
//
// `write` gives exactly the bytes of `writeJson(archive.toJson())`; `read`
// accepts and refuses what `TalkArchive::fromJson(parseJson(text))` does.
// A message's plain fields (ids, flags, texts, task id lists, kinds, limits,
// outcomes) are handled here; its rarer records (created and deleted tasks,
// changes, effects, entity rows, proposals) and the archive's other fields
// still go through their own JSON readers and writers.
//
// Pure functions; any thread.

#include "QiroCore/Assistant/TalkArchive.h"

#include <QByteArray>

#include <string_view>

namespace qiro::TalkArchiveText {

QByteArray write(const TalkArchive& archive);
// Throws JsonError.
TalkArchive read(std::string_view text);

}  // namespace qiro::TalkArchiveText
