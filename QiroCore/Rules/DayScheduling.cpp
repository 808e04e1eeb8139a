#include "QiroCore/Rules/DayScheduling.h"

#include "QiroCore/Rules/DayPlacement.h"

#include <cmath>
#include <vector>

namespace qiro::DaySchedule {

namespace {

// The first start allowed: earliest rounded up to the grid, at least 08:00.
// Anything past 18:00 (or not a number) leaves no start at all.
std::optional<std::int64_t> firstStart(double earliest) {
    if (std::isnan(earliest) || earliest > static_cast<double>(DayPlacement::dayEnd))
        return std::nullopt;
    const double rounded = static_cast<double>(DayPlacement::step) * std::ceil(earliest / DayPlacement::step);
    return std::max<std::int64_t>(DayPlacement::dayStart, static_cast<std::int64_t>(std::max(rounded, 0.0)));
}

bool fixedFits(std::int64_t s, std::int64_t m, std::int64_t e, const QList<DaySpan>& occupied) {
    if (s < e || s > DayPlacement::dayEnd - m)
        return false;
    const DaySpan span{s, s + m};
    // fits() checks the grid, the window and the overlaps.
    return DayPlacement::fits(span, occupied);
}

}  // namespace

Result place(const QList<Item>& items, Instant day, double earliest, const QList<DaySpan>& taken) {
    const std::optional<std::int64_t> e = firstStart(earliest);
    QList<DaySpan> occupied = taken;
    // By position, so every item lands in exactly one list even if ids repeat.
    std::vector<std::optional<DayBlock>> placed(static_cast<std::size_t>(items.size()));

    auto tryPlace = [&](qsizetype index) {
        const Item& item = items[index];
        const std::int64_t m = item.minutes;
        if (!e || m < DayPlacement::step || m > DayPlacement::dayEnd - DayPlacement::dayStart ||
            m % DayPlacement::step != 0)
            return;
        std::optional<DaySpan> span;
        if (item.fixedStart) {
            if (fixedFits(*item.fixedStart, m, *e, occupied))
                span = DaySpan{*item.fixedStart, *item.fixedStart + m};
        } else {
            span = DayPlacement::earliestFreeSpanFrom(m, occupied, static_cast<double>(*e));
        }
        if (!span)
            return;
        placed[static_cast<std::size_t>(index)] = DayBlock(QUuid::createUuid(), day, *span, DayBlock::Kind::task(item.id));
        occupied.append(*span);
    };

    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].fixedStart)
            tryPlace(i);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!items[i].fixedStart)
            tryPlace(i);

    Result result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (const std::optional<DayBlock>& block = placed[static_cast<std::size_t>(i)])
            result.blocks.append(*block);
        else
            result.unplaced.append(items[i].id);
    }
    return result;
}

}  // namespace qiro::DaySchedule
