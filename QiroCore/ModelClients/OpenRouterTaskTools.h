#pragma once
// What a task outcome request needs to let the model also propose changes to the
// list through the task tools: the task's JSON input for the tools (sent as the
// input member "task") and the task chat's instruction text (added to the system
// text). Both fields come together, or the whole value is absent.
//
// Also the fixed system text of the local task outcome request.

#include <QString>

namespace qiro {

struct OpenRouterTaskTools {
    QString context;
    QString instructions;
};

// The text-only task helper instructions: 16 lines joined by line feeds, no
// final line feed, built once.
const QString& textOnlyTaskHelperInstructions();

}  // namespace qiro
