#pragma once
// The view filter tool: one filter of the current page's view options (date,
// priorities, labels, projects, who or mark) set from an assistant operation.
// The words are checked in full first (TalkViewFilter::read), so a refusal
// leaves the page as it was; the change goes through the page's setters
// and shows at once. Nothing is recorded for Undo.
//
// Main thread only.

#include "QiroCore/Assistant/TalkOperation.h"

namespace qiro {

class PageFilterControls;
class Store;

namespace TalkViewTools {

// Throws TalkToolFailure with the owner's sentence, or the project lookup's failure.
void runViewTool(PageFilterControls& page, const Store& store, const TalkOperation& operation);

}  // namespace TalkViewTools

}  // namespace qiro
