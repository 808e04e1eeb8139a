#pragma once
// A board card's labels as one StyledText line: each name HTML-escaped (a
// label is the owner's plain text, never markup), its own spaces kept
// unbreakable so a name wraps as a whole, and an em space between names
// (as wide as the labels' type is high: the gap the card's groups keep).

#include <QString>
#include <QStringList>

namespace qiro {

QString labelRun(const QStringList& labels);

}  // namespace qiro
