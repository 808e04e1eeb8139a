#pragma once
// The fixed instruction texts of the task outcome and research requests, each
// built once per process (the local helper's text is in OpenRouterTaskTools.h).

#include <QString>

namespace qiro {

// The system text of the OpenRouter task outcome request (15 lines).
const QString& taskOutcomeInstructions();
// Appended after the task chat's instructions and the day-schedule text when the
// run may use the task tools (8 lines).
const QString& taskToolsParagraph();
// The system text of every research request (8 lines, 740 UTF-8 bytes).
const QString& researchInstructions();

}  // namespace qiro
