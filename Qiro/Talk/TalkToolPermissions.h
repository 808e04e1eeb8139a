#pragma once
// What the dispatcher does with an operation the owner's words may not have
// asked for. Words are data: a change the words ask for runs; an external,
// dialog, settings or agent action the words do not name is held for the
// owner's own yes (a waiting confirmation with its question); anything else is
// refused with "Please ask explicitly for that change.". The word tests
// themselves are TalkPermissions'.
//
// Pure functions of text and the action catalogue; any thread.

#include "QiroCore/Assistant/AppCommandRegistry.h"

#include <QString>

namespace qiro::TalkToolPermissions {

enum class Permission { granted, heldForYes, refused };

// Where the step's operations come from. A run's outcome (`runOutcome`) was
// decided on text the owner never saw: only a change the run's own owner words
// ask for by its verbs applies; every other one waits for the owner's yes.
enum class Source { turn, runOutcome };

Permission permission(AppCommandRegistry::Action action, const QString& words, Source source = Source::turn);

// "Please ask explicitly for that change."
const QString& askExplicitlyText();

}  // namespace qiro::TalkToolPermissions
