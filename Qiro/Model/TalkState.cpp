#include "Qiro/Model/TalkState.h"

namespace qiro {

namespace {

template <typename T>
void write(TalkState* state, T& field, const T& value, void (TalkState::*changed)()) {
    if (field == value)
        return;
    field = value;
    Q_EMIT(state->*changed)();
}

}  // namespace

void TalkState::setExpanded(bool expanded) {
    write(this, m_expanded, expanded, &TalkState::expandedChanged);
}

void TalkState::setSelected(const std::optional<QUuid>& taskID) {
    write(this, m_selected, taskID, &TalkState::selectedChanged);
}

void TalkState::setPreview(const std::optional<QUuid>& taskID) {
    write(this, m_preview, taskID, &TalkState::previewChanged);
}

void TalkState::setSettingsDraft(const std::optional<QString>& draft) {
    write(this, m_settingsDraft, draft, &TalkState::settingsDraftChanged);
}

}  // namespace qiro
