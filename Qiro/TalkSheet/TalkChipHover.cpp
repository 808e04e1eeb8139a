#include "Qiro/TalkSheet/TalkChipHover.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Platform/DelayScheduler.h"

namespace qiro {

TalkChipHover::TalkChipHover(QObject* parent) : QObject(parent) {}

TalkChipHover::~TalkChipHover() {
    m_wait.cancel();
    clearOwnPreview();
}

void TalkChipHover::setAppModel(AppModel* model) {
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT appModelChanged();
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
    if (m_hovered && m_model)
        m_wait = m_model->scheduler().schedule(kRestSeconds, this, [this] { setShown(true); });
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
    if (!m_model)
        return;
    m_wait = m_model->scheduler().schedule(kRestSeconds, this, [this] { setShown(true); });
}

void TalkChipHover::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (!m_model)
        return;
    if (shown)
        m_model->talk()->setPreview(idFromText(m_taskID));
    else
        clearOwnPreview();
}

void TalkChipHover::clearOwnPreview() {
    if (!m_model)
        return;
    TalkState& talk = *m_model->talk();
    const std::optional<QUuid> own = idFromText(m_taskID);
    if (own && talk.preview() == own)
        talk.setPreview(std::nullopt);
}

}  // namespace qiro
