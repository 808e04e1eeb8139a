#include "Qiro/TalkSheet/TalkChipHover.h"
#include "Qiro/Base/InputField.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Platform/Delays.h"
#include "Qiro/Talk/TalkState.h"

namespace qiro {

TalkChipHover::TalkChipHover(QObject* parent) : QObject(parent) {}

TalkChipHover::~TalkChipHover() {
    m_wait.cancel();
    clearOwnPreview();
}

TalkState* TalkChipHover::talk() const {
    return m_talk;
}

Delays* TalkChipHover::delays() const {
    return m_delays;
}

void TalkChipHover::setTalk(TalkState* talk) {
    assignInput(*this, m_talk, talk, &TalkChipHover::talkChanged);
}

void TalkChipHover::setDelays(Delays* delays) {
    assignInput(*this, m_delays, delays, &TalkChipHover::delaysChanged);
}

void TalkChipHover::startWait() {
    // The card needs both: nothing waits until the chip has them.
    if (m_talk && m_delays)
        m_wait = m_delays->scheduler().schedule(kRestSeconds, this, [this] { setShown(true); });
}

void TalkChipHover::setTaskID(const QString& id) {
    if (m_taskID == id)
        return;
    // A chip the list reuses for another message: the old task's card goes as
    // if the pointer had left, and a pointer still resting waits afresh.
    m_wait.cancel();
    setShown(false);
    m_taskID = id;
    Q_EMIT taskIDChanged();
    if (m_hovered)
        startWait();
}

void TalkChipHover::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
    m_wait.cancel();
    if (!hovered) {
        setShown(false);
        return;
    }
    startWait();
}

void TalkChipHover::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (!m_talk)
        return;
    if (shown)
        m_talk->setPreview(idFromText(m_taskID));
    else
        clearOwnPreview();
}

void TalkChipHover::clearOwnPreview() {
    if (!m_talk)
        return;
    TalkState& talk = *m_talk;
    const std::optional<QUuid> own = idFromText(m_taskID);
    if (own && talk.preview() == own)
        talk.setPreview(std::nullopt);
}

}  // namespace qiro
