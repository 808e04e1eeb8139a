#pragma once
// Texts from a model shown to the owner or kept on a task lose their links:
// `cleanMarkdownLinks` keeps what comes before a trailing "Sources" list,
// turns Markdown links into their titles, drops reference-link lines, bare
// web, mail, telephone and message addresses and anything in angle brackets,
// and trims the ends. `handoffTextWithSources` appends a numbered source list
// in Markdown link form, its titles' square brackets escaped.
//
// Pure functions; any thread.

#include "QiroCore/Model/OpenRouterSource.h"

#include <QString>

namespace qiro {

QString cleanMarkdownLinks(const QString& text);

QString handoffTextWithSources(const QString& text, const OpenRouterSources& sources);

}  // namespace qiro
