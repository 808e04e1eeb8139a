// Hand-off drafts and the two operations every hand-off path ends in: handing
// a task to the assistant and taking it back, with finishing what is left of
// a hand-off and posting the assistant's comments; the wait for a connection.

#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Handoffs/HoldCompletionRules.h"
#include "Qiro/Handoffs/HoldPressDriver.h"
#include "Qiro/Handoffs/HoldWakeClip.h"
#include "Qiro/HandoffState/StoppedRun.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Platform/LinkOpener.h"
#include "Qiro/Platform/TaskClipboard.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Assistant/HandoffText.h"
#include "QiroCore/Assistant/SystemWords.h"

namespace qiro {

namespace {

// The wake the hold control plays before an outcome may show.
constexpr double kWakeReveal = 0.9;
constexpr double kReducedWakeReveal = 0.2;

void dropHandoffResult(TaskItem& task) {
    if (task.result() && task.result()->handoff)
        task.setResult(std::nullopt);
}

}  // namespace

Handoffs::Handoffs(Store& store, std::shared_ptr<DelayScheduler> scheduler, std::shared_ptr<HandoffState> state,
                   std::shared_ptr<HandoffRuns> runs, Completion& completion, Selection& selection,
                   const PageNavigator& navigator, std::shared_ptr<TaskClipboard> clipboard,
                   std::shared_ptr<LinkOpener> linkOpener, const AssistantPreferences& preferences,
                   QObject* parent)
    : QObject(parent),
      m_store(store),
      m_scheduler(std::move(scheduler)),
      m_state(std::move(state)),
      m_runs(std::move(runs)),
      m_completion(completion),
      m_selection(selection),
      m_navigator(navigator),
      m_clipboard(std::move(clipboard)),
      m_linkOpener(std::move(linkOpener)),
      m_preferences(preferences) {}

Handoffs::~Handoffs() = default;

// MARK: Drafts

const QHash<QUuid, HandoffDraft>& Handoffs::handoffDrafts() const {
    return m_state->drafts();
}

std::optional<HandoffDraft> Handoffs::handoffDraft(const QUuid& taskID) const {
    return m_state->draft(taskID);
}

void Handoffs::storeHandoffDraft(const QUuid& taskID, std::optional<HandoffDraft> draft) {
    m_state->setDraft(taskID, std::move(draft));
}

void Handoffs::modifyHandoffDraft(const QUuid& taskID, const std::function<void(HandoffDraft&)>& change) {
    m_state->modifyDraft(taskID, change);
}

bool Handoffs::handoffAwaitsOwner(const QUuid& taskID) const {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    return draft && draft->awaitsOwner();
}

QString Handoffs::handoffStateName(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<HandoffDraft> draft = id ? handoffDraft(*id) : std::nullopt;
    if (!draft)
        return {};
    if (std::holds_alternative<AgentHandoff::Working>(draft->flow.state()))
        return QStringLiteral("working");
    if (std::holds_alternative<AgentHandoff::TakenBack>(draft->flow.state()))
        return QStringLiteral("takenBack");
    return QString::fromLatin1(draft->flow.outcome()->caseName());
}

// MARK: Connection

bool Handoffs::hasHandoffConnection() const {
    HandoffRoute route = m_runs->route();
    route.hasLocalModel = route.hasLocalModel || m_preferences.localModelName().has_value();
    return qiro::hasHandoffConnection(route);
}

bool Handoffs::sendsHandoffsToServer() const {
    return m_runs->sendsHandoffsToServer();
}

void Handoffs::setPendingConnectionTask(const std::optional<QUuid>& taskID) {
    assignObserved(*this, m_pendingConnectionTask, taskID, &Handoffs::pendingConnectionTaskChanged);
}

QString Handoffs::pendingConnectionTaskText() const {
    return idText(m_pendingConnectionTask);
}

void Handoffs::setConnectionError(const std::optional<QString>& error) {
    assignObserved(*this, m_connectionError, error, &Handoffs::connectionErrorChanged);
}

void Handoffs::setChatGPTComingSoon(bool comingSoon) {
    assignObserved(*this, m_chatGPTComingSoon, comingSoon, &Handoffs::chatGPTComingSoonChanged);
}

bool Handoffs::showsConnectionPrompt() const {
    return m_pendingConnectionTask.has_value() && m_navigator.page().kind() != Destination::Kind::start;
}

void Handoffs::cancelPendingConnection() {
    if (HoldWakeClip* clip = m_pendingWakeClip.data())
        clip->drain(uptime());
    m_pendingWakeClip.clear();
    setPendingConnectionTask(std::nullopt);
    m_pendingConnectionAnswer.reset();
    setPendingWakeReduced(std::nullopt);
    setConnectionError(std::nullopt);
}

void Handoffs::routerKeyChanged() {
    if (!m_pendingConnectionTask || !hasHandoffConnection())
        return;
    const QUuid taskID = *m_pendingConnectionTask;
    const std::optional<qint64> answer = m_pendingConnectionAnswer;
    QPointer<HoldWakeClip> clip = m_pendingWakeClip;
    m_pendingWakeClip.clear();
    m_pendingConnectionAnswer.reset();
    setPendingConnectionTask(std::nullopt);
    // A paused run continues where it stopped; handing off again would take it back.
    if (const std::optional<HandoffDraft> draft = handoffDraft(taskID); draft && draft->isPaused) {
        if (clip)
            clip->drain(uptime());
        Q_EMIT directRunResumeAsked(taskID);
        return;
    }
    if (answer)
        answerHandoffQuestion(taskID, *answer);
    else
        handOffTask(taskID, m_pendingWakeReduced.value_or(false), false, clip.data());
}

QList<QUuid> Handoffs::openDirectHandoffs() const {
    QList<QUuid> ids;
    if (sendsHandoffsToServer())
        return ids;
    for (auto it = handoffDrafts().cbegin(); it != handoffDrafts().cend(); ++it)
        if (it.value().isOpen() && !it.value().isSample)
            ids.append(it.key());
    return ids;
}

void Handoffs::takeBackOpenDirectHandoffs() {
    for (const QUuid& id : openDirectHandoffs())
        takeBackHandoff(id, false);
}

void Handoffs::beginHoldPress(const QString& taskID, HoldPressDriver* driver) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    m_completion.beginPress(*id);
    QPointer<HoldPressDriver> weak(driver);
    m_completion.setCancelHold([weak] {
        if (weak)
            weak->cancel();
    });
}

