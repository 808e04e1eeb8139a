#pragma once
// The window's columns: sidebar, a one-point divider, the page and the side
// pane. The pane is always placed at its full width flush with the right
// edge, also while closed (it slides out from there); only the page's width
// depends on whether the pane is open. Pure; any thread.

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace ShellLayout {

constexpr double kSidebarWidth = 248;
constexpr double kPageOffset = 249;  // sidebar and divider
constexpr double kPaneShare = 0.35;
constexpr double kPaneMin = 380;
constexpr double kPaneMax = 440;
// Below this window width the three columns do not fit side by side: the
// shell lays an open pane over the page instead of beside it.
constexpr double kNarrowWidth = 1069;

inline bool narrow(double width) {
    return width < kNarrowWidth;
}

// round-half-away((width - 249) * 0.35) clamped to 380...440.
double paneWidth(double width);
// The proposal, or 1280 by 800 where it is open.
QSizeF measure(std::optional<double> width, std::optional<double> height);
// Frames of the subviews in order sidebar, divider, page, pane; empty with
// fewer than three subviews, no pane frame with three.
QList<QRectF> place(int subviews, const QRectF& bounds, bool paneOpen, bool sidebarAway);

}  // namespace ShellLayout
