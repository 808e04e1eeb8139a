#pragma once
// Whether the owner's words name a settings, external, dialog or agent action
// itself, not only a verb it shares with everything else. The verb tables of
// TalkPermissions let "open", "turn", "set", "start", "use" or "make" ask for a
// settings change; such actions change the whole program (or send data out,
// or start work in the owner's name), so they apply on the words alone only
// when the words also hold the action's own noun: "dark mode" for the
// appearance, "open at login" for the login item, "time zone", "Kiv" for a
// hand-off, "export" for an export. Anything else waits for the owner's yes.
//
// The test reads the words the owner typed (quoted names already replaced by
// the caller), lower-cased, with regular expressions that match anywhere.
// Pure; any thread.

#include "QiroCore/Assistant/AppCommandRegistry.h"

#include <QString>

namespace qiro::TalkActionNames {

// True when the words name the action itself. Actions outside the settings,
// external, dialog and agent classes are named by their verbs alone: always
// true for them.
bool wordsNameAction(AppCommandRegistry::Action action, const QString& words);

}  // namespace qiro::TalkActionNames
