#include "Qiro/DayPlanner/DayPlanner.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/DayPlanner/DayBlockDragText.h"
#include "Qiro/DayPlanner/DayBlockReply.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Platform/IcsCalendarSource.h"
#include "Qiro/Saving/WindowNotices.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Rules/PageSelection.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>
#include <QSettings>
#include <QSet>

namespace qiro {

using Kind = Destination::Kind;

DayPlanner::DayPlanner(PageViews& views, TalkState& talk, Preferences& preferences, QObject* parent)
    : QObject(parent), m_views(views), m_talk(talk), m_preferences(preferences) {
    QPointer<DayPlanner> self(this);
    auto source = [self]() -> std::unique_ptr<CalendarEventSource> {
        IcsCalendarSource::Options options;
        options.folder = QSettings().value(QStringLiteral("calendar/folder")).toString();
        options.chooseFolder = [self]() -> std::optional<QString> {
            if (!self || !self->m_calendar->folderChooser())
                return std::nullopt;
            return self->m_calendar->folderChooser()();
        };
        options.rememberFolder = [](const QString& folder) {
            QSettings().setValue(QStringLiteral("calendar/folder"), folder);
        };
        return std::make_unique<IcsCalendarSource>(std::move(options));
    };
    Store& store = views.store();
    m_calendar = new CalendarIntegration(
        std::move(source), [&store]() -> const CivilCalendar& { return store.calendar(); },
        store.calendar().startOfDay(store.now()), this);
    m_calendar->setToday([&store] { return store.now(); });
    // A calendar file that repeats beyond the budget is cut; the owner is told
    // once which one.
    connect(m_calendar, &CalendarIntegration::filesCutFirstTime, this, [this](const QStringList& files) {
        m_views.notices().post(QStringLiteral("calendarCut"), CalendarIntegration::cutSentence(files));
    });
}

void DayPlanner::setPlanShowsUndated(bool undated) {
    if (m_planShowsUndated == undated)
        return;
    m_planShowsUndated = undated;
    Q_EMIT planShowsUndatedChanged();
}

void DayPlanner::setDraggedDayBlock(const std::optional<DayBlock>& block) {
    if (m_draggedDayBlock == block)
        return;
    m_draggedDayBlock = block;
    Q_EMIT draggedDayBlockChanged();
}

QString DayPlanner::draggedDayBlockText() const {
    return m_draggedDayBlock ? DayBlockDragText::forBlock(m_draggedDayBlock->id) : QString();
}

bool DayPlanner::returnBlockToPlan(const QString& dropText, Instant day) {
    if (!dropText.startsWith(DayBlockDragText::prefix))
        return false;
    const std::optional<DayBlockDragText::Parsed> parsed = DayBlockDragText::parse(dropText);
    if (!parsed || parsed->kind != DayBlockDragText::Parsed::Kind::block)
        return false;
    const TodayPlan plan = m_views.projector().dayPlan(day);
    const bool named = std::any_of(plan.blocks.cbegin(), plan.blocks.cend(), [&](const DayBlock& block) {
        return block.id == parsed->id && block.kind.isTask();
    });
    if (!named)
        return false;
    // Taking a block off the day is undoable like any other edit of the plan.
    m_views.undoToasts().undoableEdit(QStringLiteral("Remove from day"), QStringLiteral("Task returned to To place"),
                                       [&] { m_views.store().removeBlock(parsed->id); });
    return true;
}

QList<TaskItem> DayPlanner::undatedToPlace(Instant day) {
    Store& store = m_views.store();
    const CivilCalendar& cal = store.calendar();
    if (m_views.page().destination().kind() == Kind::today) {
        QSet<QUuid> active;
        for (const Project& project : store.activeProjects())
            active.insert(project.id);
        QSet<QUuid> placed;
        for (const DayBlock& block : store.dayBlocks(cal.startOfDay(store.now())))
            if (const std::optional<QUuid> id = block.taskID())
                placed.insert(*id);
        QList<TaskItem> kept;
        for (const TaskItem& task : store.snapshot().tasks) {
            if (task.parentID() || task.isCompleted() || task.due() || !active.contains(task.projectID())
                || placed.contains(task.id()))
                continue;
            kept.append(task);
        }
        PageViewOptions options = m_views.page().effectiveViewOptions();
        options.date = PageViewOptions::DateFilter::all;
        return PageViewRules::tasks(kept, options, PageViewRules::TaskIDs{}, store.now(),
                                    m_views.projector().calendar(), true);
    }
    QSet<QUuid> placed;
    for (const DayBlock& block : store.dayBlocks(cal.startOfDay(day)))
        if (const std::optional<QUuid> id = block.taskID())
            placed.insert(*id);
    QList<TaskItem> out;
    for (const TaskItem& task : m_views.projector().currentProjection()->visible())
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

bool DayPlanner::dayBlockCommand(const QString& words, DayBlockReply* out) {
    static const Regex pattern(QStringLiteral(
        "^block\\s+(?:(today|tomorrow)\\s+)?(\\d{1,2}(?::\\d{2})?\\s*(?:am|pm)?)\\s*[-\u2013\u2014]\\s*"
        "(\\d{1,2}(?::\\d{2})?\\s*(?:am|pm)?)\\s+for\\s+(.+?)\\s*$"));
    if (!pattern.isValid())
        return false;
    Store& store = m_views.store();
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
    const Instant now = store.now();
    const std::optional<ParsedDate> start = store.dateParser().parse(dayWord + u' ' + startText, now);
    if (!start)
        return false;
    const std::optional<ParsedDate> end = store.dateParser().parse(dayWord + u' ' + endText, now);
    if (!end)
        return false;
    const CivilCalendar& cal = store.calendar();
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
    const Snapshot before = store.snapshot();
    const auto views = [this] {
        TalkViewState state;
        state.filters = m_views.page().savedFilters();
        for (auto it = m_views.page().viewOptions().cbegin(); it != m_views.page().viewOptions().cend(); ++it)
            state.options.insert(it.key(), it.value());
        state.who = m_views.page().pageWho();
        state.mark = m_views.page().pageMark();
        return state;
    };
    const TalkViewState viewsBefore = views();
    const QString zone = cal.timeZoneId();
    DayBlockReply reply;
    reply.text = kDoesNotFit;

    QList<TaskItem> matches;
    if (isTask) {
        for (const TaskItem& task : before.tasks) {
            if (task.isCompleted() || store.isProjectArchived(task.projectID()))
                continue;
            // Letter case aside, the whole title must match, accents included.
            if (task.content().compare(name, Qt::CaseInsensitive) == 0)
                matches.append(task);
        }
    }
    std::optional<DayBlock> existing;
    if (matches.size() == 1) {
        for (const DayBlock& block : store.dayBlocks(blockDay)) {
            if (block.taskID() == matches.first().id()) {
                existing = block;
                break;
            }
        }
    }
    // Busy time from the calendar counts only on the store's current day, and
    // is read for that day whatever day the Today page has loaded.
    const bool isToday = cal.isSameDay(blockDay, now);
    const QList<DaySpan> calendarSpans = isToday ? m_calendar->eventSpansOn(blockDay) : QList<DaySpan>{};

    if (matches.size() > 1) {
        reply.text = kWhichOne;
    } else {
        QList<DaySpan> busy = store.occupiedSpans(blockDay, existing ? std::optional<QUuid>(existing->id) : std::nullopt);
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
                        store.quickAdd(name, m_views.capture().captureProjectID(), std::nullopt, due, {}, true);
                    if (made)
                        taskID = made->id();
                } else {
                    taskID = matches.first().id();
                }
                if (taskID) {
                    store.update(*taskID, [&](TaskItem& task) { task.setDue(due); });
                    block.kind = DayBlock::Kind::task(*taskID);
                    reply.tasks = {*taskID};
                } else {
                    ready = false;
                }
            }
            if (ready && store.placeBlock(block, calendarSpans))
                reply.text = isTask ? kTaskPlaced : kPlaceholderAdded;
        }
    }

    // 3. The effect, Undo, the conversation and the saves.
    const TalkStoreDelta delta = TalkStoreDelta::between(before, store.snapshot());
    if (!delta.isEmpty()) {
        TalkEffect effect;
        effect.delta = delta;
        effect.viewsBefore = viewsBefore;
        effect.viewsAfter = views();
        effect.zoneBefore = zone;
        effect.zoneAfter = zone;
        reply.effect = std::move(effect);
        m_views.undoToasts().registerUndo(QStringLiteral("Block time"), before, reply.text);
    }
    m_talk.setExpanded(true);
    if (CommandPaletteModel* capture = m_views.capture().palette())
        capture->setText(QString());
    // The owner's line and the reply go to the conversation, with the Undo
    // effect and the placed task as its last result.
    m_talk.setFailure(std::nullopt);
    m_talk.modifyArchive([&](TalkArchive& archive) {
        archive.messages.append(TalkMessage::fromOwner(words));
        TalkMessage answer = TalkMessage::reply(reply.text);
        answer.tasks = reply.tasks;
        answer.effect = reply.effect;
        archive.messages.append(std::move(answer));
        if (!reply.tasks.isEmpty())
            archive.lastResult = reply.tasks;
    });
    // Both saves start now; a line that changed nothing has nothing to write.
    if (reply.effect) {
        store.scheduleSave();
        store.flushScheduledSave();
    }
    m_preferences.scheduleSave();
    if (out)
        *out = std::move(reply);
    return true;
}

}  // namespace qiro
