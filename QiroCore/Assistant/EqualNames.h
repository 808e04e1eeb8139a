#pragma once
// How the assistant compares names the owner or a model gives with stored ones.
//
// Equal names (projects, sections, labels): letter case and diacritics are
// ignored, widths are not, and no locale is involved: both sides are taken to
// NFD, their non-spacing marks dropped and their letters fully case-folded.
// "Errand", "errand" and "érrand" are one name; "Ｗork" and "Work" are two.
// Nothing is trimmed.
//
// Pure functions; any thread.

#include <QString>

namespace qiro {

// The form two equal names share. Latin text below U+0300 takes a table.
QString nameKey(const QString& name);
// The same key the long way through ICU (the reference the table is tested against).
QString nameKeyReference(const QString& name);
bool equalNames(const QString& a, const QString& b);
// nameKey(name) == key, without building the key when the name's first
// characters already differ (for testing many names against one).
bool hasNameKey(const QString& name, const QString& key);

// The localized case-insensitive comparison of whole names: letter case is
// ignored (full case folding, no locale), everything else counts, so "Work" and
// "WORK" are one name and "Café" and "Cafe" are two. Canonically equivalent
// spellings are one name. Nothing is trimmed.
bool sameNameIgnoringCase(const QString& a, const QString& b);

// Whether `text` holds `part`, letter case ignored by full Unicode case folding
// (diacritics count). An empty part is never found.
bool containsIgnoringCase(const QString& text, const QString& part);

}  // namespace qiro
