#include "Qiro/WindowState/WindowState.h"

#include "Qiro/Base/ObservedField.h"
#include "Qiro/Platform/DelayScheduler.h"

namespace qiro {

namespace {

constexpr double kInteractiveDelay = 0.1;

}  // namespace

WindowState::WindowState(DelayScheduler& scheduler, QObject* parent) : QObject(parent), m_scheduler(scheduler) {}

void WindowState::holdWindowStill(double seconds) {
    const qint64 generation = ++m_stillness;
    m_windowHeld = true;
    if (m_setWindowMovable)
        m_setWindowMovable(false);
    QPointer<WindowState> self(this);
    m_scheduler.schedule(seconds, this, [self, generation] {
        if (!self || self->m_stillness != generation)
            return;  // a newer hold runs on
        self->m_windowHeld = false;
        if (self->m_setWindowMovable && self->m_mainWindow)
            self->m_setWindowMovable(true);
    });
}

void WindowState::showSettings() {
    if (m_showSettings)
        m_showSettings();
}

void WindowState::noteFirstFrame() {
    if (m_firstFrameShown)
        return;
    m_firstFrameShown = true;
    Q_EMIT firstFrameShownChanged();
    m_scheduler.schedule(kInteractiveDelay, this, [this] { becomeInteractive(); });
}

void WindowState::becomeInteractive() {
    Q_EMIT becomingInteractive();
    assignObserved(*this, m_isInteractive, true, &WindowState::isInteractiveChanged);
    if (m_afterFirstFrame)
        m_afterFirstFrame();
}

void WindowState::setReduceMotion(bool reduce) {
    assignObserved(*this, m_reduceMotion, reduce, &WindowState::reduceMotionChanged);
}

}  // namespace qiro
