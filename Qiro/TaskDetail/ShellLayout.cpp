#include "Qiro/TaskDetail/ShellLayout.h"

#include <algorithm>
#include <cmath>

namespace ShellLayout {

double paneWidth(double width) {
    return std::clamp(std::round((width - kPageOffset) * kPaneShare), kPaneMin, kPaneMax);
}

QSizeF measure(std::optional<double> width, std::optional<double> height) {
    return {width.value_or(1280), height.value_or(800)};
}

QList<QRectF> place(int subviews, const QRectF& bounds, bool paneOpen, bool sidebarAway) {
    if (subviews < 3)
        return {};
    const double w = bounds.width();
    const double h = bounds.height();
    const double pageOffset = sidebarAway ? 0 : kPageOffset;
    const double pane = paneWidth(w);
    const double share = paneOpen ? pane : 0;
    QList<QRectF> frames{
        QRectF(bounds.left(), bounds.top(), kSidebarWidth, h),
        QRectF(bounds.left() + kSidebarWidth, bounds.top(), 1, h),
        QRectF(bounds.left() + pageOffset, bounds.top(), std::max(w - pageOffset - share, 0.0), h),
    };
    if (subviews >= 4)
        frames << QRectF(bounds.right() - pane, bounds.top(), pane, h);
    return frames;
}

}  // namespace ShellLayout
