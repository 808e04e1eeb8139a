#include "QiroCore/Assistant/TalkDaySchedule.h"

#include "QiroCore/Assistant/TalkFreeTime.h"
#include "QiroCore/Assistant/TalkReplyText.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Rules/DayScheduling.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <limits>

namespace qiro::TalkDaySchedule {

bool isDayScheduleRequest(const QString& text) {
    static const Regex request(QStringLiteral(
        u"^(?:(?:can|could|would)\\s+you\\s+)?(?:please\\s+)?(?:schedule|plan|place|plcace|put|block\\s+out)\\s+"
        u"(?:(?:all\\s+(?:of\\s+)?)?(?:(?:my|the|today's)\\s+)?tasks|them|those|these|everything|my\\s+day|the\\s+day)"
        u"(?:\\s+(?:for\\s+)?today)?(?:\\s+(?:on|onto|in)\\s+(?:(?:the|my)\\s+)?(?:today\\s+)?(?:calendar|day\\s+(?:"
        u"schedule\\s+)?planner))?(?:\\s+(?:including|and|also)\\s+(?:kiv(?:'s|\u2019s)?|agent)(?:[-\\s]+held)?"
        u"(?:\\s+tasks)?)?(?:\\s+please)?$"),
        Regex::Case::sensitive);
    const QString lower = text.toLower();
    qsizetype start = 0;
    qsizetype end = lower.size();
    auto trimmed = [](QChar c) { return c.isSpace() || c.isPunct(); };
    while (start < end && trimmed(lower[start]))
        ++start;
    while (end > start && trimmed(lower[end - 1]))
        --end;
    return request.hasMatch(QStringView(lower).mid(start, end - start));
}

Instant dueSortKey(const TaskItem& task, const CivilCalendar& calendar) {
    if (!task.due())
        return Instant{std::numeric_limits<double>::max()};
    if (task.due()->hasTime)
        return task.due()->date;
    return calendar.startOfNextDay(task.due()->date);
}

DayTaskRank dayTaskRank(const TaskItem& task, qsizetype position, const CivilCalendar& calendar) {
    return DayTaskRank{rawValue(task.priority()), dueSortKey(task, calendar), task.dayOrder(), position};
}

QString plannerTimeText(std::int64_t minutes, Instant dayStart, const CivilCalendar& calendar) {
    // Block minutes are wall-clock minutes, so the time reads as the grid shows it
    // on a day with a clock change too.
    return TalkReplyText::timeText(DayPlacement::instantOfMinute(minutes, dayStart, calendar), calendar);
}

const QString& dayChangedText() {
    static const QString text = QStringLiteral("The day changed. Please ask me to plan it again.");
    return text;
}

Plan plan(const Request& request, const TalkToolContext& context, const QList<CalendarEntry>& entries) {
    const Store& store = context.store;
    const CivilCalendar& calendar = store.calendar();
    const Instant now = store.now();
    const Instant dayStart = calendar.startOfDay(request.day.value_or(now));
    const Instant dayEnd = calendar.startOfNextDay(dayStart);

    const QList<DayBlock> dayBlocks = store.dayBlocks(dayStart);
    QSet<QUuid> taken;
    for (const DayBlock& block : dayBlocks)
        if (const std::optional<QUuid> id = block.taskID())
            taken.insert(*id);
    const QSet<QUuid> closedDrafts = closedHandoffIDs(context.handoffDrafts);
    const QSet<QUuid> given = request.taskIDs ? QSet<QUuid>(request.taskIDs->cbegin(), request.taskIDs->cend())
                                              : QSet<QUuid>();

    struct Candidate {
        TaskItem task;
        DayTaskRank rank;
    };
    QList<Candidate> candidates;
    const QList<TaskItem>& tasks = store.snapshot().tasks;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const TaskItem& task = tasks[i];
        if (task.isCompleted() || context.pendingCompletions.contains(task.id()) ||
            store.isProjectArchived(task.projectID()) || taken.contains(task.id()))
            continue;
        if (request.taskIDs) {
            if (!given.contains(task.id()))
                continue;
        } else if (!task.due() || !(task.due()->date < dayEnd)) {
            continue;
        }
        if (!request.includeAgentTasks &&
            PageViewRules::isKivWork(task, context.agentTaskIDs, QSet<QUuid>(), closedDrafts))
            continue;
        candidates.append(Candidate{task, dayTaskRank(task, i, calendar)});
    }

    Plan result;
    if (candidates.isEmpty()) {
        result.message = QStringLiteral("No open tasks left to place today.");
        return result;
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });

    QList<DaySchedule::Item> items;
    for (const Candidate& c : candidates) {
        result.considered.append(c.task.id());
        DaySchedule::Item item;
        item.id = c.task.id();
        item.minutes = store.duration(c.task.id()).value_or(30);
        if (c.task.due() && c.task.due()->hasTime && calendar.isSameDay(c.task.due()->date, dayStart)) {
            const CivilDateTime wall = calendar.components(c.task.due()->date);
            item.fixedStart = static_cast<std::int64_t>(wall.hour) * 60 + wall.minute;
        }
        items.append(item);
    }

    for (const CalendarEntry& entry : entries)
        if (const std::optional<DaySpan> span = TalkFreeTime::calendarSpan(entry, dayStart, calendar))
            result.calendarSpans.append(*span);
    QList<DaySpan> busy;
    for (const DayBlock& block : dayBlocks)
        busy.append(block.span);
    busy.append(result.calendarSpans);

    const double earliest = TalkFreeTime::earliestPlanMinute(dayStart, now, calendar);
    const DaySchedule::Result placed = DaySchedule::place(items, dayStart, earliest, busy);
    result.blocks = placed.blocks;
    for (const DayBlock& block : placed.blocks)
        result.placed.append(block.taskID().value_or(QUuid()));

    QString message = QStringLiteral("No tasks fit in the remaining planner day.");
    if (!placed.blocks.isEmpty()) {
        std::int64_t first = placed.blocks.front().span.start;
        std::int64_t last = placed.blocks.front().span.end;
        for (const DayBlock& block : placed.blocks) {
            first = std::min(first, block.span.start);
            last = std::max(last, block.span.end);
        }
        const qsizetype n = placed.blocks.size();
        message = QStringLiteral("Placed %1 from %2 to %3.")
                      .arg(plural::counted(n, u"task", u"tasks"), plannerTimeText(first, dayStart, calendar),
                           plannerTimeText(last, dayStart, calendar));
    }
    if (!placed.unplaced.isEmpty()) {
        QStringList titles;
        for (const QUuid& id : placed.unplaced)
            if (const std::optional<TaskItem> task = store.task(id))
                titles.append(task->content());
        message += QStringLiteral(" %1 didn't fit: %2.").arg(placed.unplaced.size()).arg(titles.join(QStringLiteral(", ")));
    }
    result.message = message;
    return result;
}

}  // namespace qiro::TalkDaySchedule
