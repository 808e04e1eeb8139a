// The apply pass: each operation checked once more, its questions asked, its
// handler run and its change detected; the step's changes saved once at the end.

#include "Qiro/Roles/AssistantCompletions.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkToolsReach.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Roles/SavedFilterEdits.h"
#include "Qiro/Talk/TalkDayPlacement.h"
#include "Qiro/Talk/TalkEntityTools.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTaskTools.h"
#include "Qiro/Talk/TalkToolPermissions.h"
#include "Qiro/Talk/TalkTools+Step.h"
#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkChoice.h"
#include "QiroCore/Assistant/TalkFreeTime.h"
#include "QiroCore/Assistant/TalkInstructionEdits.h"
#include "QiroCore/Assistant/TalkPermissions.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/HandoffState/CompletionHold.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Snapshot.h"

#include <QSet>

namespace qiro {

using namespace TalkToolsDetail;

namespace {

// Pages a page-opening action may name without further checks.
bool isPageWord(const QString& target) {
    static const QSet<QString> words{QStringLiteral("inbox"),    QStringLiteral("today"),    QStringLiteral("upcoming"),
                                     QStringLiteral("completed"), QStringLiteral("done"),    QStringLiteral("labels"),
                                     QStringLiteral("kiv"),      QStringLiteral("search"),   QStringLiteral("start"),
                                     QStringLiteral("settings"), QStringLiteral("access"),   QStringLiteral("about me"),
                                     QStringLiteral("brief"),    QStringLiteral("briefs")};
    return words.contains(target.toLower());
}

bool includesAgentTasksStrict(const QString& request) {
    static const Regex pattern(
        QString::fromUtf16(u"\\b(?:including|include|also|and)\\s+(?:kiv|kiv's|kiv\u2019s|agent)(?:\\b|[- ])"));
    return pattern.hasMatch(request);
}

// Whether the store differs from `before`. With only the operation's own tasks
// kept, the other tasks are seen only as tasks that came or went (a task tool
// changes its own task whenever it touches others); everything else is compared.
bool storeChanged(const Snapshot& before, bool ownTasksOnly, quint64 revisionBefore, qsizetype countBefore,
                  const Store& store) {
    const Snapshot& now = store.snapshot();
    if (!ownTasksOnly)
        return !(now == before);
    if (store.revision() == revisionBefore)
        return false;
    if (now.tasks.size() != countBefore)
        return true;
    for (const TaskItem& was : before.tasks) {
        const std::optional<TaskItem> is = store.task(was.id());
        if (!is || !(*is == was))
            return true;
    }
    Snapshot rest = now;
    rest.tasks = before.tasks;
    return !(rest == before);
}

TalkIntent withOnly(const TalkIntent& intent, const TalkOperation& operation) {
    TalkIntent one = intent;
    one.operations = {operation};
    return one;
}

}  // namespace

void TalkTools::applyPass(TalkIntent& intent, Step& step) {
    const quint64 revisionBefore = m_reach.store.revision();
    // The step's changes are written once, when its operations are done; its
    // reply waits for the write while the window goes on.
    const auto save = [&] {
        if (m_reach.store.revision() != revisionBefore)
            step.writeBeforeReply = true;
    };
    for (int index = 0; index < intent.operations.size(); ++index) {
        Next next = Next::next;
        try {
            next = applyOne(intent, index, step);
        } catch (...) {
            step.failure = failureText(std::current_exception(), QString::fromUtf16(kValueUnusable));
            break;
        }
        if (next == Next::ended) {
            // Only a question went out: the write's outcome shows as any edit's.
            save();
            if (step.writeBeforeReply)
                m_reach.store.saveInBackground({});
            return;
        }
        if (next == Next::stop)
            break;
    }
    save();
    record(intent, step);
}

TalkTools::Next TalkTools::ask(const TalkMessage& question, Step& step) {
    const bool nothingChanged = m_reach.store.snapshot() == step.storeBefore &&
                                TalkToolUndo::currentViewState(m_reach.page.record) == step.viewsBefore &&
                                step.started.isEmpty() && step.stopped.isEmpty();
    if (nothingChanged) {
        deliver(question, step.sink);
        return Next::ended;
    }
    step.followUp = question;
    return Next::stop;
}

TalkTools::Next TalkTools::applyOne(TalkIntent& intent, int index, Step& step) {
    Store& store = m_reach.store;
    const TalkOperation operation = normalised(intent.operations[index], step);
    intent.operations[index] = operation;
    const Action action = operation.action;
    const TalkToolContext ctx = context(step.taskID);

    // 2. The owner's request, unless the owner confirmed or picked: a sentence
    // that asks for no change permits none, and history and control actions
    // come only from their own words.
    if (!step.confirmed && !step.picked) {
        const OwnerRequestVerdict::Verdict::Kind kind =
            OwnerRequestVerdict::judge(operation, {}, step.owner, store, step.source).kind;
        if (kind == OwnerRequestVerdict::Verdict::Kind::refused ||
            (isHistoryAction(action) && kind != OwnerRequestVerdict::Verdict::Kind::applies))
            talkToolFailure(TalkToolPermissions::askExplicitlyText());
    }

    // 3. History and control actions end the call.
    if (isHistoryAction(action)) {
        runHistoryAction(operation, step);
        return Next::ended;
    }

    const bool taskSet = isTaskSetAction(action);
    const bool ownIDsEmpty = !operation.ids || operation.ids->isEmpty();

    // 4. A page that is no page may be a task: several fit, the owner picks.
    if ((action == Action::viewOpen || action == Action::open_page) && !step.confirmed && !step.picked &&
        !step.confirmedIDs) {
        bool isPage = isPageWord(operation.target) || !operation.project.isEmpty();
        for (const Project& project : store.activeProjects())
            isPage = isPage || sameNameIgnoringCase(project.name, operation.target);
        for (const SavedFilter& filter : m_reach.page.filters.allSavedFilters())
            isPage = isPage || sameNameIgnoringCase(filter.name, operation.target);
        isPage = isPage || store.labels().contains(operation.target);
        if (!isPage) {
            const QList<QUuid> candidates =
                TalkResolution::resolveTaskSet(operation, intent, std::nullopt, step.taskID, ctx);
            if (candidates.size() >= 2) {
                const TalkPending pick = TalkChoice::makePick(withOnly(intent, operation), candidates, store);
                storePending(pick, step.taskID);
                TalkMessage question = TalkMessage::reply(TalkChoice::questionText());
                question.resultKind = QStringLiteral("choice");
                question.tasks = candidates;
                question.pick = pick.id;
                return ask(question, step);
            }
        }
    }

    // 5. The ids it acts on.
    QList<QUuid> ids;
    if (taskSet) {
        const std::optional<QList<QUuid>> candidates =
            ownIDsEmpty ? step.confirmedIDs : std::optional<QList<QUuid>>(step.allowed);
        ids = TalkResolution::resolveTaskSet(operation, intent, candidates, step.taskID, ctx);
        if (ids.isEmpty())
            talkToolFailure(QString::fromUtf16(kNoMatch));
    } else if ((action == Action::labelRename || action == Action::labelDelete || action == Action::sectionMove) &&
               !ownIDsEmpty) {
        ids = *operation.ids;
    }

    // 6. The questions a single operation raises.
    const bool destructive = TalkPreviews::isDestructive(operation);
    const bool proposal = isProposal(action);
    if (!step.confirmed) {
        if (taskSet && operation.scope == TalkOperation::Scope::last && operation.target.isEmpty() &&
            ids.size() >= 4 && !proposal && !destructive) {
            if (intent.operations.size() > 1)
                talkToolFailure(QString::fromUtf16(kListSeparately));
            TalkPending pending;
            pending.intent = intent;
            pending.ids = ids;
            pending.expected = currentTasks(ids, store);
            pending.confirmation = true;
            storePending(pending, step.taskID);
            step.reply.text = QStringLiteral("Apply this change to all %1 tasks?").arg(ids.size());
            step.reply.confirmation = pending.id;
            deliver(step.reply, step.sink);
            return Next::ended;
        }
        if (!step.picked && taskSet && ids.size() >= 2 && ownIDsEmpty &&
            intent.selection == TalkIntent::Selection::all && !TalkResolution::asksForAll(step.request) &&
            (operation.scope != TalkOperation::Scope::last || !TalkResolution::refersToThem(step.request))) {
            const TalkPending pick = TalkChoice::makePick(withOnly(intent, operation), ids, store);
            storePending(pick, step.taskID);
            TalkMessage question = TalkMessage::reply(TalkChoice::questionText());
            question.resultKind = QStringLiteral("choice");
            question.tasks = ids;
            question.pick = pick.id;
            if (!step.taskID)
                setLastResult(ids);
            return ask(question, step);
        }
        if (proposal) {
            if (step.sink && !step.taskID)
                talkToolFailure(QString::fromUtf16(kShowOnTask));
            InstructionEdit edit = TalkInstructionEdits::makeInstructionEdit(operation, ids, step.request, store);
            if (step.taskID && edit.target == InstructionEdit::Target::description(*step.taskID))
                edit.name = QStringLiteral("the description");
            if (edit.old == edit.new_)
                return Next::next;
            TalkPending pending;
            pending.intent = withOnly(intent, operation);
            pending.ids = ids;
            pending.expected = currentTasks(ids, store);
            pending.confirmation = true;
            pending.proposal = edit;
            storePending(pending, step.taskID);
            TalkMessage question = TalkMessage::reply(edit.question());
            question.proposal = edit;
            question.confirmation = pending.id;
            return ask(question, step);
        }
        if (destructive) {
            const QList<TalkEntityRow> rows = TalkPreviews::entityPreviewRows(operation, ctx);
            const QList<QUuid> open = action == Action::sectionArchive
                                          ? TalkPreviews::sectionArchiveTaskIDs(rows, store)
                                          : QList<QUuid>();
            TalkPending pending;
            pending.intent = intent;
            pending.ids = ids + open;
            pending.expected = currentTasks(pending.ids, store);
            pending.confirmation = true;
            pending.entities = rows;
            pending.projects = TalkResolution::itemsNamedByRows(store.snapshot().projects, rows);
            pending.sections = TalkResolution::itemsNamedByRows(store.snapshot().sections, rows);
            pending.expectedStore = store.snapshot();
            storePending(pending, step.taskID);
            QString text = TalkReplies::confirmationQuestion(operation, ids, rows, store);
            if (!open.isEmpty())
                text += QStringLiteral(" This completes ") + plural::counted(open.size(), u"open task", u"open tasks") + u'.';
            step.reply.text = text;
            step.reply.tasks = pending.ids;
            if (!rows.isEmpty())
                step.reply.entities = rows;
            step.reply.confirmation = pending.id;
            deliver(step.reply, step.sink);
            return Next::ended;
        }
    }

    // The last check before anything changes: the request asks for exactly this.
    if (!step.confirmed && !step.picked && !isPlacement(action)) {
        TalkOperation judged = operation;
        if (!ids.isEmpty())
            judged.ids = ids;
        const OwnerRequestVerdict::Verdict::Kind kind =
            OwnerRequestVerdict::judge(judged, ids, step.owner, store, step.source).kind;
        if (kind != OwnerRequestVerdict::Verdict::Kind::applies && kind != OwnerRequestVerdict::Verdict::Kind::whichTask)
            talkToolFailure(TalkToolPermissions::askExplicitlyText());
    }

    // 7. Before this operation. A task set's operation keeps only its own
    // tasks of the store before it (all the reply's wording reads): holding
    // the whole task list would make the store's next write copy all of it.
    const bool ownTasksOnly = taskSet && !isPlacement(action);
    const quint64 revisionBefore = store.revision();
    const qsizetype tasksBefore = store.snapshot().tasks.size();
    Snapshot before = store.snapshot();
    if (ownTasksOnly)
        before.tasks = currentTasks(ids, store);
    const TalkViewState viewsBefore = TalkToolUndo::currentViewState(m_reach.page.record);
    const TalkDisplayState displayBefore = TalkToolUndo::currentDisplayState(m_reach.display);
    const qsizetype touchedBefore = step.touched.size();
    const qsizetype rowsBefore = step.rows.size();
    const qsizetype startedBefore = step.started.size();
    const qsizetype stoppedBefore = step.stopped.size();

    // A confirmed proposal writes exactly the text the owner was shown.
    TalkOperation applied = operation;
    if (step.confirmed && proposal && step.proposal)
        applied.value = step.proposal->new_;

    if (isPlacement(action)) {
        // 10. Day placement.
        TalkDaySchedule::Request request;
        if (!ownIDsEmpty)
            request.taskIDs = TalkResolution::requireFreshSet(*operation.ids, step.allowed, ctx);
        request.includeAgentTasks = includesAgentTasksStrict(step.request);
        request.day = TalkFreeTime::resolveToolDay(operation.value, store);
        const TalkDayPlacement::Placement placement =
            TalkDayPlacement::placeDayTasks(m_reach.store, m_reach.reading, *m_handoffs, calendar(), request, true);
        step.placement = placement.message;
        step.touched += placement.placed;
    } else {
        if (taskSet) {
            // 8. Once per task, in order.
            for (const QUuid& id : ids) {
                const qsizetype countBefore = store.snapshot().tasks.size();
                if (TalkPermissions::completionActions().contains(action)) {
                    const CompletionHolds holds =
                        m_reach.completion.holdsByTask(id, action == Action::taskCompleteForever);
                    for (auto it = holds.cbegin(); it != holds.cend(); ++it) {
                        if (!step.holds.contains(it.key()))
                            step.holds.insert(it.key(), it.value());
                    }
                }
                m_taskTools->runTaskTool(applied, id, step.started, step.stopped);
                step.touched.append(id);
                // New subtasks and copies (a task tool adds or removes, never both).
                if (store.snapshot().tasks.size() > countBefore) {
                    const Snapshot& now = store.snapshot();
                    for (qsizetype i = countBefore; i < now.tasks.size(); ++i)
                        step.touched.append(now.tasks[i].id());
                }
            }
        } else if (step.picked && !step.confirmed &&
                   (action == Action::viewOpen || action == Action::open_page) && step.confirmedIDs &&
                   step.confirmedIDs->size() == 1) {
            // 9. The picked task opens in the side pane.
            m_reach.pane.openTaskInPane(step.confirmedIDs->first());
            step.touched.append(step.confirmedIDs->first());
        } else {
            m_entityTools->runEntityTool(applied, intent, ctx, step.rows, step.touched);
        }

        // 11. Did it change anything?
        const bool changed = storeChanged(before, ownTasksOnly, revisionBefore, tasksBefore, store) ||
                             !(TalkToolUndo::currentViewState(m_reach.page.record) == viewsBefore) ||
                             !(TalkToolUndo::currentDisplayState(m_reach.display) == displayBefore) ||
                             step.started.size() != startedBefore || step.stopped.size() != stoppedBefore;
        if (changed) {
            step.applied.append(makeTalkApplied(applied, step.touched.mid(touchedBefore), step.rows.mid(rowsBefore),
                                                before));
            if (std::optional<TalkEntityRow> row = TalkPreviews::changePreviewRow(applied))
                step.rows.append(*row);
        }
    }

    return Next::next;
}

}  // namespace qiro
