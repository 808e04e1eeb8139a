#pragma once
// Task text (titles, notes, comments) rendered for a Text item in
// StyledText form: everything is escaped first, then only inline Markdown is
// honoured: *emphasis* / _emphasis_, **strong** / __strong__, `code`,
// ~~strike-through~~ and [links](url) whose scheme is https, http, mailto or
// kiv (any other link stays as its plain words). No HTML of the text, no
// images, nothing fetched. Line breaks and runs of spaces are kept.
//
// `cachedRichText` keeps up to 2048 renderings by text; the next new text
// empties the cache first. Main thread only (the cache takes no lock).

#include <QString>

namespace qiro {

QString renderInlineMarkdown(const QString& text);
QString cachedRichText(const QString& text);
// Whether `rendered` (the rendering of `text`) holds more than the escaped
// text: emphasis, code, a link or an escape. Without it the text can be shown
// as plain text.
bool hasInlineMarkup(const QString& text, const QString& rendered);
// hasInlineMarkup of `text` and its cached rendering, kept with the
// rendering (a record reads it for every comment it opens with).
bool cachedHasInlineMarkup(const QString& text);
// Entries in the cache now (tests).
int richTextCacheSize();

}  // namespace qiro
