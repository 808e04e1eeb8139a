#include "Qiro/TalkSheet/TalkSheetFollower.h"

namespace qiro {

TalkSheetFollower::TalkSheetFollower(QObject* parent) : QObject(parent) {}

void TalkSheetFollower::setPinned(bool pinned) {
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    Q_EMIT pinnedChanged();
}

bool TalkSheetFollower::geometryChanged(qreal oldOffset, qreal newOffset, qreal visibleBottom, qreal contentHeight,
                                        bool resized) {
    const bool bottom = atBottom(visibleBottom, contentHeight);
    if (bottom)
        setPinned(true);
    else if (!resized && newOffset < oldOffset - kScrollUpSlack)
        setPinned(false);
    return m_pinned && !bottom && resized;
}

bool TalkSheetFollower::messagesChanged(int oldCount, int newCount, bool ownerWords) {
    if (newCount <= oldCount && !m_pinned)
        return false;
    if (m_pinned || ownerWords) {
        setPinned(true);
        return true;
    }
    return false;
}

}  // namespace qiro
