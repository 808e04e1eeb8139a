#pragma once
// Cleaning a model's answer before it is shown or kept on a task: links and
// addresses out, and only citation marks that name a real source stay. Pure;
// any thread.

#include <QString>

namespace qiro {

// In order: cut at the first "\n\nSources"; Markdown links become their text;
// reference-style link definition lines (with the blank lines before them) are
// emptied; web, mail, phone and message addresses go; anything between angle
// brackets on one line goes; white space trimmed at both ends.
QString cleanMarkdownLinks(const QString& text);

// Keeps a citation mark " [n]" exactly as written when 1 <= n <= sourceCount;
// removes any other (with its one leading space), then trims.
QString keepValidCitations(const QString& text, qsizetype sourceCount);

}  // namespace qiro
