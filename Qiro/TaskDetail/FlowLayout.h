#pragma once
// Chips left to right, wrapping onto further rows when the next one does not
// fit. The break is strict (a chip ending exactly at the width stays) and a
// chip wider than the width gets a row of its own at its full width. Pure.

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <limits>
#include <optional>

namespace FlowLayout {

struct Row {
    QList<int> indices;
    double width = 0;
    double height = 0;
};

QList<Row> rows(const QList<QSizeF>& sizes, double maxWidth, double spacing);
// The proposed width (else the widest row) by the rows' heights and gaps.
QSizeF measure(const QList<QSizeF>& sizes, std::optional<double> width, double spacing);
// Top-left corners of the children in bounds of `width`.
QList<QPointF> place(const QList<QSizeF>& sizes, double width, double spacing);

}  // namespace FlowLayout
