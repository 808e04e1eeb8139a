#pragma once
// A hand-off's text with its sources: the text cleaned of links, then a
// numbered "Sources" list in Markdown link form, the titles' square brackets
// escaped so a title cannot close its link early. Pure; any thread.

#include "QiroCore/Model/OpenRouterSource.h"

#include <QString>

namespace qiro {

QString handoffTextWithSources(const QString& text, const OpenRouterSources& sources);

}  // namespace qiro
