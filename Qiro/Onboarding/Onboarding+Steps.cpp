// The start flow's steps: doors, Escape, the key route, the local model's
// adoption, the first project, leaving for Inbox, and the start page's keys.

#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/Roles/PageCover.h"

#include "Qiro/Base/ModelLogging.h"
#include "Qiro/Onboarding/StartKeyFilter.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <span>

namespace qiro {

using Step = StartFlow::Step;

void Onboarding::chooseStartDoor(StartDoor door) {
    if (!m_flow)
        return;
    StartFlow& flow = *m_flow;
    flow.stopSignIn();
    flow.stopLocalJobs();
    flow.setDoorChoice(door);
    flow.setDoorLine(std::nullopt);
    switch (door) {
    case StartDoor::local: lookForLocal(flow); break;
    case StartDoor::openRouter: startRouterSignIn(flow); break;
    default:
        flow.setDoorLine(QStringLiteral("Kiv can't use ") + startdoor::name(door) + QStringLiteral(" yet."));
        break;
    }
}

void Onboarding::chooseStartDoor(const QString& doorName) {
    if (const std::optional<StartDoor> door = startdoor::fromName(doorName))
        chooseStartDoor(*door);
    else
        qCWarning(lcModel) << "no start door named" << doorName;
}

void Onboarding::escapeStartStep() {
    if (!m_flow)
        return;
    StartFlow& flow = *m_flow;
    const auto toInbox = [this] { showPage(Destination::Kind::inbox); };
    switch (flow.step()) {
    case Step::key:
    case Step::local: flow.setStep(Step::doors); break;
    case Step::task:
        if (hasHandoffConnection())
            toInbox();
        else
            flow.setStep(Step::doors);
        break;
    case Step::doors:
        if (flow.signIn() == StartFlow::SignIn::waiting) {
            flow.stopSignIn();
            flow.setSignIn(StartFlow::SignIn::ended);
            flow.setDoorLine(QStringLiteral("Sign-in canceled."));
        } else if (startTask()) {
            Q_EMIT pendingConnectionCancelled();
            flow.setStep(Step::give);
        } else {
            toInbox();
        }
        break;
    case Step::give:
    case Step::done: toInbox(); break;
    }
}

void Onboarding::useKeyInstead() {
    if (!m_flow)
        return;
    m_flow->stopSignIn();
    m_flow->setDoorLine(std::nullopt);
    m_flow->setKeyState(StartFlow::KeyState{});
    m_flow->setStep(Step::key);
}

void Onboarding::useStartLocalModel(const QString& modelName) {
    Q_EMIT localModelChosen(modelName);
    refreshStartFlowAfterConnection();
}

void Onboarding::nameFirstProject(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!m_flow || trimmed.isEmpty())
        return;
    const Project project = m_store.addProject(trimmed, ProjectColor::slate);
    m_flow->setMadeProject(project.name);
}

void Onboarding::leaveStartForInbox() {
    if (onStartPage())
        showPage(Destination::Kind::inbox);
}

bool Onboarding::addStartTask(const QString& words) {
    const std::optional<TaskItem> task = m_store.quickAdd(words);
    if (!task)
        return false;
    startTaskAdded(*task);
    return true;
}

// MARK: Keys

void Onboarding::installStartKeyMonitor() {
    if (m_startKeyFilter)
        return;
    QWindow* main = mainWindow();
    QObject* watched = main ? static_cast<QObject*>(main) : QCoreApplication::instance();
    m_startKeyFilter = new StartKeyFilter(*this, watched);
}

void Onboarding::removeStartKeyMonitor() {
    delete m_startKeyFilter;
    m_startKeyFilter = nullptr;
}

namespace {

bool plainReturn(const QKeyEvent& event) {
    constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                           Qt::MetaModifier;
    return (event.modifiers() & held) == 0;
}

bool editsText(QWindow* window) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    QQuickItem* item = quick ? quick->activeFocusItem() : nullptr;
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// A control of the page that takes its own keys (it sets `startKeysPass`):
// Return presses it rather than the highlighted door.
bool passesStartKeys(QWindow* window) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    QQuickItem* item = quick ? quick->activeFocusItem() : nullptr;
    return item && item->property("startKeysPass").toBool();
}

}  // namespace

bool Onboarding::handleStartKey(QWindow* window, const QKeyEvent& event) {
    // The gates, in order.
    if (!onStartPage() || !m_flow)
        return false;
    QWindow* main = mainWindow();
    if (main && window != main)
        return false;
    if (QGuiApplication::modalWindow())
        return false;
    if (m_cover.surfaceOver() || m_cover.keysElsewhere())
        return false;

    StartFlow& flow = *m_flow;
    const int key = event.key();
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape) {
        escapeStartStep();
        return true;
    }
    switch (flow.step()) {
    case Step::doors: {
        int move = 0;
        switch (key) {
        case Qt::Key_Left: move = -1; break;
        case Qt::Key_Right: move = 1; break;
        case Qt::Key_Down: move = 2; break;
        case Qt::Key_Up: move = -2; break;
        default: break;
        }
        if (move != 0) {
            const std::span<const StartDoor> shown =
                flow.connectionsOpen() ? std::span<const StartDoor>(startdoor::kAll) : startdoor::mainDoors();
            const auto at = std::find(shown.begin(), shown.end(), flow.doorChoice());
            const int index = at == shown.end() ? 0 : int(at - shown.begin());
            const int next = index + move;
            if (next >= 0 && next < int(shown.size()))
                flow.setDoorChoice(shown[size_t(next)]);
            return true;
        }
        if (isReturn) {
            if (!plainReturn(event) || passesStartKeys(window ? window : main))
                return false;
            if (flow.showsKeyFallback())
                useKeyInstead();
            else
                chooseStartDoor(flow.doorChoice());
            return true;
        }
        return false;
    }
    case Step::local: {
        const QList<LocalModel>* models = flow.local().models();
        const int count = models ? int(models->size()) : 0;
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            if (count == 0)
                return false;
            flow.setLocalChoice((flow.localChoice() + (key == Qt::Key_Down ? 1 : -1) + count) % count);
            return true;
        }
        if (isReturn) {
            if (count == 0 || flow.localChoice() < 0 || flow.localChoice() >= count)
                return false;
            useStartLocalModel(models->at(flow.localChoice()).name);
            return true;
        }
        return false;
    }
    case Step::done:
        if (!isReturn || !plainReturn(event))
            return false;
        if (editsText(window ? window : main))
            return false;
        leaveStartForInbox();
        return true;
    case Step::task:
    case Step::key:
    case Step::give: return false;
    }
    return false;
}

}  // namespace qiro