// MARK: Handing off

void Handoffs::handOffTask(const QUuid& taskID, bool reduceMotion, bool playsWake, HoldWakeClip* clip) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted() || m_completion.isPendingCompletion(taskID))
        return;
    if (const std::optional<HandoffDraft> draft = handoffDraft(taskID); draft && draft->isOpen()) {
        takeBackHandoff(taskID, false);
        return;
    }
    if (!hasHandoffConnection()) {
        if (playsWake)
            setPendingWakeReduced(reduceMotion);
        m_pendingWakeClip = clip;
        setPendingConnectionTask(taskID);
        setConnectionError(std::nullopt);
        setChatGPTComingSoon(false);
        Q_EMIT handoffWaitsForConnection();
        return;
    }

    Q_EMIT handingOff();
    if (m_runs->hasJob(taskID))
        m_runs->cancelJob(taskID, false);
    storeHandoffDraft(taskID, HandoffDraft(task->description(), QString(), uptime()));
    modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.isSample = false; });
    if (clip)
        clip->wake(uptime());
    if (playsWake || m_pendingWakeReduced) {
        const bool reduced = m_pendingWakeReduced.value_or(reduceMotion);
        const double revealAfter = uptime() + (reduced ? kReducedWakeReveal : kWakeReveal);
        modifyHandoffDraft(taskID, [revealAfter](HandoffDraft& d) { d.revealAfter = revealAfter; });
        setPendingWakeReduced(std::nullopt);
    }
    if (m_navigator.openTask() == taskID)
        m_selection.setSelectedTask(taskID);
    m_store.update(taskID, [](TaskItem& t) {
        t.setUnread(std::nullopt);
        if (t.result()) {
            TaskResult result = *t.result();
            result.handoffStopped.reset();
            t.setResult(result);
        }
        dropHandoffResult(t);
    });
    m_runs->startDirectRun(taskID, std::nullopt);
    Q_EMIT taskHandedOff(taskID, reduceMotion);
}

void Handoffs::handOffTask(const QString& taskID, bool reduceMotion, bool playsWake, HoldWakeClip* clip) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        handOffTask(*id, reduceMotion, playsWake, clip);
}

// MARK: Taking back

