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

// The form two equal names share.
QString nameKey(const QString& name);
bool equalNames(const QString& a, const QString& b);

// Whether `text` holds `part`, letter case ignored by full Unicode case folding
// (diacritics count). An empty part is never found.
bool containsIgnoringCase(const QString& text, const QString& part);

}  // namespace qiro
