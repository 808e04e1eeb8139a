#include "Qiro/TaskDetail/PinnedColumn.h"

#include <algorithm>
#include <cmath>

namespace PinnedColumn {

QSizeF measure(std::optional<double> width, std::optional<double> height, const QList<QSizeF>& natural) {
    if (width && height && std::isfinite(*height))
        return {*width, *height};
    double widest = 0;
    double total = 0;
    for (const QSizeF& size : natural) {
        widest = std::max(widest, size.width());
        total += size.height();
    }
    return {width.value_or(widest), total};
}

QList<double> heights(const QList<double>& natural, int flexible, double height) {
    QList<double> out = natural;
    if (flexible < 0 || flexible >= natural.size())
        return out;
    double others = 0;
    for (int i = 0; i < natural.size(); ++i)
        if (i != flexible)
            others += natural.at(i);
    out[flexible] = std::max(height - others, 0.0);
    return out;
}

}  // namespace PinnedColumn