void Handoffs::takeBackHandoff(const QUuid& taskID, bool quiet) {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    if (!draft || !draft->isOpen())
        return;
    const std::optional<TaskItem> before = m_store.task(taskID);
    const bool directRemote = before && before->directRun() &&
                              before->directRun()->mode == DirectRun::Mode::openRouter &&
                              !sendsHandoffsToServer();
    if (m_runs->hasJob(taskID))
        m_runs->cancelJob(taskID, true);
    modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.flow.takeBack(); });
    if (sendsHandoffsToServer())
        m_runs->stopServerHandoff(taskID);
    m_store.update(taskID, dropHandoffResult);
    m_store.update(taskID, stopDirectRun);

    if (directRemote) {
        const std::optional<TaskItem> task = m_store.task(taskID);
        const std::optional<DirectRun>& run = task ? task->directRun() : std::nullopt;
        if (run && run->partialText) {
            const OpenRouterSources sources = run->sources.value_or(OpenRouterSources{});
            const QString text = handoffTextWithSources(*run->partialText, sources);
            recordHandoffResult(text, taskID, std::nullopt, std::nullopt, false, true);
            TaskResult summary(TaskResult::Kind::summary, QStringLiteral("Stopped · yours again"), text,
                               std::nullopt, std::nullopt, m_store.now(), std::nullopt, std::nullopt);
            summary.sources = run->sources;
            m_store.update(taskID, [&summary](TaskItem& t) { t.setResult(summary); });
        }
    }
    if (!quiet)
        m_store.addComment(QStringLiteral("Took it back"), taskID, std::nullopt, Comment::Author::user);
    m_store.update(taskID, clearDirectRunResearch);
    modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.research.reset(); });
    modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.researchTitle.reset(); });
}

void Handoffs::takeBackHandoff(const QString& taskID, bool quiet) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        takeBackHandoff(*id, quiet);
}

void Handoffs::runOwnershipAction(const QString& taskID, const QString& action, bool reduceMotion, bool playsWake,
                                  HoldWakeClip* clip) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    if (action == QLatin1String("complete"))
        m_completion.completeTask(*id);
    else if (action == QLatin1String("handOff"))
        handOffTask(*id, reduceMotion, playsWake, clip);
    else if (action == QLatin1String("takeBack"))
        takeBackHandoff(*id, false);
}

QString Handoffs::runOwnership(const QString& taskID, bool done, bool withKiv, bool reduceMotion, bool playsWake,
                               HoldWakeClip* clip) {
    const QString action = HoldCompletionRules::ownershipAction(done, withKiv);
    runOwnershipAction(taskID, action, reduceMotion, playsWake, clip);
    return action;
}

void Handoffs::finishHandoff(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    const std::optional<TaskResult> kept = task ? task->result() : std::nullopt;
    if (const std::optional<HandoffDraft> draft = handoffDraft(taskID); draft && draft->isOpen()) {
        takeBackHandoff(taskID, true);
    } else {
        if (sendsHandoffsToServer())
            m_runs->stopServerHandoff(taskID);
        if (m_runs->hasJob(taskID))
            m_runs->cancelJob(taskID, true);
        m_store.update(taskID, stopDirectRun);
    }
    if (kept)
        m_store.update(taskID, [&kept](TaskItem& t) { t.setResult(kept); });
    modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.flow.complete(); });
    m_store.update(taskID, [](TaskItem& t) {
        if (!t.result())
            return;
        TaskResult result = *t.result();
        result.handoffStopped = true;
        t.setResult(result);
    });
}

// MARK: The assistant's comments

void Handoffs::recordHandoffResult(const QString& text, const QUuid& taskID, const std::optional<QString>& draft,
                                   const std::optional<QString>& recipient, bool system, bool always) {
    const std::optional<QString> to = recipient && !recipient->isEmpty() ? recipient : std::nullopt;
    if (!always) {
        const QList<Comment> comments = m_store.comments(taskID);
        for (auto it = comments.crbegin(); it != comments.crend(); ++it) {
            if (it->author != Comment::Author::agent)
                continue;
            if (it->body == text && it->draft == draft && it->draftTo == to)
                return;
            break;
        }
    }
    const bool isSystem = system || SystemWords::isStopText(text);
    m_store.addComment(text, taskID, std::nullopt, Comment::Author::agent, std::nullopt, draft, to,
                       isSystem ? std::optional<bool>(true) : std::nullopt);
}

}  // namespace qiro
