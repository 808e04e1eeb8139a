// The day plan and reminder actions of the task tools.

#include "Qiro/Talk/TalkTaskTools.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

namespace qiro {

namespace {

constexpr std::int64_t kDefaultStart = 540;  // 09:00
constexpr std::int64_t kLongest = 600;

[[noreturn]] void refuse(const QString& sentence) {
    talkToolFailure(sentence);
}

QList<DayBlock> taskBlocks(const Store& store, const QUuid& taskID) {
    QList<DayBlock> out;
    for (const DayBlock& block : store.snapshot().dayBlocks)
        if (block.taskID() == taskID)
            out << block;
    return out;
}

}  // namespace

void TalkTaskTools::unplace(const TaskItem& task) {
    for (const DayBlock& block : taskBlocks(store(), task.id()))
        store().removeBlock(block.id);
}

void TalkTaskTools::place(const TalkOperation& operation, const TaskItem& task, bool exactTime) {
    const std::int64_t length = operation.number;
    if (length < DayPlacement::step || length > kLongest || length % DayPlacement::step != 0)
        refuse(QStringLiteral("Use a duration in 15-minute steps, up to 10 hours."));

    const QList<DayBlock> blocks = taskBlocks(store(), task.id());
    const std::optional<DayBlock> existing = blocks.isEmpty() ? std::nullopt : std::optional(blocks.first());
    std::optional<ParsedDate> parsed;
    if (!operation.value.isEmpty())
        parsed = store().dateParser().parse(operation.value, store().now());

    std::optional<Instant> day;
    if (parsed)
        day = parsed->date;
    else if (existing)
        day = existing->day;
    else if (task.due())
        day = task.due()->date;
    if (!day)
        refuse(QStringLiteral("Give this task a date before placing its duration."));

    const CivilCalendar& calendar = store().calendar();
    std::int64_t preferred = kDefaultStart;
    if (parsed && parsed->hasTime) {
        const CivilDateTime wall = calendar.components(parsed->date);
        preferred = std::int64_t(wall.hour) * 60 + wall.minute;
    } else if (existing) {
        preferred = existing->span.start;
    }

    const Instant dayStart = calendar.startOfDay(*day);
    // The day's other blocks; this task's own block may move anywhere.
    const QList<DaySpan> taken =
        store().occupiedSpans(dayStart, existing ? std::optional<QUuid>(existing->id) : std::nullopt);

    DaySpan span;
    if (exactTime) {
        span = DaySpan{preferred, preferred + length};
        if (!DayPlacement::fits(span, taken))
            refuse(QStringLiteral(
                "That time overlaps another block or falls outside 08:00–18:00; choose another time."));
    } else {
        const auto free = DayPlacement::nearestFreeSpan(length, double(preferred), taken);
        if (!free)
            refuse(QStringLiteral("There is no free slot of that duration on this day."));
        span = *free;
    }
    const DayBlock block(existing ? existing->id : QUuid::createUuid(), dayStart, span,
                         DayBlock::Kind::task(task.id()));
    if (!store().placeBlock(block))
        refuse(QStringLiteral("That time is occupied; choose another time."));
}

void TalkTaskTools::addReminder(const TalkOperation& operation, const TaskItem& task) {
    if (!operation.value.isEmpty()) {
        const auto parsed = store().dateParser().parse(operation.value, store().now());
        if (!parsed || !parsed->hasTime)
            refuse(QStringLiteral("Give a reminder date and time."));
        store().addReminder(Reminder::Kind::absolute(parsed->date), task.id(), false);
        return;
    }
    if (!task.due() || !task.due()->hasTime)
        refuse(QStringLiteral("What due time should I use for “") + task.content() +
               QStringLiteral("”? A reminder before it needs a due time."));
    store().addReminder(Reminder::Kind::relative(operation.number), task.id(), false);
}

void TalkTaskTools::removeReminders(const TalkOperation& operation, const TaskItem& task) {
    const bool all = operation.value.toLower() == QLatin1String("all");
    const auto parsed = store().dateParser().parse(operation.value, store().now());
    const auto matches = [&](const Reminder& reminder) {
        if (all)
            return true;
        if (const auto* relative = reminder.kind.asRelative())
            return operation.value.isEmpty() && relative->minutesBefore == operation.number;
        if (const auto* absolute = reminder.kind.asAbsolute())
            return parsed && parsed->date == absolute->at;
        return false;
    };
    // Only stored reminders are removed; the default one is switched off per
    // task with taskReminderDefault.
    for (const Reminder& reminder : store().upcomingReminders(task.id()))
        if (reminder.id != task.id() && matches(reminder))
            store().removeReminder(reminder.id);
}

}  // namespace qiro
