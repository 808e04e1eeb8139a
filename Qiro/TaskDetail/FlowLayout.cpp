#include "Qiro/TaskDetail/FlowLayout.h"

#include <algorithm>

namespace FlowLayout {

QList<Row> rows(const QList<QSizeF>& sizes, double maxWidth, double spacing) {
    QList<Row> out;
    Row current;
    for (int i = 0; i < sizes.size(); ++i) {
        const double w = sizes.at(i).width();
        double gap = 0;
        if (!current.indices.isEmpty()) {
            if (maxWidth < current.width + spacing + w) {
                out << current;
                current = Row{};
            } else {
                gap = spacing;
            }
        }
        current.height = std::max(current.height, sizes.at(i).height());
        current.indices << i;
        current.width += w + gap;
    }
    if (!sizes.isEmpty())
        out << current;
    return out;
}

QSizeF measure(const QList<QSizeF>& sizes, std::optional<double> width, double spacing) {
    const QList<Row> laid = rows(sizes, width.value_or(std::numeric_limits<double>::infinity()), spacing);
    double widest = 0;
    double height = 0;
    for (const Row& row : laid) {
        widest = std::max(widest, row.width);
        height += row.height;
    }
    if (!laid.isEmpty())
        height += spacing * double(laid.size() - 1);
    return {width.value_or(widest), height};
}

QList<QPointF> place(const QList<QSizeF>& sizes, double width, double spacing) {
    QList<QPointF> corners(sizes.size());
    double y = 0;
    for (const Row& row : rows(sizes, width, spacing)) {
        double x = 0;
        for (int i : row.indices) {
            corners[i] = QPointF(x, y);
            x += sizes.at(i).width() + spacing;
        }
        y += row.height + spacing;
    }
    return corners;
}

}  // namespace FlowLayout
