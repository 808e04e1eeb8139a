#pragma once
// The board's measures: column widths, landing-gap numbering and the frame a
// card records while a slot may be open. Pure.

#include <QRectF>
#include <cstdint>
#include <optional>

namespace qiro::BoardSizes {

inline constexpr double kProjectBoardHeight = 750;
inline constexpr double kColumnSpacing = 24;
inline constexpr double kBoardPadding = 28;
inline constexpr double kMinProjectColumn = 208;
inline constexpr double kMinCollectionColumn = 240;
inline constexpr double kSlotHeight = 60;  // an open landing gap: 54 plus 3 above and below
inline constexpr double kAutoscrollZone = 48;
inline constexpr double kAutoscrollStep = 14;
inline constexpr int kAutoscrollInterval = 16;  // ms

// max(208, (W - 98 - 24 (n - 1)) / n); no columns count as one.
double projectColumnWidth(double width, int columns);
// max((W - 56 - 24 (n - 1)) / min(n, 4), 240); no groups count as one without a gap.
double collectionColumnWidth(double width, int groups);

// The landing index of the gap above the card at shown position p: p, or
// p - 1 when the dragged card is shown above it in the same column.
std::int64_t gapIndex(std::int64_t position, std::optional<std::int64_t> draggedIndex);
// The end gap: the number of shown cards, minus 1 when the dragged card is among them.
std::int64_t endIndex(std::int64_t count, std::optional<std::int64_t> draggedIndex);

// How far an open slot pushes a card down: none while no drag proposes a
// landing, 60 when the landing is in this column at or above the card, else 0.
std::optional<double> slotShift(bool dragging, const std::optional<std::int64_t>& landingInColumn,
                                std::int64_t cardLandingIndex, bool landingSet);

}  // namespace qiro::BoardSizes
