// The day plan's share of the application model: the calendar integration,
// the To place list's mode and drop, the grid's drag state and the
// conversation's block command.

#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/DayPlan/DayBlockDragText.h"
#include "Qiro/DayPlan/DayBlockReply.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/HandoffInputs.h"
#include "Qiro/Platform/IcsCalendarSource.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Rules/PageSelection.h"

#include <QPointer>
#include <QSettings>

namespace qiro {

using Kind = Destination::Kind;

void AppModel::makeCalendarEvents(std::function<std::unique_ptr<CalendarEventSource>()> source) {
    if (!source) {
        source = [this]() -> std::unique_ptr<CalendarEventSource> {
            IcsCalendarSource::Options options;
            options.folder = QSettings().value(QStringLiteral("calendar/folder")).toString();
            QPointer<AppModel> self(this);
            options.chooseFolder = [self]() -> std::optional<QString> {
                if (!self || !self->m_calendarEvents->folderChooser())
                    return std::nullopt;
                return self->m_calendarEvents->folderChooser()();
            };
            options.rememberFolder = [](const QString& folder) {
                QSettings().setValue(QStringLiteral("calendar/folder"), folder);
            };
            return std::make_unique<IcsCalendarSource>(std::move(options));
        };
    }
    const CivilCalendar& cal = m_store.calendar();
    m_calendarEvents = new CalendarIntegration(
        std::move(source), [this]() -> const CivilCalendar& { return m_store.calendar(); },
        cal.startOfDay(m_store.now()), this);
    m_calendarEvents->setToday([this] { return m_store.now(); });
}

void AppModel::setPlanShowsUndated(bool undated) {
    if (m_planShowsUndated == undated)
        return;
    m_planShowsUndated = undated;
    Q_EMIT planShowsUndatedChanged();
}

void AppModel::setDraggedDayBlock(const std::optional<DayBlock>& block) {
    if (m_draggedDayBlock == block)
        return;
    m_draggedDayBlock = block;
    Q_EMIT draggedDayBlockChanged();
}

QString AppModel::draggedDayBlockText() const {
    return m_draggedDayBlock ? DayBlockDragText::forBlock(m_draggedDayBlock->id) : QString();
}

bool AppModel::returnBlockToPlan(const QString& dropText, Instant day) {
    if (!dropText.startsWith(DayBlockDragText::prefix))
        return false;
    const std::optional<DayBlockDragText::Parsed> parsed = DayBlockDragText::parse(dropText);
    if (!parsed || parsed->kind != DayBlockDragText::Parsed::Kind::block)
        return false;
    const TodayPlan plan = dayPlan(day);
    const bool named = std::any_of(plan.blocks.cbegin(), plan.blocks.cend(), [&](const DayBlock& block) {
        return block.id == parsed->id && block.kind.isTask();
    });
    if (!named)
        return false;
    // Taking a block off the day is undoable like any other edit of the plan.
    undoableEdit(QStringLiteral("Remove from day"), QStringLiteral("Task returned to To place"),
                 [&] { m_store.removeBlock(parsed->id); });
    return true;
}

QList<TaskItem> AppModel::undatedToPlace(Instant day) {
    const CivilCalendar& cal = m_store.calendar();
    if (m_destination.kind() == Kind::today) {
        QSet<QUuid> active;
        for (const Project& project : m_store.activeProjects())
            active.insert(project.id);
        QSet<QUuid> placed;
        for (const DayBlock& block : m_store.dayBlocks(cal.startOfDay(m_store.now())))
            if (const std::optional<QUuid> id = block.taskID())
                placed.insert(*id);
        QList<TaskItem> kept;
        for (const TaskItem& task : m_store.snapshot().tasks) {
            if (task.parentID() || task.isCompleted() || task.due() || !active.contains(task.projectID())
                || placed.contains(task.id()))
                continue;
            kept.append(task);
        }
        PageViewOptions options = effectiveViewOptions();
        options.date = PageViewOptions::DateFilter::all;
        return PageViewRules::tasks(kept, options, PageViewRules::TaskIDs{}, m_store.now(), calendar(), true);
    }
    QSet<QUuid> placed;
    for (const DayBlock& block : m_store.dayBlocks(cal.startOfDay(day)))
        if (const std::optional<QUuid> id = block.taskID())
            placed.insert(*id);
    QList<TaskItem> out;
    for (const TaskItem& task : currentProjection()->visible())
        if (!task.due() && !placed.contains(task.id()))
            out.append(task);
    return out;
}

// MARK: The block command

namespace {

const QString kDoesNotFit =
    QStringLiteral("That time overlaps another block or falls outside 08:00–18:00; choose another time.");
const QString kWhichOne = QStringLiteral("More than one task matches; which one do you mean?");
const QString kTaskPlaced = QStringLiteral("Task placed on your day.");
const QString kPlaceholderAdded = QStringLiteral("Placeholder added to your day.");

bool endsInDayPeriod(const QString& text) {
    return text.endsWith(QLatin1String("am")) || text.endsWith(QLatin1String("pm"));
}

}  // namespace

bool AppModel::dayBlockCommand(const QString& words, DayBlockReply* out) {
    static const Regex pattern(QStringLiteral(
        "^block\\s+(?:(today|tomorrow)\\s+)?(\\d{1,2}(?::\\d{2})?\\s*(?:am|pm)?)\\s*[-\u2013\u2014]\\s*"
        "(\\d{1,2}(?::\\d{2})?\\s*(?:am|pm)?)\\s+for\\s+(.+?)\\s*$"));
    if (!pattern.isValid())
        return false;
    const std::optional<RegexMatch> match = pattern.firstMatch(words);
    if (!match)
        return false;
    const auto group = [&](int i) { return match->has(i) ? match->captured(words, i).trimmed() : QString(); };

    // 1. Reading the line.
    const QString dayWord = group(1).isEmpty() ? QStringLiteral("today") : group(1);
    QString startText = group(2).toLower();
    const QString endText = group(3).toLower();
    if (!endsInDayPeriod(startText) && endsInDayPeriod(endText))
        startText += endText.right(2);
    const Instant now = m_store.now();
    const std::optional<ParsedDate> start = m_store.dateParser().parse(dayWord + u' ' + startText, now);
    if (!start)
        return false;
    const std::optional<ParsedDate> end = m_store.dateParser().parse(dayWord + u' ' + endText, now);
    if (!end)
        return false;
    const CivilCalendar& cal = m_store.calendar();
    const Instant blockDay = cal.startOfDay(start->date);
    const auto minuteOf = [&](Instant t) {
        const CivilDateTime wall = cal.components(t);
        return std::int64_t(wall.hour) * 60 + wall.minute;
    };
    const DaySpan span{minuteOf(start->date), minuteOf(end->date)};
    const QString text = group(4);
    const bool isTask = text.toLower().endsWith(QLatin1String(" task"));
    const QString name = isTask ? text.chopped(5).trimmed() : text;
    if (name.isEmpty())
        return false;

    // 2. From here on the line is handled.
    const Snapshot before = storeSnapshotForUndo();
    const auto views = [this] {
        TalkViewState state;
        state.filters = m_savedFilters;
        for (auto it = m_viewOptions.cbegin(); it != m_viewOptions.cend(); ++it)
            state.options.insert(it.key(), it.value());
        state.who = m_pageWho;
        state.mark = m_pageMark;
        return state;
    };
    const TalkViewState viewsBefore = views();
    const QString zone = cal.timeZoneId();
    DayBlockReply reply;
    reply.text = kDoesNotFit;

    QList<TaskItem> matches;
    if (isTask) {
        for (const TaskItem& task : before.tasks) {
            if (task.isCompleted() || m_store.isProjectArchived(task.projectID()))
                continue;
            // Letter case aside, the whole title must match, accents included.
            if (task.content().compare(name, Qt::CaseInsensitive) == 0)
                matches.append(task);
        }
    }
    std::optional<DayBlock> existing;
    if (matches.size() == 1) {
        for (const DayBlock& block : m_store.dayBlocks(blockDay)) {
            if (block.taskID() == matches.first().id()) {
                existing = block;
                break;
            }
        }
    }
    // Busy time from the calendar counts only on the store's current day, and
    // is read for that day whatever day the Today page has loaded.
    const bool isToday = cal.isSameDay(blockDay, now);
    const QList<DaySpan> calendarSpans = isToday ? m_calendarEvents->eventSpansOn(blockDay) : QList<DaySpan>{};

    if (matches.size() > 1) {
        reply.text = kWhichOne;
    } else {
        QList<DaySpan> busy = m_store.occupiedSpans(blockDay, existing ? std::optional<QUuid>(existing->id) : std::nullopt);
        busy += calendarSpans;
        if (DayPlacement::fits(span, busy)) {
            DayBlock block(existing ? existing->id : QUuid::createUuid(), blockDay, span, DayBlock::Kind::ghost(name));
            bool ready = true;
            if (isTask) {
                Due due = matches.isEmpty() || !matches.first().due() ? Due() : *matches.first().due();
                due.date = start->date;
                due.hasTime = true;
                if (!due.isRecurring)
                    due.string = dayWord + u' ' + startText;
                std::optional<QUuid> taskID;
                if (matches.isEmpty()) {
                    const std::optional<TaskItem> made =
                        m_store.quickAdd(name, captureProjectID(), std::nullopt, due, {}, true);
                    if (made)
                        taskID = made->id();
                } else {
                    taskID = matches.first().id();
                }
                if (taskID) {
                    m_store.update(*taskID, [&](TaskItem& task) { task.setDue(due); });
                    block.kind = DayBlock::Kind::task(*taskID);
                    reply.tasks = {*taskID};
                } else {
                    ready = false;
                }
            }
            if (ready && m_store.placeBlock(block, calendarSpans))
                reply.text = isTask ? kTaskPlaced : kPlaceholderAdded;
        }
    }

    // 3. The effect, Undo, the conversation and the saves.
    const TalkStoreDelta delta = TalkStoreDelta::between(before, m_store.snapshot());
    if (!delta.isEmpty()) {
        TalkEffect effect;
        effect.delta = delta;
        effect.viewsBefore = viewsBefore;
        effect.viewsAfter = views();
        effect.zoneBefore = zone;
        effect.zoneAfter = zone;
        reply.effect = std::move(effect);
        registerUndo(QStringLiteral("Block time"), before, reply.text);
    }
    m_talk->setExpanded(true);
    if (CommandPaletteModel* capture = palette())
        capture->setText(QString());
    if (m_dayBlockTranscript)
        m_dayBlockTranscript(words, reply);
    // Both saves start now; a line that changed nothing has nothing to write.
    if (reply.effect) {
        m_store.scheduleSave();
        m_store.flushScheduledSave();
    }
    scheduleViewPreferencesSave();
    if (out)
        *out = std::move(reply);
    return true;
}

}  // namespace qiro
