#include "Qiro/Onboarding/StartKeyFilter.h"

#include "Qiro/Onboarding/Onboarding.h"

#include <QKeyEvent>
#include <QWindow>

namespace qiro {

StartKeyFilter::StartKeyFilter(Onboarding& onboarding, QObject* watched)
    : QObject(&onboarding), m_onboarding(onboarding), m_watched(watched) {
    if (m_watched)
        m_watched->installEventFilter(this);
}

StartKeyFilter::~StartKeyFilter() {
    if (m_watched)
        m_watched->removeEventFilter(this);
}

bool StartKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // On the application every key passes twice: to the window, then to its
    // focus item. Only the window's delivery counts.
    QWindow* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return false;
    return m_onboarding.handleStartKey(window, *static_cast<QKeyEvent*>(event));
}

}  // namespace qiro
