#pragma once
// A column that gives one child (`flexible`) all the height the others leave:
// the side pane pins the composer under the detail, the detail pins its
// header above the lower area. Pure; any thread.

#include <QList>
#include <QSizeF>

#include <optional>

namespace PinnedColumn {

// Each child's height when measured for the width with no height proposed.
// The proposal when width and a finite height are given; otherwise the
// proposed width (else the widest child) by the sum of the heights.
QSizeF measure(std::optional<double> width, std::optional<double> height, const QList<QSizeF>& natural);
// The heights the children get in bounds of `height`: the flexible one what
// the others leave (never below 0); an index out of range makes none flexible.
QList<double> heights(const QList<double>& natural, int flexible, double height);

}  // namespace PinnedColumn
